#pragma once

#include "platform/db/BoundStatement.h"
#include "platform/grid/Cell.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace items {

// How a value read for an item grid becomes its cell, read as `kind`: NULL
// is an empty cell with no value; Money (amounts and NUMERIC figures) and
// Integer (IDs) hold their numbers, shown as plain number text ("12.5",
// "40"); dates are short dates, timestamps short dates with the time of day
// when they have one ("3/15/2026", "3/15/2026 9:00:00 AM"); Text as it
// stands. An Integer column holding something else keeps it as text.
grid::Cell inquiryCell(const QVariant& value, grid::Value::Kind kind);

using db::BoundStatement;

// The earliest day the dated inquiry lists show: the user's access date, or
// 1/1/2000 when there is none.
QDate earliestShownDate();

} // namespace items
