// Every report and document prints the values a wholesaler's records hold
// whole. Walked over the generated business, in which one customer, one
// vendor, one item, a sales rep and a partner's order also hold the longest
// value docs/LIMITS.md gives for each field, every report of the Reports
// menu (over the whole business, in each variant its dialog offers), the
// navigators' lists, the partner's two previews and a document of each kind
// is laid out, and every text cut to its box is listed as "report | field |
// value". Only a description longer than one docs/LIMITS.md shows whole
// may be cut (mayBeCut).
#include "FigureCheck.h"
#include "ProgramScreen.h"
#include "ReportRuns.h"
#include "ShownReport.h"
#include "partner/frmZuroveDataTxfr.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/report/TextMetrics.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ReportDialog.h"
#include "platform/ui/Workspace.h"
#include "reports/NavigatorLists.h"
#include "reports/SalesAnalyses.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMap>
#include <QRadioButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// The longest values docs/LIMITS.md gives, each as a record holds it.
namespace longest {
const QString JapaneseCustomer = u"東京テキスタイル株式会社横浜インテリア店"_s; // twenty letters
const QString Customer = u"MONTGOMERY DRAPERIES"_s;
const QString Vendor = u"MEMPHIS WOOLEN MILLS"_s;
const QString Item = u"MOHAIR VELVET DAMASK 54IN"_s;
const QString Person = u"Zoë Ñúñez Valenzuela"_s;
const QString Rep = u"Rosalinda Montgomery"_s;
const QString City = u"North Richland Hills"_s;
const QString Zip = u"76180-1234"_s;
const QString OrderNumber = u"PO-2026-0012345"_s;
const QString CustomerType = u"CONTRACT AND HOSPITALITY"_s;
const QString Category = u"OUTDOOR UPHOLSTERY VELVET"_s;
const QString Description = u"Polyurethane faux leather 54in"_s; // thirty characters, a word of twelve
} // namespace longest

// The free texts a clerk may type as long as a box takes them (an item's
// description of up to 255 characters, an order line's of up to 250): a
// report shows one of up to DescriptionShownWhole characters whole
// (docs/LIMITS.md) and a longer one as far as its box allows. Known by the
// field the box shows; `shown` is the text as the box has it, in its lines.
constexpr qsizetype DescriptionShownWhole = 30;
bool mayBeCut(const QString& field, const QStringList& shown)
{
    static const QStringList freeTexts{u"Description"_s, u"ItemDescription"_s};
    QString text = shown.join(u' ');
    if (text.endsWith(QChar(0x2026)))
        text.chop(1); // a box of fixed height ends its last line so where it had no room for more
    return freeTexts.contains(field) && text.size() > DescriptionShownWhole;
}

// The name, as stored, in every column that holds it.
void renameEverywhere(db::Connection& c, std::initializer_list<std::pair<const char*, const char*>> columns,
                      const QString& from, const QString& to)
{
    for (const auto& [table, column] : columns)
        db::exec(c, u"UPDATE %1 SET %2 = ? WHERE %2 = ?"_s.arg(QLatin1String(table), QLatin1String(column)), {to, from});
}

void renameCustomer(db::Connection& c, const QString& from, const QString& to)
{
    renameEverywhere(c,
                     {{"Customer", "Name"}, {"Customer", "BillTo"}, {"Customer", "ShipTo"}, {"Orders", "Customer"},
                      {"Orders", "BillTo"}, {"Orders", "ShipTo"}, {"Shipment", "Customer"}, {"Shipment", "BillTo"},
                      {"Shipment", "ShipTo"}, {"Invoice", "Customer"}, {"Payments", "Customer"},
                      {"ReceivePayment", "Customer"}, {"CustomerPriceHistory", "Customer"},
                      {"ItemContinuity", "Customer"}, {"OrderReqs", "Customer"}, {"OrderReqs", "BillTo"},
                      {"OrderReqs", "ShipTo"}},
                     from, to);
}

// The customer's addresses in a city, zip and contact of the longest, its
// type the longest, and its orders under the longest PO number.
void lengthenCustomer(db::Connection& c, const QString& name)
{
    for (const char* prefix : {"", "Bill", "Ship"})
        db::exec(c, u"UPDATE Customer SET %1City = ?, %1State = 'TX', %1Zip = ?, %1Contact = ? WHERE Name = ?"_s.arg(QLatin1String(prefix)),
                 {longest::City, longest::Zip, longest::Person, name});
    db::exec(c, u"UPDATE Customer SET CustomerType = ? WHERE Name = ?"_s, {longest::CustomerType, name});
    for (const char* prefix : {"BillTo", "ShipTo"}) {
        db::exec(c, u"UPDATE Orders SET %1City = ?, %1State = 'TX', %1Zip = ?, %1Contact = ? WHERE Customer = ?"_s.arg(QLatin1String(prefix)),
                 {longest::City, longest::Zip, longest::Person, name});
        db::exec(c, u"UPDATE Shipment SET %1City = ?, %1State = 'TX', %1Zip = ? WHERE Customer = ?"_s.arg(QLatin1String(prefix)),
                 {longest::City, longest::Zip, name});
    }
    db::exec(c, u"UPDATE Orders SET OrderNumber = ? WHERE Customer = ?"_s, {longest::OrderNumber, name});
}

// The generated business, its documents of each kind naming the longest
// values: the open order's customer in Japanese (and its sales rep), the
// invoiced one in capitals, the purchase order's vendor, the order's first
// item in its longest category; an open order of the partner's. The name
// longer than any field, which the window tests add, is no name of the
// business.
class CutValues : public ProgramScreen {
protected:
    gendata::Options business() const override { return sampleOfTheDay(); }
    void SetUp() override
    {
        ProgramScreen::SetUp();
        shell::AppState.DefaultLocationName = u"MAIN"_s;
        db::Connection& c = conn();
        db::exec(c, u"DELETE FROM Customer WHERE Name = ?"_s, {longestCustomer()});
        const SampleDocuments docs = sampleDocuments(c);
        const QString ordering = db::scalar(c, u"SELECT Customer FROM Orders WHERE ID = ?"_s, {docs.order}).toString();
        const QString invoiced = db::scalar(c, u"SELECT Customer FROM Invoice WHERE ID = ?"_s, {docs.invoice}).toString();
        renameCustomer(c, ordering, longest::JapaneseCustomer);
        lengthenCustomer(c, longest::JapaneseCustomer);
        if (invoiced != ordering) {
            renameCustomer(c, invoiced, longest::Customer);
            lengthenCustomer(c, longest::Customer);
        }
        db::exec(c, u"UPDATE \"user\" SET Name = ? WHERE ID = (SELECT SalesRep FROM Customer WHERE Name = ?)"_s,
                 {longest::Rep, longest::JapaneseCustomer});
        const QString vendor = db::scalar(c, u"SELECT Vendor FROM PurchaseOrder WHERE PO = ?"_s, {docs.po}).toString();
        renameEverywhere(c, {{"Vendor", "Name"}, {"Item", "Vendor"}, {"PurchaseOrder", "Vendor"}, {"RollSN", "Vendor"}},
                         vendor, longest::Vendor);
        const QString item =
            db::scalar(c, u"SELECT ItemName FROM OrderItems WHERE OrderID = ? ORDER BY ItemNumber LIMIT 1"_s, {docs.order}).toString();
        renameEverywhere(c,
                         {{"Item", "Name"}, {"OrderItems", "ItemName"}, {"PurchaseOrderItems", "ItemName"},
                          {"PurchaseOrderReceiptHistory", "ItemName"}, {"ShipmentItems", "ItemName"}, {"RollSN", "ItemName"},
                          {"OrderReqItems", "ItemName"}},
                         item, longest::Item);
        db::exec(c, u"UPDATE Item SET Description = ? WHERE Name = ?"_s, {longest::Description, longest::Item});
        for (const auto& [table, column] : {std::pair{"OrderItems", "ItemDescription"}, std::pair{"RollSN", "Description"},
                                            std::pair{"OrderReqItems", "Description"}})
            db::exec(c, u"UPDATE %1 SET %2 = ? WHERE ItemName = ?"_s.arg(QLatin1String(table), QLatin1String(column)),
                     {longest::Description, longest::Item});
        db::exec(c, u"INSERT INTO Category (Name) VALUES (?)"_s, {longest::Category});
        db::exec(c, u"UPDATE Item SET Category = ? WHERE Name = ?"_s, {longest::Category, longest::Item});
        db::exec(c, u"UPDATE OrderItems SET Category = ? WHERE ItemName = ?"_s, {longest::Category, longest::Item});
        db::exec(c, u"UPDATE RollSN SET CategoryName = ? WHERE ItemName = ?"_s, {longest::Category, longest::Item});
        // The partner's order: the last open order of the business, none of it shipped.
        db::exec(c,
                 u"UPDATE Orders SET Customer = 'ZUROVE CONTRACT', OrderNumber = ? WHERE ID = (SELECT MAX(ID) FROM Orders "
                 "WHERE Status = 'Open' AND NOT EXISTS (SELECT 1 FROM Shipment WHERE Shipment.OrderID = Orders.ID))"_s,
                 {longest::OrderNumber});
    }
};

// The values a report cuts in a field: how often each, and in how wide a box.
struct Cuts {
    QString report, field;
    QMap<QString, int> values;
    double width = 0;
};

// The field an object of the layout (or of a sub-report's) shows as it is,
// else the object's own name.
QString fieldOf(const report::Layout& layout, const QString& object)
{
    static const QRegularExpression bare(u"^\\{([A-Za-z0-9_]+)\\}$"_s);
    std::vector<const report::Layout*> layouts{&layout};
    for (const report::SubreportDef& s : layout.subreports)
        layouts.push_back(s.layout.get());
    for (const report::Layout* l : layouts)
        for (const auto& [section, index] : l->findObjects(object))
            if (const QRegularExpressionMatch m = bare.match(l->sections[std::size_t(section)].objects[std::size_t(index)].value.trimmed());
                m.hasMatch())
                return m.captured(1);
    return object;
}

// Collects the cut values of every report shown, by report, field and value.
class CutList {
public:
    // What the report viewer shows now; `what` names the run where nothing is shown.
    void takeShown(const QString& what)
    {
        const auto shown = shownReport();
        const report::Document* doc = shownDocument();
        if (!shown || !doc) {
            ADD_FAILURE() << what.toStdString() << ": no report shown";
            return;
        }
        ++m_reports;
        for (const report::Page& page : doc->pages)
            for (const report::PageItem& item : page.items)
                if (const auto* t = std::get_if<report::TextItem>(&item))
                    take(*shown, *t);
    }

    int reports() const { return m_reports; }

    // "report | field | value (n times)", a line for each of the first
    // values a report cuts in a field, and how many more it cuts there.
    QStringList lines() const
    {
        constexpr int Shown = 3;
        QStringList out;
        for (const Cuts& c : m_cuts) {
            int shown = 0;
            for (auto v = c.values.begin(); v != c.values.end() && shown < Shown; ++v, ++shown)
                out << u"%1 | %2 | %3 (%4 times, in %5 points)"_s.arg(c.report, c.field, v.key()).arg(v.value()).arg(c.width, 0, 'f', 1);
            if (c.values.size() > Shown)
                out << u"%1 | %2 | and %3 other values"_s.arg(c.report, c.field).arg(c.values.size() - Shown);
        }
        return out;
    }

private:
    void take(const report::Report& r, const report::TextItem& t)
    {
        bool cut = false;
        for (int l = 0; l < t.lineCount() && !cut; ++l)
            // A line cut to its box's width, or the last a box of fixed height holds of more.
            cut = report::TextMetrics::fit(t.font(), t.line(l), t.rect.width()).cut || t.line(l).endsWith(QChar(0x2026));
        if (!cut)
            return;
        const QString field = fieldOf(r.layout(), t.object());
        if (mayBeCut(field, t.lines()))
            return;
        Cuts& c = m_cuts[r.layout().name + u'\n' + field];
        if (c.values.isEmpty()) {
            c.report = u"%1 (%2)"_s.arg(r.layout().caption, r.layout().name);
            c.field = field;
            c.width = t.rect.width();
        }
        ++c.values[t.lines().join(u" / "_s)];
    }

    QMap<QString, Cuts> m_cuts; // by layout and field
    int m_reports = 0;
};

// Dialogs report from the business's first day on (to today, as they open).
void fromTheFirstDay(ui::ReportDialog* dialog)
{
    static const QRegularExpression start(u"Start|From|Begin"_s);
    for (ui::DatePicker* d : dialog->findChildren<ui::DatePicker*>())
        if (start.match(d->objectName()).hasMatch())
            d->setDate(core::Clock::today().addYears(-4));
}

// The dialog's check boxes and the options not chosen as it opens: each,
// when toggled, runs another variant of its report.
QStringList variantsOf(ui::ReportDialog* dialog)
{
    QStringList names;
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if ((qobject_cast<QCheckBox*>(b) || (qobject_cast<QRadioButton*>(b) && !b->isChecked())) && b->isEnabled())
            names << b->objectName();
    return names;
}

void previewPartnerFiles(CutList& cuts)
{
    shell::chooseMenuItem(u"mnuZuroveData"_s);
    QApplication::sendPostedEvents();
    auto* window = ui::Workspace::find<partner::frmZuroveDataTxfr>();
    ASSERT_NE(window, nullptr);
    window->chkPreviewAvailInv->setChecked(true);
    window->btnAvailInventory_Click();
    QApplication::sendPostedEvents();
    cuts.takeShown(u"the partner's available inventory"_s);
    window->chkPreviewOrderStatus->setChecked(true);
    window->btnExportOrderStatus_Click();
    QApplication::sendPostedEvents();
    cuts.takeShown(u"the partner's order status"_s);
    closeViewer();
}

void navigatorLists(CutList& cuts, db::Connection& c)
{
    const QList<QPair<QString, std::function<void()>>> lists{
        {u"the order navigator's list"_s,
         [] {
             reports::OrderNavigatorCriteria all;
             reports::PrintOrderNavigatorList(all);
         }},
        {u"the order navigator's short list"_s,
         [] {
             reports::OrderNavigatorCriteria all;
             reports::PrintOrderNavigatorShortList(all);
         }},
        {u"the shipment navigator's list"_s,
         [] {
             reports::ShipmentNavigatorCriteria all;
             reports::PrintShipmentNavigatorList(all);
         }},
        {u"the shipment navigator's short list"_s,
         [] {
             reports::ShipmentNavigatorCriteria all;
             reports::PrintShipmentNavigatorShortList(all);
         }},
        {u"the item's open orders"_s,
         [&c] {
             const int item = db::scalar(c, u"SELECT ID FROM Item WHERE Name = ?"_s, {longest::Item}).toInt();
             reports::PrintItemOpenOrders(item, longest::Item);
         }},
    };
    for (const auto& [name, show] : lists) {
        closeViewer();
        show();
        QApplication::sendPostedEvents();
        cuts.takeShown(name);
    }
}

TEST_F(CutValues, EveryReportPrintsTheValuesOfTheBusinessWhole)
{
    FigureCheck figures(conn());
    AnswerEveryBox boxes;
    CutList cuts;
    QList<const shell::MenuEntry*> items = reportItems();
    items << shell::findMenuEntry(u"mnuAvailInvByCrossRef"_s);
    for (const shell::MenuEntry* item : items) {
        SCOPED_TRACE(item->name);
        QStringList variants;
        runAsTheClerk(*item, mdi(), boxes, [&](ui::ReportDialog* dialog) {
            fromTheFirstDay(dialog);
            variants = variantsOf(dialog);
        });
        cuts.takeShown(QString::fromLatin1(item->name));
        for (const QString& variant : variants) {
            SCOPED_TRACE(variant.toStdString());
            runAsTheClerk(*item, mdi(), boxes, [&](ui::ReportDialog* dialog) {
                fromTheFirstDay(dialog);
                auto* button = dialog->findChild<QAbstractButton*>(variant);
                button->setChecked(!button->isChecked());
            });
            cuts.takeShown(QString::fromLatin1(item->name) + u' ' + variant);
        }
    }
    navigatorLists(cuts, conn());
    previewPartnerFiles(cuts);
    for (const auto& [name, show] : documentsOfTheSample(conn())) {
        closeViewer();
        show();
        QApplication::sendPostedEvents();
        cuts.takeShown(name);
    }
    EXPECT_GT(cuts.reports(), 100);
    const QStringList lines = cuts.lines();
    EXPECT_TRUE(lines.isEmpty()) << lines.size() << " values cut:\n" << lines.join(u'\n').toStdString();
    EXPECT_TRUE(figures.unchanged());
}

} // namespace
