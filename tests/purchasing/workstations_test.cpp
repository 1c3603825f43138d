// A purchase order's saves beside the other workstations' work on the same
// order and its rolls, each held open while the other runs (PostgreSQL: the
// second waits for the first's locks; SQLite: one after the other): a
// receipt and the removal of its line, roll labels of a line and that
// line's receipt or removal, "UNRECEIVE Rolls" and a shipment of the rolls.
#include "FigureCheck.h"
#include "Fixtures.h"
#include "TestDatabase.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "purchasing/rules/PurchaseOrderRecords.h"
#include "purchasing/rules/PurchaseOrderSave.h"
#include "purchasing/rules/PurchaseOrderRolls.h"
#include "shipping/rules/ShipmentOrder.h"
#include "shipping/rules/ShipmentSave.h"

#include <functional>
#include <gtest/gtest.h>
#include <tuple>

using namespace testing_support;
using namespace purchasing;
using namespace Qt::StringLiterals;

namespace {

class PurchaseWorkstationsTest : public OnTwoWorkstations<DbTest> {
protected:
    void SetUp() override
    {
        OnTwoWorkstations<DbTest>::SetUp();
        apple = addItem(conn(), u"Apple Linen"_s, {{u"LandedCost"_s, 2.5}});
        twill = addItem(conn(), u"Blue Twill"_s, {{u"LandedCost"_s, 4}});
        addLocation(conn(), u"Annex"_s);
        header.Vendor = u"Other"_s;
        header.ShipToLocation = u"Annex"_s;
    }

    // A stored order of apple (line 1, 100 yards) and twill (line 2, 50).
    int storedOrder()
    {
        PurchaseOrderDocument entered;
        for (const auto& [item, name, yards] : {std::tuple{apple, u"Apple Linen"_s, 100}, {twill, u"Blue Twill"_s, 50}}) {
            PurchaseOrderLine line;
            line.ItemName = name;
            line.Item = item;
            line.Quantity = Money::fromWhole(yards);
            entered.addLine(line);
        }
        return SavePurchaseOrder(conn(), entered, header, {}, by, now).po;
    }
    // The order as its window opens it.
    PurchaseOrderDocument opened(int po)
    {
        const std::optional<StoredPurchaseOrder> stored = loadPurchaseOrder(conn(), po);
        PurchaseOrderDocument doc;
        doc.openStored(po, stored->Status, stored->ShipToLocation, loadPurchaseOrderLines(conn(), po), false,
                       stored->Version);
        return doc;
    }
    std::function<void(db::Connection&)> saving(const PurchaseOrderDocument& doc)
    {
        return [this, doc](db::Connection& c) { SavePurchaseOrder(c, doc, header, u"R-1"_s, by, now); };
    }
    int rows(const QString& table) { return db::scalar(conn(), u"SELECT COUNT(*) FROM %1"_s.arg(table)).toInt(); }

    const ledger::PostedBy by{u"buyer"_s, QDate(2026, 3, 15)};
    const QDateTime now{QDate(2026, 3, 15), QTime(10, 0)};
    PurchaseOrderHeader header;
    int apple = 0;
    int twill = 0;
};

// Two windows of one order: one receives line 2, the other removes it. The
// second save finds the order saved since it was opened and writes nothing.
TEST_F(PurchaseWorkstationsTest, AReceiptAndTheRemovalOfItsLineTheSecondIsRefused)
{
    for (const bool removalFirst : {true, false}) {
        SCOPED_TRACE(removalFirst ? "removal held" : "receipt held");
        const int po = storedOrder();
        PurchaseOrderDocument receipt = opened(po);
        receipt.lines[1].Received = Money::fromWhole(20);
        PurchaseOrderDocument removal = opened(po);
        removal.removeLine(1);
        FigureCheck figures(conn());
        const int receipts = rows(u"PurchaseOrderReceiptHistory"_s);
        try {
            whileHeldOpen(sharedDatabase(), conn(), saving(removalFirst ? removal : receipt),
                          [&] { saving(removalFirst ? receipt : removal)(conn()); });
            ADD_FAILURE() << "both saves were written";
        } catch (const db::RecordChanged& e) {
            EXPECT_EQ(e.state(), db::RowState::Changed);
        }
        EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM PurchaseOrderItems WHERE PO = ?"_s, {po}).toInt(),
                  removalFirst ? 1 : 2);
        EXPECT_EQ(rows(u"PurchaseOrderReceiptHistory"_s), receipts + (removalFirst ? 0 : 1));
        EXPECT_TRUE(figures.unchanged());
    }
}

// Roll labels of a line wait for a save of its order: made after its
// receipt (the rolls are labels until received), refused after the line's
// removal, or when another line took its number.
TEST_F(PurchaseWorkstationsTest, RollLabelsOfALineBesideItsReceiptOrRemoval)
{
    struct Case {
        const char* name;
        int line;                                            // the label's
        std::function<void(PurchaseOrderDocument&)> change;  // the other window's
        std::optional<db::RowState> refused;
    };
    const Case cases[] = {
        {"received", 2, [](PurchaseOrderDocument& d) { d.lines[1].Received = Money::fromWhole(30); }, std::nullopt},
        {"removed", 2, [](PurchaseOrderDocument& d) { d.removeLine(1); }, db::RowState::Deleted},
        {"another line in its place", 1, [](PurchaseOrderDocument& d) { d.removeLine(0); }, db::RowState::Changed},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int po = storedOrder();
        const std::optional<RollLabelLine> line = loadRollLabelLine(conn(), po, k.line);
        ASSERT_TRUE(line);
        PurchaseOrderDocument other = opened(po);
        k.change(other);
        FigureCheck figures(conn());
        const int rolls = rows(u"RollSN"_s);
        std::optional<db::RowState> refused;
        const bool waited = whileHeldOpen(sharedDatabase(), conn(), saving(other), [&] {
            try {
                const qint64 serial = createPurchaseOrderRoll(conn(), {*line, Money::fromWhole(40), u"R-1"_s}, u"buyer"_s, now);
                EXPECT_EQ(db::scalar(conn(), u"SELECT PORow FROM RollSN WHERE ID = ?"_s, {serial}).toInt(), k.line);
            } catch (const db::RecordChanged& e) {
                refused = e.state();
            }
        });
        EXPECT_EQ(waited, onPostgres());
        EXPECT_EQ(refused, k.refused);
        EXPECT_EQ(rows(u"RollSN"_s), rolls + (k.refused ? 0 : 1));
        EXPECT_TRUE(figures.unchanged());
    }
}

// "UNRECEIVE Rolls" takes a roll's yards off its line; a shipment ships the
// roll. Whichever saves second finds the roll no longer as it read it and
// writes nothing.
TEST_F(PurchaseWorkstationsTest, UnreceiveAndAShipmentOfTheRollTheSecondIsRefused)
{
    addCustomer(conn(), u"ACME"_s);
    for (const bool shipmentFirst : {true, false}) {
        SCOPED_TRACE(shipmentFirst ? "shipment held" : "unreceive held");
        const int po = storedOrder();
        const std::optional<RollLabelLine> line = loadRollLabelLine(conn(), po, 1);
        const qint64 roll = createPurchaseOrderRoll(conn(), {*line, Money::fromWhole(40), u"R-1"_s}, u"buyer"_s, now);
        PurchaseOrderDocument receiving = opened(po);
        receiving.receiveRolls(loadOrderRolls(conn(), po, u"R-1"_s, false));
        saving(receiving)(conn());
        PurchaseOrderDocument unreceiving = opened(po);
        unreceiving.unreceiveRolls(loadOrderRolls(conn(), po, u"R-1"_s, true));

        const int order = addOrder(conn(), u"ACME"_s, {{.item = apple, .quantity = 40}}, {{u"Location"_s, u"Annex"_s}});
        shipping::ShipmentLines l;
        l.fill(shipping::loadOrderLineRows(conn(), order));
        shipping::ShipmentRow& row = l.rows[l.insertRollRow(0)];
        row.Rolls = Money::fromWhole(1);
        row.YardsPerRoll = Money::fromWhole(40);
        row.ItemName = QString::number(roll);
        l.serials = {roll};
        const shipping::ShipmentTotals totals = l.updateTotals({});
        shipping::ShipmentDocument shipment;
        shipment.orderId = order;
        shipment.fields.Customer = u"ACME"_s;
        shipment.fields.ShipDate = by.today;
        shipment.fields.Location = u"Annex"_s;
        shipment.fields.SubTotal = totals.subtotal;
        shipment.fields.Total = totals.total;
        shipment.rows = l.rows;
        shipment.serials = l.serials;
        std::optional<shipping::ShipmentSave::Result> shipped;
        const std::function<void(db::Connection&)> ship = [&](db::Connection& c) {
            shipped = shipping::ShipmentSave(c, shipment, by, now).run();
        };

        FigureCheck figures(conn());
        const int receipts = rows(u"PurchaseOrderReceiptHistory"_s);
        bool unreceived = false;
        try {
            whileHeldOpen(sharedDatabase(), conn(), shipmentFirst ? ship : saving(unreceiving),
                          [&] { (shipmentFirst ? saving(unreceiving) : ship)(conn()); });
            unreceived = true;
        } catch (const db::RecordChanged& e) {
            EXPECT_TRUE(shipmentFirst);
            EXPECT_EQ(e.state(), db::RowState::Changed);
        }
        EXPECT_EQ(shipped, shipmentFirst ? shipping::ShipmentSave::Result::Saved
                                         : shipping::ShipmentSave::Result::RollNotReceived);
        EXPECT_EQ(unreceived, !shipmentFirst);
        EXPECT_EQ(rows(u"PurchaseOrderReceiptHistory"_s), receipts + (shipmentFirst ? 0 : 1));
        EXPECT_EQ(db::scalar(conn(), u"SELECT CAST(Received AS VARCHAR(5)) || '/' || CAST(Shipped AS VARCHAR(5)) FROM RollSN WHERE ID = ?"_s, {roll}).toString(),
                  shipmentFirst ? u"1/1"_s : u"0/0"_s);
        EXPECT_TRUE(figures.unchanged());
    }
}

} // namespace
