#pragma once

#include <QDialog>

namespace shell {

// The login window (its checks arrive with the login work).
class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);
};

} // namespace shell
