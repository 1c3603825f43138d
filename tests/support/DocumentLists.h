#pragma once

#include "platform/core/ListEntry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QDate;

namespace db {
class Connection;
}
namespace ui {
class ComboBox;
}

namespace testing_support {

// What a drop-down list shows and the keys it holds, in list order.
QStringList entryTexts(const ui::ComboBox* list);
QVariantList entryKeys(const ui::ComboBox* list);
inline QStringList entryTexts(const QList<core::ListEntry>& entries)
{
    QStringList out;
    for (const core::ListEntry& e : entries)
        out << e.text;
    return out;
}
inline QVariantList entryKeys(const QList<core::ListEntry>& entries)
{
    QVariantList out;
    for (const core::ListEntry& e : entries)
        out << e.key;
    return out;
}

// A row source of the numbers 0 to n - 1, n its one bound value, to insert
// many rows by one INSERT … SELECT: "(WITH RECURSIVE …) r", its column n.
QString numbersBelow();

// The whole numbers in column `key` of the rows of `table` dated (column
// `dated`) from `from` on, worked out here from every row of the table:
// ascending, or the highest first; each entry shows its number and is
// keyed by it.
QList<core::ListEntry> numbersFrom(db::Connection& c, const QString& table, const QString& key, const QString& dated,
                                   const QDate& from, bool highestFirst);

// A dialog's list of more documents than a few screens hold, as the clerk
// meets it, each time in the dialog opened afresh by `open` (which answers
// its list): it opens with its first screen read; scrolled to the bottom of
// its popup it reads the rest, in order, none twice, and chooses nothing;
// typing the digits of `all[typedFrom]` chooses the first entry that
// begins with them, read down to it and not to the end. `all` is every
// entry the list offers, in its order, as the test reads them. Answers the
// list of the dialog left open with the typed entry chosen.
ui::ComboBox* expectReadAScreenAtATime(const std::function<ui::ComboBox*()>& open, const QList<core::ListEntry>& all,
                                       int typedFrom);

} // namespace testing_support
