/*
 * Checks that the database itself refuses a second name that differs from a stored one only in
 * case or trailing blanks. One list of table and column pairs drives both tests: the first tries
 * colliding names on each pair, the second holds the list against the schema, so a unique name
 * index cannot be added without being tried.
 */
#include "TestDatabase.h"
#include "app/AppSchema.h"
#include "platform/db/DbError.h"
#include "platform/db/Identifiers.h"
#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Schema.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

struct NamedColumn {
    QString table, column;
};

// Every name whose editor refuses one that exists already, and the seeded
// permission names.
const QList<NamedColumn> uniqueNames = {
    {u"User"_s, u"Name"_s},
    {u"User"_s, u"Username"_s},
    {u"Permission"_s, u"Name"_s},
    {u"Customer"_s, u"Name"_s},
    {u"Vendor"_s, u"Name"_s},
    {u"Location"_s, u"Name"_s},
    {u"Term"_s, u"Name"_s},
    {u"ShipMethod"_s, u"Name"_s},
    {u"Category"_s, u"Name"_s},
    {u"Zone"_s, u"Name"_s},
    {u"Territory"_s, u"Name"_s},
    {u"State"_s, u"State"_s},
    {u"CustomerType"_s, u"Name"_s},
    {u"OrderType"_s, u"Name"_s},
    {u"PaymentType"_s, u"PaymentType"_s},
    {u"ProductCategoryForContainer"_s, u"ProductCategory"_s},
    {u"Item"_s, u"Name"_s},
    {u"Kit"_s, u"KitName"_s},
};

class UniqueNames : public DbTest {
protected:
    void insertName(const NamedColumn& n, const QString& value)
    {
        // States this one column and leaves the rest to the table. Two rows inserted for
        // User.Username therefore both lack a Name, and they must not collide over that.
        db::insertRow(conn(), n.table, {{n.column, value}});
    }
};

TEST_F(UniqueNames, NamesDifferingOnlyInCaseOrTrailingBlanksCollide)
{
    for (const NamedColumn& n : uniqueNames) {
        SCOPED_TRACE((n.table + u'.' + n.column).toStdString());
        insertName(n, u"ACME"_s);
        // Differs from ACME in both case and trailing blanks; the next line differs in case alone.
        EXPECT_THROW(insertName(n, u"acme  "_s), db::Error);
        EXPECT_THROW(insertName(n, u"Acme"_s), db::Error);
        // Another name is no collision.
        EXPECT_NO_THROW(insertName(n, u"ACME 2"_s));
    }
}

// The list above is every unique name index the schema declares.
TEST_F(UniqueNames, TheListCoversEveryUniqueNameIndex)
{
    QStringList declared, tested;
    // An index over several columns would be written as "Table.A,B" and match no entry of the
    // list, which holds single columns.
    for (const db::TableDef& t : app::schema().tables())
        for (const db::IndexDef& ix : t.indexes)
            if (ix.nameKey)
                declared << t.name + u'.' + ix.columns.join(u',');
    for (const NamedColumn& n : uniqueNames)
        tested << n.table + u'.' + n.column;
    // The schema and the list need not share an order, so both are sorted first.
    declared.sort();
    tested.sort();
    EXPECT_EQ(declared, tested);
}

} // namespace
