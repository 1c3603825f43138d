#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <sys/types.h>
#include <vector>

namespace testing_support {

// What a program a test ran said and how it ended.
struct ProgramRun {
    QString failure; // why it did not run to its end; empty when it did
    int exitCode = -1;
    int endSignal = 0; // the signal that ended it, if one did
    QByteArray output; // its standard output, with its errors too when merged
    QByteArray errors;
    bool ran() const { return failure.isEmpty(); }
};

enum class Channels { Apart, Merged };

// Runs `program` (looked up in PATH) to its end, feeding it `input`, and
// kills it after `timeoutMs`. Tests start programs this way, not with
// QProcess: QProcess starts its child in this process's memory until it
// execs (vfork), and the thread checker's calls made in that child change
// the calling thread's own state, so that after it the checker no longer
// sees that thread's locks and reports races on everything they guard.
ProgramRun runProgram(const QString& program, const QStringList& arguments, int timeoutMs,
                      Channels channels = Channels::Apart, const QByteArray& input = {});

// A piece of a program's input, written once `ready` answers true (asked
// every few milliseconds while the program runs; none: at once). The pieces
// go in order, and the input ends after the last: input typed over time.
struct InputPiece {
    QByteArray bytes;
    std::function<bool()> ready;
};
ProgramRun runProgram(const QString& program, const QStringList& arguments, int timeoutMs, Channels channels,
                      const std::vector<InputPiece>& input);

// A program started as runProgram starts it, that a test works with while
// it runs (waits for what it says or does, stops it, sends it signals)
// before it waits for its end. Killed if it still runs when this goes.
class StartedProgram {
public:
    StartedProgram(const QString& program, const QStringList& arguments, Channels channels = Channels::Apart,
                   const QByteArray& input = {});
    StartedProgram(const QString& program, const QStringList& arguments, Channels channels,
                   std::vector<InputPiece> input);
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // Feeds it and reads what it says until `until` holds (asked after
    // every read, and every millisecond), it closes its output, or
    // `timeoutMs` pass: whether `until` held.
    bool waitUntil(const std::function<bool(const ProgramRun& sofar)>& until, int timeoutMs);
    // Sends it `signal` (SIGSTOP, SIGCONT, SIGINT, …); false where it has
    // ended or never started.
    bool signal(int signal);
    // Reads to its end and waits for it, killing it after `timeoutMs`.
    ProgramRun finish(int timeoutMs);

private:
    // Feeds and reads until its output closes, `until` holds or `deadline`
    // (milliseconds of the monotonic clock) passes.
    bool pump(const std::function<bool(const ProgramRun&)>& until, qint64 deadline);

    QString m_program;
    ProgramRun m_run;
    pid_t m_pid = -1;
    int m_in = -1, m_out = -1, m_err = -1;
    std::vector<InputPiece> m_input;
    std::size_t m_piece = 0;      // the piece being written
    qsizetype m_written = 0;      // of its bytes
};

} // namespace testing_support
