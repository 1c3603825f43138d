/*
 * Shows one customer's part numbers for the items in a grid and stores the edited ones. Leaving
 * the customer list runs FillForm, which builds the grid between SetupGrid and FinishGrid and
 * remembers the customer and the lines as loaded. Save reads the grid back through the column
 * table that filled it, hands savePartNumbers the old and the new lines, and fills the grid
 * afresh. m_shownCustomer is set only after a load has succeeded, and without it Save writes
 * nothing.
 */
#include "masterdata/frmCustomerPartNumber.h"

#include "masterdata/PartNumbers.h"
#include "platform/core/Clock.h"
#include "platform/grid/Grid.h"
#include "platform/grid/RecordColumns.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Keys.h"
#include "platform/ui/WaitCursor.h"
#include "records/Lists.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

// A line's row: the IDs are hidden, the three part numbers edited as text.
const grid::RecordColumns<PartNumberLine>& partColumns()
{
    using F = frmCustomerPartNumber;
    // Built once and used in both directions: cells() turns lines into rows and readAll() turns
    // rows back into lines. A field left out here would be neither shown nor read back for the
    // save.
    static const grid::RecordColumns<PartNumberLine> columns = grid::RecordColumns<PartNumberLine>()
                                                                   .field(F::ColID, &PartNumberLine::ID)
                                                                   .field(F::ColItemID, &PartNumberLine::ItemID)
                                                                   .field(F::ColItemName, &PartNumberLine::ItemName)
                                                                   .field(F::ColCategory, &PartNumberLine::Category)
                                                                   .field(F::ColDescription, &PartNumberLine::Description)
                                                                   .field(F::ColPart1, &PartNumberLine::CustomerPartNumber1)
                                                                   .field(F::ColPart2, &PartNumberLine::CustomerPartNumber2)
                                                                   .field(F::ColPart3, &PartNumberLine::CustomerPartNumber3);
    return columns;
}

} // namespace

frmCustomerPartNumber::frmCustomerPartNumber(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmCustomerPartNumber"_s);
    setWindowTitle(u"Customer Part Number Cross Reference"_s);

    cmbCustomer = ui::pickList(this, u"cmbCustomer"_s);
    btnSave = ui::button(this, u"btnSave"_s, u"Save"_s);
    btnExit = ui::button(this, u"btnExit"_s, u"Exit"_s);
    vsfgItems = new grid::Grid(this);
    vsfgItems->setObjectName(u"vsfgItems"_s);
    vsfgItems->setEditable(true);
    setCancelButton(btnExit);
    ui::shortcut(btnSave, QKeySequence::Save);
    ui::shortcut(btnExit, QKeySequence::Close);
    // The grid is the work this window holds; the customer list is not part of it.
    heldWork().hold({vsfgItems}).saveWith(btnSave);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u"Customer"_s, this));
    top->addWidget(cmbCustomer, 1);
    top->addWidget(btnSave);
    top->addWidget(btnExit);
    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(vsfgItems, 1);

    ui::on(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
    ui::on(btnExit, &QPushButton::clicked, this, [this] { btnExit_Click(); });
    vsfgItems->setBeforeEdit([this](int r, int c, bool& cancel) { vsfgItems_BeforeEdit(r, c, cancel); });
    ui::FocusChecks::onLeave(cmbCustomer, [this] { cmbCustomer_LostFocus(); });
}

void frmCustomerPartNumber::Form_Load()
{
    ui::guarded([&] { BindCustomers(); });
    // The width is fixed, while the height is only raised to a minimum: 5000 twips becomes 6600,
    // 8000 stays 8000.
    setSizeTwips(11880, std::max(heightTwips(), 6600));
}

void frmCustomerPartNumber::BindCustomers()
{
    ui::fill(cmbCustomer, records::unmarkedCustomers(shell::AppState.db()));
}

// Empties the grid down to its header row and switches repainting off. Each call needs a
// FinishGrid after it, or the grid stays frozen on screen.
void frmCustomerPartNumber::SetupGrid()
{
    vsfgItems->setRedraw(false);
    vsfgItems->setRows(0);
    vsfgItems->setCols(ColCount);
    partColumns().setColKinds(*vsfgItems);
    vsfgItems->setFixedRows(1);
    vsfgItems->addRow({u"ID"_s, u"ItemID"_s, u"Item Name"_s, u"Category"_s, u"Item Description"_s,
                       u"Customer Part Number 1"_s, u"Customer Part Number 2"_s, u"Customer Part Number 3"_s});
}

// Ends what SetupGrid began: repainting comes back on.
void frmCustomerPartNumber::FinishGrid()
{
    // Hidden columns still hold their cells, so readAll gets the IDs and the description back with
    // each line.
    for (int col : {ColID, ColItemID, ColDescription})
        vsfgItems->setColHidden(col, true);
    vsfgItems->setColsAlignment(ColID, ColCount - 1, Qt::AlignCenter);
    // Row 0 is the header. With three lines rows() is 4 and rows 1 to 3 are shaded; with none, the
    // range would run from 1 to 0, so it is skipped.
    if (vsfgItems->rows() > 1)
        vsfgItems->setCellBackColor(1, ColPart1, vsfgItems->rows() - 1, ColPart3, grid::EditableShade);
    vsfgItems->autoSizeCols();
    vsfgItems->setFixedRows(1);
    vsfgItems->setRedraw(true);
}

// The old customer and lines are forgotten before the load. If the load fails or no customer is
// chosen, the grid keeps only its header, and a Save then has nothing to write.
void frmCustomerPartNumber::FillForm()
{
    SetupGrid();
    m_shownCustomer.reset();
    m_loadedLines.clear();
    if (cmbCustomer->currentIndex() >= 0) {
        const ui::WaitCursor wait;
        const qint64 customer = cmbCustomer->chosenKey().toLongLong();
        QList<PartNumberLine> lines;
        // The lines are loaded into a local list first, so the grid and both members change
        // together and only on success.
        if (ui::guarded([&] { lines = loadPartNumbers(shell::AppState.db(), customer); })) {
            vsfgItems->addRows(partColumns().cells(lines));
            m_shownCustomer = customer;
            m_loadedLines = lines;
        }
    }
    // Runs on every path, a failed load included, because SetupGrid has switched repainting off.
    FinishGrid();
    if (m_shownCustomer)
        heldWork().loaded(u"the part numbers of customer "_s + cmbCustomer->currentText());
    else
        heldWork().none();
}

void frmCustomerPartNumber::cmbCustomer_LostFocus() { FillForm(); }

void frmCustomerPartNumber::vsfgItems_BeforeEdit(int, int col, bool& cancel)
{
    // Only the three part number columns can be edited: ColDescription (4) is refused, ColPart1
    // (5) to ColPart3 (7) are let through.
    cancel = col < ColPart1 || col > ColPart3;
}

void frmCustomerPartNumber::btnSave_Click()
{
    // The permission its menu item tests, tested again for whoever is signed
    // in now: the window may have been opened by another user.
    if (!shell::requirePermission(QString::fromLatin1(perm::ItemEntry), shell::Refusal::Save))
        return;
    const ui::WaitCursor wait;
    if (m_shownCustomer) {
        const QList<PartNumberLine> lines = partColumns().readAll(*vsfgItems);
        if (!ui::guarded([&] {
                savePartNumbers(shell::AppState.db(), *m_shownCustomer, m_loadedLines, lines,
                                shell::AppState.CurrentUserName, core::Clock::now());
            }))
            return; // the edits stay in the grid
    }
    // The refill makes the stored lines the new m_loadedLines, so a second Save compares with what
    // the first one wrote. It goes by the customer now chosen in the list.
    FillForm();
}

void frmCustomerPartNumber::btnExit_Click() { unload(); }

} // namespace masterdata
