/*
 * Relays TCP connections from a loopback port of its own to the server's port, all on one thread
 * that polls every socket. The constructor opens the listener and a pipe before it starts the
 * thread; the destructor writes to the pipe, which ends the loop, and joins the thread before it
 * closes the descriptors. The calling thread arms the cut and reads its outcome through two
 * atomics, so neither side takes a lock.
 */
#include "CommitCutter.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

namespace {

sockaddr_in loopback(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// send() may take fewer bytes than offered, so this repeats until all are gone. MSG_NOSIGNAL turns
// a peer that has hung up into a false return instead of a SIGPIPE, which would end the test
// process.
bool sendAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// One client's connection and the server's for it.
struct Link {
    int client = -1;
    int server = -1;
    void close()
    {
        ::close(client);
        ::close(server);
        client = server = -1;
    }
};

} // namespace

CommitCutter::CommitCutter(int serverPort) : m_serverPort(serverPort)
{
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system pick a free port; getsockname() then writes the chosen one back into
    // `any`.
    sockaddr_in any = loopback(0);
    socklen_t length = sizeof any;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0 || ::listen(m_listen, 8) != 0
        || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&any), &length) != 0 || ::pipe(m_wake) != 0)
        return;
    m_port = ntohs(any.sin_port);
    m_thread = std::thread([this] { relay(); });
}

CommitCutter::~CommitCutter()
{
    if (m_thread.joinable()) {
        const char stop = 0;
        (void)::write(m_wake[1], &stop, 1);
        m_thread.join();
    }
    for (int fd : {m_listen, m_wake[0], m_wake[1]})
        if (fd >= 0)
            ::close(fd);
}

void CommitCutter::relay()
{
    std::vector<Link> links;
    char buffer[65536];
    for (;;) {
        // Rebuilt each round in step with `links`: slot 0 is the pipe, slot 1 the listener, and
        // link i has slots 2 + 2i and 3 + 2i, so link 1 is at 4 and 5.
        std::vector<pollfd> watched{{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        for (const Link& l : links) {
            watched.push_back({l.client, POLLIN, 0});
            watched.push_back({l.server, POLLIN, 0});
        }
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        if (watched[0].revents)
            break;
        for (std::size_t i = 0; i < links.size(); ++i) {
            Link& l = links[i];
            const short fromClient = watched[2 + 2 * i].revents, fromServer = watched[3 + 2 * i].revents;
            if (fromClient) {
                const ssize_t n = ::recv(l.client, buffer, sizeof buffer, 0);
                const bool commit = n > 0 && m_armed && QByteArray::fromRawData(buffer, n).contains("COMMIT");
                if (n <= 0 || !sendAll(l.server, buffer, n)) {
                    l.close();
                    continue;
                }
                if (commit) {
                    // Once the server answers, the commit is made.
                    pollfd answer{l.server, POLLIN, 0};
                    // The answer is read and dropped. After ten seconds without one, or when the
                    // server hangs up, m_cut keeps its value.
                    if (::poll(&answer, 1, 10000) == 1)
                        m_cut = ::recv(l.server, buffer, sizeof buffer, 0) > 0;
                    // Disarmed whether or not an answer came, so the COMMIT of a client that
                    // connects again goes through.
                    m_armed = false;
                    l.close();
                    continue;
                }
            }
            if (fromServer) {
                const ssize_t n = ::recv(l.server, buffer, sizeof buffer, 0);
                if (n <= 0 || !sendAll(l.client, buffer, n))
                    l.close();
            }
        }
        // Closed links leave only now: erasing one inside the loop would shift the later links
        // away from their slots in `watched`.
        std::erase_if(links, [](const Link& l) { return l.client < 0; });
        if (watched[1].revents & POLLIN) {
            Link l;
            l.client = ::accept(m_listen, nullptr, nullptr);
            l.server = ::socket(AF_INET, SOCK_STREAM, 0);
            const sockaddr_in server = loopback(m_serverPort);
            if (l.client >= 0 && l.server >= 0
                && ::connect(l.server, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0)
                links.push_back(l);
            else
                l.close();
        }
    }
    for (Link& l : links)
        l.close();
}

} // namespace testing_support
