#include "platform/db/Interruption.h"

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <memory>
#include <unistd.h>
#include <vector>

namespace db {

namespace {

constexpr int InterruptSignals[] = {SIGINT, SIGTERM};

// What the handler reads: made whole before it is handed over, and never
// changed after, so that a signal on any thread at any moment reads it
// without a lock.
struct HandedOver {
    QByteArray saidOnInt, saidOnTerm;
    std::vector<QByteArray> files;
};

struct InterruptState {
    QMutex lock; // guards the rest
    bool guarded = false;
    QString words;
    QStringList files;
    struct sigaction before[std::size(InterruptSignals)] = {};
    // Every one handed over while a guard is held: the handler may still
    // read one that was replaced.
    std::vector<std::unique_ptr<HandedOver>> handedOver;
};

InterruptState& interruptState()
{
    static InterruptState s;
    return s;
}

std::atomic<const HandedOver*> handedOverNow{nullptr};

// Under the lock.
void handOver(InterruptState& s)
{
    if (!s.guarded)
        return;
    auto h = std::make_unique<HandedOver>();
    h->saidOnInt = (s.words.arg(QStringLiteral("INT")) + u'\n').toLocal8Bit();
    h->saidOnTerm = (s.words.arg(QStringLiteral("TERM")) + u'\n').toLocal8Bit();
    for (const QString& f : s.files)
        h->files.push_back(QFile::encodeName(f));
    handedOverNow.store(h.get(), std::memory_order_release);
    s.handedOver.push_back(std::move(h));
}

// Only what a signal handler may call: unlink, write, signal, raise.
extern "C" void onInterrupt(int signal)
{
    // The interrupted code may be about to read errno; unlink and write set it.
    const int interruptedErrno = errno;
    if (const HandedOver* h = handedOverNow.load(std::memory_order_acquire)) {
        for (const QByteArray& f : h->files)
            ::unlink(f.constData());
        const QByteArray& said = signal == SIGINT ? h->saidOnInt : h->saidOnTerm;
        if (::write(STDERR_FILENO, said.constData(), std::size_t(said.size())) < 0) {
            // Nowhere left to say it.
        }
    }
    // Ended as the signal ends a program that does not handle it.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    errno = interruptedErrno;
}

} // namespace

InterruptGuard::InterruptGuard(const QString& words)
{
    InterruptState& s = interruptState();
    const QMutexLocker locker(&s.lock);
    Q_ASSERT(!s.guarded);
    s.guarded = true;
    s.words = words;
    handOver(s);
    struct sigaction action = {};
    action.sa_handler = &onInterrupt;
    sigemptyset(&action.sa_mask);
    for (int signal : InterruptSignals)
        sigaddset(&action.sa_mask, signal);
    // A signal the program was started to ignore (a job put in the
    // background by a script) stays ignored.
    for (std::size_t i = 0; i < std::size(InterruptSignals); ++i)
        if (::sigaction(InterruptSignals[i], nullptr, &s.before[i]) == 0 && s.before[i].sa_handler != SIG_IGN)
            ::sigaction(InterruptSignals[i], &action, nullptr);
}

InterruptGuard::~InterruptGuard()
{
    InterruptState& s = interruptState();
    const QMutexLocker locker(&s.lock);
    for (std::size_t i = 0; i < std::size(InterruptSignals); ++i)
        ::sigaction(InterruptSignals[i], &s.before[i], nullptr);
    handedOverNow.store(nullptr, std::memory_order_release);
    s.guarded = false;
    s.handedOver.clear();
}

void InterruptGuard::say(const QString& words)
{
    InterruptState& s = interruptState();
    const QMutexLocker locker(&s.lock);
    s.words = words;
    handOver(s);
}

void removeOnInterrupt(const QStringList& paths)
{
    InterruptState& s = interruptState();
    const QMutexLocker locker(&s.lock);
    s.files << paths;
    handOver(s);
}

void keepOnInterrupt(const QStringList& paths)
{
    InterruptState& s = interruptState();
    const QMutexLocker locker(&s.lock);
    for (const QString& path : paths)
        s.files.removeOne(path);
    handOver(s);
}

InterruptsHeld::InterruptsHeld()
{
    sigset_t held;
    sigemptyset(&held);
    for (int signal : InterruptSignals)
        sigaddset(&held, signal);
    ::pthread_sigmask(SIG_BLOCK, &held, &m_before);
}

InterruptsHeld::~InterruptsHeld()
{
    ::pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
}

} // namespace db
