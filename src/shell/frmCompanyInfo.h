#pragma once

#include "platform/ui/Form.h"
#include "shell/CompanySettings.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace ui {
class ComboBox;
class PhoneBox;
} // namespace ui

namespace shell {

// The company settings window ("Setup"): edits the single Company row. It
// opens from the menu and by itself at start-up when the table is empty.
class frmCompanyInfo : public ui::Form {
    Q_OBJECT
public:
    explicit frmCompanyInfo(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr; // "Company Info"
    QLineEdit* txtCompany = nullptr;
    QLineEdit* txtAddress1 = nullptr;
    QLineEdit* txtAddress2 = nullptr;
    QLineEdit* txtCity = nullptr;
    ui::ComboBox* cmbState = nullptr;
    QLineEdit* txtZip = nullptr;
    ui::PhoneBox* txtPhone = nullptr;
    ui::PhoneBox* txtFax = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtWebsite = nullptr;
    QLineEdit* txtTaxID = nullptr;

    QGroupBox* Frame2 = nullptr; // "Setup"
    QLineEdit* txtImageDirectory = nullptr;
    QLineEdit* txtKeyPressDelay = nullptr;
    QLineEdit* txtSalesOrderFooter = nullptr;
    QLineEdit* txtInvoiceFooter = nullptr;
    QLineEdit* txtPackingSlipFooter = nullptr;
    QLineEdit* txtAcknowledgementFooter = nullptr;
    QLineEdit* txtSalesOrderPrintQty = nullptr;
    QLineEdit* txtInvoicePrintQty = nullptr;
    QLineEdit* txtPackingSlipPrintQty = nullptr;
    QLineEdit* txtPickTicketPrintQty = nullptr;
    QLineEdit* txtEmailNotification = nullptr;

    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

    void Form_Load() override;
    void LoadCompanyFields();
    void txtKeyPressDelay_LostFocus();
    void txtSalesOrderPrintQty_LostFocus();
    void txtInvoicePrintQty_LostFocus();
    void txtPackingSlipPrintQty_LostFocus();
    void txtPickTicketPrintQty_LostFocus();
    void btnSave_Click();
    void btnExit_Click();

    // The logo reference as loaded: no box shows it, and a save writes it back.
    const QString& loadedLogo() const { return m_loadedLogo; }

private:
    QLineEdit* numberBox(CompanySettings::NumberField field) const;
    // Shows the field's refusal and puts the focus back; false when refused.
    bool checkNumberField(CompanySettings::NumberField field);
    CompanySettingsRecord fields() const;

    QString m_loadedLogo;
    // The row shown, as loaded (none while the table was empty): the save is
    // made over this version.
    std::optional<db::LoadedRow> m_loaded;
};

} // namespace shell
