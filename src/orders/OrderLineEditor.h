#pragma once

#include "orders/rules/ItemPick.h"
#include "orders/rules/LineEntry.h"
#include "orders/rules/OrderLine.h"

#include <QDate>
#include <optional>

class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace db {
class Connection;
}
namespace ui {
class ComboBox;
class DatePicker;
class NumberBox;
} // namespace ui

namespace orders {

// A figure as the order window's boxes hold it: plain number text, "" for none.
QString figureText(const std::optional<Money>& m);

// The order window's line editor: the item or kit picked, the figures and
// dates of one line, and what the item pick keeps of the item in boxes that
// never show. It holds a new line, or the grid line loaded for editing
// (lblItem shows its number). The order window (frmOrderEntry) decides what
// a pick loads and where a line goes; the editor shows and reads.
class OrderLineEditor {
public:
    // The controls, made under `form`; lineEditorLayout() places them.
    explicit OrderLineEditor(QWidget* form);

    // The item list afresh, "(Add New Item)" first for users who may create
    // one; the kit list afresh.
    void BindItems();
    void BindKits();
    void fillLineLists(db::Connection& c);

    // The editor in two rows of captioned fields (the item and what
    // describes it, then the figures and the line commands).
    QLayout* lineEditorLayout();

    // Whether it holds a grid line loaded for editing.
    bool editsALine() const;
    // The item the pick loaded (txtItemID); none before a pick.
    std::optional<int> pickedItemId() const;
    // The fields as they stand.
    LineEntry lineEntry() const;

    // A grid line loaded for editing. Choosing its item in the list runs the
    // window's item pick, which, with a line loaded, only empties the
    // figures and shows the item's availability. Dates a line lacks show
    // `today`.
    void showLine(const OrderLine& line, const QDate& today);
    // What choosing an item empties first: the quantity "0", the price, the
    // extensions and what the pick fills.
    void clearForItemPick();
    // The item picked for a new line (none: renamed or deleted since the
    // list was filled, its fields emptied).
    void showPickedItem(const std::optional<PickedItem>& item);
    // LoadedItemPrice becomes the price shown.
    void keepShownPrice();
    // The extensions follow the quantity; a box that holds no number, or one
    // its field refuses (refused when it is left), counts 0.
    void showExtensions();
    void showPriceExtension();
    // ResetLineEntry's share: no line, no item, quantity "0", the figures
    // empty, both dates `promiseDate`, the partner's line status preset.
    void resetEntry(const QDate& promiseDate, bool partnerCustomer);
    // "Clear": no line, no item or kit, quantity "0", the price, extension,
    // availability and description empty, both dates today, no status.
    void clearEntry(const QDate& today);
    // ResetOrderHeader's share: the description and the item's costs.
    void clearDescriptionAndCosts();

    QLabel* lblItem = nullptr; // the number of the line being edited; empty for a new line
    ui::ComboBox* cmbItem = nullptr;
    ui::ComboBox* cmbKit = nullptr;
    QLineEdit* txtDescription = nullptr;
    ui::NumberBox* txtQty = nullptr;
    QLineEdit* lblQtyAvail = nullptr;
    ui::NumberBox* txtPriceEach = nullptr;
    ui::NumberBox* lblPriceExt = nullptr;
    ui::NumberBox* lblWeightExt = nullptr;
    ui::ComboBox* cmbItemStatus = nullptr;
    ui::DatePicker* dtPromiseDate = nullptr;
    ui::DatePicker* dtExpectedShipDate = nullptr;
    QPushButton* btnInsert = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* btnClear = nullptr;

    // Never shown: the line's item ID, vendor part number, unit weight, unit
    // cost, cost extension, category, yards per roll and shipped yards, as
    // plain number text.
    QLineEdit* txtItemID = nullptr;
    QLineEdit* txtVendorPartNumber = nullptr;
    QLineEdit* txtWeightEach = nullptr;
    QLineEdit* txtCostEach = nullptr;
    QLineEdit* txtCostExt = nullptr;
    QLineEdit* txtCategory = nullptr;
    QLineEdit* txtYardsPerRoll = nullptr;
    QLineEdit* txtShipped = nullptr;

    // The price the editor showed when its item was loaded or a grid line
    // selected (nothing when the box held no number); "Insert" offers to
    // keep a changed price for a customer who retains prices.
    std::optional<Money> LoadedItemPrice;
};

} // namespace orders
