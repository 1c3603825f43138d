#include "platform/db/DatabaseCopy.h"

#include "platform/db/Connection.h"
#include "platform/db/CopyIn.h"
#include "platform/db/DbError.h"
#include "platform/db/Identifiers.h"
#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Schema.h"
#include "platform/db/SentStatements.h"
#include "platform/db/SqliteRows.h"
#include "platform/db/SqliteSetting.h"
#include "platform/db/Statistics.h"
#include "platform/db/Transaction.h"
#include "platform/format/Money.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <vector>

namespace db {

qint64 CopyReport::totalRows() const
{
    qint64 sum = 0;
    for (const auto& [table, rows] : this->rows)
        sum += rows;
    return sum;
}

namespace {

// The rows written to the target a statement group at a time.
constexpr int RowsAtATime = 5000;

// The stamp's table first, then the program's as declared.
std::vector<const TableDef*> declaredTables(const Schema& schema)
{
    std::vector<const TableDef*> tables{&stampTable()};
    for (const TableDef& t : schema.tables())
        tables.push_back(&t);
    return tables;
}

// Those whose rows are copied: not the work tables, whose rows belong to
// runs on the database copied (the copy is made empty of them).
std::vector<const TableDef*> copiedTables(const Schema& schema)
{
    std::vector<const TableDef*> tables = declaredTables(schema);
    std::erase_if(tables, [](const TableDef* t) { return t->workTable; });
    return tables;
}

// The columns whose order is the rows' order: the key, else every column.
QStringList orderColumns(const TableDef& t)
{
    if (const QStringList key = t.key(); !key.isEmpty())
        return key;
    QStringList all;
    for (const ColumnDef& c : t.columns)
        all << c.name;
    return all;
}

// The table's rows as the source holds them, in key order (NULL first, as
// SQLite sorts it). PostgreSQL's dates and times are read as their own text,
// which SQLite stores and PostgreSQL reads back as it wrote it: no time zone
// or daylight-saving gap of the workstation's comes between.
QString selectSql(const Dialect& from, const TableDef& t)
{
    QStringList columns, order;
    for (const ColumnDef& c : t.columns) {
        const QString name = quoteIdentifier(c.name);
        const bool asText = from.isPostgres() && (c.type == ColumnType::Date || c.type == ColumnType::DateTime);
        columns << (asText ? QStringLiteral("CAST(%1 AS TEXT) AS %1").arg(name) : name);
    }
    for (const QString& c : orderColumns(t))
        order << quoteIdentifier(c) + (from.isPostgres() ? QStringLiteral(" NULLS FIRST") : QString());
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
        .arg(columns.join(QStringLiteral(", ")), quoteIdentifier(t.name), order.join(QStringLiteral(", ")));
}

// A double as the shortest decimal that reads back as the same double.
QByteArray decimalBytes(double d)
{
    return QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
}

QString decimalText(double d)
{
    return QString::fromLatin1(decimalBytes(d));
}

// A value read from the source, bound as the target's engine keeps it
// exactly. SQLite holds exact decimals (money, yards) as whole numbers or
// doubles, as the program binds them; PostgreSQL as NUMERIC, read as its
// exact text. Everything else keeps its form: whole numbers, texts, the
// dates' text, bytes (none too), NULL.
QVariant carried(QVariant v, ColumnType kind, Driver to)
{
    if (!v.isValid() || v.isNull())
        return {};
    const bool isDouble = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
    switch (kind) {
    case ColumnType::Double: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            return v; // not a number: the target says so
        return to == Driver::PostgreSQL ? QVariant(decimalText(d)) : QVariant(d);
    }
    case ColumnType::Money:
    case ColumnType::Quantity:
        if (to == Driver::PostgreSQL)
            return isDouble ? QVariant(decimalText(v.toDouble())) : v;
        if (v.typeId() == QMetaType::QString)
            if (const std::optional<Money> m = Money::parse(v.toString()))
                return moneyValue(to, *m);
        return v;
    case ColumnType::Blob:
        // SQLite's driver reads a picture of no bytes as an empty array
        // that is null, and binds such an array as NULL: an empty picture
        // stays one.
        if (v.typeId() == QMetaType::QByteArray && v.toByteArray().isNull())
            return QByteArray("", 0);
        return v;
    default:
        return v;
    }
}

qint64 rowCount(Connection& c, const QString& table)
{
    return scalar(c, QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoteIdentifier(table))).toLongLong();
}

bool isEnginesOwn(const QString& table)
{
    return table.startsWith(QStringLiteral("sqlite_"));
}

// Refuses a target that holds a row in any of its `tables`, the program's
// or not.
void refuseRows(Connection& target, const QStringList& tables)
{
    for (const QString& table : tables)
        if (!isEnginesOwn(table) && exists(target, QStringLiteral("SELECT 1 FROM %1").arg(quoteIdentifier(table))))
            throw Error(QStringLiteral("The database %1 holds rows: nothing was copied.").arg(target.settings().describe()));
}

// The tables and columns of the source that the program does not declare.
QStringList notTheProgramsOwn(Connection& source, const std::vector<const TableDef*>& tables)
{
    QSet<QString> declared;
    for (const TableDef* t : tables)
        declared.insert(t->name.toLower());
    QStringList out;
    for (const QString& table : existingTables(source)) {
        if (isEnginesOwn(table))
            continue;
        if (!declared.contains(table)) {
            out << QStringLiteral("table %1").arg(table);
            continue;
        }
        const TableDef* t = *std::find_if(tables.begin(), tables.end(), [&](const TableDef* d) { return d->name.toLower() == table; });
        for (const QString& column : existingColumns(source, table))
            if (!t->column(column))
                out << QStringLiteral("column %1.%2").arg(table, column);
    }
    return out;
}

void requireCurrent(Connection& source, const Schema& schema, int version)
{
    const QString name = source.settings().describe();
    const SchemaStamp stamp = storedSchemaStamp(source);
    if (stamp.version == 0)
        throw Error(QStringLiteral("The database %1 holds no tables of this program: nothing was copied.").arg(name));
    if (stamp.version > version)
        throw Error(QStringLiteral("The database %1 was made by a newer version of the program (schema %2; this program "
                                   "knows %3): nothing was copied.")
                        .arg(name)
                        .arg(stamp.version)
                        .arg(version));
    if (stamp.version < version || stamp.fingerprint != schemaFingerprint(schema))
        throw Error(QStringLiteral("The database %1 is of an older version of the program (schema %2): start this "
                                   "program on it once, which upgrades it, and copy it then. Nothing was copied.")
                        .arg(name)
                        .arg(stamp.version));
}

bool isText(ColumnType kind)
{
    return kind == ColumnType::Text || kind == ColumnType::Memo || kind == ColumnType::Key;
}

// A text of the source that PostgreSQL could not hold as it was: where it
// stands, and the text as the source holds it.
struct NulText {
    QString table, row, column;
    QString text;
};

// A value read from the source, without the NUL character where PostgreSQL
// cannot hold it (see copyRows), which is noted in `nuls`; `where` names its
// row (rowName) and column.
template <typename Where>
QVariant holdable(QVariant v, ColumnType kind, Driver to, const Where& where, QList<NulText>& nuls)
{
    const auto* text = v.typeId() == QMetaType::QString ? static_cast<const QString*>(v.constData()) : nullptr;
    if (to != Driver::PostgreSQL || !isText(kind) || !text || !text->contains(QChar(0)))
        return v;
    NulText nul = where();
    nul.text = *text;
    nuls << nul;
    return v.toString().remove(QChar(0));
}

// How a row is named in a message: by its key, by its place where it has
// none. `value` reads the row's values by column.
template <typename Value>
QString rowName(const QStringList& key, const QStringList& columns, qint64 place, const Value& value)
{
    if (key.isEmpty())
        return QStringLiteral("row %1").arg(place);
    QStringList parts;
    for (const QString& k : key)
        parts << QStringLiteral("%1 %2").arg(k, value(int(columns.indexOf(k))).toString());
    return QStringLiteral("the row with %1").arg(parts.join(QStringLiteral(", ")));
}

// A text in a message, its NUL characters shown.
QString shownText(QString text)
{
    return u'"' + text.replace(QChar(0), QStringLiteral("<NUL>")) + u'"';
}

// Two rows of the source that a unique key or index tells apart only by a
// NUL character, which the copy leaves out: refused before the target's
// indexes are built (whose refusal would name the value and neither row),
// naming both rows and the NUL.
void refuseNulTwins(Connection& target, const std::vector<const TableDef*>& tables, const QList<NulText>& nuls,
                    const QString& from)
{
    for (const TableDef* t : tables) {
        // The texts of this table by their row, as the target names it.
        QMultiHash<QString, const NulText*> byRow;
        for (const NulText& n : nuls)
            if (n.table == t->name)
                byRow.insert(QString(n.row).remove(QChar(0)), &n);
        const QStringList key = t->key();
        if (byRow.isEmpty() || key.isEmpty())
            continue;
        // The key as PostgreSQL names it.
        std::vector<IndexDef> uniques{IndexDef{QStringLiteral("%1_pkey").arg(t->name.toLower()), key, true}};
        for (const IndexDef& ix : t->indexes)
            if (ix.unique && !ix.sqliteOnly)
                uniques.push_back(ix);
        QSet<QString> lostNul;
        for (const NulText* n : std::as_const(byRow))
            lostNul.insert(n->column.toLower());
        for (const IndexDef& ix : uniques) {
            if (std::none_of(ix.columns.begin(), ix.columns.end(), [&](const QString& c) { return lostNul.contains(c.toLower()); }))
                continue;
            QStringList columns = key, compared;
            for (const QString& c : ix.columns) {
                columns << c;
                compared << (ix.nameKey ? QStringLiteral("LOWER(RTRIM(%1))").arg(quoteIdentifier(c)) : quoteIdentifier(c));
            }
            const QString where = ix.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + ix.where;
            QStringList selected;
            for (const QString& c : columns)
                selected << quoteIdentifier(c);
            const QString alike = compared.join(QStringLiteral(", "));
            Query q(target, QStringLiteral("SELECT %1, %2 FROM %3 WHERE (%2) IN (SELECT %2 FROM %3%4 GROUP BY %2 HAVING COUNT(*) > 1)%5 "
                                           "ORDER BY %2, %6")
                                .arg(selected.join(QStringLiteral(", ")), alike, quoteIdentifier(t->name), where,
                                     ix.where.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(ix.where),
                                     QStringList(selected.mid(0, key.size())).join(QStringLiteral(", "))));
            q.exec();
            // Rows alike follow each other: each run is looked through for a
            // row whose text lost a NUL in one of the index's columns.
            struct Alike {
                QString row;
                QVariantList values;
            };
            QList<Alike> run;
            const auto look = [&] {
                for (const Alike& a : run)
                    for (auto n = byRow.constFind(a.row); n != byRow.constEnd() && n.key() == a.row; ++n) {
                        const auto at = std::find_if(ix.columns.begin(), ix.columns.end(), [&](const QString& c) {
                            return c.compare((*n)->column, Qt::CaseInsensitive) == 0;
                        }) - ix.columns.begin();
                        if (at == ix.columns.size())
                            continue;
                        const Alike& other = run.front().row == a.row ? run[1] : run.front();
                        QString otherText = other.values[key.size() + at].toString();
                        for (auto o = byRow.constFind(other.row); o != byRow.constEnd() && o.key() == other.row; ++o)
                            if ((*o)->column == (*n)->column)
                                otherText = (*o)->text;
                        throw Error(QStringLiteral("%1, %2, column %3: the text %4 holds a NUL character, which PostgreSQL "
                                                   "cannot store, and without it the row is the same as %5 (%6) to the "
                                                   "unique index %7. Mend one of the two in %8 and copy again: nothing "
                                                   "was copied.")
                                        .arg(t->name, QString((*n)->row).replace(QChar(0), QStringLiteral("<NUL>")),
                                             (*n)->column, shownText((*n)->text), other.row,
                                             shownText(otherText), ix.name.toLower(), from));
                    }
            };
            QVariantList last;
            while (q.next()) {
                Alike a;
                for (int i = 0; i < int(columns.size()); ++i)
                    a.values << q.value(i);
                a.row = rowName(key, columns, 0, [&](int i) { return a.values[i]; });
                QVariantList these;
                for (int i = 0; i < int(compared.size()); ++i)
                    these << q.value(int(columns.size()) + i);
                if (these != last) {
                    look();
                    run.clear();
                    last = these;
                }
                run << a;
            }
            look();
        }
    }
}

// The rows of a SQLite source into PostgreSQL: each value put into COPY's
// text from SQLite's own, the whole numbers and texts (most of a business)
// without a QVariant or a UTF-16 copy between; every other value carried as
// copyRows carries it.
void copySqliteRows(Connection& source, Connection& target, const TableDef& t, const QStringList& columns,
                    CopyIn::Freeze freeze, qint64 total, const CopyOptions& options, QList<NulText>& nuls)
{
    SqliteRows rows(source, selectSql(source.dialect(), t));
    CopyIn copyIn(target, t.name, columns, freeze);
    const int width = int(columns.size());
    // Each part of the rows is handed to the sending thread whole.
    constexpr qsizetype PartSize = 512 * 1024;
    QByteArray lines;
    lines.reserve(PartSize);
    qint64 done = 0;
    const auto write = [&] {
        copyIn.writeText(std::exchange(lines, {}));
        lines.reserve(PartSize);
        if (options.progress)
            options.progress(t.name, done, total);
    };
    while (rows.next()) {
        ++done;
        for (int i = 0; i < width; ++i) {
            if (i > 0)
                lines.append('\t');
            const ColumnType kind = t.columns[std::size_t(i)].type;
            switch (rows.storage(i)) {
            case SqliteRows::Null:
                lines.append("\\N", 2);
                continue;
            case SqliteRows::Integer:
                if (kind != ColumnType::Double) {
                    char digits[24];
                    const char* end = std::to_chars(digits, digits + sizeof digits, rows.integer(i)).ptr;
                    lines.append(digits, end - digits);
                    continue;
                }
                break;
            case SqliteRows::Float:
                // Money, yards and doubles as carried writes them.
                if (kind == ColumnType::Double || kind == ColumnType::Money || kind == ColumnType::Quantity) {
                    lines.append(decimalBytes(rows.real(i)));
                    continue;
                }
                break;
            case SqliteRows::Text:
                // A text is carried as it is into every kind of column but
                // a double's; one holding a NUL goes by holdable.
                if (const QByteArrayView text = rows.bytes(i);
                    kind != ColumnType::Double && (!isText(kind) || !memchr(text.data(), 0, std::size_t(text.size())))) {
                    appendCopyText(lines, text);
                    continue;
                }
                break;
            default:
                break;
            }
            const auto where = [&] {
                return NulText{t.name, rowName(t.key(), columns, done, [&](int c) { return rows.value(c); }), columns[i]};
            };
            appendCopyValue(lines, holdable(carried(rows.value(i), kind, Driver::PostgreSQL), kind, Driver::PostgreSQL,
                                            where, nuls));
        }
        lines.append('\n');
        if (done % RowsAtATime == 0)
            write();
    }
    if (!lines.isEmpty())
        write();
    copyIn.finish();
}

// Every row of `t`, in key order, into the target. PostgreSQL's texts cannot
// hold the NUL character, which SQLite's can (a paste of binary data): such
// a text is copied without it, and each one is noted in `nuls`, naming the
// table, the row and the column. Nothing else of a text means anything to
// the program after a NUL, and refusing the copy would leave the business
// on SQLite with no way to mend the text from the program. `freeze` is how
// PostgreSQL writes them (CopyIn).
void copyRows(Connection& source, Connection& target, const TableDef& t, CopyIn::Freeze freeze, qint64 total,
              const CopyOptions& options, QList<NulText>& nuls)
{
    QStringList columns;
    std::vector<ColumnType> kinds;
    for (const ColumnDef& c : t.columns) {
        columns << c.name;
        kinds.push_back(c.type);
    }
    const Driver to = target.driver();
    if (to == Driver::PostgreSQL && SqliteRows::available(source))
        return copySqliteRows(source, target, t, columns, freeze, total, options, nuls);
    const QStringList key = t.key();
    Query rows(source, selectSql(source.dialect(), t));
    rows.exec();
    // PostgreSQL reads the rows as one stream; SQLite takes bound inserts,
    // which it runs as quickly.
    std::optional<CopyIn> copyIn;
    if (to == Driver::PostgreSQL)
        copyIn.emplace(target, t.name, columns, freeze);
    QVariantList values;
    values.reserve(qsizetype(RowsAtATime) * columns.size());
    qint64 done = 0;
    qint64 read = 0;
    const auto write = [&] {
        done += values.size() / columns.size();
        if (copyIn) {
            copyIn->write(std::exchange(values, {}));
            values.reserve(qsizetype(RowsAtATime) * columns.size());
        } else {
            insertRows(target, t.name, columns, values);
            values.clear();
        }
        if (options.progress)
            options.progress(t.name, done, total);
    };
    while (rows.next()) {
        ++read;
        for (int i = 0; i < int(kinds.size()); ++i) {
            const ColumnType kind = kinds[std::size_t(i)];
            const auto where = [&] {
                return NulText{t.name, rowName(key, columns, read, [&](int c) { return rows.value(c); }), columns[i]};
            };
            values << holdable(carried(rows.value(i), kind, to), kind, to, where, nuls);
        }
        if (values.size() == qsizetype(RowsAtATime) * columns.size())
            write();
    }
    if (!values.isEmpty())
        write();
    if (copyIn)
        copyIn->finish();
}

QString countsText(const CopyCounts& counts)
{
    QStringList parts;
    for (const auto& [what, count] : counts)
        parts << QStringLiteral("%1 %2").arg(what).arg(count);
    return parts.join(QStringLiteral(", "));
}

} // namespace

CopyReport copyDatabase(Connection& source, Connection& target, const Schema& schema, int version, const CopyOptions& options)
{
    const QString from = source.settings().describe();
    const QString into = target.settings().describe();
    const auto isNamed = [](const ConnectionSettings& s) { return s.driver == Driver::PostgreSQL || s.isSqliteFile(); };
    if (isNamed(target.settings()) && source.settings().identity() == target.settings().identity())
        throw Error(QStringLiteral("The database %1 is the one to copy: nothing was copied.").arg(into));

    // A SQLite file is read without its mapping while the copy runs: through
    // the mapping every page read would stay in the program's memory, and a
    // copy reads every page of the business (and the checks read the copy's
    // again). SQLite's own cache keeps a bounded part.
    const SqliteSetting sourceFile(source, QStringLiteral("mmap_size"), 0);
    const SqliteSetting targetFile(target, QStringLiteral("mmap_size"), 0);
    // One state of the source, however long the copy takes, while other
    // workstations go on with it.
    Snapshot snapshot(source);
    requireCurrent(source, schema, version);
    const std::vector<const TableDef*> tables = copiedTables(schema);
    CopyReport report;
    report.notCopied = notTheProgramsOwn(source, declaredTables(schema));
    for (const TableDef* t : tables)
        report.rows << qMakePair(t->name, rowCount(source, t->name));

    Transaction tx(target);
    const QStringList existing = existingTables(target);
    refuseRows(target, existing);
    createTables(target, schema, Indexes::Later);
    QList<NulText> nuls;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const TableDef& t = *tables[i];
        // The tables made here are written frozen; one the target already
        // had (empty) is not, other transactions having seen it.
        const CopyIn::Freeze freeze = existing.contains(t.name.toLower()) ? CopyIn::Freeze::No : CopyIn::Freeze::Frozen;
        try {
            copyRows(source, target, t, freeze, report.rows[qsizetype(i)].second, options, nuls);
        } catch (const Error& e) {
            throw Error(QStringLiteral("Copying the table %1 into %2: %3").arg(t.name, into, e.message()), e.statement(),
                        e.nativeCode());
        }
    }
    refuseNulTwins(target, tables, nuls, from);
    for (const NulText& n : nuls)
        report.changed << QStringLiteral("%1, %2, column %3: the text holds a NUL character, which PostgreSQL cannot store; "
                                         "the copy holds the text without it.")
                              .arg(n.table, n.row, n.column);
    // Built over the rows, as a restore builds them; each sorts its keys in
    // memory where the server's default would spill a large table's to disk.
    if (target.dialect().isPostgres())
        target.execDirect(QStringLiteral("SET LOCAL maintenance_work_mem = '256MB'"));
    const auto indexingFailed = [&](const Error& e) {
        return Error(QStringLiteral("Indexing the copy in %1: %2").arg(into, e.message()), e.statement(), e.nativeCode());
    };
    std::optional<SentStatements> indexing;
    try {
        indexing.emplace(target, indexStatements(target, schema));
    } catch (const Error& e) {
        throw indexingFailed(e);
    }
    // The source's side of the check is worked out while a PostgreSQL
    // server builds the keys and indexes: the one waits for the disk and
    // the processor of the other. The copy's side is worked out below, over
    // the rows as the target holds them once they are indexed.
    if (options.check)
        report.checked = options.check(source);
    try {
        indexing->wait();
    } catch (const Error& e) {
        throw indexingFailed(e);
    }
    for (const TableDef* t : tables)
        for (const ColumnDef& c : t->columns)
            if (c.type == ColumnType::Id)
                moveIdentity(target, t->name, c.name, nextIdentity(source, t->name, c.name));
    // The planner's statistics of the new rows, which the first days' work
    // is planned by. SQLite's are made in the copy's transaction. PostgreSQL's
    // once it has committed, on several connections at once (see
    // analyzeTables), before the copy is said to be done: the checks below
    // need none, the server planning a new table by its size on disk.
    const bool analyzeAfter = target.dialect().isPostgres();
    QList<AnalyzedTable> analyzed;
    for (std::size_t i = 0; i < tables.size(); ++i)
        analyzed.append({tables[i]->name, report.rows[qsizetype(i)].second, qsizetype(tables[i]->columns.size())});
    for (const TableDef& t : schema.tables())
        if (t.workTable)
            analyzed.append({t.name, 0, qsizetype(t.columns.size())});
    if (!analyzeAfter)
        analyzeTables(target, analyzed);

    for (const auto& [table, rows] : report.rows) {
        const qint64 copied = rowCount(target, table);
        if (copied != rows)
            throw Error(QStringLiteral("The copy of the table %1 in %2 holds %3 rows, and %4 holds %5: nothing was copied.")
                            .arg(table, into)
                            .arg(copied)
                            .arg(from)
                            .arg(rows));
    }
    if (options.check) {
        const CopyCounts copied = options.check(target);
        if (copied != report.checked)
            throw Error(QStringLiteral("The copy in %1 does not check out as %2 does (%3 against %4): nothing was copied.")
                            .arg(into, from, countsText(copied), countsText(report.checked)));
    }
    tx.commit();
    if (options.committed)
        options.committed();
    if (analyzeAfter) {
        try {
            analyzeTables(target, analyzed);
        } catch (const Error& e) {
            report.notAnalyzed = e.message();
        }
    }
    return report;
}

} // namespace db
