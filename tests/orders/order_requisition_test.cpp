// Converting a requisition into a new, unsaved order (LoadRequisition).
#include "OrderEntryFixture.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/NumberBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using orders::frmOrderEntry;

namespace {

// Writes requisitions and their lines straight to OrderReqs and OrderReqItems, then lets the tests
// load them into a window. Lines are added separately from the header, so a requisition may have
// none, and they must be in the table before LoadRequisition is called.
class Requisition : public OrderEntryTest {
protected:
    void SetUp() override
    {
        OrderEntryTest::SetUp();
        db::exec(conn(), u"INSERT INTO Term (Name, DueDays) VALUES ('Net 30', 30)"_s);
        rita = addUser(conn(), u"Rita Rep"_s, {}, u"Sales Rep"_s);
    }

    // A requisition of ACME ("Regular", Net 30) with the header columns
    // given in `more`; its ID.
    int requisition(const Columns& more = {})
    {
        Columns columns{{u"Customer"_s, u"ACME"_s}, {u"OrderNumber"_s, u"REQ-PO-5"_s}, {u"SalesType"_s, u"Regular"_s},
                        {u"ReqDelDate"_s, QDate(2026, 4, 1)}, {u"Terms"_s, u"Net 30"_s},
                        {u"Status"_s, u"Requisition"_s}, {u"ReqDate"_s, QDate(2026, 3, 14)}};
        // Unlike a plain append, this takes out the default of the same name first, so a column
        // appears once in the INSERT. With {Customer, "Gone Fabrics"} the ACME entry is removed
        // and the new one added at the end; ReqDate and the other defaults stay. A column given
        // twice in `more` keeps its last value.
        for (const auto& [column, value] : more) {
            auto same = [&](const QPair<QString, QVariant>& c) { return c.first == column; };
            columns.removeIf(same);
            columns.append({column, value});
        }
        return int(db::insertRowReturningId(conn(), u"OrderReqs"_s, columns));
    }
    // Price and quantity are passed as text and turned into Money, so a figure such as 4.5 never
    // goes through a double. The caller chooses the number, which lets a test insert lines out of
    // order.
    void line(int req, int number, const QString& item, const char* price, const char* quantity)
    {
        db::insertRow(conn(), u"OrderReqItems"_s,
                      {{u"ReqID"_s, req},
                       {u"ItemNumber"_s, number},
                       {u"ItemName"_s, item},
                       {u"PriceEach"_s, QVariant::fromValue(money(price))},
                       {u"Quantity"_s, QVariant::fromValue(money(quantity))}});
    }
    // "1 Velvet Blue 10 x 7.5": each grid line's number, item, quantity and price.
    static QStringList shown(const frmOrderEntry* f)
    {
        QStringList out;
        for (const orders::OrderLine& l : f->lines())
            out << u"%1 %2 %3 x %4"_s.arg(l.ItemNumber).arg(l.ItemName, l.Quantity.toString(), l.PriceEach.toString());
        return out;
    }
    // A table name cannot be bound as a query parameter, so it is put into the SQL text itself;
    // pass table names written in the test, not data.
    int count(const QString& table) { return scalar(u"SELECT COUNT(*) FROM %1"_s.arg(table)).toInt(); }

    int rita = 0;
};

TEST_F(Requisition, TheHeaderAndEachLineAtItsPriceMakeANewOrder)
{
    const int req = requisition({{u"ShipTo"_s, u"ACME Dock"_s}, {u"ShipToCity"_s, u"Dallas"_s},
                                 {u"ShipToState"_s, u"TX"_s}, {u"BillTo"_s, u"ACME Inc"_s},
                                 {u"BillToAddress1"_s, u"1 Main"_s}, {u"BillToState"_s, u"GA"_s},
                                 {u"BillToPhone"_s, u"555-0100"_s}, {u"Memo"_s, u"From the web"_s},
                                 {u"SalesRep"_s, rita}});
    // Not in line-number order in the table; the first priced off the catalogue.
    line(req, 3, u"Velvet Blue"_s, "8.5", "2");
    line(req, 1, u"Velvet Blue"_s, "7.5", "10");
    line(req, 2, u"Linen Grey"_s, "3.25", "4.5");

    frmOrderEntry* f = open();
    f->LoadRequisition(req);
    // Everything in this requisition is offered by the lists, so nothing has to be reported as
    // left out.
    EXPECT_TRUE(messages.shown().empty());
    // The rows went in as 3, 1, 2 and come out by line number. Velvet Blue appears twice at
    // different prices, so lines of the same item are neither merged nor given one price.
    EXPECT_EQ(shown(f), (QStringList{u"1 Velvet Blue 10 x 7.5"_s, u"2 Linen Grey 4.5 x 3.25"_s,
                                     u"3 Velvet Blue 2 x 8.5"_s}));
    // The requisition line has no weight, so this value can only come from the item itself. The
    // requisition's price must then survive the item pick.
    EXPECT_EQ(f->lines()[1].WeightEach, money("0.5")) << "the item pick filled the rest";
    // 10 x 7.5 = 75, 4.5 x 3.25 = 14.625 and 2 x 8.5 = 17, together 106.625. No freight, discount
    // or tax is given, so the total is the same.
    EXPECT_EQ(f->lblSubTotal->text(), u"106.625"_s);
    EXPECT_EQ(f->lblTotal->text(), u"106.625"_s);
    EXPECT_EQ(ui::chosenText(f->cmbCustomer), u"ACME"_s);
    EXPECT_EQ(f->txtOrderNumber->text(), u"REQ-PO-5"_s);
    EXPECT_EQ(ui::chosenText(f->cmbSalesType), u"Regular"_s);
    EXPECT_FALSE(f->cmbSalesType->isEnabled());
    EXPECT_EQ(f->txtReqDeliveryDate->text(), u"4/1/2026"_s);
    EXPECT_EQ(ui::chosenText(f->cmbTerms), u"Net 30"_s);
    EXPECT_EQ(f->txtShipto->text(), u"ACME Dock"_s);
    EXPECT_EQ(f->txtShipCity->text(), u"Dallas"_s);
    EXPECT_EQ(f->txtShipAddress1->text(), u""_s) << "NULL is empty";
    EXPECT_EQ(ui::chosenText(f->cmbShipState), u"TX"_s);
    EXPECT_EQ(f->txtBillTo->text(), u"ACME Inc"_s);
    EXPECT_EQ(ui::chosenText(f->cmbBillState), u"GA"_s);
    EXPECT_EQ(f->txtBillPhone->text(), u"555-0100"_s);
    EXPECT_EQ(f->txtMemo->toPlainText(), u"From the web"_s);
    EXPECT_EQ(f->cmbSalesRep->chosenKey().toInt(), rita);
    // No ID and no status mark the order as not yet stored, although the window is fully filled.
    EXPECT_TRUE(f->lblID->text().isEmpty());
    EXPECT_TRUE(f->lblStatus->text().isEmpty());
    // The window's own defaults remain.
    EXPECT_EQ(ui::chosenText(f->cmbOrderType), u"REGULAR"_s);

    // Tabbing through the customer box keeps the requisition's header.
    f->cmbCustomer_LostFocus();
    EXPECT_EQ(f->txtOrderNumber->text(), u"REQ-PO-5"_s);
    EXPECT_EQ(f->txtBillTo->text(), u"ACME Inc"_s);

    // Nothing is stored until the order is saved; "Exit", the new order
    // discarded, leaves nothing.
    messages.answerDiscard(u"Save the new order?"_s);
    f->btnExit_Click();
    EXPECT_EQ(count(u"Orders"_s), 0);
    EXPECT_EQ(count(u"OrderItems"_s), 0);
    EXPECT_EQ(count(u"Adjustments"_s), 0);
}

TEST_F(Requisition, AnUnknownIdChangesNothingAndNoRepLeavesTheListsAlone)
{
    frmOrderEntry* f = openOrder();
    enterLine(f, u"Linen Grey"_s, u"3"_s);
    // Set after the line was entered, so the total still shows 3 x 4 = 12 without the freight.
    // That makes a needless recalculation visible: it would change the 12.
    f->txtFreight->setText(u"5"_s);
    f->LoadRequisition(987654);
    EXPECT_EQ(f->lines().size(), 1);
    EXPECT_EQ(f->lblTotal->text(), u"12"_s) << "the totals are not worked out again";
    EXPECT_TRUE(messages.shown().empty());

    // Without a rep and without lines: the header alone.
    const int req = requisition();
    // This time the requisition exists, so the line and the freight already in the window must
    // give way to it, even though it brings no lines of its own.
    f->LoadRequisition(req);
    EXPECT_EQ(f->cmbSalesRep->currentIndex(), -1);
    EXPECT_TRUE(f->lines().isEmpty());
    EXPECT_EQ(f->txtOrderNumber->text(), u"REQ-PO-5"_s);
    // Zero shows that both the former line (12) and the freight (5) are gone.
    EXPECT_EQ(f->lblTotal->text(), u"0"_s);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Requisition, AWindowShowingAStoredOrderGetsANewOrder)
{
    const int stored = saveNewOrder({{u"Linen Grey"_s, u"6"_s}});
    frmOrderEntry* f = openStored(stored);
    // An unsaved edit that the requisition has no value for; it must not slip into the new order.
    f->txtFOB->setText(u"Mill"_s);
    const int req = requisition();
    line(req, 1, u"Velvet Blue"_s, "8", "3");
    f->LoadRequisition(req);
    EXPECT_TRUE(f->lblID->text().isEmpty());
    EXPECT_TRUE(f->lblStatus->text().isEmpty());
    EXPECT_EQ(shown(f), QStringList{u"1 Velvet Blue 3 x 8"_s});
    EXPECT_EQ(f->txtFOB->text(), u""_s);
    // The snapshot belongs to the stored order. Were it kept, the save below could treat that
    // order's line as part of the new one.
    EXPECT_TRUE(f->vsfgCopy.isEmpty());
    EXPECT_FALSE(f->btnVoid->isEnabled());

    // Saved, it is an order of its own; the stored one is untouched.
    ASSERT_TRUE(f->cmbFreight->choose(u"Prepay"_s));
    ASSERT_TRUE(f->cmbLocationOE->choose(u"MAIN"_s));
    f->btnSave_Click();
    ASSERT_TRUE(f->isUnloaded());
    EXPECT_EQ(count(u"Orders"_s), 2);
    // The stored order must still have its one line of 6, which shows that the save inserted an
    // order and did not write over the one shown before.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM OrderItems WHERE OrderID = ?"_s, {stored}).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT Quantity FROM OrderItems WHERE OrderID = ?"_s, {stored}).toDouble(), 6.0);
}

TEST_F(Requisition, WhatTheListsDoNotOfferIsLeftOutAndNamed)
{
    addItem(conn(), u"Old Twill"_s, {{u"WarehousePrice"_s, 3}, {u"Inactive"_s, 1}});
    // Opening a stored order adds an inactive rep to the list, but converting a requisition does
    // not: the rep is left out and reported by name, although the requisition holds just the ID.
    const int former = addUser(conn(), u"Former Rep"_s, {}, u"Sales Rep"_s, {{u"Inactive"_s, 1}});
    const int req = requisition({{u"Customer"_s, u"Gone Fabrics"_s}, {u"ShipToState"_s, u"ZZ"_s},
                                 {u"Terms"_s, u"Net 90"_s}, {u"SalesRep"_s, former}});
    line(req, 1, u"Velvet Blue"_s, "8", "1");
    line(req, 2, u"Old Twill"_s, "3", "5");
    line(req, 3, u"Linen Grey"_s, "4", "2");
    frmOrderEntry* f = open();
    // One message names everything left out, header fields first and items last. It is queued
    // before the load, because LoadRequisition shows it while it runs.
    messages.answerOk(u"Customer: Gone Fabrics\nTerms: Net 90\nShip To State: ZZ\nSales Rep: Former Rep\n"
                      "Item: Old Twill"_s);
    f->LoadRequisition(req);
    EXPECT_EQ(messages.last().title, u"Convert Requisition"_s);
    EXPECT_EQ(shown(f), (QStringList{u"1 Velvet Blue 1 x 8"_s, u"2 Linen Grey 2 x 4"_s}));
    EXPECT_EQ(f->cmbCustomer->currentIndex(), -1);
    EXPECT_EQ(f->cmbTerms->currentIndex(), -1);
    EXPECT_EQ(f->cmbShipState->currentIndex(), -1);
    EXPECT_EQ(f->cmbSalesRep->currentIndex(), -1);
    EXPECT_EQ(f->lblSubTotal->text(), u"16"_s);

    // Without a sales type no line can be priced: every line is named.
    const int untyped = requisition({{u"SalesType"_s, u"Wholesale"_s}});
    line(untyped, 1, u"Velvet Blue"_s, "8", "1");
    messages.answerOk(u"Sales Type: Wholesale\nItem: Velvet Blue"_s);
    f->LoadRequisition(untyped);
    // Empty also means that the two lines of the previous load were removed, though this load
    // added nothing in their place.
    EXPECT_TRUE(f->lines().isEmpty());
}

} // namespace
