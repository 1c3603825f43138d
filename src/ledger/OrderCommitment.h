#pragma once

#include "platform/format/Money.h"

#include <QString>

namespace ledger {

// What an order line holds of its location's stock (ItemLocation.SpokenFor):
// the yards still to ship. A line shipped beyond its quantity holds nothing,
// since a negative commitment would make other orders' stock look free; a
// return line (a negative quantity) keeps its open quantity, negative as it
// is. Every posting moves the change of this figure, and the rebuild sums it.
Money lineCommitment(const Money& quantity, const Money& shipped);

// The same rule in SQL over two columns or expressions (NULL reads as 0).
QString lineCommitmentSql(const QString& quantity, const QString& shipped);

// The lines whose commitment may be other than 0, in SQL: those not shipped
// exactly (a line with nothing left to ship holds nothing). Sums of
// lineCommitmentSql may leave the others out.
QString openLineCondition(const QString& quantity, const QString& shipped);

} // namespace ledger
