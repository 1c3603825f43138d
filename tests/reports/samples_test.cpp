// The two sample layouts end to end: rows from the database (SQLite or
// PostgreSQL), laid out, written as PDF and PNG pages for review. The same
// rows typed by hand give the same pages, so both engines print alike.
#include "platform/db/Query.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"
#include "reports/Layouts.h"
#include "reports/ReportFrame.h"
#include "shell/AppState.h"

#include "Amounts.h"
#include "CapturedPrints.h"
#include "Fixtures.h"
#include "ProgramTest.h"
#include "SampleCompany.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace testing_support;
using shell::AppState;

namespace {

// Every item of every page in a stable text form: kind, object, place, content.
QString dump(const report::Document& doc)
{
    // Two documents are compared as one string, so a failed comparison shows the differing lines.
    // Items are written in the order they stand on the page, which makes a change of drawing order
    // count as a difference too.
    QStringList out;
    // Rectangles are rounded to two decimals, which hides differences too small to show at that
    // precision.
    auto r = [](const QRectF& rect) {
        return QStringLiteral("%1,%2,%3,%4").arg(rect.x(), 0, 'f', 2).arg(rect.y(), 0, 'f', 2).arg(rect.width(), 0, 'f', 2).arg(rect.height(), 0, 'f', 2);
    };
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        out << QStringLiteral("page %1").arg(p + 1);
        for (const report::PageItem& item : doc.pages[p].items) {
            // get_if gives null unless the item holds that type, so at most one branch writes a
            // line. The lines of a text are joined with a bar to keep one item on one row; a
            // barcode is described by its data and number of bars, not by each bar.
            if (const auto* t = std::get_if<report::TextItem>(&item))
                out << QStringLiteral("text %1 %2 %3").arg(t->object(), r(t->rect), t->lines().join(u'|'));
            else if (const auto* l = std::get_if<report::LineItem>(&item))
                out << QStringLiteral("line %1,%2 %3,%4").arg(l->from.x()).arg(l->from.y()).arg(l->to.x()).arg(l->to.y());
            else if (const auto* b = std::get_if<report::BoxItem>(&item))
                out << QStringLiteral("box %1").arg(r(b->rect));
            else if (const auto* c = std::get_if<report::BarcodeItem>(&item))
                out << QStringLiteral("barcode %1 %2 %3 bars %4").arg(c->object, r(c->rect), c->data).arg(c->bars.size());
        }
    }
    return out.join(u'\n');
}

// The PDF and one PNG per page in the test output folder, named for the engine.
void saveForReview(const report::Report& report, const QString& name)
{
    // The rendered document serves for the page images and for the text looked up in the PDF,
    // while writePdf gets the report itself.
    const report::Document doc = report.render();
    // The engine is part of the file name so that a run on PostgreSQL does not overwrite the pages
    // of a run on SQLite in the same folder.
    const QString base = QDir(testOutputDir()).filePath(name + (onPostgres() ? QStringLiteral("-postgresql") : QStringLiteral("-sqlite")));
    const QString pdf = base + QStringLiteral(".pdf");
    report::writePdf(std::make_shared<const report::PagedReport>(report), pdf);
    // ASSERT returns from this helper only, so the calling test goes on. It stops here because the
    // text check below needs the file.
    ASSERT_TRUE(QFile::exists(pdf));
    // The PDF holds the text, as a reader sees it.
    EXPECT_TRUE(CapturedPrints::pdfText(pdf).contains(doc.pages.front().texts().front())) << pdf.toStdString();
    // The images come from the document rendered above, and their names count from 1 like the
    // printed page numbers.
    for (size_t p = 0; p < doc.pages.size(); ++p)
        EXPECT_TRUE(report::pageImage(doc.pages[p], 100).save(base + QStringLiteral("-page%1.png").arg(p + 1))) << p;
}

// The fixture holds three orders of two customers, chosen so that the same data exercises group
// totals, a page per order and a section that shows for only one of them.
class SampleLayouts : public ProgramTest {
protected:
    // The base set-up comes first, before the items and orders are written through conn().
    void SetUp() override
    {
        ProgramTest::SetUp();
        useSampleCompany();

        // The landed costs lead to the cost figures checked later: 20 x 2.10 = 42.00, 12.5 x
        // 3.3333 = 41.66625, shown as 41.67, 3 x 5 = 15.00 and 100.5 x 2.10 = 211.05.
        const int velvet = addItem(conn(), QStringLiteral("Velvet Blue"), {{"LandedCost", mv("2.10")}});
        const int linen = addItem(conn(), QStringLiteral("Linen Natural"), {{"LandedCost", mv("3.3333")}});
        const int silk = addItem(conn(), QStringLiteral("Silk Ivory"), {{"LandedCost", mv("5")}});
        // The second line is there for its rounding: 12.5 x 3.37 = 42.125, which the tests expect
        // as 42.12. With 20 x 4.25 = 85.00 the order comes to 127.12.
        order1 = addOrder(conn(), QStringLiteral("ACME"),
                          {{velvet, 20, m("4.25")}, {linen, 12.5, m("3.37")}},
                          {{"OrderNumber", "PO-100"}, {"BillTo", "Acme Upholstery"}, {"BillToAddress1", "400 Loom St"},
                           {"BillToCity", "Greensboro"}, {"BillToState", "NC"}, {"BillToZip", "27401"}});
        // This order has no billing address. It serves the listing, as a second order within
        // ACME's group, and is left out of the document test.
        order2 = addOrder(conn(), QStringLiteral("ACME"), {{silk, 3, m("19.99")}}, {{"OrderNumber", "PO-101"}});
        // Freight and Total are given by hand and must agree: 100.5 x 4 = 402, plus 25 freight, is
        // 427. This is the only order here with a memo, on which the suppressed section depends.
        order3 = addOrder(conn(), QStringLiteral("BOLTON"), {{velvet, 100.5, m("4")}},
                          {{"OrderNumber", "B-7"}, {"BillTo", "Bolton Fabrics"}, {"BillToAddress1", "1 Dock Road"},
                           {"BillToCity", "Raleigh"}, {"BillToState", "NC"}, {"BillToZip", "27601"},
                           {"Memo", "Deliver to dock 4"}, {"Freight", mv("25")}, {"Total", mv("427")}});
    }

    // The real path from SQL to a report: the frame runs the query and lays its rows into the
    // named layout. The values are bound to the placeholders of sql in order.
    std::unique_ptr<report::Report> fromDatabase(const QString& layout, const QString& sql, const QVariantList& values)
    {
        const reports::ReportFrame frame(QStringLiteral("ShowVendorPurchasesReport"));
        return frame.layout(frame.query(sql, values), layout);
    }

    // The same result without the database. There is no frame here to prepare the report, so the
    // company header is filled in by hand; the comparison of the two dumps needs it.
    std::unique_ptr<report::Report> fromRows(const QString& layout, const report::DataTable& rows)
    {
        auto r = reports::loadReport(layout);
        r->setData(rows);
        reports::fillCompanyHeader(*r);
        return r;
    }

    // The IDs are handed out when the orders are added, so the tests use these fields for query
    // values and expected barcodes instead of fixed numbers.
    int order1 = 0, order2 = 0, order3 = 0;
};

} // namespace

TEST_F(SampleLayouts, GroupedListingWithGroupAndGrandTotals)
{
    // The sort keeps the rows of a customer together for the group totals, and the expected lists
    // below rely on it: ACME's two orders with their lines in item order, then BOLTON.
    auto r = fromDatabase(QStringLiteral("crptSampleListing"),
                          QStringLiteral("SELECT Orders.Customer, Orders.ID, Orders.OrderNumber, Orders.OrderDate, OrderItems.ItemName, "
                                         "OrderItems.Quantity, OrderItems.PriceExt, OrderItems.CostExt "
                                         "FROM Orders INNER JOIN OrderItems ON OrderItems.OrderID = Orders.ID "
                                         "ORDER BY Orders.Customer, Orders.ID, OrderItems.ItemNumber"),
                          {});
    // Period and location are not columns of the query. They are set before render() and must be
    // set again on the typed report, or the two dumps would differ.
    r->setText(QStringLiteral("txtPeriod"), QStringLiteral("3/1/2026 - 3/31/2026"));
    r->setText(QStringLiteral("txtLocation"), QStringLiteral("**All Locations**"));
    const report::Document doc = r->render();

    // textsOf lists the texts of one object through the document, so the length of the list is
    // checked along with the words: a single entry here means that the line was printed once.
    EXPECT_EQ(doc.textsOf("txtCompanyCityLine"), QStringList({"Burlington, NC  27215"}));
    EXPECT_EQ(doc.textsOf("txtCompanyPhoneLine"), QStringList({"336-555-1234  *  336-555-9876"}));
    EXPECT_EQ(doc.textsOf("grpCustomer"), QStringList({"Customer: ACME", "Customer: BOLTON"}));
    EXPECT_EQ(doc.textsOf("fldItemName"), QStringList({"Velvet Blue", "Linen Natural", "Silk Ivory", "Velvet Blue"}));
    // SetUp passes no order date, so the day comes from the shared fixtures; the typed rows below
    // have to repeat it.
    EXPECT_EQ(doc.textsOf("fldOrderDate"), QStringList({"3/15/2026", "3/15/2026", "3/15/2026", "3/15/2026"}));
    EXPECT_EQ(doc.textsOf("fldPriceExt"), QStringList({"85.00", "42.12", "59.97", "402.00"}));
    // ACME's group spans two orders: 20 + 12.5 + 3 = 35.50.
    EXPECT_EQ(doc.textsOf("sumQuantity_grpCustomer"), QStringList({"35.50", "100.50"}));
    // The total adds up the amounts as printed: 85.00 + 42.12 + 59.97 = 187.09.
    EXPECT_EQ(doc.textsOf("sumPriceExt_grpCustomer"), QStringList({"187.09", "402.00"}));
    // For ACME 42.00 + 41.67 + 15.00 = 98.67; BOLTON has a single line, so its total equals that
    // line.
    EXPECT_EQ(doc.textsOf("sumCostExt_grpCustomer"), QStringList({"98.67", "211.05"}));
    EXPECT_EQ(doc.textsOf("sumQuantity"), QStringList({"136.00"}));
    // The grand total equals the sum of the group totals: 187.09 + 402.00 = 589.09. In the same
    // way the costs give 98.67 + 211.05 = 309.72.
    EXPECT_EQ(doc.textsOf("sumPriceExt"), QStringList({"589.09"}));
    EXPECT_EQ(doc.textsOf("sumCostExt"), QStringList({"309.72"}));
    EXPECT_EQ(doc.textsOf("txtGrandTotal"), QStringList({"Report Total"}));
    EXPECT_EQ(doc.textsOf("fldPage"), QStringList({"Page 1 of 1"}));

    // The same rows typed by hand lay out the same pages.
    report::DataTable rows;
    // Lower-case names must find the same fields as the mixed case of the query. PostgreSQL folds
    // unquoted names to lower case, while SQLite keeps them as written in the SELECT.
    rows.columns = {"customer", "id", "ordernumber", "orderdate", "itemname", "quantity", "priceext", "costext"};
    // Quantities are numbers and amounts are strings here. The layout must format both as it does
    // the values coming from either engine.
    rows.rows = {{"ACME", order1, "PO-100", QDate(2026, 3, 15), "Velvet Blue", 20, "85", "42"},
                 {"ACME", order1, "PO-100", QDate(2026, 3, 15), "Linen Natural", 12.5, "42.12", "41.67"},
                 {"ACME", order2, "PO-101", QDate(2026, 3, 15), "Silk Ivory", 3, "59.97", "15"},
                 {"BOLTON", order3, "B-7", QDate(2026, 3, 15), "Velvet Blue", 100.5, "402", "211.05"}};
    auto typed = fromRows(QStringLiteral("crptSampleListing"), rows);
    typed->setText(QStringLiteral("txtPeriod"), QStringLiteral("3/1/2026 - 3/31/2026"));
    typed->setText(QStringLiteral("txtLocation"), QStringLiteral("**All Locations**"));
    EXPECT_EQ(dump(typed->render()), dump(doc));

    saveForReview(*r, QStringLiteral("crptSampleListing"));
}

TEST_F(SampleLayouts, DocumentWithHeaderBarcodeRunTimeTextAndSuppressedSection)
{
    // The join repeats the order's own columns on each of its lines. Sorting by order and then
    // item number keeps the lines of one document together.
    const QString sql = QStringLiteral(
        "SELECT Orders.ID, Orders.OrderNumber, Orders.OrderDate, Orders.Customer, Orders.BillTo, Orders.BillToAddress1, "
        "Orders.BillToCity, Orders.BillToState, Orders.BillToZip, OrderItems.ItemNumber, OrderItems.ItemName, OrderItems.Quantity, "
        "OrderItems.PriceEach, OrderItems.PriceExt, Orders.SubTotal, Orders.Freight, Orders.Total, Orders.Memo "
        "FROM Orders INNER JOIN OrderItems ON OrderItems.OrderID = Orders.ID WHERE Orders.ID IN (?, ?) "
        "ORDER BY Orders.ID, OrderItems.ItemNumber");
    const QString footer = QStringLiteral("Thank you for your order.\nGoods remain the property of Farndale Textiles until paid in full.");
    // Each call builds a fresh report, because suppressing a section below changes the report it
    // is called on. Only the first and third orders are asked for, so two documents are expected.
    auto make = [&] {
        auto r = fromDatabase(QStringLiteral("crptSampleDocument"), sql, {order1, order3});
        r->setText(QStringLiteral("txtTitle"), QStringLiteral("SALES ORDER"));
        r->setText(QStringLiteral("txtFooter"), footer);
        return r;
    };

    const report::Document doc = make()->render();
    // An ASSERT, since the checks below index the second page.
    ASSERT_EQ(doc.pages.size(), 2u); // one order per page
    EXPECT_EQ(doc.textsOf("txtTitle"), QStringList({"SALES ORDER", "SALES ORDER"}));
    EXPECT_EQ(doc.textsOf("txtCompanyName"), QStringList({"Farndale Textiles", "Farndale Textiles"}));
    // Name, street and city line are one text with line breaks, not three objects, so each page
    // gives one entry.
    EXPECT_EQ(doc.textsOf("fldBillTo"), QStringList({"Acme Upholstery\n400 Loom St\nGreensboro, NC  27401",
                                                     "Bolton Fabrics\n1 Dock Road\nRaleigh, NC  27601"}));
    const auto codes = doc.barcodes();
    ASSERT_EQ(codes.size(), 2u);
    // The barcode's data is PT followed by the order ID, and the text printed with it puts the
    // same data between asterisks.
    EXPECT_EQ(codes[0]->data, QStringLiteral("PT%1").arg(order1));
    EXPECT_EQ(codes[1]->text, QStringLiteral("*PT%1*").arg(order3));
    // Three entries over two pages: two lines of the first order, then one of the third.
    EXPECT_EQ(doc.textsOf("fldPriceEach"), QStringList({"$4.25", "$3.37", "$4.00"}));
    EXPECT_EQ(doc.textsOf("fldLineCount"), QStringList({"2 lines", "1 lines"}));
    // The yards are summed per document: 20 + 12.5 = 32.50 on the first page, and the next page
    // starts again from zero.
    EXPECT_EQ(doc.textsOf("fldYards"), QStringList({"32.50", "100.50"}));
    // The totals come from the order and include freight: 85.00 + 42.12 = 127.12 without any,
    // 402.00 + 25.00 = 427.00 with it.
    EXPECT_EQ(doc.textsOf("fldTotal"), QStringList({"$127.12", "$427.00"}));
    EXPECT_EQ(doc.textsOf("fldMemo"), QStringList({"Memo: Deliver to dock 4"})); // the section shows only with a memo
    EXPECT_EQ(doc.textsOf("txtFooter"), QStringList({footer, footer}));
    // Pages are counted through the whole print run and do not start again with each order.
    EXPECT_EQ(doc.textsOf("fldPage"), QStringList({"Page 1 of 2", "Page 2 of 2"}));
    // The print date is the fixed day of the tests. A layout that read the system clock would fail
    // here on other days.
    EXPECT_EQ(doc.textsOf("fldPrinted"), QStringList({"Printed 3/15/2026", "Printed 3/15/2026"}));
    // The multi-line footer keeps its lines and pushes nothing off the page.
    const report::TextItem* foot = doc.pages[1].textItems("txtFooter").at(0);
    EXPECT_EQ(foot->lineCount(), 2);
    // Positions grow downwards, so the footer's bottom must lie above the top of the print date
    // for the two not to overlap.
    EXPECT_LT(foot->rect.bottom(), doc.pages[1].textItems("fldPrinted").at(0)->rect.top());

    // A second report from the same rows, so that its positions can be compared with those in doc.
    // The section has to be suppressed before render().
    auto hidden = make();
    hidden->suppressSection(QStringLiteral("Section5"));
    const report::Document without = hidden->render();
    EXPECT_TRUE(without.textsOf("fldMemo").isEmpty());
    // What followed the section moves up by its height.
    EXPECT_DOUBLE_EQ(doc.pages[1].textItems("fldTotal").at(0)->rect.top() - without.pages[1].textItems("fldTotal").at(0)->rect.top(), 18);

    // The order's columns are repeated on each line, as the join returns them. Dates are strings
    // here but QDate values in the listing test, and both must print alike. The first order has an
    // empty memo, which must hide the section just as the database value does.
    report::DataTable rows;
    rows.columns = {"ID", "OrderNumber", "OrderDate", "Customer", "BillTo", "BillToAddress1", "BillToCity", "BillToState", "BillToZip",
                    "ItemNumber", "ItemName", "Quantity", "PriceEach", "PriceExt", "SubTotal", "Freight", "Total", "Memo"};
    rows.rows = {{order1, "PO-100", "2026-03-15", "ACME", "Acme Upholstery", "400 Loom St", "Greensboro", "NC", "27401", 1,
                  "Velvet Blue", 20, "4.25", "85", "127.12", "0", "127.12", ""},
                 {order1, "PO-100", "2026-03-15", "ACME", "Acme Upholstery", "400 Loom St", "Greensboro", "NC", "27401", 2,
                  "Linen Natural", 12.5, "3.37", "42.12", "127.12", "0", "127.12", ""},
                 {order3, "B-7", "2026-03-15", "BOLTON", "Bolton Fabrics", "1 Dock Road", "Raleigh", "NC", "27601", 1,
                  "Velvet Blue", 100.5, "4", "402", "402", "25", "427", "Deliver to dock 4"}};
    auto typed = fromRows(QStringLiteral("crptSampleDocument"), rows);
    typed->setText(QStringLiteral("txtTitle"), QStringLiteral("SALES ORDER"));
    typed->setText(QStringLiteral("txtFooter"), footer);
    EXPECT_EQ(dump(typed->render()), dump(doc));

    // A new report is built for saving, so the files show the document with its memo section.
    saveForReview(*make(), QStringLiteral("crptSampleDocument"));
}
