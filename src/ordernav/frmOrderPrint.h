#pragma once

#include "platform/ui/Form.h"

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace ordernav {

// "Print Selection": prints the sales orders, acknowledgements and pick
// tickets of the orders selected in the order navigator, in the navigator's
// row order, each document as many times as its box says, straight to the
// printer; a pick ticket printed marks its order. It is not modal: the
// selection is read when Print is pressed, and nothing prints once the
// navigator was closed. Print and Cancel close it; a box whose copies are
// no whole number from 1 up keeps it open and prints nothing. A document
// the user may not print cannot be ticked, nor stays ticked when another
// user logs in.
class frmOrderPrint : public ui::Form {
    Q_OBJECT
public:
    explicit frmOrderPrint(QWidget* parent = nullptr);

    QCheckBox* chkSalesOrder = nullptr;
    QLineEdit* txtSalesOrderQty = nullptr;
    QCheckBox* chkAcknowledgement = nullptr;
    QLineEdit* txtAcknowledgementQty = nullptr;
    QCheckBox* chkPickTicket = nullptr;
    QLineEdit* txtPickTicketQty = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnCancel = nullptr;

    void Form_Load() override;
    void Form_UserChanged() override;
    void btnPrint_Click();
    void btnCancel_Click();

    // The three runs over the selected orders.
    void PrintSalesOrders();
    void PrintAcknowledgements();
    void PrintPickTickets();

private:
    void allowDocuments();
    // The copies of a ticked document: an empty box takes `whenEmpty` first.
    std::optional<int> copies(QLineEdit* box, int whenEmpty) const;
    QList<int> selectedOrders() const;
    void printSalesOrders(QLineEdit* box, const QString& title);
};

} // namespace ordernav
