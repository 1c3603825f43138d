/*
 * Creates, edits and deletes locations, with the name box as the key to everything else. Picking a
 * name or committing a typed one leads through nameChanged to LoadLocation, which looks the name
 * up, lets the clerk keep unsaved work, and then fills or empties the other fields. m_loaded holds
 * the row behind the fields and is empty for a new name; Save and Delete pass it on as the version
 * they act over. Both first make sure that the name in the box is settled, because otherwise the
 * fields could belong to a different name.
 */
#include "masterdata/frmLocationEntry.h"

#include "masterdata/EditorCommands.h"
#include "masterdata/LocationDelete.h"
#include "platform/ui/ApostropheGuard.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/NameBoxWork.h"
#include "records/Lists.h"
#include "records/NamedRows.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {
// The memo box is created without a limit, unlike the one-line boxes with their 50, so
// txtDescription_Change enforces this one.
constexpr int DescriptionLength = 255;
QString newLocation() { return u"the new location"_s; }
}

frmLocationEntry::frmLocationEntry(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmLocationEntry"_s);
    setWindowTitle(u"Location Entry/Edit"_s);

    cmbName = ui::nameBox(this, u"cmbName"_s);
    txtAddress1 = ui::textBox(this, u"txtAddress1"_s, 50);
    txtAddress2 = ui::textBox(this, u"txtAddress2"_s, 50);
    txtCity = ui::textBox(this, u"txtCity"_s, 50);
    cmbState = ui::pickList(this, u"cmbState"_s, true);
    txtZip = ui::textBox(this, u"txtZip"_s, 50);
    txtDescription = ui::memoBox(this, u"txtDescription"_s);
    txtDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    chkInActive = ui::checkBox(this, u"chkInActive"_s, u"InActive"_s);
    btnSave = ui::button(this, u"btnSave"_s, u"Save And Close"_s);
    btnExit = ui::button(this, u"btnExit"_s, u"Exit"_s);
    btnDelete = ui::button(this, u"btnDelete"_s, u"Delete"_s);
    setCancelButton(btnExit);
    ui::shortcut(btnSave, QKeySequence::Save);
    ui::shortcut(btnExit, QKeySequence::Close);
    // The name box is registered as the key and not as held work: changing it means going to
    // another location, not editing the one shown.
    heldWork()
        .hold({txtAddress1, txtAddress2, txtCity, cmbState, txtZip, txtDescription, chkInActive})
        .key({cmbName})
        .saveWith(btnSave);

    auto* grid = new QGridLayout;
    // Each call takes the next free row. Qt counts one row even in an empty grid layout, so
    // Location lands in row 1, Address 1 in row 2 and so on. The labels have no parent here and
    // get the window as theirs when the layout is added to it below.
    auto row = [grid](const QString& label, QWidget* w) {
        const int r = grid->rowCount();
        grid->addWidget(new QLabel(label), r, 0);
        grid->addWidget(w, r, 1);
    };
    row(u"Location"_s, cmbName);
    row(u"Address 1"_s, txtAddress1);
    row(u"Address 2"_s, txtAddress2);
    row(u"City"_s, txtCity);
    row(u"State"_s, cmbState);
    row(u"Zip"_s, txtZip);
    row(u"Description"_s, txtDescription);
    grid->addWidget(chkInActive, grid->rowCount(), 1);
    cmbName->setMinimumWidth(260);
    txtDescription->setFixedHeight(80);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    buttons->addWidget(btnDelete);
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addLayout(buttons);

    QWidget* order[] = {cmbName, txtAddress1, txtAddress2, txtCity, cmbState, txtZip,
                        txtDescription, chkInActive, btnSave, btnExit, btnDelete};
    // Links each widget to the one before it, hence the start at 1: eleven widgets give ten links.
    // A new field has to be put into the array at its place on the screen.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // editTextChanged comes with every keystroke and only checks for apostrophes. The lookup hangs
    // on the two connections after it, so half-typed names never reach the database.
    ui::on(cmbName, &QComboBox::editTextChanged, this, [this] { cmbName_Change(); });
    ui::on(cmbName, &ui::ComboBox::chosen, this, [this] { cmbName_Click(); });
    ui::commitNameOnEnterOrLeave(*this, cmbName, [this] { cmbName_LostFocus(); });
    ui::on(txtDescription, &QPlainTextEdit::textChanged, this, [this] { txtDescription_Change(); });
    ui::on(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
    ui::on(btnDelete, &QPushButton::clicked, this, [this] { btnDelete_Click(); });
    ui::on(btnExit, &QPushButton::clicked, this, [this] { btnExit_Click(); });
}

void frmLocationEntry::Form_Load()
{
    placeTopLeft();
    const ui::WaitCursor wait;
    bindNames();
    ui::fill(cmbState, records::stateNames(shell::AppState.db()));
    heldWork().blank(newLocation());
}

// Every location, inactive ones included; the name box is emptied.
void frmLocationEntry::bindNames()
{
    ui::refillNameBox(cmbName, records::locationNames(shell::AppState.db()));
}

// Typing loads nothing: the name is looked up when the clerk commits to it.
void frmLocationEntry::cmbName_Change()
{
    ui::guardApostrophes(cmbName, u"You cannot use apostrophe in location names"_s);
}

void frmLocationEntry::cmbName_Click() { nameChanged(true); }
void frmLocationEntry::cmbName_LostFocus() { nameChanged(false); }

// Both ways of settling on a name meet here. The flag says whether it was picked from the list or
// typed, and a failed lookup ends in the guard.
void frmLocationEntry::nameChanged(bool chosen)
{
    ui::guarded([&] { LoadLocation(chosen); });
}

// Cuts the text after the fact: pasting 300 characters leaves the first 255.
void frmLocationEntry::txtDescription_Change()
{
    const QString text = txtDescription->toPlainText();
    if (text.size() <= DescriptionLength)
        return;
    // setPlainText would send textChanged again and run this handler for its own change. It also
    // puts the cursor at the start, so the cursor is moved back to the end, where typing was cut
    // off.
    const QSignalBlocker block(txtDescription);
    txtDescription->setPlainText(text.left(DescriptionLength));
    txtDescription->moveCursor(QTextCursor::End);
}

// The lookup comes first because the question about unsaved work needs to know whether the new
// name is stored. Nothing in the window has changed up to that point, so a failed lookup or a
// decision to stay leaves the fields and m_loaded untouched.
void frmLocationEntry::LoadLocation(bool chosen)
{
    const QString typed = cmbName->currentText();
    std::optional<StoredLocation> stored;
    if (!typed.isEmpty())
        stored = masterdata::loadLocation(shell::AppState.db(), typed);
    if (ui::beforeAnotherName(*this, cmbName, stored.has_value()) == ui::NameChange::Stay)
        return;
    // The window is first made blank for every name. A name that is not stored stops right after
    // this, with empty fields and no m_loaded, which makes the next save one for a new location.
    ClearLocationFields();
    m_loaded.reset();
    heldWork().blank(newLocation());
    if (!stored)
        return;
    m_loaded = stored->loadedRow();
    const LocationFields& f = stored->fields;
    ui::showStoredSpelling(cmbName, typed, f.Name, chosen);
    txtDescription->setPlainText(f.Description);
    txtAddress1->setText(f.Address1);
    txtAddress2->setText(f.Address2);
    txtCity->setText(f.City);
    ui::chooseOrNone(cmbState, f.State);
    txtZip->setText(f.Zip);
    chkInActive->setChecked(f.InActive);
    // Comes last, when every field shows its stored value, and replaces the blank state set above.
    heldWork().loaded(u"location "_s + f.Name);
}

// Leaves the name box alone, since LoadLocation calls this while the box already holds the name
// being loaded.
void frmLocationEntry::ClearLocationFields()
{
    txtDescription->clear();
    for (QLineEdit* box : {txtAddress1, txtAddress2, txtCity, txtZip})
        box->clear();
    cmbState->chooseIndex(-1);
    chkInActive->setChecked(false);
}

LocationFields frmLocationEntry::readFields() const
{
    LocationFields f;
    f.Name = cmbName->currentText();
    f.Address1 = txtAddress1->text();
    f.Address2 = txtAddress2->text();
    f.City = txtCity->text();
    f.State = ui::chosenText(cmbState);
    f.Zip = txtZip->text();
    f.Description = txtDescription->toPlainText();
    f.InActive = chkInActive->isChecked();
    return f;
}

void frmLocationEntry::btnSave_Click()
{
    if (!ui::nameSettled(*this, cmbName))
        return;
    const LocationFields f = readFields();
    // An empty m_loaded means a new location; otherwise the save is made over the loaded row,
    // under the name now in the box.
    if (saveNamedRecord(perm::LocationEntry, f.Name, [&] { saveLocation(shell::AppState.db(), m_loaded, f); })) {
        // The work is marked as stored before the window closes, so that closing does not find it
        // still unsaved.
        heldWork().stored();
        unload();
    }
}

void frmLocationEntry::btnDelete_Click()
{
    if (!ui::nameSettled(*this, cmbName))
        return;
    // Copied out of the box beforehand, because bindNames empties the box within the steps below.
    const QString name = cmbName->currentText();
    deleteConfirmed(perm::DeleteLocation, nullptr,
                    u"Are you sure you want to permanently delete the selected Location? This will change any exiting "
                    "orders/shipments/purchase orders to a different location and remove all inventory for the "
                    "selected location. It cannot be undone."_s,
                    [&] {
                        // The steps after this run only if the delete did not throw. On a failure
                        // the location stays on the screen, with m_loaded still matching it.
                        deleteLocation(shell::AppState.db(), m_loaded, name);
                        // The row is gone, so its version must not be carried into a later save.
                        m_loaded.reset();
                        bindNames();
                        ClearLocationFields();
                        heldWork().blank(newLocation());
                    });
}

void frmLocationEntry::btnExit_Click() { unload(); }

} // namespace masterdata
