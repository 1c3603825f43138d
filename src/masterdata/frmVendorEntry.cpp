/*
 * Edits one vendor at a time, keyed by its name. A committed name goes through nameChanged to
 * LoadVendorRecord, which fills or empties the boxes; m_loaded then holds the loaded row, and
 * save, delete and rename all work over it. A rename runs in a window of its own, and its result
 * comes back through takeNewName, which replaces m_loaded. A flag in AppState, set when purchase
 * order entry opens the editor, makes a save hand the vendor's name back there. Whatever changes
 * m_loaded must be followed by showChangeName, or the "Change Name" button no longer fits the
 * vendor shown.
 */
#include "masterdata/frmVendorEntry.h"

#include "masterdata/EditorCommands.h"
#include "masterdata/HandOffs.h"
#include "platform/ui/ApostropheGuard.h"
#include "masterdata/VendorDelete.h"
#include "masterdata/frmVendorNameChange.h"
#include "platform/db/Dialect.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PhoneBox.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Workspace.h"
#include "platform/ui/NameBoxWork.h"
#include "records/Lists.h"
#include "records/NamedRows.h"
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
QString newVendor() { return u"the new vendor"_s; }
}

frmVendorEntry::frmVendorEntry(QWidget* parent) : shell::RenamingEditor(parent)
{
    setObjectName(u"frmVendorEntry"_s);
    setWindowTitle(u"Vendor Entry/Edit"_s);

    cmbName = ui::nameBox(this, u"cmbName"_s);
    txtPhone = new ui::PhoneBox(this);
    txtPhone->setObjectName(u"txtPhone"_s);
    txtFax = new ui::PhoneBox(this);
    txtFax->setObjectName(u"txtFax"_s);
    txtEmail = ui::textBox(this, u"txtEmail"_s, 50);
    txtWebsite = ui::textBox(this, u"txtWebsite"_s, 50);
    txtAddress1 = ui::textBox(this, u"txtAddress1"_s, 50);
    txtAddress2 = ui::textBox(this, u"txtAddress2"_s, 50);
    txtCity = ui::textBox(this, u"txtCity"_s, 50);
    cmbState = ui::pickList(this, u"cmbState"_s, true);
    txtZip = ui::textBox(this, u"txtZip"_s, 50);
    txtCountry = ui::textBox(this, u"txtCountry"_s, 50);
    btnChangeName = ui::button(this, u"btnChangeName"_s, u"Change Name"_s);
    // Hidden from the start, as no vendor is loaded yet; showChangeName decides from then on.
    btnChangeName->setVisible(false);
    btnSave = ui::button(this, u"btnSave"_s, u"Save And Close"_s);
    btnSave->setDefault(true);
    btnExit = ui::button(this, u"btnExit"_s, u"Exit"_s);
    btnDelete = ui::button(this, u"btnDelete"_s, u"Delete"_s);
    setCancelButton(btnExit);
    ui::shortcut(btnSave, QKeySequence::Save);
    ui::shortcut(btnExit, QKeySequence::Close);
    heldWork()
        .hold({txtPhone, txtFax, txtEmail, txtWebsite, txtAddress1, txtAddress2, txtCity, cmbState, txtZip, txtCountry})
        .key({cmbName})
        .saveWith(btnSave);

    auto* grid = new QGridLayout;
    auto row = [grid](const QString& label, QWidget* w) {
        const int r = grid->rowCount();
        // The label needs no parent here: it gets the window as its parent when the grid joins the
        // window's layout below.
        grid->addWidget(new QLabel(label), r, 0);
        grid->addWidget(w, r, 1);
    };
    row(u"Vendor"_s, cmbName);
    row(u"Phone"_s, txtPhone);
    row(u"Fax"_s, txtFax);
    row(u"Email"_s, txtEmail);
    row(u"Website"_s, txtWebsite);
    row(u"Address1"_s, txtAddress1);
    row(u"Address2"_s, txtAddress2);
    row(u"City"_s, txtCity);
    row(u"State"_s, cmbState);
    row(u"Zip"_s, txtZip);
    row(u"Country"_s, txtCountry);
    cmbName->setMinimumWidth(260);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnChangeName);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    buttons->addWidget(btnDelete);
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addLayout(buttons);

    QWidget* order[] = {cmbName, txtPhone, txtFax, txtEmail, txtWebsite, txtAddress1, txtAddress2, txtCity,
                        cmbState, txtZip, txtCountry, btnChangeName, btnSave, btnExit, btnDelete};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    ui::on(cmbName, &QComboBox::editTextChanged, this, [this] { cmbName_Change(); });
    ui::on(cmbName, &ui::ComboBox::chosen, this, [this] { cmbName_Click(); });
    ui::commitNameOnEnterOrLeave(*this, cmbName, [this] { cmbName_LostFocus(); });
    ui::on(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
    ui::on(btnDelete, &QPushButton::clicked, this, [this] { btnDelete_Click(); });
    ui::on(btnChangeName, &QPushButton::clicked, this, [this] { btnChangeName_Click(); });
    ui::on(btnExit, &QPushButton::clicked, this, [this] { btnExit_Click(); });
    ui::FocusChecks::selectAllOnFocus(
        {txtAddress1, txtAddress2, txtCity, txtZip, txtPhone, txtFax, txtEmail, txtWebsite, txtCountry});
}

void frmVendorEntry::Form_Load()
{
    placeTopLeft();
    const ui::WaitCursor wait;
    BindVendors();
    ui::fill(cmbState, records::stateNames(shell::AppState.db()));
    heldWork().blank(newVendor());
}

void frmVendorEntry::Form_Unload()
{
    // Cleared on closing, so that an editor opened later from the menu does not hand its save to a
    // purchase order.
    shell::AppState.VendorEntryFromPurchaseOrder = false;
}

void frmVendorEntry::BindVendors()
{
    ui::refillNameBox(cmbName, records::vendorNames(shell::AppState.db()));
}

// Typing loads nothing: the name is looked up when the clerk commits to it.
void frmVendorEntry::cmbName_Change()
{
    ui::guardApostrophes(cmbName, u"You cannot use apostrophe in vendor names"_s);
}

void frmVendorEntry::cmbName_Click() { nameChanged(true); }
void frmVendorEntry::cmbName_LostFocus() { nameChanged(false); }

void frmVendorEntry::nameChanged(bool chosen)
{
    ui::guarded([&] { LoadVendorRecord(chosen); });
    // Stands outside the guarded call, so the button is set from m_loaded even when the load
    // failed or the clerk stayed with the vendor shown.
    showChangeName();
}

// Offered only while a stored vendor is shown.
void frmVendorEntry::showChangeName()
{
    // Both tests are needed: LoadVendorRecord returns early on an empty name and leaves m_loaded
    // set, so a loaded row alone does not prove that the name box still names a vendor.
    btnChangeName->setVisible(m_loaded.has_value() && !cmbName->currentText().isEmpty());
}

std::optional<qint64> frmVendorEntry::vendorId() const
{
    if (!m_loaded)
        return std::nullopt;
    return m_loaded->key.toLongLong();
}

void frmVendorEntry::LoadVendorRecord(bool chosen)
{
    const QString typed = cmbName->currentText();
    if (typed.isEmpty())
        return;
    // The lookup precedes beforeAnotherName, which needs to know whether the name is stored. A
    // failed read leaves for the guarded call in nameChanged, and Stay returns here; either way
    // the boxes and m_loaded are as before.
    const std::optional<StoredVendor> stored = loadVendor(shell::AppState.db(), typed);
    if (ui::beforeAnotherName(*this, cmbName, stored.has_value()) == ui::NameChange::Stay)
        return;
    if (!stored) {
        cmbName->deselectKeepText();
        // Drops m_loaded along with the old vendor's details, so the next save passes no loaded
        // row and is not made over that vendor.
        clearFields();
        heldWork().blank(newVendor());
        return;
    }
    const VendorFields& f = stored->fields;
    m_loaded = stored->loadedRow();
    ui::showStoredSpelling(cmbName, typed, f.Name, chosen);
    txtEmail->setText(f.Email);
    txtWebsite->setText(f.Website);
    txtAddress1->setText(f.Address1);
    txtAddress2->setText(f.Address2);
    txtCity->setText(f.City);
    txtZip->setText(f.Zip);
    txtPhone->setValue(f.Phone);
    txtCountry->setText(f.Country);
    txtFax->setValue(f.Fax);
    ui::chooseOrNone(cmbState, f.State);
    heldWork().loaded(u"vendor "_s + f.Name);
}

// Leaves the name box alone: LoadVendorRecord calls this for a new name, which has to stay as
// typed. Index -1 stands for no state chosen.
void frmVendorEntry::clearFields()
{
    m_loaded.reset();
    for (QLineEdit* box : {txtAddress1, txtAddress2, txtCity, txtZip, txtEmail, txtWebsite, txtCountry})
        box->clear();
    txtPhone->setValue(QString());
    txtFax->setValue(QString());
    cmbState->chooseIndex(-1);
}

VendorFields frmVendorEntry::readFields() const
{
    VendorFields f;
    f.Name = cmbName->currentText();
    f.Phone = txtPhone->value();
    f.Fax = txtFax->value();
    f.Email = txtEmail->text();
    f.Website = txtWebsite->text();
    f.Address1 = txtAddress1->text();
    f.Address2 = txtAddress2->text();
    f.City = txtCity->text();
    f.State = ui::chosenText(cmbState);
    f.Zip = txtZip->text();
    f.Country = txtCountry->text();
    return f;
}

void frmVendorEntry::btnSave_Click()
{
    if (!ui::nameSettled(*this, cmbName))
        return;
    const VendorFields f = readFields();
    // Filled inside the lambda, so its name may be read only once saveNamedRecord has answered
    // true.
    SavedVendor saved;
    if (!saveNamedRecord(perm::VendorEntry, f.Name, [&] { saved = saveVendor(shell::AppState.db(), m_loaded, f); }))
        return;
    // This has to run before unload(), because closing clears the flag. It hands back the name
    // saveVendor returned, not the text of the box. The vendor is already stored by now, so a
    // failure here is caught on its own and the window still closes.
    if (shell::AppState.VendorEntryFromPurchaseOrder)
        ui::guarded([&] { vendorToPurchaseOrder.call(&VendorHandBack::vendorSaved, saved.Name); });
    heldWork().stored();
    unload();
}

void frmVendorEntry::btnDelete_Click()
{
    if (!ui::nameSettled(*this, cmbName))
        return;
    // Copied now because BindVendors empties the name box during the delete.
    const QString name = cmbName->currentText();
    // Items and purchase orders of a deleted vendor move to "Other", so it stays.
    auto isOther = [&] {
        // True stops the delete: for "Other" the message is shown first, while any other name
        // passes silently with false.
        if (!isOtherVendor(name))
            return false;
        ui::Messages::ok(u"The vendor \"Other\" cannot be deleted: the items and purchase orders of deleted "
                         "vendors move to it."_s,
                         u"Invalid Selection"_s);
        return true;
    };
    deleteConfirmed(perm::DeleteLocation, isOther,
                    u"Are you sure you want to permanently delete the selected Vendor? This will change any exiting "
                    "purchase orders/vendors to a different vendor. It cannot be undone."_s,
                    [&] {
                        // An empty stored name skips only the database delete; the window is still
                        // reset and the list refilled.
                        if (!records::storedName(name).isEmpty())
                            deleteVendor(shell::AppState.db(), m_loaded, name);
                        // The row is gone, so a later save must not be made over it; the reset
                        // also lets showChangeName hide its button.
                        m_loaded.reset();
                        BindVendors();
                        heldWork().blank(newVendor());
                    });
    // Runs however deleteConfirmed ended; after a refusal m_loaded is unchanged, and so is the
    // button.
    showChangeName();
}

void frmVendorEntry::btnChangeName_Click()
{
    if (!ui::nameSettled(*this, cmbName))
        return;
    // The same two conditions under which showChangeName offers the button, tested again because
    // settling the name may have changed what is loaded.
    if (cmbName->currentText().isEmpty() || !m_loaded)
        return;
    auto [rename, created] = ui::Workspace::open<frmVendorNameChange>();
    Q_UNUSED(created);
    // Called whether the window is new or was already open, so an open one moves to the vendor
    // shown here.
    rename->showRecord(*this, *m_loaded, cmbName->currentText());
}

void frmVendorEntry::takeNewName(const db::LoadedRow& after, const QString& name)
{
    // The renamed row's version replaces the old one, so the next save or delete works over the
    // row as it now stands. The other boxes are not reloaded, and edits in them that are not yet
    // saved stay. The name is set after BindVendors because refilling the list empties the name
    // box.
    m_loaded = after;
    BindVendors();
    ui::setQuietly(cmbName, name);
    heldWork().renamed(u"vendor "_s + name);
    showChangeName();
}

void frmVendorEntry::showStoredRecord(const db::LoadedRow&, const QString& name)
{
    // Refilled first, so that the name is in the list when it is chosen. The row passed in is not
    // used: the vendor is found again by its name.
    BindVendors();
    cmbName->choose(name);
}

void frmVendorEntry::btnExit_Click() { unload(); }

void openVendorEntryFromPurchaseOrder()
{
    // Set once the window opened: a refusal leaves the editor's menu use as it was.
    ui::Workspace::open<frmVendorEntry>();
    // The editor reads the flag when it saves, not while it opens, so setting it here is early
    // enough, for an editor that was already open too.
    shell::AppState.VendorEntryFromPurchaseOrder = true;
}

} // namespace masterdata
