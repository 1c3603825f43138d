// "Save" in the shipment window: what it stores from the boxes, and the
// saves it refuses or that fail, which store nothing and keep the window.
#include "FigureCheck.h"
#include "InjectedFailures.h"
#include "OrderEdits.h"
#include "SaveFixture.h"
#include "ledger/Barcodes.h"
#include "orders/rules/OrderSave.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NumberBox.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shipping/frmShipmentEntry.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace shipping;
using namespace Qt::StringLiterals;

namespace {

// Drives the shipment window through its own event handlers, then reads the database back to see
// what Save wrote or left alone. SetUp opens the window on an ACME order, and the tests load its
// scanned rolls, spoil something in the window or the tables, and press Save. An expected message
// box has its answer queued before the click that raises it. A refused save must leave the window
// usable, so several tests put the cause right and save again through the same f. Once a save
// succeeds the window is unloaded, and what was stored is read from the tables.
class SaveWindowTest : public SaveTest {
protected:
    // The base part must run first: open(), order and the rolls come from it. Choosing the order
    // leaves its lines at 0 yards until scans are loaded or rolls typed, which
    // RefusedSavesStoreNothing depends on.
    void SetUp() override
    {
        SaveTest::SetUp();
        f = open();
        chooseOrder(f, u"ACME"_s, order);
    }

    // What a refused or failed save must leave: no shipment and nothing posted.
    void expectNothingStored()
    {
        EXPECT_FALSE(f->isUnloaded());
        // Counts whole tables, so this helper fits only tests in which no other shipment was saved
        // before.
        for (const QString& table : {u"Shipment"_s, u"ShipmentItems"_s, u"ShipmentItemsDetail"_s, u"Invoice"_s,
                                     u"Adjustments"_s, u"ReceivePayment"_s})
            EXPECT_EQ(count(table), 0) << qPrintable(table);
        // The starting stock figure of apple. A stock posting kept from a save that failed later
        // would change it even with the shipment tables empty.
        EXPECT_EQ(figures(apple, QString::fromLatin1(Vqp)), u"apple VQP - MS 400/100"_s);
        EXPECT_EQ(shipped(1), Money());
        EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM RollSN WHERE Shipped = 1"_s).toInt(), 0);
        EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM BCScanShipment WHERE Deleted = 1"_s).toInt(), 0);
    }

    // Set by SetUp and not deleted here. Tests still call isUnloaded() on it after a successful
    // save.
    frmShipmentEntry* f = nullptr;
};

TEST_F(SaveWindowTest, SaveStoresTheShipmentAsTheWindowShowsItAndCloses)
{
    // Taken before the save, so unchanged() at the end covers it. It is expected to hold even
    // though the save ships 80 yards.
    FigureCheck stored(conn());
    f->btnLoadScans_Click();
    // The first roll's serial typed over as its label prints it, in small letters.
    f->vsfgItems->setText(2, shipcol::ItemRoll, ledger::rollSerialText(r1).toLower());
    f->vsfgItems_AfterEdit(2, shipcol::ItemRoll);
    ASSERT_TRUE(f->cmbShipMethod->choose(u"Truck"_s));
    ASSERT_TRUE(f->cmbTerms->choose(u"Net 90"_s));
    f->dtDate->setValue(ShipDay);
    f->txtFOB->setText(u"Mill"_s);
    f->txtShipto->setText(u"ACME Dock 2"_s);
    // The apostrophe would end a quoted SQL string if the text were pasted into the statement; it
    // has to come back unaltered.
    f->txtTrackNumber->setPlainText(u"1Z'99"_s);
    f->txtMemo->setPlainText(u"Fragile"_s);
    // Typed with a dollar sign and a thousands comma, and stored as 101250 cents. The lost-focus
    // handler is called next, as it would be when the user leaves the box.
    f->txtFreight->setText(u"$1,012.50"_s);
    f->txtFreight_LostFocus();
    f->txtSkids->setText(u"2"_s);
    // Read before Save, because the window closes when the save succeeds.
    const QString total = f->txtTotal->text();
    // Weights with two decimals, in the grid and the box alike.
    EXPECT_EQ(f->vsfgItems->shownText(1, shipcol::WeightEach), u"0.50"_s);
    // 0.50 for each of the 80 yards on the two rolls gives 40.00. The 2 skids add 70, which makes
    // the 110.00 in the weight box.
    EXPECT_EQ(f->vsfgItems->shownText(1, shipcol::WeightExt), u"40.00"_s);
    EXPECT_EQ(f->txtWeight->shownText(), u"110.00"_s);
    f->btnSave_Click();
    ASSERT_TRUE(f->isUnloaded());
    EXPECT_TRUE(messages.shown().empty());

    const int id = db::scalar(conn(), u"SELECT MAX(ID) FROM Shipment"_s).toInt();
    const int invoice = invoiceColumn(id, u"ID"_s).toInt();
    EXPECT_EQ(workspace.status(), u"Shipment %1 and invoice %2 saved"_s.arg(id).arg(invoice));
    EXPECT_EQ(shipmentColumn(id, u"OrderID"_s).toInt(), order);
    EXPECT_EQ(shipmentColumn(id, u"Customer"_s).toString(), u"ACME"_s);
    EXPECT_EQ(shipmentColumn(id, u"EnteredBy"_s).toString(), shell::AppState.CurrentUserName);
    EXPECT_EQ(db::toDate(shipmentColumn(id, u"ShipDate"_s)), ShipDay);
    EXPECT_EQ(shipmentColumn(id, u"FOB"_s).toString(), u"Mill"_s);
    EXPECT_EQ(Money::fromVariant(shipmentColumn(id, u"Freight"_s)), Money::fromCents(101250));
    EXPECT_EQ(Money::fromVariant(shipmentColumn(id, u"Miscellaneous"_s)), Money());
    EXPECT_EQ(shipmentColumn(id, u"Location"_s).toString(), QString::fromLatin1(Vqp));
    EXPECT_EQ(shipmentColumn(id, u"ShipMethod"_s).toString(), u"Truck"_s);
    EXPECT_EQ(shipmentColumn(id, u"ShipTo"_s).toString(), u"ACME Dock 2"_s);
    EXPECT_EQ(shipmentColumn(id, u"TrackNumber"_s).toString(), u"1Z'99"_s);
    EXPECT_EQ(shipmentColumn(id, u"Memo"_s).toString(), u"Fragile"_s);
    EXPECT_EQ(shipmentColumn(id, u"Skids"_s).toString(), u"2"_s);
    // 80 yards of apple at 2.00 and 40 pounds, 70 for the skids; 80 x 1.25 of cost.
    EXPECT_EQ(Money::fromVariant(shipmentColumn(id, u"SubTotal"_s)), Money::fromWhole(160));
    // 160.00 of goods plus 1,012.50 of freight, with nothing miscellaneous, is 1,172.50 or 117250
    // cents. The box text read earlier has the same amount without the trailing zero.
    EXPECT_EQ(Money::fromVariant(shipmentColumn(id, u"Total"_s)), Money::fromCents(117250));
    EXPECT_EQ(total, u"1172.5"_s);
    EXPECT_EQ(Money::fromVariant(shipmentColumn(id, u"Weight"_s)), Money::fromWhole(110));
    EXPECT_EQ(Money::fromVariant(shipmentColumn(id, u"TotalCost"_s)), Money::fromWhole(100));
    // A new shipment starts at revision 0; saving an edit of it raises the number by one.
    EXPECT_EQ(shipmentColumn(id, u"Revision"_s).toInt(), 0);
    EXPECT_EQ(invoiceColumn(id, u"TermName"_s).toString(), u"Net 90"_s);
    EXPECT_EQ(Money::fromVariant(invoiceColumn(id, u"Total"_s)), Money::fromCents(117250));
    EXPECT_EQ(db::scalar(conn(), u"SELECT ShipDate FROM Orders WHERE ID = ?"_s, {order}).toString(), u"3/13/2026"_s);
    EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM RollSN WHERE ShipmentID = ?"_s, {id}).toInt(), 2);
    // The serials are stored as their numbers, however they were typed or shown.
    QStringList rollNumbers;
    // The condition drops detail rows that belong to a line itself rather than to a roll, whether
    // their number is empty or NULL.
    db::Query q(conn(), u"SELECT RollNumber FROM ShipmentItemsDetail WHERE ShipmentID = ? AND RollNumber <> ''"_s);
    q.exec({id});
    while (q.next())
        rollNumbers << q.text(u"RollNumber"_s);
    // The query asks for no order, so both lists are sorted as text before they are compared.
    rollNumbers.sort();
    QStringList expected{QString::number(r1), QString::number(r2)};
    expected.sort();
    EXPECT_EQ(rollNumbers, expected);
    EXPECT_EQ(shipped(1), Money::fromWhole(80));
    EXPECT_TRUE(stored.unchanged());
}

TEST_F(SaveWindowTest, RefusedSavesStoreNothing)
{
    // One way to spoil a save and the box it must raise. Missing entries are named in a fixed
    // order: customer, order number, ship-from, quantity. The first case also lacks a quantity yet
    // expects only the permission message, so permission has to be checked first.
    struct Case {
        const char* name;
        std::function<void()> spoil;
        QString text;
        QString title;
    };
    // Only what is missing is named; no roll is typed, so nothing is shipped.
    const Case cases[] = {
        {"no permission", [this] { signIn({QString::fromLatin1(perm::OrderEntry)}); },
         u"You do not have permission to save this record."_s, u"Invalid Permission"_s},
        {"no ship-from", [this] { f->cmbLocation->chooseIndex(-1); },
         u"Ship From and a shipment quantity are required."_s, u"Unable to Save"_s},
        {"no order", [this] { f->cmbCustomer->choose(u"ACME"_s); },
         u"Order Number, Ship From and a shipment quantity are required."_s, u"Unable to Save"_s},
        {"no customer", [this] { f->cmbCustomer->chooseIndex(-1); },
         u"Customer, Order Number, Ship From and a shipment quantity are required."_s, u"Unable to Save"_s},
        // Every line at 0 yards: a header without lines is not stored.
        {"nothing shipped", [] {}, u"A shipment quantity is required."_s, u"Unable to Save"_s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The cases share one window, so the order is chosen and the permission given again to
        // undo the previous spoil. The last case expects only the quantity to be missing, so
        // choosing the order must fill Ship From again too.
        chooseOrder(f, u"ACME"_s, order);
        signIn({QString::fromLatin1(perm::ShipmentEntry)});
        k.spoil();
        messages.answerOk(k.text);
        f->btnSave_Click();
        EXPECT_EQ(messages.last().text, k.text);
        EXPECT_EQ(messages.last().title, k.title);
        expectNothingStored();
    }
}

TEST_F(SaveWindowTest, AFailureHalfWayStoresNothingAndKeepsTheWindow)
{
    f->btnLoadScans_Click();
    {
        // Inserts into Invoice fail while this object lives. The inner block ends its life before
        // the second save, which must go through.
        const FailingTable failing(conn(), u"Invoice"_s, u"INSERT"_s);
        messages.answerOk();
        f->btnSave_Click();
        EXPECT_EQ(messages.last().title, u"Database Error"_s);
    }
    expectNothingStored();
    // Both rolls are still in the window, so the retry needs no second load of the scans.
    EXPECT_EQ(f->lines().serials.size(), 2);
    // Saved again once the cause is gone.
    f->btnSave_Click();
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_EQ(count(u"Shipment"_s), 1);
}

TEST_F(SaveWindowTest, ARollShippedMeanwhileByAnotherShipmentRefusesTheSave)
{
    f->btnLoadScans_Click();
    // Another workstation ships r2 first.
    ShipmentLines other = orderLines();
    scanned(other, 1, r2);
    const int elsewhere = save(document(other));
    // The other shipment has already logged its own adjustments, so the refused save is measured
    // against this count and not against zero.
    const int logged = count(u"Adjustments"_s);

    messages.answerOk(u"Roll %1 has already been shipped by shipment %2."_s.arg(r2).arg(elsewhere));
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Roll Already Shipped"_s);
    EXPECT_FALSE(f->isUnloaded());
    EXPECT_EQ(count(u"Shipment"_s), 1);
    EXPECT_EQ(count(u"Adjustments"_s), logged);
    // These 40 yards are r2 on the other shipment. r1 could have been shipped, but the save is all
    // or nothing, so its roll and scan stay untouched below.
    EXPECT_EQ(shipped(1), Money::fromWhole(40));
    EXPECT_EQ(db::scalar(conn(), u"SELECT Shipped FROM RollSN WHERE ID = ?"_s, {r1}).toInt(), 0);
    EXPECT_EQ(db::scalar(conn(), u"SELECT ShipmentID FROM RollSN WHERE ID = ?"_s, {r2}).toInt(), elsewhere);
    EXPECT_EQ(db::scalar(conn(), u"SELECT Deleted FROM BCScanShipment WHERE SN = ?"_s, {r1}).toInt(), 0);
}

TEST_F(SaveWindowTest, AnOrderChangedSinceTheWindowReadItRefusesTheSaveAndKeepsTheWindow)
{
    f->btnLoadScans_Click(); // 80 yards on line 1
    // Another workstation cuts line 1 to 10 yards.
    orders::OrderDocument cut = openedOrder(conn(), order);
    setLineQuantity(cut, 1, Money::fromWhole(10));
    orders::saveOrder(conn(), cut, by, core::Clock::now());
    // Made after the other workstation's save, so that only the refused save is measured. The
    // local name hides the fixture's figures() inside this test.
    FigureCheck figures(conn());

    messages.answerOk(orders::orderChangedText());
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Order Changed"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
    EXPECT_FALSE(f->isUnloaded());
    // The serial list has r2 before r1, the reverse of their rows in the grid after a load.
    EXPECT_EQ(f->lines().serials, (QList<qint64>{r2, r1}));
    EXPECT_EQ(count(u"Shipment"_s), 0);
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(SaveWindowTest, ARollNoLongerInStockAsScannedRefusesTheSaveNamingIt)
{
    f->btnLoadScans_Click();
    const QString serial = u"SN"_s + QString::number(r2).rightJustified(8, u'0');
    // spoil and mend are assignments for an UPDATE of r2. Mending after each case lets the next
    // one fail for its own reason alone; the split, for example, goes from 40 yards to 25 and
    // back.
    const struct {
        const char* name;
        QString spoil, mend; // of r2
        QString title, text;
    } cases[] = {
        {"removed", u"Deleted = 1"_s, u"Deleted = 0"_s, u"Roll Removed"_s,
         u"Roll %1 has been removed from stock."_s.arg(serial)},
        {"not received", u"Received = 0"_s, u"Received = 1"_s, u"Roll Not Received"_s,
         u"Roll %1 has not been received."_s.arg(serial)},
        {"split", u"Yards = 25"_s, u"Yards = 40"_s, u"Roll Changed"_s,
         u"Roll %1 now holds 25 yards; scan it again."_s.arg(serial)},
        {"relabelled as another item", u"ItemID = %1"_s.arg(twill), u"ItemID = %1"_s.arg(apple),
         u"Roll Of Another Item"_s, u"Roll %1 is not Apple Linen, the item of line 1."_s.arg(serial)},
    };
    FigureCheck figures(conn());
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        db::exec(conn(), u"UPDATE RollSN SET %1 WHERE ID = ?"_s.arg(k.spoil), {r2});
        messages.answerOk(k.text);
        f->btnSave_Click();
        EXPECT_EQ(messages.last().title, k.title);
        EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
        EXPECT_FALSE(f->isUnloaded());
        EXPECT_EQ(count(u"Shipment"_s), 0);
        db::exec(conn(), u"UPDATE RollSN SET %1 WHERE ID = ?"_s.arg(k.mend), {r2});
    }
    // Comes last because a deleted row cannot be mended by an UPDATE. The window goes on listing
    // r2 all the same.
    db::exec(conn(), u"DELETE FROM RollSN WHERE ID = ?"_s, {r2});
    messages.answerOk(u"Roll %1 no longer exists."_s.arg(serial));
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Roll Not Found"_s);
    EXPECT_EQ(f->lines().serials, (QList<qint64>{r2, r1}));
    expectNothingStored();
    EXPECT_TRUE(figures.unchanged());
}

// A loaded roll dragged under a line of another item is not shipped as
// that item: the save refuses it until the roll is back under its own.
TEST_F(SaveWindowTest, ARollMovedUnderALineOfAnotherItemRefusesTheSave)
{
    f->btnLoadScans_Click(); // line 1: r1 then r2
    grid::Grid* g = f->vsfgItems;
    const auto drag = [&](int from, int to) {
        g->setCurrentCell(from, 0);
        g->moveRow(from, to); // the grid moves the dragged row itself
        f->vsfgItems_DragDrop(from, from, to);
    };
    drag(3, 4); // r2 under line 2, Blue Twill
    ASSERT_EQ(g->text(4, shipcol::ItemRoll), ledger::rollSerialText(r2));
    FigureCheck figures(conn());
    messages.answerOk(u"Roll %1 is not Blue Twill, the item of line 2. Nothing was saved: put the roll under a line "
                      "of its own item, or take it off this shipment, and save again."_s.arg(ledger::rollSerialText(r2)));
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Roll Of Another Item"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
    expectNothingStored();

    drag(4, 3);
    f->btnSave_Click();
    ASSERT_TRUE(f->isUnloaded());
    EXPECT_EQ(shipped(1), Money::fromWhole(80));
    EXPECT_EQ(shipped(2), Money());
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(SaveWindowTest, LoadScansLeavesOutTheRollsRemovedFromStockAndNamesThem)
{
    f->btnLoadScans_Click();
    EXPECT_EQ(f->lines().serials, (QList<qint64>{r2, r1}));
    // Removed from stock since: the next load takes its row away and says so.
    db::exec(conn(), u"UPDATE RollSN SET Deleted = 1 WHERE ID = ?"_s, {r2});
    messages.answerOk(u"Roll SN%1 has been removed from stock and was not loaded."_s.arg(
        QString::number(r2).rightJustified(8, u'0')));
    // Loading again rebuilds the roll rows from the scans instead of adding to them: r1 is still
    // listed once and r2 is gone.
    f->btnLoadScans_Click();
    EXPECT_EQ(messages.last().title, u"Rolls Removed"_s);
    EXPECT_EQ(f->lines().serials, QList<qint64>{r1});
    EXPECT_FALSE(f->lines().showsRoll(r2));
    FigureCheck figures(conn());
    f->btnSave_Click();
    EXPECT_TRUE(f->isUnloaded());
    // Only the 40 yards of r1 are shipped.
    EXPECT_EQ(shipped(1), Money::fromWhole(40));
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM RollSN WHERE Shipped = 1"_s), 1);
    EXPECT_TRUE(figures.unchanged());
}

} // namespace
