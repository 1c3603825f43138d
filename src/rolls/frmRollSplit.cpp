/*
 * Runs the window that cuts one scanned roll into itself and up to two new ones. A scan fills
 * m_roll and the boxes; after that, each change in a yards box reworks the figures that depend on
 * it. Saving reads the boxes afresh, checks the pieces, stores them, prints the labels and empties
 * the window, in that order. Scan and save share m_roll: while it is empty a save does nothing,
 * and a refused scan leaves it as it was.
 */
#include "rolls/frmRollSplit.h"

#include "ledger/Barcodes.h"
#include "platform/core/Clock.h"
#include "platform/format/Conversions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "rolls/PrinterMod.h"
#include "rolls/rules/RollSplit.h"
#include "shell/AppState.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace rolls {

namespace {

// A piece's yards as the quantities follow each other while they are typed:
// a number within a roll's yards of either sign (the roll's own piece goes
// below 0 while the new ones hold more), else 0. Each box refuses what its
// field does not take when it is left, the save what is left in it.
Money splitYards(const QLineEdit* box)
{
    const std::optional<Money> yards = format::toMoney(box->text());
    const Money largest = format::fields::QtyOnRoll.limit.largest;
    // Half-typed input must not stop the sums: -20 within the limit counts as -20, while text that
    // is no number counts as 0.
    return yards && *yards <= largest && *yards >= -largest ? *yards : Money();
}

} // namespace

frmRollSplit::frmRollSplit(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmRollSplit"_s);
    setWindowTitle(u"Roll Split"_s);

    txtSN = ui::textBox(this, u"txtSN"_s);
    txtItemName = ui::textBox(this, u"txtItemName"_s);
    txtPONumber = ui::textBox(this, u"txtPONumber"_s);
    txtLine = ui::textBox(this, u"txtLine"_s);
    txtBinLocationOrig = ui::textBox(this, u"txtBinLocationOrig"_s);
    txtQtyOrig = ui::textBox(this, u"txtQtyOrig"_s);
    txtQtyTotal = ui::textBox(this, u"txtQtyTotal"_s);
    txtLocationOrig = ui::textBox(this, u"txtLocationOrig"_s);
    // Filled from the scan or worked out, so the user cannot type in them.
    for (QLineEdit* shown : {txtItemName, txtPONumber, txtLine, txtBinLocationOrig, txtQtyOrig, txtQtyTotal, txtLocationOrig})
        shown->setEnabled(false);

    // The pointers come in by reference, so each call sets the form's own members for one piece.
    // The three pieces thus get the same boxes and the same yards limit.
    auto piece = [this](QGroupBox*& frame, const QString& frameName, const QString& caption, ui::NumberBox*& qty,
                        const QString& qtyName, QLineEdit*& bin, const QString& binName, QCheckBox*& small,
                        const QString& smallName) {
        frame = new QGroupBox(caption, this);
        frame->setObjectName(frameName);
        qty = ui::numberBox(frame, qtyName, format::fields::QtyOnRoll, true);
        bin = ui::textBox(frame, binName);
        small = ui::checkBox(frame, smallName, u"Small Label"_s);
        auto* grid = new QGridLayout(frame);
        grid->addWidget(ui::caption(u"Qty on Roll"_s, frame), 0, 0);
        grid->addWidget(qty, 0, 1);
        grid->addWidget(ui::caption(u"Bin Location"_s, frame), 1, 0);
        grid->addWidget(bin, 1, 1);
        grid->addWidget(small, 2, 1);
    };
    piece(fraExisting, u"fraExisting"_s, u"Existing Roll"_s, txtQtyOrig2, u"txtQtyOrig2"_s, txtBinLocationOrig2,
          u"txtBinLocationOrig2"_s, chkSmallOrig2, u"chkSmallOrig2"_s);
    piece(fraNew1, u"fraNew1"_s, u"New Roll 1"_s, txtQtyNew1, u"txtQtyNew1"_s, txtBinLocationNew1,
          u"txtBinLocationNew1"_s, chkSmallNew1, u"chkSmallNew1"_s);
    piece(fraNew2, u"fraNew2"_s, u"New Roll 2"_s, txtQtyNew2, u"txtQtyNew2"_s, txtBinLocationNew2,
          u"txtBinLocationNew2"_s, chkSmallNew2, u"chkSmallNew2"_s);

    btnSave = ui::button(this, u"btnSave"_s, u"Save"_s);
    btnExit = ui::button(this, u"btnExit"_s, u"Exit"_s);
    // Needs every widget made above, since it places them all and sets their order.
    buildLayout();
    // The scan box and the label ticks are not listed: only the yards and bins of the pieces count
    // as work held.
    heldWork()
        .hold({txtQtyOrig2, txtBinLocationOrig2, txtQtyNew1, txtBinLocationNew1, txtQtyNew2, txtBinLocationNew2})
        .saveWith(btnSave);

    ui::on(txtSN, &QLineEdit::returnPressed, this, &frmRollSplit::LoadScannedRoll);
    // These handlers cannot go round in circles: a new piece's change writes txtQtyOrig2, whose
    // own change writes only txtQtyTotal, and nothing is connected to that.
    ui::on(txtQtyNew1, &QLineEdit::textChanged, this, &frmRollSplit::txtQtyNew1_Change);
    ui::on(txtQtyNew2, &QLineEdit::textChanged, this, &frmRollSplit::txtQtyNew2_Change);
    ui::on(txtQtyOrig2, &QLineEdit::textChanged, this, &frmRollSplit::txtQtyOrig2_Change);
    ui::on(btnSave, &QPushButton::clicked, this, &frmRollSplit::btnSave_Click);
    ui::on(btnExit, &QPushButton::clicked, this, &frmRollSplit::btnExit_Click);
    setCancelButton(btnExit);
    ui::shortcut(btnSave, QKeySequence::Save);
    ui::shortcut(btnExit, QKeySequence::Close);
}

void frmRollSplit::buildLayout()
{
    auto* roll = new QGridLayout;
    roll->addWidget(ui::caption(u"Scan Roll"_s, this), 0, 0);
    roll->addWidget(txtSN, 0, 1, 1, 3);
    roll->addWidget(ui::caption(u"SKU"_s, this), 1, 0);
    roll->addWidget(txtItemName, 1, 1, 1, 3);
    roll->addWidget(ui::caption(u"PO #"_s, this), 2, 0);
    roll->addWidget(txtPONumber, 2, 1);
    roll->addWidget(ui::caption(u"Line #"_s, this), 2, 2);
    roll->addWidget(txtLine, 2, 3);
    roll->addWidget(ui::caption(u"Bin Location"_s, this), 3, 0);
    roll->addWidget(txtBinLocationOrig, 3, 1, 1, 3);
    roll->addWidget(ui::caption(u"Qty on Roll"_s, this), 4, 0);
    roll->addWidget(txtQtyOrig, 4, 1);
    // The running total stands beside the scanned yards, so a gain or loss shows at once.
    roll->addWidget(txtQtyTotal, 4, 2, 1, 2);
    roll->addWidget(ui::caption(u"Location"_s, this), 5, 0);
    roll->addWidget(txtLocationOrig, 5, 1, 1, 3);

    auto* pieces = new QHBoxLayout;
    for (QGroupBox* frame : {fraExisting, fraNew1, fraNew2})
        pieces->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);

    // Installed on the form itself; the layouts made above without a parent get theirs when they
    // are added here.
    auto* page = new QVBoxLayout(this);
    page->addLayout(roll);
    page->addLayout(pieces);
    page->addLayout(buttons);
    // A window of a fixed size.
    page->setSizeConstraint(QLayout::SetFixedSize);

    // Leaves out the disabled boxes, which cannot take the focus.
    const QList<QWidget*> order = {txtSN,       txtQtyOrig2,        txtBinLocationOrig2, chkSmallOrig2,
                                   txtQtyNew1,  txtBinLocationNew1, chkSmallNew1,        txtQtyNew2,
                                   txtBinLocationNew2, chkSmallNew2, btnSave,            btnExit};
    setFieldOrder(order);
}

void frmRollSplit::btnExit_Click()
{
    unload();
}

void frmRollSplit::LoadScannedRoll()
{
    const ScannedRoll scanned = scanRollToSplit(AppState.db(), txtSN->text());
    // Nothing has been written to the form yet, so a refused scan leaves an earlier roll and its
    // typed split intact. Only the scan box is emptied for the next try.
    if (scanned.check != RollScanCheck::Ok) {
        ui::Messages::ok(rollScanText(scanned.check), rollScanTitle(scanned.check));
        txtSN->clear();
        txtSN->setFocus();
        return;
    }
    m_roll = scanned.roll;
    const StoredRoll& r = *m_roll;
    // A roll stored without yards shows an empty box, which the sums count as 0.
    const QString yards = r.Yards ? r.Yards->toString() : QString();
    txtItemName->setText(r.ItemName);
    txtQtyOrig->setText(yards);
    txtPONumber->setText(rollNumberText(r.POID));
    txtLine->setText(rollNumberText(r.PORow));
    txtLocationOrig->setText(r.Location);
    txtBinLocationOrig->setText(r.WarehouseLocation);
    for (QLineEdit* bin : {txtBinLocationOrig2, txtBinLocationNew1, txtBinLocationNew2})
        bin->setText(r.WarehouseLocation);
    // Set directly because clearing the new boxes below signals nothing when they are already
    // empty. When they did hold yards, their clearing works this box out again from txtQtyOrig,
    // which therefore has to be filled before.
    txtQtyOrig2->setText(yards);
    txtQtyNew1->clear();
    txtQtyNew2->clear();
    txtSN->clear();
    heldWork().blank(u"the split of roll "_s + ledger::rollSerialText(r.ID));
    txtQtyNew1->setFocus();
}

// Yards given to a new roll come off the roll itself; the total stays.
void frmRollSplit::newPieceChanged()
{
    // Always starts from the scanned yards, not from what the box holds, so repeated edits do not
    // add up. With 100 scanned, 30 and 20 in the new boxes leave 50. A figure typed by hand for
    // the roll itself is overwritten here.
    const Money existing = splitYards(txtQtyOrig) - splitYards(txtQtyNew1) - splitYards(txtQtyNew2);
    txtQtyOrig2->setText(existing.toString());
    // Called outright because setText signals nothing when the text stays the same, and the total
    // would then keep its old value.
    txtQtyOrig2_Change();
}

// The roll's own yards typed after the new rolls' make a gain or loss.
void frmRollSplit::txtQtyOrig2_Change()
{
    // With 100 scanned and new pieces of 30 and 20, typing 45 over the 50 left gives a total of
    // 95, a loss of 5.
    const Money total = splitYards(txtQtyOrig2) + splitYards(txtQtyNew1) + splitYards(txtQtyNew2);
    txtQtyTotal->setText(total.toString());
}

void frmRollSplit::SaveRollSplit()
{
    if (!m_roll)
        return; // nothing scanned: nothing to store
    // Carries the roll as it was scanned along with the pieces, so the check and the store both
    // have it to go by.
    RollSplit split;
    split.scanned = *m_roll;
    // Every piece stays at the roll's location.
    const QString& at = m_roll->Location;
    // Each piece read by its field: text that is no number or a figure
    // beyond a roll's yards is refused, never stored as 0 yards. The roll's
    // own piece below 0 says the new ones hold more than the roll.
    if (!ui::guarded([&] {
            // A negative figure is passed on as it stands for checkRollSplit to judge: 100 scanned
            // and 120 in a new box give -20. Other text goes through valueOrZero.
            const std::optional<Money> own = format::toMoney(txtQtyOrig2->text());
            split.existing = {own && own->isNegative() ? *own : txtQtyOrig2->valueOrZero(),
                              txtBinLocationOrig2->text(), at};
            split.first = {txtQtyNew1->valueOrZero(), txtBinLocationNew1->text(), at};
            split.second = {txtQtyNew2->valueOrZero(), txtBinLocationNew2->text(), at};
        }))
        return;
    // Comes before the database is touched; on a refusal the boxes and m_roll stay, so the user
    // can correct the split and save again.
    if (const RollSplitCheck check = checkRollSplit(split); check != RollSplitCheck::Ok) {
        ui::Messages::ok(rollSplitText(check), rollSplitTitle(check));
        return;
    }
    SplitRolls saved;
    if (!ui::guarded([&] {
            saved = saveRollSplit(AppState.db(), split, {AppState.CurrentUserName, core::Clock::today()},
                                  core::Clock::now());
        }))
        return;
    // The store can refuse the roll too, with the same answers as a scan. The window stays filled
    // then, and no label is printed.
    if (saved.check != RollScanCheck::Ok) {
        ui::Messages::ok(rollScanText(saved.check), rollScanTitle(saved.check));
        return;
    }
    // The labels one after another, until one does not print (said once).
    auto label = [](qint64 id, const QCheckBox* small) {
        // Both print functions take the serial as text and return whether the label printed; the
        // tick only picks which one is called.
        return (small->isChecked() ? PrintRollLabelSmall : PrintRollLabel)(QString::number(id));
    };
    // The rolls are stored by now, so a label that fails undoes nothing and the status below is
    // still shown.
    bool printing = label(saved.existing, chkSmallOrig2);
    // A new roll that was not stored leaves `printing` as it is, so the second one's label still
    // follows the existing roll's.
    if (printing && saved.first)
        printing = label(*saved.first, chkSmallNew1);
    if (printing && saved.second)
        label(*saved.second, chkSmallNew2);
    // The roll itself always counts: with one new roll stored this is 1 + 1 + 0 = 2, and with none
    // the status says saved, not split.
    const int rolls = 1 + (saved.first ? 1 : 0) + (saved.second ? 1 : 0);
    const QString serial = ledger::rollSerialText(saved.existing);
    ui::Workspace::showStatus(rolls > 1 ? u"Roll %1 split into %2 rolls"_s.arg(serial).arg(rolls)
                                        : u"Roll %1 saved"_s.arg(serial));
    // Only after the labels, and it drops m_roll, so pressing Save again does not store the same
    // split twice.
    ClearSplitForm();
    txtSN->setFocus();
}

void frmRollSplit::ClearSplitForm()
{
    m_roll.reset();
    // Emptied, not worked out again.
    const QSignalBlocker orig(txtQtyOrig2), new1(txtQtyNew1), new2(txtQtyNew2);
    // The list type is spelled out because QLineEdit and NumberBox pointers are mixed, and none
    // could be deduced. The label ticks are not in it and carry over to the next roll.
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{
             txtSN, txtItemName, txtPONumber, txtLine, txtBinLocationOrig, txtQtyOrig, txtQtyTotal, txtLocationOrig,
             txtQtyOrig2, txtBinLocationOrig2, txtQtyNew1, txtBinLocationNew1, txtQtyNew2, txtBinLocationNew2})
        box->clear();
    heldWork().none();
}

} // namespace rolls
