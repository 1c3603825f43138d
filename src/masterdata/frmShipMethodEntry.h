#pragma once

#include "platform/db/RowVersion.h"
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace ui {
class ComboBox;
}

namespace masterdata {

// "Shipping Method  Entry": with no ship method selected Save adds the name
// box's name; with one selected Save gives it that name, in every order and
// shipment too. Delete blanks the selected one on orders and shipments and
// removes it.
class frmShipMethodEntry : public ui::Form {
    Q_OBJECT
public:
    explicit frmShipMethodEntry(QWidget* parent = nullptr);

    void Form_Load() override;
    void cmbName_Click();
    void btnNew_Click();
    void btnSave_Click();
    void btnDelete_Click();
    void btnExit_Click();

    void FillNameList();

    ui::ComboBox* cmbName = nullptr;
    QLineEdit* txtName = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

private:
    // The ship method chosen, as it was when chosen (none: a new one is
    // added): Save renames it and Delete removes it over this version.
    std::optional<db::LoadedRow> m_selected;
    // The list's entry whose ship method the window shows (-1: none).
    int m_shownIndex = -1;
};

} // namespace masterdata
