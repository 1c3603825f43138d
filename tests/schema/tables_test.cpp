#include "TestDatabase.h"
#include "app/AppSchema.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// table (lower case, unquoted) → its columns (lower case), from the list of
// every table.column the program uses.
QMap<QString, QStringList> namedColumns()
{
    QFile f(QString::fromUtf8(SELVAGE_SCHEMA_COLUMNS));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        ADD_FAILURE() << "cannot read " << f.fileName().toStdString();
    QMap<QString, QStringList> out;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype dot = line.lastIndexOf(u'.');
        out[line.left(dot).remove(u'"').toLower()] << line.mid(dot + 1).toLower();
    }
    return out;
}

class Tables : public DbTest {};

TEST_F(Tables, AFreshDatabaseHasEveryTableAndColumnTheProgramUses)
{
    const QMap<QString, QStringList> named = namedColumns();
    ASSERT_EQ(named.size(), 53);
    const QStringList tables = db::existingTables(conn());
    int columns = 0;
    for (auto it = named.begin(); it != named.end(); ++it) {
        EXPECT_TRUE(tables.contains(it.key())) << "table " << it.key().toStdString();
        const QStringList have = db::existingColumns(conn(), it.key());
        for (const QString& column : it.value()) {
            EXPECT_TRUE(have.contains(column)) << it.key().toStdString() << "." << column.toStdString();
            ++columns;
        }
    }
    EXPECT_EQ(columns, 579);
}

// The other way round: a column declared under a name nothing uses is a
// misspelling. The work tables' session column is the one addition.
TEST_F(Tables, EveryDeclaredColumnIsOneTheProgramUses)
{
    const QMap<QString, QStringList> named = namedColumns();
    EXPECT_EQ(app::schema().tables().size(), std::size_t(named.size()));
    for (const db::TableDef& t : app::schema().tables()) {
        const QString table = t.name.toLower();
        ASSERT_TRUE(named.contains(table)) << "table " << table.toStdString();
        for (const db::ColumnDef& c : t.columns) {
            if (t.workTable && c.name == u"SessionID"_s)
                continue;
            EXPECT_TRUE(named[table].contains(c.name.toLower())) << table.toStdString() << "." << c.name.toStdString();
        }
    }
}

// Every work table is shared by all workstations and carries the session that filled a row.
TEST_F(Tables, WorkTablesCarryTheSessionThatFilledThem)
{
    QStringList work;
    for (const db::TableDef& t : app::schema().tables())
        if (t.workTable) {
            work << t.name;
            EXPECT_TRUE(db::existingColumns(conn(), t.name).contains(u"sessionid"_s)) << t.name.toStdString();
        }
    EXPECT_EQ(work, (QStringList{u"tmpCustomerInvoices"_s, u"tmpCustomerPayments"_s, u"tmpCustomerStatement"_s,
                                 u"tmpOrderInventoryReport"_s, u"tmpZuroveAvailInv"_s}));
}

// Postings change these by relative updates: a NULL would swallow them.
TEST_F(Tables, FiguresChangedByRelativeUpdatesStartAtZero)
{
    const QStringList figures = {u"ItemLocation.Quantity"_s, u"ItemLocation.SpokenFor"_s, u"ItemLocation.OnOrder"_s,
                                 u"Invoice.Paid"_s,          u"Invoice.Revision"_s,      u"OrderItems.Shipped"_s,
                                 u"ShipmentItems.Qty"_s,     u"PurchaseOrderItems.Received"_s,
                                 u"Payments.Amount"_s,       u"Payments.Adjustment"_s};
    QStringList declared;
    for (const db::TableDef& t : app::schema().tables())
        for (const db::ColumnDef& c : t.columns)
            if (c.notNull && c.defaultSql == u"0"_s)
                declared << t.name + u'.' + c.name;
    for (const QString& f : figures)
        EXPECT_TRUE(declared.contains(f)) << f.toStdString();

    // A row that states none of them reads 0 for each.
    db::exec(conn(), u"INSERT INTO ItemLocation (Item, Location) VALUES (?, ?)"_s, {3833, u"VQP - MS"_s});
    EXPECT_EQ(db::scalar(conn(), u"SELECT Quantity + SpokenFor + OnOrder FROM ItemLocation WHERE Item = 3833"_s).toInt(), 0);
    EXPECT_THROW(db::exec(conn(), u"UPDATE ItemLocation SET SpokenFor = NULL"_s), db::Error);
}

} // namespace
