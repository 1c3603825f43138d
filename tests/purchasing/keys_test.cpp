// The purchase order window answers a clerk's keys: it opens with the focus
// in the vendor, Tab walks the order's details as they read, Enter in the
// quantity inserts the line, Ctrl+S saves and closes, Escape closes, and the
// buttons' tooltips name their keys.
#include "PurchasingFixture.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/NumberBox.h"
#include "purchasing/frmPurchaseOrderEntry.h"

#include <QApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using purchasing::frmPurchaseOrderEntry;

namespace {

// Gives the object name of the widget that holds the focus, or an empty string when none does, so
// a lost focus shows up as a mismatch and not a crash.
QString focused()
{
    // A focus change may still be waiting in the event queue; without this the old widget's name
    // could be read.
    QApplication::processEvents();
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

using PurchaseOrderKeys = PurchasingTest;

TEST_F(PurchaseOrderKeys, OpensInTheVendorAndTabWalksTheDetailsAsTheyRead)
{
    open();
    // The walk starts with the box focused at opening, so seven Tabs give eight names.
    QStringList walked{focused()};
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << focused();
    }
    EXPECT_EQ(walked, QStringList({u"cmbVendor"_s, u"dtPODate"_s, u"dtShipDate"_s, u"txtETA"_s, u"btnUpdateItemETA"_s,
                                   u"txtTrackNumber"_s, u"chkSalesOrder"_s, u"cmbLocation"_s}));
}

TEST_F(PurchaseOrderKeys, EnterInTheQuantityInsertsTheLineAndCtrlSSavesAndCloses)
{
    frmPurchaseOrderEntry* f = enterOrder(u"Annex"_s, {});
    ASSERT_TRUE(f->cmbItem->choose(u"Apple Linen"_s));
    f->cmbItem_LostFocus();
    f->txtQty->setFocus();
    f->txtQty->setText(u"40"_s);
    QTest::keyClick(f->txtQty, Qt::Key_Return);
    // Stops the test here if no line came in, since at(0) below needs one.
    ASSERT_EQ(f->document().lines.size(), 1);
    EXPECT_EQ(f->document().lines.at(0).Quantity, Money::fromWhole(40));

    // Enter may have moved the focus, so the shortcut goes to whichever widget holds it now.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(f->isUnloaded());
    // Counting the stored rows shows that the line was saved and not just that the window closed.
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM PurchaseOrderItems"_s), 1);
}

TEST_F(PurchaseOrderKeys, EscapeClosesAndTheButtonsNameTheirKeys)
{
    frmPurchaseOrderEntry* f = open();
    EXPECT_EQ(f->btnSave->toolTip(), u"Save and Close (Ctrl+S)"_s);
    EXPECT_EQ(f->btnPrintRollLabels->toolTip(), u"Print Roll Labels (Ctrl+P)"_s);
    // Escape comes first, then the platform's own close keys in its own spelling, so the expected
    // tooltip is put together from Qt's list.
    QStringList close{u"Esc"_s};
    for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::Close))
        close << keys.toString(QKeySequence::NativeText);
    EXPECT_EQ(f->btnExit->toolTip(), u"Exit (%1)"_s.arg(close.join(u", "_s)));
    EXPECT_TRUE(close.contains(u"Ctrl+W"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(f->isUnloaded());
}

} // namespace
