// Built into thread-checked test programs only (selvage_thread_checked).
//
// Qt GUI converts and scales a large image in segments on Qt's global thread
// pool, handing each segment over as a std::function through
// QThreadPool::start. The pool passes it to its thread under a futex lock of
// Qt's own, which ThreadSanitizer does not see in an uninstrumented Qt, so the
// segment's captures, written on the thread that asked and freed on the
// pooled thread, look unordered, with no frame of Qt's to name them by.
//
// This definition takes the place of Qt's (Qt GUI calls it through the
// dynamic linker, which finds the program's first) and tells the checker of
// the ordering the pool's lock gives: what a thread did before it handed a
// task over happens before any task that starts after. Nothing else is
// ordered, so a race of ours with a pooled task is still reported
// (race_on_purpose pooled). Qt GUI waits for its segments on a QSemaphore,
// another futex of Qt's: its release and acquire, which Qt GUI calls here
// too, are told to the checker as what they are.
//
// Inside its start, after the hand-over, Qt allocates the task's QRunnable
// and the pages of its queue, which a pooled thread reads and frees: the
// allocations, the checker's only sight of Qt's uninstrumented bookkeeping,
// looked unordered with them, with the caller's frames (ours) beneath. The
// checker leaves what Qt's start does unrecorded (the task it hands over is
// Qt's code's only to move): nothing of ours runs there, and no suppression
// need name it.
//
// The pool keeps one thread for the whole run. With two, the pooled threads'
// own bookkeeping between tasks (the pool's lists, grown and moved under its
// futex lock) is reported as a race between a malloc in
// QArrayData::allocate and a realloc in QArrayData::reallocateUnaligned,
// every frame of both inside Qt (race_on_purpose segments shows it): a
// suppression that named them would drop any race of ours through a
// QByteArray or a QList as well (race_on_purpose bytes). What the one thread
// hides is a race between two pooled tasks, which would run one after the
// other: no code of ours starts a pooled task (thread_checker_test holds
// src/ to it), Qt GUI's segments each write their own part of an image, and
// the threads of ours are threads of their own, which the checker sees
// whole.
#include <QSemaphore>
#include <QThreadPool>

#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

namespace {

// Qt's own definition of what is defined here, by its mangled name.
template <typename Function>
Function qtsOwn(const char* name)
{
    void* found = dlvsym(RTLD_NEXT, name, "Qt_6");
    if (!found) {
        std::fprintf(stderr, "QtPoolHandOver: Qt's %s was not found\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(found);
}

extern "C" {
// The checker's own, which its header does not declare: the calling thread's
// reads and writes (allocations among them) are not recorded in between.
void __tsan_ignore_thread_begin();
void __tsan_ignore_thread_end();
}

using Start = void (*)(QThreadPool*, std::function<void()>, int);
using Count = void (*)(QSemaphore*, int);

// The pool's lock, as the checker is told of it: a fixed address, so that
// the task reads nothing of what was handed over before it has acquired it.
char poolLock;

} // namespace

void QThreadPool::start(std::function<void()> functionToRun, int priority)
{
    std::function<void()> handedOver = [task = std::move(functionToRun)] {
        __tsan_acquire(&poolLock);
        task();
    };
    if (maxThreadCount() != 1) {
        setMaxThreadCount(1);
        setExpiryTimeout(-1);
    }
    __tsan_release(&poolLock);
    static const auto start = qtsOwn<Start>("_ZN11QThreadPool5startESt8functionIFvvEEi");
    __tsan_ignore_thread_begin();
    start(this, std::move(handedOver), priority);
    __tsan_ignore_thread_end();
}

void QSemaphore::release(int n)
{
    static const auto release = qtsOwn<Count>("_ZN10QSemaphore7releaseEi");
    __tsan_release(this);
    release(this, n);
}

void QSemaphore::acquire(int n)
{
    static const auto acquire = qtsOwn<Count>("_ZN10QSemaphore7acquireEi");
    acquire(this, n);
    __tsan_acquire(this);
}
