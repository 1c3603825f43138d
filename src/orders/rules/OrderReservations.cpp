/*
 * Works out how a save changes the stock an order holds and hands the result to the stock ledger.
 * The order's lines now and as loaded go in at construction; movements() settles on one case, runs
 * the lines through a collector that drops zero changes and adds the note, and returns the list.
 * post() computes that list afresh, so a caller may ask for the movements first, for instance to
 * lock the stock rows, and post them later.
 */
#include "orders/rules/OrderReservations.h"

#include "ledger/OrderCommitment.h"
#include "platform/db/Dialect.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orders {

namespace {

// What the line holds of its location's stock: nothing once it has shipped
// its quantity or more.
Money commitment(const OrderLine& l)
{
    return ledger::lineCommitment(l.Quantity, l.Shipped);
}

class Movements {
public:
    explicit Movements(int orderId) : m_orderId(orderId) {}

    void add(const OrderLine& line, const QString& location, const Money& change, bool entry)
    {
        if (change.isZero())
            return;
        m_list.append({.item = line.Item,
                       .location = location,
                       .committed = change,
                       .notes = ledger::ledgerNotes::order(m_orderId, entry)});
    }
    QList<ledger::StockMovement> list() const { return m_list; }

private:
    int m_orderId;
    QList<ledger::StockMovement> m_list;
};

} // namespace

SyncOrderReservations::SyncOrderReservations(Order order) : m_order(std::move(order)) {}

QList<ledger::StockMovement> SyncOrderReservations::movements() const
{
    const Order& o = m_order;
    Movements out(o.orderId);
    if (o.isNewOrder) {
        for (const OrderLine& l : o.lines)
            out.add(l, o.location, commitment(l), true);
        return out.list();
    }
    if (o.reopenedFromVoid) {
        // Voiding released every line; nothing is held anywhere.
        for (const OrderLine& l : o.lines)
            out.add(l, o.location, commitment(l), false);
        return out.list();
    }
    if (o.status == u"Void"_s)
        return out.list();

    // Location names are matched through the database's own name comparison, so the choice between
    // posting differences and moving the whole holding rests on that.
    if (db::sameName(o.location, o.loadedLocation)) {
        // The loaded lines pair with the first lines by position; the item
        // of a line never changes (the save refuses another one).
        const qsizetype paired = std::min(o.savedLines.size(), o.lines.size());
        // Loaded with 10 ordered and 4 shipped, a line held 6; raised to 12 ordered it holds 8, so
        // 2 is posted.
        for (qsizetype k = 0; k < paired; ++k)
            out.add(o.lines[k], o.location, commitment(o.lines[k]) - commitment(o.savedLines[k]), false);
        for (qsizetype k = paired; k < o.lines.size(); ++k)
            out.add(o.lines[k], o.location, commitment(o.lines[k]), false);
        for (const OrderLine& removed : o.removedLines)
            out.add(removed, o.location, -commitment(removed), false);
        return out.list();
    }

    if (!o.loadedLocation.isEmpty()) {
        // Saved and removed lines together are all the order held there, so both lists are needed
        // to bring the old location back to nothing.
        for (const QList<OrderLine>* held : {&o.savedLines, &o.removedLines})
            for (const OrderLine& l : *held)
                out.add(l, o.loadedLocation, -commitment(l), false);
    }
    for (const OrderLine& l : o.lines)
        out.add(l, o.location, commitment(l), false);
    return out.list();
}

void SyncOrderReservations::post(db::Connection& c, const ledger::PostedBy& by) const
{
    ledger::StockLedger::post(c, movements(), by);
}

} // namespace orders
