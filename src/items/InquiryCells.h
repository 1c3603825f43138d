#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace items {

// How a value read for an inquiry grid becomes the text of its cell: NULL is
// an empty cell; numbers are plain number text ("12.5", "40"); dates are
// short dates, timestamps short dates with the time of day when they have
// one ("3/15/2026", "3/15/2026 9:00:00 AM"); anything else as it stands.
enum class Cell { Text, Number, Date, DateTime };

QString cellText(const QVariant& value, Cell kind);

// A statement with its values, in the order of its placeholders.
struct BoundStatement {
    QString sql;
    QVariantList values;
};

// The earliest day the dated inquiry lists show: the user's access date, or
// 1/1/2000 when there is none.
QDate earliestShownDate();

} // namespace items
