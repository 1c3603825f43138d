/*
 * Asks for the name and password of the first administrator while nobody can log in.
 * btnCreate_Click passes the three texts to FirstAdministrator::create, which makes all the
 * checks, and turns its result into the next step: a refusal shows a message and puts the focus in
 * the box to correct, and success replaces this window with the login. The Close button ends the
 * program.
 */
#include "shell/frmFirstAdministrator.h"

#include "platform/ui/Guarded.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/FirstAdministrator.h"
#include "shell/LoginWindows.h"
#include "shell/MainMod.h"
#include "shell/frmLogin.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shell {

frmFirstAdministrator::frmFirstAdministrator(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmFirstAdministrator"_s);
    setWindowTitle(u"First Administrator"_s);

    lblIntro = new QLabel(u"Nobody can log in to this database yet.\n"
                          "Enter the user name and password of its first administrator."_s,
                          this);
    lblIntro->setObjectName(u"lblIntro"_s);
    txtUsername = new QLineEdit(this);
    txtUsername->setObjectName(u"txtUsername"_s);
    txtUsername->setMinimumWidth(180);
    txtPassword = newPasswordBox(this, u"txtPassword"_s);
    txtConfirm = newPasswordBox(this, u"txtConfirm"_s);
    btnCreate = new QPushButton(u"Create"_s, this);
    btnCreate->setObjectName(u"btnCreate"_s);
    // Enter creates the administrator; Close has its automatic default turned off below, so having
    // the focus does not make it the default button.
    btnCreate->setDefault(true);
    btnCancel = new QPushButton(u"Close"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    btnCancel->setAutoDefault(false);

    auto* fields = new QFormLayout;
    fields->addRow(u"Username"_s, txtUsername);
    fields->addRow(u"Password"_s, txtPassword);
    fields->addRow(u"Confirm Password"_s, txtConfirm);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCreate);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblIntro);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // Ties the window to the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ui::on(btnCreate, &QPushButton::clicked, this, &frmFirstAdministrator::btnCreate_Click);
    ui::on(btnCancel, &QPushButton::clicked, this, &frmFirstAdministrator::btnCancel_Click);
}

void frmFirstAdministrator::Form_Load()
{
    placeFixedCentred(*this);
    txtUsername->setFocus();
}

void frmFirstAdministrator::btnCreate_Click()
{
    ui::guarded([&] {
        // Each refusal returns with the window still open, so the user can try again.
        switch (FirstAdministrator::create(AppState.db(), txtUsername->text(), txtPassword->text(), txtConfirm->text())) {
        case FirstAdministrator::Result::NoUsername:
            showNoUsername();
            txtUsername->setFocus();
            return;
        case FirstAdministrator::Result::NoPassword:
            showNoPassword();
            txtPassword->setFocus();
            return;
        case FirstAdministrator::Result::Mismatch:
            ui::Messages::exclamation(u"The two passwords do not match."_s, u"Invalid Password"_s);
            // Either entry may be the mistyped one, so both are emptied and typed again; the user
            // name stays.
            txtPassword->clear();
            txtConfirm->clear();
            txtPassword->setFocus();
            return;
        case FirstAdministrator::Result::UsernameTaken:
            ui::Messages::exclamation(u"This username already exists.  Please choose a different username."_s, u"Username Exists"_s);
            // The passwords are left in their boxes, as only the name has to change.
            txtUsername->setFocus();
            return;
        case FirstAdministrator::Result::Created:
            // Nothing after this call uses a member of the window; keep it that way, since the
            // window is being closed while its own handler still runs.
            unload();
            ui::Workspace::open<frmLogin>();
            return;
        }
    });
}

// Ends the whole program instead of just closing the window: without an administrator there is no
// one who could use the login.
void frmFirstAdministrator::btnCancel_Click() { exitProgram(); }

} // namespace shell
