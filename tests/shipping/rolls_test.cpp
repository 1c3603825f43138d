// Roll rows in the shipment window: added and deleted by hand, loaded from
// the scan station's scans, moved with the right mouse button, checked when
// typed; and the writes the window makes before its save.
#include "ShippingFixture.h"
#include "ledger/Barcodes.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/NumberBox.h"
#include "shipping/rules/RollScans.h"
#include "shipping/ShipmentGrid.h"
#include "shipping/frmShipmentEntry.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace shipping;
using namespace Qt::StringLiterals;

namespace {

class RollsTest : public ShippingTest {
protected:
    void SetUp() override
    {
        ShippingTest::SetUp();
        order = addTwoLineOrder();
        f = open();
        chooseOrder(f, u"ACME"_s, order);
    }

    // "#" of an order-line row, "Item/Roll" of a roll row, top to bottom.
    QStringList shape() const
    {
        QStringList out;
        for (int r = 1; r < f->vsfgItems->rows(); ++r)
            out << (f->vsfgItems->text(r, shipcol::MainRow) == u"YES"_s
                        ? u"#"_s + f->vsfgItems->text(r, shipcol::Number)
                        : f->vsfgItems->text(r, shipcol::ItemRoll));
        return out;
    }
    QStringList serials() const
    {
        QStringList out;
        for (int i = 0; i < f->lstSN->count(); ++i)
            out << f->lstSN->text(i);
        return out;
    }
    // Types into a cell as the user does: the edit, then its checks.
    void type(int row, int col, const QString& text)
    {
        f->vsfgItems->setText(row, col, text);
        f->vsfgItems_AfterEdit(row, col);
    }
    void addRollRow(int under, const QString& serial, const QString& rolls, const QString& yards)
    {
        f->vsfgItems->setCurrentCell(under, 0);
        f->btnAddRow_Click();
        type(under + 1, shipcol::ItemRoll, serial);
        type(under + 1, shipcol::Rolls, rolls);
        type(under + 1, shipcol::YardsPerRoll, yards);
    }
    Money thisShipment(int row) const { return f->vsfgItems->value(row, shipcol::ThisShipment).money().value(); }

    int order = 0;
    frmShipmentEntry* f = nullptr;
};

TEST_F(RollsTest, AddRowUnderARollRowCopiesItsYardsAndDelRowKeepsOrderLines)
{
    f->vsfgItems->setCurrentCell(1, shipcol::Rolls);
    f->btnAddRow_Click();
    grid::Grid* g = f->vsfgItems;
    ASSERT_EQ(g->rows(), 4);
    EXPECT_EQ(g->value(2, shipcol::YardsPerRoll).money(), Money::fromWhole(40));
    EXPECT_EQ(g->text(2, shipcol::Rolls), u""_s);
    EXPECT_EQ(g->text(2, shipcol::Number), u""_s);
    EXPECT_EQ(g->text(2, shipcol::MainRow), u""_s);
    for (int col = 0; col < 18; ++col)
        EXPECT_EQ(g->cellBackColor(2, col), RollRowColor) << col;
    // The order-line rows keep their own colours.
    EXPECT_EQ(g->cellBackColor(3, shipcol::Rolls), grid::EditableShade);

    type(2, shipcol::YardsPerRoll, u"38.5"_s);
    f->vsfgItems->setCurrentCell(2, 0);
    f->btnAddRow_Click();
    EXPECT_EQ(g->value(3, shipcol::YardsPerRoll).money(), Money::parse(u"38.5"_s));
    EXPECT_EQ(shape(), (QStringList{u"#1"_s, u""_s, u""_s, u"#2"_s}));

    f->vsfgItems->setCurrentCell(4, 0);
    messages.answerOk(u"You cannot delete an Original Row."_s);
    f->btnDelRow_Click();
    EXPECT_EQ(messages.last().title, u"Cannot Delete"_s);
    EXPECT_EQ(g->rows(), 5);

    type(3, shipcol::Rolls, u"2"_s);
    EXPECT_EQ(thisShipment(1), Money::fromWhole(77));
    f->vsfgItems->setCurrentCell(3, 0);
    f->btnDelRow_Click();
    EXPECT_EQ(shape(), (QStringList{u"#1"_s, u""_s, u"#2"_s}));
    EXPECT_EQ(thisShipment(1), Money());
}

TEST_F(RollsTest, LoadScansPlacesAscendingSerialsUnderTheirLineOnceAndGoesOnPastAMissingItem)
{
    const int r1100 = addRoll(conn(), twill, 59, u"VQP - MS"_s, {{u"POID"_s, 512}});
    const int r1200 = addRoll(conn(), twill, 61.5, u"VQP - MS"_s);
    const int lost = addRoll(conn(), addItem(conn(), u"Ωμέγα Velvet"_s), 40, u"VQP - MS"_s);
    // Of an item the order does not hold either, described as line 1's item is.
    const int seconds = addRoll(
        conn(), addItem(conn(), u"Apple Linen Seconds"_s, {{u"Description"_s, u"Linen, apple green"_s}}), 25,
        u"VQP - MS"_s);
    const int gone = addRoll(conn(), apple, 40, u"VQP - MS"_s);
    addScan(order, 2, r1200);
    addScan(order, 2, r1100);
    addScan(order, 7, lost);             // of an item the order does not have
    addScan(order, 1, seconds);
    addScan(order, 1, gone, 1);          // a scan cleared before
    addScan(order, QVariant(), 999999);  // a scan without a line
    addRollRow(2, u"sn777"_s, u"1"_s, u"60"_s); // typed by hand

    const QString notFound = u"The Roll Scanned with SN "_s + QString::number(lost)
                             + u" for Ωμέγα Velvet was not found on this order."_s;
    const QString notOwn = u"The Roll Scanned with SN "_s + QString::number(seconds)
                           + u" for Apple Linen Seconds was not found on this order."_s;
    messages.answerOk(notFound).answerOk(notOwn);
    f->btnLoadScans_Click();
    EXPECT_EQ(messages.last().title, u"Item Not Found"_s);
    EXPECT_EQ(messages.pending(), 0);
    const QStringList loaded{u"#1"_s, u"#2"_s, ledger::rollSerialText(r1100), ledger::rollSerialText(r1200),
                             u"SN00000777"_s};
    EXPECT_EQ(shape(), loaded);
    grid::Grid* g = f->vsfgItems;
    EXPECT_EQ(g->value(3, shipcol::Rolls).money(), Money::fromWhole(1));
    EXPECT_EQ(g->value(3, shipcol::YardsPerRoll).money(), Money::fromWhole(59));
    EXPECT_EQ(g->text(3, shipcol::PartPO), u"512"_s);
    EXPECT_EQ(serials(), (QStringList{ledger::rollSerialText(r1200), ledger::rollSerialText(r1100)}));
    EXPECT_EQ(thisShipment(2), Money::parse(u"180.5"_s));

    // Pressed again: nothing doubles.
    messages.answerOk(notFound).answerOk(notOwn);
    f->btnLoadScans_Click();
    EXPECT_EQ(shape(), loaded);
    EXPECT_EQ(serials(), (QStringList{ledger::rollSerialText(r1200), ledger::rollSerialText(r1100)}));
    EXPECT_EQ(thisShipment(2), Money::parse(u"180.5"_s));
    EXPECT_EQ(messages.pending(), 0);

    // Deleting a loaded roll takes its serial off the list.
    f->vsfgItems->setCurrentCell(3, 0);
    f->btnDelRow_Click();
    EXPECT_EQ(serials(), (QStringList{ledger::rollSerialText(r1200)}));
}

TEST_F(RollsTest, ScansNeedAnOrderAndClearScansMarksEveryScanOfTheOrder)
{
    const int roll = addRoll(conn(), apple, 40, u"VQP - MS"_s);
    addScan(order, 1, roll);
    const int otherOrder = addTwoLineOrder({{u"OrderNumber"_s, u"PO-8"_s}});
    addScan(otherOrder, 1, addRoll(conn(), apple, 40, u"VQP - MS"_s));
    f->btnLoadScans_Click();
    // One taken at a scan station since the window loaded the scans.
    addScan(order, 2, addRoll(conn(), twill, 60, u"VQP - MS"_s));

    messages.answerNo(u"Are you sure you want to clear all scans for this Order?"_s);
    f->btnClearScans_Click();
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM BCScanShipment WHERE Deleted = 0"_s), 3);
    messages.answerYes(u"Are you sure you want to clear all scans for this Order?"_s);
    f->btnClearScans_Click();
    EXPECT_EQ(messages.last().title, u"Confirmation"_s);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM BCScanShipment WHERE Deleted = 0 AND OrderID = ?"_s, {order}), 0);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM BCScanShipment WHERE Deleted = 0"_s), 1);
    // The grid and the list are as they were.
    EXPECT_EQ(shape(), (QStringList{u"#1"_s, ledger::rollSerialText(roll), u"#2"_s}));
    EXPECT_EQ(serials(), QStringList{ledger::rollSerialText(roll)});

    // Without an order both refuse, and nothing is written.
    f->cmbCustomer->choose(u"ACME"_s);
    for (QPushButton* button : {f->btnLoadScans, f->btnClearScans}) {
        messages.answerOk(u"You must select an Order before loading scans."_s);
        button == f->btnLoadScans ? f->btnLoadScans_Click() : f->btnClearScans_Click();
        EXPECT_EQ(messages.last().title, u"No Order Selected"_s);
    }
    EXPECT_EQ(f->lstSN->count(), 0);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM BCScanShipment WHERE Deleted = 0"_s), 1);
}

TEST_F(RollsTest, TheSerialListNeverNamesARollTheGridDoesNotShow)
{
    addScan(order, 1, addRoll(conn(), apple, 40, u"VQP - MS"_s));
    const int other = addTwoLineOrder({{u"OrderNumber"_s, u"PO-8"_s}});
    chooseOrder(f, u"ACME"_s, order);
    f->btnLoadScans_Click();
    ASSERT_EQ(f->lstSN->count(), 1);
    // Another order of the customer: its lines replace the rows, and the
    // loaded roll is no longer listed to be shipped with it.
    ASSERT_TRUE(f->cmbOrder->chooseKey(other));
    EXPECT_EQ(f->lstSN->count(), 0);
    EXPECT_TRUE(f->lines().serials.isEmpty());
    ASSERT_TRUE(f->cmbOrder->chooseKey(order));
    f->btnLoadScans_Click();
    ASSERT_EQ(f->lstSN->count(), 1);
    ASSERT_TRUE(f->cmbCustomer->choose(u"ACME"_s));
    EXPECT_EQ(f->lstSN->count(), 0);
}

TEST_F(RollsTest, TypedQuantitiesThatAreNoNumberBecomeZeroAndThePOIsChecked)
{
    addRollRow(1, u""_s, u"1"_s, u"40"_s);
    EXPECT_EQ(thisShipment(1), Money::fromWhole(40));
    type(2, shipcol::Rolls, u"abc"_s);
    EXPECT_EQ(f->vsfgItems->text(2, shipcol::Rolls), u"0"_s);
    EXPECT_EQ(thisShipment(1), Money());
    type(2, shipcol::Rolls, u"3"_s);
    type(2, shipcol::YardsPerRoll, u""_s);
    EXPECT_EQ(f->vsfgItems->text(2, shipcol::YardsPerRoll), u"0"_s);
    EXPECT_EQ(f->vsfgItems->text(2, shipcol::Rolls), u"3"_s);

    // Purchase order 4411 holds Apple Linen; 4412 holds Blue Twill only.
    db::exec(conn(), u"INSERT INTO PurchaseOrderItems (PO, ItemNumber, Item) VALUES (4411, 1, ?), (4412, 1, ?)"_s,
             {apple, twill});
    struct Case {
        int row;
        QString po;
        bool onPO;
    };
    // Row 2 is a roll row of line 1 (Apple Linen); row 3 is line 2's own row (Blue Twill).
    for (const Case& c : {Case{2, u"4411"_s, true}, Case{2, u"4412"_s, false}, Case{3, u"4412"_s, true},
                          Case{3, u"4411"_s, false}, Case{2, u"44'11"_s, false}, Case{2, u"04411"_s, false}}) {
        SCOPED_TRACE(c.po.toStdString());
        const size_t before = messages.shown().size();
        if (!c.onPO)
            messages.answerOk(u"This item was not found on PO "_s + c.po + u"."_s);
        type(c.row, shipcol::PartPO, c.po);
        EXPECT_EQ(messages.shown().size(), before + (c.onPO ? 0 : 1));
        if (!c.onPO) {
            EXPECT_EQ(messages.last().title, u"Item Not On PO"_s);
        }
        // The typed PO stays either way.
        EXPECT_EQ(f->vsfgItems->text(c.row, shipcol::PartPO), c.po);
        EXPECT_EQ(f->lines().rows.at(c.row - 1).VendorPartNumber, c.po);
    }
    EXPECT_TRUE(f->CheckIfItemOnPO(u"4411"_s, apple));
    EXPECT_FALSE(f->CheckIfItemOnPO(u"4411"_s, twill));
}

// A serial typed into a roll row is taken as its label prints it or as its
// number, held as the number a scanned roll's is, and shown as the label
// prints it; other text is refused and the cell keeps what it held.
TEST_F(RollsTest, ARollSerialIsTypedAndShownAsItsLabelPrintsIt)
{
    addRollRow(1, QString(), u"1"_s, u"40"_s);
    grid::Grid* g = f->vsfgItems;
    for (const QString& typed : {u"SN00021768"_s, u"sn21768"_s, u"21768"_s, u"00021768"_s, u" SN00021768 "_s}) {
        SCOPED_TRACE(typed.toStdString());
        type(2, shipcol::ItemRoll, QString());
        type(2, shipcol::ItemRoll, typed);
        EXPECT_EQ(g->text(2, shipcol::ItemRoll), u"SN00021768"_s);
        EXPECT_EQ(f->lines().rows.at(1).ItemName, u"21768"_s);
    }
    for (const QString& typed : {u"roll 5"_s, u"SN21768x"_s, u"PT10002"_s, u"-5"_s, u"Blue Twill"_s}) {
        SCOPED_TRACE(typed.toStdString());
        messages.answerOk(u"Item/Roll must be a roll serial, such as SN00001234 or 1234."_s);
        type(2, shipcol::ItemRoll, typed);
        EXPECT_EQ(messages.last().title, u"Invalid Entry"_s);
        EXPECT_EQ(g->text(2, shipcol::ItemRoll), u"SN00021768"_s);
        EXPECT_EQ(f->lines().rows.at(1).ItemName, u"21768"_s);
    }
    // Emptied, the row has no roll; an order line's own cell is no serial.
    type(2, shipcol::ItemRoll, u" "_s);
    EXPECT_EQ(f->lines().rows.at(1).ItemName, QString());
    type(1, shipcol::ItemRoll, u"1234"_s);
    EXPECT_EQ(g->text(1, shipcol::ItemRoll), u"1234"_s);
    EXPECT_EQ(messages.pending(), 0);
}

TEST_F(RollsTest, TheRightButtonDragsABlockOfRollRowsThatStopsAtAnOrderLine)
{
    const QString a = u"SN00000011"_s, b = u"SN00000012"_s, c = u"SN00000013"_s;
    addRollRow(1, a, u"1"_s, u"10"_s);
    addRollRow(2, b, u"1"_s, u"20"_s);
    addRollRow(3, c, u"1"_s, u"30"_s);
    ASSERT_EQ(shape(), (QStringList{u"#1"_s, a, b, c, u"#2"_s}));
    EXPECT_EQ(thisShipment(1), Money::fromWhole(60));

    // Only a selection that ends on a roll row is dragged, and only with the right button.
    grid::Grid* g = f->vsfgItems;
    g->setCurrentCell(2, 0);
    bool cancel = false;
    f->vsfgItems_BeforeMouseDown(Qt::LeftButton, cancel);
    EXPECT_FALSE(cancel);
    f->vsfgItems_BeforeMouseDown(Qt::RightButton, cancel);
    EXPECT_TRUE(cancel);
    g->setCurrentCell(5, 0);
    cancel = false;
    f->vsfgItems_BeforeMouseDown(Qt::RightButton, cancel);
    EXPECT_FALSE(cancel);

    // a to c dropped under line 2: all three go, in order; line 2 ships them now.
    g->moveRow(2, 5); // the grid moves the dragged row itself
    f->vsfgItems_DragDrop(2, 4, 5);
    EXPECT_EQ(shape(), (QStringList{u"#1"_s, u"#2"_s, a, b, c}));
    EXPECT_EQ(thisShipment(1), Money());
    EXPECT_EQ(thisShipment(2), Money::fromWhole(60));
    EXPECT_EQ(g->cellBackColor(3, 0), RollRowColor);
    EXPECT_EQ(g->cellBackColor(2, shipcol::Rolls), grid::EditableShade);

    // b and c back up under line 1, in their order.
    g->moveRow(4, 2);
    f->vsfgItems_DragDrop(4, 5, 2);
    EXPECT_EQ(shape(), (QStringList{u"#1"_s, b, c, u"#2"_s, a}));
    EXPECT_EQ(thisShipment(1), Money::fromWhole(50));

    // Dropped above line 1 the rows would belong to no line: they stay.
    g->moveRow(2, 1);
    f->vsfgItems_DragDrop(2, 2, 1);
    EXPECT_EQ(shape(), (QStringList{u"#1"_s, b, c, u"#2"_s, a}));
}

TEST_F(RollsTest, RemoveTheseRollsActsOnlyOnASavedShipmentWithASerialChosen)
{
    const int roll = addRoll(conn(), apple, 40, u"VQP - MS"_s);
    addScan(order, 1, roll);
    f->btnLoadScans_Click();
    f->lstSN->setCurrentRow(0);
    // A new shipment has nothing saved to take a roll off: no question, nothing written.
    f->btnRemoveRolls_Click();
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(f->btnSave->isEnabled());
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM BCScanShipment WHERE Deleted = 0"_s), 1);
}

} // namespace
