/*
 * Builds the header part of the order form, fills its lists, and moves order data between its
 * boxes and the data structs. The constructor creates the widgets and buildTabs lays them out;
 * fillHeaderLists and BindCustomers supply the choices, which the defaults and shown values rely
 * on. showCustomer, showStoredHeader and showRequisition write into the same boxes from three
 * sources, and readHeader collects the result from them. The widgets are the only store here, with
 * no separate copy of the order behind them.
 */
#include "orders/OrderHeaderPanel.h"

#include "orders/OrderFormLayout.h"
#include "orders/rules/OrderSave.h"
#include "orders/rules/Requisition.h"
#include "platform/core/Clock.h"
#include "platform/format/Dates.h"
#include "platform/format/NumberFormat.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NumberBox.h"
#include "records/Lists.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace orders {

namespace {

// The warning colours of the account boxes; normal is the colour the
// balance box shows.
void showFlag(QLineEdit* box, AccountFlag flag, const QColor& normal)
{
    // Only the Base colour changes, on a copy of the palette, so the box keeps its other colours.
    // Normal sets it back, which clears a warning left by the customer shown before.
    QPalette p = box->palette();
    switch (flag) {
    case AccountFlag::Normal:
        p.setColor(QPalette::Base, normal);
        break;
    case AccountFlag::Yellow:
        p.setColor(QPalette::Base, QColor(255, 255, 0));
        break;
    case AccountFlag::Red:
        p.setColor(QPalette::Base, QColor(255, 0, 0));
        break;
    }
    box->setPalette(p);
}

} // namespace

OrderHeaderPanel::OrderHeaderPanel(QWidget* form)
{
    // The form is the first parent of these widgets; adding one to a page's layout in buildTabs
    // moves it under that page. Qt deletes widgets with their parent, so the panel does not delete
    // them itself.
    tbsInfo = new QTabWidget(form);
    tbsInfo->setObjectName(u"tbsInfo"_s);

    cmbCustomer = ui::pickList(form, u"cmbCustomer"_s);
    txtOrderNumber = ui::textBox(form, u"txtOrderNumber"_s);
    cmbTerms = ui::pickList(form, u"cmbTerms"_s);
    cmbSalesRep = ui::pickList(form, u"cmbSalesRep"_s);
    cmbSalesType = ui::pickList(form, u"cmbSalesType"_s);
    cmbFreight = ui::pickList(form, u"cmbFreight"_s, false);
    txtCustomerBalance = ui::moneyBox(form, u"txtCustomerBalance"_s);
    txtCustomerBalance2 = ui::moneyBox(form, u"txtCustomerBalance2"_s);
    txtCreditLimit = ui::moneyBox(form, u"txtCreditLimit"_s);
    txtFreightRate = ui::moneyBox(form, u"txtFreightRate"_s);
    txtAverageDays = ui::textBox(form, u"txtAverageDays"_s);
    txtAverageDays->setAlignment(Qt::AlignCenter);
    // The customer's account position is shown, never typed: Tab passes it by.
    for (QLineEdit* shown : std::initializer_list<QLineEdit*>{txtCustomerBalance, txtCustomerBalance2, txtCreditLimit,
                                                             txtFreightRate, txtAverageDays}) {
        // A read-only box can still take the focus, so the focus policy is needed as well to keep
        // Tab and clicks out.
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
    }
    dtOrderDate = ui::datePicker(form, u"dtOrderDate"_s, u"Order Date"_s);
    cmbLocationOE = ui::pickList(form, u"cmbLocationOE"_s);
    cmbShipMethod = ui::pickList(form, u"cmbShipMethod"_s);
    dtRequestedShipDate = ui::datePicker(form, u"dtRequestedShipDate"_s, u"Req. Ship Date"_s);
    txtReqDeliveryDate = ui::dateTextBox(form, u"txtReqDeliveryDate"_s, u"Req. Del. Date"_s);
    txtAcctNo = ui::textBox(form, u"txtAcctNo"_s);
    txtFOB = ui::textBox(form, u"txtFOB"_s);
    txtShipDate = ui::dateTextBox(form, u"txtShipDate"_s, u"Ship Date"_s);
    txtETA = ui::dateTextBox(form, u"txtETA"_s, u"ETA"_s);
    lblID = ui::valueLabel(form, u"lblID"_s);
    lblStatus = ui::valueLabel(form, u"lblStatus"_s);
    cmbOrderType = ui::pickList(form, u"cmbOrderType"_s, false);

    txtBillTo = ui::textBox(form, u"txtBillTo"_s);
    txtBillAddress1 = ui::textBox(form, u"txtBillAddress1"_s);
    txtBillAddress2 = ui::textBox(form, u"txtBillAddress2"_s);
    txtBillCity = ui::textBox(form, u"txtBillCity"_s);
    cmbBillState = ui::pickList(form, u"cmbBillState"_s);
    txtBillZip = ui::textBox(form, u"txtBillZip"_s);
    txtBillContact = ui::textBox(form, u"txtBillContact"_s);
    txtBillPhone = ui::textBox(form, u"txtBillPhone"_s);
    txtBillFax = ui::textBox(form, u"txtBillFax"_s);

    txtShipto = ui::textBox(form, u"txtShipto"_s);
    txtShipAddress1 = ui::textBox(form, u"txtShipAddress1"_s);
    txtShipAddress2 = ui::textBox(form, u"txtShipAddress2"_s);
    txtShipCity = ui::textBox(form, u"txtShipCity"_s);
    cmbShipState = ui::pickList(form, u"cmbShipState"_s);
    txtShipZip = ui::textBox(form, u"txtShipZip"_s);
    txtShipContact = ui::textBox(form, u"txtShipContact"_s);
    txtShipPhone = ui::textBox(form, u"txtShipPhone"_s);
    txtShipFax = ui::textBox(form, u"txtShipFax"_s);

    txtMemo = ui::memoBox(form, u"txtMemo"_s, 1000);
    txtInvoiceMemo = ui::memoBox(form, u"txtInvoiceMemo"_s, 500);
    txtMemo2 = ui::memoBox(form, u"txtMemo2"_s, 500);

    txtTPBillTo = ui::textBox(form, u"txtTPBillTo"_s);
    txtTPBillToA1 = ui::textBox(form, u"txtTPBillToA1"_s);
    txtTPBillToA2 = ui::textBox(form, u"txtTPBillToA2"_s);
    txtTPBillToCity = ui::textBox(form, u"txtTPBillToCity"_s);
    cmbTPBillToState = ui::pickList(form, u"cmbTPBillToState"_s);
    txtTPBillToZip = ui::textBox(form, u"txtTPBillToZip"_s);
    txtTPContact = ui::textBox(form, u"txtTPContact"_s);
    txtTPPhone = ui::textBox(form, u"txtTPPhone"_s);
    txtTPFax = ui::textBox(form, u"txtTPFax"_s);

    txtShipFrom = ui::textBox(form, u"txtShipFrom"_s);
    txtShipFromAddress = ui::textBox(form, u"txtShipFromAddress"_s);
    txtShipFromCity = ui::textBox(form, u"txtShipFromCity"_s);
    cmbShipFromState = ui::pickList(form, u"cmbShipFromState"_s);
    txtShipFromZip = ui::textBox(form, u"txtShipFromZip"_s);
    btnCopyBilling = ui::button(form, u"btnCopyBilling"_s, u"Copy Billing"_s);

    chkPriceHistory = ui::checkBox(form, u"chkPriceHistory"_s, QString());
    cmbProductCategory = ui::nameBox(form, u"cmbProductCategory"_s);
    txtLocationOE = ui::textBox(form, u"txtLocationOE"_s);
    // These three carry values without a place on any tab. They remain children of the form
    // outside the tab layouts, so unless hidden they would be drawn over its top left corner.
    for (QWidget* hidden : std::initializer_list<QWidget*>{chkPriceHistory, cmbProductCategory, txtLocationOE})
        hidden->hide();

    // Comes last, since the layouts take the widgets by pointer and each must exist by then.
    buildTabs();
}

void OrderHeaderPanel::buildTabs()
{
    // "Order Information": three columns of label and field.
    auto* orderPage = new QWidget;
    auto* og = new QGridLayout(orderPage);
    FieldGrid order(og);
    order.put(0, 0, u"Customer"_s, cmbCustomer);
    order.put(1, 0, u"PO Number"_s, txtOrderNumber);
    order.put(2, 0, u"Terms"_s, cmbTerms);
    order.put(3, 0, u"Sales Rep"_s, cmbSalesRep);
    order.put(4, 0, u"Sales Type"_s, cmbSalesType);
    order.put(5, 0, u"Freight Terms"_s, cmbFreight);
    // Two boxes share one field cell, so they go in as a nested layout with equal stretch.
    order.put(6, 0, u"Current / Over 60"_s, side({txtCustomerBalance, txtCustomerBalance2}, {1, 1}));
    order.put(0, 1, u"Order Date"_s, dtOrderDate);
    order.put(1, 1, u"Ship From"_s, cmbLocationOE);
    order.put(2, 1, u"Ship Method"_s, cmbShipMethod);
    order.put(3, 1, u"Req. Ship Date"_s, dtRequestedShipDate);
    order.put(4, 1, u"Req. Del. Date"_s, txtReqDeliveryDate);
    order.put(5, 1, u"Freight Acct"_s, txtAcctNo);
    order.put(6, 1, u"Credit Limit"_s, txtCreditLimit);
    order.put(0, 2, u"ID"_s, lblID);
    order.put(1, 2, u"Status"_s, lblStatus);
    order.put(2, 2, u"Type"_s, cmbOrderType);
    order.put(3, 2, u"FOB"_s, txtFOB);
    order.put(4, 2, u"Ship Date"_s, txtShipDate);
    order.put(5, 2, u"ETA"_s, txtETA);
    order.put(6, 2, u"Average Days to Pay"_s, txtAverageDays);
    order.put(7, 0, u"Ocean Freight Rate"_s, txtFreightRate);
    // The fields stand in the odd columns: 1, 3 and 5 for pairs 0, 1 and 2. They share the width
    // 3:2:2, and the caption columns, with stretch 0, take no part in it.
    og->setColumnStretch(1, 3);
    og->setColumnStretch(3, 2);
    og->setColumnStretch(5, 2);
    og->setHorizontalSpacing(10);
    og->setColumnMinimumWidth(1, 240);
    tbsInfo->addTab(orderPage, u"Order Information"_s);

    // The address tabs: the name and address on the left, contact, phone and fax on the right.
    auto addressTab = [&](const QString& title, const QString& toCaption, QWidget* to, QWidget* address1,
                          QWidget* address2, QWidget* city, QWidget* state, QWidget* zip, QWidget* contact,
                          QWidget* phone, QWidget* fax) {
        // Each call makes its own page, which the tab widget owns from addTab on; the fields come
        // from the constructor and go to just one tab each.
        auto* page = new QWidget;
        auto* g = new QGridLayout(page);
        FieldGrid f(g);
        f.put(0, 0, toCaption, to);
        f.put(1, 0, u"Address 1"_s, address1);
        f.put(2, 0, u"Address 2"_s, address2);
        f.put(3, 0, u"City"_s, city);
        f.put(4, 0, u"State/Zip"_s, side({state, zip}, {1, 2}));
        f.put(0, 1, u"Contact"_s, contact);
        f.put(1, 1, u"Phone"_s, phone);
        f.put(2, 1, u"Fax"_s, fax);
        g->setColumnStretch(1, 3);
        g->setColumnStretch(3, 2);
        // Row 5 is empty, below the last field in row 4; it takes the spare height so the fields
        // stay together at the top.
        g->setRowStretch(5, 1);
        g->setHorizontalSpacing(10);
        tbsInfo->addTab(page, title);
    };
    addressTab(u"Billing Information"_s, u"Bill To"_s, txtBillTo, txtBillAddress1, txtBillAddress2, txtBillCity,
               cmbBillState, txtBillZip, txtBillContact, txtBillPhone, txtBillFax);
    addressTab(u"Shipping Information"_s, u"Ship To"_s, txtShipto, txtShipAddress1, txtShipAddress2, txtShipCity,
               cmbShipState, txtShipZip, txtShipContact, txtShipPhone, txtShipFax);

    auto* memoPage = new QWidget;
    auto* memos = new QHBoxLayout(memoPage);
    // The order memo gets half the width and the other two a quarter each (2:1:1).
    memos->addLayout(over(u"Order Memo"_s, txtMemo), 2);
    memos->addLayout(over(u"Invoice Memo"_s, txtInvoiceMemo), 1);
    memos->addLayout(over(u"Customer Memo"_s, txtMemo2), 1);
    tbsInfo->addTab(memoPage, u"Memo"_s);

    addressTab(u"Third Party Freight Charges"_s, u"Bill To"_s, txtTPBillTo, txtTPBillToA1, txtTPBillToA2,
               txtTPBillToCity, cmbTPBillToState, txtTPBillToZip, txtTPContact, txtTPPhone, txtTPFax);

    auto* shipFromPage = new QWidget;
    auto* sg = new QGridLayout(shipFromPage);
    FieldGrid shipFrom(sg);
    shipFrom.put(0, 0, u"Ship From"_s, txtShipFrom);
    shipFrom.put(1, 0, u"Address"_s, txtShipFromAddress);
    shipFrom.put(2, 0, u"City"_s, txtShipFromCity);
    shipFrom.put(3, 0, u"State/Zip"_s, side({cmbShipFromState, txtShipFromZip}, {1, 2}));
    // Column 2 would hold the captions of a second pair; this tab has none, so the button stands
    // there beside the name.
    sg->addWidget(btnCopyBilling, 0, 2, Qt::AlignLeft);
    // Column 3 is empty and takes the same share as the fields, which keeps them from filling the
    // whole width.
    sg->setColumnStretch(1, 1);
    sg->setColumnStretch(3, 1);
    sg->setRowStretch(4, 1);
    tbsInfo->addTab(shipFromPage, u"Alternate Ship From Address"_s);
}

void OrderHeaderPanel::BindCustomers()
{
    // Clearing first makes the method repeatable, so the list can be refreshed without doubling
    // its entries.
    cmbCustomer->clear();
    // With this entry the customers start at index 1, without it at 0, so a customer has to be
    // found by name and not by a fixed index.
    if (shell::HasPermission(QString::fromLatin1(perm::CustomerEntry)))
        cmbCustomer->addItem(QString::fromLatin1(AddNewCustomerEntry));
    cmbCustomer->addItems(records::activeCustomerNames(AppState.db()));
}

void OrderHeaderPanel::fillHeaderLists(db::Connection& c)
{
    // An empty first entry, then the order types; a new order is "REGULAR".
    ui::fill(cmbOrderType, QStringList{QString()} + records::orderTypeNames(c));
    // Each default is chosen only after its list is filled, because it is looked up among the
    // entries.
    ui::chooseOrNone(cmbOrderType, u"REGULAR"_s);
    ui::fill(cmbProductCategory, records::productCategoryNames(c));
    ui::fill(cmbFreight, {u"Prepay"_s, u"Collect"_s, u"3rd Party"_s, u"Other"_s});
    // Read once and shared by all four state boxes.
    const QStringList states = records::stateNames(c);
    for (ui::ComboBox* list : {cmbShipState, cmbBillState, cmbTPBillToState, cmbShipFromState})
        ui::fill(list, states);
    ui::fill(cmbShipMethod, records::shipMethodNames(c));
    ui::fill(cmbLocationOE, records::activeLocationNames(c));
    ui::chooseOrNone(cmbLocationOE, AppState.DefaultLocationName);
    ui::fill(cmbTerms, records::termNames(c));
    ui::fill(cmbSalesType, records::salesTypeNames(c));
    ui::chooseOrNone(cmbSalesType, AppState.DefaultSalesType);
    // A rep is kept by key, not by name: readHeader takes the chosen key, and the show methods
    // look reps up by it.
    ui::fill(cmbSalesRep, records::activeSalesReps(c));
}

QString OrderHeaderPanel::salesType() const
{
    return ui::chosenText(cmbSalesType);
}

void OrderHeaderPanel::lockSalesType(const QString& type)
{
    // The lock stops the user only: showStoredHeader and showRequisition still set the box in
    // code.
    ui::chooseOrNone(cmbSalesType, type);
    cmbSalesType->setEnabled(false);
}

std::optional<int> OrderHeaderPanel::shownOrderId() const
{
    // The label is the record of whether the order is stored: showStoredHeader writes the ID
    // there. "1042" gives 1042, and text that is no number, such as an empty label, gives nothing.
    bool stored = false;
    const int orderId = lblID->text().toInt(&stored);
    return stored ? std::optional<int>(orderId) : std::nullopt;
}

// Puts the entry boxes back for a new order. The customer, location, sales type, customer memo,
// account boxes, ID and status are not touched here, and a box disabled earlier stays disabled.
void OrderHeaderPanel::resetHeader()
{
    txtFOB->clear();
    txtOrderNumber->clear();
    cmbTerms->chooseIndex(-1);
    cmbSalesRep->chooseIndex(-1);
    // Order date and requested ship date start at today, taken from the application clock; the
    // other three dates start empty.
    dtOrderDate->setDate(core::Clock::today());
    cmbShipMethod->chooseIndex(-1);
    dtRequestedShipDate->setDate(core::Clock::today());
    for (QLineEdit* box : {txtReqDeliveryDate, txtShipDate, txtETA})
        box->clear();
    // Index -1 leaves a list with nothing chosen, but the order type goes back to the same default
    // as in fillHeaderLists.
    ui::chooseOrNone(cmbOrderType, u"REGULAR"_s);
    for (QLineEdit* box : {txtBillTo, txtBillAddress1, txtBillAddress2, txtBillCity})
        box->clear();
    cmbBillState->chooseIndex(-1);
    for (QLineEdit* box : {txtBillZip, txtBillContact, txtBillPhone, txtBillFax, txtShipto, txtShipAddress1,
                           txtShipAddress2, txtShipCity})
        box->clear();
    cmbShipState->chooseIndex(-1);
    for (QLineEdit* box : {txtShipZip, txtShipContact, txtShipPhone, txtShipFax})
        box->clear();
    txtMemo->clear();
    txtInvoiceMemo->clear();
    ui::setQuietly(cmbProductCategory, QString());
    chkPriceHistory->setChecked(false);
    cmbFreight->chooseIndex(-1);
    for (QLineEdit* box : {txtTPBillTo, txtTPBillToA1, txtTPBillToA2, txtTPBillToCity})
        box->clear();
    cmbTPBillToState->chooseIndex(-1);
    for (QLineEdit* box : {txtTPBillToZip, txtTPContact, txtTPPhone, txtTPFax, txtAcctNo, txtShipFrom,
                           txtShipFromAddress, txtShipFromCity})
        box->clear();
    cmbShipFromState->chooseIndex(-1);
    txtShipFromZip->clear();
}

// Fills addresses, terms, memos and rep from the customer record, overwriting what was typed in
// those boxes; the dates, order number and sales type stay as they are.
void OrderHeaderPanel::showCustomer(const OrderCustomer& c)
{
    if (c.OceanFreightRate)
        txtFreightRate->setText(c.OceanFreightRate->toString());
    chkPriceHistory->setChecked(c.RetainItemPrice);
    txtShipto->setText(c.ShipTo);
    txtShipAddress1->setText(c.ShipAddress1);
    txtShipAddress2->setText(c.ShipAddress2);
    txtShipCity->setText(c.ShipCity);
    // States and terms go through chooseOrNone here, while showStoredHeader uses showInList,
    // because a stored order has values that must survive its next save.
    ui::chooseOrNone(cmbShipState, c.ShipState);
    txtShipZip->setText(c.ShipZip);
    txtShipContact->setText(c.ShipContact);
    txtShipPhone->setText(c.ShipPhone);
    txtShipFax->setText(c.ShipFax);
    txtBillTo->setText(c.BillTo);
    txtBillAddress1->setText(c.BillAddress1);
    txtBillAddress2->setText(c.BillAddress2);
    txtBillCity->setText(c.BillCity);
    ui::chooseOrNone(cmbBillState, c.BillState);
    txtBillZip->setText(c.BillZip);
    txtBillContact->setText(c.BillContact);
    txtBillPhone->setText(c.BillPhone);
    txtBillFax->setText(c.BillFax);
    ui::chooseOrNone(cmbTerms, c.Terms);
    txtAcctNo->setText(c.FreightAcct);
    txtMemo->setPlainText(c.Memo);
    txtMemo2->setPlainText(c.Memo2);
    // A rep who is not listed (inactive since) is added once; a rep naming
    // no user leaves the rep unchosen.
    if (c.SalesRep) {
        // A rep added here is found by key the next time, so a second customer with the same rep
        // adds no duplicate. addItem appends, which makes count() - 1 the index of the new entry.
        int rep = cmbSalesRep->indexOfKey(*c.SalesRep);
        if (rep < 0 && !c.SalesRepName.isEmpty()) {
            cmbSalesRep->addItem(c.SalesRepName, *c.SalesRep);
            rep = cmbSalesRep->count() - 1;
        }
        if (rep >= 0)
            cmbSalesRep->chooseIndex(rep);
    }
}

void OrderHeaderPanel::showCreditLimit(const std::optional<Money>& limit)
{
    // Sets only the text, with no limit shown as zero; the box's colour comes from
    // showAccountPosition.
    txtCreditLimit->setText(format::number(limit.value_or(Money()), u"$0,00#.##"));
}

void OrderHeaderPanel::showAccountPosition(const AccountPosition& position, const Money& creditLimit)
{
    // Taken from the recent-balance box because showFlag is not used on it; the other two may
    // still be yellow or red from the last customer and would hand that on as normal.
    const QColor normal = txtCustomerBalance->palette().color(QPalette::Base);
    showFlag(txtCustomerBalance2, olderBalanceFlag(position.older), normal);
    txtCustomerBalance->setText(position.recent.toString());
    txtCustomerBalance2->setText(position.older.toString());
    txtAverageDays->setText(position.averageDays);
    // The limit is judged against both balances together: 300 recent and 250 older count as 550.
    showFlag(txtCreditLimit, creditLimitFlag(creditLimit, position.recent + position.older), normal);
}

void OrderHeaderPanel::showStoredHeader(const StoredOrder& order)
{
    const OrderFields& f = order.fields;
    // A rep who is no longer listed (inactive, or no longer a sales rep) is
    // added, so that the save stores the same rep again.
    if (f.SalesRep && !order.UserName.isEmpty()) {
        // chooseKey can only find entries in the list, so the missing rep is added before it.
        if (cmbSalesRep->indexOfKey(*f.SalesRep) < 0)
            cmbSalesRep->addItem(order.UserName, *f.SalesRep);
        cmbSalesRep->chooseKey(*f.SalesRep);
    }
    chkPriceHistory->setChecked(order.RetainItemPrice);
    // From here on shownOrderId returns this ID.
    lblID->setText(QString::number(order.ID));

    // A stored value is shown also where its list no longer offers it, so
    // that saving the order keeps it.
    auto show = [](ui::ComboBox* list, const QString& value) {
        if (!value.isEmpty())
            ui::showInList(list, value);
    };
    auto showOrNone = [](ui::ComboBox* list, const QString& value) {
        if (value.isEmpty())
            list->chooseIndex(-1);
        else
            ui::showInList(list, value);
    };
    auto keep = [](QLineEdit* box, const QString& value) {
        if (!value.isEmpty())
            box->setText(value);
    };
    // An empty stored value does not clear the fields set through show and keep: what the box held
    // before, such as the default location, remains. The address boxes below are cleared instead.
    show(cmbCustomer, f.Customer);
    keep(txtOrderNumber, f.OrderNumber);
    show(cmbTerms, f.Terms);
    show(cmbSalesType, f.SalesType);
    keep(txtFOB, f.FOB);
    // Index 0 is the empty entry put first by fillHeaderLists, and stands for an order without a
    // type. An unfilled list has no index 0, hence -1.
    if (f.OrderType.isEmpty())
        cmbOrderType->chooseIndex(cmbOrderType->count() > 0 ? 0 : -1);
    else
        ui::showInList(cmbOrderType, f.OrderType);
    show(cmbLocationOE, f.Location);
    // The hidden box takes the stored location as well, apart from the list the user can change.
    keep(txtLocationOE, f.Location);
    if (f.OrderDate.isValid())
        dtOrderDate->setDate(f.OrderDate);
    show(cmbShipMethod, f.ShipMethod);
    if (f.RequestedShipDate.isValid())
        dtRequestedShipDate->setDate(f.RequestedShipDate);
    keep(txtReqDeliveryDate, f.RequestedDeliveryDate);
    keep(txtShipDate, f.ShipDate);
    keep(txtETA, f.ETA);
    // readHeader reads the label back, so an order stored without a status comes out of it as
    // Open.
    lblStatus->setText(f.Status.isEmpty() ? u"Open"_s : f.Status);
    txtMemo->setPlainText(f.Memo);
    txtMemo2->setPlainText(f.Memo2);
    txtInvoiceMemo->setPlainText(f.InvoiceMemo);

    // Pairs each box with the address of its field, so no text is copied; the addresses hold
    // because the order outlives the loop. Empty values are set too and clear the box. The freight
    // account shown on the first tab is kept in the third-party field TPAcctNo.
    const std::pair<QLineEdit*, const QString*> boxes[] = {
        {txtBillTo, &f.BillTo},           {txtBillAddress1, &f.BillToAddress1}, {txtBillAddress2, &f.BillToAddress2},
        {txtBillCity, &f.BillToCity},     {txtBillZip, &f.BillToZip},           {txtBillContact, &f.BillToContact},
        {txtBillPhone, &f.BillToPhone},   {txtBillFax, &f.BillToFax},           {txtTPBillTo, &f.TPBillTo},
        {txtTPBillToA1, &f.TPBillToA1},   {txtTPBillToA2, &f.TPBillToA2},       {txtTPBillToCity, &f.TPBillToCity},
        {txtTPBillToZip, &f.TPBillToZip}, {txtTPContact, &f.TPContact},         {txtTPPhone, &f.TPPhone},
        {txtTPFax, &f.TPFax},             {txtAcctNo, &f.TPAcctNo},             {txtShipto, &f.ShipTo},
        {txtShipAddress1, &f.ShipToAddress1}, {txtShipAddress2, &f.ShipToAddress2}, {txtShipCity, &f.ShipToCity},
        {txtShipZip, &f.ShipToZip},       {txtShipContact, &f.ShipToContact},   {txtShipPhone, &f.ShipToPhone},
        {txtShipFax, &f.ShipToFax}};
    for (const auto& [box, value] : boxes)
        box->setText(*value);
    showOrNone(cmbBillState, f.BillToState);
    showOrNone(cmbTPBillToState, f.TPBillToState);
    showOrNone(cmbShipState, f.ShipToState);
    show(cmbFreight, f.FreightTerms);
    ui::setQuietly(cmbProductCategory, f.ProductCategory);

    // The ship-from address is one block: without its name none of it shows.
    const bool shipFrom = !f.ShipFrom.isEmpty();
    // The name itself is set even when empty. With an empty name and a stored city, the city box
    // is blank, and readHeader then returns it blank.
    txtShipFrom->setText(f.ShipFrom);
    txtShipFromAddress->setText(shipFrom ? f.ShipFromAddress : QString());
    txtShipFromCity->setText(shipFrom ? f.ShipFromCity : QString());
    showOrNone(cmbShipFromState, shipFrom ? f.ShipFromState : QString());
    txtShipFromZip->setText(shipFrom ? f.ShipFromZip : QString());
}

QStringList OrderHeaderPanel::showRequisition(const Requisition& req)
{
    // Collects the choices that could not be made, as text like "Terms: NET 45", and returns them
    // to the caller.
    QStringList leftOut;
    // A value its list does not offer leaves the list empty; an empty value
    // leaves it as it is.
    auto choose = [&](ui::ComboBox* list, const QString& value, const QString& what) {
        if (value.isEmpty())
            return;
        if (!list->choose(value)) {
            list->chooseIndex(-1);
            leftOut << u"%1: %2"_s.arg(what, value);
        }
    };
    choose(cmbCustomer, req.Customer, u"Customer"_s);
    // Text boxes take the requisition's value even when it is empty; only the lists keep their
    // choice then.
    txtOrderNumber->setText(req.OrderNumber);
    choose(cmbSalesType, req.SalesType, u"Sales Type"_s);
    // An invalid date becomes an empty box, since this field is held as text.
    txtReqDeliveryDate->setText(req.ReqDelDate.isValid() ? format::shortDate(req.ReqDelDate) : QString());
    choose(cmbTerms, req.Terms, u"Terms"_s);
    txtShipto->setText(req.ShipTo);
    txtShipAddress1->setText(req.ShipToAddress1);
    txtShipAddress2->setText(req.ShipToAddress2);
    txtShipCity->setText(req.ShipToCity);
    choose(cmbShipState, req.ShipToState, u"Ship To State"_s);
    txtShipZip->setText(req.ShipToZip);
    txtShipContact->setText(req.ShipToContact);
    txtShipPhone->setText(req.ShipToPhone);
    txtShipFax->setText(req.ShipToFax);
    txtBillTo->setText(req.BillTo);
    txtBillAddress1->setText(req.BillToAddress1);
    txtBillAddress2->setText(req.BillToAddress2);
    txtBillCity->setText(req.BillToCity);
    choose(cmbBillState, req.BillToState, u"Bill To State"_s);
    txtBillZip->setText(req.BillToZip);
    txtBillContact->setText(req.BillToContact);
    txtBillPhone->setText(req.BillToPhone);
    txtBillFax->setText(req.BillToFax);
    txtMemo->setPlainText(req.Memo);
    // The rep is not added to the list as in showStoredHeader, only reported: rep 17 without a
    // name gives "Sales Rep: 17". Without a rep in the requisition the first test stops, and
    // nothing is chosen or reported.
    if (req.SalesRep && !cmbSalesRep->chooseKey(*req.SalesRep))
        leftOut << u"Sales Rep: %1"_s.arg(req.SalesRepName.isEmpty() ? QString::number(*req.SalesRep)
                                                                     : req.SalesRepName);
    return leftOut;
}

// The counterpart of showStoredHeader: a field added to one needs its line in the other, or it is
// lost between showing and saving. The order ID is not among them; shownOrderId gives that.
void OrderHeaderPanel::readHeader(OrderFields& f) const
{
    f.Status = lblStatus->text();
    f.Customer = ui::chosenText(cmbCustomer);
    f.Location = ui::chosenText(cmbLocationOE);
    f.FOB = txtFOB->text();
    f.OrderNumber = txtOrderNumber->text();
    f.Terms = ui::chosenText(cmbTerms);
    f.SalesType = salesType();
    // An unchosen rep must be caught here, because toInt would turn its invalid key into rep 0.
    // f.SalesRep then keeps the value it came in with.
    const QVariant rep = cmbSalesRep->chosenKey();
    if (rep.isValid() && !rep.isNull())
        f.SalesRep = rep.toInt();
    f.OrderDate = dtOrderDate->date();
    // Ship date, requested delivery date and ETA are passed on as text, the order date and
    // requested ship date as dates.
    f.ShipDate = txtShipDate->text();
    f.RequestedShipDate = dtRequestedShipDate->date();
    f.RequestedDeliveryDate = txtReqDeliveryDate->text();
    f.ETA = txtETA->text();
    f.OrderType = ui::chosenText(cmbOrderType);
    f.ShipTo = txtShipto->text();
    f.ShipToAddress1 = txtShipAddress1->text();
    f.ShipToAddress2 = txtShipAddress2->text();
    f.ShipToCity = txtShipCity->text();
    f.ShipToState = ui::chosenText(cmbShipState);
    f.ShipToZip = txtShipZip->text();
    f.ShipToContact = txtShipContact->text();
    f.ShipToPhone = txtShipPhone->text();
    f.ShipToFax = txtShipFax->text();
    f.BillTo = txtBillTo->text();
    f.BillToAddress1 = txtBillAddress1->text();
    f.BillToAddress2 = txtBillAddress2->text();
    f.BillToCity = txtBillCity->text();
    f.BillToState = ui::chosenText(cmbBillState);
    f.BillToZip = txtBillZip->text();
    f.BillToContact = txtBillContact->text();
    f.BillToPhone = txtBillPhone->text();
    f.BillToFax = txtBillFax->text();
    f.FreightTerms = ui::chosenText(cmbFreight);
    f.TPBillTo = txtTPBillTo->text();
    f.TPBillToA1 = txtTPBillToA1->text();
    f.TPBillToA2 = txtTPBillToA2->text();
    f.TPBillToCity = txtTPBillToCity->text();
    f.TPBillToState = ui::chosenText(cmbTPBillToState);
    f.TPBillToZip = txtTPBillToZip->text();
    f.TPContact = txtTPContact->text();
    f.TPPhone = txtTPPhone->text();
    f.TPFax = txtTPFax->text();
    f.TPAcctNo = txtAcctNo->text();
    f.ShipMethod = ui::chosenText(cmbShipMethod);
    f.Memo = txtMemo->toPlainText();
    f.Memo2 = txtMemo2->toPlainText();
    f.InvoiceMemo = txtInvoiceMemo->toPlainText();
    // Uses the box's current text instead of chosenText, which the pick lists go through.
    f.ProductCategory = cmbProductCategory->currentText();
    f.ShipFrom = txtShipFrom->text();
    f.ShipFromAddress = txtShipFromAddress->text();
    f.ShipFromCity = txtShipFromCity->text();
    f.ShipFromState = ui::chosenText(cmbShipFromState);
    f.ShipFromZip = txtShipFromZip->text();
}

void OrderHeaderPanel::lockForShipments(bool orderNumberToo, bool saveAllowed)
{
    // Locks the whole group first; the loop below then reopens single date boxes, so the order of
    // the two matters.
    for (QWidget* w : std::initializer_list<QWidget*>{cmbCustomer, cmbTerms, cmbSalesType, dtOrderDate, txtShipDate,
                                                      cmbShipMethod, dtRequestedShipDate, txtETA})
        w->setEnabled(false);
    // A date still missing can be filled in later: with a ship date set, no ETA and saving
    // allowed, only the ETA box opens again.
    for (ui::DatePicker* box : {txtShipDate, txtETA}) {
        if (!box->holdsDate() && saveAllowed)
            box->setEnabled(true);
    }
    if (orderNumberToo)
        txtOrderNumber->setEnabled(false);
}

void OrderHeaderPanel::copyBillingToShipFrom()
{
    // Only the first address line is copied, as the ship-from block has a single one.
    txtShipFrom->setText(txtBillTo->text());
    txtShipFromAddress->setText(txtBillAddress1->text());
    txtShipFromCity->setText(txtBillCity->text());
    // An empty billing state leaves the ship-from state as chosen.
    const QString state = ui::chosenText(cmbBillState);
    if (!state.isEmpty())
        cmbShipFromState->choose(state);
    txtShipFromZip->setText(txtBillZip->text());
}

} // namespace orders
