#pragma once

#include "platform/db/Query.h"

#include <QList>
#include <QSet>
#include <QString>
#include <vector>

// The roll lists read their rows by position, in the order selected
// (db::Query's readers by index): a list may hold every roll of a location,
// and reading by column name costs a look-up per value.
namespace rolls::listcolumns {

// Equal texts of a long list held once: a list of every roll repeats a
// few thousand item names, categories, places and users, and a text kept
// by one row each would hold a block of memory of its own.
class SharedTexts {
public:
    QString operator()(const db::Query& q, int i)
    {
        const QVariant v = q.value(i);
        if (v.isNull())
            return {};
        return *m_seen.insert(v.toString());
    }

private:
    QSet<QString> m_seen;
};

// Every row of the query as a record, `fill` writing each from the current
// row into a record made in place. The records are made in blocks, put
// together once at the end: a list of many thousand rolls is never moved
// while it grows.
template <typename Record, typename Fill>
QList<Record> readRows(db::Query& q, Fill fill)
{
    constexpr qsizetype Block = 8192;
    std::vector<QList<Record>> blocks;
    qsizetype total = 0;
    while (q.next()) {
        if (blocks.empty() || blocks.back().size() == Block) {
            blocks.emplace_back();
            blocks.back().reserve(Block);
        }
        fill(blocks.back().emplaceBack());
        ++total;
    }
    if (blocks.size() <= 1)
        return blocks.empty() ? QList<Record>() : std::move(blocks.front());
    QList<Record> out;
    out.reserve(total);
    for (QList<Record>& block : blocks) {
        out.append(std::move(block));
        block = {};
    }
    return out;
}

} // namespace rolls::listcolumns
