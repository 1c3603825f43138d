#pragma once

#include "platform/ui/ReportDialog.h"

namespace ui {
class ComboBox;
class ListBox;
}

// The three dialogs of the Sales Orders report menu that preview, print or
// export one order's document: each offers the orders dated from the user's
// access date on, newest first (their IDs), read a screen at a time from
// when it opens (on as the list scrolls or an order further down is looked
// for), and tests its permission at each of the three. When another user logs in, the list
// is read again from that user's access date: the order chosen stays chosen
// while it is still offered.
namespace ordernav {

// Their common frame: the order list (with type-ahead), read at Form_Load
// and again for a new user; the document wants an order chosen.
class OrderDocumentDialog : public ui::ReportDialog {
    Q_OBJECT
public:
    void Form_UserChanged() override;

protected:
    OrderDocumentDialog(Setup setup, const QString& listName, QWidget* parent);
    bool check() override;

    ui::ComboBox* orderList() const { return m_list; }
    int chosenOrder() const;
    // Reads the list again; the order chosen stays chosen while offered.
    void readOrders();

private:
    ui::ComboBox* m_list = nullptr;
};

// "Sales Order Report": the sales order, then the dialog closes.
class frmSalesOrderRpt : public OrderDocumentDialog {
    Q_OBJECT
public:
    explicit frmSalesOrderRpt(QWidget* parent = nullptr);
    ui::ComboBox* const cmbOrdersID = orderList();

protected:
    bool run() override;
};

// "Sales Order Back Order Report": the back-order document, then it closes.
class frmSalesOrderBORpt : public OrderDocumentDialog {
    Q_OBJECT
public:
    explicit frmSalesOrderBORpt(QWidget* parent = nullptr);
    ui::ComboBox* const cmbOrdersID = orderList();

protected:
    bool run() override;
};

// "Pick Ticket Report": the pick ticket of the ticked lines of the chosen
// order (which marks it printed, shown or sent); the dialog stays open with
// its choices.
// Choosing an order, by the user, the type-ahead or the order navigator's
// "Print PT", lists its lines, all ticked.
class frmPickTicketRpt : public OrderDocumentDialog {
    Q_OBJECT
public:
    explicit frmPickTicketRpt(QWidget* parent = nullptr);
    ui::ComboBox* const cmbOrders = orderList(); // keyed by the order ID
    ui::ListBox* cmbRow = nullptr;               // keyed by the line number

    void cmbOrders_Click();
    // The order navigator's "Print PT": chooses the order, reading the list
    // again when it lacks it (an order entered since it was read); an order
    // it still lacks is not chosen and the choice stays as it was.
    void chooseOrder(int orderId);
    void Form_UserChanged() override;

protected:
    bool check() override;
    bool run() override;
};

} // namespace ordernav
