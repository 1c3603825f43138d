#pragma once

#include "masterdata/CustomerRecord.h"
#include "shell/RenamingEditor.h"

#include <utility>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class ComboBox;
class NumberBox;
}

namespace masterdata {

// "Customer Entry/Edit": the one window in which customers are created and
// edited. The name box shows one customer at a time: a stored name fills the
// window, any other name empties it for a new customer.
class frmCustomerEntry : public shell::RenamingEditor {
    Q_OBJECT
public:
    explicit frmCustomerEntry(QWidget* parent = nullptr);

    // Refills the name list with every customer, active or not, by name.
    void BindCustomers();

    void Form_Load() override;
    void Form_Unload() override;
    void Form_UserChanged() override;
    void cmbCustomer_Change();
    void cmbCustomer_Click();
    // Enter in the name box, or leaving it: the typed name is committed.
    void cmbCustomer_LostFocus();
    void chkSameBill_Click();
    void chkSameShip_Click();
    void txtContact_Change();
    void txtBillTo_Change();
    void txtShipto_Change();
    void txtBillContact_Change();
    void txtShipContact_Change();
    void btnSave_Click();
    void btnChangeName_Click();
    void btnExit_Click();

    // Main area
    ui::ComboBox* cmbCustomer = nullptr;
    QLineEdit* txtAddress1 = nullptr;
    QLineEdit* txtAddress2 = nullptr;
    QLineEdit* txtCity = nullptr;
    ui::ComboBox* cmbState = nullptr;
    QLineEdit* txtZip = nullptr;
    QLineEdit* txtContact = nullptr;
    QLineEdit* txtPhone = nullptr;
    QLineEdit* txtFax = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtMemo = nullptr;
    QLineEdit* txtMemo2 = nullptr;
    QLineEdit* txtTaxID = nullptr;
    QLineEdit* txtTaxRate = nullptr;
    QLineEdit* txtDiscount = nullptr;
    ui::ComboBox* cmbTerms = nullptr;
    ui::ComboBox* cmbSalesRep = nullptr; // each entry's key is the rep's user ID
    ui::ComboBox* cmbZone = nullptr;
    ui::ComboBox* cmbType = nullptr;
    QLineEdit* txtCreditLimit = nullptr;
    ui::NumberBox* txtFreightRate = nullptr;
    QLineEdit* txtFreightAcct = nullptr;
    QCheckBox* chkRetainPrice = nullptr;
    QCheckBox* chkInActive = nullptr;

    // Tabs
    QTabWidget* SSTab1 = nullptr;
    QCheckBox* chkSameBill = nullptr;
    QLineEdit* txtBillTo = nullptr;
    QLineEdit* txtBillAddress1 = nullptr;
    QLineEdit* txtBillAddress2 = nullptr;
    QLineEdit* txtBillCity = nullptr;
    ui::ComboBox* cmbBillState = nullptr;
    QLineEdit* txtBillZip = nullptr;
    QLineEdit* txtBillContact = nullptr;
    QLineEdit* txtBillPhone = nullptr;
    QLineEdit* txtBillFax = nullptr;
    QCheckBox* chkSameShip = nullptr;
    QLineEdit* txtShipto = nullptr;
    QLineEdit* txtShipAddress1 = nullptr;
    QLineEdit* txtShipAddress2 = nullptr;
    QLineEdit* txtShipCity = nullptr;
    ui::ComboBox* cmbShipState = nullptr;
    QLineEdit* txtShipZip = nullptr;
    QLineEdit* txtShipContact = nullptr;
    QLineEdit* txtShipPhone = nullptr;
    QLineEdit* txtShipFax = nullptr;
    QPlainTextEdit* txtNotes = nullptr;

    QPushButton* btnChangeName = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

    // The ID of the customer shown; none for a new name.
    std::optional<qint64> customerId() const;

protected:
    std::optional<db::LoadedRow> recordShown() const override { return m_loaded; }
    void takeNewName(const db::LoadedRow& after, const QString& name) override;
    void showStoredRecord(const db::LoadedRow& row, const QString& name) override;

private:
    struct BlockBoxes {
        QLineEdit* to;
        QLineEdit* address1;
        QLineEdit* address2;
        QLineEdit* city;
        ui::ComboBox* state;
        QLineEdit* zip;
        QLineEdit* contact;
        QLineEdit* phone;
        QLineEdit* fax;
    };
    BlockBoxes billBoxes() const;
    BlockBoxes shipBoxes() const;

    void buildLayout();
    void nameChanged(bool chosen);
    void LoadCustomerRecord(bool chosen);
    void CopyMainAddressToBilling();
    void ClearBillingAddress();
    void CopyMainAddressToShipping();
    void ClearShippingAddress();
    void copyMainAddressTo(const BlockBoxes& b);
    static void clearBlock(const BlockBoxes& b);
    static void showBlock(const BlockBoxes& b, const AddressBlock& stored);
    AddressBlock readBlock(const BlockBoxes& b) const;
    CustomerFields readFields() const;
    std::pair<QString, QLineEdit*> numberRefusal(CustomerCheck check) const;
    void clearForNewCustomer();
    void clearFields();
    void resetForNextCustomer();
    void showChangeName();

    // The stored customer shown, as loaded: its save and rename are made
    // over this version. None for a new name.
    std::optional<db::LoadedRow> m_loaded;
};

// What "(Add New Customer)" of order entry opens (orders reaches it through a
// hand-off provided at wiring): sets AppState.CustomerEntryFromOrderEntry and
// opens the editor; an open editor is left as it is but still hands its next
// save back (customerToOrderEntry) and closes. Closing the editor clears the flag.
void openCustomerEntryFromOrderEntry();

} // namespace masterdata
