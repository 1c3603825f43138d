/*
 * Searches sales orders by the filters in the top frame, lists them page by page and shows the
 * lines of the current one. Find turns the controls into an OrderSearch, keeps it in m_lastSearch
 * and gives the order list a page source made from it; a change of the current row then loads that
 * order's lines. m_withPaid tells whether the optional paid column is in the list at present, and
 * reading a cell by column depends on it. Refresh repeats the kept search, while saves reported by
 * the change listener replace single rows. The action buttons take the order ID from the list's
 * own cells.
 */
#include "ordernav/frmOrderNavigator.h"

#include "items/HandOffs.h"
#include "ledger/OrderStatus.h"
#include "ordernav/HandOffs.h"
#include "ordernav/OrderDocumentDialogs.h"
#include "ordernav/frmOrderPrint.h"
#include "ordernav/rules/OrderLines.h"
#include "platform/core/Clock.h"
#include "platform/format/NumberFormat.h"
#include "platform/grid/Grid.h"
#include "platform/grid/KeysetPages.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Workspace.h"
#include "records/Lists.h"
#include "shell/AppState.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <memory>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace ordernav {

namespace {

constexpr int OrderNavigatorWidthTwips = 12675;

// The row colours: light red, yellow, red.
const QColor FlaggedColour(0xFF, 0xC0, 0xC0);
const QColor AttentionColour(0xFF, 0xFF, 0x00);
const QColor CreditColour(0xFF, 0x00, 0x00);
// Marks the lines in the lower list that isShort() picks out.
const QColor ShortColour = FlaggedColour;

QColor warningColour(RowWarning w)
{
    switch (w) {
    case RowWarning::Flagged:
        return FlaggedColour;
    case RowWarning::Attention:
        return AttentionColour;
    case RowWarning::Credit:
        return CreditColour;
    case RowWarning::None:
        break;
    }
    // A default QColor is not valid, which means no colour, not black.
    return {};
}

// The headings stand in the same order as the cells of orderRow, and both insert the paid column
// at the same place. A column added to one must be added to the other, and to the ordercol
// numbers, or values appear under the wrong heading. There are 15 headings, or 16 with the paid
// amount.
QStringList orderHeaders(bool withPaid)
{
    QStringList h{u"Order Number"_s, u"Customer"_s, u"Order Date"_s, u"Ship Date"_s, u"Req. Ship Date"_s,
                  u"Ship Method"_s,  u"Status"_s,   u"Total"_s,      u"Memo"_s,      u"Ship To"_s,
                  u"Ship To Phone"_s, u"Ship To Fax"_s, u"Date Added"_s, u"OrderID"_s, u"Pict Ticket Printed"_s};
    if (withPaid)
        h.insert(ordercol::AmountPaid, u"Amount Paid"_s);
    return h;
}

// Thirteen headings in the order of the cells in lineCells. The orderlinecol numbers address the
// same positions, so the three change together.
const QStringList orderLineHeaders = {u"Item #"_s,      u"Item"_s,        u"Part No."_s,     u"Description"_s,
                                 u"Category"_s,    u"Quantity"_s,    u"Shipped"_s,      u"Price Each"_s,
                                 u"Price Ext."_s,  u"Weight Each"_s, u"Weight Ext."_s,  u"Promise Date"_s,
                                 u"Status"_s};

// Builds one list row, with its background colour taken from the order's warning. The warning must
// be set by then; the page source does that with addWarnings for the orders it reads.
grid::SourceRow orderRow(const OrderListLine& o, bool withPaid)
{
    grid::Cells cells{o.OrderNumber,         o.Customer,   o.OrderDate, o.ShipDate, o.RequestedShipDate,
                      o.ShipMethod,          o.Status,     o.Total,     o.Memo,     o.shipTo,
                      o.ShipToPhone,         o.ShipToFax,  o.DateAdded, o.ID,       o.PickTicketPrinted};
    // Inserting moves the cells behind this place one to the right, which is why other code finds
    // its columns through orderColumn().
    if (withPaid)
        cells.insert(ordercol::AmountPaid, grid::Cell(o.Paid));
    return {std::move(cells), warningColour(o.warning)};
}

grid::Cells lineCells(const OrderLineView& l)
{
    return {l.ItemNumber, l.ItemName,  l.VendorNo,   l.ItemDescription, l.Category,    l.Quantity,  l.Shipped,
            l.PriceEach,  l.PriceExt,  l.WeightEach, l.WeightExt,       l.PromiseDate, l.ItemStatus};
}

// Compared letter for letter with the status in the list when a shipment is started, so the
// spelling has to match the stored one.
const QString StatusOpen = u"Open"_s;
const QString StatusPartiallyShipped = u"Partially Shipped"_s;

} // namespace

frmOrderNavigator::frmOrderNavigator(QWidget* parent)
    : NavigatorForm(u"frmOrderNavigator"_s, u"Sales Order Navigator"_s, u"Orders"_s, OrderNavigatorWidthTwips, parent)
{
    cmbCustomer = ui::pickList(Frame1, u"cmbCustomer"_s, true);
    chkOrderDate = ui::checkBox(Frame1, u"chkOrderDate"_s, u"Order Date"_s);
    dtStartDate = ui::datePicker(Frame1, u"dtStartDate"_s);
    dtEndDate = ui::datePicker(Frame1, u"dtEndDate"_s);
    txtOrderNumber = ui::textBox(Frame1, u"txtOrderNumber"_s);
    txtID = ui::textBox(Frame1, u"txtID"_s);
    cmbState = ui::pickList(Frame1, u"cmbState"_s, true);
    cmbSalesRep = ui::pickList(Frame1, u"cmbSalesRep"_s, true);
    // These two keep the list's own keyboard choice.
    cmbLocation = ui::pickList(Frame1, u"cmbLocation"_s, false);
    cmbOrderType = ui::pickList(Frame1, u"cmbOrderType"_s, false);
    cmbStatus = ui::listBox(Frame1, u"cmbStatus"_s, ui::ListBox::Mode::Ticks);
    chkPickTicket = ui::checkBox(Frame1, u"chkPickTicket"_s, u"Pick Ticket Not Printed"_s);
    chkShowPaid = ui::checkBox(Frame1, u"chkShowPaid"_s, u"Show Paid Amount (Slow)"_s);
    btnFind = ui::button(Frame1, u"btnFind"_s, u"Find"_s);
    btnFind->setDefault(true);
    btnClear = ui::button(Frame1, u"btnClear"_s, u"Clear"_s);

    btnCopy = ui::button(Frame1, u"btnCopy"_s, u"Copy Order"_s);
    btnCreatePO = ui::button(Frame1, u"btnCreatePO"_s, u"Create PO"_s);
    btnFlag = ui::button(Frame1, u"btnFlag"_s, u"Flag/Un-Flag"_s);
    btnNewShipment = ui::button(Frame1, u"btnNewShipment"_s, u"Ship Order"_s);
    btnNewOrder = ui::button(Frame1, u"btnNewOrder"_s, u"New Order"_s);
    btnExit = ui::button(Frame1, u"btnExit"_s, u"Exit"_s);

    btnPrint = ui::button(Frame1, u"btnPrint"_s, u"Print Order"_s);
    btnPrintPT = ui::button(Frame1, u"btnPrintPT"_s, u"Print PT"_s);
    btnPrintSearch = ui::button(Frame1, u"btnPrintSearch"_s, u"Print Res. - Long"_s);
    btnPrintSearchShort = ui::button(Frame1, u"btnPrintSearchShort"_s, u"Print Res. - Short"_s);
    Command1 = ui::button(Frame1, u"Command1"_s, u"P"_s);

    // The layout and the handlers use the controls through their pointers, so both steps come
    // after the controls have been created.
    buildLayout();
    connectHandlers();
}

void frmOrderNavigator::buildLayout()
{
    auto* left = new QGridLayout;
    left->addWidget(ui::caption(u"Customer"_s, Frame1), 0, 0);
    left->addWidget(cmbCustomer, 0, 1, 1, 3);
    left->addWidget(chkOrderDate, 1, 0);
    left->addWidget(dtStartDate, 1, 1);
    left->addWidget(ui::caption(u"to"_s, Frame1), 1, 2);
    left->addWidget(dtEndDate, 1, 3);
    left->addWidget(ui::caption(u"Order No./ID"_s, Frame1), 2, 0);
    // The order number and the ID share one grid cell area, the number twice as wide as the ID.
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(txtOrderNumber, 2);
    numbers->addWidget(txtID, 1);
    left->addLayout(numbers, 2, 1, 1, 3);
    left->addWidget(ui::caption(u"State"_s, Frame1), 3, 0);
    left->addWidget(cmbState, 3, 1);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(chkPickTicket);
    boxes->addWidget(chkShowPaid);
    boxes->addStretch();
    left->addLayout(boxes, 4, 0, 1, 4);

    auto* middle = new QGridLayout;
    middle->addWidget(ui::caption(u"Sales Rep"_s, Frame1), 0, 0);
    middle->addWidget(cmbSalesRep, 0, 1);
    middle->addWidget(ui::caption(u"Location"_s, Frame1), 1, 0);
    middle->addWidget(cmbLocation, 1, 1);
    middle->addWidget(ui::caption(u"Type"_s, Frame1), 2, 0);
    middle->addWidget(cmbOrderType, 2, 1);
    middle->setRowStretch(3, 1);

    auto* right = ui::captioned(u"Status"_s, cmbStatus);

    auto* filters = new QHBoxLayout;
    // The factors share out the width as 3 : 2 : 1, so 600 pixels become about 300, 200 and 100.
    filters->addLayout(left, 3);
    filters->addLayout(middle, 2);
    filters->addLayout(right, 1);

    // As wide as it is high, since its caption is a single letter.
    Command1->setFixedWidth(Command1->sizeHint().height());
    btnPrintSearchShort->setVisible(false);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnFind, btnClear, btnCopy, btnCreatePO, btnFlag, btnNewShipment, btnNewOrder})
        buttons->addWidget(b);
    // The stretch takes up the spare width and so pushes the second group of buttons to the right
    // edge.
    buttons->addStretch();
    for (QPushButton* b : {btnPrint, btnPrintPT, btnPrintSearch, btnPrintSearchShort, Command1, btnExit})
        buttons->addWidget(b);

    auto* criteria = new QVBoxLayout;
    criteria->addLayout(filters);
    criteria->addLayout(buttons);
    layOut(criteria);
}

void frmOrderNavigator::connectHandlers()
{
    ui::on(btnFind, &QPushButton::clicked, this, &frmOrderNavigator::btnFind_Click);
    ui::on(btnClear, &QPushButton::clicked, this, &frmOrderNavigator::btnClear_Click);
    ui::on(btnCopy, &QPushButton::clicked, this, &frmOrderNavigator::btnCopy_Click);
    ui::on(btnCreatePO, &QPushButton::clicked, this, &frmOrderNavigator::btnCreatePO_Click);
    ui::on(btnFlag, &QPushButton::clicked, this, &frmOrderNavigator::btnFlag_Click);
    ui::on(btnNewShipment, &QPushButton::clicked, this, &frmOrderNavigator::btnNewShipment_Click);
    ui::on(btnNewOrder, &QPushButton::clicked, this, &frmOrderNavigator::btnNewOrder_Click);
    ui::on(btnExit, &QPushButton::clicked, this, &frmOrderNavigator::btnExit_Click);
    setCancelButton(btnExit);
    ui::shortcut(btnFind, QKeySequence::Find);
    ui::shortcut(btnPrint, QKeySequence::Print);
    ui::shortcut(btnExit, QKeySequence::Close);
    // Enter in either number box starts the search.
    for (QWidget* box : {txtOrderNumber, txtID})
        ui::enterPresses(box, btnFind);
    ui::shortcut(this, QKeySequence::Refresh, [this] { Refresh(); });
    ui::on(btnPrint, &QPushButton::clicked, this, &frmOrderNavigator::btnPrint_Click);
    ui::on(btnPrintPT, &QPushButton::clicked, this, &frmOrderNavigator::btnPrintPT_Click);
    ui::on(btnPrintSearch, &QPushButton::clicked, this, &frmOrderNavigator::btnPrintSearch_Click);
    ui::on(btnPrintSearchShort, &QPushButton::clicked, this, &frmOrderNavigator::btnPrintSearchShort_Click);
    ui::on(Command1, &QPushButton::clicked, this, &frmOrderNavigator::Command1_Click);
    ui::on(vsfgOrders, &grid::Grid::doubleClicked, this, &frmOrderNavigator::OpenSelectedOrder);
    // Of the four positions reported only the new row matters, as the lines depend on the row and
    // not on the column.
    ui::on(vsfgOrders, &grid::Grid::afterRowColChange, this,
           [this](int, int, int newRow, int) { ShowOrderLineItems(newRow); });
    ui::FocusChecks::onLeave(cmbCustomer, [this] { cmbCustomer_LostFocus(); });
    ui::FocusChecks::selectAllOnFocus({txtOrderNumber});
    // Held by the form because the callback captures it: the listener ends when the form does.
    // Changes that touch no row of Orders are passed over.
    m_changes = std::make_unique<db::ChangeListener>(AppState.db(), [this](const db::ChangedRows& rows) {
        if (const QSet<qint64> orders = rows.ids(u"Orders"_s); !orders.isEmpty())
            ui::guarded([&] { ShowChangedOrders(orders); });
    });
}

// ---------------------------------------------------------------------------
// Opening and closing

void frmOrderNavigator::Form_Load()
{
    // Tells the rest of the program that the navigator is open. Form_Unload and btnExit_Click take
    // it back.
    AppState.OrderNavigatorOpen = true;
    openEmpty();
    ui::guarded([this] { LoadNavigatorLists(); });
}

void frmOrderNavigator::Form_Unload() { AppState.OrderNavigatorOpen = false; }

void frmOrderNavigator::LoadNavigatorLists()
{
    db::Connection& c = AppState.db();
    for (const QString& status : navigatorStatuses())
        cmbStatus->addEntry(status);
    ui::fill(cmbOrderType, records::orderTypeNames(c));
    // The key of a customer entry is its Inactive value and not an ID, so the search goes by the
    // customer's text and cmbCustomer_LostFocus reads the key.
    ui::fill(cmbCustomer, records::activeCustomersWithInactive(c));
    ui::fill(cmbState, records::stateNames(c));
    ui::fill(cmbSalesRep, records::activeSalesReps(c));
    ui::fill(cmbLocation, records::activeLocationNames(c));
    // The range starts as a single day, today to today; chkOrderDate decides whether the search
    // goes by it.
    dtStartDate->setValue(core::Clock::today());
    dtEndDate->setValue(core::Clock::today());
}

void frmOrderNavigator::btnExit_Click()
{
    // After unload() only the shared state is written, no member of the form. Setting the flag to
    // false a second time changes nothing.
    unload();
    AppState.OrderNavigatorOpen = false;
}

// ---------------------------------------------------------------------------
// The search

void frmOrderNavigator::btnFind_Click() { UpdateGrids(); }

// Collects the controls into a search, or gives nothing when the ID box holds something other than
// a whole number. Only the ID can fail; the other filters are taken as they are.
std::optional<OrderSearch> frmOrderNavigator::search() const
{
    OrderSearch s;
    // A blank box leaves orderId unset, so there is no filter by ID. " 1042 " is trimmed and gives
    // 1042; "10.5", "12a" and a number too large for an int make toInt report failure.
    if (const QString id = txtID->text().trimmed(); !id.isEmpty()) {
        bool whole = false;
        const int n = id.toInt(&whole);
        if (!whole)
            return std::nullopt;
        s.orderId = n;
    }
    s.customer = ui::chosenText(cmbCustomer);
    s.statuses = cmbStatus->tickedTexts();
    s.byOrderDate = chkOrderDate->isChecked();
    s.startDate = dtStartDate->value();
    s.endDate = dtEndDate->value();
    s.pickTicketNotPrinted = chkPickTicket->isChecked();
    s.orderNumber = txtOrderNumber->text();
    s.state = ui::chosenText(cmbState);
    // Without a sales rep the key is invalid or null. Converting it anyway would give 0 and search
    // for a rep with that ID.
    if (const QVariant rep = cmbSalesRep->chosenKey(); rep.isValid() && !rep.isNull())
        s.repId = rep.toInt();
    s.location = ui::chosenText(cmbLocation);
    s.orderType = ui::chosenText(cmbOrderType);
    s.withPaid = chkShowPaid->isChecked();
    // The date of the user logged in at this moment; it stays in the search when m_lastSearch
    // keeps it.
    s.accessDate = AppState.CurrentUserAccessDate;
    return s;
}

// Runs a new search from the controls, unlike Refresh, which repeats the last one.
void frmOrderNavigator::UpdateGrids()
{
    const std::optional<OrderSearch> s = search();
    if (!s) {
        ui::Messages::ok(u"The order ID must be a whole number."_s, u"Invalid Entry"_s);
        return;
    }
    // Kept only once the ID has proved valid, so a mistyped one leaves both the list and the
    // search that Refresh repeats as they were.
    m_lastSearch = s;
    {
        const ui::WaitCursor wait;
        fillOrders(*s);
    }
    // The old lines go before the first row becomes current, because a change of row loads that
    // order's lines. Clearing afterwards would wipe them. When nothing was found the line list
    // stays empty.
    vsfgItems->clear();
    grid::firstRowCurrent(*vsfgOrders);
}

void frmOrderNavigator::Refresh()
{
    // Nothing has been searched since the form opened or since Clear, so there is nothing to
    // repeat.
    if (!m_lastSearch)
        return;
    // Has to be made before fillOrders empties the list, and lives to the end of the method,
    // beyond the clearing of the lines.
    const grid::KeptPlace kept(*vsfgOrders);
    {
        const ui::WaitCursor wait;
        fillOrders(*m_lastSearch);
    }
    vsfgItems->clear();
}

// The rows the search finds, as the list shows them: each order's warning
// comes from its customer's balances, read for the customers of each screen.
std::shared_ptr<grid::PageSource> frmOrderNavigator::orderPages(const OrderSearch& search) const
{
    // The functions below are called as pages are read, which can be long after this method has
    // returned. They therefore hold copies of these values and not the search itself, whose
    // reference may have ended. The day and the past-due limit also stay the same for all pages of
    // one list, so orders on a later page are judged like those on the first.
    const bool withPaid = search.withPaid;
    db::Connection& c = AppState.db();
    const QDate today = core::Clock::today();
    const int pastDueDays = AppState.PastDueDays;
    return std::make_shared<grid::RecordPages<OrderListLine>>(
        c, orderSearchList(search), [withPaid](const db::Query& q) { return readOrderListLine(q, withPaid); },
        [withPaid](const OrderListLine& o) { return orderRow(o, withPaid); },
        [&c, today, pastDueDays](QList<OrderListLine>& orders) { addWarnings(c, orders, today, pastDueDays); });
}

// The list shows its first screen at once and reads on as the view scrolls.
void frmOrderNavigator::fillOrders(const OrderSearch& search)
{
    const bool withPaid = search.withPaid;
    // Changes together with the columns: orderAt and listedText use it to find their cells, and a
    // stale value would make them read the neighbouring column.
    m_withPaid = withPaid;
    const QStringList headers = orderHeaders(withPaid);
    // No repainting until the list is complete, so the half-built state is not drawn.
    vsfgOrders->setRedraw(false);
    startList(vsfgOrders, headers);
    vsfgOrders->setColKind(orderColumn(ordercol::Total, withPaid), grid::Value::Kind::Money);
    vsfgOrders->setPageSource(orderPages(search));
    // Index of the last column: 14 for the 15 headings, 15 when the paid amount is shown.
    const int last = int(headers.size()) - 1;
    vsfgOrders->setColsAlignment(0, last, Qt::AlignCenter);
    vsfgOrders->setColFormat(orderColumn(ordercol::Total, withPaid), QString::fromUtf16(format::GridMoneyFormat));
    // The column exists only in this case. Its own number is already its position, so it needs no
    // orderColumn().
    if (withPaid)
        vsfgOrders->setColFormat(ordercol::AmountPaid, QString::fromUtf16(format::GridMoneyFormat));
    vsfgOrders->autoSizeCols();
    // Row heights depend on how the text wraps, and that depends on the column widths. So the
    // columns are sized first, then wrapping is turned on, then the rows are sized.
    vsfgOrders->setWordWrap(true);
    vsfgOrders->autoSizeRows();
    vsfgOrders->setRedraw(true);
}

void frmOrderNavigator::btnClear_Click()
{
    cmbStatus->setAllTicked(false);
    // Index -1 means no entry chosen, which takes the filter away.
    for (ui::ComboBox* list : {cmbCustomer, cmbLocation, cmbState, cmbSalesRep, cmbOrderType})
        list->chooseIndex(-1);
    txtOrderNumber->clear();
    txtID->clear();
    chkOrderDate->setChecked(false);
    chkShowPaid->setChecked(false);
    clearLists();
    // With the lists emptied, Refresh must not bring the old result back.
    m_lastSearch.reset();
}

void frmOrderNavigator::cmbCustomer_LostFocus()
{
    if (cmbCustomer->currentIndex() < 0)
        return;
    // The Inactive value kept with the entry, read as a truth value.
    const QVariant inactive = cmbCustomer->chosenKey();
    // The value may arrive as a number or as text. A number counts as inactive unless it is 0, so
    // 1 and -1 both do; text that is no number counts only when it reads "True" in any case. An
    // empty value leaves the customer active.
    bool number = false;
    const double n = inactive.toDouble(&number);
    const bool isInactive = number ? n != 0 : inactive.toString().compare(u"True"_s, Qt::CaseInsensitive) == 0;
    if (isInactive)
        ui::Messages::ok(u"This customer is set to InActive Status."_s, u"Inactive Customer"_s);
}

// ---------------------------------------------------------------------------
// The lines of the current order

std::optional<int> frmOrderNavigator::orderAt(int row) const
{
    // Row 0 is the header, so orders start at row 1: in a list of 3 rows, 1 and 2 qualify. Before
    // the first search there are no rows and each index fails, as does a negative one for no row.
    if (row < 1 || row >= vsfgOrders->rows())
        return std::nullopt;
    if (const std::optional<qint64> id = vsfgOrders->value(row, orderColumn(ordercol::OrderID, m_withPaid)).integer())
        return int(*id);
    return std::nullopt;
}

// Does not test the row; its callers have had an order from orderAt for the same row first.
QString frmOrderNavigator::listedText(int row, ordercol::Col col) const
{
    return vsfgOrders->text(row, orderColumn(col, m_withPaid));
}

QList<int> frmOrderNavigator::selectedOrders() const
{
    QList<int> ids;
    // Without an order at the end of the selection the result is empty, even if other rows are
    // selected.
    if (!orderAt(vsfgOrders->selectionEndRow()))
        return ids;
    for (int row : vsfgOrders->selectedRows())
        if (const std::optional<int> id = orderAt(row))
            ids << *id;
    return ids;
}

// Refills the lower list with the lines of the order in the given row. It runs when the current
// row changes and again from ShowChangedOrders when the current order was saved.
void frmOrderNavigator::ShowOrderLineItems(int newRow)
{
    const std::optional<int> id = orderAt(newRow);
    // A row without an order, as while the list is being emptied, leaves the lower list as it
    // stands.
    if (!id)
        return;
    showLinesCaption(u"Order %1 Line Items"_s.arg(listedText(newRow, ordercol::OrderNumber)));
    vsfgItems->setRedraw(false);
    startList(vsfgItems, orderLineHeaders);
    const QList<OrderLineView> lines = loadOrderLines(AppState.db(), *id);
    for (const OrderLineView& l : lines) {
        const int row = vsfgItems->addCells(lineCells(l));
        if (isShort(l))
            vsfgItems->setRowBackColor(row, ShortColour);
    }
    // These two are hidden, not left out, so the columns after them keep their orderlinecol
    // positions.
    vsfgItems->setColHidden(orderlinecol::PartNo, true);
    vsfgItems->setColHidden(orderlinecol::Category, true);
    // A range of columns with both ends included; the ones after WeightEach keep their own
    // alignment.
    vsfgItems->setColsAlignment(orderlinecol::ItemNumber, orderlinecol::WeightEach, Qt::AlignCenter);
    vsfgItems->setColFormat(orderlinecol::PriceEach, QString::fromUtf16(format::GridMoneyFormat));
    vsfgItems->setColFormat(orderlinecol::PriceExt, QString::fromUtf16(format::GridMoneyFormat));
    for (int col : {orderlinecol::WeightEach, orderlinecol::WeightExt})
        vsfgItems->setColFormat(col, QString::fromUtf16(format::WeightFormat));
    vsfgItems->autoSizeCols();
    vsfgItems->setRedraw(true);
}

// Each listed order a save changed is read again in its row, by its ID
// alone: it stays listed where it stands (also when the filters would no
// longer find it) with what it holds now, and the clerk keeps the place, the
// current row and the selection. The lines shown follow their order.
void frmOrderNavigator::ShowChangedOrders(const QSet<qint64>& orders)
{
    // Remembered so that the lines are loaded again only if the current order is among those
    // changed.
    const int current = vsfgOrders->row();
    bool linesChanged = false;
    // Starts below the header. Only rows already in the list are visited, so a newly saved order
    // is not added here.
    for (int row = vsfgOrders->fixedRows(); row < vsfgOrders->rows(); ++row) {
        const std::optional<int> id = orderAt(row);
        if (!id || !orders.contains(*id))
            continue;
        // The other filters stay unset, so the order is found by its ID. withPaid has to be that
        // of the list on screen and not of the check box, which may have been changed since;
        // otherwise the new row would have a cell too many or too few.
        OrderSearch one;
        one.orderId = *id;
        one.withPaid = m_withPaid;
        one.accessDate = AppState.CurrentUserAccessDate;
        const QList<grid::SourceRow> read = orderPages(one)->next(0);
        // When the order is no longer found, its row stays as it was.
        if (!read.isEmpty())
            vsfgOrders->replaceRow(row, read.first());
        linesChanged = linesChanged || row == current;
    }
    // Once, after the loop, when the replaced row already shows the new order number that the
    // caption uses.
    if (linesChanged)
        ShowOrderLineItems(current);
}

// ---------------------------------------------------------------------------
// The actions

void frmOrderNavigator::OpenSelectedOrder()
{
    if (const std::optional<int> id = orderAt(vsfgOrders->row()))
        items::orderEntryWindow.call(&items::OrderEntryWindow::openOrder, *id);
}

// The copy request serves this one opening: a later double-click opens the
// order itself, not another copy whose save would store it twice.
void frmOrderNavigator::btnCopy_Click()
{
    const std::optional<int> id = orderAt(vsfgOrders->row());
    if (!id)
        return;
    AppState.OrderCopyPending = true;
    // Also when the opening fails part way.
    const auto served = qScopeGuard([] { AppState.OrderCopyPending = false; });
    items::orderEntryWindow.call(&items::OrderEntryWindow::openOrder, *id);
}

// Works on the row where the selection ends and passes the ID as text. Without an order there the
// click does nothing.
void frmOrderNavigator::btnCreatePO_Click()
{
    if (const std::optional<int> id = orderAt(vsfgOrders->selectionEndRow()))
        items::purchaseOrderEntryWindow.call(&items::PurchaseOrderEntryWindow::copySalesOrder, QString::number(*id));
}

void frmOrderNavigator::btnFlag_Click()
{
    const std::optional<int> id = orderAt(vsfgOrders->row());
    if (!id)
        return;
    ledger::ToggleOrderFlag(AppState.db(), *id);
    // Searches with the filters as they stand now, so the row's new colour shows and the first
    // order becomes current.
    UpdateGrids();
}

// Judged by the status the list shows, as of the last search.
void frmOrderNavigator::btnNewShipment_Click()
{
    const int row = vsfgOrders->selectionEndRow();
    const std::optional<int> id = orderAt(row);
    // With no order at the end of the selection the shipment window opens without one.
    if (!id) {
        items::shipmentEntryWindow.call(&items::ShipmentEntryWindow::open);
        return;
    }
    const QString status = listedText(row, ordercol::Status);
    // Only these two statuses allow a shipment; each other text, including an empty one, ends in
    // the message.
    if (status != StatusOpen && status != StatusPartiallyShipped) {
        ui::Messages::ok(u"No shipments can be made for this order.  This order has either been closed or voided."_s,
                         u"Order Closed"_s);
        return;
    }
    items::shipmentEntryWindow.call(&items::ShipmentEntryWindow::newShipment, *id);
}

void frmOrderNavigator::btnNewOrder_Click() { items::orderEntryWindow.call(&items::OrderEntryWindow::open); }

// ---------------------------------------------------------------------------
// The printouts

void frmOrderNavigator::btnPrint_Click() { ui::Workspace::open<frmOrderPrint>(); }

void frmOrderNavigator::btnPrintPT_Click()
{
    // The dialog is the first part of what open() returns. Choosing the order there also lists its
    // lines, all ticked, so the ticket can be printed at once.
    if (const std::optional<int> id = orderAt(vsfgOrders->selectionEndRow()))
        ui::Workspace::open<frmPickTicketRpt>().first->chooseOrder(*id);
}

// Reads the same controls as search(), but into the criteria of the report. A new filter has to be
// added in both places to reach the list and the printout.
reports::OrderNavigatorCriteria frmOrderNavigator::listingCriteria(bool withLocationAndType) const
{
    reports::OrderNavigatorCriteria c;
    c.customer = ui::chosenText(cmbCustomer);
    c.orderNumber = txtOrderNumber->text();
    c.statuses = cmbStatus->tickedTexts();
    c.state = ui::chosenText(cmbState);
    c.useOrderDate = chkOrderDate->isChecked();
    c.fromDate = dtStartDate->value();
    c.toDate = dtEndDate->value();
    if (const QVariant rep = cmbSalesRep->chosenKey(); rep.isValid() && !rep.isNull())
        c.repId = rep.toInt();
    // The short listing is asked for without these two, which then keep their defaults.
    if (withLocationAndType) {
        c.location = ui::chosenText(cmbLocation);
        c.orderType = ui::chosenText(cmbOrderType);
    }
    return c;
}

// The filters at the click, whatever the list shows: a filter changed since
// the search is the one printed; "Pick Ticket Not Printed" and the ID are none.
void frmOrderNavigator::printListing(bool longList)
{
    // The header counts as a row: the list has 0 rows before a search and 1 after a search that
    // found nothing, so the first order makes it 2.
    if (vsfgOrders->rows() < 2) {
        ui::Messages::ok(u"There are no search results to print."_s, u"No Results"_s);
        return;
    }
    if (longList)
        orderReports.call(&OrderReports::PrintOrderNavigatorList, listingCriteria(true));
    else
        orderReports.call(&OrderReports::PrintOrderNavigatorShortList, listingCriteria(false));
}

void frmOrderNavigator::btnPrintSearch_Click() { printListing(true); }

void frmOrderNavigator::btnPrintSearchShort_Click() { printListing(false); }

// Margins of 0.4 inch (576 twips) on every side.
void frmOrderNavigator::Command1_Click()
{
    // Prints the grid itself with the rows and formats it has, where the two listings above hand
    // criteria to a report. An inch has 1440 twips, and 576 / 1440 = 0.4.
    vsfgOrders->print({.documentName = u"Order Navigator"_s,
                       .orientation = QPageLayout::Landscape,
                       .marginTwips = 576});
}

} // namespace ordernav
