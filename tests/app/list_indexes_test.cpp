// The navigators' lists are read a screen at a time in their own order: each
// screen must come through an index in that order, forward from the top, on
// from a row, and backward from the end, or every screen would sort the
// whole list first and cost what reading it all does; and every table it
// joins through an index too.
#include "TestDatabase.h"
#include "items/ItemStock.h"
#include "ordernav/rules/OrderSearch.h"
#include "platform/db/Keyset.h"
#include "purchasing/rules/PurchaseOrderLists.h"
#include "receivables/rules/InvoiceLists.h"
#include "rolls/rules/RollSearch.h"
#include "shell/AppState.h"
#include "shipping/rules/ShipmentLists.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

class ListIndexes : public DbTest {};

// A plan that sorts every row found before the first one is given: a temporary
// B-tree for the whole order on SQLite, a Sort step on PostgreSQL (an
// incremental sort within ties of the index's order is no such step).
bool sortsTheWholeList(const QString& plan)
{
    static const QRegularExpression sort(u"(^|->\\s*)Sort\\b|USE TEMP B-TREE FOR ORDER BY"_s,
                                         QRegularExpression::MultilineOption);
    return plan.contains(sort);
}

// A plan that reads a table whole, on its own or once for each row of another
// (the customer of each order joined by its name, say). The screens of a
// list's parts, read bounded apart, are no tables.
bool readsATableWhole(const QString& plan)
{
    static const QRegularExpression whole(u"\\bSCAN (?!keysetpart\\d+$)\\w+( LEFT-JOIN)?$|Seq Scan"_s,
                                          QRegularExpression::MultilineOption);
    return plan.contains(whole);
}

TEST_F(ListIndexes, EveryNavigatorsScreensComeThroughAnIndexInTheListsOrder)
{
    const QDate access = shell::defaultAccessDate();
    struct Case {
        const char* list;
        db::KeysetList query;
        QVariantList after; // the order's values in a row of the list
    };
    rolls::RollFilter atOneLocation;
    atOneLocation.location = u"Annex"_s;
    const Case cases[] = {
        {"orders", ordernav::orderSearchList({.accessDate = access}), {u"ACME"_s, u"N-1"_s, 7}},
        {"shipments", shipping::shipmentSearchList({.accessDate = access}), {u"ACME"_s, u"N-1"_s, 7}},
        {"shipments from one without an order", shipping::shipmentSearchList({.accessDate = access}),
         {QVariant(), QVariant(), 7}},
        {"invoices", receivables::invoiceSearchList({.accessDate = access}), {u"ACME"_s, 7}},
        {"purchase orders", purchasing::purchaseOrderSearchList({.accessDate = access}), {u"Weaver"_s, 7}},
        {"rolls everywhere", rolls::rollSearchList({}), {u"Apple Linen"_s, u"A1"_s, 7}},
        {"rolls at one location", rolls::rollSearchList(atOneLocation), {u"Apple Linen"_s, u"A1"_s, 7}},
        {"every item", items::stockItemList({}), {u"Apple Linen"_s, 7}},
        {"items by name part", items::stockItemList({.partText = u"-01"_s}), {u"Apple Linen"_s, 7}},
        {"items at one location", items::stockItemList({.location = u"Annex"_s}), {u"Apple Linen"_s, 7}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.list);
        for (const auto& [after, backward] : {std::pair{QVariantList(), false}, std::pair{k.after, false},
                                              std::pair{QVariantList(), true}, std::pair{k.after, true}}) {
            const std::string screen = std::string(after.isEmpty() ? "from the end, " : "from a row, ")
                                       + (backward ? "backward" : "forward") + ":\n";
            // A list of parts puts their few rows in order once more: each
            // part's own read is what must come through an index.
            for (const db::BoundStatement& part : k.query.query.pageParts(k.query.order, after, 100, backward)) {
                const QString plan = queryPlan(conn(), part, true);
                EXPECT_FALSE(sortsTheWholeList(plan)) << screen << plan.toStdString();
                EXPECT_FALSE(readsATableWhole(plan)) << screen << plan.toStdString();
            }
            const QString plan = queryPlan(conn(), k.query.query.page(k.query.order, after, 100, backward), true);
            EXPECT_FALSE(readsATableWhole(plan)) << screen << plan.toStdString();
        }
    }
}

// The item inquiries read each screen's stock rows for its items alone:
// every table through an index, whatever the search.
TEST_F(ListIndexes, TheItemInquiriesReadTheStockRowsOfAScreensItemsThroughIndexes)
{
    for (const items::StockSearch& s : {items::StockSearch{}, items::StockSearch{.partText = u"-01"_s},
                                        items::StockSearch{.location = u"Annex"_s}}) {
        SCOPED_TRACE((s.location + s.partText).toStdString());
        const db::KeysetList list = items::stockItemList(s);
        for (bool backward : {false, true}) {
            QString plan = queryPlan(
                conn(), list.query.groupPage(list.order, {u"Apple Linen"_s, 7}, 100, backward,
                                             items::stockRows(s, items::StockGrid::Navigator, conn().dialect())),
                true);
            // The page of items itself (g) is read whole, as it should be.
            static const QRegularExpression page(u"^.*SCAN g$"_s, QRegularExpression::MultilineOption);
            plan.remove(page);
            EXPECT_FALSE(readsATableWhole(plan)) << plan.toStdString();
        }
    }
}

} // namespace
