// Every figure of every list the menu's windows show reads as its kind:
// money with its cents ("$24.00", "$1,406.80"), a percent as a percent
// ("7%"), a quantity as its number. The kind of each column is the one the
// window gives it (its display format); the lists are filled as the clerk
// fills them (Find, then the first row of each list), and each figure column
// is shown a value with no, one and two decimals as well.
#include "CapturedPrints.h"
#include "ProgramScreen.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "receivables/frmInvoiceNavigator.h"
#include "platform/ui/Form.h"
#include "platform/ui/Workspace.h"
#include "shell/MenuCommands.h"
#include "shell/MenuTree.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

class FiguresShown : public ProgramScreen {};

enum class Figure { None, Money, Percent, Quantity };

const char* named(Figure f)
{
    switch (f) {
    case Figure::Money:
        return "money";
    case Figure::Percent:
        return "percent";
    case Figure::Quantity:
        return "quantity";
    case Figure::None:
        break;
    }
    return "no figure";
}

// A column's kind as the window made it: its display format says money or
// percent; a column of numbers with fractions that is neither is a quantity.
Figure figureOf(const grid::Grid* g, int col)
{
    const QString pattern = g->colFormat(col);
    if (pattern.contains(u'$'))
        return Figure::Money;
    if (pattern.contains(u'%'))
        return Figure::Percent;
    if (g->colKind(col) == grid::Value::Kind::Money)
        return Figure::Quantity;
    for (int row = g->fixedRows(); row < std::min(g->rows(), g->fixedRows() + 40); ++row)
        if (g->value(row, col).kind() == grid::Value::Kind::Money)
            return Figure::Quantity;
    return Figure::None;
}

// What a header says its column holds, whatever the window made of it.
Figure namedBy(const QString& header)
{
    static const QRegularExpression money(uR"(^(Subtotal|Total|Freight|Misc\.|Paid|Balance)$|Price|Cost|Amount)"_s);
    static const QRegularExpression percent(uR"(^(Tax|Discount)$|%)"_s);
    if (percent.match(header).hasMatch())
        return Figure::Percent;
    if (money.match(header).hasMatch())
        return Figure::Money;
    return Figure::None;
}

// Each figure as each kind shows it, by no, one and two decimals.
struct Probe {
    Money value;
    const char* money;
    const char* percent;
    const char* quantity;
};
const Probe Probes[] = {
    {Money::fromWhole(24), "$24.00", "24%", "24"},
    {Money::fromCents(140680), "$1,406.80", "1406.8%", "1406.8"},
    {Money::fromCents(1234), "$12.34", "12.34%", "12.34"},
    {Money::fromCents(750), "$7.50", "7.5%", "7.5"},
    {Money(), "$0.00", "0%", "0"},
};

// What a shown figure of a kind looks like, for the figures the lists hold.
bool looksLike(Figure f, const QString& shown)
{
    static const QRegularExpression money(uR"(^-?\$\d{1,3}(,\d{3})*\.\d\d$)"_s);
    static const QRegularExpression percent(uR"(^-?\d+(\.\d+)?%$)"_s);
    static const QRegularExpression quantity(uR"(^-?\d{1,3}(,?\d{3})*(\.\d+)?$)"_s);
    switch (f) {
    case Figure::Money:
        return money.match(shown).hasMatch();
    case Figure::Percent:
        return percent.match(shown).hasMatch();
    case Figure::Quantity:
        return quantity.match(shown).hasMatch();
    case Figure::None:
        break;
    }
    return true;
}

QString expected(Figure f, const Probe& p)
{
    switch (f) {
    case Figure::Money:
        return QString::fromLatin1(p.money);
    case Figure::Percent:
        return QString::fromLatin1(p.percent);
    default:
        return QString::fromLatin1(p.quantity);
    }
}

struct Seen {
    int columns = 0;
    int money = 0;
    int percent = 0;
    int quantity = 0;
    int figuresRead = 0;
};

void checkList(grid::Grid* g, Seen& seen)
{
    SCOPED_TRACE(g->objectName().toStdString());
    if (g->cols() == 0)
        return;
    // Figures shown as the window shows them, then the probes in a row of its own.
    const int firstData = g->fixedRows();
    const int lastRead = std::min(g->rows(), firstData + 40);
    while (g->rows() <= firstData)
        g->addRow(QStringList(g->cols(), QString()));
    const int probeRow = firstData;
    for (int col = 0; col < g->cols(); ++col) {
        const QString header = firstData > 0 ? g->text(0, col) : QString();
        SCOPED_TRACE(("column " + QString::number(col) + " \"" + header + "\"").toStdString());
        ++seen.columns;
        const Figure figure = figureOf(g, col);
        if (const Figure said = namedBy(header); said != Figure::None) {
            EXPECT_EQ(named(figure), std::string(named(said))) << "the header names its kind";
        }
        if (figure == Figure::None)
            continue;
        (figure == Figure::Money ? seen.money : figure == Figure::Percent ? seen.percent : seen.quantity)++;
        for (int row = firstData; row < lastRead; ++row) {
            if (g->isSummaryRow(row) && figure == Figure::Quantity)
                continue;
            const grid::Value v = g->value(row, col);
            if (v.kind() != grid::Value::Kind::Money)
                continue;
            ++seen.figuresRead;
            EXPECT_TRUE(looksLike(figure, g->shownText(row, col)))
                << "row " << row << ": " << g->shownText(row, col).toStdString() << " as " << named(figure);
        }
        for (const Probe& p : Probes) {
            g->setCell(probeRow, col, grid::Cell(p.value));
            QString shown = g->shownText(probeRow, col);
            // A quantity may group its thousands.
            if (figure == Figure::Quantity)
                shown.remove(u',');
            EXPECT_EQ(shown, expected(figure, p)) << named(figure);
        }
    }
}

QAbstractButton* shownButton(ui::Form* form, const QString& name)
{
    auto* b = form->findChild<QAbstractButton*>(name);
    return b && b->isVisibleTo(form) && b->isEnabled() ? b : nullptr;
}

TEST_F(FiguresShown, EveryFigureOfEveryListTheMenuOpensShowsAsItsKind)
{
    AnswerEveryBox answers;
    Seen seen;
    QStringList lists;
    forEachMenuWindow([&](ui::Form& shown) {
        ui::Form* form = &shown;
        // The lists filled as the clerk fills them: a search, then the first
        // row of each list, which fills the lists that follow it.
        for (const QString& find : {u"btnFind"_s, u"btnSearch"_s})
            if (QAbstractButton* b = shownButton(form, find))
                b->click();
        const QList<grid::Grid*> grids = form->findChildren<grid::Grid*>();
        for (grid::Grid* g : grids)
            if (g->rows() > g->fixedRows() && g->cols() > 0)
                g->setCurrentCell(g->fixedRows(), 0);
        QApplication::processEvents();
        for (grid::Grid* g : form->findChildren<grid::Grid*>()) {
            lists << form->objectName() + u"."_s + g->objectName();
            checkList(g, seen);
        }
    });
    // The walk reached the lists: the navigators' and the documents' grids.
    EXPECT_GE(lists.size(), 20) << lists.join(u", "_s).toStdString();
    EXPECT_GE(seen.money, 30);
    EXPECT_GE(seen.percent, 2);
    EXPECT_GE(seen.quantity, 10);
    EXPECT_GE(seen.figuresRead, 200) << "figures the generated business put in the lists";
}

// Printing or showing an invoice marks it printed, and the navigator's row
// says so at once, as it follows a save: no Find, no F5. Ctrl+P prints.
TEST_F(FiguresShown, AnInvoicePrintedFromTheNavigatorShowsPrintedAtOnce)
{
    using receivables::frmInvoiceNavigator;
    namespace col = receivables::invoicenavcol;
    AnswerEveryBox answers;
    CapturedPrints prints;
    db::exec(conn(), u"UPDATE Invoice SET Printed = 0"_s);
    shell::chooseMenuItem(u"InvoiceNavigator"_s);
    auto* f = ui::Workspace::find<frmInvoiceNavigator>();
    ASSERT_NE(f, nullptr);
    f->btnFind_Click();
    ASSERT_GE(f->vsfgInvoices->rows(), 3) << "the generated business has invoices";

    struct Way {
        const char* name;
        std::function<void()> print;
    };
    const Way ways[] = {
        {"Ctrl+P", [&] { QTest::keyClick(f->vsfgInvoices->view(), Qt::Key_P, Qt::ControlModifier); }},
        {"Preview Invoice", [&] { f->btnPreviewInvoice->click(); }},
    };
    int row = f->vsfgInvoices->fixedRows();
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        f->vsfgInvoices->setCurrentCell(row, col::Customer);
        f->vsfgInvoices->view()->setFocus();
        const qint64 invoice = f->vsfgInvoices->value(row, col::ID).integer().value_or(0);
        const QString customer = f->vsfgInvoices->text(row, col::Customer);
        ASSERT_EQ(f->vsfgInvoices->shownText(row, col::Printed), u"0"_s);
        w.print();
        QApplication::processEvents();
        ASSERT_EQ(db::scalar(conn(), u"SELECT Printed FROM Invoice WHERE ID = ?"_s, {invoice}).toInt(), 1)
            << answers.texts.join(u" | "_s).toStdString() << " focus "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        EXPECT_EQ(f->vsfgInvoices->shownText(row, col::Printed), u"1"_s) << "the row follows the print";
        EXPECT_EQ(f->vsfgInvoices->value(row, col::ID).integer(), invoice) << "in its place";
        EXPECT_EQ(f->vsfgInvoices->text(row, col::Customer), customer);
        EXPECT_EQ(f->vsfgInvoices->shownText(row + 1, col::Printed), u"0"_s) << "the next is not printed";
        ++row;
    }
    EXPECT_EQ(prints.jobs().size(), 1u) << "Ctrl+P printed, the preview did not";
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u" | "_s).toStdString();
}

} // namespace
