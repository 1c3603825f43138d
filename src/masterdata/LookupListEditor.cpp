/*
 * Runs the editor windows of all the lookup lists with one form class. A row of lookupWindows
 * decides how a window looks, and the LookupList behind m_list decides its rules: permission,
 * length limit, messages and kind of delete. Save and Delete check first, then write through the
 * lookup functions, refill the list and empty the box. Beside this, m_typed remembers what was
 * typed, so that a pick from the list cannot silently replace an unsaved name.
 */
#include "masterdata/LookupListEditor.h"

#include "masterdata/HandOffs.h"

#include "platform/db/Dialect.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "records/NamedRows.h"
#include "shell/AppState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

// How each list's window looks.
struct LookupWindow {
    LookupKind kind;
    const char* objectName;
    const char* caption;
    const char* boxName;
    const char* label;
    const char* buttons; // left to right: D(elete), S(ave), E(xit)
    bool saveIsDefault;  // Enter presses Save
    const char* newName; // what a name typed and not yet saved is
};

// Each kind that a window class passes to the constructor needs a row here. Its buttons text must
// contain E, because the constructor uses btnExit without testing it.
constexpr LookupWindow lookupWindows[] = {
    {LookupKind::Category, "frmCategoryEntry", "Category Entry", "cmbCategory", "Category Name", "DSE", false,
     "the new category"},
    {LookupKind::CustomerType, "frmCustomerTypeEntry", "Customer Type Entry", "cmbCategory", "Name", "DSE", false,
     "the new customer type"},
    {LookupKind::OrderType, "frmOrderTypeEntry", "Order Type Entry", "cmbCategory", "Order Type Name", "DSE", false,
     "the new order type"},
    {LookupKind::PaymentMethod, "frmPaymentMethodEntry", "Payment Method  Entry", "cmbName", "Payment Name:", "SDE",
     true, "the new payment method"},
    {LookupKind::ProductCategoryForContainer, "frmProductCategoryForContainerEntry",
     "Product Category for Container  Entry", "cmbName", "Product Category", "SDE", true, "the new product category"},
    {LookupKind::State, "frmStateEntry", "State Entry", "cmbState", "State Name", "SE", true, "the new state"},
    {LookupKind::Zone, "frmZoneEntry", "Shipping Zone  Entry", "cmbName", "Zone Name", "SE", true, "the new zone"},
    {LookupKind::Territory, "frmTerritoryEntry", "Territory  Entry", "cmbName", "Territory Name", "SE", true,
     "the new territory"},
};

const LookupWindow& lookupWindow(LookupKind kind)
{
    for (const LookupWindow& w : lookupWindows)
        if (w.kind == kind)
            return w;
    // Reaching this is undefined behaviour, not a reported error, so a new kind must get its table
    // row first.
    Q_UNREACHABLE();
}

} // namespace

// m_list is a reference, so the object lookupList returns must outlive the window.
LookupListEditor::LookupListEditor(LookupKind kind, QWidget* parent) : ui::Form(parent), m_list(lookupList(kind))
{
    const LookupWindow& w = lookupWindow(kind);
    setObjectName(QString::fromLatin1(w.objectName));
    setWindowTitle(QString::fromLatin1(w.caption));

    box = ui::nameBox(this, QString::fromLatin1(w.boxName));
    box->setMinimumWidth(220);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QString::fromLatin1(w.label), this));
    top->addWidget(box, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The letters are read left to right: "SDE" gives Save, Delete, Exit, while "SE" leaves
    // btnDelete at nullptr.
    for (const char* b = w.buttons; *b; ++b) {
        switch (*b) {
        case 'D':
            btnDelete = ui::button(this, u"btnDelete"_s, u"Delete"_s);
            buttons->addWidget(btnDelete);
            ui::on(btnDelete, &QPushButton::clicked, this, [this] { btnDelete_Click(); });
            break;
        case 'S':
            btnSave = ui::button(this, u"btnSave"_s, u"Save"_s);
            btnSave->setDefault(w.saveIsDefault);
            buttons->addWidget(btnSave);
            ui::on(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
            break;
        // Any letter other than D and S ends up here, so a new button needs its own case above.
        default:
            btnExit = ui::button(this, u"btnExit"_s, u"Exit"_s);
            buttons->addWidget(btnExit);
            ui::on(btnExit, &QPushButton::clicked, this, [this] { btnExit_Click(); });
            break;
        }
    }
    setCancelButton(btnExit);
    if (btnSave)
        ui::shortcut(btnSave, QKeySequence::Save);
    ui::shortcut(btnExit, QKeySequence::Close);
    // A name of the list chosen is nothing to keep; one typed that the list
    // lacks is what Save would add.
    heldWork().hold([this] { return newNameTyped(box->currentText()); }).saveWith(btnSave);
    // Qt emits textEdited only for the user's own typing, not for setText, so text set by the
    // program leaves m_typed alone.
    ui::on(box->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) { m_typed = text; });
    ui::on(box, &ui::ComboBox::chosen, this, [this] { box_Click(); });
    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addLayout(buttons);

    // Lists without a length limit get no check on leaving the box.
    if (m_list.maxLength > 0)
        ui::FocusChecks::onLeave(box, [this] { box_LostFocus(); });
}

void LookupListEditor::Form_Load()
{
    placeTopLeft();
    const ui::WaitCursor wait;
    ui::guarded([&] { FillNameList(); });
    heldWork().blank(QString::fromLatin1(lookupWindow(m_list.kind).newName));
}

void LookupListEditor::FillNameList()
{
    ui::refillNameBox(box, lookupNames(shell::AppState.db(), m_list));
}

void LookupListEditor::emptyBox()
{
    // Dropping the chosen entry is not enough, since the box may hold typed text that belongs to
    // no entry; the next line clears that.
    box->chooseIndex(-1);
    box->setEditText(QString());
}

// Returns true once the message has been shown and the focus sent back to the box; a caller then
// only has to stop.
bool LookupListEditor::refusedAsTooLong()
{
    if (!tooLongForList(m_list, box->currentText()))
        return false;
    ui::Messages::ok(m_list.tooLong, m_list.tooLongTitle);
    ui::FocusChecks::focusBack(box);
    return true;
}

void LookupListEditor::box_LostFocus() { refusedAsTooLong(); }

QString LookupListEditor::newNameTyped(const QString& text) const
{
    const QString typed = text.trimmed();
    // MatchFixedString ignores letter case: with "Cash" in the list, typing " cash " counts as
    // listed and returns an empty string, while "Cheque" comes back as the new name.
    return box->findText(typed, Qt::MatchFixedString) >= 0 ? QString() : typed;
}

// A pick replaces the box's text, and with it a new name typed and not
// saved: it is asked about as closing asks about it, the typed name shown
// again while the question is open. Cancel keeps it in the box; Save adds
// it (the save empties the box) and Discard lets it go, and the name
// picked shows.
void LookupListEditor::box_Click()
{
    // Emptied at once, so that a typed name is asked about for one pick only; the Cancel branch
    // below puts it back.
    const QString typed = std::exchange(m_typed, QString());
    const QString picked = box->currentText();
    // Nothing is at stake when the typed text was empty, is already listed, or is the name just
    // picked.
    if (newNameTyped(typed).isEmpty() || db::sameName(typed, picked))
        return;
    box->deselectKeepText();
    // Set with signals blocked, so that showing the typed name again is not handled as another
    // choice.
    ui::setQuietly(box, typed);
    const Keep keep = askToKeepWork();
    // The window may have been closed while the question was open; its controls are then left
    // alone.
    if (isUnloaded())
        return;
    if (keep == Keep::Kept) {
        m_typed = typed;
        return;
    }
    // A save during the question refills the list, so the pick is found again by its text and not
    // by position. If it is no longer listed, the box is emptied. Signals stay blocked so that
    // this choice does not run box_Click again.
    const QSignalBlocker quiet(box);
    if (!box->choose(picked))
        emptyBox();
}

void LookupListEditor::btnSave_Click()
{
    // Permission comes first, then the blank name, then the length; the first refusal ends the
    // save with nothing written.
    if (!shell::requirePermission(m_list.permission, shell::Refusal::Save))
        return;
    if (records::storedName(box->currentText()).isEmpty()) {
        ui::Messages::ok(m_list.missingName, u"Required Fields"_s);
        return;
    }
    // Enter presses Save without leaving the box, so its leave check runs again here.
    if (refusedAsTooLong())
        return;
    // One guarded block holds all three steps: if adding fails, the box is not emptied and the
    // typed name is still there to correct or try again.
    ui::guarded([&] {
        addLookupName(shell::AppState.db(), m_list, box->currentText());
        FillNameList();
        emptyBox();
    });
    listChanged();
}

void LookupListEditor::btnDelete_Click()
{
    if (m_list.deletion == LookupDelete::None)
        return;
    // Copied before the confirmation, so the delete and the messages after it use the same text.
    const QString name = box->currentText();
    const bool empty = records::storedName(name).isEmpty();
    // The two kinds of delete differ in order. A guarded one ignores a blank name silently, before
    // the permission check; the other checks the permission first and then reports the missing
    // name.
    if (m_list.deletion == LookupDelete::Guarded) {
        if (empty)
            return;
        if (!shell::requirePermission(m_list.permission, m_list.deleteRefusal))
            return;
    } else {
        if (!shell::requirePermission(m_list.permission, m_list.deleteRefusal))
            return;
        if (empty) {
            ui::Messages::ok(m_list.missingName, u"Required Fields"_s);
            return;
        }
    }
    if (!ui::Messages::yesNo(m_list.confirmation, u"Delete Confirmation"_s))
        return;
    LookupDeleteResult result;
    // After an error the result was never filled in, so the method stops before reading it.
    if (!ui::guarded([&] { result = deleteLookupName(shell::AppState.db(), m_list, name); }))
        return;
    if (result.required) {
        ui::Messages::ok(u"%1 is needed by the program and cannot be deleted."_s.arg(records::storedName(name)), u"Cannot Delete"_s);
        return;
    }
    // Not deleted and not required means the name is still in use; result.users supplies the
    // details for the message.
    if (!result.deleted) {
        ui::Messages::ok(inUseText(m_list, result.users), u"Cannot Delete"_s);
        return;
    }
    // Guarded apart from the delete, which is already done by now: if refilling fails, listChanged
    // below still runs.
    ui::guarded([&] {
        FillNameList();
        emptyBox();
    });
    listChanged();
}

// The windows that offer this list open already take it as it is now.
void LookupListEditor::listChanged()
{
    // Only payment methods have a receiver to tell; for the other lists this does nothing.
    if (m_list.kind == LookupKind::PaymentMethod)
        ui::guarded([] { paymentMethodsToReceipts.call(&PaymentMethodsHandBack::paymentMethodsChanged); });
}

void LookupListEditor::btnExit_Click() { unload(); }

// The base constructor runs first and creates box, so cmbCategory can copy the pointer here. Both
// names refer to one widget, and the classes below do the same with their own member names.
frmCategoryEntry::frmCategoryEntry(QWidget* parent)
    : LookupListEditor(LookupKind::Category, parent), cmbCategory(box) {}
frmCustomerTypeEntry::frmCustomerTypeEntry(QWidget* parent)
    : LookupListEditor(LookupKind::CustomerType, parent), cmbCategory(box) {}
frmOrderTypeEntry::frmOrderTypeEntry(QWidget* parent)
    : LookupListEditor(LookupKind::OrderType, parent), cmbCategory(box) {}
frmPaymentMethodEntry::frmPaymentMethodEntry(QWidget* parent)
    : LookupListEditor(LookupKind::PaymentMethod, parent), cmbName(box) {}
frmProductCategoryForContainerEntry::frmProductCategoryForContainerEntry(QWidget* parent)
    : LookupListEditor(LookupKind::ProductCategoryForContainer, parent), cmbName(box) {}
frmStateEntry::frmStateEntry(QWidget* parent) : LookupListEditor(LookupKind::State, parent), cmbState(box) {}
frmZoneEntry::frmZoneEntry(QWidget* parent) : LookupListEditor(LookupKind::Zone, parent), cmbName(box) {}
frmTerritoryEntry::frmTerritoryEntry(QWidget* parent)
    : LookupListEditor(LookupKind::Territory, parent), cmbName(box) {}

} // namespace masterdata
