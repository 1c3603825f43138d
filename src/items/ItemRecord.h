#pragma once

#include "items/ContinuityPeriods.h"
#include "platform/db/RowVersion.h"
#include "platform/format/Money.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Query;
}

namespace items {

// An item as the editor's boxes hold it: every text exactly as typed.
struct ItemFields {
    QString Name;
    QString Category;
    QString Vendor;
    QString VendorPartNumber;
    QString Description;
    QString FactoryCost;
    QString LandedCost;
    QString FOBPrice;
    QString WarehousePrice;
    QString Weight;
    QString YardsPerRoll;
    QString ReorderPoint;
    bool Inactive = false;
    bool NonInventory = false;
    bool Discontinued = false;
    QString BinLocation;
    QString Notes;
};

// A stored item: its columns as text ("" where NULL; numbers as plain
// number text), the picture's file name and its thumbnail.
struct StoredItem {
    int ID = 0;
    qint64 Version = 0;
    ItemFields fields;
    QString Image;
    std::optional<QByteArray> ImageBlob; // nullopt: NULL

    // What the editor keeps of the item it shows, for its save, delete and rename.
    db::LoadedRow loadedRow() const { return {ID, Version}; }
};

std::optional<StoredItem> loadItem(db::Connection& c, int id);

// A line of the item editor's list: the columns as stored (a NULL figure
// is none).
struct ItemListLine {
    int ID = 0;
    QString Name;
    QString Description;
    bool Inactive = false;
    QString Category;
    QString Vendor;
    QString VendorPartNumber;
    std::optional<Money> FactoryCost;
    std::optional<Money> LandedCost;
    std::optional<Money> FOBPrice;
    std::optional<Money> WarehousePrice;
    std::optional<Money> Weight;
    std::optional<Money> YardsPerRoll;
    std::optional<Money> ReorderPoint;
};

// Which items the list holds: every vendor's or one vendor's; inactive
// items only when shown, and never for one vendor.
struct ItemListFilter {
    std::optional<QString> vendor; // none: every vendor
    bool inactiveShown = false;
};

// The items the filter lets through, by name.
QList<ItemListLine> loadItemList(db::Connection& c, const ItemListFilter& filter);

// The item's stock at one location (a NULL figure is none).
struct ItemLocationStock {
    QString Location;
    std::optional<Money> Quantity;
    std::optional<Money> SpokenFor;
    std::optional<Money> OnOrder;
};

// The item's stock rows, by location.
QList<ItemLocationStock> loadItemLocations(db::Connection& c, int itemId);

// A number column as plain number text ("12.5", "40"), "" when NULL.
QString numberCell(const db::Query& q, const QString& column);

// The number boxes the save writes only when they hold text, in the order
// the save writes them: column name and the box's text.
QList<std::pair<QString, QString>> numberColumns(const ItemFields& f);

// The boxes a save requires that are empty (blanks count as empty), by
// their captions in the window's order: "Item Name", "Category", "Vendor",
// "Vendor No.", "Description". Nothing missing: empty.
QStringList missingItemFields(const ItemFields& f);

// What keeps a save from writing anything, in the order it is checked.
enum class ItemCheck {
    Ok,
    Required,   // a box missingItemFields names is empty
    NotNumeric, // a money, weight, yards or re-order box holds text that is no number
    Negative,   // a cost or the yards per roll below 0
    OutOfRange, // a figure its field does not take (format::fields: beyond its limit, a negative price)
    NameExists, // another item bears the name (letter case and outer blanks ignored)
};

struct ItemCheckResult {
    ItemCheck check = ItemCheck::Ok;
    QString column; // NotNumeric, Negative, OutOfRange: the column whose box is refused
    QString refusal; // OutOfRange: the field's refusal (format::refusalText)
};

// The checks of a save of item `id` (0 for a new item); reads only.
ItemCheckResult checkItem(db::Connection& c, int id, const ItemFields& f);

// Whether an item other than `exceptId` bears the name (trimmed; letter case ignored).
bool itemNameExists(db::Connection& c, const QString& name, int exceptId = 0);

// What the save does with the picture columns.
struct PictureChange {
    enum Kind {
        Keep,  // nothing: Image and ImageBlob stay as stored
        Store, // a chosen picture: written to `path`, Image = fileName, ImageBlob = its thumbnail
        Clear, // Image and ImageBlob NULL
    } kind = Keep;
    QImage picture;  // Store: the picture as chosen (800 pixels wide)
    QString fileName; // Store: the file's own name, stored in Item.Image
    QString path;     // Store: where the file goes
};

// Raised when the picture file cannot be written; the save is rolled back.
struct PictureWriteError {
    QString path;
};

// Saves the item in one transaction: the stored item the editor loaded
// (`loaded`, over the version it loaded), or a new row (DateEntered today);
// the number boxes only when they hold text; EnteredBy the logged-in user;
// the picture as `picture` says; then, for a copied item, one continuity
// period per row of `periodsToCopy`. Run checkItem first. Returns the row's
// ID. Throws db::RecordChanged when another workstation changed or deleted
// the item since it was loaded (a deleted item is not stored again),
// db::Error or PictureWriteError, having written nothing.
int saveItem(db::Connection& c, const std::optional<db::LoadedRow>& loaded, const ItemFields& f,
             const PictureChange& picture, const QList<ContinuityPeriod>& periodsToCopy = {});

// Where an item is used, one description per kind of use, in a fixed order
// (empty when nothing refers to it).
QStringList itemUses(db::Connection& c, int id);

// The refusal of a delete of a used item.
QString itemInUseText(const QStringList& uses);

// Deletes the item the editor loaded when nothing refers to it; the version
// check, the uses and the delete run in one transaction. Returns the uses
// that kept it (empty when it was deleted). Throws db::RecordChanged when the
// item was changed or deleted on another workstation since it was loaded.
QStringList deleteItem(db::Connection& c, const db::LoadedRow& loaded);

} // namespace items
