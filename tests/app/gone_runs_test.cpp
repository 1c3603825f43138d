// The reports' work rows of a run that did not end by closing the program
// (killed, crashed, the machine switched off) go at the next start; those
// of a run that still works with them stay, whoever starts meanwhile. Real
// processes: a run's hold of its rows is what its death lets go.
#include "Fixtures.h"
#include "RunProgram.h"
#include "TestDatabase.h"
#include "TestGuards.h"
#include "app/AppSchema.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

class GoneRuns : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto c = m_shared.connect();
        addCustomer(*c, u"Łódź Textiles \"Ost\""_s);
        const int velvet = addItem(*c, u"Velvet «Crimson»"_s);
        // One invoice before the statements' period (an opening row), one in it.
        for (const QDate& on : {QDate(2026, 1, 5), QDate(2026, 2, 5)}) {
            const int order = addOrder(*c, u"Łódź Textiles \"Ost\""_s, {{velvet, 10, Money::fromWhole(2)}}, {{"OrderDate", on}});
            addInvoice(*c, addShipment(*c, order, {{1, 10}}, {{"ShipDate", on}}), {{"InvoiceDate", on}, {"Total", 20}});
        }
        const QString connection = onPostgres() ? m_shared.target() : u"Driver=SQLite;Database=%1;"_s.arg(m_shared.target());
        QFile f(m_config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(u"Selvage\nDatabase\n\"%1\"\n"_s.arg(connection).toUtf8());
    }

    // A run on a workstation of its own (a desktop session whose runtime
    // folder is `workstation`'s, so that no run is a second copy of another)
    // that has filled the statements and works on.
    std::unique_ptr<StartedProgram> statementsRun(const QString& workstation)
    {
        const ScopedEnv runtime("XDG_RUNTIME_DIR", runtimeFolder(workstation));
        auto run = std::make_unique<StartedProgram>(QString::fromUtf8(STATEMENTS_RUN), QStringList{u"--config"_s, m_config});
        EXPECT_TRUE(run->waitUntil([](const ProgramRun& r) { return r.output.contains("filled\n"); }, 120000))
            << run->finish(1000).errors.toStdString();
        return run;
    }

    // The program started on `workstation`, up to its first window: the
    // start's work on the database is done. Then it is ended.
    void startProgram(const QString& workstation)
    {
        const ScopedEnv runtime("XDG_RUNTIME_DIR", runtimeFolder(workstation));
        const ScopedEnv told("QT_LOGGING_RULES", "selvage.start.info=true");
        StartedProgram program(QString::fromUtf8(SELVAGE_PROGRAM), {u"--config"_s, m_config});
        EXPECT_TRUE(program.waitUntil([](const ProgramRun& r) { return r.errors.contains("selvage.start: shown after"); }, 120000))
            << program.finish(1000).errors.toStdString();
    }

    // The rows of every work table, whoever's.
    qint64 workRows()
    {
        const auto c = m_shared.connect();
        qint64 rows = 0;
        for (const db::TableDef& t : app::schema().tables())
            if (t.workTable)
                rows += db::scalar(*c, u"SELECT COUNT(*) FROM %1"_s.arg(t.name)).toLongLong();
        return rows;
    }

    // The files beside a SQLite database by which its runs hold their rows.
    QStringList runFiles() const
    {
        if (onPostgres())
            return {};
        const QFileInfo database(m_shared.target());
        return database.absoluteDir().entryList({database.fileName() + u"-run-*"_s}, QDir::Files | QDir::Hidden);
    }

    SharedDatabase m_shared;

private:
    QByteArray runtimeFolder(const QString& workstation)
    {
        QDir(m_dir.path()).mkpath(workstation);
        const QString folder = m_dir.filePath(workstation);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return QFile::encodeName(folder);
    }

    QTemporaryDir m_dir;
    const QString m_config = m_dir.filePath(u"config.txt"_s);
};

TEST_F(GoneRuns, AKilledRunsRowsGoAtTheNextStart)
{
    std::unique_ptr<StartedProgram> run = statementsRun(u"front-desk"_s);
    // The opening row of the January invoice, the February invoice's row.
    ASSERT_EQ(workRows(), 2);
    EXPECT_EQ(runFiles().size(), onPostgres() ? 0 : 1);
    ASSERT_TRUE(run->signal(SIGKILL));
    EXPECT_EQ(run->finish(60000).endSignal, SIGKILL);
    EXPECT_EQ(workRows(), 2) << "a killed run cleared its rows itself";

    startProgram(u"front-desk"_s);
    EXPECT_EQ(workRows(), 0);
    EXPECT_EQ(runFiles(), QStringList());
}

// Two workstations on one database: the second's start leaves the rows of
// the first, which it may still be showing. A SQLite file the users of a
// group share: each user's run file is the others' to tell by.
TEST_F(GoneRuns, ALiveRunsRowsStayThroughAnotherWorkstationsStart)
{
    if (!onPostgres()) {
        ASSERT_TRUE(QFile::setPermissions(m_shared.target(),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup));
    }
    std::unique_ptr<StartedProgram> run = statementsRun(u"front-desk"_s);
    ASSERT_EQ(workRows(), 2);
    startProgram(u"warehouse"_s);
    EXPECT_EQ(workRows(), 2);
    const QStringList files = runFiles();
    ASSERT_EQ(files.size(), onPostgres() ? 0 : 1);
    for (const QString& file : files)
        EXPECT_EQ(fileMode(QFileInfo(m_shared.target()).dir().filePath(file)), u"660"_s);
    EXPECT_TRUE(run->signal(0)) << "the first run ended";
}

} // namespace
