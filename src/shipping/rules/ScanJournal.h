#pragma once

#include "shipping/rules/ScanStation.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace db {
struct ConnectionSettings;
}

namespace shipping {

// A label the scan station took, as its journal keeps it until the database
// recorded or refused it.
struct JournaledScan {
    qint64 id = 0;    // its number in the journal
    QString text;     // the label as the scanner typed it
    QDateTime at;     // when its Enter was typed
    QString user;     // who was signed in
    // What its work wrote, noted just before a commit that the station may
    // not have seen made (it ended in between).
    std::optional<ScanWrite> write;
    bool leftOver = false; // left by a run of the program that ended first
};

// The labels a scan station holds that the database has not taken yet, kept
// on the workstation's disk so that none is lost when the program ends
// before the database answers (killed, a power cut, a crash, quitting while
// another workstation holds the database): each label is written and synced
// before the scan box lets it go, and taken off once recorded or refused.
// The next station on the same database finds what is left and records it.
//
// One file per user and database, in the user's state folder
// ($XDG_STATE_HOME/selvage), readable by its owner only: a line a record,
// appended and synced (a line cut short by a power cut is passed over), the
// file gone once nothing waits. One program per user and database runs at
// a time (shell::SingleInstance), so one station writes it.
//
//   add (before the box clears) → noteWrite (just before the commit) → done
//
// A failed write is kept in failure() for the station to show; the scan
// goes on all the same, in memory only.
class ScanJournal {
public:
    // The journal of the database `settings` reach; none for a database that
    // ends with the program (SQLite in memory), where nothing is left to
    // record after it.
    static std::optional<ScanJournal> forDatabase(const db::ConnectionSettings& settings);
    // The journal in the file `path`, of the database named `database`.
    ScanJournal(QString path, QString database);

    QString path() const { return m_path; }

    // What a run that ended before the database answered left.
    struct LeftOver {
        std::optional<qint64> order; // the order shown before the first of them
        QList<JournaledScan> scans;  // in the order typed, each marked leftOver
    };
    // Reads what was left and starts the journal from it: the file is
    // written again with those scans alone (or removed when none is left).
    LeftOver takeLeftOver();

    // Writes a label onto the disk; answers its number. `orderShown`: the
    // order the station shows once the labels before it are worked (the
    // journal's start when none waits).
    qint64 add(const QString& text, const QDateTime& at, const QString& user, std::optional<qint64> orderShown);
    // Notes what the label's work writes, before its commit.
    void noteWrite(qint64 id, const ScanWrite& write);
    // The label was recorded or refused; `orderShown` is the order shown after it.
    void done(qint64 id, std::optional<qint64> orderShown);
    // The labels are let go unrecorded.
    void drop(const QList<qint64>& ids);

    // Whether the label waits in the journal (written, not done yet).
    bool holds(qint64 id) const { return m_waiting.contains(id); }
    // Why the last write failed; empty when it was written.
    QString failure() const { return m_failure; }

private:
    bool append(const QByteArray& lines);
    bool rewrite(const QByteArray& lines);
    QByteArray startLine(std::optional<qint64> order) const;
    void finish(const QList<qint64>& ids, std::optional<qint64> orderShown);

    QString m_path;
    QString m_database;
    qint64 m_next = 1;
    QSet<qint64> m_waiting;
    QString m_failure;
};

} // namespace shipping
