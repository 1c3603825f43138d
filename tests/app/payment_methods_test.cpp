// One list of payment methods: on the sample business both receipt windows
// offer the methods of the Payment Method editor's list (the usual ones a
// database starts with), Adjust Invoice saves with one of them, and what the
// editor saves or deletes reaches both windows while they are open.
#include "ProgramScreen.h"
#include "masterdata/LookupListEditor.h"
#include "platform/db/Query.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "receivables/frmReceivePayment.h"
#include "receivables/frmReceivePayment2.h"
#include "shell/MenuCommands.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

class PaymentMethods : public ProgramScreen {
protected:
    template <typename F>
    F* openByMenu(const QString& item)
    {
        shell::chooseMenuItem(item);
        QApplication::processEvents();
        return ui::Workspace::find<F>();
    }
    static QStringList entries(const QComboBox* box)
    {
        QStringList all;
        for (int i = 0; i < box->count(); ++i)
            all << box->itemText(i);
        return all;
    }
};

TEST_F(PaymentMethods, BothReceiptWindowsOfferTheEditorsListAndFollowItsChanges)
{
    auto* receive = openByMenu<receivables::frmReceivePayment2>(u"ReceivePayment"_s);
    auto* adjust = openByMenu<receivables::frmReceivePayment>(u"mnuAdjustInvoice"_s);
    ASSERT_NE(receive, nullptr);
    ASSERT_NE(adjust, nullptr);
    const QStringList usual{u"AmEx"_s, u"Cash"_s, u"Check"_s, u"Disc"_s, u"MC"_s, u"Other"_s, u"Visa"_s};
    EXPECT_EQ(entries(receive->cmbPaymentMethod), usual);
    EXPECT_EQ(entries(adjust->cmbPaymentMethod), usual);

    // Adjust Invoice saves an adjustment with one of them.
    const QString customer = db::scalar(conn(), u"SELECT Customer FROM Invoice ORDER BY InvoiceDate DESC, ID DESC "
                                                 "LIMIT 1"_s).toString();
    ASSERT_TRUE(adjust->cmbCustomer->choose(customer));
    ASSERT_GT(adjust->cmbInvoice->count(), 0);
    adjust->cmbInvoice->chooseIndex(adjust->cmbInvoice->count() - 1);
    ASSERT_TRUE(adjust->cmbPaymentMethod->choose(u"Check"_s));
    adjust->txtAdjustments->setText(u"1.25"_s);
    const int before = db::scalar(conn(), u"SELECT COUNT(*) FROM ReceivePayment WHERE Note = 'Adjustment'"_s).toInt();
    adjust->btnSave_Click();
    EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM ReceivePayment WHERE Note = 'Adjustment'"_s).toInt(), before + 1);

    // The editor adds a method and deletes one: both windows offer the list
    // as it is now, the method chosen in one staying chosen.
    ASSERT_TRUE(receive->cmbPaymentMethod->choose(u"Disc"_s));
    auto* editor = openByMenu<masterdata::frmPaymentMethodEntry>(u"PaymentMethodEntry"_s);
    ASSERT_NE(editor, nullptr);
    editor->cmbName->setEditText(u"Wire Transfer"_s);
    editor->btnSave_Click();
    EXPECT_TRUE(entries(receive->cmbPaymentMethod).contains(u"Wire Transfer"_s));
    EXPECT_TRUE(entries(adjust->cmbPaymentMethod).contains(u"Wire Transfer"_s));
    ASSERT_TRUE(editor->cmbName->choose(u"Disc"_s));
    messages.answerYes(u"Are you sure you want to delete this Payment Method?"_s);
    editor->btnDelete_Click();
    EXPECT_FALSE(entries(adjust->cmbPaymentMethod).contains(u"Disc"_s));
    EXPECT_EQ(ui::chosenText(receive->cmbPaymentMethod), u"Disc"_s) << "the method chosen stays chosen";
    receive->cmbPaymentMethod->chooseIndex(-1);
    receive->FillPaymentMethods();
    EXPECT_EQ(entries(receive->cmbPaymentMethod),
              (QStringList{u"AmEx"_s, u"Cash"_s, u"Check"_s, u"MC"_s, u"Other"_s, u"Visa"_s, u"Wire Transfer"_s}));
}

} // namespace
