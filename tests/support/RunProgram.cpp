#include "RunProgram.h"

#include <QDeadlineTimer>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testing_support {

namespace {

struct Pipe {
    int fd[2] = {-1, -1};
    Pipe()
    {
        if (::pipe2(fd, O_CLOEXEC) != 0)
            fd[0] = fd[1] = -1;
    }
    ~Pipe()
    {
        closeEnd(0);
        closeEnd(1);
    }
    void closeEnd(int i)
    {
        if (fd[i] >= 0)
            ::close(fd[i]);
        fd[i] = -1;
    }
};

QString why(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

ProgramRun runProgram(const QString& program, const QStringList& arguments, int timeoutMs, Channels channels,
                      const QByteArray& input)
{
    std::vector<InputPiece> pieces;
    if (!input.isEmpty())
        pieces.push_back({input, {}});
    return runProgram(program, arguments, timeoutMs, channels, pieces);
}

ProgramRun runProgram(const QString& program, const QStringList& arguments, int timeoutMs, Channels channels,
                      const std::vector<InputPiece>& input)
{
    // A program that stops reading must not end the test with SIGPIPE.
    static const bool pipeSignalIgnored = ::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    Q_UNUSED(pipeSignalIgnored);
    ProgramRun run;
    Pipe in, out, err;
    if (in.fd[0] < 0 || out.fd[0] < 0 || err.fd[0] < 0) {
        run.failure = QStringLiteral("%1 could not be started (%2)").arg(program, why(errno));
        return run;
    }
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
    posix_spawn_file_actions_adddup2(&actions, channels == Channels::Merged ? out.fd[1] : err.fd[1], 2);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.failure = QStringLiteral("%1 could not be started (%2)").arg(program, why(spawned));
        return run;
    }
    in.closeEnd(0);
    out.closeEnd(1);
    err.closeEnd(1);
    if (input.empty())
        in.closeEnd(1);
    else
        ::fcntl(in.fd[1], F_SETFL, O_NONBLOCK);

    // Writes and reads side by side: a program that answers as it reads
    // would otherwise wait on a full pipe while we wait on it.
    size_t piece = 0;
    qsizetype written = 0;
    const QDeadlineTimer deadline(timeoutMs);
    std::array<char, 65536> chunk;
    while (out.fd[0] >= 0 || err.fd[0] >= 0) {
        // The next piece waits for its moment: until then nothing is written
        // and its moment is asked about again shortly.
        const bool due = in.fd[1] >= 0 && (!input[piece].ready || input[piece].ready());
        const bool held = in.fd[1] >= 0 && !due;
        std::array<pollfd, 3> polled{
            {{out.fd[0], POLLIN, 0}, {err.fd[0], POLLIN, 0}, {due ? in.fd[1] : -1, POLLOUT, 0}}};
        const qint64 left = std::max<qint64>(0, deadline.remainingTime());
        const int ready = ::poll(polled.data(), polled.size(), int(held ? std::min<qint64>(left, 10) : left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || (ready == 0 && (!held || deadline.hasExpired())))
            break;
        if (polled[2].revents & (POLLOUT | POLLERR | POLLHUP)) {
            const QByteArray& bytes = input[piece].bytes;
            const ssize_t n = bytes.size() == written
                ? 0
                : ::write(in.fd[1], bytes.constData() + written, size_t(bytes.size() - written));
            if (n > 0)
                written += n;
            if (n < 0 && errno != EAGAIN) {
                // The program stopped reading: the rest goes nowhere.
                in.closeEnd(1);
            } else if (written == bytes.size()) {
                written = 0;
                if (++piece == input.size())
                    in.closeEnd(1);
            }
        }
        for (int i : {0, 1}) {
            if (!(polled[size_t(i)].revents & (POLLIN | POLLERR | POLLHUP)))
                continue;
            Pipe& from = i == 0 ? out : err;
            const ssize_t n = ::read(from.fd[0], chunk.data(), chunk.size());
            if (n > 0)
                (i == 0 ? run.output : run.errors).append(chunk.data(), n);
            else if (n == 0 || errno != EINTR)
                from.closeEnd(0);
        }
    }
    in.closeEnd(1);

    const bool late = out.fd[0] >= 0 || err.fd[0] >= 0;
    if (late)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (late)
        run.failure = QStringLiteral("%1 did not finish within %2 s").arg(program).arg(timeoutMs / 1000.0);
    else if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    else
        run.failure = QStringLiteral("%1 ended on signal %2").arg(program).arg(WTERMSIG(status));
    return run;
}

} // namespace testing_support
