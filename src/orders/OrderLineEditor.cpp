/*
 * Holds the controls for entering one order line and moves a line's data in and out of them: a
 * stored line or a picked catalogue item is written into the boxes, and lineEntry() reads them
 * back. The boxes are the working state. Hidden ones carry the figures that the user does not see,
 * such as the item's ID, its weight and its unit cost. The number in lblItem marks whether an
 * existing line is being edited. Extended figures do not follow the boxes by themselves; one of
 * the extension methods has to run after a quantity or price changes.
 */
#include "orders/OrderLineEditor.h"

#include "orders/OrderFormLayout.h"
#include "orders/rules/OrderCustomer.h"
#include "orders/rules/OrderTotals.h"
#include "platform/format/Conversions.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NumberBox.h"
#include "records/Lists.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace orders {

// A missing amount becomes an empty box, not a zero, so "not known" and a real 0 stay
// distinguishable on screen.
QString figureText(const std::optional<Money>& m)
{
    return m ? m->toString() : QString();
}

OrderLineEditor::OrderLineEditor(QWidget* form)
{
    lblItem = ui::valueLabel(form, u"lblItem"_s);
    lblItem->setAlignment(Qt::AlignCenter);
    cmbItem = ui::pickList(form, u"cmbItem"_s);
    cmbKit = ui::pickList(form, u"cmbKit"_s, false);
    txtDescription = ui::textBox(form, u"txtDescription"_s, 250);
    txtQty = ui::numberBox(form, u"txtQty"_s, format::fields::Quantity);
    // The quantity starts at "0" rather than empty, and every method here that clears the entry
    // puts it back to "0".
    txtQty->setText(u"0"_s);
    txtQty->setAlignment(Qt::AlignRight);
    lblQtyAvail = ui::shownNumber(form, u"lblQtyAvail"_s, false);
    txtPriceEach = ui::moneyBox(form, u"txtPriceEach"_s, format::fields::PriceEach);
    lblPriceExt = ui::shownNumber(form, u"lblPriceExt"_s, true);
    lblWeightExt = ui::shownWeight(form, u"lblWeightExt"_s);
    cmbItemStatus = ui::pickList(form, u"cmbItemStatus"_s);
    dtPromiseDate = ui::datePicker(form, u"dtPromiseDate"_s, u"Prom. Date"_s);
    dtExpectedShipDate = ui::datePicker(form, u"dtExpectedShipDate"_s, u"Exp. Ship"_s);
    btnInsert = ui::button(form, u"btnInsert"_s, u"Insert"_s);
    btnRemove = ui::button(form, u"btnRemove"_s, u"Remove"_s);
    btnClear = ui::button(form, u"btnClear"_s, u"Clear"_s);

    // These boxes are storage, not input: they keep the line's remaining data as text between
    // filling and lineEntry(). They are hidden below and are not placed by lineEditorLayout(), so
    // a value put there is visible only through the code that reads it.
    txtItemID = ui::textBox(form, u"txtItemID"_s);
    txtVendorPartNumber = ui::textBox(form, u"txtVendorPartNumber"_s);
    txtWeightEach = ui::textBox(form, u"txtWeightEach"_s);
    txtCostEach = ui::textBox(form, u"txtCostEach"_s);
    txtCostExt = ui::textBox(form, u"txtCostExt"_s);
    txtCategory = ui::textBox(form, u"txtCategory"_s);
    txtYardsPerRoll = ui::textBox(form, u"txtYardsPerRoll"_s);
    txtShipped = ui::textBox(form, u"txtShipped"_s);
    for (QWidget* hidden : std::initializer_list<QWidget*>{txtItemID, txtVendorPartNumber, txtWeightEach, txtCostEach,
                                                           txtCostExt, txtCategory, txtYardsPerRoll, txtShipped})
        hidden->hide();
}

// The layout is returned without a parent, so the caller must install it on a widget or add it to
// another layout. The caption label made here also gets its parent only then.
QLayout* OrderLineEditor::lineEditorLayout()
{
    auto* describe = new QHBoxLayout;
    describe->addLayout(over(u"#"_s, lblItem), 0);
    auto* pickers = new QVBoxLayout;
    pickers->setSpacing(2);
    pickers->addWidget(new QLabel(u"Item Name / Kit Name"_s));
    pickers->addLayout(side({cmbItem, cmbKit}, {3, 2}));
    describe->addLayout(pickers, 5);
    describe->addLayout(over(u"Desc"_s, txtDescription), 4);
    describe->addLayout(over(u"Status"_s, cmbItemStatus), 2);
    describe->addLayout(over(u"Prom. Date"_s, dtPromiseDate), 0);
    describe->addLayout(over(u"Exp. Ship"_s, dtExpectedShipDate), 0);
    lblItem->setFixedWidth(36);

    auto* figures = new QHBoxLayout;
    // The 36 repeats the width fixed on lblItem above, so the indent of this row and that width
    // have to change together.
    figures->addSpacing(36 + figures->spacing());
    // The casts give every pair the same type; without them the braced list mixes pointer types
    // and the loop does not compile.
    for (auto [caption, box] : {std::pair{u"Qty Ord."_s, static_cast<QLineEdit*>(txtQty)},
                                std::pair{u"Qty Avail"_s, lblQtyAvail},
                                std::pair{u"Price Each"_s, static_cast<QLineEdit*>(txtPriceEach)},
                                std::pair{u"Price Ext"_s, static_cast<QLineEdit*>(lblPriceExt)},
                                std::pair{u"Wgt. Ext"_s, static_cast<QLineEdit*>(lblWeightExt)}}) {
        box->setMinimumWidth(96);
        figures->addLayout(over(caption, box), 1);
    }
    figures->addStretch(2);
    auto* commands = new QVBoxLayout;
    commands->addStretch();
    commands->addLayout(side({btnInsert, btnRemove, btnClear}));
    figures->addLayout(commands);

    auto* editor = new QVBoxLayout;
    editor->setContentsMargins(0, 0, 0, 0);
    editor->addLayout(describe);
    editor->addLayout(figures);
    return editor;
}

// The "add new" entry exists only for users with the permission, so the first real item is at row
// 1 for them and at row 0 for others. Go by the chosen text, not by a fixed row.
void OrderLineEditor::BindItems()
{
    cmbItem->clear();
    if (shell::HasPermission(QString::fromLatin1(perm::ItemEntry)))
        cmbItem->addItem(QString::fromLatin1(AddNewItemEntry));
    cmbItem->addItems(records::activeItemNames(AppState.db()));
}

void OrderLineEditor::BindKits()
{
    ui::fill(cmbKit, records::activeKitNames(AppState.db()));
}

void OrderLineEditor::fillLineLists(db::Connection& c)
{
    ui::fill(cmbItemStatus, records::itemStatusNames(c));
}

// The line number is the only marker: showLine() sets it, while resetEntry() and clearEntry()
// empty it.
bool OrderLineEditor::editsALine() const
{
    return !lblItem->text().isEmpty();
}

// An empty box, or text that is not a whole number within int's range, gives no ID. "0" converts,
// so it counts as an ID.
std::optional<int> OrderLineEditor::pickedItemId() const
{
    bool known = false;
    const int itemId = txtItemID->text().toInt(&known);
    return known ? std::optional<int>(itemId) : std::nullopt;
}

// Numbers are passed on as typed, without conversion, so checking them is left to whoever takes
// the entry. The line number, the kit and the extended figures are not part of it.
LineEntry OrderLineEditor::lineEntry() const
{
    LineEntry e;
    e.ItemName = ui::chosenText(cmbItem);
    e.Item = txtItemID->text();
    e.VendorPartNumber = txtVendorPartNumber->text();
    e.ItemDescription = txtDescription->text();
    e.Quantity = txtQty->text();
    e.Shipped = txtShipped->text();
    e.PriceEach = txtPriceEach->text();
    e.WeightEach = txtWeightEach->text();
    e.CostEach = txtCostEach->text();
    e.Category = txtCategory->text();
    e.YardsPerRoll = txtYardsPerRoll->text();
    e.PromiseDate = dtPromiseDate->date();
    e.ItemStatus = ui::chosenText(cmbItemStatus);
    e.ExpectedShipDate = dtExpectedShipDate->date();
    return e;
}

void OrderLineEditor::showLine(const OrderLine& l, const QDate& today)
{
    // From here on editsALine() answers true.
    lblItem->setText(QString::number(l.ItemNumber));
    txtItemID->setText(QString::number(l.Item));
    // An item made inactive since the line was entered is added to the list.
    cmbItem->chooseIndex(cmbItem->ensureItem(l.ItemName));
    txtVendorPartNumber->setText(l.VendorPartNumber);
    txtDescription->setText(l.ItemDescription);
    txtQty->setText(l.Quantity.toString());
    txtShipped->setText(l.Shipped.toString());
    txtPriceEach->setText(l.PriceEach.toString());
    // Keeps the stored price beside the box, so that it survives when the user types another one.
    LoadedItemPrice = l.PriceEach;
    lblPriceExt->setText(l.PriceExt.toString());
    txtWeightEach->setText(l.WeightEach.toString());
    lblWeightExt->setText(l.WeightExt.toString());
    txtCostEach->setText(l.CostEach.toString());
    txtCostExt->setText(l.CostExt.toString());
    txtCategory->setText(l.Category);
    txtYardsPerRoll->setText(figureText(l.YardsPerRoll));
    // A line without a valid promise date shows today, and lineEntry() then reads today back as
    // its date. The expected ship date works the same way.
    dtPromiseDate->setDate(l.PromiseDate.isValid() ? l.PromiseDate : today);
    ui::chooseOrNone(cmbItemStatus, l.ItemStatus);
    dtExpectedShipDate->setDate(l.ExpectedShipDate.isValid() ? l.ExpectedShipDate : today);
}

// Run this before showPickedItem(): that method keeps the description box as it is when the item
// has none, so the previous item's text would otherwise remain. The line number, dates and status
// are left alone, so a line being edited stays the same line.
void OrderLineEditor::clearForItemPick()
{
    txtQty->setText(u"0"_s);
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{txtPriceEach, lblPriceExt, lblWeightExt, txtWeightEach,
                                                            txtVendorPartNumber, txtCostEach, txtCategory,
                                                            txtDescription, lblQtyAvail})
        box->clear();
}

// A new line takes the chosen item's catalogue data, priced and costed by
// the sales type.
void OrderLineEditor::showPickedItem(const std::optional<PickedItem>& item)
{
    if (item) {
        txtPriceEach->setText(figureText(item->price));
        txtCostEach->setText(figureText(item->cost));
        txtItemID->setText(QString::number(item->ID));
        txtWeightEach->setText(figureText(item->Weight));
        txtVendorPartNumber->setText(item->VendorPartNumber);
        txtCategory->setText(item->Category);
        // An item without a description does not blank the box; whatever it already holds stays.
        if (!item->Description.isEmpty())
            txtDescription->setText(item->Description);
        txtYardsPerRoll->setText(figureText(item->YardsPerRoll));
    } else {
        // With no item the ID box is emptied too, so pickedItemId() answers none. Quantity and
        // description are not touched here.
        for (QLineEdit* box : std::initializer_list<QLineEdit*>{txtPriceEach, txtCostEach, txtItemID, txtWeightEach,
                                                                txtVendorPartNumber, txtCategory, txtYardsPerRoll})
            box->clear();
    }
}

// Makes the price now in the box the new LoadedItemPrice, as showLine() does with a stored line's
// price.
void OrderLineEditor::keepShownPrice()
{
    LoadedItemPrice = format::toMoney(txtPriceEach->text());
}

// Recomputes price, weight and cost together because all three depend on the quantity. Unit weight
// and unit cost come from the hidden boxes, so those must be filled first.
void OrderLineEditor::showExtensions()
{
    const Money quantity = txtQty->acceptedOrZero();
    lblPriceExt->setText(extension(quantity, txtPriceEach->acceptedOrZero()).toString());
    lblWeightExt->setText(extension(quantity, amountOrZero(txtWeightEach->text())).toString());
    txtCostExt->setText(extension(quantity, amountOrZero(txtCostEach->text())).toString());
}

// For a change of price alone: weight and cost do not depend on it, so their boxes keep their
// figures.
void OrderLineEditor::showPriceExtension()
{
    lblPriceExt->setText(extension(txtQty->acceptedOrZero(), txtPriceEach->acceptedOrZero()).toString());
}

// Prepares for the next new line. The kit and both cost boxes keep their contents;
// clearDescriptionAndCosts() is what empties the costs.
void OrderLineEditor::resetEntry(const QDate& promiseDate, bool partnerCustomer)
{
    lblItem->clear();
    txtItemID->clear();
    {
        // The fields are emptied below; no item pick runs for "no item".
        const QSignalBlocker quiet(cmbItem);
        // The blocker lasts only to the end of this block, so later picks signal again.
        cmbItem->chooseIndex(-1);
    }
    txtQty->setText(u"0"_s);
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{txtPriceEach, lblPriceExt, lblWeightExt, txtWeightEach,
                                                            txtVendorPartNumber, txtShipped, lblQtyAvail,
                                                            txtCategory, txtDescription, txtYardsPerRoll})
        box->clear();
    dtPromiseDate->setDate(promiseDate);
    // For other customers the status is not reset, so the one chosen for the previous line carries
    // over.
    if (partnerCustomer)
        ui::chooseOrNone(cmbItemStatus, QString::fromLatin1(PartnerLineStatus));
    // Read back from the promise date picker, so both dates start out equal.
    dtExpectedShipDate->setDate(dtPromiseDate->date());
}

// Goes further than resetEntry() on the lists, leaving kit and status unchosen as well, and sets
// both dates to today instead of a given promise date.
void OrderLineEditor::clearEntry(const QDate& today)
{
    lblItem->clear();
    txtQty->setText(u"0"_s);
    txtPriceEach->clear();
    lblPriceExt->clear();
    lblQtyAvail->clear();
    {
        // No item pick runs for "no item".
        const QSignalBlocker quiet(cmbItem);
        cmbItem->chooseIndex(-1);
    }
    txtDescription->clear();
    cmbKit->chooseIndex(-1);
    dtPromiseDate->setDate(today);
    dtExpectedShipDate->setDate(today);
    cmbItemStatus->chooseIndex(-1);
}

// Also empties the yards per roll, which the name does not say.
void OrderLineEditor::clearDescriptionAndCosts()
{
    for (QLineEdit* box : {txtDescription, txtCostExt, txtCostEach, txtYardsPerRoll})
        box->clear();
}

} // namespace orders
