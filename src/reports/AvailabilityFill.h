#pragma once

#include "platform/format/Money.h"
#include "platform/report/DataTable.h"

#include <QDate>
#include <QString>
#include <vector>

namespace db {
class Connection;
}

// Available stock in a customer's own part numbers: what the customer
// available inventory report shows and what the partner is sent as its
// available-inventory file. Both fill this session's rows of
// tmpZuroveAvailInv through fillAvailableInventory and read them back with
// loadAvailableInventory.
namespace reports {

// The stock is always counted at this location, whatever location the
// purchase lines ship to.
inline const QString AvailabilityStockLocation = QStringLiteral("VQP - MS");

// What a fill is asked for.
struct AvailabilityRequest {
    int customerId = 0;                   // whose cross-reference (ItemCustomerPartNumber.CustomerID)
    QString shipToLocation;               // the open purchase lines that count ship here
    bool requireSecondPartNumber = false; // leave out items without a second part number too
};

// One cross-referenced item with stock at the stock location, paired with
// one of its open purchase lines (or with none).
struct AvailabilityCandidate {
    int ItemID = 0;
    QString CustomerPartNumber1, CustomerPartNumber2, CustomerPartNumber3;
    Money Net;          // on hand less committed at the stock location (negative: over-committed)
    Money InProduction; // the line's open yards; 0 without a line
    QDate DueDate2;     // the line's expected date; none without a line or date
};

// One row of tmpZuroveAvailInv (its UOM and RunLotNumber are always "YARD" and empty).
struct AvailabilityRow {
    int ItemID = 0;
    QString CustomerPartNumber1, CustomerPartNumber2, CustomerPartNumber3;
    Money QtyAvail;     // to cents
    Money InProduction; // to cents
    QDate DueDate2;
};

// Serves each product's over-commitment out of its open lines. A product is
// the exact triple of part numbers (letter case counts); its candidates are
// taken in the order given (the lines by due date, undated first). Its first
// candidate brings the available stock (never below 0) and the deficit (the
// over-commitment); lines the deficit swallows whole are dropped, the one
// where it runs out shows the rest, later ones their full open yards. A row
// whose available and production figures both round to 0 is not kept.
std::vector<AvailabilityRow> netAvailability(const std::vector<AvailabilityCandidate>& candidates);

// Replaces this session's rows of tmpZuroveAvailInv with the netted rows of
// the request, in one transaction.
void fillAvailableInventory(db::Connection& c, const AvailabilityRequest& request);

// This session's rows of tmpZuroveAvailInv, by part numbers and due date
// (undated first): ItemID, CustomerPartNumber1-3, UOM, RunLotNumber,
// QtyAvail, InProduction, DueDate2.
report::DataTable loadAvailableInventory(db::Connection& c);

} // namespace reports
