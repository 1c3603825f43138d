#pragma once

#include "platform/ui/Form.h"
#include "shell/UserEditor.h"

#include <QDate>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace ui {
class ComboBox;
class DatePicker;
class ListBox;
class PhoneBox;
} // namespace ui

namespace shell {

// The user editor ("User Entry/Edit"): finds a user by display name, edits
// the record, the permission grants and the web access, saves and deletes.
// A user who is neither "Admin" nor holds "User Entry" gets it restricted to
// changing their own password.
class frmUserEntry : public ui::Form {
    Q_OBJECT
public:
    explicit frmUserEntry(QWidget* parent = nullptr);

    ui::ComboBox* cmbName = nullptr;
    QLineEdit* txtUsername = nullptr;
    QLineEdit* txtPassword = nullptr;
    ui::PhoneBox* txtPhone = nullptr;
    ui::PhoneBox* txtFax = nullptr;
    ui::ComboBox* cmbType = nullptr;
    ui::ComboBox* cmbTerritory = nullptr;
    ui::DatePicker* dtDate = nullptr;
    ui::ComboBox* cmbLocation = nullptr;
    ui::ComboBox* cmbSaleType = nullptr;
    QLineEdit* txtAddress1 = nullptr;
    QLineEdit* txtAddress2 = nullptr;
    QLineEdit* txtCity = nullptr;
    ui::ComboBox* cmbState = nullptr;
    QLineEdit* txtZip = nullptr;
    QLineEdit* txtEmail = nullptr;
    QCheckBox* chkInActive = nullptr;
    QGroupBox* Frame1 = nullptr; // "Printing Preferences"
    QLineEdit* txtSalesOrderPrintQty = nullptr;
    QLineEdit* txtInvoicePrintQty = nullptr;
    QLineEdit* txtPackingSlipPrintQty = nullptr;
    QLineEdit* txtPickTicketPrintQty = nullptr;

    QTabWidget* SSTab1 = nullptr;
    // "Local Software Interface"
    ui::ListBox* lstAllPermissions = nullptr;
    ui::ListBox* lstUserPermissions = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* btnAddAll = nullptr;
    QPushButton* btnRemoveAll = nullptr;
    // "Web Software Interface"
    QRadioButton* optWebAdmin = nullptr;
    QRadioButton* optWebSalesRep = nullptr;
    QRadioButton* optWebCustomer = nullptr;
    QRadioButton* optNoWeb = nullptr;
    ui::ListBox* lstAllCustomers = nullptr;
    ui::ListBox* lstUserCustomers = nullptr;
    QPushButton* btnAddCustomer = nullptr;
    QPushButton* btnRemoveCustomer = nullptr;

    QPushButton* btnSave = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnExit = nullptr;

    void Form_Load() override;
    void Form_UserChanged() override;
    // The user whose name is in the name box (`chosen`: picked from its list).
    void LoadUser(bool chosen);
    void ClearUserFields();
    void cmbType_Click();
    void cmbName_Change();
    void cmbName_Click();
    // Enter in the name box, or leaving it: the typed name is committed.
    void cmbName_LostFocus() { LoadUser(false); }
    void txtUsername_LostFocus();
    void btnSave_Click();
    void btnDelete_Click();
    void btnExit_Click();

    // The grant and web access tabs.
    void FillPermissionList();
    void EnablePermissionLists();
    void DisablePermissionLists();
    void FillCustomerList();
    void UpdateWebCustomerControls();
    void optWebAdmin_Click() { UpdateWebCustomerControls(); }
    void optWebSalesRep_Click() { UpdateWebCustomerControls(); }
    void optWebCustomer_Click() { UpdateWebCustomerControls(); }
    void optNoWeb_Click() { UpdateWebCustomerControls(); }
    void btnAdd_Click();
    void btnRemove_Click();
    void btnAddAll_Click();
    void btnRemoveAll_Click();
    void btnAddCustomer_Click();
    void btnRemoveCustomer_Click();

    // The ID of the user loaded; none while no stored user is shown.
    std::optional<int> userId() const;
    // Whether the editor only lets the logged-in user change their own password.
    bool isRestricted() const { return m_restricted; }
    WebAccess::Level webLevel() const;
    void setWebLevel(WebAccess::Level level);

private:
    // Whether the user logged in now may edit every user ("Admin" or "User Entry").
    bool mayEditUsers() const;
    void fillNames();
    void enterRestrictedMode();
    void showUser(const UserRecord& user, bool chosen);
    void setPermissionListsEnabled(bool enabled);
    void resetAccessDate(const QDate& date);
    UserEdits edits() const;
    void refuseUsername();

    // The stored user shown, as loaded, and its name (none while no stored
    // user is shown): its save and delete are made over this version.
    std::optional<db::LoadedRow> m_loaded;
    QString m_loadedName;
    bool m_restricted = false;
    QDate m_dateShown; // the access date as loaded, to tell whether it was changed
};

} // namespace shell
