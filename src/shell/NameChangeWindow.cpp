/*
 * Carries a rename from the typed text to the refreshed editor, while a derived window supplies
 * the rule by overriding rename(). showRecord() has to come before a click, because it sets the
 * row, the old name and the editor that btnChange_Click() works with. The click tests the
 * permission, checks the name, asks the user and runs the change; only a finished rename reaches
 * the editor and closes the window. Both check results pass through refused(), which shows the
 * message and tells the click whether to stop.
 */
#include "shell/NameChangeWindow.h"

#include "platform/ui/Controls.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "shell/Permissions.h"
#include "shell/RenamingEditor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace shell {

// The texts are moved into m_texts first, so the body must read m_texts and not the emptied
// parameter.
NameChangeWindow::NameChangeWindow(NameChangeTexts texts, QWidget* parent) : ui::Form(parent), m_texts(std::move(texts))
{
    setObjectName(m_texts.objectName);
    setWindowTitle(m_texts.caption);

    txtNewName = ui::textBox(this, u"txtNewName"_s);
    txtOldName = ui::textBox(this, u"txtOldName"_s);
    // Disabled because btnChange_Click() passes this box's text to rename() as the old name, so
    // the user must not edit it.
    txtOldName->setEnabled(false);
    btnChange = ui::button(this, u"btnChange"_s, u"Change"_s);
    btnExit = ui::button(this, u"btnExit"_s, u"Exit"_s);
    setCancelButton(btnExit);
    ui::shortcut(btnChange, QKeySequence::Save);
    ui::shortcut(btnExit, QKeySequence::Close);
    heldWork().key({txtNewName}).saveWith(btnChange);

    auto* grid = new QGridLayout(this);
    grid->addWidget(ui::label(this, u"lblOldName"_s, u"Old Name"_s), 0, 0);
    grid->addWidget(txtOldName, 0, 1);
    grid->addWidget(ui::label(this, u"lblNewName"_s, u"New Name"_s), 1, 0);
    grid->addWidget(txtNewName, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnChange);
    buttons->addWidget(btnExit);
    grid->addLayout(buttons, 2, 0, 1, 2);
    txtOldName->setMinimumWidth(260);

    setTabOrder(txtNewName, btnChange);
    setTabOrder(btnChange, btnExit);
    ui::on(btnChange, &QPushButton::clicked, this, [this] { btnChange_Click(); });
    ui::on(btnExit, &QPushButton::clicked, this, [this] { btnExit_Click(); });
    ui::FocusChecks::onEnter(txtNewName, [this] { txtNewName_GotFocus(); });
}

void NameChangeWindow::Form_Load()
{
    placeTopLeft();
    txtNewName->setFocus();
}

void NameChangeWindow::showRecord(RenamingEditor& editor, const db::LoadedRow& row, const QString& name)
{
    m_editor = &editor;
    m_row = row;
    txtOldName->setText(name);
    heldWork().blank(u"the new name of "_s + name);
}

void NameChangeWindow::txtNewName_GotFocus() { txtNewName->selectAll(); }

void NameChangeWindow::btnExit_Click() { unload(); }

// Shows the message of a refusal; false when there is none.
bool NameChangeWindow::refused(records::RenameCheck p)
{
    switch (p) {
    case records::RenameCheck::Ok:
        return false;
    case records::RenameCheck::NameRequired:
        ui::Messages::ok(u"New Name is a required field."_s, u"Required Field"_s);
        break;
    case records::RenameCheck::Apostrophe:
        ui::Messages::ok(m_texts.apostropheText, u"Invalid Input"_s);
        break;
    case records::RenameCheck::NameExists:
        ui::Messages::ok(m_texts.existsText, m_texts.existsTitle);
        break;
    // Typing another name cannot cure a missing row or a protected name, so these two cases return
    // without moving the focus.
    case records::RenameCheck::NoSuchRow:
        ui::Messages::ok(m_texts.noSuchRowText, m_texts.noSuchRowTitle);
        return true;
    case records::RenameCheck::Protected:
        ui::Messages::ok(m_texts.protectedText, u"Invalid Selection"_s);
        return true;
    case records::RenameCheck::NameCarried:
        ui::Messages::ok(m_texts.carriedText, m_texts.existsTitle);
        break;
    }
    // Reached by the refusals that a different name can cure. When the focus enters the box,
    // txtNewName_GotFocus() selects the text, so typing replaces it.
    txtNewName->setFocus();
    return true;
}

void NameChangeWindow::btnChange_Click()
{
    if (!requirePermission(QString::fromLatin1(m_texts.permission), shell::Refusal::Save))
        return;
    const QString typed = txtNewName->text();
    // Stays empty on each early return below, since those returns leave only the lambda and not
    // this method.
    std::optional<db::LoadedRow> renamed;
    QString newName;
    ui::guarded([&] {
        records::NameChange change = rename(m_row, txtOldName->text(), typed);
        if (refused(change.check()))
            return;
        if (!ui::Messages::yesNo(m_texts.confirmText + typed + u"?"_s, u"Confirm Change"_s))
            return;
        records::RenameCheck outcome;
        {
            // The inner braces end the wait cursor before refused() can open a message box.
            const ui::WaitCursor wait;
            outcome = change.run();
        }
        // run() gives a result of its own, so a name that passed check() can still be refused
        // here.
        if (refused(outcome))
            return;
        newName = change.newName();
        renamed = change.renamed();
    });
    if (!renamed)
        return;
    ui::Messages::ok(m_texts.changedText, u"Name Changed"_s);
    // By now the rename is done; if the editor has closed meanwhile, only the refresh is skipped.
    if (m_editor)
        ui::guarded([&] { m_editor->showRenamed(*m_row, *renamed, newName); });
    heldWork().stored();
    unload();
}

} // namespace shell
