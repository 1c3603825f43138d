#pragma once

namespace testing_support {

// Installed for the whole test run before any test: a message box, a print
// job, a file dialog or a program start that no test scripted fails the test
// that caused it, naming what was asked, instead of waiting for a user who is
// not there (or printing on a real printer). The user's settings and data
// folders ($XDG_CONFIG_HOME, $XDG_DATA_HOME) are a temporary folder of the run. ScriptedMessages, CapturedPrints
// and the services' own answerers take over while they are installed.
void installTestGuards();

} // namespace testing_support
