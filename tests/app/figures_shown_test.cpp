// Every figure of every list the menu's windows show reads as its kind:
// money with its cents ("$24.00", "$1,406.80"), a percent as a percent
// ("7%"), a weight with two decimals ("188.00", "2.95"), a quantity as its
// number. The kind of each column is the one the
// window gives it (its display format); the lists are filled as the clerk
// fills them (Find, then the first row of each list), and each figure column
// is shown a value with no, one and two decimals as well.
#include "CapturedPrints.h"
#include "ProgramScreen.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/NumberBox.h"
#include "receivables/frmInvoiceNavigator.h"
#include "platform/ui/Form.h"
#include "platform/ui/Workspace.h"
#include "shell/MenuCommands.h"
#include "shell/MenuTree.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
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

enum class Figure { None, Money, Percent, Quantity, Weight };

const char* named(Figure f)
{
    switch (f) {
    case Figure::Money:
        return "money";
    case Figure::Percent:
        return "percent";
    case Figure::Quantity:
        return "quantity";
    case Figure::Weight:
        return "weight";
    case Figure::None:
        break;
    }
    return "no figure";
}

// A column's kind as the window made it: its display format says money,
// percent or a weight (a number always shown with two decimals); a column
// of numbers with fractions that is none of them is a quantity.
Figure figureOf(const grid::Grid* g, int col)
{
    const QString pattern = g->colFormat(col);
    if (pattern.contains(u'$'))
        return Figure::Money;
    if (pattern.contains(u'%'))
        return Figure::Percent;
    if (pattern.endsWith(u".00"_s))
        return Figure::Weight;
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
    static const QRegularExpression weight(uR"(Weight)"_s);
    if (percent.match(header).hasMatch())
        return Figure::Percent;
    if (weight.match(header).hasMatch())
        return Figure::Weight;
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
    const char* weight;
};
const Probe Probes[] = {
    {Money::fromWhole(24), "$24.00", "24%", "24", "24.00"},
    {Money::fromCents(140680), "$1,406.80", "1406.8%", "1406.8", "1,406.80"},
    {Money::fromCents(1234), "$12.34", "12.34%", "12.34", "12.34"},
    {Money::fromCents(750), "$7.50", "7.5%", "7.5", "7.50"},
    {Money(), "$0.00", "0%", "0", "0.00"},
};

// A weight as every list and box shows it: two decimals, thousands grouped.
const QRegularExpression WeightShown(uR"(^-?\d{1,3}(,\d{3})*\.\d\d$)"_s);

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
    case Figure::Weight:
        return WeightShown.match(shown).hasMatch();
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
    case Figure::Weight:
        return QString::fromLatin1(p.weight);
    default:
        return QString::fromLatin1(p.quantity);
    }
}

struct Seen {
    int columns = 0;
    int money = 0;
    int percent = 0;
    int quantity = 0;
    int weight = 0;
    int figuresRead = 0;
};

// A text no figure of any kind is shown as: a flag as the database holds it
// ("True"), a date with its month or day padded ("02/03/2024"), an address
// with a part left empty ("Heritage St, , Atlanta"). Empty when it is none.
std::string foreignForm(const QString& shown)
{
    static const QRegularExpression flag(uR"(^(True|False)$)"_s);
    static const QRegularExpression paddedDate(uR"(\b(0\d/\d{1,2}|\d{1,2}/0\d)/\d{4}\b)"_s);
    static const QRegularExpression emptyPart(uR"(,\s*,)"_s);
    if (flag.match(shown).hasMatch())
        return "a flag not shown Yes or No";
    if (paddedDate.match(shown).hasMatch())
        return "a date not in the short form";
    if (emptyPart.match(shown).hasMatch())
        return "an address with an empty part";
    return {};
}

// A date the list holds, shown in the one short form, with its time of day when it has one.
bool looksLikeDate(const QString& shown)
{
    static const QRegularExpression date(uR"(^\d{1,2}/\d{1,2}/\d{4}( \d{1,2}:\d\d:\d\d [AP]M)?$)"_s);
    return date.match(shown).hasMatch();
}

// Every column shown is wide enough for its heading and the cells in sight.
void checkWhole(const grid::Grid* g)
{
    if (!g->isVisible())
        return;
    const QTableView* view = g->view();
    const QHeaderView* header = view->horizontalHeader();
    const int line = view->showGrid() ? 1 : 0;
    for (int col = 0; col < g->cols(); ++col) {
        if (view->isColumnHidden(col) || view->columnWidth(col) == 0)
            continue;
        int wanted = header->isHidden() ? 0 : header->sectionSizeHint(col);
        const int first = view->rowAt(0);
        for (int v = std::max(first, 0); first >= 0 && v < view->model()->rowCount()
                                         && view->rowViewportPosition(v) < view->viewport()->height();
             ++v)
            if (!view->isRowHidden(v))
                wanted = std::max(wanted, view->sizeHintForIndex(view->model()->index(v, col)).width() + line);
        EXPECT_GE(view->columnWidth(col), wanted)
            << g->objectName().toStdString() << " column " << col << " \""
            << (g->fixedRows() > 0 ? g->text(0, col).toStdString() : std::string()) << "\" is cut";
    }
}

void checkList(grid::Grid* g, Seen& seen)
{
    SCOPED_TRACE(g->objectName().toStdString());
    if (g->cols() == 0)
        return;
    checkWhole(g);
    for (int row = g->fixedRows(); row < std::min(g->rows(), g->fixedRows() + 40); ++row)
        for (int col = 0; col < g->cols(); ++col) {
            const QString shown = g->shownText(row, col);
            if (shown.isEmpty())
                continue;
            EXPECT_EQ(foreignForm(shown), std::string()) << "row " << row << " column " << col << ": " << shown.toStdString();
            const grid::Value::Kind kind = g->value(row, col).kind();
            if (kind == grid::Value::Kind::Date || kind == grid::Value::Kind::DateTime) {
                EXPECT_TRUE(looksLikeDate(shown)) << "row " << row << " column " << col << ": " << shown.toStdString();
            }
        }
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
        (figure == Figure::Money     ? seen.money
         : figure == Figure::Percent ? seen.percent
         : figure == Figure::Weight  ? seen.weight
                                     : seen.quantity)++;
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

// Every box of a window shows its figure or text as its kind is shown
// everywhere: a number box by its field's kind (money "$50,000.00", yards
// "188,175"), a weight (by its field or its name) with two decimals, shown
// the probes as well; and no box or caption a flag, a padded date or an
// address with an empty part.
void checkBoxes(ui::Form* form, int& boxesRead, int& weightBoxes)
{
    for (ui::NumberBox* box : form->findChildren<ui::NumberBox*>()) {
        const bool weight = box->objectName().contains(u"Weight"_s)
                            || (box->field() && box->field()->limit.figure == format::Figure::Weight);
        if (!weight || !box->isVisibleTo(form) || box->hasFocus())
            continue;
        SCOPED_TRACE(box->objectName().toStdString());
        ++weightBoxes;
        if (box->number()) {
            EXPECT_TRUE(WeightShown.match(box->shownText()).hasMatch()) << box->shownText().toStdString();
        }
        const QString was = box->text();
        for (const Probe& p : Probes) {
            box->setText(p.value.toString());
            EXPECT_EQ(box->shownText(), QString::fromLatin1(p.weight)) << "as a weight";
        }
        box->setText(was);
    }
    static const QRegularExpression money(uR"(^\(?\$\d{1,3}(,\d{3})*\.\d\d\)?$)"_s);
    static const QRegularExpression quantity(uR"(^-?\d{1,3}(,\d{3})*(\.\d+)?$)"_s);
    for (ui::NumberBox* box : form->findChildren<ui::NumberBox*>()) {
        if (!box->isVisibleTo(form) || box->hasFocus() || !box->field() || !box->number())
            continue;
        SCOPED_TRACE(box->objectName().toStdString());
        ++boxesRead;
        const format::Limit& limit = box->field()->limit;
        if (limit.figure == format::Figure::Money) {
            EXPECT_TRUE(money.match(box->shownText()).hasMatch()) << box->shownText().toStdString() << " as money";
        } else if (limit.figure == format::Figure::Quantity && !limit.whole) {
            EXPECT_TRUE(quantity.match(box->shownText()).hasMatch()) << box->shownText().toStdString() << " as yards";
        }
    }
    for (const QLineEdit* box : form->findChildren<QLineEdit*>())
        if (box->isVisibleTo(form)) {
            const auto* number = qobject_cast<const ui::NumberBox*>(box);
            const QString shown = number ? number->shownText() : box->text();
            EXPECT_EQ(foreignForm(shown), std::string()) << box->objectName().toStdString() << ": " << shown.toStdString();
        }
    for (const QLabel* label : form->findChildren<QLabel*>())
        if (label->isVisibleTo(form)) {
            EXPECT_EQ(foreignForm(label->text()), std::string())
                << label->objectName().toStdString() << ": " << label->text().toStdString();
        }
}

TEST_F(FiguresShown, EveryFigureOfEveryListTheMenuOpensShowsAsItsKind)
{
    AnswerEveryBox answers;
    Seen seen;
    QStringList lists;
    int boxesRead = 0;
    int weightBoxes = 0;
    forEachMenuWindow([&](ui::Form& shown) {
        ui::Form* form = &shown;
        // A record in the editors: the longest name of each name box.
        for (ui::ComboBox* names : form->findChildren<ui::ComboBox*>())
            if (names->isEditable() && names->isVisibleTo(form) && names->isEnabled() && names->count() > 0) {
                names->chooseIndex(names->count() - 1);
                QApplication::processEvents();
                break;
            }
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
        checkBoxes(form, boxesRead, weightBoxes);
        for (grid::Grid* g : form->findChildren<grid::Grid*>()) {
            lists << form->objectName() + u"."_s + g->objectName();
            checkList(g, seen);
        }
    });
    EXPECT_GE(boxesRead, 12) << "figures the editors showed in their boxes";
    // The walk reached the lists: the navigators' and the documents' grids.
    EXPECT_GE(lists.size(), 20) << lists.join(u", "_s).toStdString();
    EXPECT_GE(seen.money, 30);
    EXPECT_GE(seen.percent, 2);
    EXPECT_GE(seen.quantity, 10);
    EXPECT_GE(seen.weight, 12) << "weight columns the walk read";
    EXPECT_GE(weightBoxes, 5) << "weight boxes the walk read";
    EXPECT_GE(seen.figuresRead, 200) << "figures the generated business put in the lists";
}

// A window opened again where it was left (its remembered size) shows
// every column of its lists whole, after a Find and after its rows change.
TEST_F(FiguresShown, ListsOpenedAgainAtTheirRememberedSizeShowTheirColumnsWhole)
{
    AnswerEveryBox answers;
    for (const QString& item : {u"ShipmentNavigator"_s, u"mnuRollNavigator"_s, u"InvoiceNavigator"_s,
                                u"OrderNavigator"_s, u"ItemEntry"_s, u"AdjustInventory"_s}) {
        SCOPED_TRACE(item.toStdString());
        for (int opening = 0; opening < 2; ++opening) {
            SCOPED_TRACE(opening);
            shell::chooseMenuItem(item);
            QApplication::processEvents();
            QMdiSubWindow* sub = mdi().workspace()->currentSubWindow();
            ASSERT_NE(sub, nullptr);
            auto* form = qobject_cast<ui::Form*>(sub->widget());
            ASSERT_NE(form, nullptr);
            for (const QString& find : {u"btnFind"_s, u"btnSearch"_s})
                if (QAbstractButton* b = shownButton(form, find))
                    b->click();
            // A count lists its location's items once the location is chosen.
            if (auto* location = form->findChild<ui::ComboBox*>(u"cmbLocation"_s); location && item == u"AdjustInventory"_s)
                location->chooseIndex(0);
            for (grid::Grid* g : form->findChildren<grid::Grid*>())
                if (g->rows() > g->fixedRows() && g->cols() > 0)
                    g->setCurrentCell(g->fixedRows(), 0);
            QApplication::processEvents();
            for (const grid::Grid* g : form->findChildren<grid::Grid*>())
                checkWhole(g);
            // First opened, a window whose list is its work shows the list's
            // columns whole, as far as the workspace has the room (an
            // editor's list scrolls beside its record).
            const int room = mdi().workspace()->viewport()->width();
            for (const grid::Grid* g : form->findChildren<grid::Grid*>()) {
                if (opening > 0 || item == u"ItemEntry"_s || !g->isVisible() || sub->width() >= room)
                    continue;
                EXPECT_LE(g->view()->horizontalHeader()->length(), g->view()->viewport()->width())
                    << g->objectName().toStdString() << " shows part of its columns";
            }
            // Reopened a little narrower than the columns need: the lists are still fitted.
            if (opening == 0)
                sub->resize(sub->width() * 3 / 4, sub->height());
            ui::Workspace::closeAll();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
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
        ASSERT_EQ(f->vsfgInvoices->shownText(row, col::Printed), u"No"_s);
        w.print();
        QApplication::processEvents();
        ASSERT_EQ(db::scalar(conn(), u"SELECT Printed FROM Invoice WHERE ID = ?"_s, {invoice}).toInt(), 1)
            << answers.texts.join(u" | "_s).toStdString() << " focus "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        EXPECT_EQ(f->vsfgInvoices->shownText(row, col::Printed), u"Yes"_s) << "the row follows the print";
        EXPECT_EQ(f->vsfgInvoices->value(row, col::ID).integer(), invoice) << "in its place";
        EXPECT_EQ(f->vsfgInvoices->text(row, col::Customer), customer);
        EXPECT_EQ(f->vsfgInvoices->shownText(row + 1, col::Printed), u"No"_s) << "the next is not printed";
        ++row;
    }
    EXPECT_EQ(prints.jobs().size(), 1u) << "Ctrl+P printed, the preview did not";
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u" | "_s).toStdString();
}

} // namespace
