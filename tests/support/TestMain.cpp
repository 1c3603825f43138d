#include "TestGuards.h"
#include "app/Application.h"

#include <gtest/gtest.h>

// Every test binary runs with the program's application object (offscreen),
// so forms can be built and driven without a display, and with the guards
// that fail a test which shows a box, prints or opens a dialog nobody scripted.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    app::Application application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::installTestGuards();
    return RUN_ALL_TESTS();
}
