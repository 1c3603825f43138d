#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

namespace db {

class Connection;

// The header rows of the documents a save wrote, by table and ID ("Orders"
// 10890: the order whose lines or status changed), so that the lists
// showing them read those rows again.
class ChangedRows {
public:
    void add(const QString& table, qint64 id) { m_ids[table].insert(id); }
    void add(const ChangedRows& other);
    // The IDs noted in `table` (none when nothing of it changed).
    QSet<qint64> ids(const QString& table) const { return m_ids.value(table); }
    bool isEmpty() const { return m_ids.isEmpty(); }

private:
    QHash<QString, QSet<qint64>> m_ids;
};

// Notes that the work under way on `c` writes the row `id` of `table`. The
// listeners hear of it once the transaction commits (at once outside one),
// each row once however often it was noted; a transaction rolled back tells
// nothing, so a list never reads again what a refused save left as it was.
void noteChanged(Connection& c, const QString& table, qint64 id);

// Hears of every change committed on `source` while it lives (a navigator,
// of the program's own saves, while it is open). Another connection's saves
// are another workstation's, and run on threads of their own: they are not
// heard. The listener runs right after the commit; it must not throw.
class ChangeListener {
public:
    ChangeListener(const Connection& source, std::function<void(const ChangedRows&)> heard);
    ~ChangeListener();
    ChangeListener(const ChangeListener&) = delete;
    ChangeListener& operator=(const ChangeListener&) = delete;

    // Tells every listener of `from` (Connection's commit does, with what it noted).
    static void tell(const Connection& from, const ChangedRows& rows);

private:
    const Connection* m_source;
    std::function<void(const ChangedRows&)> m_heard;
};

} // namespace db
