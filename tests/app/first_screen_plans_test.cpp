// The first screen of every navigator and of the document dialogs, and of
// the report dialogs' long lists (items, customers, vendors), as the windows
// read it from a business of ten thousand orders, and a document or a name
// found further down those lists (typed, or handed over by a navigator):
// the engine reads it from an index in the list's order, never sorting the
// rows of a whole table first, nor reading a document table whole. Each statement is
// the one the window runs (told by the connection as it runs it), planned as
// the engine plans it on the business's own statistics. A plan that does
// either costs what reading every document does, at each Find, and grows
// with the business; a business of a few rows would hide it, as the engine
// reads a small table whole whatever the statement.
#include "ProgramScreen.h"
#include "TestDatabase.h"
#include "app/AppSchema.h"
#include "items/frmItemNavigator.h"
#include "ordernav/OrderDocumentDialogs.h"
#include "ordernav/frmOrderNavigator.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Statistics.h"
#include "platform/grid/Grid.h"
#include "platform/ui/Workspace.h"
#include "Typing.h"
#include "platform/ui/ComboBox.h"
#include "purchasing/PurchasingReportDialogs.h"
#include "purchasing/frmPurchaseOrderNavigator.h"
#include "receivables/ReceivablesReportDialogs.h"
#include "receivables/frmInvoiceNavigator.h"
#include "reportdialogs/CategoryDialogs.h"
#include "reportdialogs/ItemDialogs.h"
#include "reportdialogs/ItemSalesDialogs.h"
#include "rolls/frmRollNavigator.h"
#include "shell/AppState.h"
#include "shipping/ShippingReportDialogs.h"
#include "shipping/frmShipmentNavigator.h"

#include <QApplication>
#include <QRegularExpression>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// The documents and their lines: the tables that grow with the business.
const QString DocumentTables =
    u"orders|orderitems|shipment|shipmentitems|shipmentitemsdetail|invoice|purchaseorder|purchaseorderitems|"
    "purchaseorderreceipthistory|rollsn"_s;

class FirstScreenPlans : public ProgramScreen {
protected:
    // A tenth of the full business: enough rows that the planner reads an
    // index where one serves, as it does at every size above.
    gendata::Options business() const override
    {
        gendata::Options o;
        o.scale = gendata::Scale().scaled(0.1);
        return o;
    }
};

// A plan's steps, each with its depth: PostgreSQL's EXPLAIN text (a step
// begins its line or follows "->"; the lines between are its details), or
// SQLite's EXPLAIN QUERY PLAN as chosenPlan() indents it.
struct Step {
    int depth;
    QString text;
};

std::vector<Step> steps(const QString& plan, bool postgres)
{
    std::vector<Step> out;
    for (const QString& line : plan.split(u'\n')) {
        const qsizetype arrow = line.indexOf(u"->"_s);
        if (!postgres)
            out.push_back({int(line.size() - line.trimmed().size()), line.trimmed()});
        else if (arrow >= 0)
            out.push_back({int(arrow), line.mid(arrow + 2).trimmed()});
        else if (out.empty())
            out.push_back({-1, line.trimmed()});
    }
    return out;
}

// The rows the planner expects a step to give ("rows=N" of its estimate).
double estimatedRows(const QString& step)
{
    static const QRegularExpression rows(u"rows=(\\d+)"_s);
    const QRegularExpressionMatch m = rows.match(step);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

// What in the plan sorts the rows of a whole table before the first is
// given: on PostgreSQL a Sort with no Limit beneath it (a sort of the few
// rows of screens read bounded, of the few rows an index's range holds (a
// name typed, the screen before a place far down), or an incremental sort
// within ties of an index's order, is none); on SQLite a temporary B-tree
// for the order beside a read of a document table itself.
QStringList wholeSorts(const QString& plan, bool postgres)
{
    const std::vector<Step> s = steps(plan, postgres);
    QStringList found;
    static const QRegularExpression document(u"^(SCAN|SEARCH) (%1)\\b"_s.arg(DocumentTables),
                                             QRegularExpression::CaseInsensitiveOption);
    for (size_t i = 0; i < s.size(); ++i) {
        if (postgres) {
            if (!s[i].text.startsWith(u"Sort "_s))
                continue;
            bool bounded = false, ranges = false, whole = false;
            for (size_t j = i + 1; j < s.size() && s[j].depth > s[i].depth; ++j) {
                bounded = bounded || s[j].text.startsWith(u"Limit"_s);
                if (s[j].text.startsWith(u"Seq Scan"_s))
                    whole = true;
                else if (s[j].text.startsWith(u"Bitmap Index Scan"_s) || s[j].text.startsWith(u"Index"_s))
                    (estimatedRows(s[j].text) <= 1000 ? ranges : whole) = true;
            }
            bounded = bounded || (ranges && !whole);
            if (!bounded)
                found << s[i].text;
        } else if (s[i].text.startsWith(u"USE TEMP B-TREE FOR ORDER BY"_s)) {
            // Its siblings: the steps at its depth under the same parent.
            auto sibling = [&](size_t j) { return s[j].depth == s[i].depth && s[j].text.contains(document); };
            bool beside = false;
            for (size_t j = i; j-- > 0 && s[j].depth >= s[i].depth;)
                beside = beside || sibling(j);
            for (size_t j = i + 1; j < s.size() && s[j].depth >= s[i].depth; ++j)
                beside = beside || sibling(j);
            if (beside)
                found << s[i].text;
        }
    }
    return found;
}

// A document table read whole (PostgreSQL).
bool readsADocumentTableWhole(const QString& plan)
{
    static const QRegularExpression whole(u"Seq Scan on (%1)\\b"_s.arg(DocumentTables));
    return plan.contains(whole);
}

TEST_F(FirstScreenPlans, EveryNavigatorAndDocumentDialogReadsItsFirstScreenFromAnIndex)
{
    const bool postgres = conn().dialect().isPostgres();
    // The master lists as long as at ten times the full business (20,000
    // customers, 50,000 items, 400 vendors), which a tenth of it keeps
    // short enough to be read whole.
    const struct {
        const char* table;
        int rows;
    } masters[] = {{"Customer", 20000}, {"Item", 50000}, {"Vendor", 400}};
    for (const auto& m : masters)
        db::exec(conn(),
                 u"INSERT INTO %1 (Name) WITH RECURSIVE s(n) AS (SELECT (SELECT COUNT(*) FROM %1) UNION ALL "
                 "SELECT n + 1 FROM s WHERE n + 1 < ?) SELECT 'Filler %1 ' || n FROM s"_s.arg(QLatin1String(m.table)),
                 {m.rows});
    // The statistics a server gathers of itself soon after a load.
    db::analyzeSchema(conn(), app::schema());

    // Each window opened, then its first screen read as the clerk asks for
    // it: a navigator's Find with no filter, a dialog's opening.
    // The lists that follow the row the Find makes current read that one
    // record's lines, as a click on it does: not the first screen.
    auto find = [](auto* window) {
        QApplication::processEvents();
        return [window] {
            const QList<grid::Grid*> lists = window->template findChildren<grid::Grid*>();
            for (grid::Grid* list : lists)
                list->blockSignals(true);
            window->btnFind_Click();
            for (grid::Grid* list : lists)
                list->blockSignals(false);
        };
    };
    // Typed into a list of a window open already, key by key.
    auto typing = [](ui::ComboBox* list, const QString& text) {
        QApplication::processEvents();
        shell::AppState.KeyPressDelay = 1;
        return std::function<void()>([list, text] { typeKeys(list, text); });
    };
    auto open = [](auto opening) {
        return [opening] {
            opening();
            QApplication::processEvents();
        };
    };
    using ui::Workspace;
    const struct {
        const char* window;
        std::function<std::function<void()>()> opened; // the first screen's reading
        // Only the screens' reads are looked at: the window reads short
        // lookup lists whole besides (locations, types), as it may.
        bool screensOnly = false;
    } windows[] = {
        {"order navigator", [&] { return find(Workspace::open<ordernav::frmOrderNavigator>().first); }},
        {"shipment navigator", [&] { return find(Workspace::open<shipping::frmShipmentNavigator>().first); }},
        {"invoice navigator", [&] { return find(Workspace::open<receivables::frmInvoiceNavigator>().first); }},
        {"purchase order navigator",
         [&] { return find(Workspace::open<purchasing::frmPurchaseOrderNavigator>().first); }},
        {"roll navigator",
         [&] {
             auto* n = Workspace::open<rolls::frmRollNavigator>().first;
             QApplication::processEvents();
             return std::function<void()>([n] { n->btnSearch_Click(); });
         }},
        {"item navigator", [&] { return find(Workspace::open<items::frmItemNavigator>().first); }},
        {"pick ticket dialog", [&] { return open([] { Workspace::open<ordernav::frmPickTicketRpt>(); }); }},
        {"sales order dialog", [&] { return open([] { Workspace::open<ordernav::frmSalesOrderRpt>(); }); }},
        {"back order dialog", [&] { return open([] { Workspace::open<ordernav::frmSalesOrderBORpt>(); }); }},
        {"packing slip dialog", [&] { return open([] { Workspace::open<shipping::frmPackingSlipRpt>(); }); }},
        {"bill of lading dialog", [&] { return open([] { Workspace::open<shipping::frmBOLRpt>(); }); }},
        {"invoice dialog", [&] { return open([] { Workspace::open<receivables::frmInvoiceReport>(); }); }},
        {"purchase order dialog", [&] { return open([] { Workspace::open<purchasing::frmPurchaseOrderReport>(); }); }},
        {"receipt dialog",
         [&] { return open([] { Workspace::open<purchasing::frmPurchaseOrderReceiptPrint>(); }); }},
        {"sales by item dialog", [&] { return open([] { Workspace::open<reportdialogs::frmSalesByItem>(); }); },
         true},
        {"item sales summary dialog",
         [&] { return open([] { Workspace::open<reportdialogs::frmItemSalesSummaryReport>(); }); }, true},
        {"item continuity dialog",
         [&] { return open([] { Workspace::open<reportdialogs::frmItemContinuityReport>(); }); }, true},
        {"item vendor dialog", [&] { return open([] { Workspace::open<reportdialogs::frmItemVendorReport>(); }); },
         true},
        {"purchases by vendor dialog",
         [&] { return open([] { Workspace::open<purchasing::frmVendorPurchaseReport>(); }); }, true},
        // A document or a name found further down the list.
        {"packing slip typed",
         [&] { return typing(Workspace::open<shipping::frmPackingSlipRpt>().first->cmbShipment, u"5"_s); }},
        {"receipt typed",
         [&] { return typing(Workspace::open<purchasing::frmPurchaseOrderReceiptPrint>().first->cmbOrder, u"99"_s); }},
        {"item typed", [&] { return typing(Workspace::open<reportdialogs::frmSalesByItem>().first->cmbItem, u"w"_s); }},
        {"customer typed",
         [&] { return typing(Workspace::open<reportdialogs::frmSalesByItem>().first->cmbCustomer, u"zo"_s); }},
        {"pick ticket handed an order",
         [&] {
             auto* d = Workspace::open<ordernav::frmPickTicketRpt>().first;
             QApplication::processEvents();
             const int first = db::scalar(conn(), u"SELECT MIN(ID) FROM Orders WHERE OrderDate >= ?"_s,
                                          {shell::AppState.CurrentUserAccessDate})
                                   .toInt();
             return std::function<void()>([d, first] { d->chooseOrder(first); });
         }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        const std::function<void()> firstScreen = w.opened();
        std::vector<db::BoundStatement> ran;
        conn().watchStatements([&](const db::BoundStatement& s) { ran.push_back(s); });
        firstScreen();
        conn().watchStatements({});
        // The screen's reads; a list's count reads every row by its nature.
        int screens = 0;
        for (const db::BoundStatement& s : ran) {
            if (!s.sql.startsWith(u"SELECT"_s, Qt::CaseInsensitive) || s.sql.startsWith(u"SELECT COUNT("_s, Qt::CaseInsensitive))
                continue;
            const bool screen = s.sql.contains(u" LIMIT "_s);
            screens += screen ? 1 : 0;
            if (w.screensOnly && !screen)
                continue;
            const QString plan = chosenPlan(conn(), s);
            EXPECT_EQ(wholeSorts(plan, postgres), QStringList()) << s.sql.toStdString() << "\n" << plan.toStdString();
            EXPECT_FALSE(postgres && readsADocumentTableWhole(plan)) << s.sql.toStdString() << "\n" << plan.toStdString();
        }
        EXPECT_GT(screens, 0) << "no screen was read";
    }
}

} // namespace
