#pragma once

#include "platform/format/Money.h"

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

namespace receivables {

// Whether an invoice is past due by what it billed and what its payment
// rows applied (amount plus adjustment), once it fell due: its total,
// rounded to cents half to even, is above zero and above the applied total
// rounded the same way.
bool isPastDue(const Money& billed, const Money& applied);

// Whether any invoice of the customer (by name) fell due `pastDueDays` or
// more days before `today` and is past due. The applications are read, not
// Invoice.Paid, so a direct sale's payment counts at once.
bool hasInvoicePastDue(db::Connection& c, const QString& customer, const QDate& today, int pastDueDays);

} // namespace receivables
