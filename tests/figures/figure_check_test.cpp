#include "FigureCheck.h"
#include "Fixtures.h"
#include "TestDatabase.h"
#include "ledger/InventoryRebuild.h"
#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"

using namespace Qt::StringLiterals;

namespace testing_support {
namespace {

// The figure check works out what an order line commits and which log rows
// are manual movements by rules of its own. Here both are held to figures
// worked out by hand, and so is the rebuild: the check and the rebuild agree
// because each follows the rule, not because they share a function. Each
// case has a stock row of its own (its own location), so one rebuild shows
// every case.
class FigureCheckRules : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        m_item = addItem(conn(), u"Linen Natural"_s);
        addCustomer(conn(), u"ACME"_s);
    }

    QString locationOf(int index) const { return u"Bay %1"_s.arg(index); }

    // The check's figure and the rebuild's for the stock row at the case's
    // location, each as text.
    QString checked(const QString& column, int index)
    {
        const QString row = u"ItemLocation.%1 of item %2 at \"%3\""_s.arg(column).arg(m_item).arg(locationOf(index));
        for (const Figure& f : computeFigures(conn()))
            if (f.row == row)
                return f.computed.toString();
        return u"(no figure)"_s;
    }
    QString rebuilt(const QString& column, int index)
    {
        db::Query q(conn(), u"SELECT %1 AS Figure FROM ItemLocation WHERE Item = ? AND Location = ?"_s.arg(column));
        q.exec({m_item, locationOf(index)});
        return q.next() ? q.money(u"Figure"_s).toString() : u"(no row)"_s;
    }

    int m_item = 0;
};

TEST_F(FigureCheckRules, AnOrderLineCommitsWhatIsLeftToShipAndASaleNeverLessThanNothing)
{
    struct Case {
        double ordered;
        double shipped; // on one shipment, without rolls
        double committed;
        const char* what;
    };
    const Case cases[] = {
        {10, 4, 6, "a sale partly shipped"},
        {10, 10, 0, "a sale shipped exactly"},
        {10, 12.5, 0, "a sale shipped beyond its quantity"},
        {0, 3, 0, "a line of nothing that shipped"},
        {-10, 0, -10, "a return with nothing back yet"},
        {-10, -4, -6, "a return partly back"},
        {-10, -10, 0, "a return all back"},
    };
    const int count = int(std::size(cases));
    for (int i = 0; i < count; ++i) {
        addStock(conn(), m_item, locationOf(i));
        const int order = addOrder(conn(), u"ACME"_s, {{.item = m_item, .quantity = cases[i].ordered}},
                                   {{u"Location"_s, locationOf(i)}});
        if (cases[i].shipped != 0)
            addShipment(conn(), order, {{.orderLine = 1, .quantity = cases[i].shipped}});
    }
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(checked(u"SpokenFor"_s, i), Money::fromDouble(cases[i].committed).toString()) << cases[i].what;
    ledger::RecalculateInventoryNumbers(conn());
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(rebuilt(u"SpokenFor"_s, i), Money::fromDouble(cases[i].committed).toString()) << cases[i].what;
    EXPECT_TRUE(differingFigures(conn()).empty());
}

TEST_F(FigureCheckRules, OnlyNotesThatBeginAsADocumentsLeaveAMovementOutOfOnHand)
{
    struct Case {
        std::optional<QString> notes;
        bool counted;
    };
    const Case cases[] = {
        {u"INV. ADJ: shelf recount"_s, true},
        {u"Roll Edit:17"_s, true},
        {u"Roll Deleted: 17"_s, true},
        {u"Roll Split: SN17"_s, true},
        {u"Year end SN: 17"_s, true},
        {u"Shipment 4 Edit"_s, false},
        {u"SHIPMENT 4 Edit"_s, false},
        {u"shipping bay"_s, false},
        {u"Purchase Order 3 Entry"_s, false},
        {u"PURC"_s, false},
        {u"Order 5 Entry"_s, false},
        {u"orders recounted SN: 17"_s, false},
        {u"Shi"_s, true},  // shorter than the four characters compared
        {u" Ship"_s, true}, // the blank is one of them
        {u"Sh1p"_s, true},
        {u"Receipt of Order 5"_s, true},
        {u""_s, true},
        {std::nullopt, false}, // a row without notes is no movement at all
    };
    const int count = int(std::size(cases));
    for (int i = 0; i < count; ++i) {
        addStock(conn(), m_item, locationOf(i));
        db::insertRow(conn(), u"Adjustments"_s,
                      {{u"EntryDate"_s, QDate(2026, 3, 15)},
                       {u"Item"_s, QString::number(m_item)},
                       {u"Location"_s, locationOf(i)},
                       {u"AdjQty"_s, 5},
                       {u"Notes"_s, cases[i].notes ? QVariant(*cases[i].notes) : QVariant()},
                       {u"AdjBy"_s, u"clerk"_s}});
    }
    const auto what = [&](int i) { return cases[i].notes.value_or(u"(no notes)"_s).toStdString(); };
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(checked(u"Quantity"_s, i), cases[i].counted ? u"5"_s : u"0"_s) << what(i);
    ledger::RecalculateInventoryNumbers(conn());
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(rebuilt(u"Quantity"_s, i), cases[i].counted ? u"5"_s : u"0"_s) << what(i);
    EXPECT_TRUE(differingFigures(conn()).empty());
}

} // namespace
} // namespace testing_support
