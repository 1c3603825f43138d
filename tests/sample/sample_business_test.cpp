// The sample business: every stored figure as the rebuild computes it, stock
// on hand equal to the rolls on hand, and trading up to the day it is made.
#include "AwkwardNames.h"
#include "FigureCheck.h"
#include "TestDatabase.h"
#include "app/AppSchema.h"
#include "gendata/Generator.h"
#include "ledger/InventoryRebuild.h"
#include "ledger/InvoiceTotals.h"
#include "masterdata/MasterDataSchema.h"
#include "orders/rules/OrderTotals.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/format/Rounding.h"

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace testing_support;

namespace {

class SampleBusinessTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        gendata::Options o;
        o.scale = gendata::Scale().scaled(0.005);
        o.today = QDate(2026, 12, 13);
        gendata::generate(conn(), o);
    }
};

TEST_F(SampleBusinessTest, EveryStoredFigureIsTheRebuilds)
{
    const std::vector<Figure> differing = differingFigures(conn());
    for (std::size_t i = 0; i < std::min<std::size_t>(differing.size(), 20); ++i)
        ADD_FAILURE() << differing[i].row.toStdString() << ": stored " << differing[i].stored.toString().toStdString()
                      << ", computed " << differing[i].computed.toString().toStdString();
    EXPECT_EQ(differing.size(), 0u);
}

// Every kind of stored figure broken at once, on every row, as a clerk's
// damaged database might hold them: "Rebuild Inventory Numbers" writes each
// back to what the documents say, computed here apart from the rebuild
// (FigureCheck), whether a figure is off by the least the column holds or by
// all of it. The shipment lines without rolls are left alone: their yards
// are their own, and nothing could restore them.
TEST_F(SampleBusinessTest, EveryBrokenFigureIsRebuiltFromTheDocuments)
{
    struct Breakage {
        const char* name;
        QString figure; // what becomes of a figure `%1`
    };
    const Breakage breakages[] = {
        {"wiped", u"0"_s},
        {"a ten-thousandth off", u"%1 + 0.0001"_s},
        {"turned about", u"-%1 - 1"_s},
    };
    std::map<QString, Money> documents; // each figure's key: what the documents make of it
    for (const Figure& f : computeFigures(conn()))
        documents[f.key] = f.computed;
    const QStringList kinds = {u"ShipmentItems.Qty"_s, u"OrderItems.Shipped"_s, u"PurchaseOrderItems.Received"_s,
                               u"ItemLocation.Quantity"_s, u"ItemLocation.SpokenFor"_s, u"ItemLocation.OnOrder"_s};

    for (const Breakage& b : breakages) {
        SCOPED_TRACE(b.name);
        const auto set = [&](const char* column) { return u"%1 = %2"_s.arg(QLatin1String(column), b.figure.arg(QLatin1String(column))); };
        db::exec(conn(), u"UPDATE ItemLocation SET %1, %2, %3"_s.arg(set("Quantity"), set("SpokenFor"), set("OnOrder")));
        db::exec(conn(), u"UPDATE OrderItems SET "_s + set("Shipped"));
        db::exec(conn(), u"UPDATE PurchaseOrderItems SET "_s + set("Received"));
        db::exec(conn(), u"UPDATE ShipmentItems SET "_s + set("Qty")
                             + u" WHERE EXISTS (SELECT 1 FROM ShipmentItemsDetail d WHERE d.ShipmentID = ShipmentItems.ShipmentID "
                               "AND d.OrderLineItem = ShipmentItems.OrderLineItem)"_s);
        // Every kind is broken, on many rows.
        std::map<QString, int> broken;
        for (const Figure& f : differingFigures(conn()))
            ++broken[f.row.section(u' ', 0, 0)];
        for (const QString& kind : kinds)
            EXPECT_GT(broken[kind], 10) << kind.toStdString();

        ledger::RecalculateInventoryNumbers(conn());

        int compared = 0, wrong = 0;
        for (const Figure& f : computeFigures(conn())) {
            ++compared;
            const auto it = documents.find(f.key);
            if (it == documents.end() || f.stored != it->second) {
                if (++wrong <= 20)
                    ADD_FAILURE() << f.row.toStdString() << ": stored " << f.stored.toString().toStdString()
                                  << ", from the documents "
                                  << (it == documents.end() ? std::string("nothing") : it->second.toString().toStdString());
            }
        }
        EXPECT_EQ(compared, int(documents.size()));
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(SampleBusinessTest, OnHandIsTheYardsOfTheRollsOnHand)
{
    db::Query q(conn(), u"SELECT il.Item, il.Location, il.Quantity, "
                        "(SELECT COALESCE(SUM(r.Yards), 0) FROM RollSN r "
                        " WHERE r.ItemID = il.Item AND r.Location = il.Location AND r.Shipped = 0 AND r.Deleted = 0) AS Rolls "
                        "FROM ItemLocation il ORDER BY il.Item, il.Location"_s);
    q.exec();
    int rows = 0;
    while (q.next()) {
        ++rows;
        const Money onHand = q.money(u"Quantity"_s), rolls = q.money(u"Rolls"_s);
        EXPECT_EQ(onHand, rolls) << "item " << q.toInt(u"Item"_s) << " at " << q.text(u"Location"_s).toStdString();
        EXPECT_FALSE(onHand.isNegative());
    }
    EXPECT_GT(rows, 0);
}

// Every total the business stores is what the program's own arithmetic makes
// of its lines, to the cent: the lines' extensions, the orders', shipments'
// and purchase orders' totals, the invoices' as "Update Invoice Totals" and an
// order save recompute them.
TEST_F(SampleBusinessTest, EveryStoredTotalIsWhatTheRulesMakeOfItsLines)
{
    std::vector<std::string> differing;
    int compared = 0;
    auto sameCent = [&](const QString& what, const Money& stored, const Money& computed) {
        ++compared;
        if (stored.roundedHalfAwayFromZero() != computed.roundedHalfAwayFromZero())
            differing.push_back((what + u": stored "_s + stored.toString() + u", computed "_s + computed.toString())
                                    .toStdString());
    };
    // Whole results: the rules read and write as each row is compared.
    auto eachRow = [&](const QString& sql, const std::function<void(db::Query&)>& row) {
        db::Query q(conn(), sql, db::Query::Rows::AllAtOnce);
        q.exec();
        while (q.next())
            row(q);
    };

    // Orders: each line's extensions, and the order's figures from its lines and charges.
    std::map<int, orders::OrderTotals> orderTotals;
    eachRow(u"SELECT OrderID, ItemNumber, Quantity, PriceEach, PriceExt, WeightEach, WeightExt, CostEach, CostExt "
            "FROM OrderItems ORDER BY OrderID, ItemNumber"_s,
            [&](db::Query& q) {
                const QString line = u"order %1 line %2 "_s.arg(q.toInt(u"OrderID"_s)).arg(q.toInt(u"ItemNumber"_s));
                const Money yards = q.money(u"Quantity"_s);
                for (const QString& unit : {u"Price"_s, u"Weight"_s, u"Cost"_s})
                    sameCent(line + unit, q.money(unit + u"Ext"_s), orders::extension(yards, q.money(unit + u"Each"_s)));
            });
    eachRow(u"SELECT ID, Freight, Miscellaneous, DiscountPercent, TaxPercent, SubTotal, Total, TotalCost FROM Orders "
            "ORDER BY ID"_s,
            [&](db::Query& q) {
                const int id = q.toInt(u"ID"_s);
                const orders::OrderTotals t = orders::orderTotals(
                    orders::loadOrderLines(conn(), id),
                    orders::OrderCharges{.freight = q.money(u"Freight"_s),
                                         .miscellaneous = q.money(u"Miscellaneous"_s),
                                         .discountPercent = q.money(u"DiscountPercent"_s),
                                         .taxPercent = q.money(u"TaxPercent"_s)});
                orderTotals[id] = t;
                const QString order = u"order %1 "_s.arg(id);
                sameCent(order + u"subtotal"_s, q.money(u"SubTotal"_s), t.subtotal);
                sameCent(order + u"total"_s, q.money(u"Total"_s), t.storedTotal);
                sameCent(order + u"cost"_s, q.money(u"TotalCost"_s), t.totalCost);
            });

    // Shipments: each row at its order line's price and cost, the shipment's
    // totals from them; a direct sale's shipment holds its order's.
    struct Shipped {
        Money subtotal, cost;
    };
    std::map<int, Shipped> shipped;
    eachRow(u"SELECT si.ShipmentID, si.OrderLineItem, si.Qty, si.CostExt, oi.PriceEach, oi.CostEach "
            "FROM ShipmentItems si JOIN OrderItems oi ON oi.OrderID = si.OrderID AND oi.ItemNumber = si.OrderLineItem "
            "ORDER BY si.ShipmentID, si.OrderLineItem"_s,
            [&](db::Query& q) {
                const int id = q.toInt(u"ShipmentID"_s);
                const Money yards = q.money(u"Qty"_s);
                const Money cost = orders::extension(yards, q.money(u"CostEach"_s));
                sameCent(u"shipment %1 line %2 cost"_s.arg(id).arg(q.toInt(u"OrderLineItem"_s)), q.money(u"CostExt"_s), cost);
                shipped[id].subtotal += format::shipmentLineAmount(yards, q.money(u"PriceEach"_s));
                shipped[id].cost += cost;
            });
    eachRow(u"SELECT s.ID, s.OrderID, o.DirectSale, s.Freight, s.Miscellaneous, s.DiscountPercent, s.TaxPercent, "
            "s.SubTotal, s.Total, s.TotalCost FROM Shipment s JOIN Orders o ON o.ID = s.OrderID ORDER BY s.ID"_s,
            [&](db::Query& q) {
                const int id = q.toInt(u"ID"_s);
                const Shipped& s = shipped[id];
                const QString shipment = u"shipment %1 "_s.arg(id);
                if (q.toInt(u"DirectSale"_s) == 1) {
                    const orders::OrderTotals& sale = orderTotals[q.toInt(u"OrderID"_s)];
                    sameCent(shipment + u"subtotal"_s, q.money(u"SubTotal"_s), sale.subtotal);
                    sameCent(shipment + u"total"_s, q.money(u"Total"_s), sale.storedTotal);
                } else {
                    sameCent(shipment + u"subtotal"_s, q.money(u"SubTotal"_s), s.subtotal);
                    sameCent(shipment + u"total"_s, q.money(u"Total"_s),
                             ledger::invoiceTotal({.subtotal = s.subtotal,
                                                   .freight = q.money(u"Freight"_s),
                                                   .miscellaneous = q.money(u"Miscellaneous"_s),
                                                   .discountPercent = q.money(u"DiscountPercent"_s),
                                                   .taxPercent = q.money(u"TaxPercent"_s)}));
                }
                sameCent(shipment + u"cost"_s, q.money(u"TotalCost"_s), s.cost);
            });

    // Purchase orders: each line's and each receipt's extensions, the order's totals.
    struct Purchased {
        Money subtotal;
    };
    std::map<int, Purchased> purchased;
    eachRow(u"SELECT PO, ItemNumber, Quantity, PriceEach, PriceExt, WeightEach, WeightExt FROM PurchaseOrderItems "
            "ORDER BY PO, ItemNumber"_s,
            [&](db::Query& q) {
                const QString line = u"purchase order %1 line %2 "_s.arg(q.toInt(u"PO"_s)).arg(q.toInt(u"ItemNumber"_s));
                const Money yards = q.money(u"Quantity"_s);
                const Money ext = q.money(u"PriceEach"_s).times(yards);
                sameCent(line + u"price"_s, q.money(u"PriceExt"_s), ext);
                sameCent(line + u"weight"_s, q.money(u"WeightExt"_s), q.money(u"WeightEach"_s).times(yards));
                purchased[q.toInt(u"PO"_s)].subtotal += ext;
            });
    eachRow(u"SELECT PO, SubTotal, Total, Freight, Misc FROM PurchaseOrder ORDER BY PO"_s, [&](db::Query& q) {
        const Purchased& p = purchased[q.toInt(u"PO"_s)];
        const QString order = u"purchase order %1 "_s.arg(q.toInt(u"PO"_s));
        sameCent(order + u"subtotal"_s, q.money(u"SubTotal"_s), p.subtotal);
        sameCent(order + u"total"_s, q.money(u"Total"_s), q.money(u"Freight"_s) + q.money(u"Misc"_s) + p.subtotal);
    });
    eachRow(u"SELECT PO, ItemNumber, ReceiptDate, Received, PriceEach, PriceExt, WeightEach, WeightExt "
            "FROM PurchaseOrderReceiptHistory ORDER BY PO, ItemNumber, ReceiptDate"_s,
            [&](db::Query& q) {
                const QString receipt = u"receipt of purchase order %1 line %2 "_s.arg(q.toInt(u"PO"_s)).arg(q.toInt(u"ItemNumber"_s));
                const Money yards = q.money(u"Received"_s);
                sameCent(receipt + u"price"_s, q.money(u"PriceExt"_s), q.money(u"PriceEach"_s).times(yards));
                sameCent(receipt + u"weight"_s, q.money(u"WeightExt"_s), q.money(u"WeightEach"_s).times(yards));
            });

    // Invoices: recomputed by the program itself, first one by one, then as an order save does.
    const auto storedInvoices = [&] {
        std::map<int, std::pair<Money, Money>> now;
        eachRow(u"SELECT ID, Subtotal, Total FROM Invoice ORDER BY ID"_s,
                [&](db::Query& q) { now[q.toInt(u"ID"_s)] = {q.money(u"Subtotal"_s), q.money(u"Total"_s)}; });
        return now;
    };
    std::map<int, std::pair<Money, Money>> invoices = storedInvoices();
    for (const auto& invoice : invoices)
        ledger::RecalculateInvoiceTotal(conn(), invoice.first);
    for (const auto& [id, figures] : storedInvoices()) {
        sameCent(u"invoice %1 subtotal"_s.arg(id), invoices[id].first, figures.first);
        sameCent(u"invoice %1 total"_s.arg(id), invoices[id].second, figures.second);
    }
    eachRow(u"SELECT DISTINCT OrderID FROM Invoice ORDER BY OrderID"_s,
            [&](db::Query& q) { ledger::RecalculateOrderInvoices(conn(), q.toInt(u"OrderID"_s)); });
    for (const auto& [id, figures] : storedInvoices()) {
        sameCent(u"invoice %1 subtotal after an order save"_s.arg(id), invoices[id].first, figures.first);
        sameCent(u"invoice %1 total after an order save"_s.arg(id), invoices[id].second, figures.second);
    }

    for (std::size_t i = 0; i < std::min<std::size_t>(differing.size(), 20); ++i)
        ADD_FAILURE() << differing[i];
    EXPECT_EQ(differing.size(), 0u) << "of " << compared;
    EXPECT_GT(compared, 1000);
}

// Names and addresses as the world writes them reach the documents: among
// the customers, items and vendors that trade, names with letters beyond
// Latin-1, the label language's "^" and "~" with its hex sign "_", and
// quotes; addresses with a line break stored in them.
// The receipt windows offer the methods of the payment method list: the
// sample holds the usual ones, and every receipt, application and down
// payment it made carries one of them.
TEST_F(SampleBusinessTest, EveryPaymentCarriesAMethodOfTheList)
{
    EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM PaymentType"_s).toInt(), masterdata::UsualPaymentMethods.size());
    for (const QString& method : masterdata::UsualPaymentMethods)
        EXPECT_TRUE(db::exists(conn(), u"SELECT 1 FROM PaymentType WHERE PaymentType = ?"_s, {method}))
            << method.toStdString();
    for (const char* carried : {"ReceivePayment.PaymentMethod", "Payments.Method", "SODownPayment.PaymentMethod"}) {
        const QString table = QString::fromLatin1(carried).section(u'.', 0, 0);
        const QString column = QString::fromLatin1(carried).section(u'.', 1, 1);
        EXPECT_GT(db::scalar(conn(), u"SELECT COUNT(*) FROM %1"_s.arg(table)).toInt(), 0) << carried;
        EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM %1 WHERE %2 NOT IN (SELECT PaymentType FROM PaymentType)"_s
                                         .arg(table, column))
                      .toInt(),
                  0)
            << carried;
    }
}

TEST_F(SampleBusinessTest, TradingNamesAndAddressesAreWrittenAsTheWorldWritesThem)
{
    struct Kind {
        const char* what;
        QString sql; // the names of those that trade, then their addresses
        QString quotes; // the quotes one name holds together
        bool labelSigns, lineBreak; // what one of them must hold besides letters beyond Latin-1
    };
    const Kind kinds[] = {
        {"customers", u"SELECT Name, Address1 FROM Customer WHERE EXISTS (SELECT 1 FROM Invoice WHERE Invoice.Customer = Customer.Name) "
                      "ORDER BY ID"_s, u"'\""_s, true, true},
        {"items", u"SELECT Name, Description FROM Item WHERE EXISTS (SELECT 1 FROM ShipmentItems WHERE ShipmentItems.Item = Item.ID) "
                  "ORDER BY ID"_s, u"'"_s, true, false},
        {"vendors", u"SELECT Name, Address1 FROM Vendor WHERE EXISTS (SELECT 1 FROM PurchaseOrder WHERE PurchaseOrder.Vendor = Vendor.Name) "
                    "ORDER BY ID"_s, u""_s, false, true},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        bool beyondLatin1 = false, quotes = false, labelSigns = false, lineBreak = false;
        db::Query q(conn(), k.sql);
        q.exec();
        while (q.next()) {
            const QString name = q.text(0), address = q.text(1);
            beyondLatin1 = beyondLatin1 || std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() > 0xFF; });
            quotes = quotes || std::all_of(k.quotes.begin(), k.quotes.end(), [&](QChar c) { return name.contains(c); });
            labelSigns = labelSigns || (name.contains(u'^') && name.contains(u'~') && name.contains(u'_'));
            lineBreak = lineBreak || address.contains(u'\n');
        }
        EXPECT_TRUE(beyondLatin1);
        EXPECT_TRUE(quotes);
        EXPECT_TRUE(labelSigns || !k.labelSigns);
        EXPECT_TRUE(lineBreak || !k.lineBreak);
    }
}

// However small the business, every name written as the world writes it is
// there, spelt as it was given (a combining mark still apart from its letter):
// the smallest scale, and a business of a few items that makes one vendor of
// its own for every 125 items.
TEST_F(DbTest, EveryAwkwardNameIsThereAtEveryScale)
{
    gendata::Scale few;
    few.customers = 40;
    few.items = 80;
    few.locations = 4;
    few.orders = 120;
    few.orderLines = 300;
    few.purchaseOrders = 30;
    few.rolls = 400;
    few.adjustments = 2000;
    const struct {
        const char* what;
        gendata::Scale scale;
    } scales[] = {{"scale 0.001", gendata::Scale().scaled(0.001)}, {"80 items", few}};
    const AwkwardNames& names = awkwardNames();
    const struct {
        const char* table;
        QStringList names;
    } kinds[] = {{"Customer", names.customers}, {"Item", names.items}, {"Vendor", names.vendors}};
    for (const auto& s : scales) {
        SCOPED_TRACE(s.what);
        db::Connection c;
        c.open(blankDatabaseSettings());
        db::ensureSchema(c, app::schema(), app::SchemaVersion);
        gendata::Options o;
        o.scale = s.scale;
        o.today = QDate(2026, 12, 13);
        gendata::generate(c, o);
        for (const auto& k : kinds) {
            QStringList stored;
            db::Query q(c, u"SELECT Name FROM %1"_s.arg(QLatin1String(k.table)));
            q.exec();
            while (q.next())
                stored << q.text(0);
            for (const QString& name : k.names)
                EXPECT_TRUE(stored.contains(name)) << k.table << " " << name.toStdString();
        }
    }
}

// Another business on the same server, one of whose tables a workstation
// holds: the sample is made and its statistics gathered without waiting on
// it (a database-wide ANALYZE would wait, and give up as "busy").
TEST_F(DbTest, TheSampleWaitsOnNoTableOfAnotherBusiness)
{
    // On PostgreSQL another schema of the same database; on SQLite another
    // database, held by its write lock.
    db::Connection other;
    other.open(blankDatabaseSettings());
    db::ensureSchema(other, app::schema(), app::SchemaVersion);
    other.begin();
    other.execDirect(onPostgres() ? u"LOCK TABLE Customer IN EXCLUSIVE MODE"_s : u"UPDATE Customer SET Name = Name"_s);
    conn().setBusyTimeout(2000);
    gendata::Options o;
    o.scale = gendata::Scale().scaled(0.001);
    o.today = QDate(2026, 12, 13);
    EXPECT_NO_THROW(gendata::generate(conn(), o));
    other.rollback();
}

} // namespace
