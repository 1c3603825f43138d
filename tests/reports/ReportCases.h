#pragma once

#include "ShownReport.h"

#include <QDate>

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

// A table of report runs, each with the texts its page model must show.
namespace testing_support {

struct ReportCase {
    std::string what;
    std::function<void()> run;
    // Objects and the text of each of their items, page by page.
    std::vector<std::pair<QString, QStringList>> texts;
};

// Runs each case on a fresh viewer and compares the texts it names.
inline void checkReportCases(const std::vector<ReportCase>& cases)
{
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.what);
        closeViewer();
        c.run();
        const report::Document* doc = shownDocument();
        ASSERT_NE(doc, nullptr);
        for (const auto& [object, texts] : c.texts)
            EXPECT_EQ(doc->textsOf(object), texts) << object.toStdString();
    }
}

// Runs each report on a fresh viewer and saves its page 1 as PNG for
// review; answers the layouts they showed, in order.
inline QStringList saveFirstPages(const std::vector<std::function<void()>>& reports)
{
    QStringList names;
    for (const auto& show : reports) {
        closeViewer();
        show();
        const report::Document* doc = shownDocument();
        if (!doc) {
            ADD_FAILURE() << "no report shown";
            continue;
        }
        names << doc->name;
        saveShownFirstPage();
    }
    return names;
}

// A report procedure called with a copy of its options (the clamp writes into the copy).
template <typename Options>
std::function<void()> runs(void (*procedure)(Options&), Options o)
{
    return [procedure, o]() mutable { procedure(o); };
}
template <typename Options>
std::function<void()> runs(void (*procedure)(const Options&), Options o)
{
    return [procedure, o] { procedure(o); };
}

// Options with the period set and the rest changed by `change`.
template <typename Options>
Options with(const QDate& from, const QDate& to, const std::function<void(Options&)>& change = {})
{
    Options o;
    o.fromDate = from;
    o.toDate = to;
    if (change)
        change(o);
    return o;
}

} // namespace testing_support
