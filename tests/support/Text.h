#pragma once

#include <QString>

namespace testing_support {

// A test's literal or table text (UTF-8) as a QString.
inline QString qs(const char* text) { return QString::fromUtf8(text); }

} // namespace testing_support
