#include "TestGuards.h"
#include "TestRun.h"
#include "platform/core/HandOff.h"
#include "shell/AppState.h"
#include "shell/HandOffServices.h"
#include "shell/WindowAccess.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test binary runs with an application object (offscreen), as the program does,
// so forms can be built and driven without a display, and with the guards
// that fail a test which shows a box, prints or opens a dialog nobody scripted.
// Hand-offs, the opening of windows and report dialogs test permissions and
// speak as in the program, and drop-down lists search with the program's
// state; which hand-offs are provided is each test's choice.
int main(int argc, char** argv)
{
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
