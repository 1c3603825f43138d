#pragma once

#include <QByteArray>
#include <QString>

namespace label {

// Sends label text (ZPL) unchanged to the label printer that `target` names,
// as the configuration writes it:
//   "tcp://host:port"  a raw socket (port 9100 when none is given);
//   "file:/path"       appended to that file;
//   anything else      the name of a CUPS queue, sent as one raw job titled `jobName`.
// Answers why the label was not sent ("" when it was): a queue that does not
// exist or does not accept jobs, a print server or socket that cannot be
// reached, a file that cannot be written. It shows nothing: the caller
// says what did not print.
QString sendRaw(const QString& target, const QByteArray& data, const QString& jobName);

} // namespace label
