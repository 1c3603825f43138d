// Dates in Sales Order Entry: the date boxes take a whole typed date, and
// the dates the order holds as text (Ship Date, Req. Del. Date, ETA) are
// stored only as dates, in the one form "M/d/yyyy", or empty.
#include "FigureCheck.h"
#include "OrderEntryFixture.h"
#include "orders/rules/OrderRecord.h"
#include "orders/rules/OrderSave.h"
#include "platform/db/Query.h"
#include "platform/format/Dates.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using orders::frmOrderEntry;

namespace {

class OrderDates : public OrderEntryTest {
protected:
    int orders() { return scalar(u"SELECT COUNT(*) FROM Orders"_s).toInt(); }
};

// The order's dates held as text, each with a text that is no date.
struct BadDate {
    ui::DatePicker* frmOrderEntry::*box;
    QString orders::OrderFields::*field;
    const char* typed;
    const char* caption;
};
const BadDate badDates[] = {
    {&frmOrderEntry::txtShipDate, &orders::OrderFields::ShipDate, "2/30/2026", "Ship Date"},
    {&frmOrderEntry::txtReqDeliveryDate, &orders::OrderFields::RequestedDeliveryDate, "13/45/2026", "Req. Del. Date"},
    {&frmOrderEntry::txtETA, &orders::OrderFields::ETA, "yesterday", "ETA"},
    {&frmOrderEntry::txtETA, &orders::OrderFields::ETA, "3/15/202", "ETA"},
};

QString refusal(const BadDate& c)
{
    return QString::fromLatin1(c.caption) + u" must be a date, such as 3/15/2026."_s;
}

TEST_F(OrderDates, ADateTextThatIsNoDateIsRefusedNamingItsBox)
{
    FigureCheck figures(conn());
    for (const BadDate& c : badDates) {
        SCOPED_TRACE(c.typed);
        frmOrderEntry* f = readyOrder();
        (f->*c.box)->setText(QString::fromLatin1(c.typed));
        messages.answerOk();
        f->btnSave_Click();
        EXPECT_EQ(messages.last().text, refusal(c));
        EXPECT_EQ(messages.last().title, u"Invalid Entry"_s);
        EXPECT_FALSE(f->isUnloaded());
        EXPECT_EQ((f->*c.box)->text(), QString::fromLatin1(c.typed)) << "the box keeps what was typed";
        EXPECT_EQ(orders(), 0);
        messages.answerDiscard(u"Save the new order?"_s);
        f->unload();
    }

    // Dates are stored in the one form, whatever form they were typed in.
    frmOrderEntry* f = readyOrder();
    f->txtShipDate->setText(u"03/05/26"_s);
    f->txtReqDeliveryDate->setText(u"2026-04-01"_s);
    f->txtETA->setText(u" "_s);
    f->btnSave_Click();
    ASSERT_TRUE(f->isUnloaded());
    const int id = scalar(u"SELECT MAX(ID) FROM Orders"_s).toInt();
    EXPECT_EQ(orderColumn(id, u"ShipDate"_s).toString(), u"3/5/2026"_s);
    EXPECT_EQ(orderColumn(id, u"RequestedDeliveryDate"_s).toString(), u"4/1/2026"_s);
    EXPECT_TRUE(orderColumn(id, u"ETA"_s).isNull());
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(OrderDates, AStoredTextThatIsNoDateIsShownAndRefusedUntilCorrected)
{
    // Shipped in part, so the header is locked: the boxes holding no date
    // stay open to correction.
    const int id = addOrder(conn(), u"Plain Buyer"_s,
                            {{.item = velvet, .quantity = 5, .priceEach = money("8.5"), .more = {{u"Shipped"_s, 2}}}},
                            {{u"Location"_s, u"MAIN"_s},
                             {u"FreightTerms"_s, u"Prepay"_s},
                             {u"Freight"_s, 0},
                             {u"ShipDate"_s, u"2/30/2026"_s},
                             {u"ETA"_s, u"yesterday"_s}});
    FigureCheck figures(conn());
    frmOrderEntry* f = openStored(id);
    EXPECT_EQ(f->txtShipDate->text(), u"2/30/2026"_s);
    EXPECT_EQ(f->txtETA->text(), u"yesterday"_s);
    EXPECT_TRUE(f->txtShipDate->isEnabled());
    EXPECT_TRUE(f->txtETA->isEnabled());
    EXPECT_FALSE(f->dtOrderDate->isEnabled());

    messages.answerOk(u"Ship Date must be a date"_s);
    f->btnSave_Click();
    EXPECT_FALSE(f->isUnloaded());
    f->txtShipDate->setText(u"3/2/2026"_s);
    messages.answerOk(u"ETA must be a date"_s);
    f->btnSave_Click();
    EXPECT_FALSE(f->isUnloaded());
    EXPECT_EQ(orderColumn(id, u"ETA"_s).toString(), u"yesterday"_s);

    // The same texts through the rules, as a tool saves the order: refused
    // before anything is written.
    const std::optional<orders::StoredOrder> stored = orders::loadOrder(conn(), id);
    ASSERT_TRUE(stored);
    for (const BadDate& c : badDates) {
        SCOPED_TRACE(c.typed);
        orders::OrderDocument d;
        d.orderId = id;
        d.loadedVersion = stored->Version;
        d.fields = stored->fields;
        d.fields.ShipDate = d.fields.ETA = QString();
        d.fields.*c.field = QString::fromLatin1(c.typed);
        d.lines = d.savedLines = orders::loadOrderLines(conn(), id);
        d.loadedLocation = stored->fields.Location;
        EXPECT_EQ(orders::checkOrder(d), orders::OrderCheck::NotADate);
        try {
            orders::saveOrder(conn(), d, {u"tool"_s, QDate(2026, 3, 15)}, QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
            ADD_FAILURE() << "saved";
        } catch (const format::NotADate& e) {
            EXPECT_EQ(e.text(), refusal(c));
        }
    }
    EXPECT_EQ(orderColumn(id, u"ShipDate"_s).toString(), u"2/30/2026"_s);

    // Emptied, the ETA goes: keeping it would keep refusing the order.
    f->txtETA->clear();
    f->btnSave_Click();
    ASSERT_TRUE(f->isUnloaded());
    EXPECT_EQ(orderColumn(id, u"ShipDate"_s).toString(), u"3/2/2026"_s);
    EXPECT_EQ(orderColumn(id, u"ETA"_s).toString(), u""_s);
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(OrderDates, TheOrderDateTakesAWholeDateTypedOverIt)
{
    frmOrderEntry* f = readyOrder();
    f->txtOrderNumber->setFocus();
    QApplication::processEvents();
    // Once the box showed 12/20/2026: the month stayed from the date before.
    QTest::mouseClick(f->dtOrderDate, Qt::LeftButton);
    QTest::keyClick(f->dtOrderDate, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f->dtOrderDate, u"11/20/2026"_s);
    QTest::keyClick(f->dtOrderDate, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(f->dtOrderDate->text(), u"11/20/2026"_s);
    // The requested ship date moves the promise date as before.
    f->dtRequestedShipDate->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(f->dtRequestedShipDate, u"12/1/26"_s);
    EXPECT_EQ(f->dtPromiseDate->date(), QDate(2026, 12, 1));

    FigureCheck figures(conn());
    f->btnSave_Click();
    ASSERT_TRUE(f->isUnloaded());
    const int id = scalar(u"SELECT MAX(ID) FROM Orders"_s).toInt();
    EXPECT_EQ(db::toDate(orderColumn(id, u"OrderDate"_s)), QDate(2026, 11, 20));
    EXPECT_EQ(db::toDate(orderColumn(id, u"RequestedShipDate"_s)), QDate(2026, 12, 1));
    EXPECT_TRUE(figures.unchanged());
}

} // namespace
