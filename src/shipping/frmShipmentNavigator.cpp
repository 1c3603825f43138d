/*
 * Search, list and hand-off logic for the window that finds saved shipments. Find turns the
 * criteria boxes into one filter, remembers it and pages the matches into the upper grid; moving
 * the current cell there loads that shipment's lines into the lower grid. Refresh replays the
 * remembered filter instead of reading the boxes again, and Clear forgets it. The other actions
 * take the shipment ID from the grid's cells and pass it to shipment entry or the shipping
 * reports, so the column order in the header, the captions and the column maps have to agree.
 */
#include "shipping/frmShipmentNavigator.h"

#include "platform/core/Clock.h"
#include "platform/format/NumberFormat.h"
#include "platform/grid/Grid.h"
#include "platform/grid/KeysetPages.h"
#include "platform/grid/RecordColumns.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Workspace.h"
#include "records/Lists.h"
#include "shell/AppState.h"
#include "shipping/HandOffs.h"
#include "shipping/ShipmentGrid.h"
#include "shipping/frmShipPrint.h"
#include "shipping/frmShipmentEntry.h"
#include "shipping/rules/ShipmentLists.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace shipping {

namespace {

// Twips are 1440 to the inch, so 11910 is about 8.27 inches, or 794 pixels at 96 dots per inch.
// Form_Load passes the value on to placeNavigator.
constexpr int NavigatorWidthTwips = 11910;

// Captions are matched to columns by position: the ten texts follow the order of shipmentcol, from
// Customer = 0 to Invoiced = 9. A column added or moved in the enum needs the same change here and
// in shipmentListColumns, or captions stand over the wrong data.
const QStringList shipmentListHeaders = {u"Customer"_s,      u"Order Number"_s, u"Shipment ID"_s, u"Shipment Date"_s,
                                     u"Order ID"_s,      u"Freight Terms"_s, u"Ship To"_s,    u"Tracking #"_s,
                                     u"Invoice #"_s,     u"Invoiced"_s};
// These eleven captions follow shipmentlinecol in the same positional way, ItemNumber = 0 to
// WeightExt = 10.
const QStringList shipmentLineHeaders = {u"Item Number"_s, u"Qty Ordered"_s, u"Qty Shipped"_s, u"Item"_s,
                                 u"Description"_s, u"Price Each"_s,  u"Price Ext."_s,  u"Roll"_s,
                                 u"PO"_s,          u"Weight Each"_s, u"Weight Ext."_s};
// Shared by the constructor and btnClear_Click, so that Clear puts back exactly the title the
// frame started with.
const QString LineItemsCaption = u"Line Items"_s;

// Ties each column to the record member it shows. The map works in both directions: showShipments
// turns records into rows with it, and btnBOL_Click reads selected rows back into records, so a
// column dropped here is also lost to the bill of lading check.
const grid::RecordColumns<ShipmentListLine>& shipmentListColumns()
{
    using namespace shipmentcol;
    // Built on the first call and kept for the life of the program, which is why a reference can
    // be returned and why the paging callback can call this for every row cheaply.
    static const auto columns = grid::RecordColumns<ShipmentListLine>()
                                    .field(Customer, &ShipmentListLine::Customer)
                                    .field(OrderNumber, &ShipmentListLine::OrderNumber)
                                    .field(ShipmentID, &ShipmentListLine::ShipmentID)
                                    .field(ShipDate, &ShipmentListLine::ShipDate)
                                    .field(OrderID, &ShipmentListLine::OrdersID)
                                    .field(FreightTerms, &ShipmentListLine::FreightTerms)
                                    .field(ShipTo, &ShipmentListLine::shipTo)
                                    .field(TrackNumber, &ShipmentListLine::TrackNumber)
                                    .field(InvoiceID, &ShipmentListLine::InvoiceID)
                                    .field(Invoiced, &ShipmentListLine::invoiced);
    return columns;
}

// The counterpart for the line list. Roll is the one column with its own conversion: its cell
// shows the text rollNumberText makes of the roll number instead of the plain member value.
const grid::RecordColumns<ShipmentLineListLine>& shipmentLineColumns()
{
    using namespace shipmentlinecol;
    // A function-local static as well, because ShowShipmentLines asks for the map each time the
    // current cell moves to a shipment.
    static const auto columns = grid::RecordColumns<ShipmentLineListLine>()
                                    .field(ItemNumber, &ShipmentLineListLine::ItemNumber)
                                    .field(Ordered, &ShipmentLineListLine::Quantity)
                                    .field(Shipped, &ShipmentLineListLine::shipped)
                                    .field(Item, &ShipmentLineListLine::ItemName)
                                    .field(Description, &ShipmentLineListLine::ItemDescription)
                                    .field(PriceEach, &ShipmentLineListLine::PriceEach)
                                    .field(PriceExt, &ShipmentLineListLine::priceExt)
                                    .field(Roll, &ShipmentLineListLine::RollNumber,
                                           [](const ShipmentLineListLine& l) { return rollNumberText(l.RollNumber); })
                                    .field(PO, &ShipmentLineListLine::PONumber)
                                    .field(WeightEach, &ShipmentLineListLine::WeightEach)
                                    .field(WeightExt, &ShipmentLineListLine::weightExt);
    return columns;
}

// A typed shipment or order ID: a whole number, or nothing when the box is empty.
struct TypedShipmentId {
    // The default is valid with no ID, so an empty box means "do not filter by this ID" and not an
    // error. When valid is false, id is empty too.
    bool valid = true;
    std::optional<int> id;
};

// Separates three cases: blank, a whole number, and anything else. " 1042 " gives 1042 because the
// text is trimmed first, an empty or all-blank box gives valid without an ID, and "12a" gives
// invalid. A number too large for an int, such as 3000000000, also comes back invalid because
// toInt reports failure on overflow.
TypedShipmentId typedId(const QLineEdit* box)
{
    const QString text = box->text().trimmed();
    if (text.isEmpty())
        return {};
    bool whole = false;
    const int id = text.toInt(&whole);
    return whole ? TypedShipmentId{true, id} : TypedShipmentId{false, {}};
}

} // namespace

// The controls are created first, then laid out, then connected, because buildLayout and the
// connections use the member pointers, which are null until assigned here. Nothing is read from
// the database yet; that waits for Form_Load.
frmShipmentNavigator::frmShipmentNavigator(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmShipmentNavigator"_s);
    setWindowTitle(u"Shipment Navigator"_s);

    Frame1 = new QGroupBox(u"Search Criteria"_s, this);
    Frame1->setObjectName(u"Frame1"_s);
    cmbCustomer = ui::pickList(Frame1, u"cmbCustomer"_s, true);
    txtOrderNumber = ui::textBox(Frame1, u"txtOrderNumber"_s, 50);
    txtOrderID = ui::textBox(Frame1, u"txtOrderID"_s, 10);
    txtTrackingNo = ui::textBox(Frame1, u"txtTrackingNo"_s, 50);
    txtVendorPO = ui::textBox(Frame1, u"txtVendorPO"_s, 20);
    txtPattern = ui::textBox(Frame1, u"txtPattern"_s, 50);
    txtID = ui::textBox(Frame1, u"txtID"_s, 10);
    chkShipDate = ui::checkBox(Frame1, u"chkShipDate"_s, u"Ship Date"_s);
    dtStartDate = ui::datePicker(Frame1, u"dtStartDate"_s);
    dtEndDate = ui::datePicker(Frame1, u"dtEndDate"_s);
    btnFind = ui::button(Frame1, u"btnFind"_s, u"Find"_s);
    btnFind->setDefault(true);
    btnClear = ui::button(Frame1, u"btnClear"_s, u"Clear"_s);
    btnExit = ui::button(Frame1, u"btnExit"_s, u"Exit"_s);
    btnNewShipment = ui::button(Frame1, u"btnNewShipment"_s, u"New Shipment"_s);
    btnPrintSearch = ui::button(Frame1, u"btnPrintSearch"_s, u"Print Results"_s);
    btnPrintShort = ui::button(Frame1, u"btnPrintShort"_s, u"Print Rslts Short"_s);
    btnPackingSlip = ui::button(Frame1, u"btnPackingSlip"_s, u"Packing Slip"_s);
    btnBOL = ui::button(Frame1, u"btnBOL"_s, u"BOL"_s);
    btnPrint = ui::button(Frame1, u"btnPrint"_s, u"Print"_s);
    btnClipboard = ui::button(Frame1, u"btnClipboard"_s, u"Clip Board"_s);

    Frame2 = new QGroupBox(u"Shipments"_s, this);
    Frame2->setObjectName(u"Frame2"_s);
    vsfgShipments = new grid::Grid(Frame2);
    vsfgShipments->setObjectName(u"vsfgShipments"_s);
    // Several shipments may be selected at once, which btnBOL_Click relies on when it gathers one
    // bill of lading from selectedRows.
    vsfgShipments->setSelection(grid::Selection::ListBox);
    vsfgShipments->setEditable(false);
    Frame3 = new QGroupBox(LineItemsCaption, this);
    Frame3->setObjectName(u"Frame3"_s);
    vsfgItems = new grid::Grid(Frame3);
    vsfgItems->setObjectName(u"vsfgItems"_s);
    vsfgItems->setSelection(grid::Selection::Row);
    vsfgItems->setEditable(false);

    buildLayout();

    // This connection is what fills the line list. The search code never calls ShowShipmentLines
    // itself; it only moves the current row.
    ui::on(vsfgShipments, &grid::Grid::afterRowColChange, this, &frmShipmentNavigator::ShowShipmentLines);
    ui::on(vsfgShipments, &grid::Grid::doubleClicked, this, &frmShipmentNavigator::vsfgShipments_DblClick);
    ui::on(btnFind, &QPushButton::clicked, this, &frmShipmentNavigator::btnFind_Click);
    ui::on(btnClear, &QPushButton::clicked, this, &frmShipmentNavigator::btnClear_Click);
    ui::on(btnExit, &QPushButton::clicked, this, &frmShipmentNavigator::btnExit_Click);
    ui::on(btnNewShipment, &QPushButton::clicked, this, &frmShipmentNavigator::btnNewShipment_Click);
    ui::on(btnPrintSearch, &QPushButton::clicked, this, &frmShipmentNavigator::btnPrintSearch_Click);
    ui::on(btnPrintShort, &QPushButton::clicked, this, &frmShipmentNavigator::btnPrintShort_Click);
    ui::on(btnPackingSlip, &QPushButton::clicked, this, &frmShipmentNavigator::btnPackingSlip_Click);
    ui::on(btnBOL, &QPushButton::clicked, this, &frmShipmentNavigator::btnBOL_Click);
    ui::on(btnPrint, &QPushButton::clicked, this, &frmShipmentNavigator::btnPrint_Click);
    ui::on(btnClipboard, &QPushButton::clicked, this, &frmShipmentNavigator::btnClipboard_Click);
    setCancelButton(btnExit);
    ui::shortcut(btnFind, QKeySequence::Find);
    ui::shortcut(btnPrint, QKeySequence::Print);
    ui::shortcut(btnExit, QKeySequence::Close);
    for (QWidget* box : {txtOrderNumber, txtOrderID, txtTrackingNo, txtVendorPO, txtPattern, txtID})
        ui::enterPresses(box, btnFind);
    ui::shortcut(this, QKeySequence::Refresh, [this] { Refresh(); });
    ui::FocusChecks::selectAllOnFocus({txtOrderNumber});
}

// The criteria sit in a six-column grid, with captions in columns 0, 2 and 4 and their inputs in
// 1, 3 and 5. The order number and order ID share one cell under a single caption, and the ship
// dates run across columns 3 to 5 beside their check box.
void frmShipmentNavigator::buildLayout()
{
    auto* criteria = new QGridLayout;
    // Puts the caption at col and the input at col + 1, so a field takes two columns unless span
    // widens it. The customer list starts at column 0 with span 3 and covers columns 1 to 3, which
    // makes 4 the next free caption column.
    auto field = [&](int row, int col, const QString& caption, QWidget* w, int span = 1) {
        criteria->addWidget(ui::caption(caption, Frame1), row, col);
        criteria->addWidget(w, row, col + 1, 1, span);
    };
    field(0, 0, u"Customer"_s, cmbCustomer, 3);
    auto* order = new QHBoxLayout;
    order->addWidget(txtOrderNumber, 2);
    order->addWidget(txtOrderID, 1);
    criteria->addWidget(ui::caption(u"Order No./ID"_s, Frame1), 0, 4);
    criteria->addLayout(order, 0, 5);
    field(1, 0, u"Tracking No."_s, txtTrackingNo);
    field(1, 2, u"Vendor PO"_s, txtVendorPO);
    field(1, 4, u"Pattern"_s, txtPattern);
    field(2, 0, u"Shipment ID"_s, txtID);
    criteria->addWidget(chkShipDate, 2, 2);
    auto* dates = new QHBoxLayout;
    dates->addWidget(dtStartDate, 1);
    dates->addWidget(ui::caption(u"to"_s, Frame1));
    dates->addWidget(dtEndDate, 1);
    criteria->addLayout(dates, 2, 3, 1, 3);
    // Only the input columns grow with the window; the caption columns keep the width of their
    // text.
    for (int col : {1, 3, 5})
        criteria->setColumnStretch(col, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnFind, btnClear, btnNewShipment, btnPackingSlip, btnBOL, btnPrint, btnPrintSearch,
                           btnPrintShort, btnClipboard, btnExit})
        buttons->addWidget(b);
    auto* search = new QVBoxLayout(Frame1);
    search->addLayout(criteria);
    search->addLayout(buttons);

    (new QVBoxLayout(Frame2))->addWidget(vsfgShipments);
    (new QVBoxLayout(Frame3))->addWidget(vsfgItems);

    // The two lists share the height below the criteria.
    auto* page = new QVBoxLayout(this);
    page->addWidget(Frame1);
    page->addWidget(Frame2, 1);
    page->addWidget(Frame3, 1);
}

// ---------------------------------------------------------------------------
// Opening and closing

void frmShipmentNavigator::Form_Load()
{
    // Has to be paired with Form_Unload, which resets it; other code can tell from this flag
    // whether the navigator is open.
    AppState.ShipmentNavigatorOpen = true;
    placeNavigator(NavigatorWidthTwips);
    // Filling the filters reads the customer names from the database, so this step alone runs
    // through ui::guarded, apart from the grid setup that follows.
    ui::guarded([this] { FillNavigatorFilters(); });
    // No search until "Find": both lists without rows, their columns shown.
    shipmentListColumns().refill(*vsfgShipments, shipmentListHeaders, {});
    shipmentLineColumns().refill(*vsfgItems, shipmentLineHeaders, {});
    vsfgShipments->clear();
    vsfgItems->clear();
}

void frmShipmentNavigator::Form_Unload()
{
    AppState.ShipmentNavigatorOpen = false;
}

// Both dates start at today, but they do not narrow a search by themselves: filter() passes them
// together with the state of the Ship Date check box.
void frmShipmentNavigator::FillNavigatorFilters()
{
    ui::fill(cmbCustomer, records::customerNames(AppState.db()));
    dtStartDate->setValue(core::Clock::today());
    dtEndDate->setValue(core::Clock::today());
}

void frmShipmentNavigator::btnExit_Click() { unload(); }

// ---------------------------------------------------------------------------
// Searching and listing

void frmShipmentNavigator::btnFind_Click() { UpdateGrids(); }

// Collects the boxes into one filter, or returns none after telling the user which ID is wrong.
// Both IDs are parsed before anything is reported, and when both are bad the Shipment ID is named
// first and gets the focus; the Order ID is reported on the next try.
std::optional<ShipmentFilter> frmShipmentNavigator::filter()
{
    const TypedShipmentId shipment = typedId(txtID);
    const TypedShipmentId order = typedId(txtOrderID);
    if (!shipment.valid || !order.valid) {
        ui::Messages::ok((shipment.valid ? u"The Order ID"_s : u"The Shipment ID"_s)
                             + u" must be a whole number."_s,
                         u"Invalid Input"_s);
        ui::FocusChecks::focusBack(shipment.valid ? txtOrderID : txtID);
        return std::nullopt;
    }
    ShipmentFilter f;
    f.customer = cmbCustomer->currentText();
    f.orderNumber = txtOrderNumber->text();
    f.trackNumber = txtTrackingNo->text();
    f.vendorPO = txtVendorPO->text();
    f.pattern = txtPattern->text();
    f.shipmentId = shipment.id;
    f.orderId = order.id;
    f.byShipDate = chkShipDate->isChecked();
    f.startDate = dtStartDate->value();
    f.endDate = dtEndDate->value();
    // Comes from the signed-in user's state and not from a control, so nothing typed in the
    // criteria changes it. It is stored with the filter, so Refresh repeats the search with the
    // date that applied when Find was pressed.
    f.accessDate = AppState.CurrentUserAccessDate;
    return f;
}

// A refused filter returns before m_lastFilter is touched, so Refresh still repeats the last
// accepted search.
void frmShipmentNavigator::UpdateGrids()
{
    const std::optional<ShipmentFilter> f = filter();
    if (!f)
        return;
    // Remembered before the search runs, and so even when it finds nothing. The grid may then
    // still show an earlier result while Refresh repeats the newer, empty search, which can pick
    // up shipments saved since.
    m_lastFilter = f;
    showShipments(*f);
    grid::firstRowCurrent(*vsfgShipments);
}

void frmShipmentNavigator::Refresh()
{
    if (!m_lastFilter)
        return;
    // Has to be a named object created before the refill: it notes the place in the old list and
    // works through its lifetime, which ends only after showShipments has returned. An unnamed
    // temporary would be gone before the rows change.
    const grid::KeptPlace kept(*vsfgShipments);
    showShipments(*m_lastFilter);
}

// Shared by Find and Refresh, which differ only in where the filter comes from and what happens to
// the current row afterwards.
void frmShipmentNavigator::showShipments(const ShipmentFilter& filter)
{
    const ui::WaitCursor wait;
    // The list shows its first screen at once and reads on as the view scrolls.
    auto source = std::make_shared<grid::RecordPages<ShipmentListLine>>(
        AppState.db(), shipmentSearchList(filter), readShipmentListLine,
        [](const ShipmentListLine& l) { return shipmentListColumns().row(l); });
    // The first rows are fetched before the grid is touched, which is what allows an empty result
    // to return with both lists intact. The fetch also advances the source, so these rows must be
    // handed to refill along with it; the source alone would carry on after them.
    QList<grid::SourceRow> first = source->next(grid::GridModel::FirstScreenRows);
    // Nothing found: the lists keep what they showed.
    if (first.isEmpty())
        return;
    // Redrawing is switched off only after the early return above, so every normal path that turns
    // it off reaches the line that turns it on again.
    vsfgShipments->setRedraw(false);
    shipmentListColumns().refill(*vsfgShipments, shipmentListHeaders, std::move(source), std::move(first));
    vsfgShipments->setColsAlignment(0, shipmentcol::Count - 1, Qt::AlignCenter);
    vsfgShipments->autoSizeCols();
    vsfgShipments->setRedraw(true);
    // The old lines belong to a shipment of the previous list. They are removed here and come back
    // when a row of the new list becomes current.
    vsfgItems->clear();
}

// Only the new row matters, so the other three arguments are unnamed. A row without a shipment
// leaves the line list as it is.
void frmShipmentNavigator::ShowShipmentLines(int, int, int newRow, int)
{
    const std::optional<int> shipment = shipmentAt(newRow);
    if (!shipment)
        return;
    const ui::WaitCursor wait;
    // Loaded before redrawing is switched off, so if the query throws, the grid keeps its earlier
    // lines and still repaints.
    const QList<ShipmentLineListLine> lines = loadShipmentLineList(AppState.db(), *shipment);
    vsfgItems->setRedraw(false);
    shipmentLineColumns().refill(*vsfgItems, shipmentLineHeaders, lines);
    vsfgItems->setColsAlignment(0, shipmentlinecol::Count - 1, Qt::AlignCenter);
    // Prices and weights get their display formats after the refill, so the cells hold the plain
    // values and only their appearance changes.
    for (int col : {shipmentlinecol::PriceEach, shipmentlinecol::PriceExt})
        vsfgItems->setColFormat(col, QString::fromUtf16(format::GridMoneyFormat));
    for (int col : {shipmentlinecol::WeightEach, shipmentlinecol::WeightExt})
        vsfgItems->setColFormat(col, QString::fromUtf16(format::WeightFormat));
    vsfgItems->autoSizeCols();
    vsfgItems->setRedraw(true);
}

// The one way from a grid row to a shipment, used by the line list, the double-click, the packing
// slip and the bill of lading. With one fixed row and five rows in all, rows 1 to 4 can name a
// shipment, while -1, 0 and 5 give none.
std::optional<int> frmShipmentNavigator::shipmentAt(int row) const
{
    if (row < vsfgShipments->fixedRows() || row >= vsfgShipments->rows())
        return std::nullopt;
    // A cell that holds no integer also gives none. The grid stores 64-bit integers, and the cast
    // relies on shipment IDs fitting an int, the type used for them throughout this window.
    if (const std::optional<qint64> id = vsfgShipments->value(row, shipmentcol::ShipmentID).integer())
        return int(*id);
    return std::nullopt;
}

void frmShipmentNavigator::btnClear_Click()
{
    // Index -1 means no customer is chosen.
    cmbCustomer->chooseIndex(-1);
    for (QLineEdit* box : {txtOrderNumber, txtTrackingNo, txtPattern, txtID, txtOrderID})
        box->clear();
    chkShipDate->setChecked(false);
    vsfgShipments->clear();
    vsfgItems->clear();
    Frame3->setTitle(LineItemsCaption);
    // With no remembered filter Refresh returns at once, so F5 cannot bring the cleared list back;
    // the next accepted Find sets it again.
    m_lastFilter.reset();
}

// ---------------------------------------------------------------------------
// Handing shipments on

// Opening shipment entry tests its permission, as its menu item does.
void frmShipmentNavigator::vsfgShipments_DblClick()
{
    const std::optional<int> shipment = shipmentAt(vsfgShipments->row());
    // Without a shipment on the current row the entry window is still asked for, with an empty ID
    // in place of a number.
    openSavedShipment(shipment ? QString::number(*shipment) : QString());
}

void frmShipmentNavigator::btnNewShipment_Click()
{
    ui::Workspace::open<frmShipmentEntry>();
}

// Gathers the selected shipments, checks that they can share one bill of lading and prints a
// single one for all of them. A mismatch shows one message and prints nothing: if two shipments
// are found to differ in freight terms, the user has to change the selection and press the button
// again.
void frmShipmentNavigator::btnBOL_Click()
{
    QList<ShipmentListLine> selected;
    QList<int> shipments;
    // Selected rows without a shipment ID are skipped, so both lists grow together and describe
    // the same shipments in the same order.
    for (int row : vsfgShipments->selectedRows()) {
        const std::optional<int> shipment = shipmentAt(row);
        if (!shipment)
            continue;
        // The record is read back from the grid's cells, so the check compares what the list shows
        // without another query.
        selected << shipmentListColumns().read(*vsfgShipments, row);
        shipments << *shipment;
    }
    // Tested before the comparison, so billOfLadingMismatch is only called with at least one
    // shipment.
    if (shipments.isEmpty()) {
        ui::Messages::ok(u"You must select a Shipment."_s, u"Invalid Selection"_s);
        return;
    }
    switch (billOfLadingMismatch(selected)) {
    case BillOfLadingMismatch::Customer:
        ui::Messages::ok(u"All selected shipments must have the same Customer."_s, u"Customers Do Not Match"_s);
        vsfgShipments->setFocus();
        break;
    case BillOfLadingMismatch::FreightTerms:
        ui::Messages::ok(u"All selected shipments must have the same Freight Terms."_s,
                         u"Freight Terms Do Not Match"_s);
        break;
    case BillOfLadingMismatch::ShipTo:
        ui::Messages::ok(u"All selected shipments must have the same Ship To"_s, u"Ship To Does Not Match"_s);
        break;
    case BillOfLadingMismatch::None:
        shippingReports.call(&ShippingReports::PrintBillOfLading, shipments, true, 1);
        break;
    }
}

// Works on the current row only, whatever else is selected, and does nothing, without a message,
// when that row holds no shipment.
void frmShipmentNavigator::btnPackingSlip_Click()
{
    if (const std::optional<int> shipment = shipmentAt(vsfgShipments->row()))
        shippingReports.call(&ShippingReports::PrintPackingSlip, *shipment, true, 1);
}

void frmShipmentNavigator::btnPrintSearch_Click() { printResults(false); }
void frmShipmentNavigator::btnPrintShort_Click() { printResults(true); }

// Only the customer, the order number and the ship dates reach the lists.
void frmShipmentNavigator::printResults(bool shortList)
{
    // The header counts as a row: one row means an empty list, two mean one shipment.
    if (vsfgShipments->rows() < 2) {
        ui::Messages::ok(u"There are no results to print."_s, u"No Results"_s);
        return;
    }
    // The reports are given criteria and not the listed rows, so they do their own selecting; the
    // grid is consulted only to see whether anything is listed.
    const ShipmentListCriteria criteria{cmbCustomer->currentText(), txtOrderNumber->text(),
                                        chkShipDate->isChecked(), dtStartDate->value(), dtEndDate->value()};
    if (shortList)
        shippingReports.call(&ShippingReports::PrintShipmentNavigatorShortList, criteria);
    else
        shippingReports.call(&ShippingReports::PrintShipmentNavigatorList, criteria);
}

void frmShipmentNavigator::btnClipboard_Click()
{
    ui::Clipboard::setText(vsfgShipments->selectionClipText());
}

void frmShipmentNavigator::btnPrint_Click()
{
    ui::Workspace::open<frmShipPrint>();
}

} // namespace shipping
