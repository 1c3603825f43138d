#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace masterdata {

// One line of the part-number cross reference: an active item and the
// customer's own part numbers for it. Part numbers are free text, stored as
// typed ("" when blank).
struct PartNumberLine {
    std::optional<qint64> ID; // the ItemCustomerPartNumber row, none when the customer has none for the item
    qint64 ItemID = 0;
    QString ItemName, Category, Description;
    QString CustomerPartNumber1, CustomerPartNumber2, CustomerPartNumber3;
};

// Every active item with the customer's part numbers, by item name, then
// category.
QList<PartNumberLine> loadPartNumbers(db::Connection& c, qint64 customerId);

// Stores the lines the user changed in one transaction: those whose part
// numbers differ from `loaded`, the lines as loadPartNumbers gave them
// (matched by item). A changed line with a row rewrites that row, one
// without adds a row; every row written carries `user` and `now` as its last
// edit, a new row also as its entry. Nothing is deleted, and an unchanged
// line keeps its row and its last edit as they are. A row another
// workstation changed or added since the lines were loaded, or a customer it
// deleted, is not written over: throws db::RecordChanged, nothing written.
// Throws db::Error.
void savePartNumbers(db::Connection& c, qint64 customerId, const QList<PartNumberLine>& loaded,
                     const QList<PartNumberLine>& lines, const QString& user, const QDateTime& now);

} // namespace masterdata
