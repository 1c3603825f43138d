// The order-status file: which lines of the partner's orders it reports,
// what each of its twelve texts holds, the order of its rows, and the names
// of the day's files.
#include "PartnerFixture.h"
#include "partner/rules/OrderStatusFile.h"
#include "partner/rules/PartnerFiles.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

using OrderStatus = PartnerTest;

// Builds orders, shipments and invoices in the test database, asks for the status rows of a fixed
// day and compares them as whole lines of text. The day is handed over as an argument, while
// shipments added without a ship date take the fixture's own day; the expected rows need both to
// be 15 March 2026. The file name checks need no data, only dates and the process-wide default
// locale.
const QDate Today(2026, 3, 15);

// An empty text still shows after the join, as two bars side by side, and a missing column changes
// the count of bars.
QStringList joined(const QList<QStringList>& rows)
{
    QStringList out;
    for (const QStringList& r : rows)
        out << r.join(u'|');
    return out;
}

TEST_F(OrderStatus, ReportsOpenLinesAndTodaysShipmentsOfTheContractCustomerByOrderAndLineAsText)
{
    const int velvet = addItem(conn(), u"Velvet"_s);
    auto line = [&](int number, double quantity, double shipped, const Columns& more = {}) {
        Columns c{{"ItemNumber", number}, {"Shipped", shipped}, {"ItemStatus", "CONFIRMED-IN STOCK"},
                  {"ExpectedShipDate", QDate(2026, 3, 20)}};
        c += more;
        return OrderLine{.item = velvet, .quantity = quantity, .more = c};
    };
    // Open: line 1 not shipped, line 2 shipped in part twice before today,
    // line 10 shipped in full today, line 3 shipped in full before today.
    const int open = addOrder(conn(), u"ZUROVE CONTRACT"_s,
                              {line(1, 10, 0, {{"ExpectedShipDate", QVariant()}, {"ItemStatus", QVariant()}}),
                               line(2, 10, 4.5), line(10, 5, 5), line(3, 5, 5)},
                              {{"OrderNumber", "PO-100"}});
    const int early = addShipment(conn(), open, {{.orderLine = 2, .quantity = 2}, {.orderLine = 3, .quantity = 5}},
                                  {{"ShipDate", QDate(2026, 3, 1)}, {"TrackNumber", "1Z-A"}});
    const int invoice = addInvoice(conn(), early);
    const int later = addShipment(conn(), open, {{.orderLine = 2, .quantity = 2.5}},
                                  {{"ShipDate", QDate(2026, 3, 8)}, {"TrackNumber", "1Z-B"}});
    const int today = addShipment(conn(), open, {{.orderLine = 10, .quantity = 5}}, {{"TrackNumber", "1Z-C"}});
    const int todaysInvoice = addInvoice(conn(), today);
    // Partially shipped: its open line 1 is left out, its line 2 shipped today is in.
    const int partial = addOrder(conn(), u"ZUROVE CONTRACT"_s, {line(1, 10, 5), line(2, 6, 6)},
                                 {{"OrderNumber", "PO-050"}, {"Status", "Partially Shipped"}});
    addShipment(conn(), partial, {{.orderLine = 1, .quantity = 5}}, {{"ShipDate", QDate(2026, 3, 2)}});
    addShipment(conn(), partial, {{.orderLine = 2, .quantity = 6}}, {{"TrackNumber", "1Z-D"}});
    // Another customer of the partner's, and an order without a purchase order number.
    addOrder(conn(), u"ZUROVE RESIDENTIAL"_s, {line(1, 10, 0)}, {{"OrderNumber", "PO-000"}});
    addOrder(conn(), u"ZUROVE CONTRACT"_s, {line(1, 3, 0)}, {{"OrderNumber", ""}});
    (void)later;

    const QString inv = QString::number(invoice);
    const QString todaysInv = QString::number(todaysInvoice);
    // Line numbers sort as text, so 10 comes before 2, and the empty order number comes first. The
    // heading is compared to the letter, its leading space included.
    EXPECT_EQ(joined(partner::loadOrderStatusRows(conn(), Today)),
              QStringList({
                  " PO_NUMBER|LINE_NUMBER|SHIPMENT_NUMBER|VENDOR_NAME|ORDER_STATUS|EXPECTED_SHIP_DATE|DATE_SHIPPED|"
                  "EXPECTED_DELIVERY_DATE|QUANTITY_SHIPPED|TRAKCING_NUMBER|INVOICE_NUMBER|CONFIRMATION_NUMBER",
                  "|1|1|FARNDALE|CONFIRMED-IN STOCK|03/20/2026||||||",
                  "PO-050|2|1|FARNDALE|CONFIRMED-IN STOCK|03/20/2026|03/15/2026||6|1Z-D||",
                  "PO-100|1|1|FARNDALE||||||||",
                  "PO-100|10|1|FARNDALE|CONFIRMED-IN STOCK|03/20/2026|03/15/2026||5|1Z-C|" + todaysInv + "|",
                  "PO-100|2|1|FARNDALE|CONFIRMED-IN STOCK|03/20/2026|03/01/2026||2|1Z-A|" + inv + "|",
                  "PO-100|2|1|FARNDALE|CONFIRMED-IN STOCK|03/20/2026|03/08/2026||2.5|1Z-B||",
              }));
}

TEST_F(OrderStatus, WithNothingToReportTheFileHoldsTheHeadingRowAlone)
{
    const int velvet = addItem(conn(), u"Velvet"_s);
    // Shipped equals the quantity and no shipment is dated today, so neither reason for a row
    // applies.
    addOrder(conn(), u"ZUROVE CONTRACT"_s, {{.item = velvet, .quantity = 4, .more = {{"Shipped", 4}}}});
    const auto rows = partner::loadOrderStatusRows(conn(), Today);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].size(), partner::orderStatusColumns().size());
    EXPECT_EQ(rows[0].value(0), u" PO_NUMBER"_s);
}

TEST_F(OrderStatus, FileNamesCarryTheDayWithAnEnglishMonthWhateverTheLanguage)
{
    // Holds the default locale of the moment. The checks in the loop are EXPECTs, which do not
    // leave the test, so the line that puts it back is reached.
    const QLocale before;
    for (const QLocale::Language language : {QLocale::English, QLocale::German, QLocale::French}) {
        QLocale::setDefault(QLocale(language));
        EXPECT_EQ(partner::orderStatusFileName(QDate(2014, 11, 5)), u"Vendor_to_zurove_05-Nov-2014.csv"_s);
        EXPECT_EQ(partner::partnerOrderFileName(QDate(2015, 1, 5)), u"Zurove_to_vendor_05-Jan-2015.csv"_s);
        // December tells the languages apart: a German short name would begin with Dez.
        EXPECT_EQ(partner::partnerOrderFileName(QDate(2026, 12, 31)), u"Zurove_to_vendor_31-Dec-2026.csv"_s);
    }
    QLocale::setDefault(before);
}

} // namespace
