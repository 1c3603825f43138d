#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace reports {

// This run of the program, as the work tables' SessionID column records it:
// every workstation fills and reads only its own rows of the shared tables.
QString workSession();
// A key no other run has had: what workSession() is made of.
QString newWorkSession();

// Empties this session's rows of a work table (its name is the program's own,
// never the user's). The run holds its session from the first of these on
// (db::holdRunKey), so that other runs leave its rows alone while it lives.
void clearWorkTable(db::Connection& connection, const QString& table);

// Empties this session's rows of the work tables before a fill, in a
// transaction of its own when none is open. On PostgreSQL the space they
// held is then made reusable at once (a plain VACUUM that keeps the table's
// pages for the next fill): a deleted row's space
// is otherwise reused only after autovacuum, so runs in quick succession
// (one clerk again and again, or several workstations) each add their rows
// at the end of the table, and every scan of it grows with the runs.
void clearWorkTables(db::Connection& connection, const QStringList& tables);

// As a run ends: its rows of the work tables go, and so does its hold of
// the session.
void endWorkSession(db::Connection& connection, const QStringList& tables);

// As a run starts: the rows of the work tables that runs which are gone
// (killed, crashed, the machine switched off) left behind are removed; those
// of runs that still live, on this machine or another, stay.
void removeGoneSessions(db::Connection& connection, const QStringList& tables);

} // namespace reports
