#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

// Asks for the first administrator of a database nobody can log in to yet;
// the login window follows.
class frmFirstAdministrator : public ui::Form {
    Q_OBJECT
public:
    explicit frmFirstAdministrator(QWidget* parent = nullptr);

    QLabel* lblIntro = nullptr;
    QLineEdit* txtUsername = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtConfirm = nullptr;
    QPushButton* btnCreate = nullptr;
    QPushButton* btnCancel = nullptr;

    // Centred over the main window, as the login window is.
    void Form_Load() override;
    void btnCreate_Click();
    void btnCancel_Click();
};

} // namespace shell
