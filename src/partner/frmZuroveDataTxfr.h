#pragma once

#include "platform/ui/Form.h"

class QCheckBox;
class QPushButton;

namespace ui {
class DatePicker;
}

namespace partner {

// "Zurove Data Transfer": the file exchange with the partner. Sends the
// available stock and the state of the partner's orders (or only previews
// them), and imports the partner's order file of a chosen day. Transfers run
// off the user-interface thread; the window offers nothing to other windows.
// The window and each of its actions require "Order Entry" (the window's
// own check, with its refusal): an import writes sales orders.
class frmZuroveDataTxfr : public ui::Form {
    Q_OBJECT
public:
    explicit frmZuroveDataTxfr(QWidget* parent = nullptr);

    void Form_Load() override;
    void btnAvailInventory_Click();
    void btnExportOrderStatus_Click();
    void btnImportOrders_Click();

    QPushButton* btnAvailInventory = nullptr;
    QCheckBox* chkPreviewAvailInv = nullptr;
    QPushButton* btnExportOrderStatus = nullptr;
    QCheckBox* chkPreviewOrderStatus = nullptr;
    QPushButton* btnImportOrders = nullptr;
    ui::DatePicker* dtDownloadFileDate = nullptr;

private:
    // The signed-in user may still use the window; the refusal is shown when not.
    bool mayAct() const;
};

} // namespace partner
