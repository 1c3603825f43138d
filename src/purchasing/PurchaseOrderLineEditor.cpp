/*
 * Runs the entry row in which one purchase order line is typed or changed. showItemCosting starts
 * a line from an item and showLoadedLine brings back an existing one; showExtensions and
 * showPriceExtension then work out the extended figures, and editorLine turns the row into a line
 * for the order document. What has no box of its own, such as the unit weight, part number, item
 * ID and received quantity, waits in m_held. The boxes and m_held must therefore change together,
 * or a line would mix values of two items.
 */
#include "purchasing/PurchaseOrderLineEditor.h"

#include "platform/format/Conversions.h"
#include "platform/format/Dates.h"
#include "platform/format/NumberFormat.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NumberBox.h"
#include "records/Lists.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace purchasing {

namespace {

QString numberText(const Money& m) { return m.toString(); }

using ui::caption;
using ui::columnCaption;

} // namespace

// Gives the figure to calculate with while the user is still typing. An empty or refused text
// counts as zero, so an extension can be shown at any moment. The box must have a number field
// attached, since it is dereferenced without a test.
Money typedFigure(const ui::NumberBox* box)
{
    const format::NumberField& field = *box->field();
    switch (format::checkTyped(field, box->text())) {
    case format::TypedCheck::Accepted:
        return amountOf(box->text());
    case format::TypedCheck::NotNumber:
        // Text that is not a number as a whole may still begin with one: "12 yd" counts as 12,
        // provided the field accepts 12. The leading number goes through text so that toMoney can
        // turn it down, which ends in zero below.
        if (const std::optional<Money> leading = format::toMoney(format::generalNumber(format::leadingNumber(box->text())));
            leading && format::accepts(field, *leading))
            return *leading;
        break;
    case format::TypedCheck::Empty:
    case format::TypedCheck::Refused:
        break;
    }
    return Money();
}

// The form is the parent of the controls and deletes them. They are only created here;
// lineEditorLayout puts them in place.
PurchaseOrderLineEditor::PurchaseOrderLineEditor(QWidget* form)
{
    lblItem = ui::valueLabel(form, u"lblItem"_s);
    lblItem->setAlignment(Qt::AlignCenter);
    cmbItem = ui::pickList(form, u"cmbItem"_s, true);
    cmbKit = ui::pickList(form, u"cmbKit"_s, false);
    txtQty = ui::numberBox(form, u"txtQty"_s, format::fields::PurchaseQuantity);
    txtQty->setAlignment(Qt::AlignRight);
    txtPriceEach = ui::moneyBox(form, u"txtPriceEach"_s, format::fields::Cost);
    lblPriceExt = ui::shownNumber(form, u"lblPriceExt"_s, true);
    lblWeightExt = ui::shownWeight(form, u"lblWeightExt"_s);
    txtDueDate = ui::textBox(form, u"txtDueDate"_s, 100);
    txtNote = ui::textBox(form, u"txtNote"_s, 250);
    dtDueDate2 = ui::datePicker(form, u"dtDueDate2"_s, u"ETA"_s);
    btnInsert = ui::button(form, u"btnInsert"_s, u"Insert"_s);
    btnRemove = ui::button(form, u"btnRemove"_s, u"Remove"_s);
    btnClear = ui::button(form, u"btnClear"_s, u"Clear"_s);
}

// The names belong to one vendor, so the list has to be filled again when the order's vendor
// changes. The add entry comes first, and only for users with the permission.
void PurchaseOrderLineEditor::fillItemList(const QString& vendor)
{
    QStringList entries;
    if (shell::HasPermission(QString::fromLatin1(perm::ItemEntry)))
        entries << QString::fromLatin1(AddNewItem);
    entries << records::vendorItemNames(AppState.db(), vendor);
    ui::fill(cmbItem, entries);
}

void PurchaseOrderLineEditor::BindKits()
{
    ui::fill(cmbKit, records::activeKitNames(AppState.db()));
}

// Returns a layout that has no parent yet. The caller must install it in the widget that holds the
// controls, which then takes ownership.
QLayout* PurchaseOrderLineEditor::lineEditorLayout()
{
    QWidget* frame = lblItem->parentWidget();
    auto* editor = new QGridLayout;
    editor->setVerticalSpacing(2);
    editor->addWidget(columnCaption(u"Item"_s, frame), 0, 0);
    editor->addWidget(columnCaption(u"Item Name / Kit Name"_s, frame), 0, 1);
    editor->addWidget(columnCaption(u"Qty Ord."_s, frame), 0, 2);
    editor->addWidget(columnCaption(u"Price Each"_s, frame), 0, 3);
    editor->addWidget(columnCaption(u"Price Ext"_s, frame), 0, 4);
    editor->addWidget(columnCaption(u"Wgt. Ext"_s, frame), 0, 5);
    editor->addWidget(columnCaption(u"Due Date"_s, frame), 0, 6);
    editor->addWidget(lblItem, 1, 0);
    editor->addWidget(cmbItem, 1, 1);
    editor->addWidget(txtQty, 1, 2);
    editor->addWidget(txtPriceEach, 1, 3);
    editor->addWidget(lblPriceExt, 1, 4);
    editor->addWidget(lblWeightExt, 1, 5);
    editor->addWidget(txtDueDate, 1, 6);
    editor->addWidget(cmbKit, 2, 1);
    editor->addWidget(caption(u"Note:"_s, frame), 2, 2);
    editor->addWidget(txtNote, 2, 3, 1, 3);
    auto* eta = new QHBoxLayout;
    eta->addWidget(caption(u"ETA:"_s, frame));
    eta->addWidget(dtDueDate2, 1);
    editor->addLayout(eta, 2, 6);
    editor->setColumnStretch(1, 4);
    // Against the 4 given to the item column, these five columns get 1 each, so the item name
    // takes about four ninths of the spare width.
    for (int col = 2; col <= 6; ++col)
        editor->setColumnStretch(col, 1);
    editor->setColumnMinimumWidth(0, 36);
    auto* editorButtons = new QVBoxLayout;
    editorButtons->setSpacing(2);
    editorButtons->addWidget(btnInsert);
    editorButtons->addWidget(btnRemove);
    editorButtons->addWidget(btnClear);
    auto* editorRow = new QHBoxLayout;
    editorRow->addLayout(editor, 1);
    editorRow->addLayout(editorButtons);
    return editorRow;
}

// Leaves the line number and printed yards unset, because addLine and updateLine supply them. The
// extensions are read back from the row, not calculated again, so they must be up to date before
// this is called. An item without a weight gives a unit weight of zero.
PurchaseOrderLine PurchaseOrderLineEditor::editorLine() const
{
    PurchaseOrderLine line;
    line.ItemName = cmbItem->currentText();
    line.VendorPartNumber = m_held.VendorPartNumber;
    line.Quantity = amountOf(txtQty->text());
    line.Received = m_held.Received;
    line.PriceEach = amountOf(txtPriceEach->text());
    line.PriceExt = amountOf(lblPriceExt->text());
    line.WeightEach = m_held.WeightEach.value_or(Money());
    line.WeightExt = amountOf(lblWeightExt->text());
    line.Item = m_held.ItemID;
    line.DueDate = txtDueDate->text();
    line.Note = txtNote->text();
    line.DueDate2 = dtDueDate2->value();
    return line;
}

LineNotes PurchaseOrderLineEditor::editorNotes() const
{
    // The values go in by position, and the due date and note are both strings: swapping them
    // would still compile.
    return {txtDueDate->text(), txtNote->text(), dtDueDate2->value()};
}

void PurchaseOrderLineEditor::clearEntry(const QString& eta)
{
    lblItem->clear();
    // -1 marks that no line of the order is loaded in the row.
    m_held.line = -1;
    cmbItem->chooseIndex(-1);
    // Set before the boxes are cleared, because a change of quantity can write the extensions
    // again.
    txtQty->setText(u"0"_s);
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{txtPriceEach, lblPriceExt, lblWeightExt, txtDueDate,
                                                            txtNote})
        box->clear();
    m_held.WeightEach.reset();
    m_held.VendorPartNumber.clear();
    m_held.Received = Money();
    dtDueDate2->setDateText(eta);
}

// Narrower than clearEntry: the line index, the item choice, the due date, the note and the ETA
// stay, so only what depends on the item is dropped.
void PurchaseOrderLineEditor::clearForItemPick()
{
    txtQty->setText(u"0"_s);
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{txtPriceEach, lblPriceExt, lblWeightExt})
        box->clear();
    m_held.WeightEach.reset();
    m_held.VendorPartNumber.clear();
    m_held.Received = Money();
}

void PurchaseOrderLineEditor::showItemCosting(const ItemCosting& item)
{
    // An item without a cost leaves the box empty rather than 0, so isCompleteLine refuses the
    // line until a cost is typed.
    txtPriceEach->setText(item.FactoryCost ? numberText(*item.FactoryCost) : QString());
    txtQty->setText(u"0"_s);
    lblPriceExt->setText(u"0"_s);
    lblWeightExt->setText(u"0"_s);
    m_held.WeightEach = item.Weight;
    m_held.VendorPartNumber = item.VendorPartNumber;
    m_held.ItemID = item.ID;
}

void PurchaseOrderLineEditor::showLoadedLine(const PurchaseOrderLine& line, int index)
{
    m_held.line = index;
    lblItem->setText(QString::number(line.ItemNumber));
    ui::showInList(cmbItem, line.ItemName);
    m_held.VendorPartNumber = line.VendorPartNumber;
    // Must be held before the quantity is set below, since the change of quantity works out the
    // weight from it.
    m_held.WeightEach = line.WeightEach;
    txtQty->setText(numberText(line.Quantity));
    m_held.Received = line.Received;
    txtPriceEach->setText(numberText(line.PriceEach));
    // The line's own extensions, whatever the quantity's change worked out.
    lblPriceExt->setText(numberText(line.PriceExt));
    lblWeightExt->setText(numberText(line.WeightExt));
    m_held.ItemID = line.Item;
    txtDueDate->setText(line.DueDate);
    txtNote->setText(line.Note);
    // A line without an ETA leaves the date already shown in place.
    if (line.DueDate2.isValid())
        dtDueDate2->setValue(line.DueDate2);
}

void PurchaseOrderLineEditor::showExtensions()
{
    if (txtQty->text().isEmpty()) {
        txtQty->setText(u"0"_s);
        return; // the change to "0" works them out
    }
    const Money qty = typedFigure(txtQty);
    // With 12 typed at a cost of 4.37 the price extension is 52.44; a unit weight of 0.5 gives a
    // weight of 6.
    lblPriceExt->setText(numberText(typedFigure(txtPriceEach).times(qty)));
    lblWeightExt->setText(numberText(m_held.WeightEach.value_or(Money()).times(qty)));
}

// For a change of cost, which does not affect the weight. An empty quantity counts as zero here
// and the box is left empty.
void PurchaseOrderLineEditor::showPriceExtension()
{
    lblPriceExt->setText(numberText(typedFigure(txtPriceEach).times(typedFigure(txtQty))));
}

// Clearing the row or showing a line changes contents only, so these controls stay disabled
// afterwards.
void PurchaseOrderLineEditor::disableEditor()
{
    for (QWidget* w : std::initializer_list<QWidget*>{cmbItem, txtQty, txtPriceEach, btnInsert, btnRemove, btnClear})
        w->setEnabled(false);
}

} // namespace purchasing
