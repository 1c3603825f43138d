#include "shell/frmLogin.h"

#include <QLabel>
#include <QVBoxLayout>

namespace shell {

frmLogin::frmLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Login is not available in this version."), this));
}

} // namespace shell
