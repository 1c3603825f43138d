#include "CapturedPrints.h"

#include <QPdfWriter>
#include <QProcess>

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

bool CapturedPrints::printJob(const ui::PrintDocument& doc, int copies, bool afterDialog)
{
    Job job{doc.name, m_dir.filePath(QStringLiteral("job%1.pdf").arg(m_jobs.size() + 1)), copies, afterDialog, doc.layout,
            doc.pageCount};
    {
        QPdfWriter writer(job.pdfPath);
        writer.setTitle(doc.name);
        writer.setResolution(300);
        writer.setPageLayout(doc.layout);
        if (!ui::PrintService::render(writer, doc))
            return false;
    }
    m_jobs.push_back(job);
    return true;
}

QString CapturedPrints::pdfText(const QString& pdfPath)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace testing_support
