/*
 * Reads a customer's part numbers beside the active items and writes back the lines that changed.
 * The loaded list serves twice: as the baseline that tells which lines were edited, and as the
 * expected old values that the UPDATE tests in its WHERE clause. A caller therefore keeps the list
 * from loadPartNumbers untouched, edits a copy and passes both to savePartNumbers. One transaction
 * spans all lines, so a single conflict drops the whole save.
 */
#include "masterdata/PartNumbers.h"

#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/db/Transaction.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace masterdata {

QList<PartNumberLine> loadPartNumbers(db::Connection& c, qint64 customerId)
{
    // The customer is tested in the ON clause, so an item without a row for this customer still
    // comes out, with NULL part numbers. In the WHERE clause the test would drop those items.
    db::Query q(c, u"SELECT p.ID AS ID, i.ID AS ItemID, i.Name AS Name, i.Category AS Category, "
                   "i.Description AS Description, p.CustomerPartNumber1 AS CustomerPartNumber1, "
                   "p.CustomerPartNumber2 AS CustomerPartNumber2, p.CustomerPartNumber3 AS CustomerPartNumber3 "
                   "FROM Item i LEFT JOIN ItemCustomerPartNumber p ON p.ItemID = i.ID AND p.CustomerID = ? "
                   "WHERE i.Inactive = 0 ORDER BY i.Name, i.Category NULLS FIRST, p.ItemID, p.ID"_s);
    q.exec({customerId});
    QList<PartNumberLine> out;
    while (q.next()) {
        PartNumberLine line;
        // A NULL here means the join found no row; the empty ID later sends the line to the INSERT
        // rather than the UPDATE.
        if (!q.isNull(u"ID"_s))
            line.ID = q.toInt64(u"ID"_s);
        line.ItemID = q.toInt64(u"ItemID"_s);
        line.ItemName = q.text(u"Name"_s);
        line.Category = q.text(u"Category"_s);
        line.Description = q.text(u"Description"_s);
        line.CustomerPartNumber1 = q.text(u"CustomerPartNumber1"_s);
        line.CustomerPartNumber2 = q.text(u"CustomerPartNumber2"_s);
        line.CustomerPartNumber3 = q.text(u"CustomerPartNumber3"_s);
        out.append(line);
    }
    return out;
}

namespace {

bool samePartNumbers(const PartNumberLine& a, const PartNumberLine& b)
{
    // The comparison is exact: "ab1" retyped as "AB1" counts as an edit.
    return a.CustomerPartNumber1 == b.CustomerPartNumber1 && a.CustomerPartNumber2 == b.CustomerPartNumber2
        && a.CustomerPartNumber3 == b.CustomerPartNumber3;
}

bool hasPartNumbers(const PartNumberLine& l)
{
    return !l.CustomerPartNumber1.isEmpty() || !l.CustomerPartNumber2.isEmpty() || !l.CustomerPartNumber3.isEmpty();
}

} // namespace

void savePartNumbers(db::Connection& c, qint64 customerId, const QList<PartNumberLine>& loaded,
                     const QList<PartNumberLine>& lines, const QString& user, const QDateTime& now)
{
    // The hash points into `loaded`, which must stay unaltered until the loop ends.
    QHash<qint64, const PartNumberLine*> before;
    for (const PartNumberLine& l : loaded)
        before.insert(l.ItemID, &l);
    db::Transaction tx(c);
    if (!db::exists(c, u"SELECT 1 FROM Customer WHERE ID = ?"_s, {customerId}))
        throw db::RecordChanged(db::RowState::Deleted);
    // A row is rewritten only while it holds what was loaded (a blank part
    // number may be stored as NULL).
    db::Query rewrite(c, u"UPDATE ItemCustomerPartNumber SET CustomerPartNumber1 = ?, CustomerPartNumber2 = ?, "
                         "CustomerPartNumber3 = ?, EditedBy = ?, EditedDate = ? WHERE ID = ? "
                         "AND COALESCE(CustomerPartNumber1, '') = ? AND COALESCE(CustomerPartNumber2, '') = ? "
                         "AND COALESCE(CustomerPartNumber3, '') = ?"_s);
    db::Query add(c, u"INSERT INTO ItemCustomerPartNumber (ItemID, CustomerID, CustomerPartNumber1, "
                     "CustomerPartNumber2, CustomerPartNumber3, EnteredBy, EnteredDate, EditedBy, EditedDate) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    for (const PartNumberLine& l : lines) {
        const PartNumberLine* was = before.value(l.ItemID);
        // A line known from `loaded` is skipped when its numbers are equal, an unknown item when
        // all three are blank. Clearing "A1" to "" is a change, so that row is rewritten with
        // blanks and stays.
        if (was ? samePartNumbers(*was, l) : !hasPartNumbers(l))
            continue;
        if (was && was->ID) {
            rewrite.exec({l.CustomerPartNumber1, l.CustomerPartNumber2, l.CustomerPartNumber3, user, now, *was->ID,
                          was->CustomerPartNumber1, was->CustomerPartNumber2, was->CustomerPartNumber3});
            // No row hit means the ID is gone or a part number differs from the loaded one; the
            // second query tells which.
            if (rewrite.rowsAffected() != 1)
                throw db::RecordChanged(
                    db::exists(c, u"SELECT 1 FROM ItemCustomerPartNumber WHERE ID = ?"_s, {*was->ID})
                        ? db::RowState::Changed
                        : db::RowState::Deleted);
            continue;
        }
        try {
            add.exec({l.ItemID, customerId, l.CustomerPartNumber1, l.CustomerPartNumber2, l.CustomerPartNumber3, user,
                      now, user, now});
        } catch (const db::Error& e) {
            // Another workstation gave the customer part numbers for the item meanwhile.
            if (e.isUniqueViolation())
                throw db::RecordChanged(db::RowState::Changed);
            throw;
        }
    }
    tx.commit();
}

} // namespace masterdata
