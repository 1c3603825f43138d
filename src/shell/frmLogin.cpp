/*
 * Builds the login form by hand and hands the typed username and password to Login::logIn. The
 * form only reacts to the result: a missing or wrong entry puts the cursor back where typing must
 * go on, and success tells the main window before this one unloads. Focus events of the two text
 * boxes pass through an event filter that selects their content.
 */
#include "shell/frmLogin.h"

#include "platform/ui/Guarded.h"
#include "platform/ui/Messages.h"
#include "shell/Login.h"
#include "shell/LoginWindows.h"
#include "shell/MDI.h"
#include "shell/MainMod.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace shell {

frmLogin::frmLogin(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmLogin"_s);
    setWindowTitle(u"Login"_s);

    lblUsername = new QLabel(u"Username"_s, this);
    lblUsername->setObjectName(u"lblUsername"_s);
    txtUsername = new QLineEdit(this);
    txtUsername->setObjectName(u"txtUsername"_s);
    Label1 = new QLabel(u"Password"_s, this);
    Label1->setObjectName(u"Label1"_s);
    txtPassword = newPasswordBox(this, u"txtPassword"_s);
    btnLogin = new QPushButton(u"Login"_s, this);
    btnLogin->setObjectName(u"btnLogin"_s);
    btnLogin->setDefault(true);
    btnCancel = new QPushButton(u"Close"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    // Keeps Close from taking over the default role from Login when it gets the focus.
    btnCancel->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblUsername, 0, 0);
    grid->addWidget(txtUsername, 0, 1);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(txtPassword, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnLogin);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // Widens the shared column, so the password box below grows with it.
    txtUsername->setMinimumWidth(180);

    setTabOrder(txtUsername, txtPassword);
    setTabOrder(txtPassword, btnLogin);
    setTabOrder(btnLogin, btnCancel);
    txtUsername->installEventFilter(this);
    txtPassword->installEventFilter(this);
    ui::on(btnLogin, &QPushButton::clicked, this, &frmLogin::btnLogin_Click);
    ui::on(btnCancel, &QPushButton::clicked, this, &frmLogin::btnCancel_Click);
}

void frmLogin::Form_Load()
{
    placeFixedCentred(*this);
    txtUsername->setFocus();
}

// Only schedules the selection; the event still goes to the base class, so the box gets its focus
// as usual.
bool frmLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // After the click that gave the focus has placed the cursor.
        if (watched == txtUsername)
            QTimer::singleShot(0, this, ui::slot(this, &frmLogin::txtUsername_GotFocus));
        else if (watched == txtPassword)
            QTimer::singleShot(0, this, ui::slot(this, &frmLogin::txtPassword_GotFocus));
    }
    return ui::Form::eventFilter(watched, event);
}

void frmLogin::txtUsername_GotFocus() { txtUsername->selectAll(); }
void frmLogin::txtPassword_GotFocus() { txtPassword->selectAll(); }

// An empty field leaves the other one as typed, while a failed login clears both and does not say
// which was wrong.
void frmLogin::btnLogin_Click()
{
    ui::guarded([&] {
        switch (Login::logIn(txtUsername->text(), txtPassword->text())) {
        case Login::Result::NoUsername:
            showNoUsername();
            txtUsername->setFocus();
            return;
        case Login::Result::NoPassword:
            showNoPassword();
            txtPassword->setFocus();
            return;
        case Login::Result::Invalid:
            ui::Messages::exclamation(u"Your username and/or password is invalid."_s, u"Invalid Username/Password"_s);
            txtUsername->clear();
            txtPassword->clear();
            txtUsername->setFocus();
            return;
        case Login::Result::LoggedIn:
            // The main window hears of the login while this form still exists; without a main
            // window the step is skipped.
            if (MDI* mdi = MDI::instance())
                mdi->userLoggedIn();
            unload();
            return;
        }
    });
}

// Ends the whole program, not just this window.
void frmLogin::btnCancel_Click() { exitProgram(); }

} // namespace shell
