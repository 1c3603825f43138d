#include "RunProgram.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using testing_support::Channels;
using testing_support::runProgram;

namespace {

// The checker's options as tools/sanitize.sh --thread gives them, with the
// suppressions of the tree: a suppression that hid a race of ours here would
// hide it everywhere.
QString checkerOptions()
{
    return QStringLiteral("TSAN_OPTIONS=halt_on_error=1:history_size=7:suppressions=" SELVAGE_SOURCE_DIR
                          "/tools/tsan-suppressions.txt");
}

testing_support::ProgramRun raceOnPurpose(const char* race)
{
    return runProgram(QStringLiteral("env"), {checkerOptions(), QStringLiteral(RACE_ON_PURPOSE), QString::fromLatin1(race)},
                      120000, Channels::Merged);
}

} // namespace

// Each race of ours made on purpose (race_on_purpose.cpp) is reported, its
// report naming our side of it and the other: Qt GUI copying an image, Qt
// Core moving a byte array's storage, the PDF writer's thread setting a page
// handed over to it, a task on Qt's thread pool whose result is read without
// waiting for it.
TEST(ThreadChecker, ReportsARaceOfOursThatPassesThroughQtOrThePdfWriter)
{
    const struct {
        const char* race;
        const char* ours;
        const char* other;
    } cases[] = {
        {"image", "scribbleOnPixelsOnAThreadOfOurs", "QImage::copy"},
        {"bytes", "sumBytesOnTheMainThreadOfOurs", "QArrayData::reallocateUnaligned"},
        {"pdf", "changeAPageAlreadyHandedOver", "PdfWriter"},
        {"pooled", "readWhatThePoolSetTooEarly", "setOnAPooledThreadOfOurs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.race);
        const auto run = raceOnPurpose(c.race);
        ASSERT_TRUE(run.ran()) << run.failure.toStdString();
        const QString said = QString::fromUtf8(run.output);
        EXPECT_NE(run.exitCode, 0) << said.toStdString();
        EXPECT_TRUE(said.contains(QRegularExpression(QStringLiteral("WARNING: ThreadSanitizer: (data race|heap-use-after-free)"))))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String(c.ours))) << said.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String(c.other))) << said.toStdString();
    }
}

// Qt GUI's work in segments on its thread pool is ordered as the pool orders
// it: the checker is told of the hand-over, and stays silent.
TEST(ThreadChecker, IsSilentOnWorkQtsPoolOrders)
{
    const auto run = raceOnPurpose("segments");
    ASSERT_TRUE(run.ran()) << run.failure.toStdString();
    const QString said = QString::fromUtf8(run.output);
    EXPECT_EQ(run.exitCode, 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("no race was reported"))) << said.toStdString();
}

// The checked programs keep Qt's thread pool to one thread
// (tests/support/QtPoolHandOver.cpp), so two pooled tasks that race would
// run one after the other, unreported: no code of ours runs a task there.
TEST(ThreadChecker, NoCodeOfOursRunsOnQtsThreadPool)
{
    const QRegularExpression pooled(QStringLiteral("\\b(QThreadPool|QRunnable|QtConcurrent)\\b"));
    QStringList found;
    QDirIterator files(QStringLiteral(SELVAGE_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].contains(pooled))
                found << QStringLiteral("%1:%2").arg(file.fileName()).arg(i + 1);
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}
