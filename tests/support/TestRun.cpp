/*
 * Runs the tests and turns the outcome into an exit code that tells a pass from a failure and from
 * a run that left tests out. registersOn notes the tests that do not belong to the current engine
 * in a process-wide list, and runAllTests later holds that list against GoogleTest's filter, so
 * registration must come first.
 */
#include "TestRun.h"

#include "TestDatabase.h"

#include <QStringList>
#include <algorithm>
#include <iostream>

namespace testing_support {

namespace {

QStringList& leftOut()
{
    static QStringList names;
    return names;
}

QString engineName() { return onPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"); }

// GoogleTest's filter: patterns with * and ?, separated by ':'; those after
// a '-' leave out what they match.
bool matchesPattern(QStringView name, QStringView pattern)
{
    if (pattern.isEmpty())
        return name.isEmpty();
    // The star either stands for nothing and is dropped, or swallows one character and stays: "*b"
    // matches "ab" by swallowing the a.
    if (pattern.front() == u'*')
        return matchesPattern(name, pattern.mid(1)) || (!name.isEmpty() && matchesPattern(name.mid(1), pattern));
    return !name.isEmpty() && (pattern.front() == u'?' || pattern.front() == name.front())
        && matchesPattern(name.mid(1), pattern.mid(1));
}

bool matchesAny(const QString& name, const QString& patterns)
{
    const QStringList list = patterns.split(u':', Qt::SkipEmptyParts);
    return std::any_of(list.begin(), list.end(), [&](const QString& p) { return matchesPattern(name, p); });
}

// Split at the first dash: "Db*-Db.Slow*" selects Db.Save but not Db.Slow1. With nothing before
// the dash, everything is selected except what follows it.
bool selected(const QString& name)
{
    const QString filter = QString::fromStdString(GTEST_FLAG_GET(filter));
    const qsizetype dash = filter.indexOf(u'-');
    const QString positive = dash < 0 ? filter : filter.left(dash);
    return matchesAny(name, positive.isEmpty() ? QStringLiteral("*") : positive)
        && (dash < 0 || !matchesAny(name, filter.mid(dash + 1)));
}

} // namespace

bool inCi() { return qEnvironmentVariable("CI") == QLatin1String("true"); }

bool registersOn(Engines engines, const char* suite, const char* name)
{
    if (onPostgres() ? engines.postgres : engines.sqlite)
        return true;
    leftOut() << QStringLiteral("%1.%2").arg(QLatin1String(suite), QLatin1String(name));
    return false;
}

int runAllTests()
{
    const int result = RUN_ALL_TESTS();
    // Listing runs no test, so the counts below would say nothing.
    if (GTEST_FLAG_GET(list_tests))
        return result;
    QStringList notHere;
    for (const QString& name : leftOut())
        if (selected(name))
            notHere << name;
    if (!notHere.isEmpty())
        std::cout << "Left out on " << engineName().toStdString() << ", where they mean nothing: "
                  << notHere.join(QStringLiteral(", ")).toStdString() << '\n';
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    if (result != 0)
        return result;
    // GoogleTest reports success when nothing ran. A filter that matches only tests of the other
    // engine gives 77, while one that matches nothing at all is an error.
    if (unit.test_to_run_count() == 0) {
        if (!notHere.isEmpty())
            return 77;
        std::cout << "No test matches the filter \"" << GTEST_FLAG_GET(filter) << "\".\n";
        return 1;
    }
    // Skipped tests do not make GoogleTest's own result a failure, so they are counted here.
    if (unit.skipped_test_count() > 0) {
        std::cout << unit.skipped_test_count() << " of the tests did not run (SKIPPED above)"
                  << (inCi() ? ": in CI every test runs, so this run fails.\n" : ".\n");
        return inCi() ? 1 : 77;
    }
    return 0;
}

} // namespace testing_support
