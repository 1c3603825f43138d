#pragma once

#include "masterdata/LocationRecord.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class ComboBox;
}

namespace masterdata {

// "Location Entry/Edit": creates, edits, marks inactive and deletes stock
// locations. A stored name fills the window, any other name empties it.
class frmLocationEntry : public ui::Form {
    Q_OBJECT
public:
    explicit frmLocationEntry(QWidget* parent = nullptr);

    void Form_Load() override;
    void cmbName_Change();
    void cmbName_Click();
    // Enter in the name box, or leaving it: the typed name is committed.
    void cmbName_LostFocus();
    void txtDescription_Change();
    void btnSave_Click();
    void btnDelete_Click();
    void btnExit_Click();

    ui::ComboBox* cmbName = nullptr;
    QLineEdit* txtAddress1 = nullptr;
    QLineEdit* txtAddress2 = nullptr;
    QLineEdit* txtCity = nullptr;
    ui::ComboBox* cmbState = nullptr;
    QLineEdit* txtZip = nullptr;
    QPlainTextEdit* txtDescription = nullptr; // at most 255 characters
    QCheckBox* chkInActive = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnDelete = nullptr;

private:
    void bindNames();
    void nameChanged(bool chosen);
    void LoadLocation(bool chosen);
    void ClearLocationFields();
    LocationFields readFields() const;

    // The stored location shown, as loaded (none for a new name): its save
    // and delete are made over this version.
    std::optional<db::LoadedRow> m_loaded;
};

} // namespace masterdata
