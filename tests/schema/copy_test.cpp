#include "FigureCheck.h"
#include "Fixtures.h"
#include "OldestSchema.h"
#include "QtPrinters.h"
#include "TestDatabase.h"
#include "app/AppSchema.h"
#include "gendata/Generator.h"
#include "ledger/InventoryRebuild.h"
#include "platform/db/DatabaseCopy.h"
#include "platform/db/DbError.h"
#include "platform/db/Identifiers.h"
#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"

#include <QElapsedTimer>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// The IDs of the rows fillEveryColumn writes: past every row the database
// must hold.
constexpr qint64 FullRowIds = 70000;

// The ways a business moves: between the two engines on a PostgreSQL run,
// from file to file on a SQLite one.
struct Direction {
    db::Driver from, to;
    std::string name() const
    {
        const auto engine = [](db::Driver d) { return d == db::Driver::SQLite ? "SQLite" : "PostgreSQL"; };
        return std::string(engine(from)) + " to " + engine(to);
    }
};

std::vector<Direction> directions()
{
    if (onPostgres())
        return {{db::Driver::SQLite, db::Driver::PostgreSQL}, {db::Driver::PostgreSQL, db::Driver::SQLite}};
    return {{db::Driver::SQLite, db::Driver::SQLite}};
}

// Every table whose rows the copy carries: the stamp's and the program's,
// but the reports' work tables (whose rows are the runs' on the source).
std::vector<const db::TableDef*> programTables()
{
    std::vector<const db::TableDef*> tables{&db::stampTable()};
    for (const db::TableDef& t : app::schema().tables())
        if (!t.workTable)
            tables.push_back(&t);
    return tables;
}

// A value in one form whichever engine holds it: money and yards as exact
// decimals, doubles to the last bit, dates and times, texts as they are
// (letter case, blanks, line breaks), bytes in hex.
QString canonical(const QVariant& v, db::ColumnType kind)
{
    if (v.isNull())
        return u"NULL"_s;
    switch (kind) {
    case db::ColumnType::Money:
    case db::ColumnType::Quantity: return Money::fromVariant(v).toString();
    case db::ColumnType::Double: return QString::number(v.toDouble(), 'g', 17);
    case db::ColumnType::Date: return db::toDate(v).toString(Qt::ISODate);
    case db::ColumnType::DateTime: return db::toDateTime(v).toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s);
    case db::ColumnType::Blob: return QString::fromLatin1(v.toByteArray().toHex());
    case db::ColumnType::Id:
    case db::ColumnType::Int:
    case db::ColumnType::BigInt:
    case db::ColumnType::Flag: return QString::number(v.toLongLong());
    default: return u'«' + v.toString() + u'»';
    }
}

// Every row of every table of the program the database has, each table's
// rows in one order whatever the engine sorts by.
QStringList contents(db::Connection& c)
{
    QStringList out;
    const QStringList has = db::existingTables(c);
    for (const db::TableDef* t : programTables()) {
        if (!has.contains(t->name.toLower()))
            continue;
        QStringList columns;
        for (const db::ColumnDef& col : t->columns)
            columns << db::quoteIdentifier(col.name);
        db::Query q(c, u"SELECT %1 FROM %2"_s.arg(columns.join(u", "_s), db::quoteIdentifier(t->name)));
        q.exec();
        QStringList rows;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < int(t->columns.size()); ++i)
                values << canonical(q.value(i), t->columns[std::size_t(i)].type);
            rows << values.join(u" | "_s);
        }
        rows.sort();
        out << t->name + u":\n  "_s + rows.join(u"\n  "_s);
    }
    return out;
}

// The ID each identity hands out next.
QStringList identities(db::Connection& c)
{
    QStringList out;
    for (const db::TableDef& t : app::schema().tables())
        for (const db::ColumnDef& col : t.columns)
            if (col.type == db::ColumnType::Id)
                out << u"%1.%2 %3"_s.arg(t.name, col.name).arg(db::nextIdentity(c, t.name, col.name));
    return out;
}

// Each table's primary key, as the database holds it ("table: a, b"),
// against the declared one.
QStringList primaryKeys(db::Connection& c)
{
    db::Query q(c, c.dialect().isPostgres()
                       ? u"SELECT c.relname, a.attname FROM pg_index x JOIN pg_class c ON c.oid = x.indrelid "
                         "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = ANY(x.indkey) "
                         "WHERE x.indisprimary AND c.relnamespace = CAST(current_schema() AS regnamespace) "
                         "ORDER BY c.relname, array_position(CAST(x.indkey AS int2[]), a.attnum)"_s
                       : u"SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                         "WHERE m.type = 'table' AND p.pk > 0 ORDER BY m.name, p.pk"_s);
    q.exec();
    QMap<QString, QStringList> keys;
    while (q.next())
        keys[q.value(0).toString().toLower()] << q.value(1).toString().toLower();
    QStringList out;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        out << u"%1: %2"_s.arg(it.key(), it.value().join(u", "_s));
    return out;
}

QStringList declaredKeys()
{
    QMap<QString, QStringList> keys;
    for (const db::TableDef* t : programTables())
        if (!t->key().isEmpty())
            keys[t->name.toLower()] = t->key();
    QStringList out;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        out << u"%1: %2"_s.arg(it.key(), it.value().join(u", "_s).toLower());
    return out;
}

// The program's tables PostgreSQL holds no planner statistics of (never
// analyzed); none on SQLite, which keeps them for the whole file.
QStringList notAnalyzed(db::Connection& c)
{
    QStringList out;
    if (!c.dialect().isPostgres())
        return out;
    db::Query q(c, u"SELECT relname FROM pg_stat_user_tables WHERE schemaname = current_schema() AND last_analyze IS NULL"_s);
    q.exec();
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// A value of `column` for row `n` of a table that no other row of it holds
// and that is not the column's default: every kind its own, texts beyond
// Latin-1 that name the table and the column.
QVariant valueFor(const db::TableDef& t, const db::ColumnDef& c, int n)
{
    switch (c.type) {
    case db::ColumnType::Id: return FullRowIds + n;
    case db::ColumnType::Int: return 40000 + n;
    case db::ColumnType::BigInt: return Q_INT64_C(5000000000) + n;
    case db::ColumnType::Double: return 0.1 + 0.2 + n;
    case db::ColumnType::Money: return QVariant::fromValue(Money::fromUnits(123456789 + n));
    case db::ColumnType::Quantity: return QVariant::fromValue(Money::fromUnits(98765 + n));
    case db::ColumnType::Flag: return c.defaultSql == u"1"_s ? 0 : 1;
    case db::ColumnType::Date: return QDate(2026, 3, 8).addDays(n);
    case db::ColumnType::DateTime: return QDateTime(QDate(2026, 3, 9).addDays(n), QTime(14, 5, 9, 250));
    case db::ColumnType::Blob: {
        QByteArray bytes;
        for (int b = 0; b < 256; ++b)
            bytes.append(char((b + n) % 256));
        return bytes;
    }
    case db::ColumnType::Text:
    case db::ColumnType::Memo:
    case db::ColumnType::Key: break;
    }
    return u"Łódź «%1.%2» Ωμέγα #%3"_s.arg(t.name, c.name).arg(n);
}

// Row `n` of `t`, every column given (the identity too, unless left out).
db::ColumnValues fullRow(const db::TableDef& t, int n, bool withIdentity)
{
    db::ColumnValues values;
    for (const db::ColumnDef& c : t.columns)
        if (withIdentity || c.type != db::ColumnType::Id)
            values << qMakePair(c.name, valueFor(t, c, n));
    return values;
}

const db::ColumnDef* identityOf(const db::TableDef& t)
{
    for (const db::ColumnDef& c : t.columns)
        if (c.type == db::ColumnType::Id)
            return &c;
    return nullptr;
}

// Every table of the program with rows 1 and 2 of fullRow beside the rows
// the database must hold; row 2 of each table with an identity is deleted
// again, so that each identity has handed out an ID its table no longer
// holds (FullRowIds + 2): the next is FullRowIds + 3.
void fillEveryColumn(db::Connection& c)
{
    for (const db::TableDef& t : app::schema().tables())
        for (int n : {1, 2})
            db::insertRow(c, t.name, fullRow(t, n, true));
    db::moveIdentitiesPastKeys(c, app::schema());
    for (const db::TableDef& t : app::schema().tables())
        if (const db::ColumnDef* id = identityOf(t))
            db::exec(c, u"DELETE FROM %1 WHERE %2 = ?"_s.arg(db::quoteIdentifier(t.name), db::quoteIdentifier(id->name)),
                     {FullRowIds + 2});
}

// Every table.column of the program that no row fills: NULL in every row,
// or the column's default in every row.
QStringList emptyColumns(db::Connection& c)
{
    QStringList out;
    for (const db::TableDef* t : programTables())
        for (const db::ColumnDef& col : t->columns) {
            QString filled = u"%1 IS NOT NULL"_s.arg(db::quoteIdentifier(col.name));
            if (!col.defaultSql.isEmpty())
                filled += u" AND %1 <> %2"_s.arg(db::quoteIdentifier(col.name), col.defaultSql);
            if (!db::exists(c, u"SELECT 1 FROM %1 WHERE %2"_s.arg(db::quoteIdentifier(t->name), filled)))
                out << t->name + u'.' + col.name;
        }
    return out;
}

// The tables a database holds, the engine's own left out.
QStringList tablesOf(db::Connection& c)
{
    QStringList tables = db::existingTables(c);
    tables.removeIf([](const QString& t) { return t.startsWith(u"sqlite_"_s); });
    return tables;
}

// Every stored figure that differs from what the independent check
// computes, and by how much: a copy carries a fixture's as they are.
QStringList figuresOff(db::Connection& c)
{
    QStringList out;
    for (const Figure& f : differingFigures(c))
        out << u"%1: %2 stored, %3 computed"_s.arg(f.row, f.stored.toString(), f.computed.toString());
    return out;
}

// The program's tables on PostgreSQL with a page of rows not marked visible
// to every transaction, as a copy's own tables' rows are written (their
// statistics made, which count the pages so marked); none on SQLite.
QStringList notAllVisible(db::Connection& c)
{
    QStringList out;
    if (!c.dialect().isPostgres())
        return out;
    db::Query q(c, u"SELECT relname FROM pg_class WHERE relnamespace = CAST(current_schema() AS regnamespace) "
                   "AND relkind = 'r' AND relallvisible < relpages"_s);
    q.exec();
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// A copy's two databases: new, empty ones of the direction's engines (a
// SQLite file of the test's own, a PostgreSQL schema of its own).
class Copy : public ::testing::Test {
protected:
    std::unique_ptr<db::Connection> newDatabase(db::Driver engine)
    {
        db::ConnectionSettings settings = blankDatabaseSettings();
        if (engine == db::Driver::SQLite) {
            settings = db::ConnectionSettings{};
            settings.database = m_dir.filePath(u"db%1.db"_s.arg(++m_files));
        }
        auto c = std::make_unique<db::Connection>();
        c->open(settings);
        return c;
    }
    std::unique_ptr<db::Connection> newProgramDatabase(db::Driver engine)
    {
        auto c = newDatabase(engine);
        db::ensureSchema(*c, app::schema(), app::SchemaVersion);
        return c;
    }

    static db::CopyOptions withFigureCheck()
    {
        db::CopyOptions options;
        options.check = &ledger::figuresDifferingFromRebuild;
        return options;
    }

    // Copies, and holds the copy to the source: every value of every row,
    // the identities, the figures (as the program's rebuild and as the
    // independent check compute them).
    db::CopyReport copyAndCompare(db::Connection& from, db::Connection& to)
    {
        const QStringList before = contents(from);
        const QStringList ids = identities(from);
        const db::CopyReport report = db::copyDatabase(from, to, app::schema(), app::SchemaVersion, withFigureCheck());
        EXPECT_EQ(contents(to), before);
        EXPECT_EQ(contents(from), before) << "the copy changed the source";
        EXPECT_EQ(identities(to), ids);
        EXPECT_EQ(db::storedSchemaStamp(to).version, app::SchemaVersion);
        EXPECT_EQ(db::storedSchemaStamp(to).fingerprint, db::schemaFingerprint(app::schema()));
        EXPECT_EQ(figuresOff(to), figuresOff(from));
        // Every key made, those PostgreSQL builds over the rows too, and the
        // planner's statistics of every table before the copy returns.
        EXPECT_EQ(primaryKeys(to), declaredKeys());
        EXPECT_TRUE(report.notAnalyzed.isEmpty()) << report.notAnalyzed.toStdString();
        EXPECT_EQ(notAnalyzed(to), QStringList());
        EXPECT_EQ(notAllVisible(to), QStringList());
        m_handedOut = saveARowIntoEveryIdentity(from, to);
        return report;
    }

    // A row saved into each table with an identity of the copy, numbered by
    // the copy's engine itself as every save numbers it: each gets the ID
    // the source would have handed out next (none a duplicate key, none
    // one the source already handed out). The IDs given, by table.
    static QMap<QString, qint64> saveARowIntoEveryIdentity(db::Connection& from, db::Connection& to)
    {
        QMap<QString, qint64> given;
        for (const db::TableDef& t : app::schema().tables()) {
            const db::ColumnDef* id = identityOf(t);
            if (!id)
                continue;
            SCOPED_TRACE(t.name.toStdString());
            const qint64 next = db::nextIdentity(from, t.name, id->name);
            try {
                given[t.name] = db::insertRowReturningId(to, t.name, fullRow(t, 3, false), id->name);
                EXPECT_EQ(given[t.name], next);
            } catch (const db::Error& e) {
                ADD_FAILURE() << e.message().toStdString();
            }
        }
        return given;
    }

    // What saveARowIntoEveryIdentity gave, in the last copyAndCompare.
    QMap<QString, qint64> m_handedOut;

private:
    QTemporaryDir m_dir;
    int m_files = 0;
};

// The generated business, of the scale SELVAGE_COPY_SCALE gives (a small one
// by default, so that the suite stays quick; 0.1 by hand).
TEST_F(Copy, AGeneratedBusinessMovesEitherWayWithEveryValueIdentityAndFigure)
{
    const double scale = qEnvironmentVariableIsSet("SELVAGE_COPY_SCALE") ? qEnvironmentVariable("SELVAGE_COPY_SCALE").toDouble() : 0.003;
    for (const Direction& d : directions()) {
        SCOPED_TRACE(d.name());
        const auto from = newProgramDatabase(d.from);
        gendata::Options o;
        o.scale = gendata::Scale().scaled(scale);
        gendata::generate(*from, o);
        ASSERT_TRUE(differingFigures(*from).empty());
        const auto to = newDatabase(d.to);

        QElapsedTimer took;
        took.start();
        const db::CopyReport report = copyAndCompare(*from, *to);
        std::printf("%s: %lld rows in %.1f s\n", d.name().c_str(), static_cast<long long>(report.totalRows()),
                    double(took.elapsed()) / 1000);
        EXPECT_TRUE(report.notCopied.isEmpty()) << report.notCopied.join(u", "_s).toStdString();
        EXPECT_GT(report.totalRows(), 1000);
        // The rebuild's own count: nothing differs, on either side.
        for (const auto& [figure, rows] : report.checked)
            EXPECT_EQ(rows, 0) << figure.toStdString();
        EXPECT_EQ(report.checked.size(), qsizetype(ledger::rebuildSteps(to->dialect()).size()));
        EXPECT_TRUE(differingFigures(*to).empty());
    }
}

// Quotes, line breaks, accents, letters beyond Latin, trailing blanks,
// backslashes and LIKE's wildcards; a picture's every byte; money to the
// ten-thousandth and at its limits; a double to its last bit; a moment in
// the night the clocks go forward; an order of 9,999 lines; a last row
// deleted, whose ID is not handed out again.
TEST_F(Copy, AwkwardTextsBytesFiguresAndALongOrderArriveAsTheyWere)
{
    for (const Direction& d : directions()) {
        SCOPED_TRACE(d.name());
        const auto from = newProgramDatabase(d.from);
        db::Connection& c = *from;
        db::exec(c, u"INSERT INTO Company (Name, KeyPressDelay, InvoiceFooter) VALUES (?, ?, ?)"_s,
                 {u"Bolt & Bobbin \"Ltd\""_s, 0.1 + 0.2, u"Thank you!\nDanke schön — merci\r\nO'Neill's 100% \\ C:\\temp\\"_s});
        const QStringList names = {u"O'Brien & \"Sons\""_s, u"Café Ñandú — Zürich"_s, u"Line one\nLine two\r\nthree"_s,
                                   u"Trailing blanks   "_s, u"100% _cotton_ \\ back\\slash"_s, u"絹の店 🧵"_s, u"\ttabbed"_s};
        for (const QString& name : names)
            addCustomer(c, name, {{u"City"_s, name == names.last() ? QVariant() : QVariant(name)}});
        QByteArray picture;
        for (int b = 0; b < 256; ++b)
            picture.append(char(b));
        const int velvet = addItem(c, u"Velvet «Crimson» 'Royal'"_s,
                                   {{u"ImageBlob"_s, picture},
                                    {u"Description"_s, u"soft\nheavy; \"royal\""_s},
                                    {u"WarehousePrice"_s, QVariant::fromValue(Money::fromUnits(12345678))},
                                    {u"LandedCost"_s, QVariant::fromValue(Money::fromWhole(10000))}});
        const int plain = addItem(c, u"Plain"_s);
        QList<OrderLine> lines;
        for (int i = 1; i <= 9999; ++i)
            lines << OrderLine{.item = i % 2 ? velvet : plain,
                               .quantity = i % 7 == 0 ? -(i % 100 + 0.25) : i == 9999 ? 100000.0 : i + 0.0001,
                               .priceEach = i == 9999 ? Money::fromWhole(10000) : Money::fromUnits(i * 7)};
        const int order = addOrder(c, names[1], lines,
                                   {{u"EnteredDate"_s, QDateTime(QDate(2026, 3, 8), QTime(2, 30, 15))},
                                    {u"Memo"_s, u"Call first:\n\"back door\""_s}});
        const int gone = addOrder(c, names[0], {{.item = plain, .quantity = 1}});
        db::exec(c, u"DELETE FROM OrderItems WHERE OrderID = ?"_s, {gone});
        db::exec(c, u"DELETE FROM Orders WHERE ID = ?"_s, {gone});
        const auto to = newDatabase(d.to);

        const db::CopyReport report = copyAndCompare(c, *to);
        EXPECT_EQ(db::scalar(*to, u"SELECT COUNT(*) FROM OrderItems WHERE OrderID = ?"_s, {order}).toInt(), 9999);
        EXPECT_EQ(db::scalar(*to, u"SELECT InvoiceFooter FROM Company"_s).toString(),
                  u"Thank you!\nDanke schön — merci\r\nO'Neill's 100% \\ C:\\temp\\"_s);
        EXPECT_EQ(db::scalar(*to, u"SELECT KeyPressDelay FROM Company"_s).toDouble(), 0.1 + 0.2);
        // The copy compares names as the program does: without regard to case.
        EXPECT_EQ(db::scalar(*to, u"SELECT COUNT(*) FROM Customer WHERE Name = ?"_s, {u"o'brien & \"SONS\""_s}).toInt(), 1);
        // The next order is not given the deleted one's number.
        EXPECT_EQ(m_handedOut.value(u"Orders"_s), gone + 1);
        EXPECT_GT(report.totalRows(), 9999);
    }
}

// What COPY's text form reads as something else unless it is escaped: a
// tab (the next field), a line feed or a carriage return (the next row), a
// backslash (an escape), "\N" (NULL), "\." (the end of the rows); an empty
// text beside NULL; letters beyond Latin-1 and emoji; money large, small
// and negative; dates and moments; bytes that are those characters, no
// bytes, and NULL. Each arrives as written here, and every row of every
// table as the source holds it.
TEST_F(Copy, ValuesCopysTextFormWouldMisreadArriveAsWritten)
{
    const QList<QVariant> texts = {u"a\tb"_s,
                                   u"\t"_s,
                                   u"line\nbreak\n"_s,
                                   u"carriage\rreturn"_s,
                                   u"\r\n"_s,
                                   u"\\"_s,
                                   u"C:\\temp\\"_s,
                                   u"\\N"_s,
                                   u"\\."_s,
                                   u"\\.\n\\N\tafter"_s,
                                   u"\\t is no tab, \\n no line"_s,
                                   u"N"_s,
                                   u""_s,
                                   QVariant(),
                                   u" "_s,
                                   u"Łódź Textiles"_s,
                                   u"Ωμέγα Velvet"_s,
                                   u"絹の店 «Kyōto»"_s,
                                   u"🧵🪡 emoji 👩🏽‍🔧"_s};
    const QList<Money> moneys = {Money::fromUnits(0),
                                 Money::fromUnits(1),
                                 Money::fromUnits(-1),
                                 Money::fromUnits(-12345678),
                                 Money::fromUnits(99999999999),
                                 Money::fromUnits(-123456789012345),
                                 Money::fromWhole(900000000000000),
                                 Money::fromWhole(-900000000000000)};
    const QList<QVariant> moments = {QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)),
                                     QDateTime(QDate(1900, 1, 1), QTime(0, 0)),
                                     QDateTime(QDate(2026, 3, 8), QTime(2, 30, 15)), QVariant()};
    const QList<QVariant> days = {QDate(2024, 2, 29), QDate(1899, 12, 30), QDate(9999, 12, 31), QVariant()};
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte.append(char(b));
    const QList<QVariant> blobs = {everyByte, QByteArray("\\\t\n\r\\N\\."), QByteArray("\\x41"), QByteArray(""), QVariant()};

    for (const Direction& d : directions()) {
        SCOPED_TRACE(d.name());
        const auto from = newProgramDatabase(d.from);
        QList<int> customers, items;
        for (int i = 0; i < int(texts.size()); ++i)
            customers << addCustomer(*from, u"Ωμέγα Velvet %1"_s.arg(i),
                                     {{u"City"_s, texts[i]},
                                      {u"Notes"_s, texts[i]},
                                      {u"CreditLimit"_s, QVariant::fromValue(moneys[i % moneys.size()])},
                                      {u"DateEntered"_s, moments[i % moments.size()]}});
        for (int i = 0; i < int(std::max(blobs.size(), moneys.size())); ++i)
            items << addItem(*from, u"Łódź Textiles %1"_s.arg(i),
                             {{u"ImageBlob"_s, blobs[i % blobs.size()]},
                              {u"WarehousePrice"_s, QVariant::fromValue(moneys[i % moneys.size()])},
                              {u"DateEntered"_s, days[i % days.size()]}});
        const auto to = newDatabase(d.to);

        copyAndCompare(*from, *to);
        for (int i = 0; i < int(customers.size()); ++i) {
            SCOPED_TRACE(u"customer %1"_s.arg(i).toStdString());
            db::Query q(*to, u"SELECT City, Notes, CreditLimit, DateEntered FROM Customer WHERE ID = ?"_s);
            q.exec({customers[i]});
            ASSERT_TRUE(q.next());
            for (int column : {0, 1}) {
                EXPECT_EQ(q.value(column).isNull(), texts[i].isNull());
                EXPECT_EQ(q.value(column).toString(), texts[i].toString());
            }
            EXPECT_EQ(Money::fromVariant(q.value(2)), moneys[i % moneys.size()]);
            EXPECT_EQ(db::toDateTime(q.value(3)), moments[i % moments.size()].toDateTime());
        }
        for (int i = 0; i < int(items.size()); ++i) {
            SCOPED_TRACE(u"item %1"_s.arg(i).toStdString());
            db::Query q(*to, u"SELECT ImageBlob, WarehousePrice, DateEntered FROM Item WHERE ID = ?"_s);
            q.exec({items[i]});
            ASSERT_TRUE(q.next());
            const QVariant blob = blobs[i % blobs.size()];
            EXPECT_EQ(q.value(0).isNull(), blob.isNull());
            EXPECT_EQ(q.value(0).toByteArray().toHex(), blob.toByteArray().toHex());
            EXPECT_EQ(Money::fromVariant(q.value(1)), moneys[i % moneys.size()]);
            EXPECT_EQ(db::toDate(q.value(2)), days[i % days.size()].toDate());
        }
    }
}

// A business in which every column of every table holds a value that is
// neither NULL nor the column's default (the fixture fills whatever the
// program declares, and says so should it ever miss one): no table and no
// column can be left behind unseen. Every identity has handed out an ID its
// table no longer holds; after the copy, a row saved into each table gets
// the next one.
TEST_F(Copy, ABusinessWithEveryColumnFilledArrivesWhole)
{
    for (const Direction& d : directions()) {
        SCOPED_TRACE(d.name());
        const auto from = newProgramDatabase(d.from);
        fillEveryColumn(*from);
        ASSERT_EQ(emptyColumns(*from), QStringList());
        const auto to = newDatabase(d.to);

        const db::CopyReport report = copyAndCompare(*from, *to);
        EXPECT_EQ(emptyColumns(*to), QStringList());
        // The work tables are made, without the rows of the runs on the source.
        for (const db::TableDef& t : app::schema().tables())
            if (t.workTable) {
                EXPECT_EQ(db::scalar(*from, u"SELECT COUNT(*) FROM %1"_s.arg(t.name)).toInt(), 2) << t.name.toStdString();
                EXPECT_EQ(db::scalar(*to, u"SELECT COUNT(*) FROM %1"_s.arg(t.name)).toInt(), 0) << t.name.toStdString();
                EXPECT_FALSE(std::any_of(report.rows.begin(), report.rows.end(), [&](const auto& r) { return r.first == t.name; }));
            }
        qsizetype identities = 0;
        for (const db::TableDef& t : app::schema().tables())
            if (identityOf(t)) {
                ++identities;
                EXPECT_EQ(m_handedOut.value(t.name), FullRowIds + 3) << t.name.toStdString();
            }
        EXPECT_EQ(m_handedOut.size(), identities);
    }
}

// SQLite keeps a NUL character in a text (a paste of binary data), which
// PostgreSQL cannot hold: a copy to PostgreSQL leaves it out of that text,
// and tells it, naming the table, the row and the column; a copy to SQLite
// keeps it.
TEST_F(Copy, ANulCharacterInATextIsLeftOutOnlyWherePostgreSQLCannotHoldItAndTold)
{
    for (const Direction& d : directions()) {
        if (d.from != db::Driver::SQLite)
            continue;
        SCOPED_TRACE(d.name());
        const auto from = newProgramDatabase(d.from);
        const QString pasted = u"Łódź"_s + QChar(0) + u"Textiles"_s;
        const int customer = addCustomer(*from, u"Ωμέγα Velvet"_s, {{u"Notes"_s, pasted}});
        ASSERT_EQ(db::scalar(*from, u"SELECT Notes FROM Customer WHERE ID = ?"_s, {customer}).toString(), pasted);
        const auto to = newDatabase(d.to);

        const db::CopyReport report = db::copyDatabase(*from, *to, app::schema(), app::SchemaVersion, withFigureCheck());
        const bool postgres = d.to == db::Driver::PostgreSQL;
        EXPECT_EQ(db::scalar(*to, u"SELECT Notes FROM Customer WHERE ID = ?"_s, {customer}).toString(),
                  postgres ? u"ŁódźTextiles"_s : pasted);
        const QStringList told{u"Customer, the row with ID %1, column Notes: the text holds a NUL character, which "
                               "PostgreSQL cannot store; the copy holds the text without it."_s.arg(customer)};
        EXPECT_EQ(report.changed, postgres ? told : QStringList());
        EXPECT_EQ(figuresOff(*to), figuresOff(*from));
    }
}

// A target that holds rows, the source itself, and a source of another
// version are refused before anything is written; the source stays as it was.
TEST_F(Copy, RefusesATargetWithRowsItsOwnSourceAndAnotherVersionWritingNothing)
{
    const Direction d = directions().front();
    const auto from = newProgramDatabase(d.from);
    addCustomer(*from, u"ACME"_s);
    const QStringList source = contents(*from);
    const auto expectRefused = [&](db::Connection& source, db::Connection& target, const QString& says) {
        const QStringList before = contents(target);
        try {
            db::copyDatabase(source, target, app::schema(), app::SchemaVersion);
            ADD_FAILURE() << "copied";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().contains(says)) << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith(u"othing was copied."_s)) << e.message().toStdString();
        }
        EXPECT_EQ(contents(target), before);
    };
    {
        SCOPED_TRACE("a program's database: it holds the rows every database holds");
        const auto started = newProgramDatabase(d.to);
        expectRefused(*from, *started, u"holds rows: nothing was copied."_s);
    }
    {
        SCOPED_TRACE("a database of another program's tables");
        const auto other = newDatabase(d.to);
        other->execDirect(u"CREATE TABLE Notes (Line TEXT)"_s);
        db::exec(*other, u"INSERT INTO Notes (Line) VALUES ('keep me')"_s);
        expectRefused(*from, *other, other->settings().describe() + u" holds rows"_s);
        EXPECT_EQ(tablesOf(*other), QStringList{u"notes"_s});
    }
    {
        SCOPED_TRACE("the source itself, however it is reached");
        db::Connection same;
        same.open(from->settings());
        expectRefused(*from, same, u"is the one to copy"_s);
    }
    EXPECT_EQ(contents(*from), source);
    {
        SCOPED_TRACE("an older database and a newer one");
        const auto old = newDatabase(d.from);
        db::ensureSchema(*old, oldestSchema(), OldestSchemaVersion);
        const auto empty = newDatabase(d.to);
        expectRefused(*old, *empty, u"older version of the program (schema 1): start this program on it once"_s);
        EXPECT_TRUE(tablesOf(*empty).isEmpty());
        db::exec(*from, u"UPDATE SchemaVersion SET Version = ?"_s, {app::SchemaVersion + 1});
        expectRefused(*from, *empty, u"newer version"_s);
        EXPECT_TRUE(tablesOf(*empty).isEmpty());
    }
}

// A trigger that makes the target's figure or its rows differ from what was
// read: the copy's own checks find it before it commits, and the target is
// left as empty as it was.
TEST_F(Copy, ACopyThatDoesNotCheckOutIsRolledBack)
{
    const Direction d = directions().front();
    const auto from = newProgramDatabase(d.from);
    const int item = addItem(*from, u"Velvet"_s);
    addStock(*from, item, u"VQP - MS"_s, {.onHand = 40});
    db::exec(*from, u"INSERT INTO Adjustments (EntryDate, Item, Location, AdjQty, Notes) VALUES (?, ?, 'VQP - MS', 40, 'Count')"_s,
             {QDate(2026, 3, 2), QString::number(item)});
    const struct {
        const char* name;
        QString table, change, says;
    } faults[] = {
        {"a stock figure changed on its way", u"ItemLocation"_s,
         u"UPDATE ItemLocation SET Quantity = Quantity + 1 WHERE Item = NEW.Item AND Location = NEW.Location"_s,
         u"ItemLocation.Quantity, SpokenFor, OnOrder 1"_s},
        {"a row lost on its way", u"Customer"_s, u"DELETE FROM Customer WHERE ID = NEW.ID"_s,
         u"The copy of the table Customer"_s},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        const auto to = newDatabase(d.to);
        db::Connection& t = *to;
        const db::TableDef& table = *app::schema().find(f.table);
        t.execDirect(db::createTableSql(t.dialect(), table));
        if (t.dialect().isPostgres()) {
            t.execDirect(u"CREATE FUNCTION spoil() RETURNS trigger AS $$ BEGIN %1; RETURN NULL; END $$ LANGUAGE plpgsql"_s.arg(f.change));
            t.execDirect(u"CREATE TRIGGER spoil AFTER INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION spoil()"_s.arg(f.table));
        } else {
            t.execDirect(u"CREATE TRIGGER spoil AFTER INSERT ON %1 BEGIN %2; END"_s.arg(f.table, f.change));
        }
        if (f.table == u"Customer"_s)
            addCustomer(*from, u"ACME"_s);
        try {
            db::copyDatabase(*from, t, app::schema(), app::SchemaVersion, withFigureCheck());
            ADD_FAILURE() << "copied";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().contains(f.says)) << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith(u"nothing was copied."_s)) << e.message().toStdString();
        }
        EXPECT_EQ(tablesOf(t), QStringList{f.table.toLower()});
        EXPECT_FALSE(db::exists(t, u"SELECT 1 FROM %1"_s.arg(f.table)));
    }
}


// A row the target refuses half-way through a table (a trigger of the
// target's), and a copy stopped half-way by its caller: the copy throws,
// naming the table and the target's reason, nothing of it is left in the
// target, and the target's connection goes on taking statements.
TEST_F(Copy, ACopyStoppedHalfWayThroughATableLeavesNothingAndTheConnectionWorking)
{
    const Direction d = directions().front();
    const auto from = newProgramDatabase(d.from);
    {
        db::Transaction tx(*from);
        for (int i = 0; i < 12000; ++i)
            addCustomer(*from, i == 7000 ? u"Refused Łódź"_s : u"Ωμέγα Velvet %1"_s.arg(i));
        tx.commit();
    }
    const struct {
        const char* name;
        bool refusedByTarget;
        QString says;
    } stops[] = {{"the target refuses a row", true, u"no refused customers"_s},
                 {"the caller stops", false, u"stopped by the caller"_s}};
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.name);
        const auto to = newDatabase(d.to);
        db::Connection& t = *to;
        db::CopyOptions options;
        if (stop.refusedByTarget) {
            t.execDirect(db::createTableSql(t.dialect(), *app::schema().find(u"Customer"_s)));
            if (t.dialect().isPostgres()) {
                t.execDirect(u"CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN IF NEW.Name LIKE 'Refused%' THEN "
                             "RAISE EXCEPTION 'no refused customers'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"_s);
                t.execDirect(u"CREATE TRIGGER refuse BEFORE INSERT ON Customer FOR EACH ROW EXECUTE FUNCTION refuse()"_s);
            } else {
                t.execDirect(u"CREATE TRIGGER refuse BEFORE INSERT ON Customer WHEN NEW.Name LIKE 'Refused%' BEGIN "
                             "SELECT RAISE(ABORT, 'no refused customers'); END"_s);
            }
        } else {
            options.progress = [](const QString& table, qint64 done, qint64) {
                if (table == u"Customer"_s && done > 0)
                    throw db::Error(u"The copy was stopped by the caller."_s);
            };
        }
        try {
            db::copyDatabase(*from, t, app::schema(), app::SchemaVersion, options);
            ADD_FAILURE() << "copied";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().contains(stop.says)) << e.message().toStdString();
            if (stop.refusedByTarget) {
                EXPECT_TRUE(e.message().startsWith(u"Copying the table Customer into "_s)) << e.message().toStdString();
            }
        }
        EXPECT_EQ(tablesOf(t), stop.refusedByTarget ? QStringList{u"customer"_s} : QStringList{});
        if (stop.refusedByTarget) {
            EXPECT_EQ(db::scalar(t, u"SELECT COUNT(*) FROM Customer"_s).toInt(), 0);
        }
        EXPECT_EQ(db::scalar(t, u"SELECT 1 + 1"_s).toInt(), 2);
    }
}

// Two names SQLite's unique index tells apart and PostgreSQL's does not
// (SQLite folds the case of ASCII letters only): the indexes, built over
// the copied rows, refuse the copy, naming the index, and nothing is left.
TEST_F_ON(PostgreSQLOnly, Copy, NamesOnlyPostgreSQLTakesForTheSameRefuseTheCopyIntoIt)
{
    const auto from = newProgramDatabase(db::Driver::SQLite);
    addCustomer(*from, u"ŁÓDŹ TEXTILES"_s);
    addCustomer(*from, u"łódź textiles"_s);
    const auto to = newDatabase(db::Driver::PostgreSQL);
    try {
        db::copyDatabase(*from, *to, app::schema(), app::SchemaVersion);
        ADD_FAILURE() << "copied";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().startsWith(u"Indexing the copy in "_s)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"unique"_s)) << e.message().toStdString();
    }
    EXPECT_TRUE(tablesOf(*to).isEmpty());
}

} // namespace
