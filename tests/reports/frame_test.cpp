// The report frame: permission, hourglass, start-date clamp, time-out,
// company header, hidden costs, the two output paths, and how failures end a
// run without ending the program.
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/report/ReportError.h"
#include "platform/report/ViewerControl.h"
#include "platform/ui/Workspace.h"
#include "reports/Catalogue.h"
#include "reports/Layouts.h"
#include "reports/ReportFrame.h"
#include "reports/WorkSession.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Viewer.h"

#include "CapturedPrints.h"
#include "Fixtures.h"
#include "ProgramTest.h"
#include "SampleCompany.h"
#include "ShownReport.h"
#include "TestWorkspace.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

using namespace testing_support;
using reports::ReportFrame;
using shell::AppState;

namespace {

const QStringList listingColumns{"Customer", "ID", "OrderNumber", "OrderDate", "ItemName", "Quantity", "PriceExt", "CostExt"};

// The rows of the sample listing without a database.
report::DataTable listingRows(int rows = 2)
{
    report::DataTable t;
    t.columns = listingColumns;
    for (int i = 1; i <= rows; ++i)
        t.rows.push_back({"ACME", i, QStringLiteral("PO-%1").arg(i), "2026-03-02", "Velvet Blue", 10, "42.50", "20.00"});
    return t;
}

class ReportFrameTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        useSampleCompany();
        AppState.CurrentUserAccessDate = QDate(2026, 3, 10);
        signIn({});
    }

    TestWorkspace workspace;
};

} // namespace

TEST_F(ReportFrameTest, CatalogueHoldsEveryProcedureWithItsFlags)
{
    const auto& all = reports::catalogue();
    EXPECT_EQ(all.size(), 67u);
    QStringList names;
    std::map<reports::Flag, int> counts;
    for (const reports::Procedure& p : all) {
        EXPECT_FALSE(names.contains(p.name)) << p.name.toStdString();
        names << p.name;
        for (reports::Flag f : {reports::OwnPermission, reports::ClampStart, reports::LongTimeout, reports::WritesRows,
                                reports::HideCosts, reports::Document, reports::NoHourglass})
            counts[f] += p.has(f);
        // A procedure that tests its own permission names one the database holds.
        EXPECT_EQ(p.has(reports::OwnPermission), !p.permission.isEmpty()) << p.name.toStdString();
        if (!p.permission.isEmpty()) {
            EXPECT_TRUE(db::exists(conn(), "SELECT 1 FROM Permission WHERE Name = ?", {p.permission})) << p.permission.toStdString();
        }
    }
    EXPECT_EQ(counts[reports::OwnPermission], 11);
    EXPECT_EQ(counts[reports::ClampStart], 26);
    EXPECT_EQ(counts[reports::LongTimeout], 6);
    EXPECT_EQ(counts[reports::WritesRows], 6);
    EXPECT_EQ(counts[reports::HideCosts], 10);
    EXPECT_EQ(counts[reports::Document], 8);
    EXPECT_EQ(counts[reports::NoHourglass], 3);
    EXPECT_EQ(reports::storedLayouts().size(), 70);
    EXPECT_EQ(reports::procedure("ShowSalesByRepReport").layouts, QStringList({"crptSalesByRep", "crptSalesByRepSummary"}));
    EXPECT_EQ(reports::companyHeaderOf("crptOpenInvoices"), report::HeaderKind::ThreeLines);
    EXPECT_EQ(reports::companyHeaderOf("crptInvoiceReport"), report::HeaderKind::None);
    EXPECT_EQ(reports::companyHeaderOf("crptSalesOrderSummaryReport"), report::HeaderKind::FourLines);
    EXPECT_THROW(reports::procedure("ShowNothing"), std::logic_error);
}

TEST_F(ReportFrameTest, StoredLayoutsLoadAndCarryTheirCompanyHeader)
{
    // The catalogue also names layouts of reports not built yet; each one
    // that exists must load, check and carry the header the catalogue gives it.
    reports::registerLayouts();
    int present = 0;
    for (const QString& name : reports::storedLayouts()) {
        if (!QFile::exists(QStringLiteral(":/layouts/%1.json").arg(name)))
            continue;
        ++present;
        const auto r = reports::loadReport(name);
        EXPECT_EQ(r->layout().header, reports::companyHeaderOf(name)) << name.toStdString();
    }
    for (const QString& name : QDir(QStringLiteral(":/layouts")).entryList())
        EXPECT_NO_THROW(reports::loadReport(name.chopped(5))) << name.toStdString();
    SUCCEED() << present << " catalogue layouts present";
}

TEST_F(ReportFrameTest, RefusedPermissionShowsTheMessageAndDoesNothingElse)
{
    bool ran = false;
    messages.answerOk(QStringLiteral("You do not have permission to view this report."));
    EXPECT_FALSE(ReportFrame(QStringLiteral("ShowVendorListingReport")).run([&](ReportFrame&) { ran = true; }));
    EXPECT_FALSE(ran);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().title, QStringLiteral("Invalid Permission"));
    EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ui::Workspace::find<shell::Viewer>(), nullptr);

    signIn({perm::VendorListingReport});
    EXPECT_TRUE(ReportFrame(QStringLiteral("ShowVendorListingReport")).run([&](ReportFrame&) { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST_F(ReportFrameTest, HourglassAndTimeOutHoldOnlyWhileTheReportRuns)
{
    conn().setCommandTimeout(30);
    struct Seen {
        bool hourglass = false;
        int timeout = 0;
    };
    auto observe = [&](const char* procedure, bool fail) {
        Seen seen;
        ReportFrame(QString::fromLatin1(procedure)).run([&](ReportFrame& f) {
            seen.hourglass = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            seen.timeout = conn().commandTimeout();
            if (fail)
                f.query(QStringLiteral("SELECT Nothing FROM NoSuchTable"));
        });
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << procedure;
        EXPECT_EQ(conn().commandTimeout(), 30) << procedure; // put back after the run
        return seen;
    };
    Seen s = observe("ShowSalesByCustomerReport", false); // A T
    EXPECT_TRUE(s.hourglass);
    EXPECT_EQ(s.timeout, 600);
    s = observe("ShowInventoryAndOrderStatusReport", false); // T W H
    EXPECT_FALSE(s.hourglass);
    EXPECT_EQ(s.timeout, 600);
    s = observe("ShowVendorPurchasesReport", false);
    EXPECT_TRUE(s.hourglass);
    EXPECT_EQ(s.timeout, 30);

    // A failing statement ends the run with the database's message; pointer and time-out come back.
    messages.answerOk();
    s = observe("ShowSalesByCustomerReport", true);
    EXPECT_EQ(messages.last().title, QStringLiteral("Database Error"));
}

TEST_F(ReportFrameTest, StartDateIsRaisedToTheAccessDateAndWrittenBack)
{
    const ReportFrame f(QStringLiteral("ShowSalesByCustomerReport"));
    const struct {
        QString start;
        QString expected;
    } cases[] = {
        {"3/9/2026", "3/10/2026"},   // one day earlier
        {"3/10/2026", "3/10/2026"},  // the same day stays
        {"03/11/2026", "03/11/2026"}, // later stays as typed
        {"1/1/1999", "3/10/2026"},
        {"not a date", "not a date"}, // nothing to compare: left alone
    };
    for (const auto& c : cases) {
        QString start = c.start;
        f.clampStart(start);
        EXPECT_EQ(start, c.expected) << c.start.toStdString();
    }
    QDate d(2026, 3, 9);
    f.clampStart(d);
    EXPECT_EQ(d, QDate(2026, 3, 10));

    AppState.CurrentUserAccessDate = shell::defaultAccessDate();
    QString early = QStringLiteral("12/31/1999");
    f.clampStart(early);
    EXPECT_EQ(early, QStringLiteral("1/1/2000"));
}

TEST_F(ReportFrameTest, CompanyHeaderLines)
{
    auto r = reports::loadReport(QStringLiteral("crptSampleListing"));
    reports::fillCompanyHeader(*r);
    EXPECT_EQ(r->text("txtCompanyName"), QStringLiteral("Farndale Textiles"));
    EXPECT_EQ(r->text("txtCompanyAddress"), QStringLiteral("12 Mill Lane"));
    EXPECT_EQ(r->text("txtCompanyCityLine"), QStringLiteral("Burlington, NC  27215"));
    EXPECT_EQ(r->text("txtCompanyPhoneLine"), QStringLiteral("336-555-1234  *  336-555-9876"));
    // The second address line is never printed.
    for (const report::Page& page : r->render().pages)
        EXPECT_FALSE(page.texts().join(u'|').contains(QStringLiteral("Suite 4")));

    // The mark only between a phone and a fax number.
    const struct {
        QString phone, fax, line;
    } numbers[] = {
        {QStringLiteral("336-555-1234"), {}, QStringLiteral("336-555-1234")},
        {{}, QStringLiteral("336-555-9876"), QStringLiteral("336-555-9876")},
        {{}, {}, {}},
        {QStringLiteral("  "), QStringLiteral(" "), {}},
    };
    for (const auto& n : numbers) {
        AppState.CompanyPhone = n.phone;
        AppState.CompanyFax = n.fax;
        reports::fillCompanyHeader(*r);
        EXPECT_EQ(r->text("txtCompanyPhoneLine"), n.line) << n.phone.toStdString() << " / " << n.fax.toStdString();
    }
    // The comma only between a city and a state, the blanks only before a zip after something.
    const struct {
        QString city, state, zip, line;
    } places[] = {
        {{}, QStringLiteral("NC"), QStringLiteral("27215"), QStringLiteral("NC  27215")},
        {QStringLiteral("Burlington"), {}, QStringLiteral("27215"), QStringLiteral("Burlington  27215")},
        {QStringLiteral("Burlington"), QStringLiteral("NC"), {}, QStringLiteral("Burlington, NC")},
        {QStringLiteral("Burlington"), {}, {}, QStringLiteral("Burlington")},
        {{}, QStringLiteral("NC"), {}, QStringLiteral("NC")},
        {{}, {}, QStringLiteral("27215"), QStringLiteral("27215")},
        {QStringLiteral("  "), QStringLiteral(" "), {}, {}},
        {QStringLiteral("Zürich "), QStringLiteral(" ZH"), QStringLiteral("8001 "), QStringLiteral("Zürich, ZH  8001")},
    };
    for (const auto& p : places) {
        AppState.CompanyCity = p.city;
        AppState.CompanyState = p.state;
        AppState.CompanyZip = p.zip;
        reports::fillCompanyHeader(*r);
        EXPECT_EQ(r->text("txtCompanyCityLine"), p.line)
            << p.city.toStdString() << " / " << p.state.toStdString() << " / " << p.zip.toStdString();
    }
    AppState.CompanyCity.clear();
    AppState.CompanyState = QStringLiteral("NC");
    AppState.CompanyZip = QStringLiteral("27215");

    // Three lines: no phone line is set (the layout has none).
    report::Layout three = r->layout();
    three.name = QStringLiteral("crptThree");
    three.header = report::HeaderKind::ThreeLines;
    for (auto& s : three.sections)
        std::erase_if(s.objects, [](const report::ObjectDef& o) { return o.name == QStringLiteral("txtCompanyPhoneLine"); });
    report::Report r3(three);
    EXPECT_NO_THROW(reports::fillCompanyHeader(r3));
    EXPECT_EQ(r3.text("txtCompanyCityLine"), QStringLiteral("NC  27215"));
}

TEST_F(ReportFrameTest, PreviewReplacesTheShownReportInTheOneViewerWindow)
{
    auto preview = [&](int rows) {
        return ReportFrame(QStringLiteral("ShowVendorPurchasesReport")).run([&](ReportFrame& f) {
            f.output(f.layout(listingRows(rows), QStringLiteral("crptSampleListing")));
        });
    };
    ASSERT_TRUE(preview(1));
    auto* viewer = ui::Workspace::find<shell::Viewer>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Report Viewer"));
    EXPECT_EQ(viewer->CRViewer->objectName(), QStringLiteral("CRViewer"));
    EXPECT_EQ(shownDocument()->textsOf("fldID"), QStringList({"1"}));
    viewer->subWindow()->resize(700, 500);
    const QRect geometry = viewer->subWindow()->geometry();

    ASSERT_TRUE(preview(3));
    EXPECT_EQ(ui::Workspace::find<shell::Viewer>(), viewer);
    EXPECT_EQ(workspace.area()->subWindowList().size(), 1);
    EXPECT_EQ(viewer->subWindow()->geometry(), geometry);
    EXPECT_EQ(shownDocument()->textsOf("fldID"), QStringList({"1", "2", "3"}));
    // The control fills the window after a resize.
    EXPECT_EQ(viewer->CRViewer->geometry(), viewer->rect());

    viewer->unload();
    QApplication::processEvents();
    ASSERT_EQ(ui::Workspace::find<shell::Viewer>(), nullptr);
    ASSERT_TRUE(preview(2));
    EXPECT_EQ(shownDocument()->textsOf("fldID"), QStringList({"1", "2"}));
}

TEST_F(ReportFrameTest, DocumentPrintsItsCopiesWithoutTouchingTheViewer)
{
    CapturedPrints prints;
    ASSERT_TRUE(ReportFrame(QStringLiteral("PrintPackingSlip")).run([&](ReportFrame& f) {
        EXPECT_TRUE(f.output(f.layout(listingRows(), QStringLiteral("crptSampleListing")), false, 3));
    }));
    ASSERT_EQ(prints.jobs().size(), 1u);
    EXPECT_EQ(prints.jobs()[0].copies, 3);
    EXPECT_FALSE(prints.jobs()[0].afterDialog);
    EXPECT_EQ(prints.jobs()[0].name, QStringLiteral("Open Order Lines By Customer"));
    EXPECT_TRUE(CapturedPrints::pdfText(prints.jobs()[0].pdfPath).contains(QStringLiteral("Farndale Textiles")));
    EXPECT_EQ(ui::Workspace::find<shell::Viewer>(), nullptr);

    // With the preview switch on, however many copies: only shown.
    ASSERT_TRUE(ReportFrame(QStringLiteral("PrintPackingSlip")).run([&](ReportFrame& f) {
        f.output(f.layout(listingRows(), QStringLiteral("crptSampleListing")), true, 5);
    }));
    EXPECT_EQ(prints.jobs().size(), 1u);
    EXPECT_NE(shownDocument(), nullptr);
}

TEST_F(ReportFrameTest, CostsAreHiddenFromUsersWithoutItemEntry)
{
    auto costs = [&] {
        ReportFrame(QStringLiteral("ShowSalesByItemReport")).run([&](ReportFrame& f) {
            f.output(f.layout(listingRows(), QStringLiteral("crptSampleListing")));
        });
        return shownDocument()->textsOf("fldCostExt").size() + shownDocument()->textsOf("sumCostExt").size();
    };
    EXPECT_EQ(costs(), 0);
    signIn({perm::ItemEntry});
    EXPECT_EQ(costs(), 3);
    // A report without the flag shows them to everybody.
    signIn({});
    ReportFrame(QStringLiteral("ShowItemVendorReport")).run([&](ReportFrame& f) {
        f.output(f.layout(listingRows(), QStringLiteral("crptSampleListing")));
    });
    EXPECT_EQ(shownDocument()->textsOf("fldCostExt").size(), 2);
}

TEST_F(ReportFrameTest, BadLayoutsAndFormulasAreShownAndTheProgramGoesOn)
{
    // The query lacks a column the layout binds.
    messages.answerOk();
    EXPECT_FALSE(ReportFrame(QStringLiteral("ShowVendorPurchasesReport")).run([&](ReportFrame& f) {
        f.output(f.open(QStringLiteral("SELECT Name AS Customer FROM Customer"), {}, QStringLiteral("crptSampleListing")));
    }));
    EXPECT_EQ(messages.last().text,
              QStringLiteral("The report layout crptSampleListing needs the column \"ID\", which its query does not return."));
    EXPECT_EQ(messages.last().title, QStringLiteral("Report Error"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A formula text that does not parse.
    messages.answerOk();
    EXPECT_FALSE(ReportFrame(QStringLiteral("ShowVendorPurchasesReport")).run([&](ReportFrame& f) {
        auto r = reports::loadReport(QStringLiteral("crptSampleDocument"));
        r->setFormulaText(2, QStringLiteral("\"PT\" & ToText({ID}, 0, \"\""));
    }));
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Layout crptSampleDocument, formula 2 {@OrderCode}: expected \")\" but found end of text at position 26."));

    // A layout the program does not have.
    messages.answerOk(QStringLiteral("crptNothing"));
    EXPECT_FALSE(ReportFrame(QStringLiteral("ShowVendorPurchasesReport")).run([&](ReportFrame& f) {
        f.layout(listingRows(), QStringLiteral("crptNothing"));
    }));

    // After all that, a good report still runs.
    EXPECT_TRUE(ReportFrame(QStringLiteral("ShowVendorPurchasesReport")).run([&](ReportFrame& f) {
        f.output(f.layout(listingRows(), QStringLiteral("crptSampleListing")));
    }));
}

TEST_F(ReportFrameTest, EmptyResultIsShownWithItsHeadersAndNoMessage)
{
    ASSERT_TRUE(ReportFrame(QStringLiteral("ShowVendorPurchasesReport")).run([&](ReportFrame& f) {
        f.output(f.open(QStringLiteral("SELECT Orders.Customer, Orders.ID, Orders.OrderNumber, Orders.OrderDate, "
                                       "OrderItems.ItemName, OrderItems.Quantity, OrderItems.PriceExt, OrderItems.CostExt "
                                       "FROM Orders INNER JOIN OrderItems ON OrderItems.OrderID = Orders.ID WHERE Orders.Customer = ?"),
                        {QStringLiteral("NOBODY")}, QStringLiteral("crptSampleListing")));
    }));
    const report::Document* doc = shownDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->textsOf("txtCompanyName"), QStringList({"Farndale Textiles"}));
    EXPECT_EQ(doc->textsOf("hdrItemName"), QStringList({"Item"}));
    EXPECT_TRUE(doc->textsOf("fldItemName").isEmpty());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ReportFrameTest, FieldDefinitionFileAndWorkSessionRows)
{
    const QString path = reports::fieldDefFolder() + QStringLiteral("/SalesOrderReport.ttx");
    QFile::remove(path);
    const ReportFrame f(QStringLiteral("PrintSalesOrder"));
    f.writeFieldDefFile(*f.layout(listingRows(1), QStringLiteral("crptSampleListing")), QStringLiteral("SalesOrderReport.ttx "));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).first(),
              QStringLiteral("Customer\tString"));

    // Each session empties only its own rows of a shared work table.
    db::exec(conn(), "INSERT INTO tmpOrderInventoryReport (ItemDescription, SessionID) VALUES (?, ?)", {"mine", reports::workSession()});
    db::exec(conn(), "INSERT INTO tmpOrderInventoryReport (ItemDescription, SessionID) VALUES (?, ?)", {"theirs", "another"});
    reports::clearWorkTable(conn(), QStringLiteral("tmpOrderInventoryReport"));
    EXPECT_EQ(db::scalar(conn(), "SELECT ItemDescription FROM tmpOrderInventoryReport").toString(), QStringLiteral("theirs"));
    EXPECT_EQ(db::scalar(conn(), "SELECT COUNT(*) FROM tmpOrderInventoryReport").toInt(), 1);
}

// Two runs never share a session key, even in a SQLite database made when
// the session column was compared without regard to case: a key carries at
// least 64 random bits in letters folded to one case.
TEST(WorkSession, KeysCarrySixtyFourBitsComparedWithoutRegardToCase)
{
    QSet<QString> keys;
    std::vector<QSet<QChar>> symbols;
    for (int i = 0; i < 20000; ++i) {
        const QString key = reports::newWorkSession().toLower();
        keys.insert(key);
        symbols.resize(std::max<std::size_t>(symbols.size(), std::size_t(key.size())));
        for (qsizetype p = 0; p < key.size(); ++p)
            symbols[std::size_t(p)].insert(key.at(p));
    }
    EXPECT_EQ(keys.size(), 20000);
    double bits = 0;
    for (const QSet<QChar>& at : symbols)
        bits += std::log2(double(at.size()));
    EXPECT_GE(bits, 64);
}

// A work table does not grow run after run: each run's rows leave room the
// next run fills again, however quickly the runs follow one another. It runs
// on a database of its own, which no other session reaches: on a database
// others share, any session's open snapshot would keep the deleted rows
// (and their room) until it ended, as it would on any server.
TEST_F(ReportFrameTest, WorkTableSpaceIsReusedRunAfterRun)
{
    const DatabaseOfItsOwn own;
    const std::unique_ptr<db::Connection> c = own.connect();
    const QString table = QStringLiteral("tmpOrderInventoryReport");
    // PostgreSQL: the table's file; SQLite: the whole file, whose free pages
    // the next rows take.
    const auto size = [&] {
        if (c->dialect().isPostgres())
            return db::scalar(*c, "SELECT pg_relation_size(CAST(? AS regclass))", {table.toLower()}).toLongLong();
        return db::scalar(*c, "SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()").toLongLong();
    };
    const auto fill = [&] {
        reports::clearWorkTables(*c, {table});
        db::exec(*c,
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                 "INSERT INTO tmpOrderInventoryReport (ItemDescription, SessionID) SELECT 'Item ' || CAST(i AS VARCHAR(10)), ? FROM n",
                 {reports::workSession()});
        return size();
    };
    const qint64 first = fill();
    for (int run = 0; run < 4; ++run)
        fill();
    const qint64 last = fill();
    EXPECT_LE(last, first);
    EXPECT_EQ(db::scalar(*c, "SELECT COUNT(*) FROM tmpOrderInventoryReport").toInt(), 3000);

    // Emptied, the table keeps its pages for the next run to write into,
    // rather than giving them back for that run to add again one by one.
    reports::clearWorkTables(*c, {table});
    EXPECT_EQ(db::scalar(*c, "SELECT COUNT(*) FROM tmpOrderInventoryReport").toInt(), 0);
    EXPECT_EQ(size(), last);
}
