// selvage-scan-recorder: the scanning program of the count by roll. A
// keyboard-wedge scanner types each roll label it reads ("SN" and the
// serial, then Enter) into this program's standard input; every roll serial
// is stored at once as a scan of the count under way (an InventoryCountRoll
// row, not deleted), which the count window's "Load Scans" reads. A line
// that is no roll serial is stored nowhere: it is named on standard error
// with the time it was refused, and a terminal beeps, while the program
// reads on. Nothing waits for an answer: the scanner is already typing the
// next label.
//
//   selvage-scan-recorder TARGET
//     TARGET   a connection text ("Driver=PostgreSQL;Server=…;Database=…;UID=…;")
//              or the path of a SQLite file: the program's database
//
// It answers 0 when every line was a roll serial, 1 when some were not, 2
// when the arguments or the database cannot be used. A SQLite file that does not exist is
// refused ("No database at PATH"): scans are recorded into the program's
// database, never into a new, empty file.

#include "platform/core/Clock.h"
#include "platform/db/ConnectionSettings.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/format/Dates.h"
#include "rolls/rules/RollCount.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <unistd.h>

using namespace Qt::StringLiterals;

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
        QTextStream in(stdin);
        QTextStream out(stdout);
        int refused = 0;
        // The beep only where a clerk hears it, not into a file or a pipe.
        const bool terminal = isatty(STDERR_FILENO) == 1;
        const int stored = rolls::recordCountScans(c, in, [&](int line, const QString& text) {
            ++refused;
            err << u"%1 line %2: not a roll label: %3"_s.arg(format::shortTime(core::Clock::now().time()))
                       .arg(line)
                       .arg(text);
            if (terminal)
                err << u'\a';
            err << Qt::endl;
        });
        out << u"%1 scans stored"_s.arg(stored) << Qt::endl;
        return refused == 0 ? 0 : 1;
    } catch (const db::Error& e) {
        err << e.message() << Qt::endl;
        return 2;
    }
}
