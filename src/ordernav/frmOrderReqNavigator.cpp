/*
 * Lists requisitions by filter, shows the lines of the current one, and lets a waiting one be
 * denied or turned into an order. UpdateGrids copies the controls into a search, keeps it in
 * m_lastSearch and hands it to showRequisitions; Refresh repeats the kept copy. Cursor moves in
 * the upper list load the lower one through the ID that requisitionAt reads from the row. Both
 * decisions pass waitingRequisition first, then change the stored requisition, which can still
 * refuse, and then search again.
 */
#include "ordernav/frmOrderReqNavigator.h"

#include "items/HandOffs.h"
#include "ordernav/rules/Requisitions.h"
#include "platform/core/Clock.h"
#include "platform/format/NumberFormat.h"
#include "platform/grid/Grid.h"
#include "platform/grid/RecordColumns.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "records/Lists.h"
#include "shell/AppState.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace ordernav {

namespace {

constexpr int ReqNavigatorWidthTwips = 11160;

// Matched to reqcol by position: "Req ID" is the tenth text and reqcol::ReqID is 9. A column added
// to the enum needs its text at the same place here.
const QStringList reqHeaders = {u"Order Number"_s, u"Customer"_s, u"Req Date"_s, u"Req. Del. Date"_s,
                                u"Status"_s,       u"Total"_s,    u"Sale Type"_s, u"Terms"_s,
                                u"Memo"_s,         u"Req ID"_s,   u"User"_s};
// Follows the order of reqlinecol in the same way.
const QStringList reqLineHeaders = {u"Item #"_s,      u"Item"_s,        u"Part No."_s,   u"Description"_s,
                                 u"Quantity"_s,    u"Price Each"_s,  u"Price Ext."_s, u"Weight Each"_s,
                                 u"Weight Ext."_s, u"Cubes Each"_s,  u"Cubes Ext."_s};

// Ties each list column to a member of the record, so the column kinds and the cells come from one
// table. It is built on the first call and shared from then on.
const grid::RecordColumns<RequisitionListLine>& reqColumns()
{
    static const auto columns = grid::RecordColumns<RequisitionListLine>()
                                    .field(reqcol::OrderNumber, &RequisitionListLine::OrderNumber)
                                    .field(reqcol::Customer, &RequisitionListLine::Customer)
                                    .field(reqcol::ReqDate, &RequisitionListLine::ReqDate)
                                    .field(reqcol::ReqDelDate, &RequisitionListLine::ReqDelDate)
                                    .field(reqcol::Status, &RequisitionListLine::Status)
                                    .field(reqcol::Total, &RequisitionListLine::Total)
                                    .field(reqcol::SaleType, &RequisitionListLine::SalesType)
                                    .field(reqcol::Terms, &RequisitionListLine::Terms)
                                    .field(reqcol::Memo, &RequisitionListLine::Memo)
                                    .field(reqcol::ReqID, &RequisitionListLine::ID)
                                    .field(reqcol::User, &RequisitionListLine::EnteredBy);
    return columns;
}

// The column headed "Part No." is filled from ItemName, while "Item" has a member of its own.
const grid::RecordColumns<RequisitionLineView>& lineColumns()
{
    static const auto columns = grid::RecordColumns<RequisitionLineView>()
                                    .field(reqlinecol::ItemNumber, &RequisitionLineView::ItemNumber)
                                    .field(reqlinecol::Item, &RequisitionLineView::Item)
                                    .field(reqlinecol::PartNo, &RequisitionLineView::ItemName)
                                    .field(reqlinecol::Description, &RequisitionLineView::Description)
                                    .field(reqlinecol::Quantity, &RequisitionLineView::Quantity)
                                    .field(reqlinecol::PriceEach, &RequisitionLineView::PriceEach)
                                    .field(reqlinecol::PriceExt, &RequisitionLineView::PriceExt)
                                    .field(reqlinecol::WeightEach, &RequisitionLineView::WeightEach)
                                    .field(reqlinecol::WeightExt, &RequisitionLineView::WeightExt)
                                    .field(reqlinecol::CubesEach, &RequisitionLineView::CubesEach)
                                    .field(reqlinecol::CubesExt, &RequisitionLineView::CubesExt);
    return columns;
}

// Must equal the status text as the list shows it, since waitingRequisition compares the two as
// strings.
const QString Waiting = QString::fromLatin1(ReqWaiting);

} // namespace

frmOrderReqNavigator::frmOrderReqNavigator(QWidget* parent)
    : NavigatorForm(u"frmOrderReqNavigator"_s, u"Sales Order Requisition Navigator"_s, u"Requisitions"_s, ReqNavigatorWidthTwips,
                    parent)
{
    cmbCustomer = ui::pickList(Frame1, u"cmbCustomer"_s, true);
    cmbSalesRep = ui::pickList(Frame1, u"cmbSalesRep"_s, true);
    chkOrderDate = ui::checkBox(Frame1, u"chkOrderDate"_s, u"Order Date"_s);
    dtStartDate = ui::datePicker(Frame1, u"dtStartDate"_s);
    dtEndDate = ui::datePicker(Frame1, u"dtEndDate"_s);
    cmbStatus = ui::pickList(Frame1, u"cmbStatus"_s, true);
    txtOrderNumber = ui::textBox(Frame1, u"txtOrderNumber"_s);
    btnDeny = ui::button(Frame1, u"btnDeny"_s, u"Deny Requisition"_s);
    cmbConvert = ui::button(Frame1, u"cmbConvert"_s, u"Convert to SO"_s);
    btnFind = ui::button(Frame1, u"btnFind"_s, u"Find"_s);
    btnFind->setDefault(true);
    btnClear = ui::button(Frame1, u"btnClear"_s, u"Clear"_s);
    btnExit = ui::button(Frame1, u"btnExit"_s, u"Exit"_s);
    // Comes after all the controls are made, because it places them and sets their focus order by
    // pointer.
    buildLayout();

    ui::on(btnFind, &QPushButton::clicked, this, &frmOrderReqNavigator::btnFind_Click);
    ui::on(btnClear, &QPushButton::clicked, this, &frmOrderReqNavigator::btnClear_Click);
    ui::on(btnExit, &QPushButton::clicked, this, &frmOrderReqNavigator::btnExit_Click);
    setCancelButton(btnExit);
    ui::shortcut(btnFind, QKeySequence::Find);
    ui::shortcut(btnExit, QKeySequence::Close);
    ui::enterPresses(txtOrderNumber, btnFind);
    ui::shortcut(this, QKeySequence::Refresh, [this] { Refresh(); });
    ui::on(btnDeny, &QPushButton::clicked, this, &frmOrderReqNavigator::btnDeny_Click);
    ui::on(cmbConvert, &QPushButton::clicked, this, &frmOrderReqNavigator::cmbConvert_Click);
    // Only the new row is passed on; the old row and both columns are dropped.
    ui::on(vsfgOrders, &grid::Grid::afterRowColChange, this,
           [this](int, int, int newRow, int) { ShowRequisitionLineItems(newRow); });
    ui::FocusChecks::selectAllOnFocus({txtOrderNumber});
}

void frmOrderReqNavigator::buildLayout()
{
    auto* rows = new QGridLayout;
    rows->addWidget(ui::caption(u"Customer"_s, Frame1), 0, 0);
    rows->addWidget(cmbCustomer, 0, 1, 1, 3);
    rows->addWidget(ui::caption(u"Sales Rep"_s, Frame1), 0, 4);
    rows->addWidget(cmbSalesRep, 0, 5);
    rows->addWidget(chkOrderDate, 1, 0);
    rows->addWidget(dtStartDate, 1, 1);
    rows->addWidget(ui::caption(u"to"_s, Frame1), 1, 2);
    rows->addWidget(dtEndDate, 1, 3);
    rows->addWidget(ui::caption(u"Status"_s, Frame1), 1, 4);
    rows->addWidget(cmbStatus, 1, 5);
    rows->addWidget(ui::caption(u"Order Number"_s, Frame1), 2, 0);
    rows->addWidget(txtOrderNumber, 2, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnDeny, cmbConvert, btnFind, btnClear, btnExit})
        buttons->addWidget(b);
    rows->addLayout(buttons, 2, 4, 1, 2);
    rows->setColumnStretch(1, 1);
    rows->setColumnStretch(3, 1);
    rows->setColumnStretch(5, 1);
    layOut(rows);

    // The focus order differs from the places in the grid: the order number follows the dates, and
    // the sales rep comes after it although it stands in the first row.
    const QList<QWidget*> order = {cmbCustomer, chkOrderDate, dtStartDate, dtEndDate, txtOrderNumber, cmbSalesRep,
                                   cmbStatus,   btnDeny,      cmbConvert,  btnFind,   btnClear,       btnExit};
    setFieldOrder(order);
}

void frmOrderReqNavigator::Form_Load()
{
    openEmpty();
    // Only the filter lists are loaded here. No search runs, so F5 has nothing to repeat until
    // Find is pressed.
    ui::guarded([this] { LoadRequisitionLists(); });
}

void frmOrderReqNavigator::LoadRequisitionLists()
{
    db::Connection& c = AppState.db();
    ui::fill(cmbStatus, requisitionStatuses());
    ui::fill(cmbCustomer, records::customerNames(c));
    ui::fill(cmbSalesRep, records::activeSalesReps(c));
    // The range starts as today to today. btnClear_Click unticks the date box but leaves these two
    // dates as they are.
    dtStartDate->setValue(core::Clock::today());
    dtEndDate->setValue(core::Clock::today());
}

void frmOrderReqNavigator::btnExit_Click() { unload(); }

void frmOrderReqNavigator::btnFind_Click() { UpdateGrids(); }

void frmOrderReqNavigator::UpdateGrids()
{
    RequisitionSearch s;
    s.customer = ui::chosenText(cmbCustomer);
    s.status = ui::chosenText(cmbStatus);
    // The dates are copied whether or not the box is ticked; this flag carries the tick along with
    // them.
    s.byReqDate = chkOrderDate->isChecked();
    s.startDate = dtStartDate->value();
    s.endDate = dtEndDate->value();
    s.orderNumber = txtOrderNumber->text();
    // With no rep chosen the key is invalid or null, and toInt() would make it 0, a rep ID nobody
    // picked. repId is then left as it was.
    if (const QVariant rep = cmbSalesRep->chosenKey(); rep.isValid() && !rep.isNull())
        s.repId = rep.toInt();
    // Kept before the query runs, so F5 can repeat a search that failed.
    m_lastSearch = s;
    showRequisitions(s);
    // A new search starts at the top of the list, where Refresh keeps the place instead.
    grid::firstRowCurrent(*vsfgOrders);
}

void frmOrderReqNavigator::Refresh()
{
    // Nothing was searched yet, or Clear has dropped the last search.
    if (!m_lastSearch)
        return;
    // Has to be made while the old rows still stand and to live until the new ones are in, so it
    // is a named local and not a temporary.
    const grid::KeptPlace kept(*vsfgOrders);
    showRequisitions(*m_lastSearch);
}

void frmOrderReqNavigator::showRequisitions(const RequisitionSearch& search)
{
    {
        // The inner block ends the wait cursor as soon as the list is filled.
        const ui::WaitCursor wait;
        // Read before the grid is touched, so a query that fails leaves the old list standing.
        const QList<RequisitionListLine> found = loadRequisitionList(AppState.db(), search);
        vsfgOrders->setRedraw(false);
        startList(vsfgOrders, reqHeaders);
        reqColumns().setColKinds(*vsfgOrders);
        vsfgOrders->addRows(reqColumns().cells(found));
        vsfgOrders->setColsAlignment(0, reqcol::Count - 1, Qt::AlignCenter);
        vsfgOrders->setColFormat(reqcol::Total, QString::fromUtf16(format::GridMoneyFormat));
        // Sized after the rows and the money format are in, so the widths are taken from the text
        // as it is shown.
        vsfgOrders->autoSizeCols();
        vsfgOrders->setRedraw(true);
    }
    // The lines belonged to a row of the list just replaced.
    vsfgItems->clear();
}

std::optional<int> frmOrderReqNavigator::requisitionAt(int row) const
{
    // Row 0 is the header. With rows() at 4, rows 1 to 3 pass, while -1, 0 and 4 give none.
    if (row < 1 || row >= vsfgOrders->rows())
        return std::nullopt;
    // Read from the cell's value and not its text, so a display format cannot alter the ID. A cell
    // that holds no integer gives none as well.
    if (const std::optional<qint64> id = vsfgOrders->value(row, reqcol::ReqID).integer())
        return int(*id);
    return std::nullopt;
}

// Every move of the cursor, to another column of the same row too.
void frmOrderReqNavigator::ShowRequisitionLineItems(int newRow)
{
    const std::optional<int> id = requisitionAt(newRow);
    // The caption and lines already shown stay as they are when the cursor lands on no data row.
    if (!id)
        return;
    // The caption names the order number the clerk sees; the lines are loaded by the requisition
    // ID, which is another column.
    showLinesCaption(u"Requisition %1 Line Items"_s.arg(vsfgOrders->text(newRow, reqcol::OrderNumber)));
    const QList<RequisitionLineView> lines = loadRequisitionLines(AppState.db(), *id);
    vsfgItems->setRedraw(false);
    startList(vsfgItems, reqLineHeaders);
    lineColumns().setColKinds(*vsfgItems);
    vsfgItems->addRows(lineColumns().cells(lines));
    vsfgItems->setColsAlignment(0, reqlinecol::Count - 1, Qt::AlignCenter);
    vsfgItems->setColFormat(reqlinecol::PriceEach, QString::fromUtf16(format::GridMoneyFormat));
    vsfgItems->setColFormat(reqlinecol::PriceExt, QString::fromUtf16(format::GridMoneyFormat));
    for (int col : {reqlinecol::WeightEach, reqlinecol::WeightExt})
        vsfgItems->setColFormat(col, QString::fromUtf16(format::WeightFormat));
    for (int col : {reqlinecol::CubesEach, reqlinecol::CubesExt})
        vsfgItems->setColFormat(col, QString::fromUtf16(format::GridQuantityFormat));
    vsfgItems->autoSizeCols();
    vsfgItems->setRedraw(true);
}

void frmOrderReqNavigator::btnClear_Click()
{
    // Index -1 leaves a list with nothing chosen, the state UpdateGrids reads as no rep.
    for (ui::ComboBox* list : {cmbCustomer, cmbStatus, cmbSalesRep})
        list->chooseIndex(-1);
    txtOrderNumber->clear();
    chkOrderDate->setChecked(false);
    clearLists();
    // Without this, F5 would bring back the list just cleared.
    m_lastSearch.reset();
}

// ---------------------------------------------------------------------------
// Deciding a requisition

std::optional<int> frmOrderReqNavigator::waitingRequisition(const QString& refusal, const QString& refusalTitle)
{
    const int row = vsfgOrders->row();
    // Judges by the list alone, which may be older than what is stored. The callers therefore
    // still have to heed the result of denyRequisition or claimRequisition. When this returns
    // none, the clerk has already seen a message, so the callers leave without another.
    const std::optional<int> id = requisitionAt(row);
    if (!id) {
        ui::Messages::ok(u"No Requisition selected. Please select a requisition first."_s,
                         u"No Requisition Selected"_s);
        return std::nullopt;
    }
    // The state the list shows, letter for letter.
    if (vsfgOrders->text(row, reqcol::Status) != Waiting) {
        ui::Messages::ok(refusal, refusalTitle);
        return std::nullopt;
    }
    return id;
}

void frmOrderReqNavigator::btnDeny_Click()
{
    // Used twice: when the list already shows another status, and when the stored requisition
    // turns out to be decided.
    const QString refusal = u"Selected Requisition cannot be denied, it is already Denied or Approved."_s;
    const QString title = u"Cannot Deny Requisition"_s;
    const std::optional<int> id = waitingRequisition(refusal, title);
    // The question is asked only when there is a waiting requisition; a refusal or a "no" leaves
    // the list unsearched.
    if (!id || !ui::Messages::yesNo(u"Are you sure you want to deny the selected Requisition?"_s,
                                    u"Deny Confirmation"_s))
        return;
    // Decided on another workstation since the search: said as for the list.
    if (!denyRequisition(AppState.db(), *id))
        ui::Messages::ok(refusal, title);
    // Runs after a refused denial too, so the list shows the state that caused it. The filters are
    // read as they stand now, and the cursor goes to the first row.
    UpdateGrids();
}

void frmOrderReqNavigator::cmbConvert_Click()
{
    const QString refusal = u"Selected Requisition cannot be converted, it is already Denied or Approved."_s;
    const QString title = u"Cannot Convert Requisition"_s;
    const std::optional<int> id = waitingRequisition(refusal, title);
    if (!id || !ui::Messages::yesNo(u"Are you sure you want to convert the selected Requisition?"_s,
                                    u"Convert Requisition Confirmation"_s))
        return;
    // Claimed before order entry is filled, so no other workstation converts
    // it too; handed back when no order was filled from it.
    if (!claimRequisition(AppState.db(), *id)) {
        ui::Messages::ok(refusal, title);
    } else {
        // Stays false unless order entry reports that it took the requisition.
        bool filled = false;
        const bool handedOver = ui::guarded(
            [&] { filled = items::orderEntryWindow.call(&items::OrderEntryWindow::loadRequisition, *id); });
        // Two ways to fail lead here. If the call breaks off with an error, handedOver is false;
        // if order entry runs but fills nothing, handedOver is true and filled is false. Either
        // way the claim is given back, as otherwise the requisition would stay claimed with no
        // order made from it.
        if (!handedOver || !filled)
            releaseRequisition(AppState.db(), *id);
    }
    // Reached after a conversion, a refused claim and a released one alike, so the status shown is
    // read again in each case.
    UpdateGrids();
}

} // namespace ordernav
