#include "orders/frmOrderEntry.h"

#include "masterdata/MemoBox.h"
#include "orders/HandOffs.h"
#include "orders/OrderLineGrid.h"
#include "orders/rules/ItemPick.h"
#include "orders/rules/KitMembers.h"
#include "orders/rules/OrderNumbers.h"
#include "orders/rules/OrderTotals.h"
#include "orders/rules/OrderVoid.h"
#include "orders/rules/Requisition.h"
#include "platform/core/Clock.h"
#include "platform/db/RowVersion.h"
#include "platform/format/Conversions.h"
#include "platform/format/Dates.h"
#include "platform/format/NumberFormat.h"
#include "platform/grid/Grid.h"
#include "platform/grid/RecordColumns.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/PrintService.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Workspace.h"
#include "records/Lists.h"
#include "shell/AppState.h"
#include "shell/MenuTree.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace orders {

namespace {

// A figure as the line entry's boxes hold it: plain number text, "" for none.
QString figureText(const std::optional<Money>& m)
{
    return m ? m->toString() : QString();
}

// Label and field pairs in columns of a grid layout: put(row, column pair, caption, field).
class FieldGrid {
public:
    explicit FieldGrid(QGridLayout* grid) : m_grid(grid) {}
    void put(int row, int pair, const QString& caption, QWidget* field, int span = 1)
    {
        m_grid->addWidget(new QLabel(caption), row, pair * 2);
        m_grid->addWidget(field, row, pair * 2 + 1, 1, span);
    }
    void put(int row, int pair, const QString& caption, QLayout* fields)
    {
        m_grid->addWidget(new QLabel(caption), row, pair * 2);
        m_grid->addLayout(fields, row, pair * 2 + 1);
    }

private:
    QGridLayout* m_grid;
};

QHBoxLayout* side(std::initializer_list<QWidget*> widgets, std::initializer_list<int> stretches = {})
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    auto s = stretches.begin();
    for (QWidget* w : widgets)
        row->addWidget(w, s != stretches.end() ? *s++ : 0);
    return row;
}

// A caption over its field, for the line entry and the totals.
QVBoxLayout* over(const QString& caption, QWidget* field)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(new QLabel(caption));
    column->addWidget(field);
    return column;
}

} // namespace

frmOrderEntry::frmOrderEntry(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmOrderEntry"_s);
    setWindowTitle(u"Sales Order Entry"_s);
    createControls();
    buildLayout();
    connectHandlers();
}

void frmOrderEntry::createControls()
{
    tbsInfo = new QTabWidget(this);
    tbsInfo->setObjectName(u"tbsInfo"_s);

    cmbCustomer = ui::pickList(this, u"cmbCustomer"_s);
    txtOrderNumber = ui::textBox(this, u"txtOrderNumber"_s);
    cmbTerms = ui::pickList(this, u"cmbTerms"_s);
    cmbSalesRep = ui::pickList(this, u"cmbSalesRep"_s);
    cmbSalesType = ui::pickList(this, u"cmbSalesType"_s);
    cmbFreight = ui::pickList(this, u"cmbFreight"_s, false);
    txtCustomerBalance = ui::moneyBox(this, u"txtCustomerBalance"_s);
    txtCustomerBalance2 = ui::moneyBox(this, u"txtCustomerBalance2"_s);
    txtCreditLimit = ui::moneyBox(this, u"txtCreditLimit"_s);
    txtFreightRate = ui::moneyBox(this, u"txtFreightRate"_s);
    txtAverageDays = ui::textBox(this, u"txtAverageDays"_s);
    txtAverageDays->setReadOnly(true);
    txtAverageDays->setAlignment(Qt::AlignCenter);
    dtOrderDate = ui::datePicker(this, u"dtOrderDate"_s, u"Order Date"_s);
    cmbLocationOE = ui::pickList(this, u"cmbLocationOE"_s);
    cmbShipMethod = ui::pickList(this, u"cmbShipMethod"_s);
    dtRequestedShipDate = ui::datePicker(this, u"dtRequestedShipDate"_s, u"Req. Ship Date"_s);
    txtReqDeliveryDate = ui::dateTextBox(this, u"txtReqDeliveryDate"_s, u"Req. Del. Date"_s);
    txtAcctNo = ui::textBox(this, u"txtAcctNo"_s);
    txtFOB = ui::textBox(this, u"txtFOB"_s);
    txtShipDate = ui::dateTextBox(this, u"txtShipDate"_s, u"Ship Date"_s);
    txtETA = ui::dateTextBox(this, u"txtETA"_s, u"ETA"_s);
    lblID = ui::valueLabel(this, u"lblID"_s);
    lblStatus = ui::valueLabel(this, u"lblStatus"_s);
    cmbOrderType = ui::pickList(this, u"cmbOrderType"_s, false);

    txtBillTo = ui::textBox(this, u"txtBillTo"_s);
    txtBillAddress1 = ui::textBox(this, u"txtBillAddress1"_s);
    txtBillAddress2 = ui::textBox(this, u"txtBillAddress2"_s);
    txtBillCity = ui::textBox(this, u"txtBillCity"_s);
    cmbBillState = ui::pickList(this, u"cmbBillState"_s);
    txtBillZip = ui::textBox(this, u"txtBillZip"_s);
    txtBillContact = ui::textBox(this, u"txtBillContact"_s);
    txtBillPhone = ui::textBox(this, u"txtBillPhone"_s);
    txtBillFax = ui::textBox(this, u"txtBillFax"_s);

    txtShipto = ui::textBox(this, u"txtShipto"_s);
    txtShipAddress1 = ui::textBox(this, u"txtShipAddress1"_s);
    txtShipAddress2 = ui::textBox(this, u"txtShipAddress2"_s);
    txtShipCity = ui::textBox(this, u"txtShipCity"_s);
    cmbShipState = ui::pickList(this, u"cmbShipState"_s);
    txtShipZip = ui::textBox(this, u"txtShipZip"_s);
    txtShipContact = ui::textBox(this, u"txtShipContact"_s);
    txtShipPhone = ui::textBox(this, u"txtShipPhone"_s);
    txtShipFax = ui::textBox(this, u"txtShipFax"_s);

    txtMemo = masterdata::memoBox(this, u"txtMemo"_s, 1000);
    txtInvoiceMemo = masterdata::memoBox(this, u"txtInvoiceMemo"_s, 500);
    txtMemo2 = masterdata::memoBox(this, u"txtMemo2"_s, 500);

    txtTPBillTo = ui::textBox(this, u"txtTPBillTo"_s);
    txtTPBillToA1 = ui::textBox(this, u"txtTPBillToA1"_s);
    txtTPBillToA2 = ui::textBox(this, u"txtTPBillToA2"_s);
    txtTPBillToCity = ui::textBox(this, u"txtTPBillToCity"_s);
    cmbTPBillToState = ui::pickList(this, u"cmbTPBillToState"_s);
    txtTPBillToZip = ui::textBox(this, u"txtTPBillToZip"_s);
    txtTPContact = ui::textBox(this, u"txtTPContact"_s);
    txtTPPhone = ui::textBox(this, u"txtTPPhone"_s);
    txtTPFax = ui::textBox(this, u"txtTPFax"_s);

    txtShipFrom = ui::textBox(this, u"txtShipFrom"_s);
    txtShipFromAddress = ui::textBox(this, u"txtShipFromAddress"_s);
    txtShipFromCity = ui::textBox(this, u"txtShipFromCity"_s);
    cmbShipFromState = ui::pickList(this, u"cmbShipFromState"_s);
    txtShipFromZip = ui::textBox(this, u"txtShipFromZip"_s);
    btnCopyBilling = ui::button(this, u"btnCopyBilling"_s, u"Copy Billing"_s);

    fraItems = new QGroupBox(u"Order Items"_s, this);
    fraItems->setObjectName(u"fraItems"_s);
    lblItem = ui::valueLabel(fraItems, u"lblItem"_s);
    lblItem->setAlignment(Qt::AlignCenter);
    cmbItem = ui::pickList(fraItems, u"cmbItem"_s);
    cmbKit = ui::pickList(fraItems, u"cmbKit"_s, false);
    txtDescription = ui::textBox(fraItems, u"txtDescription"_s, 250);
    txtQty = ui::numberBox(fraItems, u"txtQty"_s, format::fields::Quantity);
    txtQty->setText(u"0"_s);
    txtQty->setAlignment(Qt::AlignRight);
    lblQtyAvail = ui::shownNumber(fraItems, u"lblQtyAvail"_s, false);
    txtPriceEach = ui::moneyBox(fraItems, u"txtPriceEach"_s, format::fields::PriceEach);
    lblPriceExt = ui::shownNumber(fraItems, u"lblPriceExt"_s, true);
    lblWeightExt = ui::shownNumber(fraItems, u"lblWeightExt"_s, false);
    cmbItemStatus = ui::pickList(fraItems, u"cmbItemStatus"_s);
    dtPromiseDate = ui::datePicker(fraItems, u"dtPromiseDate"_s, u"Prom. Date"_s);
    dtExpectedShipDate = ui::datePicker(fraItems, u"dtExpectedShipDate"_s, u"Exp. Ship"_s);
    btnInsert = ui::button(fraItems, u"btnInsert"_s, u"Insert"_s);
    btnRemove = ui::button(fraItems, u"btnRemove"_s, u"Remove"_s);
    btnClear = ui::button(fraItems, u"btnClear"_s, u"Clear"_s);
    vsfgItems = new grid::Grid(fraItems);
    vsfgItems->setObjectName(u"vsfgItems"_s);
    vsfgItems->setSelection(grid::Selection::Row);

    fraTotal = new QGroupBox(u"Order Total"_s, this);
    fraTotal->setObjectName(u"fraTotal"_s);
    txtTotalWeight = ui::shownNumber(fraTotal, u"txtTotalWeight"_s, false);
    lblSubTotal = ui::shownNumber(fraTotal, u"lblSubTotal"_s, true);
    txtFreight = ui::moneyBox(fraTotal, u"txtFreight"_s, format::fields::Freight);
    txtMisc = ui::moneyBox(fraTotal, u"txtMisc"_s, format::fields::Miscellaneous);
    txtDiscountPercent = ui::numberBox(fraTotal, u"txtDiscountPercent"_s, format::fields::DiscountPercent);
    txtDiscountPercent->setAlignment(Qt::AlignRight);
    txtTaxPercent = ui::numberBox(fraTotal, u"txtTaxPercent"_s, format::fields::TaxPercent);
    txtTaxPercent->setAlignment(Qt::AlignRight);
    lblTotal = ui::shownNumber(fraTotal, u"lblTotal"_s, true);

    fraPayment = new QGroupBox(u"Payment"_s, this);
    fraPayment->setObjectName(u"fraPayment"_s);
    chkDirectSale = ui::checkBox(fraPayment, u"chkDirectSale"_s, u"Direct Sale"_s);
    cmbPaymentType = ui::nameBox(fraPayment, u"cmbPaymentType"_s);
    txtCheckNumber = ui::textBox(fraPayment, u"txtCheckNumber"_s);
    txtPayment = ui::moneyBox(fraPayment, u"txtPayment"_s, format::fields::Payment);
    txtOrderBalance = ui::shownNumber(fraPayment, u"txtOrderBalance"_s, true);

    btnCloseOrder = ui::button(this, u"btnCloseOrder"_s, u"Close Order"_s);
    btnVoid = ui::button(this, u"btnVoid"_s, u"Void Order"_s);
    btnOpenOrder = ui::button(this, u"btnOpenOrder"_s, u"Open Order"_s);
    btnSaveShip = ui::button(this, u"btnSaveShip"_s, u"Save and Ship"_s);
    btnSave = ui::button(this, u"btnSave"_s, u"Save and Close"_s);
    btnExit = ui::button(this, u"btnExit"_s, u"Exit"_s);
    setCancelButton(btnExit);

    // The window's working state, never shown.
    txtItemID = ui::textBox(this, u"txtItemID"_s);
    txtVendorPartNumber = ui::textBox(this, u"txtVendorPartNumber"_s);
    txtWeightEach = ui::textBox(this, u"txtWeightEach"_s);
    txtCostEach = ui::textBox(this, u"txtCostEach"_s);
    txtCostExt = ui::textBox(this, u"txtCostExt"_s);
    txtCategory = ui::textBox(this, u"txtCategory"_s);
    txtYardsPerRoll = ui::textBox(this, u"txtYardsPerRoll"_s);
    txtShipped = ui::textBox(this, u"txtShipped"_s);
    chkPriceHistory = ui::checkBox(this, u"chkPriceHistory"_s, QString());
    cmbProductCategory = ui::nameBox(this, u"cmbProductCategory"_s);
    chkShip = ui::checkBox(this, u"chkShip"_s, QString());
    txtTotalCost = ui::textBox(this, u"txtTotalCost"_s);
    txtLocationOE = ui::textBox(this, u"txtLocationOE"_s);
    txtDownPaymentID = ui::textBox(this, u"txtDownPaymentID"_s);
    txtAddedFromPO = ui::textBox(this, u"txtAddedFromPO"_s);
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             txtItemID, txtVendorPartNumber, txtWeightEach, txtCostEach, txtCostExt, txtCategory, txtYardsPerRoll,
             txtShipped, chkPriceHistory, cmbProductCategory, chkShip, txtTotalCost, txtLocationOE,
             txtDownPaymentID, txtAddedFromPO})
        hidden->hide();
}

void frmOrderEntry::buildLayout()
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
    sg->addWidget(btnCopyBilling, 0, 2, Qt::AlignLeft);
    sg->setColumnStretch(1, 1);
    sg->setColumnStretch(3, 1);
    sg->setRowStretch(4, 1);
    tbsInfo->addTab(shipFromPage, u"Alternate Ship From Address"_s);

    // "Order Items": the line entry in two rows of captioned fields (the item
    // and what describes it, then the figures and the line commands), then
    // the grid.
    auto* describe = new QHBoxLayout;
    describe->addLayout(over(u"#"_s, lblItem), 0);
    auto* pickers = new QVBoxLayout;
    pickers->setSpacing(2);
    pickers->addWidget(new QLabel(u"Item Name / Kit Name"_s));
    pickers->addLayout(side({cmbItem, cmbKit}, {3, 2}));
    describe->addLayout(pickers, 5);
    describe->addLayout(over(u"Desc"_s, txtDescription), 4);
    describe->addLayout(over(u"Status"_s, cmbItemStatus), 2);
    describe->addLayout(over(u"Prom. Date"_s, dtPromiseDate), 0);
    describe->addLayout(over(u"Exp. Ship"_s, dtExpectedShipDate), 0);
    lblItem->setFixedWidth(36);

    auto* figures = new QHBoxLayout;
    figures->addSpacing(36 + figures->spacing());
    for (auto [caption, box] : {std::pair{u"Qty Ord."_s, static_cast<QLineEdit*>(txtQty)},
                                std::pair{u"Qty Avail"_s, lblQtyAvail},
                                std::pair{u"Price Each"_s, static_cast<QLineEdit*>(txtPriceEach)},
                                std::pair{u"Price Ext"_s, static_cast<QLineEdit*>(lblPriceExt)},
                                std::pair{u"Wgt. Ext"_s, static_cast<QLineEdit*>(lblWeightExt)}}) {
        box->setMinimumWidth(96);
        figures->addLayout(over(caption, box), 1);
    }
    figures->addStretch(2);
    auto* commands = new QVBoxLayout;
    commands->addStretch();
    commands->addLayout(side({btnInsert, btnRemove, btnClear}));
    figures->addLayout(commands);
    auto* items = new QVBoxLayout(fraItems);
    items->addLayout(describe);
    items->addLayout(figures);
    items->addWidget(vsfgItems, 1);

    // "Order Total" under the grid, the charges captioned above their boxes
    // and the order total last; "Payment" below it.
    auto* totals = new QHBoxLayout(fraTotal);
    for (auto [caption, box] : {std::pair{u"Total Weight"_s, txtTotalWeight}, std::pair{u"Subtotal"_s, lblSubTotal},
                                std::pair{u"Freight"_s, txtFreight}, std::pair{u"Miscellaneous"_s, txtMisc},
                                std::pair{u"Discount %"_s, txtDiscountPercent}, std::pair{u"Tax %"_s, txtTaxPercent},
                                std::pair{u"Order Total"_s, lblTotal}}) {
        box->setMinimumWidth(96);
        totals->addLayout(over(caption, box), 1);
    }
    QFont bold = lblTotal->font();
    bold.setBold(true);
    lblTotal->setFont(bold);

    auto* payment = new QHBoxLayout(fraPayment);
    payment->addWidget(chkDirectSale);
    payment->addSpacing(12);
    for (auto [caption, box] : {std::pair{u"Payment Type"_s, static_cast<QWidget*>(cmbPaymentType)},
                                std::pair{u"Ck/Ref Number"_s, static_cast<QWidget*>(txtCheckNumber)},
                                std::pair{u"Payment Amount"_s, static_cast<QWidget*>(txtPayment)},
                                std::pair{u"Order Balance"_s, static_cast<QWidget*>(txtOrderBalance)}}) {
        payment->addWidget(new QLabel(caption));
        payment->addWidget(box, 1);
    }

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnCloseOrder, btnVoid, btnOpenOrder})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {btnSaveShip, btnSave, btnExit})
        buttons->addWidget(b);

    auto* page = new QVBoxLayout(this);
    page->addWidget(tbsInfo, 0);
    page->addWidget(fraItems, 1);
    page->addWidget(fraTotal, 0);
    page->addWidget(fraPayment, 0);
    page->addLayout(buttons, 0);
}

void frmOrderEntry::connectHandlers()
{
    ui::on(cmbItem, &ui::ComboBox::chosen, this, &frmOrderEntry::cmbItem_Click);
    ui::on(txtQty, &QLineEdit::textChanged, this, [this] { txtQty_Change(); });
    ui::on(vsfgItems, &grid::Grid::afterRowColChange, this, &frmOrderEntry::vsfgItems_AfterRowColChange);
    ui::on(btnInsert, &QPushButton::clicked, this, &frmOrderEntry::btnInsert_Click);
    ui::on(btnRemove, &QPushButton::clicked, this, &frmOrderEntry::btnRemove_Click);
    ui::on(btnClear, &QPushButton::clicked, this, &frmOrderEntry::btnClear_Click);
    ui::on(btnCopyBilling, &QPushButton::clicked, this, &frmOrderEntry::btnCopyBilling_Click);
    ui::on(btnCloseOrder, &QPushButton::clicked, this, &frmOrderEntry::btnCloseOrder_Click);
    ui::on(btnOpenOrder, &QPushButton::clicked, this, &frmOrderEntry::btnOpenOrder_Click);
    ui::on(btnSave, &QPushButton::clicked, this, &frmOrderEntry::btnSave_Click);
    ui::on(btnSaveShip, &QPushButton::clicked, this, &frmOrderEntry::btnSaveShip_Click);
    ui::on(btnVoid, &QPushButton::clicked, this, &frmOrderEntry::btnVoid_Click);
    ui::on(chkDirectSale, &QCheckBox::toggled, this, [this] { chkDirectSale_Click(); });
    ui::on(btnExit, &QPushButton::clicked, this, &frmOrderEntry::btnExit_Click);
    ui::on(dtRequestedShipDate, &ui::DatePicker::dateChanged, this, [this] { dtRequestedShipDate_Change(); });
    ui::on(dtPromiseDate, &ui::DatePicker::dateChanged, this, [this] { dtPromiseDate_Change(); });

    using ui::FocusChecks;
    FocusChecks::onLeave(cmbCustomer, [this] { cmbCustomer_LostFocus(); });
    FocusChecks::onLeave(cmbItem, [this] { cmbItem_LostFocus(); });
    FocusChecks::onLeave(cmbKit, [this] { cmbKit_LostFocus(); });
    FocusChecks::onLeave(txtQty, [this] { txtQty_LostFocus(); });
    FocusChecks::onLeave(txtPriceEach, [this] { txtPriceEach_LostFocus(); });
    FocusChecks::onLeave(txtFreight, [this] { txtFreight_LostFocus(); });
    FocusChecks::onLeave(txtMisc, [this] { txtMisc_LostFocus(); });
    FocusChecks::onLeave(txtDiscountPercent, [this] { txtDiscountPercent_LostFocus(); });
    FocusChecks::onLeave(txtTaxPercent, [this] { txtTaxPercent_LostFocus(); });
    FocusChecks::onLeave(txtPayment, [this] { txtPayment_LostFocus(); });
    FocusChecks::onLeave(txtOrderNumber, [this] { txtOrderNumber_LostFocus(); });
    FocusChecks::selectAllOnFocus({txtBillTo,      txtBillAddress1, txtBillAddress2, txtBillCity,    txtBillZip,
                                   txtBillContact, txtBillPhone,    txtBillFax,      txtShipto,      txtShipAddress1,
                                   txtShipAddress2, txtShipCity,    txtShipZip,      txtShipContact, txtShipPhone,
                                   txtShipFax,     txtOrderNumber,  txtFOB,          txtFreight,     txtMisc,
                                   txtDiscountPercent, txtTaxPercent, txtDescription, txtQty,       txtPriceEach});
}

// ---------------------------------------------------------------------------
// Loading and closing

void frmOrderEntry::Form_Load()
{
    placeTopLeft();
    ReopenedFromVoid = false;
    setSizeTwips(15900, 11400);
    const ui::WaitCursor wait;
    BindCustomers();
    BindItems();
    BindKits();
    fillLists();
    for (QWidget* shownOnly : std::initializer_list<QWidget*>{lblQtyAvail, lblPriceExt, lblWeightExt, txtTotalWeight})
        shownOnly->setEnabled(false);
    dtOrderDate->setDate(core::Clock::today());
    txtMisc->setText(u"0"_s);
    txtFreight->setText(u"0"_s);
    lblTotal->setText(u"0"_s);
    RefreshGrid();
    dtPromiseDate->setDate(core::Clock::today());
    dtRequestedShipDate->setDate(core::Clock::today());
    dtExpectedShipDate->setDate(core::Clock::today());
    showVoidAvailable();
}

void frmOrderEntry::fillLists()
{
    db::Connection& c = AppState.db();
    ui::fill(cmbPaymentType, records::paymentTypeNames(c));
    // An empty first entry, then the order types; a new order is "REGULAR".
    ui::fill(cmbOrderType, QStringList{QString()} + records::orderTypeNames(c));
    ui::chooseOrNone(cmbOrderType, u"REGULAR"_s);
    ui::fill(cmbProductCategory, records::productCategoryNames(c));
    ui::fill(cmbFreight, {u"Prepay"_s, u"Collect"_s, u"3rd Party"_s, u"Other"_s});
    const QStringList states = records::stateNames(c);
    for (ui::ComboBox* list : {cmbShipState, cmbBillState, cmbTPBillToState, cmbShipFromState})
        ui::fill(list, states);
    ui::fill(cmbShipMethod, records::shipMethodNames(c));
    ui::fill(cmbLocationOE, records::activeLocationNames(c));
    ui::chooseOrNone(cmbLocationOE, AppState.DefaultLocationName);
    ui::fill(cmbTerms, records::termNames(c));
    ui::fill(cmbSalesType, records::salesTypeNames(c));
    ui::chooseOrNone(cmbSalesType, AppState.DefaultSalesType);
    ui::fill(cmbSalesRep, records::activeSalesReps(c));
    ui::fill(cmbItemStatus, records::itemStatusNames(c));
}

void frmOrderEntry::Form_Unload()
{
    AppState.OrderCopyPending = false;
}

// The "(Add New …)" entries are the new user's, the order shown stays.
void frmOrderEntry::Form_UserChanged()
{
    ui::offerFirstEntry(cmbCustomer, QString::fromLatin1(AddNewCustomerEntry),
                        shell::HasPermission(QString::fromLatin1(perm::CustomerEntry)));
    ui::offerFirstEntry(cmbItem, QString::fromLatin1(AddNewItemEntry),
                        shell::HasPermission(QString::fromLatin1(perm::ItemEntry)));
}

void frmOrderEntry::btnExit_Click()
{
    unload();
}

void frmOrderEntry::BindCustomers()
{
    cmbCustomer->clear();
    if (shell::HasPermission(QString::fromLatin1(perm::CustomerEntry)))
        cmbCustomer->addItem(QString::fromLatin1(AddNewCustomerEntry));
    cmbCustomer->addItems(records::activeCustomerNames(AppState.db()));
}

void frmOrderEntry::BindItems()
{
    cmbItem->clear();
    if (shell::HasPermission(QString::fromLatin1(perm::ItemEntry)))
        cmbItem->addItem(QString::fromLatin1(AddNewItemEntry));
    cmbItem->addItems(records::activeItemNames(AppState.db()));
}

void frmOrderEntry::BindKits()
{
    ui::fill(cmbKit, records::activeKitNames(AppState.db()));
}

// ---------------------------------------------------------------------------
// The line grid

void frmOrderEntry::RefreshGrid()
{
    bool stored = false;
    const int orderId = lblID->text().toInt(&stored);
    fillLineGrid(*vsfgItems, stored ? loadOrderLines(AppState.db(), orderId) : QList<OrderLine>());
}

QList<OrderLine> frmOrderEntry::lines() const
{
    return gridLines(*vsfgItems);
}

void frmOrderEntry::setLines(const QList<OrderLine>& given)
{
    QList<OrderLine> worked;
    worked.reserve(given.size());
    for (const OrderLine& l : given)
        worked.append(withExtensions(l));
    fillLineGrid(*vsfgItems, worked);
}

void frmOrderEntry::lockSalesType(const QString& type)
{
    ui::chooseOrNone(cmbSalesType, type);
    cmbSalesType->setEnabled(false);
}

void frmOrderEntry::markAddedFromPO()
{
    txtAddedFromPO->setText(u"Yes"_s);
}

void frmOrderEntry::vsfgItems_AfterRowColChange(int, int, int newRow, int)
{
    if (newRow >= vsfgItems->fixedRows() && newRow < vsfgItems->rows())
        LoadSelectedLine(newRow);
}

void frmOrderEntry::LoadSelectedLine(int row)
{
    const OrderLine l = lineColumns().read(*vsfgItems, row);
    lblItem->setText(QString::number(l.ItemNumber));
    txtItemID->setText(QString::number(l.Item));
    // An item made inactive since the line was entered is added to the list.
    // Choosing it runs the item pick, which with a line being edited only
    // empties the fields and shows the item's availability.
    cmbItem->chooseIndex(cmbItem->ensureItem(l.ItemName));
    txtVendorPartNumber->setText(l.VendorPartNumber);
    txtDescription->setText(l.ItemDescription);
    txtQty->setText(l.Quantity.toString());
    txtShipped->setText(l.Shipped.toString());
    txtPriceEach->setText(l.PriceEach.toString());
    LoadedItemPrice = l.PriceEach;
    lblPriceExt->setText(l.PriceExt.toString());
    txtWeightEach->setText(l.WeightEach.toString());
    lblWeightExt->setText(l.WeightExt.toString());
    txtCostEach->setText(l.CostEach.toString());
    txtCostExt->setText(l.CostExt.toString());
    txtCategory->setText(l.Category);
    txtYardsPerRoll->setText(figureText(l.YardsPerRoll));
    const QDate today = core::Clock::today();
    dtPromiseDate->setDate(l.PromiseDate.isValid() ? l.PromiseDate : today);
    ui::chooseOrNone(cmbItemStatus, l.ItemStatus);
    dtExpectedShipDate->setDate(l.ExpectedShipDate.isValid() ? l.ExpectedShipDate : today);
}

// ---------------------------------------------------------------------------
// Item pick and line entry

QString frmOrderEntry::salesType() const
{
    return ui::chosenText(cmbSalesType);
}

void frmOrderEntry::cmbItem_Click()
{
    txtQty->setText(u"0"_s);
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{txtPriceEach, lblPriceExt, lblWeightExt, txtWeightEach,
                                                            txtVendorPartNumber, txtCostEach, txtCategory,
                                                            txtDescription, lblQtyAvail})
        box->clear();
    if (ui::chosenText(cmbItem) == QLatin1String(AddNewItemEntry)) {
        // The editor hands the new item back (newItemSaved).
        itemEntryWindow.call(&ItemEntryWindow::openForNewItem);
        return;
    }
    if (requireSalesType(false))
        loadChosenItem();
}

bool frmOrderEntry::requireSalesType(bool sendThere)
{
    if (!salesType().isEmpty())
        return true;
    ui::Messages::ok(u"You must select a sale type before adding items."_s, u"Select Sale Type"_s);
    if (sendThere)
        ui::FocusChecks::focusBack(cmbSalesType);
    return false;
}

void frmOrderEntry::loadChosenItem()
{
    const ui::WaitCursor wait;
    ui::guarded([&] {
        loadPickedItem();
        ShowQtyAvailable();
    });
}

// A new line takes the chosen item's catalogue data, priced and costed by
// the sales type, and the customer's retained price where there is one.
void frmOrderEntry::loadPickedItem()
{
    const QString name = ui::chosenText(cmbItem);
    if (name.isEmpty() || !lblItem->text().isEmpty())
        return;
    const std::optional<PickedItem> item = pickItem(AppState.db(), name, salesType());
    if (item) {
        txtPriceEach->setText(figureText(item->price));
        txtCostEach->setText(figureText(item->cost));
        txtItemID->setText(QString::number(item->ID));
        txtWeightEach->setText(figureText(item->Weight));
        txtVendorPartNumber->setText(item->VendorPartNumber);
        txtCategory->setText(item->Category);
        if (!item->Description.isEmpty())
            txtDescription->setText(item->Description);
        txtYardsPerRoll->setText(figureText(item->YardsPerRoll));
        if (chkPriceHistory->isChecked())
            LoadCustomerItemPrice();
    } else {
        // Renamed or deleted since the list was filled: no line can be made of it.
        for (QLineEdit* box : std::initializer_list<QLineEdit*>{txtPriceEach, txtCostEach, txtItemID, txtWeightEach,
                                                                txtVendorPartNumber, txtCategory, txtYardsPerRoll})
            box->clear();
    }
    LoadedItemPrice = format::toMoney(txtPriceEach->text());
}

void frmOrderEntry::cmbItem_LostFocus()
{
    if (ui::chosenText(cmbItem) == QLatin1String(AddNewItemEntry))
        return;
    if (requireSalesType(true))
        loadChosenItem();
}

void frmOrderEntry::ShowQtyAvailable()
{
    bool known = false;
    const int itemId = txtItemID->text().toInt(&known);
    if (ui::chosenText(cmbItem).isEmpty() || !known) {
        lblQtyAvail->setText(u"0"_s);
        return;
    }
    lblQtyAvail->setText(availableQuantity(AppState.db(), itemId, ui::chosenText(cmbLocationOE)).toString());
}

void frmOrderEntry::cmbKit_LostFocus()
{
    requireSalesType(true);
}

// The extensions follow the quantity; a box that holds no number, or one its
// field refuses (refused when it is left), counts 0.
void frmOrderEntry::txtQty_Change()
{
    const Money quantity = txtQty->acceptedOrZero();
    lblPriceExt->setText(extension(quantity, txtPriceEach->acceptedOrZero()).toString());
    lblWeightExt->setText(extension(quantity, amountOrZero(txtWeightEach->text())).toString());
    txtCostExt->setText(extension(quantity, amountOrZero(txtCostEach->text())).toString());
}

void frmOrderEntry::txtQty_LostFocus()
{
    txtQty_Change();
}

void frmOrderEntry::txtPriceEach_LostFocus()
{
    lblPriceExt->setText(extension(txtQty->acceptedOrZero(), txtPriceEach->acceptedOrZero()).toString());
}

void frmOrderEntry::ResetLineEntry()
{
    lblItem->clear();
    txtItemID->clear();
    {
        // The fields are emptied below; no item pick runs for "no item".
        const QSignalBlocker quiet(cmbItem);
        cmbItem->chooseIndex(-1);
    }
    txtQty->setText(u"0"_s);
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{txtPriceEach, lblPriceExt, lblWeightExt, txtWeightEach,
                                                            txtVendorPartNumber, txtShipped, lblQtyAvail,
                                                            txtCategory, txtDescription, txtYardsPerRoll})
        box->clear();
    dtPromiseDate->setDate(dtRequestedShipDate->date());
    if (isPartnerCustomer(ui::chosenText(cmbCustomer)))
        ui::chooseOrNone(cmbItemStatus, u"CONFIRMED-IN STOCK"_s);
    dtExpectedShipDate->setDate(dtPromiseDate->date());
    // No grid line is being edited: choosing any line again loads it.
    vsfgItems->setCurrentCell(-1, -1);
}

LineEntry frmOrderEntry::lineEntry() const
{
    LineEntry e;
    e.ItemName = ui::chosenText(cmbItem);
    e.Item = txtItemID->text();
    e.VendorPartNumber = txtVendorPartNumber->text();
    e.ItemDescription = txtDescription->text();
    e.Quantity = txtQty->text();
    e.Shipped = txtShipped->text();
    e.PriceEach = txtPriceEach->text();
    e.WeightEach = txtWeightEach->text();
    e.CostEach = txtCostEach->text();
    e.Category = txtCategory->text();
    e.YardsPerRoll = txtYardsPerRoll->text();
    e.PromiseDate = dtPromiseDate->date();
    e.ItemStatus = ui::chosenText(cmbItemStatus);
    e.ExpectedShipDate = dtExpectedShipDate->date();
    return e;
}

void frmOrderEntry::LoadCustomerItemPrice()
{
    bool known = false;
    const int itemId = txtItemID->text().toInt(&known);
    if (!known)
        return;
    if (const std::optional<Money> retained =
            retainedPrice(AppState.db(), ui::chosenText(cmbCustomer), itemId, salesType()))
        txtPriceEach->setText(retained->toString());
}

void frmOrderEntry::OfferCustomerDefaultPrice()
{
    const QString customer = ui::chosenText(cmbCustomer);
    if (!chkPriceHistory->isChecked() || customer.isEmpty())
        return;
    const Money price = amountOrZero(txtPriceEach->text());
    if (LoadedItemPrice && *LoadedItemPrice == price)
        return;
    bool known = false;
    const int itemId = txtItemID->text().toInt(&known);
    if (!known)
        return;
    if (!ui::Messages::yesNo(u"The price for this item and customer has been changed. Would you like to set this "
                             "as the default price for this customer and item?"_s,
                             u"Set Price Change?"_s))
        return;
    ui::guarded([&] { keepRetainedPrice(AppState.db(), customer, itemId, salesType(), price, core::Clock::now()); });
}

void frmOrderEntry::btnInsert_Click()
{
    // A figure beyond its limit is refused with its field's message; the
    // fields keep what was typed.
    ui::guarded([this] {
        if (insertItemLine() == Inserted::Incomplete)
            insertKit();
    });
    lockSalesTypeWhileLines();
}

frmOrderEntry::Inserted frmOrderEntry::insertItemLine()
{
    if (ui::chosenText(cmbItem) == QLatin1String(AddNewItemEntry)) {
        ui::Messages::ok(u"You must select an item to add."_s, u"Invalid Item"_s);
        return Inserted::Stopped;
    }
    // A saved order that is neither new nor open is reopened first ("Open
    // Order"); until it is, its lines stay as they are.
    if (!lineChangesAllowed(lblStatus->text())) {
        ReopenOrder();
        if (!lineChangesAllowed(lblStatus->text()))
            return Inserted::Stopped;
    }

    const bool newLine = lblItem->text().isEmpty();
    if (newLine && vsfgItems->rows() - vsfgItems->fixedRows() >= format::limits::DocumentLines)
        throw format::RangeError(format::tooManyLinesText(u"An order"));
    const int number = newLine ? nextLineNumber(lines()) : lblItem->text().toInt();
    std::optional<OrderLine> line = lineFromEntry(lineEntry(), number, newLine);
    if (!line)
        return Inserted::Incomplete;
    if (line->PriceEach.isZero()
        && !ui::Messages::yesNo(u"Are you sure you want to add the item at a price of $0.00?"_s, u"Zero Price"_s))
        return Inserted::Stopped;

    if (newLine) {
        vsfgItems->addCells(lineColumns().cells(*line));
    } else {
        if (number < vsfgItems->fixedRows() || number >= vsfgItems->rows())
            return Inserted::Stopped;
        const OrderLine stored = lineColumns().read(*vsfgItems, number);
        const QString title = u"Cannot Change Item"_s;
        switch (checkLineUpdate(stored, *line)) {
        case LineUpdate::Allowed:
            break;
        case LineUpdate::Unchanged:
            ui::Messages::ok(u"Line Item data has not changed."_s, title);
            return Inserted::Stopped;
        case LineUpdate::OtherItem:
            ui::Messages::ok(u"You cannot change the item."_s, title);
            return Inserted::Stopped;
        case LineUpdate::BelowShipped:
            ui::Messages::ok(u"Quantity ordered can't be less than quantity shipped."_s, title);
            return Inserted::Stopped;
        }
        lblStatus->setText(u"Open"_s);
        lineColumns().write(*vsfgItems, number, *line);
    }
    vsfgItems->autoSizeCols();
    afterLineWritten();
    return Inserted::Done;
}

void frmOrderEntry::afterLineWritten()
{
    OfferCustomerDefaultPrice();
    ResetLineEntry();
    if (isEnabled())
        cmbItem->setFocus();
    UpdateTotals();
}

// Every active item of the chosen kit, each with the kit quantity: added to
// the grid's last line when that holds the item already, else picked and
// inserted as a line of its own. An item whose line stays incomplete (no
// price in the catalogue) or whose zero price is declined is left out.
void frmOrderEntry::insertKit()
{
    const QString kit = ui::chosenText(cmbKit);
    const std::optional<Money> quantity = kitQuantity(txtQty->text());
    if (kit.isEmpty() || !quantity) {
        ui::Messages::ok(u"You must enter Item, Quantity, and Price before saving."_s, u"Not Enough Information"_s);
        cmbItem->setFocus();
        return;
    }
    // Without a sales type no item could be loaded.
    if (!requireSalesType(true))
        return;
    QList<KitMember> members;
    if (!ui::guarded([&] { members = activeKitMembers(AppState.db(), kit); }))
        return;
    for (const KitMember& member : members) {
        const QList<OrderLine> current = lines();
        if (!current.isEmpty() && current.last().ItemName == member.ItemName) {
            const int last = vsfgItems->rows() - 1;
            lineColumns().write(*vsfgItems, last, withKitQuantityAdded(current.last(), *quantity));
            vsfgItems->autoSizeCols();
            continue;
        }
        cmbItem->chooseIndex(cmbItem->ensureItem(member.ItemName));
        txtQty->setText(quantity->toString());
        insertItemLine(); // an incomplete line is no kit again: the item is left out
    }
    cmbKit->chooseIndex(-1);
    UpdateTotals();
}

void frmOrderEntry::lockSalesTypeWhileLines()
{
    if (vsfgItems->rows() > vsfgItems->fixedRows())
        cmbSalesType->setEnabled(false);
}

// ---------------------------------------------------------------------------
// Totals, charges and focus

void frmOrderEntry::UpdateTotals()
{
    // A charge its field refuses counts 0 until it is corrected: the save refuses it.
    const OrderTotals t = orderTotals(lines(), OrderCharges{.freight = txtFreight->acceptedOrZero(),
                                                            .miscellaneous = txtMisc->acceptedOrZero(),
                                                            .discountPercent = txtDiscountPercent->acceptedOrZero(),
                                                            .taxPercent = txtTaxPercent->acceptedOrZero()});
    txtTotalWeight->setText(t.totalWeight.toString());
    lblSubTotal->setText(t.subtotal.toString());
    txtTotalCost->setText(t.totalCost.toString());
    lblTotal->setText(t.total.toString());
}

void frmOrderEntry::chargeCheck(QLineEdit* box, const QString& title, const QString& replacement)
{
    if (format::isNumeric(box->text())) {
        UpdateTotals();
        return;
    }
    ui::Messages::ok(u"You must enter a numeric value."_s, title);
    box->setText(replacement);
    ui::FocusChecks::focusBack(box);
}

void frmOrderEntry::txtFreight_LostFocus() { chargeCheck(txtFreight, u"Invalid Freight"_s, u"0.00"_s); }
void frmOrderEntry::txtMisc_LostFocus() { chargeCheck(txtMisc, u"Invalid Miscellaneous"_s, u"0.00"_s); }
void frmOrderEntry::txtDiscountPercent_LostFocus()
{
    chargeCheck(txtDiscountPercent, u"Invalid Discount Percent"_s, u"0"_s);
}
void frmOrderEntry::txtTaxPercent_LostFocus() { chargeCheck(txtTaxPercent, u"Invalid Tax Percent"_s, u"0.00"_s); }

void frmOrderEntry::txtPayment_LostFocus()
{
    const QString typed = txtPayment->text();
    if (!typed.isEmpty() && !format::isNumeric(typed)) {
        ui::Messages::ok(u"Payment amount must be numeric."_s, u"Invalid Entry"_s);
        ui::FocusChecks::focusBack(txtPayment);
        return;
    }
    // The total as last shown: the payment check does not recompute it.
    const std::optional<Money> balance = balanceAfterPayment(amountOrZero(lblTotal->text()), amountOrZero(typed));
    if (!balance) {
        ui::Messages::ok(u"Payment amount cannot be greater than Order Total."_s, u"Invalid Entry"_s);
        ui::FocusChecks::focusBack(txtPayment);
        return;
    }
    txtOrderBalance->setText(balance->toString());
}

void frmOrderEntry::txtOrderNumber_LostFocus()
{
    if (txtOrderNumber->isEnabled())
        WarnDuplicateOrderNumber();
}

void frmOrderEntry::WarnDuplicateOrderNumber()
{
    bool stored = false;
    const int own = lblID->text().toInt(&stored);
    bool used = false;
    if (!ui::guarded([&] {
            used = orderNumberInUse(AppState.db(), txtOrderNumber->text(), stored ? std::optional<int>(own) : std::nullopt);
        }))
        return;
    if (used)
        ui::Messages::ok(u"A previous order with this order number exists."_s, u"Order Number Exists"_s);
}

void frmOrderEntry::dtRequestedShipDate_Change()
{
    dtPromiseDate->setDate(dtRequestedShipDate->date());
}

void frmOrderEntry::dtPromiseDate_Change()
{
    dtExpectedShipDate->setDate(dtPromiseDate->date());
}

// ---------------------------------------------------------------------------
// The customer

namespace {

// The warning colours of the account boxes; normal is the colour the
// balance box shows.
void showFlag(QLineEdit* box, AccountFlag flag, const QColor& normal)
{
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

void frmOrderEntry::cmbCustomer_LostFocus()
{
    const QString name = ui::chosenText(cmbCustomer);
    // Tabbing through the box keeps the header of the customer it holds: a
    // stored order keeps its memos, dates, ship-from and down payment. Any
    // other customer (the one chosen again after "(Add New Customer)" too)
    // fills it afresh.
    const bool otherCustomer = name != m_headerCustomer;
    if (otherCustomer) {
        ResetOrderHeader();
        // Reset: the header shows no customer's values until they are filled.
        m_headerCustomer.clear();
        if (txtAddedFromPO->text() == u"Yes"_s) {
            lockSalesType(u"Container"_s);
            UpdateTotals();
        }
        if (name == QLatin1String(AddNewCustomerEntry)) {
            UpdateTotals();
            // The editor hands the new customer back (newCustomerSaved).
            customerEntryWindow.call(&CustomerEntryWindow::openForNewCustomer);
            return;
        }
    }
    std::optional<OrderCustomer> customer;
    AccountPosition position;
    if (!ui::guarded([&] {
            customer = loadOrderCustomer(AppState.db(), name);
            position = accountPosition(AppState.db(), name, core::Clock::today());
        }))
        return;
    if (customer) {
        if (otherCustomer)
            fillFromCustomer(*customer);
        showCreditLimit(customer->CreditLimit);
    }
    // A name without a row has no limit: its box keeps what it shows.
    showAccountPosition(position, customer ? customer->CreditLimit.value_or(Money()) : Money());
    if (otherCustomer) {
        m_headerCustomer = name;
        if (isPartnerCustomer(name)) {
            ui::chooseOrNone(cmbOrderType, QString::fromLatin1(PartnerOrderType));
            ui::chooseOrNone(cmbItemStatus, QString::fromLatin1(PartnerLineStatus));
        }
        // The totals never show the reset's "0".
        UpdateTotals();
    }
    // Asked at every leave, also of the customer the header shows already
    // (chosen again after a "No", or a stored order's).
    if (!name.isEmpty())
        askPastDue(this, name, &frmOrderEntry::ContinueWithOrder);
}

void frmOrderEntry::fillFromCustomer(const OrderCustomer& c)
{
    if (c.OceanFreightRate)
        txtFreightRate->setText(c.OceanFreightRate->toString());
    chkPriceHistory->setChecked(c.RetainItemPrice);
    txtShipto->setText(c.ShipTo);
    txtShipAddress1->setText(c.ShipAddress1);
    txtShipAddress2->setText(c.ShipAddress2);
    txtShipCity->setText(c.ShipCity);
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
    txtDiscountPercent->setText(figureText(c.Discounts));
    txtTaxPercent->setText(figureText(c.TaxRate));
    ui::chooseOrNone(cmbTerms, c.Terms);
    txtAcctNo->setText(c.FreightAcct);
    txtMemo->setPlainText(c.Memo);
    txtMemo2->setPlainText(c.Memo2);
    // A rep who is not listed (inactive since) is added once; a rep naming
    // no user leaves the rep unchosen.
    if (c.SalesRep) {
        int rep = cmbSalesRep->indexOfKey(*c.SalesRep);
        if (rep < 0 && !c.SalesRepName.isEmpty()) {
            cmbSalesRep->addItem(c.SalesRepName, *c.SalesRep);
            rep = cmbSalesRep->count() - 1;
        }
        if (rep >= 0)
            cmbSalesRep->chooseIndex(rep);
    }
}

void frmOrderEntry::showCreditLimit(const std::optional<Money>& limit)
{
    txtCreditLimit->setText(format::number(limit.value_or(Money()), u"$0,00#.##"));
}

void frmOrderEntry::showAccountPosition(const AccountPosition& position, const Money& creditLimit)
{
    const QColor normal = txtCustomerBalance->palette().color(QPalette::Base);
    showFlag(txtCustomerBalance2, olderBalanceFlag(position.older), normal);
    txtCustomerBalance->setText(position.recent.toString());
    txtCustomerBalance2->setText(position.older.toString());
    txtAverageDays->setText(position.averageDays);
    showFlag(txtCreditLimit, creditLimitFlag(creditLimit, position.recent + position.older), normal);
}

void frmOrderEntry::ContinueWithOrder(bool ok)
{
    if (!ok)
        cmbCustomer->chooseIndex(-1);
}

// ---------------------------------------------------------------------------
// Requisitions

bool frmOrderEntry::LoadRequisition(int reqId)
{
    std::optional<Requisition> req;
    if (!ui::guarded([&] { req = loadRequisition(AppState.db(), reqId); }) || !req)
        return false;
    const ui::WaitCursor wait;
    // A requisition always becomes a new order: nothing of an order shown
    // before reaches it.
    resetToNewOrder();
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
    choose(cmbCustomer, req->Customer, u"Customer"_s);
    m_headerCustomer = ui::chosenText(cmbCustomer);
    txtOrderNumber->setText(req->OrderNumber);
    choose(cmbSalesType, req->SalesType, u"Sales Type"_s);
    txtReqDeliveryDate->setText(req->ReqDelDate.isValid() ? format::shortDate(req->ReqDelDate) : QString());
    choose(cmbTerms, req->Terms, u"Terms"_s);
    txtShipto->setText(req->ShipTo);
    txtShipAddress1->setText(req->ShipToAddress1);
    txtShipAddress2->setText(req->ShipToAddress2);
    txtShipCity->setText(req->ShipToCity);
    choose(cmbShipState, req->ShipToState, u"Ship To State"_s);
    txtShipZip->setText(req->ShipToZip);
    txtShipContact->setText(req->ShipToContact);
    txtShipPhone->setText(req->ShipToPhone);
    txtShipFax->setText(req->ShipToFax);
    txtBillTo->setText(req->BillTo);
    txtBillAddress1->setText(req->BillToAddress1);
    txtBillAddress2->setText(req->BillToAddress2);
    txtBillCity->setText(req->BillToCity);
    choose(cmbBillState, req->BillToState, u"Bill To State"_s);
    txtBillZip->setText(req->BillToZip);
    txtBillContact->setText(req->BillToContact);
    txtBillPhone->setText(req->BillToPhone);
    txtBillFax->setText(req->BillToFax);
    txtMemo->setPlainText(req->Memo);
    if (req->SalesRep && !cmbSalesRep->chooseKey(*req->SalesRep))
        leftOut << u"Sales Rep: %1"_s.arg(req->SalesRepName.isEmpty() ? QString::number(*req->SalesRep)
                                                                      : req->SalesRepName);

    // Each line as the user would enter it: the item picked, the
    // requisition's price and quantity typed, "Insert".
    const bool priced = !salesType().isEmpty();
    for (const RequisitionLine& line : req->lines) {
        const bool offered = line.ItemName != QLatin1String(AddNewItemEntry)
                             && cmbItem->findText(line.ItemName, Qt::MatchFixedString) >= 0;
        if (!priced || !offered) {
            leftOut << u"Item: %1"_s.arg(line.ItemName);
            continue;
        }
        cmbItem->choose(line.ItemName);
        txtPriceEach->setText(figureText(line.PriceEach));
        txtQty->setText(figureText(line.Quantity));
        btnInsert_Click();
    }
    UpdateTotals();
    if (!leftOut.isEmpty())
        ui::Messages::ok(u"These values of the requisition are not offered here and were left out of the "
                         "order:\n\n"_s + leftOut.join(u'\n'),
                         u"Convert Requisition"_s);
    return !lines().isEmpty();
}

// ---------------------------------------------------------------------------
// Opening an order

void frmOrderEntry::OpenOrder(int orderId)
{
    const ui::WaitCursor wait;
    std::optional<StoredOrder> stored;
    if (!ui::guarded([&] { stored = loadOrder(AppState.db(), orderId); }) || !stored)
        return;
    // Nothing of what the window showed before reaches the next save.
    resetToNewOrder();
    m_loadedVersion = stored->Version;
    m_headerCustomer = stored->fields.Customer;
    showStoredOrder(*stored);
    showDownPayment(stored->ID);
    showVoidAvailable();
    RefreshGrid();
    if (AppState.OrderCopyPending)
        copySteps();
    else
        openingSteps(stored->fields.Status);
}

void frmOrderEntry::resetToNewOrder()
{
    setControlsEnabled(true, {u"fra"_s});
    for (QWidget* shownOnly : std::initializer_list<QWidget*>{lblQtyAvail, lblPriceExt, lblWeightExt, txtTotalWeight})
        shownOnly->setEnabled(false);
    // The lists as the window's load fills them: entries a shown order
    // added (an inactive customer, a deleted location, a former rep) go.
    BindCustomers();
    fillLists();
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        const QString name = box->objectName();
        if (name.startsWith(u"txt"_s) || name.startsWith(u"lbl"_s))
            box->clear();
    }
    for (QPlainTextEdit* memo : {txtMemo, txtInvoiceMemo, txtMemo2})
        memo->clear();
    for (QCheckBox* box : {chkDirectSale, chkPriceHistory, chkShip})
        box->setChecked(false);
    for (QLabel* label : {lblID, lblStatus, lblItem})
        label->clear();
    for (ui::ComboBox* list : {cmbCustomer, cmbKit}) {
        const QSignalBlocker quiet(list);
        list->chooseIndex(-1);
    }
    ui::setQuietly(cmbPaymentType, QString());
    ui::setQuietly(cmbProductCategory, QString());
    const QDate today = core::Clock::today();
    dtOrderDate->setDate(today);
    dtRequestedShipDate->setDate(today);
    txtMisc->setText(u"0"_s);
    txtFreight->setText(u"0"_s);
    lblTotal->setText(u"0"_s);
    vsfgCopy.clear();
    vsfgDeleteItems.clear();
    ReopenedFromVoid = false;
    m_loadedVersion = 0;
    m_headerCustomer.clear();
    RefreshGrid();
    ResetLineEntry();
    btnSaveShip->setEnabled(true);
    showVoidAvailable();
}

void frmOrderEntry::showStoredOrder(const StoredOrder& order)
{
    const OrderFields& f = order.fields;
    // A rep who is no longer listed (inactive, or no longer a sales rep) is
    // added, so that the save stores the same rep again.
    if (f.SalesRep && !order.UserName.isEmpty()) {
        if (cmbSalesRep->indexOfKey(*f.SalesRep) < 0)
            cmbSalesRep->addItem(order.UserName, *f.SalesRep);
        cmbSalesRep->chooseKey(*f.SalesRep);
    }
    chkPriceHistory->setChecked(order.RetainItemPrice);
    if (f.DirectSale)
        chkDirectSale->setEnabled(false);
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
    show(cmbCustomer, f.Customer);
    keep(txtOrderNumber, f.OrderNumber);
    show(cmbTerms, f.Terms);
    show(cmbSalesType, f.SalesType);
    keep(txtFOB, f.FOB);
    if (f.OrderType.isEmpty())
        cmbOrderType->chooseIndex(cmbOrderType->count() > 0 ? 0 : -1);
    else
        ui::showInList(cmbOrderType, f.OrderType);
    show(cmbLocationOE, f.Location);
    keep(txtLocationOE, f.Location);
    if (f.OrderDate.isValid())
        dtOrderDate->setDate(f.OrderDate);
    show(cmbShipMethod, f.ShipMethod);
    if (f.RequestedShipDate.isValid())
        dtRequestedShipDate->setDate(f.RequestedShipDate);
    keep(txtReqDeliveryDate, f.RequestedDeliveryDate);
    keep(txtShipDate, f.ShipDate);
    keep(txtETA, f.ETA);
    lblStatus->setText(f.Status.isEmpty() ? u"Open"_s : f.Status);
    txtMemo->setPlainText(f.Memo);
    txtMemo2->setPlainText(f.Memo2);
    txtInvoiceMemo->setPlainText(f.InvoiceMemo);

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

    txtFreight->setText(figureText(f.Freight));
    txtMisc->setText(figureText(f.Miscellaneous));
    txtDiscountPercent->setText(figureText(f.DiscountPercent));
    txtTaxPercent->setText(figureText(f.TaxPercent));
    ui::setQuietly(cmbProductCategory, f.ProductCategory);

    // The ship-from address is one block: without its name none of it shows.
    const bool shipFrom = !f.ShipFrom.isEmpty();
    txtShipFrom->setText(f.ShipFrom);
    txtShipFromAddress->setText(shipFrom ? f.ShipFromAddress : QString());
    txtShipFromCity->setText(shipFrom ? f.ShipFromCity : QString());
    showOrNone(cmbShipFromState, shipFrom ? f.ShipFromState : QString());
    txtShipFromZip->setText(shipFrom ? f.ShipFromZip : QString());
}

void frmOrderEntry::showDownPayment(int orderId)
{
    std::optional<DownPayment> payment;
    if (!ui::guarded([&] { payment = loadDownPayment(AppState.db(), orderId); }) || !payment)
        return;
    txtDownPaymentID->setText(payment->ID ? QString::number(*payment->ID) : QString());
    txtPayment->setText(figureText(payment->Amount));
    ui::setQuietly(cmbPaymentType, payment->PaymentMethod);
    txtCheckNumber->setText(payment->CheckNo);
}

// A copy is a new order: nothing of it is stored or reserved yet, so it
// takes neither the source's down payment nor its location as loaded.
void frmOrderEntry::copySteps()
{
    lblID->clear();
    m_loadedVersion = 0;
    dtOrderDate->setDate(core::Clock::today());
    lblStatus->setText(u"Open"_s);
    QList<OrderLine> copied = lines();
    for (OrderLine& l : copied)
        l.Shipped = Money();
    fillLineGrid(*vsfgItems, copied);
    txtLocationOE->clear();
    for (QLineEdit* box : {static_cast<QLineEdit*>(txtPayment), txtCheckNumber, txtDownPaymentID})
        box->clear();
    ui::setQuietly(cmbPaymentType, QString());
    UpdateTotals();
    lockSalesTypeWhileLines();
    showVoidAvailable();
}

void frmOrderEntry::openingSteps(const QString& status)
{
    if (status == u"Closed"_s) {
        // Shown only: the tabs and lines can be paged through, the order
        // reopened or the window left.
        setControlsEnabled(false, {u"Label"_s, u"Frame"_s, u"fra"_s});
        for (QWidget* w : std::initializer_list<QWidget*>{btnOpenOrder, btnExit, vsfgItems, tbsInfo})
            w->setEnabled(true);
    }
    if (shipmentsLockHeader(lines()))
        lockHeaderForShipments(false);
    SnapshotSavedLines();
    UpdateTotals();
    lockSalesTypeWhileLines();
}

void frmOrderEntry::lockHeaderForShipments(bool orderNumberToo)
{
    for (QWidget* w : std::initializer_list<QWidget*>{cmbCustomer, cmbTerms, cmbSalesType, dtOrderDate, txtShipDate,
                                                      cmbShipMethod, dtRequestedShipDate, txtETA})
        w->setEnabled(false);
    // A stored text that is no date stays open to correction: the save
    // refuses it until then.
    for (ui::DatePicker* box : {txtShipDate, txtETA}) {
        if (!box->holdsDate() && btnSave->isEnabled())
            box->setEnabled(true);
    }
    if (orderNumberToo)
        txtOrderNumber->setEnabled(false);
}

void frmOrderEntry::SnapshotSavedLines()
{
    vsfgDeleteItems.clear();
    vsfgCopy.clear();
    bool stored = false;
    const int orderId = lblID->text().toInt(&stored);
    if (stored)
        vsfgCopy = loadOrderLines(AppState.db(), orderId);
}

void openOrderWindow(int orderId)
{
    ui::Workspace::open<frmOrderEntry>().first->OpenOrder(orderId);
}

void openOrderEntry()
{
    ui::Workspace::open<frmOrderEntry>();
}

bool loadRequisitionInOrderWindow(int reqId)
{
    return ui::Workspace::open<frmOrderEntry>().first->LoadRequisition(reqId);
}

// ---------------------------------------------------------------------------
// Saving

OrderDocument frmOrderEntry::orderDocument() const
{
    OrderDocument d;
    bool stored = false;
    const int orderId = lblID->text().toInt(&stored);
    if (stored)
        d.orderId = orderId;
    d.loadedVersion = m_loadedVersion;
    OrderFields& f = d.fields;
    f.Status = lblStatus->text();
    f.Customer = ui::chosenText(cmbCustomer);
    f.Location = ui::chosenText(cmbLocationOE);
    f.FOB = txtFOB->text();
    f.OrderNumber = txtOrderNumber->text();
    f.Terms = ui::chosenText(cmbTerms);
    f.SalesType = salesType();
    const QVariant rep = cmbSalesRep->chosenKey();
    if (rep.isValid() && !rep.isNull())
        f.SalesRep = rep.toInt();
    f.OrderDate = dtOrderDate->date();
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
    // Read by their fields: a figure a field does not take is refused here,
    // never stored as 0.
    f.Freight = txtFreight->value();
    f.Miscellaneous = txtMisc->value();
    f.DiscountPercent = txtDiscountPercent->value();
    f.TaxPercent = txtTaxPercent->value();
    f.Memo = txtMemo->toPlainText();
    f.Memo2 = txtMemo2->toPlainText();
    f.InvoiceMemo = txtInvoiceMemo->toPlainText();
    f.ProductCategory = cmbProductCategory->currentText();
    f.DirectSale = chkDirectSale->isChecked();
    f.ShipFrom = txtShipFrom->text();
    f.ShipFromAddress = txtShipFromAddress->text();
    f.ShipFromCity = txtShipFromCity->text();
    f.ShipFromState = ui::chosenText(cmbShipFromState);
    f.ShipFromZip = txtShipFromZip->text();

    d.lines = lines();
    d.savedLines = vsfgCopy;
    d.removedLines = vsfgDeleteItems;
    d.loadedLocation = txtLocationOE->text();
    d.reopenedFromVoid = ReopenedFromVoid;
    bool paymentStored = false;
    const int paymentId = txtDownPaymentID->text().toInt(&paymentStored);
    if (paymentStored)
        d.downPayment.ID = paymentId;
    d.downPayment.Amount = txtPayment->value();
    d.downPayment.PaymentMethod = cmbPaymentType->currentText();
    d.downPayment.CheckNo = txtCheckNumber->text();
    return d;
}

void frmOrderEntry::btnSave_Click()
{
    SaveOrder();
}

void frmOrderEntry::SaveOrder()
{
    if (!shell::HasPermission(QString::fromLatin1(perm::OrderEntry))) {
        ui::Messages::exclamation(u"You do not have permission to save this record."_s, u"Invalid Permission"_s);
        return;
    }
    // A figure its field does not take is refused as it is read.
    std::optional<OrderDocument> read;
    if (!ui::guarded([&] { read = orderDocument(); }))
        return;
    const OrderDocument& doc = *read;
    switch (checkOrder(doc)) {
    case OrderCheck::Ok:
        break;
    case OrderCheck::Required:
        ui::Messages::ok(u"Customer, Freight Terms, Ship From, Line Items, and Freight are required"_s,
                         u"Required Fields"_s);
        return;
    case OrderCheck::DirectSaleRequired:
        ui::Messages::ok(u"Payment amount, payment type, and location are required for Direct Sales."_s,
                         u"Required Fields"_s);
        return;
    case OrderCheck::NotADate:
        ui::Messages::ok(format::notADateText(fieldNotADate(doc.fields).value_or(QString())), format::notADateTitle());
        return;
    }

    std::optional<SavedOrder> saved;
    if (!writeOrder(u"Saving the order"_s, [&] {
            saved = saveOrder(AppState.db(), doc, {AppState.CurrentUserName, core::Clock::today()},
                              core::Clock::now());
        }))
        return;
    lblID->setText(QString::number(saved->orderId));
    // The documents and the windows that follow read the order as it was
    // just stored; what did not print is said with the save.
    const ui::PrintWatch printing(ui::PrintWatch::Boxes::Held);
    if (saved->directSaleInvoice)
        orderReports.call(&OrderReports::PrintInvoice, *saved->directSaleInvoice, false, AppState.InvoicePrintQty);
    if (chkShip->isChecked())
        shipmentEntryWindow.call(&ShipmentEntryWindow::shipSavedOrder, saved->orderId);
    ui::Workspace::showStatus(u"Order %1 saved"_s.arg(saved->orderId)
                              + printing.notPrinted(shell::menuPath(u"Invoice"_s)));
    unload();
}

// ---------------------------------------------------------------------------
// Removing lines, closing, reopening

void frmOrderEntry::btnRemove_Click()
{
    const int row = vsfgItems->row();
    if (!lblItem->text().isEmpty() && row >= vsfgItems->fixedRows() && row < vsfgItems->rows())
        removeLine(row);
    if (vsfgItems->rows() <= vsfgItems->fixedRows())
        cmbSalesType->setEnabled(true);
}

void frmOrderEntry::removeLine(int row)
{
    bool stored = false;
    const int orderId = lblID->text().toInt(&stored);
    if (stored) {
        bool shipped = false;
        if (!ui::guarded([&] { shipped = orderHasShipments(AppState.db(), orderId); }))
            return;
        if (shipped) {
            ui::Messages::ok(u"One or more Shipments exists for this Order. The line item cannot be deleted."_s,
                             u"Cannot Delete Line Item"_s);
            return;
        }
    }
    if (!ui::Messages::yesNo(u"Are you sure you want to delete line item %1?"_s.arg(lblItem->text()),
                             u"Delete Confirmation"_s))
        return;
    const int index = row - vsfgItems->fixedRows();
    // The stored lines are the first ones, each paired with its snapshot row:
    // a stored line removed goes to the removed lines as it was stored (what
    // is reserved for it), a line added since leaves both lists alone.
    if (index < vsfgCopy.size())
        vsfgDeleteItems.append(vsfgCopy.takeAt(index));
    QList<OrderLine> kept = lines();
    kept.removeAt(index);
    for (qsizetype i = index; i < kept.size(); ++i)
        kept[i].ItemNumber = int(i) + 1;
    fillLineGrid(*vsfgItems, kept);
    ResetLineEntry();
    if (isEnabled())
        cmbItem->setFocus();
    UpdateTotals();
}

void frmOrderEntry::btnCloseOrder_Click()
{
    if (!ui::Messages::yesNo(u"Are you sure you want to close this order?"_s, u"Close Confirmation"_s))
        return;
    QList<OrderLine> closed = lines();
    for (OrderLine& l : closed) {
        l.Quantity = l.Shipped;
        l = withExtensions(l);
    }
    fillLineGrid(*vsfgItems, closed);
    UpdateTotals();
}

void frmOrderEntry::btnOpenOrder_Click()
{
    ReopenOrder();
}

void frmOrderEntry::ReopenOrder()
{
    if (!ui::Messages::yesNo(u"Are you sure you want to open this order?"_s, u"Open Order Confirmations"_s))
        return;
    // Once a void order is reopened in the window its save reserves its
    // stock again, also when "Open Order" is pressed once more.
    if (lblStatus->text() == u"Void"_s)
        ReopenedFromVoid = true;
    lblStatus->setText(u"Open"_s);
    setControlsEnabled(true, {u"fra"_s});
    lockSalesTypeWhileLines();
    for (QWidget* w : std::initializer_list<QWidget*>{chkDirectSale, lblPriceExt, lblWeightExt, txtTotalWeight,
                                                      lblSubTotal, lblTotal})
        w->setEnabled(false);
    if (shipmentsLockHeader(lines()))
        lockHeaderForShipments(true);
    showVoidAvailable();
}

// ---------------------------------------------------------------------------
// Void, Save and Ship, Direct Sale

void frmOrderEntry::showVoidAvailable()
{
    btnVoid->setEnabled(!lblID->text().isEmpty());
}

void frmOrderEntry::btnVoid_Click()
{
    bool stored = false;
    const int orderId = lblID->text().toInt(&stored);
    if (!stored)
        return;
    const QString title = u"Cannot Void Order"_s;
    const QString shippedText = u"One of more items have been shipped. This Order cannot be voided."_s;
    const QString voidText = u"This Order has already been voided."_s;
    for (const OrderLine& l : lines()) {
        if (!l.Shipped.isZero()) {
            ui::Messages::ok(shippedText, title);
            return;
        }
    }
    if (lblStatus->text() == QLatin1String(StatusVoid)) {
        ui::Messages::ok(voidText, title);
        return;
    }
    if (!ui::Messages::yesNo(u"Are you sure you want ot void this Order?"_s, u"Void Order Confirmation"_s))
        return;
    // The stored order decides: what another workstation shipped or voided
    // meanwhile is seen.
    VoidResult result = VoidResult::Voided;
    if (!writeOrder(u"Voiding the order"_s, [&] {
            result = voidOrder(AppState.db(), orderId, m_loadedVersion,
                               {AppState.CurrentUserName, core::Clock::today()});
        }))
        return;
    switch (result) {
    case VoidResult::Voided:
        unload();
        break;
    case VoidResult::AlreadyVoid:
        ui::Messages::ok(voidText, title);
        break;
    case VoidResult::Shipped:
        ui::Messages::ok(shippedText, title);
        break;
    }
}

void frmOrderEntry::btnSaveShip_Click()
{
    if (chkDirectSale->isChecked()) {
        ui::Messages::ok(u"You cannot Save and Ship for a Direct Sale."_s, u"Invalid Selection"_s);
        return;
    }
    const QString status = lblStatus->text();
    if (!orderShippable(status)) {
        ui::Messages::ok(cannotShipText(status), cannotShipTitle());
        return;
    }
    chkShip->setChecked(true);
    SaveOrder();
}

void frmOrderEntry::chkDirectSale_Click()
{
    const QString status = lblStatus->text();
    if (!status.isEmpty() && status != u"Open"_s) {
        // Unticking it (this refusal, or a reset) needs no refusal.
        if (chkDirectSale->isChecked()) {
            chkDirectSale->setChecked(false);
            ui::Messages::ok(u"You cannot select Direct Sale if this Order already has a shipment."_s,
                             u"Invalid Selection"_s);
        }
        return;
    }
    btnSaveShip->setEnabled(!chkDirectSale->isChecked());
}

bool frmOrderEntry::writeOrder(const QString& what, const std::function<void()>& work)
{
    std::optional<db::Error> failure;
    std::optional<format::RangeError> outOfRange;
    bool changed = false;
    {
        const ui::WaitCursor wait(what);
        try {
            work();
        } catch (const db::RecordChanged&) {
            changed = true;
        } catch (const db::Error& e) {
            failure = e;
        } catch (const format::RangeError& e) {
            outOfRange = e;
        }
    }
    if (changed) {
        ui::Messages::exclamation(orderChangedText(), orderChangedTitle());
        return false;
    }
    if (failure) {
        ui::showDatabaseError(*failure);
        return false;
    }
    if (outOfRange) {
        ui::showRangeError(*outOfRange);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Header reset, line entry clear, copy billing

void frmOrderEntry::ResetOrderHeader()
{
    chkShip->setChecked(false);
    txtFOB->clear();
    txtOrderNumber->clear();
    cmbTerms->chooseIndex(-1);
    cmbSalesRep->chooseIndex(-1);
    dtOrderDate->setDate(core::Clock::today());
    cmbShipMethod->chooseIndex(-1);
    dtRequestedShipDate->setDate(core::Clock::today());
    for (QLineEdit* box : {txtReqDeliveryDate, txtShipDate, txtETA})
        box->clear();
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{txtTotalWeight, lblSubTotal, txtDiscountPercent, txtMisc,
                                                            txtTaxPercent, lblTotal})
        box->setText(u"0"_s);
    ui::chooseOrNone(cmbOrderType, u"REGULAR"_s);
    txtOrderBalance->setText(u"0"_s);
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
    chkDirectSale->setChecked(false);
    txtPayment->clear();
    ui::setQuietly(cmbPaymentType, QString());
    txtCheckNumber->clear();
    for (QLineEdit* box : {txtDescription, txtTotalCost, txtCostExt, txtCostEach, txtYardsPerRoll})
        box->clear();
    ui::setQuietly(cmbProductCategory, QString());
    txtDownPaymentID->clear();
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

void frmOrderEntry::btnClear_Click()
{
    lblItem->clear();
    txtQty->setText(u"0"_s);
    txtPriceEach->clear();
    lblPriceExt->clear();
    lblQtyAvail->clear();
    {
        // No item pick runs for "no item".
        const QSignalBlocker quiet(cmbItem);
        cmbItem->chooseIndex(-1);
    }
    txtDescription->clear();
    cmbKit->chooseIndex(-1);
    dtPromiseDate->setDate(core::Clock::today());
    dtExpectedShipDate->setDate(core::Clock::today());
    cmbItemStatus->chooseIndex(-1);
    // No grid line is being edited: choosing it again loads it.
    vsfgItems->setCurrentCell(-1, -1);
}

void frmOrderEntry::btnCopyBilling_Click()
{
    txtShipFrom->setText(txtBillTo->text());
    txtShipFromAddress->setText(txtBillAddress1->text());
    txtShipFromCity->setText(txtBillCity->text());
    const QString state = ui::chosenText(cmbBillState);
    if (!state.isEmpty())
        cmbShipFromState->choose(state);
    txtShipFromZip->setText(txtBillZip->text());
}

// ---------------------------------------------------------------------------
// Hand-backs

void newItemSaved(const QString& itemName)
{
    frmOrderEntry* f = ui::Workspace::find<frmOrderEntry>();
    if (!f)
        return;
    f->BindItems();
    if (!ui::chosenText(f->cmbSalesType).isEmpty())
        f->cmbItem->choose(itemName);
}

void newCustomerSaved(const QString& customerName)
{
    frmOrderEntry* f = ui::Workspace::open<frmOrderEntry>().first;
    f->BindCustomers();
    f->cmbCustomer->choose(customerName);
}

void openContainerOrder(const QList<OrderLine>& lines)
{
    frmOrderEntry* f = ui::Workspace::open<frmOrderEntry>().first;
    f->moveTwips(300, 300);
    f->lockSalesType(u"Container"_s);
    f->markAddedFromPO();
    f->setLines(lines);
    f->UpdateTotals();
}

} // namespace orders
