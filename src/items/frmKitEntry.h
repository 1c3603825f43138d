#pragma once

#include "platform/db/RowVersion.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QPushButton;

namespace ui {
class ComboBox;
class ListBox;
}

namespace items {

// Kit entry ("Kit Entry/Edit"): a kit's name, status and member items. The
// lists carry each item's ID as the entry's key.
class frmKitEntry : public ui::Form {
    Q_OBJECT
public:
    explicit frmKitEntry(QWidget* parent = nullptr);

    ui::ComboBox* cmbKitName = nullptr;
    QCheckBox* chkInActive = nullptr;
    ui::ListBox* lstAllItems = nullptr;
    ui::ListBox* lstKitItems = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnExit = nullptr;

    void Form_Load() override;
    void cmbKitName_Click();
    // Enter in the name box, or leaving it: the typed name is committed.
    void cmbKitName_LostFocus();
    void btnAdd_Click();
    void btnRemove_Click();
    void btnNew_Click();
    void btnSave_Click();
    void btnDelete_Click();
    void btnExit_Click();

    // The kit whose name is in the name box (`chosen`: picked from its list).
    void LoadKit(bool chosen);
    // The window empty for a new kit.
    void ClearKitForm();

    // The kit's members' IDs, in list order.
    QList<int> memberIds() const;

private:
    void refillKitNames();

    // The stored kit shown, as loaded (none for a new name): its save and
    // delete are made over this version.
    std::optional<db::LoadedRow> m_loaded;
};

} // namespace items
