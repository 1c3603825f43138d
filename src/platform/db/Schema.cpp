/*
 * Turns declared tables, seed rows and upgrade steps into a live database on PostgreSQL or SQLite,
 * and keeps it current. Declarations gather in a Schema through chained TableBuilder calls, where
 * a modifier changes the column or index added last. At start ensureSchema compares the stored
 * version and fingerprint with the program's. Where they differ it takes a turn among workstations
 * and upgrades in one transaction; where they agree it only puts back missing seed rows. Table,
 * column and index names are compared in lower case or without regard to case throughout, since
 * the two engines report them differently.
 */
#include "platform/db/Schema.h"

#include "platform/db/DbError.h"
#include "platform/db/Identifiers.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Transaction.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

namespace db {

// The pointer leads into `columns`, so it holds only until another column is added. Null means no
// such column, which add() takes as leave to declare it.
const ColumnDef* TableDef::column(const QString& name) const
{
    for (const ColumnDef& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// A declared primary key wins; without one the first Id column serves, and a table with neither
// gives an empty list. missingKeys() relies on this to build a key for tables that declare only an
// identity.
QStringList TableDef::key() const
{
    if (!primaryKey.isEmpty())
        return primaryKey;
    for (const ColumnDef& c : columns)
        if (c.type == ColumnType::Id)
            return {c.name};
    return {};
}

// An Id column counts although its notNull flag is not set, and so does each column of the primary
// key. A name the table does not have gives false. createIndexSql() uses the answer to decide
// where a NULL order makes sense.
bool TableDef::neverNull(const QString& name) const
{
    const ColumnDef* c = column(name);
    return (c && (c->notNull || c->type == ColumnType::Id)) || primaryKey.contains(name, Qt::CaseInsensitive);
}

// The name is checked against the tables declared so far, without regard to case, because "Orders"
// and "orders" would meet in the lower-case lists the database is compared with.
TableBuilder Schema::table(const QString& name)
{
    if (find(name))
        throw Error(QStringLiteral("Table %1 is declared twice.").arg(name));
    TableDef t;
    t.name = name;
    m_tables.push_back(std::move(t));
    return TableBuilder(*this, m_tables.size() - 1);
}

// `key` names the columns that identify the row, and each must also occur in `values`, or
// seedKey() throws. A row found by its key is left as it is, so changing the other values here
// does not change databases that already have the row.
void Schema::seed(const QString& table, const QStringList& key, QList<QPair<QString, QVariant>> values)
{
    m_seeds.push_back(SeedRow{table, key, std::move(values)});
}

// Unlike a seed, such a row is inserted only when upgradeOnce() has just made its table, or by
// resetData(). If a user deletes it later, no start puts it back.
void Schema::startWith(const QString& table, QList<QPair<QString, QVariant>> values)
{
    m_startingRows.push_back(StartingRow{table, std::move(values)});
}

// Steps may be registered in any order: upgradeOnce() sorts them by version and keeps the order of
// registration among equal versions.
void Schema::upgrade(int version, std::function<void(Connection&)> step)
{
    m_upgrades.push_back(UpgradeStep{version, std::move(step)});
}

// Everything is copied, so `other` need not live on. Its rows and steps go after those already
// here, which makes its steps run second where both have one for the same version.
void Schema::merge(const Schema& other)
{
    for (const TableDef& t : other.m_tables) {
        if (find(t.name))
            throw Error(QStringLiteral("Table %1 is declared twice.").arg(t.name));
        m_tables.push_back(t);
    }
    m_seeds.insert(m_seeds.end(), other.m_seeds.begin(), other.m_seeds.end());
    m_startingRows.insert(m_startingRows.end(), other.m_startingRows.begin(), other.m_startingRows.end());
    m_upgrades.insert(m_upgrades.end(), other.m_upgrades.begin(), other.m_upgrades.end());
}

const TableDef* Schema::find(const QString& table) const
{
    for (const TableDef& t : m_tables)
        if (t.name.compare(table, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

TableDef* Schema::findMutable(const QString& table)
{
    return const_cast<TableDef*>(find(table));
}

// The builder keeps the table's position and looks it up at each call. A reference into m_tables
// could dangle once a later table makes the list grow.
TableDef& TableBuilder::def() { return m_schema.m_tables[m_index]; }

// The new column goes to the end, which makes it the one that notNull() and defaultValue() change
// next. It starts out nullable and without a default.
TableBuilder& TableBuilder::add(const QString& name, ColumnType t, int length)
{
    if (def().column(name))
        throw Error(QStringLiteral("Column %1.%2 is declared twice.").arg(def().name, name));
    def().columns.push_back(ColumnDef{name, t, length, false, {}});
    return *this;
}

TableBuilder& TableBuilder::id(const QString& name) { return add(name, ColumnType::Id); }
TableBuilder& TableBuilder::integer(const QString& name) { return add(name, ColumnType::Int); }
TableBuilder& TableBuilder::bigint(const QString& name) { return add(name, ColumnType::BigInt); }
TableBuilder& TableBuilder::real(const QString& name) { return add(name, ColumnType::Double); }
TableBuilder& TableBuilder::money(const QString& name) { return add(name, ColumnType::Money); }
TableBuilder& TableBuilder::quantity(const QString& name) { return add(name, ColumnType::Quantity); }
TableBuilder& TableBuilder::flag(const QString& name) { return add(name, ColumnType::Flag); }
TableBuilder& TableBuilder::text(const QString& name, int length) { return add(name, ColumnType::Text, length); }
TableBuilder& TableBuilder::memo(const QString& name) { return add(name, ColumnType::Memo); }
TableBuilder& TableBuilder::key(const QString& name) { return add(name, ColumnType::Key); }
TableBuilder& TableBuilder::date(const QString& name) { return add(name, ColumnType::Date); }
TableBuilder& TableBuilder::dateTime(const QString& name) { return add(name, ColumnType::DateTime); }
TableBuilder& TableBuilder::blob(const QString& name) { return add(name, ColumnType::Blob); }

// The default of 0 is what lets such a column be added to a table that already has rows: both
// engines need a value for those rows before they accept NOT NULL.
TableBuilder& TableBuilder::figure(const QString& name, ColumnType type)
{
    add(name, type);
    return notNull(QStringLiteral("0"));
}

TableBuilder& TableBuilder::version()
{
    return figure(QString::fromLatin1(VersionColumn), ColumnType::Int);
}

// Applies to the column added last, so it must follow that column's call. The default given here
// replaces one set before, also when it is empty, and an empty one writes no DEFAULT clause.
TableBuilder& TableBuilder::notNull(const QString& defaultSql)
{
    def().columns.back().notNull = true;
    def().columns.back().defaultSql = defaultSql;
    return *this;
}

// The text goes into the statement as it stands, so a string default must bring its own SQL
// quotes.
TableBuilder& TableBuilder::defaultValue(const QString& defaultSql)
{
    def().columns.back().defaultSql = defaultSql;
    return *this;
}

// Replaces any key set before. The names are not checked against the columns here; a wrong one
// shows only when the database refuses the statement.
TableBuilder& TableBuilder::primaryKey(const QStringList& columns)
{
    def().primaryKey = columns;
    return *this;
}

// The new index becomes the last one, which where(), nullsFirst(), postgresOnly() and sqliteOnly()
// then change. Those calls throw when no index has been declared yet.
TableBuilder& TableBuilder::index(const QString& name, const QStringList& columns)
{
    def().indexes.push_back(IndexDef{name, columns, false, false, {}, false});
    return *this;
}

TableBuilder& TableBuilder::unique(const QString& name, const QStringList& columns)
{
    def().indexes.push_back(IndexDef{name, columns, true, false, {}, false});
    return *this;
}

// Makes the last index a partial one. The condition is SQL text for both engines unless the index
// is also limited to one of them.
TableBuilder& TableBuilder::where(const QString& condition)
{
    if (def().indexes.empty())
        throw Error(QStringLiteral("Table %1 declares a condition before any index.").arg(def().name));
    def().indexes.back().where = condition;
    return *this;
}

TableBuilder& TableBuilder::nullsFirst()
{
    if (def().indexes.empty())
        throw Error(QStringLiteral("Table %1 declares a NULL order before any index.").arg(def().name));
    def().indexes.back().nullsFirst = true;
    return *this;
}

TableBuilder& TableBuilder::postgresOnly()
{
    if (def().indexes.empty())
        throw Error(QStringLiteral("Table %1 declares an engine before any index.").arg(def().name));
    def().indexes.back().postgresOnly = true;
    return *this;
}

TableBuilder& TableBuilder::sqliteOnly()
{
    if (def().indexes.empty())
        throw Error(QStringLiteral("Table %1 declares an engine before any index.").arg(def().name));
    def().indexes.back().sqliteOnly = true;
    return *this;
}

// Without a name of its own the index gets one from table and column: table Customers and column
// Name give "ux_customers_name".
TableBuilder& TableBuilder::uniqueName(const QString& column, const QString& indexName)
{
    return uniqueNames(indexName.isEmpty() ? QStringLiteral("ux_%1_%2").arg(def().name, column).toLower() : indexName,
                       {column});
}

// Sets both the unique and the by-name mark, so createIndexSql() indexes LOWER(RTRIM(column)).
// "Acme" and "ACME  " then count as the same name and the second is refused.
TableBuilder& TableBuilder::uniqueNames(const QString& indexName, const QStringList& columns)
{
    def().indexes.push_back(IndexDef{indexName, columns, true, true, {}, false});
    return *this;
}

TableBuilder& TableBuilder::workTable()
{
    def().workTable = true;
    return *this;
}

TableBuilder& TableBuilder::fillFactor(int percent)
{
    // PostgreSQL's own bounds.
    if (percent < 10 || percent > 100)
        throw Error(QStringLiteral("Table %1 declares a fill factor outside 10 to 100.").arg(def().name));
    def().fillFactor = percent;
    return *this;
}

// ---------------------------------------------------------------------------

QString columnSql(const Dialect& d, const ColumnDef& c, bool inCreate, bool keyed)
{
    // `keyed` matters for an Id column inside CREATE TABLE only; the other types ignore it.
    const bool pg = d.isPostgres();
    QString type;
    switch (c.type) {
    case ColumnType::Id:
        // An identity column can only be added together with its table.
        type = inCreate ? d.identityColumn(keyed) : QStringLiteral("INTEGER");
        break;
    case ColumnType::Int: type = QStringLiteral("INTEGER"); break;
    case ColumnType::BigInt: type = QStringLiteral("BIGINT"); break;
    case ColumnType::Double: type = pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL"); break;
    // Both are stored alike, yet they stay separate kinds in the schema, and kindName() tells them
    // apart, so changing one into the other changes the fingerprint.
    case ColumnType::Money:
    case ColumnType::Quantity: type = QStringLiteral("NUMERIC(19,4)"); break;
    case ColumnType::Flag: type = QStringLiteral("SMALLINT"); break;
    case ColumnType::Text:
    case ColumnType::Memo: type = d.textType(c.length); break;
    // Compared byte by byte: no locale's rules apply to a program-made key.
    case ColumnType::Key: type = pg ? QStringLiteral("TEXT COLLATE \"C\"") : QStringLiteral("TEXT"); break;
    case ColumnType::Date: type = QStringLiteral("DATE"); break;
    case ColumnType::DateTime: type = QStringLiteral("TIMESTAMP"); break;
    case ColumnType::Blob: type = pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB"); break;
    }
    // The parts come out in the order name, type, NOT NULL, DEFAULT. An Int figure, for instance,
    // ends in INTEGER NOT NULL DEFAULT 0.
    QString sql = quoteIdentifier(c.name) + u' ' + type;
    if (c.notNull)
        sql += QStringLiteral(" NOT NULL");
    if (!c.defaultSql.isEmpty())
        sql += QStringLiteral(" DEFAULT ") + c.defaultSql;
    return sql;
}

// With the keys left for later, PostgreSQL's tables are made without them and missingKeys()
// supplies the statements afterwards. SQLite tables get theirs here whatever `keys` says, because
// SQLite cannot add a primary key to a table that exists.
QString createTableSql(const Dialect& d, const TableDef& t, Indexes keys)
{
    const bool keyed = keys == Indexes::WithTables || !d.isPostgres();
    QStringList parts;
    for (const ColumnDef& c : t.columns)
        parts << columnSql(d, c, true, keyed);
    // Only a declared key gets a clause of its own. A table with nothing but an Id column passes
    // `keyed` on to the identity's definition instead.
    if (keyed && !t.primaryKey.isEmpty()) {
        QStringList cols;
        for (const QString& k : t.primaryKey)
            cols << quoteIdentifier(k);
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(cols.join(QStringLiteral(", ")));
    }
    const QString storage = t.fillFactor > 0 && d.isPostgres()
                                ? QStringLiteral(" WITH (fillfactor = %1)").arg(t.fillFactor)
                                : QString();
    // A work table's rows live only as long as the run that filled them: on
    // PostgreSQL they skip the server's write-ahead log, a good part of a
    // long fill's cost, and a server that crashes only empties them.
    const QString create = t.workTable && d.isPostgres() ? QStringLiteral("CREATE UNLOGGED TABLE") : QStringLiteral("CREATE TABLE");
    // The four texts are put in by one call, which replaces the markers in a single pass. Chained
    // calls would also replace a "%1" that happened to stand in a column's default.
    return QStringLiteral("%1 %2 (%3)%4").arg(create, quoteIdentifier(t.name), parts.join(QStringLiteral(", ")), storage);
}

// A fill factor of 0 or less goes back to the server's default. Changing the setting touches only
// pages written later, which is why the rows already there are written again below. SQLite has no
// such setting, so nothing is done there.
void applyFillFactor(Connection& c, const QString& table, int percent)
{
    if (!c.dialect().isPostgres())
        return;
    const QString name = quoteIdentifier(table);
    c.execDirect(percent > 0 ? QStringLiteral("ALTER TABLE %1 SET (fillfactor = %2)").arg(name).arg(percent)
                             : QStringLiteral("ALTER TABLE %1 RESET (fillfactor)").arg(name));
    // CLUSTER writes the table anew inside a transaction (VACUUM FULL cannot),
    // in key order, the order the rows were added in. The mark it leaves on
    // the key is taken off again: nothing here clusters by it.
    const QString key =
        scalar(c, QStringLiteral("SELECT i.relname FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
                                 "WHERE x.indrelid = CAST(? AS regclass) AND x.indisprimary"),
               {name})
            .toString();
    // The lookup cast the quoted name to regclass, and the index name comes back plain, so it has
    // to be quoted again for CLUSTER.
    if (key.isEmpty())
        throw Error(QStringLiteral("Table %1 has no key to write its rows again by.").arg(table));
    c.execDirect(QStringLiteral("CLUSTER %1 USING %2").arg(name, quoteIdentifier(key)));
    c.execDirect(QStringLiteral("ALTER TABLE %1 SET WITHOUT CLUSTER").arg(name));
}

// An empty result means the index does not belong on this engine, so callers must test for it
// before running the statement.
QString createIndexSql(const Dialect& d, const TableDef& t, const IndexDef& ix)
{
    if ((ix.postgresOnly && !d.isPostgres()) || (ix.sqliteOnly && d.isPostgres()))
        return {};
    // SQLite sorts NULL first always, and its indexes take no NULL order.
    QStringList cols;
    // NULLS FIRST gives PostgreSQL the order SQLite has by nature. Columns that cannot hold NULL
    // are left without it, so their index keeps the default order that a plain ORDER BY asks for.
    // In an index over a key column and a nullable one, only the nullable one carries the clause.
    for (const QString& c : ix.columns)
        cols << (ix.nameKey ? QStringLiteral("LOWER(RTRIM(%1))").arg(quoteIdentifier(c)) : quoteIdentifier(c))
                    + (ix.nullsFirst && d.isPostgres() && !t.neverNull(c) ? QStringLiteral(" NULLS FIRST") : QString());
    return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)%5")
        .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), ix.name.toLower(), quoteIdentifier(t.name),
             cols.join(QStringLiteral(", ")), ix.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + ix.where);
}

// Drops the indexes marked nullsFirst that include at least one column that is never NULL, and
// does not make them again. addMissingIndexes() goes by name alone and would otherwise keep the
// old form; once the name is gone it creates the index as createIndexSql() now writes it.
void dropNullOrderedKeyIndexes(Connection& c, const Schema& schema)
{
    if (!c.dialect().isPostgres())
        return;
    for (const TableDef& t : schema.tables())
        for (const IndexDef& ix : t.indexes)
            if (ix.nullsFirst
                && std::any_of(ix.columns.begin(), ix.columns.end(), [&](const QString& col) { return t.neverNull(col); }))
                c.execDirect(QStringLiteral("DROP INDEX IF EXISTS %1").arg(ix.name.toLower()));
}

// The names are in lower case, so callers must look them up with toLower(). On PostgreSQL only the
// connection's current schema is read, and a table of the same name in another schema does not
// count.
QStringList existingTables(Connection& c)
{
    Query q(c, c.dialect().isPostgres()
                   ? QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()")
                   : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    q.exec();
    QStringList out;
    while (q.next())
        out << q.value(0).toString().toLower();
    return out;
}

QStringList existingColumns(Connection& c, const QString& table)
{
    QStringList out;
    if (c.dialect().isPostgres()) {
        Query q(c, QStringLiteral("SELECT column_name FROM information_schema.columns "
                                  "WHERE table_schema = current_schema() AND table_name = ? ORDER BY ordinal_position"));
        q.exec({table.toLower()});
        while (q.next())
            out << q.value(0).toString().toLower();
    } else {
        Query q(c, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        q.exec({table});
        while (q.next())
            out << q.value(0).toString().toLower();
    }
    return out;
}

// Gives 0 both where the stamp's table is absent and where it is empty: MAX over no rows is NULL,
// which toInt() turns into 0.
int storedSchemaVersion(Connection& c)
{
    if (!existingTables(c).contains(QStringLiteral("schemaversion")))
        return 0;
    return scalar(c, QStringLiteral("SELECT MAX(Version) FROM SchemaVersion")).toInt();
}

SchemaStamp storedSchemaStamp(Connection& c)
{
    SchemaStamp stamp;
    if (!existingTables(c).contains(QStringLiteral("schemaversion")))
        return stamp;
    // A stamp made before the fingerprint was kept has none.
    const bool printed = existingColumns(c, QStringLiteral("SchemaVersion")).contains(QStringLiteral("fingerprint"));
    // The column is asked for only where it exists, since naming a missing one would fail the
    // whole statement. Should there be several rows, the highest version comes first and is the
    // only one read.
    Query q(c, printed ? QStringLiteral("SELECT Version, Fingerprint FROM SchemaVersion ORDER BY Version DESC")
                       : QStringLiteral("SELECT Version FROM SchemaVersion ORDER BY Version DESC"));
    q.exec();
    if (q.next()) {
        stamp.version = q.value(0).toInt();
        stamp.fingerprint = printed ? q.text(1) : QString();
    }
    return stamp;
}

// Built once, by the same builder as other tables, and returned from the lambda as a copy because
// the Schema it came from ends there. Version has no default, so every insert must give it.
// Fingerprint may be NULL, which lets addMissingTables() add it to a stamp that already has its
// row.
const TableDef& stampTable()
{
    static const TableDef table = [] {
        Schema s;
        s.table(QStringLiteral("SchemaVersion")).integer(QStringLiteral("Version")).notNull({}).key(QStringLiteral("Fingerprint"));
        return s.tables().front();
    }();
    return table;
}

namespace {

// The identity's table as SQLite's AUTOINCREMENT record names it (as it
// was created), or as given where it has no record yet.
QString autoincrementName(Connection& c, const QString& table)
{
    const QVariant name = scalar(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                                 {table});
    return name.isValid() ? name.toString() : table;
}

// PostgreSQL: the sequence behind an identity column, as a name to read from.
QString identitySequence(Connection& c, const QString& table, const QString& column)
{
    // The server answers NULL for a column without a sequence, which arrives here as an empty
    // string.
    const QString sequence = scalar(c, QStringLiteral("SELECT pg_get_serial_sequence(?, ?)"), {table.toLower(), column.toLower()}).toString();
    if (sequence.isEmpty())
        throw Error(QStringLiteral("%1.%2 is not an identity column.").arg(table, column));
    return sequence;
}

} // namespace

// Takes the larger of two figures, because either can lag behind. Rows written with IDs of their
// own may lie beyond the sequence, and deleted rows may leave the sequence beyond the highest key.
// With a highest key of 40 and a sequence that last gave 57, the answer is 58, so 57 is not used
// twice.
qint64 nextIdentity(Connection& c, const QString& table, const QString& column)
{
    const qint64 pastKeys = scalar(c, QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(quoteIdentifier(column), quoteIdentifier(table)))
                                .toLongLong()
                            + 1;
    qint64 pastHandedOut = 1;
    if (c.dialect().isPostgres()) {
        // The name comes from the server, quoted as it needs.
        Query q(c, QStringLiteral("SELECT last_value, is_called FROM %1").arg(identitySequence(c, table, column)));
        // is_called tells whether last_value has been handed out. A new sequence reads 1 and
        // false, so 1 is still free; one that reads 57 and true has 58 as its next.
        q.exec();
        if (q.next())
            pastHandedOut = q.value(0).toLongLong() + (q.value(1).toBool() ? 1 : 0);
    } else if (exists(c, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_sequence'"))) {
        // SQLite makes sqlite_sequence along with the first AUTOINCREMENT table and gives a table
        // its row there at the first insert. Both the table and the row may therefore be absent,
        // and 1 then stands.
        const QVariant seq = scalar(c, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"),
                                    {autoincrementName(c, table)});
        if (seq.isValid())
            pastHandedOut = seq.toLongLong() + 1;
    }
    return std::max(pastKeys, pastHandedOut);
}

// Only ever moves forward: a `next` below what nextIdentity() finds is raised to it. Passing 1
// thus means "just past what is in use".
void moveIdentity(Connection& c, const QString& table, const QString& column, qint64 next)
{
    next = std::max(next, nextIdentity(c, table, column));
    if (c.dialect().isPostgres()) {
        // The false makes `next` itself the coming ID; with true the server would go on at `next`
        // + 1.
        exec(c, QStringLiteral("SELECT setval(CAST(? AS regclass), ?, false)"), {identitySequence(c, table, column), next});
        return;
    }
    // SQLite records the highest ID handed out.
    const QString name = autoincrementName(c, table);
    // As the record holds the last ID given, a `next` of 58 is stored as 57. No row updated means
    // that the table has no record yet, and one is added.
    if (exec(c, QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ? COLLATE NOCASE"), {next - 1, name}) == 0)
        exec(c, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {name, next - 1});
}

// `tables` holds lower-case names, and an empty set stands for the whole schema. A caller that has
// touched no table must therefore not call this with its empty set, which is why insertSeeds()
// checks first.
void moveIdentitiesPastKeys(Connection& c, const Schema& schema, const QSet<QString>& tables)
{
    // SQLite's AUTOINCREMENT record follows every row written with an ID of its own.
    if (!c.dialect().isPostgres())
        return;
    for (const TableDef& t : schema.tables())
        if (tables.isEmpty() || tables.contains(t.name.toLower()))
            for (const ColumnDef& col : t.columns)
                if (col.type == ColumnType::Id)
                    moveIdentity(c, t.name, col.name, 1);
}

namespace {

// These words go into the fingerprint. Changing one would make each database whose schema uses
// that type look outdated and go through the upgrade again.
QString kindName(ColumnType t)
{
    switch (t) {
    case ColumnType::Id: return QStringLiteral("id");
    case ColumnType::Int: return QStringLiteral("int");
    case ColumnType::BigInt: return QStringLiteral("bigint");
    case ColumnType::Double: return QStringLiteral("double");
    case ColumnType::Money: return QStringLiteral("money");
    case ColumnType::Quantity: return QStringLiteral("quantity");
    case ColumnType::Flag: return QStringLiteral("flag");
    case ColumnType::Text: return QStringLiteral("text");
    case ColumnType::Memo: return QStringLiteral("memo");
    case ColumnType::Key: return QStringLiteral("key");
    case ColumnType::Date: return QStringLiteral("date");
    case ColumnType::DateTime: return QStringLiteral("datetime");
    case ColumnType::Blob: return QStringLiteral("blob");
    }
    return QString();
}

} // namespace

// Hashes a text of one line per table, column and index, for example " column qty quantity not
// null 0", and keeps 16 hex digits, which is 64 bits. The order of declaration counts. Text
// lengths, seeds, starting rows and upgrade steps are not in it, so a change to those alone needs
// a new version number to reach an existing database through the upgrade.
QString schemaFingerprint(const Schema& schema)
{
    QStringList lines;
    for (const TableDef& t : schema.tables()) {
        // The fill factor and the work mark add text only where they are set, so tables without
        // them keep the same line.
        lines << QStringLiteral("table %1 key %2").arg(t.name.toLower(), t.primaryKey.join(u',').toLower())
                     + (t.fillFactor > 0 ? QStringLiteral(" fill %1").arg(t.fillFactor) : QString())
                     + (t.workTable ? QStringLiteral(" work") : QString());
        for (const ColumnDef& col : t.columns)
            lines << QStringLiteral(" column %1 %2%3 %4")
                         .arg(col.name.toLower(), kindName(col.type), col.notNull ? QStringLiteral(" not null") : QString(),
                              col.defaultSql);
        for (const IndexDef& ix : t.indexes)
            lines << QStringLiteral(" index %1 (%2)%3%4 %5%6")
                         .arg(ix.name.toLower(), ix.columns.join(u',').toLower(),
                              ix.unique ? QStringLiteral(" unique") : QString(),
                              ix.nameKey ? QStringLiteral(" by name") : QString(), ix.where,
                              ix.nullsFirst ? QStringLiteral(" nulls first") : QString())
                     + (ix.postgresOnly ? QStringLiteral(" postgres only") : QString())
                     + (ix.sqliteOnly ? QStringLiteral(" sqlite only") : QString());
    }
    const QByteArray digest = QCryptographicHash::hash(lines.join(u'\n').toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex().left(16));
}

namespace {

// An equal or older version passes, as does 0 for a database without a stamp. Stored 12 against a
// program that knows 11 throws.
void refuseNewer(int stored, int version)
{
    if (stored > version)
        throw Error(QStringLiteral("The database was made by a newer version of the program (schema %1; this program knows %2).")
                        .arg(stored)
                        .arg(version));
}

// A row's key values, in the order of its key's columns.
QVariantList seedKey(const SeedRow& s)
{
    QVariantList values;
    for (const QString& k : s.key) {
        const auto value = std::find_if(s.values.begin(), s.values.end(), [&k](const auto& v) {
            return v.first.compare(k, Qt::CaseInsensitive) == 0;
        });
        // Binding NULL instead would hide the mistake: a comparison with NULL never matches, so
        // the row would look missing at each check.
        if (value == s.values.end())
            throw Error(QStringLiteral("Seed row of %1 lacks its key %2.").arg(s.table, k));
        values << value->second;
    }
    return values;
}

// The condition that finds a row by its key's columns.
QString keyCondition(const QStringList& key)
{
    QStringList where;
    for (const QString& k : key)
        where << quoteIdentifier(k) + QStringLiteral(" = ?");
    return where.join(QStringLiteral(" AND "));
}

// The statement that finds a row the database must hold.
BoundStatement seedLookup(const SeedRow& s)
{
    // The markers and the values both follow the order of s.key, which is what keeps each value
    // with its column.
    return {QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(quoteIdentifier(s.table), keyCondition(s.key)), seedKey(s)};
}

// The rows the database must hold, grouped by table and key columns.
struct SeedGroup {
    QString table;
    QStringList key;
    // These point into the schema's own list, so the schema must outlive the groups and get no
    // further seeds meanwhile.
    std::vector<const SeedRow*> rows;
};

// Groups stand in the order in which their first row was declared. The same columns named in
// another order form a group of their own, because the values are bound in the key's order.
std::vector<SeedGroup> seedGroups(const Schema& schema)
{
    std::vector<SeedGroup> groups;
    for (const SeedRow& s : schema.seeds()) {
        auto g = std::find_if(groups.begin(), groups.end(), [&s](const SeedGroup& g) {
            return g.table.compare(s.table, Qt::CaseInsensitive) == 0 && g.key.join(u',').compare(s.key.join(u','), Qt::CaseInsensitive) == 0;
        });
        // The end iterator is replaced by the one insert() returns, since growing the vector would
        // leave the old one invalid.
        if (g == groups.end())
            g = groups.insert(groups.end(), SeedGroup{s.table, s.key, {}});
        g->rows.push_back(&s);
    }
    return groups;
}

// The rows the database must hold that it may lack, found by one query that
// counts the keys each table holds of its rows: those of a table found
// short, each to be looked for again. Reading one table per group rather
// than one lookup per row keeps the query cheap to plan on a new session.
std::vector<const SeedRow*> missingSeeds(Connection& c, const Schema& schema)
{
    const std::vector<SeedGroup> groups = seedGroups(schema);
    std::vector<const SeedRow*> missing;
    if (groups.empty())
        return missing;
    BoundStatement query{QStringLiteral("SELECT "), {}};
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const SeedGroup& g = groups[i];
        QStringList columns;
        for (const QString& k : g.key)
            columns << quoteIdentifier(k);
        // Values must be added group by group and row by row, exactly as the markers appear in the
        // statement built below.
        for (const SeedRow* row : g.rows)
            query.values += seedKey(*row);
        // One column: a list of its values; several: each row's condition.
        const QString found = g.key.size() == 1
                                  ? QStringLiteral("%1 IN (%2)").arg(columns[0], QStringList(qsizetype(g.rows.size()), QStringLiteral("?")).join(QStringLiteral(", ")))
                                  : QStringList(qsizetype(g.rows.size()), QStringLiteral("(%1)").arg(keyCondition(g.key))).join(QStringLiteral(" OR "));
        // Each group adds one column to a single SELECT. Three rows keyed by Id give a count of
        // the distinct Ids found by "IN (?, ?, ?)", named d0 for the first group because a
        // subquery in FROM needs an alias. DISTINCT keeps two stored rows with the same key from
        // making up for one that is missing.
        query += QStringLiteral("%1(SELECT COUNT(*) FROM (SELECT DISTINCT %2 FROM %3 WHERE %4) d%5)")
                     .arg(i ? QStringLiteral(", ") : QString(), columns.join(QStringLiteral(", ")), quoteIdentifier(g.table),
                          found, QString::number(i));
    }
    Query q(c, query);
    q.exec();
    if (!q.next())
        throw Error(QStringLiteral("The check of the rows the database must hold gave no answer."), query.sql);
    // A count of 2 for three declared rows tells that one is missing but not which, so all three
    // are passed on and insertSeeds() sorts them out. The keys within a group must differ: a key
    // declared twice would keep the count short at each start.
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (q.value(int(i)).toLongLong() < qint64(groups[i].rows.size()))
            missing.insert(missing.end(), groups[i].rows.begin(), groups[i].rows.end());
    return missing;
}

// Inserts each of `seeds` that is not there (each looked for again: another
// workstation may have put it back meanwhile).
void insertSeeds(Connection& c, const Schema& schema, const std::vector<const SeedRow*>& seeds)
{
    // Collects the tables that really got a row, so that only their identities are moved. Callers
    // hold a transaction around this call, which keeps the lookups, the inserts and the identity
    // moves together.
    QSet<QString> seeded;
    for (const SeedRow* s : seeds) {
        Query find(c, seedLookup(*s));
        find.exec();
        if (find.next())
            continue;
        insertRow(c, s->table, s->values);
        seeded.insert(s->table.toLower());
    }
    // Rows seeded with fixed IDs: move each identity past them.
    if (!seeded.isEmpty())
        moveIdentitiesPastKeys(c, schema, seeded);
}

std::vector<const SeedRow*> allSeeds(const Schema& schema)
{
    std::vector<const SeedRow*> all;
    for (const SeedRow& s : schema.seeds())
        all.push_back(&s);
    return all;
}

// A current database: only the rows it must hold are looked for, and those
// missing put back. Writes nothing, and takes no lock, when none is missing.
void ensureSeeds(Connection& c, const Schema& schema)
{
    // This first look runs without a transaction of its own, so an ordinary start costs one query.
    const std::vector<const SeedRow*> missing = missingSeeds(c, schema);
    if (missing.empty())
        return;
    // The lock uses the same number as UpgradeTurn, so this also waits for an upgrade in progress.
    // It must be taken before insertSeeds() looks for the rows again, or two workstations could
    // both find a row missing and both insert it. Being bound to the transaction, it goes at
    // commit or rollback.
    Transaction tx(c);
    if (c.dialect().isPostgres())
        exec(c, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(current_schema()))"));
    insertSeeds(c, schema, missing);
    tx.commit();
}

// Every column of every table, as table → columns (lower-case names), in one query.
QHash<QString, QStringList> allColumns(Connection& c)
{
    Query q(c, c.dialect().isPostgres()
                   ? QStringLiteral("SELECT table_name, column_name FROM information_schema.columns "
                                    "WHERE table_schema = current_schema()")
                   : QStringLiteral("SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                                    "WHERE m.type = 'table'"));
    q.exec();
    QHash<QString, QStringList> out;
    while (q.next())
        out[q.value(0).toString().toLower()] << q.value(1).toString().toLower();
    return out;
}

// Both engines keep index names unique within a schema, so the name alone, in lower case, is
// enough to tell whether an index is there.
QSet<QString> existingIndexes(Connection& c)
{
    Query q(c, c.dialect().isPostgres() ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()")
                                        : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    q.exec();
    QSet<QString> out;
    while (q.next())
        out.insert(q.value(0).toString().toLower());
    return out;
}

// Workstations that find the database new or older take turns: the first
// creates or upgrades it, the next then finds it current (two at once would
// both add the same table, and one of them would fail). On PostgreSQL a
// session lock, held across the tries of the upgrade; SQLite's write lock
// takes turns by itself.
class UpgradeTurn {
public:
    // The lock is first tried without waiting, so that the message appears only when there really
    // is a wait.
    explicit UpgradeTurn(Connection& c) : m_c(c)
    {
        // m_held stays false for SQLite, and the destructor then has nothing to release.
        if (!c.dialect().isPostgres())
            return;
        if (!scalar(c, QStringLiteral("SELECT pg_try_advisory_lock(hashtext(current_schema()))")).toBool()) {
            std::fprintf(stderr, "selvage: Another workstation is upgrading the database; waiting for it to finish.\n");
            // As long as its upgrade steps take: no time-out.
            c.execDirect(QStringLiteral("SET lock_timeout = 0"));
            try {
                exec(c, QStringLiteral("SELECT pg_advisory_lock(hashtext(current_schema()))"));
            } catch (const Error&) {
                // The connection still knows its own time-out; setting it again replaces the 0
                // given to the session above. This is needed on both ways out, or later statements
                // would wait for locks without end.
                c.setBusyTimeout(c.busyTimeout());
                throw;
            }
            c.setBusyTimeout(c.busyTimeout());
        }
        m_held = true;
    }
    ~UpgradeTurn()
    {
        if (!m_held)
            return;
        // An exception must not leave a destructor, least of all while another is already on its
        // way through the caller.
        try {
            exec(m_c, QStringLiteral("SELECT pg_advisory_unlock(hashtext(current_schema()))"));
        } catch (const Error&) {
            // A connection that went away took its lock with it.
        }
    }
    // A copy would release the lock a second time, and perhaps while the first holder still
    // upgrades.
    UpgradeTurn(const UpgradeTurn&) = delete;
    UpgradeTurn& operator=(const UpgradeTurn&) = delete;

private:
    // The lock belongs to this connection's session, so the connection must outlive the turn and
    // the release must go through it.
    Connection& m_c;
    bool m_held = false;
};

// Looks first, so that a database that has the extension needs no right to create one. Call it
// outside a transaction: after a failed CREATE inside one, PostgreSQL would refuse the second look
// too.
void ensureCitext(Connection& c)
{
    if (exists(c, QStringLiteral("SELECT 1 FROM pg_extension WHERE extname = 'citext'")))
        return;
    try {
        c.execDirect(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext SCHEMA public"));
    } catch (const Error&) {
        // Another workstation may have created it at the same moment.
        if (!exists(c, QStringLiteral("SELECT 1 FROM pg_extension WHERE extname = 'citext'")))
            throw;
    }
}

// The declared tables and columns the database lacks, and the columns its
// stamp's table lacks (one made before the fingerprint was kept), added
// empty. `tables` are the tables it has, the stamp's among them.
void addMissingTables(Connection& c, const Schema& schema, const QStringList& tables, Indexes keys = Indexes::WithTables)
{
    const Dialect& d = c.dialect();
    // Read after the callers have made sure of the stamp's table, so its columns are in the list
    // even when it is new.
    const QHash<QString, QStringList> columns = allColumns(c);
    const QStringList stamped = columns.value(QStringLiteral("schemaversion"));
    for (const ColumnDef& col : stampTable().columns)
        if (!stamped.contains(col.name.toLower()))
            c.execDirect(QStringLiteral("ALTER TABLE SchemaVersion ADD COLUMN %1").arg(columnSql(d, col, false)));
    for (const TableDef& t : schema.tables()) {
        if (!tables.contains(t.name.toLower())) {
            c.execDirect(createTableSql(d, t, keys));
            continue;
        }
        // Only missing names are added. A column whose declared type or default changed stays as
        // it is, and such a change needs an upgrade step. A NOT NULL column added to a table with
        // rows needs a default, or the engine refuses it.
        const QStringList have = columns.value(t.name.toLower());
        for (const ColumnDef& col : t.columns)
            if (!have.contains(col.name.toLower()))
                c.execDirect(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteIdentifier(t.name), columnSql(d, col, false)));
    }
}

// The primary keys of PostgreSQL's tables made without theirs (Indexes::Later).
QStringList missingKeys(Connection& c, const Schema& schema)
{
    // Stays empty for SQLite, whose tables get their keys as they are made.
    QStringList out;
    if (!c.dialect().isPostgres())
        return out;
    Query q(c, QStringLiteral("SELECT t.relname FROM pg_index x JOIN pg_class t ON t.oid = x.indrelid "
                              "WHERE x.indisprimary AND t.relnamespace = CAST(current_schema() AS regnamespace)"));
    q.exec();
    QSet<QString> keyed;
    while (q.next())
        keyed.insert(q.value(0).toString().toLower());
    for (const TableDef& t : schema.tables()) {
        // key() rather than primaryKey, so that a table with only an identity column gets its key
        // as well.
        const QStringList key = t.key();
        if (key.isEmpty() || keyed.contains(t.name.toLower()))
            continue;
        QStringList cols;
        for (const QString& k : key)
            cols << quoteIdentifier(k);
        // Tables that do not exist yet are listed too, so the tables must have been made before
        // these statements are run.
        out << QStringLiteral("ALTER TABLE %1 ADD PRIMARY KEY (%2)").arg(quoteIdentifier(t.name), cols.join(QStringLiteral(", ")));
    }
    return out;
}

// An index counts as there when its name is, whatever its definition. To change one under the same
// name, drop it before this runs.
QStringList missingIndexes(Connection& c, const Schema& schema)
{
    QStringList out;
    const QSet<QString> indexes = existingIndexes(c);
    for (const TableDef& t : schema.tables())
        for (const IndexDef& ix : t.indexes)
            if (const QString sql = createIndexSql(c.dialect(), t, ix); !sql.isEmpty() && !indexes.contains(ix.name.toLower()))
                out << sql;
    return out;
}

void addMissingIndexes(Connection& c, const Schema& schema)
{
    for (const QString& sql : missingIndexes(c, schema))
        c.execDirect(sql);
}

// One try at the upgrade, in one transaction: a database that cannot take
// this program's tables is left exactly as it was.
void upgradeOnce(Connection& c, const Schema& schema, int version, const QString& fingerprint)
{
    const Dialect& d = c.dialect();
    Transaction tx(c);
    // Taken before anything is created, this list later tells old tables from new ones: the old
    // ones are locked and get missing columns, the new ones get their starting rows.
    const QStringList tables = existingTables(c);
    if (d.isPostgres()) {
        // Every table at once or none, without waiting: holding some while
        // waiting for another that a save holds could deadlock that save.
        // Refused, the whole try is rolled back and made again.
        QStringList locked;
        // Only tables that exist can be locked; naming one that is still to be made would fail the
        // statement.
        for (const TableDef& t : schema.tables())
            if (tables.contains(t.name.toLower()))
                locked << quoteIdentifier(t.name);
        if (!locked.isEmpty())
            c.execDirect(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE NOWAIT").arg(locked.join(QStringLiteral(", "))));
    }
    if (!tables.contains(QStringLiteral("schemaversion")))
        c.execDirect(createTableSql(d, stampTable()));
    const int stored = scalar(c, QStringLiteral("SELECT COALESCE(MAX(Version), 0) FROM SchemaVersion")).toInt();
    // Checked again inside the transaction and before the first change to the declared tables, so
    // a newer stamp ends the try with nothing kept.
    refuseNewer(stored, version);
    // Comes before the steps, so that a step can fill columns and tables that are new in this
    // version.
    addMissingTables(c, schema, tables);
    // The tables made just now start with their rows.
    for (const StartingRow& r : schema.startingRows())
        if (!tables.contains(r.table.toLower()))
            insertRow(c, r.table, r.values);

    // The schema is const, so a copy is sorted. The stable sort keeps steps of equal version in
    // the order they were registered.
    std::vector<UpgradeStep> steps = schema.upgrades();
    std::stable_sort(steps.begin(), steps.end(), [](const UpgradeStep& a, const UpgradeStep& b) { return a.version < b.version; });
    // With 5 stored and a program at 8, steps 6, 7 and 8 run, while 5 and 9 do not. A new
    // database, with 0 stored, runs none, as its tables were just made in their present form.
    for (const UpgradeStep& s : steps)
        if (stored > 0 && s.version > stored && s.version <= version)
            s.run(c);

    // Indexes wait until the steps are done, so that a step can first clear up rows a new unique
    // index would refuse, or drop an index that is to be made anew.
    addMissingIndexes(c, schema);
    insertSeeds(c, schema, allSeeds(schema));

    // The old stamp is replaced in the same transaction as the changes it vouches for, so the
    // database cannot claim a version whose steps were rolled back. One row remains.
    exec(c, QStringLiteral("DELETE FROM SchemaVersion"));
    exec(c, QStringLiteral("INSERT INTO SchemaVersion (Version, Fingerprint) VALUES (?, ?)"), {version, fingerprint});
    tx.commit();
}

// The upgrade, tried again while other workstations keep a table busy, up
// to the busy time-out.
void upgrade(Connection& c, const Schema& schema, int version, const QString& fingerprint)
{
    // The clock covers all tries together, not each one.
    QElapsedTimer waited;
    waited.start();
    // As a try may be rolled back and made again, an upgrade step can run several times. It must
    // therefore change nothing outside the database that a rollback would not undo.
    for (;;) {
        try {
            upgradeOnce(c, schema, version, fingerprint);
            return;
        } catch (const Error& e) {
            // Only a busy table is worth another try; any other error would come back the same and
            // goes to the caller at once.
            if (!isBusyCode(e.nativeCode()))
                throw;
            // Checked after a failed try, so at least one is made even with a time-out of 0. With
            // 5000 ms, the first busy try that ends at or after that mark gives up.
            if (waited.elapsed() >= c.busyTimeout())
                throw Error(QStringLiteral("Other workstations kept it busy, so it could not be upgraded to this "
                                           "version of the program. Start again once their saves are done."),
                            e.statement(), e.nativeCode());
        }
        // The pause lets the other workstation finish its save instead of keeping the server
        // occupied with refused locks.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace

void ensureSchema(Connection& c, const Schema& schema, int version)
{
    const QString fingerprint = schemaFingerprint(schema);
    const auto isCurrent = [&] {
        // A stamp made before the fingerprint was kept is never current.
        const SchemaStamp stamp = storedSchemaStamp(c);
        // Refusing here means that a program too old for the database stops before it has written
        // anything.
        refuseNewer(stamp.version, version);
        // Both must match. With the same version but another fingerprint the upgrade still runs
        // and adds missing tables, columns and indexes, yet no step runs, since none is above the
        // stored version.
        return stamp.version == version && stamp.fingerprint == fingerprint;
    };
    // Every start but the first of a new version: nothing is locked, so a
    // start never waits for a save nor holds one up.
    if (!isCurrent()) {
        if (c.dialect().isPostgres())
            ensureCitext(c);
        UpgradeTurn turn(c);
        // Another workstation may have upgraded it while this one waited.
        if (!isCurrent()) {
            // The upgrade has put in all seeds itself, hence the return. When another workstation
            // did the work, control leaves the block, which ends the turn, and goes on to the seed
            // check below.
            upgrade(c, schema, version, fingerprint);
            return;
        }
    }
    ensureSeeds(c, schema);
}

// Makes empty tables only: no seeds, no starting rows and no row in the stamp's table, so the
// stored version still reads 0 afterwards. There is no transaction here either; a caller that
// wants all or nothing must see to that.
void createTables(Connection& c, const Schema& schema, Indexes indexes)
{
    if (c.dialect().isPostgres())
        ensureCitext(c);
    const QStringList tables = existingTables(c);
    if (!tables.contains(QStringLiteral("schemaversion")))
        c.execDirect(createTableSql(c.dialect(), stampTable()));
    addMissingTables(c, schema, tables, indexes);
    if (indexes == Indexes::WithTables)
        addMissingIndexes(c, schema);
}

// Only gives the texts; running them is the caller's part. The primary keys stand before the other
// indexes. Call it once createTables() has made the tables, because the statements name them.
QStringList indexStatements(Connection& c, const Schema& schema)
{
    return missingKeys(c, schema) + missingIndexes(c, schema);
}

// Emptying and refilling share one transaction, so a failure brings the old data back. The stamp's
// table is not among the declared ones and keeps its version.
void resetData(Connection& c, const Schema& schema)
{
    Transaction tx(c);
    if (c.dialect().isPostgres()) {
        QStringList names;
        for (const TableDef& t : schema.tables())
            names << quoteIdentifier(t.name);
        // All tables go in one statement, and their identities start again, which is why
        // insertSeeds() then moves them past the fixed IDs it has put in.
        c.execDirect(QStringLiteral("TRUNCATE %1 RESTART IDENTITY").arg(names.join(QStringLiteral(", "))));
    } else {
        for (const TableDef& t : schema.tables())
            c.execDirect(QStringLiteral("DELETE FROM %1").arg(quoteIdentifier(t.name)));
    }
    insertSeeds(c, schema, allSeeds(schema));
    for (const StartingRow& r : schema.startingRows())
        insertRow(c, r.table, r.values);
    tx.commit();
}

} // namespace db
