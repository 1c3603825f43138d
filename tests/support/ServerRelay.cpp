/*
 * Passes bytes between clients and the server on one thread, which polls the listener, both ends
 * of the links, the held clients and a wake pipe. Commands from the test arrive as single bytes
 * through that pipe; tell() then waits until the thread has counted the command in m_done. The
 * arming and silence flags are atomics the thread reads as it goes. The thread alone touches the
 * links and held clients, so they need no lock.
 */
#include "ServerRelay.h"

#include <QByteArray>

#include <algorithm>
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

// send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a peer that has gone
// into an error return, where SIGPIPE would end the test process.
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
        // -1 marks the link as closed; relay() drops such links after its pass over them.
        client = server = -1;
    }
};

// The client `client` relayed to the server on `serverPort`; a link that
// is closed already when the server does not take it.
Link linkTo(int serverPort, int client)
{
    // The link owns `client` from here on, so a failed connect closes it too.
    Link l{client, ::socket(AF_INET, SOCK_STREAM, 0)};
    const sockaddr_in server = loopback(serverPort);
    if (l.server < 0 || ::connect(l.server, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0)
        l.close();
    return l;
}

} // namespace

ServerRelay::ServerRelay(int serverPort) : m_serverPort(serverPort)
{
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system choose a free one, which getsockname() reads back. After a failure no
    // thread starts and port() stays 0.
    sockaddr_in any = loopback(0);
    socklen_t length = sizeof any;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0 || ::listen(m_listen, 8) != 0
        || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&any), &length) != 0 || ::pipe(m_wake) != 0)
        return;
    m_port = ntohs(any.sin_port);
    m_thread = std::thread([this] { relay(); });
}

ServerRelay::~ServerRelay()
{
    if (m_thread.joinable()) {
        const char stop = 'q';
        (void)::write(m_wake[1], &stop, 1);
        // The thread must be gone before the descriptors it polls are closed.
        m_thread.join();
    }
    for (int fd : {m_listen, m_wake[0], m_wake[1]})
        if (fd >= 0)
            ::close(fd);
}

void ServerRelay::cutAll()
{
    tell('x');
}

void ServerRelay::answerAgain()
{
    // Cleared before the command: a client taken after the thread handles 'a' is then linked at
    // once. The other way round, one taken in between would stay held.
    m_silent = false;
    tell('a');
}

void ServerRelay::tell(char command)
{
    // Without a thread nobody would count the command, and the wait would never end.
    if (!m_thread.joinable())
        return;
    std::unique_lock lock(m_mutex);
    // Read under the lock before the command is sent, so its completion cannot be missed. 'q' must
    // not come this way: the thread leaves its loop without counting it.
    const int done = m_done;
    (void)::write(m_wake[1], &command, 1);
    m_doneChanged.wait(lock, [&] { return m_done > done; });
}

void ServerRelay::relay()
{
    std::vector<Link> links;
    std::vector<int> held; // clients taken, neither passed on nor answered
    char buffer[65536];
    for (;;) {
        // The order fixes the indexes used below: 0 is the pipe, 1 the listener, link i has 2 + 2i
        // and 3 + 2i, and the held clients follow. With two links the first held client is at 6.
        std::vector<pollfd> watched{{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        for (const Link& l : links) {
            watched.push_back({l.client, POLLIN, 0});
            watched.push_back({l.server, POLLIN, 0});
        }
        // Of a held client only its end is watched: what it sent waits for
        // the server it is passed on to.
        const std::size_t firstHeld = watched.size();
        for (int client : held)
            watched.push_back({client, POLLRDHUP, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        if (watched[0].revents) {
            // Stays 'q' if the read fails, which ends the thread.
            char command = 'q';
            (void)::read(m_wake[0], &command, 1);
            if (command == 'q')
                break;
            if (command == 'x') {
                for (Link& l : links)
                    l.close();
                links.clear();
            } else if (command == 'a') {
                for (int client : held)
                    if (const Link l = linkTo(m_serverPort, client); l.client >= 0)
                        links.push_back(l);
                held.clear();
                m_held = 0;
            }
            {
                // Counted only after the work is done, so cutAll() returns with the links already
                // closed.
                const std::lock_guard lock(m_mutex);
                ++m_done;
            }
            m_doneChanged.notify_all();
            // The links may have changed, so the other results no longer fit them; the next poll
            // reports again what is still waiting.
            continue;
        }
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
                    // Waits up to ten seconds, during which the other links stand still. m_cut
                    // becomes true only if the server sent bytes, and is set before the close, so
                    // a client that sees its connection end can rely on cut().
                    if (::poll(&answer, 1, 10000) == 1)
                        m_cut = ::recv(l.server, buffer, sizeof buffer, 0) > 0;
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
        // Not done inside the loop, where it would shift the links against their entries in
        // `watched`.
        std::erase_if(links, [](const Link& l) { return l.client < 0; });
        // A held client that gave up waiting.
        for (std::size_t i = firstHeld; i < watched.size(); ++i)
            if (watched[i].revents)
                ::close(watched[i].fd);
        std::erase_if(held, [&](int client) {
            return std::any_of(watched.begin() + std::ptrdiff_t(firstHeld), watched.end(),
                               [&](const pollfd& p) { return p.fd == client && p.revents; });
        });
        m_held = int(held.size());
        // Accepting comes last because the system may reuse a descriptor number just closed, which
        // the clean-up above would take for the client that left.
        if (watched[1].revents & POLLIN) {
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client < 0)
                continue;
            // Counts held clients too, and those the server then refuses.
            ++m_taken;
            if (m_silent) {
                held.push_back(client);
                m_held = int(held.size());
            } else if (const Link l = linkTo(m_serverPort, client); l.client >= 0) {
                links.push_back(l);
            }
        }
    }
    for (Link& l : links)
        l.close();
    for (int client : held)
        ::close(client);
}

} // namespace testing_support
