/*
 * Edits the prices retained for one customer, with the item's own prices beside them for
 * comparison. Choosing a customer fills the grid and keeps a copy of the loaded prices in
 * m_loaded. Add, Delete and cell edits then change the grid alone, and Save reads it back and
 * passes it on together with m_loaded, so that the stored prices can be checked against what was
 * loaded. A successful save empties the window through ClearPriceForm. The grid is either without
 * columns or has all ColCount of them, and Add uses that to tell whether the header is there.
 */
#include "masterdata/frmCustomerPriceHistory.h"

#include "masterdata/RetainedPrices.h"
#include "platform/core/Clock.h"
#include "platform/format/Conversions.h"
#include "platform/format/Dates.h"
#include "platform/format/NumberFormat.h"
#include "platform/format/RequiredFields.h"
#include "platform/grid/Grid.h"
#include "platform/grid/RecordColumns.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "records/Lists.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

// The texts must stand in the order of the enum Col, since they are added as one row: eight
// headers for the eight columns before ColCount.
const QStringList priceGridHeaders = {u"Item ID"_s,         u"Name"_s,      u"Description"_s,
                                      u"Cust. FOB Price"_s, u"Cust. Fact. Price"_s, u"FOB Price"_s,
                                      u"Fact. Price"_s,     u"Last Modified"_s};

// A retained price's row; an empty price cell is no price.
const grid::RecordColumns<RetainedPrice>& priceColumns()
{
    using F = frmCustomerPriceHistory;
    // The names cross over: the customer FOB column is bound to WarehousePrice and the customer
    // factory column to FOBPrice, and the item's own two prices follow the same pattern. Matching
    // columns to fields by name would swap the prices on display and in the save.
    static const grid::RecordColumns<RetainedPrice> columns = grid::RecordColumns<RetainedPrice>()
                                                                  .field(F::ColItemID, &RetainedPrice::ItemID)
                                                                  .field(F::ColName, &RetainedPrice::ItemName)
                                                                  .field(F::ColDescription, &RetainedPrice::Description)
                                                                  .field(F::ColCustomerFOB, &RetainedPrice::WarehousePrice,
                                                                         format::fields::CustomerFOBPrice)
                                                                  .field(F::ColCustomerFactory, &RetainedPrice::FOBPrice,
                                                                         format::fields::CustomerFactoryPrice)
                                                                  .field(F::ColFOB, &RetainedPrice::ItemWarehousePrice)
                                                                  .field(F::ColFactory, &RetainedPrice::ItemFOBPrice)
                                                                  .field(F::ColModified, &RetainedPrice::Modified);
    return columns;
}

} // namespace

frmCustomerPriceHistory::frmCustomerPriceHistory(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmCustomerPriceHistory"_s);
    setWindowTitle(u"Customer Price History"_s);

    cmbCustomer = ui::pickList(this, u"cmbCustomer"_s);
    vsfgItems = new grid::Grid(this);
    vsfgItems->setObjectName(u"vsfgItems"_s);
    vsfgItems->setEditable(true);
    cmbItem = ui::pickList(this, u"cmbItem"_s);
    btnAdd = ui::button(this, u"btnAdd"_s, u"Add"_s);
    btnDelete = ui::button(this, u"btnDelete"_s, u"Delete"_s);
    btnSave = ui::button(this, u"btnSave"_s, u"Save"_s);
    btnExit = ui::button(this, u"btnExit"_s, u"Exit"_s);
    setCancelButton(btnExit);
    ui::shortcut(btnSave, QKeySequence::Save);
    ui::shortcut(btnExit, QKeySequence::Close);
    // Only the grid counts as held work. The item list merely picks what Add will insert, so a
    // choice in it is nothing to save.
    heldWork().hold({vsfgItems}).saveWith(btnSave);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u"Customer:"_s, this));
    top->addWidget(cmbCustomer, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(u"Item"_s, this));
    bottom->addWidget(cmbItem, 1);
    for (QPushButton* b : {btnAdd, btnDelete, btnSave, btnExit})
        bottom->addWidget(b);
    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(vsfgItems, 1);
    page->addLayout(bottom);

    ui::on(cmbCustomer, &ui::ComboBox::chosen, this, [this] { cmbCustomer_Click(); });
    ui::on(btnAdd, &QPushButton::clicked, this, [this] { btnAdd_Click(); });
    ui::on(btnDelete, &QPushButton::clicked, this, [this] { btnDelete_Click(); });
    ui::on(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
    ui::on(btnExit, &QPushButton::clicked, this, [this] { btnExit_Click(); });
    ui::on(vsfgItems, &grid::Grid::afterEdit, this, [this](int r, int c) { vsfgItems_AfterEdit(r, c); });
    vsfgItems->setBeforeEdit([this](int r, int c, bool& cancel) { vsfgItems_BeforeEdit(r, c, cancel); });
}

void frmCustomerPriceHistory::Form_Load()
{
    placeTopLeft();
    setSizeTwips(8490, 6585);
    // The prices are the window's work: it widens to show their columns whole.
    keepColumnsWhole();
    // No customer is chosen yet, so the grid starts without even a header.
    vsfgItems->setRows(0);
    vsfgItems->setCols(0);
    const ui::WaitCursor wait;
    // Both lists share one guard: if the customers cannot be read, the items are not tried either.
    ui::guarded([&] {
        db::Connection& c = shell::AppState.db();
        ui::fill(cmbCustomer, records::retainingCustomerNames(c));
        ui::fill(cmbItem, records::activeItemNames(c));
    });
}

void frmCustomerPriceHistory::cmbCustomer_Click() { FillPriceGrid(); }

// Lays down the empty table with its header. Repainting is left to the callers, which switch it
// off before and on again after finishGrid.
void frmCustomerPriceHistory::startGrid()
{
    vsfgItems->setRows(0);
    vsfgItems->setCols(ColCount);
    priceColumns().setColKinds(*vsfgItems);
    vsfgItems->setFixedRows(1);
    vsfgItems->addRow(priceGridHeaders);
}

// Formats and shades whatever rows the grid has now. It can run repeatedly, and btnAdd_Click
// relies on that to give a newly added row the same look as the loaded ones.
void frmCustomerPriceHistory::finishGrid()
{
    vsfgItems->setColsAlignment(ColItemID, ColCount - 1, Qt::AlignCenter);
    // Covers four neighbouring columns, 3 to 6: the customer's two prices and the item's two. A
    // column put between them in the enum would get the money format too.
    for (int col = ColCustomerFOB; col <= ColFactory; ++col)
        vsfgItems->setColFormat(col, QString::fromUtf16(format::GridMoneyFormat));
    vsfgItems->setFixedRows(1);
    // Only the customer's two prices are shaded, the same two that vsfgItems_BeforeEdit lets
    // through. A grid with just its header has no rows to shade.
    if (vsfgItems->rows() > 1)
        vsfgItems->setCellBackColor(1, ColCustomerFOB, vsfgItems->rows() - 1, ColCustomerFactory,
                                    grid::EditableShade);
    vsfgItems->autoSizeCols();
}

void frmCustomerPriceHistory::FillPriceGrid()
{
    const ui::WaitCursor wait;
    QList<RetainedPrice> prices;
    const QString customer = ui::chosenText(cmbCustomer);
    m_loaded.clear();
    // With no customer chosen the load is skipped and the code below draws a header without rows.
    if (!customer.isEmpty() && !ui::guarded([&] { prices = loadRetainedPrices(shell::AppState.db(), customer); }))
        return;
    m_loaded = prices;
    vsfgItems->setRedraw(false);
    startGrid();
    vsfgItems->addRows(priceColumns().cells(prices));
    finishGrid();
    vsfgItems->setRedraw(true);
    // Reported once the grid is full, so that the held work starts from the loaded rows. Without a
    // customer there is nothing to hold.
    if (customer.isEmpty())
        heldWork().none();
    else
        heldWork().loaded(u"the retained prices of customer "_s + customer);
}

// Takes the window back to its state after opening. The columns go as well as the rows, and
// m_loaded is cleared so that no later save is made over the previous customer's prices.
void frmCustomerPriceHistory::ClearPriceForm()
{
    cmbCustomer->chooseIndex(-1);
    vsfgItems->setRows(0);
    vsfgItems->setCols(0);
    cmbItem->chooseIndex(-1);
    m_loaded.clear();
    heldWork().none();
}

void frmCustomerPriceHistory::btnAdd_Click()
{
    const QString customer = ui::chosenText(cmbCustomer);
    const QString item = ui::chosenText(cmbItem);
    if (customer.isEmpty() || item.isEmpty())
        return;
    // Starts below the header in row 0. Names are compared without regard to case, so "Bolt" is
    // found when "BOLT" is already listed. One item thus gets no second row here, and the clerk is
    // sent to the existing one.
    for (int r = 1; r < vsfgItems->rows(); ++r)
        if (vsfgItems->text(r, ColName).compare(item, Qt::CaseInsensitive) == 0) {
            ui::Messages::ok(u"Item already exists in grid, please modify existing entry."_s,
                             u"Item Already Exists"_s);
            return;
        }
    std::optional<RetainedPrice> added;
    // Leaves the grid and the chosen item as they are, both when the read fails and when no price
    // comes back for the item.
    if (!ui::guarded([&] { added = newRetainedPrice(shell::AppState.db(), item, core::Clock::now()); }) || !added)
        return;
    vsfgItems->setRedraw(false);
    // A customer whose grid was emptied by a save starts again from the header.
    if (vsfgItems->cols() != ColCount)
        startGrid();
    vsfgItems->addCells(priceColumns().cells(*added));
    // The formatting is repeated because the shading was laid only over the rows that existed
    // before.
    finishGrid();
    vsfgItems->setRedraw(true);
    cmbItem->chooseIndex(-1);
}

void frmCustomerPriceHistory::btnDelete_Click()
{
    const int row = vsfgItems->row();
    // Valid rows run from 1 to rows() - 1: with a header and three items, 1 to 3. Row 0 is the
    // header, and -1 is what the line after a removal sets, so both end in the message.
    if (row < 1 || row >= vsfgItems->rows()) {
        ui::Messages::ok(u"No Item selected."_s, u"No Row Selected"_s);
        return;
    }
    if (!ui::Messages::yesNo(u"Are you sure you want to delete the selected Item?"_s, u"Delete Confirmation"_s))
        return;
    vsfgItems->removeRow(row);
    // No row is current after a removal: the next Delete acts only on a row the user picks again.
    vsfgItems->setCurrentCell(-1, -1);
}

void frmCustomerPriceHistory::btnSave_Click()
{
    if (!shell::requirePermission(QString::fromLatin1(perm::ItemEntry), shell::Refusal::Save))
        return;
    const QString customer = ui::chosenText(cmbCustomer);
    QStringList missing;
    if (customer.isEmpty())
        missing << u"Customer"_s;
    // rows() is 0 in a cleared window and 1 when only the header stands. Either way there is no
    // item, so a grid whose rows were all deleted is refused as well.
    if (vsfgItems->rows() < 2)
        missing << u"an item"_s;
    // Both gaps are gathered first, so a single message names everything that is missing.
    if (!missing.isEmpty()) {
        ui::Messages::ok(format::requiredText(missing), format::requiredTitle());
        return;
    }
    const QList<RetainedPrice> prices = priceColumns().readAll(*vsfgItems);
    // The window is cleared only after the save went through. On a failure the grid and m_loaded
    // stay, and the clerk can try again without typing the prices anew.
    if (ui::guarded([&] { saveRetainedPrices(shell::AppState.db(), customer, m_loaded, prices, core::Clock::now()); }))
        ClearPriceForm();
}

void frmCustomerPriceHistory::btnExit_Click() { unload(); }

void frmCustomerPriceHistory::vsfgItems_BeforeEdit(int, int col, bool& cancel)
{
    cancel = col != ColCustomerFOB && col != ColCustomerFactory;
}

// The grid has read the typed price (a Money column); anything that is not
// a number, an emptied cell included, becomes 0.
void frmCustomerPriceHistory::vsfgItems_AfterEdit(int row, int col)
{
    // An edited cell therefore always ends up with an amount. The empty prices mentioned at
    // priceColumns remain only in cells nobody has edited.
    if (!vsfgItems->value(row, col).money())
        vsfgItems->setValue(row, col, Money());
}

} // namespace masterdata
