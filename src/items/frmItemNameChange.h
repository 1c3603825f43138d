#pragma once

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace items {

// "Change Item Name": renames the item the editor shows, and the copies of
// its name on sales order, purchase order and shipment lines.
class frmItemNameChange : public ui::Form {
    Q_OBJECT
public:
    explicit frmItemNameChange(QWidget* parent = nullptr);

    QLineEdit* txtOldName = nullptr;
    QLineEdit* txtNewName = nullptr;
    QLineEdit* txtID = nullptr; // hidden: the item's ID
    QPushButton* btnChange = nullptr;
    QPushButton* btnExit = nullptr;

    void Form_Load() override;
    void btnChange_Click();
    void btnExit_Click();

private:
    // Refuses a name an item bears already; the focus goes back to the new name.
    void nameExists();
};

} // namespace items
