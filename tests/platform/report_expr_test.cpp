// The formula language: the condition texts report procedures set at run
// time, the forms our own layouts use, and the errors a bad text gives.
#include "platform/report/DataPass.h"
#include "platform/report/FieldFormat.h"
#include "platform/report/LayoutJson.h"
#include "platform/report/Program.h"
#include "platform/report/ReportError.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using report::Value;

namespace {

// One record of the fields the quoted texts read, and the named formulas they refer to.
const char* const LayoutJson = R"json({
  "name": "crptExprTest", "table": "ItemDetail_ttx",
  "fields": ["QtyOrdered:number", "QtyShipped:number", "Total:money", "Name", "Due:date", "Shipped:number",
             "Quantity:number", "SpokenFor:number", "Opening:money"],
  "formulas": [
    {"name": "EndingBalance", "text": "{Opening} + {Total}"},
    {"name": "Available", "text": "(if IsNull({Quantity}) then 0 else {Quantity}) - (if IsNull({SpokenFor}) then 0 else {SpokenFor})"},
    {"name": "Quantity", "text": "{Quantity}"},
    {"name": "Probe", "text": "false"}
  ]
})json";

// Each test case overrides just the fields it reads. Shipped defaults to a null QVariant, which
// the Null cases rely on, while Total and Opening are given as text so that their decimals are not
// passed through a double.
struct Row {
    QVariant qtyOrdered = 0, qtyShipped = 0, total = QStringLiteral("0"), name = QStringLiteral("Acme"), due = QStringLiteral("2026-03-31"),
             shipped = QVariant(), quantity = 0, spokenFor = 0, opening = QStringLiteral("0");
};

// Runs a text the way a procedure's run-time text would run: it takes the place of the layout's
// fourth formula, Probe, and that formula is then evaluated against a single record. The first
// three formulas keep their layout texts, so the text under test can refer to {@EndingBalance},
// {@Available} and {@Quantity}.
Value evalText(const QString& text, const Row& r = {})
{
    const report::Layout layout = report::parseLayout(LayoutJson, QStringLiteral("test"));
    report::DataTable data;
    data.columns = {"QtyOrdered", "QtyShipped", "Total", "Name", "Due", "Shipped", "Quantity", "SpokenFor", "Opening"};
    // Values pair with the column names above by position, so a new field has to go into both
    // lists at the same place.
    data.rows.push_back({r.qtyOrdered, r.qtyShipped, r.total, r.name, r.due, r.shipped, r.quantity, r.spokenFor, r.opening});
    const report::BoundTable table = report::bindTable(layout, data);
    // One text per formula, in layout order. The last entry replaces Probe's "false"; inserting a
    // formula before Probe would shift this list, the index 3 below and the "formula 4" in the
    // expected error messages.
    std::vector<QString> texts{layout.formulas[0].text, layout.formulas[1].text, layout.formulas[2].text, text};
    const report::Program program(layout, texts);
    // The print date is fixed so that results do not depend on the day the test runs:
    // ToText(PrintDate) has to give 3/15/2026. The same date goes into the PageInfo below.
    const report::DataPass pass(program, table, {0}, QDate(2026, 3, 15));
    return pass.evaluate(program.formulas[3], 0, report::PageInfo{1, 1, QDate(2026, 3, 15)});
}

// Gives the message of the report::Error a text raises. Other exception types are not caught here
// and fail the test. The fallback text lacks the "Layout crptExprTest" prefix, so a bad text that
// is accepted also fails the caller's checks.
QString errorOf(const QString& text)
{
    try {
        evalText(text);
    } catch (const report::Error& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

TEST(ReportExpr, RunTimeConditionTextsAsProceduresSetThem)
{
    // EndingBalance is Opening + Total, so the two amounts of a case are added before the bounds
    // apply: 0 and -0.0011 give -0.0011, just below the lower bound.
    const QString ending = QStringLiteral("if ({@EndingBalance} >= -0.001) and ({@EndingBalance} <= 0.001) then true");
    // The Available formula turns a Null on either side into 0 before subtracting, so 10 and 4
    // give 6 and the condition is false, while two Nulls give 0 and it is true.
    const QString available = QStringLiteral("if {@Available}=0 then true");
    // The formula shares its name with a field, and the @ tells them apart. It passes the field on
    // without an IsNull guard, so a Null reaches the comparison.
    const QString quantity = QStringLiteral("if {@Quantity}=0 then true");
    // Fields may be qualified with the layout's own table name. The comparisons bind tighter than
    // "and", so no parentheses are needed.
    const QString bothZero = QStringLiteral("if {ItemDetail_ttx.QtyOrdered}=0 and {ItemDetail_ttx.QtyShipped}=0 then true else false");

    struct Case {
        QString text;
        Row row;
        bool expected;
    };
    auto balance = [](const char* opening, const char* total) {
        Row r;
        r.opening = QString::fromLatin1(opening);
        r.total = QString::fromLatin1(total);
        return r;
    };
    // Takes QVariants rather than numbers so that a case can pass a null one for a missing
    // quantity.
    auto stock = [](QVariant qty, QVariant spoken) {
        Row r;
        r.quantity = qty;
        r.spokenFor = spoken;
        return r;
    };
    auto orderedShipped = [](double o, double s) {
        Row r;
        r.qtyOrdered = o;
        r.qtyShipped = s;
        return r;
    };
    const Case cases[] = {
        {ending, balance("100", "-99.9995"), true},   // 0.0005 lies within 0.001 of zero
        {ending, balance("100", "-99.998"), false},   // 0.002 does not; no else gives false
        {ending, balance("0", "0.001"), true},        // both bounds included
        {ending, balance("0", "-0.001"), true},
        {ending, balance("0", "-0.0011"), false},
        {available, stock(10, 10), true},
        {available, stock(QVariant(), QVariant()), true}, // no stock row counts as nothing available
        {available, stock(10, 4), false},
        {quantity, stock(0, 0), true},
        {quantity, stock(5, 0), false},
        {quantity, stock(QVariant(), 0), false}, // Null is not 0: the condition is Null, the else branch
        {bothZero, orderedShipped(0, 0), true},
        {bothZero, orderedShipped(0, 3), false},
        {bothZero, orderedShipped(2, 0), false},
        {QStringLiteral("false"), Row{}, false},
    };
    // EXPECT_EQ carries on after a mismatch, so one run reports each failing case, identified by
    // its text and amounts.
    for (const Case& c : cases)
        EXPECT_EQ(evalText(c.text, c.row).toBool(), c.expected) << c.text.toStdString() << " opening/total "
                                                                 << c.row.opening.toString().toStdString() << "/"
                                                                 << c.row.total.toString().toStdString();

    // A formula that is one number, as the bill of lading's skid weight is set.
    const Value skids = evalText(QStringLiteral("120"));
    // The kind is checked as well as the value, because a text "120" would not do as a weight.
    EXPECT_EQ(skids.type(), Value::Type::Number);
    EXPECT_EQ(skids.toDouble(), 120.0);
}

TEST(ReportExpr, OperatorsFunctionsAndNulls)
{
    Row r;
    // A half at the third decimal tells the two rounding rules apart: Round goes to the even
    // 1234.56, ToText away from zero to 1,234.57. It also shows the direction of Truncate, since
    // -1234.565 cut to one decimal gives -1234.5 where rounding down would give -1234.6.
    r.total = QStringLiteral("1234.565");
    // With 2.5, -{QtyShipped} + 1 gives -1.5 if the minus applies to the field alone, and would
    // give -3.5 if it covered the sum.
    r.qtyShipped = 2.5;
    // Results of all kinds are compared as text: booleans read True or False, and a Null reads as
    // an empty string. In the Lines case, empty, Null and blank arguments add no line and trailing
    // spaces are dropped, so six arguments give three lines.
    const struct {
        const char* text;
        QString expected;
    } cases[] = {
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"10 / 4", "2.5"},
        {"-{QtyShipped} + 1", "-1.5"},
        {"\"a\" & 'b' & 'it''s' & \"\"\"q\"\"\"", "abit's\"q\""},
        {"{Name} & \": \" & 3", "Acme: 3"},
        {"{Total} - 0.005", "1234.56"},                    // money stays exact
        {"Round({Total}, 2)", "1234.56"},                  // a half to the even neighbour
        {"Round(2.5)", "2"},
        {"Round(3.5)", "4"},
        {"ToText({Total})", "1,234.57"},                    // displayed halves go away from zero
        {"ToText({Total}, 0, \"\")", "1235"},
        {"ToText(1234567, 0)", "1,234,567"},
        {"ToText({Total}, \"$#,##0.00\")", "$1,234.57"},
        {"ToText({Due}, \"mm/dd/yyyy\")", "03/31/2026"},
        {"ToText({Due})", "3/31/2026"},
        {"{Due} + 1", "4/1/2026"},
        {"{Due} - {Due}", "0"},
        {"IsNull({Shipped})", "True"},
        {"IsNull({QtyShipped})", "False"},
        {"{Shipped} + 1", ""},                            // Null in arithmetic gives Null
        {"if {Shipped} > 0 then \"some\" else \"none\"", "none"},
        {"if 1 = 1 then 5", "5"},
        {"if 1 = 2 then 5", "0"},                          // a missing else takes the then-part's kind
        {"if 1 = 2 then \"x\"", ""},
        {"not (1 = 2) and (2 > 1 or 1 > 2)", "True"},
        {"\"abc \" = \"ABC\"", "True"},                    // names compare as the database compares them
        {"1 <> 2", "True"},
        {"2 <= 2", "True"},
        {"Abs(-3)", "3"},
        {"Trim('  x  ')", "x"},
        {"Chr(65) & Chr(-1) & Chr(99999999) & Chr(55296)", "A"}, // codes that are no character give nothing
        {"ToText(1.5, 400)", "1.500000000000000"},             // no more decimals than a double holds
        {"ToText(1.5, -3)", "2"},
        {"1 / 0", ""},                                     // shows nothing rather than stopping the report
        {"IF 1 = 1 THEN TRUE ELSE FALSE", "True"},
        {"ToText(PrintDate)", "3/15/2026"},
        {"PageNumber & \" of \" & TotalPageCount", "1 of 1"},
        {"Truncate({Total}, 2)", "1234.56"},               // money cut exactly
        {"Truncate(-{Total}, 1)", "-1234.5"},              // towards zero
        {"Truncate(1.23, 2)", "1.23"},                     // 1.2299999… is still 1.23
        {"Truncate(2.999)", "2"},
        {"Truncate({Shipped}, 2)", ""},
        {"Lines({Name}, \"\", {Shipped}, \"  \", \"12 Mill Lane  \", \"Burlington\")", "Acme\n12 Mill Lane\nBurlington"},
        {"Lines({Shipped})", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(evalText(QString::fromUtf8(c.text), r).toString(), c.expected) << c.text;
}

TEST(ReportExpr, ErrorsNameTheFormulaAndThePosition)
{
    // Positions count from 1, and an unexpected end is reported one past the last character: "1 +"
    // has three characters, so position 4. A kind mismatch points at the operator, as in "{Name} *
    // 2", where the asterisk is the eighth character. The self-reference case has no position; it
    // arises because the text under test is Probe's own.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"if {@Available}=0 then", "formula 4 {@Probe}: unexpected end of text at position 23."},
        {"if {@Available}=0 true", "formula 4 {@Probe}: expected \"then\" but found \"true\" at position 19."},
        {"1 +", "unexpected end of text at position 4."},
        {"(1 + 2", "expected \")\" but found end of text at position 7."},
        {"{Nothing} = 1", "unknown field \"{Nothing}\" at position 1."},
        {"{Other.Name} = 1", "unknown field \"{Other.Name}\" at position 1."},
        {"{@Missing}", "unknown formula \"{@Missing}\" at position 1."},
        {"Frobnicate(1)", "unknown function \"Frobnicate\" at position 1."},
        {"Round()", "Round takes 1 to 2 arguments at position 1."},
        {"\"open", "the text that begins here has no closing quote at position 1."},
        {"1 # 2", "unexpected character \"#\" at position 3."},
        {"{Name} * 2", "cannot multiply text and number at position 8."},
        {"Sum(Sum({Total}))", "Sum cannot be used here at position 5."},
        {"{@Probe}", "refers to itself through {@Probe}."},
    };
    for (const auto& c : cases) {
        const QString message = errorOf(QString::fromUtf8(c.text));
        // The start names the layout and the formula, the end gives the cause and position.
        // Checking them separately lets most cases list just the ending.
        EXPECT_TRUE(message.startsWith(QStringLiteral("Layout crptExprTest, formula 4 {@Probe}")))
            << message.toStdString();
        EXPECT_TRUE(message.endsWith(QString::fromUtf8(c.expected))) << c.text << " -> " << message.toStdString();
    }
}

TEST(ReportExpr, FieldFormatsFollowTheValuesKind)
{
    // The patterns themselves are the display formats' (platform/format); a
    // field object picks the one for its value's kind.
    using report::formatValue;
    // Negative amounts take the pattern's part after the semicolon, whose parentheses replace the
    // minus sign. Money units are ten-thousandths, so -12345678 is -1234.5678 and shows as
    // ($1,234.57), and 12345 without a pattern keeps its four decimals. A number pattern leaves
    // text as it is and shows nothing for Null; a date pattern on a date with a time drops the
    // 14:30.
    const struct {
        Value value;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {Value::number(-1234.5), "$#,##0.00;($#,##0.00)", "($1,234.50)"},
        {Value::money(Money::fromUnits(-12345678)), "$#,##0.00;($#,##0.00)", "($1,234.57)"},
        {Value::money(Money::fromUnits(12345)), "", "1.2345"},
        {Value::number(85.5), "", "85.5"},
        {Value::date(QDate(2026, 3, 5)), "mm/dd/yyyy", "03/05/2026"},
        {Value::date(QDate(2026, 3, 5)), "", "3/5/2026"},
        {Value::dateTime(QDateTime(QDate(2026, 3, 5), QTime(14, 30))), "m/d/yyyy", "3/5/2026"},
        {Value::string(QStringLiteral("as is")), "#,##0", "as is"},
        {Value::boolean(true), "", "True"},
        {Value(), "#,##0", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatValue(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.expected)) << c.pattern;
}
