#include "platform/format/Money.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>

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

TEST(Money, ValuesBeyondItsRangeNeverTurnIntoAmountsOfTheOtherSign)
{
    const struct {
        double value;
        std::int64_t units;
    } cases[] = {
        {1e20, INT64_MAX}, {-1e20, -INT64_MAX}, {HUGE_VAL, INT64_MAX}, {-HUGE_VAL, -INT64_MAX}, {NAN, 0}, {-0.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Money::fromDouble(c.value).units(), c.units);
        EXPECT_EQ(Money::fromVariant(QVariant(c.value)).units(), c.units);
    }
    EXPECT_EQ(Money::fromWhole(5).times(1e30).units(), INT64_MAX);
    EXPECT_EQ(Money::fromWhole(5).times(-1e30).units(), -INT64_MAX);
    EXPECT_EQ(Money::fromWhole(5).times(NAN).units(), 0);
}

} // namespace
