#include "platform/db/EntryList.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

#include <QSqlRecord>
#include <limits>

using namespace Qt::StringLiterals;

namespace db {

namespace {

// The spellings of `typed` that differ only in the case of its letters
// beyond ASCII (of the first four), each as capital or small: SQLite's LIKE
// and its NOCASE order fold the ASCII letters alone. PostgreSQL's case-blind
// text folds every letter, and takes each spelling as the same.
QStringList caseSpellings(const QString& typed)
{
    QStringList spelt{typed};
    int folded = 0;
    for (qsizetype i = 0; i < typed.size() && folded < 4; ++i) {
        const QChar ch = typed[i];
        if (ch.unicode() < 0x80 || ch.toUpper() == ch.toLower())
            continue;
        ++folded;
        QStringList both;
        for (const QString& s : spelt) {
            QString upper = s, lower = s;
            upper[i] = ch.toUpper();
            lower[i] = ch.toLower();
            both << upper << lower;
        }
        spelt = both;
    }
    spelt.removeDuplicates();
    return spelt;
}

// The spelling SQLite's NOCASE order puts first (its UTF-8 bytes, ASCII
// letters folded): where the names that begin with any of them start.
QString leastByCaseBlindBytes(const QStringList& spelt)
{
    auto bytes = [](const QString& s) { return s.toUtf8().toLower(); };
    QString least = spelt.front();
    for (const QString& s : spelt)
        if (bytes(s) < bytes(least))
            least = s;
    return least;
}

} // namespace

std::optional<EntryList::Found> EntryList::firstAfter(Connection& c, const QVariantList& after,
                                                      const std::vector<BoundStatement>& conditions) const
{
    for (const BoundStatement& condition : conditions) {
        Query q(c, list.query.narrowed(condition).page(list.order, after, 1));
        q.exec();
        if (!q.next())
            continue;
        Found found{read(q), {}};
        const int columns = q.record().count();
        for (int i = columns - int(list.order.size()); i < columns; ++i)
            found.place.append(q.value(i));
        return found;
    }
    return std::nullopt;
}

std::vector<BoundStatement> numbersBeginning(const QString& column, const QString& typed, bool descending)
{
    static constexpr qint64 Largest = std::numeric_limits<qint32>::max();
    if (typed.isEmpty() || typed.size() > 10)
        return {};
    for (const QChar ch : typed)
        if (ch < u'0' || ch > u'9')
            return {};
    // No number but 0 itself is written with a leading 0.
    if (typed.startsWith(u'0'))
        return typed.size() == 1 ? std::vector<BoundStatement>{{column + u" = ?"_s, {0}}}
                                 : std::vector<BoundStatement>{};
    // Each longer count of digits holds only larger numbers than the one
    // before it: the ranges in the numbers' order.
    std::vector<BoundStatement> ranges;
    const qint64 given = typed.toLongLong();
    for (qint64 scale = 1; given * scale <= Largest; scale *= 10) {
        const qint64 low = given * scale;
        const qint64 high = std::min(Largest, (given + 1) * scale - 1);
        ranges.push_back(low == high ? BoundStatement{column + u" = ?"_s, {int(low)}}
                                     : BoundStatement{u"%1 >= ? AND %1 <= ?"_s.arg(column), {int(low), int(high)}});
    }
    if (descending)
        std::reverse(ranges.begin(), ranges.end());
    return ranges;
}

EntryList numberList(const QString& table, const QString& key, BoundStatement where, bool descending)
{
    return {{Keyset(key, table, std::move(where)), {{key, descending}}, {}, key},
            [](const Query& q) {
                const int number = q.value(0).toInt();
                return core::ListEntry{QString::number(number), number};
            },
            [key](const QVariant& k) { return BoundStatement{key + u" = ?"_s, {k.toInt()}}; },
            [key, descending](const QString& typed) { return numbersBeginning(key, typed, descending); }};
}

EntryList nameList(const QString& table, const QString& name, const QString& id, BoundStatement where)
{
    return {{Keyset(u"%1, %2"_s.arg(id, name), table, std::move(where)), {{name}, {id}}, {}, id},
            [](const Query& q) { return core::ListEntry{q.value(1).toString(), q.value(0).toInt()}; },
            [id](const QVariant& k) { return BoundStatement{id + u" = ?"_s, {k}}; },
            [name](const QString& typed) -> std::vector<BoundStatement> {
                if (typed.isEmpty())
                    return {};
                // Every name that begins with the text, whatever the case of
                // its letters, from the least of them on in the name's order.
                const QStringList spelt = caseSpellings(typed);
                BoundStatement any{u"%1 >= ?"_s.arg(name), {leastByCaseBlindBytes(spelt)}};
                QStringList likes;
                for (const QString& s : spelt) {
                    likes << u"%1 LIKE ?"_s.arg(name) + QString::fromLatin1(LikeEscape);
                    any.values << likeStartsWith(s);
                }
                any.sql += u" AND ("_s + likes.join(u" OR "_s) + u")"_s;
                return {any};
            }};
}

} // namespace db
