#pragma once

#include "records/NameChange.h"

namespace masterdata {

// Gives an existing customer a new name. Documents keep the customer's name,
// not its ID, so the rename rewrites it, in one transaction, in every table
// that names the customer:
//   Customer.Name, Orders.Customer, Shipment.Customer, Invoice.Customer,
//   Payments.Customer, ReceivePayment.Customer, CustomerPriceHistory.Customer,
//   ItemContinuity.Customer, OrderReqs.Customer, WebUserCustomers.CustomerName
// (order entry finds retained prices and continuity periods by name, the
// requisition navigator lists requisitions by it, the receipts follow their
// customer, and the user editor keeps web access to it). Part numbers refer
// to the customer by ID and stay attached. Retained prices kept under the
// new name, which no customer owns (left by a former customer), refuse the
// rename (NameCarried): the renamed customer does not take them over.
// `row` is the customer as the editor loaded it (none for a name not stored).
records::NameChange customerNameChange(db::Connection& c, const std::optional<db::LoadedRow>& row,
                                       const QString& oldName, const QString& newName);

} // namespace masterdata
