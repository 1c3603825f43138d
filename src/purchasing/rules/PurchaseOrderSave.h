#pragma once

#include "ledger/StockLedger.h"
#include "purchasing/rules/PurchaseOrderDocument.h"
#include "purchasing/rules/PurchaseOrderRecords.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

// Saving a purchase order: the header (PurchaseOrderHeader; a text that is
// empty keeps the stored value where the rule says "only when not empty"),
// the lines, the receipt of what was received since the order was loaded,
// the rolls received with it, the automatic close and the stock posting,
// stored together in one transaction or not at all. The window prints the
// receipt and closes after the commit.
namespace purchasing {

// What one save stored.
struct SavedPurchaseOrder {
    int po = 0;
    // The receipt it recorded, when at least one line's received yards
    // changed: its day and its number among that day's receipts of the order.
    std::optional<int> receiptNumber;
    QDate receiptDate;
};

// The caption of the header's date held as text ("ETA") when it is no
// date: the save refuses it ("ETA must be a date, such as 3/15/2026.");
// none when it is a date or empty.
std::optional<QString> fieldNotADate(const PurchaseOrderHeader& header);

// The save of the order the document holds, in one transaction: the header
// (a new order "Open"; a stored one written over the version it was loaded
// with, else db::RecordChanged and nothing written), the lines, the receipt
// (numbered under the order's row lock) with the receive list's
// `receiverNumber`, the rolls taken by the roll action, CloseIfFullyReceived
// and PostPurchaseOrderInventory. `by.today` is the receipt's and the
// movements' day, `now` the rolls' received time. An ETA that is no date
// throws format::NotADate, and a figure beyond its limit
// (requirePurchaseOrderFigures) format::RangeError, before anything is
// written; a database failure throws db::Error (all rolled back).
SavedPurchaseOrder SavePurchaseOrder(db::Connection& c, const PurchaseOrderDocument& doc,
                                     const PurchaseOrderHeader& header, const QString& receiverNumber,
                                     const ledger::PostedBy& by, const QDateTime& now);

// The figures the user types, each within its limit (format::fields): at
// most limits::DocumentLines lines, each line's quantity, cost and received
// yards, the freight and miscellaneous charges. A stored order holding a
// figure beyond its limit opens as it is; its save is refused until it is
// corrected. Throws format::RangeError naming the field (and the line).
void requirePurchaseOrderFigures(const PurchaseOrderDocument& doc, const PurchaseOrderHeader& header);

// Closes the stored order `doc.po` when every line is received as ordered;
// never a void order, and never reopens one.
void CloseIfFullyReceived(db::Connection& c, const PurchaseOrderDocument& doc);

// The order's stock: what it contributed as loaded (the loaded and the
// removed lines, at the location it was loaded with) taken out where the
// item has its ItemLocation row, then what it contributes now (unless void)
// put in at `location`: open yards on order, received yards on hand, one
// movement per figure that is not 0, noted "Purchase Order <po> Edit" for an
// order saved under its own number, "… Entry" for a new one or a copy.
void PostPurchaseOrderInventory(db::Connection& c, const PurchaseOrderDocument& doc, const QString& location,
                                const ledger::PostedBy& by);

} // namespace purchasing
