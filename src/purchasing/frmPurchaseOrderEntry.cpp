#include "purchasing/frmPurchaseOrderEntry.h"

#include "masterdata/LocationRecord.h"
#include "orders/rules/LineEntry.h"
#include "platform/core/Clock.h"
#include "platform/db/Dialect.h"
#include "platform/format/Conversions.h"
#include "platform/format/Dates.h"
#include "platform/format/NumberFormat.h"
#include "platform/grid/Grid.h"
#include "platform/grid/RecordColumns.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Guarded.h"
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
// A new order ships in six weeks and arrives in ten.
constexpr int ShipDays = 42;
constexpr int ArrivalDays = 70;

const QStringList lineHeaders = {u"#"_s,           u"Item"_s,        u"Part No."_s,    u"Qty"_s,
                                 u"Received"_s,    u"Price Each"_s,  u"Price Ext."_s,  u"Weight Each"_s,
                                 u"Weight Ext."_s, u"ID"_s,          u"Due Date"_s,    u"Notes"_s,
                                 u"ETA"_s,         u"Printed"_s};

const grid::RecordColumns<PurchaseOrderLine>& lineColumns()
{
    static const grid::RecordColumns<PurchaseOrderLine> columns =
        grid::RecordColumns<PurchaseOrderLine>()
            .field(linecol::Number, &PurchaseOrderLine::ItemNumber)
            .field(linecol::Item, &PurchaseOrderLine::ItemName)
            .field(linecol::PartNo, &PurchaseOrderLine::VendorPartNumber)
            .field(linecol::Qty, &PurchaseOrderLine::Quantity)
            .field(linecol::Received, &PurchaseOrderLine::Received, format::fields::Received)
            .field(linecol::PriceEach, &PurchaseOrderLine::PriceEach)
            .field(linecol::PriceExt, &PurchaseOrderLine::PriceExt)
            .field(linecol::WeightEach, &PurchaseOrderLine::WeightEach)
            .field(linecol::WeightExt, &PurchaseOrderLine::WeightExt)
            .field(linecol::ID, &PurchaseOrderLine::Item)
            .field(linecol::DueDate, &PurchaseOrderLine::DueDate)
            .field(linecol::Notes, &PurchaseOrderLine::Note)
            .field(linecol::ETA, &PurchaseOrderLine::DueDate2)
            .field(linecol::Printed, &PurchaseOrderLine::Printed);
    return columns;
}

// A box's figure as the window reads them (the whole text, else its leading
// number: "12 yd" is 12) for what it works out while typing; 0 while it is
// one its field does not take, which the box refuses when it is left.
Money editorFigure(const ui::NumberBox* box)
{
    const format::NumberField& field = *box->field();
    switch (format::checkTyped(field, box->text())) {
    case format::TypedCheck::Accepted:
        return amountOf(box->text());
    case format::TypedCheck::NotNumber:
        if (const std::optional<Money> leading = format::toMoney(format::generalNumber(format::leadingNumber(box->text())));
            leading && format::accepts(field, *leading))
            return *leading;
        break;
    case format::TypedCheck::Empty:
    case format::TypedCheck::Refused:
        break;
    }
    return Money();
}

bool mayEnterItems() { return shell::HasPermission(QString::fromLatin1(perm::ItemEntry)); }

QString numberText(const Money& m) { return m.toString(); }

// A widget hidden for a user keeps its place, so its caption stays where it was.
void keepPlaceWhenHidden(QWidget* w)
{
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

using ui::caption;
using ui::columnCaption;

} // namespace

frmPurchaseOrderEntry::frmPurchaseOrderEntry(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmPurchaseOrderEntry"_s);
    setWindowTitle(u"Purchase Order Entry/Receipt"_s);

    fraPODetails = new QGroupBox(u"PO Details"_s, this);
    fraPODetails->setObjectName(u"fraPODetails"_s);
    cmbVendor = ui::pickList(fraPODetails, u"cmbVendor"_s, true);
    dtPODate = ui::datePicker(fraPODetails, u"dtPODate"_s, u"PO Date"_s);
    dtShipDate = ui::datePicker(fraPODetails, u"dtShipDate"_s, u"Ship Date"_s);
    txtETA = ui::dateTextBox(fraPODetails, u"txtETA"_s, u"ETA"_s);
    txtTrackNumber = ui::textBox(fraPODetails, u"txtTrackNumber"_s);
    txtPONumber = ui::textBox(fraPODetails, u"txtPONumber"_s);
    txtPONumber->setEnabled(false);
    lblStatus = ui::valueLabel(fraPODetails, u"lblStatus"_s);
    chkSalesOrder = ui::checkBox(fraPODetails, u"chkSalesOrder"_s, u"Create Sales Order"_s);
    btnUpdateItemETA = ui::button(fraPODetails, u"btnUpdateItemETA"_s, u"Update Items"_s);

    fraShipAddress = new QGroupBox(u"Ship Address"_s, this);
    fraShipAddress->setObjectName(u"fraShipAddress"_s);
    cmbLocation = ui::pickList(fraShipAddress, u"cmbLocation"_s, true);
    txtShipto = ui::textBox(fraShipAddress, u"txtShipto"_s);
    txtAddress1 = ui::textBox(fraShipAddress, u"txtAddress1"_s);
    txtAddress2 = ui::textBox(fraShipAddress, u"txtAddress2"_s);
    txtCity = ui::textBox(fraShipAddress, u"txtCity"_s);
    cmbState = ui::pickList(fraShipAddress, u"cmbState"_s, true);
    txtZip = ui::textBox(fraShipAddress, u"txtZip"_s);
    cmbReceiverNumber2 = ui::pickList(this, u"cmbReceiverNumber2"_s, false);
    btnUnReceive = ui::button(this, u"btnUnReceive"_s, u"UNRECEIVE Rolls"_s);

    fraLines = new QGroupBox(this);
    fraLines->setObjectName(u"fraLines"_s);
    lblItem = ui::valueLabel(fraLines, u"lblItem"_s);
    lblItem->setAlignment(Qt::AlignCenter);
    cmbItem = ui::pickList(fraLines, u"cmbItem"_s, true);
    cmbKit = ui::pickList(fraLines, u"cmbKit"_s, false);
    txtQty = ui::numberBox(fraLines, u"txtQty"_s, format::fields::PurchaseQuantity);
    txtQty->setAlignment(Qt::AlignRight);
    txtPriceEach = ui::moneyBox(fraLines, u"txtPriceEach"_s, format::fields::Cost);
    lblPriceExt = ui::shownNumber(fraLines, u"lblPriceExt"_s, true);
    lblWeightExt = ui::shownNumber(fraLines, u"lblWeightExt"_s, false);
    txtDueDate = ui::textBox(fraLines, u"txtDueDate"_s, 100);
    txtNote = ui::textBox(fraLines, u"txtNote"_s, 250);
    dtDueDate2 = ui::datePicker(fraLines, u"dtDueDate2"_s, u"ETA"_s);
    btnInsert = ui::button(fraLines, u"btnInsert"_s, u"Insert"_s);
    btnRemove = ui::button(fraLines, u"btnRemove"_s, u"Remove"_s);
    btnClear = ui::button(fraLines, u"btnClear"_s, u"Clear"_s);
    vsfgItems = new grid::Grid(fraLines);
    vsfgItems->setObjectName(u"vsfgItems"_s);
    vsfgItems->setSelection(grid::Selection::Cells);
    vsfgItems->setEditable(true);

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
    txtTotalWeight = ui::shownNumber(fraBottomBar, u"txtTotalWeight"_s, false);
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
}

void frmPurchaseOrderEntry::buildLayout()
{
    // "PO Details": the vendor across, then two columns of fields.
    auto* details = new QGridLayout(fraPODetails);
    details->addWidget(caption(u"Vendor"_s, fraPODetails), 0, 0);
    details->addWidget(cmbVendor, 0, 1, 1, 3);
    details->addWidget(caption(u"PO Date"_s, fraPODetails), 1, 0);
    details->addWidget(dtPODate, 1, 1);
    details->addWidget(caption(u"PO #"_s, fraPODetails), 1, 2);
    details->addWidget(txtPONumber, 1, 3);
    details->addWidget(caption(u"Ship Date"_s, fraPODetails), 2, 0);
    details->addWidget(dtShipDate, 2, 1);
    details->addWidget(caption(u"Status"_s, fraPODetails), 2, 2);
    details->addWidget(lblStatus, 2, 3);
    details->addWidget(caption(u"ETA"_s, fraPODetails), 3, 0);
    details->addWidget(txtETA, 3, 1);
    details->addWidget(btnUpdateItemETA, 3, 2, 1, 2);
    details->addWidget(caption(u"Track #"_s, fraPODetails), 4, 0);
    details->addWidget(txtTrackNumber, 4, 1);
    details->addWidget(chkSalesOrder, 4, 2, 1, 2);
    details->setColumnStretch(1, 1);
    details->setColumnStretch(3, 1);
    details->setRowStretch(5, 1);

    // "Ship Address"
    auto* ship = new QGridLayout(fraShipAddress);
    ship->addWidget(caption(u"Location"_s, fraShipAddress), 0, 0);
    ship->addWidget(cmbLocation, 0, 1, 1, 2);
    ship->addWidget(caption(u"Ship To"_s, fraShipAddress), 1, 0);
    ship->addWidget(txtShipto, 1, 1, 1, 2);
    ship->addWidget(caption(u"Address 1"_s, fraShipAddress), 2, 0);
    ship->addWidget(txtAddress1, 2, 1, 1, 2);
    ship->addWidget(caption(u"Address 2"_s, fraShipAddress), 3, 0);
    ship->addWidget(txtAddress2, 3, 1, 1, 2);
    ship->addWidget(caption(u"City"_s, fraShipAddress), 4, 0);
    ship->addWidget(txtCity, 4, 1, 1, 2);
    ship->addWidget(caption(u"State/Zip"_s, fraShipAddress), 5, 0);
    ship->addWidget(cmbState, 5, 1);
    ship->addWidget(txtZip, 5, 2);
    ship->setColumnStretch(1, 1);
    ship->setColumnStretch(2, 1);

    // Beside it: the receiver numbers whose rolls were received.
    auto* unreceive = new QVBoxLayout;
    unreceive->addStretch();
    unreceive->addWidget(new QLabel(u"Received Rolls"_s, this));
    unreceive->addWidget(cmbReceiverNumber2);
    unreceive->addWidget(btnUnReceive);

    auto* top = new QHBoxLayout;
    top->addWidget(fraPODetails, 5);
    top->addWidget(fraShipAddress, 4);
    top->addLayout(unreceive, 0);

    // The line editor: captions over its fields, the kit under the item,
    // the due date, note and line ETA on the second row, the buttons at the right.
    auto* editor = new QGridLayout;
    editor->setVerticalSpacing(2);
    editor->addWidget(columnCaption(u"Item"_s, fraLines), 0, 0);
    editor->addWidget(columnCaption(u"Item Name / Kit Name"_s, fraLines), 0, 1);
    editor->addWidget(columnCaption(u"Qty Ord."_s, fraLines), 0, 2);
    editor->addWidget(columnCaption(u"Price Each"_s, fraLines), 0, 3);
    editor->addWidget(columnCaption(u"Price Ext"_s, fraLines), 0, 4);
    editor->addWidget(columnCaption(u"Wgt. Ext"_s, fraLines), 0, 5);
    editor->addWidget(columnCaption(u"Due Date"_s, fraLines), 0, 6);
    editor->addWidget(lblItem, 1, 0);
    editor->addWidget(cmbItem, 1, 1);
    editor->addWidget(txtQty, 1, 2);
    editor->addWidget(txtPriceEach, 1, 3);
    editor->addWidget(lblPriceExt, 1, 4);
    editor->addWidget(lblWeightExt, 1, 5);
    editor->addWidget(txtDueDate, 1, 6);
    editor->addWidget(cmbKit, 2, 1);
    editor->addWidget(caption(u"Note:"_s, fraLines), 2, 2);
    editor->addWidget(txtNote, 2, 3, 1, 3);
    auto* eta = new QHBoxLayout;
    eta->addWidget(caption(u"ETA:"_s, fraLines));
    eta->addWidget(dtDueDate2, 1);
    editor->addLayout(eta, 2, 6);
    editor->setColumnStretch(1, 4);
    for (int col = 2; col <= 6; ++col)
        editor->setColumnStretch(col, 1);
    editor->setColumnMinimumWidth(0, 36);
    auto* editorButtons = new QVBoxLayout;
    editorButtons->setSpacing(2);
    editorButtons->addWidget(btnInsert);
    editorButtons->addWidget(btnRemove);
    editorButtons->addWidget(btnClear);
    auto* editorRow = new QHBoxLayout;
    editorRow->addLayout(editor, 1);
    editorRow->addLayout(editorButtons);
    auto* lineArea = new QVBoxLayout(fraLines);
    lineArea->addLayout(editorRow);
    lineArea->addWidget(vsfgItems, 1);

    // Bottom bar: the memo and roll receiving at the left, the totals at
    // the right, the commands along the bottom (the closing ones last).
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
    bottom->addLayout(commands, 1, 0, 1, 2);
    bottom->setColumnStretch(0, 1);
    bottom->setHorizontalSpacing(16);

    // The line area takes every change of the window's size; the header
    // stays on top and the bottom bar at the bottom.
    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(fraLines, 1);
    page->addWidget(fraBottomBar);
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
    if (vsfgItems->cols() > linecol::PriceExt) {
        vsfgItems->setColHidden(linecol::PriceEach, !costs);
        vsfgItems->setColHidden(linecol::PriceExt, !costs);
    }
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
    m_editor = LineEditor();
    m_readOnly = false;
    m_shownLocation = -1;

    setControlsEnabled(true, {u"fra"_s});
    txtPONumber->setEnabled(false);
    cmbItem->setEnabled(false);
    showCostsAsAllowed();

    BindVendors();
    db::Connection& c = AppState.db();
    ui::fill(cmbLocation, records::activeLocationNames(c));
    ui::fill(cmbState, records::stateNames(c));
    cmbKit->clear();
    cmbItem->clear();
    cmbReceiverNumber->clear();
    cmbReceiverNumber2->clear();

    for (QLineEdit* box : {txtTrackNumber, txtPONumber, txtShipto, txtAddress1, txtAddress2, txtCity, txtZip,
                           txtMemo, txtDueDate, txtNote})
        box->clear();
    chkSalesOrder->setChecked(false);
    dtPODate->setValue(core::Clock::today());
    setDefaultDates();
    ClearLineFields();
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{txtTotalWeight, txtTotalYards, txtMisc, txtFreight,
                                                            lblSubTotal, lblTotal})
        box->setText(u"0"_s);
    showStatus();
    RefreshGrid();
}

// Ship date in six weeks, arrival in ten, and the line editor's ETA with it.
void frmPurchaseOrderEntry::setDefaultDates()
{
    const QDate today = core::Clock::today();
    dtShipDate->setValue(today.addDays(ShipDays));
    txtETA->setText(format::shortDate(today.addDays(ArrivalDays)));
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
        txtPONumber->setText(QString::number(stored->PO));
        if (stored->PODate.isValid())
            dtPODate->setValue(stored->PODate);
        if (stored->ShipDate.isValid())
            dtShipDate->setValue(stored->ShipDate);
        if (!stored->ETA.isEmpty())
            txtETA->setText(stored->ETA);
        m_doc.openStored(stored->PO, stored->Status, stored->ShipToLocation, lines, asCopy, stored->Version);
        showStatus();

        // An inactive or deleted location is not in the list: it is added.
        // Choosing it fills the ship-to from the location without asking,
        // and the stored ship-to replaces what is not empty.
        if (!stored->ShipToLocation.isEmpty())
            cmbLocation->chooseIndex(cmbLocation->ensureItem(stored->ShipToLocation));
        if (!stored->ShipTo.isEmpty())
            txtShipto->setText(stored->ShipTo);
        if (!stored->ShipToAddress1.isEmpty())
            txtAddress1->setText(stored->ShipToAddress1);
        if (!stored->ShipToAddress2.isEmpty())
            txtAddress2->setText(stored->ShipToAddress2);
        if (!stored->ShipToCity.isEmpty())
            txtCity->setText(stored->ShipToCity);
        if (!stored->ShipToState.isEmpty())
            ui::chooseOrNone(cmbState, stored->ShipToState);
        if (!stored->ShipToZip.isEmpty())
            txtZip->setText(stored->ShipToZip);
        if (!stored->Memo.isEmpty())
            txtMemo->setText(stored->Memo);
        if (!stored->TrackNumber.isEmpty())
            txtTrackNumber->setText(stored->TrackNumber);
        txtFreight->setText(numberText(stored->Freight));
        txtMisc->setText(numberText(stored->Misc));

        cmbVendor->setEnabled(false);
        showLines();
        if (asCopy) {
            txtPONumber->clear();
            txtETA->clear();
            txtTrackNumber->clear();
            dtPODate->setValue(core::Clock::today());
            dtShipDate->setValue(core::Clock::today());
        } else {
            dtPODate->setEnabled(false);
            dtShipDate->setEnabled(false);
        }
        RecalcPurchaseOrderTotals();
        cmbReceiverNumber->addItems(notReceived);
        cmbReceiverNumber2->addItems(received);
    });
}

// A void order is shown, not changed: nothing that enters, receives or
// saves is left enabled.
void frmPurchaseOrderEntry::makeReadOnly()
{
    m_readOnly = true;
    for (QWidget* w : std::initializer_list<QWidget*>{
             cmbVendor, txtPONumber, dtPODate, dtShipDate, txtETA, cmbLocation, txtAddress1, txtAddress2, txtCity,
             cmbState, txtZip, txtFreight, txtMisc, cmbItem, txtQty, txtPriceEach, btnInsert, btnRemove, btnClear,
             btnClose, btnOpenOrder, btnVoidOrder, btnSave, btnReceive, vsfgItems})
        w->setEnabled(false);
}

void frmPurchaseOrderEntry::showStatus()
{
    lblStatus->setText(m_doc.status);
}

// ---------------------------------------------------------------------------
// The lists

void frmPurchaseOrderEntry::BindVendors()
{
    QStringList entries;
    if (shell::HasPermission(QString::fromLatin1(perm::VendorEntry)))
        entries << QString::fromLatin1(AddNewVendor);
    entries << records::vendorNames(AppState.db());
    ui::fill(cmbVendor, entries);
}

void frmPurchaseOrderEntry::BindItems()
{
    QStringList entries;
    if (mayEnterItems())
        entries << QString::fromLatin1(AddNewItem);
    entries << records::vendorItemNames(AppState.db(), cmbVendor->currentText());
    ui::fill(cmbItem, entries);
}

void frmPurchaseOrderEntry::BindKits()
{
    ui::fill(cmbKit, records::activeKitNames(AppState.db()));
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
    setDefaultDates();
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

void frmPurchaseOrderEntry::ClearShipToAddress()
{
    for (QLineEdit* box : {txtShipto, txtAddress1, txtAddress2, txtCity, txtZip})
        box->clear();
    cmbState->chooseIndex(-1);
}

void frmPurchaseOrderEntry::FillShipToFromLocation()
{
    const std::optional<masterdata::StoredLocation> location =
        masterdata::loadLocation(AppState.db(), ui::chosenText(cmbLocation));
    if (!location)
        return;
    const masterdata::LocationFields& f = location->fields;
    txtShipto->setText(ui::chosenText(cmbLocation));
    txtAddress1->setText(f.Address1);
    txtAddress2->setText(f.Address2);
    txtCity->setText(f.City);
    ui::chooseOrNone(cmbState, f.State);
    txtZip->setText(f.Zip);
}

void frmPurchaseOrderEntry::txtFreight_LostFocus() { RecalcPurchaseOrderTotals(); }
void frmPurchaseOrderEntry::txtMisc_LostFocus() { RecalcPurchaseOrderTotals(); }

// The lines' figures summed as they stand (nothing worked out again), the
// charges read from their boxes.
void frmPurchaseOrderEntry::RecalcPurchaseOrderTotals()
{
    // A charge its field refuses counts 0 until it is corrected: the save refuses it.
    const PurchaseOrderTotals t = m_doc.totals(editorFigure(txtFreight), editorFigure(txtMisc));
    txtTotalWeight->setText(numberText(t.weight));
    txtTotalYards->setText(numberText(t.yards));
    lblSubTotal->setText(numberText(t.subTotal));
    lblTotal->setText(numberText(t.total));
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
    db::Connection& c = AppState.db();
    const QList<PurchaseOrderLine> stored = loadPurchaseOrderLines(c, *m_doc.po);
    if (!m_doc.isEdited()) {
        m_doc.lines = stored;
        showLines();
        return;
    }
    // The lines alone would leave the receipts and the stock posting
    // measured against lines that are no longer shown.
    const QStringList notReceived = receiverNumbers(c, *m_doc.po, false);
    const QStringList received = receiverNumbers(c, *m_doc.po, true);
    m_doc.reloadStored(stored);
    showLines();
    RecalcPurchaseOrderTotals();
    ui::fill(cmbReceiverNumber, notReceived);
    ui::fill(cmbReceiverNumber2, received);
    if (!m_readOnly)
        for (QWidget* w : std::initializer_list<QWidget*>{cmbReceiverNumber, btnReceiveRolls, cmbReceiverNumber2,
                                                          btnUnReceive})
            w->setEnabled(true);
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
    m_doc.lines[index].Received = yards;
    showLine(index + 1);
    return true;
}

void frmPurchaseOrderEntry::showLines()
{
    vsfgItems->setRedraw(false);
    vsfgItems->setRows(0);
    vsfgItems->setCols(linecol::Count);
    vsfgItems->setFixedRows(1);
    vsfgItems->addRow(lineHeaders);
    lineColumns().setColKinds(*vsfgItems);
    vsfgItems->addRows(lineColumns().cells(m_doc.lines));
    vsfgItems->setColHidden(linecol::ID, true);
    vsfgItems->setColsAlignment(linecol::Number, linecol::ID, Qt::AlignCenter);
    vsfgItems->setColFormat(linecol::PriceEach, QString::fromUtf16(format::GridMoneyFormat));
    vsfgItems->setColFormat(linecol::PriceExt, QString::fromUtf16(format::GridMoneyFormat));
    showCostsAsAllowed();
    shadeReceived();
    vsfgItems->autoSizeCols();
    vsfgItems->setRedraw(true);
}

// The one column the user may type into is shaded on every line.
void frmPurchaseOrderEntry::shadeReceived()
{
    if (vsfgItems->rows() > 1)
        vsfgItems->setCellBackColor(1, linecol::Received, vsfgItems->rows() - 1, linecol::Received,
                                    grid::EditableShade);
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
    const std::optional<Money> typed = vsfgItems->value(row, col).number();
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
    lineColumns().write(*vsfgItems, row, m_doc.lines.at(row - 1));
}

// ---------------------------------------------------------------------------
// The line editor

void frmPurchaseOrderEntry::cmbItem_Click()
{
    txtQty->setText(u"0"_s);
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{txtPriceEach, lblPriceExt, lblWeightExt})
        box->clear();
    m_editor.WeightEach.reset();
    m_editor.VendorPartNumber.clear();
    m_editor.Received = Money();
    if (cmbItem->currentIndex() == 0 && ui::chosenText(cmbItem) == QLatin1String(AddNewItem))
        itemEntryWindow.call(&ItemEntryWindow::openForNewItem, cmbVendor->currentText());
}

void frmPurchaseOrderEntry::cmbItem_LostFocus()
{
    const QString item = cmbItem->currentText();
    if (item == QLatin1String(AddNewItem) || m_editor.line >= 0 || item.isEmpty())
        return;
    const ui::WaitCursor wait;
    std::optional<ItemCosting> found;
    if (!ui::guarded([&] { found = itemCosting(AppState.db(), item); }) || !found)
        return;
    txtPriceEach->setText(found->FactoryCost ? numberText(*found->FactoryCost) : QString());
    txtQty->setText(u"0"_s);
    lblPriceExt->setText(u"0"_s);
    lblWeightExt->setText(u"0"_s);
    m_editor.WeightEach = found->Weight;
    m_editor.VendorPartNumber = found->VendorPartNumber;
    m_editor.ItemID = found->ID;
}

// Every change of the quantity works out the line's cost and weight.
void frmPurchaseOrderEntry::txtQty_Change()
{
    if (txtQty->text().isEmpty()) {
        txtQty->setText(u"0"_s);
        return; // the change to "0" works them out
    }
    const Money qty = editorFigure(txtQty);
    lblPriceExt->setText(numberText(editorFigure(txtPriceEach).times(qty)));
    lblWeightExt->setText(numberText(m_editor.WeightEach.value_or(Money()).times(qty)));
}

void frmPurchaseOrderEntry::txtQty_LostFocus() { txtQty_Change(); }

void frmPurchaseOrderEntry::txtPriceEach_LostFocus()
{
    lblPriceExt->setText(numberText(editorFigure(txtPriceEach).times(editorFigure(txtQty))));
}

void frmPurchaseOrderEntry::vsfgItems_AfterRowColChange(int, int, int newRow, int)
{
    if (newRow <= 0 || newRow > m_doc.lines.size())
        return;
    const PurchaseOrderLine line = m_doc.lines.at(newRow - 1);
    m_editor.line = newRow - 1;
    lblItem->setText(QString::number(line.ItemNumber));
    ui::showInList(cmbItem, line.ItemName);
    m_editor.VendorPartNumber = line.VendorPartNumber;
    m_editor.WeightEach = line.WeightEach;
    txtQty->setText(numberText(line.Quantity));
    m_editor.Received = line.Received;
    txtPriceEach->setText(numberText(line.PriceEach));
    // The line's own extensions, whatever the quantity's change worked out.
    lblPriceExt->setText(numberText(line.PriceExt));
    lblWeightExt->setText(numberText(line.WeightExt));
    m_editor.ItemID = line.Item;
    txtDueDate->setText(line.DueDate);
    txtNote->setText(line.Note);
    if (line.DueDate2.isValid())
        dtDueDate2->setValue(line.DueDate2);
}

void frmPurchaseOrderEntry::btnClear_Click() { ClearLineFields(); }

// The editor holds a new line again; the item ID and the kit stay.
void frmPurchaseOrderEntry::ClearLineFields()
{
    lblItem->clear();
    m_editor.line = -1;
    cmbItem->chooseIndex(-1);
    txtQty->setText(u"0"_s);
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{txtPriceEach, lblPriceExt, lblWeightExt, txtDueDate,
                                                            txtNote})
        box->clear();
    m_editor.WeightEach.reset();
    m_editor.VendorPartNumber.clear();
    m_editor.Received = Money();
    dtDueDate2->setDateText(txtETA->text());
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
        if (m_editor.line < 0)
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

// The line as the editor holds it.
PurchaseOrderLine frmPurchaseOrderEntry::editorLine() const
{
    PurchaseOrderLine line;
    line.ItemName = cmbItem->currentText();
    line.VendorPartNumber = m_editor.VendorPartNumber;
    line.Quantity = amountOf(txtQty->text());
    line.Received = m_editor.Received;
    line.PriceEach = amountOf(txtPriceEach->text());
    line.PriceExt = amountOf(lblPriceExt->text());
    line.WeightEach = m_editor.WeightEach.value_or(Money());
    line.WeightExt = amountOf(lblWeightExt->text());
    line.Item = m_editor.ItemID;
    line.DueDate = txtDueDate->text();
    line.Note = txtNote->text();
    line.DueDate2 = dtDueDate2->value();
    return line;
}

void frmPurchaseOrderEntry::addEditorLine()
{
    if (m_doc.lines.size() >= format::limits::DocumentLines)
        throw format::RangeError(format::tooManyLinesText(u"A purchase order"));
    const int index = m_doc.addLine(editorLine());
    vsfgItems->addCells(lineColumns().cells(m_doc.lines.at(index)));
    vsfgItems->autoSizeCols();
    shadeReceived();
    ClearLineFields();
    focusItemList();
    RecalcPurchaseOrderTotals();
}

void frmPurchaseOrderEntry::updateEditorLine()
{
    const int index = m_editor.line;
    const LineUpdate result = m_doc.updateLine(index, editorLine());
    if (result != LineUpdate::Updated) {
        ui::Messages::ok(lineUpdateText(result), u"Cannot Change Item"_s);
        return;
    }
    lineColumns().write(*vsfgItems, index + 1, m_doc.lines.at(index));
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
    const LineNotes first{txtDueDate->text(), txtNote->text(), dtDueDate2->value()};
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
    for (int row = 1; row < vsfgItems->rows(); ++row) {
        if (!vsfgItems->value(row, linecol::Received).number()) {
            ui::Messages::ok(u"Received quantity must be a number."_s, u"Invalid Entry"_s);
            return false;
        }
    }
    return true;
}

PurchaseOrderHeader frmPurchaseOrderEntry::header() const
{
    PurchaseOrderHeader h;
    h.Vendor = cmbVendor->currentText();
    h.PODate = dtPODate->value();
    h.ShipDate = dtShipDate->value();
    h.ETA = txtETA->text();
    h.TrackNumber = txtTrackNumber->text();
    h.ShipToLocation = cmbLocation->currentText();
    h.ShipTo = txtShipto->text();
    h.ShipToAddress1 = txtAddress1->text();
    h.ShipToAddress2 = txtAddress2->text();
    h.ShipToCity = txtCity->text();
    h.ShipToState = cmbState->currentText();
    h.ShipToZip = txtZip->text();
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
    if (m_doc.lines.isEmpty() || cmbLocation->currentText().isEmpty() || cmbVendor->currentText().isEmpty()) {
        ui::Messages::ok(u"Vendor Name, Location, and Line Items are required."_s, u"Required Fields"_s);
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
    ui::Workspace::open<frmPurchaseOrderEntry>().first->OpenPurchaseOrder(po);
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
