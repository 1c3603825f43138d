// The navigator's rules: a row's warning from its order and its customer's
// account, and a line's shortage against its stock.
#include "ordernav/rules/OrderLines.h"
#include "ordernav/rules/OrderSearch.h"

#include <gtest/gtest.h>

using namespace ordernav;

namespace {

// Amounts are written as whole cents, so the edge cases below differ by exactly one unit and no
// rounding enters the comparison.
Money cents(qint64 c) { return Money::fromCents(c); }

// The cases fix which warning wins: Credit beats Attention, and Attention beats Flagged. The
// flagged row with 500 cents past due and a limit of -100 meets all three conditions and expects
// Credit.
TEST(OrderNavRules, TheLaterWarningPaintsOverTheEarlier)
{
    // An empty optional stands for a missing customer row and is kept apart from Money(), a limit
    // of zero. The cases expect neither of them to act as a limit.
    const std::optional<Money> none;
    // Several amounts sit on an edge: 1 cent past due is ignored while 2 cents count, and a
    // balance of 100000 against a limit of 100000 already warns while 99999 does not.
    const struct {
        const char* name;
        bool flagged;
        Money pastDue, balance;
        std::optional<Money> limit;
        RowWarning expected;
    } cases[] = {
        {"nothing", false, {}, {}, Money(), RowWarning::None},
        {"the flag alone", true, {}, cents(50000), Money(), RowWarning::Flagged},
        {"past due 0.01 is nothing", true, cents(1), cents(1), Money(), RowWarning::Flagged},
        {"past due 0.02", true, cents(2), cents(2), Money(), RowWarning::Attention},
        {"a negative limit over past due", true, cents(500), cents(500), cents(-100), RowWarning::Credit},
        {"a negative limit unflagged", false, {}, {}, cents(-1), RowWarning::Credit},
        {"the limit reached exactly", false, {}, cents(100000), cents(100000), RowWarning::Attention},
        {"the limit not reached", true, {}, cents(99999), cents(100000), RowWarning::Flagged},
        {"a limit of 0 is no limit", false, {}, cents(100000), Money(), RowWarning::None},
        {"no customer row: no limit", true, cents(2), cents(2), none, RowWarning::Attention},
        {"no customer row, flagged", true, {}, {}, none, RowWarning::Flagged},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowWarning(c.flagged, c.pastDue, c.balance, c.limit), c.expected) << c.name;
}

// Short means that committed exceeds on hand and that shipped differs from the quantity. The test
// is for difference, not for less: 8 shipped of 5 is still short at 100 against 120, while 5 of 5
// is not.
TEST(OrderNavRules, ALineIsShortWhenItsItemIsCommittedBeyondWhatIsOnHand)
{
    // Quantity and shipped are optional because a line may lack either. With neither present the
    // line counts as having nothing outstanding, but 3 shipped against no quantity counts as a
    // difference.
    auto line = [](std::optional<Money> quantity, std::optional<Money> shipped, qint64 onHand, qint64 committed) {
        OrderLineView l;
        l.Quantity = quantity;
        l.Shipped = shipped;
        l.OnHand = Money::fromWhole(onHand);
        l.SpokenFor = Money::fromWhole(committed);
        return l;
    };
    const Money five = Money::fromWhole(5), fiveHundred = Money::fromWhole(500);
    // Lines of 5 and of 500 get the same answer at 100 on hand and 120 committed, so the size of
    // the line itself plays no part. Equal figures, 120 and 120, are not short.
    const struct {
        const char* name;
        OrderLineView line;
        bool isShort;
    } cases[] = {
        {"100 on hand, 120 committed: a small line", line(five, Money(), 100, 120), true},
        {"100 on hand, 120 committed: a large line", line(fiveHundred, Money(), 100, 120), true},
        {"120 and 120", line(fiveHundred, Money(), 120, 120), false},
        {"shipped in full", line(five, five, 100, 120), false},
        {"shipped beyond its quantity", line(five, Money::fromWhole(8), 100, 120), true},
        {"shipped beyond, stock enough", line(five, Money::fromWhole(8), 120, 100), false},
        {"no stock row", line(five, Money(), 0, 0), false},
        {"no quantity, 3 shipped", line(std::nullopt, Money::fromWhole(3), 100, 120), true},
        {"no quantity, nothing shipped", line(std::nullopt, std::nullopt, 100, 120), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isShort(c.line), c.isShort) << c.name;
}

} // namespace
