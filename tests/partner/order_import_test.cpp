// The partner's order file turned into sales orders: what each row gives,
// the checks of the whole file before anything is stored, storing it whole
// or not at all, and only once.
#include "FigureCheck.h"
#include "InjectedFailures.h"
#include "OrderEdits.h"
#include "PartnerFixture.h"
#include "orders/rules/OrderSave.h"
#include "partner/rules/OrderImport.h"
#include "platform/core/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QMutex>
#include <functional>
#include <QRegularExpression>
#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using partner::OrderImportResult;

namespace {

const QString Headings = u"PO,LINE,C3,C4,C5,DATE,SHIP1,SHIP2,SHIPCITY,SHIPSTATE,SHIPZIP,BILL1,BILL2,BILLCITY,BILLSTATE,"
                         "BILLZIP,ITEM,C18,C19,QTY,C21,PRICE,C23"_s;

// One row of the partner's file: 23 cells, those not named empty.
struct Row {
    // City, state, zip and the rest of the bill-to address come from orderFile and are the same in
    // each row. bill1 alone has a value when a test names none.
    QString po = {}, line = {}, date = {}, ship1 = {}, ship2 = {}, item = {}, qty = {}, price = {};
    QString bill1 = u"1 BILL ST"_s;
};

QString csvCell(const QString& text)
{
    // A cell with a comma or a quote is put in quotes and its own quotes are doubled, so 1,000 is
    // written as "1,000" and stays one cell. Line breaks are not looked for; a cell must hold
    // none.
    return text.contains(u',') || text.contains(u'"') ? u'"' + QString(text).replace(u"\""_s, u"\"\""_s) + u'"' : text;
}

QByteArray orderFile(const QList<Row>& rows, const QString& after = {})
{
    QString out = Headings + u"\r\n"_s;
    for (const Row& r : rows) {
        QStringList cells(23);
        cells[0] = r.po;
        cells[1] = r.line;
        cells[5] = r.date;
        cells[6] = r.ship1;
        cells[7] = r.ship2;
        cells[8] = u"TUPELO"_s;
        cells[9] = u"MS"_s;
        cells[10] = u"38801"_s;
        cells[11] = r.bill1;
        cells[13] = u"DALLAS"_s;
        cells[14] = u"TX"_s;
        cells[15] = u"75001"_s;
        cells[16] = r.item;
        cells[19] = r.qty;
        cells[21] = r.price;
        for (QString& c : cells)
            c = csvCell(c);
        out += cells.join(u',') + u"\r\n"_s;
    }
    return (out + after).toUtf8();
}

class Import : public PartnerTest {
protected:
    partner::OrderImportOutcome import(const QByteArray& bytes, const QString& name = u"Zurove_to_vendor_15-Mar-2026.csv"_s)
    {
        const partner::PartnerOrderFile file = partner::readPartnerOrderFile(bytes);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a fault is recorded
        // here and the file is still handed on.
        EXPECT_TRUE(file.ok()) << partner::faultText(file).toStdString();
        // The hash is taken of the raw bytes, not of the orders read from them. Time and user are
        // fixed, so the messages that quote an earlier import can be compared word for word.
        return partner::importPartnerOrders(conn(), file,
                                            {name, partner::fileHash(bytes), QDateTime(QDate(2026, 3, 15), QTime(10, 0)), u"clerk"_s});
    }
    QStringList rows(const QString& sql)
    {
        // Each row becomes one text with its cells joined by bars. A NULL reads as NULL and an
        // empty text as nothing between two bars, so the expected rows tell the two apart.
        db::Query q(conn(), sql);
        q.exec();
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant v = q.value(i);
                // Figures as both engines give them: "30", not "30.0000".
                static const QRegularExpression number(u"^-?\\d+(\\.\\d+)?$"_s);
                const QString text = v.toString();
                // The pattern lets only plain figures through to Money::parse, whose result is
                // dereferenced at once; dates and names stay as they are.
                cells << (v.isNull() ? u"NULL"_s : number.match(text).hasMatch() ? Money::parse(text)->toString() : text);
            }
            out << cells.join(u'|');
        }
        return out;
    }
};

TEST_F(Import, TheRowsOfAFileBecomeOpenOrdersOfTheContractCustomer)
{
    // This is the item for both ABC*123 and abc*123: the star reads as a blank, letter case does
    // not count and the end of the name decides. ABC 123 X holds the same text, but not at its
    // end.
    const int matched = addItem(conn(), u"XY ABC 123"_s,
                                {{"Category", "VELVET"}, {"Weight", 0.25}, {"VendorPartNumber", "VP-1"}, {"Description", "Blue velvet"},
                                 {"LandedCost", 1.5}, {"YardsPerRoll", 60}});
    addItem(conn(), u"ABC 123 X"_s);
    // Two names end in SILK 9, this one and B-SILK 9; the order line is expected to take this one.
    const int silk = addItem(conn(), u"A-SILK 9"_s);
    addItem(conn(), u"B-SILK 9"_s);
    // Here for the text %X of order P4: read as a wildcard it would find 50X, but the line must
    // get the placeholder item 3833.
    addItem(conn(), u"50X"_s);
    const int nulls = addItem(conn(), u"NULLS 77"_s);
    // The item's NULLs must not reach the order line, which holds empty texts for category, part
    // number and description and 0 for weight, cost and yards per roll.
    db::exec(conn(), u"UPDATE Item SET Category = NULL, Weight = NULL, VendorPartNumber = NULL, Description = NULL, "
                     "LandedCost = NULL, YardsPerRoll = NULL WHERE ID = ?"_s,
             {nulls});
    addStock(conn(), matched, u"VQP - MS"_s, {.onHand = 50, .committed = 5, .onOrder = 7});

    const QByteArray bytes = orderFile(
        {{.po = u"PO-0"_s, .line = u"2"_s, .date = u"1/1/2015"_s, .item = u"ABC*123"_s, .qty = u"9"_s, .price = u"9"_s},
         {.po = u"P1"_s, .line = u"1"_s, .date = u"25/12/2014"_s, .ship1 = u" 5 KING'S ROAD "_s, .ship2 = u"' SUITE 4'"_s,
          .item = u"abc*123"_s, .qty = u"10"_s, .price = u"2.5"_s},
         {.po = u"P1"_s, .line = u"2"_s, .date = u"rubbish"_s, .item = u"NOPE 1"_s, .qty = u"4"_s, .price = u"1.25"_s},
         {.po = u"P1"_s, .line = u"1"_s, .date = u"5/1/2015"_s, .ship1 = u"2 MILL RD"_s, .item = u"SILK 9"_s, .qty = u"3"_s,
          .price = u"2"_s},
         {.po = u"P3"_s, .line = u"2"_s, .date = u"9/9/2015"_s, .ship1 = u"IGNORED"_s, .item = u"NULLS 77"_s, .qty = u"1000"_s,
          .price = u"1.50"_s},
         {.po = u"P3"_s, .line = u"3"_s, .item = u""_s, .qty = u"1"_s, .price = u"0"_s},
         {.po = u"P4"_s, .line = u"1"_s, .date = u"01/02/15"_s, .item = u"%X"_s, .qty = u"2.12345"_s, .price = u"1.00005"_s}},
        u",\r\n"_s);

    const auto outcome = import(bytes);
    ASSERT_EQ(outcome.result, OrderImportResult::Imported);
    ASSERT_EQ(outcome.orderIds.size(), 3);

    // Dates are read day first, so 5/1/2015 is 5 January, and the year 15 is 2015. Blanks round an
    // address are cut before its apostrophes are taken out, so SUITE 4 keeps the blank that
    // followed its apostrophe. The first total is 10 x 2.5 + 4 x 1.25 = 30 at a cost of 10 x 1.5 =
    // 15; the second is 3 x 2 + 1000 x 1.5 + 1 x 0 = 1506.
    EXPECT_EQ(rows(u"SELECT OrderNumber, Customer, OrderDate, RequestedShipDate, ShipDate, ETA, RequestedDeliveryDate, ShipTo, "
                   "ShipToAddress1, ShipToAddress2, ShipToCity, BillTo, BillToAddress1, Terms, Status, DateAdded, SalesRep, "
                   "Location, OrderType, EnteredBy, SubTotal, Total, TotalCost, DirectSale, PickTicketPrinted, Flagged "
                   "FROM Orders ORDER BY ID"_s),
              QStringList({"P1|ZUROVE CONTRACT|2014-12-25|2014-12-25||||ZUROVE CONTRACT|5 KINGS ROAD| SUITE 4|TUPELO|"
                           "ZUROVE CONTRACT|1 BILL ST|Net 60|Open|2026-03-15|98|VQP - MS|REGULAR|ZuroveImport|30|30|15|0|0|0",
                           "P1|ZUROVE CONTRACT|2015-01-05|2015-01-05||||ZUROVE CONTRACT|2 MILL RD||TUPELO|"
                           "ZUROVE CONTRACT|1 BILL ST|Net 60|Open|2026-03-15|98|VQP - MS|REGULAR|ZuroveImport|1506|1506|0|0|0|0",
                           "P4|ZUROVE CONTRACT|2015-02-01|2015-02-01||||ZUROVE CONTRACT|||TUPELO|"
                           "ZUROVE CONTRACT|1 BILL ST|Net 60|Open|2026-03-15|98|VQP - MS|REGULAR|ZuroveImport|2.1237|2.1237|0|0|0|0"}));

    const QString o1 = QString::number(outcome.orderIds[0]), o2 = QString::number(outcome.orderIds[1]),
                  o3 = QString::number(outcome.orderIds[2]);
    // Quantity and price are rounded to four decimals before they are multiplied: 2.12345 and
    // 1.00005 become 2.1235 and 1.0001, which give 2.1237, where the unrounded figures would give
    // 2.1236. A text that finds no item is kept as part number and description, so NOPE 1 can
    // still be read on the order.
    EXPECT_EQ(rows(u"SELECT OrderID, ItemNumber, Item, ItemName, Quantity, Shipped, Category, PriceEach, PriceExt, WeightEach, "
                   "WeightExt, VendorPartNumber, ItemDescription, CostEach, CostExt, YardsPerRoll, PromiseDate, ItemStatus, "
                   "ExpectedShipDate FROM OrderItems ORDER BY OrderID, ItemNumber"_s),
              QStringList({o1 + "|1|" + QString::number(matched) + "|XY ABC 123|10|0|VELVET|2.5|25|0.25|2.5|VP-1|Blue velvet|1.5|15|60|"
                                "NULL|CONFIRMED-IN STOCK|NULL",
                           o1 + "|2|3833|Zurove Item Not Found|4|0|OTHER|1.25|5|0|0|NOPE 1|NOPE 1|0|0|0|NULL|CONFIRMED-IN STOCK|NULL",
                           o2 + "|1|" + QString::number(silk) + "|A-SILK 9|3|0|OTHER|2|6|0|0||A-SILK 9|0|0|0|NULL|CONFIRMED-IN STOCK|NULL",
                           o2 + "|2|" + QString::number(nulls) + "|NULLS 77|1000|0||1.5|1500|0|0|||0|0|0|NULL|CONFIRMED-IN STOCK|NULL",
                           o2 + "|3|3833|Zurove Item Not Found|1|0|OTHER|0|0|0|0|||0|0|0|NULL|CONFIRMED-IN STOCK|NULL",
                           o3 + "|1|3833|Zurove Item Not Found|2.1235|0|OTHER|1.0001|2.1237|0|0|%X|%X|0|0|0|NULL|CONFIRMED-IN STOCK|NULL"}));

    // Each line reserved at the partner's location as a new order's save reserves it, and the import is on record.
    const QString m = QString::number(matched), s = QString::number(silk), n = QString::number(nulls);
    // The placeholder lines of all three orders add up in one stock row: 4 + 1 + 2.1235 = 7.1235.
    // For the matched item the 10 ordered raise the 5 already committed to 15; on hand and on
    // order stay.
    EXPECT_EQ(rows(u"SELECT Item, Quantity, SpokenFor, OnOrder FROM ItemLocation ORDER BY Item"_s),
              QStringList({u"3833|0|7.1235|0"_s, m + u"|50|15|7"_s, s + u"|0|3|0"_s, n + u"|0|1000|0"_s}));
    EXPECT_EQ(rows(u"SELECT Notes, Item, Location, AdjAcFor, AdjBy, EntryDate FROM Adjustments ORDER BY ID"_s),
              QStringList({u"Order "_s + o1 + u" Entry|"_s + m + u"|VQP - MS|10|clerk|2026-03-15"_s,
                           u"Order "_s + o1 + u" Entry|3833|VQP - MS|4|clerk|2026-03-15"_s,
                           u"Order "_s + o2 + u" Entry|"_s + s + u"|VQP - MS|3|clerk|2026-03-15"_s,
                           u"Order "_s + o2 + u" Entry|"_s + n + u"|VQP - MS|1000|clerk|2026-03-15"_s,
                           u"Order "_s + o2 + u" Entry|3833|VQP - MS|1|clerk|2026-03-15"_s,
                           u"Order "_s + o3 + u" Entry|3833|VQP - MS|2.1235|clerk|2026-03-15"_s}));
    EXPECT_EQ(rows(u"SELECT FileName, ImportedBy, OrderCount, LineCount FROM PartnerImport"_s),
              QStringList{u"Zurove_to_vendor_15-Mar-2026.csv|clerk|3|6"_s});
}

TEST_F(Import, EachFaultOfTheFileNamesItsLineAndNothingIsStored)
{
    // A row without a fault. Each variant changes one cell of a copy, so the text expected can
    // come from that change alone.
    const Row first{.po = u"P1"_s, .line = u"1"_s, .date = u"1/2/2015"_s, .item = u"X"_s, .qty = u"1"_s, .price = u"1"_s};
    auto with = [&](Row r) { return r; };
    Row badLine = with(first), repeated = with(first), badQty = with(first), noPrice = with(first), badDate = with(first),
        shortDate = with(first), hugeQty = with(first), hugePrice = with(first), beyondMoney = with(first);
    hugeQty.qty = u"99999999999"_s;
    // One ten-thousandth past the price limit, the smallest step that four decimals can show. The
    // next price is far larger, and still must be answered with the allowed range, not as
    // something that is no number.
    hugePrice.price = u"10000.0001"_s;
    beyondMoney.price = u"-99999999999999999999999"_s;
    QByteArray nul = orderFile({first, first});
    nul.insert(nul.lastIndexOf("P1"), '\0');
    badLine.line = u"2a"_s;
    repeated.line = u"2"_s;
    badQty.qty = u"ten"_s;
    noPrice.price = u""_s;
    badDate.date = u"31/02/2015"_s;
    shortDate.date = u"12/2015"_s;
    const struct {
        const char* what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"no heading row", orderFile({first, repeated}).mid(Headings.size() + 2),
         u"Line 1: the file has no heading row. Nothing was imported."_s},
        {"an empty file", QByteArray(), u"Line 1: the file has no heading row. Nothing was imported."_s},
        {"unclosed quote", orderFile({first}, u"P1,2,\"open\r\n"_s), u"Line 3: a quoted field is not closed. Nothing was imported."_s},
        {"text after a closing quote", orderFile({first}, u"P1,\"2\"x\r\n"_s),
         u"Line 3: text follows a closing quote. Nothing was imported."_s},
        {"line number not whole", orderFile({first, badLine}),
         u"Line 3: the line number \"2a\" is not a whole number. Nothing was imported."_s},
        {"line number repeated", orderFile({first, repeated, repeated}),
         u"Line 4: line number 2 appears twice in order P1. Nothing was imported."_s},
        {"quantity", orderFile({first, badQty}), u"Line 3: the quantity \"ten\" is not a number. Nothing was imported."_s},
        {"price", orderFile({first, noPrice}), u"Line 3: the price \"\" is not a number. Nothing was imported."_s},
        {"quantity beyond a line's", orderFile({first, hugeQty}),
         u"Line 3: Qty must be a number from -100,000 to 100,000. Nothing was imported."_s},
        {"price beyond a yard's", orderFile({first, hugePrice}),
         u"Line 3: Price Each must be a number from -10,000 to 10,000. Nothing was imported."_s},
        {"price beyond money", orderFile({first, beyondMoney}),
         u"Line 3: Price Each must be a number from -10,000 to 10,000. Nothing was imported."_s},
        {"a NUL byte", nul, u"Line 3: the file is not text. Nothing was imported."_s},
        {"UTF-16 without its byte-order mark", QStringEncoder(QStringEncoder::Utf16LE).encode(QString::fromUtf8(orderFile({first}))),
         u"Line 1: the file is not text. Nothing was imported."_s},
        {"no such day", orderFile({first, first, badDate}),
         u"Line 4: the order date \"31/02/2015\" is not a day/month/year date. Nothing was imported."_s},
        {"two parts", orderFile({shortDate}), u"Line 2: the order date \"12/2015\" is not a day/month/year date. Nothing was imported."_s},
        {"a row after an empty row, checked as any other", orderFile({first}, u",\r\n\r\nP2,1,,,,99/99/99\r\n"_s),
         u"Line 5: the order date \"99/99/99\" is not a day/month/year date. Nothing was imported."_s},
        {"a row with data but no purchase order number", orderFile({first}, u",2,,,,1/2/2015,,,,,,,,,,,X,,,1,,1\r\n"_s),
         u"Line 3: the row has no purchase order number. Nothing was imported."_s},
    };
    for (const auto& c : cases) {
        const partner::PartnerOrderFile file = partner::readPartnerOrderFile(c.bytes);
        EXPECT_FALSE(file.ok()) << c.what;
        // A fault anywhere leaves no orders at all, not even those of the rows before it, so the
        // good part of a file cannot be imported by itself.
        EXPECT_TRUE(file.orders.isEmpty()) << c.what;
        EXPECT_EQ(partner::faultText(file), c.text) << c.what;
    }

    // Quantities and prices are plain decimal numbers: a figure written
    // otherwise, which another program may read as another one ("1e5" as
    // 100,000 yd), is refused too.
    for (const auto& [written, what] :
         {std::pair{u"1e5"_s, u"a plain decimal number"_s}, {u"1E5"_s, u"a plain decimal number"_s},
          {u"1,000"_s, u"a plain decimal number"_s}, {u"$1.50"_s, u"a plain decimal number"_s},
          {u"(5)"_s, u"a plain decimal number"_s}, {u"+5"_s, u"a plain decimal number"_s},
          {u".5"_s, u"a plain decimal number"_s}, {u"1."_s, u"a plain decimal number"_s},
          {u"0x10"_s, u"a number"_s}, {u"1 000"_s, u"a number"_s}, {u"NaN"_s, u"a number"_s},
          {u"inf"_s, u"a number"_s}, {u"\u0663"_s, u"a number"_s}, {u"--5"_s, u"a number"_s}}) {
        Row qty = first, price = first;
        qty.qty = written;
        price.price = written;
        EXPECT_EQ(partner::faultText(partner::readPartnerOrderFile(orderFile({first, qty}))),
                  u"Line 3: the quantity \"%1\" is not %2. Nothing was imported."_s.arg(written, what));
        EXPECT_EQ(partner::faultText(partner::readPartnerOrderFile(orderFile({price}))),
                  u"Line 2: the price \"%1\" is not %2. Nothing was imported."_s.arg(written, what));
    }
    // The other side of the rule: a leading minus is allowed, and leading or trailing zeros change
    // nothing, so 007.50 equals 7.5.
    Row returned = first;
    returned.qty = u"-3"_s;
    returned.price = u"007.50"_s;
    const partner::PartnerOrderFile plain = partner::readPartnerOrderFile(orderFile({returned}));
    ASSERT_TRUE(plain.ok()) << partner::faultText(plain).toStdString();
    EXPECT_EQ(plain.orders[0].lines[0].Quantity, Money::fromWhole(-3));
    EXPECT_EQ(plain.orders[0].lines[0].PriceEach, *Money::parse(u"7.5"_s));

    // A line's row that comes before any order is not checked.
    Row before = badQty;
    before.line = u"7"_s;
    EXPECT_TRUE(partner::readPartnerOrderFile(orderFile({before, first})).ok());
}

// Empty rows anywhere in the file (a blank line, a row of separators and
// blanks alone) are passed over and counted; every row around them is
// read, checked and imported, and the clerk is told how many were skipped.
TEST_F(Import, EmptyRowsArePassedOverAndCountedAndEveryOtherRowIsImported)
{
    const int velvet = addItem(conn(), u"Ωμέγα Velvet"_s);
    // Every line has quantity 2 and every order its own number, so a row that is lost or joins a
    // neighbouring order shows in the counts and sums below.
    auto order = [](const QString& po, int lines) {
        QString out;
        for (int i = 1; i <= lines; ++i)
            out += u"%1,%2,,,,14/03/2026,1 MAIN ST,,TUPELO,MS,38801,,,,,,Ωμέγα VELVET,,,2,,3\r\n"_s.arg(po).arg(i);
        return out;
    };
    const QByteArray bytes = (Headings + u"\r\n"_s + order(u"Łódź 1"_s, 1) + u"\r\n"_s // after the first
                              + order(u"P2"_s, 2) + u"\r\n\r\n"_s                      // several in a row
                              + order(u"P3"_s, 1) + u",,,,,,,,,,,,,,,,,,,,,,\r\n"_s      // separators alone
                              + order(u"P4"_s, 1) + u" , ,'',\t\r\n"_s                  // blanks and apostrophes
                              + order(u"P5"_s, 1) + order(u"P6"_s, 2) + u"\r\n\r\n"_s) // at the end
                                 .toUtf8();
    const partner::PartnerOrderFile file = partner::readPartnerOrderFile(bytes);
    ASSERT_TRUE(file.ok()) << partner::faultText(file).toStdString();
    // Empty rows: 1 after the first order, 2 after P2, 1 of separators, 1 of blanks and
    // apostrophes and 2 at the end make 7. Lines: 1 + 2 + 1 + 1 + 1 + 2 = 8.
    EXPECT_EQ(file.emptyRows, 7);
    EXPECT_EQ(partner::importedText(u"Zurove_to_vendor_15-Mar-2026.csv"_s, file),
              u"Zurove_to_vendor_15-Mar-2026.csv imported: 6 orders, 8 lines, 7 empty rows skipped"_s);

    const auto outcome = import(bytes);
    ASSERT_EQ(outcome.result, OrderImportResult::Imported);
    EXPECT_EQ(outcome.orderIds.size(), 6);
    // Only lines that found the Velvet item are joined, so this also shows that the Greek name was
    // matched although the file writes VELVET in capitals.
    EXPECT_EQ(rows(u"SELECT o.OrderNumber, COUNT(*), SUM(oi.Quantity) FROM Orders o JOIN OrderItems oi ON oi.OrderID = o.ID "
                   "WHERE oi.Item = "_s + QString::number(velvet) + u" GROUP BY o.ID, o.OrderNumber ORDER BY o.ID"_s),
              (QStringList{u"Łódź 1|1|2"_s, u"P2|2|4"_s, u"P3|1|2"_s, u"P4|1|2"_s, u"P5|1|2"_s, u"P6|2|4"_s}));
    EXPECT_EQ(rows(u"SELECT OrderCount, LineCount FROM PartnerImport"_s), QStringList{u"6|8"_s});

    // No empty row: nothing said of them; one: said so.
    EXPECT_EQ(partner::importedText(u"f.csv"_s, partner::readPartnerOrderFile((Headings + u"\r\n"_s + order(u"P1"_s, 1)).toUtf8())),
              u"f.csv imported: 1 orders, 1 lines"_s);
    EXPECT_EQ(partner::importedText(u"f.csv"_s, partner::readPartnerOrderFile((Headings + u"\r\n\r\n"_s + order(u"P1"_s, 1)).toUtf8())),
              u"f.csv imported: 1 orders, 1 lines, 1 empty row skipped"_s);
}

// The item text is matched by the end of the item's name, compared as text:
// a text of any length is looked up like any other, and one no name ends
// with makes a line of the placeholder item, as any unknown item does.
TEST_F(Import, AnItemTextOfAnyLengthIsLookedUpWithoutAPattern)
{
    const int velvet = addItem(conn(), u"Łódź Velvet 50%_off"_s);
    addItem(conn(), u"Velvet 50X_off"_s);
    const QString huge(60000, u'V');
    // The second text ends in a star, which must not stop it from matching the first item's name.
    // The third, 50%, ends no name; taken as a pattern it would find both items.
    const QByteArray bytes = orderFile(
        {{.po = u"P1"_s, .line = u"1"_s, .date = u"1/2/2015"_s, .item = huge, .qty = u"1"_s, .price = u"1"_s},
         {.po = u"P1"_s, .line = u"2"_s, .item = u"velvet*50%_OFF*"_s, .qty = u"2"_s, .price = u"1"_s},
         {.po = u"P1"_s, .line = u"3"_s, .item = u"50%"_s, .qty = u"3"_s, .price = u"1"_s}});
    const auto outcome = import(bytes);
    ASSERT_EQ(outcome.result, OrderImportResult::Imported);
    // The part number shows what became of each text: all 60000 characters are kept on the first
    // line and the 3 of 50% on the last, while the found item brings its own, here empty.
    EXPECT_EQ(rows(u"SELECT ItemNumber, Item, ItemName, LENGTH(VendorPartNumber) FROM OrderItems ORDER BY ItemNumber"_s),
              (QStringList{u"1|3833|Zurove Item Not Found|60000"_s,
                           u"2|"_s + QString::number(velvet) + u"|Łódź Velvet 50%_off|0"_s,
                           u"3|3833|Zurove Item Not Found|3"_s}));
}

// The partner's file in UTF-16 with its byte-order mark, either end first, or
// in UTF-8 with one, reads as the same orders as plain UTF-8.
TEST_F(Import, AFileInUtf16OrWithAByteOrderMarkReadsAsItsText)
{
    // The ñ takes two bytes in UTF-8 and one unit in UTF-16, so a file read in the wrong encoding
    // would not give back Añil Dock. All four byte sequences are made from this one text.
    const QString text = QString::fromUtf8(orderFile({{.po = u"P1"_s, .line = u"1"_s, .date = u"1/2/2015"_s,
                                                       .ship1 = u"Añil Dock"_s, .item = u"X"_s, .qty = u"3"_s,
                                                       .price = u"2"_s}}));
    const struct {
        const char* what;
        QByteArray bytes;
    } files[] = {
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with its mark", QByteArray::fromHex("EFBBBF") + text.toUtf8()},
        {"UTF-16, little end first", QStringEncoder(QStringEncoder::Utf16LE, QStringConverter::Flag::WriteBom).encode(text)},
        {"UTF-16, big end first", QStringEncoder(QStringEncoder::Utf16BE, QStringConverter::Flag::WriteBom).encode(text)},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        const partner::PartnerOrderFile file = partner::readPartnerOrderFile(f.bytes);
        ASSERT_TRUE(file.ok()) << partner::faultText(file).toStdString();
        ASSERT_EQ(file.orders.size(), 1);
        EXPECT_EQ(file.orders[0].ShipToAddress1, u"Añil Dock"_s);
        ASSERT_EQ(file.orders[0].lines.size(), 1);
        EXPECT_EQ(file.orders[0].lines[0].Quantity, Money::fromWhole(3));
    }
}

// The heading does not count: 9,999 rows after it, the largest order the
// limits allow, are imported whole; a row more is refused.
TEST_F(Import, AFileOfItsHeadingAnd9999RowsImportsWholeAndARowMoreIsRefused)
{
    QList<Row> lines;
    // With the heading these rows fill the file up to row 10000, the last one read. Each is 1 yard
    // at a price of 1, so the totals must equal the number of lines.
    for (int i = 1; i <= 9999; ++i)
        lines << Row{.po = u"P1"_s, .line = QString::number(i), .date = u"1/2/2015"_s, .item = u"X"_s, .qty = u"1"_s, .price = u"1"_s};
    const partner::OrderImportOutcome outcome = import(orderFile(lines));
    ASSERT_EQ(outcome.result, OrderImportResult::Imported);
    ASSERT_EQ(outcome.orderIds.size(), 1);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM OrderItems WHERE OrderID = ?"_s, {outcome.orderIds[0]}), 9999);
    EXPECT_EQ(rows(u"SELECT SubTotal, Total FROM Orders"_s), QStringList{u"9999|9999"_s});

    // Line number 10000 stands on row 10001 because the heading takes the first. The whole file is
    // then refused; it is not cut off at the limit.
    lines << Row{.po = u"P1"_s, .line = u"10000"_s, .item = u"X"_s, .qty = u"1"_s, .price = u"1"_s};
    EXPECT_EQ(partner::faultText(partner::readPartnerOrderFile(orderFile(lines))),
              u"Line 10001: the file holds rows after row 10000, which an import does not read. Nothing was imported."_s);
}

TEST_F(Import, AFileIsImportedOnceAndAnotherOfTheSameNameIsKnown)
{
    const QByteArray bytes = orderFile({{.po = u"P1"_s, .line = u"1"_s, .date = u"1/2/2015"_s, .item = u"X"_s, .qty = u"1"_s, .price = u"1"_s}});
    ASSERT_EQ(import(bytes).result, OrderImportResult::Imported);
    // The same bytes under another name are still refused: the content decides. The text names the
    // file as it was called at its first import, not renamed.csv.
    const auto again = import(bytes, u"renamed.csv"_s);
    EXPECT_EQ(again.result, OrderImportResult::AlreadyImported);
    EXPECT_EQ(partner::alreadyImportedText(again.earlier),
              u"Zurove_to_vendor_15-Mar-2026.csv was imported on 3/15/2026 10:00:00 AM by clerk. Nothing was imported."_s);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM Orders"_s), 1);

    // A blank line at the end changes no order but does change the hash, so such a file is not
    // known by its content. Its name is what can still give it away, and the lookup by name below
    // ignores letter case.
    EXPECT_FALSE(partner::loadImportOfContent(conn(), partner::fileHash(bytes + "\r\n")).has_value());
    const auto sameName = partner::loadImportOfName(conn(), u"zurove_to_vendor_15-mar-2026.csv"_s);
    ASSERT_TRUE(sameName.has_value());
    EXPECT_EQ(partner::sameNameText(*sameName),
              u"Zurove_to_vendor_15-Mar-2026.csv of the same name was imported on 3/15/2026 10:00:00 AM by clerk. Its orders may be "
              "imported twice. Import it anyway?"_s);
}

TEST_F(Import, TwoWorkstationsImportingOneFileStoreItOnce)
{
    SharedDatabase shared;
    const QByteArray bytes = orderFile({{.po = u"P1"_s, .line = u"1"_s, .date = u"1/2/2015"_s, .item = u"X"_s, .qty = u"1"_s, .price = u"1"_s},
                                        {.po = u"P1"_s, .line = u"2"_s, .item = u"Y"_s, .qty = u"2"_s, .price = u"1"_s}});
    const partner::PartnerOrderFile file = partner::readPartnerOrderFile(bytes);
    // The two imports may end at the same time, so the shared list of results is only added to
    // under this lock. The file is read once beforehand and is only read from by both.
    QMutex mutex;
    QList<OrderImportResult> results;
    auto workstation = [&](const QString& user) {
        // user is captured by value because the parameter is gone once workstation returns; the
        // other captures outlive the run and can be references.
        return [&, user](db::Connection& c) {
            const auto r = partner::importPartnerOrders(c, file, {u"Z.csv"_s, partner::fileHash(bytes), core::Clock::now(), user});
            const QMutexLocker lock(&mutex);
            results << r.result;
        };
    };
    runAsWorkstations(shared, {workstation(u"ann"_s), workstation(u"bob"_s)});
    // One of each, in either order: which workstation gets there first is left open, and the other
    // must be told so rather than fail or store the orders again.
    EXPECT_EQ(results.count(OrderImportResult::Imported), 1);
    EXPECT_EQ(results.count(OrderImportResult::AlreadyImported), 1);
    const auto c = shared.connect();
    EXPECT_EQ(db::scalar(*c, u"SELECT COUNT(*) FROM Orders"_s).toInt(), 1);
    EXPECT_EQ(db::scalar(*c, u"SELECT COUNT(*) FROM OrderItems"_s).toInt(), 2);
    EXPECT_EQ(db::scalar(*c, u"SELECT COUNT(*) FROM PartnerImport"_s).toInt(), 1);
}

using ImportBesideAnOrderEdit = OnTwoWorkstations<Import>;

// An import and the save of an order of the same items, at once: they
// share no row but the items' stock rows, which both take in one order.
// Both are stored, and the figures stay those the rebuild computes.
TEST_F(ImportBesideAnOrderEdit, BothAreStored)
{
    const int x = addItem(conn(), u"X"_s);
    const int y = addItem(conn(), u"Y"_s);
    addCustomer(conn(), u"ACME"_s);
    // This order holds X before Y, while P1 in the file holds Y before X. If each side took the
    // stock rows in the order of its lines, the two could end up waiting for each other.
    const int order = addOrder(conn(), u"ACME"_s, {{.item = x, .quantity = 10}, {.item = y, .quantity = 10}});
    orders::OrderDocument edit;
    const QByteArray bytes = orderFile({{.po = u"P1"_s, .line = u"1"_s, .date = u"1/2/2015"_s, .item = u"Y"_s, .qty = u"3"_s, .price = u"1"_s},
                                        {.po = u"P1"_s, .line = u"2"_s, .item = u"X"_s, .qty = u"4"_s, .price = u"1"_s},
                                        {.po = u"P2"_s, .line = u"1"_s, .date = u"1/2/2015"_s, .item = u"X"_s, .qty = u"5"_s, .price = u"1"_s}});
    const partner::PartnerOrderFile file = partner::readPartnerOrderFile(bytes);
    FigureCheck figures(conn());
    // Two rounds, so that each side is once the one held open while the other starts.
    for (const bool importFirst : {true, false}) {
        SCOPED_TRACE(importFirst ? "import held" : "order save held");
        // Name and hash differ between the rounds; with the same hash the second import would come
        // back as AlreadyImported.
        const std::function<void(db::Connection&)> importing = [&](db::Connection& c) {
            EXPECT_EQ(partner::importPartnerOrders(c, file, {importFirst ? u"A.csv"_s : u"B.csv"_s,
                                                             partner::fileHash(bytes) + (importFirst ? u"a"_s : u"b"_s),
                                                             core::Clock::now(), u"clerk"_s})
                          .result,
                      OrderImportResult::Imported);
        };
        const std::function<void(db::Connection&)> saving = [&](db::Connection& c) {
            orders::saveOrder(c, edit, {u"clerk"_s, QDate(2026, 3, 15)}, core::Clock::now());
        };
        // Opened anew in each round, so the second edit starts from the order as the first round
        // left it. saving holds edit by reference and therefore stores the quantities set here.
        edit = openedOrder(conn(), order);
        setLineQuantity(edit, 1, Money::fromWhole(importFirst ? 12 : 16));
        setLineQuantity(edit, 2, Money::fromWhole(importFirst ? 14 : 18));
        whileHeldOpen(sharedDatabase(), conn(), importFirst ? importing : saving,
                      [&] { (importFirst ? saving : importing)(conn()); });
    }
    // The order made at the start and 2 from each of the two imports.
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM Orders"_s), 5);
    EXPECT_EQ(Money::fromVariant(db::scalar(conn(), u"SELECT Quantity FROM OrderItems WHERE OrderID = ? AND ItemNumber = 2"_s,
                                            {order})),
              Money::fromWhole(18));
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(Import, AFailingWriteLeavesNothingHalfImported)
{
    const QByteArray bytes = orderFile({{.po = u"P1"_s, .line = u"1"_s, .date = u"1/2/2015"_s, .item = u"X"_s, .qty = u"1"_s, .price = u"1"_s},
                                        {.po = u"P2"_s, .line = u"1"_s, .date = u"1/2/2015"_s, .item = u"X"_s, .qty = u"1"_s, .price = u"1"_s}});
    const partner::PartnerOrderFile file = partner::readPartnerOrderFile(bytes);
    {
        // Inserts into OrderItems fail only while this object lives. The block ends it before the
        // second import, which has to succeed with the same file and hash.
        FailingTable failing(conn(), u"OrderItems"_s, u"INSERT"_s);
        EXPECT_THROW(partner::importPartnerOrders(conn(), file, {u"Z.csv"_s, partner::fileHash(bytes), core::Clock::now(), u"clerk"_s}),
                     db::Error);
    }
    // Neither an order without its lines nor a PartnerImport row may be left: with the latter, the
    // next try would be refused as already imported.
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM Orders"_s), 0);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM PartnerImport"_s), 0);
    // Nothing stands in the way of importing it afterwards.
    EXPECT_EQ(partner::importPartnerOrders(conn(), file, {u"Z.csv"_s, partner::fileHash(bytes), core::Clock::now(), u"clerk"_s}).result,
              OrderImportResult::Imported);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM Orders"_s), 2);
}

} // namespace
