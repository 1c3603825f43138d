#include "items/frmItemNameChange.h"

#include "items/ItemRename.h"
#include "items/frmItemEntry.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace items {

frmItemNameChange::frmItemNameChange(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmItemNameChange"_s);
    setWindowTitle(u"Change Item Name"_s);

    txtOldName = new QLineEdit(this);
    txtOldName->setObjectName(u"txtOldName"_s);
    txtOldName->setReadOnly(true);
    txtNewName = new QLineEdit(this);
    txtNewName->setObjectName(u"txtNewName"_s);
    txtID = new QLineEdit(this);
    txtID->setObjectName(u"txtID"_s);
    txtID->hide();
    btnChange = new QPushButton(u"Change"_s, this);
    btnChange->setObjectName(u"btnChange"_s);
    btnChange->setDefault(true);
    btnExit = new QPushButton(u"Exit"_s, this);
    btnExit->setObjectName(u"btnExit"_s);
    btnExit->setAutoDefault(false);
    setCancelButton(btnExit);

    auto* oldLabel = new QLabel(u"Old Name"_s, this);
    oldLabel->setObjectName(u"lblOldName"_s);
    auto* newLabel = new QLabel(u"New Name"_s, this);
    newLabel->setObjectName(u"lblNewName"_s);
    auto* g = new QGridLayout(this);
    g->addWidget(oldLabel, 0, 0);
    g->addWidget(txtOldName, 0, 1);
    g->addWidget(newLabel, 1, 0);
    g->addWidget(txtNewName, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnChange);
    buttons->addWidget(btnExit);
    g->addLayout(buttons, 2, 0, 1, 2);
    txtNewName->setMinimumWidth(240);

    ui::FocusChecks::selectAllOnFocus({txtNewName});
    ui::on(btnChange, &QPushButton::clicked, this, &frmItemNameChange::btnChange_Click);
    ui::on(btnExit, &QPushButton::clicked, this, &frmItemNameChange::btnExit_Click);
}

void frmItemNameChange::Form_Load()
{
    placeTopLeft();
    txtNewName->setFocus();
}

void frmItemNameChange::btnChange_Click()
{
    if (!shell::RequirePermission(QString::fromLatin1(perm::ItemNameChange), shell::Refusal::Save))
        return;
    db::Connection& c = shell::AppState.db();
    const QString typed = txtNewName->text();
    RenameCheck check = RenameCheck::Ok;
    if (!ui::guarded([&] { check = checkNewItemName(c, typed); }))
        return;
    if (check == RenameCheck::Required) {
        ui::Messages::ok(u"New Name is a required field."_s, u"Required Field"_s);
        return;
    }
    if (check == RenameCheck::NameExists) {
        nameExists();
        return;
    }
    if (!ui::Messages::yesNo(u"Are you sure you want to change this item's name to "_s + typed + u"?"_s,
                             u"Confirm Change"_s))
        return;

    RenameResult result = RenameResult::Renamed;
    {
        ui::WaitCursor wait;
        if (!ui::guarded([&] { result = renameItem(c, txtID->text().trimmed().toInt(), typed); }))
            return;
    }
    switch (result) {
    case RenameResult::Renamed:
        break;
    case RenameResult::NameExists:
        nameExists();
        return;
    case RenameResult::NoSuchItem:
        // Deleted by another user since the editor showed it.
        ui::Messages::ok(u"The item no longer exists. Its name has not been changed."_s, u"Item Not Found"_s);
        return;
    }
    ui::Messages::ok(u"The item's name has been changed"_s, u"Name Changed"_s);
    if (frmItemEntry* editor = ui::Workspace::find<frmItemEntry>())
        editor->ClearForm();
    Unload();
}

void frmItemNameChange::nameExists()
{
    ui::Messages::ok(u"The new item name you have entered already exists in the database.  Please choose another name."_s,
                     u"Item Exists"_s);
    txtNewName->setFocus();
}

void frmItemNameChange::btnExit_Click()
{
    Unload();
}

} // namespace items
