// Every navigator as a clerk works it by keyboard, with the generated
// business loaded: a Find that returns rows leaves the first row current
// (the lists that follow the row show its lines), Enter on it opens its
// record in a window that has the keyboard at once, and Escape and Ctrl+W
// close that window without a click or a Tab first.
#include "CapturedPrints.h"
#include "ProgramScreen.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

class NavigatorKeys : public ProgramScreen {};

ui::Form* formInFront(shell::MDI& mdi)
{
    QMdiSubWindow* sub = mdi.workspace()->currentSubWindow();
    return sub ? qobject_cast<ui::Form*>(sub->widget()) : nullptr;
}

// Whether the keyboard is in `form`: on it or on one of its controls. The
// window manager (when there is one) activates in its own time.
bool keyboardIn(const ui::Form* form)
{
    const auto in = [form] {
        const QWidget* focus = QApplication::focusWidget();
        return focus && (focus == form || form->isAncestorOf(focus));
    };
    return QTest::qWaitFor(in, 3000);
}

// Opens the list's current row as the clerk does (Enter on the list) and
// answers the window that came to the front for it.
QPointer<ui::Form> openByEnter(shell::MDI& mdi, grid::Grid* list)
{
    list->view()->setFocus();
    QTest::keyClick(list->view(), Qt::Key_Return);
    QApplication::processEvents();
    return formInFront(mdi);
}

TEST_F(NavigatorKeys, AFindMakesTheFirstRowCurrentAndTheWindowItOpensTakesTheKeyboard)
{
    AnswerEveryBox answers;
    shell::AppState.CurrentUserAccessDate = shell::defaultAccessDate();
    struct Case {
        const char* menuItem;
        const char* search; // the button that runs the search
        const char* list;
        const char* lines;  // the list that follows the row ("" for none that always holds rows)
        bool opens;         // Enter on a row opens its record
    };
    const Case cases[] = {
        {"OrderNavigator", "btnFind", "vsfgOrders", "vsfgItems", true},
        {"ReqNav", "btnFind", "vsfgOrders", "", false},
        {"ShipmentNavigator", "btnFind", "vsfgShipments", "vsfgItems", true},
        {"PurhcaseOrderNavigator", "btnFind", "vsfgOrders", "vsfgItems", true},
        {"InvoiceNavigator", "btnFind", "vsfgInvoices", "", false},
        {"ItemNavigator", "btnFind", "vsfgItems", "", true},
        {"mnuRollNavigator", "btnSearch", "vsfgItems", "", false},
        {"ItemHistoryNavigator", "btnFind", "vsfgItems", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menuItem);
        shell::chooseMenuItem(QString::fromLatin1(c.menuItem));
        QPointer<ui::Form> navigator = formInFront(mdi());
        ASSERT_TRUE(navigator);
        auto* search = navigator->findChild<QAbstractButton*>(QString::fromLatin1(c.search));
        auto* list = navigator->findChild<grid::Grid*>(QString::fromLatin1(c.list));
        ASSERT_TRUE(search && list);
        search->click();
        ASSERT_GT(list->rows(), list->fixedRows()) << "the business has rows to find";
        EXPECT_EQ(list->row(), list->fixedRows()) << "the first row is current";
        EXPECT_TRUE(list->isRowSelected(list->fixedRows()));
        if (*c.lines) {
            const auto* lines = navigator->findChild<grid::Grid*>(QString::fromLatin1(c.lines));
            ASSERT_TRUE(lines);
            EXPECT_GT(lines->rows(), lines->fixedRows()) << "the first row's lines are shown";
        }
        if (c.opens) {
            // Escape, then Ctrl+W, each in a window just opened.
            for (const QKeySequence& closing : {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)}) {
                SCOPED_TRACE(closing.toString().toStdString());
                QPointer<ui::Form> opened = openByEnter(mdi(), list);
                ASSERT_TRUE(opened && opened != navigator) << "Enter opened the row";
                ASSERT_TRUE(keyboardIn(opened)) << "the keyboard is in " << opened->objectName().toStdString();
                QTest::keySequence(QApplication::focusWidget(), closing);
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_TRUE(opened.isNull()) << "the key closed it";
                EXPECT_EQ(formInFront(mdi()), navigator.data());
            }
        }
        ui::Workspace::closeAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u" | "_s).toStdString();
}

// The invoice printed by its key is the invoice a one-row Find found.
TEST_F(NavigatorKeys, CtrlPPrintsTheInvoiceAOneRowFindFound)
{
    AnswerEveryBox answers;
    shell::AppState.CurrentUserAccessDate = shell::defaultAccessDate();
    shell::chooseMenuItem(u"InvoiceNavigator"_s);
    QPointer<ui::Form> navigator = formInFront(mdi());
    ASSERT_TRUE(navigator);
    auto* invoices = navigator->findChild<ui::ComboBox*>(u"cmbInvoice"_s);
    ASSERT_TRUE(invoices && invoices->count() > 0);
    invoices->chooseIndex(0);
    navigator->findChild<QAbstractButton*>(u"btnFind"_s)->click();
    auto* list = navigator->findChild<grid::Grid*>(u"vsfgInvoices"_s);
    ASSERT_EQ(list->rows(), 2) << "one invoice found";
    CapturedPrints printer;
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Print);
    ASSERT_EQ(printer.jobs().size(), 1u);
    EXPECT_EQ(printer.jobs().front().name, u"Invoice "_s + invoices->chosenKey().toString());
    EXPECT_FALSE(answers.texts.contains(u"You must select an Invoice."_s)) << answers.texts.join(u" | "_s).toStdString();
}

} // namespace
