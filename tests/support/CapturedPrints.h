#pragma once

#include "platform/ui/PrintService.h"

#include <QPageLayout>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <vector>

namespace testing_support {

// Catches every print job while it lives: each job becomes a PDF file in a
// temporary folder, written as the print service writes it for a printer,
// recorded with its name, copy count and page layout.
// Print dialogs are answered from a script (Print when nothing is queued).
class CapturedPrints : public ui::PrintSink {
public:
    struct Job {
        QString name;
        QString pdfPath;
        int copies = 0;
        bool afterDialog = false;
        QPageLayout layout;
        int pages = 0;
    };

    CapturedPrints();
    ~CapturedPrints() override;

    // The answer to the next print dialog: true = Print, false = Cancel.
    CapturedPrints& answerDialog(bool print);
    int dialogsShown() const { return m_dialogs; }
    // While set, every job fails for that reason, as the print service says
    // it ("no printer is installed."), and nothing is recorded; "" prints again.
    CapturedPrints& refuseJobs(const QString& reason = QStringLiteral("the printer \"Office\" does not accept jobs."))
    {
        m_refusal = reason;
        return *this;
    }

    const std::vector<Job>& jobs() const { return m_jobs; }
    QString folder() const { return m_dir.path(); }
    // The text of a printed PDF (pdftotext -layout), for checking what a job holds.
    static QString pdfText(const QString& pdfPath);

    bool confirmPrintDialog(const ui::PrintDocument& doc) override;
    QString printJob(const ui::PrintDocument& doc, int copies, bool afterDialog) override;

private:
    QTemporaryDir m_dir;
    std::vector<Job> m_jobs;
    std::deque<bool> m_dialogAnswers;
    int m_dialogs = 0;
    QString m_refusal;
    ui::PrintSink* m_previous = nullptr;
};

} // namespace testing_support
