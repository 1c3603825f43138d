// A shipment saved after another workstation changed what it ships: its
// order (lines removed or cut, moved, voided, closed, saved while the
// shipment's save waits for it) and its rolls (removed from stock, no longer
// received, gone, split since their scan, shipped meanwhile). The save
// stores what still holds and refuses the rest with nothing written.
#include "FigureCheck.h"
#include "OrderEdits.h"
#include "SaveFixture.h"
#include "orders/rules/OrderRecord.h"
#include "orders/rules/OrderVoid.h"
#include "masterdata/LocationDelete.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "rolls/rules/RollRecord.h"
#include "rolls/rules/RollSave.h"
#include "rolls/rules/RollSplit.h"
#include "shipping/rules/ScanStation.h"
#include "shipping/rules/ShipmentOrder.h"

#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace shipping;
using namespace Qt::StringLiterals;

namespace {

using Result = ShipmentSave::Result;

class StaleSaveTest : public OnTwoWorkstations<SaveTest> {
public:
    void saveOrder(db::Connection& c, const orders::OrderDocument& d) const
    {
        orders::saveOrder(c, d, by, core::Clock::now());
    }

    // A new shipment as the window on workstation `c` holds it: 2 rolls of
    // 10 yards on order line `line`.
    ShipmentDocument shipTwenty(db::Connection& c, int line = 1)
    {
        ShipmentLines l;
        l.fill(loadOrderLineRows(c, order));
        own(l, line, 2, 10);
        ShipmentDocument d = document(l);
        d.orderLocation = QString::fromLatin1(Vqp);
        return d;
    }
    Result run(const ShipmentDocument& d, ShipmentSave::RollConflict* conflict = nullptr)
    {
        ShipmentSave s(conn(), d, by, core::Clock::now());
        const Result r = s.run();
        if (conflict)
            *conflict = s.conflict();
        return r;
    }
};

// ---------------------------------------------------------------------------
// The order saved on another workstation while the shipment's save waits
// for it (PostgreSQL: the save locks the order first; SQLite: one writer
// after the other): the save reads the order as that save left it.

struct OrderCase {
    const char* name;
    int line; // the line shipped, 20 yards
    std::function<void(StaleSaveTest&, db::Connection&)> change;
    Result result;
};

// The other workstation opens the order, changes it so and saves it.
std::function<void(StaleSaveTest&, db::Connection&)> orderEdit(std::function<void(orders::OrderDocument&)> change)
{
    return [change](StaleSaveTest& t, db::Connection& c) {
        orders::OrderDocument d = openedOrder(c, t.order);
        change(d);
        t.saveOrder(c, d);
    };
}

const OrderCase OrderCases[] = {
    // Every order save writes the lines anew: the yards shipped must reach
    // the line as it stands after it.
    {"AnotherLineRaised", 1, orderEdit([](auto& d) { setLineQuantity(d, 2, Money::fromWhole(60)); }), Result::Saved},
    {"CutToWhatShips", 1, orderEdit([](auto& d) { setLineQuantity(d, 1, Money::fromWhole(20)); }), Result::Saved},
    {"CutBelowWhatShips", 1, orderEdit([](auto& d) { setLineQuantity(d, 1, Money::fromWhole(15)); }),
     Result::OrderChanged},
    {"ShippedElsewhereThenCutBelowWhatBothShip", 1,
     [](StaleSaveTest& t, db::Connection& c) {
         const ShipmentDocument first = t.shipTwenty(c);
         ASSERT_EQ(ShipmentSave(c, first, t.by, core::Clock::now()).run(), Result::Saved);
         orderEdit([](auto& d) { setLineQuantity(d, 1, Money::fromWhole(30)); })(t, c);
     },
     Result::OrderChanged},
    // Line 1 deleted: the twill line becomes line 1.
    {"LineRemovedAnotherItemInItsPlace", 1, orderEdit([](auto& d) { removeLine(d, 1); }), Result::OrderChanged},
    {"LineRemoved", 2, orderEdit([](auto& d) { removeLine(d, 2); }), Result::OrderChanged},
    {"MovedToAnotherLocation", 1,
     orderEdit([](auto& d) { d.fields.Location = QString::fromLatin1(StaleSaveTest::Annex); }), Result::OrderChanged},
    {"Voided", 1,
     [](StaleSaveTest& t, db::Connection& c) {
         ASSERT_EQ(orders::voidOrder(c, t.order, openedOrder(c, t.order).loadedVersion, t.by), orders::VoidResult::Voided);
     },
     Result::OrderChanged},
    {"Closed", 1,
     orderEdit([](auto& d) {
         setLineQuantity(d, 1, Money());
         setLineQuantity(d, 2, Money());
         d.fields.Status = QString::fromLatin1(orders::StatusClosed);
     }),
     Result::OrderChanged},
};

void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.name;
}

class OrderSavedMeanwhile : public StaleSaveTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(OrderSavedMeanwhile, IsReadAgainBeforeTheShipmentIsStored)
{
    const OrderCase& k = GetParam();
    const ShipmentDocument stale = shipTwenty(conn(), k.line);
    FigureCheck figures(conn());
    Result result = Result::Saved;
    int shipments = 0; // once the order changed
    const bool waited = whileHeldOpen(
        sharedDatabase(), conn(),
        [&](db::Connection& c) {
            k.change(*this, c);
            shipments = db::scalar(c, u"SELECT COUNT(*) FROM Shipment"_s).toInt();
        },
        [&] { result = run(stale); });
    EXPECT_EQ(waited, onPostgres()) << "the save waits for the order's lock";
    EXPECT_EQ(result, k.result);
    if (k.result == Result::Saved) {
        EXPECT_EQ(count(u"Shipment"_s), shipments + 1);
        EXPECT_EQ(shipped(k.line), Money::fromWhole(20));
    } else {
        EXPECT_EQ(count(u"Shipment"_s), shipments);
    }
    EXPECT_TRUE(figures.unchanged());
}

INSTANTIATE_TEST_SUITE_P(Orders, OrderSavedMeanwhile, ::testing::ValuesIn(OrderCases),
                         [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// A roll of the serial list that is no longer in stock as its row carries
// it refuses the save, naming it; nothing is written.

struct RollCase {
    const char* name;
    std::function<void(StaleSaveTest&, db::Connection&)> change; // to r2, on the other workstation
    Result result;
    const char* text; // %1: r2's serial
};

const RollCase RollCases[] = {
    {"DeletedInTheRollNavigator",
     [](StaleSaveTest& t, db::Connection& c) {
         const std::optional<db::LoadedRow> roll = db::loadedRow(c, rolls::VersionedRoll, t.r2);
         ASSERT_TRUE(roll);
         ASSERT_EQ(rolls::deleteRoll(c, *roll, false, t.by, core::Clock::now()), rolls::RollCheck::Ok);
     },
     Result::RollRemoved,
     "Roll %1 has been removed from stock. Nothing was saved: take the roll off this shipment and save again."},
    {"NoLongerReceived",
     [](StaleSaveTest& t, db::Connection& c) { db::exec(c, u"UPDATE RollSN SET Received = 0 WHERE ID = ?"_s, {t.r2}); },
     Result::RollNotReceived,
     "Roll %1 has not been received. Nothing was saved: take the roll off this shipment and save again."},
    {"Gone", [](StaleSaveTest& t, db::Connection& c) { db::exec(c, u"DELETE FROM RollSN WHERE ID = ?"_s, {t.r2}); },
     Result::RollMissing,
     "Roll %1 no longer exists. Nothing was saved: take the roll off this shipment and save again."},
    // Its 40 yards divided into 30 and a new roll of 10.
    {"SplitSinceItsScan",
     [](StaleSaveTest& t, db::Connection& c) {
         const rolls::ScannedRoll scan = rolls::scanRollToSplit(c, u"SN%1"_s.arg(t.r2));
         ASSERT_TRUE(scan.roll);
         const QString at = QString::fromLatin1(StaleSaveTest::Vqp);
         const rolls::RollSplit split{*scan.roll, {Money::fromWhole(30), {}, at}, {Money::fromWhole(10), {}, at}, {}};
         rolls::saveRollSplit(c, split, t.by, core::Clock::now());
     },
     Result::RollResized, "Roll %1 now holds 30 yards; scan it again."},
};

void PrintTo(const RollCase& c, std::ostream* os)
{
    *os << c.name;
}

class RollChangedMeanwhile : public StaleSaveTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(RollChangedMeanwhile, RefusesTheSaveNamingIt)
{
    const RollCase& k = GetParam();
    ShipmentLines l = orderLines();
    loadScans(l);
    ShipmentDocument d = document(l);
    d.orderLocation = QString::fromLatin1(Vqp);
    k.change(*this, otherWorkstation());
    FigureCheck figures(conn());
    ShipmentSave::RollConflict conflict;
    EXPECT_EQ(run(d, &conflict), k.result);
    EXPECT_EQ(conflict.serial, r2);
    EXPECT_EQ(rollRefusalText(k.result, conflict), QString::fromLatin1(k.text).arg(u"SN"_s + QString::number(r2).rightJustified(8, u'0')));
    EXPECT_EQ(count(u"Shipment"_s), 0);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM RollSN WHERE Shipped = 1"_s), 0);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM BCScanShipment WHERE Deleted = 1"_s), 0);
    EXPECT_TRUE(figures.unchanged());
}

INSTANTIATE_TEST_SUITE_P(Rolls, RollChangedMeanwhile, ::testing::ValuesIn(RollCases),
                         [](const ::testing::TestParamInfo<RollCase>& info) { return std::string(info.param.name); });

// Two workstations ship the same roll at once: the second waits for the
// first (the rolls are locked and read again) and is refused.
TEST_F(StaleSaveTest, ARollShippedWhileTheSaveWaitsRefusesIt)
{
    ShipmentLines mine = orderLines();
    loadScans(mine);
    const ShipmentDocument d = document(mine);
    ShipmentLines l = orderLines();
    scanned(l, 1, r2);
    const ShipmentDocument other = document(l);
    FigureCheck figures(conn());
    Result result = Result::Saved;
    ShipmentSave::RollConflict conflict;
    int theirs = 0;
    const bool waited = whileHeldOpen(
        sharedDatabase(), conn(),
        [&](db::Connection& c) {
            ShipmentSave s(c, other, by, core::Clock::now());
            ASSERT_EQ(s.run(), Result::Saved);
            theirs = s.shipmentId();
        },
        [&] { result = run(d, &conflict); });
    EXPECT_EQ(waited, onPostgres());
    EXPECT_EQ(result, Result::RollShipped);
    EXPECT_EQ(conflict.serial, r2);
    EXPECT_EQ(conflict.shipmentId, theirs);
    EXPECT_EQ(count(u"Shipment"_s), 1);
    EXPECT_EQ(shipped(1), Money::fromWhole(40));
    EXPECT_TRUE(figures.unchanged());
}

// The scan station beside the save of a shipment that ships the roll, the
// roll scanned before (the station takes its scan off) or not (the station
// records it). The station takes the roll's lock: first, it does so and the
// shipment uses the scan up; second, it finds the roll shipped. Either way
// the shipment ships the roll and no live scan of it is left.
TEST_F(StaleSaveTest, AScanAtTheStationBesideTheShipmentOfItsRollLeavesNoLiveScan)
{
    using Scan = RollScan::Result;
    const struct {
        bool scannedBefore;
        bool stationFirst;
        Scan scan;
    } cases[] = {
        {true, true, Scan::Removed},
        {true, false, Scan::Shipped},
        {false, true, Scan::Recorded},
        {false, false, Scan::Shipped},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(u"%1, %2"_s.arg(k.scannedBefore ? u"scanned before"_s : u"not scanned"_s,
                                     k.stationFirst ? u"station held"_s : u"shipment held"_s)
                         .toStdString());
        const qint64 roll = k.scannedBefore ? r1 : r3;
        ShipmentLines l = orderLines();
        scanned(l, 1, roll);
        const ShipmentDocument d = document(l);
        const QList<ScanLine> lines = loadScanLines(conn(), order);
        FigureCheck figures(conn());
        Scan scan = Scan::Invalid;
        const std::function<void(db::Connection&)> station = [&](db::Connection& c) {
            scan = scanRoll(c, order, lines, roll, u"scanner"_s, core::Clock::now()).result;
        };
        const std::function<void(db::Connection&)> ship = [&](db::Connection& c) {
            EXPECT_EQ(ShipmentSave(c, d, by, core::Clock::now()).run(), Result::Saved);
        };
        const bool waited = whileHeldOpen(sharedDatabase(), conn(), k.stationFirst ? station : ship,
                                          [&] { (k.stationFirst ? ship : station)(conn()); });
        EXPECT_EQ(waited, onPostgres());
        EXPECT_EQ(scan, k.scan);
        EXPECT_EQ(scalarInt(u"SELECT Shipped FROM RollSN WHERE ID = ?"_s, {roll}), 1);
        EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM BCScanShipment WHERE SN = ? AND Deleted = 0"_s, {roll}), 0);
        EXPECT_TRUE(figures.unchanged());
        // The next case ships the roll again from a clean start.
        db::exec(conn(), u"UPDATE RollSN SET Shipped = 0, ShipmentID = NULL WHERE ID = ?"_s, {roll});
        if (k.scannedBefore)
            addScan(order, 1, int(roll));
    }
}

// A void beside a shipment of its order: the void that comes second finds
// the order changed by the shipment and refuses; the shipment that comes
// second finds the order void and refuses. Never both.
TEST_F(StaleSaveTest, AVoidAndAShipmentOfItsOrderTakeTurns)
{
    for (const bool voidFirst : {true, false}) {
        SCOPED_TRACE(voidFirst ? "void held" : "shipment held");
        const int voided = addTwoLineOrder();
        ShipmentLines l;
        l.fill(loadOrderLineRows(conn(), voided));
        own(l, 1, 2, 10);
        ShipmentDocument d = document(l);
        d.orderId = voided;
        const qint64 version = openedOrder(conn(), voided).loadedVersion;
        FigureCheck figures(conn());
        std::optional<orders::VoidResult> voidResult;
        bool voidRefused = false; // as changed since its window loaded the order
        std::optional<Result> shipResult;
        const std::function<void(db::Connection&)> cancel = [&](db::Connection& c) {
            try {
                voidResult = orders::voidOrder(c, voided, version, by);
            } catch (const db::RecordChanged&) {
                voidRefused = true;
            }
        };
        const std::function<void(db::Connection&)> ship = [&](db::Connection& c) {
            shipResult = ShipmentSave(c, d, by, core::Clock::now()).run();
        };
        const bool waited = whileHeldOpen(sharedDatabase(), conn(), voidFirst ? cancel : ship,
                                          [&] { (voidFirst ? ship : cancel)(conn()); });
        EXPECT_EQ(waited, onPostgres());
        EXPECT_EQ(voidResult, voidFirst ? std::optional(orders::VoidResult::Voided) : std::nullopt);
        EXPECT_EQ(voidRefused, !voidFirst);
        EXPECT_EQ(shipResult, voidFirst ? Result::OrderChanged : Result::Saved);
        EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM Shipment WHERE OrderID = ?"_s, {voided}), voidFirst ? 0 : 1);
        EXPECT_TRUE(figures.unchanged());
    }
}

// A location deleted while a shipment from it is saved: the delete waits
// for the save (it holds the stock tables: no deadlock), then moves the
// shipment to "DELETED" with the location's other documents and drops its
// stock rows. An order window opened before the delete finds its order
// changed by it.
TEST_F(StaleSaveTest, ALocationDeleteWaitsForAPostingThereAndRefusesAnOrderOpenedBefore)
{
    ShipmentLines l = orderLines();
    own(l, 1, 2, 10);
    const ShipmentDocument fromAnnex = document(l, QString::fromLatin1(Annex));
    const int annex = scalarInt(u"SELECT ID FROM Location WHERE Name = ?"_s, {QString::fromLatin1(Annex)});
    const std::optional<db::LoadedRow> location = db::loadedRow(conn(), {u"Location"_s, u"ID"_s}, annex);
    ASSERT_TRUE(location);
    int shipment = 0;
    const bool waited = whileHeldOpen(
        sharedDatabase(), conn(),
        [&](db::Connection& c) {
            ShipmentSave s(c, fromAnnex, by, core::Clock::now());
            ASSERT_EQ(s.run(), Result::Saved);
            shipment = s.shipmentId();
        },
        [&] { masterdata::deleteLocation(conn(), location, QString::fromLatin1(Annex)); });
    EXPECT_EQ(waited, onPostgres());
    EXPECT_EQ(shipmentColumn(shipment, u"Location"_s).toString(), QString::fromLatin1(masterdata::DeletedLocation));
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM ItemLocation WHERE Location = ?"_s, {QString::fromLatin1(Annex)}), 0);
    EXPECT_TRUE(figureCheck().unchanged());

    // The order moved to the location "Old Store", then opened, then the location deleted.
    db::exec(conn(), u"UPDATE Orders SET Location = 'Old Store' WHERE ID = ?"_s, {order});
    const orders::OrderDocument opened = openedOrder(conn(), order);
    const int old = scalarInt(u"SELECT ID FROM Location WHERE Name = 'Old Store'"_s);
    const std::optional<db::LoadedRow> oldStore = db::loadedRow(conn(), {u"Location"_s, u"ID"_s}, old);
    figureCheck().rebase();
    EXPECT_THROW(whileHeldOpen(
                     sharedDatabase(), conn(),
                     [&](db::Connection& c) { masterdata::deleteLocation(c, oldStore, u"Old Store"_s); },
                     [&] { saveOrder(conn(), opened); }),
                 db::RecordChanged);
    EXPECT_EQ(db::scalar(conn(), u"SELECT Location FROM Orders WHERE ID = ?"_s, {order}).toString(),
              QString::fromLatin1(masterdata::DeletedLocation));
    EXPECT_TRUE(figureCheck().unchanged());
}

} // namespace
