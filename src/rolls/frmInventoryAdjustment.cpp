/*
 * Lists a location's items in a grid, lets a difference be typed per item, and saves the lines
 * whose difference is not zero as one count. Choosing a location reloads the grid and sets
 * m_listed; the save reads the location from there, so the adjustments go to the location whose
 * items are on screen. An edit works out the line's new on hand and then the three totals. After a
 * save the window prints if asked, and then resets itself, in that order, because the print needs
 * the grid and the totals that the reset clears.
 */
#include "rolls/frmInventoryAdjustment.h"

#include "platform/core/Clock.h"
#include "platform/format/Dates.h"
#include "platform/format/NumberFormat.h"
#include "platform/grid/Grid.h"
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
#include "rolls/rules/QuantityCount.h"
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

using namespace Qt::StringLiterals;
using shell::AppState;

namespace rolls {

namespace {

// The order must follow countcol, and so must the cells that LoadLocationItems puts in a row:
// "Adjustment" stands at index 2, which is countcol::Adjustment. A column added to one of the
// three has to be added to the others.
const QStringList countHeaders = {u"Item"_s, u"Qty On Hand"_s, u"Adjustment"_s, u"New Qty On Hand"_s,
                                  u"ID"_s,   u"Description"_s, u"Category"_s,   u"Vendor"_s};

// An empty cell or a text that is no number counts as 0, so the totals and the save can add and
// test cells without a check of their own.
Money cellNumber(const grid::Grid* g, int row, int col)
{
    return g->value(row, col).number().value_or(Money());
}

} // namespace

frmInventoryAdjustment::frmInventoryAdjustment(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmInventoryAdjustment"_s);
    setWindowTitle(u"Inventory Adjustment"_s);

    dtDate = ui::datePicker(this, u"dtDate"_s);
    cmbLocation = ui::pickList(this, u"cmbLocation"_s);
    txtAdjDesc = ui::memoBox(this, u"txtAdjDesc"_s, CountDescriptionLength);
    chkPrint = ui::checkBox(this, u"chkPrint"_s, u"Print Adjustments"_s);
    btnSave = ui::button(this, u"btnSave"_s, u"Save"_s);
    btnExit = ui::button(this, u"btnExit"_s, u"Exit"_s);
    Frame2 = new QGroupBox(u"Items"_s, this);
    Frame2->setObjectName(u"Frame2"_s);
    txtSearch = ui::textBox(Frame2, u"txtSearch"_s);
    txtOriginalTotalYards = ui::textBox(Frame2, u"txtOriginalTotalYards"_s);
    txtTotalYards = ui::textBox(Frame2, u"txtTotalYards"_s);
    txtNewTotalYards = ui::textBox(Frame2, u"txtNewTotalYards"_s);
    // The totals are worked out by showTotals from the grid and are not for typing.
    for (QLineEdit* total : {txtOriginalTotalYards, txtTotalYards, txtNewTotalYards})
        total->setEnabled(false);
    vsfgItems = new grid::Grid(Frame2);
    vsfgItems->setObjectName(u"vsfgItems"_s);
    vsfgItems->setEditable(true);
    buildLayout();

    vsfgItems->setBeforeEdit([this](int row, int col, bool& cancel) { vsfgItems_BeforeEdit(row, col, cancel); });
    ui::on(vsfgItems, &grid::Grid::afterEdit, this, &frmInventoryAdjustment::vsfgItems_AfterEdit);
    ui::on(cmbLocation, &ui::ComboBox::chosen, this, &frmInventoryAdjustment::cmbLocation_Click);
    ui::on(txtSearch, &QLineEdit::textChanged, this, &frmInventoryAdjustment::txtSearch_Change);
    ui::on(btnSave, &QPushButton::clicked, this, &frmInventoryAdjustment::btnSave_Click);
    ui::on(btnExit, &QPushButton::clicked, this, &frmInventoryAdjustment::btnExit_Click);
    setCancelButton(btnExit);
    ui::shortcut(btnSave, QKeySequence::Save);
    ui::shortcut(btnExit, QKeySequence::Close);
    // The date, the description and the grid are the work this window holds, with Save as the
    // button that stores it. The location, the search text and the print tick are not part of it.
    heldWork().hold({dtDate, txtAdjDesc, vsfgItems}).saveWith(btnSave);
}

// The constructor calls this after it has created the widgets and before it connects them; the
// pointers used here must already be set.
void frmInventoryAdjustment::buildLayout()
{
    auto* top = new QGridLayout;
    top->addWidget(ui::caption(u"Date"_s, this), 0, 0);
    top->addWidget(dtDate, 0, 1);
    top->addWidget(ui::caption(u"Location"_s, this), 0, 2);
    top->addWidget(cmbLocation, 0, 3);
    top->addWidget(chkPrint, 0, 4);
    top->addWidget(ui::caption(u"Description"_s, this), 1, 0, Qt::AlignTop | Qt::AlignRight);
    top->addWidget(txtAdjDesc, 1, 1, 1, 4);
    txtAdjDesc->setMaximumHeight(txtAdjDesc->fontMetrics().lineSpacing() * 4);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    buttons->addStretch(1);
    top->addLayout(buttons, 0, 5, 2, 1);
    top->setColumnStretch(3, 1);

    auto* totals = new QHBoxLayout;
    totals->addWidget(ui::caption(u"Search"_s, Frame2));
    totals->addWidget(txtSearch, 1);
    totals->addWidget(ui::caption(u"Total Qty/Adj/New"_s, Frame2));
    for (QLineEdit* total : {txtOriginalTotalYards, txtTotalYards, txtNewTotalYards})
        totals->addWidget(total);
    auto* items = new QVBoxLayout(Frame2);
    items->addLayout(totals);
    items->addWidget(vsfgItems, 1);

    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(Frame2, 1);
}

void frmInventoryAdjustment::Form_Load()
{
    placeTopLeft();
    keepColumnsWhole();
    dtDate->setValue(core::Clock::today());
    // With no location chosen yet this builds the header row alone, so the grid has its columns
    // before the first choice.
    LoadLocationItems();
    ui::fill(cmbLocation, records::activeLocationNames(AppState.db()));
}

void frmInventoryAdjustment::btnExit_Click()
{
    unload();
}

void frmInventoryAdjustment::LoadLocationItems()
{
    const ui::WaitCursor wait;
    // Taken once, before the query, so that the rows, the name of the held work and a later save
    // all speak of the same location. An empty choice skips the query and leaves the list without
    // items.
    m_listed = ui::chosenText(cmbLocation);
    QList<grid::Cells> rows;
    if (!m_listed.isEmpty()) {
        for (const CountItemLine& item : loadLocationItems(AppState.db(), m_listed))
            rows.append({grid::Cell(item.Name), grid::Cell(shownOnHand(item.Quantity)), grid::Cell(u"0"_s),
                         grid::Cell(u"0"_s), grid::Cell(item.ID), grid::Cell(item.Description),
                         grid::Cell(item.Category), grid::Cell(item.Vendor)});
    }
    vsfgItems->setRedraw(false);
    vsfgItems->setRows(0);
    vsfgItems->setCols(countcol::Count);
    vsfgItems->setFixedRows(1);
    vsfgItems->addRow(countHeaders);
    vsfgItems->setColKind(countcol::Adjustment, grid::Value::Kind::Money);
    vsfgItems->setColField(countcol::Adjustment, format::fields::Adjustment);
    vsfgItems->addRows(rows);
    vsfgItems->setColHidden(countcol::ID, true);
    vsfgItems->setColsAlignment(0, countcol::Count - 1, Qt::AlignCenter);
    // With the header alone rows() is 1, and the range from row 1 to row 0 would hold no line to
    // shade.
    if (vsfgItems->rows() > 1)
        vsfgItems->setCellBackColor(1, countcol::Adjustment, vsfgItems->rows() - 1, countcol::Adjustment,
                                    grid::EditableShade);
    vsfgItems->autoSizeCols();
    vsfgItems->setRedraw(true);
    showTotals();
    // Done last, when the grid is filled: the list as loaded is the blank state, and what is typed
    // after it is the work.
    heldWork().blank(m_listed.isEmpty() ? u"the new inventory adjustment"_s
                                        : u"the inventory adjustment of "_s + m_listed);
}

void frmInventoryAdjustment::ResetAdjustmentForm()
{
    dtDate->setValue(core::Clock::today());
    // The choice is cleared before the load because the load reads it; with none chosen, m_listed
    // becomes empty and the items go.
    cmbLocation->chooseIndex(-1);
    txtAdjDesc->clear();
    LoadLocationItems();
}

void frmInventoryAdjustment::txtSearch_Change()
{
    vsfgItems->scrollToPrefix(txtSearch->text(), countcol::Item);
}

void frmInventoryAdjustment::vsfgItems_BeforeEdit(int, int col, bool& cancel)
{
    // The grid as a whole is editable; this refuses each column but the adjustment, so IDs and
    // quantities on hand cannot be typed over.
    cancel = col != countcol::Adjustment;
}

void frmInventoryAdjustment::vsfgItems_AfterEdit(int row, int col)
{
    if (row < vsfgItems->fixedRows() || col != countcol::Adjustment)
        return;
    // The new on hand is worked out from the on hand as listed, not from the last result, so
    // retyping does not add up: with 120 on hand, -5 gives 115, and -8 typed after it gives 112.
    if (const std::optional<Money> typed = vsfgItems->value(row, col).number())
        vsfgItems->setValue(row, countcol::NewOnHand, cellNumber(vsfgItems, row, countcol::OnHand) + *typed);
    else
        vsfgItems->setValue(row, col, Money()); // a text that is no number is 0
    vsfgItems->autoSizeCols();
    showTotals();
}

void frmInventoryAdjustment::showTotals()
{
    Money onHand, adjusted, now;
    for (int row = vsfgItems->fixedRows(); row < vsfgItems->rows(); ++row) {
        onHand += cellNumber(vsfgItems, row, countcol::OnHand);
        adjusted += cellNumber(vsfgItems, row, countcol::Adjustment);
        now += cellNumber(vsfgItems, row, countcol::NewOnHand);
    }
    txtOriginalTotalYards->setText(onHand.toString());
    txtTotalYards->setText(adjusted.toString());
    txtNewTotalYards->setText(now.toString());
}

void frmInventoryAdjustment::btnSave_Click()
{
    if (!shell::requirePermission(QString::fromLatin1(perm::InventoryAdjustment), shell::Refusal::Save))
        return;
    const QString description = txtAdjDesc->toPlainText();
    if (const CountCheck check = checkQuantityCount(description); check != CountCheck::Ok) {
        ui::Messages::ok(countCheckText(check), countCheckTitle(check));
        return;
    }
    QList<ItemAdjustment> adjustments;
    for (int row = vsfgItems->fixedRows(); row < vsfgItems->rows(); ++row) {
        const Money adjustment = cellNumber(vsfgItems, row, countcol::Adjustment);
        // Lines left at 0 are not passed on: adjustments of 0, -5 and 0 make a list of one.
        if (!adjustment.isZero())
            adjustments.append({int(vsfgItems->value(row, countcol::ID).integer().value_or(0)), adjustment});
    }
    // With no location or no changed line there is nothing to store, yet the rest still runs: the
    // status reports 0 items, the print is made if ticked, and the form is reset.
    const bool stored = !m_listed.isEmpty() && !adjustments.isEmpty();
    if (stored) {
        const ui::WaitCursor wait;
        if (!ui::guarded([&] {
                saveQuantityCount(AppState.db(), m_listed, description, dtDate->value(), adjustments,
                                  {AppState.CurrentUserName, core::Clock::today()});
            }))
            return; // nothing stored; the window keeps the count
    }
    ui::Workspace::showStatus(u"Stock of %1 adjusted"_s.arg(
        format::counted(stored ? adjustments.size() : 0, u"item", u"items")));
    if (chkPrint->isChecked()) {
        // Leaves just the adjusted lines on the paper. The rows are not shown again here, since
        // the reset below builds the list anew.
        for (int row = vsfgItems->fixedRows(); row < vsfgItems->rows(); ++row)
            vsfgItems->setRowHidden(row, cellNumber(vsfgItems, row, countcol::Adjustment).isZero());
        grid::GridPrint options;
        // The total in the name is read from its box, so this has to come before the reset.
        options.documentName = format::shortDate(core::Clock::today()) + u"  - "_s + description
                               + u" - Total Yards Adj: "_s + txtTotalYards->text();
        options.orientation = QPageLayout::Portrait;
        vsfgItems->print(options);
    }
    ResetAdjustmentForm();
}

} // namespace rolls
