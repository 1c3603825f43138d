/*
 * Lists the rolls stored at a location with a tick box each, and on saving takes the rolls left
 * without a tick out of stock. Ticks come from the user's clicks or from stored scans matched
 * against the list. m_listed names the location the rows belong to and is empty when no rolls were
 * loaded; the save and the count label both depend on it. m_ticksShown decides whether the label
 * also gives the ticked rolls and their yards. Rolls must be loaded before scans are matched, and
 * printing comes before the reset, which empties the grid.
 */
#include "rolls/frmInventoryAdjustmentNew.h"

#include "ledger/Barcodes.h"
#include "platform/core/Clock.h"
#include "platform/format/Dates.h"
#include "platform/format/NumberFormat.h"
#include "platform/grid/Grid.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Workspace.h"
#include "records/Lists.h"
#include "rolls/rules/RollCount.h"
#include "rolls/rules/RollRecord.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace rolls {

namespace {

// A twip is 1/1440 inch, so 12000 make 8 1/3 inches, or 800 pixels at 96 dots per inch.
constexpr int RollCountWidthTwips = 12000;

// The order must agree with rollcountcol and with the cells LoadLocationRolls puts in a row, as
// the columns are found by position.
const QStringList rollCountHeaders = {u"Scanned"_s,       u"SN"_s,           u"ALU"_s,   u"SKU"_s,  u"Yards"_s,
                                      u"PO-Row"_s,        u"Received Date"_s, u"Scanned Date"_s, u"SKUID"_s};

grid::Cell dateTimeCell(const QDate& day, const QTime& time)
{
    // A roll without this date gets an empty cell; otherwise the cell holds the real date and time
    // as its value and the formatted text for display.
    if (!day.isValid())
        return {};
    return grid::Cell(grid::Value(QDateTime(day, time)), format::shortDateTime(day, time));
}

// The day a roll was received: the time of day it was stored with is no
// part of it.
grid::Cell dayCell(const QDate& day)
{
    if (!day.isValid())
        return {};
    return grid::Cell(grid::Value(day), format::shortDate(day));
}

} // namespace

frmInventoryAdjustmentNew::frmInventoryAdjustmentNew(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmInventoryAdjustmentNew"_s);
    // Its sister, the count by item quantity, is "Inventory Adjustment": the
    // Window menu tells them apart.
    setWindowTitle(u"Inventory Adjustment by Roll"_s);

    dtDate = ui::datePicker(this, u"dtDate"_s);
    txtSKU = ui::textBox(this, u"txtSKU"_s);
    cmbLocation = ui::pickList(this, u"cmbLocation"_s);
    txtAdjDesc = ui::memoBox(this, u"txtAdjDesc"_s, CountDescriptionLength);
    chkPrint = ui::checkBox(this, u"chkPrint"_s, u"Print Adjustments"_s);
    btnLoad = ui::button(this, u"btnLoad"_s, u"Load Items"_s);
    btnLoadBCInventoryCount = ui::button(this, u"btnLoadBCInventoryCount"_s, u"Load Scans"_s);
    btnClipboard = ui::button(this, u"btnClipboard"_s, u"Clip Board"_s);
    btnSave = ui::button(this, u"btnSave"_s, u"Save"_s);
    btnExit = ui::button(this, u"btnExit"_s, u"Exit"_s);
    Frame2 = new QGroupBox(u"Items"_s, this);
    Frame2->setObjectName(u"Frame2"_s);
    txtSearch = ui::textBox(Frame2, u"txtSearch"_s);
    lblCount = ui::label(Frame2, u"lblCount"_s, u"Count:"_s);
    vsfgItems = new grid::Grid(Frame2);
    vsfgItems->setObjectName(u"vsfgItems"_s);
    vsfgItems->setEditable(true);
    buildLayout();

    vsfgItems->setBeforeEdit([this](int row, int col, bool& cancel) { vsfgItems_BeforeEdit(row, col, cancel); });
    ui::on(vsfgItems, &grid::Grid::afterEdit, this, &frmInventoryAdjustmentNew::vsfgItems_AfterEdit);
    ui::on(cmbLocation, &ui::ComboBox::chosen, this, &frmInventoryAdjustmentNew::cmbLocation_Click);
    ui::on(txtSearch, &QLineEdit::textChanged, this, &frmInventoryAdjustmentNew::txtSearch_Change);
    ui::on(btnLoad, &QPushButton::clicked, this, &frmInventoryAdjustmentNew::btnLoad_Click);
    ui::on(btnLoadBCInventoryCount, &QPushButton::clicked, this,
           &frmInventoryAdjustmentNew::btnLoadBCInventoryCount_Click);
    ui::on(btnClipboard, &QPushButton::clicked, this, &frmInventoryAdjustmentNew::btnClipboard_Click);
    ui::on(btnSave, &QPushButton::clicked, this, &frmInventoryAdjustmentNew::btnSave_Click);
    // The date, the description and the grid with its ticks are the work held here; the SKU
    // filter, the location and the search text are not.
    heldWork().hold({dtDate, txtAdjDesc, vsfgItems}).saveWith(btnSave);
    ui::on(btnExit, &QPushButton::clicked, this, &frmInventoryAdjustmentNew::btnExit_Click);
    setCancelButton(btnExit);
    ui::shortcut(btnSave, QKeySequence::Save);
    ui::shortcut(btnExit, QKeySequence::Close);
}

void frmInventoryAdjustmentNew::buildLayout()
{
    auto* top = new QGridLayout;
    top->addWidget(ui::caption(u"Date"_s, this), 0, 0);
    top->addWidget(dtDate, 0, 1);
    top->addWidget(ui::caption(u"Filter By SKU"_s, this), 0, 2);
    top->addWidget(txtSKU, 0, 3);
    top->addWidget(ui::caption(u"Location"_s, this), 0, 4);
    top->addWidget(cmbLocation, 0, 5);
    top->addWidget(ui::caption(u"Description"_s, this), 1, 0, Qt::AlignTop | Qt::AlignRight);
    top->addWidget(txtAdjDesc, 1, 1, 1, 3);
    txtAdjDesc->setMaximumHeight(txtAdjDesc->fontMetrics().lineSpacing() * 4);
    auto* loads = new QVBoxLayout;
    loads->addWidget(chkPrint);
    loads->addWidget(btnLoad);
    loads->addStretch(1);
    top->addLayout(loads, 1, 4, 1, 2);
    top->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnLoadBCInventoryCount);
    buttons->addStretch(1);
    for (QPushButton* b : {btnClipboard, btnSave, btnExit})
        buttons->addWidget(b);

    auto* search = new QHBoxLayout;
    search->addWidget(ui::caption(u"Quick Search"_s, Frame2));
    search->addWidget(txtSearch, 1);
    search->addWidget(lblCount, 2);
    auto* items = new QVBoxLayout(Frame2);
    items->addLayout(search);
    items->addWidget(vsfgItems, 1);

    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addLayout(buttons);
    page->addWidget(Frame2, 1);
}

void frmInventoryAdjustmentNew::Form_Load()
{
    // The list of a location's rolls is the window's work: tall as a
    // navigator, and wide enough for its columns once listed.
    placeNavigator(RollCountWidthTwips);
    dtDate->setValue(core::Clock::today());
    ui::fill(cmbLocation, records::locationNames(AppState.db()));
    // Scans are matched against the rolls listed, so the button waits for the first Load Items.
    btnLoadBCInventoryCount->setEnabled(false);
    emptyList();
    heldWork().blank(u"the new roll count"_s);
}

void frmInventoryAdjustmentNew::btnExit_Click()
{
    unload();
}

// Forgets the location and the tick display together with the rows, so that neither outlives the
// list it describes. The count label is left to the caller, which calls showCount when the label
// may be showing an older list.
void frmInventoryAdjustmentNew::emptyList()
{
    m_listed.clear();
    m_ticksShown = false;
    vsfgItems->setRows(0);
    vsfgItems->setCols(rollcountcol::Count);
    vsfgItems->setFixedRows(1);
    vsfgItems->addRow(rollCountHeaders);
}

// Another location: the rolls listed are no longer the ones it would count.
void frmInventoryAdjustmentNew::cmbLocation_Click()
{
    // Choosing the listed location again keeps the rolls and their ticks. A different one empties
    // the list at once, so a save cannot charge the old rolls to the new choice; the new rolls
    // come with Load Items.
    if (!m_listed.isEmpty() && ui::chosenText(cmbLocation) != m_listed) {
        emptyList();
        showCount();
    }
}

void frmInventoryAdjustmentNew::btnLoad_Click()
{
    if (ui::chosenText(cmbLocation).isEmpty()) {
        ui::Messages::ok(u"You must select a location."_s, u"No Location Selected"_s);
        return;
    }
    LoadLocationRolls();
    btnLoadBCInventoryCount->setEnabled(true);
}

void frmInventoryAdjustmentNew::LoadLocationRolls()
{
    const ui::WaitCursor wait;
    const QString location = ui::chosenText(cmbLocation);
    // Stays empty without a location, which is how the reset after a save arrives here: the grid
    // is then left with its header alone.
    QList<CountRollLine> rolls;
    if (!location.isEmpty())
        rolls = loadLocationRolls(AppState.db(), location, txtSKU->text());
    QList<grid::Cells> rows;
    rows.reserve(rolls.size());
    // The serial cell keeps the plain number as its value and shows the serial text, 1234 as
    // SN00001234. The scan matching and the save read the number back, so the value must stay an
    // integer.
    for (const CountRollLine& r : rolls)
        rows.append({grid::Cell(u"False"_s), grid::Cell(grid::Value(r.ID), ledger::rollSerialText(r.ID)),
                     grid::Cell(r.ALU), grid::Cell(r.ItemName), grid::Cell(r.Yards),
                     grid::Cell(poRowText(r.POID, r.PORow)), dayCell(r.ReceivedDate),
                     dateTimeCell(r.WarehouseScannedDate, r.WarehouseScannedTime), grid::Cell(r.ItemID)});
    vsfgItems->setRedraw(false);
    emptyList();
    vsfgItems->addRows(rows);
    // Set after emptyList, which clears it; the other way round the rolls would be listed with no
    // location, and the save would drop them all.
    m_listed = location;
    vsfgItems->setColCheckBox(rollcountcol::Scanned, true);
    vsfgItems->setColsAlignment(0, rollcountcol::Count - 1, Qt::AlignCenter);
    vsfgItems->autoSizeCols();
    vsfgItems->setRedraw(true);
    showCount();
    // The rolls listed are what the count starts from; the ticks are its work.
    heldWork().blank(location.isEmpty() ? u"the new roll count"_s : u"the roll count of "_s + location);
}

// "Count: <rolls listed>", and once scans were loaded or a roll ticked by
// hand, the rolls ticked and their yards, as the ticks stand.
void frmInventoryAdjustmentNew::showCount()
{
    if (m_listed.isEmpty()) {
        lblCount->setText(u"Count:"_s);
        return;
    }
    // The header is a row too: 41 rows with 1 fixed are 40 rolls.
    QString text = u"Count: %1"_s.arg(vsfgItems->rows() - vsfgItems->fixedRows());
    if (m_ticksShown) {
        int ticked = 0;
        Money yards;
        // Counted afresh from the grid each time, so that removing a tick lowers both figures:
        // rolls of 50 and 30 yards ticked give 2 and 80, and with the second unticked 1 and 50.
        for (int row = vsfgItems->fixedRows(); row < vsfgItems->rows(); ++row)
            if (vsfgItems->isChecked(row, rollcountcol::Scanned)) {
                ++ticked;
                yards += vsfgItems->value(row, rollcountcol::Yards).number().value_or(Money());
            }
        text += u"   Scanned: %1   Yards: %2"_s.arg(ticked).arg(format::quantity(yards));
    }
    lblCount->setText(text);
}

void frmInventoryAdjustmentNew::vsfgItems_AfterEdit(int, int col)
{
    if (col != rollcountcol::Scanned)
        return;
    m_ticksShown = true;
    showCount();
}

void frmInventoryAdjustmentNew::btnLoadBCInventoryCount_Click()
{
    QList<qint64> scans;
    QList<ListedRoll> listed;
    {
        const ui::WaitCursor wait;
        scans = loadCountScans(AppState.db());
        // Each row goes in, one without a serial number as 0, because the matching answers with
        // positions in this list: position 0 is the first row below the header, and a skipped row
        // would shift the ticks after it. The block ends the wait cursor before a message can
        // open.
        for (int row = vsfgItems->fixedRows(); row < vsfgItems->rows(); ++row)
            listed.append({vsfgItems->value(row, rollcountcol::SN).integer().value_or(0),
                           vsfgItems->value(row, rollcountcol::Yards).number().value_or(Money())});
    }
    const ScanMatch match = matchScans(listed, scans);
    // Ticks are only added, so rolls ticked by hand stay ticked, and loading the scans again
    // brings in those made since.
    for (int index : match.rows)
        vsfgItems->setChecked(vsfgItems->fixedRows() + index, rollcountcol::Scanned, true);
    // Brings the last of the matched rows to the top of the view.
    if (!match.rows.isEmpty())
        vsfgItems->setTopRow(vsfgItems->fixedRows() + match.rows.last());
    // Set even when no scan matched, so that the label then says 0 scanned.
    m_ticksShown = true;
    showCount();
    if (!match.notFound.isEmpty()) {
        // Separated by a blank, so that a long list wraps in its box.
        QStringList serials;
        for (qint64 sn : match.notFound)
            serials << ledger::rollSerialText(sn);
        ui::Messages::ok(u"The following Serial Numbers are not in the list: "_s + serials.join(u", "_s),
                         u"Serial Numbers Not Found"_s);
    }
}

void frmInventoryAdjustmentNew::btnClipboard_Click()
{
    // When the grid has no text to give, the clipboard keeps what it held.
    if (const std::optional<QString> text = vsfgItems->clipText())
        ui::Clipboard::setText(*text);
}

void frmInventoryAdjustmentNew::txtSearch_Change()
{
    vsfgItems->scrollToPrefix(txtSearch->text(), rollcountcol::SKU);
}

void frmInventoryAdjustmentNew::vsfgItems_BeforeEdit(int, int col, bool& cancel)
{
    // Just the tick can be changed; the serial numbers and yards that the save and the label read
    // stay as loaded.
    cancel = col != rollcountcol::Scanned;
}

void frmInventoryAdjustmentNew::btnSave_Click()
{
    if (!shell::requirePermission(QString::fromLatin1(perm::InventoryAdjustment), shell::Refusal::Save))
        return;
    const QString description = txtAdjDesc->toPlainText();
    if (const CountCheck check = checkRollCount(description); check != CountCheck::Ok) {
        ui::Messages::ok(countCheckText(check), countCheckTitle(check));
        return;
    }
    // The save works from what is missing: the listed rolls without a tick. Rolls that the SKU
    // filter kept off the list are not among them and are left alone.
    QList<qint64> unfound;
    for (int row = vsfgItems->fixedRows(); row < vsfgItems->rows(); ++row)
        if (!vsfgItems->isChecked(row, rollcountcol::Scanned))
            if (const std::optional<qint64> sn = vsfgItems->value(row, rollcountcol::SN).integer())
                unfound.append(*sn);
    if (m_listed.isEmpty())
        unfound.clear();
    // A filter, or a save before the scans were loaded, would otherwise
    // take a shelf of rolls out of stock unseen. The question counts only
    // the rolls that will leave: one scanned for a shipment stays (and is
    // named after the save).
    QSet<qint64> leaving;
    // Asked of the database just before the question, and only when a roll is unticked; if the
    // query fails, the save ends here with the ticks still in place.
    if (!unfound.isEmpty() && !ui::guarded([&] { leaving = rollsScannedForShipment(AppState.db()); }))
        return;
    // `leaving` holds the rolls scanned for a shipment, and these are not counted: with 5 rolls
    // unticked and 2 of them in `leaving`, the question speaks of 3. When all are in it there is
    // no question, and the save goes on.
    const auto removing = std::count_if(unfound.cbegin(), unfound.cend(), [&](qint64 sn) { return !leaving.contains(sn); });
    if (removing > 0
        && !ui::Messages::yesNo(u"%1 not scanned and will be removed from stock. Continue?"_s.arg(
               removing == 1 ? u"1 roll was"_s : u"%1 rolls were"_s.arg(removing)),
               u"Rolls Not Scanned"_s))
        return; // nothing stored; the window keeps the count
    const ui::WaitCursor wait;
    SavedRollCount saved;
    // The whole list is passed, including rolls scanned for a shipment; the result tells which
    // those were. With each roll ticked there is nothing to remove, so the save is not called,
    // while the print, the reset and the status still follow.
    if (!unfound.isEmpty()
        && !ui::guarded([&] {
               saved = saveRollCount(AppState.db(), m_listed, description, dtDate->value(), unfound,
                                     {AppState.CurrentUserName, core::Clock::today()}, core::Clock::now());
           }))
        return; // nothing stored; the window keeps the count
    if (!saved.scannedForShipment.isEmpty())
        ui::Messages::ok(scannedForShipmentText(saved.scannedForShipment), scannedForShipmentTitle());
    // Unlike the count by quantity, no rows are hidden: the paper shows the full list with its
    // ticks.
    if (chkPrint->isChecked()) {
        grid::GridPrint options;
        options.documentName = format::shortDate(core::Clock::today()) + u"  - "_s + description;
        options.orientation = QPageLayout::Landscape;
        vsfgItems->print(options);
    }
    ResetRollCountForm();
    ui::Workspace::showStatus(u"Count saved: %1 removed"_s.arg(format::counted(saved.removed, u"roll", u"rolls")));
}

void frmInventoryAdjustmentNew::ResetRollCountForm()
{
    dtDate->setValue(core::Clock::today());
    // The location goes first because LoadLocationRolls reads it; with none chosen it empties the
    // grid, the count and m_listed. The SKU filter stays as typed and applies to the next load.
    cmbLocation->chooseIndex(-1);
    txtAdjDesc->clear();
    LoadLocationRolls();
}

} // namespace rolls
