#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QScopeGuard>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace db {

// The connection's busy time-out changed for a scope and put back after it.
// Made outside a transaction, as the work it wraps opens its own: on
// PostgreSQL a SET inside a transaction that rolls back goes with it. A
// connection that goes away meanwhile starts its next session with the
// value put back.
class BusyWait {
public:
    BusyWait(Connection& c, int milliseconds) : m_c(c), m_previous(c.busyTimeout())
    {
        try {
            c.setBusyTimeout(milliseconds);
        } catch (...) {
            restore();
            throw;
        }
    }
    ~BusyWait() { restore(); }
    BusyWait(const BusyWait&) = delete;
    BusyWait& operator=(const BusyWait&) = delete;

private:
    void restore() noexcept
    {
        try {
            m_c.setBusyTimeout(m_previous);
        } catch (const Error&) {
            // Kept all the same for the session made again.
        }
    }

    Connection& m_c;
    int m_previous;
};

// How long one try of a BusyQueue waits for another workstation's lock.
inline constexpr int BusyTryWaitMs = 250;
// How often the items that wait are tried again.
inline constexpr int BusyRetryEveryMs = 500;

// Work on items that come one by one (the labels a scanner reads), done in
// the order they came, none of it lost to another workstation's lock. An
// item is done at once when none waits and the database answers within a
// short wait; otherwise it waits, and every later item waits behind it, until
// a retry finds the database answering. Each try waits for a lock only
// briefly, so the caller reads on meanwhile: a scan box keeps taking keys, a
// scanner's input is read as it comes. An item whose work fails for another
// reason is given up with that reason, and the next goes on.
template <typename T>
class BusyQueue {
public:
    // `work` does one item, throwing db::Error when it cannot; it runs
    // again for an item the database was busy for, so it stores all of the
    // item or nothing (or, lost with the connection, finds out whether its
    // COMMIT stored it: what it notes on the item before the COMMIT stays
    // with the item for its next try). `waited`: the item had to wait.
    // `givenUp` is told each item given up, with the reason.
    BusyQueue(std::function<void(T& item, bool waited)> work,
              std::function<void(const T& item, const QString& reason)> givenUp)
        : m_work(std::move(work)), m_givenUp(std::move(givenUp))
    {
    }

    // A new item, behind those that wait. Answers whether it waits.
    bool add(Connection& c, T item)
    {
        const bool behind = !m_waiting.isEmpty();
        m_waiting.append({std::move(item), behind});
        if (behind)
            return true;
        retry(c);
        return !m_waiting.isEmpty();
    }

    // An item that waits at once, behind those that wait, until the next
    // retry (work a run of the program left when it ended).
    void addWaiting(T item) { m_waiting.append({std::move(item), true}); }

    // Tries the waiting items in order, each try waiting `waitMs` for a lock
    // (none: the connection's own busy time-out, as a save waits), until the
    // database is still busy for one. Answers whether none waits any more.
    bool retry(Connection& c, std::optional<int> waitMs = BusyTryWaitMs)
    {
        // Not again from within an item's work: the first item is under way.
        if (m_working)
            return false;
        m_working = true;
        const auto done = qScopeGuard([this] { m_working = false; });
        while (!m_waiting.isEmpty()) {
            // A copy: an item added meanwhile may move the list.
            Entry next = m_waiting.first();
            try {
                std::optional<BusyWait> brief;
                if (waitMs)
                    brief.emplace(c, *waitMs);
                m_work(next.item, next.waited);
            } catch (const Error& e) {
                if (isPassing(e)) {
                    next.waited = true;
                    m_waiting.first() = std::move(next);
                    m_waitReason = e.message();
                    m_waitsForServer = e.connectionLost();
                    return false;
                }
                giveUpFirst(e.message());
                continue;
            } catch (const std::exception& e) {
                giveUpFirst(QString::fromLocal8Bit(e.what()));
                continue;
            }
            m_waiting.removeFirst();
        }
        return true;
    }

    // Gives up every waiting item, in order, with `reason`.
    void giveUpAll(const QString& reason)
    {
        while (!m_waiting.isEmpty())
            giveUpFirst(reason);
    }
    // Lets every waiting item go, telling nobody.
    void clear() { m_waiting.clear(); }

    bool isEmpty() const { return m_waiting.isEmpty(); }
    // Why the first item waits: what its last try was told.
    const QString& waitReason() const { return m_waitReason; }
    // Whether that was a server gone away (else another workstation's lock).
    bool waitsForServer() const { return m_waitsForServer; }
    // The waiting items, the next to be tried first.
    QList<T> waiting() const
    {
        QList<T> items;
        items.reserve(m_waiting.size());
        for (const Entry& e : m_waiting)
            items.append(e.item);
        return items;
    }

private:
    struct Entry {
        T item;
        bool waited = false;
    };
    void giveUpFirst(const QString& reason)
    {
        const Entry given = m_waiting.takeFirst();
        if (m_givenUp)
            m_givenUp(given.item, reason);
    }

    std::function<void(T&, bool)> m_work;
    std::function<void(const T&, const QString&)> m_givenUp;
    QList<Entry> m_waiting;
    QString m_waitReason;
    bool m_waitsForServer = false;
    bool m_working = false;
};

} // namespace db
