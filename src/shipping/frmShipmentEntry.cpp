#include "shipping/frmShipmentEntry.h"

#include "ledger/Barcodes.h"
#include "orders/HandOffs.h"
#include "orders/rules/OrderRecord.h"
#include "orders/rules/OrderSave.h"
#include "platform/core/Clock.h"
#include "platform/format/Conversions.h"
#include "platform/format/NumberFormat.h"
#include "platform/format/RangeError.h"
#include "platform/grid/Grid.h"
#include "platform/grid/RecordColumns.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Workspace.h"
#include "records/Lists.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"
#include "shipping/rules/RollScans.h"
#include "shipping/rules/SavedShipment.h"
#include "shipping/ShipmentGrid.h"
#include "shipping/rules/ShipmentOrder.h"
#include "shipping/rules/ShipmentSave.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace shipping {

namespace {

// The window's size when it opens, in twips.
constexpr int StartWidthTwips = 16500;
constexpr int StartHeightTwips = 11400;
// The memo warns past 250 characters and takes at most 254.
constexpr int MemoWarnLength = 250;

QString newShipment() { return u"the new shipment"_s; }
constexpr int MemoLength = 254;
constexpr int TrackNumberLength = 500;
// What the window shows its subtotal with.
constexpr auto SubtotalFormat = u"#,##0.00";

QString numberText(const Money& m) { return m.toString(); }
QString numberText(const std::optional<Money>& m) { return m ? m->toString() : u"0"_s; }

Money amountIn(const ui::NumberBox* box) { return box->amount().value_or(Money()); }

using ui::caption;
using ui::columnCaption;

// A tab page of the address and memo tabs.
QWidget* tabPage(QTabWidget* tabs, const QString& title)
{
    auto* page = new QWidget(tabs);
    tabs->addTab(page, title);
    return page;
}

// The rows of an address tab: the name, two address lines, city, state and zip.
void addressRows(QGridLayout* g, QWidget* page, const QString& nameCaption, QLineEdit* name, QLineEdit* address1,
                 QLineEdit* address2, QLineEdit* city, ui::ComboBox* state, QLineEdit* zip)
{
    g->addWidget(caption(nameCaption, page), 0, 0);
    g->addWidget(name, 0, 1, 1, 2);
    g->addWidget(caption(u"Address 1"_s, page), 1, 0);
    g->addWidget(address1, 1, 1, 1, 2);
    g->addWidget(caption(u"Address 2"_s, page), 2, 0);
    g->addWidget(address2, 2, 1, 1, 2);
    g->addWidget(caption(u"City"_s, page), 3, 0);
    g->addWidget(city, 3, 1, 1, 2);
    g->addWidget(caption(u"State/Zip"_s, page), 4, 0);
    g->addWidget(state, 4, 1);
    g->addWidget(zip, 4, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
}

// Keeps the characters typed into a list whose type-ahead uses them up:
// from the moment it receives the focus, a Backspace taking the last back.
// It lives as long as the list it watches.
class KeysTyped final : public QObject {
public:
    explicit KeysTyped(QObject* list) : QObject(list) { list->installEventFilter(this); }

    // The characters kept, emptied.
    QString take() { return std::exchange(m_typed, {}); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            m_typed.clear();
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Backspace)
                m_typed.chop(1);
            else if (key->text().size() == 1 && key->text()[0].isPrint())
                m_typed += key->text();
        }
        return false;
    }

private:
    QString m_typed;
};

} // namespace

frmShipmentEntry::frmShipmentEntry(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmShipmentEntry"_s);
    setWindowTitle(u"Shipment Entry"_s);

    Frame1 = new QGroupBox(u"Order Info"_s, this);
    Frame1->setObjectName(u"Frame1"_s);
    cmbCustomer = ui::pickList(Frame1, u"cmbCustomer"_s, true);
    cmbOrder = ui::pickList(Frame1, u"cmbOrder"_s, true);
    cmbLocation = ui::pickList(Frame1, u"cmbLocation"_s, true);
    cmbShipMethod = ui::pickList(Frame1, u"cmbShipMethod"_s, true);
    dtDate = ui::datePicker(Frame1, u"dtDate"_s);
    cmbTerms = ui::pickList(Frame1, u"cmbTerms"_s, false);
    txtTrackNumber = ui::memoBox(Frame1, u"txtTrackNumber"_s, TrackNumberLength);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(u"SSTab1"_s);
    QWidget* shipPage = tabPage(SSTab1, u"Shipping Address"_s);
    txtShipto = ui::textBox(shipPage, u"txtShipto"_s, 50);
    txtShipAddress1 = ui::textBox(shipPage, u"txtShipAddress1"_s, 50);
    txtShipAddress2 = ui::textBox(shipPage, u"txtShipAddress2"_s, 50);
    txtShipCity = ui::textBox(shipPage, u"txtShipCity"_s, 50);
    cmbShipState = ui::pickList(shipPage, u"cmbShipState"_s, true);
    txtShipZip = ui::textBox(shipPage, u"txtShipZip"_s, 50);
    txtFOB = ui::textBox(shipPage, u"txtFOB"_s, 50);
    QWidget* billPage = tabPage(SSTab1, u"Billing Address"_s);
    txtBillTo = ui::textBox(billPage, u"txtBillTo"_s, 50);
    txtBillAddress1 = ui::textBox(billPage, u"txtBillAddress1"_s, 50);
    txtBillAddress2 = ui::textBox(billPage, u"txtBillAddress2"_s, 50);
    txtBillCity = ui::textBox(billPage, u"txtBillCity"_s, 50);
    cmbBillState = ui::pickList(billPage, u"cmbBillState"_s, true);
    txtBillZip = ui::textBox(billPage, u"txtBillZip"_s, 50);
    QWidget* memoPage = tabPage(SSTab1, u"Memo"_s);
    txtMemo = ui::memoBox(memoPage, u"txtMemo"_s, MemoLength);

    lstSN = ui::listBox(this, u"lstSN"_s);
    btnRemoveRolls = ui::button(this, u"btnRemoveRolls"_s, u"Remove These Rolls"_s);

    Frame2 = new QGroupBox(u"Shipment Selection"_s, this);
    Frame2->setObjectName(u"Frame2"_s);
    vsfgItems = new grid::Grid(Frame2);
    vsfgItems->setObjectName(u"vsfgItems"_s);
    vsfgItems->setSelection(grid::Selection::Cells);
    vsfgItems->setEditable(true);
    btnAddRow = ui::button(Frame2, u"btnAddRow"_s, u"Add Row"_s);
    btnDelRow = ui::button(Frame2, u"btnDelRow"_s, u"Del Row"_s);
    btnLoadScans = ui::button(Frame2, u"btnLoadScans"_s, u"Load Scans"_s);
    btnClearScans = ui::button(Frame2, u"btnClearScans"_s, u"Clear Scans"_s);
    txtSkids = ui::numberBox(Frame2, u"txtSkids"_s, format::fields::Skids);
    txtSkids->setMaxLength(10);
    txtSkids->setAlignment(Qt::AlignRight);
    txtSkids->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(u"Frame3"_s);
    // Only this shipment's charges are typed; the window works out the rest
    // (and keeps them disabled besides).
    txtOrderFreight = ui::shownNumber(Frame3, u"txtOrderFreight"_s, true);
    txtPrevFreight = ui::shownNumber(Frame3, u"txtPrevFreight"_s, true);
    txtFreight = ui::moneyBox(Frame3, u"txtFreight"_s, format::fields::Freight);
    txtOrderMisc = ui::shownNumber(Frame3, u"txtOrderMisc"_s, true);
    txtPrevMisc = ui::shownNumber(Frame3, u"txtPrevMisc"_s, true);
    txtMisc = ui::moneyBox(Frame3, u"txtMisc"_s, format::fields::Miscellaneous);
    txtWeight = ui::shownWeight(Frame3, u"txtWeight"_s);
    txtDiscount = ui::shownNumber(Frame3, u"txtDiscount"_s, false);
    txtSubtotal = ui::shownNumber(Frame3, u"txtSubtotal"_s, true);
    txtTax = ui::shownNumber(Frame3, u"txtTax"_s, false);
    txtTotal = ui::shownNumber(Frame3, u"txtTotal"_s, true);
    btnSave = ui::button(Frame3, u"btnSave"_s, u"Save"_s);
    btnExit = ui::button(Frame3, u"btnExit"_s, u"Exit"_s);
    btnEdit = ui::button(Frame3, u"btnEdit"_s, u"Edit"_s);
    btnReverse = ui::button(Frame3, u"btnReverse"_s, u"Reverse"_s);

    buildLayout();
    connectHandlers();
    heldWork()
        .hold({cmbCustomer, cmbOrder, cmbLocation, cmbShipMethod, dtDate, cmbTerms, txtTrackNumber, txtShipto,
               txtShipAddress1, txtShipAddress2, txtShipCity, cmbShipState, txtShipZip, txtFOB, txtBillTo,
               txtBillAddress1, txtBillAddress2, txtBillCity, cmbBillState, txtBillZip, txtMemo, lstSN, vsfgItems,
               txtSkids, txtFreight, txtMisc})
        .saveWith(btnSave);
    // The grid's columns show from the start, also while it has no rows.
    fillShipmentGrid(*vsfgItems, {});
    vsfgItems->clear();
}

void frmShipmentEntry::buildLayout()
{
    // "Order Info": the order, where it leaves from and how, and the tracking numbers.
    auto* info = new QGridLayout(Frame1);
    info->addWidget(caption(u"Customer"_s, Frame1), 0, 0);
    info->addWidget(cmbCustomer, 0, 1, 1, 3);
    info->addWidget(caption(u"Order Number"_s, Frame1), 1, 0);
    info->addWidget(cmbOrder, 1, 1, 1, 3);
    info->addWidget(caption(u"Ship From"_s, Frame1), 2, 0);
    info->addWidget(cmbLocation, 2, 1);
    info->addWidget(caption(u"Ship Via"_s, Frame1), 2, 2);
    info->addWidget(cmbShipMethod, 2, 3);
    info->addWidget(caption(u"Shipment Date"_s, Frame1), 3, 0);
    info->addWidget(dtDate, 3, 1);
    info->addWidget(caption(u"Terms"_s, Frame1), 3, 2);
    info->addWidget(cmbTerms, 3, 3);
    info->addWidget(caption(u"Tracking #"_s, Frame1), 4, 0, Qt::AlignRight | Qt::AlignTop);
    info->addWidget(txtTrackNumber, 4, 1, 1, 3);
    info->setColumnStretch(1, 1);
    info->setColumnStretch(3, 1);
    txtTrackNumber->setFixedHeight(txtTrackNumber->fontMetrics().lineSpacing() * 3 + 12);

    // The tabs: ship-to with the FOB point, bill-to, the memo.
    auto* ship = new QGridLayout(SSTab1->widget(0));
    addressRows(ship, SSTab1->widget(0), u"Ship To"_s, txtShipto, txtShipAddress1, txtShipAddress2, txtShipCity,
                cmbShipState, txtShipZip);
    ship->addWidget(caption(u"FOB"_s, SSTab1->widget(0)), 5, 0);
    ship->addWidget(txtFOB, 5, 1, 1, 2);
    ship->setRowStretch(6, 1);
    auto* bill = new QGridLayout(SSTab1->widget(1));
    addressRows(bill, SSTab1->widget(1), u"Bill To"_s, txtBillTo, txtBillAddress1, txtBillAddress2, txtBillCity,
                cmbBillState, txtBillZip);
    bill->setRowStretch(5, 1);
    auto* memo = new QVBoxLayout(SSTab1->widget(2));
    memo->addWidget(txtMemo);

    // Top right: the serials loaded, and the command that takes one off a saved shipment.
    auto* serials = new QVBoxLayout;
    auto* serialsHead = new QHBoxLayout;
    serialsHead->addWidget(new QLabel(u"SN Loaded"_s, this));
    serialsHead->addStretch();
    serialsHead->addWidget(btnRemoveRolls);
    serials->addLayout(serialsHead);
    serials->addWidget(lstSN, 1);
    lstSN->setMinimumWidth(ui::Workspace::toPixels(2600));

    auto* top = new QHBoxLayout;
    top->addWidget(Frame1, 5);
    top->addWidget(SSTab1, 4);
    top->addLayout(serials, 2);

    // "Shipment Selection": the grid, the roll-row commands and the skids under it.
    auto* selection = new QVBoxLayout(Frame2);
    // Rolls to pick from stay in sight however small the screen: a window
    // too small for them scrolls its page.
    vsfgItems->setMinimumRowsShown(4);
    selection->addWidget(vsfgItems, 1);
    auto* rollCommands = new QHBoxLayout;
    for (QPushButton* b : {btnAddRow, btnDelRow, btnLoadScans, btnClearScans})
        rollCommands->addWidget(b);
    rollCommands->addStretch();
    rollCommands->addWidget(new QLabel(u"Number of Skids:"_s, Frame2));
    rollCommands->addWidget(txtSkids);
    selection->addLayout(rollCommands);

    // The charges (what the order carries, what earlier shipments billed,
    // what this one bills), the totals beside them, the commands under them.
    auto* charges = new QGridLayout;
    charges->setVerticalSpacing(2);
    charges->addWidget(columnCaption(u"Order Amt."_s, Frame3), 0, 1);
    charges->addWidget(columnCaption(u"Prev. Billed"_s, Frame3), 0, 2);
    charges->addWidget(columnCaption(u"This Bill"_s, Frame3), 0, 3);
    charges->addWidget(caption(u"Freight"_s, Frame3), 1, 0);
    charges->addWidget(txtOrderFreight, 1, 1);
    charges->addWidget(txtPrevFreight, 1, 2);
    charges->addWidget(txtFreight, 1, 3);
    charges->addWidget(caption(u"Misc."_s, Frame3), 2, 0);
    charges->addWidget(txtOrderMisc, 2, 1);
    charges->addWidget(txtPrevMisc, 2, 2);
    charges->addWidget(txtMisc, 2, 3);

    auto* totals = new QGridLayout;
    totals->setVerticalSpacing(2);
    auto total = [&](int row, int col, const QString& text, QLineEdit* box) {
        totals->addWidget(caption(text, Frame3), row, col);
        totals->addWidget(box, row, col + 1);
    };
    total(0, 0, u"Weight"_s, txtWeight);
    total(1, 0, u"Discount %"_s, txtDiscount);
    total(2, 0, u"Tax %"_s, txtTax);
    total(0, 2, u"Subtotal"_s, txtSubtotal);
    total(2, 2, u"Total"_s, txtTotal);
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{txtOrderFreight, txtPrevFreight, txtFreight, txtOrderMisc,
                                                            txtPrevMisc, txtMisc, txtWeight, txtDiscount, txtSubtotal,
                                                            txtTax, txtTotal})
        box->setFixedWidth(ui::Workspace::toPixels(1500));

    auto* commands = new QHBoxLayout;
    commands->addWidget(btnEdit);
    commands->addWidget(btnReverse);
    commands->addStretch();
    commands->addWidget(btnSave);
    commands->addWidget(btnExit);

    auto* figures = new QHBoxLayout;
    figures->addLayout(charges);
    figures->addStretch(1);
    figures->addLayout(totals);
    auto* bottom = new QVBoxLayout(Frame3);
    bottom->addLayout(figures);
    bottom->addLayout(commands);

    // The grid takes every change of the window's size.
    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(Frame2, 1);
    page->addWidget(Frame3);
}

void frmShipmentEntry::connectHandlers()
{
    ui::on(cmbCustomer, &ui::ComboBox::chosen, this, &frmShipmentEntry::cmbCustomer_Click);
    ui::on(cmbOrder, &ui::ComboBox::chosen, this, &frmShipmentEntry::cmbOrder_Click);
    auto* typed = new KeysTyped(cmbOrder);
    ui::enterRuns(cmbOrder, [this, typed] { takeOrderNumber(typed->take()); });
    ui::FocusChecks::onLeave(cmbOrder, [this, typed] { takeOrderNumber(typed->take()); });
    ui::on(txtSkids, &QLineEdit::textChanged, this, [this] { txtSkids_Change(); });
    vsfgItems->setBeforeEdit([this](int row, int col, bool& cancel) { vsfgItems_BeforeEdit(row, col, cancel); });
    ui::on(vsfgItems, &grid::Grid::afterEdit, this, &frmShipmentEntry::vsfgItems_AfterEdit);
    vsfgItems->setBeforeMouseDown(
        [this](Qt::MouseButton button, int, int, bool& cancel) { vsfgItems_BeforeMouseDown(button, cancel); });
    ui::on(btnAddRow, &QPushButton::clicked, this, &frmShipmentEntry::btnAddRow_Click);
    ui::on(btnDelRow, &QPushButton::clicked, this, &frmShipmentEntry::btnDelRow_Click);
    ui::on(btnLoadScans, &QPushButton::clicked, this, &frmShipmentEntry::btnLoadScans_Click);
    ui::on(btnClearScans, &QPushButton::clicked, this, &frmShipmentEntry::btnClearScans_Click);
    ui::on(btnRemoveRolls, &QPushButton::clicked, this, &frmShipmentEntry::btnRemoveRolls_Click);
    ui::on(btnSave, &QPushButton::clicked, this, &frmShipmentEntry::btnSave_Click);
    ui::on(btnEdit, &QPushButton::clicked, this, &frmShipmentEntry::btnEdit_Click);
    ui::on(btnReverse, &QPushButton::clicked, this, &frmShipmentEntry::btnReverse_Click);
    ui::on(btnExit, &QPushButton::clicked, this, &frmShipmentEntry::btnExit_Click);
    setCancelButton(btnExit);
    ui::shortcut(btnSave, QKeySequence::Save);
    ui::shortcut(btnExit, QKeySequence::Close);

    ui::FocusChecks::onLeave(txtFreight, [this] { txtFreight_LostFocus(); });
    ui::FocusChecks::onLeave(txtMisc, [this] { txtMisc_LostFocus(); });
    ui::FocusChecks::onLeave(txtMemo, [this] { txtMemo_LostFocus(); });
    ui::FocusChecks::selectAllOnFocus({txtFOB, txtShipto, txtFreight});
}

// ---------------------------------------------------------------------------
// Opening and closing

void frmShipmentEntry::Form_Load()
{
    setSizeTwips(StartWidthTwips, StartHeightTwips);
    placeTopLeft();
    ui::guarded([&] { startNewShipment(); });
}

void frmShipmentEntry::btnExit_Click()
{
    unload();
}

// The window as it opens: a new shipment, every list filled afresh with
// nothing chosen, every box empty, the shipment dated today. The boxes the
// window works out and the commands of a saved shipment cannot be used.
void frmShipmentEntry::startNewShipment()
{
    const ui::WaitCursor wait;
    m_hidden = Hidden();
    holdChargesToTheirFields();
    m_lines = ShipmentLines();

    setControlsEnabled(true, {u"Label"_s, u"Frame"_s});
    for (QWidget* w : std::initializer_list<QWidget*>{btnReverse, btnEdit, btnRemoveRolls, txtOrderFreight,
                                                      txtOrderMisc, txtPrevFreight, txtPrevMisc, txtDiscount,
                                                      txtSubtotal, txtTax, txtTotal, txtWeight})
        w->setEnabled(false);

    db::Connection& c = AppState.db();
    ui::fill(cmbCustomer, records::activeCustomerNames(c));
    ui::fill(cmbShipState, records::stateNames(c));
    ui::fill(cmbBillState, records::stateNames(c));
    ui::fill(cmbLocation, records::activeLocationNames(c));
    ui::fill(cmbShipMethod, records::shipMethodNames(c));
    ui::fill(cmbTerms, records::termNames(c));
    cmbOrder->clear();

    txtMemo->clear();
    txtTrackNumber->clear();
    ClearShipmentForm();
    txtWeight->clear();
    showSerials();
    heldWork().blank(newShipment());
}

// Empties the window for another order. The customer, the memo and the
// tracking numbers stay; the serial list goes with the rows.
void frmShipmentEntry::ClearShipmentForm()
{
    txtFOB->clear();
    m_hidden.revision.reset();
    cmbOrder->clear();
    dtDate->setValue(core::Clock::today());
    cmbLocation->chooseIndex(-1);
    cmbShipMethod->chooseIndex(-1);
    for (QLineEdit* box : {txtShipto, txtShipAddress1, txtShipAddress2, txtShipCity, txtShipZip, txtBillTo,
                           txtBillAddress1, txtBillAddress2, txtBillCity, txtBillZip})
        box->clear();
    cmbShipState->chooseIndex(-1);
    cmbBillState->chooseIndex(-1);
    m_hidden.shipmentId.reset();
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{txtOrderFreight, txtOrderMisc, txtPrevFreight,
                                                            txtPrevMisc, txtFreight, txtMisc, txtDiscount,
                                                            txtSubtotal, txtTax, txtTotal})
        box->clear();
    m_lines.clear();
    vsfgItems->clear();
    showSerials();
    m_hidden.orderId.reset();
    m_hidden.totalCost = Money();
    txtSkids->clear(); // its change handling works the totals out again
    cmbTerms->chooseIndex(-1);
}

// ---------------------------------------------------------------------------
// Starting from an order

void frmShipmentEntry::cmbCustomer_Click()
{
    if (m_hidden.mode != ShipmentMode::New)
        return;
    ClearShipmentForm();
    heldWork().blank(newShipment());
    const QString customer = ui::chosenText(cmbCustomer);
    if (customer.isEmpty())
        return;
    ui::fill(cmbOrder, loadOpenOrders(AppState.db(), customer));
}

void frmShipmentEntry::cmbOrder_Click()
{
    const QVariant key = cmbOrder->chosenKey();
    if (!key.isValid())
        return;
    m_hidden.orderId = key.toInt();
    FillOrder(key.toInt());
}

void frmShipmentEntry::takeOrderNumber(const QString& typed)
{
    if (m_hidden.mode != ShipmentMode::New || !cmbOrder->isEnabled())
        return;
    const QString customer = ui::chosenText(cmbCustomer);
    TypedOrder found;
    if (!ui::guarded([&] { found = typedOrder(AppState.db(), typed, customer); }))
        return;
    if (found.check == TypedOrderCheck::NoOrderNumber)
        return;
    if (found.check != TypedOrderCheck::Ok) {
        ui::Messages::ok(typedOrderText(found, typed, customer), typedOrderTitle(found.check));
        return;
    }
    if (cmbOrder->chosenKey() != QVariant(found.order->ID))
        shipSavedOrder(found.order->ID);
}

void frmShipmentEntry::FillOrder(int orderId)
{
    if (m_hidden.mode != ShipmentMode::New || cmbOrder->currentText().isEmpty())
        return;
    const ui::WaitCursor wait;
    db::Connection& c = AppState.db();
    if (const std::optional<ShipmentOrder> order = loadShipmentOrder(c, orderId)) {
        m_hidden.orderId = orderId;
        copyOrder(*order);
    }
    // What the order's shipments billed so far; what is left of its charges is billed now.
    const BilledCharges billed = loadBilledCharges(c, orderId);
    txtPrevFreight->setText(numberText(billed.freight));
    txtPrevMisc->setText(numberText(billed.miscellaneous));
    txtFreight->setText(numberText(chargeToBill(amountIn(txtOrderFreight), billed.freight)));
    txtMisc->setText(numberText(chargeToBill(amountIn(txtOrderMisc), billed.miscellaneous)));
    RefreshGrid();
    UpdateTotals();
    // What the shipment starts from: the rolls and charges typed next are the work.
    heldWork().blank(newShipment());
}

// The order's header into the window. The ship-from location, FOB, ship
// method and memo change only when the order has one; a state, ship method
// or terms name missing from its list leaves no entry chosen.
void frmShipmentEntry::copyOrder(const ShipmentOrder& order)
{
    if (!order.Location.isEmpty()) {
        // An inactive location is not listed: it is added.
        cmbLocation->chooseIndex(cmbLocation->ensureItem(order.Location));
        m_hidden.orderLocation = order.Location;
    }
    if (!order.FOB.isEmpty())
        txtFOB->setText(order.FOB);
    txtShipto->setText(order.ShipTo);
    txtShipAddress1->setText(order.ShipToAddress1);
    txtShipAddress2->setText(order.ShipToAddress2);
    txtShipCity->setText(order.ShipToCity);
    ui::chooseOrNone(cmbShipState, order.ShipToState);
    txtShipZip->setText(order.ShipToZip);
    txtBillTo->setText(order.BillTo);
    txtBillAddress1->setText(order.BillToAddress1);
    txtBillAddress2->setText(order.BillToAddress2);
    txtBillCity->setText(order.BillToCity);
    ui::chooseOrNone(cmbBillState, order.BillToState);
    txtBillZip->setText(order.BillToZip);
    txtDiscount->setText(numberText(order.DiscountPercent));
    txtTax->setText(numberText(order.TaxPercent));
    if (!order.ShipMethod.isEmpty())
        ui::chooseOrNone(cmbShipMethod, order.ShipMethod);
    ui::chooseOrNone(cmbTerms, order.Terms);
    txtOrderFreight->setText(numberText(order.Freight));
    txtOrderMisc->setText(numberText(order.Miscellaneous));
    if (!order.Memo.isEmpty())
        txtMemo->setPlainText(order.Memo);
}

// A void or closed order is never shipped: it is refused before the window
// changes.
bool frmShipmentEntry::refusesToShip(const std::optional<ShipmentOrder>& order)
{
    if (!order || order->isShippable())
        return false;
    ui::Messages::ok(orders::cannotShipText(order->Status), orders::cannotShipTitle());
    return true;
}

// The order navigator's "Ship Order": the order's customer and the order
// alone, both fixed, then the past-due question.
void frmShipmentEntry::NewShipment(int orderId)
{
    const std::optional<ShipmentOrder> order = loadShipmentOrder(AppState.db(), orderId);
    if (refusesToShip(order))
        return;
    if (order) {
        if (m_hidden.mode != ShipmentMode::New)
            startNewShipment();
        cmbCustomer->setEnabled(false);
        // Choosing the customer lists its orders; an inactive one is added to the list.
        if (order->Customer.isEmpty())
            cmbCustomer->chooseIndex(-1);
        else
            ui::showInList(cmbCustomer, order->Customer);
        // The order is the list's one entry, whatever its status.
        cmbOrder->clear();
        cmbOrder->setEnabled(false);
        cmbOrder->addItem(order->entryText(), orderId);
        m_hidden.orderId = orderId;
        cmbOrder->chooseIndex(0);
        if (!order->FOB.isEmpty())
            txtFOB->setText(order->FOB);
    }
    UpdateTotals();
    heldWork().blank(newShipment());
    CheckCustomerBalance();
}

void frmShipmentEntry::shipSavedOrder(int orderId)
{
    const std::optional<ShipmentOrder> order = loadShipmentOrder(AppState.db(), orderId);
    if (!order || refusesToShip(order))
        return;
    if (m_hidden.mode != ShipmentMode::New)
        startNewShipment();
    if (order->Customer.isEmpty())
        cmbCustomer->chooseIndex(-1);
    else
        ui::showInList(cmbCustomer, order->Customer);
    // An order outside the list (its status not yet worked out again) is added to it.
    if (!cmbOrder->chooseKey(orderId)) {
        cmbOrder->addItem(order->entryText(), orderId);
        cmbOrder->chooseIndex(cmbOrder->count() - 1);
    }
}

void frmShipmentEntry::CheckCustomerBalance()
{
    const QString customer = cmbCustomer->currentText();
    if (customer.isEmpty())
        return;
    // Receivables' question, reached through the point order entry declares
    // for it; the window waits disabled for the answer.
    orders::askPastDue(this, customer, &frmShipmentEntry::ContinueWithShipment);
}

// The answer to the past-due question: "No" leaves the window without a
// customer, and so without an order to ship.
void frmShipmentEntry::ContinueWithShipment(bool ok)
{
    if (!ok)
        cmbCustomer->chooseIndex(-1);
}

// ---------------------------------------------------------------------------
// A saved shipment: shown, edited, reversed

void frmShipmentEntry::OpenShipment(const QString& shipmentId)
{
    const ui::WaitCursor wait;
    m_hidden = Hidden();
    m_hidden.mode = ShipmentMode::Viewing;
    holdChargesToTheirFields();
    setControlsEnabled(false, {u"Label"_s, u"Frame"_s});
    for (QWidget* w : std::initializer_list<QWidget*>{btnEdit, btnReverse, btnExit, SSTab1})
        w->setEnabled(true);
    // Nothing of earlier work in the window stays in the serial list: a
    // save would ship what it names.
    m_lines.clear();
    showSerials();
    heldWork().none();

    bool whole = false;
    const int id = shipmentId.trimmed().toInt(&whole);
    if (!whole)
        return;
    db::Connection& c = AppState.db();
    const std::optional<SavedShipment> saved = loadSavedShipment(c, id);
    if (!saved)
        return;
    showSavedShipment(*saved);
    holdChargesToTheirFields();
    // Save stays disabled until Edit or Reverse: a shipment shown is not saved again.
    const BilledCharges billed = loadBilledCharges(c, saved->OrderID, saved->ID);
    txtPrevFreight->setText(numberText(billed.freight));
    txtPrevMisc->setText(numberText(billed.miscellaneous));
    RefreshGrid();
    UpdateShipQuantities();
    UpdateTotals();
    heldWork().loaded(u"shipment %1"_s.arg(saved->ID));
}

// The header of the saved shipment. Its memo, FOB and its invoice's terms
// are shown too, so that an edit saves them back as they were.
void frmShipmentEntry::showSavedShipment(const SavedShipment& s)
{
    const ShipmentFields& f = s.fields;
    m_hidden.orderId = s.OrderID;
    m_hidden.shipmentId = s.ID;
    m_hidden.revision = s.Revision;
    m_hidden.version = s.Version;
    m_hidden.reversalOf = s.ReversalOf;
    m_hidden.orderLocation = f.Location;
    if (f.Customer.isEmpty())
        cmbCustomer->chooseIndex(-1);
    else
        ui::showInList(cmbCustomer, f.Customer);
    cmbOrder->clear();
    cmbOrder->addItem(orderEntryText(s.OrderNumber, s.OrderDate), s.OrderID);
    cmbOrder->chooseIndex(0);
    // A location no longer listed (inactive, or "DELETED") is added.
    cmbLocation->chooseIndex(f.Location.isEmpty() ? -1 : cmbLocation->ensureItem(f.Location));
    if (f.ShipDate.isValid())
        dtDate->setValue(f.ShipDate);
    txtDiscount->setText(numberText(f.DiscountPercent));
    txtTax->setText(numberText(f.TaxPercent));
    txtTrackNumber->setPlainText(f.TrackNumber);
    txtOrderFreight->setText(numberText(s.OrderFreight));
    txtOrderMisc->setText(numberText(s.OrderMisc));
    txtFreight->setText(numberText(f.Freight));
    txtMisc->setText(numberText(f.Miscellaneous));
    if (!f.ShipMethod.isEmpty())
        ui::chooseOrNone(cmbShipMethod, f.ShipMethod);
    txtShipto->setText(f.ShipTo);
    txtShipAddress1->setText(f.ShipToAddress1);
    txtShipAddress2->setText(f.ShipToAddress2);
    txtShipCity->setText(f.ShipToCity);
    ui::chooseOrNone(cmbShipState, f.ShipToState);
    txtShipZip->setText(f.ShipToZip);
    txtBillTo->setText(f.BillTo);
    txtBillAddress1->setText(f.BillToAddress1);
    txtBillAddress2->setText(f.BillToAddress2);
    txtBillCity->setText(f.BillToCity);
    ui::chooseOrNone(cmbBillState, f.BillToState);
    txtBillZip->setText(f.BillToZip);
    txtSkids->setText(f.Skids);
    txtMemo->setPlainText(f.Memo);
    txtFOB->setText(f.FOB);
    ui::chooseOrNone(cmbTerms, s.TermName);
}

void frmShipmentEntry::holdChargesToTheirFields()
{
    const ChargeFields fields = chargeFields(m_hidden.reversalOf.has_value());
    txtFreight->setField(fields.freight);
    txtMisc->setField(fields.miscellaneous);
}

void frmShipmentEntry::UpdateShipQuantities()
{
    if (!m_hidden.shipmentId)
        return;
    placeSavedEntries(m_lines, loadSavedEntries(AppState.db(), *m_hidden.shipmentId));
    showRows();
    showSerials();
}

void frmShipmentEntry::btnEdit_Click()
{
    if (m_hidden.mode == ShipmentMode::Viewing && m_hidden.shipmentId)
        EnterEditMode();
}

void frmShipmentEntry::EnterEditMode()
{
    setControlsEnabled(true, {u"Label"_s, u"Frame"_s});
    CreateCopyGrid();
    Frame2->setEnabled(true);
    vsfgItems->setEnabled(true);
    m_hidden.mode = ShipmentMode::Editing;
    for (QWidget* w : std::initializer_list<QWidget*>{cmbCustomer, cmbOrder, btnReverse, btnEdit, txtOrderFreight,
                                                      txtOrderMisc, txtPrevFreight, txtPrevMisc, txtDiscount,
                                                      txtSubtotal, txtTax, txtTotal, txtWeight})
        w->setEnabled(false);
}

void frmShipmentEntry::CreateCopyGrid()
{
    m_hidden.savedRows = m_lines.rows;
}

void frmShipmentEntry::btnReverse_Click()
{
    if (m_hidden.mode != ShipmentMode::Viewing || !m_hidden.shipmentId)
        return;
    const int id = *m_hidden.shipmentId;
    if (m_hidden.reversalOf) {
        ui::Messages::ok(reversalNotReversibleText(id, *m_hidden.reversalOf), reversalNotReversibleTitle());
        return;
    }
    if (const std::optional<int> reversal = loadReversal(AppState.db(), id)) {
        ui::Messages::ok(alreadyReversedText(id, *reversal), alreadyReversedTitle());
        return;
    }
    if (!ui::Messages::yesNo(u"Are you sure you want to Reverse this shipment?"_s,
                             u"Reverse Shipment Confirmation"_s))
        return;
    m_hidden.mode = ShipmentMode::Reversal;
    m_hidden.reversalOf = id;
    PrepareReversal();
    heldWork().blank(u"the reversal of shipment %1"_s.arg(id));
}

void frmShipmentEntry::PrepareReversal()
{
    // The save adds a new shipment: this one keeps its rows.
    m_hidden.shipmentId.reset();
    holdChargesToTheirFields();
    btnSave->setEnabled(true);
    txtFreight->setText(numberText(-amountIn(txtFreight)));
    txtMisc->setText(numberText(-amountIn(txtMisc)));
    negateRolls(m_lines);
    showRows();
    UpdateTotals();
    // One reversal per shipment, and the negative copy is not edited.
    btnEdit->setEnabled(false);
    btnReverse->setEnabled(false);
}

// ---------------------------------------------------------------------------
// The grid

void frmShipmentEntry::RefreshGrid()
{
    db::Connection& c = AppState.db();
    // The order's location is read with its lines: the save ships them only
    // while the order still stands so.
    m_hidden.readOrderLocation.reset();
    if (m_hidden.orderId)
        if (const std::optional<ShipmentOrder> order = loadShipmentOrder(c, *m_hidden.orderId))
            m_hidden.readOrderLocation = order->Location;
    m_lines.fill(m_hidden.orderId ? loadOrderLineRows(c, *m_hidden.orderId) : QList<ShipmentRow>());
    showRows();
    showSerials();
}

// The grid shows the rows afresh, the current cell and the scroll position kept.
void frmShipmentEntry::showRows()
{
    const int row = vsfgItems->row();
    const int col = vsfgItems->col();
    const int topRow = vsfgItems->topRow();
    fillShipmentGrid(*vsfgItems, m_lines.rows);
    if (row >= 1 && vsfgItems->rows() > 1) {
        vsfgItems->setCurrentCell(std::min(row, vsfgItems->rows() - 1), std::max(col, 0));
        vsfgItems->setTopRow(topRow);
    }
}

void frmShipmentEntry::showSerials()
{
    lstSN->clear();
    for (qint64 serial : m_lines.serials)
        lstSN->addEntry(ledger::rollSerialText(serial), serial);
}

void frmShipmentEntry::UpdateTotals()
{
    const ShipmentTotals t = m_lines.updateTotals({.freight = amountIn(txtFreight),
                                                   .miscellaneous = amountIn(txtMisc),
                                                   .discountPercent = amountIn(txtDiscount),
                                                   .taxPercent = amountIn(txtTax),
                                                   .skids = txtSkids->text()});
    if (vsfgItems->rows() == m_lines.rows.size() + 1)
        showLineFigures(*vsfgItems, m_lines.rows);
    txtWeight->setText(numberText(t.weight));
    txtSubtotal->setText(format::number(t.subtotal, SubtotalFormat));
    m_hidden.totalCost = t.totalCost;
    txtTotal->setText(numberText(t.total));
}

// Only the serial, the vendor PO, the rolls and the yards per roll are typed.
void frmShipmentEntry::vsfgItems_BeforeEdit(int, int col, bool& cancel)
{
    cancel = col != shipcol::ItemRoll && col != shipcol::PartPO && col != shipcol::Rolls
             && col != shipcol::YardsPerRoll;
}

void frmShipmentEntry::vsfgItems_AfterEdit(int row, int col)
{
    if (row < 1 || row > m_lines.rows.size())
        return;
    // A roll's serial is taken as its label prints it or as its number; any
    // other text is refused and the cell shows what it held.
    if (col == shipcol::ItemRoll && !m_lines.rows.at(row - 1).isOrderLine()) {
        if (!m_lines.typeRollSerial(row - 1, vsfgItems->text(row, col)))
            ui::Messages::ok(ledger::notARollSerialText(u"Item/Roll"), format::RangeError::title());
        shipmentColumns().write(*vsfgItems, row, m_lines.rows.at(row - 1));
        return;
    }
    m_lines.rows[row - 1] = shipmentColumns().read(*vsfgItems, row);
    if (m_hidden.mode == ShipmentMode::Reversal)
        return;
    if (col == shipcol::PartPO) {
        const QString po = m_lines.rows.at(row - 1).VendorPartNumber;
        const std::optional<int> item = m_lines.lineItem(row - 1);
        if (!po.isEmpty() && item && !CheckIfItemOnPO(po, *item))
            ui::Messages::ok(u"This item was not found on PO "_s + po + u"."_s, u"Item Not On PO"_s);
    } else if (col == shipcol::Rolls || col == shipcol::YardsPerRoll) {
        m_lines.settleQuantities(row - 1);
        shipmentColumns().write(*vsfgItems, row, m_lines.rows.at(row - 1));
        UpdateTotals();
    }
}

bool frmShipmentEntry::CheckIfItemOnPO(const QString& po, int itemId)
{
    return itemOnPurchaseOrder(AppState.db(), po, itemId);
}

void frmShipmentEntry::vsfgItems_BeforeMouseDown(Qt::MouseButton button, bool& cancel)
{
    if (button != Qt::RightButton)
        return;
    const int end = vsfgItems->selectionEndRow();
    if (end < 1 || end > m_lines.rows.size() || m_lines.rows.at(end - 1).ItemNumber)
        return;
    cancel = true;
    const int top = std::min(vsfgItems->row(), end);
    const int bottom = std::max(vsfgItems->row(), end);
    if (top < 1)
        return;
    vsfgItems->startRowDrag(top, [this, top, bottom](int dropRow) {
        ui::guarded([&] { vsfgItems_DragDrop(top, bottom, dropRow); });
    });
}

void frmShipmentEntry::vsfgItems_DragDrop(int top, int bottom, int dropRow)
{
    // The grid has moved the dragged row itself; the rows show what the
    // move made of the block (or the block where it was).
    m_lines.moveRollBlock(top - 1, bottom - 1, dropRow - 1);
    showRows();
    UpdateTotals();
}

void frmShipmentEntry::InsertRollRow(int row)
{
    if (row < 1 || row > m_lines.rows.size())
        return;
    m_lines.insertRollRow(row - 1);
    showRows();
}

void frmShipmentEntry::btnAddRow_Click()
{
    InsertRollRow(vsfgItems->row());
}

void frmShipmentEntry::btnDelRow_Click()
{
    const int row = vsfgItems->row();
    if (row < 1 || row > m_lines.rows.size())
        return;
    if (m_lines.deleteRow(row - 1) == ShipmentLines::DeleteResult::OrderLine) {
        ui::Messages::ok(u"You cannot delete an Original Row."_s, u"Cannot Delete"_s);
        return;
    }
    showRows();
    showSerials();
    UpdateTotals();
}

namespace {

void noOrderChosen()
{
    ui::Messages::ok(u"You must select an Order before loading scans."_s, u"No Order Selected"_s);
}

} // namespace

void frmShipmentEntry::btnLoadScans_Click()
{
    m_lines.serials.clear();
    showSerials();
    if (!m_hidden.orderId) {
        noOrderChosen();
        return;
    }
    ScanLoad done;
    {
        const ui::WaitCursor wait;
        done = m_lines.loadScans(loadOrderScans(AppState.db(), *m_hidden.orderId));
        showRows();
        showSerials();
    }
    for (const ScannedRoll& scan : done.notFound)
        ui::Messages::ok(u"The Roll Scanned with SN "_s + QString::number(scan.SN) + u" for "_s + scan.ItemName
                             + u" was not found on this order."_s,
                         u"Item Not Found"_s);
    if (!done.removed.isEmpty())
        ui::Messages::exclamation(removedRollsText(done.removed), removedRollsTitle());
    UpdateTotals();
}

void frmShipmentEntry::btnClearScans_Click()
{
    if (!m_hidden.orderId) {
        noOrderChosen();
        return;
    }
    if (ui::Messages::yesNo(u"Are you sure you want to clear all scans for this Order?"_s, u"Confirmation"_s))
        clearOrderScans(AppState.db(), *m_hidden.orderId);
}

// Takes the chosen serial off the saved shipment; nothing happens without
// a saved shipment or a chosen serial.
void frmShipmentEntry::btnRemoveRolls_Click()
{
    const int chosen = lstSN->currentRow();
    if (!m_hidden.shipmentId || chosen < 0 || !lstSN->isSelected(chosen))
        return;
    // It saves the shipment, as Save does.
    if (!shell::requirePermission(QString::fromLatin1(perm::ShipmentEntry), shell::Refusal::Save))
        return;
    if (!ui::Messages::yesNo(u"Are you sure you want to remove the rolls from the shipment, this cannot be undone?"_s,
                             u"Confirmation"_s))
        return;
    const int shipmentId = *m_hidden.shipmentId;
    RollRemoval removal(AppState.db(), {shipmentId, m_hidden.version}, lstSN->key(chosen).toLongLong(),
                        {AppState.CurrentUserName, core::Clock::today()}, core::Clock::now());
    switch (removal.run()) {
    case RollRemoval::Result::Removed:
        // The shipment is this window's own change: another roll may come off it next.
        m_hidden.version = db::currentVersion(AppState.db(), shipmentRecord(), shipmentId).value_or(0);
        break;
    case RollRemoval::Result::InvoicePaid:
        ui::Messages::exclamation(invoicePaidText(removal.invoiceId()), invoicePaidTitle());
        return;
    case RollRemoval::Result::NotOnShipment:
        break;
    case RollRemoval::Result::SaveRefused:
        // An edit's save refuses only a roll of the shipment that another shipment holds.
        ui::Messages::exclamation(rollShippedText(removal.conflict()), rollShippedTitle());
        return;
    }
    // The stored roll entries no longer match the grid: this shipment is not saved over them.
    btnSave->setEnabled(false);
}

// ---------------------------------------------------------------------------
// Saving

namespace {

// A save of this many rows and more shows its progress at once.
constexpr int LongSaveRows = 100;

} // namespace

// The shipment as the boxes, the rows and the serial list hold it.
ShipmentDocument frmShipmentEntry::shipmentDocument() const
{
    ShipmentDocument d;
    switch (m_hidden.mode) {
    case ShipmentMode::Editing:
        d.mode = SaveMode::Edit;
        break;
    case ShipmentMode::Reversal:
        d.mode = SaveMode::Reversal;
        break;
    default:
        d.mode = SaveMode::New;
    }
    if (!cmbOrder->currentText().isEmpty())
        d.orderId = m_hidden.orderId;
    d.shipmentId = m_hidden.shipmentId;
    d.loadedVersion = m_hidden.version;
    d.reversedShipmentId = m_hidden.reversalOf;
    d.revision = m_hidden.revision;
    d.savedLocation = m_hidden.orderLocation;
    d.orderLocation = m_hidden.readOrderLocation;
    d.terms = cmbTerms->currentText();
    ShipmentFields& f = d.fields;
    f.Customer = cmbCustomer->currentText();
    f.ShipDate = dtDate->value();
    f.FOB = txtFOB->text();
    // Read by their fields: a figure a field does not take is refused here,
    // never stored as 0. A reversal's charges are its shipment's, negated.
    f.Freight = txtFreight->value();
    f.Miscellaneous = txtMisc->value();
    f.Location = cmbLocation->currentText();
    f.ShipMethod = cmbShipMethod->currentText();
    f.ShipTo = txtShipto->text();
    f.ShipToAddress1 = txtShipAddress1->text();
    f.ShipToAddress2 = txtShipAddress2->text();
    f.ShipToCity = txtShipCity->text();
    f.ShipToState = cmbShipState->currentText();
    f.ShipToZip = txtShipZip->text();
    f.BillTo = txtBillTo->text();
    f.BillToAddress1 = txtBillAddress1->text();
    f.BillToAddress2 = txtBillAddress2->text();
    f.BillToCity = txtBillCity->text();
    f.BillToState = cmbBillState->currentText();
    f.BillToZip = txtBillZip->text();
    f.TrackNumber = txtTrackNumber->toPlainText();
    f.Memo = txtMemo->toPlainText();
    f.TaxPercent = txtTax->amount();
    f.DiscountPercent = txtDiscount->amount();
    f.SubTotal = txtSubtotal->amount();
    f.Total = txtTotal->amount();
    f.Weight = txtWeight->amount();
    f.TotalCost = m_hidden.totalCost;
    f.Skids = txtSkids->text();
    d.rows = m_lines.rows;
    d.savedRows = m_hidden.savedRows;
    d.serials = m_lines.serials;
    return d;
}

void frmShipmentEntry::btnSave_Click()
{
    if (m_hidden.mode == ShipmentMode::Viewing)
        return;
    if (!shell::requirePermission(QString::fromLatin1(perm::ShipmentEntry), shell::Refusal::Save))
        return;
    std::optional<ShipmentDocument> read;
    if (!ui::guarded([&] { read = shipmentDocument(); }))
        return;
    const ShipmentDocument& doc = *read;
    if (checkShipment(doc) != ShipmentCheck::Ok) {
        ui::Messages::ok(shipmentRequiredText(doc), shipmentRequiredTitle());
        return;
    }

    ShipmentSave save(AppState.db(), doc, {AppState.CurrentUserName, core::Clock::today()}, core::Clock::now());
    std::optional<ShipmentSave::Result> result;
    // Many rolls make a long save: its progress shows at once.
    ui::guardedLongWork(
        u"Saving the shipment"_s,
        [&](ui::WaitCursor& wait) {
            result = save.run([&](int done, int total, const QString& step) { wait.progress(done, total, step); });
        },
        doc.rows.size() >= LongSaveRows ? ui::WaitCursor::AtOnce : ui::WaitCursor::ProgressDelayMs);
    if (!result)
        return; // shown; nothing stored, the window keeps its input
    if (isRollRefusal(*result)) {
        ui::Messages::exclamation(rollRefusalText(*result, save.conflict()), rollRefusalTitle(*result));
        return;
    }
    if (*result == ShipmentSave::Result::OrderChanged) {
        ui::Messages::exclamation(orders::orderChangedText(), orders::orderChangedTitle());
        return;
    }
    if (*result == ShipmentSave::Result::AlreadyReversed) {
        ui::Messages::exclamation(alreadyReversedText(doc.reversedShipmentId.value_or(0), save.reversalOf()),
                                  alreadyReversedTitle());
        return;
    }
    if (*result == ShipmentSave::Result::ReversesAReversal) {
        ui::Messages::exclamation(reversalNotReversibleText(doc.reversedShipmentId.value_or(0), save.undone()),
                                  reversalNotReversibleTitle());
        return;
    }
    ui::Workspace::showStatus(save.invoiceId() != 0
                                  ? u"Shipment %1 and invoice %2 saved"_s.arg(save.shipmentId()).arg(save.invoiceId())
                                  : u"Shipment %1 saved"_s.arg(save.shipmentId()));
    heldWork().stored();
    unload();
}

// ---------------------------------------------------------------------------
// Field checks

namespace {

// A charge box left holding no amount is set to 0 and says so; an amount
// (also as the box shows it: "$1,250.00", "($25.00)") counts.
bool checkCharge(QLineEdit* box)
{
    if (format::isNumeric(box->text()))
        return true;
    box->setText(u"0"_s);
    ui::Messages::ok(u"You can only enter currency amounts in this field."_s, u"Invalid Entry"_s);
    return false;
}

} // namespace

void frmShipmentEntry::txtFreight_LostFocus()
{
    if (checkCharge(txtFreight))
        UpdateTotals();
}

void frmShipmentEntry::txtMisc_LostFocus()
{
    if (checkCharge(txtMisc))
        UpdateTotals();
}

void frmShipmentEntry::txtMemo_LostFocus()
{
    if (txtMemo->toPlainText().size() <= MemoWarnLength)
        return;
    ui::Messages::ok(u"This field can only be up to 250 characters."_s, u"Too Much Data"_s);
    SSTab1->setCurrentWidget(txtMemo->parentWidget());
    ui::FocusChecks::focusBack(txtMemo);
}

void frmShipmentEntry::txtSkids_Change()
{
    UpdateTotals();
}

// ---------------------------------------------------------------------------
// Hand-offs

void openShipmentForOrder(int orderId)
{
    ui::Workspace::open<frmShipmentEntry>().first->NewShipment(orderId);
}

void openShipmentForSavedOrder(int orderId)
{
    ui::Workspace::open<frmShipmentEntry>().first->shipSavedOrder(orderId);
}

void openShipmentEntry()
{
    ui::Workspace::open<frmShipmentEntry>();
}

void openSavedShipment(const QString& shipmentId)
{
    ui::Workspace::open<frmShipmentEntry>().first->OpenShipment(shipmentId);
}

} // namespace shipping
