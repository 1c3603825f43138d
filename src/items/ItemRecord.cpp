/*
 * Reads items, the item list and an item's stock rows, checks what was typed for an item, and
 * saves or deletes it in a transaction. Figures travel as text between the columns and the
 * editor's boxes: loading turns them into text, the check tests that text, and the save turns it
 * back into Money. The save does not repeat the check, so a caller must run it first. Save and
 * delete both take the ID and version read at loading, which is how a row changed in between is
 * noticed.
 */
#include "items/ItemRecord.h"

#include "items/ItemPicture.h"
#include "platform/core/Clock.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Transaction.h"
#include "platform/format/Conversions.h"
#include "platform/format/Limits.h"
#include "platform/format/RequiredFields.h"
#include "shell/AppState.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace items {

namespace {

// Spaces alone count as blank. saveItem relies on this too: a number box holding only spaces keeps
// the stored figure, as an empty one does.
bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// Every table that refers to an item, with the words the refusal uses for it.
struct Use {
    const char* sql;
    const char* place;
    // When true, the ID is bound as a string: for item 12 itemUses passes "12", not the number 12.
    bool idAsText = false;
};

// The order here is the order of the places in the refusal text. A further table that refers to
// items needs an entry, or deleteItem would not notice its rows.
const Use Uses[] = {
    {"SELECT 1 FROM OrderItems WHERE Item = ? LIMIT 1", "sales order lines"},
    {"SELECT 1 FROM ItemLocation WHERE Item = ? LIMIT 1", "stock locations"},
    {"SELECT 1 FROM Adjustments WHERE Item = ? LIMIT 1", "stock adjustments", true},
    {"SELECT 1 FROM PurchaseOrderItems WHERE Item = ? LIMIT 1", "purchase order lines"},
    {"SELECT 1 FROM PurchaseOrderReceiptHistory WHERE Item = ? LIMIT 1", "purchase order receipts"},
    {"SELECT 1 FROM ShipmentItems WHERE Item = ? LIMIT 1", "shipment lines"},
    {"SELECT 1 FROM OrderReqItems WHERE Item = ? LIMIT 1", "requisition lines"},
    {"SELECT 1 FROM RollSN WHERE ItemID = ? LIMIT 1", "rolls"},
    {"SELECT 1 FROM KitItems WHERE ItemID = ? LIMIT 1", "kits"},
    {"SELECT 1 FROM ItemContinuity WHERE ItemID = ? LIMIT 1", "continuity periods"},
    {"SELECT 1 FROM CustomerPriceHistory WHERE ItemID = ? LIMIT 1", "retained customer prices"},
    {"SELECT 1 FROM ItemCustomerPartNumber WHERE ItemID = ? LIMIT 1", "customer part numbers"},
};

} // namespace

// Keeps NULL apart from zero: NULL gives an empty box, which saveItem leaves out of its write,
// while a stored 0 gives text and is written back.
QString numberCell(const db::Query& q, const QString& column)
{
    return q.isNull(column) ? QString() : q.money(column).toString();
}

std::optional<StoredItem> loadItem(db::Connection& c, int id)
{
    db::Query q(c, u"SELECT * FROM Item WHERE ID = ?"_s);
    q.exec({id});
    if (!q.next())
        return std::nullopt;
    StoredItem item;
    item.ID = q.toInt(u"ID"_s);
    // Handed on with the ID by loadedRow; saveItem and deleteItem need the version as it was at
    // this read.
    item.Version = q.toInt64(QLatin1String(db::VersionColumn));
    ItemFields& f = item.fields;
    f.Name = q.text(u"Name"_s);
    f.Category = q.text(u"Category"_s);
    f.Vendor = q.text(u"Vendor"_s);
    f.VendorPartNumber = q.text(u"VendorPartNumber"_s);
    f.Description = q.text(u"Description"_s);
    f.FactoryCost = numberCell(q, u"FactoryCost"_s);
    f.LandedCost = numberCell(q, u"LandedCost"_s);
    f.FOBPrice = numberCell(q, u"FOBPrice"_s);
    f.WarehousePrice = numberCell(q, u"WarehousePrice"_s);
    f.Weight = numberCell(q, u"Weight"_s);
    f.YardsPerRoll = numberCell(q, u"YardsPerRoll"_s);
    f.ReorderPoint = numberCell(q, u"ReorderPoint"_s);
    f.Inactive = q.flag(u"Inactive"_s);
    f.NonInventory = q.flag(u"NonInventory"_s);
    f.Discontinued = q.flag(u"Discontinued"_s);
    f.BinLocation = q.text(u"BinLocation"_s);
    f.Notes = q.text(u"Notes"_s);
    item.Image = q.text(u"Image"_s);
    // Left as nullopt for NULL, so that a missing thumbnail differs from a stored one of zero
    // bytes.
    if (!q.isNull(u"ImageBlob"_s))
        item.ImageBlob = q.value(u"ImageBlob"_s).toByteArray();
    return item;
}

QList<ItemListLine> loadItemList(db::Connection& c, const ItemListFilter& filter)
{
    QString sql = u"SELECT * FROM Item"_s;
    QVariantList values;
    // A chosen vendor decides alone: inactiveShown is not looked at then. Without a vendor and
    // with inactiveShown set, no WHERE is added and the whole table is listed.
    if (filter.vendor) {
        sql += u" WHERE Vendor = ? AND Inactive <> 1"_s;
        values << *filter.vendor;
    } else if (!filter.inactiveShown) {
        sql += u" WHERE Inactive <> 1"_s;
    }
    db::Query q(c, sql + u" ORDER BY Name"_s);
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();
    QList<ItemListLine> lines;
    while (q.next()) {
        ItemListLine l;
        l.ID = q.toInt(u"ID"_s);
        l.Name = q.text(u"Name"_s);
        l.Description = q.text(u"Description"_s);
        l.Inactive = q.flag(u"Inactive"_s);
        l.Category = q.text(u"Category"_s);
        l.Vendor = q.text(u"Vendor"_s);
        l.VendorPartNumber = q.text(u"VendorPartNumber"_s);
        l.FactoryCost = q.optionalMoney(u"FactoryCost"_s);
        l.LandedCost = q.optionalMoney(u"LandedCost"_s);
        l.FOBPrice = q.optionalMoney(u"FOBPrice"_s);
        l.WarehousePrice = q.optionalMoney(u"WarehousePrice"_s);
        l.Weight = q.optionalMoney(u"Weight"_s);
        l.YardsPerRoll = q.optionalMoney(u"YardsPerRoll"_s);
        l.ReorderPoint = q.optionalMoney(u"ReorderPoint"_s);
        lines.append(l);
    }
    return lines;
}

QList<ItemLocationStock> loadItemLocations(db::Connection& c, int itemId)
{
    db::Query q(c, u"SELECT * FROM ItemLocation WHERE Item = ? ORDER BY Location"_s);
    q.exec({itemId});
    QList<ItemLocationStock> rows;
    // The values fill ItemLocationStock by position, so their order must follow its members. The
    // three figures share one type, and a swap of two would still compile.
    while (q.next())
        rows.append({q.text(u"Location"_s), q.optionalMoney(u"Quantity"_s), q.optionalMoney(u"SpokenFor"_s),
                     q.optionalMoney(u"OnOrder"_s)});
    return rows;
}

// Shared by checkItem and saveItem, so that a box is checked under the column it is written to. A
// column added here needs an entry in checkItem's `fields` as well, or it would be checked against
// a default-made NumberField.
QList<std::pair<QString, QString>> numberColumns(const ItemFields& f)
{
    return {{u"FactoryCost"_s, f.FactoryCost},   {u"LandedCost"_s, f.LandedCost},
            {u"FOBPrice"_s, f.FOBPrice},         {u"WarehousePrice"_s, f.WarehousePrice},
            {u"Weight"_s, f.Weight},             {u"YardsPerRoll"_s, f.YardsPerRoll},
            {u"ReorderPoint"_s, f.ReorderPoint}};
}

// Leaving out `exceptId` lets an item keep its own name without clashing with itself. The name is
// trimmed as saveItem trims it, so the check sees the text that will be stored.
bool itemNameExists(db::Connection& c, const QString& name, int exceptId)
{
    return db::exists(c, u"SELECT ID FROM Item WHERE Name = ? AND ID <> ?"_s, {name.trimmed(), exceptId});
}

// The flag beside each caption says that the box is filled. Number boxes are not listed, since an
// empty one is allowed.
QStringList missingItemFields(const ItemFields& f)
{
    return format::missingFields({{u"Item Name"_s, !blank(f.Name)},
                                  {u"Category"_s, !blank(f.Category)},
                                  {u"Vendor"_s, !blank(f.Vendor)},
                                  {u"Vendor No."_s, !blank(f.VendorPartNumber)},
                                  {u"Description"_s, !blank(f.Description)}});
}

// Stops at the first refusal, so the caller gets one at a time. The name lookup comes last, as the
// only step that asks the database.
ItemCheckResult checkItem(db::Connection& c, int id, const ItemFields& f)
{
    if (!missingItemFields(f).isEmpty())
        return {ItemCheck::Required, {}};
    // Each figure within its limit; a price below 0 is refused too.
    const QHash<QString, format::NumberField> fields{
        {u"FactoryCost"_s, format::fields::FactoryCost}, {u"LandedCost"_s, format::fields::LandedCost},
        {u"FOBPrice"_s, format::fields::FOBPrice},       {u"WarehousePrice"_s, format::fields::WarehousePrice},
        {u"Weight"_s, format::fields::Weight},           {u"YardsPerRoll"_s, format::fields::YardsPerRollOfItem},
        {u"ReorderPoint"_s, format::fields::ReorderPoint}};
    // Separate passes let the kind of refusal come before the column order: with "-5" as
    // FactoryCost and "abc" as ReorderPoint the answer is NotNumeric for ReorderPoint, not
    // Negative for FactoryCost.
    for (const auto& [column, text] : numberColumns(f))
        if (format::checkTyped(fields.value(column), text) == format::TypedCheck::NotNumber)
            return {ItemCheck::NotNumeric, column};
    // Costs value the stock and yards per roll count it: neither is below 0.
    for (const auto& [column, text] : {std::pair{u"FactoryCost"_s, f.FactoryCost},
                                       std::pair{u"LandedCost"_s, f.LandedCost},
                                       std::pair{u"YardsPerRoll"_s, f.YardsPerRoll}})
        if (const std::optional<Money> m = format::toMoney(text); m && m->isNegative())
            return {ItemCheck::Negative, column};
    // A negative cost has already been answered above, so this pass is left with negative prices
    // and figures beyond their field's limit.
    for (const auto& [column, text] : numberColumns(f))
        if (format::checkTyped(fields.value(column), text) == format::TypedCheck::Refused)
            return {ItemCheck::OutOfRange, column, format::refusalText(fields.value(column))};
    if (itemNameExists(c, f.Name, id))
        return {ItemCheck::NameExists, {}};
    return {};
}

// The row is written first because the copied periods need its ID, which a new item has only then.
// An exception at any step leaves before the commit, and the transaction is rolled back.
int saveItem(db::Connection& c, const std::optional<db::LoadedRow>& loaded, const ItemFields& f,
             const PictureChange& picture, const QList<ContinuityPeriod>& periodsToCopy)
{
    db::Transaction tx(c);

    // Only the name is trimmed; the other texts are stored as typed.
    db::ColumnValues values{{u"Name"_s, f.Name.trimmed()},
                            {u"Category"_s, f.Category},
                            {u"Vendor"_s, f.Vendor},
                            {u"VendorPartNumber"_s, f.VendorPartNumber},
                            {u"Description"_s, f.Description}};
    // An emptied number box keeps the stored figure.
    for (const auto& [column, text] : numberColumns(f))
        if (!blank(text))
            values.append({column, QVariant::fromValue(format::toMoney(text).value_or(Money()))});
    // The flags are stored as 0 or 1, the form the list's "Inactive <> 1" compares with. EnteredBy
    // is written at each save, so it names whoever saved last.
    values << db::ColumnValues{{u"Inactive"_s, int(f.Inactive)},
                               {u"NonInventory"_s, int(f.NonInventory)},
                               {u"Discontinued"_s, int(f.Discontinued)},
                               {u"BinLocation"_s, f.BinLocation},
                               {u"EnteredBy"_s, shell::AppState.CurrentUserName},
                               {u"Notes"_s, f.Notes}};
    if (picture.kind == PictureChange::Store) {
        values << db::ColumnValues{{u"Image"_s, picture.fileName}, {u"ImageBlob"_s, thumbnailBytes(picture.picture)}};
    } else if (picture.kind == PictureChange::Clear) {
        // Null variants that still carry their column's type: they store NULL, where an empty
        // string would store a text.
        values << db::ColumnValues{{u"Image"_s, QVariant(QMetaType(QMetaType::QString))},
                                   {u"ImageBlob"_s, QVariant(QMetaType(QMetaType::QByteArray))}};
    }

    // DateEntered is passed apart from the other values because it is meant for a new row only; a
    // later save keeps the first date.
    const int rowId =
        db::saveRow(c, {u"Item"_s, u"ID"_s}, loaded, values, {{u"DateEntered"_s, core::Clock::today()}}).toInt();

    if (!periodsToCopy.isEmpty())
        copyPeriods(c, rowId, periodsToCopy);

    // The file last, so that a refused statement leaves no file behind.
    if (picture.kind == PictureChange::Store && !writePicture(picture.picture, picture.path))
        throw PictureWriteError{picture.path};

    tx.commit();
    return rowId;
}

// Each lookup stops at its first row, so heavy use costs no more than a single use. An item on 500
// sales order lines and one roll gives "sales order lines" and "rolls".
QStringList itemUses(db::Connection& c, int id)
{
    QStringList uses;
    for (const Use& use : Uses) {
        const QVariant key = use.idAsText ? QVariant(QString::number(id)) : QVariant(id);
        if (db::exists(c, QString::fromLatin1(use.sql), {key}))
            uses << QString::fromLatin1(use.place);
    }
    return uses;
}

// Meant for a list that is not empty: "kits" and "rolls" end the text with "It is used in: kits,
// rolls."
QString itemInUseText(const QStringList& uses)
{
    return u"This Item has been used in a previous transaction. It cannot be deleted."_s + u"\n\nIt is used in: "_s
           + uses.join(u", "_s) + u"."_s;
}

// The version check comes first, so that a stale row is refused before its uses are read. A result
// that is not empty means the item is still there; the commit then ends the transaction without a
// delete.
QStringList deleteItem(db::Connection& c, const db::LoadedRow& loaded)
{
    db::Transaction tx(c);
    db::lockIfCurrent(c, {u"Item"_s, u"ID"_s}, loaded);
    const int id = loaded.key.toInt();
    const QStringList uses = itemUses(c, id);
    if (uses.isEmpty())
        db::exec(c, u"DELETE FROM Item WHERE ID = ?"_s, {id});
    tx.commit();
    return uses;
}

} // namespace items
