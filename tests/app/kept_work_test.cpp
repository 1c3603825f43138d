// Typed work is never thrown away without a question: every editing window
// asks, naming its document, before Escape, "Exit" or the title-bar × close
// it with something changed (Save, Discard, Cancel), and closes without a
// word when nothing changed; File > Exit (its Ctrl+Q too), closing the main
// window and Log Off ask each changed window in turn.
#include "DocumentTest.h"
#include "Fixtures.h"
#include "ProgramTest.h"
#include "TestWorkspace.h"
#include "Typing.h"
#include "app/Wiring.h"
#include "items/frmItemEntry.h"
#include "items/frmKitEntry.h"
#include "ledger/Barcodes.h"
#include "masterdata/LookupListEditor.h"
#include "masterdata/frmCustomerEntry.h"
#include "masterdata/frmCustomerPartNumber.h"
#include "masterdata/frmCustomerPriceHistory.h"
#include "masterdata/frmLocationEntry.h"
#include "masterdata/frmShipMethodEntry.h"
#include "masterdata/frmTermsEntry.h"
#include "masterdata/frmVendorEntry.h"
#include "orders/frmOrderEntry.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "receivables/frmReceivePayment.h"
#include "receivables/frmReceivePayment2.h"
#include "rolls/frmInventoryAdjustment.h"
#include "rolls/frmInventoryAdjustmentNew.h"
#include "rolls/frmRollNavigator.h"
#include "rolls/frmRollSplit.h"
#include "rolls/rules/QuantityCount.h"
#include "shell/AppState.h"
#include "shell/MDI.h"
#include "shell/MainMod.h"
#include "shell/MenuCommands.h"
#include "shell/NameChangeWindow.h"
#include "shell/frmCompanyInfo.h"
#include "shell/frmLogin.h"
#include "shell/frmUserEntry.h"
#include "shipping/frmShipmentEntry.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <memory>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// One editing window of the program: how it is opened (with the record it
// shows loaded, where it shows one), one change of what it holds, the
// question closing it then asks, whether the change is stored, the boxes
// its own save shows, and a change its save refuses.
struct EditingWindow {
    // Must equal the form's objectName, which the first test asserts and openForm searches by. It
    // need not be unique: frmOrderEntry has two entries, one for a new order and one for a stored
    // one.
    QString window;
    // Called afresh for each visit to the window, so it has to work again after the window was
    // closed, whether its change was discarded or saved. A null result fails the test that called
    // it.
    std::function<ui::Form*()> open;
    // Expects the window just as `open` left it, and casts it to its own class without a check, so
    // the two functions of an entry must belong to the same window.
    std::function<void(ui::Form*)> change;
    // The text the prepared answers are matched with. The hand-off test also picks its entries by
    // it, since window names repeat.
    QString question;
    // Looks in the database, not in the window. It has to be false before the entry's own save, so
    // each entry looks for a value that neither SetUp nor another entry stores.
    std::function<bool()> stored;
    // Queues answers and shows nothing itself, so it runs before the save starts. Empty where the
    // save asks nothing more.
    std::function<void()> saveAsks = {};
    // Applied on top of `change`, leaving work that is still changed but cannot be saved. Empty
    // where no such case is tried, and the first test then skips that step.
    std::function<void(ui::Form*)> refused = {};
};

// The program as a clerk meets it: the main window, the menu wired, an
// administrator signed in, labels going to a file, and a small business:
// the customer ACME with a retained price, stock and rolls of "Apple Linen"
// at "VQP - MS" and at "Annex", an order of ACME with a roll scanned for
// it, two invoices of ACME, and the records the rename windows rename.
class KeptWork : public DocumentTest<ProgramTest> {
protected:
    // The order matters: the menu is wired and the user signed in before the main window is built,
    // and the business is stored before a window can load it. The ids kept in the members are
    // valid from here on.
    void SetUp() override
    {
        DocumentTest::SetUp();
        // Wiring starts from no commands at all, whatever ran before in this process. TearDown
        // withdraws them again.
        shell::withdrawMenuCommands();
        app::wireProgram();
        // Ending the program is only counted here, so the test process lives on and a test can
        // tell by the count whether leaving went through.
        shell::setShutDownAction([this] { ++shutDowns; });
        shell::AppState.LabelPrinterName = u"file:"_s + labels.filePath(u"labels.zpl"_s);
        // The user's name matters later: the test of leaving the program looks for EnteredBy =
        // 'boss' to show that the save came before the sign-off.
        signIn({}, u"boss"_s, u"Admin"_s);

        db::Connection& c = conn();
        db::exec(c, u"INSERT INTO Zone (Name) VALUES ('EAST')"_s);
        db::exec(c, u"INSERT INTO CustomerType (Name) VALUES ('RETAIL')"_s);
        // The category may be there already, so it is added only when missing; the new item of
        // frmItemEntry is filed under it.
        if (!db::exists(c, u"SELECT 1 FROM Category WHERE Name = 'OTHER'"_s))
            db::exec(c, u"INSERT INTO Category (Name) VALUES ('OTHER')"_s);
        // One company row is enough and a second is not wanted, so it is added only when there is
        // none. It names no city, which lets 'Raleigh' show that the settings window saved.
        if (!db::exists(c, u"SELECT 1 FROM Company"_s))
            db::exec(c, u"INSERT INTO Company (Name, State, KeyPressDelay, SalesOrderPrintQty, InvoicePrintQty, "
                        "PackingSlipPrintQty, PickTicketPrintQty) VALUES ('Weft', 'NC', 1, 1, 1, 1, 1)"_s);
        // Serves twice: as ACME's sales rep, and as the stored user whose single controls are
        // changed in the test of the kinds of controls.
        const int rep = addUser(c, u"Rita Rep"_s, {}, u"Sales Rep"_s);
        // The zone is filled in because the customer editor refuses to save without one: that
        // entry's `refused` clears just this box. RetainItemPrice goes with the price row stored
        // for ACME below.
        addCustomer(c, u"ACME"_s,
                    {{u"State"_s, u"TX"_s}, {u"Terms"_s, u"Net 60"_s}, {u"SalesRep"_s, rep}, {u"Zone"_s, u"EAST"_s},
                     {u"CustomerType"_s, u"RETAIL"_s}, {u"RetainItemPrice"_s, 1}});
        // Renamed by the customer rename entry, and also the second stored customer in the test
        // that loads one record after another.
        addCustomer(c, u"Old Mills"_s);
        db::exec(c, u"INSERT INTO Vendor (Name) VALUES ('Old Looms')"_s);
        addLocation(c, u"Annex"_s);
        apple = addItem(c, u"Apple Linen"_s, {{u"YardsPerRoll"_s, 40}, {u"LandedCost"_s, 1.25}});
        oldItem = addItem(c, u"Old Item"_s);
        // The prices 8 and 7 differ from the 9.50 typed later, so finding 9.5 in this table means
        // the window's save wrote it.
        db::exec(c, u"INSERT INTO CustomerPriceHistory (Customer, ItemID, WarehousePrice, FOBPrice, Modified) "
                    "VALUES ('ACME', ?, 8, 7, ?)"_s,
                 {apple, core::Clock::now()});

        // The 100 committed are the 100 ordered just below, and the 40 at Annex are the one roll
        // added there, so stock, order and rolls agree from the start.
        addStock(c, apple, u"VQP - MS"_s, {.onHand = 400, .committed = 100});
        addStock(c, apple, u"Annex"_s, {.onHand = 40});
        order = addOrder(c, u"ACME"_s, {{.item = apple, .quantity = 100, .priceEach = Money::fromWhole(2)}});
        const int shippedRoll = addRoll(c, apple, 40, u"VQP - MS"_s);
        // OrderRow 1 is the order's only line. This scan is what btnLoadScans_Click brings into
        // the shipment window; without it that entry's change would have nothing to load.
        db::exec(c,
                 u"INSERT INTO BCScanShipment (OrderID, OrderRow, SN, ScannedDate, ScannedBy, Scanner, Deleted) "
                 "VALUES (?, 1, ?, ?, 'tester', 'tester', 0)"_s,
                 {order, shippedRoll, core::Clock::now()});
        // The navigator and the split window get a roll each, so saving one leaves the other's
        // check and yards alone.
        navigatorRoll = addRoll(c, apple, 40, u"VQP - MS"_s);
        splitRoll = addRoll(c, apple, 40, u"VQP - MS"_s);
        // The only roll at Annex. The roll count's save therefore says "1 roll was not scanned",
        // and a second roll added here would change that message and leave its prepared answer
        // unused.
        addRoll(c, apple, 40, u"Annex"_s);
        // Two invoices, because the receipt and the adjustment both store a row in Payments: with
        // one invoice between them, the check of the second would be true before its save.
        receiptInvoice = invoice(100);
        adjustedInvoice = invoice(50);

        // Built only now, with the program wired and the rows stored. The windows the tests open
        // live inside it.
        mdi = std::make_unique<shell::MDI>();
        mdi->show();
        // The menu has to be usable: a cancelled leave is recognised by OrderEntry still being
        // enabled, a finished Log Off by its being disabled.
        mdi->unlockMenu();
    }

    // Takes down in the reverse of SetUp: the held work first, so that the main window's end meets
    // nothing to ask about, then the window, the hooks, and the base class last.
    void TearDown() override
    {
        discardHeldWork();
        mdi.reset();
        // Deletions asked for with deleteLater wait for the event loop. Sending them here destroys
        // the windows while the fixture and its database still exist.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The action set in SetUp captures this fixture, so it must not outlive it.
        shell::setShutDownAction({});
        shell::withdrawMenuCommands();
        DocumentTest::TearDown();
    }

    // An invoice of ACME billing `total` on a shipment of an order of its own.
    int invoice(double total)
    {
        const int o = addOrder(conn(), u"ACME"_s,
                               {{.item = apple, .quantity = 10, .priceEach = Money::fromDouble(total / 10)}});
        return addInvoice(conn(), addShipment(conn(), o, {{.orderLine = 1, .quantity = 10}}),
                          {{u"Total"_s, total}, {u"Subtotal"_s, total}});
    }

    // Workspace::open returns a pair; only the window in it matters to these tests.
    template <typename F>
    static F* open()
    {
        return ui::Workspace::open<F>().first;
    }
    bool exists(const QString& sql, std::initializer_list<QVariant> values = {})
    {
        return db::exists(conn(), sql, values);
    }
    // Whether the window is still open, its closing done.
    static bool isOpen(const QPointer<ui::Form>& f)
    {
        // A closed window may still be waiting for its deletion. That is carried out first, after
        // which the QPointer is null; a window that is unloaded but not yet destroyed counts as
        // closed too.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return f && !f->isUnloaded();
    }
    // The open window of that name (nullptr when none is).
    static ui::Form* openForm(const QString& name)
    {
        // Compares object names, so it finds a window without knowing its class. The cast gives
        // null for a widget that is no ui::Form, which callers see as "not open".
        for (QMdiSubWindow* sub : ui::Workspace::openWindows())
            if (sub->widget()->objectName() == name)
                return qobject_cast<ui::Form*>(sub->widget());
        return nullptr;
    }
    static QAbstractButton* exitButton(ui::Form* f)
    {
        // The form's cancel button comes first and a child named btnExit second. With neither, the
        // result is null, and the callers click it unchecked, so a window added to the list needs
        // one of the two.
        return f->cancelButton() ? f->cancelButton() : f->findChild<QAbstractButton*>(u"btnExit"_s);
    }
    // Escape where the window has a cancel button, else its "Exit".
    static void escapeOrExit(ui::Form* f)
    {
        // The key goes to the form itself, not to a field, so the result does not depend on where
        // the focus is.
        if (f->cancelButton())
            QTest::keyClick(f, Qt::Key_Escape);
        else
            exitButton(f)->click();
    }
    // Ends one pass of a loop so that the next starts with no window open. The held work goes
    // first, as closing the windows would otherwise ask about it. The main window stays.
    static void closeEverything()
    {
        discardHeldWork();
        ui::Workspace::closeAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Builds the list anew on each call, since the questions contain ids that SetUp makes. The
    // functions in it capture the fixture and must not be kept beyond the test.
    std::vector<EditingWindow> editingWindows();

    // The roll navigator showing the roll kept for it.
    rolls::frmRollNavigator* rollInNavigator()
    {
        // Looks the roll up as a clerk would: the filter off, the serial searched, the first row
        // found made current, then the click handler called directly. The click needs a current
        // row, so it comes last.
        auto* f = open<rolls::frmRollNavigator>();
        f->chkHasQty->setChecked(false);
        f->txtSNSearch->setText(QString::number(navigatorRoll));
        f->SearchRolls();
        // Grid rows count from 1 here, row 0 being the heading. The search is for one roll's id,
        // so row 1 is taken as its row.
        f->vsfgItems->setCurrentCell(1, 0);
        f->vsfgItems_Click();
        return f;
    }

    // The ship method window holding a new one, "Courier", typed and not saved.
    static masterdata::frmShipMethodEntry* courierTyped()
    {
        // btnNew_Click comes before the name, so that the text typed is the name of a new method
        // and not a change to one shown.
        auto* f = open<masterdata::frmShipMethodEntry>();
        f->btnNew_Click();
        f->txtName->setText(u"Courier"_s);
        return f;
    }

    // Holds the label file. The folder is deleted along with the fixture.
    QTemporaryDir labels;
    // Held by pointer so that TearDown can destroy the main window at a chosen point, before the
    // base class takes down what its windows use.
    std::unique_ptr<shell::MDI> mdi;
    // Counts over the whole test, across loop passes, so a test compares it with a value noted
    // beforehand.
    int shutDowns = 0;
    // Ids of stored rows, 0 until SetUp fills them.
    int apple = 0;
    int oldItem = 0;
    int order = 0;
    int navigatorRoll = 0;
    int splitRoll = 0;
    int receiptInvoice = 0;
    int adjustedInvoice = 0;
};

std::vector<EditingWindow> KeptWork::editingWindows()
{
    using namespace masterdata;
    // The entries run in this order on one database within a test, so what one saves is there for
    // the next: the order gets its shipment before the later entry opens that same order for a
    // change. A new entry must not upset the checks of those after it.
    std::vector<EditingWindow> all = {
        {u"frmCustomerEntry"_s,
         [] {
             auto* f = open<frmCustomerEntry>();
             // ACME is loaded as part of opening, so its record is the unchanged state and only
             // the city typed afterwards is work.
             enterName(f->cmbCustomer, u"ACME"_s);
             return f;
         },
         [](ui::Form* f) { static_cast<frmCustomerEntry*>(f)->txtCity->setText(u"Dallas"_s); },
         u"Save the changes to customer ACME?"_s,
         [this] { return exists(u"SELECT 1 FROM Customer WHERE Name = 'ACME' AND City = 'Dallas'"_s); },
         {},
         [](ui::Form* f) { static_cast<frmCustomerEntry*>(f)->cmbZone->chooseIndex(-1); }},
        {u"frmVendorEntry"_s, [] { return open<frmVendorEntry>(); },
         [](ui::Form* f) {
             // A name no vendor has makes this a new vendor, which is why the question speaks of a
             // new one and names nobody.
             auto* e = static_cast<frmVendorEntry*>(f);
             e->cmbName->setEditText(u"Loom Supply"_s);
             e->txtCity->setText(u"Austin"_s);
         },
         u"Save the new vendor?"_s, [this] { return exists(u"SELECT 1 FROM Vendor WHERE Name = 'Loom Supply'"_s); }},
        {u"frmLocationEntry"_s,
         [] {
             auto* f = open<frmLocationEntry>();
             enterName(f->cmbName, u"VQP - MS"_s);
             return f;
         },
         [](ui::Form* f) { static_cast<frmLocationEntry*>(f)->txtCity->setText(u"Jackson"_s); },
         u"Save the changes to location VQP - MS?"_s,
         [this] { return exists(u"SELECT 1 FROM Location WHERE Name = 'VQP - MS' AND City = 'Jackson'"_s); }},
        {u"frmTermsEntry"_s, [] { return open<frmTermsEntry>(); },
         [](ui::Form* f) {
             auto* e = static_cast<frmTermsEntry*>(f);
             // Due days of 15 are accepted, while the "1.5" set by this entry's `refused` is not:
             // a part of a day cannot be saved.
             e->cmbName->setEditText(u"Net 15"_s);
             e->txtDueDays->setText(u"15"_s);
         },
         u"Save the new terms?"_s, [this] { return exists(u"SELECT 1 FROM Term WHERE Name = 'Net 15'"_s); }, {},
         [](ui::Form* f) { static_cast<frmTermsEntry*>(f)->txtDueDays->setText(u"1.5"_s); }},
        {u"frmShipMethodEntry"_s, [] { return open<frmShipMethodEntry>(); },
         [](ui::Form* f) {
             auto* e = static_cast<frmShipMethodEntry*>(f);
             // A new record is begun first and the name typed into it; in the other order the name
             // would be typed before there is a new method to hold it.
             e->btnNew_Click();
             e->txtName->setText(u"Courier"_s);
         },
         u"Save the new ship method?"_s,
         [this] { return exists(u"SELECT 1 FROM ShipMethod WHERE Name = 'Courier'"_s); }},
        {u"frmCustomerPartNumber"_s,
         [] {
             auto* f = open<frmCustomerPartNumber>();
             f->cmbCustomer->choose(u"ACME"_s);
             // The handler for leaving the box is called directly, since nothing here moves the
             // real focus out of it.
             f->cmbCustomer_LostFocus();
             return f;
         },
         [](ui::Form* f) {
             auto* e = static_cast<frmCustomerPartNumber*>(f);
             // The row is looked up by the item's name, because the grid lists other items too and
             // their order is not assumed.
             e->vsfgItems->setText(e->vsfgItems->findRow(u"Apple Linen"_s, frmCustomerPartNumber::ColItemName),
                                   frmCustomerPartNumber::ColPart1, u"AL-77"_s);
         },
         u"Save the changes to the part numbers of customer ACME?"_s,
         [this] { return exists(u"SELECT 1 FROM ItemCustomerPartNumber WHERE CustomerPartNumber1 = 'AL-77'"_s); }},
        {u"frmCustomerPriceHistory"_s,
         [] {
             auto* f = open<frmCustomerPriceHistory>();
             f->cmbCustomer->choose(u"ACME"_s);
             return f;
         },
         [](ui::Form* f) {
             // 950 cents is the 9.5 that the check finds in WarehousePrice, where SetUp stored 8.
             // Row 1 is ACME's only retained price.
             static_cast<frmCustomerPriceHistory*>(f)->vsfgItems->setValue(1, frmCustomerPriceHistory::ColCustomerFOB,
                                                                          Money::fromCents(950));
         },
         u"Save the changes to the retained prices of customer ACME?"_s,
         [this] {
             return exists(u"SELECT 1 FROM CustomerPriceHistory WHERE Customer = 'ACME' AND WarehousePrice = 9.5"_s);
         }},
        {u"frmItemEntry"_s, [] { return open<items::frmItemEntry>(); },
         [](ui::Form* f) {
             auto* e = static_cast<items::frmItemEntry*>(f);
             // Begins a new item before the fields are filled. The description matters to the
             // save: clearing just that box is this entry's refused case.
             e->btnNew_Click();
             e->txtItem->setText(u"Rose Satin"_s);
             e->cmbCategory->choose(u"OTHER"_s);
             e->cmbVendor->choose(u"Other"_s);
             e->txtVendorPart->setText(u"RS-1"_s);
             e->txtDescription->setText(u"Rose satin"_s);
         },
         u"Save the new item?"_s, [this] { return exists(u"SELECT 1 FROM Item WHERE Name = 'Rose Satin'"_s); }, {},
         [](ui::Form* f) { static_cast<items::frmItemEntry*>(f)->txtDescription->clear(); }},
        {u"frmKitEntry"_s, [] { return open<items::frmKitEntry>(); },
         [](ui::Form* f) {
             auto* e = static_cast<items::frmKitEntry*>(f);
             // A kit's work here is both its name and one item moved into it; which item is of no
             // account, so the first in the list is taken.
             e->cmbKitName->setEditText(u"Sampler"_s);
             e->lstAllItems->setCurrentRow(0);
             e->btnAdd_Click();
         },
         u"Save the new kit?"_s, [this] { return exists(u"SELECT 1 FROM Kit WHERE KitName = 'Sampler'"_s); }},
        {u"frmCompanyInfo"_s, [] { return open<shell::frmCompanyInfo>(); },
         [](ui::Form* f) { static_cast<shell::frmCompanyInfo*>(f)->txtCity->setText(u"Raleigh"_s); },
         u"Save the changes to the company settings?"_s,
         [this] { return exists(u"SELECT 1 FROM Company WHERE City = 'Raleigh'"_s); }, {},
         [](ui::Form* f) { static_cast<shell::frmCompanyInfo*>(f)->txtCompany->clear(); }},
        {u"frmUserEntry"_s, [] { return open<shell::frmUserEntry>(); },
         [](ui::Form* f) {
             // The name is typed and the box's leave handler run before the other fields are
             // filled, as a clerk would go through them. The check puts the table's name in quotes
             // because user is a reserved word in PostgreSQL.
             auto* e = static_cast<shell::frmUserEntry*>(f);
             e->cmbName->setEditText(u"Nora New"_s);
             e->cmbName_LostFocus();
             e->txtUsername->setText(u"nora"_s);
             e->txtPassword->setText(u"pw"_s);
             e->cmbType->choose(u"User"_s);
             e->cmbState->choose(u"TX"_s);
         },
         u"Save the new user?"_s, [this] { return exists(u"SELECT 1 FROM \"user\" WHERE Name = 'Nora New'"_s); }, {},
         [](ui::Form* f) { static_cast<shell::frmUserEntry*>(f)->cmbType->chooseIndex(-1); }},
        {u"frmShipmentEntry"_s,
         [this] {
             // The hand-off gives no window back, so the window is fetched from the workspace
             // afterwards. The find yields null if the hand-off opened nothing, and the test then
             // stops at its check.
             shipping::openShipmentForSavedOrder(order);
             return ui::Workspace::find<shipping::frmShipmentEntry>();
         },
         [](ui::Form* f) { static_cast<shipping::frmShipmentEntry*>(f)->btnLoadScans_Click(); },
         u"Save the new shipment?"_s, [this] { return exists(u"SELECT 1 FROM Shipment WHERE OrderID = ?"_s, {order}); },
         {},
         [](ui::Form* f) { static_cast<shipping::frmShipmentEntry*>(f)->cmbLocation->chooseIndex(-1); }},
        {u"frmOrderEntry"_s, [] { return open<orders::frmOrderEntry>(); },
         [](ui::Form* f) {
             // Fills the head of the order, inserts one line, then sets the freight. The leave
             // handler after the freight is called by hand so that the total takes it in.
             auto* e = static_cast<orders::frmOrderEntry*>(f);
             e->cmbCustomer->choose(u"ACME"_s);
             e->cmbSalesType->choose(u"Regular"_s);
             e->cmbLocationOE->choose(u"VQP - MS"_s);
             e->cmbFreight->choose(u"Prepay"_s);
             e->cmbItem->choose(u"Apple Linen"_s);
             e->txtQty->setText(u"10"_s);
             e->txtPriceEach->setText(u"12.50"_s);
             e->btnInsert_Click();
             e->txtFreight->setText(u"7.38"_s);
             e->txtFreight_LostFocus();
             // 10 at 12.50 is 125.00, and with 7.38 freight 132.38, that is 13238 cents. The
             // stored check looks for the same total, so this catches a wrong sum before the save
             // is blamed.
             EXPECT_EQ(e->lblTotal->valueOrZero(), Money::fromCents(13238));
         },
         u"Save the new order?"_s,
         [this] { return exists(u"SELECT 1 FROM Orders WHERE Customer = 'ACME' AND Total = 132.38"_s); }, {},
         [](ui::Form* f) { static_cast<orders::frmOrderEntry*>(f)->cmbFreight->chooseIndex(-1); }},
        {u"frmOrderEntry"_s,
         [this] {
             // Opens the order SetUp stored, so the question names its number and the check looks
             // at that very row. The order saved by the entry before cannot satisfy it.
             orders::openOrderWindow(order);
             return ui::Workspace::find<orders::frmOrderEntry>();
         },
         [](ui::Form* f) {
             auto* e = static_cast<orders::frmOrderEntry*>(f);
             // Two fields are changed, but only the freight of 9.50 is looked for in the database.
             e->cmbFreight->choose(u"Collect"_s);
             e->txtFreight->setText(u"9.50"_s);
         },
         u"Save the changes to order %1?"_s.arg(order),
         [this] { return exists(u"SELECT 1 FROM Orders WHERE ID = ? AND Freight = 9.5"_s, {order}); }},
        {u"frmPurchaseOrderEntry"_s, [] { return open<purchasing::frmPurchaseOrderEntry>(); },
         [](ui::Form* f) {
             // The same course as for a sales order: head, one line, freight, with the leave
             // handlers called directly. The check needs the tracking number and the freight of 25
             // on one row, so a save that lost either would fail.
             auto* e = static_cast<purchasing::frmPurchaseOrderEntry*>(f);
             e->cmbVendor->choose(u"Other"_s);
             e->cmbLocation->choose(u"Annex"_s);
             e->txtTrackNumber->setText(u"TR-88"_s);
             e->cmbItem->choose(u"Apple Linen"_s);
             e->cmbItem_LostFocus();
             e->txtQty->setText(u"40"_s);
             e->btnInsert_Click();
             e->txtFreight->setText(u"25"_s);
             e->txtFreight_LostFocus();
         },
         u"Save the new purchase order?"_s,
         [this] { return exists(u"SELECT 1 FROM PurchaseOrder WHERE TrackNumber = 'TR-88' AND Freight = 25"_s); },
         {}, [](ui::Form* f) { static_cast<purchasing::frmPurchaseOrderEntry*>(f)->cmbLocation->chooseIndex(-1); }},
        {u"frmReceivePayment2"_s, [] { return open<receivables::frmReceivePayment2>(); },
         [this](ui::Form* f) {
             auto* e = static_cast<receivables::frmReceivePayment2*>(f);
             e->cmbCustomer->choose(u"ACME"_s);
             // 100 is exactly the total of receiptInvoice, so ticking that one invoice uses the
             // whole payment.
             e->txtPaymentAmount->setText(u"100"_s);
             e->cmbPaymentMethod->choose(u"Check"_s);
             e->txtCheckNumber->setText(u"1044"_s);
             // Nothing is to be printed when the test saves the receipt.
             e->chkPrint->setChecked(false);
             // ACME has another invoice in this grid, so the row is found by the invoice's id
             // rather than by position. Row 0 is the heading and is passed over.
             for (int row = 1; row < e->vsfgInvoices->rows(); ++row)
                 if (e->vsfgInvoices->value(row, receivables::receiptcol::Invoice).integer() == receiptInvoice) {
                     e->vsfgInvoices->setChecked(row, receivables::receiptcol::Apply, true);
                     // Ticking from code is followed by the grid's after-edit handler, called by
                     // hand, so that the window treats the tick as one made by the clerk.
                     e->vsfgInvoices_AfterEdit(row, receivables::receiptcol::Apply);
                 }
         },
         u"Save the new receipt?"_s,
         [this] { return exists(u"SELECT 1 FROM Payments WHERE Invoice = ?"_s, {receiptInvoice}); }, {},
         [](ui::Form* f) { static_cast<receivables::frmReceivePayment2*>(f)->txtCheckNumber->clear(); }},
        {u"frmReceivePayment"_s, [] { return open<receivables::frmReceivePayment>(); },
         [this](ui::Form* f) {
             auto* e = static_cast<receivables::frmReceivePayment*>(f);
             e->cmbCustomer->choose(u"ACME"_s);
             // Chosen by id, not by text, so it cannot land on the invoice the receipt pays. The
             // 10 typed is only part of its 50.
             e->cmbInvoice->chooseKey(adjustedInvoice);
             e->cmbPaymentMethod->choose(u"Check"_s);
             e->txtPaymentAmount->setText(u"10"_s);
         },
         u"Save the new invoice adjustment?"_s,
         [this] { return exists(u"SELECT 1 FROM Payments WHERE Invoice = ?"_s, {adjustedInvoice}); }, {},
         [](ui::Form* f) { static_cast<receivables::frmReceivePayment*>(f)->cmbPaymentMethod->chooseIndex(-1); }},
        {u"frmRollNavigator"_s, [this] { return rollInNavigator(); },
         [](ui::Form* f) { static_cast<rolls::frmRollNavigator*>(f)->txtWarehouseLocation->setText(u"B-12"_s); },
         u"Save the changes to roll %1?"_s.arg(ledger::rollSerialText(navigatorRoll)),
         [this] {
             return exists(u"SELECT 1 FROM RollSN WHERE ID = ? AND WarehouseLocation = 'B-12'"_s, {navigatorRoll});
         },
         {}, [](ui::Form* f) { static_cast<rolls::frmRollNavigator*>(f)->txtYards->setText(u"lots"_s); }},
        {u"frmRollSplit"_s,
         [this] {
             auto* f = open<rolls::frmRollSplit>();
             f->txtSN->setText(ledger::rollSerialText(splitRoll));
             // Loads the roll as a scan would. The roll has 40 yards; cutting off 10 leaves 30 on
             // its own row, which is what the check looks for.
             f->LoadScannedRoll();
             return f;
         },
         [](ui::Form* f) { static_cast<rolls::frmRollSplit*>(f)->txtQtyNew1->setText(u"10"_s); },
         u"Save the split of roll %1?"_s.arg(ledger::rollSerialText(splitRoll)),
         [this] { return exists(u"SELECT 1 FROM RollSN WHERE ID = ? AND Yards = 30"_s, {splitRoll}); }},
        {u"frmInventoryAdjustment"_s,
         [] {
             auto* f = open<rolls::frmInventoryAdjustment>();
             // Printing is switched off before the location is chosen, as part of opening, so
             // neither step is the change that the window asks about.
             f->chkPrint->setChecked(false);
             f->cmbLocation->choose(u"Annex"_s);
             return f;
         },
         [](ui::Form* f) {
             auto* e = static_cast<rolls::frmInventoryAdjustment*>(f);
             // The row comes from the item's name. The adjustment of 5 is set as text and the
             // after-edit handler called, as for an edit in the grid.
             const int row = e->vsfgItems->findRow(u"Apple Linen"_s, rolls::countcol::Item);
             e->vsfgItems->setText(row, rolls::countcol::Adjustment, u"5"_s);
             e->vsfgItems_AfterEdit(row, rolls::countcol::Adjustment);
             // The note is needed for the save, as the refused case clears it. It is stored with
             // "INV. ADJ: " in front, hence the longer text in the check.
             e->txtAdjDesc->setPlainText(u"Recount"_s);
         },
         u"Save the inventory adjustment of Annex?"_s,
         [this] { return exists(u"SELECT 1 FROM Adjustments WHERE Notes = 'INV. ADJ: Recount'"_s); }, {},
         [](ui::Form* f) { static_cast<rolls::frmInventoryAdjustment*>(f)->txtAdjDesc->clear(); }},
        {u"frmInventoryAdjustmentNew"_s,
         [] {
             // Location first, then the load: the rolls listed are those of Annex. The one roll
             // there is left unscanned on purpose, so the save has to ask about it, and `saveAsks`
             // prepares the Yes.
             auto* f = open<rolls::frmInventoryAdjustmentNew>();
             f->chkPrint->setChecked(false);
             f->cmbLocation->choose(u"Annex"_s);
             f->btnLoad_Click();
             return f;
         },
         [](ui::Form* f) { static_cast<rolls::frmInventoryAdjustmentNew*>(f)->txtAdjDesc->setPlainText(u"Shelf"_s); },
         u"Save the roll count of Annex?"_s,
         [this] { return exists(u"SELECT 1 FROM Adjustments WHERE Notes LIKE 'Shelf SN:%'"_s); },
         [this] { messages.answerYes(u"1 roll was not scanned"_s); },
         [](ui::Form* f) { static_cast<rolls::frmInventoryAdjustmentNew*>(f)->txtAdjDesc->setPlainText(u"  "_s); }},
    };
    // The lookup lists: a name typed that the list lacks is the work.
    const auto lookup = [&](auto* window, LookupKind kind, const char* question) {
        using F = std::remove_pointer_t<decltype(window)>;
        // The pointer passed in only carries the window's class to the template; it is null and
        // never used as an object. One generic change fits these windows because each has its name
        // in a member called `box`.
        all.push_back({ui::Workspace::windowName<F>(), [] { return open<F>(); },
                       [](ui::Form* f) { static_cast<F*>(f)->box->setEditText(u"ZZ"_s); },
                       QString::fromLatin1(question), [this, kind] {
                           // Table and column come from the program's own description of the list,
                           // so the check follows it if either is renamed there.
                           const LookupList& list = lookupList(kind);
                           return exists(u"SELECT 1 FROM %1 WHERE %2 = 'ZZ'"_s.arg(list.table, list.column));
                       }});
    };
    // A lookup window joins the tests with one such call: its class as a null pointer, its kind,
    // and the exact question it asks.
    lookup(static_cast<frmCategoryEntry*>(nullptr), LookupKind::Category, "Save the new category?");
    lookup(static_cast<frmCustomerTypeEntry*>(nullptr), LookupKind::CustomerType, "Save the new customer type?");
    lookup(static_cast<frmOrderTypeEntry*>(nullptr), LookupKind::OrderType, "Save the new order type?");
    lookup(static_cast<frmPaymentMethodEntry*>(nullptr), LookupKind::PaymentMethod, "Save the new payment method?");
    lookup(static_cast<frmProductCategoryForContainerEntry*>(nullptr), LookupKind::ProductCategoryForContainer,
           "Save the new product category?");
    lookup(static_cast<frmStateEntry*>(nullptr), LookupKind::State, "Save the new state?");
    lookup(static_cast<frmZoneEntry*>(nullptr), LookupKind::Zone, "Save the new zone?");
    lookup(static_cast<frmTerritoryEntry*>(nullptr), LookupKind::Territory, "Save the new territory?");
    // The rename windows, opened by their editors' "Change Name" for a record shown.
    const auto rename = [&](const QString& window, const std::function<void()>& changeNameInEditor,
                            const QString& oldName, const QString& newName, const QString& table) {
        // The functions copy what they need, because they run long after this helper and its
        // arguments are gone.
        all.push_back({window,
                       [=] {
                           // Two windows are open after this, the editor and the rename window on
                           // top of it. The one wanted is found by name, and null comes back if
                           // the editor did not open it.
                           changeNameInEditor();
                           return openForm(window);
                       },
                       [=](ui::Form* f) { static_cast<shell::NameChangeWindow*>(f)->txtNewName->setText(newName); },
                       u"Save the new name of %1?"_s.arg(oldName),
                       [=, this] { return exists(u"SELECT 1 FROM %1 WHERE Name = ?"_s.arg(table), {newName}); },
                       [=, this] { messages.answerYes(newName).answerOk(); }});
    };
    // The editor shows the old name but its work is not touched, so only the rename window has
    // something to ask about.
    rename(
        u"frmCustomerNameChange"_s,
        [] {
            auto* editor = open<frmCustomerEntry>();
            editor->cmbCustomer->setEditText(u"Old Mills"_s);
            editor->btnChangeName_Click();
        },
        u"Old Mills"_s, u"New Mills"_s, u"Customer"_s);
    rename(
        u"frmVendorNameChange"_s,
        [] {
            auto* editor = open<frmVendorEntry>();
            editor->cmbName->setEditText(u"Old Looms"_s);
            editor->btnChangeName_Click();
        },
        u"Old Looms"_s, u"New Looms"_s, u"Vendor"_s);
    rename(
        u"frmItemNameChange"_s,
        [this] {
            auto* editor = open<items::frmItemEntry>();
            // Shown by id, unlike the customer and the vendor, whose name boxes are simply set.
            editor->showItem(oldItem);
            editor->btnChangeName_Click();
        },
        u"Old Item"_s, u"New Item"_s, u"Item"_s);
    return all;
}

// Each window is visited three times: closed unchanged, then changed and taken through Cancel, a
// refused save and Discard, then changed again and saved. The save comes last, because after it
// `stored` stays true and could no longer show that Discard kept nothing.
TEST_F(KeptWork, EveryEditingWindowAsksBeforeItsChangedWorkGoesAndClosesUnchangedWithoutAWord)
{
    for (const EditingWindow& w : editingWindows()) {
        SCOPED_TRACE(w.window.toStdString());
        // Messages recorded for the window before would spoil the check that nothing was shown.
        messages.clear();

        // Opened, its record loaded where it shows one: nothing to ask.
        QPointer<ui::Form> f = w.open();
        ASSERT_TRUE(f);
        ASSERT_EQ(f->objectName(), w.window);
        // Closing the sub-window stands for the title-bar ×. No answer is prepared, as no question
        // may come.
        f->subWindow()->close();
        EXPECT_FALSE(isOpen(f)) << "unchanged, it closes at once";
        EXPECT_TRUE(messages.shown().empty()) << messages.last().text.toStdString();

        f = w.open();
        w.change(f);
        // Answers are prepared before the act that raises the question, since the question is
        // answered while that act is still running.
        messages.answerCancel(w.question);
        // The ways of closing are spread over the steps: Escape (or the exit button) here and for
        // the save, the exit button for the refused save, the × for Discard.
        escapeOrExit(f);
        ASSERT_TRUE(isOpen(f)) << "Cancel keeps the window";
        EXPECT_TRUE(f->heldWork().changed()) << "and what was typed";
        EXPECT_EQ(messages.last().kind, ui::BoxKind::SaveDiscardCancel);

        if (w.refused) {
            w.refused(f);
            // Two answers, in the order the boxes come: Save to the question, then OK to the
            // message saying why it cannot be saved.
            messages.answerSave(w.question).answerOk();
            exitButton(f)->click();
            ASSERT_TRUE(isOpen(f)) << "a refused save keeps the window";
            // Checked before Discard, so a save that stored its row in spite of the refusal is
            // noticed here.
            EXPECT_FALSE(w.stored());
        }

        // The window still holds the work, and the refused value where there was one, so closing
        // has to ask afresh. The earlier answers were for the earlier questions.
        messages.answerDiscard(w.question);
        f->subWindow()->close();
        EXPECT_FALSE(isOpen(f)) << "Discard closes";
        EXPECT_FALSE(w.stored()) << "and stores nothing";

        f = w.open();
        w.change(f);
        messages.answerSave(w.question);
        // The save's own boxes come after the question, so their answers are queued behind the
        // Save.
        if (w.saveAsks)
            w.saveAsks();
        escapeOrExit(f);
        EXPECT_FALSE(isOpen(f)) << "Save closes";
        EXPECT_TRUE(w.stored()) << "and stores the change";
        // No prepared answer may be left over: one that is means a box that should have appeared
        // did not.
        EXPECT_EQ(messages.pending(), 0);

        // Opening one window can leave others behind, such as the editor beneath a rename window.
        closeEverything();
    }
}

// A save that leaves the window open, pressed as the clerk presses it (the
// focus on the button), puts the clerk where the next piece of work starts:
// the name box of an editor (its text selected, so the next name typed
// replaces it), the first field of a document. The focus never stays on
// the button, where the next name typed would be lost and its spaces would
// press Save again.
TEST_F(KeptWork, AfterASaveTheFocusGoesWhereTheNextWorkStarts)
{
    // Only these windows have a named starting field. The rest still go through the general
    // checks: focus inside the window, not on a button, a shown name selected.
    const std::map<QString, QString> startsIn = {
        {u"frmCustomerEntry"_s, u"cmbCustomer"_s},       {u"frmKitEntry"_s, u"cmbKitName"_s},
        {u"frmItemEntry"_s, u"txtItem"_s},               {u"frmReceivePayment"_s, u"cmbCustomer"_s},
        {u"frmReceivePayment2"_s, u"cmbCustomer"_s},     {u"frmInventoryAdjustmentNew"_s, u"dtDate"_s},
        {u"frmInventoryAdjustment"_s, u"dtDate"_s},      {u"frmRollNavigator"_s, u"txtSNSearch"_s},
        {u"frmCategoryEntry"_s, u"cmbCategory"_s},
    };
    // The keyboard is the program's: focus moves are real.
    QApplication::setActiveWindow(mdi.get());
    // Without an active main window Qt would not move the focus for real, and the checks below
    // would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(mdi.get()));
    QStringList checked;
    for (const EditingWindow& w : editingWindows()) {
        SCOPED_TRACE(w.window.toStdString());
        QPointer<ui::Form> f = w.open();
        ASSERT_TRUE(f);
        // The clerk has left the field the window opened in before the change.
        f->setFocus();
        // Carries out focus checks still waiting from that move, so they do not run in the middle
        // of the change.
        ui::FocusChecks::flush();
        w.change(f);
        // No closing question comes here, as the save button is pressed directly; only the save's
        // own boxes need answers.
        if (w.saveAsks)
            w.saveAsks();
        // The window's held work knows which button saves it, so the loop needs no button name for
        // each class.
        QAbstractButton* save = f->heldWork().saveButton();
        ASSERT_TRUE(save);
        ui::press(save);
        // Some windows close after their save and have no next piece of work. They are skipped and
        // do not enter `checked`, which matters for the last loop.
        if (!isOpen(f)) {
            closeEverything();
            continue; // its save closes it
        }
        EXPECT_TRUE(w.stored());
        EXPECT_FALSE(f->heldWork().changed());
        // Asks the top-level window for its focus widget and then requires it to lie within this
        // form: the focus could be elsewhere in the main window.
        QWidget* focus = f->window()->focusWidget();
        ASSERT_TRUE(focus && f->isAncestorOf(focus)) << "the keyboard left the window";
        EXPECT_FALSE(qobject_cast<QAbstractButton*>(focus)) << "the focus stayed on " << focus->objectName().toStdString();
        // The box itself, or the line edit of an editable list.
        QWidget* field = focus->objectName().isEmpty() || focus->objectName().startsWith(u"qt_"_s)
                             ? focus->parentWidget()
                             : focus;
        // Windows without an entry in the map pass over this check rather than fail it.
        if (const auto it = startsIn.find(w.window); it != startsIn.end())
            EXPECT_EQ(field->objectName(), it->second);
        // Applies only to a line edit with text left in it; an empty box has nothing to replace.
        if (auto* name = qobject_cast<QLineEdit*>(focus); name && !name->text().isEmpty())
            EXPECT_EQ(name->selectedText(), name->text()) << "the next name typed replaces the one shown";
        checked << w.window;
        messages.clear();
        closeEverything();
    }
    // Guards against a silent pass: a listed window whose save began to close it would be skipped
    // above, its field never compared. The failure prints what was checked.
    for (const auto& [window, field] : startsIn)
        EXPECT_TRUE(checked.contains(window)) << window.toStdString() << " saved and stayed open; checked "
                                              << checked.join(u", "_s).toStdString();
}

// Opens the editor F showing the record of that name in its name box.
template <typename F>
std::function<ui::Form*()> showing(ui::ComboBox* F::*nameBox, const QString& name)
{
    // Holds the member pointer and the name by copy, as the function runs after `showing` has
    // returned. The member pointer is what lets one helper serve editors whose name boxes are
    // called differently.
    return [nameBox, name]() -> ui::Form* {
        F* f = ui::Workspace::open<F>().first;
        (f->*nameBox)->choose(name); // picked from the list: the record is shown
        return f;
    };
}

// Each kind of control an editing window holds beside its text boxes (tick
// boxes and option buttons, lists, grids, a picture) counts as changed work
// by itself: with the window's record shown and only that control changed,
// closing asks, Cancel keeps the window, Discard closes it.
TEST_F(KeptWork, EveryKindOfControlAWindowHoldsCountsAsChangedWorkAlone)
{
    using namespace masterdata;
    // The picture is made here and written to a folder of its own, so the item's picture case
    // depends on no file outside the test.
    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    // The name has letters outside ASCII and a space, so the path is tried with them too.
    const QString swatch = pictures.filePath(u"Ωμέγα swatch.png"_s);
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(swatch));
    // The file dialog is answered by this function instead of being shown. The answerer it
    // replaces is kept and put back at the end of the test.
    const ui::FileDialogs::Answerer before =
        ui::FileDialogs::setAnswerer([&](const ui::FileOpenRequest&) { return swatch; });
    addCustomer(conn(), u"Łódź Textiles"_s);

    // These openers leave a window ready for one more change. What they fill in themselves does
    // not count as that change, since the loop below declares it stored.
    const auto user = [] {
        auto* f = open<shell::frmUserEntry>();
        f->cmbName->choose(u"Rita Rep"_s);
        f->cmbName_LostFocus();
        return f;
    };
    const auto newKit = [] {
        auto* f = open<items::frmKitEntry>();
        // Only the name is typed; the tick or the item added is left to the case.
        f->cmbKitName->setEditText(u"Sampler"_s);
        return f;
    };
    const auto item = [this] {
        auto* f = open<items::frmItemEntry>();
        f->showItem(apple);
        return f;
    };
    // The head is filled and no line inserted, so that the line in the grid can be a case of its
    // own.
    const auto newOrder = [] {
        auto* f = open<orders::frmOrderEntry>();
        f->cmbCustomer->choose(u"ACME"_s);
        f->cmbSalesType->choose(u"Regular"_s);
        f->cmbLocationOE->choose(u"VQP - MS"_s);
        f->cmbFreight->choose(u"Prepay"_s);
        return f;
    };
    const auto newPurchase = [] {
        auto* f = open<purchasing::frmPurchaseOrderEntry>();
        f->cmbVendor->choose(u"Other"_s);
        f->cmbLocation->choose(u"Annex"_s);
        return f;
    };
    const auto navigatorRollShown = [this] { return rollInNavigator(); };
    // Turns the box to the opposite of what the record loaded, so it is a real change whichever
    // state that was.
    const auto toggle = [](QAbstractButton* b) { b->setChecked(!b->isChecked()); };
    // Unlike EditingWindow there is no check of the database, because no case here saves.
    const struct {
        const char* kind;
        std::function<ui::Form*()> open;
        std::function<void(ui::Form*)> change;
        QString question;
    } cases[] = {
        {"customer: a tick",
         showing(&frmCustomerEntry::cmbCustomer, u"ACME"_s),
         [&](ui::Form* f) { toggle(static_cast<frmCustomerEntry*>(f)->chkInActive); },
         u"Save the changes to customer ACME?"_s},
        {"location: a tick",
         showing(&frmLocationEntry::cmbName, u"VQP - MS"_s),
         [&](ui::Form* f) { toggle(static_cast<frmLocationEntry*>(f)->chkInActive); },
         u"Save the changes to location VQP - MS?"_s},
        {"kit: a tick", newKit,
         [&](ui::Form* f) { toggle(static_cast<items::frmKitEntry*>(f)->chkInActive); }, u"Save the new kit?"_s},
        {"kit: its list of items", newKit,
         [](ui::Form* f) {
             auto* e = static_cast<items::frmKitEntry*>(f);
             e->lstAllItems->setCurrentRow(0);
             e->btnAdd_Click();
         },
         u"Save the new kit?"_s},
        {"item: a tick", item, [&](ui::Form* f) { toggle(static_cast<items::frmItemEntry*>(f)->chkDiscontinued); },
         u"Save the changes to item Apple Linen?"_s},
        {"item: its picture", item, [](ui::Form* f) { static_cast<items::frmItemEntry*>(f)->btnSelect_Click(); },
         u"Save the changes to item Apple Linen?"_s},
        {"user: a tick", user, [&](ui::Form* f) { toggle(static_cast<shell::frmUserEntry*>(f)->chkInActive); },
         u"Save the changes to user Rita Rep?"_s},
        {"user: an option", user,
         [](ui::Form* f) {
             auto* e = static_cast<shell::frmUserEntry*>(f);
             // setChecked does not emit Qt's clicked signal, so the click handler is called by
             // hand after it.
             e->optWebCustomer->setChecked(true);
             e->optWebCustomer_Click();
         },
         u"Save the changes to user Rita Rep?"_s},
        {"user: a permission granted", user,
         [](ui::Form* f) {
             auto* e = static_cast<shell::frmUserEntry*>(f);
             // An ASSERT inside this function leaves only the function, not the test. An empty
             // list is reported here, and the loop goes on to find nothing changed.
             ASSERT_GT(e->lstAllPermissions->count(), 0);
             e->lstAllPermissions->setSelected(0, true);
             e->btnAdd_Click();
         },
         u"Save the changes to user Rita Rep?"_s},
        {"user: a web customer added", user,
         [](ui::Form* f) {
             auto* e = static_cast<shell::frmUserEntry*>(f);
             // The list has entries because SetUp and this test store customers; with none, there
             // would be nothing to add.
             ASSERT_GT(e->lstAllCustomers->count(), 0);
             e->lstAllCustomers->setCurrentRow(0);
             e->btnAddCustomer_Click();
         },
         u"Save the changes to user Rita Rep?"_s},
        {"receipt: an invoice ticked in the grid",
         [] {
             auto* f = open<receivables::frmReceivePayment2>();
             f->cmbCustomer->choose(u"ACME"_s);
             // The amount belongs to the opening, so the tick in the grid is the only thing
             // changed afterwards.
             f->txtPaymentAmount->setText(u"100"_s);
             return f;
         },
         [](ui::Form* f) {
             auto* e = static_cast<receivables::frmReceivePayment2*>(f);
             // Any invoice will do as nothing is saved, so the first row is ticked without looking
             // up its id.
             e->vsfgInvoices->setChecked(1, receivables::receiptcol::Apply, true);
             e->vsfgInvoices_AfterEdit(1, receivables::receiptcol::Apply);
         },
         u"Save the new receipt?"_s},
        {"shipment: the scans' serial list and lines",
         [this] {
             shipping::openShipmentForSavedOrder(order);
             return ui::Workspace::find<shipping::frmShipmentEntry>();
         },
         [](ui::Form* f) { static_cast<shipping::frmShipmentEntry*>(f)->btnLoadScans_Click(); },
         u"Save the new shipment?"_s},
        {"order: a tick", newOrder, [&](ui::Form* f) { toggle(static_cast<orders::frmOrderEntry*>(f)->chkDirectSale); },
         u"Save the new order?"_s},
        {"order: a line in the grid", newOrder,
         [](ui::Form* f) {
             auto* e = static_cast<orders::frmOrderEntry*>(f);
             e->cmbItem->choose(u"Apple Linen"_s);
             e->txtQty->setText(u"10"_s);
             e->txtPriceEach->setText(u"12.50"_s);
             e->btnInsert_Click();
         },
         u"Save the new order?"_s},
        {"purchase order: a tick", newPurchase,
         [&](ui::Form* f) { toggle(static_cast<purchasing::frmPurchaseOrderEntry*>(f)->chkSalesOrder); },
         u"Save the new purchase order?"_s},
        {"purchase order: a line in the grid", newPurchase,
         [](ui::Form* f) {
             auto* e = static_cast<purchasing::frmPurchaseOrderEntry*>(f);
             e->cmbItem->choose(u"Apple Linen"_s);
             e->cmbItem_LostFocus();
             e->txtQty->setText(u"40"_s);
             e->btnInsert_Click();
         },
         u"Save the new purchase order?"_s},
        {"roll: a tick", navigatorRollShown,
         [&](ui::Form* f) { toggle(static_cast<rolls::frmRollNavigator*>(f)->chkReceived); },
         u"Save the changes to roll %1?"_s.arg(ledger::rollSerialText(navigatorRoll))},
        {"roll count: a roll ticked in the grid",
         [] {
             auto* f = open<rolls::frmInventoryAdjustmentNew>();
             f->chkPrint->setChecked(false);
             f->cmbLocation->choose(u"Annex"_s);
             f->btnLoad_Click();
             return f;
         },
         [](ui::Form* f) {
             auto* e = static_cast<rolls::frmInventoryAdjustmentNew*>(f);
             // Set to the opposite of its present state, so the cell differs from what was loaded.
             e->vsfgItems->setChecked(1, rolls::rollcountcol::Scanned, !e->vsfgItems->isChecked(1, rolls::rollcountcol::Scanned));
         },
         u"Save the roll count of Annex?"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        messages.clear();
        QPointer<ui::Form> f = c.open();
        ASSERT_TRUE(f);
        // What opening it took is the record shown; only the control below changes.
        f->heldWork().stored();
        ASSERT_FALSE(f->heldWork().changed());
        c.change(f);
        // Asked of the held work directly before any closing, so a failure tells a change that was
        // missed from a question that was not asked.
        EXPECT_TRUE(f->heldWork().changed());
        messages.answerCancel(c.question);
        escapeOrExit(f);
        ASSERT_TRUE(isOpen(f)) << "Cancel keeps the window";
        EXPECT_EQ(messages.last().kind, ui::BoxKind::SaveDiscardCancel);
        // The same change is still held after Cancel, so closing asks a second time.
        messages.answerDiscard(c.question);
        f->subWindow()->close();
        EXPECT_FALSE(isOpen(f)) << "Discard closes";
        EXPECT_EQ(messages.pending(), 0);
        closeEverything();
    }
    // Later tests get back the answerer that was in place; the one set here refers to this test's
    // local path.
    ui::FileDialogs::setAnswerer(before);
}

// A hand-off that shows another record in an open window (the navigators'
// double-click, the item inquiries) asks about the window's changed work
// first: Cancel keeps the window and its work as they were, Discard shows
// the other record, Save stores the work and shows it.
TEST_F(KeptWork, AnotherRecordOpenedIntoAChangedWindowAsksFirst)
{
    // Another stored document to hand over. Its id goes into the functions below by copy.
    const int po = addPurchaseOrder(conn(), u"VQP - MS"_s, {{.item = apple, .quantity = 80}});
    // A hand-off and the way to see that it arrived, kept apart so that the same check serves
    // after Cancel, Discard and Save.
    struct Into {
        std::function<void()> handOff;
        std::function<bool(ui::Form*)> showsIt;
    };
    // Keyed by the question, because the window name frmOrderEntry would also match the entry for
    // a stored order.
    const std::map<QString, Into> into = {
        {u"Save the new order?"_s,
         {[this] { orders::openOrderWindow(order); },
          [this](ui::Form* f) { return static_cast<orders::frmOrderEntry*>(f)->shownOrderId() == order; }}},
        {u"Save the new purchase order?"_s,
         {[po] { purchasing::openPurchaseOrderWindow(po); },
          [po](ui::Form* f) { return static_cast<purchasing::frmPurchaseOrderEntry*>(f)->document().po == po; }}},
    };
    int checked = 0;
    for (const EditingWindow& w : editingWindows()) {
        const auto way = into.find(w.question);
        // Only the new order and the new purchase order are tried; the other entries of the list
        // are not opened.
        if (way == into.end())
            continue;
        SCOPED_TRACE(w.question.toStdString());
        ++checked;
        QPointer<ui::Form> f = w.open();
        w.change(f);
        // Cancel comes first, since it must leave the work in place for the Discard that follows.
        messages.answerCancel(w.question);
        way->second.handOff();
        ASSERT_TRUE(isOpen(f));
        EXPECT_TRUE(f->heldWork().changed()) << "Cancel keeps the work";
        // Checked as well as the held work: a window that kept its changed mark but loaded the
        // other record would have lost what was typed.
        EXPECT_FALSE(way->second.showsIt(f));

        messages.answerDiscard(w.question);
        way->second.handOff();
        // Discard takes over the window that is open, so the same pointer must still be alive and
        // now show the other record as unchanged.
        ASSERT_TRUE(isOpen(f));
        EXPECT_TRUE(way->second.showsIt(f));
        EXPECT_FALSE(f->heldWork().changed());
        EXPECT_FALSE(w.stored()) << "Discard stores nothing";
        closeEverything();

        // Discard used up the first change, so the window is opened and filled again for the Save.
        f = w.open();
        w.change(f);
        messages.answerSave(w.question);
        way->second.handOff();
        EXPECT_TRUE(w.stored()) << "Save stores the work";
        // Looked up by name and not through `f`: it is enough that a window of this kind shows the
        // other record after the save, whether or not it is the same one.
        ui::Form* shown = openForm(w.window);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(way->second.showsIt(shown)) << "and the other record is shown";
        EXPECT_EQ(messages.pending(), 0);
        closeEverything();
    }
    // A reworded question would match no entry and be passed over in silence; the count makes that
    // fail.
    EXPECT_EQ(checked, int(into.size()));
}

TEST_F(KeptWork, AStoredRecordLoadedAndClosedAsksNothingAndANewNameTypedAsks)
{
    // Loading records one after another is no work of the clerk's.
    auto* customers = open<masterdata::frmCustomerEntry>();
    // Two stored customers in a row: the second load must not take the first one's fields as
    // changes.
    enterName(customers->cmbCustomer, u"ACME"_s);
    enterName(customers->cmbCustomer, u"Old Mills"_s);
    // A QPointer becomes null when the window is destroyed, while `customers` would be left
    // pointing at nothing. It is set again for the second window below.
    QPointer<ui::Form> f = customers;
    customers->btnExit->click();
    EXPECT_FALSE(isOpen(f));

    // A name no customer has is a new customer: it is asked about.
    customers = open<masterdata::frmCustomerEntry>();
    f = customers;
    // The same box and the same way of entering as above; only the missing record makes it work to
    // be kept.
    enterName(customers->cmbCustomer, u"Bolt & Co"_s);
    messages.answerCancel(u"Save the new customer?"_s);
    customers->btnExit->click();
    ASSERT_TRUE(isOpen(f));
    // Back to a stored one: nothing changed any more.
    enterName(customers->cmbCustomer, u"ACME"_s);
    // No answer is prepared, so the window has to close without a question. The new name was
    // replaced before it was ever saved.
    customers->btnExit->click();
    EXPECT_FALSE(isOpen(f));
}

TEST_F(KeptWork, LeavingTheProgramAsksEachChangedWindowInTurnAndCancelOnTheSecondKeepsEveryOne)
{
    // `left` tells whether leaving went through, which shows differently for each way: a shutdown
    // counted, the main window hidden, or the login window open.
    struct Way {
        const char* name;
        std::function<void()> leave;
        std::function<bool()> left;
        bool logsOff = false;
    };
    // Noted anew at the start of each pass. The functions below hold it by reference, so they
    // compare with the current pass and not with the first.
    int shutDownsBefore = 0;
    // Log Off has to stay last: it leaves the menu locked and nothing here signs in again, so a
    // pass after it would fail the check for "still signed in".
    const Way ways[] = {
        {"File > Exit", [&] { mdi->menuControl(u"Exit"_s)->trigger(); }, [&] { return shutDowns > shutDownsBefore; }},
        {"Ctrl+Q",
         [&] {
             // A shortcut needs an active window. The key goes to the widget with the focus, or to
             // the main window when there is none.
             QApplication::setActiveWindow(mdi.get());
             QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : mdi.get(), Qt::Key_Q,
                             Qt::ControlModifier);
         },
         [&] { return shutDowns > shutDownsBefore; }},
        {"the main window closed", [&] { mdi->close(); }, [&] { return !mdi->isVisible(); }},
        {"Log Off", [&] { mdi->menuControl(u"LogOff"_s)->trigger(); },
         [] { return ui::Workspace::find<shell::frmLogin>() != nullptr; }, true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        shutDownsBefore = shutDowns;
        // The way's own name serves as the city, so each pass makes a real change and its stored
        // check cannot be met by the city an earlier pass saved.
        const QString city = QString::fromLatin1(way.name);
        auto* customers = open<masterdata::frmCustomerEntry>();
        // Chosen as a clerk chooses it: the box's later leave (the main
        // window active, as for Ctrl+Q) finds it chosen already.
        ASSERT_TRUE(customers->cmbCustomer->choose(u"ACME"_s));
        customers->txtCity->setText(city);
        // The order of opening is the order of the questions the test expects: ACME first, then
        // the ship method.
        QPointer<ui::Form> first = customers, second = courierTyped();
        // A window without changes. It must bring up no question, and it must stay open when
        // leaving is cancelled.
        QPointer<ui::Form> untouched = open<masterdata::frmTermsEntry>();

        // The first window is answered with Discard and the second with Cancel. The Discard must
        // not be carried out before the last question is answered, or ACME's city would be lost
        // although the clerk stayed.
        messages.answerDiscard(u"Save the changes to customer ACME?"_s).answerCancel(u"Save the new ship method?"_s);
        way.leave();
        EXPECT_FALSE(way.left());
        ASSERT_TRUE(isOpen(first) && isOpen(second) && isOpen(untouched));
        EXPECT_TRUE(first->heldWork().changed() && second->heldWork().changed()) << "each as it was";
        EXPECT_TRUE(mdi->menuControl(u"OrderEntry"_s)->isEnabled()) << "still signed in";

        // Saved while the user leaving is still signed in.
        messages.answerSave(u"Save the changes to customer ACME?"_s).answerDiscard(u"Save the new ship method?"_s);
        // The same two windows, their work intact, are asked about again; the answers given the
        // first time do not carry over.
        way.leave();
        EXPECT_TRUE(way.left());
        // EnteredBy shows who was signed in at the moment of saving. For Log Off this would fail
        // if the user were signed out before the windows were saved.
        EXPECT_TRUE(exists(u"SELECT 1 FROM Customer WHERE Name = 'ACME' AND City = ? AND EnteredBy = 'boss'"_s, {city}));
        EXPECT_FALSE(exists(u"SELECT 1 FROM ShipMethod WHERE Name = 'Courier'"_s));
        EXPECT_FALSE(isOpen(second)) << "the window discarded closed";
        EXPECT_EQ(messages.pending(), 0);
        if (way.logsOff) {
            // The windows left wait, disabled, for the next login.
            ASSERT_TRUE(isOpen(untouched));
            // The window is kept but cannot be used: still open, yet disabled along with the menu.
            EXPECT_FALSE(untouched->subWindow()->isEnabled());
            EXPECT_FALSE(mdi->menuControl(u"OrderEntry"_s)->isEnabled());
            // Nothing is held any more: the login window's "Close" ends the program at once.
            ui::Workspace::find<shell::frmLogin>()->btnCancel_Click();
            // Log Off itself ends nothing, so the count has not moved in this pass until the login
            // window is closed, and then by exactly one.
            EXPECT_EQ(shutDowns, shutDownsBefore + 1);
        }
        closeEverything();
        // One of the ways closes the main window, which hides it; the next pass needs it visible
        // again.
        mdi->show();
    }
}

} // namespace
