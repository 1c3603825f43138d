#include "ledger/InvoiceTotals.h"

#include "ledger/SaveLocks.h"
#include "platform/db/ChangedRows.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/format/Rounding.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace ledger {

namespace {

// The database's rounding of a line in RecalculateInvoiceTotal: the exact
// amount moved 0.001 up or down, then to cents with halves away from zero.
Money roundedLine(Money quantity, Money price, bool down)
{
    return format::lineAmount(quantity, price, down, format::Rounding::HalfAwayFromZero);
}

struct InvoiceLine {
    Money quantity;
    Money price;
};

// Reads and stores invoice figures with statements prepared once, so the
// bulk command does not prepare them again for every invoice.
class InvoiceFigures {
public:
    explicit InvoiceFigures(db::Connection& c)
        : m_lines(c, u"SELECT si.Qty, oi.PriceEach FROM Invoice i "
                     "JOIN ShipmentItems si ON si.ShipmentID = i.Shipment "
                     "JOIN OrderItems oi ON oi.OrderID = si.OrderID AND oi.ItemNumber = si.OrderLineItem "
                     "WHERE i.ID = ? AND oi.PriceEach IS NOT NULL ORDER BY oi.ItemNumber"_s)
        , m_charges(c, u"SELECT Freight, Miscellaneous, Tax, Discount FROM Invoice WHERE ID = ?"_s)
    {
    }

    std::vector<InvoiceLine> lines(int invoiceId)
    {
        std::vector<InvoiceLine> out;
        m_lines.exec({invoiceId});
        while (m_lines.next())
            out.push_back({m_lines.money(u"Qty"_s), m_lines.money(u"PriceEach"_s)});
        return out;
    }

    // Freight, miscellaneous and the percents; a missing charge counts as 0.
    // nullopt when the invoice does not exist.
    std::optional<Charges> charges(int invoiceId)
    {
        m_charges.exec({invoiceId});
        if (!m_charges.next())
            return std::nullopt;
        Charges ch;
        ch.freight = m_charges.money(u"Freight"_s);
        ch.miscellaneous = m_charges.money(u"Miscellaneous"_s);
        ch.taxPercent = m_charges.money(u"Tax"_s);
        ch.discountPercent = m_charges.money(u"Discount"_s);
        return ch;
    }

private:
    db::Query m_lines;
    db::Query m_charges;
};

// The subtotal of RecalculateInvoiceTotal: every line moved 0.001 the same
// way, chosen by the sign of the invoice's sum.
Money invoiceSubtotal(const std::vector<InvoiceLine>& lines)
{
    Money up, down;
    for (const InvoiceLine& l : lines) {
        up += roundedLine(l.quantity, l.price, false);
        down += roundedLine(l.quantity, l.price, true);
    }
    return up.isNegative() ? down : up;
}

class TotalWriter {
public:
    explicit TotalWriter(db::Connection& c)
        : m_figures(c)
        , m_store(c, u"UPDATE Invoice SET Subtotal = ?, Total = ? WHERE ID = ?"_s)
    {
    }

    void recalculate(int invoiceId)
    {
        std::optional<Charges> ch = m_figures.charges(invoiceId);
        if (!ch)
            return;
        ch->subtotal = invoiceSubtotal(m_figures.lines(invoiceId));
        m_store.bind(ch->subtotal).bind(invoiceTotal(*ch)).bind(invoiceId).exec();
    }

private:
    InvoiceFigures m_figures;
    db::Query m_store;
};

// (Subtotal + Freight + Misc - Subtotal x Discount / 100) x (1 + Tax / 100),
// exactly, rounded once by the caller.
ExactMoney exactTotal(const Charges& ch)
{
    const ExactMoney subtotal = ch.subtotal;
    const ExactMoney discounted
        = subtotal + ch.freight + ch.miscellaneous - subtotal * ExactMoney::percent(ch.discountPercent);
    return discounted * (ExactMoney(Money::fromWhole(1)) + ExactMoney::percent(ch.taxPercent));
}

} // namespace

Money invoiceTotal(const Charges& ch)
{
    return exactTotal(ch).rounded(2, format::Rounding::HalfAwayFromZero);
}

Money unroundedTotal(const Charges& ch)
{
    return exactTotal(ch).rounded(4, format::Rounding::HalfAwayFromZero);
}

void RecalculateOrderInvoices(db::Connection& c, int orderId)
{
    db::Transaction tx(c);
    std::vector<int> invoices;
    {
        db::Query q(c, u"SELECT ID FROM Invoice WHERE OrderID = ? ORDER BY ID"_s);
        q.exec({orderId});
        while (q.next())
            invoices.push_back(q.toInt(u"ID"_s));
    }
    InvoiceFigures figures(c);
    db::Query store(c, u"UPDATE Invoice SET Subtotal = ?, Total = ?, Revision = COALESCE(Revision, 0) + 1 WHERE ID = ?"_s);
    for (int id : invoices) {
        Charges ch = figures.charges(id).value_or(Charges{});
        for (const InvoiceLine& l : figures.lines(id))
            ch.subtotal += format::lineAmount(l.quantity, l.price);
        store.bind(ch.subtotal).bind(invoiceTotal(ch)).bind(id).exec();
    }
    tx.commit();
}

void RecalculateInvoiceTotal(db::Connection& c, int invoiceId)
{
    TotalWriter(c).recalculate(invoiceId);
}

void MarkInvoicePrinted(db::Connection& c, int invoiceId)
{
    // The flag and its change note go together: the lists that show the
    // invoice follow the flag as they follow a save.
    db::Transaction tx(c);
    db::exec(c, u"UPDATE Invoice SET Printed = 1 WHERE ID = ?"_s, {invoiceId});
    db::noteChanged(c, u"Invoice"_s, invoiceId);
    tx.commit();
}

void UpdateInvoiceTotals(db::Connection& c)
{
    db::Transaction tx(c);
    // Every invoice first, in the order every save takes them: a save that
    // re-prices or pays one ends first, and each is worked out from what it
    // left (a save that took the invoice later would start from it).
    SaveLocks(c).allInvoices();
    std::vector<int> stale;
    {
        db::Query q(c, u"SELECT i.ID, i.Total, COALESCE(SUM(p.Amount + p.Adjustment), 0) AS PaidSum "
                       "FROM Invoice i LEFT JOIN Payments p ON p.Invoice = i.ID "
                       "GROUP BY i.ID, i.Total, i.Customer, i.InvoiceDate "
                       "ORDER BY i.Customer NULLS FIRST, i.InvoiceDate NULLS FIRST, i.ID"_s);
        q.exec();
        while (q.next()) {
            // An invoice without a stored total is recomputed too.
            if (q.isNull(u"Total"_s) || q.money(u"Total"_s) != q.money(u"PaidSum"_s))
                stale.push_back(q.toInt(u"ID"_s));
        }
    }
    TotalWriter writer(c);
    for (int id : stale)
        writer.recalculate(id);
    tx.commit();
}

void UpdateInvoicePayments(db::Connection& c)
{
    db::Transaction tx(c);
    // As above: a receipt under way ends first, and its payments are counted.
    SaveLocks(c).allInvoices();
    db::exec(c, u"UPDATE Invoice SET Paid = COALESCE((SELECT ROUND(SUM(p.Amount + p.Adjustment), 2) "
                "FROM Payments p WHERE p.Invoice = Invoice.ID), 0)"_s);
    tx.commit();
}

} // namespace ledger
