#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace testing_support {

// What a program a test ran said and how it ended.
struct ProgramRun {
    QString failure; // why it did not run to its end; empty when it did
    int exitCode = -1;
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

} // namespace testing_support
