// The sample business: every stored figure as the rebuild computes it, stock
// on hand equal to the rolls on hand, and trading up to the day it is made.
#include "FigureCheck.h"
#include "TestDatabase.h"
#include "gendata/Generator.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace testing_support;

namespace {

class SampleBusinessTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        gendata::Options o;
        o.scale = gendata::Scale().scaled(0.005);
        o.today = QDate(2026, 12, 13);
        gendata::generate(conn(), o);
    }
};

TEST_F(SampleBusinessTest, EveryStoredFigureIsTheRebuilds)
{
    const std::vector<Figure> differing = differingFigures(conn());
    for (std::size_t i = 0; i < std::min<std::size_t>(differing.size(), 20); ++i)
        ADD_FAILURE() << differing[i].row.toStdString() << ": stored " << differing[i].stored.toString().toStdString()
                      << ", computed " << differing[i].computed.toString().toStdString();
    EXPECT_EQ(differing.size(), 0u);
}

TEST_F(SampleBusinessTest, OnHandIsTheYardsOfTheRollsOnHand)
{
    db::Query q(conn(), u"SELECT il.Item, il.Location, il.Quantity, "
                        "(SELECT COALESCE(SUM(r.Yards), 0) FROM RollSN r "
                        " WHERE r.ItemID = il.Item AND r.Location = il.Location AND r.Shipped = 0 AND r.Deleted = 0) AS Rolls "
                        "FROM ItemLocation il ORDER BY il.Item, il.Location"_s);
    q.exec();
    int rows = 0;
    while (q.next()) {
        ++rows;
        const Money onHand = q.money(u"Quantity"_s), rolls = q.money(u"Rolls"_s);
        EXPECT_EQ(onHand, rolls) << "item " << q.toInt(u"Item"_s) << " at " << q.text(u"Location"_s).toStdString();
        EXPECT_FALSE(onHand.isNegative());
    }
    EXPECT_GT(rows, 0);
}

} // namespace
