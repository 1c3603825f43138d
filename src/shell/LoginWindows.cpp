/*
 * Supplies the fixed frame, the password box and the empty-input messages that the login windows
 * have in common.
 */
#include "shell/LoginWindows.h"

#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"

#include <QLineEdit>
#include <QMdiSubWindow>

using namespace Qt::StringLiterals;

namespace shell {

void placeFixedCentred(ui::Form& form)
{
    if (QMdiSubWindow* sub = form.subWindow()) {
        // The flags come first because they choose the frame, which is part of the size;
        // adjustSize then fits the window to its contents and setFixedSize freezes that result.
        sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        sub->adjustSize();
        sub->setFixedSize(sub->size());
    }
    form.centreOverMain();
}

QLineEdit* newPasswordBox(QWidget* parent, const QString& objectName)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(objectName);
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(u"QLineEdit { lineedit-password-character: 42; }"_s);
    return box;
}

void showNoUsername() { ui::Messages::exclamation(u"You must enter a username"_s, u"Invalid Username"_s); }

void showNoPassword() { ui::Messages::exclamation(u"You must enter a password"_s, u"Invalid Password"_s); }

} // namespace shell
