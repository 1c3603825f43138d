#include "OrderEdits.h"
#include "OrderEntryFixture.h"
#include "ledger/InventoryRebuild.h"
#include "orders/rules/OrderReservations.h"
#include "orders/rules/OrderSave.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "shell/AppState.h"

#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using orders::frmOrderEntry;

namespace {

// What an order's saves do to the stock committed at its location. Each
// case that starts from figures "Rebuild Inventory Numbers" agrees with ends
// with figures it agrees with too.
class Reservation : public OrderEntryTest {
protected:
    void SetUp() override
    {
        OrderEntryTest::SetUp();
        addLocation(conn(), u"BACK"_s);
    }

    // The order's stock movements from the `from`-th on: "Velvet MAIN 3 Edit".
    QStringList movements(int orderId, int from = 0)
    {
        db::Query q(conn(), u"SELECT Item, Location, AdjAcFor, AdjQty, AdjOrder, Notes FROM Adjustments "
                            "WHERE Notes LIKE ? ORDER BY ID"_s);
        q.exec({u"Order %1 %"_s.arg(orderId)});
        QStringList out;
        while (q.next()) {
            EXPECT_TRUE(q.isNull(u"AdjQty"_s) && q.isNull(u"AdjOrder"_s)) << "only the committed figure moves";
            const QString item = q.text(u"Item"_s) == QString::number(velvet) ? u"Velvet"_s : u"Linen"_s;
            out << u"%1 %2 %3 %4"_s.arg(item, q.text(u"Location"_s), q.money(u"AdjAcFor"_s).toString(),
                                        q.text(u"Notes"_s).section(u' ', 2));
        }
        return out.mid(from);
    }

    // SpokenFor of the item at the location; none without a row.
    std::optional<Money> committed(int item, const QString& location)
    {
        const QVariant v = scalar(u"SELECT SpokenFor FROM ItemLocation WHERE Item = ? AND Location = ?"_s, {item, location});
        if (!v.isValid())
            return std::nullopt;
        return Money::fromVariant(v);
    }

    QMap<QString, QString> everyCommitted()
    {
        QMap<QString, QString> out;
        db::Query q(conn(), u"SELECT Item, Location, SpokenFor FROM ItemLocation"_s);
        q.exec();
        while (q.next())
            out.insert(q.text(u"Item"_s) + u'|' + q.text(u"Location"_s).toUpper(), q.money(u"SpokenFor"_s).toString());
        return out;
    }

    // The committed figures as the rebuild leaves them; the rebuild is the
    // check's own work, so the running figure check holds before it and
    // starts afresh after it.
    void expectRebuildKeepsCommitted()
    {
        EXPECT_TRUE(figureCheck().unchanged());
        const QMap<QString, QString> before = everyCommitted();
        ledger::RecalculateInventoryNumbers(conn());
        EXPECT_EQ(everyCommitted(), before);
        figureCheck().rebase();
    }

    static void select(frmOrderEntry* f, int row)
    {
        f->vsfgItems->setCurrentCell(-1, -1);
        f->vsfgItems->setCurrentCell(row, 1);
    }
    void removeLine(frmOrderEntry* f, int row)
    {
        select(f, row);
        messages.answerYes(u"Are you sure you want to delete line item %1?"_s.arg(row));
        f->btnRemove_Click();
    }
    void save(frmOrderEntry* f)
    {
        f->btnSave_Click();
        ASSERT_TRUE(f->isUnloaded());
    }

    // An order at MAIN of 10 yards of Velvet Blue of which 4 have shipped,
    // and of `linenYards` of Linen Grey on a second line when given,
    // committed as the rebuild counts it.
    int partlyShippedOrder(double linenYards = 0)
    {
        QList<OrderLine> lines{{.item = velvet, .quantity = 10, .priceEach = money("8.5"), .more = {{u"Shipped"_s, 4}}}};
        if (linenYards != 0)
            lines.append({.item = linen, .quantity = linenYards, .priceEach = money("4")});
        const int id = addOrder(conn(), u"Plain Buyer"_s, lines,
                                {{u"Location"_s, u"MAIN"_s}, {u"Status"_s, u"Partially Shipped"_s}});
        addShipment(conn(), id, {{.orderLine = 1, .quantity = 4}});
        addStock(conn(), velvet, u"MAIN"_s, {.committed = 6});
        if (linenYards != 0)
            addStock(conn(), linen, u"MAIN"_s, {.committed = linenYards});
        return id;
    }

    // The stored order as a caller other than the window hands it to the
    // save, after `edit`.
    void saveEdited(int orderId, const std::function<void(orders::OrderDocument&)>& edit)
    {
        orders::OrderDocument d = openedOrder(conn(), orderId);
        edit(d);
        orders::saveOrder(conn(), d, {u"clerk"_s, QDate(2026, 3, 15)}, core::Clock::now());
    }

    // Every row a save writes, as text.
    QStringList everyRow()
    {
        return rowsOf({u"SELECT ID || '|' || Status || '|' || Version || '|' || Location FROM Orders ORDER BY ID"_s,
                       u"SELECT OrderID || '|' || ItemNumber || '|' || Item || '|' || Quantity || '|' || Shipped "
                       "FROM OrderItems ORDER BY OrderID, ItemNumber"_s,
                       u"SELECT Item || '|' || Location || '|' || SpokenFor FROM ItemLocation ORDER BY Item, Location"_s,
                       u"SELECT COUNT(*) FROM Adjustments"_s});
    }

    // A void order at MAIN (Velvet Blue 5, Linen Grey 4): it holds nothing.
    int voidOrder()
    {
        const int id = addOrder(conn(), u"Plain Buyer"_s,
                                {{.item = velvet, .quantity = 5, .priceEach = money("8.5")},
                                 {.item = linen, .quantity = 4, .priceEach = money("4")}},
                                {{u"Location"_s, u"MAIN"_s}, {u"Status"_s, u"Void"_s}});
        for (int item : {velvet, linen})
            if (!committed(item, u"MAIN"_s))
                addStock(conn(), item, u"MAIN"_s);
        return id;
    }
};

TEST_F(Reservation, ANewOrderReservesEveryLineInFull)
{
    db::exec(conn(), u"INSERT INTO ItemLocation (Item, Location, SpokenFor) VALUES (?, 'MAIN', 0)"_s, {velvet});
    const int id = saveNewOrder({{u"Velvet Blue"_s, u"5"_s}, {u"Linen Grey"_s, u"3"_s}});
    EXPECT_EQ(movements(id), (QStringList{u"Velvet MAIN 5 Entry"_s, u"Linen MAIN 3 Entry"_s}));
    EXPECT_EQ(committed(velvet, u"MAIN"_s), money("5"));
    EXPECT_EQ(committed(linen, u"MAIN"_s), money("3")) << "the missing row is added";
    expectRebuildKeepsCommitted();
}

TEST_F(Reservation, AStoredOrderKeepingItsLocationPostsWhatChanged)
{
    struct Case {
        const char* name;
        std::function<void(frmOrderEntry*)> edit;
        QStringList expected;
    };
    const Case cases[] = {
        {"5 to 8",
         [](frmOrderEntry* f) {
             select(f, 1);
             f->txtQty->setText(u"8"_s);
             f->btnInsert_Click();
         },
         {u"Velvet MAIN 3 Edit"_s}},
        {"5 retyped 5.0 with a new description",
         [](frmOrderEntry* f) {
             select(f, 1);
             f->txtQty->setText(u"5.0"_s);
             f->txtDescription->setText(u"Navy velvet"_s);
             f->btnInsert_Click();
         },
         {}},
        {"two lines added",
         [](frmOrderEntry* f) {
             enterLine(f, u"Linen Grey"_s, u"2"_s);
             enterLine(f, u"Velvet Blue"_s, u"1.5"_s);
         },
         {u"Linen MAIN 2 Edit"_s, u"Velvet MAIN 1.5 Edit"_s}},
        {"a stored line removed", [this](frmOrderEntry* f) { removeLine(f, 2); }, {u"Linen MAIN -4 Edit"_s}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int id = saveNewOrder({{u"Velvet Blue"_s, u"5"_s}, {u"Linen Grey"_s, u"4"_s}});
        frmOrderEntry* f = openStored(id);
        k.edit(f);
        save(f);
        EXPECT_EQ(movements(id, 2), k.expected);
        expectRebuildKeepsCommitted();
    }
}

TEST_F(Reservation, AnOrderMovedReleasesWhereItWasAndReservesWhereItIs)
{
    const int id = saveNewOrder({{u"Velvet Blue"_s, u"5"_s}, {u"Linen Grey"_s, u"4"_s}, {u"Velvet Blue"_s, u"2"_s}});
    frmOrderEntry* f = openStored(id);
    removeLine(f, 2);
    ASSERT_TRUE(f->cmbLocationOE->choose(u"BACK"_s));
    save(f);
    EXPECT_EQ(movements(id, 3), (QStringList{u"Velvet MAIN -5 Edit"_s, u"Velvet MAIN -2 Edit"_s, u"Linen MAIN -4 Edit"_s,
                                             u"Velvet BACK 5 Edit"_s, u"Velvet BACK 2 Edit"_s}));
    EXPECT_EQ(committed(velvet, u"MAIN"_s), Money());
    EXPECT_EQ(committed(linen, u"MAIN"_s), Money());
    EXPECT_EQ(committed(velvet, u"BACK"_s), money("7"));
    expectRebuildKeepsCommitted();
}

TEST_F(Reservation, AnOrderStoredWithoutALocationReservesWhereItIsSaved)
{
    const int id = addOrder(conn(), u"Plain Buyer"_s, {{.item = velvet, .quantity = 6, .priceEach = money("8.5")}},
                            {{u"Location"_s, u""_s}});
    frmOrderEntry* f = openStored(id);
    ASSERT_TRUE(f->cmbLocationOE->choose(u"MAIN"_s));
    save(f);
    EXPECT_EQ(movements(id), QStringList{u"Velvet MAIN 6 Edit"_s});
    expectRebuildKeepsCommitted();
}

TEST_F(Reservation, ACopySavedElsewhereReleasesNothing)
{
    const int source = saveNewOrder({{u"Velvet Blue"_s, u"5"_s}});
    shell::AppState.OrderCopyPending = true;
    frmOrderEntry* f = openStored(source);
    ASSERT_TRUE(f->cmbLocationOE->choose(u"BACK"_s));
    save(f);
    const int copy = scalar(u"SELECT MAX(ID) FROM Orders"_s).toInt();
    ASSERT_NE(copy, source);
    EXPECT_EQ(movements(copy), QStringList{u"Velvet BACK 5 Entry"_s});
    EXPECT_EQ(movements(source).size(), 1);
    EXPECT_EQ(committed(velvet, u"MAIN"_s), money("5"));
    expectRebuildKeepsCommitted();
}

TEST_F(Reservation, AMissingStockRowIsAddedNotLost)
{
    const int id = saveNewOrder({{u"Velvet Blue"_s, u"5"_s}});
    db::exec(conn(), u"DELETE FROM ItemLocation"_s);
    figureCheck().rebase();
    frmOrderEntry* f = openStored(id);
    select(f, 1);
    f->txtQty->setText(u"8"_s);
    f->btnInsert_Click();
    save(f);
    EXPECT_EQ(movements(id, 1), QStringList{u"Velvet MAIN 3 Edit"_s});
    EXPECT_EQ(committed(velvet, u"MAIN"_s), money("3"));
}

TEST_F(Reservation, APartlyShippedOrderMovesItsOpenQuantity)
{
    const int id = partlyShippedOrder();
    expectRebuildKeepsCommitted();
    frmOrderEntry* f = openStored(id);
    EXPECT_TRUE(f->cmbLocationOE->isEnabled());
    ASSERT_TRUE(f->cmbLocationOE->choose(u"BACK"_s));
    save(f);
    EXPECT_EQ(movements(id), (QStringList{u"Velvet MAIN -6 Edit"_s, u"Velvet BACK 6 Edit"_s}));
    EXPECT_EQ(scalar(u"SELECT Status FROM Orders WHERE ID = ?"_s, {id}).toString(), u"Partially Shipped"_s);
    expectRebuildKeepsCommitted();
}

TEST_F(Reservation, CloseOrderThenSaveReleasesWhatWasStillOpen)
{
    const int id = partlyShippedOrder();
    frmOrderEntry* f = openStored(id);
    messages.answerYes(u"Are you sure you want to close this order?"_s);
    f->btnCloseOrder_Click();
    save(f);
    EXPECT_EQ(movements(id), QStringList{u"Velvet MAIN -6 Edit"_s});
    EXPECT_EQ(Money::fromVariant(scalar(u"SELECT Quantity FROM OrderItems WHERE OrderID = ?"_s, {id})), money("4"));
    EXPECT_EQ(committed(velvet, u"MAIN"_s), Money());
    expectRebuildKeepsCommitted();
}

TEST_F(Reservation, AVoidOrderHoldsNothingAndPostsNothing)
{
    const int id = voidOrder();
    expectRebuildKeepsCommitted();
    frmOrderEntry* f = openStored(id);
    removeLine(f, 1);
    save(f);
    EXPECT_TRUE(movements(id).isEmpty());
    EXPECT_EQ(scalar(u"SELECT Status FROM Orders WHERE ID = ?"_s, {id}).toString(), u"Void"_s);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM OrderItems WHERE OrderID = ?"_s, {id}).toInt(), 1);
    expectRebuildKeepsCommitted();
}

TEST_F(Reservation, AReopenedVoidOrderReservesItsLinesAsTheyAreNow)
{
    for (int reopenings : {1, 2}) {
        SCOPED_TRACE(reopenings);
        const int id = voidOrder();
        frmOrderEntry* f = openStored(id);
        for (int n = 0; n < reopenings; ++n) {
            messages.answerYes(u"Are you sure you want to open this order?"_s);
            f->btnOpenOrder_Click();
        }
        EXPECT_TRUE(f->ReopenedFromVoid);
        select(f, 1);
        f->txtQty->setText(u"7"_s);
        f->btnInsert_Click();
        save(f);
        EXPECT_EQ(movements(id), (QStringList{u"Velvet MAIN 7 Edit"_s, u"Linen MAIN 4 Edit"_s}));
        EXPECT_EQ(scalar(u"SELECT Status FROM Orders WHERE ID = ?"_s, {id}).toString(), u"Open"_s);
        expectRebuildKeepsCommitted();
    }
}

// The stock an order commits follows each stored line by its place and its
// item, and its shipments name their lines by number: the save refuses
// another item in a stored line's place, and a stored line removed once the
// order has a shipment, as line entry and "Remove" do, whoever hands it the
// order. Nothing is written.
TEST_F(Reservation, TheSaveRefusesWhatTheWindowRefuses)
{
    const QString otherItem = u"You cannot change the item."_s;
    const QString shipped = u"One or more Shipments exists for this Order. The line item cannot be deleted."_s;
    auto madeLinen = [this](orders::OrderLine& l) {
        l.Item = linen;
        l.ItemName = u"Linen Grey"_s;
    };
    struct Case {
        const char* name;
        bool shippedOrder;
        std::function<void(orders::OrderDocument&)> edit;
        QString text, title;
    };
    const Case cases[] = {
        {"1,000 yd of Velvet Blue made Linen Grey in place", false,
         [&](orders::OrderDocument& d) { madeLinen(d.lines[0]); }, otherItem, u"Cannot Change Item"_s},
        {"the same, the order moved to BACK", false,
         [&](orders::OrderDocument& d) {
             madeLinen(d.lines[0]);
             d.fields.Location = u"BACK"_s;
         },
         otherItem, u"Cannot Change Item"_s},
        {"the two lines swapped", false,
         [](orders::OrderDocument& d) {
             d.lines.swapItemsAt(0, 1);
             d.lines[0].ItemNumber = 1;
             d.lines[1].ItemNumber = 2;
         },
         otherItem, u"Cannot Change Item"_s},
        {"the shipped line made Linen Grey", true, [&](orders::OrderDocument& d) { madeLinen(d.lines[0]); },
         otherItem, u"Cannot Change Item"_s},
        {"the shipped line removed", true, [](orders::OrderDocument& d) { testing_support::removeLine(d, 1); },
         shipped, u"Cannot Delete Line Item"_s},
        {"the line that shipped nothing removed", true,
         [](orders::OrderDocument& d) { testing_support::removeLine(d, 2); }, shipped, u"Cannot Delete Line Item"_s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int id = k.shippedOrder ? partlyShippedOrder(4)
                                      : saveNewOrder({{u"Velvet Blue"_s, u"1000"_s}, {u"Linen Grey"_s, u"4"_s}});
        const QStringList before = everyRow();
        try {
            saveEdited(id, k.edit);
            ADD_FAILURE() << "saved";
        } catch (const orders::LinesRefused& e) {
            EXPECT_EQ(e.text(), k.text);
            EXPECT_EQ(e.title(), k.title);
        }
        EXPECT_EQ(everyRow(), before);
        EXPECT_TRUE(figureCheck().unchanged());
    }

    // The window says so if its lines ever come to the save that way.
    const int id = saveNewOrder({{u"Velvet Blue"_s, u"1000"_s}});
    const QStringList before = everyRow();
    frmOrderEntry* f = openStored(id);
    QList<orders::OrderLine> lines = f->lines();
    madeLinen(lines[0]);
    f->setLines(lines);
    messages.answerOk(otherItem);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Cannot Change Item"_s);
    EXPECT_FALSE(f->isUnloaded());
    EXPECT_EQ(everyRow(), before);
    EXPECT_TRUE(figureCheck().unchanged());
}

// What the window lets a stored order's lines do still saves, handed to the
// save by any caller: another item by removing the line and adding one, a
// line added or a quantity changed on an order that has shipped.
TEST_F(Reservation, TheEditsTheWindowAllowsStillSave)
{
    // The first line removed, a line of its yards of Linen Grey added.
    auto linenForVelvet = [this](orders::OrderDocument& d) {
        orders::OrderLine l = d.lines[0];
        testing_support::removeLine(d, 1);
        l.Item = linen;
        l.ItemName = u"Linen Grey"_s;
        l.ItemNumber = orders::nextLineNumber(d.lines);
        d.lines.append(l);
    };
    struct Case {
        const char* name;
        bool shippedOrder;
        std::function<void(orders::OrderDocument&)> edit;
        QStringList movements;
    };
    const Case cases[] = {
        {"Velvet Blue removed, 1,000 yd of Linen Grey added", false, linenForVelvet,
         {u"Linen MAIN 1000 Edit"_s, u"Velvet MAIN -1000 Edit"_s}},
        {"the same, the order moved to BACK", false,
         [&](orders::OrderDocument& d) {
             linenForVelvet(d);
             d.fields.Location = u"BACK"_s;
         },
         {u"Linen MAIN -4 Edit"_s, u"Velvet MAIN -1000 Edit"_s, u"Linen BACK 4 Edit"_s, u"Linen BACK 1000 Edit"_s}},
        {"a line of the shipped item added, the shipped line cut to what shipped", true,
         [](orders::OrderDocument& d) {
             orders::OrderLine l = d.lines[0];
             setLineQuantity(d, 1, Money::fromWhole(4));
             l.ItemNumber = orders::nextLineNumber(d.lines);
             l.Shipped = Money();
             d.lines.append(l);
         },
         {u"Velvet MAIN -6 Edit"_s, u"Velvet MAIN 10 Edit"_s}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int id = k.shippedOrder ? partlyShippedOrder(4)
                                      : saveNewOrder({{u"Velvet Blue"_s, u"1000"_s}, {u"Linen Grey"_s, u"4"_s}});
        const qsizetype before = movements(id).size();
        saveEdited(id, k.edit);
        EXPECT_EQ(movements(id, int(before)), k.movements);
        EXPECT_TRUE(figureCheck().unchanged());
    }
}

// The rule alone: a zero change and a void order post nothing; a reopened
// void order is reserved where it is now, whatever it was loaded with.
TEST_F(Reservation, TheRuleGivesTheMovementsInTheirOrder)
{
    orders::OrderLine a;
    a.Item = velvet;
    a.Quantity = money("5");
    orders::OrderLine b = a;
    b.Item = linen;
    b.Quantity = money("3");
    b.Shipped = money("1");
    orders::SyncOrderReservations::Order o{.orderId = 9,
                                           .isNewOrder = false,
                                           .status = u"Open"_s,
                                           .reopenedFromVoid = false,
                                           .location = u"main"_s,
                                           .loadedLocation = u"MAIN "_s,
                                           .lines = {a, b},
                                           .savedLines = {a, b},
                                           .removedLines = {}};
    EXPECT_TRUE(orders::SyncOrderReservations(o).movements().isEmpty()) << "the same location, nothing changed";

    o.status = u"Void"_s;
    o.lines[0].Quantity = money("9");
    EXPECT_TRUE(orders::SyncOrderReservations(o).movements().isEmpty());

    o.reopenedFromVoid = true;
    o.location = u"BACK"_s;
    const QList<ledger::StockMovement> m = orders::SyncOrderReservations(o).movements();
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0].location, u"BACK"_s);
    EXPECT_EQ(m[0].committed, money("9"));
    EXPECT_EQ(m[1].committed, money("2")) << "ordered less shipped";
    EXPECT_EQ(m[1].notes, u"Order 9 Edit"_s);
}

} // namespace
