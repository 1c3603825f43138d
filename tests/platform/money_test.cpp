#include "platform/format/Money.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <functional>

namespace {

TEST(Money, ParsesExactDecimalsAndRefusesTheRest)
{
    struct Case {
        const char* text;
        std::optional<std::int64_t> units;
    };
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

// Plain text has the digits a figure needs, at both ends of the range too,
// and reads back as the same amount.
TEST(Money, PlainText)
{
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
    EXPECT_EQ(Money::fromUnits(123450).toFixed2(), QStringLiteral("12.35"));
    EXPECT_EQ(Money::fromCents(1999).times(3), Money::fromCents(5997));
    EXPECT_EQ(Money::fromVariant(QVariant()), Money());
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("10.5000"))), Money::fromUnits(105000));
    EXPECT_EQ(Money::fromVariant(QVariant(2.675)), Money::fromUnits(26750));
    EXPECT_LT(Money::fromCents(-1), Money());
}

// Every way out of money's range throws the one error and never gives an
// amount that wrapped round or stopped at the largest of its sign.
TEST(Money, ArithmeticBeyondItsRangeThrowsInsteadOfWrappingOrSaturating)
{
    const Money max = Money::fromUnits(INT64_MAX);
    const Money min = -max;
    const Money one = Money::fromUnits(1);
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
        {"product with a rate", [&] { return Money::fromWhole(99999999999).times(99999999999.0); }},
        {"product with a negative rate", [&] { return Money::fromWhole(5).times(-1e30); }},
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
    EXPECT_EQ(Money::fromDouble(NAN).units(), 0);
    EXPECT_EQ(Money::fromWhole(5).times(NAN).units(), 0);
    EXPECT_EQ(Money::fromDouble(-0.0).units(), 0);
}

// A rule names what it was working out; a refusal with words of its own
// (a field's limit) keeps them.
TEST(Money, ARuleGivesTheTooLargeAmountItsWords)
{
    const QString order = QStringLiteral("The total of this order is too large to store.");
    try {
        format::whenTooLarge(order, [] { return Money::fromUnits(INT64_MAX) + Money::fromUnits(1); });
        FAIL() << "no refusal";
    } catch (const format::RangeError& e) {
        EXPECT_EQ(e.text(), order);
    }
    try {
        format::whenTooLarge(order, [] { throw format::RangeError(QStringLiteral("Freight must be a number")); });
        FAIL() << "no refusal";
    } catch (const format::RangeError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Freight must be a number"));
    }
    EXPECT_EQ(format::RangeError().text(), QStringLiteral("An amount is too large to store."));
}

} // namespace
