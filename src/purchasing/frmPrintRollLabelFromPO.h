#pragma once

#include "platform/ui/Form.h"
#include "purchasing/rules/PurchaseOrderRolls.h"

#include <optional>

class QLineEdit;
class QPushButton;

namespace purchasing {

// "Roll Label Creation": the rolls of one purchase order line made as the
// cloth arrives, one roll record (not yet received) and one large label per
// roll. Purchase order entry opens it for its stored order. While purchase
// order entry shows the same order, the rolls made here raise the line's
// received yards there (and its ordered yards when the user agrees), and
// "Close" has it read the order's lines again.
class frmPrintRollLabelFromPO : public ui::Form {
    Q_OBJECT
public:
    explicit frmPrintRollLabelFromPO(QWidget* parent = nullptr);

    QLineEdit* txtPONumber = nullptr;
    QLineEdit* txtLine = nullptr;
    QLineEdit* txtItem = nullptr;
    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtVendorPartNumber = nullptr;
    QLineEdit* txtReceiverNumber = nullptr;
    QLineEdit* txtQtyOrdered = nullptr;
    QLineEdit* txtQtyReceived = nullptr;
    QLineEdit* txtQtyThisBox = nullptr;   // "Qty This Roll"
    QLineEdit* txtNumberOfRolls = nullptr;
    QPushButton* btnBack = nullptr;       // "<<"
    QPushButton* btnForward = nullptr;    // ">>"
    QPushButton* btnPrint = nullptr;      // "Print Roll Label"
    QPushButton* btnReprint = nullptr;    // "Reprint Last"
    QPushButton* btnClose = nullptr;

    void Form_Load() override;
    // However the window closes, purchase order entry reads again what it
    // made (frmPurchaseOrderEntry::RefreshGrid).
    void Form_Unload() override;

    // Shows line `line` of stored order `po`; a line the order does not
    // have changes nothing. The receiver number, the number of rolls and the
    // last roll made stay.
    void LoadItem(int po, int line);
    void btnBack_Click();
    void btnForward_Click();
    void btnPrint_Click();
    void btnReprint_Click();
    void btnClose_Click();

    // The serial number of the last roll made since the window opened.
    std::optional<qint64> lastSerial() const { return m_lastSerial; }

private:
    void buildLayout();

    std::optional<RollLabelLine> m_line;
    // The line's received yards as "Qty Received" shows them: the figure the
    // rolls add to, never read back from the box's text.
    Money m_received;
    std::optional<qint64> m_lastSerial;
};

} // namespace purchasing
