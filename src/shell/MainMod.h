#pragma once

#include <QString>
#include <functional>

namespace db {
class Connection;
class Schema;
}

namespace shell {

struct StartOptions {
    QString configPath; // --config PATH; empty: look for config.txt (findConfigFile)
    QString programDir;
};

enum class StartResult {
    Running, // main window shown, menu locked, login window open
    Refused, // another copy runs on this session and database
    Failed,  // the configuration or the database could not be used; nothing was written
};

// The program's start, in order: read the configuration, open (and create or
// upgrade) the database, cache the company settings, set the constants,
// refuse a second copy, show the locked main window and the login window.
StartResult Main(const StartOptions& options, const db::Schema& schema, int schemaVersion);

// Keeps the main window's place, closes the connection and ends the program
// at once, without asking any window.
void ShutDown();
// "File" > "Exit" and the "Close" of the login windows: each window holding
// changed work is asked about it first (ui::Workspace::settleChangedWork);
// Cancel keeps the program running as it was. Then ShutDown.
void exitProgram();
// Tests replace what ending the program means.
void setShutDownAction(std::function<void()> action);

// What the program does on its connection once a run has started, before
// its login: the wiring's (the report work rows that runs which are gone
// left behind). A database error there is told on stderr; the start goes on.
void setAtStart(std::function<void(db::Connection&)> work);

// What the program does on its connection as a run ends, by Exit or by
// closing its window, before the connection closes: the wiring's (a run's
// report work rows, which no later run would fill or empty again).
void setBeforeClose(std::function<void(db::Connection&)> work);

// Releases what start-up holds (the instance lock, the main window, the
// connection), so a test can start the program again in the same process.
void resetProgram();

} // namespace shell
