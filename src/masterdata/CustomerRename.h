#pragma once

#include "records/NameChange.h"

namespace masterdata {

// Gives an existing customer a new name. Documents keep the customer's name,
// not its ID, so the rename rewrites it, in one transaction, in:
//   Customer.Name, Invoice.Customer, Orders.Customer, Payments.Customer,
//   Shipment.Customer, CustomerPriceHistory.Customer, ItemContinuity.Customer
// (order entry finds retained prices and continuity periods by name).
// Receipts (ReceivePayment), web-user customer lists (WebUserCustomers) and
// requisitions (OrderReqs) keep the name they were written with; part numbers
// refer to the customer by ID and stay attached. `row` is the customer as the
// editor loaded it (none for a name not stored).
records::NameChange customerNameChange(db::Connection& c, const std::optional<db::LoadedRow>& row,
                                       const QString& oldName, const QString& newName);

} // namespace masterdata
