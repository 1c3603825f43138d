/*
 * Sends one label to a local TCP listener, twice to a file, and to targets that cannot take it,
 * then compares what arrived with what was sent. label::sendRaw answers with a text: empty means
 * the label went out, otherwise it holds the reason. ScriptedMessages records message boxes, so a
 * test can tell a returned reason from one shown on screen.
 */
#include "QtPrinters.h"
#include "ScriptedMessages.h"
#include "platform/label/LabelPrinter.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testing_support::ScriptedMessages;

const QByteArray Zpl = QByteArrayLiteral("^XA^FO50,50^A0N,40,40^FDSN00000123^FS^XZ");
const QString Job = QStringLiteral("Roll label SN00000123");

TEST(LabelPrinter, SendsRawToATcpListener)
{
    ScriptedMessages messages;
    QTcpServer printer;
    // No port is given, so the system picks a free one and serverPort() supplies it for the
    // target.
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
    const QString target = QStringLiteral("tcp://127.0.0.1:%1").arg(printer.serverPort());
    ASSERT_EQ(label::sendRaw(target, Zpl, Job), QString());
    ASSERT_TRUE(printer.waitForNewConnection(5000));
    QTcpSocket* received = printer.nextPendingConnection();
    QByteArray got;
    // TCP may deliver the label in pieces, so reading goes on until its length is reached or five
    // seconds pass without data.
    while (got.size() < Zpl.size() && received->waitForReadyRead(5000))
        got += received->readAll();
    // Picks up bytes beyond the expected length, so that a label sent with extra data fails the
    // comparison.
    got += received->readAll();
    EXPECT_EQ(got, Zpl);
    EXPECT_TRUE(messages.shown().empty());
}

TEST(LabelPrinter, AppendsToAFile)
{
    ScriptedMessages messages;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("labels.zpl"));
    ASSERT_EQ(label::sendRaw(QStringLiteral("file:") + path, Zpl, Job), QString());
    ASSERT_EQ(label::sendRaw(QStringLiteral("file:") + path, Zpl, Job), QString());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Zpl + Zpl);
}

TEST(LabelPrinter, UnreachablePrintersAnswerWhyAndShowNothing)
{
    // A port nobody listens on: take one, then close it.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    QTemporaryDir dir;
    struct Case {
        QString target;
        QString why; // what the answer holds
    };
    const Case cases[] = {
        {QStringLiteral("tcp://127.0.0.1:%1").arg(port), QStringLiteral("cannot be reached")},
        {QStringLiteral("tcp://"), QStringLiteral("names no printer")},
        {QStringLiteral("file:") + dir.filePath(QStringLiteral("no/such/folder/labels.zpl")), QStringLiteral("cannot be written")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        // A new recorder for each target keeps one case's messages out of the next.
        ScriptedMessages messages;
        const QString why = label::sendRaw(c.target, Zpl, Job);
        EXPECT_TRUE(why.contains(c.why)) << why.toStdString();
        EXPECT_TRUE(messages.shown().empty());
    }
}

} // namespace
