// The partner transfer window: how it opens, and each send previewed (only
// shown, nothing written or sent) and sent (the file written in the partner
// folder and uploaded to a loopback server), with and without partner.conf.
#include "LoopbackFtpServer.h"
#include "PartnerFixture.h"
#include "ShownReport.h"
#include "partner/PartnerMenu.h"
#include "partner/frmZuroveDataTxfr.h"
#include "platform/db/Query.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Workspace.h"
#include "reports/ReportFrame.h"
#include "reports/WorkSession.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"
#include "shell/Viewer.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using partner::frmZuroveDataTxfr;

namespace {

// Drives the transfer window through its menu command and its button handlers, against a test
// database and a loopback server. A handler either shows a report in the viewer or writes a file
// and starts an upload that goes on after it returns, so the tests call finishTransfers before
// they look at the server or at the outcome of an upload. Answers to message boxes are queued
// before the step that raises them, and the boxes shown are counted afterwards.
const QString InventoryFile = u"zurove_available_inventory.csv"_s;
// The name carries the fixture's day, so it changes with that day; the inventory file's name has
// no date.
const QString StatusFile = u"Vendor_to_zurove_15-Mar-2026.csv"_s;

// Gives each test one product with stock and one open order, enough for a single row in either
// report.
class Window : public PartnerTest {
protected:
    void SetUp() override
    {
        // The base class comes first, as the inserts below use its connection.
        PartnerTest::SetUp();
        // The partner's cross-reference (customer 645) with stock at its location.
        velvet = addItem(conn(), u"Velvet"_s);
        // The comma in the second part number makes the written file quote that field; the empty
        // third one must still keep its column.
        db::exec(conn(), u"INSERT INTO ItemCustomerPartNumber (ItemID, CustomerID, CustomerPartNumber1, CustomerPartNumber2, "
                         "CustomerPartNumber3) VALUES (?, 645, 'ZV-1', 'Blue, Navy', '')"_s,
                 {velvet});
        // 100 in stock less 30 spoken for leaves the 70.00 that the previews and files show.
        db::exec(conn(), u"INSERT INTO ItemLocation (Item, Location, Quantity, SpokenFor, OnOrder) "
                         "VALUES (?, 'VQP - MS', 100, 30, 0)"_s,
                 {velvet});
        addOrder(conn(), u"ZUROVE CONTRACT"_s, {{.item = velvet, .quantity = 12}}, {{"OrderNumber", "PO-7"}});
    }

    QString inFolder(const QString& name) const { return QDir(filesFolder()).filePath(name); }

    // Set in SetUp from the new item's ID, which is the first field of its line in the inventory
    // file.
    int velvet = 0;
};

TEST_F(Window, OpensFromTheMenuWithTodayAndNothingTicked)
{
    // The command must be registered before the menu item can be chosen; it is withdrawn at the
    // end of the test so that it does not outlast it.
    partner::registerMenuActions();
    shell::chooseMenuItem(u"mnuZuroveData"_s);
    auto* f = ui::Workspace::find<frmZuroveDataTxfr>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), u"Zurove Data Transfer"_s);
    EXPECT_EQ(f->dtDownloadFileDate->value(), QDate(2026, 3, 15));
    EXPECT_FALSE(f->chkPreviewAvailInv->isChecked());
    EXPECT_FALSE(f->chkPreviewOrderStatus->isChecked());
    // A doubled ampersand shows as one.
    EXPECT_EQ(f->chkPreviewAvailInv->text(), u"Preview && Do Not Send"_s);
    EXPECT_EQ(f->btnExportOrderStatus->text(), u"Export && Send Order Status to Zurove"_s);
    // Tab order is part of what is checked: the inventory button, then its own check box, then the
    // import button.
    EXPECT_EQ(f->btnAvailInventory->nextInFocusChain(), f->chkPreviewAvailInv);
    EXPECT_EQ(f->chkPreviewAvailInv->nextInFocusChain(), f->btnImportOrders);

    // Chosen again, it stays as the user left it.
    f->chkPreviewAvailInv->setChecked(true);
    f->dtDownloadFileDate->setValue(QDate(2026, 3, 1));
    shell::chooseMenuItem(u"mnuZuroveData"_s);
    // The same pointer means that the second choice found the open window and made no new one. The
    // tick and the date, both changed from their opening values, show that it was not set up again
    // either.
    EXPECT_EQ(ui::Workspace::find<frmZuroveDataTxfr>(), f);
    EXPECT_TRUE(f->chkPreviewAvailInv->isChecked());
    EXPECT_EQ(f->dtDownloadFileDate->value(), QDate(2026, 3, 1));
    shell::withdrawMenuCommands();
}

// Importing writes sales orders: the window and each of its three actions
// require "Order Entry", refused as every window is.
TEST_F(Window, TheWindowAndEachActionRequireOrderEntry)
{
    partner::registerMenuActions();
    const QString refusal = u"You do not have permission to view this screen."_s;
    // Signs in a user with no permissions at all.
    signIn();
    messages.answerOk(refusal);
    shell::chooseMenuItem(u"mnuZuroveData"_s);
    EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
    EXPECT_EQ(ui::Workspace::find<frmZuroveDataTxfr>(), nullptr);

    // Opened by a user who holds it; then the one signed in holds it no more.
    signIn({QString::fromLatin1(perm::OrderEntry)});
    shell::chooseMenuItem(u"mnuZuroveData"_s);
    frmZuroveDataTxfr* f = ui::Workspace::find<frmZuroveDataTxfr>();
    ASSERT_NE(f, nullptr);
    // The window stays open while the user changes, so the check made on opening no longer helps;
    // each handler has to ask for itself.
    signIn();
    // With the boxes ticked, an action that got past the permission check would open a viewer,
    // which is looked for below.
    f->chkPreviewAvailInv->setChecked(true);
    f->chkPreviewOrderStatus->setChecked(true);
    for (const auto& action : {&frmZuroveDataTxfr::btnAvailInventory_Click, &frmZuroveDataTxfr::btnExportOrderStatus_Click,
                               &frmZuroveDataTxfr::btnImportOrders_Click}) {
        messages.answerOk(refusal);
        (f->*action)();
    }
    // One refusal for opening the window and three for its actions.
    EXPECT_EQ(messages.shown().size(), 4u);
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_EQ(ui::Workspace::find<shell::Viewer>(), nullptr) << "nothing previewed";
    // The one order is the one added in SetUp.
    EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM Orders"_s).toInt(), 1) << "nothing imported";
    shell::withdrawMenuCommands();
}

TEST_F(Window, APreviewOnlyShowsTheRowsItRebuilt)
{
    // The server is up and configured, so an empty server folder at the end means that nothing was
    // sent, not that nothing could be.
    LoopbackFtpServer server;
    REQUIRE_SERVER(server);
    connectTo(server);
    frmZuroveDataTxfr* f = open();

    // Another workstation's rows are neither shown nor removed.
    db::exec(conn(), u"INSERT INTO tmpZuroveAvailInv (ItemID, CustomerPartNumber1, CustomerPartNumber2, CustomerPartNumber3, "
                     "UOM, RunLotNumber, QtyAvail, InProduction, SessionID) "
                     "VALUES (1, 'ELSE', 'X', '', 'YARD', '', 5, 0, 'elsewhere')"_s);
    f->chkPreviewAvailInv->setChecked(true);
    f->btnAvailInventory_Click();
    EXPECT_EQ(shownTexts(u"fldCustomerPartNumber1"_s), QStringList{u"ZV-1"_s});
    EXPECT_EQ(shownTexts(u"fldQtyAvail"_s), QStringList{u"70.00"_s});
    // The row stays in the table after the preview, marked with this session. The count of one
    // shows that the rebuild neither doubled it nor took in the other session's row.
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM tmpZuroveAvailInv WHERE SessionID = ?"_s, {reports::workSession()}), 1);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM tmpZuroveAvailInv WHERE SessionID = 'elsewhere'"_s), 1);
    saveShownFirstPage();
    closeViewer();

    f = open();
    const QString ttx = reports::fieldDefFolder() + u"/ZuroveOrderStatus.ttx"_s;
    // Removed first, so that the file read below can only be one written by this preview.
    QFile::remove(ttx);
    f->chkPreviewOrderStatus->setChecked(true);
    f->btnExportOrderStatus_Click();
    // The heading row is shown as data, ahead of the order.
    EXPECT_EQ(shownTexts(u"fldOrderNumber"_s), (QStringList{u" PO_NUMBER"_s, u"PO-7"_s}));
    EXPECT_TRUE(fileBytes(ttx).startsWith("OrderNumber\tString\r\nItemNumber\tString\r\n")) << fileBytes(ttx).toStdString();
    saveShownFirstPage();

    // Lets an upload started by mistake finish before the server folder is looked at.
    finishTransfers();
    // A preview does not even create the partner folder.
    EXPECT_FALSE(QDir(filesFolder()).exists());
    EXPECT_TRUE(QDir(server.root()).isEmpty());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Window, ASendWritesTheFileInThePartnerFolderAndUploadsIt)
{
    LoopbackFtpServer server(LoopbackFtpServer::Mode::Tls);
    REQUIRE_SERVER(server);
    connectTo(server);
    // Two products, the second with an arrival; the file keeps the part numbers' order.
    const int silk = addItem(conn(), u"Silk"_s);
    db::exec(conn(), u"INSERT INTO ItemCustomerPartNumber (ItemID, CustomerID, CustomerPartNumber1, CustomerPartNumber2, "
                     "CustomerPartNumber3) VALUES (?, 645, 'AB-2', 'Ivory', 'Wide')"_s,
             {silk});
    // 10 in stock against 40 spoken for is 30 short. The file shows 0.00 available, not a negative
    // number, and the shortage comes off the arrival below: 100 less 30 gives 70.00, with that
    // order's due date.
    db::exec(conn(), u"INSERT INTO ItemLocation (Item, Location, Quantity, SpokenFor, OnOrder) VALUES (?, 'VQP - MS', 10, 40, 0)"_s,
             {silk});
    addPurchaseOrder(conn(), u"VQP - MS"_s, {{silk, 100, {{"Received", 0}, {"DueDate2", QDate(2026, 4, 2)}}}});
    frmZuroveDataTxfr* f = open();

    f->btnAvailInventory_Click();
    // The file is read before the transfers finish, so it must be complete when the handler
    // returns. AB-2 stands before ZV-1 although its item was added later.
    const QByteArray inventory = fileBytes(inFolder(InventoryFile));
    EXPECT_EQ(inventory, QByteArray(QByteArray::number(silk) + ",AB-2,Ivory,Wide,YARD,,0.00,70.00,04/02/2026\r\n"
                                    + QByteArray::number(velvet) + ",ZV-1,\"Blue, Navy\",,YARD,,70.00,0.00,\r\n"));
    f->btnExportOrderStatus_Click();
    const QByteArray status = fileBytes(inFolder(StatusFile));
    EXPECT_TRUE(status.startsWith(" PO_NUMBER,LINE_NUMBER,SHIPMENT_NUMBER,VENDOR_NAME,ORDER_STATUS,EXPECTED_SHIP_DATE,"
                                  "DATE_SHIPPED,EXPECTED_DELIVERY_DATE,QUANTITY_SHIPPED,TRAKCING_NUMBER,INVOICE_NUMBER,"
                                  "CONFIRMATION_NUMBER\r\nPO-7,1,1,FARNDALE,,03/15/2026,,,,,,\r\n"))
        << status.toStdString();

    // The hourglass has gone while the uploads run; they end without a word.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    finishTransfers();
    // Compared byte for byte with the local copy, so line ends and quotes must survive the upload.
    EXPECT_EQ(server.fileBytes(InventoryFile), inventory);
    EXPECT_EQ(server.fileBytes(StatusFile), status);
    EXPECT_EQ(ui::Workspace::find<shell::Viewer>(), nullptr);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Window, AFailedUploadIsSaidOnceWhenItEnds)
{
    LoopbackFtpServer server;
    REQUIRE_SERVER(server);
    // The wrong value makes the upload fail while the server itself is running.
    connectTo(server, u"wrong"_s);
    frmZuroveDataTxfr* f = open();
    f->btnAvailInventory_Click();
    EXPECT_TRUE(messages.shown().empty()) << "nothing before it ends";
    // Queued only now, after the check that the handler itself said nothing; the box has to name
    // the file.
    messages.expect(ui::Answer::Ok, InventoryFile);
    finishTransfers();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().title, u"Partner Transfer"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
    // The failure does not remove the local file.
    EXPECT_TRUE(QFile::exists(inFolder(InventoryFile)));
}

TEST_F(Window, WithoutPartnerConfASendWritesItsFileAndSaysTheTransferIsNotSetUp)
{
    // No partner.conf: the files go to the user's data folder, never beside
    // the program (in /usr/bin once installed); the folders made on the way
    // are their owner's only, as the database in the data folder needs.
    const QTemporaryDir home;
    // Under this mask a plainly made folder would get mode 755, so the 700 checked below has to
    // come from the code that makes the folders.
    const ScopedUmask umask(022);
    // The share folder does not exist yet, so it is among the folders made on the way. Being
    // declared after home, this is undone before the temporary folder is deleted.
    const ScopedEnv dataHome("XDG_DATA_HOME", QFile::encodeName(home.filePath(u"share"_s)));
    // Asked for only after the variable is set, as the default folder is derived from it.
    const QString temp = partner::defaultPartnerFolder();
    ASSERT_EQ(temp, QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(u"selvage/partner"_s));
    frmZuroveDataTxfr* f = open();
    messages.expect(ui::Answer::Ok, u"The transfer to Zurove is not set up: there is no partner.conf in "_s);
    f->btnExportOrderStatus_Click();
    EXPECT_TRUE(messages.last().text.contains(u"/etc/selvage or beside the program"_s)) << messages.last().text.toStdString();
    EXPECT_EQ(messages.last().title, u"Partner Transfer"_s);
    EXPECT_TRUE(messages.last().text.contains(u"was written and not sent"_s));
    EXPECT_TRUE(QFile::exists(temp + u'/' + StatusFile));
    for (const QString& folder : {home.filePath(u"share"_s), home.filePath(u"share/selvage"_s), temp})
        EXPECT_EQ(fileMode(folder), u"700"_s) << folder.toStdString();
    // An import has no file to write without a server, so its message differs from that of a send.
    messages.expect(ui::Answer::Ok, u"Nothing was downloaded"_s);
    f->btnImportOrders_Click();
    // Clears the folder, so that the file found after the next send must come from that send.
    QDir(temp).removeRecursively();

    // A partner.conf others may read is not used at all.
    writePartnerConf(u"Url = ftp://127.0.0.1:1/\nPassword = secret"_s,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    messages.expect(ui::Answer::Ok, u"other users may read or change"_s);
    f->btnAvailInventory_Click();
    // The file still goes to the default folder, and the message replaces the upload, although the
    // refused file names a server.
    EXPECT_TRUE(QFile::exists(temp + u'/' + InventoryFile));
    finishTransfers();
    QDir(temp).removeRecursively();
    // One message for each of the three actions: two sends and an import.
    EXPECT_EQ(messages.shown().size(), 3u);
    EXPECT_EQ(messages.pending(), 0);
}

} // namespace
