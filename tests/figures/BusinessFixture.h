#pragma once

#include "ledger/StockLedger.h"
#include "platform/format/Money.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cstdint>
#include <optional>
#include <random>
#include <utility>

namespace db {
class Connection;
}
namespace orders {
struct OrderDocument;
}
namespace purchasing {
class PurchaseOrderDocument;
}
namespace rolls {
struct StoredRoll;
}
namespace shipping {
struct ShipmentDocument;
class ShipmentLines;
}

namespace testing_support {

// The draws of a randomized test, the same from one seed on every platform:
// the engine's raw numbers only, no standard distribution (their results
// differ between libraries).
class Draw {
public:
    explicit Draw(std::uint64_t seed) : m_engine(seed) {}

    // 0 … n-1.
    int below(int n);
    // low … high.
    int between(int low, int high);
    // True in `chance` draws of 100.
    bool percent(int chance);
    template <typename T>
    const T& pick(const QList<T>& list)
    {
        return list.at(below(int(list.size())));
    }
    // Yards as a clerk types them: mostly whole, else with a half or a
    // quarter, now and then to the ten-thousandth.
    Money yards(int low, int high);

private:
    std::mt19937_64 m_engine;
};

// What an operation came to. It acted; or the business held nothing it
// could act on (another operation is drawn); or the rule refused what the
// clerk asked, as the window would show it: a check's answer, a save's
// refusal, a figure beyond its limit. Neither of the last two writes
// anything. `reason` names the refusal's kind, without its figures, for the
// run's tally.
struct Outcome {
    enum class Kind { Acted, NothingToActOn, Refused };
    Kind kind = Kind::Acted;
    QString reason = {};

    static Outcome acted() { return {}; }
    static Outcome nothing() { return {Kind::NothingToActOn}; }
    static Outcome refused(QString why) { return {Kind::Refused, std::move(why)}; }
};

// A small fabric wholesaler driven through the program's own rules, widget-
// free, as its windows call them: a few customers and items, three
// locations, stock received on purchase orders. Each operation draws what it
// does and describes it in `step` before it writes (the description names
// the documents and figures it acts on). What the rules throw beyond the
// refusals an operation expects is a fault of the program.
class Business {
public:
    Business(db::Connection& c, Draw& draw);
    // The business `other` works on, as it knows it (its customers, items
    // and locations), worked on from another workstation's connection.
    Business(const Business& other, db::Connection& c, Draw& draw);

    // The starting business: its customers, items and locations, and at each
    // location a purchase order of every item, labelled in rolls and received.
    void open();

    Outcome newOrder(QString& step);
    Outcome editOrder(QString& step);
    Outcome removeOrderLine(QString& step);
    Outcome closeOrder(QString& step);
    Outcome voidOrder(QString& step);
    Outcome scanRoll(QString& step);
    Outcome newShipment(QString& step);
    Outcome editShipment(QString& step);
    Outcome reverseShipment(QString& step);
    Outcome removeShipmentRoll(QString& step);
    Outcome newPurchaseOrder(QString& step);
    Outcome editPurchaseOrder(QString& step);
    Outcome receive(QString& step);
    Outcome unreceiveRolls(QString& step);
    Outcome labelRolls(QString& step);
    Outcome saveNavigatorRoll(QString& step);
    Outcome deleteNavigatorRoll(QString& step);
    Outcome splitRoll(QString& step);
    Outcome countQuantities(QString& step);
    Outcome countRolls(QString& step);
    Outcome importPartnerOrders(QString& step);

    // A new order of `lines` lines of 5 yards, the items in turn, from the
    // first location, as order entry saves it: its ID.
    int newOrderOf(int lines);
    // A new shipment of the order from its location, `rolls` rolls of one
    // yard over its lines in turn, as shipment entry saves it.
    void shipRollsOf(int orderId, int rolls);

private:
    struct Item {
        int id = 0;
        QString name;
    };

    // Orders
    // The order drawn from those that meet `condition` on Orders (as o).
    std::optional<int> pickOrder(const QString& condition);
    // The same order as order entry opens it.
    std::optional<orders::OrderDocument> openOrderWhere(const QString& condition);
    void saveOrder(orders::OrderDocument doc);

    // Shipments
    std::optional<int> pickShipment(const QString& condition);
    void openShipment(int shipmentId, shipping::ShipmentLines& lines, shipping::ShipmentDocument& doc);
    Outcome saveShipment(const shipping::ShipmentDocument& doc);

    // Purchase orders
    int savePurchaseOrder(const QString& location, const QList<std::pair<int, Money>>& lines);
    void openPurchaseOrder(int po, purchasing::PurchaseOrderDocument& doc);
    std::optional<int> receiveByRolls(int po, const QString& receiver, QString& step);
    void savePurchaseOrderDocument(const purchasing::PurchaseOrderDocument& doc, const QString& receiver);
    void makeRolls(int po, int line, const QList<Money>& yards, const QString& receiver);

    // The roll in stock (received, not shipped, not removed) drawn from
    // those that meet `condition` on RollSN (no condition: any).
    std::optional<qint64> pickStockRoll(const QString& condition = {}, const QVariantList& values = {});
    // A roll the roll navigator lists, as it loads it: mostly one in stock,
    // now and then one shipped, not received or without yards; never one
    // removed.
    std::optional<rolls::StoredRoll> pickListedRoll();
    QList<int> ids(const QString& sql, const QVariantList& values = {});

    db::Connection& m_c;
    Draw& m_draw;
    ledger::PostedBy m_by;
    QList<Item> m_items;
    QStringList m_customers;
    QStringList m_locations;
    int m_serial = 0; // numbers the receivers, counts and imported files
};

} // namespace testing_support
