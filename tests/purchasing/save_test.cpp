/*
 * Checks what saving a purchase order stores, prints, refuses and hands on, mostly by driving the
 * entry window and then reading the tables back. A typical test opens or enters an order, types a
 * received quantity, saves, and compares receipt rows, lines, status, stock and print jobs with
 * figures worked out by hand. Where the window must refuse, the answer to its message is queued
 * first, btnSave_Click is called directly, and the window and the stored rows are both inspected
 * afterwards. The stored Version ties the tests together: a refused or failed save must leave it
 * alone, and a save from an outdated Version must write nothing. The last test leaves the window
 * out and runs the save rules over two connections to one database.
 */
#include "TestDatabase.h"
#include "app/AppSchema.h"
#include "FigureCheck.h"
#include "InjectedFailures.h"
#include "PurchasingFixture.h"
#include "platform/core/Clock.h"
#include "platform/core/HandOff.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/db/Schema.h"
#include "platform/format/Dates.h"
#include "platform/grid/Grid.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "purchasing/HandOffs.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "purchasing/rules/PurchaseOrderRecords.h"
#include "purchasing/rules/PurchaseOrderSave.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace purchasing;
using namespace Qt::StringLiterals;

namespace {

class SaveTest : public SavingTest {
protected:
    // A new order is stored at version 0 and a later save raises it by one, so a value still at 0
    // shows that an opened order was never written again.
    int version(int po) { return scalarInt(u"SELECT Version FROM PurchaseOrder WHERE PO = ?"_s, {po}); }
    int orders() { return scalarInt(u"SELECT COUNT(*) FROM PurchaseOrder"_s); }
};

// Receipt rows read as date, receipt number within that day, line, yards, cost and weight.
// Receiving 40 yards of an item costing 2.5 and weighing 0.5 gives 40 × 2.5 = 100 and 40 × 0.5 =
// 20.
TEST_F(SaveTest, EachSaveThatChangesWhatWasReceivedRecordsAndPrintsOneReceiptNumberedWithinItsDay)
{
    FigureCheck figures(conn());
    frmPurchaseOrderEntry* f = enterOrder(u"Annex"_s, {{u"Apple Linen"_s, u"100"_s}, {u"Blue Twill"_s, u"50"_s}});
    typeReceived(f, 1, u"40"_s);
    save(f);
    const int po = scalarInt(u"SELECT MAX(PO) FROM PurchaseOrder"_s);
    EXPECT_EQ(workspace.status(), u"Purchase order %1 saved"_s.arg(po));
    EXPECT_EQ(status(po), u"Open"_s);
    EXPECT_EQ(lineCount(po), 2);
    // Only the line that received something has a row; cost and weight follow the change.
    EXPECT_EQ(receiptRows(po), (QStringList{u"3/15/2026#1 1 40 100 20"_s}));
    ASSERT_EQ(prints.jobs().size(), 1u);
    EXPECT_EQ(prints.jobs()[0].name, u"Purchase order %1, receipt 1 of 3/15/2026"_s.arg(po));
    EXPECT_EQ(prints.jobs()[0].copies, 1);
    EXPECT_FALSE(prints.jobs()[0].afterDialog);

    // The same day: receipt 2. The next day: 1 again, and lowering writes a negative row.
    f = openOrder(po);
    typeReceived(f, 2, u"10"_s);
    save(f);
    core::Clock::setFixed(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
    f = openOrder(po);
    typeReceived(f, 1, u"30"_s);
    save(f);
    EXPECT_EQ(receiptRows(po), (QStringList{u"3/15/2026#1 1 40 100 20"_s, u"3/15/2026#2 2 10 43.7 2.5"_s,
                                             u"3/16/2026#1 1 -10 -25 -5"_s}));
    EXPECT_EQ(prints.jobs().size(), 3u);
    // The line keeps the running total, 30, while the history keeps the changes: 40 and -10 add up
    // to it.
    EXPECT_EQ(lineFigure(po, 1, u"Received"_s), Money::fromWhole(30));

    // Nothing received changed: no receipt, nothing printed.
    save(openOrder(po));
    // A line added with nothing received changes the number of lines, but no
    // line's receipt: still no row and nothing printed.
    f = openOrder(po);
    enterLine(f, u"Apple Linen"_s, u"5"_s);
    save(f);
    EXPECT_EQ(lineCount(po), 3);
    EXPECT_EQ(receiptRows(po).size(), 3);
    EXPECT_EQ(prints.jobs().size(), 3u);
    // A change of a ten-thousandth of a yard is a row of its own yards.
    f = openOrder(po);
    typeReceived(f, 3, u"0.0004"_s);
    save(f);
    EXPECT_EQ(receiptRows(po).last(), u"3/16/2026#2 3 0.0004 0.001 0.0002"_s);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(figures.unchanged());
}

// Printing comes after the order is stored, so a receipt that can't be printed costs only a
// message. Both ways of failing are tried on one order, and each must still leave its receipt row.
TEST_F(SaveTest, AReceiptThatCannotPrintLeavesTheSaveStored)
{
    const int po = addOrder(u"Annex"_s, {{apple, 100}});
    // Without "Purchase Order Report" the procedure refuses, and the save goes on.
    signIn(clerkPermissions());
    frmPurchaseOrderEntry* f = openOrder(po);
    typeReceived(f, 1, u"10"_s);
    messages.answerOk(u"You do not have permission to view this report."_s);
    save(f);
    // Without the reports library the receipt is not available in this version.
    const handoff::Provided noReports{purchasingReports, {}};
    // The clerk still lacks the report permission here, yet the expected message is the one about
    // availability, so the missing reports library is noticed first.
    f = openOrder(po);
    typeReceived(f, 1, u"20"_s);
    messages.answerOk(u"This report is not available in this version."_s);
    save(f);
    // The second row holds 10, not 20, because it records the change from the 10 already stored.
    // Both receipts fall on the same day and so are numbered 1 and 2, although neither was
    // printed.
    EXPECT_EQ(receiptRows(po), (QStringList{u"3/15/2026#1 1 10 25 5"_s, u"3/15/2026#2 1 10 25 5"_s}));
    EXPECT_TRUE(prints.jobs().empty());
    EXPECT_EQ(messages.pending(), 0);
}

// An emptied memo or address box counts as "not given" and the stored text stays, whereas an
// emptied tracking number or ETA really clears its column. The two groups must be kept apart when
// a header field is added to the save.
TEST_F(SaveTest, EmptiedHeaderFieldsKeepTheirStoredValuesButTheTrackingNumberAndEta)
{
    const int po = addOrder(u"Annex"_s, {{apple, 10}, {twill, 2.5}},
                            {{u"Memo"_s, u"rush"_s},
                             {u"ShipTo"_s, u"Pier 4"_s},
                             {u"ShipToCity"_s, u"Galveston"_s},
                             {u"TrackNumber"_s, u"TRK-9"_s},
                             {u"ETA"_s, u"4/1/2026"_s}});
    frmPurchaseOrderEntry* f = openOrder(po);
    for (QLineEdit* box :
         std::initializer_list<QLineEdit*>{f->txtMemo, f->txtShipto, f->txtCity, f->txtTrackNumber, f->txtETA})
        box->clear();
    f->txtFreight->setText(u"12.345"_s); // not left: the total stays as the window worked it out
    save(f);
    db::Query q(conn(), u"SELECT Memo, ShipTo, ShipToCity, TrackNumber, ETA, Freight, SubTotal, Total, EnteredBy, "
                        "EntryDate, Status FROM PurchaseOrder WHERE PO = ?"_s);
    q.exec({po});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"Memo"_s), u"rush"_s);
    EXPECT_EQ(q.text(u"ShipTo"_s), u"Pier 4"_s);
    EXPECT_EQ(q.text(u"ShipToCity"_s), u"Galveston"_s);
    EXPECT_EQ(q.text(u"TrackNumber"_s), QString());
    EXPECT_EQ(q.text(u"ETA"_s), QString());
    // Freight keeps its third decimal, unlike the totals: 25 + 10.925 = 35.925 is rounded up to
    // 35.93.
    EXPECT_EQ(q.money(u"Freight"_s), *Money::parse(u"12.345"_s));
    // The totals the window shows (25 + 10.925), stored to the cent.
    EXPECT_EQ(q.money(u"SubTotal"_s), *Money::parse(u"35.93"_s));
    EXPECT_EQ(q.money(u"Total"_s), *Money::parse(u"35.93"_s));
    EXPECT_EQ(q.text(u"EnteredBy"_s), shell::AppState.CurrentUserName);
    EXPECT_EQ(q.date(u"EntryDate"_s), QDate(2026, 3, 15));
    EXPECT_EQ(q.text(u"Status"_s), u"Open"_s);
}

// The ETA is stored as text, so the check on saving is what keeps it a date. It is tested through
// the window, through the rules alone, and on a stored text that was never a date.
TEST_F(SaveTest, AnEtaThatIsNoDateIsRefusedAndADateIsStoredInItsOneForm)
{
    FigureCheck figures(conn());
    for (const char* typed : {"2/30/2026", "13/45/2026", "soon"}) {
        SCOPED_TRACE(typed);
        frmPurchaseOrderEntry* f = enterOrder(u"Annex"_s, {{u"Apple Linen"_s, u"100"_s}});
        f->txtETA->setText(QString::fromLatin1(typed));
        messages.answerOk();
        f->btnSave_Click();
        EXPECT_EQ(messages.last().text, u"ETA must be a date, such as 3/15/2026."_s);
        EXPECT_EQ(messages.last().title, u"Invalid Entry"_s);
        EXPECT_FALSE(f->isUnloaded());
        EXPECT_EQ(f->txtETA->text(), QString::fromLatin1(typed));
        EXPECT_EQ(orders(), 0);
        // The refused window still holds unsaved input, so unloading it raises the save question.
        // The answer has to be queued before unload() is called.
        messages.answerDiscard(u"Save the new purchase order?"_s);
        f->unload();
    }
    // The same texts through the rules, as a tool saves an order.
    PurchaseOrderHeader header;
    header.Vendor = u"Annex"_s;
    header.PODate = QDate(2026, 3, 15);
    for (const char* typed : {"2/30/2026", "13/45/2026", "soon"}) {
        header.ETA = QString::fromLatin1(typed);
        // Called without the window, the rules report a bad ETA by throwing format::NotADate
        // instead of showing a message. The count below confirms that no order row was left
        // behind.
        EXPECT_THROW(purchasing::SavePurchaseOrder(conn(), PurchaseOrderDocument(), header, QString(),
                                                   {u"tool"_s, QDate(2026, 3, 15)}, core::Clock::now()),
                     format::NotADate)
            << typed;
    }
    EXPECT_EQ(orders(), 0);

    frmPurchaseOrderEntry* f = enterOrder(u"Annex"_s, {{u"Apple Linen"_s, u"100"_s}});
    // Leading zeros are dropped and the two-digit year is written out, so 06/01/26 is stored as
    // 6/1/2026.
    f->txtETA->setText(u"06/01/26"_s);
    save(f);
    const int po = scalarInt(u"SELECT MAX(PO) FROM PurchaseOrder"_s);
    // No WHERE is needed: the refused attempts stored nothing, so this is the only order in the
    // table.
    EXPECT_EQ(db::scalar(conn(), u"SELECT ETA FROM PurchaseOrder"_s).toString(), u"6/1/2026"_s);

    // A stored ETA that is no date is shown, and refused until corrected.
    db::exec(conn(), u"UPDATE PurchaseOrder SET ETA = 'next week'"_s);
    f = openOrder(po);
    EXPECT_EQ(f->txtETA->text(), u"next week"_s);
    messages.answerOk(u"ETA must be a date, such as 3/15/2026."_s);
    f->btnSave_Click();
    EXPECT_FALSE(f->isUnloaded());
    f->txtETA->setText(u"6/2/2026"_s);
    save(f);
    EXPECT_EQ(db::scalar(conn(), u"SELECT ETA FROM PurchaseOrder"_s).toString(), u"6/2/2026"_s);
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(SaveTest, AnOrderClosesItselfWhenEveryLineIsReceivedAsOrderedButNeverAVoidOneAndNeverReopens)
{
    // A new order received in full is stored "Closed".
    frmPurchaseOrderEntry* f = enterOrder(u"Annex"_s, {{u"Apple Linen"_s, u"100"_s}, {u"Blue Twill"_s, u"2.5"_s}});
    f->btnReceive_Click();
    EXPECT_EQ(cell(f, 2, linecol::Received), u"2.5"_s);
    save(f);
    const int full = scalarInt(u"SELECT MAX(PO) FROM PurchaseOrder"_s);
    EXPECT_EQ(status(full), u"Closed"_s);

    // Stored "Closed" with a line short of its order: stays "Closed".
    const int shortOne = addOrder(u"Annex"_s, {{apple, 100}}, {{u"Status"_s, u"Closed"_s}});
    save(openOrder(shortOne));
    EXPECT_EQ(status(shortOne), u"Closed"_s);

    // Reopened, received in part: "Open"; received in full (100 typed as 100.0): "Closed".
    const int open = addOrder(u"Annex"_s, {{apple, 100}});
    f = openOrder(open);
    typeReceived(f, 1, u"60"_s);
    save(f);
    EXPECT_EQ(status(open), u"Open"_s);
    f = openOrder(open);
    typeReceived(f, 1, u"100.0"_s);
    EXPECT_EQ(cell(f, 1, linecol::Received), u"100"_s);
    save(f);
    EXPECT_EQ(status(open), u"Closed"_s);
}

TEST_F(SaveTest, ASaveRefusedBeforeItsFirstWriteLeavesTheWindowAndTheDatabaseAsTheyWere)
{
    const int po = addOrder(u"Annex"_s, {{apple, 100}});
    // Each case spoils one thing in an otherwise valid order, after 40 yards were typed, and names
    // the message that must answer it. The arrange step runs on the opened window, so the
    // permission case loses its rights between opening and saving.
    struct Case {
        const char* name;
        std::function<void(frmPurchaseOrderEntry*)> arrange;
        QString text;
        QString title;
    } cases[] = {
        {"no permission", [&](frmPurchaseOrderEntry*) { signIn({QString::fromLatin1(perm::ItemEntry)}); },
         u"You do not have permission to save this record."_s, u"Invalid Permission"_s},
        {"no location", [](frmPurchaseOrderEntry* f) { f->cmbLocation->chooseIndex(-1); },
         u"Location is required."_s, u"Required Fields"_s},
        // The grid holds a text its check never saw.
        {"received no number", [](frmPurchaseOrderEntry* f) { f->vsfgItems->setText(1, linecol::Received, u"lots"_s); },
         u"Received quantity must be a number."_s, u"Invalid Entry"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before openOrder: the first case leaves the user signed in with the item entry
        // permission only.
        signIn(clerkPermissions());
        frmPurchaseOrderEntry* f = openOrder(po);
        typeReceived(f, 1, u"40"_s);
        c.arrange(f);
        messages.answerOk(c.text);
        f->btnSave_Click();
        EXPECT_EQ(messages.last().text, c.text);
        EXPECT_EQ(messages.last().title, c.title);
        EXPECT_FALSE(f->isUnloaded());
        EXPECT_EQ(version(po), 0);
        EXPECT_TRUE(receiptRows(po).isEmpty());
        EXPECT_EQ(lineFigure(po, 1, u"Received"_s), Money());
        // The window must still regard the 40 yards as unsaved, so leaving it asks about the
        // changes. Discarding them gives the next case the same untouched order.
        messages.answerDiscard(u"Save the changes to purchase order %1?"_s.arg(po));
        f->btnExit_Click();
    }
    EXPECT_EQ(messages.pending(), 0);
    // A new order without lines is refused the same way.
    frmPurchaseOrderEntry* f = open();
    chooseVendor(f);
    ASSERT_TRUE(f->cmbLocation->choose(u"Annex"_s));
    messages.answerOk(u"A line item is required."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().text, u"A line item is required."_s);
    // The one order is the one stored at the start of the test; the order without lines added
    // none.
    EXPECT_EQ(orders(), 1);
    EXPECT_TRUE(prints.jobs().empty());
}

// The save is one transaction. The header and line are already written when the receipt insert
// fails, and all of it has to be rolled back: version, received yards, stock and movements.
TEST_F(SaveTest, AFailureAfterTheLinesAreWrittenLeavesNothingAndTheWindowCanSaveAgain)
{
    frmPurchaseOrderEntry* f = enterOrder(u"Annex"_s, {{u"Apple Linen"_s, u"100"_s}});
    save(f);
    const int po = scalarInt(u"SELECT MAX(PO) FROM PurchaseOrder"_s);
    const QStringList logged = movements();

    f = openOrder(po);
    typeReceived(f, 1, u"40"_s);
    {
        // The receipt row is the write after the header and the lines.
        FailingTable fails(conn(), u"PurchaseOrderReceiptHistory"_s, u"INSERT"_s);
        messages.answerOk();
        f->btnSave_Click();
        EXPECT_EQ(messages.last().title, u"Database Error"_s);
        EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
    }
    EXPECT_FALSE(f->isUnloaded());
    // Because the version was rolled back too, it still matches the one the window opened with.
    // Otherwise the retry would be refused as a record changed elsewhere.
    EXPECT_EQ(version(po), 0);
    EXPECT_EQ(lineFigure(po, 1, u"Received"_s), Money());
    EXPECT_EQ(stock(apple, u"Annex"_s), u"0/100"_s);
    EXPECT_EQ(movements(), logged);
    EXPECT_TRUE(prints.jobs().empty());
    EXPECT_EQ(conn().transactionDepth(), 0);

    // The window kept its input: saved again, the receipt is stored once.
    EXPECT_EQ(f->txtPONumber->text(), QString::number(po));
    save(f);
    EXPECT_EQ(receiptRows(po), (QStringList{u"3/15/2026#1 1 40 100 20"_s}));
    // Stock reads as on hand/on order: receiving 40 of 100 moves 0/100 to 40/60.
    EXPECT_EQ(stock(apple, u"Annex"_s), u"40/60"_s);
}

TEST_F(SaveTest, AnOrderSavedOnAnotherWorkstationSinceItWasOpenedIsRefusedAndNothingIsWritten)
{
    const int po = addOrder(u"Annex"_s, {{apple, 100}});
    frmPurchaseOrderEntry* f = openOrder(po);
    typeReceived(f, 1, u"40"_s);
    // Stands in for the other workstation: raising Version is what makes the open window out of
    // date. The version of 1 expected below is this update's alone.
    db::exec(conn(), u"UPDATE PurchaseOrder SET Version = Version + 1, Memo = 'theirs' WHERE PO = ?"_s, {po});
    messages.answerOk(u"This record was changed on another workstation after you opened it. Close it and open it again."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Record Changed"_s);
    EXPECT_FALSE(f->isUnloaded());
    EXPECT_EQ(cell(f, 1, linecol::Received), u"40"_s);
    EXPECT_EQ(version(po), 1);
    EXPECT_TRUE(receiptRows(po).isEmpty());
    EXPECT_EQ(lineFigure(po, 1, u"Received"_s), Money());
    EXPECT_TRUE(movements().isEmpty());
    EXPECT_TRUE(prints.jobs().empty());
}

TEST_F(SaveTest, AfterTheSaveTheTickedSalesOrderBoxHandsTheStoredOrderOn)
{
    signIn(clerkPermissions() << QString::fromLatin1(perm::OrderEntry) << QString::fromLatin1(perm::PurchaseOrderReport));
    QList<int> handed;
    const int po = addOrder(u"Annex"_s, {{apple, 10}});
    // Takes the place of order entry for this test and collects the items handed over. The list
    // and the order number are captured by reference, so both are declared before it.
    const handoff::Provided container{containerSalesOrder, {.openContainerOrder = [&](const QList<orders::OrderLine>& lines) {
                                                                 // The order is stored by then.
                                                                 EXPECT_EQ(status(po), u"Open"_s);
                                                                 for (const orders::OrderLine& l : lines)
                                                                     handed << l.Item;
                                                             }}};
    frmPurchaseOrderEntry* f = openOrder(po);
    save(f); // unticked: nothing handed on
    f = openOrder(po);
    f->chkSalesOrder->setChecked(true);
    save(f);
    // One entry after two saves: the unticked save handed nothing on and the ticked one handed its
    // single line on once.
    EXPECT_EQ(handed, QList<int>{apple});
    EXPECT_EQ(messages.pending(), 0);
}

// Two workstations open one order, both receive on line 1 and save: the
// second finds the order saved since it opened it and writes nothing.
TEST(TwoWorkstations, TheSecondSaveOfAnOrderBothOpenedIsRefused)
{
    QTemporaryDir dir;
    db::ConnectionSettings settings = blankDatabaseSettings();
    // With SQLite both connections need the same file, since a plain in-memory database belongs to
    // a single connection. The directory is declared before the connections, so they are destroyed
    // first and the file is closed before it is removed.
    if (settings.driver == db::Driver::SQLite)
        settings.database = dir.filePath(u"shared.db"_s);
    db::Connection first, second;
    first.open(settings);
    db::ensureSchema(first, app::schema(), app::SchemaVersion);
    second.open(settings);
    const ledger::PostedBy by{u"clerk"_s, QDate(2026, 3, 15)};
    const QDateTime now(QDate(2026, 3, 15), QTime(10, 0));

    const int item = addItem(first, u"Apple Linen"_s, {{u"LandedCost"_s, 2.5}});
    addLocation(first, u"Annex"_s);
    PurchaseOrderDocument entered;
    PurchaseOrderLine line;
    line.ItemName = u"Apple Linen"_s;
    line.Item = item;
    line.Quantity = Money::fromWhole(100);
    line.PriceEach = *Money::parse(u"2.5"_s);
    entered.addLine(line);
    PurchaseOrderHeader header;
    header.Vendor = u"Other"_s;
    header.ShipToLocation = u"Annex"_s;
    const int po = SavePurchaseOrder(first, entered, header, {}, by, now).po;
    const FigureCheck figures(second);

    // Each workstation opens the order as stored.
    auto opened = [&](db::Connection& c) {
        const std::optional<StoredPurchaseOrder> stored = loadPurchaseOrder(c, po);
        PurchaseOrderDocument doc;
        // The version read here travels with the document, and the save compares it with the
        // stored one.
        doc.openStored(po, stored->Status, stored->ShipToLocation, loadPurchaseOrderLines(c, po), false, stored->Version);
        return doc;
    };
    // Both documents are loaded before either is saved, so both carry version 0. Loading the
    // second one after the first save would give it version 1, and nothing would be refused.
    PurchaseOrderDocument mine = opened(first);
    PurchaseOrderDocument theirs = opened(second);
    mine.lines[0].Received = Money::fromWhole(40);
    theirs.lines[0].Received = Money::fromWhole(30);
    SavePurchaseOrder(first, mine, header, {}, by, now);
    try {
        SavePurchaseOrder(second, theirs, header, {}, by, now);
        ADD_FAILURE() << "the second save was written";
    } catch (const db::RecordChanged& e) {
        EXPECT_EQ(e.state(), db::RowState::Changed);
    }
    // The refusal leaves by exception, and the connection must not be left inside an open
    // transaction.
    EXPECT_EQ(second.transactionDepth(), 0);

    EXPECT_EQ(db::scalar(second, u"SELECT COUNT(*) FROM PurchaseOrderReceiptHistory"_s).toInt(), 1);
    EXPECT_EQ(Money::fromVariant(db::scalar(second, u"SELECT Received FROM PurchaseOrderReceiptHistory"_s)),
              Money::fromWhole(40));
    EXPECT_EQ(Money::fromVariant(db::scalar(second, u"SELECT Received FROM PurchaseOrderItems WHERE PO = ?"_s, {po})),
              Money::fromWhole(40));
    db::Query stock(second, u"SELECT Quantity, OnOrder FROM ItemLocation WHERE Item = ? AND Location = 'Annex'"_s);
    stock.exec({item});
    ASSERT_TRUE(stock.next());
    // Only the first workstation's 40 yards count: 40 on hand and 100 - 40 = 60 still on order.
    // The other's 30 appear nowhere, and Version went up once.
    EXPECT_EQ(stock.money(u"Quantity"_s), Money::fromWhole(40));
    EXPECT_EQ(stock.money(u"OnOrder"_s), Money::fromWhole(60));
    EXPECT_EQ(db::scalar(second, u"SELECT Version FROM PurchaseOrder WHERE PO = ?"_s, {po}).toInt(), 1);
    EXPECT_TRUE(figures.unchanged());
}

} // namespace
