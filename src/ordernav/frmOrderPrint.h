#pragma once

#include "platform/ui/PrintSelection.h"

#include <optional>

namespace ordernav {

// "Print Selection": prints the sales orders, acknowledgements and pick
// tickets of the orders selected in the order navigator, in the navigator's
// row order, each document as many times as its box says, straight to the
// printer, or shows them together (Preview); a pick ticket printed or shown
// marks its order. It is not modal: the selection is read when Print is
// pressed, and nothing prints once the navigator was closed. Print, Preview
// and Cancel close it; a box whose copies are no whole number from 1 up
// keeps it open and prints nothing, and so does a document that could not
// be printed. A document the user may not print cannot be ticked, nor
// stays ticked when another user logs in.
class frmOrderPrint : public ui::PrintSelection {
    Q_OBJECT
public:
    explicit frmOrderPrint(QWidget* parent = nullptr);

    QCheckBox* chkSalesOrder = nullptr;
    QLineEdit* txtSalesOrderQty = nullptr;
    QCheckBox* chkAcknowledgement = nullptr;
    QLineEdit* txtAcknowledgementQty = nullptr;
    QCheckBox* chkPickTicket = nullptr;
    QLineEdit* txtPickTicketQty = nullptr;

    // The three runs over the selected orders.
    void PrintSalesOrders();
    void PrintAcknowledgements();
    void PrintPickTickets();

protected:
    const grid::Grid* selectionGrid() const override;
    void printDocument(int document) override;
    // An emptied sales order or acknowledgement box prints the user's
    // number of copies; a pick ticket box one.
    QString emptyCopies(int document) const override;

private:
    QList<int> selectedOrders() const;
    void printSalesOrders(int document, const QString& title);
};

} // namespace ordernav
