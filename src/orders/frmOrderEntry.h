#pragma once

#include "orders/OrderHeaderPanel.h"
#include "orders/OrderLineEditor.h"
#include "orders/OrderLineGrid.h"
#include "orders/rules/OrderSave.h"
#include "platform/ui/Form.h"

#include <QList>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace ui {
class ComboBox;
class NumberBox;
} // namespace ui

namespace orders {

// "Sales Order Entry": the one window in which a sales order is entered,
// edited, copied, voided and saved.
//
// The window is made of its parts, each a class of its own beside it: the
// header on six tabs (OrderHeaderPanel), the line editor (OrderLineEditor)
// and the line grid with the lines as saved (OrderLineGrid). It derives from
// them, so that every control keeps its given name on the window
// (f->cmbCustomer, f->txtQty, f->vsfgItems), and wires them: the handlers
// named by control and event are here, and so are the totals, the payment
// and the order's buttons, the order's opening, save and void.
//
// The money boxes show "$#,##0.00;($#,##0.00)" while they do not have the
// focus; their text is the plain number the code writes or the user types.
class frmOrderEntry : public ui::Form, public OrderHeaderPanel, public OrderLineEditor, public OrderLineGrid {
    Q_OBJECT
public:
    explicit frmOrderEntry(QWidget* parent = nullptr);

    void Form_Load() override;
    void Form_Unload() override;
    void Form_UserChanged() override;

    // --- The line grid -------------------------------------------------
    // Rebuilds vsfgItems from the stored lines of the order lblID shows (the
    // header row alone while the order is new).
    void RefreshGrid();
    // Purchase order entry's container sales order: the window first back
    // to a new order, then the sales type "Container" locked, the order
    // marked as built by purchase order entry (txtAddedFromPO "Yes": leaving
    // the customer box keeps that sales type) and `lines` in the grid.
    void LoadContainerOrder(const QList<OrderLine>& lines);
    void vsfgItems_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    // Loads grid line `row` into the line editor.
    void LoadSelectedLine(int row);

    // --- Item pick and line entry ---------------------------------------
    void cmbItem_Click();
    void cmbItem_LostFocus();
    void ShowQtyAvailable();
    void cmbKit_LostFocus();
    void txtQty_Change();
    void txtQty_LostFocus();
    void txtPriceEach_LostFocus();
    // The line editor back to a new line: no line being edited, no item,
    // quantity "0", the figures empty, the line dates from the requested
    // ship date.
    void ResetLineEntry();
    void LoadCustomerItemPrice();
    void OfferCustomerDefaultPrice();
    // "Insert": the line editor's fields as a new line, over the line being
    // edited, or a chosen kit as one line per active item.
    void btnInsert_Click();

    // --- The customer ----------------------------------------------------
    // Leaving the customer box. For another customer than the one whose
    // values the header holds (the order's as loaded, or the one last
    // chosen): the header back to a new order's values, a container order's
    // sales type kept, the customer's defaults copied in, the account
    // position shown with its warning colours, the partner's order type and
    // line status preset, the totals worked out again, and then, for a new
    // order, the past-due question asked once for each customer the clerk
    // chose (the window disabled until it answers through
    // ContinueWithOrder); a customer set by code (a stored order, its copy,
    // a requisition) is asked nothing. "(Add New Customer)" opens the customer editor
    // instead, after the reset. For the same customer the header stays as it
    // is and only the credit limit and the account position are shown again.
    void cmbCustomer_LostFocus();
    // The past-due question's answer: "No" (false) clears only the customer
    // box's choice of the new order asked about; everything copied from the
    // customer stays. A stored order shown meanwhile keeps its customer.
    void ContinueWithOrder(bool ok);

    // --- Requisitions -----------------------------------------------------
    // Converts the requisition into a new, unsaved order: the window first
    // back to a new order, then the requisition's header, then each line
    // entered as "Insert" enters a typed line (at the requisition's price and
    // quantity), then the totals. Values the window's lists do not offer (an
    // inactive customer or item, an unknown state, terms or rep) are left
    // out and named in one message. Stores nothing; an ID without a
    // requisition changes nothing. Answers whether an order was filled: at
    // least one of its lines taken in.
    bool LoadRequisition(int reqId);

    // --- Totals, charges, focus -----------------------------------------
    // Recomputes total weight, subtotal, total cost and order total from the
    // lines and the charge boxes (an empty or non-numeric box counts 0) and
    // writes them as plain number text, not rounded to cents.
    void UpdateTotals();
    void txtFreight_LostFocus();
    void txtMisc_LostFocus();
    void txtDiscountPercent_LostFocus();
    void txtTaxPercent_LostFocus();
    void txtPayment_LostFocus();
    void txtOrderNumber_LostFocus();
    void WarnDuplicateOrderNumber();
    void dtRequestedShipDate_Change();
    void dtPromiseDate_Change();
    void btnExit_Click();

    // --- Opening, saving and the order's buttons ---------------------------
    // Shows the stored order in the window, first put back to a new order;
    // while AppState.OrderCopyPending is set, a copy of it as a new order
    // (no down payment, nothing shipped, nothing reserved yet). An ID with
    // no order leaves the window as it is.
    void OpenOrder(int orderId);
    // vsfgCopy: the stored lines of the order lblID shows, by line number;
    // vsfgDeleteItems emptied.
    void SnapshotSavedLines();
    // "Save and Close" and "Save and Ship": the checks, then the order,
    // its lines, the stock committed to them, the down payment, its status
    // and invoices in one transaction; then shipment entry for "Save and
    // Ship", and the window closes. A refusal, a database error or an order
    // changed on another workstation leaves the window as it was.
    void SaveOrder();
    void btnSave_Click();
    // "Remove": the selected line out of the order (not once anything of
    // the stored order has shipped); the later lines move up a number.
    void btnRemove_Click();
    // "Close Order": every line's quantity cut down to what has shipped.
    void btnCloseOrder_Click();
    // The header back to a new order's values (leaving the customer box
    // runs it first).
    void ResetOrderHeader();
    void btnClear_Click();
    void btnCopyBilling_Click();
    // "Open Order": asks, then opens the order shown for changes again.
    void btnOpenOrder_Click();
    void ReopenOrder();
    // "Void Order": the stored order void and the stock committed to its
    // stored lines given back, in one transaction; then the window closes.
    // Not for an unsaved order (the button is disabled), nor once anything
    // has shipped, nor for an order already void.
    void btnVoid_Click();
    // "Save and Ship": not for a direct sale, nor for an order that is
    // "Void" or "Closed"; else the save, which hands the order on to shipment
    // entry.
    void btnSaveShip_Click();
    // The "Direct Sale" box changed (by the user or by code): ticking it is
    // refused once the order has a shipment; while it is ticked "Save and
    // Ship" is disabled.
    void chkDirectSale_Click();

    // --- The window's own controls -----------------------------------------
    // "Order Items": the line editor above the line grid
    QGroupBox* fraItems = nullptr;

    // "Order Total"
    QGroupBox* fraTotal = nullptr;
    ui::NumberBox* txtTotalWeight = nullptr;
    ui::NumberBox* lblSubTotal = nullptr;
    ui::NumberBox* txtFreight = nullptr;
    ui::NumberBox* txtMisc = nullptr;
    ui::NumberBox* txtDiscountPercent = nullptr;
    ui::NumberBox* txtTaxPercent = nullptr;
    ui::NumberBox* lblTotal = nullptr;

    // "Payment"
    QGroupBox* fraPayment = nullptr;
    QCheckBox* chkDirectSale = nullptr;
    ui::ComboBox* cmbPaymentType = nullptr; // also takes typed text
    QLineEdit* txtCheckNumber = nullptr;
    ui::NumberBox* txtPayment = nullptr;
    ui::NumberBox* txtOrderBalance = nullptr;

    // The order's buttons
    QPushButton* btnCloseOrder = nullptr;
    QPushButton* btnVoid = nullptr;
    QPushButton* btnOpenOrder = nullptr;
    QPushButton* btnSaveShip = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

    // Never shown.
    QCheckBox* chkShip = nullptr;          // ticked by "Save and Ship" for the save that follows
    QLineEdit* txtTotalCost = nullptr;     // the lines' cost extensions
    QLineEdit* txtDownPaymentID = nullptr; // the order's down payment row
    QLineEdit* txtAddedFromPO = nullptr;   // "Yes": built by purchase order entry

    // Set when "Open Order" reopened a void order; the save reserves its
    // stock again.
    bool ReopenedFromVoid = false;

private:
    // The window back to the new order Form_Load leaves.
    void resetToNewOrder();
    // "Void Order" is there for a stored order only.
    void showVoidAvailable();
    // Runs a write of the order (its save, its void) behind the wait cursor:
    // an order changed on another workstation since the window loaded it is
    // refused with "Order Changed", a database error is shown; false then,
    // nothing written and the window as it was.
    bool writeOrder(const QString& what, const std::function<void()>& work);
    void showDownPayment(int orderId);
    void copySteps();
    void openingSteps(const QString& status);
    void lockHeaderForShipments(bool orderNumberToo);
    OrderDocument orderDocument() const;
    // The focus in the first field the save found missing.
    void focusMissing(const OrderDocument& doc);
    // Asks, then takes the line of `row` out of the order.
    void askToRemoveLine(int row);

    // The version of the stored order the window loaded: its save writes
    // only over it.
    qint64 m_loadedVersion = 0;
    // The customer whose values the header holds: the stored order's, the
    // requisition's or the one last chosen in the customer box ("" for none).
    QString m_headerCustomer;
    // The customer the past-due question was asked about since the last
    // pick in the customer box, or the one code set there: leaving the box
    // again asks no more.
    QString m_pastDueAsked;

    void createControls();
    void buildLayout();
    void connectHandlers();
    void bindKeys();
    void fillLists();

    // The sales type check of the item and kit lists: false, having said
    // so and put the focus in the sales type list, when none is chosen.
    bool requireSalesType();
    void loadChosenItem();
    void loadPickedItem();
    // The leave check of a charge box: a number recomputes the totals; other
    // text is refused. An empty percent box means none, and passes.
    enum class EmptyCharge { Refused, MeansNone };
    void chargeCheck(QLineEdit* box, const QString& title, const QString& replacement,
                     EmptyCharge empty = EmptyCharge::Refused);
    // Steps of "Insert": the fields as an item line (Incomplete: they describe
    // none), a kit's items.
    enum class Inserted { Done, Stopped, Incomplete };
    Inserted insertItemLine();
    void insertKit();
    void afterLineWritten();
    // Where the window scrolls its page: the line editor and the whole grid
    // brought into sight, the grid alone where both do not fit.
    void bringLinesIntoSight();
    void lockSalesTypeWhileLines();
};

// The hand-backs that reach the order window (docs/HANDOFFS.md), provided at
// wiring.
// The item editor saved the item asked for by "(Add New Item)": the item
// list is filled again and, while a sales type is chosen, the new item is
// chosen (which runs the item pick). Nothing when the window was closed.
void newItemSaved(const QString& itemName);
// The customer editor saved the customer asked for by "(Add New Customer)":
// opens the window when it was closed, fills the customer list again and
// chooses the customer (a customer saved inactive is not listed).
void newCustomerSaved(const QString& customerName);

// The item inquiries' and the order navigator's hand-offs: the order
// window opened (as it is when open; a closed one starts a new order), then
// the stored order shown there (OpenOrder), or a requisition's new order
// filled (LoadRequisition, answering whether it was).
void openOrderWindow(int orderId);
void openOrderEntry();
bool loadRequisitionInOrderWindow(int reqId);

// Purchase order entry's container sales order: a new, unsaved order of
// sales type "Container" holding `lines` (LoadContainerOrder), in the order
// window (opened when closed; the work of an open one asked about first),
// placed 300 twips from the workspace's top left.
void openContainerOrder(const QList<OrderLine>& lines);

} // namespace orders
