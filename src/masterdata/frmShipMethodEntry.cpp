/*
 * Adds, renames and deletes shipping methods, each of which is just a name here. Choosing an entry
 * loads its row into m_selected and its name into the text box; New clears both. Save adds a
 * method when nothing is selected and otherwise works on the selected row. After each change
 * FillNameList rebuilds the list and drops the selection, since the old positions no longer hold.
 * m_shownIndex remembers the entry on display, so that a choice the clerk takes back can be undone
 * in the list.
 */
#include "masterdata/frmShipMethodEntry.h"

#include "masterdata/ShipMethods.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "records/Lists.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {
QString newShipMethod() { return u"the new ship method"_s; }
}

frmShipMethodEntry::frmShipMethodEntry(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmShipMethodEntry"_s);
    setWindowTitle(u"Shipping Method  Entry"_s);

    cmbName = ui::pickList(this, u"cmbName"_s);
    txtName = ui::textBox(this, u"txtName"_s);
    btnNew = ui::button(this, u"btnNew"_s, u"New"_s);
    btnNew->setDefault(true);
    btnDelete = ui::button(this, u"btnDelete"_s, u"Delete"_s);
    btnSave = ui::button(this, u"btnSave"_s, u"Save"_s);
    btnExit = ui::button(this, u"btnExit"_s, u"Exit"_s);
    setCancelButton(btnExit);
    ui::shortcut(btnSave, QKeySequence::Save);
    ui::shortcut(btnExit, QKeySequence::Close);
    // Only the text box holds work; the list just selects what goes into it.
    heldWork().hold({txtName}).saveWith(btnSave);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(u"Select:"_s, this), 0, 0);
    fields->addWidget(cmbName, 0, 1);
    fields->addWidget(new QLabel(u"Name:"_s, this), 1, 0);
    fields->addWidget(txtName, 1, 1);
    cmbName->setMinimumWidth(220);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnNew, btnDelete, btnSave, btnExit})
        buttons->addWidget(b);
    auto* page = new QVBoxLayout(this);
    page->addLayout(fields);
    page->addLayout(buttons);

    ui::on(cmbName, &ui::ComboBox::chosen, this, [this] { cmbName_Click(); });
    ui::on(btnNew, &QPushButton::clicked, this, [this] { btnNew_Click(); });
    ui::on(btnDelete, &QPushButton::clicked, this, [this] { btnDelete_Click(); });
    ui::on(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
    ui::on(btnExit, &QPushButton::clicked, this, [this] { btnExit_Click(); });
}

void frmShipMethodEntry::Form_Load()
{
    placeTopLeft();
    const ui::WaitCursor wait;
    ui::guarded([&] { FillNameList(); });
    heldWork().blank(newShipMethod());
}

// The selection is dropped before the list is read. If the read fails, no row is left selected
// that a Save or Delete could still act on.
void frmShipMethodEntry::FillNameList()
{
    m_selected.reset();
    m_shownIndex = -1;
    ui::fill(cmbName, records::shipMethodNames(shell::AppState.db()));
}

void frmShipMethodEntry::cmbName_Click()
{
    // A name typed is asked about before the one chosen replaces it; kept,
    // the list goes back to the entry shown. A save refills the list: the
    // entry is chosen again by its name.
    const QString picked = ui::chosenText(cmbName);
    // Answering with Save runs btnSave_Click, which clears the text box and refills the list. That
    // is why the picked name was read before the question.
    const Keep keep = askToKeepWork();
    if (keep == Keep::Kept || isUnloaded()) {
        // Signals are held back so that restoring the old entry is not taken for another choice.
        // An index of -1 shows no entry.
        const QSignalBlocker quiet(cmbName);
        cmbName->setCurrentIndex(m_shownIndex);
        return;
    }
    if (keep == Keep::Saved) {
        const QSignalBlocker quiet(cmbName);
        // Positions may have shifted: if "Truck" stood at 2 and "Air" was just added, it may now
        // stand at 3, so the name is what finds it. If the name is gone, the list shows nothing
        // and the window goes blank below.
        if (!cmbName->choose(picked))
            cmbName->setCurrentIndex(-1);
    }
    m_shownIndex = cmbName->currentIndex();
    const QString chosen = ui::chosenText(cmbName);
    txtName->setText(chosen);
    // Emptied before the load, so a failed read or a vanished row leaves a name chosen with no row
    // behind it. Save and Delete recognise that combination and report the row as deleted.
    m_selected.reset();
    if (!chosen.isEmpty())
        ui::guarded([&] { m_selected = loadShipMethod(shell::AppState.db(), chosen); });
    if (m_selected)
        heldWork().loaded(u"ship method "_s + chosen);
    else
        heldWork().blank(newShipMethod());
}

void frmShipMethodEntry::btnNew_Click()
{
    if (askToKeepWork() == Keep::Kept || isUnloaded())
        return;
    // Clearing the choice must not run cmbName_Click, which would ask about the work a second
    // time.
    const QSignalBlocker quiet(cmbName);
    m_selected.reset();
    m_shownIndex = -1;
    cmbName->chooseIndex(-1);
    txtName->clear();
    heldWork().blank(newShipMethod());
    txtName->setFocus();
}

void frmShipMethodEntry::btnSave_Click()
{
    if (!shell::requirePermission(QString::fromLatin1(perm::ShipmethodEntry), shell::Refusal::Save))
        return;
    ShipMethodSaveResult result = ShipMethodSaveResult::Saved;
    // The exception is thrown inside the guard, so it takes the same way to the clerk as a failure
    // within the save itself.
    if (!ui::guarded([&] {
            // A name no row had any more when it was chosen is not added again.
            if (!m_selected && !ui::chosenText(cmbName).isEmpty())
                throw db::RecordChanged(db::RowState::Deleted);
            result = saveShipMethod(shell::AppState.db(), m_selected, txtName->text());
        }))
        return;
    // The two refusals return early and leave the typed name and the selection in place, so the
    // clerk can correct the name and save again.
    switch (result) {
    case ShipMethodSaveResult::NameRequired:
        ui::Messages::ok(u"Shipping Name is Required."_s, u"Required Fields"_s);
        return;
    case ShipMethodSaveResult::NameExists:
        ui::Messages::ok(u"A Shipping Method with this name already exists."_s, u"Shipping Method Exists"_s);
        return;
    case ShipMethodSaveResult::Saved:
        break;
    }
    // The refill has its own guard because the save is already done: a list that cannot be read
    // does not keep the text box from being cleared for the next name.
    ui::guarded([&] { FillNameList(); });
    txtName->clear();
    heldWork().blank(newShipMethod());
}

// Goes by the entry chosen in the list, not by the text box, so a name that was only typed deletes
// nothing. Permission is tested before the confirmation is asked.
void frmShipMethodEntry::btnDelete_Click()
{
    if (ui::chosenText(cmbName).isEmpty())
        return;
    if (!shell::requirePermission(QString::fromLatin1(perm::ShipmethodEntry), shell::Refusal::Delete))
        return;
    if (!ui::Messages::yesNo(u"Are you sure you want to delete the selected Shipping Method? It will remove it from "
                             "all existing Orders and Shipments."_s,
                             u"Delete Confirmation"_s))
        return;
    ui::guarded([&] {
        if (!m_selected)
            throw db::RecordChanged(db::RowState::Deleted);
        // If this throws, the list and the selection stay as they were. The check above guarantees
        // that there is a row to pass.
        deleteShipMethod(shell::AppState.db(), *m_selected);
        FillNameList();
        heldWork().blank(newShipMethod());
    });
}

void frmShipMethodEntry::btnExit_Click() { unload(); }

} // namespace masterdata
