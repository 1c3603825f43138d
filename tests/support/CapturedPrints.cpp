#include "CapturedPrints.h"

#include <QProcess>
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
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    if (!p.waitForStarted(30000)) {
        ADD_FAILURE() << "pdftotext could not be started (" << p.errorString().toStdString()
                      << "): install the Debian package poppler-utils (tools/install-deps.sh)";
        return {};
    }
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << pdfPath.toStdString() << ": "
                      << QString::fromLocal8Bit(p.readAllStandardError()).trimmed().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace testing_support
