/*
 * Edits one payment term at a time, keyed by its name. Typing in the name box only runs the
 * apostrophe guard; choosing a name, pressing Enter or leaving the box runs LoadTerm, which fills
 * the boxes from the stored term or resets them for a new one. m_loaded carries the loaded version
 * from there to btnSave_Click, which checks the fields together before saveTerm. Number boxes are
 * also checked singly when left. heldWork() is told of a blank or loaded term after the boxes are
 * set, so keep that order.
 */
#include "masterdata/frmTermsEntry.h"

#include "platform/format/RequiredFields.h"
#include "platform/ui/ApostropheGuard.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/NameBoxWork.h"
#include "records/Lists.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

constexpr int TermDescriptionLength = 255;

// Leaving a number box and saving show the same refusals, so numberBoxLeft and showProblem both
// take their texts from here.
QString daysRefusal() { return u"Days must be a whole number of 0 or more."_s; }
QString percentRefusal() { return format::refusalText(format::fields::TermsDiscount); }
QString invalidEntryTitle() { return u"Invalid Entry"_s; }
QString newTerms() { return u"the new terms"_s; }

} // namespace

frmTermsEntry::frmTermsEntry(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmTermsEntry"_s);
    setWindowTitle(u"Terms Entry/Edit"_s);

    cmbName = ui::nameBox(this, u"cmbName"_s);
    txtDescription = ui::memoBox(this, u"txtDescription"_s, TermDescriptionLength);
    txtDueDays = ui::textBox(this, u"txtDueDays"_s);
    txtDiscountDays = ui::textBox(this, u"txtDiscountDays"_s);
    txtDiscountPercent = ui::textBox(this, u"txtDiscountPercent"_s);
    btnSave = ui::button(this, u"btnSave"_s, u"Save And Close"_s);
    btnSave->setDefault(true);
    btnExit = ui::button(this, u"btnExit"_s, u"Exit"_s);
    setCancelButton(btnExit);
    ui::shortcut(btnSave, QKeySequence::Save);
    ui::shortcut(btnExit, QKeySequence::Close);
    heldWork()
        .hold({txtDescription, txtDueDays, txtDiscountDays, txtDiscountPercent})
        .key({cmbName})
        .saveWith(btnSave);

    auto* fields = new QGridLayout;
    auto row = [&](const QString& label, QWidget* w) {
        // The row number is read once, before the label goes in: adding the label makes the grid a
        // row longer, and a second rowCount() would put the box one row below its label.
        const int r = fields->rowCount();
        fields->addWidget(new QLabel(label, this), r, 0);
        fields->addWidget(w, r, 1);
    };
    row(u"Term Name"_s, cmbName);
    row(u"Description"_s, txtDescription);
    row(u"Due (Days)"_s, txtDueDays);
    row(u"Discount (Days)"_s, txtDiscountDays);
    row(u"Discount (%)"_s, txtDiscountPercent);
    txtDescription->setFixedHeight(80);
    cmbName->setMinimumWidth(220);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    auto* page = new QHBoxLayout(this);
    page->addLayout(fields, 1);
    page->addLayout(buttons);

    QWidget* order[] = {cmbName, txtDescription, txtDueDays, txtDiscountDays, txtDiscountPercent, btnSave, btnExit};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    ui::on(cmbName, &QComboBox::editTextChanged, this, [this] { cmbName_Change(); });
    ui::on(cmbName, &ui::ComboBox::chosen, this, [this] { cmbName_Click(); });
    ui::commitNameOnEnterOrLeave(*this, cmbName, [this] { cmbName_LostFocus(); });
    ui::on(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
    ui::on(btnExit, &QPushButton::clicked, this, [this] { btnExit_Click(); });
    ui::FocusChecks::selectAllOnFocus({txtDueDays, txtDiscountDays, txtDiscountPercent});
    ui::FocusChecks::onLeave(txtDueDays, [this] { txtDueDays_LostFocus(); });
    ui::FocusChecks::onLeave(txtDiscountDays, [this] { txtDiscountDays_LostFocus(); });
    ui::FocusChecks::onLeave(txtDiscountPercent, [this] { txtDiscountPercent_LostFocus(); });
}

void frmTermsEntry::Form_Load()
{
    placeTopLeft();
    const ui::WaitCursor wait;
    setNumbers(u"0"_s, u"0"_s, u"0"_s);
    ui::guarded([&] { ui::refillNameBox(cmbName, records::termNames(shell::AppState.db())); });
    heldWork().blank(newTerms());
}

// All three are plain strings, so swapped arguments would compile: the order is due days, discount
// days, discount percent.
void frmTermsEntry::setNumbers(const QString& due, const QString& days, const QString& percent)
{
    txtDueDays->setText(due);
    txtDiscountDays->setText(days);
    txtDiscountPercent->setText(percent);
}

// Typing loads nothing: the name is looked up when the clerk commits to it,
// so every key stays as typed.
void frmTermsEntry::cmbName_Change()
{
    ui::guardApostrophes(cmbName, u"You cannot use apostrophe in term names"_s);
}

void frmTermsEntry::cmbName_Click() { LoadTerm(true); }
void frmTermsEntry::cmbName_LostFocus() { LoadTerm(false); }

void frmTermsEntry::LoadTerm(bool chosen)
{
    const QString typed = cmbName->currentText();
    if (typed.isEmpty())
        return;
    std::optional<StoredTerm> stored;
    // The lookup comes first because beforeAnotherName needs to know whether the name is stored. A
    // failed read or an answer of Stay returns before m_loaded or a box has changed, so the term
    // shown keeps the version it was loaded with.
    if (!ui::guarded([&] { stored = masterdata::loadTerm(shell::AppState.db(), typed); }))
        return;
    if (ui::beforeAnotherName(*this, cmbName, stored.has_value()) == ui::NameChange::Stay)
        return;
    if (!stored) {
        // Without this reset a save under the new name would be made over the version of the term
        // shown before.
        m_loaded.reset();
        cmbName->deselectKeepText();
        txtDescription->clear();
        setNumbers(u"0"_s, u"0"_s, u"0"_s);
        heldWork().blank(newTerms());
        return;
    }
    m_loaded = stored->loadedRow();
    const TermFields& f = stored->fields;
    ui::showStoredSpelling(cmbName, typed, f.Name, chosen);
    txtDescription->setPlainText(f.Description);
    setNumbers(f.DueDays, f.DiscountDays, f.Discount);
    heldWork().loaded(u"terms "_s + f.Name);
}

bool frmTermsEntry::numberBoxLeft(QLineEdit* box)
{
    // Text that is no number is replaced before the range test: in a days box "abc" becomes "0"
    // and passes, while "-5" stays as typed, is refused and gets the focus back.
    box->setText(numberOrZero(box->text()));
    const bool percent = box == txtDiscountPercent;
    if (percent ? validPercent(box->text()) : validDays(box->text()))
        return true;
    ui::Messages::ok(percent ? percentRefusal() : daysRefusal(), invalidEntryTitle());
    ui::FocusChecks::focusBack(box);
    return false;
}

void frmTermsEntry::txtDueDays_LostFocus() { numberBoxLeft(txtDueDays); }
void frmTermsEntry::txtDiscountDays_LostFocus() { numberBoxLeft(txtDiscountDays); }
void frmTermsEntry::txtDiscountPercent_LostFocus() { numberBoxLeft(txtDiscountPercent); }

void frmTermsEntry::showProblem(TermCheck problem, const TermFields& f)
{
    switch (problem) {
    case TermCheck::Ok:
        return;
    case TermCheck::Required:
        ui::Messages::ok(format::requiredText(missingTermFields(f)), format::requiredTitle());
        return;
    case TermCheck::DaysNotWhole:
        ui::Messages::ok(daysRefusal(), invalidEntryTitle());
        // DaysNotWhole stands for either days box, so the due days are tested again to tell which:
        // "-1" there takes the focus, even if both boxes are wrong, while "30" there leaves only
        // the discount days to blame.
        ui::FocusChecks::focusBack(validDays(txtDueDays->text()) ? txtDiscountDays : txtDueDays);
        return;
    case TermCheck::PercentOutOfRange:
        ui::Messages::ok(percentRefusal(), invalidEntryTitle());
        ui::FocusChecks::focusBack(txtDiscountPercent);
        return;
    case TermCheck::DiscountDaysRequired:
        ui::Messages::ok(u"Discount(Days) is required if Discount(%) is selected."_s, u"Required Fields"_s);
        return;
    case TermCheck::DiscountPercentRequired:
        ui::Messages::ok(u"Discount(%) is required if Discount(Days) is selected."_s, u"Required Fields"_s);
        return;
    }
}

void frmTermsEntry::btnSave_Click()
{
    // Enter saves without leaving the box it was pressed in: that box's
    // leave rule runs first, as a click on the button would run it.
    for (QLineEdit* box : {txtDueDays, txtDiscountDays, txtDiscountPercent})
        if (box->hasFocus())
            box->setText(numberOrZero(box->text()));
    // The name has to be settled before the boxes are read and m_loaded is used: a name committed
    // later would run LoadTerm, which refills the boxes and replaces the loaded version.
    if (!ui::nameSettled(*this, cmbName))
        return;
    if (!shell::requirePermission(QString::fromLatin1(perm::TermsEntry), shell::Refusal::Save))
        return;
    TermFields f;
    f.Name = cmbName->currentText();
    f.Description = txtDescription->toPlainText();
    f.DueDays = txtDueDays->text();
    f.DiscountDays = txtDiscountDays->text();
    f.Discount = txtDiscountPercent->text();
    // The focused box was only tidied above, not tested, so a number out of range in it is left
    // for this check to stop.
    if (const TermCheck problem = checkTerm(f); problem != TermCheck::Ok) {
        showProblem(problem, f);
        return;
    }
    // A failed save leaves the window open with its boxes and m_loaded untouched, so the clerk can
    // try again. After a good one heldWork() hears of the save before the window unloads.
    if (ui::guarded([&] { saveTerm(shell::AppState.db(), m_loaded, f); })) {
        heldWork().stored();
        unload();
    }
}

void frmTermsEntry::btnExit_Click() { unload(); }

} // namespace masterdata
