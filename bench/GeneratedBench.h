#pragma once

// The command line and the database of the timing programs that run on a
// generated business, and what their main function does around their own
// work.

#include "BenchTiming.h"
#include "gendata/Target.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <functional>

namespace bench {

// The target (a connection text or a SQLite file; default selvage-bench.db in
// the temporary folder), --scale, --runs and --fresh, then the program's own
// options, read from the application's command line.
class GeneratedBench {
public:
    GeneratedBench(const QCoreApplication& app, const char* defaultRuns, const QList<QCommandLineOption>& own = {})
        : m_scale(QStringLiteral("scale"), QStringLiteral("Size of the generated business."), QStringLiteral("F"), QStringLiteral("1")),
          m_runs(QStringLiteral("runs"), QStringLiteral("Timed rounds."), QStringLiteral("N"), QString::fromLatin1(defaultRuns)),
          m_fresh(QStringLiteral("fresh"), QStringLiteral("Generate the data again."))
    {
        m_parser.addHelpOption();
        m_parser.addPositionalArgument(QStringLiteral("target"), QStringLiteral("Connection text or SQLite file."));
        m_parser.addOptions({m_scale, m_runs, m_fresh});
        m_parser.addOptions(own);
        m_parser.process(app);
    }

    bool isSet(const QCommandLineOption& o) const { return m_parser.isSet(o); }
    QString value(const QCommandLineOption& o) const { return m_parser.value(o); }
    int runs() const { return std::max(1, m_parser.value(m_runs).toInt()); }
    QString target() const
    {
        return m_parser.positionalArguments().value(0, QDir::temp().filePath(QStringLiteral("selvage-bench.db")));
    }

    // `work` on the database the command line names, opened, the business
    // generated first when it holds none (or with --fresh). Answers the
    // program's exit code: 2 when the target is not valid, 1 when a database
    // error stopped the work (said after `failure`), else what `work` answers.
    int run(const std::function<int(db::Connection&)>& work, const char* failure = "Database error") const
    {
        QString error;
        const auto settings = gendata::targetSettings(target(), &error);
        if (!settings) {
            out << error << Qt::endl;
            return 2;
        }
        try {
            db::Connection c;
            open(c, *settings);
            return work(c);
        } catch (const db::Error& e) {
            out << failure << ": " << e.message() << Qt::endl << e.statement().left(300) << Qt::endl;
            return 1;
        }
    }

    // Opens a target as run() does: its business generated first when it
    // holds none (or with --fresh). Throws db::Error.
    void open(db::Connection& c, const db::ConnectionSettings& settings) const
    {
        gendata::openGenerated(c, settings, gendata::Scale().scaled(m_parser.value(m_scale).toDouble()),
                               m_parser.isSet(m_fresh), [](const QString& line) { out << line << Qt::endl; });
        out << "Engine: " << (c.dialect().isPostgres() ? "PostgreSQL" : "SQLite") << ", " << settings.describe() << Qt::endl;
    }

private:
    QCommandLineOption m_scale, m_runs, m_fresh;
    QCommandLineParser m_parser;
};

} // namespace bench
