/*
 * Starts a program with its standard channels on pipes, feeds it input and gathers its output
 * until it ends or the time is up. The constructor spawns it, pump() moves the bytes both ways in
 * one poll loop, and waitUntil() and finish() drive that loop. m_run grows across the calls, so
 * output read by waitUntil() is still in what finish() returns. m_pid tells whether there is a
 * child to wait for: it is -1 after a failed spawn and once finish() has reaped the child.
 */
#include "RunProgram.h"

#include <QElapsedTimer>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace testing_support {

namespace {

struct Pipe {
    int fd[2] = {-1, -1};
    Pipe()
    {
        // Close-on-exec leaves the child only the copies made by dup2; if it inherited the
        // parent's ends it would hold its own input open and never read to the end.
        if (::pipe2(fd, O_CLOEXEC) != 0)
            fd[0] = fd[1] = -1;
    }
    ~Pipe()
    {
        closeEnd(0);
        closeEnd(1);
    }
    void closeEnd(int i) { closeFd(fd[i]); }
    // The end kept, no longer this pipe's to close.
    int take(int i) { return std::exchange(fd[i], -1); }
    static void closeFd(int& f)
    {
        if (f >= 0)
            ::close(f);
        f = -1;
    }
};

QString why(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

namespace {

std::vector<InputPiece> whole(const QByteArray& input)
{
    // No pieces at all means that standard input ends at once, as its write end is then closed
    // with the constructor's pipes.
    std::vector<InputPiece> pieces;
    if (!input.isEmpty())
        pieces.push_back({input, {}});
    return pieces;
}

} // namespace

ProgramRun runProgram(const QString& program, const QStringList& arguments, int timeoutMs, Channels channels,
                      const QByteArray& input)
{
    return StartedProgram(program, arguments, channels, whole(input)).finish(timeoutMs);
}

ProgramRun runProgram(const QString& program, const QStringList& arguments, int timeoutMs, Channels channels,
                      const std::vector<InputPiece>& input)
{
    return StartedProgram(program, arguments, channels, input).finish(timeoutMs);
}

StartedProgram::StartedProgram(const QString& program, const QStringList& arguments, Channels channels,
                               const QByteArray& input)
    : StartedProgram(program, arguments, channels, whole(input))
{
}

StartedProgram::StartedProgram(const QString& program, const QStringList& arguments, Channels channels,
                               std::vector<InputPiece> input)
    : m_program(program)
    , m_input(std::move(input))
{
    // A program that stops reading must not end the test with SIGPIPE.
    static const bool pipeSignalIgnored = ::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    Q_UNUSED(pipeSignalIgnored);
    Pipe in, out, err;
    if (in.fd[0] < 0 || out.fd[0] < 0 || err.fd[0] < 0) {
        m_run.failure = QStringLiteral("%1 could not be started (%2)").arg(program, why(errno));
        return;
    }
    // argv points into these arrays, so they must stay alive and unchanged until the spawn.
    std::vector<QByteArray> words{program.toLocal8Bit()};
    for (const QString& a : arguments)
        words.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.fd[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
    // Merged sends both channels into one pipe, which keeps them in the order written.
    posix_spawn_file_actions_adddup2(&actions, channels == Channels::Merged ? out.fd[1] : err.fd[1], 2);
    // INT and TERM as a program started from a terminal gets them, whatever
    // this process does with them (a test harness may ignore INT, which its
    // children would inherit).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t interrupts, none;
    sigemptyset(&interrupts);
    sigaddset(&interrupts, SIGINT);
    sigaddset(&interrupts, SIGTERM);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &interrupts);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    const int spawned = posix_spawnp(&m_pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        m_pid = -1;
        m_run.failure = QStringLiteral("%1 could not be started (%2)").arg(program, why(spawned));
        return;
    }
    // Ends not taken close when the constructor returns; a write end left open here would keep the
    // output from ever ending.
    m_out = out.take(0);
    m_err = err.take(0);
    if (!m_input.empty()) {
        // Made non-blocking below, so that a full pipe cannot stop pump() from reading.
        m_in = in.take(1);
        ::fcntl(m_in, F_SETFL, O_NONBLOCK);
    }
}

// Kills and reaps a child that finish() has not, so that it does not outlive the object.
StartedProgram::~StartedProgram()
{
    Pipe::closeFd(m_in);
    Pipe::closeFd(m_out);
    Pipe::closeFd(m_err);
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

bool StartedProgram::pump(const std::function<bool(const ProgramRun&)>& until, qint64 deadline)
{
    // Writes and reads side by side: a program that answers as it reads
    // would otherwise wait on a full pipe while we wait on it.
    std::array<char, 65536> chunk;
    // deadline is a span in milliseconds from here, not a point in time.
    QElapsedTimer clock;
    clock.start();
    while (m_out >= 0 || m_err >= 0) {
        if (until && until(m_run))
            return true;
        // The next piece of input waits for its moment: until then nothing
        // is written and its moment is asked about again shortly.
        const bool due = m_in >= 0 && (!m_input[m_piece].ready || m_input[m_piece].ready());
        const bool held = m_in >= 0 && !due;
        // poll passes over negative descriptors, which is how closed channels and held input drop
        // out.
        std::array<pollfd, 3> polled{{{m_out, POLLIN, 0}, {m_err, POLLIN, 0}, {due ? m_in : -1, POLLOUT, 0}}};
        const qint64 left = std::max<qint64>(0, deadline - clock.elapsed());
        // A condition may depend on more than output, so it is asked about roughly every
        // millisecond; held input every 10; otherwise poll sleeps until something happens or the
        // time is up.
        const qint64 wait = until ? std::min<qint64>(left, 1) : held ? std::min<qint64>(left, 10) : left;
        const int ready = ::poll(polled.data(), polled.size(), int(wait));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || (ready == 0 && left == 0))
            break;
        if (polled[2].revents & (POLLOUT | POLLERR | POLLHUP)) {
            const QByteArray& bytes = m_input[m_piece].bytes;
            // An empty piece writes nothing and counts as done at once; a large one goes out in
            // parts, with m_written as the place to go on from.
            const ssize_t n = bytes.size() == m_written
                ? 0
                : ::write(m_in, bytes.constData() + m_written, size_t(bytes.size() - m_written));
            if (n > 0)
                m_written += n;
            if (n < 0 && errno != EAGAIN) {
                // The program stopped reading: the rest goes nowhere.
                Pipe::closeFd(m_in);
            } else if (m_written == bytes.size()) {
                m_written = 0;
                if (++m_piece == m_input.size())
                    Pipe::closeFd(m_in);
            }
        }
        for (int i : {0, 1}) {
            if (!(polled[size_t(i)].revents & (POLLIN | POLLERR | POLLHUP)))
                continue;
            int& from = i == 0 ? m_out : m_err;
            const ssize_t n = ::read(from, chunk.data(), chunk.size());
            if (n > 0)
                (i == 0 ? m_run.output : m_run.errors).append(chunk.data(), n);
            else if (n == 0 || errno != EINTR)
                Pipe::closeFd(from);
        }
    }
    // The last bytes read may have met the condition after the loop's own test.
    return until && until(m_run);
}

bool StartedProgram::waitUntil(const std::function<bool(const ProgramRun&)>& until, int timeoutMs)
{
    if (m_pid < 0)
        return false;
    return pump(until, timeoutMs);
}

bool StartedProgram::signal(int signal)
{
    return m_pid > 0 && ::kill(m_pid, signal) == 0;
}

// A second call returns the same result, since m_pid is -1 by then.
ProgramRun StartedProgram::finish(int timeoutMs)
{
    if (m_pid < 0)
        return m_run;
    pump({}, timeoutMs);
    // A program still reading its input sees the end of it now and can finish before the wait
    // below.
    Pipe::closeFd(m_in);
    // An output channel still open means that pump() gave up before the program closed it; without
    // the kill the wait could last for ever.
    const bool late = m_out >= 0 || m_err >= 0;
    if (late)
        ::kill(m_pid, SIGKILL);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    if (late) {
        m_run.failure = QStringLiteral("%1 did not finish within %2 s").arg(m_program).arg(timeoutMs / 1000.0);
    } else if (WIFEXITED(status)) {
        m_run.exitCode = WEXITSTATUS(status);
    } else {
        m_run.endSignal = WTERMSIG(status);
        m_run.failure = QStringLiteral("%1 ended on signal %2").arg(m_program).arg(m_run.endSignal);
    }
    return m_run;
}

} // namespace testing_support
