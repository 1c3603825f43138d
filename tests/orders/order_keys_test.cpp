// The order window answers a clerk's keys: it opens with the focus in the
// customer, Tab walks the header as it reads (past the account figures, and
// on from where it was after the past-due question held the window), Enter
// in the quantity inserts the line, Ctrl+S saves and closes, Ctrl+W closes,
// and the buttons' tooltips name their keys.
#include "OrderEntryFixture.h"
#include "PastDueDouble.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"

#include <QApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using orders::frmOrderEntry;

namespace {

QString focused()
{
    QApplication::processEvents();
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

// Tab, and the leave check of the box left, which runs once the focus moved.
void tab()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
}

using OrderKeys = OrderEntryTest;

TEST_F(OrderKeys, OpensInTheCustomerAndTabWalksTheHeaderAsItReadsPastTheAccountFigures)
{
    PastDueDouble question;
    workspace = std::make_unique<TestWorkspace>();
    auto* f = ui::Workspace::open<frmOrderEntry>().first;
    ASSERT_EQ(focused(), u"cmbCustomer"_s);

    ASSERT_TRUE(f->cmbCustomer->choose(u"Plain Buyer"_s));
    tab();
    ASSERT_EQ(question.asked, QStringList{u"Plain Buyer"_s});
    EXPECT_FALSE(f->isEnabled()) << "held until the past-due question answers";
    question.answer(true);

    QStringList walked{focused()};
    for (int i = 0; i < 15; ++i) {
        tab();
        walked << focused();
    }
    EXPECT_EQ(walked, QStringList({u"txtOrderNumber"_s, u"cmbTerms"_s, u"cmbSalesRep"_s, u"cmbSalesType"_s,
                                   u"cmbFreight"_s, u"dtOrderDate"_s, u"cmbLocationOE"_s, u"cmbShipMethod"_s,
                                   u"dtRequestedShipDate"_s, u"txtReqDeliveryDate"_s, u"txtAcctNo"_s,
                                   u"cmbOrderType"_s, u"txtFOB"_s, u"txtShipDate"_s, u"txtETA"_s, u"cmbItem"_s}));
}

TEST_F(OrderKeys, EnterInTheQuantityInsertsTheLineAndCtrlSSavesAndCloses)
{
    frmOrderEntry* f = openOrder();
    ASSERT_TRUE(f->cmbFreight->choose(u"Prepay"_s));
    ASSERT_TRUE(f->cmbItem->choose(u"Velvet Blue"_s));
    f->txtQty->setFocus();
    f->txtQty->setText(u"4"_s);
    QTest::keyClick(f->txtQty, Qt::Key_Return);
    ASSERT_EQ(f->lineCount(), 1);
    EXPECT_EQ(f->lineAt(1).Quantity, Money::fromWhole(4));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM OrderItems"_s).toInt(), 1);
}

TEST_F(OrderKeys, CtrlWClosesAndTheButtonsNameTheirKeys)
{
    frmOrderEntry* f = open();
    EXPECT_EQ(f->btnSave->toolTip(), u"Save and Close (Ctrl+S)"_s);
    QStringList close{u"Esc"_s};
    for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::Close))
        close << keys.toString(QKeySequence::NativeText);
    EXPECT_EQ(f->btnExit->toolTip(), u"Exit (%1)"_s.arg(close.join(u", "_s)));
    EXPECT_TRUE(close.contains(u"Ctrl+W"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(f->isUnloaded());
}

} // namespace
