// SQLite's own rows, read with values bound: each value reaches SQLite as
// a db::Query binds it through Qt's driver, so a report reads the same rows
// either way.
#include "TestDatabase.h"
#include "platform/db/Query.h"
#include "platform/db/SqliteRows.h"
#include "platform/format/Money.h"

#include <gtest/gtest.h>

namespace {

struct Bound {
    const char* what;
    QVariant value;
    const char* quoted; // SQLite's quote() of the value it was given
};

} // namespace

TEST(SqliteRows, ValuesAreBoundAsQueriesBindThem)
{
    const auto c = testing_support::openSqliteProgramDatabase();
    const Bound cases[] = {
        {"a day", QDate(2026, 3, 15), "'2026-03-15'"},
        {"a time", QDateTime(QDate(2026, 3, 15), QTime(9, 5, 7)), "'2026-03-15 09:05:07'"},
        {"whole money", QVariant::fromValue(Money::fromWhole(12)), "12"},
        {"money with cents", QVariant::fromValue(*Money::parse(QStringLiteral("12.5"))), "12.5"},
        {"a flag", true, "1"},
        {"a number", qint64(1) << 40, "1099511627776"},
        {"a fraction", 0.25, "0.25"},
        {"a text beyond ASCII", QStringLiteral("Zoë's ½"), "'Zoë''s ½'"},
        {"an empty text", QStringLiteral(""), "''"},
        {"a null text", QString(), "NULL"},
        {"nothing", QVariant(), "NULL"},
        {"bytes", QByteArray("\x01\xff", 2), "X'01FF'"},
    };
    for (const Bound& b : cases) {
        const QString sql = QStringLiteral("SELECT quote(?)");
        db::SqliteRows rows(*c, db::BoundStatement{sql, {b.value}});
        ASSERT_TRUE(rows.next()) << b.what;
        EXPECT_EQ(QString::fromUtf8(rows.bytes(0)), QString::fromUtf8(b.quoted)) << b.what;
        EXPECT_EQ(db::scalar(*c, sql, {b.value}).toString(), QString::fromUtf8(b.quoted)) << b.what << " through the driver";
    }
    db::SqliteRows named(*c, db::BoundStatement{QStringLiteral("SELECT 1 AS One, 2 AS Two"), {}});
    ASSERT_EQ(named.columnCount(), 2);
    EXPECT_EQ(named.columnName(1), QStringLiteral("Two"));
}
