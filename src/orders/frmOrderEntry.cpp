#include "orders/frmOrderEntry.h"

#include "orders/HandOffs.h"
#include "orders/OrderFormLayout.h"
#include "orders/rules/ItemPick.h"
#include "orders/rules/KitMembers.h"
#include "orders/rules/OrderNumbers.h"
#include "orders/rules/OrderTotals.h"
#include "orders/rules/OrderVoid.h"
#include "orders/rules/Requisition.h"
#include "platform/core/Clock.h"
#include "platform/db/RowVersion.h"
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
#include "records/Lists.h"
#include "shell/AppState.h"
#include "shell/MenuTree.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace orders {

namespace {

QString newOrder() { return u"the new order"_s; }

} // namespace

frmOrderEntry::frmOrderEntry(QWidget* parent)
    : ui::Form(parent), OrderHeaderPanel(this), OrderLineEditor(this), OrderLineGrid(this)
{
    setObjectName(u"frmOrderEntry"_s);
    setWindowTitle(u"Sales Order Entry"_s);
    createControls();
    buildLayout();
    connectHandlers();
    bindKeys();
    // The order as the clerk enters it: the header, the lines, the charges
    // and the down payment (the line editor holds no part of it until
    // "Insert"). The customer names it: a copy, a requisition or a
    // container order shown in a new order is work too.
    heldWork()
        .hold({txtOrderNumber,    cmbTerms,         cmbSalesRep,     cmbSalesType,     cmbFreight,
               dtOrderDate,       cmbLocationOE,    cmbShipMethod,   dtRequestedShipDate, txtReqDeliveryDate,
               txtAcctNo,         txtFOB,           txtShipDate,     txtETA,           cmbOrderType,
               txtBillTo,         txtBillAddress1,  txtBillAddress2, txtBillCity,      cmbBillState,
               txtBillZip,        txtBillContact,   txtBillPhone,    txtBillFax,       txtShipto,
               txtShipAddress1,   txtShipAddress2,  txtShipCity,     cmbShipState,     txtShipZip,
               txtShipContact,    txtShipPhone,     txtShipFax,      txtMemo,          txtInvoiceMemo,
               txtMemo2,          txtTPBillTo,      txtTPBillToA1,   txtTPBillToA2,    txtTPBillToCity,
               cmbTPBillToState,  txtTPBillToZip,   txtTPContact,    txtTPPhone,       txtTPFax,
               txtShipFrom,       txtShipFromAddress, txtShipFromCity, cmbShipFromState, txtShipFromZip,
               vsfgItems,         txtFreight,       txtMisc,         txtDiscountPercent, txtTaxPercent,
               chkDirectSale,     cmbPaymentType,   txtCheckNumber,  txtPayment})
        .key({cmbCustomer})
        .saveWith(btnSave);
}

void frmOrderEntry::createControls()
{
    fraItems = new QGroupBox(u"Order Items"_s, this);
    fraItems->setObjectName(u"fraItems"_s);

    fraTotal = new QGroupBox(u"Order Total"_s, this);
    fraTotal->setObjectName(u"fraTotal"_s);
    txtTotalWeight = ui::shownWeight(fraTotal, u"txtTotalWeight"_s);
    lblSubTotal = ui::shownNumber(fraTotal, u"lblSubTotal"_s, true);
    txtFreight = ui::moneyBox(fraTotal, u"txtFreight"_s, format::fields::Freight);
    txtMisc = ui::moneyBox(fraTotal, u"txtMisc"_s, format::fields::Miscellaneous);
    txtDiscountPercent = ui::numberBox(fraTotal, u"txtDiscountPercent"_s, format::fields::DiscountPercent);
    txtDiscountPercent->setAlignment(Qt::AlignRight);
    txtTaxPercent = ui::numberBox(fraTotal, u"txtTaxPercent"_s, format::fields::TaxPercent);
    txtTaxPercent->setAlignment(Qt::AlignRight);
    lblTotal = ui::shownNumber(fraTotal, u"lblTotal"_s, true);

    fraPayment = new QGroupBox(u"Payment"_s, this);
    fraPayment->setObjectName(u"fraPayment"_s);
    chkDirectSale = ui::checkBox(fraPayment, u"chkDirectSale"_s, u"Direct Sale"_s);
    cmbPaymentType = ui::nameBox(fraPayment, u"cmbPaymentType"_s);
    txtCheckNumber = ui::textBox(fraPayment, u"txtCheckNumber"_s);
    txtPayment = ui::moneyBox(fraPayment, u"txtPayment"_s, format::fields::Payment);
    txtOrderBalance = ui::shownNumber(fraPayment, u"txtOrderBalance"_s, true);

    btnCloseOrder = ui::button(this, u"btnCloseOrder"_s, u"Close Order"_s);
    btnVoid = ui::button(this, u"btnVoid"_s, u"Void Order"_s);
    btnOpenOrder = ui::button(this, u"btnOpenOrder"_s, u"Open Order"_s);
    btnSaveShip = ui::button(this, u"btnSaveShip"_s, u"Save and Ship"_s);
    btnSave = ui::button(this, u"btnSave"_s, u"Save and Close"_s);
    btnExit = ui::button(this, u"btnExit"_s, u"Exit"_s);
    setCancelButton(btnExit);

    // The window's working state, never shown.
    chkShip = ui::checkBox(this, u"chkShip"_s, QString());
    txtTotalCost = ui::textBox(this, u"txtTotalCost"_s);
    txtDownPaymentID = ui::textBox(this, u"txtDownPaymentID"_s);
    txtAddedFromPO = ui::textBox(this, u"txtAddedFromPO"_s);
    for (QWidget* hidden : std::initializer_list<QWidget*>{chkShip, txtTotalCost, txtDownPaymentID, txtAddedFromPO})
        hidden->hide();
}

void frmOrderEntry::buildLayout()
{
    auto* items = new QVBoxLayout(fraItems);
    items->addLayout(lineEditorLayout());
    items->addWidget(vsfgItems, 1);

    // "Order Total" under the grid, the charges captioned above their boxes
    // and the order total last; "Payment" below it.
    auto* totals = new QHBoxLayout(fraTotal);
    for (auto [caption, box] : {std::pair{u"Total Weight"_s, txtTotalWeight}, std::pair{u"Subtotal"_s, lblSubTotal},
                                std::pair{u"Freight"_s, txtFreight}, std::pair{u"Miscellaneous"_s, txtMisc},
                                std::pair{u"Discount %"_s, txtDiscountPercent}, std::pair{u"Tax %"_s, txtTaxPercent},
                                std::pair{u"Order Total"_s, lblTotal}}) {
        box->setMinimumWidth(96);
        totals->addLayout(over(caption, box), 1);
    }
    QFont bold = lblTotal->font();
    bold.setBold(true);
    lblTotal->setFont(bold);

    auto* payment = new QHBoxLayout(fraPayment);
    payment->addWidget(chkDirectSale);
    payment->addSpacing(12);
    for (auto [caption, box] : {std::pair{u"Payment Type"_s, static_cast<QWidget*>(cmbPaymentType)},
                                std::pair{u"Ck/Ref Number"_s, static_cast<QWidget*>(txtCheckNumber)},
                                std::pair{u"Payment Amount"_s, static_cast<QWidget*>(txtPayment)},
                                std::pair{u"Order Balance"_s, static_cast<QWidget*>(txtOrderBalance)}}) {
        payment->addWidget(new QLabel(caption));
        payment->addWidget(box, 1);
    }

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnCloseOrder, btnVoid, btnOpenOrder})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {btnSaveShip, btnSave, btnExit})
        buttons->addWidget(b);

    // The lines grid shows eight lines at least, and scrolls its own; a
    // window too small for the page scrolls it, the order's totals, its
    // payment and its buttons staying in sight below it, and the page
    // brings the line editor with the whole grid into sight as the clerk
    // turns to the lines (bringLinesIntoSight).
    vsfgItems->setMinimumRowsShown(8);
    auto* page = new QVBoxLayout;
    page->addWidget(tbsInfo, 0);
    page->addWidget(fraItems, 1);
    auto* below = new QVBoxLayout;
    below->addWidget(fraTotal);
    below->addWidget(fraPayment);
    below->addLayout(buttons);
    setPage(page, below);
}

void frmOrderEntry::connectHandlers()
{
    ui::on(cmbItem, &ui::ComboBox::chosen, this, &frmOrderEntry::cmbItem_Click);
    ui::on(txtQty, &QLineEdit::textChanged, this, [this] { txtQty_Change(); });
    ui::on(vsfgItems, &grid::Grid::afterRowColChange, this, &frmOrderEntry::vsfgItems_AfterRowColChange);
    ui::on(btnInsert, &QPushButton::clicked, this, &frmOrderEntry::btnInsert_Click);
    ui::on(btnRemove, &QPushButton::clicked, this, &frmOrderEntry::btnRemove_Click);
    ui::on(btnClear, &QPushButton::clicked, this, &frmOrderEntry::btnClear_Click);
    ui::on(btnCopyBilling, &QPushButton::clicked, this, &frmOrderEntry::btnCopyBilling_Click);
    ui::on(btnCloseOrder, &QPushButton::clicked, this, &frmOrderEntry::btnCloseOrder_Click);
    ui::on(btnOpenOrder, &QPushButton::clicked, this, &frmOrderEntry::btnOpenOrder_Click);
    ui::on(btnSave, &QPushButton::clicked, this, &frmOrderEntry::btnSave_Click);
    ui::on(btnSaveShip, &QPushButton::clicked, this, &frmOrderEntry::btnSaveShip_Click);
    ui::on(btnVoid, &QPushButton::clicked, this, &frmOrderEntry::btnVoid_Click);
    ui::on(chkDirectSale, &QCheckBox::toggled, this, [this] { chkDirectSale_Click(); });
    ui::on(btnExit, &QPushButton::clicked, this, &frmOrderEntry::btnExit_Click);
    ui::on(dtRequestedShipDate, &ui::DatePicker::dateChanged, this, [this] { dtRequestedShipDate_Change(); });
    ui::on(dtPromiseDate, &ui::DatePicker::dateChanged, this, [this] { dtPromiseDate_Change(); });

    using ui::FocusChecks;
    FocusChecks::onLeave(cmbCustomer, [this] { cmbCustomer_LostFocus(); });
    // A pick in the box (the same customer too) is a choice the past-due
    // question is asked about again.
    connect(cmbCustomer, &ui::ComboBox::chosen, this, [this] { m_pastDueAsked.clear(); });
    FocusChecks::onLeave(cmbItem, [this] { cmbItem_LostFocus(); });
    for (QWidget* lines : std::initializer_list<QWidget*>{cmbItem, cmbKit, vsfgItems->view()})
        FocusChecks::onEnter(lines, [this] { bringLinesIntoSight(); });
    FocusChecks::onLeave(cmbKit, [this] { cmbKit_LostFocus(); });
    FocusChecks::onLeave(txtQty, [this] { txtQty_LostFocus(); });
    FocusChecks::onLeave(txtPriceEach, [this] { txtPriceEach_LostFocus(); });
    FocusChecks::onLeave(txtFreight, [this] { txtFreight_LostFocus(); });
    FocusChecks::onLeave(txtMisc, [this] { txtMisc_LostFocus(); });
    FocusChecks::onLeave(txtDiscountPercent, [this] { txtDiscountPercent_LostFocus(); });
    FocusChecks::onLeave(txtTaxPercent, [this] { txtTaxPercent_LostFocus(); });
    FocusChecks::onLeave(txtPayment, [this] { txtPayment_LostFocus(); });
    FocusChecks::onLeave(txtOrderNumber, [this] { txtOrderNumber_LostFocus(); });
    FocusChecks::selectAllOnFocus({txtBillTo,      txtBillAddress1, txtBillAddress2, txtBillCity,    txtBillZip,
                                   txtBillContact, txtBillPhone,    txtBillFax,      txtShipto,      txtShipAddress1,
                                   txtShipAddress2, txtShipCity,    txtShipZip,      txtShipContact, txtShipPhone,
                                   txtShipFax,     txtOrderNumber,  txtFOB,          txtFreight,     txtMisc,
                                   txtDiscountPercent, txtTaxPercent, txtDescription, txtQty,       txtPriceEach});
}

// The clerk reads the window from the customer down: the header's tabs, the
// line editor and its lines, the charges, the payment, the buttons. In the
// line editor a line is typed as in the purchase order window: the item, its
// quantity and price, then what else it needs; Enter in the quantity or in
// the price, the boxes a line is finished in, inserts it.
void frmOrderEntry::bindKeys()
{
    setFieldOrder({cmbCustomer,        txtOrderNumber,  cmbTerms,           cmbSalesRep,      cmbSalesType,
                   cmbFreight,         dtOrderDate,     cmbLocationOE,      cmbShipMethod,    dtRequestedShipDate,
                   txtReqDeliveryDate, txtAcctNo,       cmbOrderType,       txtFOB,           txtShipDate,
                   txtETA,             txtBillTo,       txtBillAddress1,    txtBillAddress2,  txtBillCity,
                   cmbBillState,       txtBillZip,      txtBillContact,     txtBillPhone,     txtBillFax,
                   txtShipto,          txtShipAddress1, txtShipAddress2,    txtShipCity,      cmbShipState,
                   txtShipZip,         txtShipContact,  txtShipPhone,       txtShipFax,       txtMemo,
                   txtInvoiceMemo,     txtMemo2,        txtTPBillTo,        txtTPBillToA1,    txtTPBillToA2,
                   txtTPBillToCity,    cmbTPBillToState, txtTPBillToZip,    txtTPContact,     txtTPPhone,
                   txtTPFax,           txtShipFrom,     txtShipFromAddress, txtShipFromCity,  cmbShipFromState,
                   txtShipFromZip,     btnCopyBilling,  cmbItem,            txtQty,           txtPriceEach,
                   cmbKit,             txtDescription,  cmbItemStatus,      dtPromiseDate,    dtExpectedShipDate,
                   btnInsert,          btnRemove,       btnClear,           vsfgItems,        txtFreight,
                   txtMisc,            txtDiscountPercent, txtTaxPercent,   chkDirectSale,    cmbPaymentType,
                   txtCheckNumber,     txtPayment,      btnCloseOrder,      btnVoid,          btnOpenOrder,
                   btnSaveShip,        btnSave,         btnExit});
    ui::shortcut(btnSave, QKeySequence::Save);
    ui::shortcut(btnExit, QKeySequence::Close);
    for (QWidget* lastBox : std::initializer_list<QWidget*>{txtQty, txtPriceEach})
        ui::enterPresses(lastBox, btnInsert);
    // Enter commits the item typed, as leaving the box does.
    ui::enterRuns(cmbItem, [this] { cmbItem_LostFocus(); });
}

// ---------------------------------------------------------------------------
// Loading and closing

void frmOrderEntry::Form_Load()
{
    placeTopLeft();
    ReopenedFromVoid = false;
    setSizeTwips(15900, 11400);
    const ui::WaitCursor wait;
    BindCustomers();
    BindItems();
    BindKits();
    fillLists();
    for (QWidget* shownOnly : std::initializer_list<QWidget*>{lblQtyAvail, lblPriceExt, lblWeightExt, txtTotalWeight})
        shownOnly->setEnabled(false);
    dtOrderDate->setDate(core::Clock::today());
    txtMisc->setText(u"0"_s);
    txtFreight->setText(u"0"_s);
    lblTotal->setText(u"0"_s);
    RefreshGrid();
    dtPromiseDate->setDate(core::Clock::today());
    dtRequestedShipDate->setDate(core::Clock::today());
    dtExpectedShipDate->setDate(core::Clock::today());
    showVoidAvailable();
    heldWork().blank(newOrder());
}

void frmOrderEntry::fillLists()
{
    db::Connection& c = AppState.db();
    ui::fill(cmbPaymentType, records::paymentTypeNames(c));
    fillHeaderLists(c);
    fillLineLists(c);
}

void frmOrderEntry::Form_Unload()
{
    AppState.OrderCopyPending = false;
}

// The "(Add New …)" entries are the new user's, the order shown stays.
void frmOrderEntry::Form_UserChanged()
{
    ui::offerFirstEntry(cmbCustomer, QString::fromLatin1(AddNewCustomerEntry),
                        shell::HasPermission(QString::fromLatin1(perm::CustomerEntry)));
    ui::offerFirstEntry(cmbItem, QString::fromLatin1(AddNewItemEntry),
                        shell::HasPermission(QString::fromLatin1(perm::ItemEntry)));
}

void frmOrderEntry::btnExit_Click()
{
    unload();
}

// ---------------------------------------------------------------------------
// The line grid

void frmOrderEntry::RefreshGrid()
{
    const std::optional<int> orderId = shownOrderId();
    showLines(orderId ? loadOrderLines(AppState.db(), *orderId) : QList<OrderLine>());
}

void frmOrderEntry::LoadContainerOrder(const QList<OrderLine>& lines)
{
    // Always a new order: the lines of an order shown before would
    // otherwise be stored over with other items under its number.
    resetToNewOrder();
    lockSalesType(u"Container"_s);
    txtAddedFromPO->setText(u"Yes"_s);
    setLines(lines);
    UpdateTotals();
}

void frmOrderEntry::vsfgItems_AfterRowColChange(int, int, int newRow, int)
{
    if (!isLineRow(newRow))
        return;
    LoadSelectedLine(newRow);
    // The line the clerk works on stays in sight (the arrow keys walk past
    // the grid's shown rows, the grid past the page's).
    bringLinesIntoSight();
    vsfgItems->showRow(newRow);
}

void frmOrderEntry::bringLinesIntoSight()
{
    QWidget* viewport = page() ? page()->parentWidget() : nullptr;
    auto* scroller = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
    if (!scroller)
        return;
    // On a page too small for both, the grid alone.
    QWidget* lines = fraItems->height() <= viewport->height() ? static_cast<QWidget*>(fraItems) : vsfgItems;
    scroller->ensureWidgetVisible(lines, 0, 0);
}

void frmOrderEntry::LoadSelectedLine(int row)
{
    // Choosing the line's item runs the item pick, which with a line being
    // edited only empties the fields and shows the item's availability.
    showLine(lineAt(row), core::Clock::today());
}

// ---------------------------------------------------------------------------
// Item pick and line entry

void frmOrderEntry::cmbItem_Click()
{
    clearForItemPick();
    if (ui::chosenText(cmbItem) == QLatin1String(AddNewItemEntry)) {
        // The editor hands the new item back (newItemSaved).
        itemEntryWindow.call(&ItemEntryWindow::openForNewItem);
        return;
    }
    // Without a sales type the clerk is asked when the item is committed (a
    // pick from the open list, Enter, leaving the box), never while its
    // name is still being typed: the keys that follow stay in the box.
    if (salesType().isEmpty() && cmbItem->choosingByKey())
        return;
    if (requireSalesType())
        loadChosenItem();
}

bool frmOrderEntry::requireSalesType()
{
    if (!salesType().isEmpty())
        return true;
    ui::Messages::ok(u"You must select a Sales Type before adding items."_s, u"Select Sales Type"_s);
    ui::FocusChecks::focusBack(cmbSalesType);
    return false;
}

void frmOrderEntry::loadChosenItem()
{
    const ui::WaitCursor wait;
    ui::guarded([&] {
        loadPickedItem();
        ShowQtyAvailable();
    });
}

// A new line takes the chosen item's catalogue data, priced and costed by
// the sales type, and the customer's retained price where there is one.
void frmOrderEntry::loadPickedItem()
{
    const QString name = ui::chosenText(cmbItem);
    if (name.isEmpty() || editsALine())
        return;
    const std::optional<PickedItem> item = pickItem(AppState.db(), name, salesType());
    showPickedItem(item);
    if (item && chkPriceHistory->isChecked())
        LoadCustomerItemPrice();
    keepShownPrice();
}

void frmOrderEntry::cmbItem_LostFocus()
{
    if (ui::chosenText(cmbItem) == QLatin1String(AddNewItemEntry))
        return;
    if (requireSalesType())
        loadChosenItem();
}

void frmOrderEntry::ShowQtyAvailable()
{
    const std::optional<int> itemId = pickedItemId();
    if (ui::chosenText(cmbItem).isEmpty() || !itemId) {
        lblQtyAvail->setText(u"0"_s);
        return;
    }
    lblQtyAvail->setText(availableQuantity(AppState.db(), *itemId, ui::chosenText(cmbLocationOE)).toString());
}

void frmOrderEntry::cmbKit_LostFocus()
{
    requireSalesType();
}

void frmOrderEntry::txtQty_Change()
{
    showExtensions();
}

void frmOrderEntry::txtQty_LostFocus()
{
    txtQty_Change();
}

void frmOrderEntry::txtPriceEach_LostFocus()
{
    showPriceExtension();
}

void frmOrderEntry::ResetLineEntry()
{
    resetEntry(dtRequestedShipDate->date(), isPartnerCustomer(ui::chosenText(cmbCustomer)));
    selectNoLine();
}

void frmOrderEntry::LoadCustomerItemPrice()
{
    const std::optional<int> itemId = pickedItemId();
    if (!itemId)
        return;
    if (const std::optional<Money> retained =
            retainedPrice(AppState.db(), ui::chosenText(cmbCustomer), *itemId, salesType()))
        txtPriceEach->setText(retained->toString());
}

void frmOrderEntry::OfferCustomerDefaultPrice()
{
    const QString customer = ui::chosenText(cmbCustomer);
    if (!chkPriceHistory->isChecked() || customer.isEmpty())
        return;
    const Money price = amountOrZero(txtPriceEach->text());
    if (LoadedItemPrice && *LoadedItemPrice == price)
        return;
    const std::optional<int> itemId = pickedItemId();
    if (!itemId)
        return;
    if (!ui::Messages::yesNo(u"The price for this item and customer has been changed. Would you like to set this "
                             "as the default price for this customer and item?"_s,
                             u"Set Price Change?"_s))
        return;
    ui::guarded([&] { keepRetainedPrice(AppState.db(), customer, *itemId, salesType(), price, core::Clock::now()); });
}

void frmOrderEntry::btnInsert_Click()
{
    // A figure beyond its limit is refused with its field's message; the
    // fields keep what was typed.
    ui::guarded([this] {
        if (insertItemLine() == Inserted::Incomplete)
            insertKit();
    });
    lockSalesTypeWhileLines();
}

frmOrderEntry::Inserted frmOrderEntry::insertItemLine()
{
    if (ui::chosenText(cmbItem) == QLatin1String(AddNewItemEntry)) {
        ui::Messages::ok(u"You must select an item to add."_s, u"Invalid Item"_s);
        return Inserted::Stopped;
    }
    // A saved order that is neither new nor open is reopened first ("Open
    // Order"); until it is, its lines stay as they are.
    if (!lineChangesAllowed(lblStatus->text())) {
        ReopenOrder();
        if (!lineChangesAllowed(lblStatus->text()))
            return Inserted::Stopped;
    }

    const bool newLine = !editsALine();
    if (newLine && lineCount() >= format::limits::DocumentLines)
        throw format::RangeError(format::tooManyLinesText(u"An order"));
    const int number = newLine ? nextLineNumber(lines()) : lblItem->text().toInt();
    std::optional<OrderLine> line = lineFromEntry(lineEntry(), number, newLine);
    if (!line)
        return Inserted::Incomplete;
    if (line->PriceEach.isZero()
        && !ui::Messages::yesNo(u"Are you sure you want to add the item at a price of $0.00?"_s, u"Zero Price"_s))
        return Inserted::Stopped;

    if (newLine) {
        appendLine(*line);
    } else {
        if (!isLineRow(number))
            return Inserted::Stopped;
        if (const LineUpdate update = checkLineUpdate(lineAt(number), *line); update != LineUpdate::Allowed) {
            ui::Messages::ok(lineUpdateText(update), lineUpdateTitle());
            return Inserted::Stopped;
        }
        lblStatus->setText(u"Open"_s);
        writeLine(number, *line);
    }
    afterLineWritten();
    return Inserted::Done;
}

void frmOrderEntry::afterLineWritten()
{
    OfferCustomerDefaultPrice();
    ResetLineEntry();
    if (isEnabled())
        cmbItem->setFocus();
    UpdateTotals();
}

// Every active item of the chosen kit, each with the kit quantity: added to
// the grid's last line when that holds the item already, else picked and
// inserted as a line of its own. An item whose line stays incomplete (no
// price in the catalogue) or whose zero price is declined is left out.
void frmOrderEntry::insertKit()
{
    const QString kit = ui::chosenText(cmbKit);
    const std::optional<Money> quantity = kitQuantity(txtQty->text());
    if (kit.isEmpty() || !quantity) {
        ui::Messages::ok(u"You must enter Item, Quantity, and Price before saving."_s, u"Not Enough Information"_s);
        cmbItem->setFocus();
        return;
    }
    // Without a sales type no item could be loaded.
    if (!requireSalesType())
        return;
    QList<KitMember> members;
    if (!ui::guarded([&] { members = activeKitMembers(AppState.db(), kit); }))
        return;
    for (const KitMember& member : members) {
        const QList<OrderLine> current = lines();
        if (!current.isEmpty() && current.last().ItemName == member.ItemName) {
            writeLine(vsfgItems->rows() - 1, withKitQuantityAdded(current.last(), *quantity));
            continue;
        }
        cmbItem->chooseIndex(cmbItem->ensureItem(member.ItemName));
        txtQty->setText(quantity->toString());
        insertItemLine(); // an incomplete line is no kit again: the item is left out
    }
    cmbKit->chooseIndex(-1);
    UpdateTotals();
}

void frmOrderEntry::lockSalesTypeWhileLines()
{
    if (lineCount() > 0)
        cmbSalesType->setEnabled(false);
}

// ---------------------------------------------------------------------------
// Totals, charges and focus

void frmOrderEntry::UpdateTotals()
{
    // A charge its field refuses counts 0 until it is corrected: the save refuses it.
    const OrderTotals t = orderTotals(lines(), OrderCharges{.freight = txtFreight->acceptedOrZero(),
                                                            .miscellaneous = txtMisc->acceptedOrZero(),
                                                            .discountPercent = txtDiscountPercent->acceptedOrZero(),
                                                            .taxPercent = txtTaxPercent->acceptedOrZero()});
    txtTotalWeight->setText(t.totalWeight.toString());
    lblSubTotal->setText(t.subtotal.toString());
    txtTotalCost->setText(t.totalCost.toString());
    lblTotal->setText(t.total.toString());
}

void frmOrderEntry::chargeCheck(QLineEdit* box, const QString& title, const QString& replacement, EmptyCharge empty)
{
    // A customer without a discount or tax rate leaves its box empty: the
    // totals read it as 0, and the save stores 0.
    if (format::isNumeric(box->text()) || (empty == EmptyCharge::MeansNone && box->text().trimmed().isEmpty())) {
        UpdateTotals();
        return;
    }
    ui::Messages::ok(u"You must enter a numeric value."_s, title);
    box->setText(replacement);
    ui::FocusChecks::focusBack(box);
}

void frmOrderEntry::txtFreight_LostFocus() { chargeCheck(txtFreight, u"Invalid Freight"_s, u"0.00"_s); }
void frmOrderEntry::txtMisc_LostFocus() { chargeCheck(txtMisc, u"Invalid Miscellaneous"_s, u"0.00"_s); }
void frmOrderEntry::txtDiscountPercent_LostFocus()
{
    chargeCheck(txtDiscountPercent, u"Invalid Discount Percent"_s, u"0"_s, EmptyCharge::MeansNone);
}
void frmOrderEntry::txtTaxPercent_LostFocus()
{
    chargeCheck(txtTaxPercent, u"Invalid Tax Percent"_s, u"0.00"_s, EmptyCharge::MeansNone);
}

void frmOrderEntry::txtPayment_LostFocus()
{
    const QString typed = txtPayment->text();
    if (!typed.isEmpty() && !format::isNumeric(typed)) {
        ui::Messages::ok(u"Payment amount must be numeric."_s, u"Invalid Entry"_s);
        ui::FocusChecks::focusBack(txtPayment);
        return;
    }
    // The total as last shown: the payment check does not recompute it.
    const std::optional<Money> balance = balanceAfterPayment(amountOrZero(lblTotal->text()), amountOrZero(typed));
    if (!balance) {
        ui::Messages::ok(u"Payment amount cannot be greater than Order Total."_s, u"Invalid Entry"_s);
        ui::FocusChecks::focusBack(txtPayment);
        return;
    }
    txtOrderBalance->setText(balance->toString());
}

void frmOrderEntry::txtOrderNumber_LostFocus()
{
    if (txtOrderNumber->isEnabled())
        WarnDuplicateOrderNumber();
}

void frmOrderEntry::WarnDuplicateOrderNumber()
{
    bool used = false;
    if (!ui::guarded([&] { used = orderNumberInUse(AppState.db(), txtOrderNumber->text(), shownOrderId()); }))
        return;
    if (used)
        ui::Messages::ok(u"A previous order with this order number exists."_s, u"Order Number Exists"_s);
}

void frmOrderEntry::dtRequestedShipDate_Change()
{
    dtPromiseDate->setDate(dtRequestedShipDate->date());
}

void frmOrderEntry::dtPromiseDate_Change()
{
    dtExpectedShipDate->setDate(dtPromiseDate->date());
}

// ---------------------------------------------------------------------------
// The customer

void frmOrderEntry::cmbCustomer_LostFocus()
{
    const QString name = ui::chosenText(cmbCustomer);
    // Tabbing through the box keeps the header of the customer it holds: a
    // stored order keeps its memos, dates, ship-from and down payment. Any
    // other customer (the one chosen again after "(Add New Customer)" too)
    // fills it afresh.
    const bool otherCustomer = name != m_headerCustomer;
    if (otherCustomer) {
        ResetOrderHeader();
        // Reset: the header shows no customer's values until they are filled.
        m_headerCustomer.clear();
        if (txtAddedFromPO->text() == u"Yes"_s) {
            lockSalesType(u"Container"_s);
            UpdateTotals();
        }
        if (name == QLatin1String(AddNewCustomerEntry)) {
            UpdateTotals();
            // The editor hands the new customer back (newCustomerSaved).
            customerEntryWindow.call(&CustomerEntryWindow::openForNewCustomer);
            return;
        }
    }
    std::optional<OrderCustomer> customer;
    AccountPosition position;
    if (!ui::guarded([&] {
            customer = loadOrderCustomer(AppState.db(), name);
            position = accountPosition(AppState.db(), name, core::Clock::today());
        }))
        return;
    if (customer) {
        if (otherCustomer) {
            showCustomer(*customer);
            txtDiscountPercent->setText(figureText(customer->Discounts));
            txtTaxPercent->setText(figureText(customer->TaxRate));
        }
        showCreditLimit(customer->CreditLimit);
    }
    // A name without a row has no limit: its box keeps what it shows.
    showAccountPosition(position, customer ? customer->CreditLimit.value_or(Money()) : Money());
    if (otherCustomer) {
        m_headerCustomer = name;
        if (isPartnerCustomer(name)) {
            ui::chooseOrNone(cmbOrderType, QString::fromLatin1(PartnerOrderType));
            ui::chooseOrNone(cmbItemStatus, QString::fromLatin1(PartnerLineStatus));
        }
        // The totals never show the reset's "0".
        UpdateTotals();
    }
    // Asked once for each customer the clerk chooses for a new order, not
    // at every later leave of the box (a line clicked asks nothing). A
    // stored order's sale was made: opening it, or tabbing through its
    // box, asks nothing.
    if (!name.isEmpty() && name != m_pastDueAsked && !shownOrderId()) {
        m_pastDueAsked = name;
        askPastDue(this, name, &frmOrderEntry::ContinueWithOrder);
    }
}

void frmOrderEntry::ContinueWithOrder(bool ok)
{
    // "No" takes back the customer chosen for the new order; an order shown
    // meanwhile (a stored one opened from a navigator) keeps its own.
    if (!ok && !shownOrderId() && ui::chosenText(cmbCustomer) == m_pastDueAsked)
        cmbCustomer->chooseIndex(-1);
}

// ---------------------------------------------------------------------------
// Requisitions

bool frmOrderEntry::LoadRequisition(int reqId)
{
    std::optional<Requisition> req;
    if (!ui::guarded([&] { req = loadRequisition(AppState.db(), reqId); }) || !req)
        return false;
    const ui::WaitCursor wait;
    // A requisition always becomes a new order: nothing of an order shown
    // before reaches it.
    resetToNewOrder();
    QStringList leftOut = showRequisition(*req);
    m_headerCustomer = ui::chosenText(cmbCustomer);
    // A customer set from code was chosen by nobody here: no question.
    m_pastDueAsked = m_headerCustomer;

    // Each line as the user would enter it: the item picked, the
    // requisition's price and quantity typed, "Insert".
    const bool priced = !salesType().isEmpty();
    for (const RequisitionLine& line : req->lines) {
        const bool offered = line.ItemName != QLatin1String(AddNewItemEntry)
                             && cmbItem->findText(line.ItemName, Qt::MatchFixedString) >= 0;
        if (!priced || !offered) {
            leftOut << u"Item: %1"_s.arg(line.ItemName);
            continue;
        }
        cmbItem->choose(line.ItemName);
        txtPriceEach->setText(figureText(line.PriceEach));
        txtQty->setText(figureText(line.Quantity));
        btnInsert_Click();
    }
    UpdateTotals();
    if (!leftOut.isEmpty())
        ui::Messages::ok(u"These values of the requisition are not offered here and were left out of the "
                         "order:\n\n"_s + leftOut.join(u'\n'),
                         u"Convert Requisition"_s);
    return !lines().isEmpty();
}

// ---------------------------------------------------------------------------
// Opening an order

void frmOrderEntry::OpenOrder(int orderId)
{
    const ui::WaitCursor wait;
    std::optional<StoredOrder> stored;
    if (!ui::guarded([&] { stored = loadOrder(AppState.db(), orderId); }) || !stored)
        return;
    // Nothing of what the window showed before reaches the next save.
    resetToNewOrder();
    m_loadedVersion = stored->Version;
    m_headerCustomer = stored->fields.Customer;
    showStoredHeader(*stored);
    // The copy's customer too is the stored order's, not a choice.
    m_pastDueAsked = m_headerCustomer;
    const OrderFields& f = stored->fields;
    if (f.DirectSale)
        chkDirectSale->setEnabled(false);
    txtFreight->setText(figureText(f.Freight));
    txtMisc->setText(figureText(f.Miscellaneous));
    txtDiscountPercent->setText(figureText(f.DiscountPercent));
    txtTaxPercent->setText(figureText(f.TaxPercent));
    showDownPayment(stored->ID);
    showVoidAvailable();
    RefreshGrid();
    if (AppState.OrderCopyPending) {
        copySteps();
        return;
    }
    openingSteps(stored->fields.Status);
    heldWork().loaded(u"order %1"_s.arg(stored->ID));
}

void frmOrderEntry::resetToNewOrder()
{
    setControlsEnabled(true, {u"fra"_s});
    for (QWidget* shownOnly : std::initializer_list<QWidget*>{lblQtyAvail, lblPriceExt, lblWeightExt, txtTotalWeight})
        shownOnly->setEnabled(false);
    // The lists as the window's load fills them: entries a shown order
    // added (an inactive customer, a deleted location, a former rep) go.
    BindCustomers();
    fillLists();
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        const QString name = box->objectName();
        if (name.startsWith(u"txt"_s) || name.startsWith(u"lbl"_s))
            box->clear();
    }
    for (QPlainTextEdit* memo : {txtMemo, txtInvoiceMemo, txtMemo2})
        memo->clear();
    for (QCheckBox* box : {chkDirectSale, chkPriceHistory, chkShip})
        box->setChecked(false);
    for (QLabel* label : {lblID, lblStatus, lblItem})
        label->clear();
    for (ui::ComboBox* list : {cmbCustomer, cmbKit}) {
        const QSignalBlocker quiet(list);
        list->chooseIndex(-1);
    }
    ui::setQuietly(cmbPaymentType, QString());
    ui::setQuietly(cmbProductCategory, QString());
    const QDate today = core::Clock::today();
    dtOrderDate->setDate(today);
    dtRequestedShipDate->setDate(today);
    txtMisc->setText(u"0"_s);
    txtFreight->setText(u"0"_s);
    lblTotal->setText(u"0"_s);
    keepSavedLines({});
    ReopenedFromVoid = false;
    m_loadedVersion = 0;
    m_headerCustomer.clear();
    m_pastDueAsked.clear();
    RefreshGrid();
    ResetLineEntry();
    btnSaveShip->setEnabled(true);
    showVoidAvailable();
    heldWork().blank(newOrder());
}

void frmOrderEntry::showDownPayment(int orderId)
{
    std::optional<DownPayment> payment;
    if (!ui::guarded([&] { payment = loadDownPayment(AppState.db(), orderId); }) || !payment)
        return;
    txtDownPaymentID->setText(payment->ID ? QString::number(*payment->ID) : QString());
    txtPayment->setText(figureText(payment->Amount));
    ui::setQuietly(cmbPaymentType, payment->PaymentMethod);
    txtCheckNumber->setText(payment->CheckNo);
}

// A copy is a new order: nothing of it is stored or reserved yet, so it
// takes neither the source's down payment nor its location as loaded.
void frmOrderEntry::copySteps()
{
    lblID->clear();
    m_loadedVersion = 0;
    dtOrderDate->setDate(core::Clock::today());
    lblStatus->setText(u"Open"_s);
    QList<OrderLine> copied = lines();
    for (OrderLine& l : copied)
        l.Shipped = Money();
    showLines(copied);
    txtLocationOE->clear();
    for (QLineEdit* box : {static_cast<QLineEdit*>(txtPayment), txtCheckNumber, txtDownPaymentID})
        box->clear();
    ui::setQuietly(cmbPaymentType, QString());
    UpdateTotals();
    lockSalesTypeWhileLines();
    showVoidAvailable();
}

void frmOrderEntry::openingSteps(const QString& status)
{
    if (status == u"Closed"_s) {
        // Shown only: the tabs and lines can be paged through, the order
        // reopened or the window left.
        setControlsEnabled(false, {u"Label"_s, u"Frame"_s, u"fra"_s});
        for (QWidget* w : std::initializer_list<QWidget*>{btnOpenOrder, btnExit, vsfgItems, tbsInfo})
            w->setEnabled(true);
    }
    if (shipmentsLockHeader(lines()))
        lockHeaderForShipments(false);
    SnapshotSavedLines();
    UpdateTotals();
    lockSalesTypeWhileLines();
}

void frmOrderEntry::lockHeaderForShipments(bool orderNumberToo)
{
    lockForShipments(orderNumberToo, btnSave->isEnabled());
}

void frmOrderEntry::SnapshotSavedLines()
{
    keepSavedLines({});
    if (const std::optional<int> orderId = shownOrderId())
        keepSavedLines(loadOrderLines(AppState.db(), *orderId));
}

void openOrderWindow(int orderId)
{
    if (frmOrderEntry* f = ui::openForAnotherRecord<frmOrderEntry>())
        f->OpenOrder(orderId);
}

void openOrderEntry()
{
    ui::Workspace::open<frmOrderEntry>();
}

bool loadRequisitionInOrderWindow(int reqId)
{
    frmOrderEntry* f = ui::openForAnotherRecord<frmOrderEntry>();
    return f && f->LoadRequisition(reqId);
}

// ---------------------------------------------------------------------------
// Saving

OrderDocument frmOrderEntry::orderDocument() const
{
    OrderDocument d;
    d.orderId = shownOrderId();
    d.loadedVersion = m_loadedVersion;
    OrderFields& f = d.fields;
    readHeader(f);
    // Read by their fields: a figure a field does not take is refused here,
    // never stored as 0.
    f.Freight = txtFreight->value();
    f.Miscellaneous = txtMisc->value();
    f.DiscountPercent = txtDiscountPercent->value();
    f.TaxPercent = txtTaxPercent->value();
    f.DirectSale = chkDirectSale->isChecked();

    d.lines = lines();
    d.savedLines = vsfgCopy;
    d.removedLines = vsfgDeleteItems;
    d.loadedLocation = txtLocationOE->text();
    d.reopenedFromVoid = ReopenedFromVoid;
    bool paymentStored = false;
    const int paymentId = txtDownPaymentID->text().toInt(&paymentStored);
    if (paymentStored)
        d.downPayment.ID = paymentId;
    d.downPayment.Amount = txtPayment->value();
    d.downPayment.PaymentMethod = cmbPaymentType->currentText();
    d.downPayment.CheckNo = txtCheckNumber->text();
    return d;
}

void frmOrderEntry::btnSave_Click()
{
    SaveOrder();
}

void frmOrderEntry::SaveOrder()
{
    if (!shell::HasPermission(QString::fromLatin1(perm::OrderEntry))) {
        ui::Messages::exclamation(u"You do not have permission to save this record."_s, u"Invalid Permission"_s);
        return;
    }
    // A figure its field does not take is refused as it is read.
    std::optional<OrderDocument> read;
    if (!ui::guarded([&] { read = orderDocument(); }))
        return;
    const OrderDocument& doc = *read;
    switch (checkOrder(doc)) {
    case OrderCheck::Ok:
        break;
    case OrderCheck::Required:
    case OrderCheck::DirectSaleRequired: {
        // The fields left empty, and only those.
        QStringList missing;
        for (const OrderRequirement r : missingRequirements(doc))
            missing << requirementCaption(r);
        ui::Messages::ok(format::requiredText(missing), format::requiredTitle());
        focusMissing(doc);
        return;
    }
    case OrderCheck::NotADate:
        ui::Messages::ok(format::notADateText(fieldNotADate(doc.fields).value_or(QString())), format::notADateTitle());
        return;
    }

    std::optional<SavedOrder> saved;
    if (!writeOrder(u"Saving the order"_s, [&] {
            saved = saveOrder(AppState.db(), doc, {AppState.CurrentUserName, core::Clock::today()},
                              core::Clock::now());
        }))
        return;
    lblID->setText(QString::number(saved->orderId));
    // The documents and the windows that follow read the order as it was
    // just stored; what did not print is said with the save.
    const ui::PrintWatch printing(ui::PrintWatch::Boxes::Held);
    if (saved->directSaleInvoice)
        orderReports.call(&OrderReports::PrintInvoice, *saved->directSaleInvoice, false, AppState.InvoicePrintQty);
    if (chkShip->isChecked())
        shipmentEntryWindow.call(&ShipmentEntryWindow::shipSavedOrder, saved->orderId);
    ui::Workspace::showStatus(u"Order %1 saved"_s.arg(saved->orderId)
                              + printing.notPrinted(shell::menuPath(u"Invoice"_s)));
    heldWork().stored();
    unload();
}

// After the refusal the clerk is where the first missing field is.
void frmOrderEntry::focusMissing(const OrderDocument& doc)
{
    const std::optional<OrderRequirement> missing = firstMissing(doc);
    if (!missing)
        return;
    switch (*missing) {
    case OrderRequirement::Customer: focusField(cmbCustomer); break;
    case OrderRequirement::FreightTerms: focusField(cmbFreight); break;
    case OrderRequirement::ShipFrom: focusField(cmbLocationOE); break;
    case OrderRequirement::Lines: focusField(cmbItem); break;
    case OrderRequirement::Freight: focusField(txtFreight); break;
    case OrderRequirement::PaymentType: focusField(cmbPaymentType); break;
    case OrderRequirement::PaymentAmount: focusField(txtPayment); break;
    }
}

// ---------------------------------------------------------------------------
// Removing lines, closing, reopening

void frmOrderEntry::btnRemove_Click()
{
    const int row = vsfgItems->row();
    if (editsALine() && isLineRow(row))
        askToRemoveLine(row);
    if (lineCount() <= 0)
        cmbSalesType->setEnabled(true);
}

void frmOrderEntry::askToRemoveLine(int row)
{
    if (const std::optional<int> orderId = shownOrderId()) {
        bool shipped = false;
        if (!ui::guarded([&] { shipped = orderHasShipments(AppState.db(), *orderId); }))
            return;
        if (shipped) {
            ui::Messages::ok(lineRemovalText(), lineRemovalTitle());
            return;
        }
    }
    if (!ui::Messages::yesNo(u"Are you sure you want to delete line item %1?"_s.arg(lblItem->text()),
                             u"Delete Confirmation"_s))
        return;
    removeLine(row);
    ResetLineEntry();
    if (isEnabled())
        cmbItem->setFocus();
    UpdateTotals();
}

void frmOrderEntry::btnCloseOrder_Click()
{
    if (!ui::Messages::yesNo(u"Are you sure you want to close this order?"_s, u"Close Confirmation"_s))
        return;
    QList<OrderLine> closed = lines();
    for (OrderLine& l : closed) {
        l.Quantity = l.Shipped;
        l = withExtensions(l);
    }
    showLines(closed);
    UpdateTotals();
}

void frmOrderEntry::btnOpenOrder_Click()
{
    ReopenOrder();
}

void frmOrderEntry::ReopenOrder()
{
    if (!ui::Messages::yesNo(u"Are you sure you want to open this order?"_s, u"Open Order Confirmations"_s))
        return;
    // Once a void order is reopened in the window its save reserves its
    // stock again, also when "Open Order" is pressed once more.
    if (lblStatus->text() == u"Void"_s)
        ReopenedFromVoid = true;
    lblStatus->setText(u"Open"_s);
    setControlsEnabled(true, {u"fra"_s});
    lockSalesTypeWhileLines();
    for (QWidget* w : std::initializer_list<QWidget*>{chkDirectSale, lblPriceExt, lblWeightExt, txtTotalWeight,
                                                      lblSubTotal, lblTotal})
        w->setEnabled(false);
    if (shipmentsLockHeader(lines()))
        lockHeaderForShipments(true);
    showVoidAvailable();
}

// ---------------------------------------------------------------------------
// Void, Save and Ship, Direct Sale

void frmOrderEntry::showVoidAvailable()
{
    btnVoid->setEnabled(!lblID->text().isEmpty());
}

void frmOrderEntry::btnVoid_Click()
{
    const std::optional<int> stored = shownOrderId();
    if (!stored)
        return;
    const int orderId = *stored;
    const QString title = u"Cannot Void Order"_s;
    const QString shippedText = u"One of more items have been shipped. This Order cannot be voided."_s;
    const QString voidText = u"This Order has already been voided."_s;
    for (const OrderLine& l : lines()) {
        if (!l.Shipped.isZero()) {
            ui::Messages::ok(shippedText, title);
            return;
        }
    }
    if (lblStatus->text() == QLatin1String(StatusVoid)) {
        ui::Messages::ok(voidText, title);
        return;
    }
    if (!ui::Messages::yesNo(u"Are you sure you want ot void this Order?"_s, u"Void Order Confirmation"_s))
        return;
    // The stored order decides: what another workstation shipped or voided
    // meanwhile is seen.
    VoidResult result = VoidResult::Voided;
    if (!writeOrder(u"Voiding the order"_s, [&] {
            result = voidOrder(AppState.db(), orderId, m_loadedVersion,
                               {AppState.CurrentUserName, core::Clock::today()});
        }))
        return;
    switch (result) {
    case VoidResult::Voided:
        // Voided: what the window shows is no order to keep any more.
        heldWork().discard();
        unload();
        break;
    case VoidResult::AlreadyVoid:
        ui::Messages::ok(voidText, title);
        break;
    case VoidResult::Shipped:
        ui::Messages::ok(shippedText, title);
        break;
    }
}

void frmOrderEntry::btnSaveShip_Click()
{
    if (chkDirectSale->isChecked()) {
        ui::Messages::ok(u"You cannot Save and Ship for a Direct Sale."_s, u"Invalid Selection"_s);
        return;
    }
    const QString status = lblStatus->text();
    if (!orderShippable(status)) {
        ui::Messages::ok(cannotShipText(status), cannotShipTitle());
        return;
    }
    chkShip->setChecked(true);
    SaveOrder();
}

void frmOrderEntry::chkDirectSale_Click()
{
    const QString status = lblStatus->text();
    if (!status.isEmpty() && status != u"Open"_s) {
        // Unticking it (this refusal, or a reset) needs no refusal.
        if (chkDirectSale->isChecked()) {
            chkDirectSale->setChecked(false);
            ui::Messages::ok(u"You cannot select Direct Sale if this Order already has a shipment."_s,
                             u"Invalid Selection"_s);
        }
        return;
    }
    btnSaveShip->setEnabled(!chkDirectSale->isChecked());
}

bool frmOrderEntry::writeOrder(const QString& what, const std::function<void()>& work)
{
    std::optional<db::Error> failure;
    std::optional<format::RangeError> outOfRange;
    std::optional<LinesRefused> refusedLines;
    bool changed = false;
    {
        const ui::WaitCursor wait(what);
        try {
            work();
        } catch (const db::RecordChanged&) {
            changed = true;
        } catch (const db::Error& e) {
            failure = e;
        } catch (const format::RangeError& e) {
            outOfRange = e;
        } catch (const LinesRefused& e) {
            refusedLines = e;
        }
    }
    if (changed) {
        ui::Messages::exclamation(orderChangedText(), orderChangedTitle());
        return false;
    }
    if (refusedLines) {
        ui::Messages::ok(refusedLines->text(), refusedLines->title());
        return false;
    }
    if (failure) {
        ui::showDatabaseError(*failure);
        return false;
    }
    if (outOfRange) {
        ui::showRangeError(*outOfRange);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Header reset, line entry clear, copy billing

void frmOrderEntry::ResetOrderHeader()
{
    chkShip->setChecked(false);
    resetHeader();
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{txtTotalWeight, lblSubTotal, txtDiscountPercent, txtMisc,
                                                            txtTaxPercent, lblTotal})
        box->setText(u"0"_s);
    txtOrderBalance->setText(u"0"_s);
    chkDirectSale->setChecked(false);
    txtPayment->clear();
    ui::setQuietly(cmbPaymentType, QString());
    txtCheckNumber->clear();
    clearDescriptionAndCosts();
    txtTotalCost->clear();
    txtDownPaymentID->clear();
}

void frmOrderEntry::btnClear_Click()
{
    clearEntry(core::Clock::today());
    selectNoLine();
}

void frmOrderEntry::btnCopyBilling_Click()
{
    copyBillingToShipFrom();
}

// ---------------------------------------------------------------------------
// Hand-backs

void newItemSaved(const QString& itemName)
{
    frmOrderEntry* f = ui::Workspace::find<frmOrderEntry>();
    if (!f)
        return;
    f->BindItems();
    if (!ui::chosenText(f->cmbSalesType).isEmpty())
        f->cmbItem->choose(itemName);
}

void newCustomerSaved(const QString& customerName)
{
    frmOrderEntry* f = ui::Workspace::open<frmOrderEntry>().first;
    f->BindCustomers();
    f->cmbCustomer->choose(customerName);
}

void openContainerOrder(const QList<OrderLine>& lines)
{
    frmOrderEntry* f = ui::openForAnotherRecord<frmOrderEntry>();
    if (!f)
        return;
    // Beside the purchase order it comes from, as far as the workspace lets
    // the whole window show: on a small screen it fills the height.
    f->moveTwips(300, 300);
    if (QWidget* sub = f->subWindow()) {
        const QSize room = ui::Workspace::roomPixels();
        sub->move(std::clamp(sub->x(), 0, std::max(0, room.width() - sub->width())),
                  std::clamp(sub->y(), 0, std::max(0, room.height() - sub->height())));
    }
    f->LoadContainerOrder(lines);
}

} // namespace orders
