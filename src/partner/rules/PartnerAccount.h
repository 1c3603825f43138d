#pragma once

#include <QString>

// The partner's accounts in this database.
namespace partner {

// The customer whose orders the partner places and follows: imported orders
// are its orders, and the order-status file reports on them.
inline const QString ContractCustomer = QStringLiteral("ZUROVE CONTRACT");

// The customer whose cross-reference holds the partner's part numbers.
inline constexpr int CrossReferenceCustomerId = 645;

// The location whose stock the partner is offered and whose stock its orders use.
inline const QString PartnerLocation = QStringLiteral("VQP - MS");

} // namespace partner
