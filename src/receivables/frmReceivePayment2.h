#pragma once

#include "platform/db/RowVersion.h"
#include "platform/format/Money.h"
#include "platform/ui/Form.h"

#include <QString>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace grid {
class Grid;
}
namespace ui {
class ComboBox;
class DatePicker;
class NumberBox;
}

namespace receivables {

// The columns of the invoice grid (vsfgInvoices).
namespace receiptcol {
enum Col : int { Apply, Invoice, InvoiceDate, DueDate, OriginalAmount, AmountDue, PaymentsApplied, Balance, Count };
}

// "Receive Payment": one payment received from a customer, spread over
// any number of the customer's open invoices by ticking them or typing the
// amount applied to each. "Save && New" stores the receipt when the applied
// amounts add up to the payment, prints each applied invoice when "Print
// Invoices" is ticked, and empties the window for the next receipt. A stored
// receipt is reopened by LoadPayment (the invoice navigator) to be changed
// or deleted; the window holds it at the version it loaded.
class frmReceivePayment2 : public ui::Form {
    Q_OBJECT
public:
    explicit frmReceivePayment2(QWidget* parent = nullptr);

    ui::ComboBox* cmbCustomer = nullptr;
    ui::NumberBox* txtPaymentAmount = nullptr;
    ui::ComboBox* cmbPaymentMethod = nullptr;
    ui::DatePicker* dtDate = nullptr;
    QLineEdit* txtCheckNumber = nullptr;
    QLineEdit* txtMemo = nullptr;
    grid::Grid* vsfgInvoices = nullptr;
    QCheckBox* chkPrint = nullptr;
    ui::NumberBox* txtPaymentsApplied = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

    void Form_Load() override;
    // The payment methods of the Payment Method editor's list (PaymentType),
    // as it is now; the method chosen stays chosen.
    void FillPaymentMethods();

    // The grid filled again for the chosen customer and the held receipt:
    // the receipt's invoices, ticked, above the customer's other open ones.
    void FillInvoiceGrid();
    // Fills the window with stored receipt `receiptId` (its text); an empty
    // text does nothing.
    void LoadPayment(const QString& receiptId);
    // The receipt the window holds; none for a new receipt.
    std::optional<int> receiptId() const;

    void cmbCustomer_Click();
    void vsfgInvoices_BeforeEdit(int row, int col, bool& cancel);
    void vsfgInvoices_AfterEdit(int row, int col);
    void txtPaymentAmount_LostFocus();
    void btnSave_Click();
    void btnDelete_Click();
    void btnExit_Click();

private:
    void buildLayout();
    void RecalcAppliedTotals();
    void ClearReceiptForm();
    Money paymentAmount() const;
    Money applied(int row) const;
    Money appliedTotal() const;
    void setMoney(int row, int col, const Money& m);

    std::optional<db::LoadedRow> m_loaded;
    QString m_receiptCustomer;
};

// The Payment Method editor saved or deleted a method: the receipt windows
// that are open (Receive Payment, Adjust Invoice) offer the list as it is
// now.
void paymentMethodsChanged();

} // namespace receivables
