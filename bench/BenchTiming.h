#pragma once

// What the timing programs share: elapsed seconds and the median of rounds.

#include <QElapsedTimer>
#include <algorithm>
#include <vector>

namespace bench {

inline double seconds(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace bench
