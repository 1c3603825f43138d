#pragma once

#include <QString>
#include <optional>

namespace ordernav {

// The number of copies a quantity box asks for: its text read as a number
// by the format layer and rounded to a whole one, halves to even ("2.5"
// gives 2, "3.5" gives 4). Nothing when that is no whole number from 1 to
// the largest 32-bit one (letters, "0", a negative or too large number).
std::optional<int> printCopies(const QString& text);

} // namespace ordernav
