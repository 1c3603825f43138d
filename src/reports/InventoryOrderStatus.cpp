// The inventory and order status report: the items of one location that the
// reorder rules flag, every item sharing a flagged item's description, and
// per item its sales windows and open purchase lines.
#include "reports/InventoryReports.h"

#include "platform/core/Clock.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/format/Rounding.h"
#include "reports/ReportFrame.h"
#include "reports/WorkSession.h"
#include "shell/AppState.h"

using namespace Qt::StringLiterals;
using shell::AppState;

namespace reports {

namespace {

const QString FlaggedTable = u"tmpOrderInventoryReport"_s;

// A window of whole days before today; a fraction of a day rounds half to even.
QDate weeksBefore(const QDate& today, double weeks)
{
    return today.addDays(-format::wholeHalfEven(weeks * 7));
}

// The days the report counts from, all taken from today when it starts.
struct Windows {
    QDate today, plus4, plus12;
    QDate start1, start2, start3; // the three sales windows
    QDate reorderStart;           // the reorder window: whole weeks
};

Windows windowsOf(const InventoryAndOrderStatusOptions& o)
{
    const QDate today = core::Clock::today();
    return {today,
            today.addDays(28),
            today.addDays(84),
            weeksBefore(today, o.weeks1),
            weeksBefore(today, o.weeks2),
            weeksBefore(today, o.weeks3),
            today.addDays(-7 * format::wholeHalfEven(o.reorderWeeks))};
}

// SQL text with its bound values, in the order they appear.
struct Sql {
    QString text;
    QVariantList values;

    Sql& add(const QString& fragment, const QVariantList& bound = {})
    {
        text += fragment;
        values += bound;
        return *this;
    }
};

// The figures each statement sums per item: the flagged items' need the
// rules' sales, the main report every column, the sales windows their three.
enum class Figures { Rules, Main, Windows };

// Per item, in one pass over the location's orders that are not void: the
// yards sold (ordered) in each window, from its start up to today excluded;
// the open yards (ordered less shipped) by requested ship date, past due and
// in three periods from today; and the yards ordered in the chosen period.
Sql salesFigures(const InventoryAndOrderStatusOptions& o, const Windows& w, Figures figures)
{
    struct Sum {
        QString column;
        QString when;
        QVariantList values;
        bool open; // ordered less shipped, else ordered
        QList<Figures> in;
    };
    const QString orderedIn = u"Orders.OrderDate >= ? AND Orders.OrderDate < ?"_s;
    const QString dueIn = u"Orders.RequestedShipDate >= ? AND Orders.RequestedShipDate < ?"_s;
    const Sum sums[] = {
        {u"ReorderSold"_s, orderedIn, {w.reorderStart, w.today}, false, {Figures::Rules, Figures::Main}},
        {u"Sold1"_s, orderedIn, {w.start1, w.today}, false, {Figures::Rules, Figures::Main, Figures::Windows}},
        {u"Sold2"_s, orderedIn, {w.start2, w.today}, false, {Figures::Windows}},
        {u"Sold3"_s, orderedIn, {w.start3, w.today}, false, {Figures::Windows}},
        // The low-stock rule counts every order since the third window began, later ones too.
        {u"SoldSince3"_s, u"Orders.OrderDate >= ?"_s, {w.start3}, false, {Figures::Rules, Figures::Main}},
        {u"PastDue"_s, u"Orders.RequestedShipDate < ?"_s, {w.today}, true, {Figures::Main}},
        {u"Period2"_s, dueIn, {w.today, w.plus4}, true, {Figures::Main}},
        {u"Period3"_s, dueIn, {w.plus4, w.plus12}, true, {Figures::Main}},
        {u"Period4"_s, u"Orders.RequestedShipDate >= ?"_s, {w.plus12}, true, {Figures::Main}},
        {u"OrderedInRange"_s, u"Orders.OrderDate >= ? AND Orders.OrderDate <= ?"_s, {o.fromDate, o.toDate}, false, {Figures::Main}},
    };
    Sql s;
    s.add(u"SELECT OrderItems.Item"_s);
    for (const Sum& sum : sums)
        if (sum.in.contains(figures))
            s.add(u", ROUND(SUM(CASE WHEN %1 THEN %2 END), 4) AS %3"_s.arg(
                      sum.when, sum.open ? u"OrderItems.Quantity - OrderItems.Shipped"_s : u"OrderItems.Quantity"_s, sum.column),
                  sum.values);
    s.add(u" FROM Orders JOIN OrderItems ON Orders.ID = OrderItems.OrderID "
          "WHERE Orders.Location = ? AND Orders.Status <> 'Void' GROUP BY OrderItems.Item"_s,
          {db::nameKey(o.location)});
    return s;
}

// Every item with its stock row at the location (empty figures without one)
// and its sales figures.
Sql itemsWithFigures(const InventoryAndOrderStatusOptions& o, const Windows& w, Figures figures)
{
    const Sql sales = salesFigures(o, w, figures);
    Sql s;
    s.add(u" FROM Item LEFT JOIN ItemLocation ON ItemLocation.Item = Item.ID AND ItemLocation.Location = ? "_s,
          {db::nameKey(o.location)})
        .add(u"LEFT JOIN ("_s + sales.text + u") Sales ON Sales.Item = Item.ID"_s, sales.values);
    return s;
}

// The reorder rules, each false for an item without a stock row there.
const char* const ReorderRules =
    // available plus on order is negative
    "(ItemLocation.Quantity - ItemLocation.SpokenFor + ItemLocation.OnOrder < 0) "
    // committed yards while 90 yards or less are on hand
    "OR (ItemLocation.SpokenFor <> 0 AND ItemLocation.Quantity <= 90) "
    // available plus on order does not cover the reorder window's sales
    "OR (ItemLocation.Quantity - ItemLocation.SpokenFor + ItemLocation.OnOrder - COALESCE(Sales.ReorderSold, 0) < 0) "
    // committed yards, and available plus on order lasts 26 weeks or less at
    // a quarter of the first window's sales a week (no sales: it holds)
    "OR (ItemLocation.SpokenFor <> 0 AND COALESCE((COALESCE(ItemLocation.OnOrder, 0) + COALESCE(ItemLocation.Quantity, 0) "
    "- COALESCE(ItemLocation.SpokenFor, 0)) * 1.0 / NULLIF(COALESCE(Sales.Sold1, 0) / 4.0, 0), 0) <= 26) "
    // 60 yards or less on hand and sales in the first window
    "OR (ItemLocation.Quantity <= 60 AND COALESCE(Sales.Sold1, 0) > 0)";

const char* const LowStockRule = "(ItemLocation.Quantity <= 60 AND COALESCE(Sales.SoldSince3, 0) > 0)";

// The items listed: every item, the low-stock ones, or the ones the rules
// flag (with, for the main report, those sharing a flagged description);
// inactive items only when asked for, and one vendor's unless all.
Sql selection(const InventoryAndOrderStatusOptions& o, bool withFlaggedDescriptions)
{
    const QString active = o.includeInactive ? QString() : u"Item.InActive = 0 AND "_s;
    Sql s;
    s.add(u" WHERE 1 = 1"_s);
    if (o.showAll) {
        if (!o.includeInactive)
            s.add(u" AND Item.InActive = 0"_s);
    } else if (o.zeroFlag) {
        s.add(u" AND "_s + active + QLatin1String(LowStockRule));
    } else if (!withFlaggedDescriptions) {
        s.add(u" AND ("_s + active + u"("_s + QLatin1String(ReorderRules) + u"))"_s);
    } else {
        // The description match stands beside the inactive test: an inactive
        // item sharing a flagged item's description is listed.
        s.add(u" AND (("_s + active + u"("_s + QLatin1String(ReorderRules)
                  + u")) OR LOWER(TRIM(Item.Description)) IN "
                    "(SELECT LOWER(ItemDescription) FROM tmpOrderInventoryReport WHERE SessionID = ?))"_s,
              {workSession()});
    }
    if (o.vendor != sentinel::AllVendorsWide)
        s.add(u" AND Item.Vendor = ?"_s, {db::nameKey(o.vendor)});
    return s;
}

// The trimmed descriptions of the flagged items replace this session's rows.
void fillFlaggedDescriptions(const InventoryAndOrderStatusOptions& o, const Windows& w)
{
    const Sql from = itemsWithFigures(o, w, Figures::Rules);
    const Sql where = selection(o, false);
    db::Transaction tx(AppState.db());
    clearWorkTable(AppState.db(), FlaggedTable);
    db::Query insert(AppState.db(),
                     u"INSERT INTO tmpOrderInventoryReport (ItemDescription, SessionID) SELECT TRIM(Item.Description), ?"_s
                         + from.text + where.text);
    for (const QVariant& v : QVariantList{workSession()} + from.values + where.values)
        insert.bind(v);
    insert.exec();
    tx.commit();
}

const char* const StockColumns = "COALESCE(ItemLocation.Quantity, 0) AS OnHand, COALESCE(ItemLocation.OnOrder, 0) AS TotalOnOrder, ";

} // namespace

void ShowInventoryAndOrderStatusReport(const InventoryAndOrderStatusOptions& o)
{
    ReportFrame(u"ShowInventoryAndOrderStatusReport"_s).run([&](ReportFrame& f) {
        const Windows w = windowsOf(o);
        fillFlaggedDescriptions(o, w);

        Sql main;
        main.add(u"SELECT Item.ID AS ItemID, Item.Name AS ItemName, COALESCE(Item.Notes, '') AS ItemNotes, Item.ReorderPoint, "
                 "TRIM(Item.Description) AS Description, "_s
                 + QLatin1String(StockColumns)
                 + u"COALESCE(ItemLocation.SpokenFor, 0) AS TotalSpokenFor, COALESCE(Sales.ReorderSold, 0) AS EightWeekSales, "
                   "COALESCE(Sales.PastDue, 0) AS QTYPastDue, COALESCE(Sales.Period2, 0) AS QTYPeriod2, "
                   "COALESCE(Sales.Period3, 0) AS QTYPeriod3, COALESCE(Sales.Period4, 0) AS QTYPeriod4, "
                   "COALESCE(Sales.OrderedInRange, 0) AS QTYOrderedForDateRange"_s);
        const Sql from = itemsWithFigures(o, w, Figures::Main);
        const Sql where = selection(o, true);
        main.add(from.text, from.values).add(where.text, where.values).add(u" ORDER BY Item.Name"_s);

        // Every item of the vendor, active or not, with its three sales windows.
        Sql sales;
        sales.add(u"SELECT CAST(? AS NUMERIC(19, 4)) AS Average1, CAST(? AS NUMERIC(19, 4)) AS Average2, "
                  "CAST(? AS NUMERIC(19, 4)) AS Average3, Item.ID AS ItemID, Item.Name AS ItemName, "_s
                      + QLatin1String(StockColumns)
                      + u"COALESCE(ItemLocation.SpokenFor, 0) AS SpokenFor, COALESCE(Sales.Sold1, 0) AS SoldPeriod1, "
                        "COALESCE(Sales.Sold2, 0) AS SoldPeriod2, COALESCE(Sales.Sold3, 0) AS SoldPeriod3"_s,
                  {o.weeks1, o.weeks2, o.weeks3});
        const Sql windows = itemsWithFigures(o, w, Figures::Windows);
        sales.add(windows.text, windows.values);
        if (o.vendor != sentinel::AllVendorsWide)
            sales.add(u" WHERE Item.Vendor = ?"_s, {db::nameKey(o.vendor)});
        sales.add(u" ORDER BY Item.Name"_s);

        // Every item, once per open line of a purchase order that ships to the
        // location and is not void (over-received lines too), or once without.
        const Sql purchases = Sql().add(
            u"SELECT Item.ID AS ItemID, Item.Name AS ItemName, OpenPO.PO, OpenPO.PODate, OpenPO.POShipDate, OpenPO.POEta, "
            "OpenPO.POItemDueDate, OpenPO.POItemNote, COALESCE(OpenPO.POItemQtyOpen, 0) AS POItemQtyOpen "
            "FROM Item LEFT JOIN (SELECT PurchaseOrder.PO, PurchaseOrder.PODate, PurchaseOrder.ShipDate AS POShipDate, "
            "PurchaseOrder.ETA AS POEta, PurchaseOrderItems.ItemNumber, PurchaseOrderItems.DueDate AS POItemDueDate, "
            "PurchaseOrderItems.Note AS POItemNote, PurchaseOrderItems.Quantity - PurchaseOrderItems.Received AS POItemQtyOpen, "
            "PurchaseOrderItems.Item AS ItemID FROM PurchaseOrder "
            "JOIN PurchaseOrderItems ON PurchaseOrder.PO = PurchaseOrderItems.PO "
            "WHERE PurchaseOrder.ShipToLocation = ? AND PurchaseOrder.Status <> 'Void' "
            "AND PurchaseOrderItems.Quantity - PurchaseOrderItems.Received <> 0) OpenPO ON Item.ID = OpenPO.ItemID "
            "ORDER BY Item.Name, OpenPO.PO NULLS FIRST, OpenPO.ItemNumber"_s,
            {db::nameKey(o.location)});

        auto r = f.open(main.text, main.values);
        r->subreport(u"Sub1"_s).setData(f.query(sales.text, sales.values));
        r->subreport(u"Sub2"_s).setData(f.query(purchases.text, purchases.values));
        f.output(std::move(r));
    });
}

} // namespace reports
