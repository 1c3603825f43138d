// The shipment navigator: its search with the filters alone and together,
// the line list of the shipment the user rests on, and what it hands on
// (shipment entry, the documents, the result lists, the clipboard).
#include "NavigatorFixture.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/grid/KeysetPages.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shipping/frmShipmentEntry.h"
#include "shipping/frmShipmentNavigator.h"
#include "shipping/rules/ShipmentLists.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace shipping;
using namespace Qt::StringLiterals;

namespace {

// Puts shipment numbers into the text form listed() returns, in the order given, so that a
// comparison checks the order of the list too.
QStringList ids(std::initializer_list<int> shipments)
{
    QStringList out;
    for (int s : shipments)
        out << QString::number(s);
    return out;
}

// Order numbers are compared as text, which is why "PO-12" comes before "PO-7". The shipment older
// than the access date stays out although no filter is set.
TEST_F(NavigatorTest, FindWithoutFiltersListsEveryShipmentFromTheAccessDateByCustomerAndOrder)
{
    openNavigator();
    EXPECT_TRUE(shell::AppState.ShipmentNavigatorOpen);
    EXPECT_EQ(nav->vsfgShipments->rows(), 0); // nothing until Find
    EXPECT_EQ(nav->dtEndDate->value(), core::Clock::today());
    nav->dtEndDate->setValue(QDate(2026, 1, 2)); // plays no part without "Ship Date"
    nav->btnFind_Click();
    // ACME's "PO-12" before its "PO-7" (s1, then the direct sale s5), then O'Hara; s4 is older.
    EXPECT_EQ(listed(), ids({s2, s1, s5, s3}));
    // Row 0 is the heading and row 1 is s2, so s1 is row 2.
    const QStringList first = nav->vsfgShipments->rowCells(2);
    EXPECT_EQ(first, (QStringList{u"ACME"_s, u"PO-7"_s, QString::number(s1), u"3/1/2026"_s,
                                  nav->vsfgShipments->text(2, shipmentcol::OrderID), u"Prepaid"_s,
                                  u"ACME Dock, 1 Mill Rd, Tupelo, MS 38801"_s, u"1Z-100"_s, QString::number(i1),
                                  u"Yes"_s}));
    EXPECT_EQ(nav->vsfgShipments->text(1, shipmentcol::InvoiceID), QString()); // s2 has none
    EXPECT_EQ(nav->vsfgShipments->text(1, shipmentcol::Invoiced), u"No"_s);

    nav->btnExit_Click();
    // The flag lives in the application's shared state, so closing the window has to take it back.
    EXPECT_FALSE(shell::AppState.ShipmentNavigatorOpen);
}

// Shipments without an order sort first, among those of an order without a
// customer or number, and are read apart from the shipments of orders. Read
// two at a time, on down and from the end back up, in the list's order and
// in each column's, every shipment comes once, where one query over the
// whole list puts it.
TEST_F(NavigatorTest, TheListReadAFewAtATimeIsTheWholeListInEveryOrder)
{
    db::Connection& c = conn();
    // This order loses its customer and number below, so its shipments tie with those that have no
    // order at all. Where two groups tie on empty values, reading page by page could most easily
    // skip or repeat a row.
    const int unnamed = addTwoLineOrder();
    db::exec(c, u"UPDATE Orders SET Customer = NULL, OrderNumber = NULL, FreightTerms = NULL WHERE ID = ?"_s,
             {unnamed});
    for (int i = 0; i < 3; ++i) {
        // Each round adds one shipment without an order and one of the unnamed order on the same
        // day, so the ship date ties as well.
        db::exec(c, u"INSERT INTO Shipment (ShipDate, TrackNumber, Invoiced) VALUES (?, ?, 0)"_s,
                 {QDate(2026, 4, 1 + i), u"1Z-9%1"_s.arg(i)});
        addShipment(c, unnamed, {{.orderLine = 1, .quantity = 1}},
                    {{u"ShipDate"_s, QDate(2026, 4, 1 + i)}, {u"Invoiced"_s, i % 2}});
    }
    ShipmentFilter everything;
    everything.accessDate = shell::AppState.CurrentUserAccessDate;
    const db::KeysetList list = shipmentSearchList(everything);

    // The yardstick: the whole list from a single query. Empty values come first ascending and
    // last descending, stated outright so that descending is the exact reverse. The left joins
    // keep shipments that have no order or no invoice.
    auto whole = [&](const std::vector<db::OrderTerm>& order) {
        QStringList terms;
        for (const db::OrderTerm& t : order)
            terms << t.sql + (t.descending ? u" DESC NULLS LAST"_s : u" NULLS FIRST"_s);
        db::Query q(c, u"SELECT Shipment.ID FROM Shipment LEFT JOIN Orders ON Shipment.OrderID = Orders.ID "
                       "LEFT JOIN Invoice ON Shipment.ID = Invoice.Shipment WHERE Shipment.ShipDate >= ? "
                       "ORDER BY "_s
                           + terms.join(u", "_s));
        q.exec({everything.accessDate});
        QList<int> out;
        while (q.next())
            out << q.value(0).toInt();
        return out;
    };
    // Each record is reduced to the shipment's number, read from the third column of the list's
    // query, and shown as a single cell, so the comparisons below are about order and completeness
    // alone.
    grid::RecordPages<int> pages(c, list, [](const db::Query& q) { return q.value(2).toInt(); },
                                 [](const int& id) { return grid::SourceRow{{id}, {}}; });
    auto shown = [](const QList<grid::SourceRow>& rows) {
        QList<int> out;
        // An empty cell becomes -1 and so shows up as a difference instead of dropping out.
        for (const grid::SourceRow& r : rows)
            out << int(r.cells.front().value.integer().value_or(-1));
        return out;
    };
    // Reads the list down in twos until a page is empty, then jumps to the end and reads back up.
    // It starts from where the pages stand, so it needs them new or just reordered.
    auto check = [&](const std::vector<db::OrderTerm>& order) {
        const QList<int> expected = whole(order);
        // The four shipments found without filters plus the six added above. A failure here leaves
        // only this lambda; the loop over the columns goes on.
        ASSERT_EQ(expected.size(), 10);
        QList<int> down;
        for (QList<grid::SourceRow> page = pages.next(2); !page.isEmpty(); page = pages.next(2))
            down << shown(page);
        EXPECT_EQ(down, expected) << "on down";
        QList<int> up = shown(pages.last(2));
        // Each page arrives in list order even on the way up, so it goes as a whole in front of
        // what was read before.
        for (QList<grid::SourceRow> page = pages.previous(2); !page.isEmpty(); page = pages.previous(2))
            up = shown(page) + up;
        EXPECT_EQ(up, expected) << "from the end back up";
        EXPECT_EQ(pages.count(), expected.size());
    };
    check(list.order);
    for (int col = 0; col < list.columnOrder.size(); ++col)
        for (const bool descending : {false, true}) {
            // An empty entry marks a column without an order of its own; it is passed over.
            if (list.columnOrder.at(col).isEmpty())
                continue;
            SCOPED_TRACE(list.columnOrder.at(col).toStdString() + (descending ? " descending" : ""));
            ASSERT_TRUE(pages.orderBy(col, descending ? Qt::DescendingOrder : Qt::AscendingOrder));
            // Many rows share a value, for instance in Invoiced, so the shipment's number settles
            // ties, in the same direction as the column.
            check({{list.columnOrder.at(col), descending}, {list.id, descending}});
        }
}

// Filters set together must all match: ACME, "7" and "Linen" leave s1 and s5, as s2 has the number
// "PO-12". Typed signs stand for themselves: "7%" finds nothing although "PO-7" exists, and "PO-"
// finds s1 once although two of its rolls match.
TEST_F(NavigatorTest, FiltersAloneAndTogetherFindTypedTextLiterally)
{
    openNavigator();
    struct Case {
        const char* name;
        // Run while the list still shows s1 alone; the order ID case reads its number from that
        // row.
        std::function<void()> set;
        QStringList found; // empty: nothing found, the list keeps s1 alone
    };
    const Case cases[] = {
        {"customer with a quote", [this] { nav->cmbCustomer->choose(u"O'Hara 100%"_s); }, ids({s3})},
        {"order number anywhere", [this] { nav->txtOrderNumber->setText(u"12"_s); }, ids({s2, s3})},
        {"order number with % and _", [this] { nav->txtOrderNumber->setText(u"'12%_"_s); }, ids({s3})},
        {"a % is no wildcard", [this] { nav->txtOrderNumber->setText(u"%"_s); }, ids({s3})},
        {"order number matching nothing", [this] { nav->txtOrderNumber->setText(u"7%"_s); }, {}},
        {"tracking number", [this] { nav->txtTrackingNo->setText(u"r'5%"_s); }, ids({s3})},
        {"vendor PO, found once", [this] { nav->txtVendorPO->setText(u"PO-"_s); }, ids({s1})},
        {"pattern", [this] { nav->txtPattern->setText(u"twill"_s); }, ids({s2, s5})},
        {"shipment ID", [this] { nav->txtID->setText(QString::number(s2)); }, ids({s2})},
        {"order ID", [this] { nav->txtOrderID->setText(nav->vsfgShipments->text(1, shipmentcol::OrderID)); },
         ids({s1, s5})},
        {"customer, order number and pattern",
         [this] {
             nav->cmbCustomer->choose(u"ACME"_s);
             nav->txtOrderNumber->setText(u"7"_s);
             nav->txtPattern->setText(u"Linen"_s);
         },
         ids({s1, s5})},
        {"ship dates from before the access date",
         [this] {
             // The start lies before the access date, yet the older s4 is still not found: the
             // filter narrows the list but does not reach past that date.
             nav->chkShipDate->setChecked(true);
             nav->dtStartDate->setValue(QDate(2025, 6, 1));
             nav->dtEndDate->setValue(QDate(2026, 3, 11));
         },
         ids({s2, s1})},
        {"an end before the start",
         [this] {
             nav->chkShipDate->setChecked(true);
             nav->dtStartDate->setValue(QDate(2026, 3, 11));
             nav->dtEndDate->setValue(QDate(2026, 3, 10));
         },
         {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The list before: s1 alone, with its lines shown.
        nav->btnClear_Click();
        // Clear leaves the vendor PO as it is, so it is emptied by hand, or the case that sets it
        // would narrow the searches after it.
        nav->txtVendorPO->clear();
        nav->txtID->setText(QString::number(s1));
        nav->btnFind_Click();
        ASSERT_EQ(listed(), ids({s1}));
        nav->vsfgShipments->setCurrentCell(1, 0);
        // The heading and the two roll entries of s1.
        ASSERT_EQ(nav->vsfgItems->rows(), 3);
        // Emptied before the case sets its filters, since one of the cases fills this very box.
        nav->txtID->clear();
        k.set();
        nav->btnFind_Click();
        if (k.found.isEmpty()) {
            EXPECT_EQ(listed(), ids({s1}));
            EXPECT_EQ(nav->vsfgItems->rows(), 3); // the lines stay too
        } else {
            EXPECT_EQ(listed(), k.found);
            EXPECT_EQ(nav->vsfgShipments->row(), 1) << "the first shipment found is current";
        }
    }
    // A search that finds nothing keeps the old list without any message.
    EXPECT_TRUE(messages.shown().empty());
}

// The check comes before the search, so the four shipments already listed stay. 1.5 is refused
// too, although it is a number.
TEST_F(NavigatorTest, AnIdThatIsNotAWholeNumberIsRefusedAndSearchesNothing)
{
    openNavigator();
    nav->btnFind_Click();
    for (auto [box, text, name] : {std::tuple{nav->txtID, u"12a"_s, u"Shipment ID"_s},
                                   std::tuple{nav->txtOrderID, u"1.5"_s, u"Order ID"_s}}) {
        // Leaves the tested box as the only one with a bad figure, so the message can name no
        // other.
        nav->txtID->clear();
        box->setText(text);
        messages.answerOk(u"The %1 must be a whole number."_s.arg(name));
        nav->btnFind_Click();
        EXPECT_EQ(messages.last().title, u"Invalid Input"_s);
        EXPECT_EQ(listed().size(), 4);
        box->clear();
    }
}

TEST_F(NavigatorTest, TheLinesOfTheShipmentShowEachRollEntryOrTheLinesOwnYards)
{
    openNavigator();
    nav->btnFind_Click();
    // Joins six cells of each line into one text, from row 1 on because row 0 holds the headings.
    // An empty cell leaves its blanks, which the expected texts show.
    auto lines = [this] {
        QStringList out;
        for (int r = 1; r < nav->vsfgItems->rows(); ++r)
            out << u"%1 %2 %3 %4 %5 %6"_s.arg(nav->vsfgItems->text(r, shipmentlinecol::ItemNumber),
                                              nav->vsfgItems->text(r, shipmentlinecol::Shipped),
                                              nav->vsfgItems->text(r, shipmentlinecol::PriceExt),
                                              nav->vsfgItems->text(r, shipmentlinecol::Roll),
                                              nav->vsfgItems->text(r, shipmentlinecol::PO),
                                              nav->vsfgItems->shownText(r, shipmentlinecol::WeightExt));
        return out;
    };
    select({s1});
    // Each roll as its label prints it, each weight with two decimals.
    EXPECT_EQ(lines(), (QStringList{u"1 40 80 SN00000501 PO-501 20.00"_s, u"1 38.5 77 SN00000502 PO-777 19.25"_s}));
    EXPECT_EQ(nav->vsfgItems->rowCells(0).size(), 11);
    // A direct sale's lines have no roll entries: each shows its own yards.
    select({s5});
    // The three blanks in a row are the empty roll and PO cells. Price and weight follow the
    // line's own yards: 12.5 yards come to 25.
    EXPECT_EQ(lines(), (QStringList{u"1 12.5 25   6.25"_s, u"2 3 13.5   0.75"_s}));
    // Another column of the same row reads the lines again.
    select({s2});
    // The row stays the same and only the column changes; the one line expected shows that reading
    // again replaces the lines and does not add to them.
    nav->vsfgShipments->setCurrentCell(nav->vsfgShipments->row(), 3);
    EXPECT_EQ(lines(), QStringList{u"2 20 90   5.00"_s});
}

// Customer, freight terms and address must each agree over the selection, and each refusal has a
// text and title of its own. An empty selection is refused before anything is compared.
TEST_F(NavigatorTest, BillOfLadingTakesTheSelectedShipmentsInGridOrderOfOneCustomerTermsAndAddress)
{
    openNavigator();
    nav->btnFind_Click();
    struct Case {
        std::initializer_list<int> selected;
        QString text;
        QString title;
    };
    const Case refused[] = {
        {{}, u"You must select a Shipment."_s, u"Invalid Selection"_s},
        {{s3, s1}, u"All selected shipments must have the same Customer."_s, u"Customers Do Not Match"_s},
        {{s1, s2}, u"All selected shipments must have the same Freight Terms."_s, u"Freight Terms Do Not Match"_s},
        {{s1, s5}, u"All selected shipments must have the same Ship To"_s, u"Ship To Does Not Match"_s},
    };
    for (const Case& k : refused) {
        SCOPED_TRACE(k.title.toStdString());
        select(k.selected);
        messages.answerOk(k.text);
        nav->btnBOL_Click();
        EXPECT_EQ(messages.last().title, k.title);
    }
    // None of the four refusals printed anything.
    EXPECT_TRUE(printed.isEmpty());
    // One bill for all, whatever order they were selected in.
    db::exec(conn(), u"UPDATE Shipment SET ShipToAddress2 = NULL WHERE ID = ?"_s, {s5});
    // Until now s5 differed from s1 in the ship-to address alone. The search is repeated so that
    // the list holds the changed address.
    nav->btnFind_Click();
    // Selected with s5 first, but the bill names s1 first, as the grid does.
    select({s5, s1});
    nav->btnBOL_Click();
    EXPECT_EQ(printed, QStringList{u"BillOfLading %1,%2 preview 1"_s.arg(s1).arg(s5)});
}

// The first value that is not empty becomes the measure for the shipments after it. So "" followed
// by "PPD" passes, while "PPD" followed by "" is a mismatch. Where several fields differ, as in
// the fourth case, the customer is reported.
TEST(BillOfLading, EachFieldIsComparedWithTheFirstShipmentsThatIsNotEmpty)
{
    auto line = [](const char* customer, const char* terms, const char* shipTo) {
        ShipmentListLine l;
        l.Customer = QString::fromUtf8(customer);
        l.FreightTerms = QString::fromUtf8(terms);
        l.shipTo = QString::fromUtf8(shipTo);
        return l;
    };
    const struct {
        QList<ShipmentListLine> shipments;
        BillOfLadingMismatch expected;
    } cases[] = {
        {{line("ACME", "PPD", "Dock 1"), line("ACME", "PPD", "Dock 1")}, BillOfLadingMismatch::None},
        {{line("ACME", "", "Dock 1"), line("ACME", "PPD", "Dock 1")}, BillOfLadingMismatch::None},
        {{line("ACME", "PPD", "Dock 1"), line("ACME", "", "Dock 1")}, BillOfLadingMismatch::FreightTerms},
        {{line("ACME", "COL", "Dock 2"), line("Brill", "PPD", "Dock 1")}, BillOfLadingMismatch::Customer},
        {{line("ACME", "PPD", "Dock 1"), line("ACME", "PPD", "Dock 2")}, BillOfLadingMismatch::ShipTo},
    };
    for (const auto& k : cases)
        EXPECT_EQ(billOfLadingMismatch(k.shipments), k.expected) << k.shipments.last().FreightTerms.toStdString();
}

// Printing needs a list and says so when there is none, while the packing slip without a current
// row does nothing at all.
TEST_F(NavigatorTest, ResultListsClipboardAndPackingSlipWorkFromTheSearchShown)
{
    openNavigator();
    messages.answerOk(u"There are no results to print."_s);
    nav->btnPrintSearch_Click();
    EXPECT_EQ(messages.last().title, u"No Results"_s);
    nav->btnPackingSlip_Click(); // no current row: nothing
    EXPECT_TRUE(printed.isEmpty());

    nav->cmbCustomer->choose(u"ACME"_s);
    nav->txtOrderNumber->setText(u"PO"_s);
    nav->txtPattern->setText(u"Linen"_s); // does not reach the lists
    nav->btnFind_Click();
    nav->btnPrintSearch_Click();
    // Ticked after Find and without a new search, yet the short list is handed 1 where the first
    // list had 0: the print buttons read the filters as they stand when pressed.
    nav->chkShipDate->setChecked(true);
    nav->btnPrintShort_Click();
    // Two are selected, but the packing slip is for one shipment only, here s5, the last one
    // selected.
    select({s1, s5});
    nav->btnPackingSlip_Click();
    EXPECT_EQ(printed, (QStringList{u"List ACME|PO|0|3/15/2026|3/15/2026"_s, u"ShortList ACME|PO|1|3/15/2026|3/15/2026"_s,
                                    u"PackingSlip %1 preview 1"_s.arg(s5)}));

    nav->btnClipboard_Click();
    // Rows are parted by CR LF and cells by tabs. The last row has no line break after it, or the
    // split would give a third, empty part.
    const QStringList clip = ui::Clipboard::text().split(u"\r\n"_s);
    ASSERT_EQ(clip.size(), 2);
    EXPECT_TRUE(clip.at(0).startsWith(u"ACME\tPO-7\t%1\t"_s.arg(s1)));
    EXPECT_TRUE(clip.at(1).startsWith(u"ACME\tPO-7\t%1\t"_s.arg(s5)));
}

// The vendor PO outlives Clear and still takes part in the next search, so Find afterwards lists
// s1 alone and not all shipments.
TEST_F(NavigatorTest, ClearEmptiesTheFiltersAndListsButKeepsTheVendorPO)
{
    openNavigator();
    nav->txtVendorPO->setText(u"777"_s);
    nav->txtTrackingNo->setText(u"1Z"_s);
    nav->chkShipDate->setChecked(true);
    nav->btnFind_Click();
    // Set to something else first, so that the test can tell that Clear puts the standard title
    // back.
    nav->Frame3->setTitle(u"Lines of a shipment"_s);
    nav->btnClear_Click();
    // Clear removes the headings too: no rows at all, as before the first Find.
    EXPECT_EQ(nav->vsfgShipments->rows(), 0);
    EXPECT_EQ(nav->vsfgItems->rows(), 0);
    EXPECT_TRUE(nav->txtTrackingNo->text().isEmpty());
    EXPECT_FALSE(nav->chkShipDate->isChecked());
    EXPECT_EQ(nav->Frame3->title(), u"Line Items"_s);
    EXPECT_EQ(nav->txtVendorPO->text(), u"777"_s);
    nav->btnFind_Click();
    EXPECT_EQ(listed(), ids({s1}));
}

// Both ways in lead to the same shipment entry window. A double click opens the listed shipment
// for viewing, and both ask for the permission to use that window, not just the navigator's.
TEST_F(NavigatorTest, DoubleClickOpensTheShipmentAndNewShipmentAnEmptyWindowForShipmentEntryOnly)
{
    openNavigator();
    nav->btnFind_Click();
    select({s3});
    nav->vsfgShipments_DblClick();
    auto* entry = ui::Workspace::find<frmShipmentEntry>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->hidden().shipmentId, s3);
    EXPECT_EQ(entry->hidden().mode, ShipmentMode::Viewing);
    // New Shipment leaves an open window as it is.
    nav->btnNewShipment_Click();
    // Still s3: the open window was neither emptied nor replaced.
    EXPECT_EQ(entry->hidden().shipmentId, s3);
    entry->btnExit_Click();
    // No event loop runs in the test, so deletions put off until later are carried out here; the
    // checks for no open window below need the old one gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Signs in with the navigator's permission alone while the navigator stays open, so the
    // refusal has to come from opening the entry window.
    signIn({QString::fromLatin1(perm::ShipmentNavigator)});
    // The two lambdas have different types; wrapped in std::function they can stand in one list.
    for (const auto& press : {std::function<void()>([this] { nav->vsfgShipments_DblClick(); }),
                              std::function<void()>([this] { nav->btnNewShipment_Click(); })}) {
        messages.answerOk(u"You do not have permission to view this screen."_s);
        ui::guarded(press); // as the grid's and the button's signals run them
        // The refusal left no half-opened window behind.
        EXPECT_EQ(ui::Workspace::find<frmShipmentEntry>(), nullptr);
    }
}

} // namespace
