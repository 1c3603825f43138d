#include "platform/db/ServerProbe.h"

#include "platform/db/Connection.h"
#include "platform/db/DriverLibrary.h"

#include <atomic>
#include <thread>

namespace db {

namespace {

// libpq's PQping, from the library the PostgreSQL driver loaded; it answers
// a PGPing, whose PQPING_OK is 0: the server takes connections. A server
// that starts or stops (PQPING_REJECT) does not answer yet.
using Ping = int (*)(const char* connectionText);
constexpr int PingOk = 0;

Ping libpqPing()
{
    return driverFunction<Ping>("libpq.so.5", "PQping");
}

} // namespace

struct ServerProbe::State {
    enum : int { Idle, UnderWay, Answered, Silent };
    std::atomic<int> probe{Idle};
};

ServerProbe::ServerProbe() : m_state(std::make_shared<State>()) {}

ServerProbe::~ServerProbe() = default;

void ServerProbe::lost(const ConnectionSettings& settings)
{
    if (settings.driver != Driver::PostgreSQL || !libpqPing())
        return;
    m_connectionText = libpqConnectionText(settings).toUtf8();
    m_gone = true;
    start();
}

bool ServerProbe::answers()
{
    if (!m_gone)
        return true;
    switch (m_state->probe.load()) {
    case State::UnderWay:
        return false;
    case State::Answered:
        m_state->probe = State::Idle;
        m_gone = false;
        return true;
    default:
        start();
        return false;
    }
}

bool ServerProbe::underWay() const
{
    return m_state->probe.load() == State::UnderWay;
}

void ServerProbe::start()
{
    const Ping ping = libpqPing();
    if (!ping || m_state->probe.load() == State::UnderWay)
        return;
    m_state->probe = State::UnderWay;
    // Its own copies: the probe may outlive the window.
    std::thread([state = m_state, text = m_connectionText, ping] {
        state->probe = ping(text.constData()) == PingOk ? State::Answered : State::Silent;
    }).detach();
}

} // namespace db
