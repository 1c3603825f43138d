#include "platform/db/Schema.h"

#include "platform/db/DbError.h"
#include "platform/db/Identifiers.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Transaction.h"

#include <QSet>

namespace db {

const ColumnDef* TableDef::column(const QString& name) const
{
    for (const ColumnDef& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

TableBuilder Schema::table(const QString& name)
{
    if (find(name))
        throw Error(QStringLiteral("Table %1 is declared twice.").arg(name));
    TableDef t;
    t.name = name;
    m_tables.push_back(std::move(t));
    return TableBuilder(*this, m_tables.size() - 1);
}

void Schema::seed(const QString& table, const QStringList& key, QList<QPair<QString, QVariant>> values)
{
    m_seeds.push_back(SeedRow{table, key, std::move(values)});
}

void Schema::upgrade(int version, std::function<void(Connection&)> step)
{
    m_upgrades.push_back(UpgradeStep{version, std::move(step)});
}

void Schema::merge(const Schema& other)
{
    for (const TableDef& t : other.m_tables) {
        if (find(t.name))
            throw Error(QStringLiteral("Table %1 is declared twice.").arg(t.name));
        m_tables.push_back(t);
    }
    m_seeds.insert(m_seeds.end(), other.m_seeds.begin(), other.m_seeds.end());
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

TableDef& TableBuilder::def() { return m_schema.m_tables[m_index]; }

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
TableBuilder& TableBuilder::date(const QString& name) { return add(name, ColumnType::Date); }
TableBuilder& TableBuilder::dateTime(const QString& name) { return add(name, ColumnType::DateTime); }
TableBuilder& TableBuilder::blob(const QString& name) { return add(name, ColumnType::Blob); }

TableBuilder& TableBuilder::figure(const QString& name, ColumnType type)
{
    add(name, type);
    return notNull(QStringLiteral("0"));
}

TableBuilder& TableBuilder::version()
{
    return figure(QString::fromLatin1(VersionColumn), ColumnType::Int);
}

TableBuilder& TableBuilder::notNull(const QString& defaultSql)
{
    def().columns.back().notNull = true;
    def().columns.back().defaultSql = defaultSql;
    return *this;
}

TableBuilder& TableBuilder::defaultValue(const QString& defaultSql)
{
    def().columns.back().defaultSql = defaultSql;
    return *this;
}

TableBuilder& TableBuilder::primaryKey(const QStringList& columns)
{
    def().primaryKey = columns;
    return *this;
}

TableBuilder& TableBuilder::index(const QString& name, const QStringList& columns)
{
    def().indexes.push_back(IndexDef{name, columns, false, false, {}});
    return *this;
}

TableBuilder& TableBuilder::unique(const QString& name, const QStringList& columns)
{
    def().indexes.push_back(IndexDef{name, columns, true, false, {}});
    return *this;
}

TableBuilder& TableBuilder::where(const QString& condition)
{
    if (def().indexes.empty())
        throw Error(QStringLiteral("Table %1 declares a condition before any index.").arg(def().name));
    def().indexes.back().where = condition;
    return *this;
}

TableBuilder& TableBuilder::uniqueName(const QString& column, const QString& indexName)
{
    return uniqueNames(indexName.isEmpty() ? QStringLiteral("ux_%1_%2").arg(def().name, column).toLower() : indexName,
                       {column});
}

TableBuilder& TableBuilder::uniqueNames(const QString& indexName, const QStringList& columns)
{
    def().indexes.push_back(IndexDef{indexName, columns, true, true, {}});
    return *this;
}

TableBuilder& TableBuilder::workTable()
{
    def().workTable = true;
    return *this;
}

// ---------------------------------------------------------------------------

QString columnSql(const Dialect& d, const ColumnDef& c, bool inCreate)
{
    const bool pg = d.isPostgres();
    QString type;
    switch (c.type) {
    case ColumnType::Id:
        // An identity column can only be added together with its table.
        type = inCreate ? d.identityColumn() : QStringLiteral("INTEGER");
        break;
    case ColumnType::Int: type = QStringLiteral("INTEGER"); break;
    case ColumnType::BigInt: type = QStringLiteral("BIGINT"); break;
    case ColumnType::Double: type = pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL"); break;
    case ColumnType::Money:
    case ColumnType::Quantity: type = QStringLiteral("NUMERIC(19,4)"); break;
    case ColumnType::Flag: type = QStringLiteral("SMALLINT"); break;
    case ColumnType::Text:
    case ColumnType::Memo: type = d.textType(c.length); break;
    case ColumnType::Date: type = QStringLiteral("DATE"); break;
    case ColumnType::DateTime: type = QStringLiteral("TIMESTAMP"); break;
    case ColumnType::Blob: type = pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB"); break;
    }
    QString sql = quoteIdentifier(c.name) + u' ' + type;
    if (c.notNull)
        sql += QStringLiteral(" NOT NULL");
    if (!c.defaultSql.isEmpty())
        sql += QStringLiteral(" DEFAULT ") + c.defaultSql;
    return sql;
}

QString createTableSql(const Dialect& d, const TableDef& t)
{
    QStringList parts;
    for (const ColumnDef& c : t.columns)
        parts << columnSql(d, c, true);
    if (!t.primaryKey.isEmpty()) {
        QStringList cols;
        for (const QString& k : t.primaryKey)
            cols << quoteIdentifier(k);
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(cols.join(QStringLiteral(", ")));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdentifier(t.name), parts.join(QStringLiteral(", ")));
}

QStringList createIndexSql(const Dialect& d, const TableDef& t)
{
    Q_UNUSED(d);
    QStringList out;
    for (const IndexDef& ix : t.indexes) {
        QStringList cols;
        for (const QString& c : ix.columns)
            cols << (ix.nameKey ? QStringLiteral("LOWER(RTRIM(%1))").arg(quoteIdentifier(c)) : quoteIdentifier(c));
        out << QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)%5")
                   .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), ix.name.toLower(), quoteIdentifier(t.name),
                        cols.join(QStringLiteral(", ")),
                        ix.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + ix.where);
    }
    return out;
}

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

int storedSchemaVersion(Connection& c)
{
    if (!existingTables(c).contains(QStringLiteral("schemaversion")))
        return 0;
    return scalar(c, QStringLiteral("SELECT MAX(Version) FROM SchemaVersion")).toInt();
}

namespace {

void insertSeeds(Connection& c, const Schema& schema)
{
    for (const SeedRow& s : schema.seeds()) {
        QStringList where;
        for (const QString& k : s.key)
            where << quoteIdentifier(k) + QStringLiteral(" = ?");
        Query find(c, QStringLiteral("SELECT 1 FROM %1 WHERE %2")
                          .arg(quoteIdentifier(s.table), where.join(QStringLiteral(" AND "))));
        for (const QString& k : s.key) {
            bool bound = false;
            for (const auto& [col, val] : s.values)
                if (col.compare(k, Qt::CaseInsensitive) == 0) {
                    find.bind(val);
                    bound = true;
                }
            if (!bound)
                throw Error(QStringLiteral("Seed row of %1 lacks its key %2.").arg(s.table, k));
        }
        find.exec();
        if (find.next())
            continue;
        insertRow(c, s.table, s.values);
    }
    if (c.dialect().isPostgres()) {
        // Rows seeded with fixed IDs: move each identity past them.
        for (const TableDef& t : schema.tables())
            for (const ColumnDef& col : t.columns)
                if (col.type == ColumnType::Id)
                    c.execDirect(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                                                "COALESCE((SELECT MAX(%2) FROM %3), 0) + 1, false)")
                                     .arg(t.name.toLower(), col.name.toLower(), quoteIdentifier(t.name)));
    }
}

} // namespace

void ensureSchema(Connection& c, const Schema& schema, int version)
{
    const Dialect& d = c.dialect();
    if (d.isPostgres() && !exists(c, QStringLiteral("SELECT 1 FROM pg_extension WHERE extname = 'citext'"))) {
        try {
            c.execDirect(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext SCHEMA public"));
        } catch (const Error&) {
            // Another workstation may have created it at the same moment.
            if (!exists(c, QStringLiteral("SELECT 1 FROM pg_extension WHERE extname = 'citext'")))
                throw;
        }
    }

    // Workstations that start together on a new or older database take turns:
    // the first creates or upgrades, the others then find nothing to do (two
    // at once would both add the same table and one of them would fail).
    Transaction tx(c);
    if (d.isPostgres())
        exec(c, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(current_schema()))"));
    const QStringList tables = existingTables(c);
    if (!tables.contains(QStringLiteral("schemaversion")))
        c.execDirect(QStringLiteral("CREATE TABLE SchemaVersion (Version INTEGER NOT NULL)"));
    const int stored = storedSchemaVersion(c);
    if (stored > version)
        throw Error(QStringLiteral("The database was made by a newer version of the program (schema %1; this program knows %2).")
                        .arg(stored)
                        .arg(version));

    for (const TableDef& t : schema.tables()) {
        if (!tables.contains(t.name.toLower())) {
            c.execDirect(createTableSql(d, t));
            continue;
        }
        const QStringList have = existingColumns(c, t.name);
        for (const ColumnDef& col : t.columns)
            if (!have.contains(col.name.toLower()))
                c.execDirect(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteIdentifier(t.name), columnSql(d, col, false)));
    }

    std::vector<UpgradeStep> steps = schema.upgrades();
    std::stable_sort(steps.begin(), steps.end(), [](const UpgradeStep& a, const UpgradeStep& b) { return a.version < b.version; });
    for (const UpgradeStep& s : steps)
        if (stored > 0 && s.version > stored && s.version <= version)
            s.run(c);

    for (const TableDef& t : schema.tables())
        for (const QString& sql : createIndexSql(d, t))
            c.execDirect(sql);

    insertSeeds(c, schema);

    exec(c, QStringLiteral("DELETE FROM SchemaVersion"));
    exec(c, QStringLiteral("INSERT INTO SchemaVersion (Version) VALUES (?)"), {version});
    tx.commit();
}

void resetData(Connection& c, const Schema& schema)
{
    Transaction tx(c);
    if (c.dialect().isPostgres()) {
        QStringList names;
        for (const TableDef& t : schema.tables())
            names << quoteIdentifier(t.name);
        c.execDirect(QStringLiteral("TRUNCATE %1 RESTART IDENTITY").arg(names.join(QStringLiteral(", "))));
    } else {
        for (const TableDef& t : schema.tables())
            c.execDirect(QStringLiteral("DELETE FROM %1").arg(quoteIdentifier(t.name)));
    }
    insertSeeds(c, schema);
    tx.commit();
}

} // namespace db
