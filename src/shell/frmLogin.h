#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

// The login window: opened at start-up and by "File" > "Log Off".
class frmLogin : public ui::Form {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    QLabel* lblUsername = nullptr;
    QLineEdit* txtUsername = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* btnLogin = nullptr;
    QPushButton* btnCancel = nullptr;

    // Centred over the main window.
    void Form_Load() override;
    void txtUsername_GotFocus();
    void txtPassword_GotFocus();
    void btnLogin_Click();
    void btnCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace shell
