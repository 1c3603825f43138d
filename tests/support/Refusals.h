#pragma once

#include "platform/format/RangeError.h"

#include <QString>

namespace testing_support {

// What a rule said when it refused a figure beyond its limit, or "" when it
// took the figure: a table of cases compares it with the refusal it expects,
// so a rule that takes what it should refuse fails by name.
template <class Work>
QString refusalOf(Work&& work)
{
    try {
        work();
    } catch (const format::RangeError& refused) {
        return refused.text();
    }
    return {};
}

} // namespace testing_support
