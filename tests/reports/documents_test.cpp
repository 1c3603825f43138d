// The business documents: sales order and acknowledgement, back order, pick
// tickets, invoice, packing slip, bill of lading, purchase order and receipt.
// Each is checked on its page model (the texts of named objects, the bar
// code's data), its output path and the rows it marks; page 1 of each
// layout is saved as PNG for review.
#include "app/Wiring.h"
#include "items/HandOffs.h"
#include "platform/db/Query.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"
#include "platform/report/ViewerControl.h"
#include "platform/ui/Workspace.h"
#include "reports/Documents.h"
#include "reports/ReportFrame.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"
#include "shell/Viewer.h"

#include "Amounts.h"
#include "CapturedPrints.h"
#include "FigureCheck.h"
#include "Fixtures.h"
#include "OwnCupsServer.h"
#include "ProgramTest.h"
#include "SampleCompany.h"
#include "ShownReport.h"
#include "TestWorkspace.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cups/ipp.h>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using shell::AppState;

namespace {

// SetUp stores these four texts in AppState and the cases expect them back as txtFooter. They
// differ from one another, so a document that took another's footer would fail.
const QString SalesOrderFooter = u"Thank you for your order."_s;
const QString AcknowledgementFooter = u"Please check this acknowledgement and tell us of any difference within two days."_s;
const QString InvoiceFooter = u"Payable within the terms shown. A late charge of 1.5% a month applies."_s;
const QString PackingSlipFooter = u"Claims for shortage must be made within five days of receipt."_s;

// What one document is expected to show: texts of named objects and the bar code's data.
struct Expected {
    // Names the case in a failure through SCOPED_TRACE.
    QString what;
    // Runs in the checking loop, not while the table is built, so what it writes back is there
    // only after its case has run.
    std::function<void()> print;
    // Object name and the full list of its texts, in page order. An empty list means the object
    // must not be on the pages at all; objects left out of a case are not checked.
    std::vector<std::pair<QString, QStringList>> texts;
    QString barcode; // empty: the document has none
};

// A small business: a customer with a rep, three stock items and a
// non-inventory one, an order partly shipped twice (rolls numbered SN…),
// the first shipment invoiced, and a purchase order received three times.
class Documents : public ProgramTest {
protected:
    // Rows are built in the order they depend on one another: user, customer and items, then the
    // order, its shipments, the roll numbers, the invoice and last the purchase order with its
    // receipts. The expected figures in the tests are worked out from these quantities and prices,
    // so a change here has to be carried through to them.
    void SetUp() override
    {
        ProgramTest::SetUp();
        useSampleCompany();
        AppState.SalesOrderFooter = SalesOrderFooter;
        AppState.AcknowledgementFooter = AcknowledgementFooter;
        AppState.InvoiceFooter = InvoiceFooter;
        AppState.PackingSlipFooter = PackingSlipFooter;
        // Full rights for the set-up and for tests that do not care. The two permission tests sign
        // in again with a short list of their own.
        signIn({}, {}, u"Admin"_s);

        // The order stores this ID as SalesRep; the sales order must turn it into the name in
        // fldRep.
        const int rep = addUser(conn(), u"Dana Reyes"_s, {}, u"Sales Rep"_s);
        // The customer's own address differs from the order's bill-to, 400 Loom St. The pick
        // ticket's "sold to" block is expected to show this one, the sales order and invoice the
        // other.
        addCustomer(conn(), u"ACME"_s,
                    {{"Address1", "1 Acme Way"}, {"City", "Greensboro"}, {"State", "NC"}, {"Zip", "27401"}, {"Phone", "336-555-0100"}});
        // The weights feed the bill of lading: 20 yards x 0.5 and 12.5 yards of linen x 0.4 make
        // the net 15.00. The landed costs are what the purchase order is expected to show as
        // prices, 2.10 and 3.00.
        velvet = addItem(conn(), u"Velvet Blue"_s,
                         {{"Description", "Blue velvet, 54 in."}, {"BinLocation", "A-12"}, {"Weight", 0.5}, {"LandedCost", mv("2.10")}});
        // Sold and invoiced like the others, but expected to be missing from pick ticket, packing
        // slip and bill of lading.
        fee = addItem(conn(), u"Cutting Fee"_s, {{"NonInventory", 1}});
        linen = addItem(conn(), u"Linen Natural"_s,
                        {{"Description", "Natural linen"}, {"BinLocation", "B-3"}, {"Weight", 0.4}, {"LandedCost", mv("3")}});
        // Ordered but not shipped, so its line shows how a document treats goods with no shipment
        // behind them.
        silk = addItem(conn(), u"Silk Ivory"_s, {{"Description", "Ivory silk"}, {"BinLocation", "C-1"}});

        // The lines take the item numbers 1 to 4 in this order, and later statements and shipments
        // refer to them by those numbers. 20 x 4.25 + 15 + 30 x 3.37 + 3 x 19.99 = 261.07, and
        // with 10 freight the stored Total is 271.07.
        order = addOrder(conn(), u"ACME"_s,
                         {{velvet, 20, m("4.25")}, {fee, 1, m("15")}, {linen, 30, m("3.37")}, {silk, 3, m("19.99")}},
                         {{"OrderNumber", "PO-100"}, {"SalesRep", rep}, {"Terms", "Net 30"}, {"FOB", "Origin"},
                          {"ShipMethod", "UPS Ground"}, {"FreightTerms", "Prepay"}, {"Memo", "Call before delivery"},
                          {"BillTo", "Acme Upholstery"}, {"BillToAddress1", "400 Loom St"}, {"BillToCity", "Greensboro"},
                          {"BillToState", "NC"}, {"BillToZip", "27401"}, {"BillToContact", "Pat Lee"},
                          {"BillToPhone", "336-555-0100"}, {"ShipTo", "Acme Warehouse"}, {"ShipToAddress1", "9 Dock Rd"},
                          {"ShipToCity", "Burlington"}, {"ShipToState", "NC"}, {"ShipToZip", "27215"},
                          {"ShipToContact", "Sam Ortiz"}, {"ShipToPhone", "336-555-0199"}, {"Freight", mv("10")},
                          {"Total", mv("271.07")}});
        // The stored shipped-to-date figures of the lines.
        const double shipped[] = {20, 1, 22.5, 0};
        for (int line = 1; line <= 4; ++line)
            db::exec(conn(), u"UPDATE OrderItems SET Shipped = ? WHERE OrderID = ? AND ItemNumber = ?"_s,
                     {shipped[line - 1], order, line});
        // Expected as 50.00 on the sales order and absent from the acknowledgement. The total
        // stays $271.07 on both, so the payment is not taken off it.
        db::exec(conn(), u"INSERT INTO SODownPayment (OrderID, Amount, PaymentMethod, CheckNo, MovedToPayment) VALUES (?, ?, ?, ?, 0)"_s,
                 {order, mv("50"), "Check", "88"});

        // Shared by both shipments. It has no contact and no phone; the packing slip and bill of
        // lading are still expected to show 336-555-0199, the number given on the order.
        const Columns shipTo{{"ShipTo", "Acme Warehouse"}, {"ShipToAddress1", "9 Dock Rd"}, {"ShipToCity", "Burlington"},
                             {"ShipToState", "NC"}, {"ShipToZip", "27215"}, {"BillTo", "Acme Upholstery"},
                             {"BillToAddress1", "400 Loom St"}, {"BillToCity", "Greensboro"}, {"BillToState", "NC"},
                             {"BillToZip", "27401"}, {"ShipMethod", "UPS Ground"}, {"FOB", "Origin"}};
        ship1 = addShipment(conn(), order, {{1, 20, {{1, 10}, {1, 10}}}, {2, 1}, {3, 12.5, {{1, 12.5}}}},
                            shipTo + Columns{{"Skids", "2"}, {"TrackNumber", "1Z999"}, {"Memo", "Fragile"}});
        ship2 = addShipment(conn(), order, {{3, 10, {{1, 10}}}}, shipTo + Columns{{"Skids", "1"}});
        // Must follow both shipments, since it numbers the rows that exist when it runs, and come
        // before any document that prints serials.
        numberRolls();
        // Covers the first shipment alone: 85.00 + 15.00 + 42.13 = 142.13, and 152.13 with the
        // freight.
        invoice = addInvoice(conn(), ship1, {{"Freight", mv("10")}, {"MemoField", "Ask for Pat"}});

        // A vendor with every line of its address block filled: they fit its box.
        db::exec(conn(),
                 u"UPDATE Vendor SET Address1 = ?, Address2 = ?, City = ?, State = ?, Zip = ?, Country = ?, Phone = ?, Fax = ?, "
                 "Email = ? WHERE Name = ?"_s,
                 {"88 Weaver Road", "Unit 4", "Charlotte", "NC", "28202", "USA", "704-555-0142", "704-555-0143",
                  "orders@weaver.example", "Other"});
        // The ship-to name differs from the location "VQP - MS" at the same street. The purchase
        // order is expected to print the first name and the receipt's "received at" block the
        // second.
        po = addPurchaseOrder(conn(), u"VQP - MS"_s, {{velvet, 100}, {linen, 50}},
                              {{"ShipTo", "Farndale Textiles"}, {"ShipToAddress1", "12 Mill Lane"}, {"ShipToCity", "Burlington"},
                               {"ShipToState", "NC"}, {"ShipToZip", "27215"}, {"Memo", "Deliver to dock 2"}});
        const QDate today(2026, 3, 15);
        addReceipt(conn(), po, 1, 40, today, 1);
        addReceipt(conn(), po, 2, 20, today, 1);
        addReceipt(conn(), po, 1, 30, today, 2);
        addReceipt(conn(), po, 2, 5, today.addDays(-1), 2); // another day's second receipt
        // The second receipt of the 15th gets stored prices: 30 x 2.10 = 63.00, which is both its
        // line amount and its total.
        db::exec(conn(), u"UPDATE PurchaseOrderReceiptHistory SET PriceEach = ?, PriceExt = ? WHERE PO = ? AND ItemNumber = 1 "
                         "AND PODateCount = 2"_s,
                 {mv("2.10"), mv("63"), po});
    }

    // Runs after each test, whether or not it wired the program. What app::wireProgram registers
    // lives outside the fixture, so it is withdrawn here before the base class takes down the
    // rest, and the next test starts unwired.
    void TearDown() override
    {
        items::itemInquiryReports.withdraw();
        shell::withdrawMenuCommands();
        ProgramTest::TearDown();
    }


    // Each roll sub-line its serial, in the order the rows were written.
    void numberRolls()
    {
        // The IDs are gathered first and the rows updated afterwards, so the table is not changed
        // while the query is stepping through it.
        QList<int> ids;
        db::Query q(conn(), u"SELECT ID FROM ShipmentItemsDetail ORDER BY ID"_s);
        q.exec();
        while (q.next())
            ids << q.toInt(u"ID"_s);
        // The serial is i + 1 padded with zeros to eight digits: the first row gets SN00000001.
        // With the fixture's rows, 1 to 3 belong to the first shipment and 4 to the second.
        for (int i = 0; i < ids.size(); ++i)
            db::exec(conn(), u"UPDATE ShipmentItemsDetail SET RollNumber = ? WHERE ID = ?"_s,
                     {u"SN%1"_s.arg(i + 1, 8, 10, QChar(u'0')), ids[i]});
    }

    const report::Document* shown() const { return shownDocument(); }
    // The report behind the viewer, for values the pages do not give: a text that is set but
    // empty, or a formula's unformatted result. Null when no viewer is open.
    std::shared_ptr<const report::Report> shownReport() const
    {
        auto* viewer = ui::Workspace::find<shell::Viewer>();
        return viewer ? viewer->CRViewer->reportSource() : nullptr;
    }
    // Leaves no viewer behind, so a document found afterwards comes from the next call.
    void closeViewer()
    {
        ui::Workspace::closeAll();
        // Windows deleted with deleteLater go when an event loop handles the request, and none is
        // running here. Sending the deferred deletions at once lets a search for the viewer come
        // back empty straight away.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The statement must select one value and take the row's ID as its single parameter.
    int flagOf(const char* sql, int id) { return db::scalar(conn(), QString::fromLatin1(sql), {id}).toInt(); }
    int pickTicketPrinted() { return flagOf("SELECT PickTicketPrinted FROM Orders WHERE ID = ?", order); }
    int invoicePrinted() { return flagOf("SELECT Printed FROM Invoice WHERE ID = ?", invoice); }
    // Resets the marks in the whole tables, so a 1 read afterwards was set by the call in between.
    void clearMarks()
    {
        db::exec(conn(), u"UPDATE Orders SET PickTicketPrinted = 0"_s);
        db::exec(conn(), u"UPDATE Invoice SET Printed = 0"_s);
    }

    // Page 1 of the document as PNG in the test output folder, named for the layout and the engine.
    static void saveFirstPage(const report::Document& doc)
    {
        // The engine is part of the name, so runs on both engines keep their pictures side by
        // side, as in crptInvoiceReport-sqlite.png.
        const QString file = QDir(testOutputDir()).filePath(doc.name + (onPostgres() ? u"-postgresql.png"_s : u"-sqlite.png"_s));
        // An expectation rather than an assertion: a picture that cannot be written is reported
        // and the remaining documents are still drawn.
        EXPECT_TRUE(report::pageImage(doc.pages.at(0), 110).save(file)) << file.toStdString();
    }

    // A member, so it stands before SetUp runs and until after TearDown; the viewers opened by the
    // tests are closed within its lifetime.
    TestWorkspace workspace;
    // IDs of the fixture's rows, zero until SetUp fills them.
    int velvet = 0, fee = 0, linen = 0, silk = 0;
    int order = 0, ship1 = 0, ship2 = 0, invoice = 0, po = 0;
};

// Turns a list into one string, {20.00} {1.00}, so a mismatch prints both whole lists and shows
// where one text ends and the next begins, even when the texts hold line breaks or commas.
QString joined(const QStringList& l) { return u"{"_s + l.join(u"} {"_s) + u"}"_s; }

} // namespace

// Runs each print procedure with preview on and compares the resulting page model with a table of
// expected texts. Since the cases read the same order, shipments and invoice, their figures can be
// checked against each other.
TEST_F(Documents, EachProcedureShowsItsRowsTextsAndBarCode)
{
    // The bar code carries the order's row ID behind "PT", not the order number PO-100.
    const QString pt = u"PT%1"_s.arg(order);
    // Passed by reference and empty at first: the sales order is expected to fill in its own
    // title. The next variable comes with a title already, and that title selects the other footer
    // and drops the down payment.
    QString title;
    QString acknowledgement = u"ACKNOWLEDGEMENT"_s;
    // Also passed by reference. With an administrator signed in and no request to hide prices it
    // must come back false.
    bool hidePrices = false;
    // Taken from the order's bill-to columns. Parts that are empty, here a second address line,
    // leave no blank line, and two spaces stand between state and zip.
    const QString billTo = u"Acme Upholstery\n400 Loom St\nGreensboro, NC  27401\nAttn: Pat Lee\nTel: 336-555-0100"_s;
    const QString shipTo = u"Acme Warehouse\n9 Dock Rd\nBurlington, NC  27215\nAttn: Sam Ortiz\nTel: 336-555-0199"_s;
    // The full block, with the second address line and the country on lines of their own and phone
    // and fax sharing one.
    const QString vendor =
        u"Other\n88 Weaver Road\nUnit 4\nCharlotte, NC  28202\nUSA\nTel: 704-555-0142   Fax: 704-555-0143\norders@weaver.example"_s;
    // Some figures worked out: back order 7.5 x 3.37 + 3 x 19.99 = 85.245, printed $85.25; pick
    // ticket open 0 + 7.5 + 3 = 10.50; bill of lading 15.00 net plus 80.00 for two skids = 95.00
    // gross. The procedures capture the variables above by reference, so those have to outlive the
    // loop that runs them. A pick ticket left without stock lines is still shown with its title,
    // but without rows or a bar code.
    const std::vector<Expected> cases = {
        {"sales order", [&] { reports::PrintSalesOrder(order, 3, true, title); },
         {{"txtTitle", {"SALES ORDER"}},
          {"fldDocumentNumber", {"Order No. " + pt}},
          {"fldBillTo", {billTo}},
          {"fldShipTo", {shipTo}},
          {"fldCustomer", {"ACME"}},
          {"fldRep", {"Dana Reyes"}},
          {"fldItemName", {"Velvet Blue", "Cutting Fee", "Linen Natural", "Silk Ivory"}}, // non-inventory lines too
          {"fldShipped", {"20.00", "1.00", "22.50", "0.00"}},                            // the stored figures
          {"fldPriceExt", {"85.00", "15.00", "101.10", "59.97"}},
          {"fldSubtotal", {"261.07"}},
          {"fldFreight", {"10.00"}},
          {"fldTotal", {"$271.07"}},
          {"fldDownPayment", {"50.00"}},
          {"fldMemo", {"Call before delivery"}},
          {"txtFooter", {SalesOrderFooter}}},
         pt},
        {"acknowledgement", [&] { reports::PrintSalesOrder(order, 1, true, acknowledgement); },
         {{"txtTitle", {"ACKNOWLEDGEMENT"}},
          {"txtFooter", {AcknowledgementFooter}},
          {"lblDownPayment", {}},
          {"fldDownPayment", {}},
          {"fldTotal", {"$271.07"}}},
         pt},
        {"back order", [&] { reports::PrintSalesOrderBackOrder(order); },
         {{"txtTitle", {"BACK ORDER"}},
          {"fldItemName", {"Velvet Blue", "Cutting Fee", "Linen Natural", "Silk Ivory"}},
          {"fldShipped", {"20.00", "1.00", "22.50", ""}}, // what the shipments took; nothing for a line never shipped
          {"fldBackOrdered", {"0.00", "0.00", "7.50", "3.00"}},
          {"fldTotalBackOrderAmount", {"$85.25"}}},
         pt},
        {"pick ticket", [&] { reports::PrintPickTicket(order, true, 1); },
         {{"txtTitle", {"PICK TICKET"}},
          {"fldShipTo", {"Acme Warehouse\n9 Dock Rd\nBurlington, NC  27215"}},
          {"fldSoldTo", {"ACME\n1 Acme Way\nGreensboro, NC  27401\nTel: 336-555-0100"}},
          {"fldItemName", {"Velvet Blue", "Linen Natural", "Silk Ivory"}}, // stock lines only
          {"fldBinLocation", {"A-12", "B-3", "C-1"}},
          {"fldShipped", {"20.00", "22.50", ""}},
          {"fldOpenQuantity", {"0.00", "7.50", "3.00"}},
          {"fldTotalOpen", {"10.50"}}},
         pt},
        {"pick ticket of chosen lines", [&] { reports::PrintPickTicketLines(order, true, 1, {4, 3}); },
         {{"fldItemName", {"Linen Natural", "Silk Ivory"}}},
         pt},
        {"pick ticket of a non-inventory line", [&] { reports::PrintPickTicketLines(order, true, 1, {2}); },
         {{"fldItemName", {}}, {"txtTitle", {"PICK TICKET"}}},
         ""},
        {"invoice", [&] { reports::PrintInvoice(invoice, true, 1); },
         {{"txtTitle", {"INVOICE"}},
          {"fldDocumentNumber", {u"Invoice No. %1"_s.arg(invoice)}},
          {"fldOrderID", {pt}},
          {"fldBillTo", {billTo}},
          {"fldShipTo", {shipTo}},
          {"fldItemName", {"Velvet Blue", "Cutting Fee", "Linen Natural"}},
          {"fldQtyShipped", {"20.00", "1.00", "12.50"}},
          {"fldTS", {"20.00", "1.00", "22.50"}},
          // 12.5 x 3.37 = 42.125: the invoice rounds it up, as its subtotal does.
          {"fldLineAmount", {"85.00", "15.00", "42.13"}},
          {"fldSubtotal", {"142.13"}},
          {"fldTotal", {"$152.13"}},
          {"fldBalanceDue", {"$152.13"}},
          {"fldMemo", {"Ask for Pat"}},
          {"txtFooter", {InvoiceFooter}}},
         ""},
        {"packing slip", [&] { reports::PrintPackingSlip(ship1, true, 1); },
         {{"txtTitle", {"PACKING SLIP"}},
          {"fldDocumentNumber", {u"Shipment No. %1"_s.arg(ship1)}},
          {"fldInvoiceID", {QString::number(invoice)}},
          {"fldShipFrom", {"VQP - MS"}},
          {"fldShipTo", {"Acme Warehouse\n9 Dock Rd\nBurlington, NC  27215\nTel: 336-555-0199"}},
          {"fldItemName", {"Velvet Blue", "Linen Natural"}}, // one heading per line
          {"fldRollNumber", {"SN00000001", "SN00000002", "SN00000003"}}, // one row per roll sub-line
          {"fldYardsPerRoll", {"10.00", "10.00", "12.50"}},
          {"fldTotalRolls", {"3"}},
          {"fldMemo", {"Fragile"}},
          {"txtFooter", {PackingSlipFooter}}},
         ""},
        {"bill of lading", [&] { reports::PrintBillOfLading({ship1}, true, 1); },
         {{"txtTitle", {"BILL OF LADING"}},
          {"txtShipments", {QString::number(ship1)}},
          {"txtOrderNumbers", {"PO-100"}},
          {"txtInvoiceNumbers", {QString::number(invoice)}},
          {"fldConsignee", {"Acme Warehouse\n9 Dock Rd\nBurlington, NC  27215\nTel: 336-555-0199"}},
          {"fldItemName", {"Velvet Blue", "Velvet Blue", "Linen Natural"}},
          {"fldRollNumber", {"SN00000001", "SN00000002", "SN00000003"}},
          {"fldRowYards", {"10.00", "10.00", "12.50"}},
          {"fldNetWeight", {"15.00"}},
          {"txtSkids", {"2"}},
          {"fldSkidWeight", {"80.00"}},
          {"fldGrossWeight", {"95.00"}}},
         ""},
        {"purchase order", [&] { reports::PrintPurchaseOrder(po, 1, true, hidePrices); },
         {{"txtTitle", {"PURCHASE ORDER"}},
          {"fldDocumentNumber", {u"PO No. %1"_s.arg(po)}},
          {"fldVendor", {vendor}},
          {"fldShipTo", {"Farndale Textiles\n12 Mill Lane\nBurlington, NC  27215"}},
          {"fldItemName", {"Velvet Blue", "Linen Natural"}},
          {"fldQuantity", {"100.00", "50.00"}},
          {"fldPriceEach", {"2.10", "3.00"}},
          {"fldPriceExt", {"210.00", "150.00"}},
          {"fldTotal", {"$360.00"}},
          {"fldMemo", {"Deliver to dock 2"}}},
         ""},
        {"receipt", [&] { reports::PrintPurchaseOrderReceipt(po, QDate(2026, 3, 15), 2, true); },
         {{"txtTitle", {"RECEIVING REPORT"}},
          {"fldPODateCount", {"2"}},
          {"fldReceiptDate", {"3/15/2026"}},
          {"fldReceivedAt", {"VQP - MS\n12 Mill Lane\nBurlington, NC  27215"}},
          {"fldItemName", {"Velvet Blue"}}, // that receipt's line alone, with its quantity
          {"fldReceived", {"30.00"}},
          {"fldPriceExt", {"63.00"}},
          {"fldTotalAmount", {"$63.00"}}},
         ""},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        // Without this a procedure that showed nothing would be checked against the document of
        // the case before it.
        closeViewer();
        c.print();
        const report::Document* doc = shown();
        // Ends the test at once, because the checks below read through the pointer.
        ASSERT_NE(doc, nullptr);
        // Compared as whole lists, so an extra, missing or reordered text fails as well as a wrong
        // one.
        for (const auto& [object, texts] : c.texts)
            EXPECT_EQ(joined(doc->textsOf(object)), joined(texts)) << object.toStdString();
        // A document of several pages has a bar code on each, so the first one found is compared.
        const auto codes = doc->barcodes();
        if (c.barcode.isEmpty()) {
            EXPECT_TRUE(codes.empty());
        } else {
            // Must hold before front() is called, which is undefined on an empty list.
            ASSERT_FALSE(codes.empty());
            EXPECT_EQ(codes.front()->data, c.barcode);
            // The readable text under the bars has an asterisk on each side that the data itself
            // does not contain.
            EXPECT_EQ(codes.front()->text, u"*%1*"_s.arg(c.barcode));
        }
    }
    // None of the cases may raise a message, not even the pick ticket that ends up empty.
    EXPECT_TRUE(messages.shown().empty());
    // The written-back arguments.
    EXPECT_EQ(title, u"SALES ORDER"_s);
    // A title given by the caller comes back as it was.
    EXPECT_EQ(acknowledgement, u"ACKNOWLEDGEMENT"_s);
    EXPECT_FALSE(hidePrices);
}

TEST_F(Documents, ASeventyLineOrderSpansTwoPagesWithItsHeadingsOnEach)
{
    // Seventy lines of the same item with quantities 1 to 70 at 1.00, which add up to 70 x 71 / 2
    // = 2,485.00. The lines differ by item number and quantity, so a lost or repeated one shows.
    QList<OrderLine> lines;
    for (int i = 0; i < 70; ++i)
        lines << OrderLine{velvet, double(i + 1), m("1")};
    const int big = addOrder(conn(), u"ACME"_s, lines, {{"OrderNumber", "BIG"}});
    QString title;
    reports::PrintSalesOrder(big, 1, true, title);
    const report::Document* doc = shown();
    ASSERT_NE(doc, nullptr);
    // Asserted because both pages are indexed below.
    ASSERT_EQ(doc->pages.size(), 2u);
    QStringList numbers;
    for (int i = 1; i <= 70; ++i)
        numbers << QString::number(i);
    // Read across both pages: no line may be dropped, repeated or moved where the page breaks.
    EXPECT_EQ(doc->textsOf(u"fldItemNumber"_s), numbers);
    for (const report::Page& page : doc->pages) {
        // Title, bar code and line headings on every page, the headings above the lines.
        ASSERT_EQ(page.textItems(u"txtTitle"_s).size(), 1u);
        // Exactly one per page, and asserted because the next check takes the first element.
        ASSERT_EQ(page.textItems(u"hdrItemName"_s).size(), 1u);
        // Vertical positions grow down the page, so the heading's bottom edge has to be less than
        // the top of the first line below it.
        EXPECT_LT(page.textItems(u"hdrItemName"_s)[0]->rect.bottom(), page.textItems(u"fldItemNumber"_s)[0]->rect.top());
    }
    EXPECT_EQ(doc->barcodes().size(), 2u);
    // The addresses once, the totals once on the last page.
    EXPECT_EQ(doc->pages[0].textItems(u"fldBillTo"_s).size(), 1u);
    // The second page continues the lines without repeating the address block.
    EXPECT_TRUE(doc->pages[1].textItems(u"fldBillTo"_s).empty());
    // The first page must not show a total, not even one for its own lines.
    EXPECT_TRUE(doc->pages[0].textItems(u"fldTotal"_s).empty());
    // One text in the whole document, so the total stands on the last page and covers both.
    EXPECT_EQ(doc->textsOf(u"fldTotal"_s), QStringList({"$2,485.00"}));
    // Once for two pages: the last page does not announce another.
    EXPECT_EQ(doc->textsOf(u"txtContinued"_s), QStringList({"Continued on next page"}));
    EXPECT_EQ(doc->textsOf(u"fldPage"_s), QStringList({"Page 1 of 2", "Page 2 of 2"}));
}

// Takes each document along three routes: to the printer, to the viewer, and to a printer that
// refuses. The job count, the viewer and the printed mark are compared after each one, so the
// steps within a round depend on their order.
TEST_F(Documents, PrintedWithoutDialogInCopiesOrShownAndMarkedEitherWay)
{
    // Catches the print jobs of this test and keeps them, so their names, copies and PDF files can
    // be looked at.
    CapturedPrints prints;
    QString title;
    bool hide = false;
    struct Path {
        const char* what;
        // One signature for procedures that take their arguments in different orders, or, like the
        // receipt, take no copy count.
        std::function<void(bool preview, int copies)> print;
        // Layout expected in the viewer; the shown document carries its name.
        const char* layout;
        QString document; // the job's name
        int copiesPrinted; // for 3 asked
        std::function<int()> mark; // the printed mark it sets (nullptr: none)
    };
    // The sales order clears the title before each call, as the call before left "SALES ORDER" in
    // it. The receipt ignores the count it is given, so one copy is expected although three are
    // asked for. A mark function is set for the two kinds of pick ticket and the invoice, whose
    // rows record that they were printed.
    const std::vector<Path> paths = {
        {"sales order", [&](bool p, int c) { title.clear(); reports::PrintSalesOrder(order, c, p, title); }, "crptSalesOrderReport", u"Sales order %1"_s.arg(order), 3, nullptr},
        {"pick ticket", [&](bool p, int c) { reports::PrintPickTicket(order, p, c); }, "crptPickTicketReport", u"Pick ticket for order %1"_s.arg(order), 3,
         [&] { return pickTicketPrinted(); }},
        {"pick ticket lines", [&](bool p, int c) { reports::PrintPickTicketLines(order, p, c, {1}); }, "crptPickTicketReport", u"Pick ticket for order %1"_s.arg(order), 3,
         [&] { return pickTicketPrinted(); }},
        {"invoice", [&](bool p, int c) { reports::PrintInvoice(invoice, p, c); }, "crptInvoiceReport", u"Invoice %1"_s.arg(invoice), 3, [&] { return invoicePrinted(); }},
        {"packing slip", [&](bool p, int c) { reports::PrintPackingSlip(ship1, p, c); }, "crptPackingSlipReport", u"Packing slip for shipment %1"_s.arg(ship1), 3, nullptr},
        {"bill of lading", [&](bool p, int c) { reports::PrintBillOfLading({ship1, ship2}, p, c); }, "crptBOLReport", u"Bill of lading for shipments %1, %2"_s.arg(ship1).arg(ship2), 3, nullptr},
        {"purchase order", [&](bool p, int c) { reports::PrintPurchaseOrder(po, c, p, hide); }, "crptPurchaseOrderReport", u"Purchase order %1"_s.arg(po), 3, nullptr},
        {"receipt", [&](bool p, int) { reports::PrintPurchaseOrderReceipt(po, QDate(2026, 3, 15), 1, p); },
         "crptPurchaseOrderReceiptReport", u"Purchase order %1, receipt 1 of 3/15/2026"_s.arg(po), 1, nullptr},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.what);
        // Printed: the copies, no dialog, the viewer left alone, then marked.
        closeViewer();
        // Both pick ticket paths mark the same order, so a mark left by the first would hide a
        // missing one from the second.
        clearMarks();
        // Jobs pile up over the paths, so each round compares with the count at its own start.
        const size_t before = prints.jobs().size();
        path.print(false, 3);
        // Exactly one job, whatever the number of copies: copies are a property of the job.
        // Asserted so that back() below is this path's job.
        ASSERT_EQ(prints.jobs().size(), before + 1);
        const CapturedPrints::Job& job = prints.jobs().back();
        EXPECT_EQ(job.name, path.document);
        EXPECT_EQ(job.copies, path.copiesPrinted);
        EXPECT_FALSE(job.afterDialog);
        // The viewer was closed above, so finding none shows that direct printing does not open
        // one.
        EXPECT_EQ(ui::Workspace::find<shell::Viewer>(), nullptr);
        // An empty std::function tests false, so documents that keep no mark skip this.
        if (path.mark) {
            EXPECT_EQ(path.mark(), 1);
        }

        // Shown, whatever the copy count: nothing printed, marked all the same.
        clearMarks();
        // Five copies are asked for so that a preview that also printed would be noticed in the
        // unchanged job count below.
        path.print(true, 5);
        EXPECT_EQ(prints.jobs().size(), before + 1);
        ASSERT_NE(shown(), nullptr);
        EXPECT_EQ(shown()->name, QString::fromLatin1(path.layout));
        if (path.mark) {
            EXPECT_EQ(path.mark(), 1);
        }

        // A printer that refuses the job: said, naming the document, and nothing is marked printed.
        clearMarks();
        // Holds until it is lifted after the call; otherwise the next path's first print would be
        // refused too.
        prints.refuseJobs(u"no printer is installed."_s);
        // Queued before the call, because the message comes up while the procedure is still
        // running.
        messages.answerOk(path.document + u" could not be printed: no printer is installed."_s);
        path.print(false, 1);
        prints.refuseJobs({});
        // A refused job is not kept, so the count is still the one from the first print.
        EXPECT_EQ(prints.jobs().size(), before + 1);
        // The mark follows the printer's acceptance. Setting it before the job is handed over
        // would leave a 1 here.
        if (path.mark) {
            EXPECT_EQ(path.mark(), 0);
        }
    }
    // The back order is always shown.
    closeViewer();
    // This procedure takes neither a preview switch nor a copy count.
    reports::PrintSalesOrderBackOrder(order);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->name, u"crptSalesOrderBOReport"_s);
    // One message per path, from its refusal; the printed and shown rounds have to stay silent.
    EXPECT_EQ(messages.shown().size(), paths.size()) << "only the refusals";

    // What a printed document holds, as a reader of the PDF sees it.
    reports::PrintInvoice(invoice, false, 1);
    // Read from the PDF file rather than the page model, so it also covers the drawing of the
    // pages and the text stored in the file.
    const QString text = CapturedPrints::pdfText(prints.jobs().back().pdfPath);
    EXPECT_TRUE(text.contains(u"INVOICE"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Acme Upholstery"_s));
    EXPECT_TRUE(text.contains(u"$152.13"_s));
}

// Printed through a real print server: the job reaches the queue named by
// its document, and a queue that refuses it, or a server that cannot be
// reached, is said and leaves the invoice unmarked.
TEST_F(Documents, InvoicePrintsThroughThePrintServerAndIsMarkedOnlyWhenTaken)
{
    // Unlike the captured prints above, this goes through CUPS, so the job's title, queue and
    // final state are the server's own answer.
    OwnCupsServer server;
    // Nothing below means anything without a running server, so the test stops here with the
    // reason it did not start.
    ASSERT_TRUE(server.failure().isEmpty()) << server.failure().toStdString();
    // Taken before the first print and compared after the last refusal, so it spans both
    // successful and failed printing.
    FigureCheck figures(conn());
    const QString document = u"Invoice %1"_s.arg(invoice);

    clearMarks();
    reports::PrintInvoice(invoice, false, 1);
    EXPECT_EQ(invoicePrinted(), 1);
    QList<OwnCupsServer::Job> jobs = server.jobs();
    // Asserted because the first job is indexed next.
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].title, document);
    // PrintInvoice is given no printer; the job goes to the default queue, which is "Office" until
    // the first refusal below changes it.
    EXPECT_EQ(jobs[0].queue, u"Office"_s);
    EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED);
    EXPECT_TRUE(server.documentText(jobs[0].id).contains(u"Acme Upholstery"_s));

    // A way to make printing fail and the message expected for it. The text for the unreachable
    // server stops after "the print server", leaving out the details that follow.
    struct Refusal {
        const char* what;
        std::function<void()> arrange;
        QString message;
    };
    // The order matters, as neither arrangement is undone: the default queue has to be changed
    // while the server is still there to take the change.
    const Refusal refusals[] = {
        {"the queue refuses jobs", [&] { server.setDefault(u"Closed"_s); },
         document + u" could not be printed: the printer \"Closed\" does not accept jobs (Out of paper)."_s},
        {"the server cannot be reached", [&] { server.goAway(); },
         document + u" could not be printed: the print server "_s},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        // The successful print above left the invoice marked, so it is cleared before each
        // refusal.
        clearMarks();
        r.arrange();
        messages.answerOk(r.message);
        reports::PrintInvoice(invoice, false, 1);
        // The call returns normally after the message, with the invoice still counting as not
        // printed.
        EXPECT_EQ(invoicePrinted(), 0);
    }
    EXPECT_TRUE(figures.unchanged());
}

// The invoice stores its subtotal and total, yet printing works them out again from the order
// lines first. Both the stored columns and the page are checked, so they cannot drift apart.
TEST_F(Documents, InvoiceTotalsComeFromTheLinesCurrentPricesBeforeTheQuery)
{
    // The price of a shipped line changed after the invoice was written.
    db::exec(conn(), u"UPDATE OrderItems SET PriceEach = ? WHERE OrderID = ? AND ItemNumber = 1"_s, {mv("4.50"), order});
    // Both are percentages: 10 is taken off the subtotal, and 5 is charged on what remains
    // together with the freight.
    db::exec(conn(), u"UPDATE Invoice SET Tax = 5, Discount = 10 WHERE ID = ?"_s, {invoice});
    reports::PrintInvoice(invoice, true, 1);
    // 90.00 + 15.00 + 42.13; total (147.13 + 10 - 14.713) x 1.05 = 149.53785 → 149.54.
    EXPECT_EQ(db::scalar(conn(), u"SELECT Subtotal FROM Invoice WHERE ID = ?"_s, {invoice}).toString().toDouble(), 147.13);
    // Parsing the text 149.54 gives the same double as the literal, so an exact comparison works
    // here.
    EXPECT_EQ(db::scalar(conn(), u"SELECT Total FROM Invoice WHERE ID = ?"_s, {invoice}).toString().toDouble(), 149.54);
    const report::Document* doc = shown();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->textsOf(u"fldLineAmount"_s), QStringList({"90.00", "15.00", "42.13"}));
    EXPECT_EQ(doc->textsOf(u"fldSubtotal"_s), QStringList({"147.13"}));
    // The rate in the label comes from the invoice row, as it does for the tax below.
    EXPECT_EQ(doc->textsOf(u"lblDiscount"_s), QStringList({"Discount 10%"}));
    // 14.713 rounded for display; deductions are printed in parentheses.
    EXPECT_EQ(doc->textsOf(u"fldDiscount"_s), QStringList({"(14.71)"}));
    EXPECT_EQ(doc->textsOf(u"lblTax"_s), QStringList({"Tax 5%"}));
    // 5% of 142.417 is 7.12085. As printed: 147.13 + 10.00 - 14.71 + 7.12 = 149.54.
    EXPECT_EQ(doc->textsOf(u"fldTax"_s), QStringList({"7.12"})); // the column adds up to the stored total
    EXPECT_EQ(doc->textsOf(u"fldTotal"_s), QStringList({"$149.54"}));
    EXPECT_TRUE(doc->textsOf(u"fldMiscellaneous"_s).isEmpty()); // no charge, no row

    // An invoice that does not exist: an empty document, nothing recomputed or marked, no message.
    const int rows = db::scalar(conn(), u"SELECT COUNT(*) FROM Invoice WHERE Printed = 1"_s).toInt();
    reports::PrintInvoice(invoice + 1000, true, 1);
    ASSERT_NE(shown(), nullptr);
    // The invoice shown before had item lines, so an empty list also proves that its document was
    // replaced.
    EXPECT_TRUE(shown()->textsOf(u"fldItemName"_s).isEmpty());
    // The count already includes the invoice shown above, which was marked by that call; it must
    // not grow.
    EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM Invoice WHERE Printed = 1"_s).toInt(), rows);
    EXPECT_TRUE(messages.shown().empty());
}

// Uses the second shipment because it has no invoice yet, which gives one that starts without
// payments.
TEST_F(Documents, InvoicePaymentLinesOneTextInEntryOrder)
{
    const int second = addInvoice(conn(), ship2);
    reports::PrintInvoice(second, true, 1);
    EXPECT_EQ(shownReport()->text(u"txtPayments"_s), QString()); // no payment rows: an empty block
    // An empty text object puts nothing on the page, whereas the report above still knows the
    // object and gives an empty text.
    EXPECT_TRUE(shown()->textsOf(u"txtPayments"_s).isEmpty());

    // Three payments that differ in what could go wrong: an amount that needs a thousands
    // separator, a check number that is NULL, and one that is empty with an adjustment in place of
    // an amount.
    addPayment(conn(), second, m("1234.50"), {}, {}, {{"Method", "CHECK"}, {"CheckNum", "55"}});
    addPayment(conn(), second, m("20"), {}, {}, {{"Method", "VISA"}, {"CheckNum", QVariant()}});
    addPayment(conn(), second, m("0"), m("5"), {}, {{"Method", "Credit"}, {"CheckNum", ""}}); // an adjustment only
    reports::PrintInvoice(second, true, 1);
    // Each line ends in a carriage return and line feed, the last one too. With no check number
    // the colon stays, and the adjustment does not show up here as an amount.
    EXPECT_EQ(shownReport()->text(u"txtPayments"_s), u"CHECK:55 $1,234.50\r\nVISA: $20.00\r\nCredit: $0.00\r\n"_s);
    const report::Document* doc = shown();
    // In the page model the same text has plain line feeds.
    EXPECT_EQ(doc->textsOf(u"txtPayments"_s), QStringList({"CHECK:55 $1,234.50\nVISA: $20.00\nCredit: $0.00\n"}));
    // 10 yards at 3.37 = 33.70; paid 1,254.50 and 5.00 adjusted.
    EXPECT_EQ(doc->textsOf(u"fldAmountPaid"_s), QStringList({"(1,254.50)"}));
    EXPECT_EQ(doc->textsOf(u"fldAmountAdj"_s), QStringList({"(5.00)"}));
    // 33.70 - 1,254.50 - 5.00 = -1,225.80. An overpaid invoice shows its balance in parentheses
    // with the dollar sign inside.
    EXPECT_EQ(doc->textsOf(u"fldBalanceDue"_s), QStringList({"($1,225.80)"}));
}

// The invoice prints its memo and the order's invoice memo whenever either
// holds text: a memo NULL (as generated, copied and imported shipments store
// it) hides nothing, one empty or blank shows nothing. Read back from the
// printed file, below the MEMO heading, the invoice's memo first.
TEST_F(Documents, InvoicePrintsEitherMemoWhateverTheOtherHolds)
{
    CapturedPrints prints;
    FigureCheck figures(conn());
    // Four lines, one of them with letters outside Latin-1, so the PDF has to keep both the line
    // breaks and the characters.
    const QStringList orderMemo{u"Deliver to the rear dock, door 3"_s, u"Call Zofia Łęcka on arrival"_s,
                                u"No deliveries on Fridays"_s, u"Invoice copy to accounts"_s};
    struct Memo {
        const char* what;
        QVariant stored; // a null QVariant is stored as NULL
        // The lines expected on paper for this value; empty when it should add nothing.
        QStringList printed;
    };
    // Crossed with the three values of the order's memo below, this gives twelve combinations,
    // among them each memo alone, both together and neither.
    const Memo memos[] = {{"none", QVariant(), {}},
                          {"empty", u""_s, {}},
                          {"blank", u"   "_s, {}},
                          {"filled", u"Ask for Pat"_s, {u"Ask for Pat"_s}}};
    const Memo invoiceMemos[] = {{"none", QVariant(), {}},
                                 {"empty", u""_s, {}},
                                 {"four lines", orderMemo.join(u'\n'), orderMemo}};
    // Table and column names cannot be bound as parameters, so they are put into the statement;
    // the value and the ID are bound.
    auto store = [&](const QString& table, const QString& column, const QVariant& value, int id) {
        // NULL is written into the statement itself. An empty string is not a null QVariant, so
        // the "empty" case takes the other branch and is stored as an empty text.
        if (value.isNull())
            db::exec(conn(), u"UPDATE %1 SET %2 = NULL WHERE ID = ?"_s.arg(table, column), {id});
        else
            db::exec(conn(), u"UPDATE %1 SET %2 = ? WHERE ID = ?"_s.arg(table, column), {value, id});
    };
    for (const Memo& memo : memos)
        for (const Memo& invoiceMemo : invoiceMemos) {
            SCOPED_TRACE(std::string("memo ") + memo.what + ", order's invoice memo " + invoiceMemo.what);
            // Both columns are written in each round, so nothing from the combination before is
            // left over.
            store(u"Invoice"_s, u"MemoField"_s, memo.stored, invoice);
            store(u"Orders"_s, u"InvoiceMemo"_s, invoiceMemo.stored, order);
            reports::PrintInvoice(invoice, false, 1);
            ASSERT_FALSE(prints.jobs().empty());
            const QString text = CapturedPrints::pdfText(prints.jobs().back().pdfPath);
            // Makes sure the file could be read at all; otherwise the rounds that expect no memo
            // would pass on an empty text.
            ASSERT_TRUE(text.contains(u"INVOICE"_s)) << text.toStdString();
            // The order in which the lines have to stand on the page.
            const QStringList printed = memo.printed + invoiceMemo.printed;
            qsizetype at = text.indexOf(u"MEMO"_s);
            // The heading must appear exactly when there is something to print under it, so a
            // blank memo may not leave a lone heading.
            EXPECT_EQ(at >= 0, !printed.isEmpty()) << text.toStdString();
            for (const QString& line : printed) {
                // The search starts at the place found last, first the heading and then each line,
                // so a line that stands too early is not found.
                const qsizetype next = text.indexOf(line, at);
                EXPECT_GT(next, at) << line.toStdString() << " in\n" << text.toStdString();
                // A line that is missing gives -1; keeping the larger position lets the remaining
                // lines still be looked for from the last good place.
                at = std::max(at, next);
            }
        }
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(Documents, BillOfLadingCollectsOrderAndInvoiceNumbersAndSkids)
{
    // A7 is entered before B2 but shipped after it, and below, the invoice numbers run against the
    // shipment numbers as well. An expected "A7/B2" and "55/56" therefore cannot come from simply
    // following the shipments.
    const int a7 = addOrder(conn(), u"ACME"_s, {{velvet, 10, m("4")}}, {{"OrderNumber", "A7"}});
    const int b2 = addOrder(conn(), u"ACME"_s, {{linen, 5, m("3")}}, {{"OrderNumber", "B2"}});
    const int none = addOrder(conn(), u"ACME"_s, {{linen, 5, m("3")}}, {{"OrderNumber", ""}});
    // The IDs are fixed so that the cases below can name shipments and invoices as plain text.
    addShipment(conn(), b2, {{1, 5}}, {{"ID", 101}, {"Skids", "2"}});
    addShipment(conn(), a7, {{1, 10}}, {{"ID", 102}, {"Skids", "1"}});
    addShipment(conn(), a7, {{1, 0}}, {{"ID", 103}, {"Skids", QVariant()}}); // the same order again, no skids
    addShipment(conn(), none, {{1, 5}}, {{"ID", 104}, {"Skids", "0"}});      // no order number
    // Shipments 103 and 104 get no invoice and must add no number and no stray slash.
    addInvoice(conn(), 101, {{"ID", 56}});
    addInvoice(conn(), 102, {{"ID", 55}});

    // The weight is that of the skids: three weigh 120, so each counts 40. In the second case the
    // NULL and "0" skids add nothing, and A7 is listed once although two shipments belong to it.
    const struct {
        QList<int> shipments;
        QString list, orders, invoices, skids, weight;
    } cases[] = {
        {{101, 102}, "101,102", "A7/B2", "55/56", "3", "120"},
        {{101, 102, 103, 104}, "101,102,103,104", "A7/B2", "55/56", "3", "120"},
        {{104}, "104", "", "", "0", "0"},
        {{999}, "999", "", "", "0", "0"}, // names no shipment: an empty bill
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        reports::PrintBillOfLading(c.shipments, true, 1);
        const auto r = shownReport();
        // Asserted because the report is read through the pointer below.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->text(u"txtShipments"_s), c.list);
        EXPECT_EQ(r->text(u"txtOrderNumbers"_s), c.orders);
        EXPECT_EQ(r->text(u"txtInvoiceNumbers"_s), c.invoices);
        EXPECT_EQ(r->text(u"txtSkids"_s), c.skids);
        // Formula 7 is the skid weight as a bare number, 120, where the page prints 120.00.
        EXPECT_EQ(r->formulaText(7), c.weight);
    }
    // The layout's rows: a line without roll sub-lines is one row with an empty roll number.
    reports::PrintBillOfLading({101, 102}, true, 1);
    // The velvet of order A7 comes first although shipment 101, the linen, is listed first.
    EXPECT_EQ(shown()->textsOf(u"fldItemName"_s), QStringList({"Velvet Blue", "Linen Natural"})); // by order
    EXPECT_EQ(shown()->textsOf(u"fldRollNumber"_s), QStringList({"", ""}));
    EXPECT_EQ(shown()->textsOf(u"fldSkidWeight"_s), QStringList({"120.00"}));
    EXPECT_TRUE(messages.shown().empty());
}

// Showing a document also writes a text file of its fields, one line each with name and kind. One
// file of each of two documents is checked for its length, some of its entries and its last line.
TEST_F(Documents, FieldDefinitionFilesAreWrittenFromTheLiveRows)
{
    const QString so = reports::fieldDefFolder() + u"/SalesOrderReport.ttx"_s;
    const QString bol = reports::fieldDefFolder() + u"/BOLReport.ttx"_s;
    // Files left by an earlier run would pass the checks below, so they are removed first.
    QFile::remove(so);
    QFile::remove(bol);
    QString title;
    reports::PrintSalesOrder(order, 1, true, title);
    reports::PrintBillOfLading({ship1}, true, 1);
    // A file that cannot be opened gives an empty list, which then fails the size check. Skipping
    // empty parts drops the piece after the last line end.
    auto lines = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts) : QStringList();
    };
    const QStringList soLines = lines(so);
    // Asserted before a line is picked by its index.
    ASSERT_EQ(soLines.size(), 54);
    // The record layout's names and kinds, the same on either engine.
    EXPECT_EQ(soLines.mid(0, 3), QStringList({"ID\tNumber", "OrderNumber\tString", "OrderDate\tDate"}));
    EXPECT_EQ(soLines.at(35), u"Rep\tString"_s);
    EXPECT_EQ(soLines.last(), u"Amount\tNumber"_s);
    const QStringList bolLines = lines(bol);
    ASSERT_EQ(bolLines.size(), 57);
    EXPECT_EQ(bolLines.last(), u"RollNumber\tString"_s);
}

TEST_F(Documents, PurchaseOrderPricesHiddenOnRequestOrWithoutItemEntry)
{
    // What the user may do, whether hiding was asked for, whether prices should be on the page,
    // and what the by-reference switch should hold afterwards. It comes back true if hiding was
    // asked for or the permission is missing.
    const struct {
        const char* what;
        QStringList permissions;
        bool asked;
        bool shownPrices;
        bool writtenBack;
    } cases[] = {
        {"with Item Entry", {perm::PurchaseOrderReport, perm::ItemEntry}, false, true, false},
        {"with Item Entry, \"Print Red.\"", {perm::PurchaseOrderReport, perm::ItemEntry}, true, false, true},
        {"without Item Entry", {perm::PurchaseOrderReport}, false, false, true},
    };
    // Amounts together with their headings and label, so hidden prices leave no empty columns
    // behind. When prices are shown, each of these has to be present, freight and miscellaneous
    // included.
    const QStringList priceObjects{"fldPriceEach", "fldPriceExt", "fldSubtotal", "fldFreight", "fldMisc", "fldTotal",
                                   "hdrPriceEach", "hdrPriceExt", "lblTotal"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the administrator of the set-up with a user who has just these permissions.
        signIn(c.permissions);
        // A fresh variable per case, as the call may turn it to true.
        bool hide = c.asked;
        reports::PrintPurchaseOrder(po, 1, true, hide);
        EXPECT_EQ(hide, c.writtenBack);
        const report::Document* doc = shown();
        ASSERT_NE(doc, nullptr);
        for (const QString& object : priceObjects)
            EXPECT_EQ(doc->textsOf(object).isEmpty(), !c.shownPrices) << object.toStdString();
        EXPECT_EQ(doc->textsOf(u"fldQuantity"_s), QStringList({"100.00", "50.00"})); // the rest stays

        // The receipt has no request switch: its prices follow "Item Entry" alone.
        reports::PrintPurchaseOrderReceipt(po, QDate(2026, 3, 15), 2, true);
        // In the second case the purchase order hides its prices by request while the receipt
        // still shows them.
        const bool itemEntry = c.permissions.contains(QString::fromLatin1(perm::ItemEntry));
        for (const char* object : {"fldPriceEach", "fldPriceExt", "fldTotalAmount"})
            EXPECT_EQ(shown()->textsOf(QString::fromLatin1(object)).isEmpty(), !itemEntry) << object;
        // The quantity stays, which also shows that a document without prices is not simply empty.
        EXPECT_EQ(shown()->textsOf(u"fldReceived"_s), QStringList({"30.00"}));
    }
}

// Each refusal is checked for its message and for what must not happen: no print job, no mark, no
// viewer.
TEST_F(Documents, RefusalsPrintAndMarkNothing)
{
    CapturedPrints prints;
    // No line chosen for the pick ticket.
    messages.answerOk(u"You must select at least one line."_s);
    // Printing is asked for directly, so a job would be captured if the empty selection got
    // through.
    reports::PrintPickTicketLines(order, false, 1, {});
    // Asserted because the last message is read next.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().title, u"Invalid Selection"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
    EXPECT_TRUE(prints.jobs().empty());
    EXPECT_EQ(pickTicketPrinted(), 0);

    // Without "Purchase Order Report" neither vendor document runs; the call
    // returns normally, so a save that asked for the receipt goes on.
    signIn({perm::ItemEntry});
    // The user signed in here has Item Entry, the permission that shows prices, but not the one
    // for the report itself, so the refusal cannot come from the price rule.
    bool hide = false;
    messages.answerOk(u"You do not have permission to view this report."_s)
        .answerOk(u"You do not have permission to view this report."_s);
    reports::PrintPurchaseOrder(po, 1, false, hide);
    reports::PrintPurchaseOrderReceipt(po, QDate(2026, 3, 15), 1, false);
    // Messages are counted over the whole test: one for the empty selection and one for each of
    // the two vendor documents.
    EXPECT_EQ(messages.shown().size(), 3u);
    EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
    EXPECT_FALSE(hide);
    EXPECT_TRUE(prints.jobs().empty());
    EXPECT_EQ(ui::Workspace::find<shell::Viewer>(), nullptr);
    // Both queued answers were used up, so each document asked once.
    EXPECT_EQ(messages.pending(), 0);
}

// The item navigator does not call the print procedures directly but through a hand-off that the
// program's wiring fills in. This follows that route from the hand-off to the printed page.
TEST_F(Documents, ItemNavigatorPrintsPickTicketsThroughTheWiring)
{
    CapturedPrints prints;
    // Connects the hand-off called below; TearDown withdraws it again.
    app::wireProgram();
    // The item navigator's "Print PT": one copy, straight to the printer.
    ASSERT_TRUE(items::itemInquiryReports.call(&items::ItemInquiryReports::PrintPickTicket, QString::number(order), false, 1));
    // Asserted because the first job is indexed below.
    ASSERT_EQ(prints.jobs().size(), 1u);
    EXPECT_EQ(prints.jobs()[0].name, u"Pick ticket for order %1"_s.arg(order));
    EXPECT_EQ(prints.jobs()[0].copies, 1);
    EXPECT_EQ(pickTicketPrinted(), 1);
    // The readable text of the bar code in the PDF shows that the ticket is for this order.
    EXPECT_TRUE(CapturedPrints::pdfText(prints.jobs()[0].pdfPath).contains(u"*PT%1*"_s.arg(order)));
}

TEST_F(Documents, FirstPageOfEachLayoutForReview)
{
    QString title;
    bool hide = false;
    // Gives the invoice a payment so that its picture includes the payment lines and the amount
    // paid.
    addPayment(conn(), invoice, m("100"), {}, {}, {{"Method", "CHECK"}, {"CheckNum", "1043"}});
    // In the order of the names expected at the end. The bill of lading covers both shipments, so
    // its picture shows a combined bill.
    const std::vector<std::function<void()>> documents = {
        [&] { reports::PrintSalesOrder(order, 1, true, title); },
        [&] { reports::PrintSalesOrderBackOrder(order); },
        [&] { reports::PrintPickTicket(order, true, 1); },
        [&] { reports::PrintInvoice(invoice, true, 1); },
        [&] { reports::PrintPackingSlip(ship1, true, 1); },
        [&] { reports::PrintBillOfLading({ship1, ship2}, true, 1); },
        [&] { reports::PrintPurchaseOrder(po, 1, true, hide); },
        [&] { reports::PrintPurchaseOrderReceipt(po, QDate(2026, 3, 15), 1, true); },
    };
    QStringList names;
    for (const auto& print : documents) {
        print();
        // Asserted because the document is read through the pointer right after.
        ASSERT_NE(shown(), nullptr);
        names << shown()->name;
        saveFirstPage(*shown());
    }
    // The viewer is not closed between the calls, so this list also proves that each call replaced
    // the document before it and that no picture was saved twice under one name.
    EXPECT_EQ(names, QStringList({"crptSalesOrderReport", "crptSalesOrderBOReport", "crptPickTicketReport", "crptInvoiceReport",
                                  "crptPackingSlipReport", "crptBOLReport", "crptPurchaseOrderReport",
                                  "crptPurchaseOrderReceiptReport"}));
}
