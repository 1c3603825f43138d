// selvage-scan-recorder: the scanning program of the count by roll. A
// keyboard-wedge scanner types each roll label it reads ("SN" and the
// serial, then Enter) into this program's standard input; every roll serial
// is stored at once as a scan of the count under way (an InventoryCountRoll
// row, not deleted), which the count window's "Load Scans" reads. A line
// that is no roll serial is stored nowhere: it is named on standard error
// with the time it was refused, and a terminal beeps, while the program
// reads on. Nothing waits for an answer: the scanner is already typing the
// next label. Nor does a busy database or a server gone away stop it: a
// serial the database does not take at once waits (said on standard
// error), later ones behind it, and is stored as soon as it answers again
// (said on standard output), while the program reads on; at the end of the
// input what still waits waits as a save waits, and what is still not
// stored then is named. A SQLite file removed, moved or replaced under it
// takes no more scans: each serial from then on is named as not stored.
//
//   selvage-scan-recorder TARGET
//     TARGET   a connection text ("Driver=PostgreSQL;Server=…;Database=…;UID=…;")
//              or the path of a SQLite file: the program's database
//
// It answers 0 when every line was a roll serial and each was stored, 1
// when some lines were not roll serials, 3 when some roll serials could not
// be stored, 2 when the arguments or the database cannot be used. A SQLite
// file that does not exist is refused ("No database at PATH"): scans are
// recorded into the program's database, never into a new, empty file.

#include "platform/core/Clock.h"
#include "platform/db/BusyQueue.h"
#include "platform/db/ConnectionSettings.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/format/Dates.h"
#include "rolls/rules/RollCount.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTextStream>
#include <array>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Reads standard input line by line as it comes and hands each line to the
// recorder, giving it its retries while serials wait, whether lines keep
// coming or not. The last line needs no line end.
void readInput(rolls::CountScanRecorder& recorder)
{
    QByteArray pending;
    std::array<char, 4096> chunk;
    // When the serials that wait are tried next.
    QDeadlineTimer nextTry(QDeadlineTimer::Forever);
    for (;;) {
        if (!recorder.waiting()) {
            nextTry = QDeadlineTimer(QDeadlineTimer::Forever);
        } else if (nextTry.isForever()) {
            nextTry = QDeadlineTimer(db::BusyRetryEveryMs);
        } else if (nextTry.hasExpired()) {
            recorder.retry();
            nextTry = recorder.waiting() ? QDeadlineTimer(db::BusyRetryEveryMs) : QDeadlineTimer(QDeadlineTimer::Forever);
        }
        pollfd in{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&in, 1, nextTry.isForever() ? -1 : int(nextTry.remainingTime()));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(STDIN_FILENO, chunk.data(), chunk.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;
        pending.append(chunk.data(), n);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            recorder.read(QString::fromUtf8(line));
        }
    }
    if (!pending.isEmpty())
        recorder.read(QString::fromUtf8(pending));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"selvage-scan-recorder"_s);
    QTextStream err(stderr);

    QCommandLineParser p;
    p.setApplicationDescription(u"Stores the roll labels a scanner types, one per line, as scans of the count "
                                 "under way."_s);
    p.addHelpOption();
    p.addPositionalArgument(u"target"_s, u"Connection text, or the path of a SQLite file."_s);
    // An unknown option is an argument that cannot be used, like a missing
    // target: 2, as its manual page says (Qt's own handling answers 1).
    if (!p.parse(QCoreApplication::arguments())) {
        err << p.errorText() << Qt::endl;
        return 2;
    }
    p.process(app); // --help
    if (p.positionalArguments().size() != 1)
        p.showHelp(2);

    QString error;
    const auto settings = db::targetSettings(p.positionalArguments().first(), &error);
    if (!settings) {
        err << error << Qt::endl;
        return 2;
    }
    if (settings->driver == db::Driver::SQLite && !QFileInfo(settings->database).isFile()) {
        err << u"No database at %1"_s.arg(settings->database) << Qt::endl;
        return 2;
    }
    try {
        db::Connection c;
        c.open(*settings);
        QTextStream out(stdout);
        // The beep only where a clerk hears it, not into a file or a pipe.
        const bool terminal = isatty(STDERR_FILENO) == 1;
        int notLabels = 0;
        rolls::CountScanRecorder recorder(c, [&](const rolls::CountScanReport& r) {
            using Kind = rolls::CountScanReport::Kind;
            const QString at = u"%1 line %2: "_s.arg(format::shortTime(core::Clock::now().time())).arg(r.line);
            switch (r.kind) {
            case Kind::StoredAfterWaiting:
                out << at << u"stored: "_s << r.text << Qt::endl;
                return;
            case Kind::Waiting:
                err << at << u"waiting for the database: "_s << r.text << Qt::endl;
                return;
            case Kind::NotALabel:
                ++notLabels;
                err << at << u"not a roll label: "_s << r.text;
                break;
            case Kind::NotStored:
                err << at << u"not stored (%1): "_s.arg(r.reason) << r.text;
                break;
            }
            if (terminal)
                err << u'\a';
            err << Qt::endl;
        });
        readInput(recorder);
        recorder.finish();
        out << u"%1 scans stored"_s.arg(recorder.stored()) << Qt::endl;
        if (recorder.notStored() > 0)
            return 3;
        return notLabels == 0 ? 0 : 1;
    } catch (const db::Error& e) {
        err << e.message() << Qt::endl;
        return 2;
    }
}
