// The item listings, the continuity listings and the purchasing reports,
// checked on the page model of small fixtures (page 1 of each saved as PNG
// for review), and the four report items of the Inventory Reports menu.
#include "platform/db/Query.h"
#include "reports/InventoryReports.h"
#include "reports/PurchasingReports.h"
#include "reports/ReportsMenu.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"

#include "Amounts.h"
#include "Fixtures.h"
#include "ProgramTest.h"
#include "SampleCompany.h"
#include "ShownReport.h"
#include "TestWorkspace.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using shell::AppState;

namespace {

// Gives a real encoded PNG, so the picture field holds bytes an image reader can decode. The tests
// count pictures and don't look at size or colour, so both are free to change.
QByteArray swatch()
{
    QImage img(120, 90, QImage::Format_RGB32);
    // QImage leaves its pixels uninitialised, so without this fill the picture's content would
    // vary from run to run.
    img.fill(QColor(40, 70, 140));
    QByteArray bytes;
    // The buffer writes straight into `bytes`, which therefore has to be declared before it and
    // outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// Counts the pictures that came from one layout object across all pages of the document. Pages mix
// kinds of item, so get_if passes over whatever isn't an image; the object name then keeps a logo
// or other picture out of the count.
int imagesOf(const report::Document& doc, const QString& object)
{
    int n = 0;
    for (const report::Page& p : doc.pages)
        for (const report::PageItem& item : p.items)
            if (const auto* i = std::get_if<report::ImageItem>(&item); i && i->object == object)
                ++n;
    return n;
}

// Four items besides the program's own one for unknown partner items
// ("Zurove Item Not Found", vendor "Other"): one inactive and discontinued,
// one discontinued, one with a picture.
class ItemAndPurchasingReports : public ProgramTest {
protected:
    // The base set-up comes first because the rest writes through conn(). Menu commands are
    // withdrawn before they are registered, so the tests that choose menu items start from this
    // registration alone.
    void SetUp() override
    {
        ProgramTest::SetUp();
        useSampleCompany();
        // The permission list is empty, yet the menu listings print in these tests: the Admin type
        // is what lets them through. The last test signs in again without it to get the refusals.
        signIn({}, {}, u"Admin"_s);
        shell::withdrawMenuCommands();
        reports::registerMenuActions();
        addLocation(conn(), u"Main"_s);
        addLocation(conn(), u"Annex"_s);
        // The apostrophe in the vendor name is deliberate: the vendor filters below have to find
        // this name as it stands.
        silk = addItem(conn(), u"Aqua Silk"_s, {{"Vendor", "Smith's Mill"}, {"Inactive", 1}, {"Discontinued", 1}, {"Category", "SILK"}});
        velvet = addItem(conn(), u"Blue Velvet"_s,
                         {{"Vendor", "Weavers Co"}, {"Category", "VELVET"}, {"LandedCost", mv("2.10")}, {"WarehousePrice", mv("4.25")},
                          {"Notes", "Fades in sunlight"}});
        linen = addItem(conn(), u"Cream Linen"_s, {{"Vendor", "Weavers Co"}, {"Discontinued", 1}, {"Category", "LINEN"}});
        // No vendor and no warehouse price are given, which puts this item first in vendor order
        // and prints its price as 0.00. 60 yards at 0.5 per yard give the roll weight of 30.00
        // checked below.
        wool = addItem(conn(), u"Dune Wool"_s, {{"Category", "WOOL"}, {"ImageBlob", swatch()}, {"YardsPerRoll", 60}, {"Weight", 0.5}});
    }
    // Undoes SetUp in reverse order: the commands go while the program state set up by the base
    // class still exists.
    void TearDown() override
    {
        shell::withdrawMenuCommands();
        ProgramTest::TearDown();
    }

    // Runs a report through its menu command and returns the texts of one object. The viewer is
    // closed first, so a command that shows nothing yields "(no report shown)" and not the texts
    // of the report before it.
    QStringList chosen(const char* item, const char* object)
    {
        closeViewer();
        shell::chooseMenuItem(QString::fromLatin1(item));
        return shownTexts(QString::fromLatin1(object));
    }
    // Returns the order's id, which receipts and rolls use to refer to it. Lines are numbered from
    // 1 in the order given, so the second entry of `lines` is row 2.
    int purchaseOrder(const char* vendor, const QDate& day, const QList<PurchaseLine>& lines, const char* status = "Open",
                      const char* location = "Main")
    {
        return addPurchaseOrder(conn(), QString::fromLatin1(location), lines,
                                {{"Vendor", vendor}, {"PODate", day}, {"Status", status}});
    }

    TestWorkspace workspace;
    // Item ids, filled in by SetUp. GoogleTest builds a new fixture object for each test, so ids
    // from one test's data don't reach the next.
    int silk = 0, velvet = 0, linen = 0, wool = 0;
};

QDate march(int day) { return QDate(2026, 3, day); }

} // namespace

TEST_F(ItemAndPurchasingReports, ItemListingsChooseTheirItemsAndOrder)
{
    reports::ShowItemPriceListReport({wool, velvet});
    EXPECT_EQ(shownTexts(u"fldName"_s), QStringList({"Blue Velvet", "Dune Wool"})); // name order, not the chosen one
    EXPECT_EQ(shownTexts(u"fldWarehousePrice"_s), QStringList({"4.25", "0.00"}));
    EXPECT_EQ(shownTexts(u"txtCompanyName"_s), QStringList()); // no company header
    // Two items are listed but just Dune Wool has a stored picture, so an item without one must
    // not leave an image object on the page.
    EXPECT_EQ(imagesOf(*shownDocument(), u"imgPicture"_s), 1);  // the stored picture
    saveShownFirstPage();

    // Nothing chosen: said, and nothing run.
    closeViewer();
    // The answer has to be queued before the call, because the message comes up while the report
    // function runs. With the viewer closed beforehand, the null document below proves that this
    // call showed nothing.
    messages.answerOk(u"You must select an Item."_s);
    reports::ShowItemPriceListReport({});
    EXPECT_EQ(messages.last().title, u"Invalid Selection"_s);
    EXPECT_EQ(shownDocument(), nullptr);

    using reports::sentinel::AllVendorsWide;
    const struct {
        QString vendor;
        bool activeOnly, byVendor;
        QStringList names;
    } vendorCases[] = {
        {AllVendorsWide, false, true, {"Dune Wool", UnknownPartnerItem, "Aqua Silk", "Blue Velvet", "Cream Linen"}},
        {AllVendorsWide, false, false, {"Aqua Silk", "Blue Velvet", "Cream Linen", "Dune Wool", UnknownPartnerItem}},
        {AllVendorsWide, true, false, {"Blue Velvet", "Cream Linen", "Dune Wool", UnknownPartnerItem}},
        {u"weavers co"_s, false, true, {"Blue Velvet", "Cream Linen"}},
        {u"Smith's Mill"_s, false, true, {"Aqua Silk"}},
        {u"Smith's Mill"_s, true, true, {}},
    };
    // By vendor, the order is empty vendor, "Other", "Smith's Mill", "Weavers Co", then name.
    // Active-only drops Aqua Silk but keeps Cream Linen, which is discontinued yet active. The
    // vendor matches regardless of case. The last case lists no item and still prints the company
    // header, so an empty result is a shown report, not a refusal.
    for (const auto& c : vendorCases) {
        reports::ShowItemVendorReport(c.vendor, c.activeOnly, c.byVendor);
        EXPECT_EQ(shownTexts(u"fldName"_s), c.names) << c.vendor.toStdString() << c.activeOnly << c.byVendor;
        EXPECT_EQ(shownTexts(u"txtCompanyName"_s), QStringList{"Farndale Textiles"});
    }
    reports::ShowItemVendorReport(AllVendorsWide, true, false);
    // Four items are listed and one has notes: the others add no text at all, not an empty one.
    EXPECT_EQ(shownTexts(u"fldNotes"_s), QStringList{"Fades in sunlight"});
    saveShownFirstPage();

    // The detail listings from the menu: active items; discontinued ones whether active or not.
    EXPECT_EQ(chosen("ItemListing", "fldName"), QStringList({"Blue Velvet", "Cream Linen", "Dune Wool", UnknownPartnerItem}));
    saveShownFirstPage();
    EXPECT_EQ(chosen("ItemListingDetailReport2", "fldName"), QStringList({"Blue Velvet", "Cream Linen", "Dune Wool", UnknownPartnerItem}));
    // Index 2 is Dune Wool in the name order above: 60 yards times 0.5 is 30.00.
    EXPECT_EQ(shownTexts(u"fldRollWeight"_s).at(2), u"30.00"_s);
    saveShownFirstPage();
    EXPECT_EQ(chosen("DiscontinuedItemDetailReport", "fldName"), QStringList({"Aqua Silk", "Cream Linen"}));
    EXPECT_EQ(shownTexts(u"fldStatus"_s), QStringList({"Inactive", "Active"}));
    saveShownFirstPage();
}

TEST_F(ItemAndPurchasingReports, ContinuityListingsByCustomerOrByItem)
{
    // Adds one continuity period. The end date is the same for all of them, so differences in the
    // listings come from item, customer and the inactive flag.
    const auto period = [&](int item, const char* customer, const char* start, const char* notes) {
        db::exec(conn(), u"INSERT INTO ItemContinuity (ItemID, Customer, StartDate, EndDate, Notes, EnteredBy, EnteredDate) "
                         "VALUES (?, ?, ?, '12/31/2025', ?, 'tester', ?)"_s,
                 {item, customer, start, notes, QDateTime(march(1), QTime(9, 0))});
    };
    period(velvet, "ACME", "1/1/2024", "Spring line"); // ended long ago: listed all the same
    period(wool, "ACME", "2/1/2026", "");
    period(silk, "BETA", "3/1/2026", "inactive item");
    // No item has this id. Its period can appear only if the report keeps periods that find no
    // item, and then with an empty name.
    period(99999, "ACME", "4/1/2026", "item gone");

    reports::ItemContinuityOptions o;
    o.location = u"Nowhere"_s; // not used
    reports::ShowItemContinuityByCustomerReport(o);
    EXPECT_EQ(shownTexts(u"grpCustomer"_s), QStringList{"Customer: ACME"});
    EXPECT_EQ(shownTexts(u"fldName"_s), QStringList({"Blue Velvet", "Dune Wool"}));
    EXPECT_EQ(shownTexts(u"fldStartDate"_s), QStringList({"1/1/2024", "2/1/2026"}));
    // Entered at 9:00, but the field prints the date without the time.
    EXPECT_EQ(shownTexts(u"fldEnteredDate"_s), QStringList({"3/1/2026", "3/1/2026"}));

    o.includeInactive = true; // the inactive item's period, and the one whose item is gone
    reports::ShowItemContinuityByCustomerReport(o);
    EXPECT_EQ(shownTexts(u"grpCustomer"_s), QStringList({"Customer: ACME", "Customer: BETA"}));
    // Customers come first, then item names within each, so the nameless period leads ACME's three
    // and Aqua Silk follows under BETA.
    EXPECT_EQ(shownTexts(u"fldName"_s), QStringList({"", "Blue Velvet", "Dune Wool", "Aqua Silk"}));
    saveShownFirstPage();
    reports::ShowItemContinuityByItemReport(o);
    EXPECT_EQ(shownTexts(u"grpName"_s), QStringList({"Item: ", "Item: Aqua Silk", "Item: Blue Velvet", "Item: Dune Wool"}));
    EXPECT_EQ(shownTexts(u"fldCustomer"_s), QStringList({"ACME", "BETA", "ACME", "ACME"}));
    saveShownFirstPage();

    const struct {
        const char* item;
        const char* category;
        const char* customer;
        QStringList names;
    } filters[] = {
        {"blue velvet", "**All Categories**", "**All Customers**", {"Blue Velvet"}},
        {"**All Items**", "WOOL", "**All Customers**", {"Dune Wool"}},
        {"**All Items**", "**All Categories**", "beta", {"Aqua Silk"}},
    };
    // The three filters are all set again on each pass, so none carries over. includeInactive is
    // still true from above, and the "beta" case needs it because Aqua Silk is inactive. Item and
    // customer are given in another case than stored and still match.
    for (const auto& f : filters) {
        o.item = QString::fromLatin1(f.item);
        o.category = QString::fromLatin1(f.category);
        o.customer = QString::fromLatin1(f.customer);
        reports::ShowItemContinuityByCustomerReport(o);
        EXPECT_EQ(shownTexts(u"fldName"_s), f.names) << f.item << f.category << f.customer;
    }
}

TEST_F(ItemAndPurchasingReports, RollInventoryByVendorFallsBackToThePurchaseOrdersVendor)
{
    const int po = purchaseOrder("Loom Inc", march(1), {{velvet, 100}});
    const int r1 = addRoll(conn(), velvet, 30, u"Main"_s, {{"Vendor", "Weavers Co"}});
    // With its own vendor empty, this roll is grouped under Loom Inc, the vendor of the order that
    // POID names.
    addRoll(conn(), velvet, 20, u"Main"_s, {{"Vendor", ""}, {"POID", po}, {"PORow", 1}});
    addRoll(conn(), linen, 5, u"Main"_s, {{"Vendor", ""}});                         // neither: an empty vendor, first
    addRoll(conn(), linen, 6, u"Main"_s, {{"Vendor", "Weavers Co"}, {"Shipped", QVariant()}}); // counts as not shipped
    addRoll(conn(), linen, 7, u"Main"_s, {{"Vendor", "Weavers Co"}, {"Received", 0}});          // not received yet: listed
    addRoll(conn(), velvet, 8, u"Main"_s, {{"Vendor", "Weavers Co"}, {"Shipped", 1}});
    // Null is treated differently in the two flags: a null Shipped keeps the roll in the list,
    // while a null Deleted leaves it out.
    addRoll(conn(), velvet, 9, u"Main"_s, {{"Vendor", "Weavers Co"}, {"Deleted", QVariant()}});
    addRoll(conn(), velvet, 10, u"Main"_s, {{"Vendor", "Weavers Co"}, {"Deleted", 1}});
    // A roll with no yards left is not listed.
    addRoll(conn(), velvet, 0, u"Main"_s, {{"Vendor", "Weavers Co"}});

    EXPECT_EQ(chosen("mnuRollInventoryByVendor", "grpVendor"), QStringList({"Vendor: ", "Vendor: Loom Inc", "Vendor: Weavers Co"}));
    // One roll under the empty vendor, one under Loom Inc, then Weavers Co by item name: Blue
    // Velvet's 30 before Cream Linen's 6 and 7. Together 5 + 20 + 30 + 6 + 7 = 68.00, the total
    // below.
    EXPECT_EQ(shownTexts(u"fldYards"_s), QStringList({"5.00", "20.00", "30.00", "6.00", "7.00"}));
    // The serial is "SN" and the roll's id padded with zeros to eight digits, so id 12 would give
    // SN00000012. Index 2 is the 30-yard roll.
    EXPECT_EQ(shownTexts(u"fldSerial"_s).at(2), u"SN%1"_s.arg(r1, 8, 10, QChar(u'0')));
    EXPECT_EQ(shownTexts(u"sumRolls_grpVendor"_s), QStringList({"1", "1", "3"}));
    EXPECT_EQ(shownTexts(u"sumYards"_s), QStringList{"68.00"});
    saveShownFirstPage();
}

TEST_F(ItemAndPurchasingReports, PurchasingReportsByReceiptOrOrderDateAndByVendor)
{
    const int po1 = purchaseOrder("Loom Inc", QDate(2026, 2, 1), {{velvet, 100}, {linen, 50}});
    // The arguments after the order are its row, the quantity and the receipt date. This order is
    // dated February with receipts in both months, which is what separates the two date modes
    // below.
    addReceipt(conn(), po1, 1, 40, QDate(2026, 2, 10));
    addReceipt(conn(), po1, 1, 30, march(5));
    addReceipt(conn(), po1, 2, 20, march(5));
    const int po2 = purchaseOrder("Loom Inc", march(2), {{linen, 10}}, "Closed");
    addReceipt(conn(), po2, 1, 10, march(6));
    const int po3 = purchaseOrder("Other", march(2), {{wool, 10}});
    addReceipt(conn(), po3, 1, 10, march(6));
    purchaseOrder("Loom Inc", march(3), {{wool, 5}}, "Void");

    // The last two values are byReceiptDate and showDetails. By receipt date, March takes 30 and
    // 20 from the February order and 10 from the closed one; the 40 received on 10 February falls
    // outside, and po3 belongs to another vendor.
    reports::PurchasingReportOptions o{u"Loom Inc"_s, march(1), march(15), true, true};
    reports::ShowPurchasingReport(o);
    EXPECT_EQ(shownTexts(u"grpItemName"_s), QStringList({"Item: Blue Velvet", "Item: Cream Linen"}));
    EXPECT_EQ(shownTexts(u"fldPO"_s), QStringList({QString::number(po1), QString::number(po1), QString::number(po2)}));
    EXPECT_EQ(shownTexts(u"fldReceived"_s), QStringList({"30.00", "20.00", "10.00"}));
    EXPECT_EQ(shownTexts(u"txtVendor"_s), QStringList{"Loom Inc"});
    EXPECT_EQ(shownTexts(u"txtFromDate"_s), QStringList{"3/1/2026"});
    EXPECT_EQ(shownTexts(u"txtToDate"_s), QStringList{"3/15/2026"});
    saveShownFirstPage();

    o.byReceiptDate = false; // every receipt of the orders dated in the period, whenever received
    o.fromDate = QDate(2026, 2, 1);
    o.toDate = QDate(2026, 2, 28);
    reports::ShowPurchasingReport(o);
    EXPECT_EQ(shownTexts(u"fldReceived"_s), QStringList({"40.00", "30.00", "20.00"}));
    o.showDetails = false; // Section10 hidden, the totals stay
    reports::ShowPurchasingReport(o);
    EXPECT_EQ(shownTexts(u"fldReceived"_s), QStringList());
    // Hiding the details doesn't change what is summed: 40 + 30 for Blue Velvet and 20 for Cream
    // Linen.
    EXPECT_EQ(shownTexts(u"sumReceived_grpItemName"_s), QStringList({"70.00", "20.00"}));

    // Purchases by vendor: void orders never, closed ones too.
    using reports::sentinel::AllVendors;
    reports::ShowVendorPurchasesReport(AllVendors, march(1), march(15), true);
    EXPECT_EQ(shownTexts(u"grpVendor"_s), QStringList({"Vendor: Loom Inc", "Vendor: Other"}));
    // Orders are chosen by their own date here, so po1 of 1 February is absent although it has
    // receipts in March.
    EXPECT_EQ(shownTexts(u"fldPO"_s), QStringList({QString::number(po2), QString::number(po3)}));
    EXPECT_EQ(shownTexts(u"fldStatus"_s), QStringList({"Closed", "Open"}));
    EXPECT_EQ(shownTexts(u"txtVendor"_s), QStringList{AllVendors});
    saveShownFirstPage();
    // The final false hides the order lines. Both po1 and po2 fall in this period, and they share
    // a single vendor group and total.
    reports::ShowVendorPurchasesReport(u"Loom Inc"_s, QDate(2026, 2, 1), march(15), false);
    EXPECT_EQ(shownTexts(u"fldPO"_s), QStringList());
    EXPECT_EQ(shownTexts(u"grpVendor"_s), QStringList({"Vendor: Loom Inc"}));
    EXPECT_EQ(shownTexts(u"sumTotal_grpVendor"_s).size(), 1);
}

TEST_F(ItemAndPurchasingReports, OpenPurchaseOrdersListEachOpenLineOnce)
{
    const int po1 = purchaseOrder("Loom Inc", march(1), {{velvet, 100, {{"Received", 70}}}, {linen, 50, {{"Received", 50}}}});
    // An order without lines still gets one row, with an empty item name and a balance of 0.00.
    const int empty = purchaseOrder("Loom Inc", march(2), {});
    const int annex = purchaseOrder("Other", march(3), {{wool, 12}}, "Open", "Annex");
    purchaseOrder("Loom Inc", march(4), {{wool, 1}}, "Closed");
    purchaseOrder("Loom Inc", march(4), {{wool, 1}}, "Void");

    const auto numbers = [](std::initializer_list<int> pos) {
        QStringList out;
        for (int po : pos)
            out << QString::number(po);
        return out;
    };
    // An empty vendor list means all vendors. The order's status decides what is listed, so Cream
    // Linen stays with 50 - 50 = 0.00 while its order is open. The balances add up to 30 + 0 + 0 +
    // 12 = 42.00.
    reports::ShowOpenPOReport({}, reports::sentinel::AllLocations);
    EXPECT_EQ(shownTexts(u"grpVendor"_s), QStringList({"Vendor: Loom Inc", "Vendor: Other"}));
    EXPECT_EQ(shownTexts(u"fldPO"_s), numbers({po1, po1, empty, annex}));
    EXPECT_EQ(shownTexts(u"fldItemName"_s), QStringList({"Blue Velvet", "Cream Linen", "", "Dune Wool"}));
    EXPECT_EQ(shownTexts(u"fldBalance"_s), QStringList({"30.00", "0.00", "0.00", "12.00"}));
    EXPECT_EQ(shownTexts(u"sumBalance"_s), QStringList{"42.00"});
    saveShownFirstPage();

    // Smith's Mill has no orders and adds nothing; a vendor in the list without a match doesn't
    // disturb the others.
    reports::ShowOpenPOReport({u"Loom Inc"_s, u"Smith's Mill"_s}, reports::sentinel::AllLocations);
    EXPECT_EQ(shownTexts(u"fldPO"_s), numbers({po1, po1, empty}));
    reports::ShowOpenPOReport({}, u"annex"_s);
    EXPECT_EQ(shownTexts(u"fldPO"_s), numbers({annex}));
}

TEST_F(ItemAndPurchasingReports, TheMenusReportItemsShowTheirReportOrRefuse)
{
    const struct {
        const char* item;
        const char* permission;
        const char* title;
    } items[] = {
        {"ItemListing", perm::ItemDetailReport, "Item Listing Detail"},
        {"ItemListingDetailReport2", perm::ItemDetailReportWeightYards, "Item Listing Detail - Yards & Weight"},
        {"DiscontinuedItemDetailReport", perm::DiscontinuedItemDetailReport, "Discontinued Item Detail Report"},
        {"mnuRollInventoryByVendor", perm::AvailableInventoryReport, "Roll Inventory By Vendor"},
    };
    // Each item is tried twice: without permissions it must refuse and show nothing, then with its
    // one permission it must show its own report. The titles tell the reports apart, so a command
    // wired to the wrong report fails here.
    for (const auto& i : items) {
        SCOPED_TRACE(i.item);
        // This sign-in replaces the Admin one from SetUp, which would let the report through.
        signIn({});
        // Cleared on each pass so that last() can't return the refusal of the item before.
        messages.clear();
        messages.answerOk(u"You do not have permission to view this report."_s);
        EXPECT_EQ(chosen(i.item, "txtTitle"), QStringList{"(no report shown)"});
        EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);

        signIn({QString::fromUtf8(i.permission)});
        EXPECT_EQ(chosen(i.item, "txtTitle"), QStringList{QString::fromUtf8(i.title)});
        EXPECT_EQ(shownTexts(u"txtCompanyName"_s), QStringList{"Farndale Textiles"});
    }
}
