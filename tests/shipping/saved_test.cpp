// A saved shipment in the shipment window: shown read-only with its rows
// and rolls, edited (its save posting only the change and keeping what the
// window did not show before), and reversed once.
#include "SaveFixture.h"
#include "items/HandOffs.h"
#include "ledger/Barcodes.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "shipping/ShipmentGrid.h"
#include "shipping/frmShipmentEntry.h"
#include "shipping/rules/RollScans.h"
#include "shipping/rules/SavedShipment.h"
#include "shipping/rules/ShipmentOrder.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace shipping;
using namespace Qt::StringLiterals;

namespace {

class SavedTest : public SaveTest {
protected:
    // The window opened on the shipment as the item history opens it.
    frmShipmentEntry* show(const QString& id)
    {
        items::shipmentEntryWindow.call(&items::ShipmentEntryWindow::openShipment, id);
        return ui::Workspace::find<frmShipmentEntry>();
    }

    // "#n" for an order-line row, the serial for a roll row, with "rolls x yards".
    static QStringList shape(const frmShipmentEntry* f)
    {
        QStringList out;
        for (const ShipmentRow& r : f->lines().rows)
            out << u"%1 %2x%3"_s.arg(r.isOrderLine() ? u"#"_s + QString::number(*r.ItemNumber) : r.ItemName,
                                      r.Rolls ? r.Rolls->toString() : u"-"_s,
                                      r.YardsPerRoll ? r.YardsPerRoll->toString() : u"-"_s);
        return out;
    }
    static QStringList serials(const frmShipmentEntry* f)
    {
        QStringList out;
        for (int i = 0; i < f->lstSN->count(); ++i)
            out << f->lstSN->text(i);
        return out;
    }

    // Line 1: its own 1 x 20, then r2 and r1 (in that order) under it; line
    // 2: a roll typed by hand whose roll does not exist, 2 x 5.
    int saveMixed(const ShipmentCharges& charges = {}, const QString& terms = {})
    {
        ShipmentLines l = orderLines();
        own(l, 1, 1, 20);
        scanned(l, 1, r1);
        scanned(l, 1, r2); // inserted directly under the line: above r1
        ShipmentRow& typed = l.rows[l.insertRollRow(lineRow(l, 2))];
        typed.Rolls = Money::fromWhole(2);
        typed.YardsPerRoll = Money::fromWhole(5);
        typed.ItemName = u"99999"_s;
        ShipmentDocument d = document(l, QString::fromLatin1(Vqp), charges);
        d.fields.Memo = u"Fragile, keep dry"_s;
        d.fields.FOB = u"Mill"_s;
        d.terms = terms;
        return save(d);
    }
};

TEST_F(SavedTest, AShipmentOpensReadOnlyWithItsRowsInStoredOrderAndItsExistingRolls)
{
    // An earlier shipment of the order billed 7 of freight; this one 25.
    ShipmentLines earlier = orderLines();
    own(earlier, 2, 1, 4);
    save(document(earlier, QString::fromLatin1(Vqp), {.freight = Money::fromWhole(7)}));
    const int id = saveMixed({.freight = Money::fromWhole(25), .miscellaneous = Money::fromWhole(3)}, u"Net 90"_s);
    // Its ship-from was deleted since.
    db::exec(conn(), u"UPDATE Shipment SET Location = 'DELETED' WHERE ID = ?"_s, {id});
    figureCheck().rebase();

    // Earlier work in the window leaves nothing behind: r3, loaded from its
    // scan, would be shipped by an edit's save.
    addScan(order, 1, int(r3));
    frmShipmentEntry* f = open();
    chooseOrder(f, u"ACME"_s, order);
    f->btnLoadScans_Click();
    ASSERT_EQ(serials(f), QStringList{ledger::rollSerialText(r3)});

    f = show(QString::number(id));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->hidden().mode, ShipmentMode::Viewing);
    EXPECT_EQ(shape(f), (QStringList{u"#1 1x20"_s, QString::number(r2) + u" 1x40"_s, QString::number(r1) + u" 1x40"_s,
                                     u"#2 0x60"_s, u"99999 2x5"_s}));
    // The serial that names no roll is shown but not listed: a save would ship nothing by it.
    EXPECT_EQ(serials(f), (QStringList{ledger::rollSerialText(r2), ledger::rollSerialText(r1)}));
    EXPECT_EQ(f->cmbCustomer->currentText(), u"ACME"_s);
    EXPECT_EQ(f->cmbOrder->currentText(), orderEntryText(u"PO-7"_s, core::Clock::today()));
    EXPECT_EQ(f->cmbLocation->currentText(), u"DELETED"_s);
    EXPECT_EQ(f->txtPrevFreight->amount(), Money::fromWhole(7)); // not its own 25
    EXPECT_EQ(f->txtFreight->amount(), Money::fromWhole(25));
    EXPECT_EQ(f->txtMisc->amount(), Money::fromWhole(3));
    EXPECT_EQ(f->txtMemo->toPlainText(), u"Fragile, keep dry"_s);
    EXPECT_EQ(f->txtFOB->text(), u"Mill"_s);
    EXPECT_EQ(f->cmbTerms->currentText(), u"Net 90"_s);
    // The totals follow the rows: 100 yards of line 1, 10 of line 2.
    EXPECT_EQ(f->lines().rows.at(0).ThisShipment, Money::fromWhole(100));
    EXPECT_EQ(f->lines().rows.at(3).ThisShipment, Money::fromWhole(10));

    // Read-only: only Edit, Reverse, Exit and the tabs; Save is off though it is invoiced.
    EXPECT_FALSE(f->btnSave->isEnabled());
    EXPECT_FALSE(f->vsfgItems->isEnabled());
    EXPECT_FALSE(f->cmbCustomer->isEnabled());
    EXPECT_FALSE(f->txtMemo->isEnabled());
    EXPECT_FALSE(f->btnAddRow->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{f->btnEdit, f->btnReverse, f->btnExit, f->SSTab1})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // Choosing a customer or an order changes nothing while a saved shipment is shown.
    f->cmbCustomer_Click();
    f->FillOrder(order);
    EXPECT_EQ(f->lines().rows.size(), 5);
    EXPECT_EQ(f->cmbLocation->currentText(), u"DELETED"_s);
}

TEST_F(SavedTest, ADirectSaleShowsOneRollOfEachLinesYardsAndABadIdOnlyLocks)
{
    // As order entry writes a direct sale: lines without roll entries.
    const int id = addShipment(conn(), order, {{.orderLine = 1, .quantity = 12.5}, {.orderLine = 2, .quantity = 3}});
    frmShipmentEntry* f = show(QString::number(id));
    EXPECT_EQ(shape(f), (QStringList{u"#1 1x12.5"_s, u"#2 1x3"_s}));
    EXPECT_EQ(f->lines().rows.at(0).ThisShipment, Money::fromCents(1250));
    EXPECT_EQ(f->txtSubtotal->text(), u"38.50"_s); // 12.5 at 2.00 and 3 at 4.50

    for (const QString& bad : {QString(), u"abc"_s, u"999999"_s}) {
        SCOPED_TRACE(bad.toStdString());
        f = show(bad);
        EXPECT_TRUE(f->lines().rows.isEmpty());
        EXPECT_EQ(f->lstSN->count(), 0);
        EXPECT_FALSE(f->btnSave->isEnabled());
        EXPECT_TRUE(f->btnEdit->isEnabled());
        f->btnEdit_Click(); // nothing shown: nothing to edit
        EXPECT_EQ(f->hidden().mode, ShipmentMode::Viewing);
    }
}

TEST_F(SavedTest, EditOpensAnInvoicedShipmentAndItsSaveKeepsMemoFobAndTerms)
{
    const int id = saveMixed({}, u"Net 90"_s);
    ASSERT_EQ(shipmentColumn(id, u"Invoiced"_s).toInt(), 1);
    frmShipmentEntry* f = show(QString::number(id));
    f->btnEdit_Click();
    EXPECT_EQ(f->hidden().mode, ShipmentMode::Editing);
    EXPECT_TRUE(f->btnSave->isEnabled());
    EXPECT_TRUE(f->vsfgItems->isEnabled());
    EXPECT_TRUE(f->btnRemoveRolls->isEnabled());
    EXPECT_TRUE(f->txtMemo->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{f->cmbCustomer, f->cmbOrder, f->btnEdit, f->btnReverse,
                                                      f->txtPrevFreight, f->txtDiscount, f->txtTotal, f->txtWeight})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(f->hidden().savedRows, f->lines().rows);

    // Another roll of 5 yards on line 2: rows shift, the snapshot stays as it was.
    f->vsfgItems->setCurrentCell(5, shipcol::Rolls);
    f->btnAddRow_Click();
    f->vsfgItems->setText(6, shipcol::Rolls, u"1"_s);
    f->vsfgItems_AfterEdit(6, shipcol::Rolls);
    EXPECT_EQ(f->hidden().savedRows.size(), 5);
    f->btnSave_Click();
    ASSERT_TRUE(f->isUnloaded());

    // Only line 2 moved, by its 5 yards; the invoice keeps what the order does not hold.
    EXPECT_EQ(shipped(1), Money::fromWhole(100));
    EXPECT_EQ(shipped(2), Money::fromWhole(15));
    EXPECT_EQ(log(u"Shipment %1 Edit"_s.arg(id)),
              (QStringList{u"apple VQP - MS qty 0"_s, u"apple VQP - MS committed 0"_s, u"twill VQP - MS qty -5"_s,
                           u"twill VQP - MS committed -5"_s}));
    EXPECT_EQ(shipmentColumn(id, u"Revision"_s).toInt(), 1);
    EXPECT_EQ(shipmentColumn(id, u"FOB"_s).toString(), u"Mill"_s);
    EXPECT_EQ(invoiceColumn(id, u"MemoField"_s).toString(), u"Fragile, keep dry"_s);
    EXPECT_EQ(invoiceColumn(id, u"TermName"_s).toString(), u"Net 90"_s);
    EXPECT_EQ(invoiceColumn(id, u"TermDueDays"_s).toInt(), 90);
    EXPECT_EQ(count(u"Invoice"_s), 1);
}

TEST_F(SavedTest, ReverseNegatesRollsAndChargesOnceAndAShipmentIsReversedOnlyOnce)
{
    const int id = saveMixed({.freight = Money::fromWhole(25), .miscellaneous = Money::fromWhole(10)});
    frmShipmentEntry* f = show(QString::number(id));

    messages.answerNo(u"Are you sure you want to Reverse this shipment?"_s);
    f->btnReverse_Click();
    EXPECT_EQ(f->hidden().mode, ShipmentMode::Viewing);
    EXPECT_EQ(f->hidden().shipmentId, id);

    messages.answerYes(u"Are you sure you want to Reverse this shipment?"_s);
    f->btnReverse_Click();
    EXPECT_EQ(messages.last().title, u"Reverse Shipment Confirmation"_s);
    EXPECT_EQ(f->hidden().mode, ShipmentMode::Reversal);
    EXPECT_FALSE(f->hidden().shipmentId);
    EXPECT_EQ(f->hidden().reversalOf, id);
    EXPECT_EQ(shape(f), (QStringList{u"#1 -1x20"_s, QString::number(r2) + u" -1x40"_s,
                                     QString::number(r1) + u" -1x40"_s, u"#2 0x60"_s, u"99999 -2x5"_s}));
    EXPECT_EQ(f->txtFreight->amount(), Money::fromWhole(-25));
    EXPECT_EQ(f->txtMisc->amount(), Money::fromWhole(-10));
    EXPECT_LT(*f->txtTotal->amount(), Money());
    EXPECT_TRUE(f->btnSave->isEnabled());
    EXPECT_FALSE(f->btnEdit->isEnabled());
    EXPECT_FALSE(f->btnReverse->isEnabled());
    // A second press asks nothing and negates nothing.
    const int asked = int(messages.shown().size());
    f->btnReverse_Click();
    f->btnEdit_Click();
    EXPECT_EQ(int(messages.shown().size()), asked);
    EXPECT_EQ(f->hidden().mode, ShipmentMode::Reversal);
    EXPECT_EQ(f->txtFreight->amount(), Money::fromWhole(-25));

    f->btnSave_Click();
    ASSERT_TRUE(f->isUnloaded());
    const int undone = db::scalar(conn(), u"SELECT MAX(ID) FROM Shipment"_s).toInt();
    EXPECT_EQ(shipmentColumn(undone, u"ReversalOf"_s).toInt(), id);
    EXPECT_EQ(Money::fromVariant(shipmentColumn(undone, u"Freight"_s)), Money::fromWhole(-25));
    EXPECT_EQ(shipped(1), Money());
    EXPECT_EQ(shipped(2), Money());
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM RollSN WHERE Shipped = 1"_s), 0);

    // Opened again, the shipment says it was reversed and asks nothing.
    f = show(QString::number(id));
    messages.answerOk(u"already been reversed by shipment %1"_s.arg(undone));
    f->btnReverse_Click();
    EXPECT_EQ(messages.last().title, u"Already Reversed"_s);
    EXPECT_EQ(f->hidden().mode, ShipmentMode::Viewing);

    // Nor does a reversal prepared before the first was saved store a second one.
    ShipmentLines opened = orderLines();
    placeSavedEntries(opened, loadSavedEntries(conn(), id));
    const ShipmentDocument lateDoc = reversal(id, opened);
    ShipmentSave late(conn(), lateDoc, by, core::Clock::now());
    EXPECT_EQ(late.run(), ShipmentSave::Result::AlreadyReversed);
    EXPECT_EQ(late.reversalOf(), undone);
    EXPECT_EQ(count(u"Shipment"_s), 2);
    EXPECT_EQ(shipped(1), Money());
}

// A reversal shown: Reverse refuses it before asking or changing anything,
// naming both shipments. Edit takes its negative charges as they stand and
// refuses a positive one; a plain shipment shown next takes none.
TEST_F(SavedTest, AReversalIsNotReversedAndItsEditKeepsItsNegativeCharges)
{
    const int id = saveMixed({.freight = Money::fromWhole(25), .miscellaneous = Money::fromWhole(10)});
    ShipmentLines opened = orderLines();
    placeSavedEntries(opened, loadSavedEntries(conn(), id));
    const int back = save(reversal(id, opened));
    const int revision = shipmentColumn(back, u"Revision"_s).toInt();

    frmShipmentEntry* f = show(QString::number(back));
    const QString refusal = u"Shipment %1 reverses shipment %2 and cannot itself be reversed."_s.arg(back).arg(id);
    messages.answerOk(refusal);
    f->btnReverse_Click();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, refusal);
    EXPECT_EQ(messages.last().title, u"Cannot Reverse"_s);
    EXPECT_EQ(f->hidden().mode, ShipmentMode::Viewing);
    EXPECT_EQ(f->hidden().shipmentId, back);
    EXPECT_EQ(f->txtFreight->amount(), Money::fromWhole(-25));
    EXPECT_EQ(f->lines().rows.at(0).Rolls, Money::fromWhole(-1));
    EXPECT_FALSE(f->btnSave->isEnabled());

    f->btnEdit_Click();
    f->txtMisc->setText(u"5"_s);
    messages.answerOk(u"Miscellaneous must be a number from -10,000,000 to 0."_s);
    EXPECT_FALSE(ui::FocusChecks::leave(f->txtMisc));
    f->txtMisc->setText(u"-10"_s);
    EXPECT_TRUE(ui::FocusChecks::leave(f->txtMisc));
    EXPECT_TRUE(ui::FocusChecks::leave(f->txtFreight));
    f->btnSave_Click();
    ASSERT_TRUE(f->isUnloaded());
    EXPECT_EQ(shipmentColumn(back, u"Revision"_s).toInt(), revision + 1);
    EXPECT_EQ(Money::fromVariant(shipmentColumn(back, u"Freight"_s)), Money::fromWhole(-25));
    EXPECT_EQ(Money::fromVariant(shipmentColumn(back, u"Miscellaneous"_s)), Money::fromWhole(-10));

    f = show(QString::number(id));
    f->btnEdit_Click();
    f->txtFreight->setText(u"-25"_s);
    messages.answerOk(u"Freight must be a number from 0 to 10,000,000."_s);
    EXPECT_FALSE(ui::FocusChecks::leave(f->txtFreight));
    EXPECT_EQ(messages.pending(), 0);
}

TEST_F(SavedTest, RemoveTheseRollsTakesTheChosenRollOffTheShipmentUnlessItsInvoiceHasPayments)
{
    ShipmentLines l = orderLines();
    loadScans(l);
    const int id = save(document(l));
    const int invoice = invoiceColumn(id, u"ID"_s).toInt();
    frmShipmentEntry* f = show(QString::number(id));
    f->btnEdit_Click();
    ASSERT_EQ(serials(f), (QStringList{ledger::rollSerialText(r1), ledger::rollSerialText(r2)}));
    auto onShipment = [&] { return scalarInt(u"SELECT COUNT(*) FROM RollSN WHERE ShipmentID = ?"_s, {id}); };

    // Paid on: refused, and the edit may still be saved.
    const int payment = addPayment(conn(), invoice, Money::fromWhole(5));
    f->lstSN->setCurrentRow(0);
    messages.answerYes(u"remove the rolls"_s).answerOk(u"Reverse the shipment instead."_s);
    f->btnRemoveRolls_Click();
    EXPECT_EQ(messages.last().title, u"Invoice Has Payments"_s);
    EXPECT_EQ(messages.last().text, invoicePaidText(invoice));
    EXPECT_TRUE(f->btnSave->isEnabled());
    EXPECT_EQ(onShipment(), 2);
    EXPECT_EQ(shipped(1), Money::fromWhole(80));

    // Without the payment r1 comes off, then r2: the window follows its own change.
    db::exec(conn(), u"DELETE FROM Payments WHERE ID = ?"_s, {payment});
    messages.answerYes();
    f->btnRemoveRolls_Click();
    EXPECT_FALSE(f->btnSave->isEnabled());
    EXPECT_EQ(onShipment(), 1);
    EXPECT_EQ(shipped(1), Money::fromWhole(40));
    f->lstSN->setCurrentRow(1);
    messages.answerYes();
    f->btnRemoveRolls_Click();
    EXPECT_EQ(onShipment(), 0);
    EXPECT_EQ(shipped(1), Money());
    EXPECT_EQ(figures(apple, QString::fromLatin1(Vqp)), u"apple VQP - MS 400/100"_s);
    EXPECT_EQ(messages.pending(), 0);
}

} // namespace
