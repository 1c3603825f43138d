/*
 * Checks that grid cells hold typed values, such as money, integers and dates, and that the text
 * shown for them is a separate matter. A small order line record is tied to the columns by one
 * shared description, which turns records into cells, reads rows back into records and tells the
 * grid each column's kind. Typed text is read by that kind once, on entry; from then on sorting,
 * summing and reading back work on the value. Money is compared to the last ten-thousandth
 * throughout, so rounding through a floating point number would show.
 */
#include "Text.h"
#include "platform/grid/Grid.h"
#include "platform/grid/RecordColumns.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <ostream>

#include <gtest/gtest.h>

namespace grid {
// Failures name the value, not its bytes.
void PrintTo(const Value& v, std::ostream* os)
{
    *os << "Value(kind " << int(v.kind()) << ", \"" << v.plainText().toStdString() << "\")";
}
} // namespace grid

// A namespace of its own: the folder's files compile as one.
namespace grid_values_test {

using grid::Cell;
using grid::Grid;
using grid::Value;
using Kind = grid::Value::Kind;
using testing_support::qs;

// One unit is a ten-thousandth, so units(125000) is 12.5 and units(-10000) is -1.
Money units(std::int64_t u) { return Money::fromUnits(u); }

// An order line as the document windows will keep them.
struct PriceLine {
    qint64 ID = 0;
    QString Item;
    Money Qty;
    std::optional<Money> Price; // none: no price yet
    // Has no empty state, unlike the price: a line without an amount shows 0.
    Money Amount;
    // A null date goes into the grid as an empty cell and is read back as a null date.
    QDate Due;
};
// The order must match the captions that SetUp adds. ColCount stays last because it serves as the
// number of columns.
enum PriceLineCol : int { ColID, ColItem, ColQty, ColPrice, ColAmount, ColDue, ColNote, ColCount };

// Members given with field() travel both ways, between record and row. The note is worked out from
// the item and quantity, for instance "Velvet x 12.5", and is never read back. The description is
// built on the first call and shared from then on.
const grid::RecordColumns<PriceLine>& priceLineColumns()
{
    static const grid::RecordColumns<PriceLine> columns =
        grid::RecordColumns<PriceLine>()
            .field(ColID, &PriceLine::ID)
            .field(ColItem, &PriceLine::Item)
            .field(ColQty, &PriceLine::Qty)
            .field(ColPrice, &PriceLine::Price)
            .field(ColAmount, &PriceLine::Amount)
            .field(ColDue, &PriceLine::Due)
            .shown(ColNote, [](const PriceLine& l) { return Cell(l.Item + qs(" x ") + l.Qty.toString()); });
    return columns;
}

// The note is left out, being no part of the record. Two missing prices are equal, but a missing
// price differs from a price of zero.
bool sameLine(const PriceLine& a, const PriceLine& b)
{
    return a.ID == b.ID && a.Item == b.Item && a.Qty == b.Qty && a.Price == b.Price && a.Amount == b.Amount
        && a.Due == b.Due;
}

class GridValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        vsfgLines.resize(700, 400);
        vsfgLines.setCols(ColCount);
        // The kinds decide how text typed or set in a column is read later. The header row is
        // exempt, so the captions added next stay text.
        priceLineColumns().setColKinds(vsfgLines);
        vsfgLines.addRow(qs("ID\tItem\tQty\tPrice\tAmount\tDue\tNote"));
        vsfgLines.show();
    }
    Grid vsfgLines;
};

TEST_F(GridValues, MoneyGoesInAndComesBackExactly)
{
    // Amounts a binary double cannot hold, the smallest and the largest.
    const Money amounts[] = {units(1), units(-1), Money::fromCents(10) + Money::fromCents(20), units(123456789012345678),
                             units(std::numeric_limits<std::int64_t>::max()), units(-90000000000001)};
    for (const Money& m : amounts) {
        SCOPED_TRACE(m.toString().toStdString());
        // Each amount gets its own row, so the fourth in the list is in row 4, which the format
        // checks below rely on. The cells not given, due date and note, are left empty.
        const int row = vsfgLines.addCells({7, qs("Bolt"), Money::fromWhole(1), m, m});
        EXPECT_EQ(vsfgLines.value(row, ColPrice).money(), m);
        EXPECT_EQ(vsfgLines.text(row, ColPrice), m.toString());
        EXPECT_EQ(vsfgLines.value(row, ColID).integer(), 7);
    }
    // The text is the plain number; the column's format only changes what is shown.
    vsfgLines.setColFormat(ColPrice, qs("$#,###.##"));
    EXPECT_EQ(vsfgLines.text(4, ColPrice), qs("12345678901234.5678"));
    // Shown with two decimals the .5678 rounds to .57, while the text and the copied range keep
    // all four.
    EXPECT_EQ(vsfgLines.shownText(4, ColPrice), qs("$12,345,678,901,234.57"));
    EXPECT_EQ(vsfgLines.clipText(4, ColPrice, 4, ColAmount), qs("12345678901234.5678\t12345678901234.5678"));

    // A value is never read from text: a text cell "12" is no number.
    vsfgLines.setText(1, ColNote, qs("12"));
    EXPECT_EQ(vsfgLines.value(1, ColNote), Value(qs("12")));
    EXPECT_FALSE(vsfgLines.value(1, ColNote).number());
    // A value with text of its own keeps both.
    vsfgLines.setCell(1, ColAmount, Cell(Money::fromCents(12050), qs("121")));
    EXPECT_EQ(vsfgLines.text(1, ColAmount), qs("121"));
    EXPECT_EQ(vsfgLines.value(1, ColAmount).money(), Money::fromCents(12050));
}

TEST_F(GridValues, TypedTextIsReadOnceByTheColumnsKind)
{
    struct Case {
        const char* typed;
        Kind kind;
        std::optional<Value> value; // nothing: not such a value
    };
    // Blank text is a good answer, the empty value, and differs from text that is no value of that
    // kind, which gives nothing at all. Brackets make an amount negative, 0.00005 is half a unit
    // and rounds up to one, and February 30 is refused because there is no such day.
    const Case cases[] = {
        {"$1,234.50", Kind::Money, Value(Money::fromCents(123450))},
        {"(5.00)", Kind::Money, Value(Money::fromWhole(-5))},
        {" 0.00005 ", Kind::Money, Value(units(1))}, // rounded to ten-thousandths
        {"12 yd", Kind::Money, std::nullopt},
        {"   ", Kind::Money, Value()},
        {"42", Kind::Integer, Value(42)},
        {"4.5", Kind::Integer, std::nullopt},
        {"3/5/2026", Kind::Date, Value(QDate(2026, 3, 5))},
        {"2026-02-30", Kind::Date, std::nullopt},
        {"3/5/2026 9:30:00 AM", Kind::DateTime, Value(QDateTime(QDate(2026, 3, 5), QTime(9, 30)))},
        {" as typed ", Kind::Text, Value(qs(" as typed "))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Value::read(c.kind, qs(c.typed)), c.value);
    }
}

TEST_F(GridValues, AnEditedCellHoldsTheValueAndItsText)
{
    vsfgLines.addCells(priceLineColumns().cells(PriceLine{1, qs("Bolt"), Money::fromWhole(2), std::nullopt, {}, {}}));
    vsfgLines.setColFormat(ColPrice, qs("$#,###.##"));
    vsfgLines.setEditable(true);
    QSignalSpy after(&vsfgLines, &Grid::afterEdit);
    QTableView* view = vsfgLines.view();
    // Types into row 1 as a user would: open with F2, select the old text, type over it, press
    // Return. The assertion inside leaves only this helper when it fails, not the test.
    auto type = [&](int col, const QString& text) {
        view->setCurrentIndex(view->model()->index(0, col));
        QTest::keyClick(view, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : view->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    };

    type(ColPrice, qs("$1,234.50"));
    EXPECT_EQ(vsfgLines.value(1, ColPrice), Value(Money::fromCents(123450)));
    // The dollar sign, the comma and the last zero are gone from the text, since it is made from
    // the value and not from what was typed.
    EXPECT_EQ(vsfgLines.text(1, ColPrice), qs("1234.5"));
    EXPECT_EQ(vsfgLines.shownText(1, ColPrice), qs("$1,234.5"));
    ASSERT_EQ(after.count(), 1);

    // What is no such value stays as typed, with no value, for the handler to judge.
    type(ColDue, qs("soon"));
    EXPECT_TRUE(vsfgLines.value(1, ColDue).isNull());
    EXPECT_EQ(vsfgLines.text(1, ColDue), qs("soon"));
    type(ColDue, qs("4/1/2026"));
    EXPECT_EQ(vsfgLines.value(1, ColDue), Value(QDate(2026, 4, 1)));

    // The line read back from the values, worked out and written back.
    PriceLine line = priceLineColumns().read(vsfgLines, 1);
    EXPECT_EQ(line.Price, Money::fromCents(123450));
    line.Amount = Money::fromUnits(line.Price->units() * 2);
    // Writes the whole line, so the note is worked out anew along with it. The amount is twice
    // 1234.5, or 2469.
    priceLineColumns().write(vsfgLines, 1, line);
    EXPECT_EQ(vsfgLines.text(1, ColAmount), qs("2469"));
    EXPECT_EQ(vsfgLines.text(1, ColNote), qs("Bolt x 2"));

    // setText is the same entry as typing; the header keeps its text.
    vsfgLines.setText(1, ColQty, qs("2.5"));
    EXPECT_EQ(vsfgLines.value(1, ColQty), Value(Money::fromCents(250)));
    vsfgLines.setText(0, ColQty, qs("Yards"));
    EXPECT_EQ(vsfgLines.text(0, ColQty), qs("Yards"));
    // The quantity column holds money, yet its caption is kept as text and is not read as an
    // amount.
    EXPECT_EQ(vsfgLines.value(0, ColQty), Value(qs("Yards")));
}

TEST_F(GridValues, RecordsRoundTripThroughTheirRows)
{
    // The second line tries the gaps: a negative quantity, no price, a zero amount and no date.
    const QList<PriceLine> lines{
        {11, qs("Velvet"), units(125000), Money::fromCents(895), Money::fromCents(11188), QDate(2026, 4, 2)},
        {12, qs("Scrim"), units(-10000), std::nullopt, {}, {}},
    };
    vsfgLines.addRows(priceLineColumns().cells(lines));
    EXPECT_EQ(vsfgLines.rowCells(2), (QStringList{qs("12"), qs("Scrim"), qs("-1"), qs(""), qs("0"), qs(""), qs("Scrim x -1")}));
    EXPECT_TRUE(vsfgLines.value(2, ColPrice).isNull()) << "no price is an empty cell, not 0";
    EXPECT_TRUE(vsfgLines.value(2, ColDue).isNull());

    const QList<PriceLine> back = priceLineColumns().readAll(vsfgLines);
    ASSERT_EQ(back.size(), 2);
    EXPECT_TRUE(sameLine(back[0], lines[0]));
    EXPECT_TRUE(sameLine(back[1], lines[1]));

    // Values travel with their rows: moved, sorted, inserted, removed.
    vsfgLines.sort(ColQty, Qt::AscendingOrder);
    // Scrim's quantity of -1 sorts before Velvet's 12.5, and the ID comes along with it. After the
    // move it is row 2, its price still empty.
    EXPECT_EQ(vsfgLines.value(1, ColID).integer(), 12);
    vsfgLines.moveRow(1, 2);
    EXPECT_EQ(vsfgLines.value(2, ColPrice), Value());
    vsfgLines.insertRow(1, {qs("text only")});
    EXPECT_EQ(vsfgLines.value(2, ColAmount).money(), Money::fromCents(11188));
    // The ID column holds integers, but an inserted text stays a text value and is not read by the
    // column's kind.
    EXPECT_EQ(vsfgLines.value(1, ColID), Value(qs("text only")));
    vsfgLines.removeRow(1);
    vsfgLines.setCols(ColCount + 2);
    EXPECT_EQ(vsfgLines.value(1, ColDue).date(), QDate(2026, 4, 2));
    // Widening the grid keeps the values already in the row, and the new cells hold empty text.
    EXPECT_EQ(vsfgLines.value(1, ColCount + 1), Value(QString()));
}

TEST_F(GridValues, SortingComparesValuesAndACellOfAnotherKindMakesTheColumnText)
{
    vsfgLines.addCells({3, qs("c"), units(2), Value(), Value(), QDate(2026, 1, 5)});
    vsfgLines.addCells({1, qs("a"), units(1), Value(), Value(), QDate(2025, 12, 1)});
    vsfgLines.addCells({2, qs("b"), Value(), Value(), Value(), qs("2/1/2025")}); // a date typed as text
    vsfgLines.sort(ColQty, Qt::DescendingOrder);
    // The quantities are 0.0002 and 0.0001, which would look equal at two decimals.
    EXPECT_EQ(vsfgLines.rowCells(1).first(), qs("3")) << "ten-thousandths apart, by value";
    EXPECT_EQ(vsfgLines.rowCells(3).first(), qs("2")) << "empty last when descending";
    vsfgLines.sort(ColDue, Qt::AscendingOrder);
    // By date the order is 2/1/2025, 12/1/2025, 1/5/2026. As text it would run the other way, so
    // the cell typed as text took its place as a date.
    EXPECT_EQ(vsfgLines.value(1, ColID).integer(), 2);
    EXPECT_EQ(vsfgLines.value(3, ColID).integer(), 3);

    // A number among dates: the column compares as text (it once read a
    // missing date for the number).
    vsfgLines.setCell(1, ColNote, Cell(qs("12")));
    vsfgLines.setCell(2, ColNote, Cell(qs("1/5/2015")));
    vsfgLines.setCell(3, ColNote, Cell(qs("2/1/2014")));
    vsfgLines.sort(ColNote, Qt::AscendingOrder);
    // The slash comes before the digit 2, so 1/5/2015 stands ahead of 12. By date the 2014 cell
    // would have come before the 2015 one.
    EXPECT_EQ(vsfgLines.text(1, ColNote), qs("1/5/2015"));
    EXPECT_EQ(vsfgLines.text(2, ColNote), qs("12"));
    EXPECT_EQ(vsfgLines.text(3, ColNote), qs("2/1/2014"));
}

TEST_F(GridValues, SubtotalsSumTheValuesExactly)
{
    // A large amount and many ten-thousandths: a binary double loses these.
    vsfgLines.addCells({1, qs("Bolt"), units(1), Money::fromWhole(900000000000), units(9000000000000000)});
    for (int i = 0; i < 999; ++i)
        vsfgLines.addCells({1, qs("Bolt"), units(1), Value(), units(1)});
    vsfgLines.addCells({2, qs("Crepe"), 3, qs("12"), Value()}); // an Integer sums as whole money

    grid::SubtotalRule rule;
    rule.groupCol = ColItem;
    rule.sumCols = {ColQty, ColPrice, ColAmount};
    rule.copyCols = {ColID};
    vsfgLines.subtotal(rule);
    ASSERT_TRUE(vsfgLines.isSummaryRow(1));
    // A thousand lines of one unit each make 1000 units, or 0.1 exactly.
    EXPECT_EQ(vsfgLines.value(1, ColQty), Value(units(1000)));
    EXPECT_EQ(vsfgLines.value(1, ColPrice), Value(Money::fromWhole(900000000000)));
    EXPECT_EQ(vsfgLines.value(1, ColAmount), Value(units(9000000000000999)));
    // The value ends in .0999 and the summary's text shows two decimals, so it reads .10 while the
    // cell keeps the exact sum.
    EXPECT_EQ(vsfgLines.text(1, ColAmount), qs("900000000000.10"));
    EXPECT_EQ(vsfgLines.value(1, ColID), Value(1)) << "copied cells keep their values";

    // Crepe has a single line, so its summary is the last row but one.
    const int crepe = vsfgLines.rows() - 2;
    ASSERT_TRUE(vsfgLines.isSummaryRow(crepe));
    EXPECT_EQ(vsfgLines.value(crepe, ColQty), Value(Money::fromWhole(3)));
    EXPECT_EQ(vsfgLines.text(crepe, ColPrice), qs("0.00")) << "text is not summed";

    // A thousand Bolt lines and one Crepe line; the two summary rows are passed over.
    EXPECT_EQ(priceLineColumns().readAll(vsfgLines).size(), 1001) << "summary lines are no records";
}

} // namespace grid_values_test
