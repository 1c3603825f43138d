/*
 * Reads and discards the scans recorded for an order, takes a single roll off a shipment that is
 * already saved, and checks a typed purchase order number against an item. The removal does not
 * patch tables piece by piece: it rebuilds the shipment's rows from the order and the stored
 * entries, deletes the roll's row, totals the rows again and hands the rows before and after to
 * ShipmentSave. RollRemoval keeps its outcome in members, so its getters are to be read after
 * run() has returned.
 */
#include "shipping/rules/RollScans.h"

#include "ledger/Barcodes.h"
#include "ledger/SaveLocks.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "shipping/rules/SavedShipment.h"
#include "shipping/rules/ScanStation.h"
#include "shipping/rules/ShipmentOrder.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace shipping {

QList<ScannedRoll> loadOrderScans(db::Connection& c, int orderId)
{
    // Which lines take each roll is worked out against the order as it is
    // stored now, as the scan station does.
    const QList<ScanLine> lines = loadScanLines(c, orderId);
    db::Query q(c, u"SELECT BCScanShipment.SN AS SN, BCScanShipment.OrderRow AS OrderRow, RollSN.ItemName AS ItemName, "
                   "RollSN.POID AS POID, RollSN.Yards AS Yards, RollSN.Deleted AS Deleted, "
                   "RollSN.ItemID AS ItemID "
                   "FROM BCScanShipment LEFT JOIN RollSN ON BCScanShipment.SN = RollSN.ID "
                   "WHERE BCScanShipment.OrderID = ? AND BCScanShipment.Deleted = 0 "
                   "ORDER BY BCScanShipment.OrderRow DESC NULLS LAST, BCScanShipment.SN DESC"_s);
    q.exec({orderId});
    QList<ScannedRoll> out;
    while (q.next()) {
        ScannedRoll scan;
        scan.SN = q.toInt64(u"SN"_s);
        scan.OrderRow = q.optionalInt(u"OrderRow"_s);
        scan.LineItem = orderItemOfRoll(lines, q.optionalInt(u"ItemID"_s));
        scan.ItemName = q.text(u"ItemName"_s);
        scan.POID = q.optionalInt(u"POID"_s);
        scan.Yards = q.optionalMoney(u"Yards"_s);
        scan.Deleted = q.flag(u"Deleted"_s);
        out.append(scan);
    }
    return out;
}

QString removedRollsText(const QList<ScannedRoll>& removed)
{
    QStringList serials;
    for (const ScannedRoll& scan : removed)
        serials << ledger::rollSerialText(scan.SN);
    if (serials.size() == 1)
        return u"Roll %1 has been removed from stock and was not loaded."_s.arg(serials.constFirst());
    return u"%1 rolls have been removed from stock and were not loaded: %2."_s.arg(serials.size()).arg(
        serials.join(u", "_s));
}

QString removedRollsTitle()
{
    return u"Rolls Removed"_s;
}

void clearOrderScans(db::Connection& c, int orderId)
{
    // Rows already marked are set to 1 again, so a repeated call has the same outcome.
    db::exec(c, u"UPDATE BCScanShipment SET Deleted = 1 WHERE OrderID = ?"_s, {orderId});
}

namespace {

// The index of the roll row that names the serial, if one does.
std::optional<int> rollRow(const ShipmentLines& lines, qint64 serial)
{
    // Roll rows carry the serial as plain digits, copied by placeSavedEntries from the stored
    // RollNumber, so serial 1234 is looked for as "1234". Order-line rows are passed over, or one
    // whose ItemName is the same digits could be taken for the roll.
    const QString named = QString::number(serial);
    for (int i = 0; i < lines.rows.size(); ++i)
        if (!lines.rows.at(i).isOrderLine() && lines.rows.at(i).ItemName == named)
            return i;
    return std::nullopt;
}

} // namespace

RollRemoval::RollRemoval(db::Connection& c, const db::LoadedRow& shipment, qint64 serial,
                         const ledger::PostedBy& by, const QDateTime& now)
    : m_c(c), m_shipment(shipment), m_serial(serial), m_by(by), m_now(now)
{
}

RollRemoval::Result RollRemoval::run()
{
    db::Transaction tx(m_c);
    const int shipmentId = m_shipment.key.toInt();
    // Locked first, in the order every save takes them (order, shipment,
    // invoice): what is read below stays as it is until the commit, and a
    // payment received meanwhile is either seen here or made after.
    ledger::SaveLocks locks(m_c);
    // The order's id is looked up before anything is locked, since the order has to be locked
    // ahead of the shipment.
    locks.orders({db::scalar(m_c, u"SELECT OrderID FROM Shipment WHERE ID = ?"_s, {shipmentId}).toInt()});
    locks.shipment(m_shipment);
    m_invoiceId = locks.invoicesWhere({u"Shipment = ?"_s, {shipmentId}}).value(0);
    if (db::exists(m_c, u"SELECT 1 FROM Payments WHERE Invoice = ?"_s, {m_invoiceId}))
        return Result::InvoicePaid;
    const std::optional<SavedShipment> saved = loadSavedShipment(m_c, shipmentId);
    if (!saved)
        throw db::RecordChanged(db::RowState::Deleted);

    // The shipment as an edit opens it, the roll's row then deleted.
    ShipmentLines lines;
    lines.fill(loadOrderLineRows(m_c, saved->OrderID));
    placeSavedEntries(lines, loadSavedEntries(m_c, shipmentId));
    const ShipmentFields& f = saved->fields;
    const ShipmentCharges charges{.freight = f.Freight.value_or(Money()),
                                  .miscellaneous = f.Miscellaneous.value_or(Money()),
                                  .discountPercent = f.DiscountPercent.value_or(Money()),
                                  .taxPercent = f.TaxPercent.value_or(Money()),
                                  .skids = f.Skids};
    lines.updateTotals(charges);
    // Copied before the deletion: the save gets these as savedRows and the shortened list as rows,
    // and the roll's removal is the difference between them. Both have been through updateTotals
    // with the same charges.
    const QList<ShipmentRow> opened = lines.rows;
    const std::optional<int> row = rollRow(lines, m_serial);
    if (!row)
        return Result::NotOnShipment;
    lines.deleteRow(*row);
    const ShipmentTotals totals = lines.updateTotals(charges);

    ShipmentDocument doc;
    doc.mode = SaveMode::Edit;
    doc.orderId = saved->OrderID;
    doc.shipmentId = shipmentId;
    // The version the window loaded, not the one just read into saved->Version: with the fresh
    // one, a change made in between could go unnoticed by the save.
    doc.loadedVersion = m_shipment.version;
    doc.revision = saved->Revision;
    doc.savedLocation = f.Location;
    // The invoice's terms where they are still terms, else the order's.
    if (db::exists(m_c, u"SELECT 1 FROM Term WHERE Name = ?"_s, {db::nameKey(saved->TermName)}))
        doc.terms = saved->TermName;
    doc.fields = f;
    // loadSavedShipment leaves these four unset, so they are filled from the rows without the
    // roll.
    doc.fields.SubTotal = totals.subtotal.roundedHalfAwayFromZero();
    doc.fields.Total = totals.total;
    doc.fields.Weight = totals.weight;
    doc.fields.TotalCost = totals.totalCost;
    doc.rows = lines.rows;
    doc.savedRows = opened;
    doc.serials = lines.serials;

    ShipmentSave save(m_c, doc, m_by, m_now);
    m_saveResult = save.run();
    if (m_saveResult != ShipmentSave::Result::Saved) {
        m_conflict = save.conflict();
        return Result::SaveRefused;
    }
    m_invoiceId = save.invoiceId();
    // Matched by serial alone, so the roll's scans on other orders are marked too. It runs once
    // the save has accepted the edit, in the same transaction, so scans and roll go together or
    // not at all.
    db::exec(m_c, u"UPDATE BCScanShipment SET Deleted = 1 WHERE SN = ?"_s, {m_serial});
    tx.commit();
    return Result::Removed;
}

QString invoicePaidText(int invoiceId)
{
    return u"Invoice %1 of this shipment has payments, so its rolls cannot be removed. Reverse the shipment instead."_s
        .arg(invoiceId);
}

QString invoicePaidTitle()
{
    return u"Invoice Has Payments"_s;
}

bool itemOnPurchaseOrder(db::Connection& c, const QString& po, int itemId)
{
    // The number is compared as the text it is written as: "012" or " 12"
    // names no purchase order.
    bool isNumber = false;
    const qint64 number = po.toLongLong(&isNumber);
    // The text must survive the round trip: "+12" parses as 12 but prints as "12", so it is turned
    // away. An empty text does not parse and ends here as well.
    if (!isNumber || QString::number(number) != po)
        return false;
    return db::exists(c, u"SELECT 1 FROM PurchaseOrderItems WHERE PO = ? AND Item = ?"_s, {number, itemId});
}

} // namespace shipping
