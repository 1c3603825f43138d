#pragma once

#include <QByteArray>
#include <QString>

// The tests' own fonts (tests/support/script-fonts.conf): the report fonts,
// one Thai font and one font of coloured emoji, and no other, so that a test
// knows for certain which scripts have a font, whatever the machine has
// installed. Qt reads the fonts once, when a process starts: a test runs
// under them in a process of its own.
namespace testing_support {

// Whether this process runs under the tests' own fonts. When it does not,
// the running test is run again in a process of its own that does (this
// test binary, filtered to the test, its engine kept) and fails when that
// one fails (a crash included); a font of the list that is not installed
// fails it too, naming its Debian package. So a test begins:
//     if (!underScriptFonts())
//         return; // it ran under them, apart
bool underScriptFonts();

// A font program of one glyph (DejaVu Sans's "A") that its character map
// gives to `letter` too, without the tables that shape the letter's script,
// as an old TrueType font has them, its family `family`: fontconfig offers
// it for the letter, and Qt, which shapes the script only with those
// tables, refuses it and sets its stand-in for a script no font has.
QByteArray fontWithoutShaping(char32_t letter, const QString& family);

} // namespace testing_support
