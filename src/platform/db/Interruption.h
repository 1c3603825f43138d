#pragma once

#include <QString>
#include <QStringList>

#include <signal.h>

namespace db {

// What INT or TERM (Ctrl+C at the terminal, a kill, a shutdown) leaves of a
// command that writes a database. While a guard is held, either signal
// removes the files registered with removeOnInterrupt, says the guard's
// words on stderr, and ends the program as the signal ends it (the shell
// reads status 130 or 143, cron and scripts see the signal). A transaction
// left open on a PostgreSQL server is rolled back there once its connection
// goes, so nothing of it stays.
class InterruptGuard {
public:
    // `words` holds "%1" where the signal's name goes ("INT", "TERM").
    explicit InterruptGuard(const QString& words);
    // Puts back what INT and TERM did before.
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    // What is said from now on.
    void say(const QString& words);
};

// The files at `paths` are removed when INT or TERM ends the program under a
// guard, until keepOnInterrupt. Registering needs no guard: a PartFile
// registers its own, whoever made it.
void removeOnInterrupt(const QStringList& paths);
void keepOnInterrupt(const QStringList& paths);

// Holds INT and TERM back from the calling thread while it lives, and lets
// them come when it goes: for a file made and registered in between, which
// would otherwise stay behind.
class InterruptsHeld {
public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
    sigset_t m_before;
};

} // namespace db
