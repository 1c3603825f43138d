#include "TestGuards.h"
#include "TestRun.h"
#include "platform/core/HandOff.h"
#include "shell/AppState.h"
#include "shell/HandOffServices.h"
#include "shell/WindowAccess.h"

#include <QApplication>
#include <QThreadPool>
#include <gtest/gtest.h>

// Every test binary runs with an application object (offscreen), as the program does,
// so forms can be built and driven without a display, and with the guards
// that fail a test which shows a box, prints or opens a dialog nobody scripted.
// Hand-offs, the opening of windows and report dialogs test permissions and
// speak as in the program, and drop-down lists search with the program's
// state; which hand-offs are provided is each test's choice.
int main(int argc, char** argv)
{
#if defined(__SANITIZE_THREAD__)
    // Qt hands work to its pooled threads (a large image scaled or filled in
    // segments) through its own futex locks, which ThreadSanitizer cannot see
    // in an uninstrumented Qt: two pooled threads taking work from the pool's
    // queue look like a race inside Qt with no frame to name it by. One pooled
    // thread, kept for the whole run, leaves only the hand-over from the thread
    // that asked, which tools/tsan-suppressions.txt names; Qt's segments still
    // run on that thread, beside ours.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
#endif
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::installTestGuards();
    handoff::setServices(shell::handOffServices());
    ui::Workspace::setGate(shell::windowGate());
    ui::ReportDialog::setServices(shell::reportDialogServices());
    shell::bindTypeAheadToProgramState();
    return testing_support::runAllTests();
}
