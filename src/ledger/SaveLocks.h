#pragma once

#include "ledger/StockLedger.h"
#include "platform/db/BoundStatement.h"
#include "platform/db/RowVersion.h"
#include "platform/format/Money.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace ledger {

// The rows a save is about to write, locked before it writes them, in the one
// order every save takes them:
//
//   Customer (by ID) -> Orders (by ID) -> PurchaseOrder (by PO)
//     -> Shipment (by ID) -> Invoice (by ID) -> RollSN (by ID)
//     -> ItemLocation (by item, location)
//
// each kind in ascending key order. A customer comes first because the
// commands that write one (a rename, a rep's deletion) go on to rewrite its
// documents. Two saves that lock in the same order
// wait for each other instead of each holding what the other needs
// (PostgreSQL would end one with "deadlock detected", which the program shows
// as the database being busy). A document's own rows (an order's lines, a
// shipment's entries, a receipt's applications) come under its header's lock;
// a save that writes rows of a document it did not load (a shipment the
// order lines' shipped yards, a receipt an invoice's paid total) locks that
// document first. StockLedger::post takes the stock rows of one call in the
// same order; a save that posts more than once locks all of them here first.
//
//   db::Transaction tx(c);
//   ledger::SaveLocks locks(c);
//   const auto order = locks.orders({orderId});
//   locks.invoices(invoiceIds);
//   const auto rolls = locks.rolls(serials);
//   … read again what was loaded, refuse or write …
//   tx.commit();
//
// A command that rewrites every row a condition finds (the orders of a sales
// rep, every invoice) locks them here first, in key order, and then writes
// by the same condition: a save under way on one of them ends first, and a
// row that meets the condition only once the locks are taken was stored by
// a save that has ended.
//
// An order or invoice locked here is one the save writes: it is noted as
// changed (db::noteChanged, "Orders" or "Invoice" and its ID), and the lists
// showing it read it again once the save commits.
//
// Each kind is taken once, after the kinds before it; taking one out of order
// throws std::logic_error. Inside a transaction only: the locks last until it
// ends. SQLite's immediate transaction holds the whole database already, so
// there the calls only read.
class SaveLocks {
public:
    explicit SaveLocks(db::Connection& c);

    // The customers a condition finds (`where`: a condition on Customer with
    // its values, such as "SalesRep = ?").
    void customersWhere(const db::BoundStatement& where);

    // An order as its lock finds it.
    struct Order {
        qint64 Version = 0;
        QString Status;
        QString Location;
    };
    // The orders that exist, by ID.
    QHash<int, Order> orders(const QList<int>& ids);
    // The order a window loaded: db::RecordChanged when it is gone or was
    // saved since.
    Order order(const db::LoadedRow& loaded);
    // The orders a condition finds (`where`: a condition on Orders with its
    // values, such as "SalesRep = ?"), by ID.
    QHash<int, Order> ordersWhere(const db::BoundStatement& where);
    // The purchase orders that exist, with their versions, by PO.
    QHash<int, qint64> purchaseOrders(const QList<int>& pos);
    void shipments(const QList<int>& ids);
    // The shipment a window loaded: db::RecordChanged when it is gone or
    // was saved since.
    void shipment(const db::LoadedRow& loaded);
    // The shipments a condition finds (`where`: a condition on Shipment with
    // its values, such as "Customer = ?").
    void shipmentsWhere(const db::BoundStatement& where);
    void invoices(const QList<int>& ids);
    // The invoices a condition finds (`where`: a condition on Invoice with
    // its values, such as "Shipment = ?"), ascending.
    QList<int> invoicesWhere(const db::BoundStatement& where);
    // Every invoice there is.
    void allInvoices();

    // A roll as its lock finds it.
    struct Roll {
        bool Received = false;
        bool Shipped = false;
        bool Deleted = false;
        std::optional<int> ShipmentID;
        std::optional<Money> Yards;
        qint64 Version = 0;
        std::optional<int> ItemID;
    };
    // The rolls that exist, by serial.
    QHash<qint64, Roll> rolls(const QList<qint64>& serials);
    // The same rolls locked for a save whose own statements read them (a
    // count takes out thousands); on SQLite nothing is read.
    void rollsUnread(const QList<qint64>& serials);

    // The stock rows the movements will change: `posted` through
    // StockLedger::post (a missing row is added, as the posting would add
    // it), `toExistingRows` through postToExistingRow (a missing row stays
    // missing, also when a posting adds it later).
    void stock(const QList<StockMovement>& posted, const QList<StockMovement>& toExistingRows = {});

private:
    enum class Kind { Customer, Order, PurchaseOrder, Shipment, Invoice, Roll, Stock };
    void take(Kind kind);

    db::Connection& m_c;
    std::optional<Kind> m_last;
};

// What "Rebuild Inventory Numbers" and the deletion of a location hold while
// they run (PostgreSQL): the document and stock tables, each locked against
// every save in the order above, so a save under way finishes first and the
// next one waits; readers are not held up. Inside a transaction only.
void lockStockTables(db::Connection& c);

} // namespace ledger
