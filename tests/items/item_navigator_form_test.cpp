/*
 * Tests the two inquiry windows over a real database connection: what their grids hold after a
 * search, which lists follow the chosen stock line, and what double clicks and print buttons hand
 * on. The fixture fills the database, signs in a clerk and opens windows through the workspace;
 * the tests then call the click handlers directly. Documents and reports end in a recorder and
 * printouts in captured jobs, so a test compares texts instead of opening further windows. Answers
 * to message boxes are queued before the call that raises them. Stock lists stay empty until a
 * Find, and the detail lists until a stock line is current.
 */
#include "CapturedPrints.h"
#include "ItemsFixture.h"
#include "TestWorkspace.h"
#include "Text.h"
#include "items/HandOffs.h"
#include "items/ItemsMenu.h"
#include "items/frmItemEntry.h"
#include "items/frmItemHistoryNavigator.h"
#include "items/frmItemNavigator.h"
#include "ledger/Barcodes.h"
#include "ledger/StockLedger.h"
#include "platform/core/Clock.h"
#include "platform/grid/Grid.h"
#include "platform/grid/KeysetPages.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Workspace.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace items;
using namespace Qt::StringLiterals;
using shell::AppState;

namespace {

// The permission constants are plain char pointers while signIn takes QStrings, so each name is
// converted here as UTF-8.
QString permName(const char* p) { return QString::fromUtf8(p); }

// Stands in for the entry windows and report procedures, recording what the
// inquiries hand them.
struct RecordingHandOffs {
    // One line of text per hand-off, in the order made. Tests compare the whole list, so an extra
    // or repeated call fails as surely as a missing one.
    QStringList calls;
    OrderEntryWindow orderEntry()
    {
        // The lambda keeps a pointer to this recorder, as do the others below, so the recorder
        // must outlive every hand-off built from it and must not be moved.
        return {.openOrder = [this](int orderId) { calls << u"order %1"_s.arg(orderId); }};
    }
    ShipmentEntryWindow shipmentEntry()
    {
        return {.openShipment = [this](const QString& id) { calls << u"shipment "_s + id; }};
    }
    PurchaseOrderEntryWindow purchaseOrderEntry()
    {
        return {.openPurchaseOrder = [this](int po) { calls << u"po %1"_s.arg(po); }};
    }
    ItemInquiryReports reports()
    {
        return {.PrintPickTicket =
                    [this](const QString& orderId, bool preview, int copies) {
                        // The preview flag is written as 1 or 0, so a ticket for order 7 sent
                        // without preview reads "pick ticket 7 preview 0 copies 1".
                        calls << u"pick ticket %1 preview %2 copies %3"_s.arg(orderId).arg(preview ? 1 : 0).arg(copies);
                    },
                .PrintItemOpenOrders = [this](int itemId, const QString& name) {
                    calls << u"open orders %1 %2"_s.arg(itemId).arg(name);
                }};
    }
};

// Both inquiry windows in a workspace over a small business: two locations,
// an item stocked at both with rolls, orders, purchase orders, shipments and
// adjustments, and an item without stock. The clerk may open both and the
// item editor.
class ItemInquiryWindows : public ItemsTest {
protected:
    void SetUp() override
    {
        // The base set-up runs before anything else here, and the sign-in precedes the postings
        // because the current user's name is copied into them below.
        ItemsTest::SetUp();
        signIn({permName(perm::ItemEntry), permName(perm::ItemNavigator), permName(perm::ItemHistoryNavigator)});
        addLocation(conn(), u"MAIN"_s);
        addLocation(conn(), u"DALLAS"_s);
        // The inactive location must stay out of the location box, just as the non-inventory item
        // added below must stay out of the item box and the stock grid.
        addLocation(conn(), u"CLOSED WAREHOUSE"_s, {{u"InActive"_s, 1}});
        addCustomer(conn(), u"ACME"_s);
        velvet = addItem(conn(), u"Velvet Blue"_s,
                         {{u"Description"_s, u"Blue velvet"_s}, {u"FactoryCost"_s, 3.5}, {u"LandedCost"_s, 4},
                          {u"FOBPrice"_s, 6}, {u"WarehousePrice"_s, 8.25}, {u"Weight"_s, 0.6}});
        sheer = addItem(conn(), u"Sheer White"_s, {{u"Description"_s, u"White sheer"_s}});
        addItem(conn(), u"Cutting Fee"_s, {{u"NonInventory"_s, 1}});

        using ledger::StockLedger;
        // These three postings alone make up the stock figures the tests expect. The orders,
        // purchase order and adjustment row added later do not change them: committed is 20 + 12 =
        // 32, without the 15 of the early order.
        const ledger::PostedBy by{AppState.CurrentUserName, core::Clock::today()};
        // The third decimal is deliberate test data: one window rounds 120.256 to 120.26 on the
        // location line and the other keeps it as stored.
        StockLedger::post(conn(), {.item = velvet, .location = u"MAIN"_s, .onHand = Money::fromDouble(120.256),
                                   .notes = u"INV. ADJ: count"_s}, by);
        StockLedger::post(conn(), {.item = velvet, .location = u"MAIN"_s, .committed = Money::fromWhole(20),
                                   .onOrder = Money::fromWhole(60), .notes = u"Order 1 Entry"_s}, by);
        // More is committed than on hand at this location, which gives a negative available
        // quantity: 5 - 12 = -7.
        StockLedger::post(conn(), {.item = velvet, .location = u"DALLAS"_s, .onHand = Money::fromWhole(5),
                                   .committed = Money::fromWhole(12), .notes = u"Order 2 Entry"_s}, by);
        addRoll(conn(), velvet, 60, u"MAIN"_s, {{u"WarehouseLocation"_s, u"B-2"_s}});
        // Received long before the access date set below, this roll shows that the roll list is
        // not cut off by that date. Both rolls lie at MAIN, 60 + 55.5 = 115.5 in all.
        oldRoll = addRoll(conn(), velvet, 55.5, u"MAIN"_s, {{u"ReceivedDate"_s, QDateTime(QDate(2020, 1, 2), QTime(9, 0))}});

        // The cut-off for the dated lists. The order of February 27 falls before it, while the
        // other two orders, the shipment, the receipt and the adjustment fall after it.
        AppState.CurrentUserAccessDate = QDate(2026, 3, 1);
        earlyOrder = addOrder(conn(), u"ACME"_s, {{.item = velvet, .quantity = 15}},
                              {{u"OrderNumber"_s, u"PO-EARLY"_s}, {u"OrderDate"_s, QDate(2026, 2, 27)}});
        order1 = addOrder(conn(), u"ACME"_s, {{.item = velvet, .quantity = 20, .priceEach = Money::fromWhole(8)}},
                          {{u"OrderNumber"_s, u"PO-100"_s}, {u"OrderDate"_s, QDate(2026, 3, 10)}, {u"Location"_s, u"MAIN"_s},
                           {u"BillToPhone"_s, u"555-0100"_s}});
        order2 = addOrder(conn(), u"ACME"_s, {{.item = velvet, .quantity = 12, .priceEach = Money::fromWhole(8)}},
                          {{u"OrderNumber"_s, u"PO-200"_s}, {u"OrderDate"_s, QDate(2026, 3, 5)}, {u"Location"_s, u"DALLAS"_s}});
        // The total is the subtotal plus freight, 240 + 50 = 290. These are the money columns that
        // only some users may see.
        po = addPurchaseOrder(conn(), u"MAIN"_s, {{.item = velvet, .quantity = 60}},
                              {{u"SubTotal"_s, 240}, {u"Total"_s, 290}, {u"Freight"_s, 50}});
        shipment = addShipment(conn(), order1, {{.orderLine = 1, .quantity = 5}}, {{u"ShipDate"_s, QDate(2026, 3, 11)}});
        // Only 25 of the 60 ordered are received, so the same purchase order can appear as an open
        // line in one window and as a receipt in the other.
        addReceipt(conn(), po, 1, 25, QDate(2026, 3, 12));
        // Written straight into the table, past the ledger, so this -2 appears in the adjustments
        // list but leaves the on-hand figure as posted.
        db::exec(conn(), u"INSERT INTO Adjustments (EntryDate, Item, Location, AdjQty, Notes, AdjBy) VALUES (?, ?, 'MAIN', -2, 'INV. ADJ: Damaged', 'kim')"_s,
                 {QDate(2026, 3, 13), QString::number(velvet)});
    }
    void TearDown() override
    {
        // Menu commands are registered through a free function and not held by a member of the
        // fixture, so they are withdrawn here after every test, also after those that registered
        // none.
        shell::withdrawMenuCommands();
        ItemsTest::TearDown();
    }

    template <typename F>
    F* open()
    {
        // The check is an EXPECT because gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns one. The test therefore goes on after a failure here.
        F* f = ui::Workspace::open<F>().first;
        EXPECT_NE(f, nullptr);
        return f;
    }

    // The grid row whose columns hold these texts (-1 when none does).
    static int rowOf(const grid::Grid* g, int col, const QString& text, int from = 1)
    {
        // The search starts at row 1 by default to pass over the header, and returns the first
        // match. For an item name that is its summary line, since the summary stands above the
        // item's location lines.
        for (int r = from; r < g->rows(); ++r)
            if (g->text(r, col) == text)
                return r;
        return -1;
    }
    // Grid rows count the header while the view's rows do not. With one fixed row, grid row 4 is
    // row 3 of the view.
    static bool folded(const grid::Grid* g, int row) { return g->view()->isRowHidden(row - g->fixedRows()); }
    static QStringList shownHeaders(const grid::Grid* g)
    {
        QStringList out;
        for (int c = 0; c < g->cols(); ++c)
            if (!g->isColHidden(c))
                out << g->text(0, c);
        return out;
    }
    // Moves the stock grid to the line of the item (its summary line, or a location line).
    static void moveTo(ItemInquiryForm* f, const QString& item, const QString& location = {})
    {
        // The search for a location starts at the item's summary line, because the same location
        // name also occurs under other items. An empty location stays on the summary line. A
        // failed ASSERT leaves only this helper, not the calling test.
        const int summary = rowOf(f->vsfgItems, stockcol::Item, item);
        ASSERT_GT(summary, 0);
        int row = summary;
        if (!location.isEmpty())
            row = rowOf(f->vsfgItems, stockcol::Location, location, summary);
        ASSERT_GT(row, 0);
        f->vsfgItems->setCurrentCell(row, 0);
    }

    // Order matters from here on. Members are built top to bottom and destroyed in reverse, so the
    // recorder exists before the hand-offs whose lambdas point to it and is still there when they
    // go.
    TestWorkspace workspace;
    CapturedPrints prints;
    RecordingHandOffs handOffs;
    handoff::Provided<OrderEntryWindow> orderEntry{orderEntryWindow, handOffs.orderEntry()};
    handoff::Provided<ShipmentEntryWindow> shipmentEntry{shipmentEntryWindow, handOffs.shipmentEntry()};
    handoff::Provided<PurchaseOrderEntryWindow> purchaseOrderEntry{purchaseOrderEntryWindow,
                                                                   handOffs.purchaseOrderEntry()};
    handoff::Provided<ItemInquiryReports> reports{itemInquiryReports, handOffs.reports()};
    // Keys of the rows added in SetUp. They are assigned by the database, so tests compare with
    // these members and not with fixed numbers.
    int velvet = 0, sheer = 0, oldRoll = 0, earlyOrder = 0, order1 = 0, order2 = 0, po = 0, shipment = 0;
};

TEST_F(ItemInquiryWindows, TheMenuOpensEachWindowForItsPermissionAtTheTopLeftAtNinetyPercentOfTheMainHeight)
{
    registerMenuActions();
    signIn({}, u"viewer"_s);
    // The two windows refuse with different words, one speaking of a screen and the other of a
    // report, so each answer is queued just before its own menu choice.
    messages.answerOk(u"You do not have permission to view this screen."_s);
    shell::chooseMenuItem(u"ItemNavigator"_s);
    messages.answerOk(u"You do not have permission to view this report."_s);
    shell::chooseMenuItem(u"ItemHistoryNavigator"_s);
    EXPECT_EQ(ui::Workspace::find<frmItemNavigator>(), nullptr);
    EXPECT_EQ(ui::Workspace::find<frmItemHistoryNavigator>(), nullptr);

    signIn({permName(perm::ItemNavigator), permName(perm::ItemHistoryNavigator)}, u"buyer"_s);
    shell::chooseMenuItem(u"ItemNavigator"_s);
    shell::chooseMenuItem(u"ItemHistoryNavigator"_s);
    for (ItemInquiryForm* f : std::initializer_list<ItemInquiryForm*>{ui::Workspace::find<frmItemNavigator>(),
                                                                      ui::Workspace::find<frmItemHistoryNavigator>()}) {
        ASSERT_NE(f, nullptr);
        SCOPED_TRACE(f->objectName().toStdString());
        EXPECT_EQ(f->subWindow()->pos(), QPoint(0, 0));
        // Sizes are in twips, 1440 to the inch. A pixel at 96 dpi is 15 twips, so the tolerance of
        // 20 allows for rounding to whole pixels.
        EXPECT_NEAR(f->heightTwips(), ui::Workspace::mainSizeTwips().height() * 0.9, 20);
        // At least the design width; wider where its fields need the room.
        EXPECT_GE(f->widthTwips(), 9000 - 20);
        // Active locations and inventory items only; no search yet.
        EXPECT_EQ(f->cmbLocation->count(), 3);
        EXPECT_EQ(f->cmbLocation->findText(u"CLOSED WAREHOUSE"_s), -1);
        EXPECT_EQ(f->cmbPartNumber->findText(u"Cutting Fee"_s), -1);
        EXPECT_GE(f->cmbPartNumber->findText(u"Velvet Blue"_s), 0);
        // Not even a header row exists before the first Find. Clear brings the grid back to this
        // state.
        EXPECT_EQ(f->vsfgItems->rows(), 0);
    }
    EXPECT_EQ(ui::Workspace::find<frmItemNavigator>()->windowTitle(), u"Item Navigator"_s);
    EXPECT_EQ(ui::Workspace::find<frmItemHistoryNavigator>()->windowTitle(), u"Item History Navigator"_s);
}

TEST_F(ItemInquiryWindows, TheNavigatorsStockGridSumsEachItemOnASummaryLineFoldedOverItsLocations)
{
    auto* f = open<frmItemNavigator>();
    f->btnFind_Click();
    // The pointer stays good for the whole test, since each Find refills the same grid.
    const grid::Grid* g = f->vsfgItems;
    ASSERT_EQ(g->cols(), 15);
    EXPECT_EQ(g->rowCells(0), stockHeaders(StockGrid::Navigator));
    // Header, then per item its summary line and its location lines (the
    // program's own placeholder item comes last).
    ASSERT_EQ(g->rows(), 8);
    EXPECT_EQ(g->text(6, stockcol::Item), u"Zurove Item Not Found"_s);
    const QString id = QString::number(velvet);
    //                          item           descr.          FC LC FOB WP loc  on hand   comm     order   avail     wt comm id  rolls
    EXPECT_EQ(g->rowCells(1), (QStringList{u"Sheer White"_s, u"White sheer"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"0"_s,
                                           u"0"_s, u"0"_s, u"0"_s, u""_s, u""_s, QString::number(sheer), u"0"_s}));
    // An item without stock still gets one line below its summary, with no location. Its on hand,
    // committed and on order cells are blank while available is 0, and the summary above shows the
    // blanks summed as 0.
    EXPECT_EQ(g->rowCells(2), (QStringList{u"Sheer White"_s, u"White sheer"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u""_s, u""_s,
                                           u""_s, u""_s, u"0"_s, u"0"_s, u""_s, QString::number(sheer), u"0"_s}));
    // The summary adds both locations: on hand 5 + 120.256 = 125.256, shown as 125.26; committed
    // 12 + 20 = 32; available 125.256 - 32 = 93.256, shown as 93.26. The 60 on order do not count
    // as available. Costs, prices and weight are left blank because they are not summed.
    EXPECT_EQ(g->rowCells(3), (QStringList{u"Velvet Blue"_s, u"Blue velvet"_s, u""_s, u""_s, u""_s, u""_s, u""_s,
                                           u"125.26"_s, u"32"_s, u"60"_s, u"93.26"_s, u""_s, u""_s, id, u"115.5"_s}));
    EXPECT_EQ(g->rowCells(4), (QStringList{u"Velvet Blue"_s, u"Blue velvet"_s, u"3.5"_s, u"4"_s, u"6"_s, u"8.25"_s,
                                           u"DALLAS"_s, u"5"_s, u"12"_s, u"0"_s, u"-7"_s, u"0.6"_s, u"12"_s, id, u"0"_s}));
    EXPECT_EQ(g->rowCells(5).mid(stockcol::Location, 5),
              (QStringList{u"MAIN"_s, u"120.26"_s, u"20"_s, u"60"_s, u"100.26"_s}));
    EXPECT_EQ(g->text(5, stockcol::RollQty), u"115.5"_s);

    // Summary lines: grey and bold, the only lines shown until opened.
    for (int r : {1, 3}) {
        EXPECT_TRUE(g->isSummaryRow(r));
        EXPECT_TRUE(g->model()->row(r).bold);
        EXPECT_EQ(g->model()->row(r).back, QColor(238, 238, 238));
        EXPECT_FALSE(folded(g, r));
    }
    for (int r : {2, 4, 5})
        EXPECT_TRUE(folded(g, r));
    // Opening the group at its summary line, row 3, brings back the location lines beneath it.
    f->vsfgItems->setGroupCollapsed(3, false);
    EXPECT_FALSE(folded(g, 4));

    // text() gives the cell's plain text, "8.25", and shownText() the same cell in its column's
    // format. The roll quantity has no currency sign and reads alike both ways.
    EXPECT_EQ(g->shownText(4, stockcol::WarehousePrice), u"$8.25"_s);
    EXPECT_EQ(g->shownText(3, stockcol::RollQty), u"115.5"_s);
    // Thirteen of the fifteen columns are shown. The two between the weight and the roll quantity,
    // one of them the item's ID, are filled but hidden.
    EXPECT_EQ(shownHeaders(g), (QStringList{u"Item"_s, u"Description"_s, u"Factory Cost"_s, u"Landed Cost"_s, u"FOB Price"_s,
                                            u"Warehouse Price"_s, u"Location"_s, u"Qty On Hand"_s, u"Qty Committed"_s,
                                            u"Qty On Order"_s, u"Qty Avail"_s, u"Weight"_s, u"Roll Qty"_s}));

    // "Hide Pricing" counts at the next Find; costs only for users holding "Item Entry".
    f->chkHidePrice->setChecked(true);
    // The tick alone changes nothing. The next Find, made as a user without "Item Entry", takes
    // away four columns for two separate reasons: both prices for the tick and both costs for the
    // missing permission.
    EXPECT_FALSE(g->isColHidden(stockcol::FOBPrice));
    signIn({}, u"viewer"_s);
    f->btnFind_Click();
    EXPECT_EQ(shownHeaders(g), (QStringList{u"Item"_s, u"Description"_s, u"Location"_s, u"Qty On Hand"_s, u"Qty Committed"_s,
                                            u"Qty On Order"_s, u"Qty Avail"_s, u"Weight"_s, u"Roll Qty"_s}));
    // Without the tick the prices return, but the costs stay hidden, because they depend on the
    // permission alone.
    f->chkHidePrice->setChecked(false);
    f->btnFind_Click();
    EXPECT_FALSE(g->isColHidden(stockcol::WarehousePrice));
    EXPECT_TRUE(g->isColHidden(stockcol::FactoryCost));

    // A chosen location leaves out the item without stock there.
    ASSERT_TRUE(f->cmbLocation->choose(u"DALLAS"_s));
    f->btnFind_Click();
    // Three rows: the header, one summary line and its DALLAS line.
    EXPECT_EQ(g->rows(), 3);
    EXPECT_EQ(g->text(2, stockcol::Location), u"DALLAS"_s);
}

// A search over more items than a screen shows reads a screen of items at a
// time, each with all its lines: going down, or from the end (Ctrl+End) up,
// the grid ends holding what the whole search finds, line for line.
TEST_F(ItemInquiryWindows, ALongSearchReadsAScreenOfItemsAtATimeAndEndsWithEveryLineOnce)
{
    using ledger::StockLedger;
    const ledger::PostedBy by{AppState.CurrentUserName, core::Clock::today()};
    // 37 and 1000 share no factor, so the 230 numbers all differ. Item 1 becomes 037 and item 28
    // becomes 036 (1036 mod 1000), so a later ID can sort first. Paging that followed the IDs
    // instead of the names would show up as lines out of order.
    for (int i = 1; i <= 230; ++i) {
        // Names out of the order of their IDs; every other one a "-01".
        const int item = addItem(conn(), u"Poplin %1-%2"_s.arg(i * 37 % 1000, 3, 10, QChar(u'0')).arg(i % 2 + 1, 2, 10, QChar(u'0')));
        // Leaves 23 items without postings or rolls. They belong to the search over every item but
        // not to the one at a single location.
        if (i % 10 == 0)
            continue; // no stock row at all
        StockLedger::post(conn(), {.item = item, .location = u"MAIN"_s, .onHand = Money::fromWhole(i),
                                   .notes = u"INV. ADJ: count"_s}, by);
        if (i % 3 != 0)
            StockLedger::post(conn(), {.item = item, .location = u"DALLAS"_s, .committed = Money::fromWhole(2),
                                       .notes = u"Order 3 Entry"_s}, by);
        // Multiples of ten were skipped above, so only 5, 15, 25 and so on get a roll: item 5 one
        // of 45, item 15 one of 46.
        if (i % 5 == 0)
            addRoll(conn(), item, 40 + i % 9, u"MAIN"_s);
    }
    struct Case {
        const char* search;
        StockSearch criteria;
    };
    // Each search must find more items than the first screen holds, or paging would go untested;
    // an ASSERT below checks it. The name part alone matches 115 of the added items.
    const Case cases[] = {{"every item", {}},
                          {"by name part", {.partText = u"-01"_s}},
                          {"at one location", {.location = u"DALLAS"_s}}};
    auto* f = open<frmItemNavigator>();
    grid::Grid* g = f->vsfgItems;
    // The lines held, summary lines told apart, every cell with its value.
    auto held = [g] {
        QStringList out;
        for (int r = 1; r < g->rows(); ++r) {
            QStringList cells{g->isSummaryRow(r) ? u"+"_s : u"-"_s};
            for (int c = 0; c < g->cols(); ++c)
                cells << g->text(r, c) + u"="_s + g->value(r, c).plainText();
            out << cells.join(u'|');
        }
        return out;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.search);
        // The same window serves all cases, so the location of the case before is cleared first.
        // The name part needs no such step, as it is overwritten even when empty.
        f->cmbLocation->chooseIndex(-1);
        if (!k.criteria.location.isEmpty()) {
            ASSERT_TRUE(f->cmbLocation->choose(k.criteria.location));
        }
        f->txtPartNumber->setText(k.criteria.partText);
        f->btnFind_Click();
        // The reference: the same criteria run directly, without the grid and its paging. It holds
        // location lines only; the grid adds the summary lines itself.
        const QList<grid::Cells> lines = stockLines(conn(), k.criteria, StockGrid::Navigator);
        QSet<QString> items;
        for (const grid::Cells& line : lines)
            items << line[stockcol::Item].text;
        int firstScreen = 0;
        for (int r = 1; r < g->rows(); ++r)
            firstScreen += g->isSummaryRow(r) ? 1 : 0;
        // A screen is measured in items, not rows, so that an item's lines are never split between
        // two reads.
        EXPECT_EQ(firstScreen, grid::OutlinePages::groupsFor(grid::GridModel::FirstScreenRows)) << "the first screen: a screen of items";
        ASSERT_LT(firstScreen, items.size());

        // Loads the rest at once. The result is checked against the direct search and then serves
        // as the yardstick for the two scrolling passes below.
        g->takeAllRows();
        const QStringList whole = held();
        QStringList wholeLines;
        int summaries = 0;
        for (int r = 1; r < g->rows(); ++r) {
            if (g->isSummaryRow(r))
                ++summaries;
            else
                wholeLines << g->text(r, stockcol::Item) + u" @ "_s + g->text(r, stockcol::Location);
        }
        QStringList searched;
        for (const grid::Cells& line : lines)
            searched << line[stockcol::Item].text + u" @ "_s + line[stockcol::Location].text;
        EXPECT_EQ(wholeLines, searched) << "the search's lines in its order";
        EXPECT_EQ(summaries, items.size()) << "a summary line per item";
        // Pending events are run before the count is read. The count takes in summary and location
        // lines but not the header, hence rows() - 1.
        QApplication::processEvents();
        EXPECT_EQ(g->listCount(), g->rows() - 1) << "counted with the summary lines";

        f->btnFind_Click();
        // Scrolls to the bottom until a round adds no rows. Starting from -1 makes sure the first
        // round runs.
        for (int before = -1; before != g->rows();) {
            before = g->rows();
            g->view()->scrollToBottom();
            QApplication::processEvents();
        }
        const QStringList down = held();
        // The sizes are compared first because that failure prints both numbers, while the
        // comparison of all lines only tells that they differ.
        EXPECT_EQ(down.size(), whole.size());
        EXPECT_TRUE(down == whole) << "no line repeated or skipped going down";

        // A new Find drops the rows read so far and returns to the first screen, so the way up
        // starts afresh from the end.
        f->btnFind_Click();
        g->setCurrentCell(1, 0);
        QTest::keyClick(g->view(), Qt::Key_End, Qt::ControlModifier);
        // Up from the top line held reads the screen of items above.
        for (int i = 0; i < 10 && g->rows() - 1 < whole.size(); ++i) {
            // Set again in every round, because lines read in above push the former top line down,
            // and only a key press on the top row asks for more. The limit of ten rounds ends the
            // loop even if nothing more arrives.
            g->setCurrentCell(1, 0);
            QTest::keyClick(g->view(), Qt::Key_Up);
        }
        const QStringList up = held();
        EXPECT_EQ(up.size(), whole.size());
        EXPECT_TRUE(up == whole) << "no line repeated or skipped going up";
    }
}

TEST_F(ItemInquiryWindows, TheHistorysStockGridKeepsOnHandAsStoredAndItsSummaryNamesTheDescription)
{
    auto* f = open<frmItemHistoryNavigator>();
    // The name is searched by part and without regard to case: "velvet" finds "Velvet Blue".
    f->txtPartNumber->setText(u"velvet"_s);
    f->btnFind_Click();
    const grid::Grid* g = f->vsfgItems;
    // One column fewer than the other window's grid, as there is no roll quantity. The last column
    // is the item's ID, with an empty header and hidden.
    ASSERT_EQ(g->cols(), 14);
    ASSERT_EQ(g->rows(), 4);
    EXPECT_EQ(g->text(0, 13), u""_s);
    // The item's line names its description, as the item navigator's does.
    EXPECT_EQ(g->rowCells(1), (QStringList{u"Velvet Blue"_s, u"Blue velvet"_s, u""_s, u""_s, u""_s, u""_s, u""_s,
                                           u"125.26"_s, u"32"_s, u"60"_s, u"93.26"_s, u""_s, u""_s, QString::number(velvet)}));
    // The location line keeps all three decimals, 120.256 - 20 = 100.256, although the summary
    // line above is rounded to two.
    EXPECT_EQ(g->text(3, stockcol::OnHand), u"120.256"_s);
    EXPECT_EQ(g->text(3, stockcol::Available), u"100.256"_s);
    EXPECT_FALSE(g->isColHidden(stockcol::FOBPrice));
    EXPECT_TRUE(g->isColHidden(stockcol::ID));
}

TEST_F(ItemInquiryWindows, MovingInTheStockGridFillsTheListsOfItsItemFromTheAccessDateOn)
{
    auto* nav = open<frmItemNavigator>();
    nav->btnFind_Click();
    moveTo(nav, u"Velvet Blue"_s);
    // Orders dated before the user's access date are hidden; rolls are not limited.
    EXPECT_EQ(nav->vsfgSalesOrders->rows(), 3);
    // Row 0 is the header, so three rows mean two orders: PO-200 of March 5 and, below it, PO-100
    // of March 10. The February order is left out.
    EXPECT_EQ(nav->vsfgSalesOrders->text(1, 1), u"PO-200"_s);
    EXPECT_EQ(nav->vsfgSalesOrders->text(2, 1), u"PO-100"_s);
    EXPECT_EQ(nav->vsfgSalesOrders->text(2, 7), u"20"_s);
    // 20 at 8 each make 160, formatted as currency by the column.
    EXPECT_EQ(nav->vsfgSalesOrders->shownText(2, salesordercol::Total), u"$160.00"_s);
    EXPECT_TRUE(nav->vsfgSalesOrders->isColHidden(salesordercol::Memo));
    EXPECT_TRUE(nav->vsfgSalesOrders->isColHidden(salesordercol::OrderID));
    EXPECT_EQ(nav->vsfgPurchaseOrders->rows(), 2);
    EXPECT_EQ(nav->vsfgPurchaseOrders->text(1, 0), QString::number(po));
    EXPECT_FALSE(nav->vsfgPurchaseOrders->isColHidden(purchasecol::Total));
    EXPECT_EQ(nav->vsfgRolls->rows(), 3);
    EXPECT_EQ(nav->vsfgRolls->text(1, 0), ledger::rollSerialText(oldRoll));

    // A location line of another item fills the lists for that item; the header does nothing.
    moveTo(nav, u"Sheer White"_s, u""_s);
    // One row is the header alone. The lists are refilled for an item without documents and do not
    // keep the lines of the item before.
    EXPECT_EQ(nav->vsfgSalesOrders->rows(), 1);
    EXPECT_EQ(nav->listedItemName(), u"Sheer White"_s);
    nav->vsfgItems->setCurrentCell(0, 0);
    EXPECT_EQ(nav->vsfgSalesOrders->rows(), 1);

    // Purchase order money is shown only to users holding "Item Entry", checked at each fill.
    signIn({permName(perm::ItemNavigator), permName(perm::ItemHistoryNavigator)}, u"viewer"_s);
    // The new user's rights take effect only when the lists are filled again, so the current line
    // has to move after the sign-in.
    moveTo(nav, u"Velvet Blue"_s, u"MAIN"_s);
    // The loop relies on the money columns standing side by side, from the subtotal to the total.
    for (int c = purchasecol::Subtotal; c <= purchasecol::Total; ++c)
        EXPECT_TRUE(nav->vsfgPurchaseOrders->isColHidden(c));
    EXPECT_FALSE(nav->vsfgSalesOrders->isColHidden(salesordercol::Total));

    // Clear empties the four grids and the criteria; Hide Pricing keeps its tick.
    nav->chkHidePrice->setChecked(true);
    nav->cmbLocation->choose(u"MAIN"_s);
    nav->txtPartNumber->setText(u"vel"_s);
    nav->btnClear_Click();
    for (const grid::Grid* g : {nav->vsfgItems, nav->vsfgSalesOrders, nav->vsfgPurchaseOrders, nav->vsfgRolls})
        EXPECT_EQ(g->rows(), 0) << g->objectName().toStdString();
    EXPECT_EQ(nav->cmbLocation->currentText(), u""_s);
    EXPECT_EQ(nav->txtPartNumber->text(), u""_s);
    EXPECT_TRUE(nav->chkHidePrice->isChecked());
    nav->btnFind_Click();
    // All eight rows are back. Had the location or the name part survived the Clear, only the
    // lines of one item would be found.
    EXPECT_EQ(nav->vsfgItems->rows(), 8);

    auto* history = open<frmItemHistoryNavigator>();
    history->btnFind_Click();
    moveTo(history, u"Velvet Blue"_s, u"DALLAS"_s);
    EXPECT_EQ(history->vsfgShipments->rows(), 2);
    EXPECT_EQ(history->vsfgShipments->text(1, shipmentcol::Shipment), QString::number(shipment));
    EXPECT_EQ(history->vsfgPurchaseOrders->rows(), 2);
    EXPECT_EQ(history->vsfgPurchaseOrders->text(1, 5), u"3/12/2026"_s);
    // The ledger's own postings are not manual adjustments.
    EXPECT_EQ(history->vsfgAdjustments->rows(), 3);
    EXPECT_EQ(history->vsfgAdjustments->text(1, 4), u"INV. ADJ: Damaged"_s);
    EXPECT_EQ(history->vsfgAdjustments->text(2, 4), u"INV. ADJ: count"_s);
    history->btnClear_Click();
    for (const grid::Grid* g : {history->vsfgItems, history->vsfgShipments, history->vsfgPurchaseOrders, history->vsfgAdjustments})
        EXPECT_EQ(g->rows(), 0) << g->objectName().toStdString();
}

TEST_F(ItemInquiryWindows, DoubleClickedRowsOpenTheirDocumentOnlyForUsersHoldingTheEntryWindowsPermission)
{
    auto* nav = open<frmItemNavigator>();
    auto* history = open<frmItemHistoryNavigator>();
    for (ItemInquiryForm* f : std::initializer_list<ItemInquiryForm*>{nav, history}) {
        f->btnFind_Click();
        moveTo(f, u"Velvet Blue"_s);
    }
    // Sorting moves whole rows: the hand-off reads the key of the row clicked.
    nav->vsfgSalesOrders->sort(1, Qt::DescendingOrder);
    ASSERT_EQ(nav->vsfgSalesOrders->text(1, 1), u"PO-200"_s);

    // One entry per list: its double-click handler, the permission its entry window asks for and
    // the text the recorder should then hold. The lambdas refer to local variables, which is fine
    // as they run within this test.
    struct Case {
        const char* name;
        grid::Grid* list;
        std::function<void()> doubleClick;
        const char* permission;
        QString handedOver;
    };
    const Case cases[] = {
        {"sales order", nav->vsfgSalesOrders, [&] { nav->vsfgSalesOrders_DblClick(); }, perm::OrderEntry,
         u"order %1"_s.arg(order2)},
        {"open purchase line", nav->vsfgPurchaseOrders, [&] { nav->vsfgPurchaseOrders_DblClick(); },
         perm::PurchaseOrderEntry, u"po %1"_s.arg(po)},
        {"shipment", history->vsfgShipments, [&] { history->vsfgShipments_DblClick(); }, perm::ShipmentEntry,
         u"shipment %1"_s.arg(shipment)},
        {"receipt", history->vsfgPurchaseOrders, [&] { history->vsfgPurchaseOrders_DblClick(); },
         perm::PurchaseOrderEntry, u"po %1"_s.arg(po)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.list->setCurrentCell(1, 0);
        // The windows stay open while the user changes, so the permission has to be looked up at
        // the double click and not when the window was opened. The chosen row is kept across the
        // sign-in.
        signIn({}, u"clerk-without-%1"_s.arg(qs(c.name)));
        messages.answerOk(u"You do not have permission to view this screen."_s);
        c.doubleClick();
        EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
        EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
        EXPECT_TRUE(handOffs.calls.isEmpty());

        signIn({permName(c.permission)}, u"clerk-with-%1"_s.arg(qs(c.name)));
        c.doubleClick();
        EXPECT_EQ(handOffs.calls, QStringList{c.handedOver});
        // Emptied so that the next checks, here and in the following case, start from no calls.
        handOffs.calls.clear();

        // With no row selected nothing happens (no window opens empty).
        c.list->clearSelection();
        c.list->setCurrentCell(-1, -1);
        c.doubleClick();
        EXPECT_TRUE(handOffs.calls.isEmpty());
    }
    // No queued answer is left over, so each refusal really raised its message.
    EXPECT_EQ(messages.pending(), 0);

    // While order entry is not in this version the hand-off says so.
    orderEntryWindow.withdraw();
    // This user holds the permission, so the message that follows can only come from the withdrawn
    // hand-off.
    signIn({permName(perm::OrderEntry)}, u"manager"_s);
    nav->vsfgSalesOrders->setCurrentCell(1, 0);
    messages.answerOk(u"This screen is not available in this version."_s);
    nav->vsfgSalesOrders_DblClick();
    EXPECT_EQ(messages.pending(), 0);
}

TEST_F(ItemInquiryWindows, ADoubleClickedStockLineOpensTheItemEditorOnThatItemForAUserHoldingItemEntry)
{
    // Without "Item Entry" the editor, and the costs it shows, stay closed.
    signIn({permName(perm::ItemNavigator)}, u"viewer"_s);
    auto* nav = open<frmItemNavigator>();
    nav->btnFind_Click();
    nav->vsfgItems->setCurrentCell(rowOf(nav->vsfgItems, stockcol::Item, u"Sheer White"_s), 0);
    messages.answerOk(u"You do not have permission to view this screen."_s);
    // Unlike the document lists, whose handlers return normally after the message, this refusal
    // leaves the handler as an exception. No editor window may remain behind.
    EXPECT_THROW(nav->vsfgItems_DblClick(), ui::Refused);
    EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
    EXPECT_EQ(ui::Workspace::find<frmItemEntry>(), nullptr);

    signIn({permName(perm::ItemNavigator), permName(perm::ItemEntry)}, u"buyer"_s);
    // The editor already shows another item, whose boxes must not leak into this one.
    auto* editor = open<frmItemEntry>();
    editor->showItem(velvet);
    ASSERT_EQ(editor->txtFactoryCost->text(), u"3.5"_s);
    // With no cost stored, the box must end up blank. An editor that skipped empty values would
    // still show the 3.5 of the item before.
    db::exec(conn(), u"UPDATE Item SET FactoryCost = NULL WHERE ID = ?"_s, {sheer});

    nav->vsfgItems->clearSelection();
    nav->vsfgItems->setCurrentCell(-1, -1);
    // With no current row the handler does nothing, so the editor stays on the item it already
    // shows.
    nav->vsfgItems_DblClick();
    EXPECT_EQ(editor->itemId(), velvet);

    nav->vsfgItems->setCurrentCell(rowOf(nav->vsfgItems, stockcol::Item, u"Sheer White"_s), 0);
    nav->vsfgItems_DblClick();
    // The editor opened earlier is the one that changes item; the double click does not bring up a
    // second one.
    EXPECT_EQ(editor->itemId(), sheer);
    EXPECT_EQ(editor->txtItem->text(), u"Sheer White"_s);
    EXPECT_EQ(editor->txtDescription->text(), u"White sheer"_s);
    EXPECT_EQ(editor->txtFactoryCost->text(), u""_s);
    // The refusal at the start is the only message of the whole test.
    EXPECT_EQ(messages.shown().size(), 1u);
}

TEST_F(ItemInquiryWindows, PrintoutsGoToTheReportProceduresAndTheListsToThePrinterAfterTheDialog)
{
    auto* nav = open<frmItemNavigator>();

    // Nothing found yet: "Print SO's" does nothing, "Print PT" says why.
    nav->btnPrintSO_Click();
    messages.answerOk(u"No Sales Order selected."_s);
    nav->btnPrintPickTicket_Click();
    nav->btnPrintRollGrid_Click();
    nav->Command1_Click();
    EXPECT_TRUE(handOffs.calls.isEmpty());
    EXPECT_TRUE(prints.jobs().empty());

    nav->btnFind_Click();
    moveTo(nav, u"Velvet Blue"_s);
    nav->btnPrintSO_Click();
    // Row 2 is PO-100, so the pick ticket is for order1. The open orders report goes by the item
    // of the stock line and needs no order chosen.
    nav->vsfgSalesOrders->setCurrentCell(2, 3);
    nav->btnPrintPickTicket_Click();
    EXPECT_EQ(handOffs.calls, (QStringList{u"open orders %1 Velvet Blue"_s.arg(velvet),
                                           u"pick ticket %1 preview 0 copies 1"_s.arg(order1)}));

    nav->btnPrintRollGrid_Click();
    ASSERT_EQ(prints.jobs().size(), 1u);
    const CapturedPrints::Job& rolls = prints.jobs()[0];
    EXPECT_EQ(rolls.name, u"Item Navigator - Velvet Blue"_s);
    EXPECT_TRUE(rolls.afterDialog);
    EXPECT_EQ(rolls.layout.orientation(), QPageLayout::Portrait);
    // Margins are 500 twips, which at 1440 to the inch is about 0.35 inch.
    EXPECT_NEAR(rolls.layout.margins(QPageLayout::Inch).left(), 500.0 / 1440.0, 0.01);
    EXPECT_NEAR(rolls.layout.margins(QPageLayout::Inch).top(), 500.0 / 1440.0, 0.01);

    // "Print SO Grid" prints the identifying columns and leaves the list as it was, printed or not.
    const QStringList before = shownHeaders(nav->vsfgSalesOrders);
    nav->Command1_Click();
    ASSERT_EQ(prints.jobs().size(), 2u);
    const QString text = CapturedPrints::pdfText(prints.jobs()[1].pdfPath);
    EXPECT_TRUE(text.contains(u"Req. Ship Date"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"PO-100"_s));
    EXPECT_FALSE(text.contains(u"Sales Type"_s));
    // This phone number was stored with order1 in SetUp, so its absence shows that the column was
    // left out and not merely empty.
    EXPECT_FALSE(text.contains(u"555-0100"_s));
    EXPECT_EQ(shownHeaders(nav->vsfgSalesOrders), before);
    // The user cancels the dialog: no third job appears, and the list's columns must be back on
    // this path too.
    prints.answerDialog(false);
    nav->Command1_Click();
    EXPECT_EQ(prints.jobs().size(), 2u);
    EXPECT_EQ(shownHeaders(nav->vsfgSalesOrders), before);

    // While the report procedures are not in this version the buttons say so.
    itemInquiryReports.withdraw();
    // An order is chosen first, otherwise the pick ticket button would stop at "No Sales Order
    // selected." Both buttons then raise the same message, hence two queued answers.
    nav->vsfgSalesOrders->setCurrentCell(1, 0);
    messages.answerOk(u"This report is not available in this version."_s)
        .answerOk(u"This report is not available in this version."_s);
    nav->btnPrintSO_Click();
    nav->btnPrintPickTicket_Click();
    EXPECT_EQ(messages.pending(), 0);
}

TEST_F(ItemInquiryWindows, AScreenshotOfTheItemNavigatorWithData)
{
    auto* nav = open<frmItemNavigator>();
    nav->btnFind_Click();
    // The group is opened first, since the MAIN line chosen next is folded away after a Find.
    nav->vsfgItems->setGroupCollapsed(rowOf(nav->vsfgItems, stockcol::Item, u"Velvet Blue"_s), false);
    moveTo(nav, u"Velvet Blue"_s, u"MAIN"_s);
    // Lets pending layout and painting finish before the window is captured.
    QApplication::processEvents();
    const QImage shot = workspace.window()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The picture is only written to the output folder for viewing. The test checks that it could
    // be taken and saved, not what it shows.
    EXPECT_TRUE(shot.save(QDir(testOutputDir()).filePath(u"item-navigator.png"_s)));
}

} // namespace
