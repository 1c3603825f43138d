#pragma once

#include <atomic>
#include <thread>

namespace testing_support {

// A loopback relay to a PostgreSQL server that, once told, passes the
// client's next COMMIT on to the server, waits for the server's answer and
// then cuts the connection without passing the answer back: the server has
// committed, and the client cannot know it. Every other byte goes through
// as it comes, and a client that connects again is relayed as before.
class CommitCutter {
public:
    explicit CommitCutter(int serverPort);
    ~CommitCutter();
    CommitCutter(const CommitCutter&) = delete;
    CommitCutter& operator=(const CommitCutter&) = delete;

    // The loopback port clients connect to; 0 when it could not listen.
    int port() const { return m_port; }
    void cutAtNextCommit() { m_armed = true; }
    // Whether it cut a connection after a COMMIT the server answered.
    bool cut() const { return m_cut; }

private:
    void relay();

    int m_serverPort;
    int m_listen = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_armed = false;
    std::atomic<bool> m_cut = false;
    std::thread m_thread;
};

} // namespace testing_support
