// The master-data listings of the "Administrative" report menu, chosen from
// the menu as a user does: each tests its own permission and shows its
// table in the report viewer.
#include "platform/db/Query.h"
#include "platform/report/PagePainter.h"
#include "platform/report/ViewerControl.h"
#include "platform/ui/Workspace.h"
#include "reports/ReportsMenu.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"
#include "shell/Viewer.h"

#include "Fixtures.h"
#include "ProgramTest.h"
#include "SampleCompany.h"
#include "ShownReport.h"
#include "TestWorkspace.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

using namespace testing_support;
using shell::AppState;

namespace {

// Fixture for the listings: each test stores its rows, opens a listing through listed() and
// compares the texts of one report object, row by row in page order. The user signed in by default
// holds no permission of its own and opens the listings through the Admin role; it also turns up
// as "boss", with an empty permission, in the user privilege listing.
class MasterDataListings : public ProgramTest {
protected:
    // The menu commands are withdrawn before the reports register theirs, so only the reports'
    // actions answer the menu here.
    void SetUp() override
    {
        ProgramTest::SetUp();
        useSampleCompany();
        shell::withdrawMenuCommands();
        reports::registerMenuActions();
        signIn({}, QStringLiteral("boss"), QStringLiteral("Admin"));
    }
    void TearDown() override
    {
        shell::withdrawMenuCommands();
        ProgramTest::TearDown();
    }

    // Chooses the menu item and answers the texts of `object` in the report it shows.
    QStringList listed(const char* item, const char* object)
    {
        // The windows of an earlier call must be gone first, or a refused item would be answered
        // with the report shown before it. Qt destroys an object given to deleteLater() only when
        // its DeferredDelete event is delivered, and no event loop runs between two calls, so the
        // events are sent by hand.
        ui::Workspace::closeAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell::chooseMenuItem(QString::fromLatin1(item));
        const report::Document* doc = shownDocument();
        // The placeholder lets a test tell a refused report from one that merely has no such
        // object.
        if (!doc)
            return {QStringLiteral("(no report shown)")};
        return doc->textsOf(QString::fromLatin1(object));
    }

    // The values fill the question marks of the statement in their order.
    void insert(const char* sql, std::initializer_list<QVariant> values) { db::exec(conn(), QString::fromLatin1(sql), values); }

    TestWorkspace workspace;
};

} // namespace

TEST_F(MasterDataListings, CustomerListingsAllOrActiveWithTheirReps)
{
    // Aardvark is first by name but inactive, so its place tells a listing sorted by name alone
    // from one that sorts by status first.
    const int rep = addUser(conn(), QStringLiteral("Dana Reyes"), {}, QStringLiteral("Sales Rep"));
    addCustomer(conn(), QStringLiteral("Bolton"), {{"SalesRep", rep}, {"City", "Raleigh"}});
    addCustomer(conn(), QStringLiteral("Acme"));               // no rep
    addCustomer(conn(), QStringLiteral("Aardvark"), {{"Inactive", 1}});
    // Customers the sample company already holds; they are active and sort after the names added
    // here, so they can be appended to each expected list.
    const QStringList partners{"ZUROVE CONTRACT", "ZUROVE CROSS REFERENCE", "ZUROVE RESIDENTIAL"};

    // The contact list sorts by name alone; the listing puts inactive customers last.
    EXPECT_EQ(listed("CustomerContact", "fldCustomerName"), QStringList({"Aardvark", "Acme", "Bolton"}) + partners);
    EXPECT_EQ(listed("mnuCustomerContactInfoActive", "fldCustomerName"), QStringList({"Acme", "Bolton"}) + partners);
    EXPECT_EQ(listed("CustomerListing", "fldName"), QStringList({"Acme", "Bolton"}) + partners + QStringList{"Aardvark"});
    EXPECT_EQ(listed("CustomerListingActive", "fldName"), QStringList({"Acme", "Bolton"}) + partners);
    // Five rows, Acme, Bolton and the three partners, each with an empty status; an inactive
    // customer let through would make a sixth.
    EXPECT_EQ(listed("CustomerListingActive", "fldStatus"), QStringList(5, QString()));
    EXPECT_EQ(listed("CustomerListing", "fldStatus").last(), QStringLiteral("Inactive"));

    // The rep's name, which the listing's query repeats as a second "Name"; none for Acme.
    EXPECT_EQ(listed("CustomerListingActive", "fldRepName").mid(0, 2), QStringList({"", "Dana Reyes"}));
    EXPECT_EQ(listed("mnuCustomerContactInfoActive", "fldName").mid(0, 2), QStringList({"", "Dana Reyes"}));
    EXPECT_EQ(listed("CustomerListingActive", "txtCompanyName"), QStringList{"Farndale Textiles"});

    // This is the document of the last listed() call, the active customers. The image's name
    // carries the database, so a run on one does not overwrite the picture of the other.
    const report::Document* doc = shownDocument();
    EXPECT_TRUE(report::pageImage(doc->pages.front(), 100)
                    .save(QDir(testOutputDir()).filePath(QStringLiteral("crptCustomerListing-%1.png")
                                                             .arg(onPostgres() ? "postgresql" : "sqlite"))));
    EXPECT_TRUE(messages.shown().empty());
}

// An address typed with a line break prints whole in the listing: its row
// grows to hold it, and the next customer's row starts below it.
TEST_F(MasterDataListings, AnAddressOfTwoLinesGrowsItsRow)
{
    // Acme sorts before Bolton, so the two-line address is the first row and the one-line address
    // the second.
    addCustomer(conn(), QStringLiteral("Acme"), {{"Address1", "3939 Crescent St\nSuite 5"}});
    addCustomer(conn(), QStringLiteral("Bolton"), {{"Address1", "12 Mill Rd"}});
    for (const char* item : {"CustomerListingActive", "mnuCustomerContactInfoActive"}) {
        SCOPED_TRACE(item);
        // Its stored lines, each wrapped between words where the column is narrow.
        const QStringList shown = listed(item, "fldAddress1").mid(0, 2);
        EXPECT_TRUE(shown.value(0).endsWith(QStringLiteral("\nSuite 5"))) << shown.value(0).toStdString();
        // With breaks turned into blanks the address must read as typed: "3939 Crescent\nSt\nSuite
        // 5" passes, while a break inside a word would leave a stray blank.
        EXPECT_EQ(QString(shown.value(0)).replace(u'\n', u' '), QStringLiteral("3939 Crescent St Suite 5"));
        EXPECT_EQ(shown.value(1).split(u'\n').join(u' '), QStringLiteral("12 Mill Rd"));
        const report::Page& page = shownDocument()->pages.front();
        const std::vector<const report::TextItem*> addresses = page.textItems(QStringLiteral("fldAddress1"));
        ASSERT_GE(addresses.size(), 2u);
        // The first address has at least two lines, so with a line height of 10 and its top at 100
        // the second must start at 120 or lower.
        EXPECT_GE(addresses[1]->rect.top(), addresses[0]->rect.top() + 2 * addresses[0]->lineHeight());
    }
}

TEST_F(MasterDataListings, EachListingShowsItsTableInItsOrder)
{
    // The grants are given in the reverse of name order, so the listing has to sort them itself.
    addUser(conn(), QStringLiteral("Ann Bell"), {perm::VendorListingReport, perm::CategoryListingReport}, QStringLiteral("User"));
    addUser(conn(), QStringLiteral("Bob"), {}, QStringLiteral("User"), {{"Inactive", 1}});
    // Dana would come second by name; being inactive she is expected last, after House Account and
    // Zurove Import.
    addUser(conn(), QStringLiteral("Dana Reyes"), {}, QStringLiteral("Sales Rep"), {{"Inactive", 1}});
    addUser(conn(), QStringLiteral("Abe Cole"), {}, QStringLiteral("Sales Rep"));
    // Entered against the alphabet, so that entry order and name order give different lists.
    insert("INSERT INTO Vendor (Name) VALUES (?)", {"Weavers Co"});
    insert("INSERT INTO Vendor (Name) VALUES (?)", {"Loom Inc"});
    insert("INSERT INTO Category (Name) VALUES (?)", {"velvet"});
    insert("INSERT INTO Category (Name) VALUES (?)", {"Linen"});
    // Inactive yet expected first: the locations go by name alone, unlike the reps.
    addLocation(conn(), QStringLiteral("Annex"), {{"InActive", 1}});
    insert("INSERT INTO Term (Name, DueDays, DiscountDays, Discount) VALUES (?, ?, ?, ?)", {"Net 30", 30, 10, 2});

    // A status, permission or figure list runs parallel to the name list of the same item: the
    // fourth rep status, "Inactive", belongs to the fourth name, Dana Reyes.
    const struct {
        const char* item;
        const char* object;
        QStringList expected;
    } cases[] = {
        // Vendors in the order they were entered.
        {"VendorListing", "fldName", {"Other", "Weavers Co", "Loom Inc"}},
        // Reps, inactive ones after the active ones.
        {"SalesRepListing", "fldName", {"Abe Cole", "House Account", "Zurove Import", "Dana Reyes"}},
        {"SalesRepListing", "fldStatus", {"", "", "", "Inactive"}},
        {"CategoryListing", "fldName", {"Linen", "OTHER", "velvet"}},
        {"LocationListing", "fldName", {"Annex", "VQP - MS"}},
        {"LocationListing", "fldStatus", {"Inactive", ""}},
        {"TermsListing", "fldName", {"Net 30", "Net 60"}},
        {"TermsListing", "fldDueDays", {"30", "60"}},
        {"TermsListing", "fldDiscount", {"2.00", "0.00"}},
        {"SalesTypeListing", "fldName", {"Container", "Regular"}},
        // Every user who is no rep, inactive ones too: one row per grant in
        // name order, one row without a permission for a user who holds none.
        {"UserPrivilegeListing", "fldName", {"Ann Bell", "Ann Bell", "Bob", "boss"}},
        {"UserPrivilegeListing", "fldPermission", {"Category Listing Report", "Vendor Listing Report", "", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listed(c.item, c.object), c.expected) << c.item << " " << c.object;
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(MasterDataListings, EveryItemRefusesAUserWithoutItsReportPermission)
{
    // Each menu item with the one permission that opens it; the four customer items share theirs.
    const struct {
        const char* item;
        const char* permission;
    } items[] = {
        {"CustomerContact", perm::CustomerListingReport},   {"mnuCustomerContactInfoActive", perm::CustomerListingReport},
        {"CustomerListing", perm::CustomerListingReport},   {"CustomerListingActive", perm::CustomerListingReport},
        {"VendorListing", perm::VendorListingReport},       {"SalesRepListing", perm::SalesRepListingReport},
        {"CategoryListing", perm::CategoryListingReport},   {"LocationListing", perm::LocationListingReport},
        {"TermsListing", perm::TermsListingReport},         {"SalesTypeListing", perm::SalesTypeListingReport},
        {"UserPrivilegeListing", perm::UserPrivilegeListingReport},
    };
    for (const auto& i : items) {
        SCOPED_TRACE(i.item);
        // A new user for each item, holding no permission, so nothing granted in an earlier round
        // counts.
        signIn({}, QStringLiteral("clerk %1").arg(QString::fromLatin1(i.item)));
        messages.clear();
        // The answer is set up before the item is chosen, because the message comes up while the
        // choice is still being carried out.
        messages.answerOk(QStringLiteral("You do not have permission to view this report."));
        EXPECT_EQ(listed(i.item, "txtCompanyName"), QStringList{"(no report shown)"});
        EXPECT_EQ(messages.last().title, QStringLiteral("Invalid Permission"));
        // Qt answers null when no override cursor is set, so a refusal must not leave a busy
        // cursor behind.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);

        // A second user holds just this permission and no Admin role is named, so the report opens
        // on that grant.
        signIn({QString::fromUtf8(i.permission)}, QStringLiteral("lister %1").arg(QString::fromLatin1(i.item)));
        EXPECT_EQ(listed(i.item, "txtCompanyName"), QStringList{"Farndale Textiles"});
    }
}
