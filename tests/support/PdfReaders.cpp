#include "PdfReaders.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include "RunProgram.h"
#include <gtest/gtest.h>

namespace testing_support {

namespace {

constexpr int ReadMs = 120000;

// Runs a reader; `why` says what went wrong with the run itself (empty when it ran to its end).
QByteArray run(const QString& program, const QStringList& arguments, const QString& package, int& exitCode, QString& why)
{
    const ProgramRun p = runProgram(program, arguments, ReadMs, Channels::Merged);
    if (!p.ran()) {
        why = p.failure.contains(QStringLiteral("could not be started"))
                  ? QStringLiteral("%1: install the Debian package %2 (tools/install-deps.sh)").arg(p.failure, package)
                  : p.failure;
        return {};
    }
    exitCode = p.exitCode;
    return p.output;
}

} // namespace

QString qpdfFaults(const QString& pdf)
{
    int exitCode = 0;
    QString why;
    const QByteArray said = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, QStringLiteral("qpdf"), exitCode, why);
    if (!why.isEmpty())
        return why;
    // 0: no fault; 2: errors; 3: warnings.
    return exitCode == 0 ? QString() : QString::fromUtf8(said).trimmed();
}

QStringList strictReaderFaults(const QStringList& pdfs)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo::exists(python))
        return {python + QStringLiteral(" is missing: install the Debian package python3-pypdf (tools/install-deps.sh)")};
    int exitCode = 0;
    QString why;
    const QByteArray said = run(python, QStringList{QStringLiteral(SELVAGE_SOURCE_DIR "/tests/support/pdf_strict_read.py")} + pdfs,
                                QStringLiteral("python3-pypdf"), exitCode, why);
    if (!why.isEmpty())
        return {why};
    QStringList faults = QString::fromUtf8(said).split(u'\n', Qt::SkipEmptyParts);
    if (exitCode != 0 && faults.isEmpty())
        faults << QStringLiteral("pypdf ended with %1 and said nothing").arg(exitCode);
    return faults;
}

QJsonObject qpdfObjects(const QString& pdf)
{
    int exitCode = 0;
    QString why;
    const QByteArray said = run(QStringLiteral("qpdf"),
                                {QStringLiteral("--json=2"), QStringLiteral("--json-key=qpdf"), QStringLiteral("--json-stream-data=inline"),
                                 QStringLiteral("--decode-level=generalized"), pdf, QStringLiteral("-")},
                                QStringLiteral("qpdf"), exitCode, why);
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(said, &error);
    const QJsonArray parts = json.object().value(QStringLiteral("qpdf")).toArray();
    if (!why.isEmpty() || exitCode != 0 || parts.size() < 2) {
        ADD_FAILURE() << "qpdf cannot read " << pdf.toStdString() << ": " << (why.isEmpty() ? QString::fromUtf8(said) : why).toStdString();
        return {};
    }
    return parts[1].toObject();
}

} // namespace testing_support
