#include "orders/rules/LineEntry.h"
#include "orders/rules/OrderLine.h"
#include "platform/format/RangeError.h"
#include "Refusals.h"

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

TEST(OrderLineRules, AnExtensionIsTheExactProductToTheTenThousandth)
{
    struct Case {
        const char *quantity, *unit, *product;
    };
    const Case cases[] = {
        {"10", "2.125", "21.25"},
        {"0.3333", "3.3333", "1.111"},   // 1.11098889
        {"1.5", "0.0001", "0.0002"},     // a tie goes away from zero
        {"-1.5", "0.0001", "-0.0002"},
        {"2.5", "-4", "-10"},
        {"0", "8.5", "0"},
        {"1234567.891", "98765.4321", "121932631211.4007"}, // beyond 64 bits before it is scaled back
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.product);
        EXPECT_EQ(orders::extension(m(k.quantity), m(k.unit)), m(k.product));
    }
}

TEST(OrderLineRules, AKitQuantityIsAWholeNumberHalvesToEven)
{
    struct Case {
        const char* typed;
        std::optional<int> yards; // nothing: the kit line is incomplete
    };
    const Case cases[] = {
        {"2", 2}, {"2.5", 2}, {"3.5", 4}, {"-1.5", -2}, {"1,000", 1000},
        // No yards: 0, and what rounds to 0 (which would enter lines of nothing).
        {"0", std::nullopt}, {"0.4", std::nullopt}, {"-0.5", std::nullopt},
        {"", std::nullopt}, {"abc", std::nullopt}, {"2 yards", std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        const std::optional<Money> q = orders::kitQuantity(QString::fromLatin1(k.typed));
        ASSERT_EQ(q.has_value(), k.yards.has_value());
        if (q) {
            EXPECT_EQ(*q, Money::fromWhole(*k.yards));
        }
    }
    // A quantity beyond a line's is refused by its field, an order's or a purchase order's.
    EXPECT_THROW(orders::kitQuantity(u"100001"_s), format::RangeError);
    EXPECT_THROW(orders::kitQuantity(u"-3"_s, format::fields::PurchaseQuantity), format::RangeError);
}

// What the order window refuses where it is typed, the line rules refuse
// again whoever calls them: a typed quantity or price beyond its limit, and
// a kit that raises the last line beyond a line's yards.
TEST(OrderLineRules, TheLineRulesRefuseAFigureBeyondItsLimit)
{
    orders::LineEntry entry;
    entry.ItemName = u"Apple Linen"_s;
    entry.Item = u"7"_s;
    entry.Quantity = u"10"_s;
    entry.PriceEach = u"4.25"_s;
    ASSERT_TRUE(orders::lineFromEntry(entry, 1, true));
    orders::OrderLine last = *orders::lineFromEntry(entry, 3, true);
    last.Quantity = m("99999");
    const struct {
        const char* what;
        std::function<void()> work;
        QString refusal;
    } cases[] = {
        {"a quantity", [&] { orders::LineEntry e = entry; e.Quantity = u"100000.01"_s; orders::lineFromEntry(e, 1, true); },
         u"Qty must be a number from -100,000 to 100,000."_s},
        {"a price", [&] { orders::LineEntry e = entry; e.PriceEach = u"-1e308"_s; orders::lineFromEntry(e, 1, true); },
         u"Price Each must be a number from -10,000 to 10,000."_s},
        {"a kit raising the last line", [&] { orders::withKitQuantityAdded(last, m("2")); },
         u"Qty on line 3 must be a number from -100,000 to 100,000."_s},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(testing_support::refusalOf(k.work), k.refusal);
    }
    EXPECT_EQ(orders::withKitQuantityAdded(last, m("1")).Quantity, m("100000"));
}

} // namespace
