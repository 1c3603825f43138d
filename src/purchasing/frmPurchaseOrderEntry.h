#pragma once

#include "platform/ui/Form.h"
#include "purchasing/PurchaseOrderHeaderPanel.h"
#include "purchasing/PurchaseOrderLineEditor.h"
#include "purchasing/PurchaseOrderLineGrid.h"
#include "purchasing/rules/PurchaseOrderDocument.h"

#include <optional>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace ui {
class ComboBox;
class NumberBox;
} // namespace ui

namespace purchasing {

// "Purchase Order Entry/Receipt": one purchase order at a time, new or
// stored. The header (vendor, dates, ship-to location and address, memo,
// charges) lives in the boxes; the order itself (number, status, lines, and
// the order as loaded) in the document, which the grid and the labels show.
//
// The window is made of its parts, each a class of its own beside it: the
// header (PurchaseOrderHeaderPanel), the line editor
// (PurchaseOrderLineEditor) and the line grid (PurchaseOrderLineGrid). It
// derives from them, so that every control keeps its given name on the
// window (f->cmbVendor, f->txtQty, f->vsfgItems), and wires them: the
// handlers named by control and event are here, and so are the bottom bar
// (memo, totals, receiving, the order's commands) and the order the window
// holds.
class frmPurchaseOrderEntry : public ui::Form,
                              public PurchaseOrderHeaderPanel,
                              public PurchaseOrderLineEditor,
                              public PurchaseOrderLineGrid {
    Q_OBJECT
public:
    explicit frmPurchaseOrderEntry(QWidget* parent = nullptr);

    // Received rolls, beside the ship-to block
    ui::ComboBox* cmbReceiverNumber2 = nullptr; // receiver numbers of received rolls
    QPushButton* btnUnReceive = nullptr;

    // The line area: the line editor above the line grid
    QGroupBox* fraLines = nullptr;

    // Bottom bar
    QGroupBox* fraBottomBar = nullptr;
    ui::ComboBox* cmbReceiverNumber = nullptr; // receiver numbers of rolls not yet received
    QPushButton* btnReceiveRolls = nullptr;
    QPushButton* btnPrintRollLabels = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnOpenOrder = nullptr;
    QPushButton* btnVoidOrder = nullptr;
    QPushButton* btnReceive = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;
    ui::NumberBox* txtTotalWeight = nullptr;
    ui::NumberBox* txtTotalYards = nullptr;
    ui::NumberBox* lblSubTotal = nullptr;
    ui::NumberBox* txtFreight = nullptr;
    ui::NumberBox* txtMisc = nullptr;
    ui::NumberBox* lblTotal = nullptr;
    QLineEdit* txtMemo = nullptr;

    // The order the window holds.
    const PurchaseOrderDocument& document() const { return m_doc; }

    void Form_Load() override;
    void Form_Unload() override;
    void Form_UserChanged() override;

    // Public operations of the one window
    // The chosen vendor's items afresh (PurchaseOrderLineEditor::fillItemList).
    void BindItems();
    // What the roll label window made, read again as it closes: the yards
    // printed per line and the order's receiver numbers. The lines keep
    // what the clerk did to them (received, typed, removed), but for the
    // yards the label window counted up as received, which it takes back
    // where they still stand. A new order shows no lines.
    void RefreshGrid();
    // Loads stored order `po` (as a new copy while AppState.PurchaseOrderCopyPending
    // is set) into a window reset to a new order. A number with no order
    // changes nothing.
    void OpenPurchaseOrder(int po);
    // "Create PO" of the order navigator: the lines of sales order `orderID`
    // added below the lines the window holds (numbered on from the last
    // one; an order without lines keeps the sales order's numbers), costed
    // at the items' factory cost. Nothing else of the window changes; the
    // line grid stays disabled until a vendor is chosen. Lines whose item no
    // longer exists are left out, named in one notice.
    void CopySalesOrder(int orderID);

    // What the roll label window reads and writes while this window shows
    // the order its rolls are made for. Whether it shows stored order `po`
    // (opened, not copied):
    bool showsStoredOrder(int po) const;
    // The yards received it shows on line number `line` of order `po`;
    // none when it shows another order or the order has no such line.
    std::optional<Money> shownReceived(int po, int line) const;
    // The yards ordered or received of line `line` of order `po` set as
    // shown, an unsaved change as if typed (the extensions and totals stay
    // as they are); false, and nothing changes, when it shows another order
    // or the order has no such line.
    // The received yards are the label window's running count, taken back
    // by RefreshGrid as it closes.
    bool showOrdered(int po, int line, const Money& yards);
    bool showReceived(int po, int line, const Money& yards);

    // The header
    void cmbVendor_Click();
    void cmbLocation_Click();
    void cmbLocation_Change() { cmbLocation_Click(); }
    void txtFreight_LostFocus();
    void txtMisc_LostFocus();

    // The line editor and the grid
    void cmbItem_Click();
    void cmbItem_Change() { cmbItem_Click(); }
    void cmbItem_LostFocus();
    void txtQty_Change();
    void txtQty_LostFocus();
    void txtPriceEach_LostFocus();
    void vsfgItems_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void vsfgItems_BeforeEdit(int row, int col, bool& cancel);
    void vsfgItems_AfterEdit(int row, int col);
    void btnInsert_Click();
    void btnClear_Click();

    // Receiving: the lines' received yards change in the window; the save
    // records them.
    void btnReceive_Click();
    void btnReceiveRolls_Click();
    void btnUnReceive_Click();
    // A typed received quantity above the ordered one: order it, or receive
    // as ordered; then the line's extensions and the totals.
    void CheckExcessReceived(int row);

    // "Save and Close": the order, its receipt, its rolls and its stock
    // stored together; then the receipt printed and the window closed. A
    // refusal (permission, required fields, a received quantity that is no
    // number, the order saved meanwhile on another workstation) or a failed
    // write leaves the window open as it was.
    void btnSave_Click();
    void SavePurchaseOrder();

    // The order as a whole, and its lines
    void btnClose_Click();
    void btnOpenOrder_Click();
    void btnVoidOrder_Click();
    void btnUpdateItemETA_Click();
    void btnRemove_Click();
    void btnPrintRollLabels_Click();
    void btnExit_Click();

private:
    void buildLayout();
    void connectHandlers();
    void bindKeys();
    void startNewOrder();
    void makeReadOnly();
    void showStatus();
    void showLines();
    QString linesAsWork() const;
    void showCostsAsAllowed();
    // The header's default dates, and the line editor's ETA with them.
    void showDefaultDates();
    void ClearPurchaseOrderForm();
    void RecalcPurchaseOrderTotals();
    void ClearLineFields();
    void ReopenPurchaseOrder();
    void addEditorLine();
    void updateEditorLine();
    void insertEditorLine();
    void insertKit(const Money& quantity);
    void focusItemList();
    bool receivedAreNumbers();
    std::optional<QList<OrderRoll>> rollsToTake(const ui::ComboBox* list, bool received);
    void endRollActions();
    void showLine(int row);
    PurchaseOrderHeader header() const;
    // The index of line number `line` of order `po` while the window shows
    // that stored order; -1 otherwise.
    int shownLine(int po, int line) const;
    void CreateContainerSalesOrder(int po);

    PurchaseOrderDocument m_doc;
    // The location the list showed before the current choice, put back when
    // the user keeps the order at its location.
    int m_shownLocation = -1;
    // A void order is shown read-only; choosing its vendor does not enable the lines.
    bool m_readOnly = false;
};

// The hand-offs this window takes (wired by the program): an order opened
// from the item inquiries; the vendor and the item saved by the editors that
// "(Add New Vendor)" and "(Add New Item)" opened, chosen in the open window
// (nothing happens when it was closed meanwhile).
void openPurchaseOrderWindow(int po);
// The order navigator's "Create PO": the window opened (as it is when open),
// then the sales order's lines added (CopySalesOrder); text that is no
// order ID adds nothing.
void copySalesOrderToPurchaseOrder(const QString& salesOrderId);
void vendorSavedForPurchaseOrder(const QString& name);
void itemSavedForPurchaseOrder(const QString& name);

} // namespace purchasing
