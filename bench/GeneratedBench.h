#pragma once

// The command line and the database of the timing programs that run on a
// generated business.

#include "BenchTiming.h"
#include "gendata/Target.h"
#include "platform/db/Connection.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <optional>

namespace bench {

// The target (a connection text or a SQLite file; default selvage-bench.db in
// the temporary folder), --scale, --runs and --fresh, added to the parser.
class GeneratedBench {
public:
    GeneratedBench(QCommandLineParser& p, const char* defaultRuns)
        : m_scale(QStringLiteral("scale"), QStringLiteral("Size of the generated business."), QStringLiteral("F"), QStringLiteral("1")),
          m_runs(QStringLiteral("runs"), QStringLiteral("Timed rounds."), QStringLiteral("N"), QString::fromLatin1(defaultRuns)),
          m_fresh(QStringLiteral("fresh"), QStringLiteral("Generate the data again."))
    {
        p.addHelpOption();
        p.addPositionalArgument(QStringLiteral("target"), QStringLiteral("Connection text or SQLite file."));
        p.addOptions({m_scale, m_runs, m_fresh});
    }

    int runs(const QCommandLineParser& p) const { return std::max(1, p.value(m_runs).toInt()); }

    // The database the command line names; nothing, the reason printed, when
    // the target is not valid.
    std::optional<db::ConnectionSettings> settings(const QCommandLineParser& p) const
    {
        const QString target = p.positionalArguments().value(0, QDir::temp().filePath(QStringLiteral("selvage-bench.db")));
        QString error;
        auto parsed = gendata::targetSettings(target, &error);
        if (!parsed)
            out << error << Qt::endl;
        return parsed;
    }

    // Opens it, generating the business first when it holds none (or when
    // --fresh), and says which engine it is.
    void open(const QCommandLineParser& p, db::Connection& c, const db::ConnectionSettings& settings) const
    {
        gendata::openGenerated(c, settings, gendata::Scale().scaled(p.value(m_scale).toDouble()), p.isSet(m_fresh),
                               [](const QString& line) { out << line << Qt::endl; });
        out << "Engine: " << (c.dialect().isPostgres() ? "PostgreSQL" : "SQLite") << ", " << settings.describe() << Qt::endl;
    }

private:
    QCommandLineOption m_scale, m_runs, m_fresh;
};

} // namespace bench
