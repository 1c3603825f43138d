#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace testing_support {

// A loopback relay to a PostgreSQL server, through which a test's
// connection goes, so that the test can fail the network between them.
// Every byte goes through as it comes, and a client that connects again is
// relayed as before, until the test tells it otherwise:
//  - cutAtNextCommit: it passes the client's next COMMIT on to the server,
//    waits for the server's answer and then cuts the connection without
//    passing the answer back: the server has committed, and the client
//    cannot know it;
//  - cutAll: it ends every connection it relays, at once;
//  - stopAnswering: it takes new connections but neither passes them on nor
//    answers them, as a server whose machine or network has gone; a client
//    waits there for its connect time-out, unless answerAgain passes them on.
class ServerRelay {
public:
    explicit ServerRelay(int serverPort);
    ~ServerRelay();
    ServerRelay(const ServerRelay&) = delete;
    ServerRelay& operator=(const ServerRelay&) = delete;

    // The loopback port clients connect to; 0 when it could not listen.
    int port() const { return m_port; }

    void cutAtNextCommit() { m_armed = true; }
    // Whether it cut a connection after a COMMIT the server answered.
    bool cut() const { return m_cut; }

    // Ends every connection it relays; returns once they are ended.
    void cutAll();

    void stopAnswering() { m_silent = true; }
    // The connections taken meanwhile are passed on, and new ones again.
    void answerAgain();
    // The connections taken and not answered that their clients still wait on.
    int held() const { return m_held; }
    // Every connection it has taken.
    int taken() const { return m_taken; }

private:
    void relay();
    // Tells the relay's thread `command` and waits until it has done it.
    void tell(char command);

    int m_serverPort;
    int m_listen = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_armed = false;
    std::atomic<bool> m_cut = false;
    std::atomic<bool> m_silent = false;
    std::atomic<int> m_held = 0;
    std::atomic<int> m_taken = 0;
    std::mutex m_mutex;
    std::condition_variable m_doneChanged;
    int m_done = 0; // commands done, under m_mutex
    std::thread m_thread;
};

} // namespace testing_support
