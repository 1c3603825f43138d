#include "FigureCheck.h"
#include "InjectedFailures.h"
#include "OrderEntryFixture.h"
#include "ledger/OrderStatus.h"
#include "orders/HandOffs.h"
#include "orders/rules/OrderLine.h"
#include "orders/rules/OrderRecord.h"
#include "orders/rules/OrderSave.h"
#include "platform/core/Clock.h"
#include "platform/core/HandOff.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shipping/frmShipmentEntry.h"

#include <QCheckBox>
#include <functional>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using orders::frmOrderEntry;

namespace {


class OrderSave : public OrderEntryTest {
protected:
    void SetUp() override
    {
        OrderEntryTest::SetUp();
        rep = addUser(conn(), u"Rita Rep"_s, {}, u"Sales Rep"_s);
        db::exec(conn(), u"INSERT INTO Term (Name, DueDays) VALUES ('Net 30', 30)"_s);
        db::exec(conn(), u"INSERT INTO ShipMethod (Name) VALUES ('UPS GROUND')"_s);
    }

    int lastOrder() { return scalar(u"SELECT MAX(ID) FROM Orders"_s).toInt(); }
    int count(const QString& table) { return scalar(u"SELECT COUNT(*) FROM %1"_s.arg(table)).toInt(); }

    int rep = 0;
};

TEST_F(OrderSave, EachMissingRequiredFieldStoresNothing)
{
    struct Case {
        const char* name;
        std::function<void(frmOrderEntry*)> spoil;
        QString message;
    };
    const Case cases[] = {
        // Each names what is missing, and only that.
        {"no customer", [](frmOrderEntry* f) { f->cmbCustomer->chooseIndex(-1); }, u"Customer is required."_s},
        {"(Add New Customer)", [](frmOrderEntry* f) { f->cmbCustomer->choose(u"(Add New Customer)"_s); },
         u"Customer is required."_s},
        {"no freight terms", [](frmOrderEntry* f) { f->cmbFreight->chooseIndex(-1); }, u"Freight Terms is required."_s},
        {"no ship-from location", [](frmOrderEntry* f) { f->cmbLocationOE->chooseIndex(-1); },
         u"Ship From is required."_s},
        {"empty freight", [](frmOrderEntry* f) { f->txtFreight->clear(); }, u"Freight is required."_s},
        {"no line", [](frmOrderEntry* f) { f->setLines({}); }, u"A line item is required."_s},
        {"no customer and no line",
         [](frmOrderEntry* f) {
             f->cmbCustomer->chooseIndex(-1);
             f->setLines({});
         },
         u"Customer and a line item are required."_s},
        {"direct sale without payment",
         [](frmOrderEntry* f) {
             f->chkDirectSale->setChecked(true);
             f->cmbPaymentType->setEditText(u"Check"_s);
         },
         u"Payment Amount is required."_s},
        {"direct sale without payment type",
         [](frmOrderEntry* f) {
             f->chkDirectSale->setChecked(true);
             f->txtPayment->setText(u"10"_s);
         },
         u"Payment Type is required."_s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        frmOrderEntry* f = readyOrder();
        f->chkShip->setChecked(true);
        k.spoil(f);
        messages.answerOk(k.message);
        f->btnSave_Click();
        EXPECT_EQ(messages.last().text, k.message);
        EXPECT_EQ(messages.last().title, u"Required Fields"_s);
        EXPECT_FALSE(f->isUnloaded());
        EXPECT_TRUE(f->chkShip->isChecked()) << "the ship request stays";
        EXPECT_EQ(count(u"Orders"_s), 0);
        EXPECT_EQ(count(u"Adjustments"_s), 0);
    }
    // A freight of 0 passes.
    frmOrderEntry* f = readyOrder();
    f->txtFreight->setText(u"0"_s);
    f->btnSave_Click();
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_EQ(count(u"Orders"_s), 1);
}

TEST_F(OrderSave, WithoutThePermissionNothingIsStored)
{
    frmOrderEntry* f = readyOrder();
    signIn({});
    messages.answerOk(u"You do not have permission to save this record."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
    EXPECT_FALSE(f->isUnloaded());
    EXPECT_EQ(count(u"Orders"_s), 0);
}

TEST_F(OrderSave, ANewOrderStoresItsHeaderAndLines)
{
    FigureCheck figures(conn());
    frmOrderEntry* f = readyOrder();
    enterLine(f, u"Linen Grey"_s, u"2.5"_s, u"4.125"_s);
    ASSERT_TRUE(f->cmbSalesRep->choose(u"Rita Rep"_s));
    ASSERT_TRUE(f->cmbTerms->choose(u"Net 30"_s));
    f->txtOrderNumber->setText(u"PO-7"_s);
    f->txtShipDate->clear();
    f->txtShipto->setText(u"Plain Buyer Dock 2"_s);
    ASSERT_TRUE(f->cmbShipState->choose(u"NC"_s));
    f->txtMisc->clear();
    f->txtDiscountPercent->setText(u"5"_s);
    f->txtTaxPercent->clear();
    f->txtFreight->setText(u"12.5"_s);
    f->txtMemo2->setPlainText(u"Call first"_s);
    // Left showing "0" by a header reset: the save works the totals out.
    f->lblSubTotal->setText(u"0"_s);
    f->lblTotal->setText(u"0"_s);
    f->btnSave_Click();
    ASSERT_TRUE(f->isUnloaded());

    const int id = lastOrder();
    // Said on the status bar, without a box.
    EXPECT_EQ(workspace->status(), u"Order %1 saved"_s.arg(id));
    EXPECT_TRUE(messages.shown().empty());
    const QDate today = core::Clock::today();
    EXPECT_EQ(orderColumn(id, u"Status"_s).toString(), u"Open"_s);
    EXPECT_EQ(orderColumn(id, u"EnteredBy"_s).toString(), shell::AppState.CurrentUserName);
    EXPECT_EQ(db::toDateTime(orderColumn(id, u"EnteredDate"_s)), core::Clock::now());
    EXPECT_EQ(orderColumn(id, u"EditedBy"_s).toString(), shell::AppState.CurrentUserName);
    EXPECT_EQ(orderColumn(id, u"Customer"_s).toString(), u"Plain Buyer"_s);
    EXPECT_EQ(orderColumn(id, u"Location"_s).toString(), u"MAIN"_s);
    EXPECT_EQ(orderColumn(id, u"OrderNumber"_s).toString(), u"PO-7"_s);
    EXPECT_EQ(orderColumn(id, u"Terms"_s).toString(), u"Net 30"_s);
    EXPECT_EQ(orderColumn(id, u"SalesType"_s).toString(), u"Regular"_s);
    EXPECT_EQ(orderColumn(id, u"SalesRep"_s).toInt(), rep);
    EXPECT_EQ(db::toDate(orderColumn(id, u"OrderDate"_s)), today);
    EXPECT_EQ(orderColumn(id, u"ShipDate"_s).toString(), u""_s);
    EXPECT_EQ(orderColumn(id, u"OrderType"_s).toString(), u"REGULAR"_s);
    EXPECT_EQ(orderColumn(id, u"ShipTo"_s).toString(), u"Plain Buyer Dock 2"_s);
    EXPECT_EQ(orderColumn(id, u"ShipToState"_s).toString(), u"NC"_s);
    EXPECT_TRUE(orderColumn(id, u"ShipToCity"_s).isNull()) << "an empty box leaves a new row's column unset";
    EXPECT_TRUE(orderColumn(id, u"FOB"_s).isNull());
    EXPECT_EQ(orderColumn(id, u"FreightTerms"_s).toString(), u"Prepay"_s);
    EXPECT_EQ(db::toDate(orderColumn(id, u"DateAdded"_s)), today);
    EXPECT_EQ(Money::fromVariant(orderColumn(id, u"Freight"_s)), money("12.5"));
    EXPECT_EQ(Money::fromVariant(orderColumn(id, u"Miscellaneous"_s)), Money());
    EXPECT_EQ(Money::fromVariant(orderColumn(id, u"TaxPercent"_s)), Money());
    // 4 x 8.5 + 2.5 x 4.125 = 44.3125; (44.3125 + 12.5 - 2.215625) = 54.596875
    EXPECT_EQ(Money::fromVariant(orderColumn(id, u"SubTotal"_s)), money("44.31"));
    EXPECT_EQ(Money::fromVariant(orderColumn(id, u"Total"_s)), money("54.6"));
    EXPECT_EQ(Money::fromVariant(orderColumn(id, u"TotalCost"_s)), money("26.65")); // 4 x 5.1 + 2.5 x 2.5
    EXPECT_EQ(orderColumn(id, u"Memo"_s).toString(), u""_s);
    EXPECT_EQ(orderColumn(id, u"Memo2"_s).toString(), u"Call first"_s);
    EXPECT_EQ(orderColumn(id, u"DirectSale"_s).toInt(), 0);
    EXPECT_EQ(orderColumn(id, u"PickTicketPrinted"_s).toInt(), 0);
    EXPECT_EQ(orderColumn(id, u"ShipFrom"_s).toString(), u""_s);

    const QList<orders::OrderLine> stored = orders::loadOrderLines(conn(), id);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1].ItemNumber, 2);
    EXPECT_EQ(stored[1].ItemName, u"Linen Grey"_s);
    EXPECT_EQ(stored[1].VendorPartNumber, u"LG-7"_s);
    EXPECT_EQ(stored[1].ItemDescription, u"Linen"_s);
    EXPECT_EQ(stored[1].Quantity, money("2.5"));
    EXPECT_EQ(stored[1].Shipped, Money());
    EXPECT_EQ(stored[1].PriceEach, money("4.125"));
    EXPECT_EQ(stored[1].WeightEach, money("0.5"));
    EXPECT_EQ(stored[1].Item, linen);
    EXPECT_EQ(stored[1].CostEach, money("2.5"));
    EXPECT_EQ(stored[1].CostExt, money("6.25"));
    EXPECT_EQ(stored[1].Category, u"DRAPERY"_s);
    EXPECT_EQ(stored[1].YardsPerRoll, money("60"));
    EXPECT_EQ(stored[1].PromiseDate, today);
    EXPECT_EQ(Money::fromVariant(scalar(u"SELECT PriceExt FROM OrderItems WHERE OrderID = ? AND ItemNumber = 2"_s, {id})),
              money("10.3125"));
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(OrderSave, AResaveKeepsWhatEmptiedBoxesLeaveAndStoresTheRest)
{
    const int id = addOrder(conn(), u"Plain Buyer"_s, {{.item = velvet, .quantity = 5, .priceEach = money("8.5")}},
                            {{u"Location"_s, u"MAIN"_s},
                             {u"FOB"_s, u"Mill"_s},
                             {u"OrderNumber"_s, u"PO-1"_s},
                             {u"ShipToAddress1"_s, u"1 Loom St"_s},
                             {u"ShipMethod"_s, u"UPS GROUND"_s},
                             {u"ShipDate"_s, u"3/1/2026"_s},
                             {u"Memo"_s, u"old memo"_s},
                             {u"InvoiceMemo"_s, u"old invoice memo"_s},
                             {u"EnteredDate"_s, QDateTime(QDate(2026, 1, 2), QTime(9, 0))},
                             {u"DateAdded"_s, QDate(2026, 1, 2)}});
    db::exec(conn(), u"UPDATE OrderItems SET PromiseDate = NULL, ExpectedShipDate = NULL"_s);
    frmOrderEntry* f = openStored(id);
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{f->txtFOB, f->txtOrderNumber, f->txtShipAddress1, f->txtShipDate})
        box->clear();
    f->cmbShipMethod->chooseIndex(-1);
    f->txtMemo->clear();
    f->txtInvoiceMemo->clear();
    f->btnSave_Click();
    ASSERT_TRUE(f->isUnloaded());

    EXPECT_EQ(orderColumn(id, u"FOB"_s).toString(), u"Mill"_s);
    EXPECT_EQ(orderColumn(id, u"OrderNumber"_s).toString(), u"PO-1"_s);
    EXPECT_EQ(orderColumn(id, u"ShipToAddress1"_s).toString(), u"1 Loom St"_s);
    EXPECT_EQ(orderColumn(id, u"ShipMethod"_s).toString(), u"UPS GROUND"_s);
    EXPECT_EQ(orderColumn(id, u"ShipDate"_s).toString(), u""_s);
    EXPECT_EQ(orderColumn(id, u"Memo"_s).toString(), u""_s);
    EXPECT_EQ(orderColumn(id, u"InvoiceMemo"_s).toString(), u""_s);
    EXPECT_EQ(orderColumn(id, u"EnteredBy"_s).toString(), QString::fromLatin1(FixtureUser));
    EXPECT_EQ(db::toDate(orderColumn(id, u"EnteredDate"_s)), QDate(2026, 1, 2));
    EXPECT_EQ(db::toDate(orderColumn(id, u"DateAdded"_s)), core::Clock::today());
    EXPECT_EQ(orderColumn(id, u"EditedBy"_s).toString(), shell::AppState.CurrentUserName);
    // A line without dates is stored without them.
    EXPECT_TRUE(scalar(u"SELECT PromiseDate FROM OrderItems WHERE OrderID = ?"_s, {id}).isNull());
    EXPECT_TRUE(scalar(u"SELECT ExpectedShipDate FROM OrderItems WHERE OrderID = ?"_s, {id}).isNull());
}

// A stored order saved again writes only the lines that changed: what it
// stores must be what rewriting every line would store, whichever lines
// changed, went or came, down to a status stored as NULL (shown empty) and
// a description changed in case alone.
TEST_F(OrderSave, AResaveStoresTheLinesAsRewritingThemAllWould)
{
    FigureCheck figures(conn());
    const int id = saveNewOrder({{u"Velvet Blue"_s, u"4"_s},
                                 {u"Linen Grey"_s, u"2.5"_s},
                                 {u"Velvet Blue"_s, u"6"_s},
                                 {u"Linen Grey"_s, u"3"_s},
                                 {u"Velvet Blue"_s, u"1"_s}});
    db::exec(conn(), u"UPDATE OrderItems SET ItemStatus = NULL WHERE OrderID = ? AND ItemNumber IN (1, 4)"_s, {id});
    const auto lineRows = [&] {
        db::Query q(conn(), u"SELECT ItemNumber, ItemName, ItemDescription, Quantity, Shipped, PriceExt, WeightExt, CostExt, "
                            "ItemStatus, PromiseDate, ExpectedShipDate FROM OrderItems WHERE OrderID = ? ORDER BY ItemNumber"_s);
        q.exec({id});
        QStringList rows;
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < 11; ++i)
                row << (q.value(i).isNull() ? u"<null>"_s : q.value(i).toString());
            rows << row.join(u'|');
        }
        return rows;
    };

    // The order as the window holds it once opened.
    const auto opened = [&] {
        const orders::StoredOrder stored = *orders::loadOrder(conn(), id);
        orders::OrderDocument doc;
        doc.orderId = id;
        doc.loadedVersion = stored.Version;
        doc.fields = stored.fields;
        doc.loadedLocation = stored.fields.Location;
        doc.lines = doc.savedLines = orders::loadOrderLines(conn(), id);
        return doc;
    };
    const struct {
        const char* name;
        std::function<void(orders::OrderDocument&)> edit;
    } saves[] = {
        {"a status made empty, a quantity, a description's case, the last line removed",
         [&](orders::OrderDocument& doc) {
             doc.lines[0].ItemStatus = u""_s;
             doc.lines[1].Quantity = money("7.5");
             doc.lines[1] = orders::withExtensions(doc.lines[1]);
             doc.lines[2].ItemDescription = doc.lines[2].ItemDescription.toUpper();
             doc.removedLines.append(doc.savedLines.takeLast());
             doc.lines.removeLast();
         }},
        {"the first line removed as the window removes it, a line added",
         [&](orders::OrderDocument& doc) {
             // Its snapshot goes with it and the lines after it are numbered again.
             doc.removedLines.append(doc.savedLines.takeFirst());
             doc.lines.removeFirst();
             for (qsizetype i = 0; i < doc.lines.size(); ++i)
                 doc.lines[i].ItemNumber = int(i) + 1;
             orders::OrderLine added = doc.lines[0];
             added.ItemNumber = orders::nextLineNumber(doc.lines);
             added.Quantity = money("2");
             added.PromiseDate = QDate();
             doc.lines.append(orders::withExtensions(added));
         }},
    };
    for (const auto& k : saves) {
        SCOPED_TRACE(k.name);
        orders::OrderDocument doc = opened();
        ASSERT_FALSE(doc.lines.isEmpty());
        k.edit(doc);
        orders::saveOrder(conn(), doc, {u"clerk"_s, QDate(2026, 3, 15)}, QDateTime(QDate(2026, 3, 15), {}));
        const QStringList saved = lineRows();
        EXPECT_EQ(saved.size(), doc.lines.size());
        db::Transaction undone(conn());
        orders::writeOrderLines(conn(), id, doc.lines);
        EXPECT_EQ(lineRows(), saved);
    }
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(OrderSave, TheShipFromAddressIsStoredWholeOrNotAtAll)
{
    struct Case {
        const char* name;
        QString shipFrom, city;
        QStringList stored; // ShipFrom, ShipFromAddress, ShipFromCity, ShipFromState, ShipFromZip
    };
    const Case cases[] = {
        {"no name", u""_s, u"Dallas"_s, {u""_s, u""_s, u""_s, u""_s, u""_s}},
        {"a name", u"Mill Outlet"_s, u""_s, {u"Mill Outlet"_s, u"9 Weave Rd"_s, u""_s, u"TX"_s, u"75001"_s}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        frmOrderEntry* f = readyOrder();
        f->txtShipFrom->setText(k.shipFrom);
        f->txtShipFromAddress->setText(u"9 Weave Rd"_s);
        f->txtShipFromCity->setText(k.city);
        ASSERT_TRUE(f->cmbShipFromState->choose(u"TX"_s));
        f->txtShipFromZip->setText(u"75001"_s);
        f->btnSave_Click();
        const int id = lastOrder();
        QStringList stored;
        for (const char* column : {"ShipFrom", "ShipFromAddress", "ShipFromCity", "ShipFromState", "ShipFromZip"})
            stored << orderColumn(id, QString::fromLatin1(column)).toString();
        EXPECT_EQ(stored, k.stored);
    }
}

TEST_F(OrderSave, AFailureHalfWayLeavesEveryTableAsItWas)
{
    const int id = saveNewOrder({{u"Velvet Blue"_s, u"5"_s}});
    auto snapshot = [&] {
        return rowsOf(
            {u"SELECT Status || '|' || Version || '|' || Total FROM Orders ORDER BY ID"_s,
             u"SELECT OrderID || '|' || ItemNumber || '|' || Quantity FROM OrderItems ORDER BY OrderID, ItemNumber"_s,
             u"SELECT Item || '|' || Location || '|' || SpokenFor FROM ItemLocation ORDER BY Item, Location"_s,
             u"SELECT COUNT(*) FROM Adjustments"_s, u"SELECT COUNT(*) FROM SODownPayment"_s});
    };
    const QStringList before = snapshot();
    FailingTable failing(conn(), u"Adjustments"_s, u"INSERT"_s);

    // A stored order changed, and a new one.
    frmOrderEntry* f = openStored(id);
    f->vsfgItems->setCurrentCell(1, 1);
    f->txtQty->setText(u"9"_s);
    f->btnInsert_Click();
    f->txtPayment->setText(u"20"_s);
    messages.answerOk();
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Database Error"_s);
    EXPECT_FALSE(f->isUnloaded());
    EXPECT_EQ(f->lines()[0].Quantity, money("9")) << "the window keeps its input";
    EXPECT_EQ(snapshot(), before);

    f = readyOrder();
    messages.answerOk();
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Database Error"_s);
    EXPECT_TRUE(f->lblID->text().isEmpty());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(OrderSave, AnOrderChangedOnAnotherWorkstationIsRefused)
{
    const int id = saveNewOrder({{u"Velvet Blue"_s, u"5"_s}, {u"Linen Grey"_s, u"3"_s}});
    const int adjustments = count(u"Adjustments"_s);
    frmOrderEntry* f = openStored(id);
    f->vsfgItems->setCurrentCell(1, 1);
    f->txtQty->setText(u"8"_s);
    f->btnInsert_Click();

    // A shipment saved meanwhile adds to the lines' shipped yards and raises
    // the order's version.
    db::exec(conn(), u"UPDATE OrderItems SET Shipped = 2 WHERE OrderID = ? AND ItemNumber = 1"_s, {id});
    ledger::raiseOrderVersion(conn(), id);
    figureCheck().rebase(); // shipped by hand
    messages.answerOk(u"This order was changed on another workstation after you opened it. Close it and open it again."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Order Changed"_s);
    EXPECT_FALSE(f->isUnloaded());
    EXPECT_EQ(Money::fromVariant(scalar(u"SELECT Shipped FROM OrderItems WHERE OrderID = ? AND ItemNumber = 1"_s, {id})),
              money("2"));
    EXPECT_EQ(Money::fromVariant(scalar(u"SELECT Quantity FROM OrderItems WHERE OrderID = ? AND ItemNumber = 1"_s, {id})),
              money("5"));
    EXPECT_EQ(count(u"Adjustments"_s), adjustments);

    // The same order saved on the other workstation first.
    f = openStored(id);
    frmOrderEntry* g = f;
    g->txtFOB->setText(u"Mill"_s);
    db::exec(conn(), u"UPDATE Orders SET Memo = 'theirs', Version = Version + 1 WHERE ID = ?"_s, {id});
    messages.answerOk();
    g->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Order Changed"_s);
    EXPECT_EQ(orderColumn(id, u"Memo"_s).toString(), u"theirs"_s);

    // Opened again, it saves.
    f = openStored(id);
    f->btnSave_Click();
    EXPECT_TRUE(f->isUnloaded());
}

TEST_F(OrderSave, SaveAndShipHandsTheStoredOrderToShipmentEntry)
{
    signIn({QString::fromLatin1(perm::OrderEntry), QString::fromLatin1(perm::ShipmentEntry)});
    frmOrderEntry* f = readyOrder();
    f->chkShip->setChecked(true);
    int handed = 0;
    QString statusWhenHanded;
    {
        handoff::Provided<orders::ShipmentEntryWindow> shipment{
            orders::shipmentEntryWindow, {.shipSavedOrder = [&](int orderId) {
                handed = orderId;
                statusWhenHanded = scalar(u"SELECT Status FROM Orders WHERE ID = ?"_s, {orderId}).toString();
            }}};
        f->btnSave_Click();
    }
    EXPECT_EQ(handed, lastOrder());
    EXPECT_EQ(statusWhenHanded, u"Open"_s) << "shipment entry reads the committed order";
    EXPECT_TRUE(f->isUnloaded());

    // As the program is wired: shipment entry shows the order's customer and the order.
    {
        handoff::Provided<orders::ShipmentEntryWindow> shipment{
            orders::shipmentEntryWindow, {.shipSavedOrder = shipping::openShipmentForSavedOrder}};
        f = readyOrder();
        f->txtOrderNumber->setText(u"PO-7"_s);
        f->chkShip->setChecked(true);
        f->btnSave_Click();
    }
    auto* shipment = ui::Workspace::find<shipping::frmShipmentEntry>();
    ASSERT_NE(shipment, nullptr);
    EXPECT_EQ(shipment->cmbCustomer->currentText(), u"Plain Buyer"_s);
    EXPECT_EQ(shipment->cmbOrder->currentText(), u"PO-7 - 3/15/2026"_s);
    shipment->unload();

    // Until shipment entry is in the program the order is saved and that is said.
    orders::shipmentEntryWindow.withdraw();
    f = readyOrder();
    f->chkShip->setChecked(true);
    messages.answerOk(handoff::notAvailableText(handoff::Kind::Screen));
    f->btnSave_Click();
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_EQ(count(u"Orders"_s), 3);

    // Without "Shipment Entry" the order is saved and the refusal shown.
    signIn({QString::fromLatin1(perm::OrderEntry)});
    f = readyOrder();
    f->chkShip->setChecked(true);
    messages.answerOk(u"You do not have permission to view this screen."_s);
    f->btnSave_Click();
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_EQ(count(u"Orders"_s), 4);
}

TEST_F(OrderSave, AVoidOrderStaysVoidAndItsInvoicesAreRepriced)
{
    const int id = addOrder(conn(), u"Plain Buyer"_s, {{.item = velvet, .quantity = 5, .priceEach = money("8")}},
                            {{u"Location"_s, u"MAIN"_s}, {u"Status"_s, u"Void"_s}});
    const int invoice = addInvoice(conn(), addShipment(conn(), id, {}), {{u"Revision"_s, 0}});
    frmOrderEntry* f = openStored(id);
    EXPECT_EQ(f->lblStatus->text(), u"Void"_s);
    f->btnSave_Click();
    ASSERT_TRUE(f->isUnloaded());
    EXPECT_EQ(orderColumn(id, u"Status"_s).toString(), u"Void"_s);
    EXPECT_EQ(scalar(u"SELECT Revision FROM Invoice WHERE ID = ?"_s, {invoice}).toInt(), 1);

    // An order stored without a status is stored "Open".
    db::exec(conn(), u"UPDATE Orders SET Status = NULL"_s);
    figureCheck().rebase();
    f = openStored(id);
    f->lblStatus->clear();
    f->btnSave_Click();
    EXPECT_EQ(orderColumn(id, u"Status"_s).toString(), u"Open"_s);
}

TEST_F(OrderSave, ADirectSaleIsStoredShippedInFullOnItsOrderDate)
{
    frmOrderEntry* f = readyOrder();
    f->dtOrderDate->setDate(QDate(2026, 3, 10));
    f->chkDirectSale->setChecked(true);
    f->txtPayment->setText(u"34"_s);
    f->cmbPaymentType->setEditText(u"Check"_s);
    {
        // Its invoice is printed (see the direct sale's own tests).
        handoff::Provided<orders::OrderReports> printed{orders::orderReports, {.PrintInvoice = [](int, bool, int) {}}};
        f->btnSave_Click();
    }
    ASSERT_TRUE(f->isUnloaded());
    const int id = lastOrder();
    EXPECT_EQ(orderColumn(id, u"DirectSale"_s).toInt(), 1);
    EXPECT_EQ(db::toDate(orderColumn(id, u"RequestedShipDate"_s)), QDate(2026, 3, 10));
    EXPECT_EQ(orderColumn(id, u"ShipDate"_s).toString(), u"3/10/2026"_s);
    EXPECT_EQ(orderColumn(id, u"ETA"_s).toString(), u"3/10/2026"_s);
    EXPECT_EQ(Money::fromVariant(scalar(u"SELECT Shipped FROM OrderItems WHERE OrderID = ?"_s, {id})), money("4"));
    EXPECT_EQ(count(u"SODownPayment"_s), 0) << "a direct sale takes no down payment";

    // Opened again its box is locked and unticked; a re-save keeps it a
    // direct sale and posts nothing.
    const int movements = count(u"Adjustments"_s);
    f = openStored(id);
    EXPECT_FALSE(f->chkDirectSale->isEnabled());
    EXPECT_FALSE(f->chkDirectSale->isChecked());
    f->btnSave_Click();
    EXPECT_EQ(orderColumn(id, u"DirectSale"_s).toInt(), 1);
    EXPECT_EQ(count(u"Adjustments"_s), movements);
}

TEST_F(OrderSave, TheDownPaymentIsWrittenByItsRow)
{
    struct Case {
        const char* name;
        QString before;  // the stored down payment's amount ("" for none)
        QString typed;   // txtPayment at the save
        QString stored;  // the amount stored afterwards ("" for no row)
    };
    const Case cases[] = {
        {"new", u""_s, u"150.25"_s, u"150.25"_s},
        {"none typed", u""_s, u""_s, u""_s},
        {"0 typed", u""_s, u"0"_s, u""_s},
        {"changed to 0", u"40"_s, u"0"_s, u"0"_s},
        {"emptied", u"40"_s, u""_s, u"0"_s},
        {"changed", u"40"_s, u"55"_s, u"55"_s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int id = saveNewOrder({{u"Velvet Blue"_s, u"20"_s}});
        if (!k.before.isEmpty())
            db::exec(conn(), u"INSERT INTO SODownPayment (OrderID, Amount, PaymentMethod, CheckNo) VALUES (?, ?, 'Check', '77')"_s,
                     {id, k.before});
        frmOrderEntry* f = openStored(id);
        if (!k.before.isEmpty()) {
            EXPECT_EQ(f->txtCheckNumber->text(), u"77"_s);
        }
        f->txtPayment->setText(k.typed);
        f->cmbPaymentType->setEditText(u"Check"_s);
        f->txtCheckNumber->setText(u"1001"_s);
        f->btnSave_Click();
        ASSERT_TRUE(f->isUnloaded());
        db::Query q(conn(), u"SELECT Amount, PaymentMethod, CheckNo, MovedToPayment FROM SODownPayment WHERE OrderID = ?"_s);
        q.exec({id});
        if (k.stored.isEmpty()) {
            EXPECT_FALSE(q.next());
            continue;
        }
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.money(u"Amount"_s), money(k.stored.toLatin1().constData()));
        EXPECT_EQ(q.text(u"PaymentMethod"_s), u"Check"_s);
        EXPECT_EQ(q.text(u"CheckNo"_s), u"1001"_s);
        EXPECT_EQ(q.toInt(u"MovedToPayment"_s), 0);
        EXPECT_FALSE(q.next()) << "one row per order";
    }
}

TEST_F(OrderSave, ACopyStartsWithoutTheSourcesDownPayment)
{
    const int source = saveNewOrder({{u"Velvet Blue"_s, u"20"_s}});
    db::exec(conn(), u"INSERT INTO SODownPayment (OrderID, Amount, PaymentMethod, CheckNo) VALUES (?, 40, 'Check', '77')"_s,
             {source});
    shell::AppState.OrderCopyPending = true;
    frmOrderEntry* f = openStored(source);
    EXPECT_TRUE(f->txtPayment->text().isEmpty());
    EXPECT_TRUE(f->txtDownPaymentID->text().isEmpty());
    f->btnSave_Click();
    ASSERT_TRUE(f->isUnloaded());
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM SODownPayment WHERE OrderID = ?"_s, {source}).toInt(), 1);
    EXPECT_EQ(count(u"SODownPayment"_s), 1);

    // One taken for the copy is its own.
    shell::AppState.OrderCopyPending = true;
    f = openStored(source);
    f->txtPayment->setText(u"15"_s);
    f->btnSave_Click();
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM SODownPayment WHERE OrderID = ?"_s, {lastOrder()}).toInt(), 1);
    EXPECT_EQ(Money::fromVariant(scalar(u"SELECT Amount FROM SODownPayment WHERE OrderID = ?"_s, {source})), money("40"));
}

} // namespace
