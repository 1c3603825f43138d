#pragma once

#include <QByteArray>
#include <QString>

namespace testing_support {

// Installed for the whole test run before any test: a message box, a print
// job, a file dialog or a program start that no test scripted fails the test
// that caused it, naming what was asked, instead of waiting for a user who is
// not there (or printing on a real printer). The user's settings, data,
// cache and state folders ($XDG_CONFIG_HOME, $XDG_DATA_HOME, $XDG_CACHE_HOME,
// $XDG_STATE_HOME) are a temporary folder of the run. ScriptedMessages, CapturedPrints and the
// services' own answerers take over while they are installed.
void installTestGuards();

// Sets an environment variable for as long as it lives, then puts back what
// was there (unset stays unset). A test that points a folder elsewhere must
// never leave the run's temporary folders behind for the user's own: other
// test processes would share them.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    QByteArray m_before;
    bool m_wasSet;
};

// Sets the process's umask for as long as it lives, then puts back the one
// before: the modes of the files the program makes are checked under the
// umask a desktop session has (022), whatever the test run's is.
class ScopedUmask {
public:
    explicit ScopedUmask(unsigned mask);
    ~ScopedUmask();
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    unsigned m_before;
};

// A disk that is full, for as long as it lives: no file the process writes
// may grow past `bytes` (the write fails with EFBIG, as with no room left,
// instead of ending the process). Files already larger may be read and
// rewritten in place.
class FileSizeLimit {
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    long long m_soft;
    void (*m_handler)(int);
};

// The permission bits of a file or folder as the system holds them, in
// octal as chmod takes them ("600"); "none" when there is no such file.
QString fileMode(const QString& path);

} // namespace testing_support
