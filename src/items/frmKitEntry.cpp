/*
 * Runs the window in which a clerk names a kit, moves items into its member list and saves or
 * deletes it. A chosen or committed name goes through LoadKit, which fills the controls and keeps
 * the loaded row in m_loaded; saving and deleting hand that row back together with the name on
 * screen. The held work is told of a blank or loaded kit after the code has changed the controls,
 * so that order matters when a step is added.
 */
#include "items/frmKitEntry.h"

#include "items/Kits.h"
#include "platform/format/RequiredFields.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/NameBoxWork.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace items {

namespace {
QString newKit() { return u"the new kit"_s; }
}

frmKitEntry::frmKitEntry(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmKitEntry"_s);
    setWindowTitle(u"Kit Entry/Edit"_s);

    // A typed name is never completed from the stored kits: a new kit named
    // like the start of another would otherwise be saved over that one.
    cmbKitName = ui::nameBox(this, u"cmbKitName"_s);
    chkInActive = ui::checkBox(this, u"chkInActive"_s, u"InActive"_s);
    lstAllItems = ui::listBox(this, u"lstAllItems"_s);
    lstKitItems = ui::listBox(this, u"lstKitItems"_s);
    btnAdd = ui::button(this, u"btnAdd"_s, u">"_s);
    btnRemove = ui::button(this, u"btnRemove"_s, u"<"_s);
    btnNew = ui::button(this, u"btnNew"_s, u"New"_s);
    btnSave = ui::button(this, u"btnSave"_s, u"Save"_s);
    btnDelete = ui::button(this, u"btnDelete"_s, u"Delete"_s);
    btnExit = ui::button(this, u"btnExit"_s, u"Exit"_s);

    auto* nameLabel = new QLabel(u"Kit Name:"_s, this);
    nameLabel->setObjectName(u"lblKitName"_s);
    auto* allLabel = new QLabel(u"Active Items"_s, this);
    allLabel->setObjectName(u"lblAllItems"_s);
    auto* kitLabel = new QLabel(u"Kit Items"_s, this);
    kitLabel->setObjectName(u"lblKitItems"_s);

    auto* top = new QHBoxLayout;
    top->addWidget(nameLabel);
    top->addWidget(cmbKitName, 1);
    top->addWidget(chkInActive);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(btnAdd);
    moves->addWidget(btnRemove);
    moves->addStretch();
    auto* lists = new QGridLayout;
    lists->addWidget(allLabel, 0, 0);
    lists->addWidget(kitLabel, 0, 2);
    lists->addWidget(lstAllItems, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(lstKitItems, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {btnNew, btnSave, btnDelete, btnExit})
        buttons->addWidget(b);
    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addLayout(lists, 1);
    page->addLayout(buttons);

    // A name picked from the list and a typed name that is committed arrive by separate routes;
    // both end in LoadKit and differ in the flag they pass.
    ui::on(cmbKitName, &ui::ComboBox::chosen, this, &frmKitEntry::cmbKitName_Click);
    ui::commitNameOnEnterOrLeave(*this, cmbKitName, [this] { cmbKitName_LostFocus(); });
    ui::on(btnAdd, &QPushButton::clicked, this, &frmKitEntry::btnAdd_Click);
    ui::on(btnRemove, &QPushButton::clicked, this, &frmKitEntry::btnRemove_Click);
    ui::on(btnNew, &QPushButton::clicked, this, &frmKitEntry::btnNew_Click);
    ui::on(btnSave, &QPushButton::clicked, this, &frmKitEntry::btnSave_Click);
    ui::on(btnDelete, &QPushButton::clicked, this, &frmKitEntry::btnDelete_Click);
    ui::on(btnExit, &QPushButton::clicked, this, &frmKitEntry::btnExit_Click);
    setCancelButton(btnExit);
    ui::shortcut(btnSave, QKeySequence::Save);
    ui::shortcut(btnExit, QKeySequence::Close);
    // The check box and the member list are the work to be kept; the name box is registered as the
    // key, since its text selects which kit is shown.
    heldWork().hold({chkInActive, lstKitItems}).key({cmbKitName}).saveWith(btnSave);
}

void frmKitEntry::Form_Load()
{
    placeTopLeft();
    setSizeTwips(9075, 8595);
    ui::WaitCursor wait;
    // Both reads share one guard, so a failure on the items skips the kit names as well.
    ui::guarded([&] {
        for (const KitListEntry& e : activeItemEntries(AppState.db()))
            lstAllItems->addEntry(e.text, e.ItemID);
        refillKitNames();
    });
    heldWork().blank(newKit());
}

void frmKitEntry::refillKitNames()
{
    ui::refillNameBox(cmbKitName, kitNames(AppState.db()));
}

// Typing loads nothing: the name is looked up when the clerk commits to it.
void frmKitEntry::cmbKitName_LostFocus()
{
    LoadKit(false);
}

void frmKitEntry::cmbKitName_Click()
{
    LoadKit(true);
}

// The stored kit is read and the clerk asked before anything is cleared: a failed read or a
// decision to stay leaves the members and m_loaded as they were.
void frmKitEntry::LoadKit(bool chosen)
{
    const QString name = cmbKitName->currentText();
    if (name.isEmpty())
        return;
    std::optional<StoredKit> kit;
    if (!ui::guarded([&] { kit = loadKit(AppState.db(), name); }))
        return;
    if (ui::beforeAnotherName(*this, cmbKitName, kit.has_value()) == ui::NameChange::Stay)
        return;
    // The previous kit's row must be dropped before the return for an unknown name; otherwise a
    // new kit would be saved over the version of the kit shown before.
    lstKitItems->clear();
    m_loaded.reset();
    heldWork().blank(newKit());
    if (!kit)
        return;
    m_loaded = kit->loadedRow();
    ui::showStoredSpelling(cmbKitName, name, kit->KitName, chosen);
    chkInActive->setChecked(kit->Status == QLatin1String(KitInactive));
    for (const KitListEntry& member : kit->members)
        lstKitItems->addEntry(member.text, member.ItemID);
    // Comes last, once the check box and the members show the stored kit, and replaces the blank
    // state set above.
    heldWork().loaded(u"kit "_s + kit->KitName);
}

void frmKitEntry::btnAdd_Click()
{
    const int i = lstAllItems->currentRow();
    if (i < 0) {
        ui::Messages::ok(u"No Item selected."_s, u"No Item Selected"_s);
        return;
    }
    // Text and key are copied together, and the item stays in the left list. Nothing here looks
    // for duplicates: adding item 12 twice makes memberIds give 12, 12.
    lstKitItems->addEntry(lstAllItems->text(i), lstAllItems->key(i));
}

void frmKitEntry::btnRemove_Click()
{
    const int i = lstKitItems->currentRow();
    if (i < 0) {
        ui::Messages::ok(u"No Item selected."_s, u"No Item Selected"_s);
        return;
    }
    lstKitItems->removeAt(i);
    // With no row selected, a second press shows the message instead of removing the neighbour
    // that moved up.
    lstKitItems->setCurrentRow(-1);
}

void frmKitEntry::btnNew_Click()
{
    // The question comes first and the unloaded check second, because the window may be closed
    // while the question is open; its controls must not be touched after that.
    if (askToKeepWork() == Keep::Kept || isUnloaded())
        return;
    ClearKitForm();
    cmbKitName->setFocus();
}

void frmKitEntry::ClearKitForm()
{
    cmbKitName->setCurrentIndex(-1);
    // A typed name that matches no entry can leave the index at -1 already, so the text is emptied
    // on its own.
    cmbKitName->setEditText(QString());
    lstKitItems->clear();
    m_loaded.reset();
    chkInActive->setChecked(false);
    heldWork().blank(newKit());
}

QList<int> frmKitEntry::memberIds() const
{
    QList<int> ids;
    for (int i = 0; i < lstKitItems->count(); ++i)
        ids << lstKitItems->key(i).toInt();
    return ids;
}

void frmKitEntry::btnSave_Click()
{
    // The save shortcut can fire while the cursor is still in the name box, so the name is settled
    // before m_loaded and the members are used.
    if (!ui::nameSettled(*this, cmbKitName))
        return;
    if (!shell::requirePermission(QString::fromLatin1(perm::ItemEntry), shell::Refusal::Save))
        return;
    KitSaveResult result = KitSaveResult::Saved;
    // A failed save returns with the form still filled, so the clerk's entries are not lost.
    if (!ui::guarded([&] {
            result = saveKit(AppState.db(), m_loaded, cmbKitName->currentText(), chkInActive->isChecked(),
                             memberIds());
        }))
        return;
    // Nothing is cleared here either; the missing fields are worked out again from the same name
    // and members to word the message.
    if (result == KitSaveResult::Required) {
        ui::Messages::ok(format::requiredText(missingKitFields(cmbKitName->currentText(), memberIds())),
                         format::requiredTitle());
        return;
    }
    // Guarded apart from the save, with its result ignored: the kit is already stored, so the form
    // is cleared even if the names cannot be read again.
    ui::guarded([&] { refillKitNames(); });
    ClearKitForm();
    cmbKitName->setFocus();
}

void frmKitEntry::btnDelete_Click()
{
    if (!ui::nameSettled(*this, cmbKitName))
        return;
    const QString name = cmbKitName->currentText();
    // Trimming serves this test alone: a name of blanks counts as none, while any other name goes
    // on to deleteKit as it stands in the box.
    if (name.trimmed().isEmpty()) {
        ui::Messages::ok(u"No Kit selected."_s, u"No Kit Selected"_s);
        return;
    }
    if (!shell::requirePermission(QString::fromLatin1(perm::ItemEntry), shell::Refusal::Delete))
        return;
    if (!ui::Messages::yesNo(u"Are you sure you want to delete the '"_s + name + u"' Kit?"_s, u"Delete Confirmation"_s))
        return;
    // A delete that fails skips the refill and leaves the kit on screen.
    if (!ui::guarded([&] {
            deleteKit(AppState.db(), m_loaded, name);
            refillKitNames();
        }))
        return;
    ClearKitForm();
    cmbKitName->setFocus();
}

void frmKitEntry::btnExit_Click()
{
    unload();
}

} // namespace items
