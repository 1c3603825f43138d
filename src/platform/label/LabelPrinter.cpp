#include "platform/label/LabelPrinter.h"

#include "platform/ui/Messages.h"

#include <QFile>
#include <QTcpSocket>
#include <QUrl>
#include <cups/cups.h>

namespace label {

namespace {

constexpr int DefaultRawPort = 9100;
constexpr int ConnectTimeoutMs = 5000;

void notReached()
{
    ui::Messages::ok(QStringLiteral("The Printer Name you typed wasn't recognized."));
}

void sendFailed(const QString& target, const QString& why)
{
    ui::Messages::exclamation(QStringLiteral("The label could not be sent to \"%1\": %2").arg(target, why),
                              QStringLiteral("Label Printer"));
}

bool sendTcp(const QString& target, const QByteArray& data)
{
    const QUrl url(target);
    if (!url.isValid() || url.host().isEmpty()) {
        notReached();
        return false;
    }
    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(url.port(DefaultRawPort)));
    if (!socket.waitForConnected(ConnectTimeoutMs)) {
        notReached();
        return false;
    }
    qint64 written = 0;
    while (written < data.size()) {
        const qint64 n = socket.write(data.constData() + written, data.size() - written);
        if (n < 0)
            break;
        written += n;
    }
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(ConnectTimeoutMs)) {
    }
    const bool ok = written == data.size() && socket.bytesToWrite() == 0;
    const QString error = socket.errorString();
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(ConnectTimeoutMs);
    if (!ok) {
        sendFailed(target, error);
        return false;
    }
    return true;
}

bool sendFile(const QString& target, const QByteArray& data)
{
    const QUrl url(target);
    const QString path = url.isLocalFile() ? url.toLocalFile() : target.mid(int(qstrlen("file:")));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        notReached();
        return false;
    }
    if (file.write(data) != data.size() || !file.flush()) {
        sendFailed(target, file.errorString());
        return false;
    }
    return true;
}

bool sendCups(const QString& queue, const QByteArray& data, const QString& jobName)
{
    const QByteArray name = queue.toLocal8Bit();
    cups_dest_t* dest = name.isEmpty() ? nullptr : cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest) {
        notReached();
        return false;
    }
    cupsFreeDests(1, dest);
    const QByteArray title = jobName.toLocal8Bit();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.constData(), 0, nullptr);
    if (job <= 0) {
        sendFailed(queue, QString::fromLocal8Bit(cupsLastErrorString()));
        return false;
    }
    bool ok = cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, title.constData(), CUPS_FORMAT_RAW, 1)
        == HTTP_STATUS_CONTINUE;
    ok = ok && cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(), size_t(data.size())) == HTTP_STATUS_CONTINUE;
    ok = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) == IPP_STATUS_OK && ok;
    if (!ok) {
        sendFailed(queue, QString::fromLocal8Bit(cupsLastErrorString()));
        return false;
    }
    return true;
}

} // namespace

bool sendRaw(const QString& target, const QByteArray& data, const QString& jobName)
{
    const QString t = target.trimmed();
    if (t.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive))
        return sendTcp(t, data);
    if (t.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return sendFile(t, data);
    return sendCups(t, data, jobName);
}

} // namespace label
