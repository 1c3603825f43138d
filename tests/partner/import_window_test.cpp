// "Import Orders From Zurove": the download from a loopback server, the OK
// that may come before it has ended, and what the user is told on the way:
// nothing when the day has no file, the failure once, the file's fault, a
// file imported before.
#include "LoopbackFtpServer.h"
#include "PartnerFixture.h"
#include "partner/frmZuroveDataTxfr.h"
#include "platform/db/Query.h"
#include "platform/transfer/Job.h"
#include "platform/ui/DatePicker.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QRegularExpression>
#include <QStatusBar>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using partner::frmZuroveDataTxfr;

namespace {

// The name carries the fixed clock's day, 15 March 2026; the download is kept under the same name
// in filesFolder().
const QString TodaysFile = u"Zurove_to_vendor_15-Mar-2026.csv"_s;
const QString Downloading = u"The file is downloading. Press Ok to process after file has downloaded."_s;

// A partner order file: one order of `lines` lines (quantity 2, price 3).
QByteArray orderFile(const QString& po, int lines)
{
    QByteArray out = "PO,LINE,C3,C4,C5,DATE,SHIP1,SHIP2,CITY,ST,ZIP,B1,B2,BCITY,BST,BZIP,ITEM,C18,C19,QTY,C21,PRICE\r\n";
    for (int i = 1; i <= lines; ++i)
        out += po.toUtf8() + ',' + QByteArray::number(i) + ",,,,14/03/2026,1 MAIN ST,,TUPELO,MS,38801,,,,,,VELVET,,,2,,3\r\n";
    return out;
}

// Sees each box before the scripted answers do.
class BoxWatch : public ui::MessageHandler {
public:
    // m_previous is declared last and so initialised last: the answers and the callback are in
    // place by the time setHandler makes this object the handler. The destructor puts the earlier
    // handler back.
    BoxWatch(ui::MessageHandler* answers, std::function<void(const ui::ShownBox&)> seen)
        : m_answers(answers), m_seen(std::move(seen)), m_previous(ui::Messages::setHandler(this)) {}
    ~BoxWatch() override { ui::Messages::setHandler(m_previous); }
    ui::Answer show(const ui::ShownBox& box) override
    {
        m_seen(box);
        return m_answers->show(box);
    }

private:
    ui::MessageHandler* m_answers;
    std::function<void(const ui::ShownBox&)> m_seen;
    ui::MessageHandler* m_previous;
};

class ImportWindow : public PartnerTest {
protected:
    int orders() { return scalarInt(u"SELECT COUNT(*) FROM Orders"_s); }
    QString local(const QString& name) const { return QDir(filesFolder()).filePath(name); }
};

TEST_F(ImportWindow, ImportsTheDaysFileOnceItHasDownloadedAndOnlyOnce)
{
    LoopbackFtpServer server;
    REQUIRE_SERVER(server);
    connectTo(server);
    addItem(conn(), u"BLUE VELVET"_s);
    server.put(TodaysFile, orderFile(u"P1"_s, 2));
    frmZuroveDataTxfr* f = open();

    messages.answerOk(Downloading);
    f->btnImportOrders_Click();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().title, u"File Downloading"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::Ok);
    EXPECT_EQ(orders(), 1);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM OrderItems WHERE ItemName = 'BLUE VELVET'"_s), 2);
    EXPECT_EQ(db::scalar(conn(), u"SELECT ImportedBy FROM PartnerImport"_s).toString(), u"clerk"_s);
    EXPECT_EQ(fileBytes(local(TodaysFile)), orderFile(u"P1"_s, 2));
    EXPECT_FALSE(QFile::exists(local(TodaysFile + u".part"_s)));

    // The same file again: refused.
    messages.answerOk(Downloading).answerOk(TodaysFile + u" was imported on 3/15/2026 10:00:00 AM by clerk. Nothing was imported."_s);
    f->btnImportOrders_Click();
    EXPECT_EQ(messages.last().title, u"Already Imported"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
    EXPECT_EQ(orders(), 1);

    // Another file of that name: asked first; No does nothing, Yes imports it.
    server.put(TodaysFile, orderFile(u"P2"_s, 1));
    // P2 changes the content, so the file is not refused as a repeat; only its name is known,
    // which makes it a question. After No nothing is stored, so the same file asks again, and Yes
    // brings orders and PartnerImport rows to 2.
    messages.answerOk(Downloading).answerNo(u"of the same name was imported"_s);
    f->btnImportOrders_Click();
    EXPECT_EQ(messages.last().title, u"Confirmation"_s);
    EXPECT_EQ(orders(), 1);
    messages.answerOk(Downloading).answerYes(u"Its orders may be imported twice. Import it anyway?"_s);
    f->btnImportOrders_Click();
    EXPECT_EQ(orders(), 2);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM PartnerImport"_s), 2);
    EXPECT_EQ(messages.pending(), 0);
}

// A file with empty rows among its orders: every order is imported, and the
// status bar says how many empty rows were skipped.
TEST_F(ImportWindow, TheClerkIsToldHowManyEmptyRowsWereSkipped)
{
    LoopbackFtpServer server;
    REQUIRE_SERVER(server);
    connectTo(server);
    addItem(conn(), u"BLUE VELVET"_s);
    // mid drops the bytes of the heading, so the joined file has just one. The blank line and the
    // row of three commas are the 2 empty rows; 1 line of P1 and 2 of P2 make the 2 orders and 3
    // lines expected.
    server.put(TodaysFile, orderFile(u"P1"_s, 1) + "\r\n,,,\r\n" + orderFile(u"P2"_s, 2).mid(orderFile(u"P2"_s, 0).size()));
    frmZuroveDataTxfr* f = open();
    messages.answerOk(Downloading);
    f->btnImportOrders_Click();
    EXPECT_EQ(orders(), 2);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM OrderItems WHERE ItemName = 'BLUE VELVET'"_s), 3);
    const QString said = workspace.window()->statusBar()->currentMessage();
    EXPECT_TRUE(QRegularExpression(u"^"_s + QRegularExpression::escape(TodaysFile)
                                   + u" imported: 2 orders, 3 lines, 2 empty rows skipped in \\d+\\.\\d s$"_s)
                    .match(said)
                    .hasMatch())
        << said.toStdString();
    EXPECT_EQ(messages.pending(), 0);
}

TEST_F(ImportWindow, ADayWithoutAFileSaysNothingAndAFailedDownloadIsSaidOnce)
{
    LoopbackFtpServer server;
    REQUIRE_SERVER(server);
    connectTo(server);
    server.put(TodaysFile, orderFile(u"P1"_s, 1));
    frmZuroveDataTxfr* f = open();
    // The server holds the file of the 15th only, so the 14th has none to fetch: the downloading
    // box stays the only one.
    f->dtDownloadFileDate->setValue(QDate(2026, 3, 14));
    messages.answerOk(Downloading);
    f->btnImportOrders_Click();
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(orders(), 0);

    // The window stays open: the rewritten partner.conf, now with a wrong password, counts from
    // the next click.
    connectTo(server, u"wrong"_s);
    f->dtDownloadFileDate->setValue(QDate(2026, 3, 15));
    messages.answerOk(Downloading).answerOk(TodaysFile);
    f->btnImportOrders_Click();
    // Waiting here lets a second report of the same failure arrive before the boxes are counted.
    // The 3 are one from the 14th and two from this click: downloading, then the failure.
    finishTransfers();
    ASSERT_EQ(messages.shown().size(), 3u);
    EXPECT_EQ(messages.last().title, u"Partner Transfer"_s);
    EXPECT_EQ(orders(), 0);
    EXPECT_FALSE(QFile::exists(local(TodaysFile)));
}

TEST_F(ImportWindow, AFaultyFileIsNamedByItsLineAndNothingIsStored)
{
    LoopbackFtpServer server;
    REQUIRE_SERVER(server);
    connectTo(server);
    server.put(TodaysFile, orderFile(u"P1"_s, 2) + "P1,3,,,,14/03/2026,,,,,,,,,,,VELVET,,,two,,3\r\n");
    frmZuroveDataTxfr* f = open();
    messages.answerOk(Downloading).answerOk(u"Line 4: the quantity \"two\" is not a number. Nothing was imported."_s);
    f->btnImportOrders_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Order File"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
    EXPECT_EQ(orders(), 0);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM PartnerImport"_s), 0);
}

TEST_F(ImportWindow, AnOkBeforeTheDownloadHasEndedWaitsForIt)
{
    // Throttled, the server pauses about two seconds after 10 kB.
    LoopbackFtpServer server(LoopbackFtpServer::Mode::Plain, 5000);
    REQUIRE_SERVER(server);
    connectTo(server);
    const QByteArray bytes = orderFile(u"P1"_s, 180);
    // 180 rows of 66 to 68 bytes come to about 12 kB, past the 10 kB after which the server
    // pauses; a shorter file could be down before the box is answered.
    ASSERT_GT(bytes.size(), 11000);
    server.put(TodaysFile, bytes);
    frmZuroveDataTxfr* f = open();

    // Both start at the value the test does not want, so the expectations also fail if the box
    // never came up.
    bool running = false, inPlace = true;
    // The lambda runs while the box is up, before its answer is given, and so catches the transfer
    // still going and the file not yet under its final name. The 180 lines counted afterwards show
    // that the import had the whole file.
    BoxWatch watch(&messages, [&](const ui::ShownBox& box) {
        if (box.title == u"File Downloading"_s) {
            running = transfer::anyRunning();
            inPlace = QFile::exists(local(TodaysFile));
        }
    });
    messages.answerOk(Downloading);
    f->btnImportOrders_Click();
    EXPECT_TRUE(running);
    EXPECT_FALSE(inPlace);
    EXPECT_EQ(orders(), 1);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM OrderItems"_s), 180);
    EXPECT_EQ(messages.shown().size(), 1u);
}

} // namespace
