/*
 * Checks how figures meet the range of their field. checkTyped only sorts typed text into empty,
 * not a number, refused or accepted; typedValue turns the text into money or throws, and
 * requireAccepted does the same check for an amount already worked out. The refusal's words come
 * from the field itself, so its range and its message are tested together.
 */
#include "platform/format/Limits.h"
#include "Refusals.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace testing_support;

namespace {

using format::TypedCheck;

// What a field makes of typed text: its limit, its sign, a count's whole
// numbers, and numbers money cannot hold, each refused; text that is no
// number left to the window's own rule.
TEST(Limits, TypedTextIsJudgedByItsField)
{
    // Limits belong to the range, so the cases sit on an end and one ten-thousandth past it:
    // Freight takes 10,000,000.00 and refuses 10000000.0001. Text such as 1e308 still reads as a
    // number, hence Refused and not NotNumber. "($5.00)" reads as minus five, below Freight's
    // zero, and 2.5 rolls lies within the range but is not whole.
    const struct {
        format::NumberField field;
        const char* typed;
        TypedCheck expected;
    } cases[] = {
        {format::fields::Freight, "", TypedCheck::Empty},
        {format::fields::Freight, "  ", TypedCheck::Empty},
        {format::fields::Freight, "abc", TypedCheck::NotNumber},
        {format::fields::Freight, "12 yd", TypedCheck::NotNumber},
        {format::fields::Freight, "0", TypedCheck::Accepted},
        {format::fields::Freight, "$10,000,000.00", TypedCheck::Accepted},
        {format::fields::Freight, "10000000.0001", TypedCheck::Refused},
        {format::fields::Freight, "1e308", TypedCheck::Refused},
        {format::fields::Freight, "99999999999999999999", TypedCheck::Refused},
        {format::fields::Freight, "-1", TypedCheck::Refused},
        {format::fields::Freight, "($5.00)", TypedCheck::Refused},
        {format::fields::Quantity, "-100000", TypedCheck::Accepted},
        {format::fields::Quantity, "-100000.0001", TypedCheck::Refused},
        {format::fields::Quantity, "99999999999", TypedCheck::Refused},
        {format::fields::DiscountPercent, "100", TypedCheck::Accepted},
        {format::fields::DiscountPercent, "100.01", TypedCheck::Refused},
        {format::fields::Rolls, "9999", TypedCheck::Accepted},
        {format::fields::Rolls, "-9999", TypedCheck::Accepted},
        {format::fields::Rolls, "10000", TypedCheck::Refused},
        {format::fields::Rolls, "2.5", TypedCheck::Refused},
        {format::fields::ReversalFreight, "-10000000", TypedCheck::Accepted},
        {format::fields::ReversalFreight, "0", TypedCheck::Accepted},
        {format::fields::ReversalFreight, "0.0001", TypedCheck::Refused},
        {format::fields::ReversalFreight, "-10000000.0001", TypedCheck::Refused},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.field.name.toString().toStdString() + " " + k.typed);
        EXPECT_EQ(format::checkTyped(k.field, QString::fromLatin1(k.typed)), k.expected);
    }
}

TEST(Limits, ARefusalNamesTheFieldAndWhatItTakes)
{
    EXPECT_EQ(format::refusalText(format::fields::Freight), u"Freight must be a number from 0 to 10,000,000."_s);
    EXPECT_EQ(format::refusalText(format::fields::Quantity, 3),
              u"Qty on line 3 must be a number from -100,000 to 100,000."_s);
    EXPECT_EQ(format::refusalText(format::fields::Rolls), u"Rolls must be a whole number from -9,999 to 9,999."_s);
    EXPECT_EQ(format::refusalText(format::fields::ReversalMiscellaneous),
              u"Miscellaneous must be a number from -10,000,000 to 0."_s);
    EXPECT_EQ(format::tooManyLinesText(u"An order"), u"An order holds at most 9,999 lines."_s);

    // A save reads a box by its field: nothing for empty text, the amount,
    // or the refusal for anything else.
    EXPECT_FALSE(format::typedValue(format::fields::Freight, u""));
    // A currency sign and thousands separators are taken here, though Money::parse refuses both.
    EXPECT_EQ(format::typedValue(format::fields::Freight, u"$1,250.50"), Money::fromCents(125050));
    // Too large, below zero and no number at all end in the same words here, although checkTyped
    // tells "abc" apart as NotNumber.
    for (const QString& bad : {u"1e308"_s, u"-5"_s, u"abc"_s}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_EQ(format::refusalText(format::fields::Freight), refusalOf([&] {
            format::typedValue(format::fields::Freight, bad);
        }));
    }
    // The lower end depends on the field: a payment may be exactly minus ten million, while a
    // receipt is refused at minus one cent.
    EXPECT_NO_THROW(format::requireAccepted(format::fields::Payment, -Money::fromWhole(10'000'000)));
    EXPECT_THROW(format::requireAccepted(format::fields::ReceiptAmount, -Money::fromCents(1)), format::RangeError);
}

} // namespace
