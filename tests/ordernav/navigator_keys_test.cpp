// The sales order navigator answers Enter as the clerk means it: typed in
// a criterion it runs Find, pressed on a row of the list it opens that
// order (as a double-click does) and leaves the list as it was. The window
// opens in its first criterion, the customer.
#include "OrderNavFixture.h"
#include "ordernav/frmOrderNavigator.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ListBox.h"
#include "shell/PermissionNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using ordernav::frmOrderNavigator;

namespace {

class NavigatorKeys : public OrderNavTest {
protected:
    void SetUp() override
    {
        OrderNavTest::SetUp();
        if (HasFatalFailure())
            return;
        signIn(clerkPermissions() << QString::fromLatin1(perm::OrderEntry));
        first = order(u"ACME"_s, u"Ł-100"_s, u"Open"_s, QDate(2026, 3, 1));
        second = order(u"Brill"_s, u"Ω-200"_s, u"Open"_s, QDate(2026, 3, 2));
        n = openNavigator();
        ASSERT_NE(n, nullptr);
    }

    frmOrderNavigator* n = nullptr;
    int first = 0, second = 0;
};

TEST_F(NavigatorKeys, OpensInTheCustomerAndEnterInEveryCriterionRunsFind)
{
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), n->cmbCustomer)
        << (QApplication::focusWidget() ? (QApplication::focusWidget()->metaObject()->className() + u" in "_s + QApplication::focusWidget()->parentWidget()->objectName()).toStdString() : "none");
    // What the clerk types lands in the customer box at once.
    QTest::keyClicks(QApplication::focusWidget(), u"Br"_s);
    EXPECT_EQ(ui::chosenText(n->cmbCustomer), u"Brill"_s);
    n->cmbCustomer->chooseIndex(-1);

    QWidget* const criteria[] = {n->cmbCustomer,  n->chkOrderDate, n->dtStartDate,  n->dtEndDate,
                                 n->txtOrderNumber, n->txtID,      n->cmbState,     n->cmbSalesRep,
                                 n->cmbLocation,  n->cmbOrderType, n->cmbStatus,    n->chkPickTicket,
                                 n->chkShowPaid};
    for (QWidget* box : criteria) {
        SCOPED_TRACE(box->objectName().toStdString());
        n->btnClear_Click();
        ASSERT_TRUE(listed(n).isEmpty());
        box->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(listed(n), (QList<int>{first, second})) << "Enter ran Find";
    }
}

TEST_F(NavigatorKeys, EnterOnARowOpensThatOrderAndKeepsTheListAsDoubleClickDoes)
{
    RecordingOpeners openers;
    n->btnFind_Click();
    const int row = rowOf(n, second);
    ASSERT_GE(row, 0);
    n->vsfgOrders->setCurrentCell(row, 0);
    QTableView* list = n->vsfgOrders->view();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(openers.calls, (QStringList{u"openOrder %1"_s.arg(second), u"openOrder %1"_s.arg(second)}));
    EXPECT_EQ(n->vsfgOrders->row(), row) << "the selection stays";
    EXPECT_TRUE(n->vsfgOrders->isRowSelected(row));
    EXPECT_EQ(listed(n), (QList<int>{first, second})) << "Find did not run again";

    // The double-click takes the same way.
    openers.calls.clear();
    const int other = rowOf(n, first);
    const QRect cell = list->visualRect(list->model()->index(n->vsfgOrders->model()->toView(other), 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(openers.calls, QStringList{u"openOrder %1"_s.arg(first)});

    // On the list with no row (before a search) Enter is still Find's.
    openers.calls.clear();
    n->btnClear_Click();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(openers.calls.isEmpty());
    EXPECT_EQ(listed(n), (QList<int>{first, second}));
}

} // namespace
