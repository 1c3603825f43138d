#pragma once

#include <QByteArray>
#include <QString>

namespace label {

// Sends label text (ZPL) unchanged to the label printer that `target` names,
// as the configuration writes it:
//   "tcp://host:port"  a raw socket (port 9100 when none is given);
//   "file:/path"       appended to that file;
//   anything else      the name of a CUPS queue, sent as one raw job titled `jobName`.
// A printer that cannot be reached (an empty or unknown name, a refused
// connection, a file that cannot be opened) is reported with "The Printer Name
// you typed wasn't recognized."; a failure while sending is reported too.
// Nothing else changes; the answer says whether the label was sent.
bool sendRaw(const QString& target, const QByteArray& data, const QString& jobName = QStringLiteral("AAAAAA"));

} // namespace label
