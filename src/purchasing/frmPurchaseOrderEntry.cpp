#include "purchasing/frmPurchaseOrderEntry.h"

#include "orders/rules/LineEntry.h"
#include "platform/core/Clock.h"
#include "platform/db/Dialect.h"
#include "platform/format/Conversions.h"
#include "platform/format/Dates.h"
#include "platform/format/NumberFormat.h"
#include "platform/format/RequiredFields.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/PrintService.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Workspace.h"
#include "purchasing/HandOffs.h"
#include "purchasing/frmPrintRollLabelFromPO.h"
#include "purchasing/frmPurchaseOrderNavigator.h"
#include "purchasing/rules/ContainerOrder.h"
#include "purchasing/rules/PurchaseOrderRecords.h"
#include "purchasing/rules/PurchaseOrderSave.h"
#include "purchasing/rules/SalesOrderCopy.h"
#include "records/Lists.h"
#include "shell/AppState.h"
#include "shell/MenuTree.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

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

namespace purchasing {

namespace {

// The window's size when it opens, in twips.
constexpr int StartWidthTwips = 11865;
constexpr int StartHeightTwips = 9150;

bool mayEnterItems() { return shell::HasPermission(QString::fromLatin1(perm::ItemEntry)); }

// A widget hidden for a user keeps its place, so its caption stays where it was.
void keepPlaceWhenHidden(QWidget* w)
{
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

using ui::caption;

} // namespace

frmPurchaseOrderEntry::frmPurchaseOrderEntry(QWidget* parent)
    : ui::Form(parent), PurchaseOrderHeaderPanel(this), PurchaseOrderLineEditor(this), PurchaseOrderLineGrid(this)
{
    setObjectName(u"frmPurchaseOrderEntry"_s);
    setWindowTitle(u"Purchase Order Entry/Receipt"_s);

    cmbReceiverNumber2 = ui::pickList(this, u"cmbReceiverNumber2"_s, false);
    btnUnReceive = ui::button(this, u"btnUnReceive"_s, u"UNRECEIVE Rolls"_s);

    fraLines = new QGroupBox(this);
    fraLines->setObjectName(u"fraLines"_s);

    fraBottomBar = new QGroupBox(this);
    fraBottomBar->setObjectName(u"fraBottomBar"_s);
    cmbReceiverNumber = ui::pickList(fraBottomBar, u"cmbReceiverNumber"_s, true);
    btnReceiveRolls = ui::button(fraBottomBar, u"btnReceiveRolls"_s, u"Receive Rolls"_s);
    btnPrintRollLabels = ui::button(fraBottomBar, u"btnPrintRollLabels"_s, u"Print Roll Labels"_s);
    btnClose = ui::button(fraBottomBar, u"btnClose"_s, u"Close PO"_s);
    btnOpenOrder = ui::button(fraBottomBar, u"btnOpenOrder"_s, u"Open PO"_s);
    btnVoidOrder = ui::button(fraBottomBar, u"btnVoidOrder"_s, u"Void PO"_s);
    btnReceive = ui::button(fraBottomBar, u"btnReceive"_s, u"Receive All"_s);
    btnSave = ui::button(fraBottomBar, u"btnSave"_s, u"Save and Close"_s);
    btnExit = ui::button(fraBottomBar, u"btnExit"_s, u"Exit"_s);
    txtTotalWeight = ui::shownWeight(fraBottomBar, u"txtTotalWeight"_s);
    txtTotalYards = ui::shownNumber(fraBottomBar, u"txtTotalYards"_s, false);
    lblSubTotal = ui::shownNumber(fraBottomBar, u"lblSubTotal"_s, true);
    txtFreight = ui::moneyBox(fraBottomBar, u"txtFreight"_s, format::fields::Freight);
    txtMisc = ui::moneyBox(fraBottomBar, u"txtMisc"_s, format::fields::Miscellaneous);
    lblTotal = ui::shownNumber(fraBottomBar, u"lblTotal"_s, true);
    txtMemo = ui::textBox(fraBottomBar, u"txtMemo"_s, 200);

    for (QWidget* w : std::initializer_list<QWidget*>{txtPriceEach, lblPriceExt, lblSubTotal, txtFreight, txtMisc,
                                                      lblTotal})
        keepPlaceWhenHidden(w);

    buildLayout();
    connectHandlers();
    bindKeys();
    // The order as the clerk enters and receives it (the line editor holds
    // no part of it until "Insert"). The vendor names it: a copy shown in a
    // new order is work too.
    heldWork()
        .hold({dtPODate, dtShipDate, txtETA, txtTrackNumber, chkSalesOrder, cmbLocation, txtShipto, txtAddress1,
               txtAddress2, txtCity, cmbState, txtZip, txtFreight, txtMisc, txtMemo})
        .hold([this] { return linesAsWork(); })
        .key({cmbVendor})
        .saveWith(btnSave);
}

void frmPurchaseOrderEntry::buildLayout()
{
    // The header's two frames, and beside them the receiver numbers whose
    // rolls were received.
    auto* unreceive = new QVBoxLayout;
    unreceive->addStretch();
    unreceive->addWidget(new QLabel(u"Received Rolls"_s, this));
    unreceive->addWidget(cmbReceiverNumber2);
    unreceive->addWidget(btnUnReceive);

    auto* top = new QHBoxLayout;
    top->addWidget(fraPODetails, 5);
    top->addWidget(fraShipAddress, 4);
    top->addLayout(unreceive, 0);

    auto* lineArea = new QVBoxLayout(fraLines);
    lineArea->addLayout(lineEditorLayout());
    lineArea->addWidget(vsfgItems, 1);

    // Bottom bar: the memo and roll receiving at the left, the totals at
    // the right; the commands below it (the closing ones last).
    auto* memo = new QGridLayout;
    memo->addWidget(caption(u"Memo"_s, fraBottomBar), 0, 0);
    memo->addWidget(txtMemo, 0, 1, 1, 3);
    memo->addWidget(caption(u"Receiver #"_s, fraBottomBar), 1, 0);
    memo->addWidget(cmbReceiverNumber, 1, 1);
    memo->addWidget(btnReceiveRolls, 1, 2);
    memo->addWidget(btnPrintRollLabels, 1, 3);
    memo->setColumnStretch(1, 1);
    memo->setRowStretch(2, 1);

    auto* totals = new QGridLayout;
    totals->setVerticalSpacing(2);
    auto total = [&](int row, int col, const QString& text, QLineEdit* box) {
        totals->addWidget(caption(text, fraBottomBar), row, col);
        totals->addWidget(box, row, col + 1);
        box->setMinimumWidth(ui::Workspace::toPixels(1300));
    };
    total(0, 0, u"Total Weight"_s, txtTotalWeight);
    total(1, 0, u"Total Yards"_s, txtTotalYards);
    total(2, 0, u"Subtotal"_s, lblSubTotal);
    total(0, 2, u"Freight"_s, txtFreight);
    total(1, 2, u"Miscellaneous"_s, txtMisc);
    total(2, 2, u"Total"_s, lblTotal);

    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {btnClose, btnOpenOrder, btnVoidOrder, btnReceive})
        commands->addWidget(b);
    commands->addStretch();
    commands->addWidget(btnSave);
    commands->addWidget(btnExit);

    auto* bottom = new QGridLayout(fraBottomBar);
    bottom->addLayout(memo, 0, 0);
    bottom->addLayout(totals, 0, 1);
    bottom->setColumnStretch(0, 1);
    bottom->setHorizontalSpacing(16);

    // The line area takes every change of the window's size; the header
    // stays on top and the bottom bar at the bottom. The lines grid shows six
    // lines at least: a window too small for the page scrolls it, the
    // bottom bar (the totals) and the order's commands staying in sight
    // below.
    vsfgItems->setMinimumRowsShown(6);
    auto* page = new QVBoxLayout;
    page->addLayout(top);
    page->addWidget(fraLines, 1);
    auto* below = new QVBoxLayout;
    below->addWidget(fraBottomBar);
    below->addLayout(commands);
    setPage(page, below);
}

// The clerk reads the window from the vendor down: the order's details, its
// ship-to, the received rolls beside them, the line editor and its lines, the
// bottom bar. Enter in the quantity or in the line's last box inserts the line.
void frmPurchaseOrderEntry::bindKeys()
{
    setFieldOrder({cmbVendor,    dtPODate,        dtShipDate,      txtETA,         btnUpdateItemETA, txtTrackNumber,
                   chkSalesOrder, cmbLocation,    txtShipto,       txtAddress1,    txtAddress2,      txtCity,
                   cmbState,     txtZip,          cmbReceiverNumber2, btnUnReceive, cmbItem,         txtQty,
                   txtPriceEach, txtDueDate,      cmbKit,          txtNote,        dtDueDate2,       btnInsert,
                   btnRemove,    btnClear,        vsfgItems,       txtMemo,        cmbReceiverNumber, btnReceiveRolls,
                   btnPrintRollLabels, txtFreight, txtMisc,        btnClose,       btnOpenOrder,     btnVoidOrder,
                   btnReceive,   btnSave,         btnExit});
    setCancelButton(btnExit);
    ui::shortcut(btnSave, QKeySequence::Save);
    ui::shortcut(btnPrintRollLabels, QKeySequence::Print);
    ui::shortcut(btnExit, QKeySequence::Close);
    for (QWidget* lastBox : std::initializer_list<QWidget*>{txtQty, dtDueDate2})
        ui::enterPresses(lastBox, btnInsert);
}

void frmPurchaseOrderEntry::connectHandlers()
{
    ui::on(cmbVendor, &ui::ComboBox::chosen, this, &frmPurchaseOrderEntry::cmbVendor_Click);
    ui::on(cmbLocation, &ui::ComboBox::chosen, this, &frmPurchaseOrderEntry::cmbLocation_Click);
    ui::on(cmbItem, &ui::ComboBox::chosen, this, &frmPurchaseOrderEntry::cmbItem_Click);
    ui::on(txtQty, &QLineEdit::textChanged, this, [this] { txtQty_Change(); });
    ui::on(vsfgItems, &grid::Grid::afterRowColChange, this,
            [this](int oldRow, int oldCol, int newRow, int newCol) {
                vsfgItems_AfterRowColChange(oldRow, oldCol, newRow, newCol);
            });
    vsfgItems->setBeforeEdit([this](int row, int col, bool& cancel) { vsfgItems_BeforeEdit(row, col, cancel); });
    ui::on(vsfgItems, &grid::Grid::afterEdit, this, &frmPurchaseOrderEntry::vsfgItems_AfterEdit);
    ui::on(btnInsert, &QPushButton::clicked, this, &frmPurchaseOrderEntry::btnInsert_Click);
    ui::on(btnClear, &QPushButton::clicked, this, &frmPurchaseOrderEntry::btnClear_Click);
    ui::on(btnExit, &QPushButton::clicked, this, &frmPurchaseOrderEntry::btnExit_Click);
    ui::on(btnReceive, &QPushButton::clicked, this, &frmPurchaseOrderEntry::btnReceive_Click);
    ui::on(btnReceiveRolls, &QPushButton::clicked, this, &frmPurchaseOrderEntry::btnReceiveRolls_Click);
    ui::on(btnUnReceive, &QPushButton::clicked, this, &frmPurchaseOrderEntry::btnUnReceive_Click);
    ui::on(btnSave, &QPushButton::clicked, this, &frmPurchaseOrderEntry::btnSave_Click);
    ui::on(btnClose, &QPushButton::clicked, this, &frmPurchaseOrderEntry::btnClose_Click);
    ui::on(btnOpenOrder, &QPushButton::clicked, this, &frmPurchaseOrderEntry::btnOpenOrder_Click);
    ui::on(btnVoidOrder, &QPushButton::clicked, this, &frmPurchaseOrderEntry::btnVoidOrder_Click);
    ui::on(btnUpdateItemETA, &QPushButton::clicked, this, &frmPurchaseOrderEntry::btnUpdateItemETA_Click);
    ui::on(btnRemove, &QPushButton::clicked, this, &frmPurchaseOrderEntry::btnRemove_Click);
    ui::on(btnPrintRollLabels, &QPushButton::clicked, this, &frmPurchaseOrderEntry::btnPrintRollLabels_Click);
    // A receiver number is scanned into the receive list: the scanner's
    // characters choose it by type-ahead, and its Enter stays in the list.
    cmbReceiverNumber->setUsesEnter(true);

    ui::FocusChecks::onLeave(cmbItem, [this] { cmbItem_LostFocus(); });
    ui::FocusChecks::onLeave(txtQty, [this] { txtQty_LostFocus(); });
    ui::FocusChecks::onLeave(txtPriceEach, [this] { txtPriceEach_LostFocus(); });
    ui::FocusChecks::onLeave(txtFreight, [this] { txtFreight_LostFocus(); });
    ui::FocusChecks::onLeave(txtMisc, [this] { txtMisc_LostFocus(); });
    ui::FocusChecks::selectAllOnFocus({txtAddress1, txtAddress2, txtCity, txtZip, txtFreight, txtQty, txtPriceEach});
}

// ---------------------------------------------------------------------------
// Opening and closing

void frmPurchaseOrderEntry::Form_Load()
{
    setSizeTwips(StartWidthTwips, StartHeightTwips);
    placeTopLeft();
    ui::guarded([&] { startNewOrder(); });
}

void frmPurchaseOrderEntry::Form_Unload()
{
    // The navigator lists what was saved here.
    if (AppState.PurchaseOrderNavigatorOpen)
        if (frmPurchaseOrderNavigator* navigator = ui::Workspace::find<frmPurchaseOrderNavigator>())
            navigator->UpdateGrids();
    AppState.PurchaseOrderCopyPending = false;
}

// The lists' "(Add New …)" entries and the prices are the new user's; the
// order shown stays.
void frmPurchaseOrderEntry::Form_UserChanged()
{
    ui::offerFirstEntry(cmbVendor, QString::fromLatin1(AddNewVendor),
                        shell::HasPermission(QString::fromLatin1(perm::VendorEntry)));
    ui::offerFirstEntry(cmbItem, QString::fromLatin1(AddNewItem), mayEnterItems());
    showCostsAsAllowed();
}

// Prices show only to a user who holds "Item Entry".
void frmPurchaseOrderEntry::showCostsAsAllowed()
{
    const bool costs = mayEnterItems();
    for (QWidget* w : std::initializer_list<QWidget*>{txtPriceEach, lblPriceExt, lblSubTotal, txtFreight, txtMisc,
                                                      lblTotal})
        w->setVisible(costs);
    showCostColumns(costs);
}

void frmPurchaseOrderEntry::btnExit_Click()
{
    unload();
}

// The window as it opens: a new order, every list filled afresh, nothing
// chosen, the defaults in the boxes, the controls enabled again (the item
// list waits for a vendor).
void frmPurchaseOrderEntry::startNewOrder()
{
    const ui::WaitCursor wait;
    m_doc = PurchaseOrderDocument();
    m_held = Held();
    m_readOnly = false;
    m_shownLocation = -1;

    setControlsEnabled(true, {u"fra"_s});
    txtPONumber->setEnabled(false);
    cmbItem->setEnabled(false);
    showCostsAsAllowed();

    BindVendors();
    fillHeaderLists(AppState.db());
    cmbKit->clear();
    cmbItem->clear();
    cmbReceiverNumber->clear();
    cmbReceiverNumber2->clear();

    clearHeader();
    for (QLineEdit* box : {txtMemo, txtDueDate, txtNote})
        box->clear();
    dtDueDate2->setDateText(txtETA->text());
    ClearLineFields();
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{txtTotalWeight, txtTotalYards, txtMisc, txtFreight,
                                                            lblSubTotal, lblTotal})
        box->setText(u"0"_s);
    showStatus();
    RefreshGrid();
    heldWork().blank(u"the new purchase order"_s);
}

void frmPurchaseOrderEntry::showDefaultDates()
{
    setDefaultDates();
    dtDueDate2->setDateText(txtETA->text());
}

void frmPurchaseOrderEntry::OpenPurchaseOrder(int po)
{
    const ui::WaitCursor wait;
    std::optional<StoredPurchaseOrder> stored;
    QList<PurchaseOrderLine> lines;
    QStringList notReceived;
    QStringList received;
    db::Connection& c = AppState.db();
    if (!ui::guarded([&] {
            stored = loadPurchaseOrder(c, po);
            if (stored)
                lines = loadPurchaseOrderLines(c, po);
            notReceived = receiverNumbers(c, po, false);
            received = receiverNumbers(c, po, true);
        }))
        return;
    if (!stored)
        return; // no such order: the window keeps what it shows

    const bool asCopy = AppState.PurchaseOrderCopyPending;
    ui::guarded([&] {
        startNewOrder();
        if (stored->Status == QLatin1String(StatusVoid))
            makeReadOnly();

        // The vendor first: choosing it resets the header fields that the
        // stored values then fill.
        if (!stored->Vendor.isEmpty())
            ui::showInList(cmbVendor, stored->Vendor);
        m_doc.openStored(stored->PO, stored->Status, stored->ShipToLocation, lines, asCopy, stored->Version);
        showStatus();
        showStoredHeader(*stored, asCopy);
        if (!stored->Memo.isEmpty())
            txtMemo->setText(stored->Memo);
        txtFreight->setText(stored->Freight.toString());
        txtMisc->setText(stored->Misc.toString());

        cmbVendor->setEnabled(false);
        showLines();
        RecalcPurchaseOrderTotals();
        cmbReceiverNumber->addItems(notReceived);
        cmbReceiverNumber2->addItems(received);
        if (!asCopy)
            heldWork().loaded(u"purchase order %1"_s.arg(stored->PO));
    });
}

// A void order is shown, not changed: nothing that enters, receives or
// saves is left enabled.
void frmPurchaseOrderEntry::makeReadOnly()
{
    m_readOnly = true;
    disableHeader();
    disableEditor();
    for (QWidget* w : std::initializer_list<QWidget*>{txtFreight, txtMisc, btnClose, btnOpenOrder, btnVoidOrder,
                                                      btnSave, btnReceive, vsfgItems})
        w->setEnabled(false);
}

void frmPurchaseOrderEntry::showStatus()
{
    lblStatus->setText(m_doc.status);
}

// ---------------------------------------------------------------------------
// The lists

void frmPurchaseOrderEntry::BindItems()
{
    fillItemList(cmbVendor->currentText());
}

// ---------------------------------------------------------------------------
// The header

void frmPurchaseOrderEntry::cmbVendor_Click()
{
    const QString vendor = ui::chosenText(cmbVendor);
    if (vendor.isEmpty())
        return;
    if (cmbVendor->currentIndex() == 0 && vendor == QLatin1String(AddNewVendor)) {
        vendorEntryWindow.call(&VendorEntryWindow::openForNewVendor);
        return;
    }
    cmbItem->setEnabled(!m_readOnly);
    vsfgItems->setEnabled(!m_readOnly);
    ClearPurchaseOrderForm();
    BindItems();
    BindKits();
}

// Choosing a vendor starts its order afresh, but for the lines, the ship-to
// location and name, the charges and totals and the "Create Sales Order" tick.
void frmPurchaseOrderEntry::ClearPurchaseOrderForm()
{
    for (QLineEdit* box : {txtAddress1, txtAddress2, txtCity, txtZip})
        box->clear();
    cmbState->chooseIndex(-1);
    cmbItem->clear();
    txtQty->setText(u"0"_s);
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{txtPriceEach, lblPriceExt, lblWeightExt, txtDueDate,
                                                            txtNote})
        box->clear();
    lblItem->clear();
    dtPODate->setValue(core::Clock::today());
    txtMemo->clear();
    txtTrackNumber->clear();
    m_doc.vendorChosen();
    showStatus();
    ClearLineFields();
    showDefaultDates();
}

void frmPurchaseOrderEntry::cmbLocation_Click()
{
    const QString location = ui::chosenText(cmbLocation);
    const int previous = std::exchange(m_shownLocation, cmbLocation->currentIndex());
    if (location.isEmpty())
        return;
    if (m_doc.po && !m_doc.lines.isEmpty() && !db::sameName(location, m_doc.originalLocation)
        && !ui::Messages::yesNo(u"Changing the location will effect all items on order and received for the previous "
                                "location.  Are you sure you want to change the location?"_s,
                                u"Confirm Location Change"_s)) {
        // The order stays where it is: the list shows its location again, so
        // a refused change is never saved.
        const QSignalBlocker quiet(cmbLocation);
        cmbLocation->setCurrentIndex(previous);
        m_shownLocation = previous;
        return;
    }
    ClearShipToAddress();
    FillShipToFromLocation();
}

void frmPurchaseOrderEntry::txtFreight_LostFocus() { RecalcPurchaseOrderTotals(); }
void frmPurchaseOrderEntry::txtMisc_LostFocus() { RecalcPurchaseOrderTotals(); }

// The lines' figures summed as they stand (nothing worked out again), the
// charges read from their boxes.
void frmPurchaseOrderEntry::RecalcPurchaseOrderTotals()
{
    // A charge its field refuses counts 0 until it is corrected: the save refuses it.
    const PurchaseOrderTotals t = m_doc.totals(typedFigure(txtFreight), typedFigure(txtMisc));
    txtTotalWeight->setText(t.weight.toString());
    txtTotalYards->setText(t.yards.toString());
    lblSubTotal->setText(t.subTotal.toString());
    lblTotal->setText(t.total.toString());
}

// ---------------------------------------------------------------------------
// The line grid

void frmPurchaseOrderEntry::RefreshGrid()
{
    if (!m_doc.po) {
        m_doc.lines.clear();
        showLines();
        return;
    }
    // The label window closes: what it made is read again (the yards
    // printed per line, the receiver numbers of its rolls). The lines are
    // the clerk's work, kept as they stand: received, typed or removed.
    db::Connection& c = AppState.db();
    const QList<PurchaseOrderLine> stored = loadPurchaseOrderLines(c, *m_doc.po);
    const QStringList notReceived = receiverNumbers(c, *m_doc.po, false);
    const QStringList received = receiverNumbers(c, *m_doc.po, true);
    m_doc.labelsClosed(stored);
    showLines();
    RecalcPurchaseOrderTotals();
    ui::fill(cmbReceiverNumber, notReceived);
    ui::fill(cmbReceiverNumber2, received);
}

bool frmPurchaseOrderEntry::showsStoredOrder(int po) const
{
    return m_doc.isEdited() && *m_doc.po == po;
}

int frmPurchaseOrderEntry::shownLine(int po, int line) const
{
    if (!showsStoredOrder(po))
        return -1;
    for (qsizetype i = 0; i < m_doc.lines.size(); ++i)
        if (m_doc.lines[i].ItemNumber == line)
            return int(i);
    return -1;
}

std::optional<Money> frmPurchaseOrderEntry::shownReceived(int po, int line) const
{
    const int index = shownLine(po, line);
    if (index < 0)
        return std::nullopt;
    return m_doc.lines[index].Received;
}

bool frmPurchaseOrderEntry::showOrdered(int po, int line, const Money& yards)
{
    const int index = shownLine(po, line);
    if (index < 0)
        return false;
    m_doc.lines[index].Quantity = yards;
    showLine(index + 1);
    return true;
}

bool frmPurchaseOrderEntry::showReceived(int po, int line, const Money& yards)
{
    const int index = shownLine(po, line);
    if (index < 0)
        return false;
    m_doc.showLabelled(index, yards);
    showLine(index + 1);
    return true;
}

// Every change of the lines is work: each cell of the grid, but for the
// yards printed per line, which are the rolls' and change as labels are made.
QString frmPurchaseOrderEntry::linesAsWork() const
{
    QStringList cells;
    for (int r = 0; r < vsfgItems->rows(); ++r)
        for (int c = 0; c < vsfgItems->cols(); ++c)
            if (c != linecol::Printed)
                cells << vsfgItems->text(r, c);
    return cells.join(u'\t');
}

void frmPurchaseOrderEntry::showLines()
{
    showOrderLines(m_doc.lines, mayEnterItems());
    showCostsAsAllowed();
}

void frmPurchaseOrderEntry::vsfgItems_BeforeEdit(int row, int col, bool& cancel)
{
    cancel = row < 1 || col != linecol::Received || !m_doc.acceptsChanges();
}

// A received quantity typed into the grid becomes the line's own value; a
// text that is no number is refused and the line shows its value again.
void frmPurchaseOrderEntry::vsfgItems_AfterEdit(int row, int col)
{
    if (row < 1 || row > m_doc.lines.size() || col != linecol::Received)
        return;
    const std::optional<Money> typed = typedReceived(row);
    if (!typed) {
        ui::Messages::ok(u"Received quantity must be a number."_s, u"Invalid Entry"_s);
        showLine(row);
        return;
    }
    m_doc.lines[row - 1].Received = *typed;
    CheckExcessReceived(row);
}

void frmPurchaseOrderEntry::showLine(int row)
{
    showLineAt(row, m_doc.lines.at(row - 1));
}

// ---------------------------------------------------------------------------
// The line editor

void frmPurchaseOrderEntry::cmbItem_Click()
{
    clearForItemPick();
    if (cmbItem->currentIndex() == 0 && ui::chosenText(cmbItem) == QLatin1String(AddNewItem))
        itemEntryWindow.call(&ItemEntryWindow::openForNewItem, cmbVendor->currentText());
}

void frmPurchaseOrderEntry::cmbItem_LostFocus()
{
    const QString item = cmbItem->currentText();
    if (item == QLatin1String(AddNewItem) || editsALine() || item.isEmpty())
        return;
    const ui::WaitCursor wait;
    std::optional<ItemCosting> found;
    if (!ui::guarded([&] { found = itemCosting(AppState.db(), item); }) || !found)
        return;
    showItemCosting(*found);
}

void frmPurchaseOrderEntry::txtQty_Change()
{
    showExtensions();
}

void frmPurchaseOrderEntry::txtQty_LostFocus() { txtQty_Change(); }

void frmPurchaseOrderEntry::txtPriceEach_LostFocus()
{
    showPriceExtension();
}

void frmPurchaseOrderEntry::vsfgItems_AfterRowColChange(int, int, int newRow, int)
{
    if (newRow <= 0 || newRow > m_doc.lines.size())
        return;
    showLoadedLine(m_doc.lines.at(newRow - 1), newRow - 1);
}

void frmPurchaseOrderEntry::btnClear_Click() { ClearLineFields(); }

void frmPurchaseOrderEntry::ClearLineFields()
{
    clearEntry(txtETA->text());
}

void frmPurchaseOrderEntry::ReopenPurchaseOrder()
{
    if (!ui::Messages::yesNo(u"Are you sure you want to open this purchase order?"_s,
                             u"Open Purchase Order Confirmations"_s))
        return;
    m_doc.status = QString::fromLatin1(StatusOpen);
    showStatus();
}

void frmPurchaseOrderEntry::btnInsert_Click()
{
    if (m_doc.status == QLatin1String(StatusClosed))
        ReopenPurchaseOrder();
    // A figure beyond its limit is refused with its field's message; the
    // editor keeps what was typed.
    if (m_doc.acceptsChanges())
        ui::guarded([this] { insertEditorLine(); });
    focusItemList();
}

void frmPurchaseOrderEntry::insertEditorLine()
{
    const QString qty = txtQty->text();
    if (isCompleteLine(cmbItem->currentText(), qty, txtPriceEach->text())) {
        format::typedNumber(format::fields::PurchaseQuantity, qty);
        format::typedNumber(format::fields::Cost, txtPriceEach->text());
        if (!editsALine())
            addEditorLine();
        else
            updateEditorLine();
        return;
    }
    // A kit quantity that rounds to no yards is no quantity.
    const std::optional<Money> kit = orders::kitQuantity(qty, format::fields::PurchaseQuantity);
    if (!ui::chosenText(cmbKit).isEmpty() && kit) {
        insertKit(*kit);
        return;
    }
    ui::Messages::ok(u"You must enter Item, Quantity, and Price before saving."_s, u"Not Enough Information"_s);
}

void frmPurchaseOrderEntry::focusItemList()
{
    if (cmbItem->isEnabled())
        cmbItem->setFocus();
}

void frmPurchaseOrderEntry::addEditorLine()
{
    if (m_doc.lines.size() >= format::limits::DocumentLines)
        throw format::RangeError(format::tooManyLinesText(u"A purchase order"));
    const int index = m_doc.addLine(editorLine());
    appendLine(m_doc.lines.at(index));
    ClearLineFields();
    focusItemList();
    RecalcPurchaseOrderTotals();
}

void frmPurchaseOrderEntry::updateEditorLine()
{
    const int index = m_held.line;
    const LineUpdate result = m_doc.updateLine(index, editorLine());
    if (result != LineUpdate::Updated) {
        ui::Messages::ok(lineUpdateText(result), u"Cannot Change Item"_s);
        return;
    }
    showLineAt(index + 1, m_doc.lines.at(index));
    vsfgItems->autoSizeCols();
    showStatus();
    ClearLineFields();
    focusItemList();
    RecalcPurchaseOrderTotals();
}

// Each of the kit's items of this vendor becomes a line of the kit's
// quantity, or raises the last line when that is the same item.
void frmPurchaseOrderEntry::insertKit(const Money& quantity)
{
    QList<ItemCosting> members;
    if (!ui::guarded([&] { members = kitItemsOfVendor(AppState.db(), ui::chosenText(cmbKit), cmbVendor->currentText()); }))
        return;
    const LineNotes first = editorNotes();
    // The later lines get what the emptied editor holds: no due date or
    // note, the order's ETA.
    const LineNotes later{QString(), QString(), format::parseDate(txtETA->text()).value_or(first.ETA)};
    const KitInsertion done = m_doc.addKit(members, quantity, first, later);
    showLines();
    if (done.added > 0)
        ClearLineFields();
    cmbKit->chooseIndex(-1);
    RecalcPurchaseOrderTotals();
    if (!done.withoutCost.isEmpty())
        ui::Messages::ok(u"These items of the kit have no cost and were not added: "_s
                             + done.withoutCost.join(u", "_s) + u"."_s,
                         u"Not Enough Information"_s);
}

// ---------------------------------------------------------------------------
// Receiving

void frmPurchaseOrderEntry::btnReceive_Click()
{
    m_doc.receiveAll();
    showLines();
}

void frmPurchaseOrderEntry::btnReceiveRolls_Click()
{
    const std::optional<QList<OrderRoll>> rolls = rollsToTake(cmbReceiverNumber, false);
    if (!rolls)
        return;
    const QStringList raised = m_doc.receiveRolls(*rolls);
    showLines();
    endRollActions();
    for (const QString& item : raised)
        ui::Messages::ok(item + u": Qty Recieved on rolls greater than qty open. The Order qty has been increased. If "
                                "this is incorrect, you will need to edit the rolls for this receiver number and then "
                                "reload the receiver."_s,
                         u"Qty Ordered Exceeded"_s);
}

void frmPurchaseOrderEntry::btnUnReceive_Click()
{
    const std::optional<QList<OrderRoll>> rolls = rollsToTake(cmbReceiverNumber2, true);
    if (!rolls)
        return;
    m_doc.unreceiveRolls(*rolls);
    showLines();
    endRollActions();
}

// The rolls of the receiver number the list shows, not received yet or
// received; none (said why) without a stored order or a number, or after
// this opening's roll action.
std::optional<QList<OrderRoll>> frmPurchaseOrderEntry::rollsToTake(const ui::ComboBox* list, bool received)
{
    const QString receiver = list->currentText();
    if (m_doc.rollsActed)
        return std::nullopt;
    if (!m_doc.po || receiver.isEmpty()) {
        ui::Messages::ok(u"No PO and Receiver Number selected."_s, u"No PO and Receiver Number Selected"_s);
        return std::nullopt;
    }
    QList<OrderRoll> rolls;
    if (!ui::guarded([&] { rolls = loadOrderRolls(AppState.db(), *m_doc.po, receiver, received); }))
        return std::nullopt;
    return rolls;
}

// One roll action per opening: the save marks the rolls of one action only.
void frmPurchaseOrderEntry::endRollActions()
{
    for (QWidget* w : std::initializer_list<QWidget*>{cmbReceiverNumber, btnReceiveRolls, cmbReceiverNumber2,
                                                      btnUnReceive})
        w->setEnabled(false);
}

void frmPurchaseOrderEntry::CheckExcessReceived(int row)
{
    if (row < 1 || row > m_doc.lines.size())
        return;
    const int index = row - 1;
    PurchaseOrderLine& line = m_doc.lines[index];
    if (m_doc.receivedBeyondOrdered(index)) {
        if (ui::Messages::yesNo(u"Qty received is greater than qty ordered.  Would you like to adjust the qty ordered "
                                "to match the qty received?"_s,
                                u"Excess Quantity Received"_s))
            line.Quantity = line.Received;
        else
            line.Received = line.Quantity;
    }
    m_doc.workOutExtensions(index);
    showLine(row);
    RecalcPurchaseOrderTotals();
}

// ---------------------------------------------------------------------------
// Saving

void frmPurchaseOrderEntry::btnSave_Click()
{
    SavePurchaseOrder();
}

// Every "Received" cell holds a number: the grid refuses other typing, and
// the save makes sure of it before it writes anything.
bool frmPurchaseOrderEntry::receivedAreNumbers()
{
    if (allReceivedAreNumbers())
        return true;
    ui::Messages::ok(u"Received quantity must be a number."_s, u"Invalid Entry"_s);
    return false;
}

PurchaseOrderHeader frmPurchaseOrderEntry::header() const
{
    PurchaseOrderHeader h;
    readHeader(h);
    // Read by their fields: a figure a field does not take is refused here,
    // never stored as another.
    h.Freight = txtFreight->valueOrZero();
    h.Misc = txtMisc->valueOrZero();
    h.SubTotal = amountOf(lblSubTotal->text());
    h.Total = amountOf(lblTotal->text());
    h.TotalWeight = amountOf(txtTotalWeight->text());
    h.Memo = txtMemo->text();
    return h;
}

void frmPurchaseOrderEntry::SavePurchaseOrder()
{
    if (!shell::requirePermission(QString::fromLatin1(perm::PurchaseOrderEntry), shell::Refusal::Save))
        return;
    const QStringList missing = format::missingFields({{u"Vendor"_s, !cmbVendor->currentText().isEmpty()},
                                                       {u"Location"_s, !cmbLocation->currentText().isEmpty()},
                                                       {u"a line item"_s, !m_doc.lines.isEmpty()}});
    if (!missing.isEmpty()) {
        ui::Messages::ok(format::requiredText(missing), format::requiredTitle());
        return;
    }
    if (!receivedAreNumbers())
        return;
    // A figure its field refuses is shown here, before anything is stored.
    PurchaseOrderHeader h;
    if (!ui::guarded([&] { h = header(); }))
        return;
    if (const std::optional<QString> field = fieldNotADate(h)) {
        ui::Messages::ok(format::notADateText(*field), format::notADateTitle());
        return;
    }
    const ui::WaitCursor wait;
    SavedPurchaseOrder saved;
    const ledger::PostedBy by{AppState.CurrentUserName, core::Clock::today()};
    if (!ui::guarded([&] {
            saved = purchasing::SavePurchaseOrder(AppState.db(), m_doc, h, cmbReceiverNumber->currentText(), by,
                                                  core::Clock::now());
        }))
        return;
    m_doc.po = saved.po;
    txtPONumber->setText(QString::number(saved.po));
    // Stored: what follows cannot undo it; what did not print is said with the save.
    const ui::PrintWatch printing(ui::PrintWatch::Boxes::Held);
    if (saved.receiptNumber)
        purchasingReports.call(&PurchasingReports::PrintPurchaseOrderReceipt, saved.po, saved.receiptDate,
                               *saved.receiptNumber, false);
    CreateContainerSalesOrder(saved.po);
    ui::Workspace::showStatus(u"Purchase order %1 saved"_s.arg(saved.po)
                              + printing.notPrinted(shell::menuPath(u"POReceiptReport"_s)));
    heldWork().stored();
    unload();
}

// Runs after the order was stored: a failure here shows, and the window
// still closes.
void frmPurchaseOrderEntry::CreateContainerSalesOrder(int po)
{
    if (!chkSalesOrder->isChecked())
        return;
    QList<orders::OrderLine> lines;
    if (ui::guarded([&] { lines = containerOrderLines(AppState.db(), po); }))
        containerSalesOrder.call(&ContainerSalesOrder::openContainerOrder, lines);
}

void frmPurchaseOrderEntry::CopySalesOrder(int orderID)
{
    SalesOrderCopy copy;
    {
        const ui::WaitCursor wait;
        if (!ui::guarded([&] { copy = salesOrderCopy(AppState.db(), orderID); }))
            return;
        m_doc.appendCopiedLines(copy.lines);
        showLines();
        ClearLineFields();
        RecalcPurchaseOrderTotals();
        vsfgItems->setEnabled(false);
    }
    if (!copy.missingItems.isEmpty()) {
        QStringList numbers;
        for (int n : copy.missingItems)
            numbers << QString::number(n);
        ui::Messages::ok(u"These lines of sales order %1 were not copied because their items no longer exist: %2."_s
                             .arg(orderID)
                             .arg(numbers.join(u", "_s)),
                         u"Items Not Found"_s);
    }
}

// ---------------------------------------------------------------------------
// The order as a whole, and its lines

void frmPurchaseOrderEntry::btnClose_Click()
{
    if (!ui::Messages::yesNo(u"There are items that have been ordered but not received.  Do you want to set the "
                             "quantity ordered to the quantity received and close the order?"_s,
                             u"Close Purchase Order Confirmation"_s))
        return;
    m_doc.closeOrder();
    showStatus();
    showLines();
    RecalcPurchaseOrderTotals();
    SavePurchaseOrder();
}

void frmPurchaseOrderEntry::btnOpenOrder_Click()
{
    ReopenPurchaseOrder();
}

void frmPurchaseOrderEntry::btnVoidOrder_Click()
{
    if (!m_doc.po) {
        // A never-saved order voided is thrown away: nothing to ask about.
        heldWork().discard();
        unload();
        return;
    }
    if (!ui::Messages::yesNo(u"Are you sure you want to void this purchase order?"_s,
                             u"Void Purchase Order Confirmations"_s)) {
        ui::Messages::ok(u"Purchase order was not voided. No changes have been made."_s, u"No Changes Made"_s);
        return;
    }
    m_doc.voidOrder();
    showStatus();
    showLines();
    RecalcPurchaseOrderTotals();
    SavePurchaseOrder();
}

void frmPurchaseOrderEntry::btnUpdateItemETA_Click()
{
    if (!ui::Messages::yesNo(u"Would you like to update all line items to the same ETA?"_s, u"Update Line Items"_s))
        return;
    const std::optional<QDate> eta = format::parseDate(txtETA->text());
    if (!eta) {
        ui::Messages::ok(u"Invalid Date"_s, u"Invalid Date"_s);
        return;
    }
    m_doc.setLineETAs(*eta);
    showLines();
}

void frmPurchaseOrderEntry::btnRemove_Click()
{
    const int row = vsfgItems->row();
    if (lblItem->text().isEmpty() || row < 1 || row > m_doc.lines.size())
        return;
    const int index = row - 1;
    // A stored line stays while something stored names it, or a later
    // line, by number.
    if (m_doc.po && m_doc.isLoadedLine(index)) {
        LineRemovalCheck check = LineRemovalCheck::Ok;
        if (!ui::guarded(
                [&] { check = checkLineRemoval(AppState.db(), *m_doc.po, m_doc.loadedLines.at(index).ItemNumber); }))
            return;
        if (check != LineRemovalCheck::Ok) {
            ui::Messages::ok(lineRemovalText(check), u"Cannot Delete Line Item"_s);
            return;
        }
    }
    if (!ui::Messages::yesNo(u"Are you sure you want to delete line item %1?"_s.arg(lblItem->text()),
                             u"Delete Confirmation"_s))
        return;
    m_doc.removeLine(index);
    showLines();
    ClearLineFields();
    focusItemList();
    RecalcPurchaseOrderTotals();
}

void frmPurchaseOrderEntry::btnPrintRollLabels_Click()
{
    if (!m_doc.po) {
        ui::Messages::ok(u"You must save the Purchase Order before printing Box Labels."_s, u"PO Not Saved"_s);
        return;
    }
    ui::Workspace::open<frmPrintRollLabelFromPO>().first->LoadItem(*m_doc.po, 1);
}

// ---------------------------------------------------------------------------
// Hand-offs

void openPurchaseOrderWindow(int po)
{
    if (frmPurchaseOrderEntry* f = ui::openForAnotherRecord<frmPurchaseOrderEntry>())
        f->OpenPurchaseOrder(po);
}

void copySalesOrderToPurchaseOrder(const QString& salesOrderId)
{
    bool number = false;
    const int id = salesOrderId.toInt(&number);
    frmPurchaseOrderEntry* f = ui::Workspace::open<frmPurchaseOrderEntry>().first;
    if (number)
        f->CopySalesOrder(id);
}

void vendorSavedForPurchaseOrder(const QString& name)
{
    frmPurchaseOrderEntry* f = ui::Workspace::find<frmPurchaseOrderEntry>();
    if (!f)
        return;
    f->BindVendors();
    f->cmbVendor->choose(name);
}

void itemSavedForPurchaseOrder(const QString& name)
{
    frmPurchaseOrderEntry* f = ui::Workspace::find<frmPurchaseOrderEntry>();
    if (!f)
        return;
    f->BindItems();
    f->cmbItem->choose(name);
}

} // namespace purchasing
