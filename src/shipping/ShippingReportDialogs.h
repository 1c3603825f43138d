#pragma once

#include "platform/ui/ReportDialog.h"

namespace ui {
class ComboBox;
}

// The shipping document dialogs of Reports > Shipments: each offers the
// shipments shipped from the user's access date on, highest number first,
// read a screen at a time from when it opens (ui::DocumentEntries),
// and hands the chosen one to its document through shippingReports
// (HandOffs.h), to preview, print or export it. The permission is tested
// first, then the choice ("You must select a Shipment.").
namespace shipping {

// What the two dialogs share: the shipment list and its check.
class ShipmentDocumentDialog : public ui::ReportDialog {
    Q_OBJECT
public:
    ui::ComboBox* cmbShipment = nullptr;

    // Another user logged in: the list is read again from that user's
    // access date, the shipment chosen kept while it is still offered.
    void Form_UserChanged() override;

protected:
    ShipmentDocumentDialog(const QString& name, const QString& caption, const char* permission, Output output,
                           QWidget* parent);
    bool check() override;
    int chosenShipment() const;
};

// "Packing Slip Report": the slip shown in the report viewer (Preview, the
// default), or printed in the user's packing slip copies.
class frmPackingSlipRpt : public ShipmentDocumentDialog {
    Q_OBJECT
public:
    explicit frmPackingSlipRpt(QWidget* parent = nullptr);

protected:
    bool run() override;
};

// "Bill of Lading Report": one copy printed at once (Print, the default), or
// shown (Preview).
class frmBOLRpt : public ShipmentDocumentDialog {
    Q_OBJECT
public:
    explicit frmBOLRpt(QWidget* parent = nullptr);

protected:
    bool run() override;
};

} // namespace shipping
