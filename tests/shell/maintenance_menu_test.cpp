/*
 * Runs the maintenance commands of the menu against a test database and checks what they ask, what
 * they change and what they report. Each test signs in with chosen permissions, queues the answers
 * to the expected boxes, picks items with shell::chooseMenuItem and then reads the tables back.
 * Results that the program announces on the status bar need a TestWorkspace, which supplies the
 * main window. ProgressWatch records the rebuild's progress dialog while the command is still
 * running, since the dialog is gone once chooseMenuItem returns.
 */
#include "Fixtures.h"
#include "ProgramTest.h"
#include "TestWorkspace.h"
#include "ledger/InventoryRebuild.h"
#include "platform/db/Query.h"
#include "shell/AppState.h"
#include "shell/MaintenanceMenu.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"

#include <QApplication>
#include <QProgressDialog>
#include <QStatusBar>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

const QString NoPermission = u"You do not have permission to view this screen."_s;

class MaintenanceMenuTest : public ProgramTest {
protected:
    // The base class comes first because conn() is used here. Bindings left by other tests are
    // withdrawn before the maintenance commands are registered, and ACME is the customer that the
    // orders below are made for.
    void SetUp() override
    {
        ProgramTest::SetUp();
        shell::withdrawMenuCommands();
        shell::registerMaintenanceMenu();
        addCustomer(conn(), u"ACME"_s);
    }
    // Undone in reverse order: the commands are withdrawn while the base fixture is still up, so
    // no binding is left for the next test.
    void TearDown() override
    {
        shell::withdrawMenuCommands();
        ProgramTest::TearDown();
    }

    QVariant value(const QString& sql, std::initializer_list<QVariant> values = {})
    {
        return db::scalar(conn(), sql, values);
    }
};

TEST_F(MaintenanceMenuTest, EachCommandTestsItsPermissionFirst)
{
    const QString commands[] = {u"RebuildInventoryNumbers"_s, u"UpdateInvoiceTotalsMnu"_s, u"mnuUpdateInvoicePayments"_s,
                                u"UpdateWeights"_s, u"mnuClearPrevInventoryScans"_s};
    // A grant that none of the five commands asks for, so each refusal comes from the command's
    // own permission and not from a user without grants.
    signIn({perm::InventoryRollSplit});
    // A live scan that mnuClearPrevInventoryScans would mark. It still reads 0 at the end, so the
    // refused command did not touch it.
    db::exec(conn(), u"INSERT INTO InventoryCountRoll (SN, Deleted) VALUES (5, 0)"_s);
    for (const QString& command : commands) {
        SCOPED_TRACE(command.toStdString());
        messages.answerOk(NoPermission);
        shell::chooseMenuItem(command);
        EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
        EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
    }
    // One box for each of the five commands: a command that went on to its question after the
    // refusal would add a sixth.
    EXPECT_EQ(messages.shown().size(), 5u);
    EXPECT_EQ(value(u"SELECT Deleted FROM InventoryCountRoll"_s).toInt(), 0);
}

TEST_F(MaintenanceMenuTest, RebuildRunsOnlyWhenConfirmed)
{
    signIn({perm::RebuildInventoryNumbers});
    const int item = addItem(conn(), u"Velvet Blue"_s);
    // The figures add up to 5 + 6 + 7 = 18, which the checks below use as the mark of an untouched
    // row.
    db::exec(conn(), u"INSERT INTO ItemLocation (Item, Location, Quantity, SpokenFor, OnOrder) VALUES (?, 'MAIN', 5, 6, 7)"_s,
             {item});
    const QString question = u"This will recalculate all On Order and Spoken For Numbers. This cannot be undone. "
                             "Are you sure you want to continue?"_s;

    messages.answerNo(question);
    shell::chooseMenuItem(u"RebuildInventoryNumbers"_s);
    EXPECT_EQ(messages.last().title, u"Confirmation"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::YesNo);
    EXPECT_EQ(value(u"SELECT Quantity + SpokenFor + OnOrder FROM ItemLocation"_s).toDouble(), 18);

    messages.answerYes(question);
    shell::chooseMenuItem(u"RebuildInventoryNumbers"_s);
    // The test enters no orders or stock movements behind the item, so recalculating brings the
    // three figures from 18 to 0.
    EXPECT_EQ(value(u"SELECT Quantity + SpokenFor + OnOrder FROM ItemLocation"_s).toDouble(), 0);
    EXPECT_EQ(messages.shown().size(), 2u); // no message when done
}

// What the progress dialog showed each time it was painted, and the stock
// figure at that moment.
class ProgressWatch : public QObject {
public:
    // A filter on the application sees the events of its other objects too, so the watch can be
    // set up before the progress dialog exists.
    explicit ProgressWatch(db::Connection& c) : m_c(c) { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }

    struct Seen {
        int value;
        QString label;
        double stock;
    };
    // In the order of painting, so front and back are the first and the last paint.
    std::vector<Seen> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The object name picks out the dialog itself, not its label or bar, and is also what
        // makes the cast below valid.
        if (event->type() == QEvent::Paint && watched->objectName() == u"WaitProgress"_s) {
            const auto* dialog = static_cast<QProgressDialog*>(watched);
            // The stock is queried during the paint, which ties the figure to the step on screen
            // at that moment.
            seen.push_back({dialog->value(), dialog->labelText(),
                            db::scalar(m_c, u"SELECT Quantity + SpokenFor + OnOrder FROM ItemLocation"_s).toDouble()});
        }
        // False passes the event on, so the dialog is still painted as usual.
        return false;
    }

private:
    // Not owned: the connection has to outlive the watch.
    db::Connection& m_c;
};

TEST_F(MaintenanceMenuTest, RebuildShowsEachStepAtOnceAndSaysWhatFinished)
{
    // Supplies the window whose status bar is read at the end.
    TestWorkspace workspace;
    signIn({perm::RebuildInventoryNumbers});
    const int item = addItem(conn(), u"Velvet Blue"_s);
    db::exec(conn(), u"INSERT INTO ItemLocation (Item, Location, Quantity, SpokenFor, OnOrder) VALUES (?, 'MAIN', 5, 6, 7)"_s,
             {item});
    ProgressWatch watch(conn());
    // Only the first sentence of the question is given; the test above holds its full wording.
    messages.answerYes(u"This will recalculate all On Order and Spoken For Numbers."_s);
    shell::chooseMenuItem(u"RebuildInventoryNumbers"_s);

    // Painted before the first step ended, naming it, nothing changed yet;
    // then once for every step after it.
    const std::vector<ledger::RebuildStep> steps = ledger::rebuildSteps(conn().dialect());
    // The calls to back() below need at least one recorded paint, so an empty list ends the test
    // here.
    ASSERT_FALSE(watch.seen.empty());
    // A QProgressDialog has the value -1 until its first setValue, so paints from before that are
    // passed over.
    const auto first = std::find_if(watch.seen.begin(), watch.seen.end(), [](const auto& s) { return s.value >= 0; });
    ASSERT_NE(first, watch.seen.end());
    EXPECT_EQ(first->value, 0);
    EXPECT_EQ(first->label, u"Rebuilding inventory numbers\n"_s + steps.front().caption);
    EXPECT_EQ(first->stock, 18);
    // The value counts finished steps. Zero was checked above, so a rebuild of three steps would
    // have to show 1, 2 and 3.
    for (int done = 1; done <= int(steps.size()); ++done)
        EXPECT_TRUE(std::any_of(watch.seen.begin(), watch.seen.end(), [&](const auto& s) { return s.value == done; }))
            << done;
    EXPECT_EQ(watch.seen.back().stock, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Only the start is compared, because the time taken follows it. The one stock row is the one
    // inserted above.
    EXPECT_TRUE(workspace.window()->statusBar()->currentMessage().startsWith(u"Inventory numbers rebuilt: 1 stock rows in "_s))
        << workspace.window()->statusBar()->currentMessage().toStdString();
}

TEST_F(MaintenanceMenuTest, WeightsAndYardsReachOnlyOrdersStillToShip)
{
    signIn({perm::UpdateWeightsAndYardsOnOpenOrders});
    // The order lines copy these figures when they are made: 120 units at 0.25 give an extended
    // weight of 30, with 30 yards per roll.
    const int item = addItem(conn(), u"Velvet Blue"_s, {{u"Weight"_s, 0.25}, {u"YardsPerRoll"_s, 30}});
    const int gone = addItem(conn(), u"Dropped"_s);
    auto orderOf = [&](const QVariant& status, int it) {
        return addOrder(conn(), u"ACME"_s, {{.item = it, .quantity = 120}}, {{u"Status"_s, status}});
    };
    const int open = orderOf(u"Open"_s, item), partly = orderOf(u"Partially Shipped"_s, item);
    const int shipped = orderOf(u"Fully Shipped"_s, item), none = orderOf(QVariant(), item);
    const int orphan = orderOf(u"Open"_s, gone);
    // Removed after its order was made, which leaves an open order whose line points to an item
    // that no longer exists.
    db::exec(conn(), u"DELETE FROM Item WHERE ID = ?"_s, {gone});
    // Changed after the orders exist, so the lines still hold the old figures until the command
    // runs.
    db::exec(conn(), u"UPDATE Item SET Weight = 0.5, YardsPerRoll = 60 WHERE ID = ?"_s, {item});

    messages.answerYes(u"This will recalculate all Weights & Yards Per Roll for ALL Open Or Partially Shipped Orders. "
                       "This cannot be undone. Are you sure you want to continue?"_s);
    shell::chooseMenuItem(u"UpdateWeights"_s);
    EXPECT_EQ(messages.last().title, u"Confirmation"_s);

    // Returns the stored figures of the order's line as text. The check is an EXPECT because an
    // ASSERT cannot be used in a lambda that returns a value.
    auto line = [&](int order) {
        db::Query q(conn(), u"SELECT WeightEach, WeightExt, YardsPerRoll FROM OrderItems WHERE OrderID = ?"_s);
        q.exec({order});
        EXPECT_TRUE(q.next());
        return QStringList{q.text(u"WeightEach"_s), q.text(u"WeightExt"_s), q.text(u"YardsPerRoll"_s)};
    };
    // Money gives each number one spelling, however many decimals the database returns, and an
    // empty text is shown as NULL so that it cannot pass for zero.
    auto numbers = [](const QStringList& l) {
        QStringList out;
        for (const QString& s : l)
            out << (s.isEmpty() ? u"NULL"_s : Money::fromVariant(s).toString());
        return out.join(u' ');
    };
    // Open and partly shipped lines take the new figures: 120 x 0.5 = 60 for the extended weight,
    // and 60 yards per roll.
    EXPECT_EQ(numbers(line(open)), u"0.5 60 60"_s);
    EXPECT_EQ(numbers(line(partly)), u"0.5 60 60"_s);
    // Fully shipped orders and orders without a status keep 0.25, 120 x 0.25 = 30 and 30.
    EXPECT_EQ(numbers(line(shipped)), u"0.25 30 30"_s);
    EXPECT_EQ(numbers(line(none)), u"0.25 30 30"_s);
    EXPECT_EQ(numbers(line(orphan)), u"NULL NULL NULL"_s);
}

TEST_F(MaintenanceMenuTest, ClearScansMarksEveryScanDeletedWhenConfirmed)
{
    signIn({perm::InventoryAdjustment});
    // Two live scans and one already marked, so the count of live rows is 2 before the command and
    // 0 after it.
    db::exec(conn(), u"INSERT INTO InventoryCountRoll (SN, Deleted) VALUES (1, 0), (2, 1), (3, 0)"_s);
    const QString question = u"This will remove all previous inventory scans from the 'Holding' table. This cannot be "
                             "undone. Are you sure you want to continue?"_s;

    messages.answerNo(question);
    shell::chooseMenuItem(u"mnuClearPrevInventoryScans"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM InventoryCountRoll WHERE Deleted = 0"_s).toInt(), 2);

    messages.answerYes(question);
    shell::chooseMenuItem(u"mnuClearPrevInventoryScans"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM InventoryCountRoll WHERE Deleted = 0"_s).toInt(), 0);
    // The three rows are still there: clearing sets the Deleted mark and does not remove rows.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM InventoryCountRoll"_s).toInt(), 3);
}

TEST_F(MaintenanceMenuTest, InvoiceCommandsRunWithoutAQuestion)
{
    // ShipmentEntry is for the invoice totals, ReceivePayment for the invoice payments.
    signIn({perm::ShipmentEntry, perm::ReceivePayment});
    const int item = addItem(conn(), u"Velvet Blue"_s);
    const int order = addOrder(conn(), u"ACME"_s, {{.item = item, .quantity = 10, .priceEach = Money::fromWhole(2)}});
    const int invoice = addInvoice(conn(), addShipment(conn(), order, {{.orderLine = 1, .quantity = 10}}),
                                   {{u"Freight"_s, 5}, {u"Tax"_s, 10}});
    addPayment(conn(), invoice, Money::fromWhole(3));
    TestWorkspace workspace;
    auto status = [&] { return workspace.window()->statusBar()->currentMessage(); };

    shell::chooseMenuItem(u"UpdateInvoiceTotalsMnu"_s);
    EXPECT_TRUE(status().startsWith(u"Invoice totals updated in "_s)) << status().toStdString();
    shell::chooseMenuItem(u"mnuUpdateInvoicePayments"_s);
    EXPECT_TRUE(status().startsWith(u"Invoice payments updated in "_s)) << status().toStdString();

    // Said on the status bar only: no box.
    EXPECT_TRUE(messages.shown().empty());
    // Ten units at 2 make 20, freight brings it to 25, and the tax of 10 percent applies to both:
    // 27.50.
    EXPECT_EQ(Money::fromVariant(value(u"SELECT Total FROM Invoice WHERE ID = ?"_s, {invoice})), Money::fromCents(2750));
    EXPECT_EQ(Money::fromVariant(value(u"SELECT Paid FROM Invoice WHERE ID = ?"_s, {invoice})), Money::fromWhole(3));
}

} // namespace
