#include "TestRun.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The main of the widget-free test binaries (tests of the rules and the
// schema): an application object without a GUI, which QtSql needs for its
// drivers; no widget, message box or print can happen there.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return testing_support::runAllTests();
}
