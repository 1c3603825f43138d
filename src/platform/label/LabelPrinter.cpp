/*
 * Delivers label bytes by a route chosen from the target's prefix: a TCP socket, a file or a print
 * queue. The socket and file routes do their work before returning and answer with an empty string
 * or a readable reason. sendRaw trims the target, picks the route and hands that answer back
 * unchanged.
 */
#include "platform/label/LabelPrinter.h"

#include "platform/ui/PrintQueue.h"

#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace label {

namespace {

constexpr int DefaultRawPort = 9100;
constexpr int ConnectTimeoutMs = 5000;

QString sendTcp(const QString& target, const QByteArray& data)
{
    const QUrl url(target);
    if (!url.isValid() || url.host().isEmpty())
        return u"\"%1\" names no printer (tcp://host:port)."_s.arg(target);
    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(url.port(DefaultRawPort)));
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return u"%1 cannot be reached (%2)."_s.arg(target, socket.errorString());
    qint64 written = 0;
    // write may take only part of the data, so the next call starts after what was accepted; an
    // error leaves written short and so makes ok false.
    while (written < data.size()) {
        const qint64 n = socket.write(data.constData() + written, data.size() - written);
        if (n < 0)
            break;
        written += n;
    }
    // The limit holds for each wait, not for the whole label: a slow printer that keeps taking
    // bytes is not cut off.
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(ConnectTimeoutMs)) {
    }
    const bool ok = written == data.size() && socket.bytesToWrite() == 0;
    const QString error = socket.errorString();
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(ConnectTimeoutMs);
    return ok ? QString() : u"the label could not be sent to %1 (%2)."_s.arg(target, error);
}

QString sendFile(const QString& target, const QByteArray& data)
{
    const QUrl url(target);
    const QString path = url.isLocalFile() ? url.toLocalFile() : target.mid(int(qstrlen("file:")));
    if (path.isEmpty())
        return u"\"%1\" names no file."_s.arg(target);
    QFile file(path);
    // flush is part of the test because QFile buffers: a full disk may show only there.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(data) != data.size() || !file.flush())
        return u"%1 cannot be written (%2)."_s.arg(QDir::toNativeSeparators(path), file.errorString());
    return QString();
}

} // namespace

QString sendRaw(const QString& target, const QByteArray& data, const QString& jobName)
{
    const QString t = target.trimmed();
    if (t.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive))
        return sendTcp(t, data);
    if (t.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return sendFile(t, data);
    return ui::printqueue::submit({.queue = t, .title = jobName, .format = u"application/vnd.cups-raw"_s}, data);
}

} // namespace label
