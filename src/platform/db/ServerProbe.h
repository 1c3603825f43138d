#pragma once

#include "platform/db/ConnectionSettings.h"

#include <QByteArray>
#include <memory>

namespace db {

// Whether the PostgreSQL server of a connection that was lost answers again,
// learnt on a thread of its own by libpq's ping, which makes no session.
// The program's connection belongs to the user-interface thread, and made
// again there it holds the window for as long as the server takes to answer:
// the connect time-out (10 s) each try, against a server whose machine or
// network has gone. A window that works on while the server is gone tries
// its connection again only once a probe found the server answering;
// meanwhile a probe runs whenever none is under way. A probe is never waited
// for: one that outlives its window ends by itself at its connect time-out.
class ServerProbe {
public:
    ServerProbe();
    ~ServerProbe();
    ServerProbe(const ServerProbe&) = delete;
    ServerProbe& operator=(const ServerProbe&) = delete;

    // A try on the connection of `settings` found its server gone: a probe
    // starts. Nothing on SQLite, which has no server, nor where libpq is not
    // loaded (then the connection itself is tried, as ever).
    void lost(const ConnectionSettings& settings);
    // Whether the connection may be tried now: unless its server was found
    // gone and no probe has found it answering since.
    bool answers();
    // Whether its server was found gone and no probe found it answering since.
    bool gone() const { return m_gone; }
    // Whether a probe is under way.
    bool underWay() const;

    struct State;

private:
    void start();

    std::shared_ptr<State> m_state; // shared with the thread of the probe under way
    QByteArray m_connectionText;
    bool m_gone = false;
};

} // namespace db
