#pragma once

#include "platform/ui/PrintSelection.h"

namespace shipping {

// "Print Selection" of the shipment navigator: packing slips, bills of
// lading (one per shipment) and invoices, each in its own number of copies,
// for every shipment selected in the navigator when Print is pressed, all of
// one document before the next. A user without "Packing Slip Report" prints
// neither slips nor bills of lading, one without "Invoice Report" no
// invoices. A shipment without an invoice is passed over and named
// afterwards; with the navigator closed nothing is printed.
class frmShipPrint : public ui::PrintSelection {
    Q_OBJECT
public:
    explicit frmShipPrint(QWidget* parent = nullptr);

    QCheckBox* chkPackingSlip = nullptr;
    QLineEdit* txtPackingSlipQty = nullptr;
    QCheckBox* chkBillofLading = nullptr;
    QLineEdit* txtBOLQty = nullptr;
    QCheckBox* chkInvoice = nullptr;
    QLineEdit* txtInvoiceQty = nullptr;

    void PrintSelectedPackingSlips();
    void PrintSelectedBillsOfLading();
    void PrintSelectedInvoices();

protected:
    const grid::Grid* selectionGrid() const override;
    void printDocument(int document) override;
};

} // namespace shipping
