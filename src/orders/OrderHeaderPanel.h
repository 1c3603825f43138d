#pragma once

#include "orders/rules/OrderCustomer.h"
#include "orders/rules/OrderRecord.h"

#include <QStringList>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace db {
class Connection;
}
namespace ui {
class ComboBox;
class DatePicker;
class NumberBox;
} // namespace ui

namespace orders {

struct Requisition;

// The order window's header: the order's own fields on six tabs (tbsInfo),
// with the customer's account position beside them. It shows a customer's
// defaults, a stored order and a requisition, reads what it shows into the
// order's fields, and puts itself back to a new order's values; the order
// window (frmOrderEntry) decides when.
class OrderHeaderPanel {
public:
    // The controls, made under `form` and laid out on their tabs.
    explicit OrderHeaderPanel(QWidget* form);

    // The customer list afresh, "(Add New Customer)" first for users who may
    // create one.
    void BindCustomers();
    // The header's other lists afresh: the user's default location and sales
    // type chosen, the order type "REGULAR", nothing else.
    void fillHeaderLists(db::Connection& c);

    QString salesType() const;
    // Chooses the sales type and disables the list, so that it cannot change
    // (a container order: "Container").
    void lockSalesType(const QString& salesType);
    // The stored order lblID shows; none while the order is new.
    std::optional<int> shownOrderId() const;

    // The header's share of ResetOrderHeader: its boxes and lists back to a
    // new order's values. The customer, sales type and location, the account
    // position, the order's ID and status stay.
    void resetHeader();
    // The customer's defaults: addresses, terms, rep, freight account and
    // rate, memos, whether prices are retained.
    void showCustomer(const OrderCustomer& customer);
    void showCreditLimit(const std::optional<Money>& limit);
    // The balances with their warning colours.
    void showAccountPosition(const AccountPosition& position, const Money& creditLimit);
    // The stored order's header, values its lists no longer offer added.
    void showStoredHeader(const StoredOrder& order);
    // The requisition's header; answers the values the lists do not offer,
    // which are left out ("Customer: X").
    QStringList showRequisition(const Requisition& req);
    // The header's fields of the order as shown (the charges and the direct
    // sale are the window's).
    void readHeader(OrderFields& f) const;
    // The header of an order with shipments: its customer, terms, sales
    // type and dates stay as they are; a stored text that is no date stays
    // open to correction while the order can be saved.
    void lockForShipments(bool orderNumberToo, bool saveAllowed);
    // "Copy Billing": the bill-to into the ship-from block.
    void copyBillingToShipFrom();

    QTabWidget* tbsInfo = nullptr;

    // "Order Information"
    ui::ComboBox* cmbCustomer = nullptr;
    QLineEdit* txtOrderNumber = nullptr;
    ui::ComboBox* cmbTerms = nullptr;
    ui::ComboBox* cmbSalesRep = nullptr; // each entry's key is the rep's user ID
    ui::ComboBox* cmbSalesType = nullptr;
    ui::ComboBox* cmbFreight = nullptr;
    ui::NumberBox* txtCustomerBalance = nullptr;
    ui::NumberBox* txtCustomerBalance2 = nullptr;
    ui::NumberBox* txtCreditLimit = nullptr;
    ui::NumberBox* txtFreightRate = nullptr; // the customer's ocean freight rate, shown only
    QLineEdit* txtAverageDays = nullptr;
    ui::DatePicker* dtOrderDate = nullptr;
    ui::ComboBox* cmbLocationOE = nullptr;
    ui::ComboBox* cmbShipMethod = nullptr;
    ui::DatePicker* dtRequestedShipDate = nullptr;
    ui::DatePicker* txtReqDeliveryDate = nullptr; // a date held as text
    QLineEdit* txtAcctNo = nullptr;
    QLineEdit* txtFOB = nullptr;
    ui::DatePicker* txtShipDate = nullptr; // a date held as text
    ui::DatePicker* txtETA = nullptr;      // a date held as text
    QLabel* lblID = nullptr;               // the order's ID; empty while it is new
    QLabel* lblStatus = nullptr;           // the order's status as the window knows it
    ui::ComboBox* cmbOrderType = nullptr;

    // "Billing Information"
    QLineEdit* txtBillTo = nullptr;
    QLineEdit* txtBillAddress1 = nullptr;
    QLineEdit* txtBillAddress2 = nullptr;
    QLineEdit* txtBillCity = nullptr;
    ui::ComboBox* cmbBillState = nullptr;
    QLineEdit* txtBillZip = nullptr;
    QLineEdit* txtBillContact = nullptr;
    QLineEdit* txtBillPhone = nullptr;
    QLineEdit* txtBillFax = nullptr;

    // "Shipping Information"
    QLineEdit* txtShipto = nullptr;
    QLineEdit* txtShipAddress1 = nullptr;
    QLineEdit* txtShipAddress2 = nullptr;
    QLineEdit* txtShipCity = nullptr;
    ui::ComboBox* cmbShipState = nullptr;
    QLineEdit* txtShipZip = nullptr;
    QLineEdit* txtShipContact = nullptr;
    QLineEdit* txtShipPhone = nullptr;
    QLineEdit* txtShipFax = nullptr;

    // "Memo"
    QPlainTextEdit* txtMemo = nullptr;        // at most 1000 characters
    QPlainTextEdit* txtInvoiceMemo = nullptr; // 500
    QPlainTextEdit* txtMemo2 = nullptr;       // the customer memo, 500

    // "Third Party Freight Charges"
    QLineEdit* txtTPBillTo = nullptr;
    QLineEdit* txtTPBillToA1 = nullptr;
    QLineEdit* txtTPBillToA2 = nullptr;
    QLineEdit* txtTPBillToCity = nullptr;
    ui::ComboBox* cmbTPBillToState = nullptr;
    QLineEdit* txtTPBillToZip = nullptr;
    QLineEdit* txtTPContact = nullptr;
    QLineEdit* txtTPPhone = nullptr;
    QLineEdit* txtTPFax = nullptr;

    // "Alternate Ship From Address"
    QLineEdit* txtShipFrom = nullptr;
    QLineEdit* txtShipFromAddress = nullptr;
    QLineEdit* txtShipFromCity = nullptr;
    ui::ComboBox* cmbShipFromState = nullptr;
    QLineEdit* txtShipFromZip = nullptr;
    QPushButton* btnCopyBilling = nullptr;

    // Never shown: whether the customer retains item prices, the product
    // category of a container order (takes typed text), and the order's
    // location as it was loaded.
    QCheckBox* chkPriceHistory = nullptr;
    ui::ComboBox* cmbProductCategory = nullptr;
    QLineEdit* txtLocationOE = nullptr;

private:
    void buildTabs();
};

} // namespace orders
