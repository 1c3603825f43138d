#pragma once

#include "platform/ui/PrintService.h"

#include <QString>
#include <QTemporaryDir>

namespace testing_support {

// A CUPS print server of the test's own (tools/cups-test-server.sh in a
// folder of its own) with two queues that keep what they are sent and print
// nothing: "Office", the default, which takes jobs, and "Closed", which
// refuses them ("Out of paper"). It serves root and an ordinary user alike.
// While it lives the program's printing goes to it and no test sink catches
// the jobs. It is stopped and removed with the object, also when it did not
// start; failure() then says why (a program missing names its package).
class OwnCupsServer {
public:
    OwnCupsServer();
    ~OwnCupsServer();
    OwnCupsServer(const OwnCupsServer&) = delete;
    OwnCupsServer& operator=(const OwnCupsServer&) = delete;

    // Empty when it started, else why not.
    const QString& failure() const { return m_failure; }

    // Makes `queue` the default destination.
    void setDefault(const QString& queue);
    // Points the program at a server socket that nothing answers on, and back.
    void goAway();

    struct Job {
        int id = 0;
        QString title;
        QString queue;
        int state = 0; // IPP job-state: 9 completed
    };
    // The jobs the server took, waiting up to `waitMs` for each to finish printing.
    QList<Job> jobs(int waitMs = 20000) const;
    // The text of the document the server was sent for job `id` (pdftotext).
    QString documentText(int id) const;
    // The bytes of that document as they were sent.
    QByteArray document(int id) const;

private:
    QString documentPath(int id) const;
    QString run(const QStringList& arguments) const;

    QTemporaryDir m_dir;
    QString m_socket;
    QString m_failure;
    ui::PrintSink* m_sink = nullptr;
};

} // namespace testing_support
