/*
 * Edits one user at a time, found by the name in the name box. A name picked or committed goes
 * through LoadUser, which clears the form and then either shows the stored record or leaves a
 * blank one for a new user. The row loaded is kept in m_loaded, and its presence decides whether a
 * save changes that user or adds one. edits() gathers the controls into one value for UserEditor,
 * which does the storing. Someone who may not edit users gets the same form with only the password
 * open. The list fills append, so the lists must be cleared before they are filled again.
 */
#include "shell/frmUserEntry.h"

#include "platform/core/Clock.h"
#include "platform/db/Dialect.h"
#include "platform/format/RequiredFields.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ApostropheGuard.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PhoneBox.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/NameBoxWork.h"
#include "records/Lists.h"
#include "shell/AppState.h"
#include "shell/LoginWindows.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

QString newUser() { return QStringLiteral("the new user"); }

// Moves entries with their keys, walking the source from its last entry to
// its first and appending each at the end of the target: several entries
// arrive in reverse order of their places.
void moveEntries(ui::ListBox* from, ui::ListBox* to, bool all)
{
    // Going backwards keeps the places still to be visited valid, since removing entry i shifts
    // only those after it. With A, B, C and A and C selected, i = 2 moves C, i = 1 skips B and i =
    // 0 moves A: the target gains C, A and the source keeps B.
    for (int i = from->count() - 1; i >= 0; --i) {
        if (!all && !from->isSelected(i))
            continue;
        to->addEntry(from->text(i), from->key(i));
        from->removeAt(i);
    }
}

// Moves the source's current entry (the one last clicked), whatever else is selected.
void moveCurrent(ui::ListBox* from, ui::ListBox* to)
{
    const int i = from->currentRow();
    // Nothing happens when the list has no current entry or the current one has no text.
    if (i < 0 || from->text(i).isEmpty())
        return;
    to->addEntry(from->text(i));
    from->removeAt(i);
}

} // namespace

// Creates the controls, lays them out and connects them, but reads nothing from the database;
// Form_Load does that. The connections come last, so setting up the controls above runs none of
// the handlers.
frmUserEntry::frmUserEntry(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmUserEntry"_s);
    setWindowTitle(u"User Entry/Edit"_s);

    cmbName = ui::pickList(this, u"cmbName"_s, false);
    cmbName->setEditable(true);
    // A typed name stays as typed: completing it to a longer name on the
    // list would make a new user's name impossible to enter.
    cmbName->setCompleter(nullptr);
    txtUsername = ui::textBox(this, u"txtUsername"_s, 50);
    txtPassword = newPasswordBox(this, u"txtPassword"_s);
    txtPassword->setMaxLength(50);
    txtPhone = new ui::PhoneBox(this);
    txtPhone->setObjectName(u"txtPhone"_s);
    txtFax = new ui::PhoneBox(this);
    txtFax->setObjectName(u"txtFax"_s);
    cmbType = ui::pickList(this, u"cmbType"_s, false);
    cmbType->setTypeAhead(true);
    cmbTerritory = ui::pickList(this, u"cmbTerritory"_s, false);
    cmbTerritory->setTypeAhead(true);
    dtDate = ui::datePicker(this, u"dtDate"_s, u"Access Date"_s);
    cmbLocation = ui::pickList(this, u"cmbLocation"_s, false);
    cmbSaleType = ui::pickList(this, u"cmbSaleType"_s, false);
    txtAddress1 = ui::textBox(this, u"txtAddress1"_s, 50);
    txtAddress2 = ui::textBox(this, u"txtAddress2"_s, 50);
    txtCity = ui::textBox(this, u"txtCity"_s, 50);
    cmbState = ui::pickList(this, u"cmbState"_s, false);
    cmbState->setTypeAhead(true);
    txtZip = ui::textBox(this, u"txtZip"_s, 50);
    txtEmail = ui::textBox(this, u"txtEmail"_s, 50);
    chkInActive = new QCheckBox(u"Inactive"_s, this);
    chkInActive->setObjectName(u"chkInActive"_s);

    Frame1 = new QGroupBox(u"Printing Preferences"_s, this);
    Frame1->setObjectName(u"Frame1"_s);
    txtSalesOrderPrintQty = ui::textBox(Frame1, u"txtSalesOrderPrintQty"_s, 50);
    txtInvoicePrintQty = ui::textBox(Frame1, u"txtInvoicePrintQty"_s, 50);
    txtPackingSlipPrintQty = ui::textBox(Frame1, u"txtPackingSlipPrintQty"_s, 50);
    txtPickTicketPrintQty = ui::textBox(Frame1, u"txtPickTicketPrintQty"_s, 50);
    auto* printing = new QFormLayout(Frame1);
    printing->addRow(u"Sales Order Qty"_s, txtSalesOrderPrintQty);
    printing->addRow(u"Invoice Qty"_s, txtInvoicePrintQty);
    printing->addRow(u"Pack. Slip Qty"_s, txtPackingSlipPrintQty);
    printing->addRow(u"Pick Ticket Qty"_s, txtPickTicketPrintQty);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(u"SSTab1"_s);

    auto* local = new QWidget(SSTab1);
    lstAllPermissions = ui::listBox(local, u"lstAllPermissions"_s, ui::ListBox::Mode::Extended);
    lstUserPermissions = ui::listBox(local, u"lstUserPermissions"_s, ui::ListBox::Mode::Extended);
    btnAdd = ui::button(local, u"btnAdd"_s, u"Add >"_s);
    btnRemove = ui::button(local, u"btnRemove"_s, u"< Rem"_s);
    btnAddAll = ui::button(local, u"btnAddAll"_s, u"Add >>"_s);
    btnRemoveAll = ui::button(local, u"btnRemoveAll"_s, u"<< Rem"_s);
    auto* permissionButtons = new QVBoxLayout;
    permissionButtons->addStretch();
    for (QPushButton* b : {btnAdd, btnRemove, btnAddAll, btnRemoveAll})
        permissionButtons->addWidget(b);
    permissionButtons->addStretch();
    auto* localLayout = new QHBoxLayout(local);
    localLayout->addLayout(ui::captioned(u"All Permissions"_s, lstAllPermissions), 1);
    localLayout->addLayout(permissionButtons);
    localLayout->addLayout(ui::captioned(u"User Permissions"_s, lstUserPermissions), 1);
    SSTab1->addTab(local, u"Local Software Interface"_s);

    auto* web = new QWidget(SSTab1);
    // One parent, so the four options exclude each other.
    auto* levels = new QWidget(web);
    optWebAdmin = ui::option(levels, u"optWebAdmin"_s, u"Web Admin"_s);
    optWebSalesRep = ui::option(levels, u"optWebSalesRep"_s, u"Web Sales Rep"_s);
    optWebCustomer = ui::option(levels, u"optWebCustomer"_s, u"Web Customer"_s);
    optNoWeb = ui::option(levels, u"optNoWeb"_s, u"No Web Access"_s);
    auto* levelLayout = new QVBoxLayout(levels);
    for (QRadioButton* o : {optWebAdmin, optWebSalesRep, optWebCustomer, optNoWeb})
        levelLayout->addWidget(o);
    levelLayout->addStretch();
    // Set before the handlers are connected, so no click runs here; Form_Load calls
    // UpdateWebCustomerControls to match the customer lists to this choice.
    optNoWeb->setChecked(true);
    lstAllCustomers = ui::listBox(web, u"lstAllCustomers"_s, ui::ListBox::Mode::Extended);
    lstUserCustomers = ui::listBox(web, u"lstUserCustomers"_s, ui::ListBox::Mode::Extended);
    btnAddCustomer = ui::button(web, u"btnAddCustomer"_s, u"Add >"_s);
    btnRemoveCustomer = ui::button(web, u"btnRemoveCustomer"_s, u"< Rem"_s);
    auto* customerButtons = new QVBoxLayout;
    customerButtons->addStretch();
    customerButtons->addWidget(btnAddCustomer);
    customerButtons->addWidget(btnRemoveCustomer);
    customerButtons->addStretch();
    auto* webLayout = new QHBoxLayout(web);
    webLayout->addWidget(levels);
    webLayout->addLayout(ui::captioned(u"All Customers"_s, lstAllCustomers), 1);
    webLayout->addLayout(customerButtons);
    webLayout->addLayout(ui::captioned(u"User Customers"_s, lstUserCustomers), 1);
    SSTab1->addTab(web, u"Web Software Interface"_s);

    btnSave = ui::button(this, u"btnSave"_s, u"Save And Close"_s);
    btnDelete = ui::button(this, u"btnDelete"_s, u"Delete"_s);
    btnExit = ui::button(this, u"btnExit"_s, u"Exit"_s);
    setCancelButton(btnExit);
    ui::shortcut(btnSave, QKeySequence::Save);
    ui::shortcut(btnExit, QKeySequence::Close);
    // The controls whose content counts as the user's unsaved work. The two "All" lists are left
    // out: an entry moved between the halves already shows in the user's own list. The name box is
    // the key, as it selects the record instead of being a plain field of it.
    heldWork()
        .hold({txtUsername, txtPassword, txtPhone, txtFax, cmbType, cmbTerritory, dtDate, cmbLocation, cmbSaleType,
               txtAddress1, txtAddress2, txtCity, cmbState, txtZip, txtEmail, chkInActive, txtSalesOrderPrintQty,
               txtInvoicePrintQty, txtPackingSlipPrintQty, txtPickTicketPrintQty, lstUserPermissions, optWebAdmin,
               optWebSalesRep, optWebCustomer, optNoWeb, lstUserCustomers})
        .key({cmbName})
        .saveWith(btnSave);

    auto* left = new QFormLayout;
    left->addRow(u"Name"_s, cmbName);
    left->addRow(u"Username"_s, txtUsername);
    left->addRow(u"Password"_s, txtPassword);
    left->addRow(u"Phone"_s, txtPhone);
    left->addRow(u"Fax"_s, txtFax);
    left->addRow(u"Type"_s, cmbType);
    left->addRow(u"Territory"_s, cmbTerritory);
    left->addRow(u"Access Date"_s, dtDate);
    left->addRow(QString(), chkInActive);
    auto* right = new QFormLayout;
    right->addRow(u"Address1"_s, txtAddress1);
    right->addRow(u"Address2"_s, txtAddress2);
    right->addRow(u"City"_s, txtCity);
    auto* stateZip = new QHBoxLayout;
    stateZip->addWidget(cmbState, 1);
    stateZip->addWidget(txtZip, 1);
    right->addRow(u"State/Zip"_s, stateZip);
    right->addRow(u"Email"_s, txtEmail);
    right->addRow(u"Location"_s, cmbLocation);
    right->addRow(u"Sale Type"_s, cmbSaleType);
    right->addRow(Frame1);
    auto* fields = new QHBoxLayout;
    fields->addLayout(left, 1);
    fields->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnDelete);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);
    cmbName->setMinimumWidth(220);
    resize(760, 640);

    // Save and Exit come right after the packing slip quantity, ahead of the tabs and the
    // remaining fields, so the order differs from the layout on screen.
    QWidget* order[] = {cmbName,     txtUsername, txtPassword,          txtPhone,           txtFax,
                        cmbType,     cmbTerritory, dtDate,              chkInActive,        txtAddress1,
                        txtAddress2, txtCity,     cmbState,             txtZip,             txtEmail,
                        txtSalesOrderPrintQty, txtInvoicePrintQty, txtPackingSlipPrintQty, btnSave, btnExit,
                        SSTab1,      txtPickTicketPrintQty, cmbLocation, cmbSaleType,       btnDelete};
    // Starts at 1 because each step links an entry to the one before it: the 25 controls make 24
    // links.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    ui::FocusChecks::selectAllOnFocus({txtAddress1, txtAddress2, txtCity, txtZip, txtEmail, txtPhone, txtFax});
    // Typing a name and committing it ends in LoadUser(false); picking one from the list,
    // connected below as chosen, ends in LoadUser(true).
    ui::commitNameOnEnterOrLeave(*this, cmbName, [this] { cmbName_LostFocus(); });
    ui::FocusChecks::onLeave(txtUsername, [this] { txtUsername_LostFocus(); });
    ui::on(cmbName, &QComboBox::editTextChanged, this, &frmUserEntry::cmbName_Change);
    ui::on(cmbName, &ui::ComboBox::chosen, this, &frmUserEntry::cmbName_Click);
    ui::on(cmbType, &ui::ComboBox::chosen, this, &frmUserEntry::cmbType_Click);
    // Switching options toggles two buttons, one off and one on. Only the one going on runs its
    // click, so a change is handled once.
    ui::on(optWebAdmin, &QRadioButton::toggled, this, [this](bool on) { if (on) optWebAdmin_Click(); });
    ui::on(optWebSalesRep, &QRadioButton::toggled, this, [this](bool on) { if (on) optWebSalesRep_Click(); });
    ui::on(optWebCustomer, &QRadioButton::toggled, this, [this](bool on) { if (on) optWebCustomer_Click(); });
    ui::on(optNoWeb, &QRadioButton::toggled, this, [this](bool on) { if (on) optNoWeb_Click(); });
    ui::on(btnAdd, &QPushButton::clicked, this, &frmUserEntry::btnAdd_Click);
    ui::on(btnRemove, &QPushButton::clicked, this, &frmUserEntry::btnRemove_Click);
    ui::on(btnAddAll, &QPushButton::clicked, this, &frmUserEntry::btnAddAll_Click);
    ui::on(btnRemoveAll, &QPushButton::clicked, this, &frmUserEntry::btnRemoveAll_Click);
    ui::on(btnAddCustomer, &QPushButton::clicked, this, &frmUserEntry::btnAddCustomer_Click);
    ui::on(btnRemoveCustomer, &QPushButton::clicked, this, &frmUserEntry::btnRemoveCustomer_Click);
    ui::on(btnSave, &QPushButton::clicked, this, &frmUserEntry::btnSave_Click);
    ui::on(btnDelete, &QPushButton::clicked, this, &frmUserEntry::btnDelete_Click);
    ui::on(btnExit, &QPushButton::clicked, this, &frmUserEntry::btnExit_Click);
}

// Fills the choice lists first and the user afterwards, because restricted mode loads a record
// whose values are chosen from those lists. It also runs again from Form_UserChanged, which
// empties the permission and customer lists beforehand; without that their entries would appear
// twice.
void frmUserEntry::Form_Load()
{
    placeTopLeft();
    ui::WaitCursor wait;
    db::Connection& c = AppState.db();
    // No type is chosen yet, so territory and permissions start closed; cmbType_Click opens them
    // for the types that use them.
    cmbTerritory->setEnabled(false);
    DisablePermissionLists();
    fillNames();
    ui::fill(cmbLocation, records::locations(c));
    ui::fill(cmbSaleType, records::salesTypeNames(c));
    ui::fill(cmbType, records::userTypeNames(c));
    ui::fill(cmbTerritory, records::territoryNames(c));
    ui::fill(cmbState, records::stateNames(c));
    FillCustomerList();
    UpdateWebCustomerControls();
    resetAccessDate(core::Clock::today());
    FillPermissionList();
    if (!mayEditUsers())
        enterRestrictedMode();
    // In restricted mode the focus is already in the password box.
    if (!m_restricted)
        cmbName->setFocus();
    // Restricted mode may have loaded the user's own record; marking the form blank then would
    // lose track of that user.
    if (!m_loaded)
        heldWork().blank(newUser());
}

// Whoever logs in meets the window as when they open it: one who may edit
// every user keeps what is shown; anyone else sees only their own record.
void frmUserEntry::Form_UserChanged()
{
    // Both conditions are needed. A restricted window is rebuilt even for an administrator, who
    // needs the controls opened, and an unrestricted one is rebuilt when the new user may not edit
    // others.
    if (!m_restricted && mayEditUsers())
        return;
    m_restricted = false;
    ClearUserFields();
    // Everything is enabled before Form_Load, which then closes what has to be closed. The other
    // way round, the controls it had just disabled would be open again.
    setControlsEnabled(true, {u"Label"_s});
    Form_Load();
}

// Takes the ID from the key of the loaded row. Callers that dereference the result check m_loaded
// first.
std::optional<int> frmUserEntry::userId() const
{
    if (!m_loaded)
        return std::nullopt;
    return m_loaded->key.toInt();
}

void frmUserEntry::fillNames()
{
    // Blocks the box's signals until the method ends, so refilling it runs neither cmbName_Change
    // nor cmbName_Click.
    const QSignalBlocker block(cmbName);
    cmbName->clear();
    cmbName->addItems(UserEditor::names(AppState.db()));
    // Qt may make the first entry current when an empty box is filled. Dropping the choice and the
    // text leaves no user named by accident.
    cmbName->setCurrentIndex(-1);
    cmbName->setEditText(QString());
}

// Finds the logged-in user by ID, puts the name in the box and loads it the way a picked name is
// loaded. If no record has that ID, nothing is loaded, and btnSave_Click then answers with the
// required fields message instead of storing anything.
void frmUserEntry::enterRestrictedMode()
{
    m_restricted = true;
    if (const std::optional<UserRecord> own = UserEditor::findById(AppState.db(), AppState.CurrentUserID)) {
        cmbName->setEditText(own->Name);
        LoadUser(true);
    }
    // Has to follow the load: showing a user sets the web level, which can enable the customer
    // lists again. Only the password, Save and Exit are then reopened.
    setControlsEnabled(false, {u"Label"_s});
    txtPassword->setEnabled(true);
    btnSave->setEnabled(true);
    btnExit->setEnabled(true);
    txtPassword->setFocus();
}

void frmUserEntry::resetAccessDate(const QDate& date)
{
    dtDate->setValue(date);
    // Read back from the picker, not taken from the argument, so edits() later compares two values
    // that came from the same control.
    m_dateShown = dtDate->date();
}

// Forgets the loaded user and empties the fields and the four lists. The name box is left alone,
// since LoadUser still needs the name in it, and refilling the lists is up to the caller.
void frmUserEntry::ClearUserFields()
{
    for (ui::ComboBox* list : {cmbType, cmbTerritory, cmbState, cmbLocation, cmbSaleType})
        list->chooseIndex(-1);
    cmbTerritory->setEnabled(false);
    for (QLineEdit* box : {txtAddress1, txtAddress2, txtCity, txtZip, txtEmail, txtUsername, txtPassword,
                           txtSalesOrderPrintQty, txtInvoicePrintQty, txtPackingSlipPrintQty, txtPickTicketPrintQty})
        box->clear();
    // Row and name are dropped together. From here userId() is empty and a save would add a user,
    // not change the one shown before.
    m_loaded.reset();
    m_loadedName.clear();
    txtPhone->setValue(QString());
    txtFax->setValue(QString());
    chkInActive->setChecked(false);
    for (ui::ListBox* list : {lstAllPermissions, lstUserPermissions, lstAllCustomers, lstUserCustomers})
        list->clear();
    // Today is the starting date for a new user, and it also stays for a stored user without a
    // valid access date.
    resetAccessDate(core::Clock::today());
}

// Looks the name up before touching the form, so that the step to another user can still be called
// off with everything in place. After that the form is cleared, and a stored user is shown over
// the blank fields.
void frmUserEntry::LoadUser(bool chosen)
{
    const QString name = cmbName->currentText();
    std::optional<UserRecord> user;
    if (!name.isEmpty())
        user = UserEditor::findByName(AppState.db(), name);
    // Told whether the name belongs to a stored user. On Stay the method ends before anything has
    // been cleared, so m_loaded and the entries remain as they were.
    if (ui::beforeAnotherName(*this, cmbName, user.has_value()) == ui::NameChange::Stay)
        return;
    ClearUserFields();
    heldWork().blank(newUser());
    if (name.isEmpty())
        return;
    if (!user) {
        // A new user: the typed name stays, everything else starts blank.
        cmbName->deselectKeepText();
        ClearUserFields();
        // A new user has no grants yet, so the whole set of permissions goes in the left list, and
        // likewise the active customers.
        FillPermissionList();
        FillCustomerList();
        return;
    }
    showUser(*user, chosen);
}

// Expects a form just cleared by ClearUserFields. The lists are only added to, and a missing
// access date or location is skipped, which is right only while those controls hold their blank
// state.
void frmUserEntry::showUser(const UserRecord& u, bool chosen)
{
    db::Connection& c = AppState.db();
    // Keeps the row as it was read; save, delete and the password change are all handed this
    // version.
    m_loaded = u.loadedRow();
    m_loadedName = u.Name;
    const QString typed = cmbName->currentText();
    {
        // Its entry in the list chosen, quietly: the user is shown already.
        const QSignalBlocker block(cmbName);
        // The match is exact and case-sensitive, so an entry spelled differently is not chosen. If
        // there is none, findText gives -1 and no entry is chosen. Setting the index replaces the
        // text, hence the typed text is put back after it.
        cmbName->setCurrentIndex(cmbName->findText(u.Name, Qt::MatchExactly | Qt::MatchCaseSensitive));
        cmbName->setEditText(typed);
    }
    ui::showStoredSpelling(cmbName, typed, u.Name, chosen);
    txtUsername->setText(u.Username);
    txtPassword->setText(u.Password);
    txtEmail->setText(u.Email);
    txtAddress1->setText(u.Address1);
    txtAddress2->setText(u.Address2);
    txtCity->setText(u.City);
    txtZip->setText(u.Zip);
    // A stored value that is not among a list's entries leaves the list without a choice.
    cmbType->choose(u.Type);
    cmbState->choose(u.State);
    txtPhone->setValue(u.Phone);
    txtFax->setValue(u.Fax);
    chkInActive->setChecked(u.Inactive);
    // Goes through resetAccessDate so that the stored date also becomes the one changes are
    // measured against.
    if (u.AccessDate.isValid())
        resetAccessDate(u.AccessDate);
    if (u.DefaultLocationID)
        cmbLocation->chooseKey(*u.DefaultLocationID);
    cmbSaleType->choose(u.DefaultSalesType);
    cmbTerritory->choose(u.Territory);
    const std::pair<QLineEdit*, std::optional<int>> quantities[] = {
        {txtSalesOrderPrintQty, u.SalesOrderPrintQty},
        {txtInvoicePrintQty, u.InvoicePrintQty},
        {txtPackingSlipPrintQty, u.PackingSlipPrintQty},
        {txtPickTicketPrintQty, u.PickTicketPrintQty},
    };
    // An unset quantity shows as an empty box, while a stored 0 shows as "0", so the two can be
    // told apart.
    for (const auto& [box, qty] : quantities)
        box->setText(qty ? QString::number(*qty) : QString());

    // The two queries split the permissions between the lists. The ID travels along as the entry's
    // key, which edits() reads back for the grants.
    for (const PermissionEntry& p : PermissionGrants::notGranted(c, u.ID))
        lstAllPermissions->addEntry(p.Name, p.ID);
    for (const PermissionEntry& p : PermissionGrants::granted(c, u.ID))
        lstUserPermissions->addEntry(p.Name, p.ID);
    setWebLevel(WebAccess::fromStored(u.WebPermission));
    // Customers are held by name alone, without a key, and edits() returns them by name too.
    for (const QString& customer : WebAccess::customersNotAssigned(c, u.ID))
        lstAllCustomers->addEntry(customer);
    for (const QString& customer : WebAccess::assignedCustomers(c, u.ID))
        lstUserCustomers->addEntry(customer);
    heldWork().loaded(u"user "_s + u.Name);
}

// "Sales Rep" opens both territory and permissions, "User" opens the permissions only, and another
// type or no choice closes both. Closing only blocks input: a territory or grant already there
// stays and is still read by edits().
void frmUserEntry::cmbType_Click()
{
    const QString type = ui::chosenText(cmbType);
    cmbTerritory->setEnabled(type == u"Sales Rep"_s);
    if (type == u"Sales Rep"_s || type == u"User"_s)
        EnablePermissionLists();
    else
        DisablePermissionLists();
}

// Typing loads nothing: the name is looked up when the clerk commits to it.
void frmUserEntry::cmbName_Change() { ui::guardApostrophes(cmbName, u"You cannot use apostrophe in user names"_s); }

void frmUserEntry::cmbName_Click() { LoadUser(true); }

// Checks as soon as the box is left. The loaded user's ID goes along, or none for a new user, so
// the check can tell whose username it is.
void frmUserEntry::txtUsername_LostFocus()
{
    if (UserEditor::usernameTaken(AppState.db(), txtUsername->text(), userId()))
        refuseUsername();
}

// Shared by the check on leaving the box and by the save. The rejected text is cleared and the
// cursor goes back to the box, so another username can be typed at once.
void frmUserEntry::refuseUsername()
{
    ui::Messages::ok(u"This username already exists.  Please choose a different username."_s, u"Username Exists"_s);
    txtUsername->clear();
    ui::FocusChecks::focusBack(txtUsername);
}

// Copies what the controls show now and checks nothing itself; the quantities are passed on as
// typed text.
UserEdits frmUserEntry::edits() const
{
    UserEdits e;
    e.Name = cmbName->currentText();
    e.Username = txtUsername->text();
    e.Password = txtPassword->text();
    e.Type = ui::chosenText(cmbType);
    e.Territory = ui::chosenText(cmbTerritory);
    e.Address1 = txtAddress1->text();
    e.Address2 = txtAddress2->text();
    e.City = txtCity->text();
    e.State = ui::chosenText(cmbState);
    e.Zip = txtZip->text();
    e.Phone = txtPhone->value();
    e.Fax = txtFax->value();
    e.Email = txtEmail->text();
    e.Inactive = chkInActive->isChecked();
    e.AccessDate = dtDate->date();
    // Tells a date the clerk changed from one that was merely displayed. If a user without a valid
    // date is shown, the picker holds today's date and this is false until another date is picked.
    e.accessDateChanged = dtDate->date() != m_dateShown;
    // Without a choice the field keeps its initial value, and no key is read from the list.
    if (cmbLocation->currentIndex() >= 0)
        e.DefaultLocationID = cmbLocation->chosenKey().toInt();
    e.DefaultSalesType = ui::chosenText(cmbSaleType);
    e.SalesOrderPrintQty = txtSalesOrderPrintQty->text();
    e.InvoicePrintQty = txtInvoicePrintQty->text();
    e.PackingSlipPrintQty = txtPackingSlipPrintQty->text();
    e.PickTicketPrintQty = txtPickTicketPrintQty->text();
    e.WebPermission = webLevel();
    // The complete right-hand list is sent, not just what was moved, so the entries there are the
    // full set of grants wanted. The web customers below work the same way.
    for (int i = 0; i < lstUserPermissions->count(); ++i)
        e.granted.append({lstUserPermissions->text(i), lstUserPermissions->key(i).toInt()});
    for (int i = 0; i < lstUserCustomers->count(); ++i)
        e.webCustomers << lstUserCustomers->text(i);
    return e;
}

bool frmUserEntry::mayEditUsers() const
{
    // Reads the current user at each call, so the answer follows a log-off and a new login while
    // the window is open.
    return AppState.CurrentUserType == u"Admin"_s || HasPermission(QString::fromUtf8(perm::UserEntry));
}

// Stores either the one password or the whole record, depending on the mode. The window closes
// only after a successful save; a refusal leaves it open. The returns inside the lambda leave only
// the lambda.
void frmUserEntry::btnSave_Click()
{
    if (!ui::nameSettled(*this, cmbName))
        return;
    ui::guarded([&] {
        // Evaluated when called, so the message names the fields missing at that moment. Both
        // modes use it.
        const auto refuseMissing = [this] {
            ui::Messages::ok(format::requiredText(UserEditor::missingFields(edits())), format::requiredTitle());
        };
        // The window may have been opened by a user who logged off since: the
        // save is made as the user logged in now, who may edit every user, or
        // only their own password.
        if (!m_restricted && !mayEditUsers()) {
            showRefusal(Refusal::Save);
            return;
        }
        if (m_restricted) {
            // Only the own password can change here; everything else stays as stored.
            if (!m_loaded) {
                // Restricted mode without a loaded record has no row to change the password on.
                // Leaving here also makes the *userId() below valid.
                refuseMissing();
                return;
            }
            // The record shown may belong to someone who has logged off since. Another user may
            // save it only with the right to edit users.
            if (*userId() != AppState.CurrentUserID && !mayEditUsers()) {
                showRefusal(Refusal::Save);
                return;
            }
            UserEditor::changeOwnPassword(AppState.db(), *m_loaded, txtPassword->text());
            heldWork().stored();
            unload();
            return;
        }
        // A name typed over the user shown and not yet looked up is a new user.
        const bool sameUser = m_loaded && db::sameName(cmbName->currentText(), m_loadedName);
        // With sameUser false the loaded row is withheld. If "Ann" is loaded and the box now reads
        // "Bob", the entries are saved as a new user and Ann's row is not passed on.
        const UserEditor::Saved saved =
            UserEditor::save(AppState.db(), sameUser ? m_loaded : std::nullopt, edits());
        switch (saved.result) {
        case UserEditor::SaveResult::RequiredFields:
            refuseMissing();
            return;
        case UserEditor::SaveResult::UsernameTaken:
            refuseUsername();
            return;
        case UserEditor::SaveResult::Saved:
            heldWork().stored();
            unload();
            return;
        }
    });
}

// The checks run from the name to the permission, then the protected users, and only then the
// question, so nobody is asked to confirm a delete that would be refused.
void frmUserEntry::btnDelete_Click()
{
    if (!ui::nameSettled(*this, cmbName))
        return;
    ui::guarded([&] {
        if (!requirePermission(QString::fromUtf8(perm::DeleteUser), Refusal::Denied))
            return;
        // Tests m_loaded first, because userId() is empty when no stored user is shown and must
        // not be dereferenced then.
        if (m_loaded && UserEditor::isProtected(*userId())) {
            ui::Messages::ok(u"This user cannot be deleted."_s, u"Permission Denied"_s);
            return;
        }
        if (!ui::Messages::yesNo(u"Are you sure you want to permanently delete the selected user?"_s,
                                 u"Delete Confirmation"_s))
            return;
        if (m_loaded)
            UserEditor::remove(AppState.db(), *m_loaded);
        // Reading the names again drops the deleted one from the list and empties the name box.
        // The window stays open, ready for another name.
        fillNames();
        ClearUserFields();
        heldWork().blank(newUser());
    });
}

void frmUserEntry::btnExit_Click() { unload(); }

// Appends to whatever the list holds, so it must be empty at the call. The ID is stored as the
// key, as showUser does.
void frmUserEntry::FillPermissionList()
{
    for (const PermissionEntry& p : PermissionGrants::all(AppState.db()))
        lstAllPermissions->addEntry(p.Name, p.ID);
}

void frmUserEntry::setPermissionListsEnabled(bool enabled)
{
    // The element type is spelled out because list boxes and buttons have different pointer types,
    // from which the compiler cannot deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{lstAllPermissions, lstUserPermissions, btnAdd, btnRemove,
                                                      btnAddAll, btnRemoveAll})
        w->setEnabled(enabled);
}

void frmUserEntry::EnablePermissionLists() { setPermissionListsEnabled(true); }
void frmUserEntry::DisablePermissionLists() { setPermissionListsEnabled(false); }

void frmUserEntry::FillCustomerList()
{
    for (const QString& customer : records::activeCustomerNames(AppState.db()))
        lstAllCustomers->addEntry(customer);
}

// Reads the level from the option buttons, the only place the form keeps it. No checked option
// counts as no web access, just like the "No Web Access" option.
WebAccess::Level frmUserEntry::webLevel() const
{
    if (optWebAdmin->isChecked())
        return WebAccess::Level::WebAdmin;
    if (optWebSalesRep->isChecked())
        return WebAccess::Level::WebSalesRep;
    if (optWebCustomer->isChecked())
        return WebAccess::Level::WebCustomer;
    return WebAccess::Level::None;
}

void frmUserEntry::setWebLevel(WebAccess::Level level)
{
    // Starts from "No Web Access", so the None case has nothing to set.
    QRadioButton* option = optNoWeb;
    switch (level) {
    case WebAccess::Level::WebAdmin:
        option = optWebAdmin;
        break;
    case WebAccess::Level::WebSalesRep:
        option = optWebSalesRep;
        break;
    case WebAccess::Level::WebCustomer:
        option = optWebCustomer;
        break;
    case WebAccess::Level::None:
        break;
    }
    option->setChecked(true);
    // Choosing an option runs its click; choosing the one chosen already runs it too.
    UpdateWebCustomerControls();
}

// Opens or closes the customer lists and their buttons according to the chosen level. Entries
// already assigned stay in the list while it is closed.
void frmUserEntry::UpdateWebCustomerControls()
{
    const bool usable = WebAccess::hasCustomers(webLevel());
    for (QWidget* w : std::initializer_list<QWidget*>{lstAllCustomers, lstUserCustomers, btnAddCustomer, btnRemoveCustomer})
        w->setEnabled(usable);
}

// The moves change only the two lists on screen; grants are stored when the user is saved.
// Permissions move by selection, so several can go at once.
void frmUserEntry::btnAdd_Click() { moveEntries(lstAllPermissions, lstUserPermissions, false); }
void frmUserEntry::btnRemove_Click() { moveEntries(lstUserPermissions, lstAllPermissions, false); }
void frmUserEntry::btnAddAll_Click() { moveEntries(lstAllPermissions, lstUserPermissions, true); }
void frmUserEntry::btnRemoveAll_Click() { moveEntries(lstUserPermissions, lstAllPermissions, true); }
// Customers move one at a time, the current entry only, unlike the permissions above.
void frmUserEntry::btnAddCustomer_Click() { moveCurrent(lstAllCustomers, lstUserCustomers); }
void frmUserEntry::btnRemoveCustomer_Click() { moveCurrent(lstUserCustomers, lstAllCustomers); }

} // namespace shell
