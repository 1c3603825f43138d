/*
 * Edits the company settings as one record. Form_Load fills the state list and calls
 * LoadCompanyFields, which copies the stored row into the boxes and keeps two things no box shows:
 * the version of the row and its logo reference. Leaving a number box checks that box alone;
 * btnSave_Click tests the permission, the required fields and all numbers, then has fields() build
 * a record from the boxes and saves it over the remembered version. A new setting therefore needs
 * its box in the constructor, a line in LoadCompanyFields and one in fields().
 */
#include "shell/frmCompanyInfo.h"

#include "platform/format/RequiredFields.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PhoneBox.h"
#include "platform/ui/WaitCursor.h"
#include "records/Lists.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"
#include "shell/ProgramSettings.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

// Whole numbers and the delay show as plain numbers; a NULL shows nothing.
template <typename T>
QString numberText(const std::optional<T>& value)
{
    // A stored 0 shows as "0", so it stays distinct from NULL, which shows as an empty box.
    return value ? QString::number(*value) : QString();
}

} // namespace

// All boxes are created before the layouts, the held work and the focus checks are set up, because
// those take the pointers as they are at that moment.
frmCompanyInfo::frmCompanyInfo(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmCompanyInfo"_s);
    setWindowTitle(u"Setup"_s);

    Frame1 = new QGroupBox(u"Company Info"_s, this);
    Frame1->setObjectName(u"Frame1"_s);
    txtCompany = ui::textBox(Frame1, u"txtCompany"_s, 50);
    txtAddress1 = ui::textBox(Frame1, u"txtAddress1"_s, 50);
    txtAddress2 = ui::textBox(Frame1, u"txtAddress2"_s, 50);
    txtCity = ui::textBox(Frame1, u"txtCity"_s, 50);
    // Stays empty here; Form_Load fills it, since the states come from the database.
    cmbState = new ui::ComboBox(Frame1);
    cmbState->setObjectName(u"cmbState"_s);
    cmbState->setTypeAhead(true);
    txtZip = ui::textBox(Frame1, u"txtZip"_s, 50);
    txtPhone = new ui::PhoneBox(Frame1);
    txtPhone->setObjectName(u"txtPhone"_s);
    txtFax = new ui::PhoneBox(Frame1);
    txtFax->setObjectName(u"txtFax"_s);
    txtEmail = ui::textBox(Frame1, u"txtEmail"_s, 50);
    txtWebsite = ui::textBox(Frame1, u"txtWebsite"_s, 50);
    txtTaxID = ui::textBox(Frame1, u"txtTaxID"_s, 50);

    auto* company = new QFormLayout(Frame1);
    company->addRow(u"Company"_s, txtCompany);
    company->addRow(u"Address1"_s, txtAddress1);
    company->addRow(u"Address2"_s, txtAddress2);
    company->addRow(u"City"_s, txtCity);
    company->addRow(u"State"_s, cmbState);
    company->addRow(u"Zip"_s, txtZip);
    company->addRow(u"Phone"_s, txtPhone);
    company->addRow(u"Fax"_s, txtFax);
    company->addRow(u"Email"_s, txtEmail);
    company->addRow(u"Website"_s, txtWebsite);
    company->addRow(u"Tax ID"_s, txtTaxID);

    Frame2 = new QGroupBox(u"Setup"_s, this);
    Frame2->setObjectName(u"Frame2"_s);
    txtImageDirectory = ui::textBox(Frame2, u"txtImageDirectory"_s, 250);
    txtKeyPressDelay = ui::textBox(Frame2, u"txtKeyPressDelay"_s);
    txtSalesOrderFooter = ui::textBox(Frame2, u"txtSalesOrderFooter"_s, 250);
    txtInvoiceFooter = ui::textBox(Frame2, u"txtInvoiceFooter"_s, 250);
    txtPackingSlipFooter = ui::textBox(Frame2, u"txtPackingSlipFooter"_s, 250);
    txtAcknowledgementFooter = ui::textBox(Frame2, u"txtAcknowledgementFooter"_s, 250);
    txtSalesOrderPrintQty = ui::textBox(Frame2, u"txtSalesOrderPrintQty"_s);
    txtInvoicePrintQty = ui::textBox(Frame2, u"txtInvoicePrintQty"_s);
    txtPackingSlipPrintQty = ui::textBox(Frame2, u"txtPackingSlipPrintQty"_s);
    txtPickTicketPrintQty = ui::textBox(Frame2, u"txtPickTicketPrintQty"_s);
    txtEmailNotification = ui::textBox(Frame2, u"txtEmailNotification"_s, 250);

    // The box and its unit share one form row, so the label column stays aligned with the other
    // rows.
    auto* delay = new QHBoxLayout;
    delay->addWidget(txtKeyPressDelay);
    delay->addWidget(new QLabel(u"(Seconds)"_s, Frame2));
    auto* setup = new QFormLayout(Frame2);
    setup->addRow(u"Image Directory"_s, txtImageDirectory);
    setup->addRow(u"Keypress Delay"_s, delay);
    setup->addRow(u"Sales Order Footer"_s, txtSalesOrderFooter);
    setup->addRow(u"Invoice Footer"_s, txtInvoiceFooter);
    setup->addRow(u"Packing Slip Footer"_s, txtPackingSlipFooter);
    setup->addRow(u"Acknowledgement Footer"_s, txtAcknowledgementFooter);
    setup->addRow(u"Sales Order Print Qty"_s, txtSalesOrderPrintQty);
    setup->addRow(u"Invoice Print Qty"_s, txtInvoicePrintQty);
    setup->addRow(u"Packing Slip Print Qty"_s, txtPackingSlipPrintQty);
    setup->addRow(u"Pick Ticket Print Qty"_s, txtPickTicketPrintQty);
    setup->addRow(u"Email Notification"_s, txtEmailNotification);

    btnSave = new QPushButton(u"Save And Close"_s, this);
    btnSave->setObjectName(u"btnSave"_s);
    // Neither button may become the default button just by having the focus.
    btnSave->setAutoDefault(false);
    btnExit = new QPushButton(u"Exit"_s, this);
    btnExit->setObjectName(u"btnExit"_s);
    btnExit->setAutoDefault(false);
    setCancelButton(btnExit);
    ui::shortcut(btnSave, QKeySequence::Save);
    ui::shortcut(btnExit, QKeySequence::Close);
    // Lists each box that fields() reads, with btnSave as the button that saves them. A box added
    // to the window belongs here too, or its changes are not part of the held work. The logo is
    // absent because it cannot be edited here.
    heldWork()
        .hold({txtCompany, txtAddress1, txtAddress2, txtCity, cmbState, txtZip, txtPhone, txtFax, txtEmail,
               txtWebsite, txtTaxID, txtImageDirectory, txtKeyPressDelay, txtSalesOrderFooter, txtInvoiceFooter,
               txtPackingSlipFooter, txtAcknowledgementFooter, txtSalesOrderPrintQty, txtInvoicePrintQty,
               txtPackingSlipPrintQty, txtPickTicketPrintQty, txtEmailNotification})
        .saveWith(btnSave);

    auto* frames = new QHBoxLayout;
    frames->addWidget(Frame1, 1);
    frames->addWidget(Frame2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addLayout(buttons);
    txtImageDirectory->setMinimumWidth(260);

    ui::FocusChecks::selectAllOnFocus(
        {txtCompany, txtAddress1, txtAddress2, txtCity, txtZip, txtPhone, txtFax, txtEmail, txtWebsite, txtTaxID});
    // Only the five number boxes are checked on leaving. Company and state are required as well,
    // but that is tested at the save, so the user can move through an unfinished form freely.
    ui::FocusChecks::onLeave(txtKeyPressDelay, [this] { txtKeyPressDelay_LostFocus(); });
    ui::FocusChecks::onLeave(txtSalesOrderPrintQty, [this] { txtSalesOrderPrintQty_LostFocus(); });
    ui::FocusChecks::onLeave(txtInvoicePrintQty, [this] { txtInvoicePrintQty_LostFocus(); });
    ui::FocusChecks::onLeave(txtPackingSlipPrintQty, [this] { txtPackingSlipPrintQty_LostFocus(); });
    ui::FocusChecks::onLeave(txtPickTicketPrintQty, [this] { txtPickTicketPrintQty_LostFocus(); });
    ui::on(btnSave, &QPushButton::clicked, this, &frmCompanyInfo::btnSave_Click);
    ui::on(btnExit, &QPushButton::clicked, this, &frmCompanyInfo::btnExit_Click);
}

void frmCompanyInfo::Form_Load()
{
    placeTopLeft();
    ui::WaitCursor wait;
    // Must run before LoadCompanyFields, which picks the stored state from this list; with the
    // list still empty, no state could be chosen.
    ui::fill(cmbState, records::stateNames(AppState.db()));
    LoadCompanyFields();
    txtCompany->setFocus();
}

void frmCompanyInfo::LoadCompanyFields()
{
    // With an empty table there is no row: the boxes are then filled from a default record, and
    // the form works as an entry of new settings.
    const std::optional<CompanySettingsRecord> row = CompanySettings::load(AppState.db());
    const CompanySettingsRecord r = row.value_or(CompanySettingsRecord{});
    // Cleared first, so a repeated load that finds no row does not keep the version of an earlier
    // one.
    m_loaded.reset();
    if (row)
        m_loaded = row->loadedRow();
    txtCompany->setText(r.Name);
    txtAddress1->setText(r.Address1);
    txtAddress2->setText(r.Address2);
    txtCity->setText(r.City);
    // A state that is not in the list leaves the list without a choice: the
    // save then asks for one.
    if (!cmbState->choose(r.State))
        cmbState->chooseIndex(-1);
    txtZip->setText(r.Zip);
    txtPhone->setValue(r.Phone);
    txtFax->setValue(r.Fax);
    txtEmail->setText(r.Email);
    txtWebsite->setText(r.Website);
    txtTaxID->setText(r.TaxID);
    // Kept aside for fields(). Without it a save would hand over an empty logo reference in place
    // of the stored one.
    m_loadedLogo = r.Logo;
    // An absent directory and an empty one look the same in the box.
    txtImageDirectory->setText(r.ImageDirectory.value_or(QString()));
    txtKeyPressDelay->setText(numberText(r.KeyPressDelay));
    txtSalesOrderFooter->setText(r.SalesOrderFooter);
    txtInvoiceFooter->setText(r.InvoiceFooter);
    txtPackingSlipFooter->setText(r.PackingSlipFooter);
    txtAcknowledgementFooter->setText(r.AcknowledgementFooter);
    txtSalesOrderPrintQty->setText(numberText(r.SalesOrderPrintQty));
    txtInvoicePrintQty->setText(numberText(r.InvoicePrintQty));
    txtPackingSlipPrintQty->setText(numberText(r.PackingSlipPrintQty));
    txtPickTicketPrintQty->setText(numberText(r.PickTicketPrintQty));
    txtEmailNotification->setText(r.ReqEmailAddress);
    // Comes after the last box is filled, so the state reported to the held work is that of the
    // finished form. The two calls tell a row read from the table apart from a form that starts
    // empty.
    if (row)
        heldWork().loaded(u"the company settings"_s);
    else
        heldWork().blank(u"the company settings"_s);
}

// Maps each number field to its box, so one check serves all five. checkNumberField uses the
// result without testing it: a new NumberField value needs its case here before it is passed on.
QLineEdit* frmCompanyInfo::numberBox(CompanySettings::NumberField field) const
{
    switch (field) {
    case CompanySettings::NumberField::KeyPressDelay:
        return txtKeyPressDelay;
    case CompanySettings::NumberField::SalesOrderPrintQty:
        return txtSalesOrderPrintQty;
    case CompanySettings::NumberField::InvoicePrintQty:
        return txtInvoicePrintQty;
    case CompanySettings::NumberField::PackingSlipPrintQty:
        return txtPackingSlipPrintQty;
    case CompanySettings::NumberField::PickTicketPrintQty:
        return txtPickTicketPrintQty;
    }
    return nullptr;
}

bool frmCompanyInfo::checkNumberField(CompanySettings::NumberField field)
{
    QLineEdit* box = numberBox(field);
    // The rules for each field live in CompanySettings; an empty refusal text means that the entry
    // is accepted.
    const QString refusal = CompanySettings::refusal(field, box->text());
    if (refusal.isEmpty())
        return true;
    ui::Messages::ok(refusal, CompanySettings::refusalTitle());
    // Comes after the message, so the user is back in the refused box once the message has been
    // answered.
    ui::FocusChecks::focusBack(box);
    return false;
}

// The five leave handlers ignore the result: the message and the returned focus are all they need.
// Only the save acts on false.
void frmCompanyInfo::txtKeyPressDelay_LostFocus() { checkNumberField(CompanySettings::NumberField::KeyPressDelay); }
void frmCompanyInfo::txtSalesOrderPrintQty_LostFocus() { checkNumberField(CompanySettings::NumberField::SalesOrderPrintQty); }
void frmCompanyInfo::txtInvoicePrintQty_LostFocus() { checkNumberField(CompanySettings::NumberField::InvoicePrintQty); }
void frmCompanyInfo::txtPackingSlipPrintQty_LostFocus() { checkNumberField(CompanySettings::NumberField::PackingSlipPrintQty); }
void frmCompanyInfo::txtPickTicketPrintQty_LostFocus() { checkNumberField(CompanySettings::NumberField::PickTicketPrintQty); }

// The reverse of LoadCompanyFields, taking the values from the boxes as they stand. It checks
// nothing itself: btnSave_Click calls it after the required fields and the numbers have passed.
CompanySettingsRecord frmCompanyInfo::fields() const
{
    CompanySettingsRecord r;
    r.Name = txtCompany->text();
    r.Address1 = txtAddress1->text();
    r.Address2 = txtAddress2->text();
    r.City = txtCity->text();
    // An index of -1 means that no state is chosen and gives an empty string.
    r.State = cmbState->currentIndex() >= 0 ? cmbState->currentText() : QString();
    r.Zip = txtZip->text();
    r.Phone = txtPhone->value();
    r.Fax = txtFax->value();
    r.Email = txtEmail->text();
    r.Website = txtWebsite->text();
    r.TaxID = txtTaxID->text();
    // The only value that does not come from a box.
    r.Logo = m_loadedLogo;
    r.KeyPressDelay = CompanySettings::fieldValue(txtKeyPressDelay->text());
    // The optional holds a value from here on, even when the box is empty.
    r.ImageDirectory = txtImageDirectory->text();
    r.SalesOrderFooter = txtSalesOrderFooter->text();
    r.InvoiceFooter = txtInvoiceFooter->text();
    r.PackingSlipFooter = txtPackingSlipFooter->text();
    r.AcknowledgementFooter = txtAcknowledgementFooter->text();
    // The print quantities go through printQuantity, while the delay above goes through
    // fieldValue; keep the two conversions apart when adding a number.
    r.SalesOrderPrintQty = CompanySettings::printQuantity(txtSalesOrderPrintQty->text());
    r.InvoicePrintQty = CompanySettings::printQuantity(txtInvoicePrintQty->text());
    r.PackingSlipPrintQty = CompanySettings::printQuantity(txtPackingSlipPrintQty->text());
    r.PickTicketPrintQty = CompanySettings::printQuantity(txtPickTicketPrintQty->text());
    r.ReqEmailAddress = txtEmailNotification->text();
    return r;
}

void frmCompanyInfo::btnSave_Click()
{
    ui::guarded([&] {
        // Tested first, so a user without the permission is refused before being asked to correct
        // any field.
        if (!requirePermission(QString::fromUtf8(perm::CompanyInfo), Refusal::Save))
            return;
        // Each flag says that the field is filled, not that it is missing. All fields are tested
        // before the message, so one message can name both company and state.
        const QStringList missing = format::missingFields(
            {{u"Company"_s, !txtCompany->text().isEmpty()}, {u"State"_s, !cmbState->currentText().isEmpty()}});
        if (!missing.isEmpty()) {
            ui::Messages::ok(format::requiredText(missing), format::requiredTitle());
            return;
        }
        // The leave checks run only for fields that were entered; the save
        // checks every number again, so none is stored unchecked.
        for (auto field : {CompanySettings::NumberField::KeyPressDelay, CompanySettings::NumberField::SalesOrderPrintQty,
                           CompanySettings::NumberField::InvoicePrintQty, CompanySettings::NumberField::PackingSlipPrintQty,
                           CompanySettings::NumberField::PickTicketPrintQty})
            if (!checkNumberField(field))
                return;
        // Passes the version read by LoadCompanyFields, or none if the table was empty then. If
        // the save throws, the steps below are skipped: the window is not unloaded and the entries
        // stay in their boxes.
        CompanySettings::save(AppState.db(), m_loaded, fields());
        // Must come before unload, so that the window does not close with its entries still held
        // as unsaved.
        heldWork().stored();
        unload();
        // Has to follow the save, so that the program picks up the values just stored.
        LoadCompanySettings();
    });
}

// Saves nothing itself; it takes the same way out as the end of a successful save.
void frmCompanyInfo::btnExit_Click() { unload(); }

} // namespace shell
