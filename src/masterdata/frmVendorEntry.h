#pragma once

#include "masterdata/VendorRecord.h"
#include "shell/RenamingEditor.h"

class QLineEdit;
class QPushButton;

namespace ui {
class ComboBox;
class PhoneBox;
}

namespace masterdata {

// "Vendor Entry/Edit": creates, edits and deletes vendors. The name box
// shows one vendor at a time: a stored name fills the window, any other name
// empties it for a new vendor.
class frmVendorEntry : public shell::RenamingEditor {
    Q_OBJECT
public:
    explicit frmVendorEntry(QWidget* parent = nullptr);

    // Refills the name list with every vendor by name; the name box is emptied.
    void BindVendors();

    void Form_Load() override;
    void Form_Unload() override;
    void cmbName_Change();
    void cmbName_Click();
    // Enter in the name box, or leaving it: the typed name is committed.
    void cmbName_LostFocus();
    void btnSave_Click();
    void btnDelete_Click();
    void btnChangeName_Click();
    void btnExit_Click();

    ui::ComboBox* cmbName = nullptr;
    ui::PhoneBox* txtPhone = nullptr;
    ui::PhoneBox* txtFax = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtWebsite = nullptr;
    QLineEdit* txtAddress1 = nullptr;
    QLineEdit* txtAddress2 = nullptr;
    QLineEdit* txtCity = nullptr;
    ui::ComboBox* cmbState = nullptr;
    QLineEdit* txtZip = nullptr;
    QLineEdit* txtCountry = nullptr;
    QPushButton* btnChangeName = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnDelete = nullptr;

    // The ID of the vendor shown; none for a new name.
    std::optional<qint64> vendorId() const;

protected:
    std::optional<db::LoadedRow> recordShown() const override { return m_loaded; }
    void takeNewName(const db::LoadedRow& after, const QString& name) override;
    void showStoredRecord(const db::LoadedRow& row, const QString& name) override;

private:
    void nameChanged(bool chosen);
    void LoadVendorRecord(bool chosen);
    void clearFields();
    void showChangeName();
    VendorFields readFields() const;

    // The stored vendor shown, as loaded (none for a new name): its save,
    // rename and delete are made over this version.
    std::optional<db::LoadedRow> m_loaded;
};

// What "(Add New Vendor)" of purchase order entry opens (purchasing reaches it
// through a hand-off provided at wiring): sets
// AppState.VendorEntryFromPurchaseOrder and opens the editor; an open editor
// is left as it is but still hands its next save back (vendorToPurchaseOrder).
// Closing the editor clears the flag.
void openVendorEntryFromPurchaseOrder();

} // namespace masterdata
