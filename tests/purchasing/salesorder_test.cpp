// The two hand-offs between purchase orders and sales orders: the container
// sales order a saved purchase order opens in order entry, and the lines a
// sales order gives the purchase order window.
#include "PurchasingFixture.h"
#include "orders/OrderLineGrid.h"
#include "orders/frmOrderEntry.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "shell/PermissionNames.h"

#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace purchasing;
using namespace Qt::StringLiterals;

namespace {

class ContainerOrderTest : public SavingTest {
protected:
    void SetUp() override
    {
        SavingTest::SetUp();
        signIn(clerkPermissions() << QString::fromLatin1(perm::PurchaseOrderReport)
                                  << QString::fromLatin1(perm::OrderEntry));
        db::exec(conn(), u"UPDATE Item SET FOBPrice = 4.5, Description = 'natural linen', Category = 'UPHOLSTERY' "
                         "WHERE ID = ?"_s,
                 {apple});
    }
};

// Line 2's item was removed since the order was written: the line is left
// out and the others keep their own numbers. Twill has no FOB price: it is
// priced at 0.
TEST_F(ContainerOrderTest, TheSavedLinesGoToOrderEntryAtTheItemsFOBPrices)
{
    const int gone = addItem(conn(), u"Gone Weave"_s, {{u"Vendor"_s, u"Mill One"_s}});
    const int po = addOrder(u"Annex"_s, {{apple, 250}, {gone, 5}, {twill, 10}});
    db::exec(conn(), u"DELETE FROM Item WHERE ID = ?"_s, {gone});
    frmPurchaseOrderEntry* f = openOrder(po);
    f->chkSalesOrder->setChecked(true);
    save(f);
    EXPECT_EQ(status(po), u"Open"_s);

    auto* o = ui::Workspace::find<orders::frmOrderEntry>();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(ui::chosenText(o->cmbSalesType), u"Container"_s);
    EXPECT_FALSE(o->cmbSalesType->isEnabled());
    EXPECT_EQ(o->txtAddedFromPO->text(), u"Yes"_s);
    ASSERT_EQ(o->vsfgItems->rows(), 3);
    EXPECT_EQ(o->vsfgItems->rowCells(0), orders::lineHeaders());
    // "#", item, part, description, qty, shipped, price, ext., weight, ext.,
    // ID, the purchase cost each and extended, category, then four empties.
    EXPECT_EQ(o->vsfgItems->rowCells(1),
              (QStringList{u"1"_s, u"Apple Linen"_s, u"AL-1"_s, u"natural linen"_s, u"250"_s, u"0"_s, u"4.5"_s,
                           u"1125"_s, u"0.5"_s, u"125"_s, QString::number(apple), u"2.5"_s, u"625"_s,
                           u"UPHOLSTERY"_s, u""_s, u""_s, u""_s, u""_s}));
    EXPECT_EQ(o->vsfgItems->rowCells(2),
              (QStringList{u"3"_s, u"Blue Twill"_s, u""_s, u"Blue Twill"_s, u"10"_s, u"0"_s, u"0"_s, u"0"_s, u"0.25"_s,
                           u"2.5"_s, QString::number(twill), u"4.37"_s, u"43.7"_s, u"OTHER"_s, u""_s, u""_s, u""_s,
                           u""_s}));
    EXPECT_EQ(o->lblSubTotal->text(), u"1125"_s);
    EXPECT_EQ(o->txtTotalWeight->text(), u"127.5"_s);
}

// The order is stored before order entry is reached: a user who may not
// open it is told so, and the purchase order stays saved.
TEST_F(ContainerOrderTest, AUserWithoutOrderEntryIsRefusedAfterTheOrderIsStored)
{
    signIn(clerkPermissions() << QString::fromLatin1(perm::PurchaseOrderReport));
    frmPurchaseOrderEntry* f = enterOrder(u"Annex"_s, {{u"Apple Linen"_s, u"100"_s}});
    f->chkSalesOrder->setChecked(true);
    messages.answerOk(u"You do not have permission to view this screen."_s);
    save(f);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM PurchaseOrder"_s), 1);
    EXPECT_EQ(ui::Workspace::find<orders::frmOrderEntry>(), nullptr);
}

class CopySalesOrderTest : public PurchasingTest {
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        addCustomer(conn(), u"ACME"_s);
        duck = addItem(conn(), u"Cotton Duck"_s,
                       {{u"Vendor"_s, u"Mill One"_s}, {u"FactoryCost"_s, 3.25}, {u"Weight"_s, 0.5},
                        {u"VendorPartNumber"_s, u"CD-7"_s}});
    }

    // A sales order of these (item, yards) lines, numbered 1, 2, 3 ….
    int salesOrder(const QList<QPair<int, double>>& lines)
    {
        QList<testing_support::OrderLine> rows;
        for (const auto& [item, qty] : lines)
            rows.append({.item = item, .quantity = qty, .priceEach = Money::fromWhole(9)});
        return testing_support::addOrder(conn(), u"ACME"_s, rows);
    }

    static QStringList numbers(frmPurchaseOrderEntry* f)
    {
        QStringList out;
        for (int row = 1; row < f->vsfgItems->rows(); ++row)
            out << cell(f, row, linecol::Number);
        return out;
    }

    int duck = 0;
};

// A new order: the sales order's numbers are kept, gaps included; the grid
// waits for a vendor, whose choice keeps the lines.
TEST_F(CopySalesOrderTest, ANewOrderTakesTheSalesOrderLinesUnderTheirNumbers)
{
    const int order = salesOrder({{duck, 120}, {apple, 10}, {twill, 4}});
    db::exec(conn(), u"UPDATE OrderItems SET ItemNumber = 4 WHERE OrderID = ? AND ItemNumber = 3"_s, {order});
    frmPurchaseOrderEntry* f = open();
    f->CopySalesOrder(order);

    EXPECT_EQ(numbers(f), (QStringList{u"1"_s, u"2"_s, u"4"_s}));
    // 120 yards of a 3.25 item weighing 0.5: 390 and 60.
    EXPECT_EQ(f->vsfgItems->rowCells(1).mid(0, linecol::DueDate),
              (QStringList{u"1"_s, u"Cotton Duck"_s, u"CD-7"_s, u"120"_s, u"0"_s, u"3.25"_s, u"390"_s, u"0.5"_s,
                           u"60"_s, QString::number(duck)}));
    EXPECT_EQ(f->vsfgItems->rowCells(1).mid(linecol::DueDate), (QStringList{u""_s, u""_s, u""_s, u""_s}));
    EXPECT_EQ(cell(f, 3, linecol::Received), u"0"_s);
    EXPECT_EQ(f->txtTotalYards->text(), u"134"_s);
    EXPECT_EQ(f->lblSubTotal->text(), u"432.48"_s); // 390 + 25 + 17.48
    EXPECT_FALSE(f->vsfgItems->isEnabled());
    EXPECT_TRUE(f->txtPONumber->text().isEmpty());

    chooseVendor(f);
    EXPECT_TRUE(f->vsfgItems->isEnabled());
    EXPECT_EQ(numbers(f), (QStringList{u"1"_s, u"2"_s, u"4"_s}));
}

// Lines copied below lines already entered are numbered on from the last,
// so the save stores every line under a number of its own.
TEST_F(CopySalesOrderTest, LinesCopiedBelowOthersAreNumberedOnAndSaveAsSuch)
{
    const int order = salesOrder({{duck, 120}, {apple, 10}, {twill, 4}});
    frmPurchaseOrderEntry* f = enterOrder(u"Annex"_s, {{u"Apple Linen"_s, u"5"_s}, {u"Blue Twill"_s, u"6"_s}});
    f->CopySalesOrder(order);
    EXPECT_EQ(numbers(f), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    EXPECT_EQ(cell(f, 3, linecol::Item), u"Cotton Duck"_s);

    f->btnSave_Click();
    ASSERT_TRUE(f->isUnloaded());
    const int po = scalarInt(u"SELECT MAX(PO) FROM PurchaseOrder"_s);
    EXPECT_EQ(lineCount(po), 5);
    EXPECT_EQ(lineFigure(po, 5, u"Quantity"_s), Money::fromWhole(4));
}

// A line whose item row is gone is left out and named once; an item
// without cost or weight gives 0.
TEST_F(CopySalesOrderTest, LinesWithoutTheirItemAreNamedOnceAndLeftOut)
{
    const int bare = addItem(conn(), u"Bare Cloth"_s);
    db::exec(conn(), u"UPDATE Item SET FactoryCost = NULL, Weight = NULL WHERE ID = ?"_s, {bare});
    const int gone = addItem(conn(), u"Gone Weave"_s);
    const int order = salesOrder({{gone, 1}, {bare, 8}, {gone, 2}});
    db::exec(conn(), u"DELETE FROM Item WHERE ID = ?"_s, {gone});

    frmPurchaseOrderEntry* f = open();
    messages.answerOk(u"These lines of sales order %1 were not copied because their items no longer exist: 1, 3."_s.arg(
        order));
    f->CopySalesOrder(order);
    EXPECT_EQ(messages.last().title, u"Items Not Found"_s);
    ASSERT_EQ(f->vsfgItems->rows(), 2);
    EXPECT_EQ(f->vsfgItems->rowCells(1).mid(0, linecol::ID),
              (QStringList{u"2"_s, u"Bare Cloth"_s, u""_s, u"8"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}));
}

} // namespace
