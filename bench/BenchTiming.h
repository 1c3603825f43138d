#pragma once

// What the timing programs share: the stream they print on, the platform
// their widgets are made on, elapsed seconds, the median of rounds and the
// line comparing an operation with its floor.

#include <QElapsedTimer>
#include <QString>
#include <QTextStream>
#include <sys/resource.h>
#include <algorithm>
#include <functional>
#include <vector>

namespace bench {

// One stream for the whole program: two streams on stdout would each keep
// their own buffer and mix their lines out of order.
inline QTextStream out(stdout);

// Before the application is made: the programs run on machines without a
// display, unless QT_QPA_PLATFORM names another platform.
inline void showOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline double seconds(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

// The processor time this process has used so far (user and system), in
// seconds: beside the elapsed time, a figure other work on a shared machine
// disturbs less. A database server's own work is not in it.
inline double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The processor time of this process's children that have ended and been
// waited for, in seconds.
inline double childrenCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The seconds one piece of work takes.
inline double timed(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return seconds(t);
}

// Round `round` of an operation and its floor, the floor first every other
// round: neither gains from always finding what the other left warm.
inline void alternating(int round, const std::function<void()>& ours, const std::function<void()>& floor)
{
    if (round % 2 == 1) {
        floor();
        ours();
    } else {
        ours();
        floor();
    }
}

// "<what> rules 12.34 ms   floor 10.00 ms   ratio  1.23": the medians of an
// operation through the rules and of its floor, and how they compare.
inline QString ratioLine(const char* what, const std::vector<double>& rule, const std::vector<double>& floor)
{
    const double r = median(rule), f = median(floor);
    return QStringLiteral("%1 rules %2 ms   floor %3 ms   ratio %4")
        .arg(QString::fromLatin1(what), -24)
        .arg(r * 1000, 8, 'f', 2)
        .arg(f * 1000, 8, 'f', 2)
        .arg(r / f, 5, 'f', 2);
}

// The same with the second floor of a write: the least statements the task
// needs, set-based (one a table and kind of change, with its locks and
// re-reads), beside the floor that mirrors the program's own statements.
// Both are printed; the program is held to the faster of the two, the least
// work the task needs on this engine, at most twice it (and at most 1.5
// times the mirror). A floor slower than the program is a fault of the
// floor: the line says so.
// How far rounds spread: the distance between their quartiles as a share
// of their median.
inline double spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const double m = v[v.size() / 2];
    return m > 0 ? (v[v.size() * 3 / 4] - v[v.size() / 4]) / m : 0;
}

// What a line adds when a floor's median took longer than the program's.
// A floor that does the program's own work (the writes no statement can
// spare) takes as long as the program: which of the two comes out ahead is
// then the rounds' chance, and the line says so instead of calling it a
// fault of the floor.
inline QString slowerFloorNote(const std::vector<double>& program, const std::vector<double>& floor)
{
    const double p = median(program), f = median(floor);
    if (f <= p)
        return {};
    const double within = std::max(spread(program), spread(floor));
    if (f - p <= within * p)
        return QStringLiteral("   the floor %1 % over the program, within the rounds' spread (%2 %): the program "
                              "does the floor's own work")
            .arg((f / p - 1) * 100, 0, 'f', 1)
            .arg(within * 100, 0, 'f', 1);
    return QStringLiteral("   THE FLOOR IS SLOWER THAN THE PROGRAM: a fault of the floor");
}

inline QString twoFloorsLine(const char* what, const std::vector<double>& rule, const std::vector<double>& mirror,
                             const std::vector<double>& setBased)
{
    const double r = median(rule), m = median(mirror), s = median(setBased), least = std::min(m, s);
    QString line = QStringLiteral("%1 rules %2 ms   mirror floor %3 ms (ratio %4)   set-based floor %5 ms (ratio %6)"
                                  "   held to the %7, the faster: ratio %8 (goal: at most 2, and 1.5 to the mirror)")
                       .arg(QString::fromLatin1(what), -24)
                       .arg(r * 1000, 8, 'f', 2)
                       .arg(m * 1000, 0, 'f', 2)
                       .arg(r / m, 0, 'f', 2)
                       .arg(s * 1000, 0, 'f', 2)
                       .arg(r / s, 0, 'f', 2)
                       .arg(m <= s ? QStringLiteral("mirror") : QStringLiteral("set-based"))
                       .arg(r / least, 0, 'f', 2);
    return line + slowerFloorNote(rule, m <= s ? mirror : setBased);
}

// "<what> median 0.1234 s, processor 0.1000 s (…)": the elapsed median of
// an operation beside the median of the processor time it took.
inline QString cpuLine(const char* what, const std::vector<double>& elapsed, const std::vector<double>& processor)
{
    return QStringLiteral("%1 median %2 s, processor %3 s (this process and a local server's)")
        .arg(QString::fromLatin1(what))
        .arg(median(elapsed), 0, 'f', 4)
        .arg(median(processor), 0, 'f', 4);
}

} // namespace bench
