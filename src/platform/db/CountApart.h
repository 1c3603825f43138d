#pragma once

#include "platform/db/BoundStatement.h"
#include "platform/db/ConnectionSettings.h"

#include <QObject>
#include <functional>
#include <memory>
#include <thread>

namespace db {

// A count that may take long (every row a long list finds), run on a thread
// and a connection of its own, so that the window's thread, and the
// connection it works on, go on while the database counts.
//
// A count is abandoned by cancel() or by its end (a new list, the window
// closed): the statement under way is interrupted (SQLite's interrupt,
// PostgreSQL's cancel request) and its result is never told.
class CountApart {
public:
    // Whether another connection reaches the database of `settings`: a
    // SQLite database in memory is its connection's own.
    static bool reachable(const ConnectionSettings& settings);

    // Starts counting on a connection of its own with `settings`: `statement`
    // answers one row of one whole number. `done` runs with the count on
    // `receiver`'s thread, from its event loop, unless the count was
    // cancelled first. `receiver` cancels the count (or ends it) before it
    // is deleted. A count that fails says nothing: whoever needs it counts
    // again.
    CountApart(ConnectionSettings settings, BoundStatement statement, QObject* receiver,
               std::function<void(int count)> done);
    // Cancels, and waits for the thread, which the interrupt ends at once.
    ~CountApart();
    CountApart(const CountApart&) = delete;
    CountApart& operator=(const CountApart&) = delete;

    // The count is not wanted any more: its statement is interrupted and
    // `done` is not called.
    void cancel();
    // Whether the thread has ended (told, cancelled or failed).
    bool finished() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

} // namespace db
