// The Receive Payment window as a receivables clerk works in it on a screen
// of 1600 x 1000: the generated customer with the most open invoices, a
// payment spread over up to three of them. The picture is left in the test output
// folder (screens/) for review.
#include "FieldFit.h"
#include "ProgramScreen.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FieldWidths.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "receivables/frmReceivePayment2.h"
#include "shell/MenuCommands.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableView>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace receivables;
using namespace Qt::StringLiterals;

namespace {

class ReceivePaymentScreen : public ProgramScreen {};

TEST_F(ReceivePaymentScreen, APaymentAppliedToSeveralInvoices)
{
    const QString customer =
        db::scalar(conn(), u"SELECT Customer FROM Invoice WHERE ABS(Total - Paid) > 0.001 GROUP BY Customer "
                           "ORDER BY COUNT(*) DESC, Customer LIMIT 1"_s)
            .toString();
    ASSERT_FALSE(customer.isEmpty());

    shell::chooseMenuItem(u"ReceivePayment"_s);
    auto* f = ui::Workspace::find<frmReceivePayment2>();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->cmbCustomer->choose(customer));
    // Up to three of its invoices paid, the others left open below them.
    const int applied = std::min(3, f->vsfgInvoices->rows() - 1);
    ASSERT_GE(applied, 2) << "two open invoices at least";
    Money three;
    for (int row = 1; row <= applied; ++row)
        three += f->vsfgInvoices->value(row, receiptcol::AmountDue).money().value_or(Money());
    f->txtPaymentAmount->setText(three.toString());
    ASSERT_TRUE(f->cmbPaymentMethod->choose(u"Check"_s));
    f->txtCheckNumber->setText(u"104417"_s);
    f->txtMemo->setText(u"Spring statement"_s);
    for (int row = 1; row <= applied; ++row) {
        f->vsfgInvoices->setChecked(row, receiptcol::Apply, true);
        f->vsfgInvoices_AfterEdit(row, receiptcol::Apply);
    }
    QApplication::sendPostedEvents();
    QApplication::processEvents();

    EXPECT_EQ(f->txtPaymentsApplied->amount(), three);
    const QSize room = ui::Workspace::roomPixels();
    EXPECT_GE(f->subWindow()->width(), std::min(f->subWindow()->sizeHint().width(), room.width()));
    EXPECT_GE(f->subWindow()->height(), std::min(f->subWindow()->sizeHint().height(), room.height()));
    // Every column shows whole, and the grid shows a good many invoices at once.
    const QTableView* v = f->vsfgInvoices->view();
    int columns = 0;
    for (int col = 0; col < receiptcol::Count; ++col)
        columns += v->columnWidth(col);
    EXPECT_LE(columns, v->viewport()->width());
    EXPECT_GE(v->viewport()->height() / std::max(1, v->verticalHeader()->defaultSectionSize()), 10);
    EXPECT_GE(shownTextRoom(f->cmbCustomer), std::min(widestEntry(f->cmbCustomer), ui::fieldTextCap(f->cmbCustomer)));
    EXPECT_GE(shownTextRoom(f->cmbPaymentMethod), widestEntry(f->cmbPaymentMethod));
    saveForReview(f->subWindow(), u"receive-payment"_s);
}

} // namespace
