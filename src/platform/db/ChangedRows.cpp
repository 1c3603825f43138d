/*
 * Carries the rows written on a connection to the listeners constructed for it: each listener
 * enters one process-wide list as it is made, tell() walks that list, and the destructor takes the
 * listener out.
 */
#include "platform/db/ChangedRows.h"

#include "platform/db/Connection.h"

#include <QList>
#include <utility>

namespace db {

namespace {

QList<ChangeListener*>& listeners()
{
    // Made at the first call, so a listener constructed during static initialisation already finds
    // it.
    static QList<ChangeListener*> all;
    return all;
}

} // namespace

void ChangedRows::add(const ChangedRows& other)
{
    for (auto i = other.m_ids.cbegin(); i != other.m_ids.cend(); ++i)
        m_ids[i.key()].unite(i.value());
}

void noteChanged(Connection& c, const QString& table, qint64 id)
{
    ChangedRows rows;
    rows.add(table, id);
    c.noteChanged(rows);
}

ChangeListener::ChangeListener(const Connection& source, std::function<void(const ChangedRows&)> heard)
    : m_source(&source), m_heard(std::move(heard))
{
    listeners().append(this);
}

ChangeListener::~ChangeListener() { listeners().removeOne(this); }

void ChangeListener::tell(const Connection& from, const ChangedRows& rows)
{
    if (rows.isEmpty())
        return;
    // A listener may close its window, and another's with it, as it hears.
    const QList<ChangeListener*> now = listeners();
    // Membership is asked of the shared list before `l` is dereferenced: the copy may still hold a
    // listener destroyed earlier in this loop.
    for (ChangeListener* l : now)
        if (listeners().contains(l) && l->m_source == &from)
            l->m_heard(rows);
}

} // namespace db
