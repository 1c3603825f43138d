// The direct sale: the order shipped, invoiced and paid by its own save, and
// its invoice printed once the save is committed.
#include "CapturedPrints.h"
#include "FigureCheck.h"
#include "InjectedFailures.h"
#include "OrderEntryFixture.h"
#include "ledger/InventoryRebuild.h"
#include "orders/HandOffs.h"
#include "platform/core/HandOff.h"
#include "platform/db/Query.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NumberBox.h"
#include "reports/Documents.h"
#include "shell/AppState.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using orders::frmOrderEntry;

namespace {

// Enters a direct sale in frmOrderEntry, saves it with btnSave_Click() and reads back what that
// one save wrote: the order, its shipment, invoice and payment, and the stock moves. Tests that
// start from sale() get an order worth 101 and type the payment themselves before saving. Printing
// leaves the window through the orderReports hand-off, which printDouble fills by noting each call
// in `printed`; one test puts the real report there, then withdraws it. everyRow() takes a
// snapshot that shows whether a failed save left anything behind.
class DirectSale : public OrderEntryTest {
protected:
    void SetUp() override
    {
        // Has to run first: the stock rows are written through conn().
        OrderEntryTest::SetUp();
        // Stock at MAIN before the sale, committed to other orders too.
        for (int item : {velvet, linen})
            addStock(conn(), item, u"MAIN"_s, {.onHand = 100, .committed = 30});
        // Two copies and not one, so that a count taken from anywhere but this setting would be
        // noticed.
        shell::AppState.InvoicePrintQty = 2;
    }

    // Plain Buyer's direct sale of 10 yards of Velvet Blue and 4 of Linen
    // Grey at MAIN on 10 March 2026, ready to save.
    frmOrderEntry* sale()
    {
        // Customer and location come from openOrder(); the steps below add the freight terms, the
        // date, the lines and how it is paid.
        frmOrderEntry* f = openOrder();
        // EXPECT_TRUE and not ASSERT_TRUE: an assertion that returns cannot be used in a function
        // with a return value.
        EXPECT_TRUE(f->cmbFreight->choose(u"Prepay"_s));
        // A fixed date, so that dates taken from the order can be told from today's.
        f->dtOrderDate->setDate(QDate(2026, 3, 10));
        // 10 x 8.5 + 4 x 4 = 101, the subtotal the tests count on.
        enterLine(f, u"Velvet Blue"_s, u"10"_s);
        enterLine(f, u"Linen Grey"_s, u"4"_s);
        f->chkDirectSale->setChecked(true);
        f->cmbPaymentType->setEditText(u"Cash"_s);
        f->txtCheckNumber->setText(u"R-17"_s);
        return f;
    }

    // Every row the sale may have written, as text, for comparing before and after.
    QStringList everyRow()
    {
        // Each row becomes one text, so two snapshots compare with ==. The listings are sorted
        // because SQL promises no order of its own. Stock figures are included, so a move left
        // half done shows even if no row was added.
        return rowsOf({u"SELECT ID || '|' || Status FROM Orders ORDER BY ID"_s,
                       u"SELECT OrderID || '|' || ItemNumber FROM OrderItems ORDER BY OrderID, ItemNumber"_s,
                       u"SELECT ID FROM Shipment ORDER BY ID"_s,
                       u"SELECT ShipmentID FROM ShipmentItems ORDER BY ShipmentID"_s,
                       u"SELECT ID FROM Invoice ORDER BY ID"_s, u"SELECT ID FROM Payments ORDER BY ID"_s,
                       u"SELECT Item || '|' || Quantity || '|' || SpokenFor FROM ItemLocation ORDER BY Item, Location"_s,
                       u"SELECT COUNT(*) FROM Adjustments"_s});
    }
    // Compares as Money, so the type in which the database returns a figure does not matter.
    Money figure(const QString& sql, std::initializer_list<QVariant> values = {})
    {
        return Money::fromVariant(scalar(sql, values));
    }
    // A table name cannot be bound as a value, so it is put into the text; the callers pass
    // literals.
    int count(const QString& table) { return scalar(u"SELECT COUNT(*) FROM %1"_s.arg(table)).toInt(); }

    struct Printed {
        int invoiceId;
        bool preview;
        int copies;
    };
    // Declared before printDouble, whose lambda appends to it. Members are destroyed in reverse
    // order, so the list outlives the lambda that writes to it.
    QList<Printed> printed;
    handoff::Provided<orders::OrderReports> printDouble{
        orders::orderReports,
        {.PrintInvoice = [this](int id, bool preview, int copies) { printed.append({id, preview, copies}); }}};
};

TEST_F(DirectSale, TheSaleShipsInvoicesAndTakesPaymentInOneSave)
{
    frmOrderEntry* f = sale();
    f->txtFOB->setText(u"Charlotte"_s);
    f->txtShipto->setText(u"Plain Dock"_s);
    f->txtBillTo->setText(u"Plain Buyer Inc"_s);
    f->txtMemo->setPlainText(u"Paid at the counter"_s);
    f->txtFreight->setText(u"20"_s);
    f->txtMisc->setText(u"3"_s);
    f->txtDiscountPercent->setText(u"10"_s);
    f->txtTaxPercent->setText(u"5"_s);
    // The boxes were filled by code, so the totals are worked out explicitly before the label is
    // read. The discount is 10% of the 101 of goods only; the tax is taken on everything.
    f->UpdateTotals();
    // (101 + 20 + 3 - 10.1) x 1.05 = 119.595
    EXPECT_EQ(f->lblTotal->text(), u"119.595"_s);
    // The label shows 119.595 unrounded, while the payment and the stored totals are in whole
    // cents: 119.60.
    f->txtPayment->setText(u"119.6"_s);
    f->btnSave_Click();
    ASSERT_TRUE(f->isUnloaded());
    // The sale just saved has the highest ID.
    const int order = scalar(u"SELECT MAX(ID) FROM Orders"_s).toInt();
    const QDate day(2026, 3, 10);

    // One shipment of every line, invoiced on the order date, no freight.
    ASSERT_EQ(count(u"Shipment"_s), 1);
    db::Query s(conn(), u"SELECT * FROM Shipment"_s);
    s.exec();
    ASSERT_TRUE(s.next());
    const int shipment = s.toInt(u"ID"_s);
    EXPECT_EQ(s.text(u"FOB"_s), u"Charlotte"_s);
    EXPECT_EQ(s.text(u"Customer"_s), u"Plain Buyer"_s);
    EXPECT_EQ(s.toInt(u"OrderID"_s), order);
    EXPECT_EQ(s.text(u"Location"_s), u"MAIN"_s);
    EXPECT_EQ(s.date(u"ShipDate"_s), day);
    EXPECT_EQ(s.toInt(u"Invoiced"_s), 1);
    EXPECT_EQ(s.date(u"InvoiceDate"_s), day);
    EXPECT_EQ(s.money(u"Freight"_s), Money());
    EXPECT_EQ(s.text(u"EnteredBy"_s), shell::AppState.CurrentUserName);
    EXPECT_EQ(s.text(u"ShipTo"_s), u"Plain Dock"_s);
    EXPECT_EQ(s.text(u"BillTo"_s), u"Plain Buyer Inc"_s);
    EXPECT_EQ(s.money(u"TaxPercent"_s), money("5"));
    EXPECT_EQ(s.money(u"DiscountPercent"_s), money("10"));
    EXPECT_EQ(s.money(u"Miscellaneous"_s), money("3"));
    EXPECT_EQ(s.money(u"SubTotal"_s), money("101"));
    EXPECT_EQ(s.money(u"Total"_s), money("119.6"));
    EXPECT_EQ(s.money(u"TotalCost"_s), money("61")); // 10 x 5.1 + 4 x 2.5
    EXPECT_EQ(s.money(u"Weight"_s), money("9.5"));   // 10 x 0.75 + 4 x 0.5
    EXPECT_EQ(s.text(u"Memo"_s), u"Paid at the counter"_s);

    db::Query l(conn(), u"SELECT * FROM ShipmentItems ORDER BY OrderLineItem"_s);
    l.exec();
    // IDs vary, so each line says only whether they are the right ones: S and O if so, "?" if not.
    // The last figure is the extended cost, 10 x 5.1 = 51 and 4 x 2.5 = 10.
    QStringList lines;
    while (l.next())
        lines << u"%1 %2 %3 %4 %5 %6"_s.arg(l.toInt(u"ShipmentID"_s) == shipment ? u"S"_s : u"?"_s)
                     .arg(l.toInt(u"OrderID"_s) == order ? u"O"_s : u"?"_s)
                     .arg(l.toInt(u"OrderLineItem"_s))
                     .arg(l.money(u"Qty"_s).toString(), l.text(u"ItemName"_s), l.money(u"CostExt"_s).toString());
    EXPECT_EQ(lines, (QStringList{u"S O 1 10 Velvet Blue 51"_s, u"S O 2 4 Linen Grey 10"_s}));
    EXPECT_EQ(count(u"ShipmentItemsDetail"_s), 0);

    // Its invoice, on "Direct Sale" terms, paid in full.
    db::Query i(conn(), u"SELECT * FROM Invoice"_s);
    i.exec();
    ASSERT_TRUE(i.next());
    const int invoice = i.toInt(u"ID"_s);
    EXPECT_EQ(i.text(u"Customer"_s), u"Plain Buyer"_s);
    EXPECT_EQ(i.date(u"InvoiceDate"_s), day);
    EXPECT_EQ(i.date(u"DueDate"_s), day);
    EXPECT_EQ(i.text(u"TermName"_s), u"Direct Sale"_s);
    // Zero due days, which is why the due date above equals the invoice date.
    EXPECT_EQ(i.toInt(u"TermDueDays"_s), 0);
    EXPECT_EQ(i.toInt(u"TermDiscountDays"_s), 0);
    EXPECT_EQ(i.money(u"TermDiscount"_s), Money());
    // The freight of 20 is billed here; the shipment row holds 0 for it.
    EXPECT_EQ(i.money(u"Freight"_s), money("20"));
    EXPECT_EQ(i.money(u"Miscellaneous"_s), money("3"));
    // Discount and Tax hold the percents as typed. The amounts would be 10.1 and 5.695.
    EXPECT_EQ(i.money(u"Discount"_s), money("10"));
    EXPECT_EQ(i.money(u"Tax"_s), money("5"));
    EXPECT_EQ(i.money(u"Subtotal"_s), money("101"));
    EXPECT_EQ(i.money(u"Total"_s), money("119.6")) << "the one total rule";
    EXPECT_EQ(i.toInt(u"Shipment"_s), shipment);
    EXPECT_EQ(i.toInt(u"OrderID"_s), order);
    EXPECT_EQ(i.text(u"MemoField"_s), u"Paid at the counter"_s);
    EXPECT_EQ(i.money(u"TotalCost"_s), money("61"));
    EXPECT_EQ(i.money(u"Paid"_s), money("119.6")) << "not left among the open invoices";
    EXPECT_EQ(i.toInt(u"Printed"_s), 0) << "the print double marks nothing";

    db::Query p(conn(), u"SELECT * FROM Payments"_s);
    p.exec();
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.toInt(u"Invoice"_s), invoice);
    // The payment belongs directly to the invoice. No receipt stands behind it, so ReceivePayment
    // is empty too.
    EXPECT_TRUE(p.isNull(u"ReceivePaymentID"_s));
    EXPECT_EQ(p.date(u"EntryDate"_s), day);
    EXPECT_EQ(p.money(u"Amount"_s), money("119.6"));
    EXPECT_EQ(p.money(u"Adjustment"_s), Money());
    EXPECT_EQ(p.text(u"Method"_s), u"Cash"_s);
    EXPECT_EQ(p.text(u"CheckNum"_s), u"R-17"_s);
    EXPECT_EQ(p.text(u"Customer"_s), u"Plain Buyer"_s);
    EXPECT_EQ(p.text(u"EnteredBy"_s), shell::AppState.CurrentUserName);
    // A second row would mean that the payment was posted twice.
    EXPECT_FALSE(p.next());
    EXPECT_EQ(count(u"ReceivePayment"_s), 0);
    // The same payment box serves an order's down payment; in a direct sale the amount goes to the
    // invoice only.
    EXPECT_EQ(count(u"SODownPayment"_s), 0);

    // Stock: on hand out, the committed figure where it was.
    db::Query a(conn(), u"SELECT Item, Location, AdjQty, AdjAcFor FROM Adjustments WHERE Notes = ? ORDER BY ID"_s);
    // The note carries the shipment's ID, so only the moves of this sale are read.
    a.exec({u"Shipment %1 Entry (Direct Sale)"_s.arg(shipment)});
    QStringList moves;
    while (a.next())
        moves << u"%1 %2 %3 %4"_s.arg(a.toInt(u"Item"_s) == velvet ? u"Velvet"_s : u"Linen"_s, a.text(u"Location"_s),
                                       a.isNull(u"AdjQty"_s) ? u"-"_s : a.money(u"AdjQty"_s).toString(),
                                       a.isNull(u"AdjAcFor"_s) ? u"-"_s : a.money(u"AdjAcFor"_s).toString());
    // Two rows for each line: AdjQty takes the yards off hand, AdjAcFor releases them from the
    // committed figure. The column a row leaves null is written "-".
    EXPECT_EQ(moves, (QStringList{u"Velvet MAIN -10 -"_s, u"Velvet MAIN - -10"_s, u"Linen MAIN -4 -"_s,
                                  u"Linen MAIN - -4"_s}));
    const QString stock = u"SELECT %1 FROM ItemLocation WHERE Item = ? AND Location = 'MAIN'"_s;
    // 100 - 10 = 90 for velvet and 100 - 4 = 96 for linen. The 30 committed to other orders stays,
    // as the sale releases only its own yards.
    EXPECT_EQ(figure(stock.arg(u"Quantity"_s), {velvet}), money("90"));
    EXPECT_EQ(figure(stock.arg(u"Quantity"_s), {linen}), money("96"));
    EXPECT_EQ(figure(stock.arg(u"SpokenFor"_s), {velvet}), money("30"));
    EXPECT_EQ(figure(stock.arg(u"SpokenFor"_s), {linen}), money("30"));

    // The order: shipped in full and paid; its invoice printed once, after the commit.
    EXPECT_EQ(scalar(u"SELECT Status FROM Orders WHERE ID = ?"_s, {order}).toString(), u"Paid"_s);
    // Both lines in full: 10 + 4 = 14.
    EXPECT_EQ(figure(u"SELECT SUM(Shipped) FROM OrderItems WHERE OrderID = ?"_s, {order}), money("14"));
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].invoiceId, invoice);
    EXPECT_FALSE(printed[0].preview);
    EXPECT_EQ(printed[0].copies, 2);

    // The rebuild counts what the sale did: committed as it stands; the
    // shipped yards out of the on-hand figure it works out.
    EXPECT_TRUE(figureCheck().unchanged());
    ledger::RecalculateInventoryNumbers(conn());
    // The rebuild changes the figures on purpose, so the check takes the new ones as its starting
    // point.
    figureCheck().rebase();
    // The 30 came from addStock() and has no open order lines behind it, so the rebuild works out
    // 0.
    EXPECT_EQ(figure(stock.arg(u"SpokenFor"_s), {velvet}), Money());
    EXPECT_EQ(figure(u"SELECT SUM(Qty) FROM ShipmentItems"_s), money("14"));

    // Opened again and saved, it posts nothing more.
    const int adjustments = count(u"Adjustments"_s);
    f = openStored(order);
    // The box is locked once the sale is made, so a stored order cannot be sold a second time from
    // here.
    EXPECT_FALSE(f->chkDirectSale->isEnabled());
    f->btnSave_Click();
    ASSERT_TRUE(f->isUnloaded());
    EXPECT_EQ(count(u"Adjustments"_s), adjustments);
    EXPECT_EQ(count(u"Shipment"_s), 1);
    EXPECT_EQ(count(u"Invoice"_s), 1);
    EXPECT_EQ(count(u"Payments"_s), 1);
    EXPECT_EQ(printed.size(), 1);
}

TEST_F(DirectSale, EmptyBoxesStoreZeroAndNamesAreBound)
{
    // The apostrophe would end a quoted SQL text early if the name were pasted into a statement
    // instead of bound.
    addItem(conn(), u"O'Brien Twill"_s, {{u"WarehousePrice"_s, 6}, {u"LandedCost"_s, 3}});
    frmOrderEntry* f = open();
    f->BindItems();
    ASSERT_TRUE(f->cmbCustomer->choose(u"Plain Buyer"_s));
    ASSERT_TRUE(f->cmbSalesType->choose(u"Regular"_s));
    ASSERT_TRUE(f->cmbLocationOE->choose(u"MAIN"_s));
    ASSERT_TRUE(f->cmbFreight->choose(u"Prepay"_s));
    enterLine(f, u"O'Brien Twill"_s, u"2.5"_s);
    // Emptied, so that the boxes hold no text at all and not a zero.
    f->txtDiscountPercent->clear();
    f->txtTaxPercent->clear();
    f->chkDirectSale->setChecked(true);
    f->cmbPaymentType->setEditText(u"Cash"_s);
    // 2.5 yards at the warehouse price of 6 make 15, which pays the invoice in full.
    f->txtPayment->setText(u"15"_s);
    f->btnSave_Click();
    ASSERT_TRUE(f->isUnloaded());
    // An FOB left empty is stored as null, while the empty percents below are stored as 0.
    EXPECT_TRUE(scalar(u"SELECT FOB FROM Shipment"_s).isNull());
    EXPECT_EQ(figure(u"SELECT TaxPercent FROM Shipment"_s), Money());
    EXPECT_EQ(figure(u"SELECT DiscountPercent FROM Shipment"_s), Money());
    EXPECT_EQ(figure(u"SELECT Tax FROM Invoice"_s), Money());
    EXPECT_EQ(figure(u"SELECT Discount FROM Invoice"_s), Money());
    EXPECT_EQ(scalar(u"SELECT ItemName FROM ShipmentItems"_s).toString(), u"O'Brien Twill"_s);
    EXPECT_EQ(figure(u"SELECT Total FROM Invoice"_s), money("15"));
    EXPECT_EQ(figure(u"SELECT Paid FROM Invoice"_s), money("15"));
}

TEST_F(DirectSale, AFailureStoresNeitherTheOrderNorTheSale)
{
    // Taken before the sale is entered, with the stock of SetUp() already in it.
    const QStringList before = everyRow();
    frmOrderEntry* f = sale();
    f->txtPayment->setText(u"101"_s);
    {
        // Refuses inserts into Payments until the block ends. A payment names its invoice, the
        // invoice its shipment and the shipment its order, so a failure at this point has the
        // whole chain to take back.
        FailingTable failing(conn(), u"Payments"_s, u"INSERT"_s);
        messages.answerOk();
        f->btnSave_Click();
    }
    EXPECT_EQ(messages.last().title, u"Database Error"_s);
    EXPECT_FALSE(f->isUnloaded());
    // The window must not keep the ID of an order that was rolled back, or the next save would
    // look for a row that does not exist.
    EXPECT_TRUE(f->lblID->text().isEmpty());
    EXPECT_TRUE(f->chkDirectSale->isChecked()) << "the window keeps its input";
    EXPECT_EQ(everyRow(), before);
    // Nothing is printed for a sale that was not committed.
    EXPECT_TRUE(printed.isEmpty());

    // Saved again once the table takes rows: one order, one sale.
    f->btnSave_Click();
    ASSERT_TRUE(f->isUnloaded());
    // One and not two: the failed attempt left no order for the second to double.
    EXPECT_EQ(count(u"Orders"_s), 1);
    EXPECT_EQ(count(u"Shipment"_s), 1);
    EXPECT_EQ(printed.size(), 1);
}

TEST_F(DirectSale, TheInvoiceIsPrintedAsTheProgramIsWired)
{
    FigureCheck figures(conn());
    // Collects print jobs as PDF files, so the document can be read without a printer.
    CapturedPrints prints;
    // Puts the real report in the place of printDouble, so the save goes through the invoice
    // document itself.
    handoff::Provided<orders::OrderReports> wired{orders::orderReports, {.PrintInvoice = reports::PrintInvoice}};
    frmOrderEntry* f = sale();
    f->txtPayment->setText(u"101"_s);
    f->btnSave_Click();
    ASSERT_TRUE(f->isUnloaded());
    ASSERT_EQ(prints.jobs().size(), 1u);
    EXPECT_EQ(prints.jobs()[0].name, u"Invoice %1"_s.arg(scalar(u"SELECT ID FROM Invoice"_s).toInt()));
    EXPECT_EQ(prints.jobs()[0].copies, 2);
    // The real report marks the invoice as printed, which the print double does not do.
    EXPECT_EQ(scalar(u"SELECT Printed FROM Invoice"_s).toInt(), 1);
    const QString text = CapturedPrints::pdfText(prints.jobs()[0].pdfPath);
    EXPECT_TRUE(text.contains(u"Velvet Blue"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"$101.00"_s)) << text.toStdString();

    // No printer takes it: the sale is stored, and the status bar says so
    // beside the save, with where to preview it; no box, nothing marked.
    prints.refuseJobs(u"no printer is installed."_s);
    f = sale();
    f->txtPayment->setText(u"101"_s);
    f->btnSave_Click();
    EXPECT_TRUE(f->isUnloaded());
    // This is the second sale of the test, so the newest invoice is the one that was refused.
    const int unprinted = scalar(u"SELECT MAX(ID) FROM Invoice"_s).toInt();
    EXPECT_EQ(workspace->status(), u"Order %1 saved. Invoice %2 was not printed: no printer is installed. Preview it "
                                   "with Reports > Accounts Receivable > Invoice."_s
                                       .arg(scalar(u"SELECT MAX(ID) FROM Orders"_s).toInt())
                                       .arg(unprinted));
    EXPECT_EQ(scalar(u"SELECT Printed FROM Invoice WHERE ID = ?"_s, {unprinted}).toInt(), 0);
    // Lets jobs through again, so that the last part can fail only for want of the report.
    prints.refuseJobs({});

    // Until the invoice document is in the program the sale is stored and that is said.
    orders::orderReports.withdraw();
    f = sale();
    f->txtPayment->setText(u"101"_s);
    // Set up before the save, because the box appears during the click. Unlike a refused print
    // job, a report that is not provided is told in a message box.
    messages.answerOk(handoff::notAvailableText(handoff::Kind::Report));
    f->btnSave_Click();
    EXPECT_TRUE(f->isUnloaded());
    // One invoice from each of the three sales: printed, refused by the printer, and saved without
    // a report.
    EXPECT_EQ(count(u"Invoice"_s), 3);
    EXPECT_TRUE(figures.unchanged());
}

} // namespace
