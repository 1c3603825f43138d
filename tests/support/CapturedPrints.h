#pragma once

#include "platform/ui/PrintService.h"

#include <QPageLayout>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <vector>

namespace testing_support {

// Catches every print job while it lives: each job becomes a PDF file in a
// temporary folder, recorded with its name, copy count and page layout.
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
    // While on, every job fails as a printer that refuses it would (nothing is recorded).
    CapturedPrints& refuseJobs(bool refuse = true)
    {
        m_refuse = refuse;
        return *this;
    }

    const std::vector<Job>& jobs() const { return m_jobs; }
    QString folder() const { return m_dir.path(); }
    // The text of a printed PDF (pdftotext -layout), for checking what a job holds.
    static QString pdfText(const QString& pdfPath);

    bool confirmPrintDialog(const ui::PrintDocument& doc) override;
    bool printJob(const ui::PrintDocument& doc, int copies, bool afterDialog) override;

private:
    QTemporaryDir m_dir;
    std::vector<Job> m_jobs;
    std::deque<bool> m_dialogAnswers;
    int m_dialogs = 0;
    bool m_refuse = false;
    ui::PrintSink* m_previous = nullptr;
};

} // namespace testing_support
