#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace ui::printqueue {

// The print server (CUPS, as libcups finds it: CUPS_SERVER, the client
// configuration, else this computer's) as the program's printing uses it.
// Every job is handed over whole and the server's answer read, so a queue
// that refuses jobs, a printer that does not exist and a server that
// cannot be reached are known and said, never taken for printed.

// The queue documents print on without a dialog: the default destination.
// None, with *failure saying why: "no printer is installed." (no queue, or
// this computer runs no print server), "no default printer is set.", or
// the print server that cannot be reached.
std::optional<QString> defaultQueue(QString* failure);

// One job: a document of `format` (a MIME type; "application/vnd.cups-raw"
// passes it to the printer untouched) named `title` in the queue.
struct Job {
    QString queue;
    QString title;
    QString format;
    int copies = 1;
    QList<QPair<QString, QString>> options; // further job options ("page-ranges", "sides")
};

// Hands the document to the queue and waits for the server's answer.
// Answers why it was not taken ("" when it was): the queue does not exist,
// it does not accept jobs (with the reason its administrator gave), the
// server cannot be reached, or the server refused the job.
QString submit(const Job& job, const QByteArray& document);

} // namespace ui::printqueue
