#pragma once

#include "masterdata/LookupLists.h"
#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class ComboBox;
}

namespace masterdata {

// The editor of one lookup list: one box that takes a typed name or a name
// from the list, and Save (adds a name the list lacks), Delete where the list
// has one, and Exit. A name is never changed in place: an edited name is
// added as a further one. Each list has its window class below.
class LookupListEditor : public ui::Form {
    Q_OBJECT
public:
    void Form_Load() override;
    void btnSave_Click();
    void btnDelete_Click();
    void btnExit_Click();
    // The state window's length check when its box is left.
    void box_LostFocus();
    // A name picked from the list: a new name typed before it is asked about first.
    void box_Click();

    void FillNameList();

    const LookupList& list() const { return m_list; }

    ui::ComboBox* box = nullptr; // cmbCategory, cmbName or cmbState
    QPushButton* btnSave = nullptr;
    QPushButton* btnDelete = nullptr; // nullptr in the windows without a delete
    QPushButton* btnExit = nullptr;

protected:
    LookupListEditor(LookupKind kind, QWidget* parent);

private:
    bool refusedAsTooLong();
    void listChanged();
    void emptyBox();
    // The name typed that the list lacks: what Save would add.
    QString newNameTyped(const QString& text) const;

    const LookupList& m_list;
    // The box's text as the clerk last typed it (not as a pick or the window set it).
    QString m_typed;
};

class frmCategoryEntry : public LookupListEditor {
    Q_OBJECT
public:
    explicit frmCategoryEntry(QWidget* parent = nullptr);
    ui::ComboBox* cmbCategory = nullptr;
};

class frmCustomerTypeEntry : public LookupListEditor {
    Q_OBJECT
public:
    explicit frmCustomerTypeEntry(QWidget* parent = nullptr);
    ui::ComboBox* cmbCategory = nullptr;
};

class frmOrderTypeEntry : public LookupListEditor {
    Q_OBJECT
public:
    explicit frmOrderTypeEntry(QWidget* parent = nullptr);
    ui::ComboBox* cmbCategory = nullptr;
};

class frmPaymentMethodEntry : public LookupListEditor {
    Q_OBJECT
public:
    explicit frmPaymentMethodEntry(QWidget* parent = nullptr);
    ui::ComboBox* cmbName = nullptr;
};

class frmProductCategoryForContainerEntry : public LookupListEditor {
    Q_OBJECT
public:
    explicit frmProductCategoryForContainerEntry(QWidget* parent = nullptr);
    ui::ComboBox* cmbName = nullptr;
};

class frmStateEntry : public LookupListEditor {
    Q_OBJECT
public:
    explicit frmStateEntry(QWidget* parent = nullptr);
    void cmbState_LostFocus() { box_LostFocus(); }
    ui::ComboBox* cmbState = nullptr;
};

class frmZoneEntry : public LookupListEditor {
    Q_OBJECT
public:
    explicit frmZoneEntry(QWidget* parent = nullptr);
    ui::ComboBox* cmbName = nullptr;
};

class frmTerritoryEntry : public LookupListEditor {
    Q_OBJECT
public:
    explicit frmTerritoryEntry(QWidget* parent = nullptr);
    ui::ComboBox* cmbName = nullptr;
};

} // namespace masterdata
