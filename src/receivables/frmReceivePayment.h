#pragma once

#include "platform/db/RowVersion.h"
#include "platform/format/Money.h"
#include "platform/ui/Form.h"
#include "receivables/rules/InvoiceAdjustment.h"

#include <QString>
#include <optional>

class QLineEdit;
class QPushButton;

namespace ui {
class ComboBox;
class DatePicker;
class NumberBox;
}

namespace receivables {

// "Adjust Invoice": one receipt applied to one invoice of a customer as a
// payment, an adjustment (a credit, such as the terms discount it proposes
// when the payment falls within the invoice's discount days) or both. Each
// save stores a receipt noted "Adjustment" with exactly one application and
// empties the window for the next one. A stored receipt is reopened by
// LoadPayment (the invoice navigator) to be changed or deleted; the window
// holds it at the version it loaded.
class frmReceivePayment : public ui::Form {
    Q_OBJECT
public:
    explicit frmReceivePayment(QWidget* parent = nullptr);

    ui::ComboBox* cmbCustomer = nullptr;
    ui::ComboBox* cmbInvoice = nullptr; // each entry keyed by its invoice's ID
    ui::DatePicker* dtDate = nullptr;
    ui::ComboBox* cmbPaymentMethod = nullptr;
    QLineEdit* txtCheckNumber = nullptr;
    ui::NumberBox* txtInvoiceBalance = nullptr;
    ui::NumberBox* txtAdjustments = nullptr;
    ui::NumberBox* txtPaymentAmount = nullptr;
    ui::NumberBox* txtNewBalance = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnDelete = nullptr;

    void Form_Load() override;
    // The payment methods of the list (PaymentType) as it is now; the
    // method chosen stays chosen.
    void FillPaymentMethods();

    // Fills the window with stored receipt `receiptID` (its text); an empty
    // text does nothing.
    void LoadPayment(const QString& receiptID);
    // The receipt the window holds; none for a new receipt.
    std::optional<int> receiptId() const;

    void cmbCustomer_Click();
    void cmbInvoice_Click();
    void txtAdjustments_LostFocus();
    void txtPaymentAmount_LostFocus();
    void btnSave_Click();
    void btnDelete_Click();
    void btnExit_Click();

private:
    void buildLayout();
    void SuggestTermsDiscount();
    void RecalcNewBalance();
    void ClearPaymentForm();
    void ClearPaymentAmounts();
    void amountLeft(ui::NumberBox* box);
    std::optional<int> chosenInvoice() const;

    std::optional<db::LoadedRow> m_loaded;
    std::optional<InvoiceToAdjust> m_invoice; // the chosen invoice as its balance was read
};

} // namespace receivables
