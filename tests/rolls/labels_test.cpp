// Roll labels as the label printer receives them: the two layouts read back
// from a file target, piece by piece; any item name read back as typed by a
// reader of the printer's language; nothing for a missing roll; a printer
// that cannot be reached said once per label; one raw job per label on a
// socket printer, and one named after its roll in a print server's queue.
#include "OwnCupsServer.h"
#include "RollsFixture.h"
#include "ZplReader.h"
#include "ledger/Barcodes.h"
#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"
#include "platform/grid/Grid.h"
#include "platform/ui/Workspace.h"
#include "rolls/PrinterMod.h"
#include "rolls/frmRollNavigator.h"
#include "rolls/rules/RollLabels.h"
#include "shell/AppState.h"

#include <QCheckBox>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace rolls;
using namespace Qt::StringLiterals;

namespace {

// Adds rolls whose ID the test chooses, because the ID is what the label prints as its serial.
class LabelsTest : public RollsTest {
protected:
    // A roll with this exact serial number.
    qint64 rollWithId(qint64 id, const QString& item, const QVariant& yards, const Columns& more = {})
    {
        // The printed and received dates differ, so a test can tell which of them a label shows.
        db::ColumnValues row{{u"ID"_s, id},
                             {u"ItemName"_s, item},
                             {u"Yards"_s, yards},
                             {u"POID"_s, 512},
                             {u"PORow"_s, 3},
                             {u"PrintedDate"_s, QDateTime(QDate(2026, 2, 1), QTime(8, 0))},
                             {u"ReceivedDate"_s, QDateTime(QDate(2026, 3, 15), QTime(9, 30))},
                             {u"Received"_s, 1},
                             {u"Shipped"_s, 0},
                             {u"Deleted"_s, 0}};
        // Columns already in the row take the caller's value in place, and the pass after this one
        // appends those it lacks. Each default column thus stays in the row once, as an INSERT
        // needs.
        for (const auto& [column, value] : more)
            for (auto& [c, v] : row)
                if (c == column)
                    v = value;
        for (const auto& [column, value] : more) {
            bool known = false;
            for (const auto& [c, v] : row)
                known = known || c == column;
            if (!known)
                row << qMakePair(column, value);
        }
        db::insertRow(conn(), u"RollSN"_s, row);
        return id;
    }
};

// Compares both labels whole, so a change to any position, size or order of the pieces shows here.
// The later tests look at parts of a label only.
TEST_F(LabelsTest, BothLayoutsPieceByPieceWithoutSeparators)
{
    // A serial has at least eight digits: 1234 prints as "SN00001234" in the bar code and as "SN
    // 00001234" in the readable line.
    rollWithId(1234, u"Apple Linen"_s, 45);
    PrintRollLabel(u"1234"_s);
    PrintRollLabelSmall(u"1234"_s);
    const QStringList sent = labels();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], u"^XA^FO000,010^GB790,590,3,,1^FS^FO010,080^A0N,75,75^FDApple Linen^FS"
                       "^FO000,190^GB790,1,3,,0^FS^FO100,200^A0N,40,40^FDYards^FS^FO090,280^A0N,100,100^FD45^FS"
                       "^FO000,240^GB300,1,3,,0^FS^FO300,190^GB1,210,3,,0^FS^FO330,220^A0N,60,60^FDPO #: 512^FS"
                       "^FO650,220^A0N,60,60^FD3^FS^FO580,340^A0N,40,40^FD03/15/2026^FS^FO000,400^GB790,1,3,,0^FS"
                       "^FO110,420^BY3,3.0,50^B3N,N,130,N,N^FDSN00001234^FS^FO300,565^A0N,30,30^FDSN 00001234^FS^XZ"_s);
    EXPECT_EQ(sent[1], u"^XA^FO200,100^GB400,400,3,,1^FS^FO210,140^A0N,35,35^FDApple Linen^FS"
                       "^FO200,200^GB400,1,3,,0^FS^FO250,210^A0N,20,20^FDYards^FS^FO200,230^GB150,1,3,,0^FS"
                       "^FO350,200^GB1,100,3,,0^FS^FO250,250^A0N,50,50^FD45^FS^FO370,210^A0N,30,30^FDPO #: 512^FS"
                       "^FO540,210^A0N,30,30^FD3^FS^FO470,270^A0N,20,20^FD03/15/2026^FS^FO200,300^GB400,1,3,,0^FS"
                       "^FO230,310^BY2,2.7,50^B3N,N,140,N,N^FDSN00001234^FS^FO350,465^A0N,20,20^FDSN 00001234^FS^XZ"_s);
}

// Each case stores one roll and looks in both layouts only for the pieces it is about, through
// rollLabelText() and without a printer.
TEST_F(LabelsTest, NamesYardsDatesSerialsAndOrdersAsEachLayoutPrintsThem)
{
    const QString twenty = u"ABCDEFGHIJKLMNOPQRST"_s;
    // 20 and 25 characters, 45 in all, so mid(20) in the cases below is exactly the second line.
    const QString fortyFive = twenty + u"UVWXYZ1234567890abcdefghi"_s;
    // An invalid QVariant is stored as NULL; in spite of its name it also empties the order
    // columns.
    const QVariant noDate{};
    struct Case {
        const char* what;
        qint64 id;
        QString name;
        QVariant yards;
        Columns more;
        QStringList large; // pieces the large label holds
        QStringList small; // … and the small one
    };
    // A name on one line stands at y 80 on the large label, and one on two lines at 40 and 120.
    // Yards of two digits start at x 90 there, as in the test above, and longer ones at x 30.
    // 33.335 lies halfway between 33.33 and 33.34 and goes to the even 4. The IDs must differ,
    // since every case inserts its roll into the same table.
    const Case cases[] = {
        {"20 characters: one line", 11, twenty, 45, {},
         {u"^FO010,080^A0N,75,75^FD"_s + twenty + u"^FS"_s}, {u"^FO210,140^A0N,35,35^FD"_s + twenty + u"^FS"_s}},
        {"21 characters: 20 and 1", 12, twenty + u"U"_s, 45, {},
         {u"^FO010,040^A0N,75,75^FD"_s + twenty + u"^FS^FO010,120^A0N,75,75^FDU^FS"_s},
         {u"^FO210,120^A0N,35,35^FD"_s + twenty + u"^FS^FO210,160^A0N,35,35^FDU^FS"_s}},
        {"45 characters: 25 on the second line, none cut", 13, fortyFive, 45, {},
         {u"^FO010,120^A0N,75,75^FD"_s + fortyFive.mid(20) + u"^FS"_s},
         {u"^FO210,160^A0N,35,35^FD"_s + fortyFive.mid(20) + u"^FS"_s}},
        {"45.5 yards moved left", 14, u"A"_s, 45.5, {},
         {u"^FO030,280^A0N,100,100^FD45.5^FS"_s}, {u"^FO210,250^A0N,50,50^FD45.5^FS"_s}},
        {"100 yards", 15, u"A"_s, 100, {}, {u"^FO030,280^A0N,100,100^FD100^FS"_s}, {u"^FO210,250^A0N,50,50^FD100^FS"_s}},
        {"33.3333 yards rounded", 16, u"A"_s, 33.3333, {},
         {u"^FO030,280^A0N,100,100^FD33.33^FS"_s}, {u"^FO210,250^A0N,50,50^FD33.33^FS"_s}},
        {"33.335 yards: half to even", 17, u"A"_s, 33.335, {},
         {u"^FO030,280^A0N,100,100^FD33.34^FS"_s}, {u"^FO210,250^A0N,50,50^FD33.34^FS"_s}},
        {"no received date: the printed date", 18, u"A"_s, 45, {{u"ReceivedDate"_s, noDate}},
         {u"^FO580,340^A0N,40,40^FD02/01/2026^FS"_s}, {u"^FO470,270^A0N,20,20^FD02/01/2026^FS"_s}},
        {"neither date", 19, u"A"_s, 45, {{u"ReceivedDate"_s, noDate}, {u"PrintedDate"_s, noDate}},
         {u"^FO580,340^A0N,40,40^FD^FS"_s}, {u"^FO470,270^A0N,20,20^FD^FS"_s}},
        {"no purchase order", 20, u"A"_s, 45, {{u"POID"_s, noDate}, {u"PORow"_s, noDate}},
         {u"^FDPO #: ^FS^FO650,220^A0N,60,60^FD^FS"_s}, {u"^FDPO #: ^FS^FO540,210^A0N,30,30^FD^FS"_s}},
        {"nine digits, uncut", 123456789, u"A"_s, 45, {},
         {u"^FDSN123456789^FS"_s, u"^FDSN 123456789^FS"_s}, {u"^FDSN123456789^FS"_s, u"^FDSN 123456789^FS"_s}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        rollWithId(k.id, k.name, k.yards, k.more);
        for (const LabelSize size : {LabelSize::Large, LabelSize::Small}) {
            const std::optional<QString> label = rollLabelText(conn(), k.id, size);
            ASSERT_TRUE(label);
            // The pieces of a label follow one another without line breaks, whatever the roll
            // holds.
            EXPECT_FALSE(label->contains(u'\n') || label->contains(u'\r'));
            for (const QString& piece : size == LabelSize::Large ? k.large : k.small)
                EXPECT_TRUE(label->contains(piece)) << qPrintable(piece) << "\n in " << qPrintable(*label);
        }
    }
}

// Where each layout writes the item name: one line, or the first and the second of two.
QList<QPoint> nameOrigins(LabelSize size)
{
    // Index 0 is the single line, 1 and 2 are the first and second of two. A label uses either the
    // one or the other two, so textAt() over all three gives the whole name in both cases.
    return size == LabelSize::Large ? QList<QPoint>{{10, 80}, {10, 40}, {10, 120}} : QList<QPoint>{{210, 140}, {210, 120}, {210, 160}};
}

// The label's fields other than the item name, as a printer reads them.
QStringList otherFields(const ZplLabel& label, LabelSize size)
{
    // Each entry carries its position, as in "100,200 Yards", so a field that moved differs just
    // as one with another text does. The bar code's data is among them.
    QStringList out;
    for (const ZplLabel::Field& f : label.fields)
        if (!nameOrigins(size).contains(f.origin))
            out << u"%1,%2 %3"_s.arg(f.origin.x()).arg(f.origin.y()).arg(f.text);
    return out;
}

// Prints every name through the file printer, reads the labels back with readZpl(), and compares
// all but the name with the labels of a roll that has a plain one. The name has to come back
// unchanged, and nothing in it may act as a command.
TEST_F(LabelsTest, AnyItemNamePrintsAsTypedAndTheRestOfTheLabelAsEver)
{
    const QString thread = u"\U0001F9F5"_s; // beyond the Basic Multilingual Plane: two UTF-16 units
    struct Case {
        QString name;
        QString firstLine; // the first of two lines, else empty
        bool escaped;      // the label declares ^CI28 and writes the name (a line of it at least) under ^FH
    };
    // "_" is special only under ^FH, so "Under_score 100% #1" needs no escape, while "€
    // Cloth_Remnant" is escaped for its "€" and its "_" must then survive as well. "Crème Brûlée
    // Jacquard ^ Łódź €" has 30 characters and breaks after 13, at a word. "Nineteen_characters"
    // and the emoji make 20 characters but 21 UTF-16 units, so counting units would put the emoji
    // on the second line or cut it in half.
    const Case cases[] = {
        {u"Velvet ^Blue~Stripe"_s, {}, true},
        {u"Crème Brûlée"_s, {}, true},
        {u"Łódź Wool"_s, {}, true},
        {u"€ Cloth_Remnant"_s, {}, true},
        {u"Tab\tand ~JA"_s, {}, true},
        {u"Under_score 100% #1"_s, {}, false},
        {u"Crème Brûlée Jacquard ^ Łódź €"_s, u"Crème Brûlée "_s, true},
        {u"Nineteen_characters"_s + thread + u"_Thread"_s, u"Nineteen_characters"_s + thread, true},
    };
    // Roll 40 is the plain one the others are compared with. Its two labels must be printed first,
    // because they are read back as sent[0] and sent[1].
    rollWithId(40, u"A"_s, 45);
    PrintRollLabel(u"40"_s);
    PrintRollLabelSmall(u"40"_s);
    // Case i gets roll 41 + i; the serial expected below relies on it.
    qint64 id = 41;
    for (const Case& k : cases) {
        rollWithId(id, k.name, 45);
        PrintRollLabel(QString::number(id));
        PrintRollLabelSmall(QString::number(id));
        ++id;
    }
    // Read as raw bytes, since labels() would turn them into text before they could be checked.
    QFile file(labelFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray all = file.readAll();
    QList<QByteArray> sent;
    // Each piece keeps its ^XZ, three bytes long, which readZpl() expects at the end.
    for (qsizetype from = 0, end; (end = all.indexOf("^XZ", from)) >= 0; from = end + 3)
        sent << all.mid(from, end + 3 - from);
    // Two labels of the plain roll and two for each case, 18 with the eight cases. The indexes
    // below depend on this count, so the test stops here when it is wrong.
    ASSERT_EQ(sent.size(), 2 + 2 * int(std::size(cases)));
    for (const char b : all)
        ASSERT_LT(quint8(b), 0x80) << "a label holds ASCII only, whatever the printer's character set";

    const QList<ZplLabel> plain{readZpl(sent[0]), readZpl(sent[1])};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE(k.name.toStdString());
        for (const LabelSize size : {LabelSize::Large, LabelSize::Small}) {
            const int s = size == LabelSize::Large ? 0 : 1;
            // After the two plain labels each case has its large and then its small one: case 3's
            // small label is 2 + 6 + 1 = 9.
            const ZplLabel label = readZpl(sent[2 + 2 * int(i) + s]);
            EXPECT_TRUE(label.faults.isEmpty()) << label.faults.join(u"\n"_s).toStdString() << "\n in " << sent[2 + 2 * i + s].constData();
            // The two lines joined must give the name back, so the space at a break may not be
            // lost; it ends the first line.
            EXPECT_EQ(label.textAt(nameOrigins(size)), k.name);
            if (!k.firstLine.isEmpty()) {
                EXPECT_EQ(label.textAt({nameOrigins(size)[1]}), k.firstLine);
            }
            // The plain label's fields with this roll's serial.
            const QString serial = ledger::rollSerialDigits(41 + qint64(i));
            // The serial stands in the bar code and in the readable line, and both are swapped:
            // 00000040 becomes 00000041 for the first case. All other fields must be equal, in the
            // same order.
            EXPECT_EQ(otherFields(label, size), otherFields(plain[s], size).replaceInStrings(ledger::rollSerialDigits(40), serial));
            // ^CI28 is declared only where the name needs it, so a plain name's label does
            // without.
            EXPECT_EQ(label.utf8, k.escaped);
            bool hexName = false;
            for (const ZplLabel::Field& f : label.fields) {
                const bool name = nameOrigins(size).contains(f.origin);
                // Only fields of the name may be under ^FH. One escaped line of two is enough for
                // `hexName`.
                EXPECT_TRUE(name || !f.hex) << f.text.toStdString();
                hexName = hexName || (name && f.hex);
            }
            EXPECT_EQ(hexName, k.escaped);
        }
    }
}

// A long name is split where a reader sees a break: never between a
// letter and its mark or inside a joined emoji, and between words where
// both lines then fit.
TEST(LabelNames, SplitBetweenClustersAndWords)
{
    // With 19 characters before it, the next one as a reader counts is the last on the first line.
    // "e" with its accent is two code points and the family emoji five, yet each must count as one
    // and stay whole.
    const QString nineteen = u"ABCDEFGHIJKLMNOPQRS"_s;
    const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s; // one emoji of five characters
    const struct {
        QString name, first, second;
    } cases[] = {
        {nineteen + u"e\u0301XYZ"_s, nineteen + u"e\u0301"_s, u"XYZ"_s}, // the accent, stored apart, stays on its letter
        {nineteen + family + u"XYZ"_s, nineteen + family, u"XYZ"_s},
        {nineteen + u"e\u0301"_s, {}, {}}, // 20 as a reader counts: one line
        {u"Jacquard Linen Rosse\u0301 Tail"_s, u"Jacquard Linen "_s, u"Rosse\u0301 Tail"_s},
        {u"A Extraordinarilylongfabricname"_s, u"A Extraordinarilylon"_s, u"gfabricname"_s}, // the rest would not fit
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name.toStdString());
        // Filled by hand and given to the overload that takes a roll, so this test needs neither a
        // database nor a printer.
        LabelRoll roll;
        roll.ID = 7;
        roll.ItemName = k.name;
        for (const LabelSize size : {LabelSize::Large, LabelSize::Small}) {
            const ZplLabel label = readZpl(rollLabelText(roll, size).toUtf8());
            EXPECT_TRUE(label.faults.isEmpty()) << label.faults.join(u"\n"_s).toStdString();
            if (k.first.isEmpty()) {
                // No expected first line means that the name fits on one, which has an origin of
                // its own.
                EXPECT_EQ(label.textAt({nameOrigins(size)[0]}), k.name);
                continue;
            }
            EXPECT_EQ(label.textAt({nameOrigins(size)[1]}), k.first);
            EXPECT_EQ(label.textAt({nameOrigins(size)[2]}), k.second);
        }
    }
}

// An ID without a row and text that is no number both end quietly: no label in the file and no
// message.
TEST_F(LabelsTest, AMissingRollSendsNothingAndShowsNothing)
{
    PrintRollLabel(u"999"_s);
    PrintRollLabelSmall(u"not a number"_s);
    EXPECT_TRUE(labels().isEmpty());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(LabelsTest, AnUnreachablePrinterIsSaidOncePerPressNamingPrinterAndRoll)
{
    rollWithId(21, u"A"_s, 10);
    rollWithId(22, u"B"_s, 10);
    // The folder does not exist, so the file cannot be opened for writing.
    shell::AppState.LabelPrinterName = u"file:"_s + labelDir.filePath(u"no/such/folder/labels.zpl"_s);
    auto* f = ui::Workspace::open<frmRollNavigator>().first;
    f->chkHasQty->setChecked(false);
    f->SearchRolls();
    // The heading row and the two rolls; the selection below takes grid rows 1 and 2.
    ASSERT_EQ(f->vsfgItems->rows(), 3);
    dragSelect(f->vsfgItems, 1, 2);
    // The expected text names roll 21, the first of the two selected, and the printer as it is
    // set.
    messages.answerOk(u"The label of roll SN00000021 did not print on the label printer \"%1\": "_s.arg(
        shell::AppState.LabelPrinterName));
    f->btnPrint_Click();
    EXPECT_EQ(messages.pending(), 0);
    // Two rolls were selected, yet one message is all that may appear for the press.
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.contains(u"cannot be written"_s)) << messages.last().text.toStdString();

    // With no printer name at all, the same button gives a different message.
    shell::AppState.LabelPrinterName.clear();
    messages.answerOk(u"No label printer is set"_s);
    f->btnPrint_Click();
    EXPECT_EQ(messages.pending(), 0);
}

TEST_F(LabelsTest, ASocketPrinterGetsOneRawJobPerLabel)
{
    rollWithId(31, u"Crème Voile"_s, 10);
    rollWithId(32, u"Blue"_s, 12);
    QTcpServer printer;
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
    shell::AppState.LabelPrinterName = u"tcp://127.0.0.1:%1"_s.arg(printer.serverPort());
    PrintRollLabel(u"31"_s);
    PrintRollLabelSmall(u"32"_s);
    QList<QByteArray> jobs;
    // A connection may have been taken in while the labels were printed, so pending ones are
    // looked for before waiting. The five seconds keep a job that never comes from hanging the
    // test.
    while (jobs.size() < 2 && (printer.hasPendingConnections() || printer.waitForNewConnection(5000))) {
        QTcpSocket* job = printer.nextPendingConnection();
        QByteArray got;
        // A job can arrive in several pieces, so it is read until its ^XZ or until nothing more
        // comes in time.
        while (!got.endsWith("^XZ") && job->waitForReadyRead(5000))
            got += job->readAll();
        jobs << got;
    }
    ASSERT_EQ(jobs.size(), 2);
    // "è" is the two bytes C3 A8 in UTF-8, each written as an escape of its own.
    EXPECT_TRUE(jobs[0].contains("^FH^FDCr_C3_A8me Voile^FS")) << jobs[0].constData();
    // ^CI28 stands right after ^XA, ahead of any field. The next label, for "Blue", goes without
    // it.
    EXPECT_TRUE(jobs[0].startsWith("^XA^CI28^FO000,010^GB790,590"));
    EXPECT_TRUE(jobs[1].startsWith("^XA^FO200,100^GB400,400"));
    // A second ^XA would mean that two labels shared one connection.
    EXPECT_EQ(jobs[1].count("^XA"), 1);
    EXPECT_TRUE(messages.shown().empty());
}

// A label is a job of its own in the print server's queue, named after its
// roll as documents are named, and the server gets the label's bytes.
TEST_F(LabelsTest, AQueueGetsEachLabelAsAJobNamedAfterItsRoll)
{
    OwnCupsServer server;
    ASSERT_TRUE(server.failure().isEmpty()) << server.failure().toStdString();
    rollWithId(21768, u"Velvet ^Blue~Stripe"_s, 10);
    shell::AppState.LabelPrinterName = u"Office"_s;
    ASSERT_TRUE(PrintRollLabel(u"21768"_s));
    const QList<OwnCupsServer::Job> jobs = server.jobs();
    ASSERT_EQ(jobs.size(), 1);
    // The title carries the serial in its eight-digit form: 21768 becomes SN00021768.
    EXPECT_EQ(jobs[0].title, u"Roll label SN00021768"_s);
    EXPECT_EQ(jobs[0].queue, u"Office"_s);
    // The queue must hold exactly the bytes of the text made for this roll, with nothing added or
    // converted on the way.
    EXPECT_EQ(server.document(jobs[0].id), rollLabelText(conn(), 21768, LabelSize::Large)->toUtf8());
    EXPECT_TRUE(messages.shown().empty());
}

} // namespace
