/*
 * Pins down money as a whole number of ten-thousandths in 64 bits: reading and writing text,
 * rounding, and what happens at the ends of the range. ExactMoney carries products and sums with
 * their further decimals until a single rounding brings them back to Money. Whatever leaves the
 * range throws format::RangeError, which whenTooLarge can give the words of the calling rule.
 */
#include "platform/format/Money.h"
#include "platform/format/Rounding.h"
#include "Refusals.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <functional>

namespace {

TEST(Money, ParsesExactDecimalsAndRefusesTheRest)
{
    struct Case {
        const char* text;
        // Empty when the text must be refused; otherwise the amount in ten-thousandths, so 12.34
        // is 123400.
        std::optional<std::int64_t> units;
    };
    // Digits past the fourth decimal are rounded, not refused: 1.23456 is 12345.6 units and
    // becomes 12346. Separators, currency signs and exponents are refused, since this is the
    // parser for plain text. A missing digit on one side of the point is allowed, on both sides it
    // is not.
    const Case cases[] = {
        {"12.34", 123400},   {"-0.0001", -1},   {"  7 ", 70000},   {"+3.5", 35000},
        {".5", 5000},        {"1.23456", 12346}, {"-1.23455", -12346}, {"0", 0},
        {"-0", 0},           {"", std::nullopt}, {"abc", std::nullopt}, {"1,234.50", std::nullopt},
        {"$12.00", std::nullopt}, {"1e3", std::nullopt}, {"12.", 120000}, {".", std::nullopt},
        {"99999999999999999999", std::nullopt},
        // The largest amount 64 bits of ten-thousandths hold, and one past it.
        {"922337203685477.5807", INT64_MAX}, {"-922337203685477.5807", -INT64_MAX},
        {"922337203685477.5808", std::nullopt}, {"922337203685478", std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        const auto m = Money::parse(QString::fromLatin1(k.text));
        // Stops the test on a mismatch, so that the units are compared only when both sides hold a
        // value.
        ASSERT_EQ(m.has_value(), k.units.has_value());
        if (m) {
            EXPECT_EQ(m->units(), *k.units);
        }
    }
}

TEST(Money, RoundsToCentsByEitherRule)
{
    struct Case {
        std::int64_t units, halfEven, halfAway;
    };
    // The two rules differ only on a tie whose lower neighbour is even. 40.125 is 4012.5 cents:
    // half-even goes to 4012, half-away to 4013. 40.135 is 4013.5 cents and both go to 4014. One
    // unit off the tie, as in 401251, the rules agree again.
    const Case cases[] = {
        {401250, 401200, 401300}, // 40.125
        {401350, 401400, 401400}, // 40.135
        {-401250, -401200, -401300},
        {401251, 401300, 401300},
        {401249, 401200, 401200},
        {0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.units);
        EXPECT_EQ(Money::fromUnits(k.units).roundedHalfEven().units(), k.halfEven);
        EXPECT_EQ(Money::fromUnits(k.units).roundedHalfAwayFromZero().units(), k.halfAway);
    }
}

// A product of two figures, a percent of one, a sum of such: worked out to
// every decimal they have and rounded once, by the rule asked for.
TEST(Money, ExactAmountsAreRoundedOnceByEitherRule)
{
    using format::Rounding;
    // Dereferences at once, so the texts in the table must be ones Money::parse accepts.
    const auto m = [](const char* text) { return *Money::parse(QString::fromLatin1(text)); };
    // Rounding in two steps would change results. 0.999 × 1.2352 + 0.001 is 1.2349648, which gives
    // 1.23; rounded first to 1.2350 it would look like a tie and half-even would give 1.24. A
    // percent is divided by 100 without loss: 5 percent of 10.1 is 0.505, a true tie, giving 0.50
    // or 0.51.
    const struct {
        const char* what;
        ExactMoney exact;
        int places;
        const char* halfEven;
        const char* halfAway;
    } cases[] = {
        {"a tie to whole yards", m("2.5"), 0, "2", "3"},
        {"a tie below zero", m("-3.5"), 0, "-4", "-4"},
        {"a tie to thousandths", m("1.2345"), 3, "1.234", "1.235"},
        {"four places keep an amount", m("-0.0001"), 4, "-0.0001", "-0.0001"},
        {"a product with eight decimals", ExactMoney(m("0.999")) * m("1.2352"), 4, "1.234", "1.234"},
        {"a product's tie at the ten-thousandth", ExactMoney(m("0.0001")) * m("0.5"), 4, "0", "0.0001"},
        {"a negative product's tie", ExactMoney(m("-0.0003")) * m("0.5"), 4, "-0.0002", "-0.0002"},
        {"a product just under a tie is not one", ExactMoney(m("0.999")) * m("1.2352") + m("0.001"), 2, "1.23", "1.23"},
        {"the largest line", ExactMoney(m("99999.9999")) * m("9999.9999"), 2, "999999989", "999999989"},
        {"a percent", ExactMoney(m("1234.5")) * ExactMoney::percent(m("8.25")), 2, "101.85", "101.85"},
        {"a percent's tie", ExactMoney(m("10.1")) * ExactMoney::percent(m("5")), 2, "0.5", "0.51"},
        {"a difference", ExactMoney(m("1")) - ExactMoney(m("0.0003")) * m("0.5"), 4, "0.9998", "0.9999"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(k.exact.rounded(k.places, Rounding::HalfEven), m(k.halfEven));
        EXPECT_EQ(k.exact.rounded(k.places, Rounding::HalfAwayFromZero), m(k.halfAway));
    }
    // An extension is the product to the ten-thousandth, halves away from zero.
    EXPECT_EQ(m("0.0001").times(m("0.5")), m("0.0001"));
    // The exact product has three decimals, so nothing is rounded and the sign is kept.
    EXPECT_EQ(m("-12.5").times(m("3.37")), m("-42.125"));
}

// Plain text has the digits a figure needs, at both ends of the range too,
// and reads back as the same amount.
TEST(Money, PlainText)
{
    // -1 unit has a whole part of zero, so the minus cannot come from that part. Trailing zeros
    // are dropped: -1234560 units is -123.456, and -10000 is -1 without a point.
    const struct {
        std::int64_t units;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, "0.0001"},
        {-1, "-0.0001"},
        {500, "0.05"},
        {-10000, "-1"},
        {10000000, "1000"},
        {1234567, "123.4567"},
        {-1234560, "-123.456"},
        {Money::MaxUnits, "922337203685477.5807"},
        {-Money::MaxUnits, "-922337203685477.5807"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        const Money m = Money::fromUnits(k.units);
        EXPECT_EQ(m.toString(), QString::fromLatin1(k.text));
        EXPECT_EQ(Money::parse(m.toString()), m);
    }
}

TEST(Money, TextAndArithmetic)
{
    EXPECT_EQ(Money::fromUnits(123450).toString(), QStringLiteral("12.345"));
    EXPECT_EQ(Money::fromUnits(-50000).toString(), QStringLiteral("-5"));
    // 12.345 is a tie, and 12.35 shows that toFixed2 rounds it away from zero; half-even would
    // give 12.34.
    EXPECT_EQ(Money::fromUnits(123450).toFixed2(), QStringLiteral("12.35"));
    EXPECT_EQ(Money::fromCents(1999) * 3, Money::fromCents(5997));
    EXPECT_EQ(Money::fromVariant(QVariant()), Money());
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("10.5000"))), Money::fromUnits(105000));
    // 2.675 has no exact binary form; rounding to the nearest ten-thousandth still gives 26750
    // units.
    EXPECT_EQ(Money::fromVariant(QVariant(2.675)), Money::fromUnits(26750));
    EXPECT_LT(Money::fromCents(-1), Money());
}

// Every way out of money's range throws the one error and never gives an
// amount that wrapped round or stopped at the largest of its sign.
TEST(Money, ArithmeticBeyondItsRangeThrowsInsteadOfWrappingOrSaturating)
{
    const Money max = Money::fromUnits(INT64_MAX);
    // The range is symmetric: its lower end is -INT64_MAX, so negating an amount cannot overflow.
    // INT64_MIN is therefore refused as well, although 64 bits can hold it.
    const Money min = -max;
    const Money one = Money::fromUnits(1);
    // The work is kept in functions so that it throws inside EXPECT_THROW and not while the table
    // is built. Rounding alone can leave the range: the largest amount ends in .5807, so to whole
    // numbers it goes up past the end, and to three places .5807 becomes .581, past it too.
    const struct {
        const char* what;
        std::function<Money()> work;
    } beyond[] = {
        {"sum", [&] { return max + one; }},
        {"difference", [&] { return min - one; }},
        {"sum of negatives", [&] { return min + (-one); }},
        {"added in place", [&] { Money m = max; m += one; return m; }},
        {"taken in place", [&] { Money m = min; m -= one; return m; }},
        {"product with a count", [&] { return Money::fromWhole(1000000000) * 1000000000; }},
        {"product of two amounts", [&] { return Money::fromWhole(99999999999).times(Money::fromWhole(99999999999)); }},
        {"product with a negative amount", [&] { return Money::fromWhole(5).times(min); }},
        {"rounding up past the end", [&] { return max.rounded(0, format::Rounding::HalfEven); }},
        {"rounding down past the end", [&] { return min.rounded(3, format::Rounding::HalfAwayFromZero); }},
        {"exact product past 128 bits", [&] { return (ExactMoney(max) * max * max).rounded(4, format::Rounding::HalfEven); }},
        {"exact sum past 128 bits", [&] {
             // The square is just under 2 to the power 126. Two of them still fit a signed 128-bit
             // number, and the third passes its end.
             const ExactMoney square = ExactMoney(max) * max;
             return (square + square + square).rounded(0, format::Rounding::HalfEven);
         }},
        {"exact difference past 128 bits", [&] {
             // Starts at minus one square, so the second subtraction is the one that passes the
             // lower end.
             const ExactMoney square = ExactMoney(max) * max;
             return (ExactMoney(min) * max - square - square).rounded(0, format::Rounding::HalfEven);
         }},
        {"a percent of the largest amount", [&] { return (ExactMoney(max) * ExactMoney::percent(Money::fromWhole(101))).rounded(2, format::Rounding::HalfEven); }},
        {"line amount", [&] { return format::lineAmount(max, Money::fromWhole(10)); }},
        {"line amount of a return", [&] { return format::lineAmount(min, Money::fromUnits(10001)); }},
        {"whole number of a double", [&] { return Money::fromWhole(format::wholeHalfEven(1e30)); }},
        {"whole number of a negative double", [&] { return Money::fromWhole(format::wholeHalfEven(-1e19)); }},
        {"whole number of infinity", [&] { return Money::fromWhole(format::wholeHalfEven(HUGE_VAL)); }},
        {"whole amount", [&] { return Money::fromWhole(INT64_MAX / 100); }},
        {"cents", [&] { return Money::fromCents(INT64_MAX); }},
        {"the 64-bit number below the range", [&] { return Money::fromUnits(INT64_MIN); }},
        {"double", [&] { return Money::fromDouble(1e20); }},
        {"negative double", [&] { return Money::fromDouble(-1e20); }},
        {"infinity", [&] { return Money::fromDouble(HUGE_VAL); }},
        {"stored double", [&] { return Money::fromVariant(QVariant(1e308)); }},
        {"stored text", [&] { return Money::fromVariant(QVariant(QStringLiteral("922337203685478"))); }},
        {"stored exponent", [&] { return Money::fromVariant(QVariant(QStringLiteral("-1E+300"))); }},
        {"stored unsigned", [&] { return Money::fromVariant(QVariant(quint64(1) << 63)); }},
        {"stored whole number", [&] { return Money::fromVariant(QVariant(qint64(1) << 62)); }},
        {"wide product", [&] { return Money::fromWideUnits(__int128(INT64_MAX) * 2); }},
    };
    for (const auto& b : beyond) {
        SCOPED_TRACE(b.what);
        EXPECT_THROW(b.work(), format::RangeError);
    }
    // At the ends of the range and on the way back in, nothing throws.
    EXPECT_EQ((max - one + one).units(), INT64_MAX);
    EXPECT_EQ((min + one - one).units(), -INT64_MAX);
    EXPECT_EQ((-min).units(), INT64_MAX);
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("922337203685477.5807"))).units(), INT64_MAX);
    // Not-a-number counts as zero, unlike infinity, which throws.
    EXPECT_EQ(Money::fromDouble(NAN).units(), 0);
    EXPECT_EQ(max.times(Money::fromWhole(1)).units(), INT64_MAX);
    // The last four digits are 5807, which round to 5800 at two places; toward zero, so the result
    // stays seven units inside the range.
    EXPECT_EQ(min.rounded(2, format::Rounding::HalfEven).units(), -INT64_MAX + 7);
    EXPECT_EQ(format::wholeHalfEven(NAN), 0);
    // intHalfEven reports a number out of range by an empty result, where wholeHalfEven throws in
    // the table above.
    EXPECT_EQ(format::intHalfEven(1e30), std::nullopt);
    EXPECT_EQ(Money::fromDouble(-0.0).units(), 0);
}

// A rule names what it was working out; a refusal with words of its own
// (a field's limit) keeps them.
TEST(Money, ARuleGivesTheTooLargeAmountItsWords)
{
    const QString order = QStringLiteral("The total of this order is too large to store.");
    EXPECT_EQ(order, testing_support::refusalOf([&] {
        format::whenTooLarge(order, [] { return Money::fromUnits(INT64_MAX) + Money::fromUnits(1); });
    }));
    // Only an error without words of its own takes the rule's text; this one already names the
    // field and passes through unchanged.
    EXPECT_EQ(QStringLiteral("Freight must be a number"), testing_support::refusalOf([&] {
        format::whenTooLarge(order, [] { throw format::RangeError(QStringLiteral("Freight must be a number")); });
    }));
    EXPECT_EQ(format::RangeError().text(), QStringLiteral("An amount is too large to store."));
}

} // namespace
