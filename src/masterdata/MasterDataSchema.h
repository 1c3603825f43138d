#pragma once

#include <QStringList>

namespace db {
class Schema;
}

namespace masterdata {

// The payment methods a new database starts with (PaymentType), in the
// order the Receive Payment window once listed them. The Payment Method
// editor keeps them from then on.
inline const QStringList UsualPaymentMethods = {QStringLiteral("Cash"), QStringLiteral("Check"), QStringLiteral("Visa"),
                                                QStringLiteral("MC"),   QStringLiteral("AmEx"),  QStringLiteral("Disc"),
                                                QStringLiteral("Other")};

// Customers, vendors, locations, retained prices, part numbers and the lookup lists.
void declareSchema(db::Schema& s);

} // namespace masterdata
