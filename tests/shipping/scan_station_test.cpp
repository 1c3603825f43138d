// The scan station: scans typed by a keyboard-wedge scanner into the scan
// box, what each records or refuses (listed in the window, never in a box),
// a scanner that types twenty labels faster than the window reads them, the
// grid of the order's lines with the yards scanned, two stations scanning
// the same rolls at once, a station scanning the rolls of a shelf while
// a count of that shelf is saved, and scans that come while another
// workstation holds the rolls.
#include "DocumentTest.h"
#include "Fixtures.h"
#include "InjectedFailures.h"
#include "ShippingFixture.h"
#include "TestDatabase.h"
#include "ledger/Barcodes.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/RefusedScans.h"
#include "platform/ui/Workspace.h"
#include "rolls/rules/RollCount.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"
#include "shipping/frmShipScan.h"
#include "shipping/rules/ScanStation.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTreeWidget>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace testing_support;
using namespace shipping;
using namespace Qt::StringLiterals;

namespace {

class ScanStationTest : public ShippingTest {
protected:
    void SetUp() override
    {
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
// hands each key, when it comes to it, to the control that has the focus
// then, as the window system does: keys that come while a box holds the
// focus go into the box.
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
        QWidget* focus = QApplication::focusWidget();
        const QString into = focus ? focus->objectName() : u"(nothing)"_s;
        if (m_into.isEmpty() || m_into.last() != into)
            m_into << into;
        if (focus) {
            const QChar ch = static_cast<Key*>(e)->ch;
            if (ch == u'\r')
                QTest::keyClick(focus, Qt::Key_Return);
            else
                QTest::keyClick(focus, ch.toLatin1());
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

class ScanWhileBusyTest : public OnTwoWorkstations<ScanStationTest> {
protected:
    // The other workstation's save under way, holding every roll: on SQLite
    // the write lock, on PostgreSQL the roll rows.
    void holdRolls()
    {
        otherWorkstation().begin();
        db::exec(otherWorkstation(), u"UPDATE RollSN SET Yards = Yards"_s);
    }
    void releaseRolls() { otherWorkstation().rollback(); }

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

// Closing the window while scans wait asks first, however it closes:
// Cancel keeps them waiting; Save records them, waiting as a save waits,
// and keeps the window open with them while the database is still held;
// Discard lets them go, and nothing records them after.
TEST_F(ScanWhileBusyTest, ClosingWithScansWaitingAsksFirst)
{
    const QString question = u"Save the scans waiting for the database?"_s;
    conn().setBusyTimeout(300);
    scan(u"PT%1"_s.arg(order));
    const QStringList labels = newRolls(3);
    holdRolls();
    scan(labels[0]);
    scan(labels[1]);
    ASSERT_EQ(waiting().size(), 2);

    messages.answerCancel(question);
    f->unload();
    EXPECT_FALSE(f->isUnloaded());
    messages.answerSave(question);
    f->unload();
    EXPECT_FALSE(f->isUnloaded()) << "the scans the database did not take went with the window";
    EXPECT_EQ(waiting().size(), 2);
    EXPECT_TRUE(recorded().isEmpty());
    releaseRolls();
    messages.answerSave(question);
    f->unload();
    EXPECT_TRUE(f->isUnloaded());
    const QString mine = u" %1 10:00:00"_s.arg(order);
    EXPECT_EQ(recorded(), (QStringList{labels[0] + mine, labels[1] + mine}));
    EXPECT_EQ(messages.shown().size(), 3u) << messages.last().text.toStdString();

    // Discard: the window closes and the scan is never recorded.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell::chooseMenuItem(u"mnuShipRollScan"_s);
    f = ui::Workspace::find<frmShipScan>();
    ASSERT_NE(f, nullptr);
    scan(u"PT%1"_s.arg(order));
    holdRolls();
    scan(labels[2]);
    ASSERT_EQ(waiting().size(), 1);
    const QPointer<frmShipScan> closing = f;
    messages.answerDiscard(question);
    f->unload();
    EXPECT_TRUE(!closing || closing->isUnloaded());
    releaseRolls();
    QTest::qWait(3 * db::BusyRetryEveryMs);
    EXPECT_EQ(recorded().size(), 2);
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
