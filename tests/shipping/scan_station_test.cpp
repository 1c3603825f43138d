// The scan station: scans typed by a keyboard-wedge scanner into the scan
// box, what each records or refuses (listed in the window, never in a box),
// a scanner that types twenty labels faster than the window reads them, the
// grid of the order's lines with the yards scanned, two stations scanning
// the same rolls at once, a station scanning the rolls of a shelf while
// a count of that shelf is saved, scans that come while another
// workstation holds the rolls or the database, with a question up, across
// the end of the program that took them (killed, or quitting), and while
// the connection to the server is lost (a COMMIT's answer with it).
#include "DocumentTest.h"
#include "Fixtures.h"
#include "InjectedFailures.h"
#include "LateInput.h"
#include "RunProgram.h"
#include "ServerRelay.h"
#include "ShippingFixture.h"
#include "TestDatabase.h"
#include "TestGuards.h"
#include "Typing.h"
#include "app/AppSchema.h"
#include "app/Wiring.h"
#include "ledger/Barcodes.h"
#include "platform/core/Clock.h"
#include "platform/db/ConnectionSettings.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/grid/Grid.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RefusedScans.h"
#include "platform/ui/Workspace.h"
#include "rolls/rules/RollCount.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"
#include "shipping/frmShipScan.h"
#include "shipping/rules/ScanJournal.h"
#include "shipping/rules/ScanStation.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <iostream>
#include <thread>

using namespace testing_support;
using namespace shipping;
using namespace Qt::StringLiterals;

namespace {

class ScanStationTest : public ShippingTest {
protected:
    void SetUp() override
    {
        // The journal of the scans that wait is the test's own.
        stateHome.emplace("XDG_STATE_HOME", stateFolder.path().toUtf8());
        ShippingTest::SetUp();
        signIn({QString::fromLatin1(perm::InventoryRollSplit)});
        order = addTwoLineOrder();
        other = addTwoLineOrder({{u"OrderNumber"_s, u"PO-8"_s}});
        db::Connection& c = conn();
        const QString vqp = u"VQP - MS"_s;
        onHand = addRoll(c, apple, 40, vqp);
        twillRoll = addRoll(c, twill, 60, vqp);
        notReceived = addRoll(c, apple, 40, vqp, {{u"Received"_s, 0}});
        emptyFlags = addRoll(c, apple, 30, vqp, {{u"Received"_s, QVariant()}, {u"Shipped"_s, QVariant()}});
        shipped = addRoll(c, apple, 40, vqp, {{u"Shipped"_s, 1}});
        deleted = addRoll(c, apple, 40, vqp, {{u"Deleted"_s, 1}});
        // An item the order does not hold, described as line 1's item is.
        const int seconds = addItem(c, u"Apple Linen Seconds"_s, {{u"Description"_s, u"Linen, apple green"_s}});
        byDescription = addRoll(c, seconds, 25, vqp, {{u"Description"_s, u"Linen, apple green"_s}});
        // Neither on the order nor described: line 2's item has no description either.
        const int felt = addItem(c, u"Gray Felt"_s);
        undescribed = addRoll(c, felt, 10, vqp, {{u"Description"_s, u""_s}});
        elsewhere = addRoll(c, apple, 40, vqp);
        addScan(other, 1, int(elsewhere));
        shell::chooseMenuItem(u"mnuShipRollScan"_s);
        f = ui::Workspace::find<frmShipScan>();
        ASSERT_NE(f, nullptr);
    }

    void scan(const QString& text)
    {
        f->txtScan->setText(text);
        f->txtScan_KeyPress(Qt::Key_Return);
        EXPECT_TRUE(f->txtScan->text().isEmpty()) << qPrintable(text);
    }

    // The live scans: "serial order/line".
    QStringList live()
    {
        db::Query q(conn(), u"SELECT SN, OrderID, OrderRow, ScannedBy, Scanner FROM BCScanShipment "
                            "WHERE Deleted = 0 ORDER BY SN"_s);
        q.exec();
        QStringList out;
        while (q.next()) {
            if (q.toInt(u"OrderID"_s) == order) {
                EXPECT_EQ(q.text(u"ScannedBy"_s), shell::AppState.CurrentUserName);
                EXPECT_EQ(q.text(u"Scanner"_s), shell::AppState.CurrentUserName);
            }
            out << u"%1 %2/%3"_s.arg(q.toInt64(u"SN"_s)).arg(q.toInt(u"OrderID"_s)).arg(q.toInt(u"OrderRow"_s));
        }
        return out;
    }

    // The grid as the clerk reads it: "#, open, scanned" per row, each
    // figure found under its heading.
    QStringList grid() const
    {
        const grid::Grid& g = *f->vsfgItems;
        const auto under = [&g](const QString& heading) {
            for (int c = 0; c < g.cols(); ++c)
                if (g.text(0, c) == heading)
                    return c;
            ADD_FAILURE() << "no heading " << heading.toStdString();
            return 0;
        };
        const int number = under(u"#"_s), open = under(u"Open"_s), scanned = under(u"Scanned"_s);
        QStringList out;
        for (int r = 1; r < g.rows(); ++r)
            out << u"%1 %2 %3"_s.arg(g.text(r, number), g.text(r, open), g.text(r, scanned));
        return out;
    }

    // The refusals listed in the window, the latest first: "scan: reason".
    QStringList refused() const
    {
        const QTreeWidget& list = *f->refusedScans->lstRefused;
        QStringList out;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            out << list.topLevelItem(i)->text(ui::RefusedScans::Scan) + u": "_s
                       + list.topLevelItem(i)->text(ui::RefusedScans::Reason);
        return out;
    }

    QTemporaryDir stateFolder;
    std::optional<ScopedEnv> stateHome;
    int order = 0, other = 0;
    qint64 onHand = 0, twillRoll = 0, notReceived = 0, emptyFlags = 0, shipped = 0, deleted = 0, byDescription = 0,
           undescribed = 0, elsewhere = 0;
    frmShipScan* f = nullptr;
};

TEST_F(ScanStationTest, EachScanRecordsRemovesOrRefusesARollOfTheOrderShown)
{
    // Nothing shown until an order is scanned.
    EXPECT_TRUE(f->txtOrderID->text().isEmpty());
    EXPECT_TRUE(f->txtOrderID->isReadOnly());
    EXPECT_EQ(f->vsfgItems->rows(), 0);
    scan(ledger::rollSerialText(onHand));
    EXPECT_EQ(refused(), QStringList{ledger::rollSerialText(onHand) + u": The SKU Cannot be found on this Order."_s});

    scan(u"pt%1"_s.arg(order));
    EXPECT_EQ(f->txtOrderID->text(), QString::number(order));
    EXPECT_EQ(grid(), (QStringList{u"1 100 0"_s, u"2 50 0"_s}));

    const auto sn = [](qint64 id) { return ledger::rollSerialText(id); };
    const QString o = QString::number(order);
    struct Step {
        QString text;
        QString message; // empty: none
        QStringList live;
    };
    const QString mine = u"%1/1"_s.arg(o);
    const QString theirs = u"%1 %2/1"_s.arg(elsewhere).arg(other);
    const Step steps[] = {
        {sn(onHand), {}, {u"%1 %2"_s.arg(onHand).arg(mine), theirs}},
        {sn(onHand).toLower(), {}, {theirs}}, // scanned again: taken off
        {u"Sn"_s + sn(onHand).mid(2), {}, {u"%1 %2"_s.arg(onHand).arg(mine), theirs}},
        {sn(twillRoll), {}, {u"%1 %2"_s.arg(onHand).arg(mine), u"%1 %2/2"_s.arg(twillRoll).arg(o), theirs}},
        {sn(notReceived), u"This Roll has not been received."_s, {}},
        {sn(shipped), u"This Roll has already been shipped."_s, {}},
        {sn(deleted), u"This Roll has been deleted."_s, {}},
        {u"SN99999999"_s, u"This Roll is invalid."_s, {}},
        {u"SNabc"_s, u"This Roll is invalid."_s, {}},
        {sn(elsewhere), u"This Roll has already been scanned to another order: %1"_s.arg(other), {}},
        {sn(undescribed), u"The SKU Cannot be found on this Order."_s, {}},
        // Its own item only, the refusal naming both items.
        {sn(byDescription), sn(byDescription) + u" is Apple Linen Seconds; this order has Apple Linen"_s, {}},
        {sn(emptyFlags), {}, {}}, // a flag left empty passes
        {u"PTabc"_s, {}, {}},
        {u"1043"_s, {}, {}},
        {QString(), {}, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text.toStdString());
        const QStringList before = live();
        const QStringList listed = refused();
        scan(s.text);
        if (s.message.isEmpty()) {
            EXPECT_EQ(refused(), listed);
        } else {
            // Listed on top, shown prominent at the time it was refused; a
            // refusal records nothing.
            EXPECT_EQ(refused(), QStringList{s.text + u": "_s + s.message} + listed);
            EXPECT_EQ(f->refusedScans->lblLastRefused->text(), u"10:00:00 AM  %1: %2"_s.arg(s.text, s.message));
            EXPECT_EQ(f->refusedScans->lstRefused->topLevelItem(0)->text(ui::RefusedScans::Time), u"10:00:00 AM"_s);
            EXPECT_EQ(live(), before);
        }
        if (!s.live.isEmpty()) {
            EXPECT_EQ(live(), s.live);
        }
        EXPECT_EQ(f->txtOrderID->text(), o);
    }
    // Each line once, with the rolls of its own item (40 and 30).
    EXPECT_EQ(grid(), (QStringList{u"1 100 70"_s, u"2 50 60"_s}));
    EXPECT_TRUE(messages.shown().empty()) << "a refusal never takes the keyboard";
}

// A keyboard-wedge scanner: every key of every label, each label ended by
// Enter, posted at once, as fast as the scanner types them. The event loop
// hands each key, when it comes to it, to the window that has the focus
// then, through the window system: keys that come while a question is up
// go to the question.
class Scanner : public QObject {
public:
    void type(const QStringList& labels)
    {
        for (const QString& label : labels) {
            for (const QChar ch : label)
                post(ch);
            post(u'\r');
        }
    }
    // Keys not handed to a control yet.
    int pending() const { return m_pending; }
    // The controls the keys went to, in order, each once in a row.
    const QStringList& typedInto() const { return m_into; }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != keyType())
            return QObject::event(e);
        --m_pending;
        QWindow* window = QGuiApplication::focusWindow();
        const QWidget* focus = QApplication::focusWidget();
        const QString into = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) ? u"(question)"_s
                             : focus                                                   ? focus->objectName()
                                                                                       : u"(nothing)"_s;
        if (m_into.isEmpty() || m_into.last() != into)
            m_into << into;
        if (window) {
            const QChar ch = static_cast<Key*>(e)->ch;
            if (ch == u'\r')
                QTest::keyClick(window, Qt::Key_Return);
            else
                QTest::keyClick(window, ch.toLatin1());
        }
        return true;
    }

private:
    static QEvent::Type keyType()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    struct Key : QEvent {
        explicit Key(QChar c) : QEvent(keyType()), ch(c) {}
        QChar ch;
    };
    void post(QChar ch)
    {
        ++m_pending;
        QCoreApplication::postEvent(this, new Key(ch));
    }

    int m_pending = 0;
    QStringList m_into;
};

// Twenty rolls scanned faster than the window reads them, four of them
// refused on the way: the sixteen others are recorded, the four are listed
// with their reasons, no scan is lost and the scan box has the keyboard
// throughout.
TEST_F(ScanStationTest, TwentyQuickScansAreEachRecordedOrListedAsRefused)
{
    scan(u"PT%1"_s.arg(order));
    QList<qint64> good;
    for (int i = 0; i < 16; ++i)
        good << addRoll(conn(), i % 2 ? twill : apple, 20 + i, u"VQP - MS"_s);
    const auto sn = [](qint64 id) { return ledger::rollSerialText(id); };
    QStringList labels;
    for (qint64 roll : good)
        labels << sn(roll);
    const QStringList refusedLabels = {sn(notReceived), sn(shipped), sn(deleted), sn(elsewhere)};
    labels.insert(2, refusedLabels[0]);
    labels.insert(7, refusedLabels[1]);
    labels.insert(8, refusedLabels[2]);
    labels.insert(19, refusedLabels[3]);
    ASSERT_EQ(labels.size(), 20);

    QApplication::setActiveWindow(f->window());
    f->txtScan->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), f->txtScan);
    Scanner scanner;
    scanner.type(labels);
    while (scanner.pending() > 0)
        QCoreApplication::processEvents();

    QStringList recorded;
    db::Query q(conn(), u"SELECT SN FROM BCScanShipment WHERE OrderID = ? AND Deleted = 0 ORDER BY SN"_s);
    q.exec({order});
    while (q.next())
        recorded << sn(q.toInt64(u"SN"_s));
    QStringList expected;
    for (qint64 roll : good)
        expected << sn(roll);
    EXPECT_EQ(recorded, expected);
    EXPECT_EQ(refused(), (QStringList{refusedLabels[3] + u": This Roll has already been scanned to another order: "_s
                                          + QString::number(other),
                                      refusedLabels[2] + u": This Roll has been deleted."_s,
                                      refusedLabels[1] + u": This Roll has already been shipped."_s,
                                      refusedLabels[0] + u": This Roll has not been received."_s}));
    EXPECT_TRUE(messages.shown().empty()) << "a refusal took the keyboard: " << messages.last().text.toStdString();
    EXPECT_EQ(scanner.typedInto(), QStringList{u"txtScan"_s}) << "keys went elsewhere than the scan box";
    EXPECT_EQ(QApplication::focusWidget(), f->txtScan);
    EXPECT_TRUE(f->txtScan->text().isEmpty());
}

// ---------------------------------------------------------------------------
// Scans that come while another workstation holds the rolls (a long save,
// a rebuild): none is lost, none waits in a box, and each is recorded as of
// when it was scanned, in the order scanned, once the database answers.

// What the tests of scans that wait read and do.
class ScanWaitsTest : public ScanStationTest {
protected:
    // The scans the window shows as waiting: "time scan", the next first.
    QStringList waiting() const
    {
        QStringList out;
        for (int i = 0; i < f->lstWaiting->topLevelItemCount(); ++i)
            out << f->lstWaiting->topLevelItem(i)->text(frmShipScan::WaitingTime) + u' '
                       + f->lstWaiting->topLevelItem(i)->text(frmShipScan::WaitingScan);
        return out;
    }
    // Lets the event loop run until nothing waits, for at most `ms`.
    bool settle(int ms)
    {
        const QDeadlineTimer deadline(ms);
        while (f->lstWaiting->topLevelItemCount() > 0 && !deadline.hasExpired())
            QTest::qWait(20);
        return f->lstWaiting->topLevelItemCount() == 0;
    }
    // Lets the event loop run until the window closed, for at most `ms`.
    bool closes(int ms)
    {
        const QPointer<frmShipScan> window = f;
        const QDeadlineTimer deadline(ms);
        while (window && !window->isUnloaded() && !deadline.hasExpired())
            QTest::qWait(20);
        return !window || window->isUnloaded();
    }
    // The Ship Scan window opened again, as the menu opens it.
    void openAgain()
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell::chooseMenuItem(u"mnuShipRollScan"_s);
        f = ui::Workspace::find<frmShipScan>();
        ASSERT_NE(f, nullptr);
    }
    // The journal of the scans that wait on this database, as a station keeps it.
    QString journalPath() { return ScanJournal::forDatabase(conn().settings())->path(); }
    // The live scans of the test's rolls: "label order time", the time it
    // was recorded as.
    QStringList recorded()
    {
        db::Query q(conn(), u"SELECT SN, OrderID, ScannedDate FROM BCScanShipment WHERE Deleted = 0 AND SN <> ? "
                            "ORDER BY SN"_s);
        q.exec({elsewhere});
        QStringList out;
        while (q.next())
            out << u"%1 %2 %3"_s.arg(ledger::rollSerialText(q.toInt64(u"SN"_s))).arg(q.toInt(u"OrderID"_s))
                       .arg(q.dateTime(u"ScannedDate"_s).toString(u"HH:mm:ss"_s));
        return out;
    }
    // The labels of new rolls of the order's two items.
    QStringList newRolls(int count)
    {
        QStringList labels;
        for (int i = 0; i < count; ++i)
            labels << ledger::rollSerialText(addRoll(conn(), i % 2 ? twill : apple, 10, u"VQP - MS"_s));
        return labels;
    }
    // The labels typed by the scanner into the scan box one after another, a
    // few milliseconds apart, the clock at 10:00 and the label's second.
    void typeAtScannerSpeed(Scanner& scanner, const QList<std::pair<int, QString>>& labels)
    {
        for (const auto& [second, label] : labels) {
            core::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0, second)));
            scanner.type({label});
            while (scanner.pending() > 0)
                QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    }
};

class ScanWhileBusyTest : public OnTwoWorkstations<ScanWaitsTest> {
protected:
    // The other workstation's save under way, holding every roll: on SQLite
    // the write lock, on PostgreSQL the roll rows.
    void holdRolls()
    {
        otherWorkstation().begin();
        db::exec(otherWorkstation(), u"UPDATE RollSN SET Yards = Yards"_s);
    }
    void releaseRolls() { otherWorkstation().rollback(); }
    // Another workstation holding the whole database, reads too where the
    // engine can: SQLite's exclusive lock; PostgreSQL's on the scans and
    // the rolls.
    void holdDatabase()
    {
        db::Connection& c = otherWorkstation();
        if (onPostgres()) {
            c.execDirect(u"BEGIN"_s);
            c.execDirect(u"LOCK TABLE BCScanShipment, RollSN IN ACCESS EXCLUSIVE MODE"_s);
        } else {
            c.execDirect(u"BEGIN EXCLUSIVE"_s);
        }
    }
    // Its work done (what it wrote meanwhile stays).
    void releaseDatabase() { otherWorkstation().execDirect(u"COMMIT"_s); }
};

// Another workstation holds the rolls for 20 s, longer than any save waits:
// six labels scanned meanwhile (five rolls, and between them another
// order's label) and three after it wait in the window in the order they
// came and are all recorded, each as of when it was scanned and for the
// order shown when it was scanned; no box opens and every key goes to the
// scan box.
TEST_F(ScanWhileBusyTest, EightScansAroundATwentySecondHoldAreAllRecordedInOrder)
{
    scan(u"PT%1"_s.arg(order));
    const QStringList rolls = newRolls(8);
    QApplication::setActiveWindow(f->window());
    f->txtScan->setFocus();
    Scanner scanner;

    holdRolls();
    QElapsedTimer held;
    held.start();
    const QString otherOrder = u"PT%1"_s.arg(other);
    typeAtScannerSpeed(scanner, {{1, rolls[0]}, {2, rolls[1]}, {3, rolls[2]}, {4, otherOrder}, {5, rolls[3]},
                                 {6, rolls[4]}});
    EXPECT_LT(held.elapsed(), db::Connection::DefaultBusyTimeout) << "the scan box waited as long as a save waits";
    const QStringList shown = {u"10:00:01 AM "_s + rolls[0], u"10:00:02 AM "_s + rolls[1],
                               u"10:00:03 AM "_s + rolls[2], u"10:00:04 AM "_s + otherOrder,
                               u"10:00:05 AM "_s + rolls[3], u"10:00:06 AM "_s + rolls[4]};
    EXPECT_EQ(waiting(), shown);
    EXPECT_TRUE(f->waitingScans->isVisibleTo(f));
    EXPECT_TRUE(f->lblWaiting->text().startsWith(u"6 scans waiting"_s)) << f->lblWaiting->text().toStdString();
    EXPECT_EQ(f->txtOrderID->text(), QString::number(order)) << "the other order's label went first";
    while (held.elapsed() < 20000)
        QTest::qWait(50);
    EXPECT_EQ(waiting(), shown) << "a scan went before the database answered";
    EXPECT_TRUE(recorded().isEmpty());
    releaseRolls();

    typeAtScannerSpeed(scanner, {{30, rolls[5]}, {31, rolls[6]}, {32, rolls[7]}});
    ASSERT_TRUE(settle(10000)) << waiting().join(u", "_s).toStdString();
    const QString mine = QString::number(order), theirs = QString::number(other);
    EXPECT_EQ(recorded(), (QStringList{rolls[0] + u' ' + mine + u" 10:00:01"_s, rolls[1] + u' ' + mine + u" 10:00:02"_s,
                                       rolls[2] + u' ' + mine + u" 10:00:03"_s,
                                       rolls[3] + u' ' + theirs + u" 10:00:05"_s,
                                       rolls[4] + u' ' + theirs + u" 10:00:06"_s,
                                       rolls[5] + u' ' + theirs + u" 10:00:30"_s,
                                       rolls[6] + u' ' + theirs + u" 10:00:31"_s,
                                       rolls[7] + u' ' + theirs + u" 10:00:32"_s}));
    EXPECT_TRUE(refused().isEmpty()) << refused().join(u", "_s).toStdString();
    EXPECT_TRUE(messages.shown().empty()) << "a box took the keyboard: " << messages.last().text.toStdString();
    EXPECT_EQ(scanner.typedInto(), QStringList{u"txtScan"_s}) << "keys went elsewhere than the scan box";
    EXPECT_EQ(QApplication::focusWidget(), f->txtScan);
    EXPECT_FALSE(f->waitingScans->isVisibleTo(f));
    EXPECT_EQ(f->txtOrderID->text(), theirs);
    // The other order's lines: 40 yd scanned for it before, and the rolls since.
    EXPECT_EQ(grid(), (QStringList{u"1 100 60"_s, u"2 50 30"_s}));
    EXPECT_TRUE(figureCheck().unchanged());
}

// Scans that waited and then cannot be recorded are listed with their
// reasons, as any refusal is, and those after them go on.
TEST_F(ScanWhileBusyTest, AWaitingScanThatCannotBeRecordedIsListedWithItsReason)
{
    scan(u"PT%1"_s.arg(order));
    const QStringList labels = newRolls(1);
    holdRolls();
    for (const QString& label : {ledger::rollSerialText(shipped), labels[0], ledger::rollSerialText(onHand)})
        scan(label);
    EXPECT_EQ(waiting().size(), 3);
    releaseRolls();
    {
        // The scans the database refuses: the first waiting is refused by
        // its rules, the others by the database.
        const FailingTable failing(conn(), u"BCScanShipment"_s, u"INSERT"_s);
        f->tmrWaiting_Timer();
    }
    EXPECT_TRUE(waiting().isEmpty());
    const QStringList listed = refused();
    ASSERT_EQ(listed.size(), 3) << listed.join(u", "_s).toStdString();
    EXPECT_EQ(listed[2], ledger::rollSerialText(shipped) + u": This Roll has already been shipped."_s);
    EXPECT_TRUE(listed[1].startsWith(labels[0] + u": "_s) && listed[1].contains(u"injected failure"_s))
        << listed[1].toStdString();
    EXPECT_TRUE(listed[0].startsWith(ledger::rollSerialText(onHand) + u": "_s)
                && listed[0].contains(u"injected failure"_s))
        << listed[0].toStdString();
    EXPECT_TRUE(recorded().isEmpty());
    EXPECT_TRUE(messages.shown().empty()) << messages.last().text.toStdString();
    // Each try waited only briefly; the session waits as a save waits again.
    EXPECT_EQ(db::scalar(conn(), onPostgres() ? u"SELECT current_setting('lock_timeout')"_s : u"PRAGMA busy_timeout"_s)
                  .toString(),
              onPostgres() ? u"15s"_s : u"15000"_s);
    // The station goes on.
    scan(labels[0]);
    EXPECT_EQ(recorded(), QStringList{labels[0] + u' ' + QString::number(order) + u" 10:00:00"_s});
    EXPECT_TRUE(figureCheck().unchanged());
}

// Closing the window while scans wait asks first, the scan box named as
// where the scanner's typing goes: Cancel keeps them waiting; Save keeps
// the window open, taking labels, until the database took them (then it
// closes), or until a save's busy time-out passed (then it says they still
// wait); Discard lets them go, and nothing records them after, not even
// the next Ship Scan.
TEST_F(ScanWhileBusyTest, ClosingWithScansWaitingAsksFirst)
{
    const QString question = u"Save the scans waiting for the database?"_s;
    conn().setBusyTimeout(300);
    scan(u"PT%1"_s.arg(order));
    const QStringList labels = newRolls(4);
    holdRolls();
    scan(labels[0]);
    scan(labels[1]);
    ASSERT_EQ(waiting().size(), 2);

    messages.answerCancel(question);
    f->unload();
    EXPECT_FALSE(f->isUnloaded());
    EXPECT_EQ(messages.last().scanBox, f->txtScan);
    messages.answerSave(question);
    f->unload();
    EXPECT_FALSE(f->isUnloaded()) << "the scans the database did not take went with the window";
    EXPECT_TRUE(f->lblWaiting->text().endsWith(u"The window closes once they are recorded."_s))
        << f->lblWaiting->text().toStdString();
    scan(labels[2]);
    EXPECT_EQ(waiting().size(), 3) << "the window took no label after Save";
    QTest::qWait(300 + 2 * db::BusyRetryEveryMs);
    EXPECT_FALSE(f->isUnloaded());
    EXPECT_TRUE(f->lblWaiting->text().startsWith(
        u"3 scans still waiting: the database is busy (another workstation is saving)."_s))
        << f->lblWaiting->text().toStdString();
    EXPECT_TRUE(recorded().isEmpty());
    releaseRolls();
    ASSERT_TRUE(settle(5000));
    EXPECT_FALSE(f->isUnloaded()) << "past the busy time-out the window stays, whatever comes after";
    const QString mine = u" %1 10:00:00"_s.arg(order);
    EXPECT_EQ(recorded(), (QStringList{labels[0] + mine, labels[1] + mine, labels[2] + mine}));

    // Save once more while they wait: the window closes once they are recorded.
    holdRolls();
    scan(labels[3]);
    messages.answerSave(question);
    f->unload();
    EXPECT_FALSE(f->isUnloaded());
    releaseRolls();
    EXPECT_TRUE(closes(5000));
    EXPECT_EQ(recorded().size(), 4);
    EXPECT_EQ(messages.shown().size(), 3u) << messages.last().text.toStdString();

    // Discard: the window closes and the scan is never recorded.
    openAgain();
    scan(u"PT%1"_s.arg(order));
    holdRolls();
    scan(ledger::rollSerialText(onHand));
    ASSERT_EQ(waiting().size(), 1);
    const QPointer<frmShipScan> closing = f;
    messages.answerDiscard(question);
    f->unload();
    EXPECT_TRUE(!closing || closing->isUnloaded());
    releaseRolls();
    QTest::qWait(3 * db::BusyRetryEveryMs);
    openAgain();
    EXPECT_TRUE(waiting().isEmpty());
    QTest::qWait(3 * db::BusyRetryEveryMs);
    EXPECT_EQ(recorded().size(), 4);
    EXPECT_FALSE(QFileInfo::exists(journalPath()));
    EXPECT_TRUE(figureCheck().unchanged());
}

// The question asked as the window closes comes up while the scanner types
// on: no label answers it (no default button; Enter and every key that
// types go on into the scan box), the labels typed while it is up wait
// with the others, each as of when it was typed, and only the clerk's
// click answers. Save leaves the window taking labels until the database
// took them all; then it closes.
TEST_F(ScanWhileBusyTest, AQuestionUpWhileLabelsKeepComingIsAnsweredByNoLabel)
{
    scan(u"PT%1"_s.arg(order));
    const QStringList rolls = newRolls(6);
    QApplication::setActiveWindow(f->window());
    f->txtScan->setFocus();
    Scanner scanner;
    holdDatabase();
    typeAtScannerSpeed(scanner, {{1, rolls[0]}, {2, rolls[1]}});
    ASSERT_EQ(waiting().size(), 2);

    ui::MessageHandler* scripted = ui::Messages::setHandler(nullptr);
    const auto restore = qScopeGuard([scripted] { ui::Messages::setHandler(scripted); });
    QPointer<QMessageBox> question;
    QString asked;
    bool hasDefault = true, buttonTakesFocus = true, upAfterLabels = false;
    QStringList waitingWhileUp;
    QTimer clerk;
    QObject::connect(&clerk, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (question || !box || !box->windowHandle() || !box->windowHandle()->isExposed())
            return;
        clerk.stop();
        question = box;
        asked = box->text();
        hasDefault = box->defaultButton() != nullptr;
        buttonTakesFocus = false;
        for (const QAbstractButton* b : box->buttons())
            buttonTakesFocus = buttonTakesFocus || b->focusPolicy() != Qt::NoFocus;
        typeAtScannerSpeed(scanner, {{3, rolls[2]}, {4, rolls[3]}, {5, rolls[4]}});
        upAfterLabels = question && question->isVisible();
        waitingWhileUp = waiting();
        if (question)
            sendClick(question->button(QMessageBox::Save), windowSystemNow(question->windowHandle()));
    });
    clerk.start(10);
    // The clerk presses Escape.
    QElapsedTimer asking;
    asking.start();
    QTest::keyClick(f->window()->windowHandle(), Qt::Key_Escape);
    clerk.stop();
    EXPECT_LT(asking.elapsed(), db::Connection::DefaultBusyTimeout) << "the window stood still as long as a save waits";

    EXPECT_EQ(asked, u"Save the scans waiting for the database?"_s);
    EXPECT_FALSE(hasDefault) << "Enter would press a button";
    EXPECT_FALSE(buttonTakesFocus) << "Enter or Space would press the button with the focus";
    EXPECT_TRUE(upAfterLabels) << "a label answered the question";
    const QStringList five = {u"10:00:01 AM "_s + rolls[0], u"10:00:02 AM "_s + rolls[1], u"10:00:03 AM "_s + rolls[2],
                              u"10:00:04 AM "_s + rolls[3], u"10:00:05 AM "_s + rolls[4]};
    EXPECT_EQ(waitingWhileUp, five);
    ASSERT_TRUE(question.isNull() || !question->isVisible()) << "the click did not answer";
    ASSERT_FALSE(f->isUnloaded()) << "the window went before the database took its scans";
    EXPECT_EQ(waiting(), five);

    // The window goes on taking labels while it waits to close: the
    // keyboard back in the scan box, once the window manager gave it back
    // to the window under the question (the offscreen platform has none).
    f->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
    EXPECT_EQ(QApplication::focusWidget(), f->txtScan);
    typeAtScannerSpeed(scanner, {{6, rolls[5]}});
    EXPECT_EQ(waiting().size(), 6);
    releaseDatabase();
    ASSERT_TRUE(closes(10000)) << waiting().join(u", "_s).toStdString();
    const QString mine = u" %1 10:00:0"_s.arg(order);
    QStringList expected;
    for (int i = 0; i < 6; ++i)
        expected << rolls[i] + mine + QString::number(i + 1);
    EXPECT_EQ(recorded(), expected);
    EXPECT_EQ(scanner.typedInto(), (QStringList{u"txtScan"_s, u"(question)"_s, u"txtScan"_s}));
    EXPECT_TRUE(figureCheck().unchanged());
}

// Asked before the user logs off or the program ends, Save leaves the
// scans to the journal, and the program goes on without asking again: the
// window left open (after Log Off) records them once the database answers;
// after the program ended, the next Ship Scan does, each as of when it was
// typed.
TEST_F(ScanWhileBusyTest, SaveBeforeTheProgramEndsLeavesTheScansToTheNextShipScan)
{
    const QString question = u"Save the scans waiting for the database?"_s;
    scan(u"PT%1"_s.arg(order));
    const QStringList rolls = newRolls(3);
    holdDatabase();
    core::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0, 1)));
    scan(rolls[0]);

    // Log Off.
    messages.answerSave(question);
    EXPECT_TRUE(ui::Workspace::settleChangedWork());
    EXPECT_EQ(messages.last().scanBox, f->txtScan);
    ASSERT_FALSE(f->isUnloaded());
    EXPECT_FALSE(f->heldWork().changed()) << "the journal holds them";
    releaseDatabase();
    ASSERT_TRUE(settle(5000));
    EXPECT_EQ(recorded(), QStringList{rolls[0] + u" %1 10:00:01"_s.arg(order)});

    // The program ends.
    holdDatabase();
    core::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0, 2)));
    scan(rolls[1]);
    core::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0, 3)));
    scan(rolls[2]);
    messages.answerSave(question);
    EXPECT_TRUE(ui::Workspace::settleChangedWork());
    ui::Workspace::closeAll();
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_EQ(messages.shown().size(), 2u) << "asked again as the window closed";

    core::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(11, 0)));
    openAgain();
    EXPECT_EQ(waiting(), (QStringList{u"10:00:02 AM "_s + rolls[1], u"10:00:03 AM "_s + rolls[2]}));
    EXPECT_TRUE(f->lblLeftOver->isVisibleTo(f));
    EXPECT_EQ(f->txtOrderID->text(), QString::number(order));
    releaseDatabase();
    ASSERT_TRUE(settle(5000));
    EXPECT_EQ(recorded(), (QStringList{rolls[0] + u" %1 10:00:01"_s.arg(order), rolls[1] + u" %1 10:00:02"_s.arg(order),
                                       rolls[2] + u" %1 10:00:03"_s.arg(order)}));
    EXPECT_FALSE(QFileInfo::exists(journalPath()));
    EXPECT_TRUE(figureCheck().unchanged());
}

// Labels a program left in its journal, some worked up to their commit
// before it ended, the last record cut short by the end: each is recorded
// once. A label whose scan was committed stays recorded, once (worked again
// as if scanned now it would take the roll off); a label that took its roll
// off keeps it off; one whose commit was not made, or that was never
// tried, is recorded as of when it was typed.
TEST_F(ScanWhileBusyTest, ALabelWorkedUpToItsCommitBeforeTheEndIsNotRecordedTwice)
{
    f->unload();
    ASSERT_TRUE(f->isUnloaded());
    const QStringList rolls = newRolls(4);
    const auto serial = [](const QString& label) { return ledger::readScan(label).id; };
    const auto at = [](int second) { return QDateTime(QDate(2026, 3, 15), QTime(10, 0, second)); };
    const QString clerk = shell::AppState.CurrentUserName;
    const QList<ScanLine> lines = loadScanLines(conn(), order);
    std::optional<ScanJournal> journal = ScanJournal::forDatabase(conn().settings());
    ASSERT_TRUE(journal);
    // Worked and committed; the program ended before it learnt of the commit.
    const auto workedToTheEnd = [&](const QString& label, int second) {
        const qint64 id = journal->add(label, at(second), clerk, order);
        scanRoll(conn(), order, lines, serial(label), clerk, at(second),
                 [&](const RollScan& wrote) { journal->noteWrite(id, {wrote.result, order, wrote.line}); });
    };
    workedToTheEnd(rolls[0], 1);
    scanRoll(conn(), order, lines, serial(rolls[1]), clerk, at(1)); // recorded before
    workedToTheEnd(rolls[1], 2);                                    // and taken off
    ASSERT_FALSE(db::exists(conn(), u"SELECT 1 FROM BCScanShipment WHERE SN = ?"_s, {serial(rolls[1])}));
    // Noted, the commit not made.
    const qint64 notMade = journal->add(rolls[2], at(3), clerk, order);
    journal->noteWrite(notMade, {RollScan::Result::Recorded, order, 1});
    // Never tried.
    journal->add(rolls[3], at(4), clerk, order);
    {
        QFile cut(journal->path());
        ASSERT_TRUE(cut.open(QIODevice::Append));
        cut.write(R"({"scan":99,"at":"2026-03-15T10:00:05.000","by":"cl)");
    }

    openAgain();
    EXPECT_EQ(waiting(), (QStringList{u"10:00:01 AM "_s + rolls[0], u"10:00:02 AM "_s + rolls[1],
                                      u"10:00:03 AM "_s + rolls[2], u"10:00:04 AM "_s + rolls[3]}));
    EXPECT_EQ(f->lblLeftOver->text(), u"The first 4 scans listed were scanned before the program ended; each is "
                                      "checked again as it is recorded."_s);
    ASSERT_TRUE(settle(5000));
    const QString mine = u" %1 10:00:0"_s.arg(order);
    EXPECT_EQ(recorded(), (QStringList{rolls[0] + mine + u'1', rolls[2] + mine + u'3', rolls[3] + mine + u'4'}));
    EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM BCScanShipment WHERE SN = ?"_s, {serial(rolls[0])}).toInt(), 1);
    EXPECT_TRUE(refused().isEmpty()) << refused().join(u", "_s).toStdString();
    EXPECT_FALSE(f->lblLeftOver->isVisibleTo(f));
    EXPECT_FALSE(QFileInfo::exists(journal->path()));
    EXPECT_TRUE(figureCheck().unchanged());
}

// A journal that cannot be written loses no scan silently: the window says
// which of the waiting scans it keeps only in memory (no box), and they are
// recorded all the same once the database answers.
TEST_F(ScanWhileBusyTest, AJournalThatCannotBeWrittenIsSaidInTheWindow)
{
    // Where the state folder would be, a file.
    QFile blocker(stateFolder.filePath(u"selvage"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    scan(u"PT%1"_s.arg(order));
    const QStringList rolls = newRolls(2);
    holdDatabase();
    scan(rolls[0]);
    scan(rolls[1]);
    ASSERT_EQ(waiting().size(), 2);
    EXPECT_TRUE(f->lblJournal->isVisibleTo(f));
    EXPECT_TRUE(f->lblJournal->text().startsWith(u"2 of them are kept in this window only, lost should the program "
                                                 "end first: the journal on this workstation cannot be written ("_s))
        << f->lblJournal->text().toStdString();
    EXPECT_TRUE(f->lblJournal->text().contains(stateFolder.filePath(u"selvage"_s))) << f->lblJournal->text().toStdString();
    releaseDatabase();
    ASSERT_TRUE(settle(5000));
    EXPECT_EQ(recorded().size(), 2);
    EXPECT_FALSE(f->waitingScans->isVisibleTo(f));
    EXPECT_TRUE(messages.shown().empty()) << messages.last().text.toStdString();
    EXPECT_TRUE(figureCheck().unchanged());
}

// ---------------------------------------------------------------------------
// A program killed while labels wait. The test runs itself again as that
// program: ScanStationChild.WorksUntilKilled, registered only in a process
// started with the database it is to work on.

constexpr auto KilledStationDatabase = "SELVAGE_KILLED_STATION_DATABASE";
constexpr auto KilledStationState = "SELVAGE_KILLED_STATION_STATE";
constexpr auto KilledStationUser = "SELVAGE_KILLED_STATION_USER";

// Ship Scan on the database the test names ($SELVAGE_KILLED_STATION_DATABASE),
// signed in as its clerk ("ID name"), its journal in the test's state folder.
// Each line of its input, "HH:mm:ss label", is a label typed key by key at
// that time; after each it says "order <shown> waiting <count>". At the end
// of its input it works on (its timer tries the waiting labels again) until
// it is killed.
class KilledStation : public ProgramTest {
public:
    void TestBody() override
    {
        qputenv("XDG_STATE_HOME", qgetenv(KilledStationState));
        const TestWorkspace workspace;
        shell::withdrawMenuCommands();
        app::wireProgram();
        const QString user = qEnvironmentVariable(KilledStationUser);
        shell::AppState.CurrentUserID = user.section(u' ', 0, 0).toInt();
        shell::AppState.CurrentUserName = user.section(u' ', 1);
        shell::chooseMenuItem(u"mnuShipRollScan"_s);
        auto* f = ui::Workspace::find<frmShipScan>();
        ASSERT_NE(f, nullptr);
        for (std::string line; std::getline(std::cin, line);) {
            const QString typed = QString::fromStdString(line);
            core::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime::fromString(typed.section(u' ', 0, 0), u"HH:mm:ss"_s)));
            typeKeys(f->txtScan, typed.section(u' ', 1));
            QTest::keyClick(f->txtScan, Qt::Key_Return);
            std::printf("order %s waiting %d\n", qPrintable(f->txtOrderID->text()), f->lstWaiting->topLevelItemCount());
            std::fflush(stdout);
        }
        for (;;)
            QTest::qWait(100);
    }

protected:
    std::unique_ptr<db::Connection> openDatabase() override
    {
        auto c = std::make_unique<db::Connection>();
        c->open(*db::targetSettings(qEnvironmentVariable(KilledStationDatabase)));
        return c;
    }
};

[[maybe_unused]] const bool killedStationRegistered =
    qEnvironmentVariableIsSet(KilledStationDatabase)
    && (::testing::RegisterTest("ScanStationChild", "WorksUntilKilled", nullptr, nullptr, __FILE__, __LINE__,
                                []() -> ProgramTest* { return new KilledStation; }),
        true);

// The program killed (SIGKILL) while six labels wait for a held database,
// another order's label among them. The next Ship Scan on that database
// lists what it left, saying so, with the order it showed, and records it
// once the database answers: each label checked again (a roll shipped
// meanwhile is refused with its reason), for the order shown when it was
// typed, as of when it was typed. The journal is its user's alone, and
// gone once nothing waits.
TEST_F(ScanWhileBusyTest, AKilledProgramsWaitingLabelsAreRecordedByTheNextShipScan)
{
    f->unload(); // the killed program's station is this workstation's
    ASSERT_TRUE(f->isUnloaded());
    const QStringList rolls = newRolls(5);
    const ScopedEnv database(KilledStationDatabase, sharedDatabase().target().toUtf8());
    const ScopedEnv state(KilledStationState, stateFolder.path().toUtf8());
    const ScopedEnv user(KilledStationUser,
                         u"%1 %2"_s.arg(shell::AppState.CurrentUserID).arg(shell::AppState.CurrentUserName).toUtf8());
    bool held = false;
    std::vector<InputPiece> labels{{"10:00:00 PT" + QByteArray::number(order) + '\n', {}}};
    const QStringList typed = {u"10:00:01 "_s + rolls[0], u"10:00:02 "_s + rolls[1], u"10:00:03 PT%1"_s.arg(other),
                               u"10:00:04 "_s + rolls[2], u"10:00:05 "_s + rolls[3], u"10:00:06 "_s + rolls[4]};
    for (const QString& label : typed)
        labels.push_back({label.toUtf8() + '\n', [&held] { return held; }});
    StartedProgram killed(QCoreApplication::applicationFilePath(), {u"--gtest_filter=ScanStationChild.WorksUntilKilled"_s},
                          Channels::Merged, std::move(labels));
    const auto says = [&](const QByteArray& line) {
        return killed.waitUntil([&](const ProgramRun& r) { return r.output.contains(line); }, 60000);
    };
    ASSERT_TRUE(says("order " + QByteArray::number(order) + " waiting 0\n"));
    holdDatabase();
    // What the other workstation saves meanwhile: one of the rolls shipped.
    db::exec(otherWorkstation(), u"UPDATE RollSN SET Shipped = 1 WHERE ID = ?"_s, {ledger::readScan(rolls[3]).id});
    held = true;
    ASSERT_TRUE(says("order " + QByteArray::number(order) + " waiting 6\n"));
    ASSERT_TRUE(killed.signal(SIGKILL));
    const ProgramRun run = killed.finish(10000);
    EXPECT_EQ(run.endSignal, SIGKILL) << run.output.toStdString();
    EXPECT_EQ(fileMode(journalPath()), u"600"_s);
    EXPECT_EQ(fileMode(QFileInfo(journalPath()).path()), u"700"_s);

    core::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(11, 0)));
    openAgain();
    QStringList shown;
    for (const QString& label : typed)
        shown << QTime::fromString(label.section(u' ', 0, 0), u"HH:mm:ss"_s).toString(u"h:mm:ss AP"_s) + u' '
                     + label.section(u' ', 1);
    EXPECT_EQ(waiting(), shown);
    EXPECT_TRUE(f->lblLeftOver->isVisibleTo(f));
    EXPECT_TRUE(f->lblLeftOver->text().startsWith(u"The first 6 scans listed were scanned before the program ended"_s));
    EXPECT_EQ(f->txtOrderID->text(), QString::number(order));
    releaseDatabase();
    ASSERT_TRUE(settle(10000)) << waiting().join(u", "_s).toStdString();
    const QString mine = QString::number(order), theirs = QString::number(other);
    EXPECT_EQ(recorded(), (QStringList{rolls[0] + u' ' + mine + u" 10:00:01"_s, rolls[1] + u' ' + mine + u" 10:00:02"_s,
                                       rolls[2] + u' ' + theirs + u" 10:00:04"_s,
                                       rolls[4] + u' ' + theirs + u" 10:00:06"_s}));
    EXPECT_EQ(refused(), QStringList{rolls[3] + u": This Roll has already been shipped."_s});
    EXPECT_EQ(f->txtOrderID->text(), theirs);
    EXPECT_FALSE(QFileInfo::exists(journalPath()));
    EXPECT_TRUE(messages.shown().empty()) << messages.last().text.toStdString();
    EXPECT_TRUE(figureCheck().unchanged());
}

// ---------------------------------------------------------------------------
// Ship Scan on a PostgreSQL server of the test's own, reached through a
// relay: the server stops and starts again, the network to it fails, a
// COMMIT's answer is lost on the way back (a SQLite file has no server to
// lose). No scan is lost, none is recorded twice, and the window takes
// every key meanwhile.

class ScanThroughLostConnection : public ScanWaitsTest {
protected:
    std::unique_ptr<db::Connection> openDatabase() override
    {
        server = std::make_unique<OwnPostgresServer>();
        relay = std::make_unique<ServerRelay>(server->settings().port);
        db::ConnectionSettings through = server->settings();
        through.server = u"127.0.0.1"_s;
        through.port = relay->port();
        // Longer than any wait of the tests: a window held by a connection
        // waiting for a server that does not answer is seen held.
        through.options = u"connect_timeout=60"_s;
        auto c = std::make_unique<db::Connection>();
        c->open(through);
        db::ensureSchema(*c, app::schema(), app::SchemaVersion);
        return c;
    }
    void TearDown() override
    {
        ScanWaitsTest::TearDown();
        relay.reset();
        server.reset();
    }

    // Lets the event loop run until `done`, for at most `ms`: a wait held up
    // past it fails, whatever `done` says after it.
    static bool eventually(const std::function<bool()>& done, int ms)
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            if (done())
                return true;
            QTest::qWait(20);
        }
        return false;
    }

    // The scanner typing into the scan box, which has the keyboard.
    void readyToScan()
    {
        QApplication::setActiveWindow(f->window());
        f->txtScan->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), f->txtScan);
    }

    static QString lostLine(int count)
    {
        return u"%1 scans waiting: the connection to the database server is lost. Recorded in order as soon as it "
               "answers."_s.arg(count);
    }

    std::unique_ptr<OwnPostgresServer> server;
    std::unique_ptr<ServerRelay> relay;
};

// The server stops while the scanner types on: the labels wait in the
// window, which says why, the other order's label and the second scan of a
// roll (which takes it off) among them; no box opens and every key goes to
// the scan box. Once the server is back they are recorded in the order
// typed, each as of when it was typed, before the label typed after.
TEST_F_ON(PostgreSQLOnly, ScanThroughLostConnection, LabelsTypedWhileTheServerIsDownAreListedWhyAndRecordedInOrder)
{
    scan(u"PT%1"_s.arg(order));
    const QStringList rolls = newRolls(4);
    scan(rolls[0]);
    readyToScan();
    Scanner scanner;

    server->halt();
    const QString otherOrder = u"PT%1"_s.arg(other);
    typeAtScannerSpeed(scanner, {{1, rolls[1]}, {2, rolls[0]}, {3, otherOrder}, {4, rolls[2]}});
    EXPECT_EQ(waiting(), (QStringList{u"10:00:01 AM "_s + rolls[1], u"10:00:02 AM "_s + rolls[0],
                                      u"10:00:03 AM "_s + otherOrder, u"10:00:04 AM "_s + rolls[2]}));
    EXPECT_EQ(f->lblWaiting->text(), lostLine(4));
    EXPECT_TRUE(f->lblWaiting->toolTip().startsWith(u"The connection to the database was lost"_s))
        << f->lblWaiting->toolTip().toStdString();
    EXPECT_EQ(f->txtOrderID->text(), QString::number(order));

    server->resume();
    typeAtScannerSpeed(scanner, {{5, rolls[3]}});
    ASSERT_TRUE(settle(30000)) << waiting().join(u", "_s).toStdString();
    const QString mine = QString::number(order), theirs = QString::number(other);
    EXPECT_EQ(recorded(), (QStringList{rolls[1] + u' ' + mine + u" 10:00:01"_s,
                                       rolls[2] + u' ' + theirs + u" 10:00:04"_s,
                                       rolls[3] + u' ' + theirs + u" 10:00:05"_s}));
    EXPECT_TRUE(refused().isEmpty()) << refused().join(u", "_s).toStdString();
    EXPECT_TRUE(messages.shown().empty()) << "a box took the keyboard: " << messages.last().text.toStdString();
    EXPECT_EQ(scanner.typedInto(), QStringList{u"txtScan"_s}) << "keys went elsewhere than the scan box";
    EXPECT_EQ(f->txtOrderID->text(), theirs);
    EXPECT_TRUE(figureCheck().unchanged());
}

// The connection is cut as the server answers a scan's COMMIT: the scan is
// stored, and the window cannot know it. The label waits, and once the
// server answers it is found done: a roll recorded stays recorded, once (a
// second scan of it would take it off), a roll taken off stays off. The
// window knows what the label wrote from the label itself, whether or not
// its journal could be written.
TEST_F_ON(PostgreSQLOnly, ScanThroughLostConnection, ALabelWhoseCommitLostItsAnswerIsWorkedOnce)
{
    const struct {
        const char* name;
        bool takenOff;   // the label is the roll's second scan
        bool journaled;  // the journal on this workstation can be written
    } cases[] = {
        {"recorded", false, true},
        {"taken off", true, true},
        {"recorded, the journal not written", false, false},
        {"taken off, the journal not written", true, false},
    };
    scan(u"PT%1"_s.arg(order));
    int second = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        if (!k.journaled && QFileInfo(stateFolder.filePath(u"selvage"_s)).isDir()) {
            // Where the state folder was, a file.
            ASSERT_TRUE(QDir(stateFolder.filePath(u"selvage"_s)).removeRecursively());
            QFile blocker(stateFolder.filePath(u"selvage"_s));
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        const QString roll = newRolls(1)[0];
        core::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0, ++second)));
        if (k.takenOff)
            scan(roll);
        core::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0, ++second)));
        relay->cutAtNextCommit();
        scan(roll);
        ASSERT_TRUE(relay->cut());
        EXPECT_EQ(waiting().size(), 1);
        EXPECT_EQ(f->lblJournal->isVisibleTo(f), !k.journaled);
        ASSERT_TRUE(settle(30000)) << waiting().join(u", "_s).toStdString();
        EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM BCScanShipment WHERE SN = ?"_s, {ledger::readScan(roll).id})
                      .toInt(),
                  k.takenOff ? 0 : 1);
        const QString at = u"10:00:%1"_s.arg(second, 2, 10, QChar(u'0'));
        EXPECT_EQ(recorded().filter(roll), k.takenOff ? QStringList() : QStringList{roll + u" %1 "_s.arg(order) + at});
    }
    EXPECT_TRUE(refused().isEmpty()) << refused().join(u", "_s).toStdString();
    EXPECT_TRUE(messages.shown().empty()) << messages.last().text.toStdString();
    EXPECT_TRUE(figureCheck().unchanged());
}

// The network to the server fails: the window's connection is cut, and the
// server takes no connection nor answers one (its machine is off, a cable
// is out). The window asks beside itself whether the server answers again,
// and while that probe waits for the answer, the window neither connects
// itself (a connection made on its thread would hold every key for the
// connect time-out) nor lets a label go: every key the scanner types is
// handled, and the probe's connection, the only one taken by the relay
// since, still waits once they all are. Once the server answers, the
// labels are recorded in the order typed.
TEST_F_ON(PostgreSQLOnly, ScanThroughLostConnection, TheWindowTakesEveryKeyWhileItWaitsForAServerThatDoesNotAnswer)
{
    scan(u"PT%1"_s.arg(order));
    const QStringList rolls = newRolls(3);
    readyToScan();
    Scanner scanner;

    const int before = relay->taken();
    relay->stopAnswering();
    relay->cutAll();
    typeAtScannerSpeed(scanner, {{1, rolls[0]}});
    ASSERT_TRUE(eventually([&] { return relay->held() == 1; }, 30000)) << "no probe, or the window waited for it";
    EXPECT_EQ(relay->taken(), before + 1) << "the window connected itself as well as the probe";
    f->tmrWaiting_Timer(); // the labels tried again, as every half second
    typeAtScannerSpeed(scanner, {{2, rolls[1]}, {3, rolls[2]}});
    EXPECT_EQ(waiting(), (QStringList{u"10:00:01 AM "_s + rolls[0], u"10:00:02 AM "_s + rolls[1],
                                      u"10:00:03 AM "_s + rolls[2]}));
    EXPECT_EQ(f->lblWaiting->text(), lostLine(3));
    EXPECT_EQ(relay->held(), 1) << "the probe's connection ended before the keys were handled";
    EXPECT_EQ(relay->taken(), before + 1) << "the window connected itself while the keys came";
    EXPECT_TRUE(f->txtScan->text().isEmpty());

    relay->answerAgain();
    ASSERT_TRUE(settle(30000)) << waiting().join(u", "_s).toStdString();
    const QString mine = QString::number(order);
    EXPECT_EQ(recorded(), (QStringList{rolls[0] + u' ' + mine + u" 10:00:01"_s, rolls[1] + u' ' + mine + u" 10:00:02"_s,
                                       rolls[2] + u' ' + mine + u" 10:00:03"_s}));
    EXPECT_TRUE(messages.shown().empty()) << messages.last().text.toStdString();
    EXPECT_EQ(scanner.typedInto(), QStringList{u"txtScan"_s}) << "keys went elsewhere than the scan box";
    EXPECT_TRUE(figureCheck().unchanged());
}

// A scan recorded, and the network to the server failing as the grid is
// read again: no box. Until the server answers, the window does not connect
// itself, neither to read the grid nor for a label typed meanwhile, which
// waits, saying why; once it answers, the grid is read and the label
// recorded.
TEST_F_ON(PostgreSQLOnly, ScanThroughLostConnection, AGridReadThatLosesTheConnectionWaitsForTheServer)
{
    scan(u"PT%1"_s.arg(order));
    const QStringList rolls = newRolls(2); // 10 yd of each line's item
    bool armed = true;
    conn().watchStatements([&](const db::BoundStatement& s) {
        // The grid's read, outside the scan's transaction.
        if (armed && conn().transactionDepth() == 0 && s.sql.contains(u"FROM OrderItems"_s)) {
            armed = false;
            relay->stopAnswering();
            relay->cutAll();
        }
    });
    scan(rolls[0]);
    EXPECT_FALSE(armed);
    EXPECT_TRUE(messages.shown().empty()) << "a box took the keyboard: " << messages.last().text.toStdString();
    const QStringList before = {u"1 100 0"_s, u"2 50 0"_s};
    EXPECT_EQ(grid(), before);
    ASSERT_TRUE(eventually([&] { return relay->held() == 1; }, 30000)) << "no probe, or the window waited for it";
    const int taken = relay->taken();
    f->tmrWaiting_Timer();
    core::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0, 1)));
    scan(rolls[1]);
    EXPECT_EQ(waiting(), QStringList{u"10:00:01 AM "_s + rolls[1]});
    EXPECT_EQ(f->lblWaiting->text(), u"1 scan waiting: the connection to the database server is lost. Recorded in "
                                     "order as soon as it answers."_s);
    EXPECT_EQ(relay->taken(), taken) << "the window connected itself";
    EXPECT_EQ(grid(), before);

    relay->answerAgain();
    ASSERT_TRUE(settle(30000)) << waiting().join(u", "_s).toStdString();
    EXPECT_TRUE(eventually([&] { return grid() == QStringList{u"1 100 10"_s, u"2 50 10"_s}; }, 30000))
        << grid().join(u", "_s).toStdString();
    conn().watchStatements({});
    EXPECT_EQ(recorded(),
              (QStringList{rolls[0] + u" %1 10:00:00"_s.arg(order), rolls[1] + u" %1 10:00:01"_s.arg(order)}));
    EXPECT_TRUE(messages.shown().empty()) << messages.last().text.toStdString();
    EXPECT_TRUE(figureCheck().unchanged());
}

TEST_F(ScanStationTest, AnItemOnTwoLinesIsRecordedOnTheFirstAndShownOnBoth)
{
    const int twice = addOrder(conn(), u"ACME"_s,
                               {{.item = twill, .quantity = 10},
                                {.item = apple, .quantity = 30, .more = {{u"Shipped"_s, 5}}},
                                {.item = apple, .quantity = 20}});
    scan(u"PT%1"_s.arg(twice));
    scan(ledger::rollSerialText(onHand));
    EXPECT_EQ(live().first(), u"%1 %2/2"_s.arg(onHand).arg(twice));
    EXPECT_EQ(grid(), (QStringList{u"1 10 0"_s, u"2 25 40"_s, u"3 20 40"_s}));
}

// Two stations scanning the same rolls, each for its own order, at the same
// moment: each roll ends with one live scan, and every scan was answered.
TEST(ScanStations, TwoStationsScanningOneRollRecordItOnce)
{
    const SharedDatabase shared;
    QList<qint64> rolls;
    int orders[2] = {};
    {
        const std::unique_ptr<db::Connection> c = shared.connect();
        addCustomer(*c, u"ACME"_s);
        const int item = addItem(*c, u"Apple Linen"_s);
        for (int& o : orders)
            o = addOrder(*c, u"ACME"_s, {{.item = item, .quantity = 1000}});
        for (int i = 0; i < 20; ++i)
            rolls << addRoll(*c, item, 40, u"VQP - MS"_s);
    }
    auto station = [&](int order) {
        return [&, order](db::Connection& c) {
            const QList<ScanLine> lines = loadScanLines(c, order);
            for (qint64 roll : rolls) {
                const RollScan done = scanRoll(c, order, lines, roll, u"clerk"_s, QDateTime::currentDateTime());
                EXPECT_TRUE(done.result == RollScan::Result::Recorded || done.result == RollScan::Result::OtherOrder)
                    << int(done.result);
            }
        };
    };
    runAsWorkstations(shared, {station(orders[0]), station(orders[1])});

    const std::unique_ptr<db::Connection> c = shared.connect();
    EXPECT_EQ(db::scalar(*c, u"SELECT COUNT(*) FROM BCScanShipment WHERE Deleted = 0"_s).toInt(), 20);
    EXPECT_EQ(db::scalar(*c, u"SELECT COUNT(DISTINCT SN) FROM BCScanShipment"_s).toInt(), 20);
    // The insert a second station makes for a roll another recorded changes nothing.
    EXPECT_FALSE(recordScan(*c, orders[0], 1, rolls.first(), u"clerk"_s, QDateTime::currentDateTime()));
    EXPECT_EQ(db::scalar(*c, u"SELECT COUNT(*) FROM BCScanShipment"_s).toInt(), 20);
}

// ---------------------------------------------------------------------------
// A count by roll saved while a station scans rolls of the shelf it counts
// for an order. Each roll ends one way: scanned, on hand and named by the
// count among the rolls it did not count; or removed by the count, its scan
// refused as deleted. Never scanned live and removed as well.

class ScanBesideCountTest : public OnTwoWorkstations<DocumentTest<>> {
protected:
    void SetUp() override
    {
        OnTwoWorkstations::SetUp();
        db::Connection& c = conn();
        addCustomer(c, u"ACME"_s);
        item = addItem(c, u"Apple Linen"_s);
        order = addOrder(c, u"ACME"_s, {{.item = item, .quantity = 100000}});
        addStock(c, item, Shelf, {.onHand = 100000});
    }

    // Rolls put on the shelf, none scanned.
    QList<qint64> stockShelf(int rolls)
    {
        QList<qint64> shelf;
        for (int i = 0; i < rolls; ++i)
            shelf << addRoll(conn(), item, 40, Shelf);
        return shelf;
    }
    // The station scans each roll of the shelf for the order, counting in
    // `scanned` how far it came.
    QHash<qint64, RollScan::Result> scanEach(db::Connection& c, const QList<qint64>& shelf,
                                             std::atomic<int>* scanned = nullptr) const
    {
        const QList<ScanLine> lines = loadScanLines(c, order);
        QHash<qint64, RollScan::Result> out;
        for (qint64 roll : shelf) {
            out.insert(roll, scanRoll(c, order, lines, roll, u"scanner"_s, core::Clock::now()).result);
            if (scanned)
                ++*scanned;
        }
        return out;
    }
    // The count of the shelf, which found none of its rolls.
    rolls::SavedRollCount countShelf(db::Connection& c, const QList<qint64>& shelf) const
    {
        return rolls::saveRollCount(c, Shelf, u"Shelf count"_s, by.today, shelf, by, core::Clock::now());
    }

    void expectOneWayEach(const QList<qint64>& shelf, const QHash<qint64, RollScan::Result>& scans,
                          const rolls::SavedRollCount& counted)
    {
        QList<qint64> recorded;
        for (qint64 roll : shelf) {
            const RollScan::Result result = scans.value(roll, RollScan::Result::Invalid);
            EXPECT_TRUE(result == RollScan::Result::Recorded || result == RollScan::Result::Deleted)
                << roll << ": " << int(result);
            if (result == RollScan::Result::Recorded)
                recorded << roll;
            const bool live = db::exists(conn(), u"SELECT 1 FROM BCScanShipment WHERE SN = ? AND Deleted = 0"_s, {roll});
            const bool removed = db::scalar(conn(), u"SELECT Deleted FROM RollSN WHERE ID = ?"_s, {roll}).toInt() == 1;
            EXPECT_EQ(live, result == RollScan::Result::Recorded) << roll;
            EXPECT_NE(live, removed) << roll << (live ? ": scanned live and removed" : ": neither scanned nor removed");
        }
        EXPECT_EQ(counted.scannedForShipment, recorded);
        EXPECT_EQ(counted.removed, shelf.size() - recorded.size());
    }

    static inline const QString Shelf = u"VQP - MS"_s;
    const ledger::PostedBy by{u"clerk"_s, QDate(2026, 3, 15)};
    int item = 0;
    int order = 0;
};

// The count held open while the station scans (PostgreSQL: the scans wait
// for it; SQLite: the count first), and the other way round: whoever takes
// the rolls first has them all.
TEST_F(ScanBesideCountTest, ACountAndAStationTakeTheirTurnsAtEachRoll)
{
    for (const bool countFirst : {true, false}) {
        SCOPED_TRACE(countFirst ? "count held" : "station held");
        const QList<qint64> shelf = stockShelf(5);
        QHash<qint64, RollScan::Result> scans;
        rolls::SavedRollCount counted;
        const std::function<void(db::Connection&)> count = [&](db::Connection& c) { counted = countShelf(c, shelf); };
        const std::function<void(db::Connection&)> station = [&](db::Connection& c) { scans = scanEach(c, shelf); };
        const bool waited = whileHeldOpen(sharedDatabase(), conn(), countFirst ? count : station,
                                          [&] { (countFirst ? station : count)(conn()); });
        EXPECT_EQ(waited, onPostgres());
        expectOneWayEach(shelf, scans, counted);
        EXPECT_EQ(counted.removed, countFirst ? 5 : 0);
        EXPECT_TRUE(figureCheck().unchanged());
    }
}

// At full speed: the count saved once the station has scanned so many rolls
// of the shelf, while it goes on scanning.
TEST_F(ScanBesideCountTest, ACountSavedWhileAStationScansTheShelfRemovesNoScannedRoll)
{
    constexpr int Rolls = 40;
    for (const int after : {0, 1, 5, 10, 20, 30}) {
        SCOPED_TRACE(after);
        const QList<qint64> shelf = stockShelf(Rolls);
        std::atomic<int> scanned = 0;
        QHash<qint64, RollScan::Result> scans;
        rolls::SavedRollCount counted;
        runAsWorkstations(sharedDatabase(),
                          {[&](db::Connection& c) {
                               const auto done = qScopeGuard([&] { scanned = Rolls; });
                               scans = scanEach(c, shelf, &scanned);
                           },
                           [&](db::Connection& c) {
                               while (scanned < after)
                                   std::this_thread::yield();
                               counted = countShelf(c, shelf);
                           }});
        expectOneWayEach(shelf, scans, counted);
        EXPECT_TRUE(figureCheck().unchanged());
    }
    EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM BCScanShipment s JOIN RollSN r ON r.ID = s.SN "
                                 "WHERE s.Deleted = 0 AND r.Deleted = 1"_s)
                  .toInt(),
              0);
}

} // namespace
