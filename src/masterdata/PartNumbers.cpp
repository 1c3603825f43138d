#include "masterdata/PartNumbers.h"

#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace masterdata {

QList<PartNumberLine> loadPartNumbers(db::Connection& c, qint64 customerId)
{
    db::Query q(c, u"SELECT p.ID AS ID, i.ID AS ItemID, i.Name AS Name, i.Category AS Category, "
                   "i.Description AS Description, p.CustomerPartNumber1 AS CustomerPartNumber1, "
                   "p.CustomerPartNumber2 AS CustomerPartNumber2, p.CustomerPartNumber3 AS CustomerPartNumber3 "
                   "FROM Item i LEFT JOIN ItemCustomerPartNumber p ON p.ItemID = i.ID AND p.CustomerID = ? "
                   "WHERE i.Inactive = 0 ORDER BY i.Name, i.Category NULLS FIRST, p.ItemID, p.ID"_s);
    q.exec({customerId});
    QList<PartNumberLine> out;
    while (q.next()) {
        PartNumberLine line;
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

void savePartNumbers(db::Connection& c, qint64 customerId, const QList<PartNumberLine>& lines, const QString& user,
                     const QDateTime& now)
{
    db::Transaction tx(c);
    db::Query byItem(c, u"UPDATE ItemCustomerPartNumber SET CustomerPartNumber1 = ?, CustomerPartNumber2 = ?, "
                        "CustomerPartNumber3 = ?, EditedBy = ?, EditedDate = ? WHERE CustomerID = ? AND ItemID = ?"_s);
    db::Query add(c, u"INSERT INTO ItemCustomerPartNumber (ItemID, CustomerID, CustomerPartNumber1, "
                     "CustomerPartNumber2, CustomerPartNumber3, EnteredBy, EnteredDate, EditedBy, EditedDate) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    for (const PartNumberLine& l : lines) {
        if (l.ID) {
            db::updateRowById(c, u"ItemCustomerPartNumber"_s, *l.ID,
                              {{u"ItemID"_s, l.ItemID},
                               {u"CustomerID"_s, customerId},
                               {u"CustomerPartNumber1"_s, l.CustomerPartNumber1},
                               {u"CustomerPartNumber2"_s, l.CustomerPartNumber2},
                               {u"CustomerPartNumber3"_s, l.CustomerPartNumber3},
                               {u"EditedBy"_s, user},
                               {u"EditedDate"_s, now}});
            continue;
        }
        if (l.CustomerPartNumber1.isEmpty() && l.CustomerPartNumber2.isEmpty() && l.CustomerPartNumber3.isEmpty())
            continue;
        byItem.exec({l.CustomerPartNumber1, l.CustomerPartNumber2, l.CustomerPartNumber3, user, now, customerId, l.ItemID});
        if (byItem.rowsAffected() == 0)
            add.exec({l.ItemID, customerId, l.CustomerPartNumber1, l.CustomerPartNumber2, l.CustomerPartNumber3, user, now, user, now});
    }
    tx.commit();
}

} // namespace masterdata
