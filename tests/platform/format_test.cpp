/*
 * Fixes the exact results of the formatting library, mostly through tables in which each row is
 * one input with its expected text or value. The tests go from numbers to text, then from text
 * back to numbers, then through rounding and line amounts, dates, and the message for missing
 * fields. Money counts in units of a ten-thousandth, so 26750 units are 2.675, and its results are
 * held to exact decimal digits where a double would drift. Rows are traced by their text or
 * pattern, so a failure names the row that caused it.
 */
#include "QtPrinters.h"
#include "platform/format/Conversions.h"
#include "platform/format/Dates.h"
#include "platform/format/Decimal.h"
#include "platform/format/NumberFormat.h"
#include "platform/format/RequiredFields.h"
#include "platform/format/Rounding.h"

#include "Text.h"

#include <gtest/gtest.h>
#include <cmath>

using testing_support::qs;

namespace {


// A '#' shows a digit only where there is one, while a '0' forces it, so 0.75 is ".75" under
// "#,###.##" and 0 is "0.00" under "#,##0.00". Rounding comes before the choice of sign or
// section: -0.001 in the parenthesised money pattern becomes zero and shows "$0.00", not
// "($0.00)".
TEST(NumberFormat, PatternsAsTheScreensUseThem)
{
    struct Case {
        double value;
        const char* pattern;
        const char* shown;
    };
    // In "$0,00#.##" the first '0' stands four places left of the point, so 12.5 is filled up to
    // "$0,012.5". Percent patterns multiply by 100 first: 0.125 becomes "12.50%".
    const Case cases[] = {
        // Grid money: trailing zeros and a leading zero dropped.
        {1234.5, "$#,###.##", "$1,234.5"},
        {0.75, "#,###.##", ".75"},
        {2 * 4.37, "$#,###.##", "$8.74"},
        {-5.5, "$#,###.##", "-$5.5"},
        {1234567.891, "$#,###.##", "$1,234,567.89"},
        // No bare point: whole numbers lose it, zero shows one digit.
        {5, "$#,###.##", "$5"},
        {0, "$#,###.##", "$0"},
        {0, "#,###.##", "0"},
        {0.004, "$#,###.##", "$0"},
        {-0.004, "$#,###.##", "$0"},
        // Fixed two decimals, halves away from zero.
        {1234.5, "#,##0.00", "1,234.50"},
        {500.0 * 2 / 100, "#,##0.00", "10.00"},
        {490, "#,##0.00", "490.00"},
        {0, "#,##0.00", "0.00"},
        {2.675, "#,##0.00", "2.68"},
        {-2.675, "#,##0.00", "-2.68"},
        {1234.5, "$#,##0.00", "$1,234.50"},
        {20, "$#,##0.00", "$20.00"},
        {0, "$#,##0.00", "$0.00"},
        // The money boxes: negative amounts in parentheses.
        {1234.5, "$#,##0.00;($#,##0.00)", "$1,234.50"},
        {-12, "$#,##0.00;($#,##0.00)", "($12.00)"},
        {0, "$#,##0.00;($#,##0.00)", "$0.00"},
        {-0.001, "$#,##0.00;($#,##0.00)", "$0.00"},
        // Totals and summaries.
        {12.25, "0", "12"},
        {12.5, "0", "13"},
        {12.25, "0.00", "12.25"},
        // Forced digits from the first '0' on.
        {5000, "$0,00#.##", "$5,000"},
        {12.5, "$0,00#.##", "$0,012.5"},
        // Three sections and named formats.
        {0, "#,##0.00;(#,##0.00);\"nil\"", "nil"},
        {0.125, "Percent", "12.50%"},
        {0.5, "0%", "50%"},
        {-1234.5, "Currency", "($1,234.50)"},
        {1234.5, "Standard", "1,234.50"},
        {45.5, "General Number", "45.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.value));
        EXPECT_EQ(format::number(c.value, QString::fromUtf8(c.pattern)), qs(c.shown));
    }
}

TEST(NumberFormat, MoneyIsFormattedFromItsExactDigits)
{
    // 26750 units are exactly 2.6750, a true tie that goes up to 2.68. The double nearest to 2.675
    // lies slightly below the tie, which is why Money is not sent through one.
    EXPECT_EQ(format::number(Money::fromUnits(26750), u"#,##0.00"), qs("2.68"));
    EXPECT_EQ(format::number(Money::fromUnits(-120000), format::MoneyBoxFormat), qs("($12.00)"));
}

// Money in the lists shows its cents whatever places the figure has; a
// percent shows the places it has, and its sign.
TEST(NumberFormat, ListsShowMoneyWithItsCentsAndPercentsAsPercents)
{
    // Each value is shown both as money and as a percent, to set the fixed cents of the one
    // against the free places of the other.
    struct Case {
        Money value;
        const char* money;
        const char* percent;
    };
    // The percent here is the figure itself, not multiplied by 100: 24 shows "24%", whereas the
    // "0%" pattern turns 0.5 into "50%". 88750 units are 8.875, which money rounds to "$8.88" and
    // the percent keeps whole.
    const Case cases[] = {
        {Money::fromWhole(24), "$24.00", "24%"},
        {Money::fromCents(140680), "$1,406.80", "1406.8%"},
        {Money::fromCents(1234), "$12.34", "12.34%"},
        {Money::fromUnits(88750), "$8.88", "8.875%"},
        {Money(), "$0.00", "0%"},
        {Money::fromCents(-550), "-$5.50", "-5.5%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        EXPECT_EQ(format::number(c.value, format::GridMoneyFormat), qs(c.money));
        EXPECT_EQ(format::number(c.value, format::GridPercentFormat), qs(c.percent));
    }
}

// Each kind of figure has its one form: quantities with their places and
// thousands grouped, money with its cents, flags as Yes/No, addresses
// without the parts left empty.
TEST(NumberFormat, EachKindOfFigureHasItsOneForm)
{
    struct Case {
        Money value;
        const char* quantity;
        const char* money;
    };
    // A quantity drops trailing zeros but keeps the zero before the point: 9300 units show "0.93",
    // where the "#,###.##" pattern would leave it out.
    const Case cases[] = {
        {Money::fromWhole(7200), "7,200", "$7,200.00"},
        {Money::fromCents(-17250), "-172.5", "-$172.50"},
        {Money::fromUnits(9300), "0.93", "$0.93"},
        {Money::fromWhole(188175), "188,175", "$188,175.00"},
        {Money(), "0", "$0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        EXPECT_EQ(format::quantity(c.value), qs(c.quantity));
        EXPECT_EQ(format::money(c.value), qs(c.money));
    }
    EXPECT_EQ(format::yesNo(true), qs("Yes"));
    EXPECT_EQ(format::yesNo(false), qs("No"));

    struct Address {
        QStringList parts;
        const char* state;
        const char* zip;
        const char* line;
    };
    // A part that is empty or only spaces goes together with its comma. State and zip are joined
    // by a space, and a zip without a state still follows its comma, as in "Mill, 30301".
    const Address addresses[] = {
        {{qs("Ünal Döşeme"), qs("12 Heritage St"), qs(""), qs("Atlanta")}, "GA", "30301",
         "Ünal Döşeme, 12 Heritage St, Atlanta, GA 30301"},
        {{qs("Mill"), qs("12 Heritage St"), qs("Suite 4"), qs("Atlanta")}, "GA", "30301",
         "Mill, 12 Heritage St, Suite 4, Atlanta, GA 30301"},
        {{qs("Mill"), qs("  "), qs(""), qs("")}, "", "30301", "Mill, 30301"},
        {{qs(""), qs(""), qs(""), qs("")}, " ", "", ""},
    };
    for (const Address& a : addresses) {
        SCOPED_TRACE(a.line);
        EXPECT_EQ(format::addressLine(a.parts, qs(a.state), qs(a.zip)), qs(a.line));
    }
}

// number() takes a short way for the common patterns: it must give what the
// long way, digit by digit, gives, for every kind of value and pattern.
TEST(NumberFormat, TheShortWayGivesWhatTheLongWayGives)
{
    // Besides the common patterns, the list has quoted text around the digits and a pattern with
    // no digit place at all.
    const char* patterns[] = {"$#,###.##", "#,###.##", "#,##0.00", "$#,##0.00", "$#,##0.00;($#,##0.00)", "0", "0.00",
                              "$0,00#.##", "#,##0.00;(#,##0.00);\"nil\"", "0.0000", "#,##0", "Currency", "Standard",
                              "Fixed", "0%", "General Number", "\"Qty \"#,##0.0\" yd\"", "x"};
    // Picked for trouble: negative zero, ties, values that carry into a new digit such as
    // 99999.995, very small and very large ones, and a sum with binary noise.
    std::vector<double> values{0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.005, 0.015, 2.675, 1.005, 0.125, 9.995, 99999.995, -0.004,
                               1e-9, 1.5e-7, 123456789012.345, 999999999999999.0, 1e15, 0.1 + 0.2, 1234.5, -1234.565};
    // A fixed seed gives the same values on every run, so a failure can be repeated. The
    // multiplication is meant to wrap, which unsigned arithmetic defines.
    std::uint64_t seed = 12345;
    auto next = [&] { return seed = seed * 6364136223846793005ULL + 1442695040888963407ULL; };
    for (int i = 0; i < 4000; ++i) {
        // The top 24 bits modulo 16 give 0 to 15, so the magnitude runs from 1e-5 to 1e10.
        const double magnitude = std::pow(10.0, double(int(next() >> 40) % 16) - 5);
        // Shifting by 11 leaves 53 bits, as many as a double holds exactly, so the division gives
        // an even spread from 0 up to but not including 1.
        const double v = double(next() >> 11) / double(1ULL << 53) * magnitude;
        values.push_back(i % 3 == 0 ? -v : v);
        values.push_back(std::round(v * 1000) / 1000 + (i % 2 ? 0.0005 : 0.005)); // halves at the cut
    }
    QString reused; // one string for every value, as a file writer formats them
    for (const char* p : patterns) {
        const QString pattern = QString::fromUtf8(p);
        for (double v : values) {
            // Calls the long way directly, so the expected text does not depend on the path
            // number() chooses.
            const QString expected = format::detail::formatDecimal(format::detail::fromDouble(v), pattern);
            ASSERT_EQ(format::number(v, pattern), expected) << p << " " << std::to_string(v);
            // The string still holds the previous value's text, so anything not overwritten would
            // show up in the comparison.
            format::number(v, pattern, reused);
            ASSERT_EQ(reused, expected) << p << " " << std::to_string(v);
            const Money m = Money::fromUnits(std::int64_t(std::llround(v * 10000)) % 100000000000000LL);
            ASSERT_EQ(format::number(m, pattern), format::detail::formatDecimal(format::detail::fromMoney(m), pattern))
                << p << " " << m.units();
        }
    }
}

// The text is read as a number first, dollar signs, commas, a trailing point and parentheses
// included, and then formatted. What cannot be read comes back as it was, and an empty pattern
// changes nothing.
TEST(NumberFormat, DisplayTextFormatsNumbersAndLeavesOtherText)
{
    EXPECT_EQ(format::displayText(qs("12.5"), format::GridMoneyFormat), qs("$12.50"));
    EXPECT_EQ(format::displayText(qs("$5,000."), format::MoneyBoxFormat), qs("$5,000.00"));
    EXPECT_EQ(format::displayText(qs("($1,234.50)"), format::MoneyBoxFormat), qs("($1,234.50)"));
    EXPECT_EQ(format::displayText(qs("abc"), format::MoneyBoxFormat), qs("abc"));
    EXPECT_EQ(format::displayText(qs(""), format::MoneyBoxFormat), qs(""));
    EXPECT_EQ(format::displayText(qs("12.5"), u""), qs("12.5"));
}

TEST(NumberFormat, GeneralNumberIsThePlainText)
{
    // The shortest sensible digits are wanted: 0.1 + 0.2 is stored as 0.30000000000000004 but
    // shows "0.3", and negative zero loses its sign.
    EXPECT_EQ(format::generalNumber(45.5), qs("45.5"));
    EXPECT_EQ(format::generalNumber(120), qs("120"));
    EXPECT_EQ(format::generalNumber(format::roundHalfEven(100.0 / 3, 2)), qs("33.33"));
    EXPECT_EQ(format::generalNumber(-3), qs("-3"));
    EXPECT_EQ(format::generalNumber(-0.0), qs("0"));
    EXPECT_EQ(format::generalNumber(0.1 + 0.2), qs("0.3"));
    EXPECT_EQ(format::generalNumber(1e20), qs("1E+20"));
    EXPECT_EQ(format::generalNumber(12.5 * 3.37), qs("42.125"));
}

// Every reading of the same troublesome texts, side by side.
TEST(Conversions, BadInputHasADefinedResult)
{
    // 400 nines are beyond the largest double, about 1.8e308, so both readings overflow. The loose
    // one then answers 0 and the strict one nothing.
    const QString longDigits = QString(400, u'9');
    // val is what leadingNumber makes of the text, and strict what toNumber makes of it, with
    // nullopt for a refusal.
    struct Case {
        QString text;
        double val;
        std::optional<double> strict;
    };
    // leadingNumber reads as far as it can and stops: "1,234.50" gives 1 because of the comma,
    // "$5" gives 0, and " 1 2 " gives 12 because spaces are skipped. toNumber takes the whole text
    // or nothing. It accepts currency signs, parentheses as a minus and commas in groups of three,
    // so "1,000" is 1000 but "1,2" and "12,34,567" are refused.
    const Case cases[] = {
        {qs(""), 0, std::nullopt},
        {qs("   "), 0, std::nullopt},
        {qs("abc"), 0, std::nullopt},
        {qs("12.5 yd"), 12.5, std::nullopt},
        {qs("2x"), 2, std::nullopt},
        {qs("1,234.50"), 1, 1234.5},
        {qs("1,000"), 1, 1000},
        {qs("$12.00"), 0, 12},
        {qs("$5"), 0, 5},
        {qs("-$5"), 0, -5},
        {qs("(5.00)"), 0, -5},
        {qs("($1,234.50)"), 0, -1234.5},
        {qs("1e3"), 1000, 1000},
        {qs("-0"), 0, 0},
        {qs(" 1 2 "), 12, std::nullopt},
        {qs("1.2.3"), 1.2, std::nullopt},
        {qs("1,2"), 1, std::nullopt},
        {qs("12,34,567"), 12, std::nullopt},
        {qs(".5"), 0.5, 0.5},
        {qs("+7"), 7, 7},
        {qs("1e"), 1, std::nullopt},
        {qs("- 3"), -3, -3},
        {longDigits, 0, std::nullopt},
        {qs("123456789012345678901234567890"), 1.2345678901234568e29, 1.2345678901234568e29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_DOUBLE_EQ(format::leadingNumber(c.text), c.val);
        // EXPECT_DOUBLE_EQ holds 0 and -0 to be equal, so the sign bit needs its own check. "-0"
        // has to come out as plain zero.
        EXPECT_FALSE(std::signbit(format::leadingNumber(c.text)) && format::leadingNumber(c.text) == 0);
        const auto strict = format::toNumber(c.text);
        // Has to stop the test on a mismatch, because the block below reads *c.strict and that may
        // be empty.
        ASSERT_EQ(strict.has_value(), c.strict.has_value());
        if (strict) {
            EXPECT_DOUBLE_EQ(*strict, *c.strict);
            EXPECT_FALSE(std::signbit(*strict) && *strict == 0);
        }
        // isNumeric must agree with toNumber on each row, and NumericOrZero must give the strict
        // value, not the leading digits: "12.5 yd" is 0 here.
        EXPECT_EQ(format::isNumeric(c.text), c.strict.has_value());
        EXPECT_DOUBLE_EQ(format::NumericOrZero(c.text), c.strict.value_or(0));
    }
}

TEST(Conversions, MoneyReadsExactly)
{
    EXPECT_EQ(format::toMoney(u"($1,234.50)"), Money::fromCents(-123450));
    // 0.1 has no exact double, so the test asks for exactly 1000 units. Text that is no number, or
    // too large, gives nullopt instead of zero.
    EXPECT_EQ(format::toMoney(u"0.1"), Money::fromUnits(1000));
    EXPECT_EQ(format::toMoney(u"1e3"), Money::fromWhole(1000));
    EXPECT_EQ(format::toMoney(u"abc"), std::nullopt);
    EXPECT_EQ(format::toMoney(QString(400, u'9')), std::nullopt);
}

TEST(Conversions, PadLeftAndTruth)
{
    EXPECT_EQ(format::PadLeft(qs("123"), 8, qs("0")), qs("00000123"));
    EXPECT_EQ(format::PadLeft(qs("123456789"), 8, qs("0")), qs("123456789"));
    // The pad text is repeated once per missing character, not cut to fit: 3 - 1 = 2 copies of
    // "ab" make a result of five characters. Text already long enough is never shortened, and a
    // negative width adds nothing.
    EXPECT_EQ(format::PadLeft(qs("7"), 3, qs("ab")), qs("abab7"));
    EXPECT_EQ(format::PadLeft(qs("7"), -1, qs("0")), qs("7"));
    // A number is true when it is not zero, and the word counts in either case shown. Other text
    // is false, like an empty one.
    for (const char* t : {"1", "-1", "True", "true", "2.5"})
        EXPECT_TRUE(format::isTrue(qs(t))) << t;
    for (const char* t : {"0", "", "False", "abc", "-0"})
        EXPECT_FALSE(format::isTrue(qs(t))) << t;
}

TEST(Rounding, HalvesAndLineAmounts)
{
    EXPECT_DOUBLE_EQ(format::roundHalfEven(2.5, 0), 2);
    EXPECT_DOUBLE_EQ(format::roundHalfEven(3.5, 0), 4);
    // 40.125 lies midway between 40.12 and 40.13 and goes to the even 2. 40.135 goes to the even
    // 4, so a tie may move either way.
    EXPECT_DOUBLE_EQ(format::roundHalfEven(40.125, 2), 40.12);
    EXPECT_DOUBLE_EQ(format::roundHalfEven(40.135, 2), 40.14);
    EXPECT_DOUBLE_EQ(format::roundHalfEven(-40.125, 2), -40.12);
    EXPECT_DOUBLE_EQ(format::roundHalfEven(10.501, 2), 10.5);
    EXPECT_DOUBLE_EQ(format::roundHalfEven(100.004, 2), 100.0);
    EXPECT_DOUBLE_EQ(format::roundHalfEven(99.996, 2), 100.0);
    EXPECT_DOUBLE_EQ(format::roundHalfAway(2.5, 0), 3);
    EXPECT_DOUBLE_EQ(format::roundHalfAway(-2.5, 0), -3);
    // The stored double is a little under 2.675, so rounding its raw binary value would give 2.67.
    // The result has to follow the decimal figure.
    EXPECT_DOUBLE_EQ(format::roundHalfAway(2.675, 2), 2.68);
    EXPECT_EQ(format::wholeHalfEven(2.5), 2);
    EXPECT_EQ(format::wholeHalfEven(-3.5), -4);
    // A value too large for the whole-number result throws, while NaN counts as 0. Callers have to
    // expect both.
    EXPECT_THROW(format::wholeHalfEven(1e30), format::RangeError);
    EXPECT_THROW(format::wholeHalfEven(-1e30), format::RangeError);
    EXPECT_EQ(format::wholeHalfEven(NAN), 0);
    EXPECT_EQ(format::intHalfEven(2.5), 2);
    // The tie rounds to the even 2147483648, one more than a 32-bit int holds, so there is no
    // result. The lowest int on the next line still fits.
    EXPECT_EQ(format::intHalfEven(2147483647.5), std::nullopt);
    EXPECT_EQ(format::intHalfEven(-2147483648.0), INT32_MIN);

    const auto yards = [](double d) { return Money::fromDouble(d); };
    // 12.5 times 3.37 is 42.125. Adding 0.001 makes 42.126, so the line is 42.13, where plain
    // half-even rounding would give 42.12.
    const Money a = format::lineAmount(yards(12.5), Money::fromUnits(33700));
    // A negative amount moves the other way: -2.005 less 0.001 is -2.006, which rounds to -2.01.
    const Money b = format::lineAmount(yards(-1), Money::fromUnits(20050));
    EXPECT_EQ(a, Money::fromCents(4213));
    EXPECT_EQ(b, Money::fromCents(-201));
    EXPECT_EQ(a + b, Money::fromCents(4012));
    // 0.124 plus 0.001 is exactly 0.125, and that tie goes to the even cent, 0.12.
    EXPECT_EQ(format::lineAmount(yards(1), Money::fromUnits(1240)), Money::fromCents(12));
    // The product is rounded once: 0.999 yards at 1.2352 is 1.2339648, which
    // gives 1.23, not the cent more a first rounding to ten-thousandths (1.2340,
    // then a tie at 1.2350) would give; by either rule.
    EXPECT_EQ(format::lineAmount(yards(0.999), Money::fromUnits(12352)), Money::fromCents(123));
    EXPECT_EQ(format::lineAmount(yards(0.999), Money::fromUnits(12352), false, format::Rounding::HalfAwayFromZero),
              Money::fromCents(123));
    // Within the limits a product has up to 17 digits, more than a double
    // keeps: its cents come from the exact product (207,448,324.61399972 and
    // 0.001 is below the half cent; 236,275,551.02400030 and 0.001 above it).
    const auto m = [](const char* text) { return *Money::parse(QString::fromLatin1(text)); };
    EXPECT_EQ(format::lineAmount(m("21634.9402"), m("9588.5786")), m("207448324.61"));
    EXPECT_EQ(format::lineAmount(m("28211.1286"), m("8375.2605")), m("236275551.03"));
    EXPECT_EQ(format::lineAmount(m("-21634.9402"), m("9588.5786")), m("-207448324.61"));
    // A return invoice decides the sign once: every line takes -0.001.
    EXPECT_EQ(format::lineAmount(yards(12.5), Money::fromUnits(33700), true), Money::fromCents(4212));
    // A shipment row takes it by the sign of its amount: a return priced
    // below zero on yards sent out, and an amount that rounds to nothing.
    EXPECT_EQ(format::shipmentLineAmount(yards(12.5), -Money::fromUnits(33700)), Money::fromCents(-4213));
    // -0.005 rounds to zero, so it does not count as negative. Taking off 0.001 would make it
    // -0.006 and charge a cent. One unit further, -0.0051 already rounds to -0.01 and keeps its
    // minus.
    EXPECT_EQ(format::shipmentLineAmount(yards(1), -Money::fromUnits(50)), Money::fromCents(0));
    EXPECT_EQ(format::shipmentLineAmount(yards(1), -Money::fromUnits(51)), Money::fromCents(-1));
}

TEST(Dates, ShortDatesPatternsAndComparison)
{
    EXPECT_EQ(format::shortDate(QDate(2000, 1, 1)), qs("1/1/2000"));
    EXPECT_EQ(format::shortDate(QDate(2013, 11, 12)), qs("11/12/2013"));
    EXPECT_EQ(format::shortDate(QDate()), qs(""));
    EXPECT_EQ(format::shortDateTime(QDateTime(QDate(2015, 1, 5), QTime(15, 4, 5))), qs("1/5/2015 3:04:05 PM"));
    // Midnight is shown as a bare date, just like a missing time. An invalid date empties the
    // whole text even when a time is given.
    EXPECT_EQ(format::shortDateTime(QDateTime(QDate(2015, 1, 5), QTime(0, 0))), qs("1/5/2015"));
    EXPECT_EQ(format::shortDateTime(QDate(2015, 1, 5), QTime(15, 4, 5)), qs("1/5/2015 3:04:05 PM"));
    EXPECT_EQ(format::shortDateTime(QDate(2015, 1, 5), QTime()), qs("1/5/2015"));
    EXPECT_EQ(format::shortDateTime(QDate(), QTime(15, 4, 5)), qs(""));
    EXPECT_EQ(format::shortTime(QTime(15, 4, 5)), qs("3:04:05 PM"));
    EXPECT_EQ(format::shortTime(QTime(9, 0)), qs("9:00:00 AM"));
    EXPECT_EQ(format::shortTime(QTime()), qs(""));
    EXPECT_EQ(format::date(QDate(2015, 1, 5), u"mm/dd/yyyy"), qs("01/05/2015"));
    EXPECT_EQ(format::date(QDate(2015, 1, 5), u"dd-mmm-yyyy"), qs("05-Jan-2015"));
    // Starts with longer text to prove that the overload replaces the string, and that an invalid
    // date clears it.
    QString reused = qs("a longer text before");
    format::date(QDate(2015, 1, 5), u"m/d/yy", reused);
    EXPECT_EQ(reused, qs("1/5/15"));
    format::date(QDate(), u"m/d/yy", reused);
    EXPECT_EQ(reused, qs(""));

    EXPECT_EQ(format::parseDate(u"1/5/2015"), QDate(2015, 1, 5));
    EXPECT_EQ(format::parseDate(u"01/05/15"), QDate(2015, 1, 5));
    EXPECT_EQ(format::parseDate(u"2015-01-05"), QDate(2015, 1, 5));
    // parseDate drops the time of day, and parseDateTime below keeps it, with 12:01 AM as one
    // minute past midnight.
    EXPECT_EQ(format::parseDate(u"1/5/2015 11:59 PM"), QDate(2015, 1, 5));
    EXPECT_EQ(format::parseDate(u"2/30/2015"), std::nullopt);
    EXPECT_EQ(format::parseDate(u"soon"), std::nullopt);
    EXPECT_EQ(format::parseDateTime(u"1/5/2015 12:01 AM")->time(), QTime(0, 1));

    // Only the day counts: a minute before midnight equals its own date, while two minutes later
    // is already the next day.
    EXPECT_EQ(format::CompareDates(u"1/5/2015 11:59 PM", u"1/5/2015"), 0);
    EXPECT_EQ(format::CompareDates(u"1/5/2015 11:59 PM", u"1/6/2015 12:01 AM"), -1);
    // Compared as dates, not as text, where "12/31/2014" would sort after "1/1/2015".
    EXPECT_EQ(format::CompareDates(u"12/31/2014", u"1/1/2015"), -1);
    EXPECT_EQ(format::CompareDates(u"1/1/2015", u"12/31/2014"), 1);
    // An unreadable or invalid date on either side also gives 0, so 0 does not prove that the days
    // are equal.
    EXPECT_EQ(format::CompareDates(u"not a date", u"1/1/2000"), 0);
    EXPECT_EQ(format::CompareDates(QDate(2015, 1, 1), QDate()), 0);
}

TEST(Dates, DateTextsTakeOnlyDatesInTheirOneStoredForm)
{
    // An empty stored text and nullopt mean different things: blank input is accepted and stored
    // as blank, while nullopt is a refusal.
    struct Case {
        const char16_t* typed;
        std::optional<QString> stored;
    };
    // Accepted spellings come out as month/day/year without leading zeros and with a four-digit
    // year, any time dropped: "03/05/2026" and "2026-03-05" both store "3/5/2026".
    const Case cases[] = {
        {u"3/15/2026", qs("3/15/2026")},
        {u"03/05/2026", qs("3/5/2026")},
        {u" 3/5/26 ", qs("3/5/2026")},   // two-digit years: 00-29 this century
        {u"3/5/30", qs("3/5/1930")},     // 30-99 the last
        {u"2026-03-05", qs("3/5/2026")},
        {u"3/5/2026 4:00 PM", qs("3/5/2026")},
        {u"", qs("")},
        {u"   ", qs("")},
        {u"2/30/2026", std::nullopt},    // no such day
        {u"13/45/2026", std::nullopt},
        {u"2/29/2025", std::nullopt},
        {u"3/5/202", std::nullopt},      // incomplete
        {u"3/5", std::nullopt},
        {u"yesterday", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        EXPECT_EQ(format::dateText(c.typed), c.stored);
    }
    EXPECT_EQ(format::notADateText(u"Ship Date"), qs("Ship Date must be a date, such as 3/15/2026."));
}

// A refused save names only what was left empty.
TEST(RequiredFields, NameOnlyWhatIsMissing)
{
    // Nothing missing gives an empty text, so the result also tells whether a message is needed.
    EXPECT_EQ(format::requiredText({}), QString());
    EXPECT_EQ(format::requiredText({qs("Customer")}), qs("Customer is required."));
    EXPECT_EQ(format::requiredText({qs("Customer"), qs("Invoice")}), qs("Customer and Invoice are required."));
    // One name takes "is" and more take "are". The last is joined by "and" with no comma before
    // it.
    EXPECT_EQ(format::requiredText({qs("Customer"), qs("Invoice"), qs("Type")}),
              qs("Customer, Invoice and Type are required."));
    // The first letter is raised because the name opens the sentence.
    EXPECT_EQ(format::requiredText({qs("an applied invoice")}), qs("An applied invoice is required."));
    EXPECT_EQ(format::requiredTitle(), qs("Required Fields"));
}

} // namespace
