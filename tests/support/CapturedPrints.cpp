/*
 * Creating the object makes it the print service's sink and destroying it puts the earlier sink
 * back, so nested captures must end in reverse order of creation. In between, a job is either
 * refused or written as a PDF and recorded, and pdfText reads such a file back through pdftotext.
 */
#include "CapturedPrints.h"

#include "RunProgram.h"

#include <gtest/gtest.h>

namespace testing_support {

CapturedPrints::CapturedPrints()
{
    m_previous = ui::PrintService::setSink(this);
}

CapturedPrints::~CapturedPrints()
{
    ui::PrintService::setSink(m_previous);
}

CapturedPrints& CapturedPrints::answerDialog(bool print)
{
    m_dialogAnswers.push_back(print);
    return *this;
}

bool CapturedPrints::confirmPrintDialog(const ui::PrintDocument&)
{
    // Counted before the script is consulted, so a dialog that gets the default answer counts too.
    ++m_dialogs;
    if (m_dialogAnswers.empty())
        return true;
    const bool answer = m_dialogAnswers.front();
    m_dialogAnswers.pop_front();
    return answer;
}

QString CapturedPrints::printJob(const ui::PrintDocument& doc, int copies, bool afterDialog)
{
    if (!m_refusal.isEmpty())
        return m_refusal;
    // Numbered from the jobs recorded so far: after two, the next is job3.pdf, and a job that
    // fails to write leaves its number free.
    Job job{doc.name, m_dir.filePath(QStringLiteral("job%1.pdf").arg(m_jobs.size() + 1)), copies, afterDialog, doc.layout,
            doc.pageCount};
    if (const QString why = ui::PrintService::writePdf(doc, job.pdfPath); !why.isEmpty())
        return why;
    m_jobs.push_back(job);
    return QString();
}

QString CapturedPrints::pdfText(const QString& pdfPath)
{
    // A tool that cannot start reads as empty text, which a check for some
    // text would report as a wrong document: say what is missing instead.
    const ProgramRun p = runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")}, 30000);
    if (!p.ran() && p.failure.contains(QStringLiteral("could not be started"))) {
        ADD_FAILURE() << p.failure.toStdString() << ": install the Debian package poppler-utils (tools/install-deps.sh)";
        return {};
    }
    // ADD_FAILURE marks the test failed without stopping it, so the caller goes on with an empty
    // text.
    if (!p.ran() || p.exitCode != 0) {
        ADD_FAILURE() << "pdftotext failed on " << pdfPath.toStdString() << ": " << p.failure.toStdString()
                      << QString::fromLocal8Bit(p.errors).trimmed().toStdString();
        return {};
    }
    return QString::fromUtf8(p.output);
}

} // namespace testing_support
