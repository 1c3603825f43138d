/*
 * Searches the stored purchase orders, lists them above the lines of the current one, and hands an
 * order on to the entry window or the printed report. Find gathers the boxes into a filter, keeps
 * it in m_lastFilter and fills the upper grid; a change of row there loads that order's lines into
 * the lower one. Opening, copying and printing take the order number from the grid through orderAt
 * and do nothing without one. Refresh repeats the kept filter until Clear drops it. Totals and
 * prices are hidden from users without the item entry permission.
 */
#include "purchasing/frmPurchaseOrderNavigator.h"

#include "platform/core/Clock.h"
#include "platform/format/NumberFormat.h"
#include "platform/grid/Grid.h"
#include "platform/grid/KeysetPages.h"
#include "platform/grid/RecordColumns.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Keys.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Workspace.h"
#include "purchasing/HandOffs.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "purchasing/rules/PurchaseOrderDocument.h"
#include "purchasing/rules/PurchaseOrderLists.h"
#include "records/Lists.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace purchasing {

namespace {

// In twips, 1440 to the inch: 9000 is 6.25 inches, or 600 pixels at 96 dpi. Form_Load passes it to
// placeNavigator.
constexpr int WidthTwips = 9000;

// Captions go to the grid as a plain list, apart from the fields, so a column added or moved here
// needs the same change in orderColumns. Both name eleven columns.
const QStringList orderHeaders = {u"PO Number"_s, u"Vendor"_s, u"PO Date"_s, u"Ship Date"_s,
                                  u"ETA"_s,       u"Track #"_s, u"Status"_s,  u"Total"_s,
                                  u"Location"_s,  u"Cubes"_s,  u"Weight"_s};
// Twelve captions for the twelve fields of itemColumns, to be kept in step with it in the same
// way.
const QStringList itemHeaders = {u"#"_s,           u"Item"_s,        u"Vendor Part No."_s, u"Quantity"_s,
                                 u"Received"_s,    u"Price Each"_s,  u"Price Ext."_s,      u"Weight Each"_s,
                                 u"Weight Ext."_s, u"Due Date"_s,    u"Notes"_s,           u"ETA"_s};
// The title of the lower frame while no order's lines are shown. showLines replaces it with the
// order's number, as in "PO 1234 Line Items", and Clear puts it back.
const QString LineItems = u"Line Items"_s;

// Ties each column index to the record member it shows. The empty fill at load, the refill after a
// search and the rows read later while scrolling go through this one map, so they cannot disagree
// about which column holds what.
const grid::RecordColumns<PurchaseOrderListLine>& orderColumns()
{
    // Built at the first call and kept for the life of the program, so the row callback of a long
    // list does not rebuild the map for each record.
    static const auto columns = grid::RecordColumns<PurchaseOrderListLine>()
                                    .field(ordercol::PONumber, &PurchaseOrderListLine::PO)
                                    .field(ordercol::Vendor, &PurchaseOrderListLine::Vendor)
                                    .field(ordercol::PODate, &PurchaseOrderListLine::PODate)
                                    .field(ordercol::ShipDate, &PurchaseOrderListLine::ShipDate)
                                    .field(ordercol::ETA, &PurchaseOrderListLine::ETA)
                                    .field(ordercol::TrackNumber, &PurchaseOrderListLine::TrackNumber)
                                    .field(ordercol::Status, &PurchaseOrderListLine::Status)
                                    .field(ordercol::Total, &PurchaseOrderListLine::Total)
                                    .field(ordercol::Location, &PurchaseOrderListLine::ShipToLocation)
                                    .field(ordercol::Cubes, &PurchaseOrderListLine::TotalCubes)
                                    .field(ordercol::Weight, &PurchaseOrderListLine::TotalWeight);
    return columns;
}

const grid::RecordColumns<PurchaseOrderItemListLine>& itemColumns()
{
    // Two dates of a line are listed: "Due Date" shows DueDate, while "ETA" shows DueDate2.
    static const auto columns = grid::RecordColumns<PurchaseOrderItemListLine>()
                                    .field(orderitemcol::Number, &PurchaseOrderItemListLine::ItemNumber)
                                    .field(orderitemcol::Item, &PurchaseOrderItemListLine::ItemName)
                                    .field(orderitemcol::VendorPartNo, &PurchaseOrderItemListLine::VendorPartNumber)
                                    .field(orderitemcol::Quantity, &PurchaseOrderItemListLine::Quantity)
                                    .field(orderitemcol::Received, &PurchaseOrderItemListLine::Received)
                                    .field(orderitemcol::PriceEach, &PurchaseOrderItemListLine::PriceEach)
                                    .field(orderitemcol::PriceExt, &PurchaseOrderItemListLine::PriceExt)
                                    .field(orderitemcol::WeightEach, &PurchaseOrderItemListLine::WeightEach)
                                    .field(orderitemcol::WeightExt, &PurchaseOrderItemListLine::WeightExt)
                                    .field(orderitemcol::DueDate, &PurchaseOrderItemListLine::DueDate)
                                    .field(orderitemcol::Notes, &PurchaseOrderItemListLine::Note)
                                    .field(orderitemcol::ETA, &PurchaseOrderItemListLine::DueDate2);
    return columns;
}

// Tested at every fill: a user who logs in meanwhile sees what they may.
bool seesCosts() { return shell::HasPermission(QString::fromLatin1(perm::ItemEntry)); }

} // namespace

// The controls are created first, because buildLayout, orderTabs and the connections use their
// pointers. Each has a frame or the window as its parent, which deletes it. Lists and dates are
// filled later, in Form_Load.
frmPurchaseOrderNavigator::frmPurchaseOrderNavigator(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmPurchaseOrderNavigator"_s);
    setWindowTitle(u"Purchase Order Navigator"_s);

    fraSearchCriteria = new QGroupBox(u"Search Criteria"_s, this);
    fraSearchCriteria->setObjectName(u"fraSearchCriteria"_s);
    cmbVendor = ui::pickList(fraSearchCriteria, u"cmbVendor"_s, true);
    txtPONumber = ui::textBox(fraSearchCriteria, u"txtPONumber"_s);
    cmbStatus = ui::pickList(fraSearchCriteria, u"cmbStatus"_s, true);
    chkPODate = ui::checkBox(fraSearchCriteria, u"chkPODate"_s, u"PO Date"_s);
    dtStartDate = ui::datePicker(fraSearchCriteria, u"dtStartDate"_s);
    dtEndDate = ui::datePicker(fraSearchCriteria, u"dtEndDate"_s);
    cmdPrintRed = ui::button(fraSearchCriteria, u"cmdPrintRed"_s, u"Print Red."_s);
    btnPrint = ui::button(fraSearchCriteria, u"btnPrint"_s, u"Print"_s);
    btnCopy = ui::button(fraSearchCriteria, u"btnCopy"_s, u"Copy"_s);
    btnNewPO = ui::button(fraSearchCriteria, u"btnNewPO"_s, u"New"_s);
    btnFind = ui::button(fraSearchCriteria, u"btnFind"_s, u"Find"_s);
    btnFind->setDefault(true);
    btnClear = ui::button(fraSearchCriteria, u"btnClear"_s, u"Clear"_s);
    btnExit = ui::button(fraSearchCriteria, u"btnExit"_s, u"Exit"_s);

    fraPurchaseOrders = new QGroupBox(u"Purchase Orders"_s, this);
    fraPurchaseOrders->setObjectName(u"fraPurchaseOrders"_s);
    vsfgOrders = new grid::Grid(fraPurchaseOrders);
    vsfgOrders->setObjectName(u"vsfgOrders"_s);
    Frame3 = new QGroupBox(LineItems, this);
    Frame3->setObjectName(u"Frame3"_s);
    vsfgItems = new grid::Grid(Frame3);
    vsfgItems->setObjectName(u"vsfgItems"_s);
    // Both lists are for reading: a click selects a whole row and no cell can be edited, so the
    // commands can work on the order of a row whatever column was clicked.
    for (grid::Grid* list : {vsfgOrders, vsfgItems}) {
        list->setSelection(grid::Selection::Row);
        list->setEditable(false);
    }
    // Sorting moves orders to other rows, so a row number does not identify an order. orderAt
    // therefore reads the PO number out of the row itself.
    vsfgOrders->setSortOnHeaderClick(true);

    buildLayout();
    orderTabs();

    ui::on(vsfgOrders, &grid::Grid::afterRowColChange, this,
           [this](int oldRow, int oldCol, int newRow, int newCol) {
               vsfgOrders_AfterRowColChange(oldRow, oldCol, newRow, newCol);
           });
    ui::on(vsfgOrders, &grid::Grid::doubleClicked, this, &frmPurchaseOrderNavigator::vsfgOrders_DblClick);
    ui::on(btnFind, &QPushButton::clicked, this, &frmPurchaseOrderNavigator::btnFind_Click);
    ui::on(btnClear, &QPushButton::clicked, this, &frmPurchaseOrderNavigator::btnClear_Click);
    ui::on(btnCopy, &QPushButton::clicked, this, &frmPurchaseOrderNavigator::btnCopy_Click);
    ui::on(btnNewPO, &QPushButton::clicked, this, &frmPurchaseOrderNavigator::btnNewPO_Click);
    ui::on(btnPrint, &QPushButton::clicked, this, &frmPurchaseOrderNavigator::btnPrint_Click);
    ui::on(cmdPrintRed, &QPushButton::clicked, this, &frmPurchaseOrderNavigator::cmdPrintRed_Click);
    ui::on(btnExit, &QPushButton::clicked, this, &frmPurchaseOrderNavigator::btnExit_Click);
    setCancelButton(btnExit);
    ui::shortcut(btnFind, QKeySequence::Find);
    ui::shortcut(btnPrint, QKeySequence::Print);
    ui::shortcut(btnExit, QKeySequence::Close);
    ui::enterPresses(txtPONumber, btnFind);
    // Refresh has no button, so the key is bound to the window and calls the method directly.
    ui::shortcut(this, QKeySequence::Refresh, [this] { Refresh(); });
    ui::FocusChecks::selectAllOnFocus({txtPONumber});
}

void frmPurchaseOrderNavigator::buildLayout()
{
    // Six columns, captions and boxes by turns in the first row. The vendor list spans columns 1
    // to 3, and the two dates share a layout over columns 3 to 5. Columns 1, 3 and 5 take the
    // spare width.
    auto* criteria = new QGridLayout;
    criteria->addWidget(ui::caption(u"Vendor"_s, fraSearchCriteria), 0, 0);
    criteria->addWidget(cmbVendor, 0, 1, 1, 3);
    criteria->addWidget(ui::caption(u"PO Number"_s, fraSearchCriteria), 0, 4);
    criteria->addWidget(txtPONumber, 0, 5);
    criteria->addWidget(ui::caption(u"Status"_s, fraSearchCriteria), 1, 0);
    criteria->addWidget(cmbStatus, 1, 1);
    criteria->addWidget(chkPODate, 1, 2);
    auto* dates = new QHBoxLayout;
    dates->addWidget(dtStartDate, 1);
    dates->addWidget(ui::caption(u"to"_s, fraSearchCriteria));
    dates->addWidget(dtEndDate, 1);
    criteria->addLayout(dates, 1, 3, 1, 3);
    criteria->setColumnStretch(1, 1);
    criteria->setColumnStretch(3, 1);
    criteria->setColumnStretch(5, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdPrintRed, btnPrint, btnCopy, btnNewPO, btnFind, btnClear, btnExit})
        buttons->addWidget(b);
    auto* search = new QVBoxLayout(fraSearchCriteria);
    search->addLayout(criteria);
    search->addLayout(buttons);

    (new QVBoxLayout(fraPurchaseOrders))->addWidget(vsfgOrders);
    (new QVBoxLayout(Frame3))->addWidget(vsfgItems);

    // The two lists share the height below the criteria.
    auto* page = new QVBoxLayout(this);
    page->addWidget(fraSearchCriteria);
    page->addWidget(fraPurchaseOrders, 1);
    page->addWidget(Frame3, 1);
}

void frmPurchaseOrderNavigator::orderTabs()
{
    // The tab order differs from the order on screen: Find and Clear come straight after the
    // criteria, and cmdPrintRed, first in the button row, comes last, behind both grids.
    const QList<QWidget*> order = {cmbVendor, txtPONumber, cmbStatus, chkPODate, dtStartDate, dtEndDate, btnFind,
                                   btnClear,  btnCopy,     btnNewPO,  btnExit,   btnPrint,    vsfgOrders, vsfgItems,
                                   cmdPrintRed};
    setFieldOrder(order);
}

// ---------------------------------------------------------------------------
// Opening and closing

void frmPurchaseOrderNavigator::Form_Load()
{
    // Raised for as long as the window is loaded; Form_Unload lowers it again.
    AppState.PurchaseOrderNavigatorOpen = true;
    placeNavigator(WidthTwips);
    ui::guarded([this] { FillNavigatorLists(); });
    // No search until "Find": both lists without rows, their columns shown.
    orderColumns().refill(*vsfgOrders, orderHeaders, {});
    // Filled with no records, so that the captions stand before the first order is chosen.
    itemColumns().refill(*vsfgItems, itemHeaders, {});
    vsfgOrders->clear();
    vsfgItems->clear();
}

void frmPurchaseOrderNavigator::Form_Unload()
{
    AppState.PurchaseOrderNavigatorOpen = false;
}

// Both dates start at today. They are handed to a search together with the state of the PO Date
// box, which tells whether the search goes by date.
void frmPurchaseOrderNavigator::FillNavigatorLists()
{
    ui::fill(cmbStatus, QStringList{QString::fromLatin1(StatusOpen), QString::fromLatin1(StatusClosed),
                                    QString::fromLatin1(StatusVoid)});
    ui::fill(cmbVendor, records::vendorNames(AppState.db()));
    dtStartDate->setValue(core::Clock::today());
    dtEndDate->setValue(core::Clock::today());
}

void frmPurchaseOrderNavigator::btnExit_Click() { unload(); }

// ---------------------------------------------------------------------------
// Searching and listing

void frmPurchaseOrderNavigator::btnFind_Click() { UpdateGrids(); }

// Takes a snapshot of the criteria and lists what matches. Making the first row current afterwards
// is what brings up its lines, through vsfgOrders_AfterRowColChange, so it has to follow the fill,
// which empties the line list.
void frmPurchaseOrderNavigator::UpdateGrids()
{
    PurchaseOrderFilter filter;
    filter.vendor = ui::chosenText(cmbVendor);
    filter.status = ui::chosenText(cmbStatus);
    filter.byPODate = chkPODate->isChecked();
    filter.startDate = dtStartDate->value();
    filter.endDate = dtEndDate->value();
    filter.poNumber = txtPONumber->text();
    // The user's access date goes into the filter with the typed criteria, so it is part of what
    // Refresh repeats.
    filter.accessDate = AppState.CurrentUserAccessDate;
    // Kept before the list is read, so that Refresh repeats this search even if the reading fails.
    m_lastFilter = filter;
    showOrders(filter);
    grid::firstRowCurrent(*vsfgOrders);
}

// Runs the last search again with the criteria as they were at Find; what was changed in the boxes
// since then has no effect. Before the first Find, and after Clear, there is no filter and nothing
// happens.
void frmPurchaseOrderNavigator::Refresh()
{
    if (!m_lastFilter)
        return;
    // Made from the grid before the refill and destroyed after it, at the end of the method. It
    // must stay a named local above showOrders, or its life would not span the refill.
    const grid::KeptPlace kept(*vsfgOrders);
    showOrders(*m_lastFilter);
}

// Shared by Find and Refresh. It replaces the rows, then sets formats and hidden columns again,
// and leaves the choice of the current row to the caller.
void frmPurchaseOrderNavigator::showOrders(const PurchaseOrderFilter& filter)
{
    const ui::WaitCursor wait;
    // The list shows its first screen at once and reads on as the view scrolls.
    auto source = std::make_shared<grid::RecordPages<PurchaseOrderListLine>>(
        AppState.db(), purchaseOrderSearchList(filter), readPurchaseOrderListLine,
        [](const PurchaseOrderListLine& o) { return orderColumns().row(o); });
    // Read in a statement of its own, because the next call moves the source away and C++ does not
    // fix the order in which arguments are evaluated. It also comes before redraw is turned off,
    // so a failed read leaves the old list standing and still drawing.
    QList<grid::SourceRow> first = source->next(grid::GridModel::FirstScreenRows);

    vsfgOrders->setRedraw(false);
    orderColumns().refill(*vsfgOrders, orderHeaders, std::move(source), std::move(first));
    vsfgOrders->setColsAlignment(0, ordercol::Count - 1, Qt::AlignCenter);
    vsfgOrders->setColFormat(ordercol::Total, QString::fromUtf16(format::GridMoneyFormat));
    vsfgOrders->setColFormat(ordercol::Weight, QString::fromUtf16(format::WeightFormat));
    vsfgOrders->setColHidden(ordercol::Total, !seesCosts());
    // Follows the formats, so that the widths are measured on amounts as they are displayed.
    vsfgOrders->autoSizeCols();
    vsfgOrders->setRedraw(true);
    // The lines shown belonged to an order of the previous list. Those of the new current order
    // arrive with the next row change.
    vsfgItems->clear();
}

// The totals and prices listed show as the new user may see them.
void frmPurchaseOrderNavigator::Form_UserChanged()
{
    // Hides or shows columns of the lists as they stand, without reading the orders again.
    const bool costs = seesCosts();
    // Column indexes run from 0 to cols() - 1, so this holds when the column exists. A grid that
    // has not been given its columns is passed over; the next fill applies the permission anyway.
    if (vsfgOrders->cols() > ordercol::Total)
        vsfgOrders->setColHidden(ordercol::Total, !costs);
    if (vsfgItems->cols() > orderitemcol::PriceExt)
        for (int col : {orderitemcol::PriceEach, orderitemcol::PriceExt})
            vsfgItems->setColHidden(col, !costs);
}

void frmPurchaseOrderNavigator::vsfgOrders_AfterRowColChange(int oldRow, int, int newRow, int)
{
    // A move between columns of one row keeps the order, so its lines are not read again.
    if (newRow == oldRow)
        return;
    // A header row, or no row, yields no order, and the line list then stays as it is.
    if (const std::optional<int> po = orderAt(newRow))
        showLines(*po);
}

// Reads the lines of one order in full, unlike the order list, which comes in pages. The read is
// done before redraw is turned off, so a failure there does not leave the grid frozen.
void frmPurchaseOrderNavigator::showLines(int po)
{
    const ui::WaitCursor wait;
    Frame3->setTitle(u"PO %1 Line Items"_s.arg(po));
    const QList<PurchaseOrderItemListLine> lines = loadPurchaseOrderItemList(AppState.db(), po);
    vsfgItems->setRedraw(false);
    itemColumns().refill(*vsfgItems, itemHeaders, lines);
    // Centres the columns up to the extended weight; those with a higher index keep their own
    // alignment.
    vsfgItems->setColsAlignment(0, orderitemcol::WeightExt, Qt::AlignCenter);
    const bool costs = seesCosts();
    for (int col : {orderitemcol::PriceEach, orderitemcol::PriceExt}) {
        vsfgItems->setColFormat(col, QString::fromUtf16(format::GridMoneyFormat));
        vsfgItems->setColHidden(col, !costs);
    }
    for (int col : {orderitemcol::WeightEach, orderitemcol::WeightExt})
        vsfgItems->setColFormat(col, QString::fromUtf16(format::WeightFormat));
    vsfgItems->autoSizeCols();
    vsfgItems->setRedraw(true);
}

// The PO number of a grid row, or none. With one fixed row and five rows in total, rows 1 to 4 are
// looked up, while 0, 5 and -1 give none. Callers can therefore pass the grid's current row
// unchecked, even when the list is empty.
std::optional<int> frmPurchaseOrderNavigator::orderAt(int row) const
{
    if (row < vsfgOrders->fixedRows() || row >= vsfgOrders->rows())
        return std::nullopt;
    // A cell that holds no whole number counts as no order too.
    if (const std::optional<qint64> po = vsfgOrders->value(row, ordercol::PONumber).integer())
        return int(*po);
    return std::nullopt;
}

// Returns the window to its state after loading: no criteria, no rows, both dates at today.
void frmPurchaseOrderNavigator::btnClear_Click()
{
    cmbVendor->chooseIndex(-1);
    cmbStatus->chooseIndex(-1);
    txtPONumber->clear();
    chkPODate->setChecked(false);
    vsfgOrders->clear();
    vsfgItems->clear();
    Frame3->setTitle(LineItems);
    dtStartDate->setValue(core::Clock::today());
    dtEndDate->setValue(core::Clock::today());
    // Without this, the Refresh key would bring the cleared list back.
    m_lastFilter.reset();
}

// ---------------------------------------------------------------------------
// Handing an order on

void frmPurchaseOrderNavigator::vsfgOrders_DblClick() { openInEntry(); }

// Serves both the double-click and Copy. The two differ in nothing but
// AppState.PurchaseOrderCopyPending, which the entry window looks at when it loads the order.
void frmPurchaseOrderNavigator::openInEntry()
{
    const std::optional<int> po = orderAt(vsfgOrders->selectionEndRow());
    if (po)
        openPurchaseOrderWindow(*po);
}

// The copy request serves this one opening: a later double-click opens an
// order itself, not another copy whose save would store it twice.
void frmPurchaseOrderNavigator::btnCopy_Click()
{
    // Checked before the request is raised, so Copy without an order leaves the shared state
    // untouched.
    if (!orderAt(vsfgOrders->selectionEndRow()))
        return;
    AppState.PurchaseOrderCopyPending = true;
    // Also when the entry window is refused.
    const auto served = qScopeGuard([] { AppState.PurchaseOrderCopyPending = false; });
    // The guard lowers the request when this method returns, so the order has to be loaded within
    // this call; an opening put off until later would show the order itself instead of a copy.
    openInEntry();
}

void frmPurchaseOrderNavigator::btnNewPO_Click()
{
    // The permission that shows costs is also the one needed to start an order here. Without it
    // the button does nothing.
    if (seesCosts())
        ui::Workspace::open<frmPurchaseOrderEntry>();
}

void frmPurchaseOrderNavigator::btnPrint_Click() { printOrder(false); }
void frmPurchaseOrderNavigator::cmdPrintRed_Click() { printOrder(true); }

// Prints the order of the current row, where opening and copying go by the end of the selection.
// Both print buttons come here and differ in hidePrices: Print passes false, cmdPrintRed passes
// true.
void frmPurchaseOrderNavigator::printOrder(bool hidePrices)
{
    if (const std::optional<int> po = orderAt(vsfgOrders->row()))
        purchasingReports.call(&PurchasingReports::PrintPurchaseOrder, *po, 1, true, hidePrices);
}

} // namespace purchasing
