/*
 * Lets a clerk look up, create and edit customers in one window. Committing a name looks it up: a
 * stored customer fills the boxes and leaves its row in m_loaded, while any other non-empty name
 * empties both. Saving reads the boxes into one CustomerFields, checks it and stores it over
 * m_loaded, then either hands the name back to order entry and closes, or gets ready for the next
 * customer. Since m_loaded tells save and rename which stored row they work on, it has to change
 * together with the boxes and the held work.
 */
#include "masterdata/frmCustomerEntry.h"

#include "masterdata/HandOffs.h"
#include "platform/ui/ApostropheGuard.h"
#include "masterdata/frmCustomerNameChange.h"
#include "platform/core/Clock.h"
#include "platform/format/RequiredFields.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Workspace.h"
#include "platform/ui/NameBoxWork.h"
#include "records/Lists.h"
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
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

QString nameApostropheMessage() { return u"You cannot use apostrophe."_s; }
QString newCustomer() { return u"the new customer"_s; }

} // namespace

frmCustomerEntry::frmCustomerEntry(QWidget* parent) : shell::RenamingEditor(parent)
{
    setObjectName(u"frmCustomerEntry"_s);
    setWindowTitle(u"Customer Entry/Edit"_s);

    cmbCustomer = ui::nameBox(this, u"cmbCustomer"_s);
    txtAddress1 = ui::textBox(this, u"txtAddress1"_s, 50);
    txtAddress2 = ui::textBox(this, u"txtAddress2"_s, 50);
    txtCity = ui::textBox(this, u"txtCity"_s, 50);
    cmbState = ui::pickList(this, u"cmbState"_s, true);
    txtZip = ui::textBox(this, u"txtZip"_s, 50);
    txtContact = ui::textBox(this, u"txtContact"_s, 50);
    txtPhone = ui::textBox(this, u"txtPhone"_s, 50);
    txtFax = ui::textBox(this, u"txtFax"_s, 50);
    txtEmail = ui::textBox(this, u"txtEmail"_s, 50);
    txtMemo = ui::textBox(this, u"txtMemo"_s);
    txtMemo2 = ui::textBox(this, u"txtMemo2"_s);
    txtTaxID = ui::textBox(this, u"txtTaxID"_s, 50);
    txtTaxRate = ui::numberBox(this, u"txtTaxRate"_s, format::fields::TaxPercent);
    txtTaxRate->setMaxLength(50);
    txtDiscount = ui::numberBox(this, u"txtDiscount"_s, format::fields::CustomerDiscount);
    txtDiscount->setMaxLength(50);
    cmbTerms = ui::pickList(this, u"cmbTerms"_s, true);
    cmbSalesRep = ui::pickList(this, u"cmbSalesRep"_s, true);
    cmbZone = ui::pickList(this, u"cmbZone"_s, true);
    cmbType = ui::pickList(this, u"cmbType"_s, false);
    txtCreditLimit = ui::numberBox(this, u"txtCreditLimit"_s, format::fields::CreditLimit);
    txtCreditLimit->setMaxLength(50);
    txtFreightRate = ui::NumberBox::money(this);
    txtFreightRate->setObjectName(u"txtFreightRate"_s);
    txtFreightRate->setField(format::fields::FreightRate);
    txtFreightAcct = ui::textBox(this, u"txtFreightAcct"_s);
    chkRetainPrice = ui::checkBox(this, u"chkRetainPrice"_s, u"Retain Item Pricing"_s);
    chkInActive = ui::checkBox(this, u"chkInActive"_s, u"Inactive"_s);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(u"SSTab1"_s);
    chkSameBill = ui::checkBox(this, u"chkSameBill"_s, u"Same as Above"_s);
    txtBillTo = ui::textBox(this, u"txtBillTo"_s, 50);
    txtBillAddress1 = ui::textBox(this, u"txtBillAddress1"_s, 50);
    txtBillAddress2 = ui::textBox(this, u"txtBillAddress2"_s, 50);
    txtBillCity = ui::textBox(this, u"txtBillCity"_s, 50);
    cmbBillState = ui::pickList(this, u"cmbBillState"_s, true);
    txtBillZip = ui::textBox(this, u"txtBillZip"_s, 50);
    txtBillContact = ui::textBox(this, u"txtBillContact"_s, 50);
    txtBillPhone = ui::textBox(this, u"txtBillPhone"_s, 50);
    txtBillFax = ui::textBox(this, u"txtBillFax"_s, 50);
    chkSameShip = ui::checkBox(this, u"chkSameShip"_s, u"Same as Above"_s);
    txtShipto = ui::textBox(this, u"txtShipto"_s, 50);
    txtShipAddress1 = ui::textBox(this, u"txtShipAddress1"_s, 50);
    txtShipAddress2 = ui::textBox(this, u"txtShipAddress2"_s, 50);
    txtShipCity = ui::textBox(this, u"txtShipCity"_s, 50);
    cmbShipState = ui::pickList(this, u"cmbShipState"_s, true);
    txtShipZip = ui::textBox(this, u"txtShipZip"_s, 50);
    txtShipContact = ui::textBox(this, u"txtShipContact"_s, 50);
    txtShipPhone = ui::textBox(this, u"txtShipPhone"_s, 50);
    txtShipFax = ui::textBox(this, u"txtShipFax"_s, 50);
    txtNotes = ui::memoBox(this, u"txtNotes"_s);

    btnChangeName = ui::button(this, u"btnChangeName"_s, u"Change Name"_s);
    // Hidden until showChangeName finds a stored customer in the window; a new window shows none.
    btnChangeName->setVisible(false);
    btnSave = ui::button(this, u"btnSave"_s, u"Save"_s);
    btnExit = ui::button(this, u"btnExit"_s, u"Exit"_s);
    setCancelButton(btnExit);
    ui::shortcut(btnSave, QKeySequence::Save);
    ui::shortcut(btnExit, QKeySequence::Close);
    // The name box is registered apart from the others, as the key that says whose entries these
    // are. An editable box added to the window belongs in this list, and also in
    // LoadCustomerRecord, readFields and clearFields, or it would keep the previous customer's
    // value or not be saved.
    heldWork()
        .hold({txtAddress1, txtAddress2, txtCity, cmbState, txtZip, txtContact, txtPhone, txtFax, txtEmail, txtMemo,
               txtMemo2, txtTaxID, txtTaxRate, txtDiscount, cmbTerms, cmbSalesRep, cmbZone, cmbType, txtCreditLimit,
               txtFreightRate, txtFreightAcct, chkRetainPrice, chkInActive, chkSameBill, txtBillTo, txtBillAddress1,
               txtBillAddress2, txtBillCity, cmbBillState, txtBillZip, txtBillContact, txtBillPhone, txtBillFax,
               chkSameShip, txtShipto, txtShipAddress1, txtShipAddress2, txtShipCity, cmbShipState, txtShipZip,
               txtShipContact, txtShipPhone, txtShipFax, txtNotes})
        .key({cmbCustomer})
        .saveWith(btnSave);

    // Comes after every box is created, because the layout takes the pointers as they are now; a
    // box created later would be passed on as null.
    buildLayout();

    ui::on(cmbCustomer, &QComboBox::editTextChanged, this, [this] { cmbCustomer_Change(); });
    ui::on(cmbCustomer, &ui::ComboBox::chosen, this, [this] { cmbCustomer_Click(); });
    ui::commitNameOnEnterOrLeave(*this, cmbCustomer, [this] { cmbCustomer_LostFocus(); });
    // QCheckBox::toggled also fires when code changes the tick, so clearFields reaches these two
    // handlers as well as a click does.
    ui::on(chkSameBill, &QCheckBox::toggled, this, [this] { chkSameBill_Click(); });
    ui::on(chkSameShip, &QCheckBox::toggled, this, [this] { chkSameShip_Click(); });
    // QLineEdit::textChanged fires for setText too, so the apostrophe guards see text loaded or
    // copied into these boxes and not just what is typed.
    ui::on(txtContact, &QLineEdit::textChanged, this, [this] { txtContact_Change(); });
    ui::on(txtBillTo, &QLineEdit::textChanged, this, [this] { txtBillTo_Change(); });
    ui::on(txtShipto, &QLineEdit::textChanged, this, [this] { txtShipto_Change(); });
    ui::on(txtBillContact, &QLineEdit::textChanged, this, [this] { txtBillContact_Change(); });
    ui::on(txtShipContact, &QLineEdit::textChanged, this, [this] { txtShipContact_Change(); });
    ui::on(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
    ui::on(btnChangeName, &QPushButton::clicked, this, [this] { btnChangeName_Click(); });
    ui::on(btnExit, &QPushButton::clicked, this, [this] { btnExit_Click(); });

    ui::FocusChecks::selectAllOnFocus({txtAddress1, txtAddress2, txtCity, txtZip, txtContact, txtPhone, txtFax,
                                       txtEmail, txtTaxID, txtTaxRate, txtDiscount, txtFreightAcct, txtMemo,
                                       txtBillTo, txtBillAddress1, txtBillAddress2, txtBillCity, txtBillZip,
                                       txtBillContact, txtBillPhone, txtBillFax, txtShipto, txtShipAddress1,
                                       txtShipAddress2, txtShipCity, txtShipZip, txtShipContact, txtShipPhone,
                                       txtShipFax});
}

void frmCustomerEntry::buildLayout()
{
    auto* left = new QGridLayout;
    auto row = [](QGridLayout* g, const QString& label, QWidget* w) {
        // An empty QGridLayout already reports one row, so the first label lands in row 1 and row
        // 0 stays free. The address tabs use that: their check box sits in row 0 and "Bill To" or
        // "Ship To" follows in row 1.
        const int r = g->rowCount();
        g->addWidget(new QLabel(label), r, 0);
        g->addWidget(w, r, 1);
    };
    row(left, u"Customer"_s, cmbCustomer);
    row(left, u"Address 1"_s, txtAddress1);
    row(left, u"Address 2"_s, txtAddress2);
    row(left, u"City"_s, txtCity);
    row(left, u"State"_s, cmbState);
    row(left, u"Zip"_s, txtZip);
    row(left, u"Contact"_s, txtContact);
    row(left, u"Phone"_s, txtPhone);
    row(left, u"Fax"_s, txtFax);
    row(left, u"Email"_s, txtEmail);

    auto* right = new QGridLayout;
    row(right, u"Tax ID"_s, txtTaxID);
    auto* taxes = new QHBoxLayout;
    taxes->addWidget(txtTaxRate);
    taxes->addWidget(txtDiscount);
    // Adding the label makes the grid one row longer, so the boxes go to rowCount() - 1 to stand
    // beside it. With Tax ID in row 1 the count is 2: the label goes to row 2, the count becomes
    // 3, and 3 - 1 puts the boxes in row 2 again.
    right->addWidget(new QLabel(u"Tax % / Disc. %"_s), right->rowCount(), 0);
    right->addLayout(taxes, right->rowCount() - 1, 1);
    row(right, u"Terms"_s, cmbTerms);
    row(right, u"Sales Rep"_s, cmbSalesRep);
    row(right, u"Ship Zone"_s, cmbZone);
    row(right, u"Type"_s, cmbType);
    row(right, u"Credit Limit"_s, txtCreditLimit);
    row(right, u"Ocean Freight Rate"_s, txtFreightRate);
    row(right, u"Freight Acct"_s, txtFreightAcct);
    right->addWidget(chkRetainPrice, right->rowCount(), 1);
    right->addWidget(chkInActive, right->rowCount(), 1);

    auto* memos = new QGridLayout;
    row(memos, u"Memo"_s, txtMemo);
    row(memos, u"Memo 2"_s, txtMemo2);

    // Builds one address tab from a BlockBoxes, so billing and shipping get the same rows in the
    // same order. The boxes were created as children of the window and move to the page when they
    // are added to its layout.
    auto blockTab = [&](QCheckBox* same, const QString& toLabel, const BlockBoxes& b) {
        auto* page = new QWidget;
        auto* g = new QGridLayout(page);
        g->addWidget(same, 0, 1);
        row(g, toLabel, b.to);
        row(g, u"Address 1"_s, b.address1);
        row(g, u"Address 2"_s, b.address2);
        row(g, u"City"_s, b.city);
        row(g, u"State"_s, b.state);
        row(g, u"Zip"_s, b.zip);
        row(g, u"Contact"_s, b.contact);
        row(g, u"Phone"_s, b.phone);
        row(g, u"Fax"_s, b.fax);
        return page;
    };
    SSTab1->addTab(blockTab(chkSameBill, u"Bill To"_s, billBoxes()), u"Billing Information"_s);
    SSTab1->addTab(blockTab(chkSameShip, u"Ship To"_s, shipBoxes()), u"Shipping Information"_s);
    auto* notesPage = new QWidget;
    (new QVBoxLayout(notesPage))->addWidget(txtNotes);
    SSTab1->addTab(notesPage, u"Notes"_s);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnChangeName);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    // Installing the outer layout on the window gives the labels, created without a parent, their
    // parent as the nested layouts are added, so they are destroyed with the window.
    auto* all = new QVBoxLayout(this);
    all->addLayout(columns);
    all->addLayout(memos);
    all->addWidget(SSTab1);
    all->addLayout(buttons);
}

// The list is positional and must follow the order of the members of BlockBoxes. All but the state
// are QLineEdit pointers, so two swapped boxes would compile and silently exchange their values on
// load, copy and save. The same holds for shipBoxes.
frmCustomerEntry::BlockBoxes frmCustomerEntry::billBoxes() const
{
    return {txtBillTo, txtBillAddress1, txtBillAddress2, txtBillCity, cmbBillState,
            txtBillZip, txtBillContact, txtBillPhone, txtBillFax};
}

frmCustomerEntry::BlockBoxes frmCustomerEntry::shipBoxes() const
{
    return {txtShipto, txtShipAddress1, txtShipAddress2, txtShipCity, cmbShipState,
            txtShipZip, txtShipContact, txtShipPhone, txtShipFax};
}

void frmCustomerEntry::Form_Load()
{
    placeTopLeft();
    // Changing a customer's status takes its own permission; without it the tick is still shown
    // and saved back as loaded, but cannot be changed.
    chkInActive->setEnabled(shell::HasPermission(QString::fromLatin1(perm::CustomerStatusChange)));
    txtTaxRate->setText(u"0"_s);
    txtDiscount->setText(u"0"_s);

    const ui::WaitCursor wait;
    BindCustomers();
    db::Connection& c = shell::AppState.db();
    // Read once and used for all three state lists, which also keeps their entries in the same
    // order; copyMainAddressTo relies on that.
    const QStringList states = records::stateNames(c);
    ui::fill(cmbState, states);
    ui::fill(cmbBillState, states);
    ui::fill(cmbShipState, states);
    ui::fill(cmbTerms, records::termNames(c));
    ui::fill(cmbSalesRep, records::salesReps(c));
    ui::fill(cmbType, records::customerTypeNames(c));
    ui::fill(cmbZone, records::zoneNames(c));
    // Told last, when the lists and the zeros are in place, so the untouched window counts as a
    // blank new customer. Clearing the window later keeps the same order.
    heldWork().blank(newCustomer());
}

void frmCustomerEntry::Form_UserChanged()
{
    // The permission belongs to the user, so it is asked again when another user takes over while
    // the window is open.
    chkInActive->setEnabled(shell::HasPermission(QString::fromLatin1(perm::CustomerStatusChange)));
}

void frmCustomerEntry::Form_Unload()
{
    // btnSave_Click reads this flag. Left set, it would make a save in an editor opened later from
    // the menu hand its customer to order entry and close.
    shell::AppState.CustomerEntryFromOrderEntry = false;
}

void frmCustomerEntry::BindCustomers()
{
    ui::refillNameBox(cmbCustomer, records::customerNames(shell::AppState.db()));
}

// Typing loads nothing: the name is looked up when the clerk commits to it.
void frmCustomerEntry::cmbCustomer_Change()
{
    ui::guardApostrophes(cmbCustomer, u"You cannot use apostrophe in customer names"_s);
}

void frmCustomerEntry::cmbCustomer_Click() { nameChanged(true); }
void frmCustomerEntry::cmbCustomer_LostFocus() { nameChanged(false); }

// Both ways of committing a name meet here; `chosen` tells a pick from the list from a typed name.
// The button is updated even when the lookup fails or the user stays with the current customer, so
// it follows whatever m_loaded then holds.
void frmCustomerEntry::nameChanged(bool chosen)
{
    ui::guarded([&] { LoadCustomerRecord(chosen); });
    showChangeName();
}

// "Change Name" is offered only while the name box shows a stored customer,
// so a rename never rewrites documents of a name no customer has.
void frmCustomerEntry::showChangeName()
{
    btnChangeName->setVisible(m_loaded.has_value() && !cmbCustomer->currentText().isEmpty());
}

void frmCustomerEntry::LoadCustomerRecord(bool chosen)
{
    const QString typed = cmbCustomer->currentText();
    // An emptied name box leaves the other boxes and m_loaded as they are. That is why
    // showChangeName and btnChangeName_Click test the text as well as m_loaded.
    if (typed.isEmpty())
        return;
    const std::optional<StoredCustomer> stored = loadCustomer(shell::AppState.db(), typed);
    // Asked after the lookup, since the question depends on whether the name is stored, but before
    // any box or m_loaded is touched. On Stay the window therefore still holds the customer it
    // held before.
    if (ui::beforeAnotherName(*this, cmbCustomer, stored.has_value()) == ui::NameChange::Stay)
        return;
    if (!stored) {
        clearForNewCustomer();
        return;
    }
    const CustomerFields& f = stored->fields;
    // Keeps the row with the version just read, which the next save or rename is made over. It has
    // to come from the same read as the values shown, or a change made in between would go
    // unnoticed.
    m_loaded = stored->loadedRow();
    ui::showStoredSpelling(cmbCustomer, typed, f.Name, chosen);
    txtAddress1->setText(f.Address1);
    txtAddress2->setText(f.Address2);
    txtCity->setText(f.City);
    ui::chooseOrNone(cmbState, f.State);
    txtZip->setText(f.Zip);
    txtContact->setText(f.Contact);
    txtPhone->setText(f.Phone);
    txtFax->setText(f.Fax);
    txtEmail->setText(f.Email);
    txtTaxID->setText(f.TaxID);
    txtTaxRate->setText(f.TaxRate);
    txtDiscount->setText(f.Discounts);
    ui::chooseOrNone(cmbTerms, f.Terms);
    ui::chooseOrNone(cmbZone, f.Zone);
    ui::chooseOrNone(cmbType, f.CustomerType);
    txtCreditLimit->setText(f.CreditLimit);
    txtFreightRate->setText(f.OceanFreightRate);
    txtFreightAcct->setText(f.FreightAcct);
    txtMemo->setText(f.Memo);
    txtMemo2->setText(f.Memo2);
    txtNotes->setPlainText(f.Notes);
    chkRetainPrice->setChecked(f.RetainItemPrice);
    chkInActive->setChecked(f.Inactive);
    // The stored blocks are shown as they are, whether or not they equal the main address.
    showBlock(billBoxes(), f.bill);
    showBlock(shipBoxes(), f.ship);

    // A rep who is not (or no longer) of type "Sales Rep" is added to the
    // list, so the save stores the same rep again.
    if (stored->fields.SalesRep && !stored->RepName.isEmpty()) {
        // The key is looked up first so that showing the same customer twice does not list the rep
        // twice. An added rep stays in the list while the window is open.
        if (cmbSalesRep->indexOfKey(*stored->fields.SalesRep) < 0)
            cmbSalesRep->addItem(stored->RepName, *stored->fields.SalesRep);
        cmbSalesRep->chooseKey(*stored->fields.SalesRep);
    } else {
        // Without a stored rep, or with one whose name is empty, no entry is chosen, and
        // readFields then leaves SalesRep unset.
        cmbSalesRep->chooseIndex(-1);
    }
    // Comes after the last box is filled, so that filling the window does not count as the clerk's
    // own changes.
    heldWork().loaded(u"customer "_s + f.Name);
}

void frmCustomerEntry::showBlock(const BlockBoxes& b, const AddressBlock& stored)
{
    b.to->setText(stored.To);
    b.address1->setText(stored.Address1);
    b.address2->setText(stored.Address2);
    b.city->setText(stored.City);
    ui::chooseOrNone(b.state, stored.State);
    b.zip->setText(stored.Zip);
    b.contact->setText(stored.Contact);
    b.phone->setText(stored.Phone);
    b.fax->setText(stored.Fax);
}

// Clearing is showing a default AddressBlock, so a box added to showBlock is cleared here without
// further work.
void frmCustomerEntry::clearBlock(const BlockBoxes& b)
{
    showBlock(b, AddressBlock{});
}

// The row keeps its key in a general form, so it is converted back to a number here. Having no
// customer is told by nullopt and not by an ID of 0.
std::optional<qint64> frmCustomerEntry::customerId() const
{
    if (!m_loaded)
        return std::nullopt;
    return m_loaded->key.toLongLong();
}

void frmCustomerEntry::clearForNewCustomer()
{
    // Without this the next save would be passed the row of the customer shown before. The name
    // box is left alone, so the typed name stays as the new customer's name.
    m_loaded.reset();
    clearFields();
    heldWork().blank(newCustomer());
}

// Every box but the name emptied (Tax %, Disc. % and
// Credit Limit "0"), no list entry chosen, every check box unticked.
void frmCustomerEntry::clearFields()
{
    for (QLineEdit* box : {txtAddress1, txtAddress2, txtCity, txtZip, txtContact, txtPhone, txtFax, txtEmail,
                           txtTaxID, txtFreightAcct, txtMemo, txtMemo2})
        box->clear();
    // The blocks are emptied here and not left to the check boxes below, since unticking a box
    // that is not ticked fires no signal and would leave its block filled.
    clearBlock(billBoxes());
    clearBlock(shipBoxes());
    txtNotes->clear();
    txtFreightRate->clear();
    txtTaxRate->setText(u"0"_s);
    txtDiscount->setText(u"0"_s);
    txtCreditLimit->setText(u"0"_s);
    for (ui::ComboBox* list : {cmbState, cmbTerms, cmbSalesRep, cmbZone, cmbType, cmbBillState, cmbShipState})
        list->chooseIndex(-1);
    chkInActive->setChecked(false);
    // If the box was ticked, this runs ClearBillingAddress once more on a block that is already
    // empty, which changes nothing; the shipping box behaves alike.
    chkSameBill->setChecked(false);
    chkSameShip->setChecked(false);
    chkRetainPrice->setChecked(false);
}

// Ticking copies the main address as it stands at that moment; later edits of the main boxes do
// not run the copy again. Unticking empties the whole block, including anything typed into it
// since.
void frmCustomerEntry::chkSameBill_Click()
{
    if (chkSameBill->isChecked())
        CopyMainAddressToBilling();
    else
        ClearBillingAddress();
}

void frmCustomerEntry::chkSameShip_Click()
{
    if (chkSameShip->isChecked())
        CopyMainAddressToShipping();
    else
        ClearShippingAddress();
}

void frmCustomerEntry::CopyMainAddressToBilling() { copyMainAddressTo(billBoxes()); }
void frmCustomerEntry::ClearBillingAddress() { clearBlock(billBoxes()); }
void frmCustomerEntry::CopyMainAddressToShipping() { copyMainAddressTo(shipBoxes()); }
void frmCustomerEntry::ClearShippingAddress() { clearBlock(shipBoxes()); }

void frmCustomerEntry::copyMainAddressTo(const BlockBoxes& b)
{
    b.to->setText(cmbCustomer->currentText());
    b.address1->setText(txtAddress1->text());
    b.address2->setText(txtAddress2->text());
    b.city->setText(txtCity->text());
    // Copied by position, which works because Form_Load fills the state lists from one list: index
    // 4 is the same state in each. With no state chosen, -1 carries over as no choice.
    b.state->chooseIndex(cmbState->currentIndex());
    b.zip->setText(txtZip->text());
    b.contact->setText(txtContact->text());
    b.phone->setText(txtPhone->text());
    b.fax->setText(txtFax->text());
}

void frmCustomerEntry::txtContact_Change() { ui::guardApostrophes(txtContact, nameApostropheMessage()); }
void frmCustomerEntry::txtBillTo_Change() { ui::guardApostrophes(txtBillTo, nameApostropheMessage()); }
void frmCustomerEntry::txtShipto_Change() { ui::guardApostrophes(txtShipto, nameApostropheMessage()); }
void frmCustomerEntry::txtBillContact_Change() { ui::guardApostrophes(txtBillContact, nameApostropheMessage()); }
void frmCustomerEntry::txtShipContact_Change() { ui::guardApostrophes(txtShipContact, nameApostropheMessage()); }

AddressBlock frmCustomerEntry::readBlock(const BlockBoxes& b) const
{
    // Positional like billBoxes: the values must follow the member order of AddressBlock, and as
    // they are all read as text, a swap would compile unnoticed.
    return {b.to->text(),  b.address1->text(), b.address2->text(), b.city->text(), ui::chosenText(b.state),
            b.zip->text(), b.contact->text(),  b.phone->text(),    b.fax->text()};
}

// Takes the window's contents as they stand. Numbers stay text here, so checkCustomer can tell an
// entry that is no number from one out of range.
CustomerFields frmCustomerEntry::readFields() const
{
    CustomerFields f;
    f.Name = cmbCustomer->currentText();
    f.Address1 = txtAddress1->text();
    f.Address2 = txtAddress2->text();
    f.City = txtCity->text();
    f.State = ui::chosenText(cmbState);
    f.Zip = txtZip->text();
    f.Contact = txtContact->text();
    f.Phone = txtPhone->text();
    f.Fax = txtFax->text();
    f.Email = txtEmail->text();
    f.TaxID = txtTaxID->text();
    f.TaxRate = txtTaxRate->text();
    f.Discounts = txtDiscount->text();
    f.Terms = ui::chosenText(cmbTerms);
    f.Zone = ui::chosenText(cmbZone);
    f.CustomerType = ui::chosenText(cmbType);
    // The key is valid only while an entry is chosen; otherwise SalesRep keeps its unset default,
    // which stands for no rep.
    if (const QVariant rep = cmbSalesRep->chosenKey(); rep.isValid())
        f.SalesRep = rep.toInt();
    f.CreditLimit = txtCreditLimit->text();
    f.OceanFreightRate = txtFreightRate->text();
    f.FreightAcct = txtFreightAcct->text();
    f.Memo = txtMemo->text();
    f.Memo2 = txtMemo2->text();
    f.Notes = txtNotes->toPlainText();
    f.RetainItemPrice = chkRetainPrice->isChecked();
    f.Inactive = chkInActive->isChecked();
    f.sameBill = chkSameBill->isChecked();
    f.bill = readBlock(billBoxes());
    f.sameShip = chkSameShip->isChecked();
    f.ship = readBlock(shipBoxes());
    return f;
}

void frmCustomerEntry::btnSave_Click()
{
    // Runs before the fields are read, because a typed name not yet committed may still have to be
    // looked up, and that can change m_loaded and every box.
    if (!ui::nameSettled(*this, cmbCustomer))
        return;
    if (!shell::requirePermission(QString::fromLatin1(perm::CustomerEntry), shell::Refusal::Save))
        return;
    // Read once, so the check, the message about missing fields and the save all work on the same
    // values.
    const CustomerFields f = readFields();
    if (const CustomerCheck check = checkCustomer(f); check == CustomerCheck::Required) {
        ui::Messages::ok(format::requiredText(missingCustomerFields(f)), format::requiredTitle());
        return;
    } else if (check != CustomerCheck::Ok) {
        // Each refusal brings its box along, and the focus is set after the message is closed, so
        // the clerk can correct the entry at once.
        const auto [text, box] = numberRefusal(check);
        ui::Messages::ok(text, u"Invalid Entry"_s);
        box->setFocus();
        return;
    }

    SavedCustomer saved;
    // When the save fails the handler ends here with the boxes and m_loaded unchanged, so nothing
    // typed is lost. m_loaded without a value means the customer is new.
    if (!ui::guarded([&] {
            saved = saveCustomer(shell::AppState.db(), m_loaded, f, shell::AppState.CurrentUserName,
                                 core::Clock::now());
        }))
        return;

    if (shell::AppState.CustomerEntryFromOrderEntry) {
        // Guarded on its own because the customer is already stored: if order entry fails to take
        // the name, the editor still marks its work as stored and closes.
        ui::guarded([&] { customerToOrderEntry.call(&CustomerHandBack::customerSaved, saved.Name); });
        // Has to come before unload(), so that the window does not close with its entries still
        // counted as unsaved.
        heldWork().stored();
        unload();
        return;
    }
    resetForNextCustomer();
}

// The refusal of a number box, and the box the user is sent back to.
std::pair<QString, QLineEdit*> frmCustomerEntry::numberRefusal(CustomerCheck check) const
{
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when CustomerCheck gains a value.
    switch (check) {
    case CustomerCheck::TaxRateNotNumber:
        return {u"Tax % must be a number."_s, txtTaxRate};
    case CustomerCheck::DiscountNotNumber:
        return {u"Disc. % must be a number."_s, txtDiscount};
    case CustomerCheck::TaxRateNegative:
        return {u"Tax % must not be negative."_s, txtTaxRate};
    case CustomerCheck::DiscountOutOfRange:
        return {u"Disc. % must be a number from 0 to 100."_s, txtDiscount};
    case CustomerCheck::CreditLimitNegative:
        return {u"Credit Limit must not be negative."_s, txtCreditLimit};
    case CustomerCheck::TaxRateOutOfRange:
        return {u"Tax % must be a number from 0 to 100."_s, txtTaxRate};
    case CustomerCheck::CreditLimitOutOfRange:
        // The text comes from the same field definition the box was given in the constructor, so
        // the limit told to the clerk matches the one of the box.
        return {format::refusalText(format::fields::CreditLimit), txtCreditLimit};
    case CustomerCheck::FreightRateOutOfRange:
        return {format::refusalText(format::fields::FreightRate), txtFreightRate};
    case CustomerCheck::Ok: // the caller answers these two itself
    case CustomerCheck::Required:
        break;
    }
    // Q_ASSERT_X stops debug builds only. In a release build the caller gets an empty text and a
    // real box, so its setFocus() call does not meet a null pointer.
    Q_ASSERT_X(false, "numberRefusal", "not a number box's refusal");
    return {QString(), txtTaxRate};
}

// Ready for the next customer. The name list is refilled, so a customer just
// added can be chosen again; the customer saved is no longer shown.
void frmCustomerEntry::resetForNextCustomer()
{
    // Guarded separately, so a list that cannot be refilled does not keep the saved customer's
    // values in the window.
    ui::guarded([&] { BindCustomers(); });
    // Must precede showChangeName, which reads m_loaded to decide whether the button is shown.
    m_loaded.reset();
    clearFields();
    showChangeName();
    heldWork().blank(newCustomer());
}

void frmCustomerEntry::btnChangeName_Click()
{
    if (!ui::nameSettled(*this, cmbCustomer))
        return;
    // Checked after the name is settled, since settling may have loaded another customer or found
    // that the name is not stored. Past this line m_loaded can be dereferenced.
    if (cmbCustomer->currentText().isEmpty() || !m_loaded)
        return;
    auto [rename, created] = ui::Workspace::open<frmCustomerNameChange>();
    Q_UNUSED(created);
    // The rename window gets the row as this editor loaded it, so the rename is made over the
    // version the clerk was looking at. It also gets the editor itself, whose takeNewName accepts
    // the result.
    rename->showRecord(*this, *m_loaded, cmbCustomer->currentText());
}

void frmCustomerEntry::takeNewName(const db::LoadedRow& after, const QString& name)
{
    // The row as it is after the rename replaces the old one, so the next save or rename is made
    // over the current version.
    m_loaded = after;
    BindCustomers();
    // Set quietly, and not chosen as in showStoredRecord: it is still the same customer, so the
    // other boxes keep what they hold, including edits not yet saved.
    ui::setQuietly(cmbCustomer, name);
    heldWork().renamed(u"customer "_s + name);
    showChangeName();
}

void frmCustomerEntry::showStoredRecord(const db::LoadedRow&, const QString& name)
{
    // The list is refilled first, so that the name can be found in it. The row passed in is not
    // used; the customer is picked by name alone.
    BindCustomers();
    cmbCustomer->choose(name);
}

void frmCustomerEntry::btnExit_Click() { unload(); }

void openCustomerEntryFromOrderEntry()
{
    // Set once the window opened: a refusal leaves the editor's menu use as it was.
    ui::Workspace::open<frmCustomerEntry>();
    shell::AppState.CustomerEntryFromOrderEntry = true;
}

} // namespace masterdata
