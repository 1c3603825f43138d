#pragma once

// What the navigator benches share beside their floors (BareStatement.h):
// the window's own Find, as the user waits for it.

#include "BareStatement.h"
#include "BenchTiming.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <vector>

namespace bench {

// The navigator's "Find" with no filter, `runs` times: the search, the list
// filled and its columns fitted, on an offscreen window; the median said.
template <typename Navigator>
void timeFind(int runs)
{
    Navigator navigator;
    navigator.resize(1000, 800);
    navigator.show();
    std::vector<double> find;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        navigator.btnFind_Click();
        QApplication::processEvents();
        find.push_back(seconds(t));
    }
    out << QStringLiteral("the window's Find with no filter: %1 s").arg(median(find), 0, 'f', 4) << Qt::endl;
}

} // namespace bench
