#pragma once

#include "platform/format/Money.h"

#include <QString>
#include <QVariant>

namespace testing_support {

// An amount written as the tests state it ("4.25"), and as a column value for the fixtures.
inline Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }
inline QVariant mv(const char* text) { return QVariant::fromValue(m(text)); }

} // namespace testing_support
