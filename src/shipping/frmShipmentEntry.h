#pragma once

#include "platform/ui/Form.h"
#include "shipping/rules/ShipmentLines.h"

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace grid {
class Grid;
}
namespace ui {
class ComboBox;
class DatePicker;
class ListBox;
class NumberBox;
}

namespace shipping {

struct SavedShipment;
struct ShipmentDocument;
struct ShipmentOrder;

// What the window holds: a new shipment, a saved one shown, a saved one
// being edited, or the reversal of a saved one being prepared.
enum class ShipmentMode {
    New,
    Viewing,
    Editing,
    Reversal,
};

// "Shipment Entry": one shipment of one sales order, put together from the
// order's lines and the rolls beneath them. The header lives in the boxes,
// the lines and the loaded serials in ShipmentLines, which the grid and the
// serial list show.
class frmShipmentEntry : public ui::Form {
    Q_OBJECT
public:
    explicit frmShipmentEntry(QWidget* parent = nullptr);

    // "Order Info"
    QGroupBox* Frame1 = nullptr;
    ui::ComboBox* cmbCustomer = nullptr;
    ui::ComboBox* cmbOrder = nullptr; // each entry's key is its order's ID
    ui::ComboBox* cmbLocation = nullptr;
    ui::ComboBox* cmbShipMethod = nullptr;
    ui::DatePicker* dtDate = nullptr;
    ui::ComboBox* cmbTerms = nullptr;
    QPlainTextEdit* txtTrackNumber = nullptr;

    // The addresses and the memo
    QTabWidget* SSTab1 = nullptr;
    QLineEdit* txtShipto = nullptr;
    QLineEdit* txtShipAddress1 = nullptr;
    QLineEdit* txtShipAddress2 = nullptr;
    QLineEdit* txtShipCity = nullptr;
    ui::ComboBox* cmbShipState = nullptr;
    QLineEdit* txtShipZip = nullptr;
    QLineEdit* txtFOB = nullptr;
    QLineEdit* txtBillTo = nullptr;
    QLineEdit* txtBillAddress1 = nullptr;
    QLineEdit* txtBillAddress2 = nullptr;
    QLineEdit* txtBillCity = nullptr;
    ui::ComboBox* cmbBillState = nullptr;
    QLineEdit* txtBillZip = nullptr;
    QPlainTextEdit* txtMemo = nullptr;

    // The serials loaded ("SN Loaded")
    ui::ListBox* lstSN = nullptr;
    QPushButton* btnRemoveRolls = nullptr;

    // "Shipment Selection"
    QGroupBox* Frame2 = nullptr;
    grid::Grid* vsfgItems = nullptr;
    QPushButton* btnAddRow = nullptr;
    QPushButton* btnDelRow = nullptr;
    QPushButton* btnLoadScans = nullptr;
    QPushButton* btnClearScans = nullptr;
    ui::NumberBox* txtSkids = nullptr;

    // Charges and totals
    QGroupBox* Frame3 = nullptr;
    ui::NumberBox* txtOrderFreight = nullptr;
    ui::NumberBox* txtPrevFreight = nullptr;
    ui::NumberBox* txtFreight = nullptr;
    ui::NumberBox* txtOrderMisc = nullptr;
    ui::NumberBox* txtPrevMisc = nullptr;
    ui::NumberBox* txtMisc = nullptr;
    ui::NumberBox* txtWeight = nullptr;
    ui::NumberBox* txtDiscount = nullptr;
    ui::NumberBox* txtSubtotal = nullptr;
    ui::NumberBox* txtTax = nullptr;
    ui::NumberBox* txtTotal = nullptr;

    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnReverse = nullptr;

    // What the window keeps besides its controls.
    struct Hidden {
        std::optional<int> orderId;    // the order shipped; RefreshGrid loads its lines
        std::optional<int> shipmentId; // the saved shipment shown; none for a new one
        QString orderLocation;         // the order's own location (a saved shipment's ship-from)
        std::optional<QString> readOrderLocation; // the order's location when its lines were read
        ShipmentMode mode = ShipmentMode::New;
        std::optional<int> revision;   // a saved shipment's revision
        Money totalCost;               // the lines' cost, worked out by UpdateTotals
        qint64 version = 0;            // a saved shipment's version when it was opened
        std::optional<int> reversalOf; // a reversal (prepared, or stored and shown): the shipment it undoes
        QList<ShipmentRow> savedRows;  // an edit: the rows when Edit was pressed (vsfgItemsCopy)
    };
    const Hidden& hidden() const { return m_hidden; }
    // The rows the grid shows and the serials the list shows.
    const ShipmentLines& lines() const { return m_lines; }

    void Form_Load() override;

    // Public operations of the one window
    void CheckCustomerBalance();
    void ContinueWithShipment(bool ok);
    void NewShipment(int orderId);
    void UpdateTotals();
    // "Save": stores the shipment with everything that follows from it, in
    // one transaction, then closes the window. A saved shipment only shown
    // is not saved again.
    void btnSave_Click();
    void FillOrder(int orderId);
    void RefreshGrid();
    // Whether purchase order `po` (as typed) has a line of the item.
    bool CheckIfItemOnPO(const QString& po, int itemId);

    // A saved shipment shown, read-only: its header, its order's lines with
    // its rolls beneath them, the serials of its rolls that still exist.
    // Only Edit, Reverse, Exit and the tabs can be used. An ID that names no
    // shipment (or none) only locks the window.
    void OpenShipment(const QString& shipmentId);
    // The stored lines and roll entries of the shipment shown, into the rows
    // of its order's lines.
    void UpdateShipQuantities();
    // "Edit": the shipment opened for changes, its rows as they stand kept
    // for the save to post only the change (CreateCopyGrid).
    void btnEdit_Click();
    void EnterEditMode();
    void CreateCopyGrid();
    // "Reverse": after a confirmation, the window holds a new shipment of the
    // same order undoing this one (PrepareReversal). A shipment is reversed
    // once: one already reversed is refused, and so is a reversal, before
    // anything is asked or changed. Edit and Reverse are then done.
    void btnReverse_Click();
    void PrepareReversal();

    // Starting from an order
    void cmbCustomer_Click();
    void cmbOrder_Click();
    // What was typed or scanned into the Order Number box, ended by Enter or
    // by leaving the box: an order number as the pick ticket prints it
    // ("PT10002") or alone ("10002") chooses that order, its customer too
    // when none is chosen; an order the window cannot take is refused with
    // why. Other text (an order reference the list's type-ahead found) is
    // left alone.
    void takeOrderNumber(const QString& typed);

    // Field checks
    void txtFreight_LostFocus();
    void txtMisc_LostFocus();
    void txtMemo_LostFocus();
    void txtSkids_Change();

    // The grid and its roll rows
    void vsfgItems_BeforeEdit(int row, int col, bool& cancel);
    void vsfgItems_AfterEdit(int row, int col);
    // A press of a mouse button before the grid acts on it: the right
    // button on a selection that ends on a roll row drags the block.
    void vsfgItems_BeforeMouseDown(Qt::MouseButton button, bool& cancel);
    // The dragged block (grid rows top to bottom) was dropped at grid row `dropRow`.
    void vsfgItems_DragDrop(int top, int bottom, int dropRow);
    void InsertRollRow(int row);
    void btnAddRow_Click();
    void btnDelRow_Click();
    void btnLoadScans_Click();
    void btnClearScans_Click();
    // "Remove These Rolls": after a confirmation, the serial chosen comes
    // off the saved shipment through the save of an edit that deletes its
    // row (RollRemoval); refused while the invoice has payments. Save is
    // disabled afterwards: the rows shown are no longer the stored ones.
    void btnRemoveRolls_Click();

    void btnExit_Click();

    // The order is shipped as order entry's "Save and Ship" ships it: the
    // window reset to a new shipment when it shows a saved one, the order's
    // customer and the order chosen (each added to its list when the list
    // lacks it), then filled from the order. A void or closed order is
    // refused with a message. No past-due question is asked.
    void shipSavedOrder(int orderId);

private:
    void buildLayout();
    void connectHandlers();
    void startNewShipment();
    void ClearShipmentForm();
    bool refusesToShip(const std::optional<ShipmentOrder>& order);
    void showRows();
    void showSerials();
    void copyOrder(const ShipmentOrder& order);
    void showSavedShipment(const SavedShipment& s);
    // The charge boxes take a reversal's charges while the window holds one.
    void holdChargesToTheirFields();
    ShipmentDocument shipmentDocument() const;

    ShipmentLines m_lines;
    Hidden m_hidden;
};

// The hand-offs this window takes (wired by the program): the order
// navigator's "Ship Order" (NewShipment, with the past-due question), order
// entry's "Save and Ship" (shipSavedOrder) and the item history's saved
// shipment (OpenShipment). Each opens the one window first.
void openShipmentForOrder(int orderId);
void openShipmentForSavedOrder(int orderId);
// The window opened as it is (a closed one opens empty).
void openShipmentEntry();
// The item history's and the shipment navigator's double-click: the window
// opened (an open one reused) on the saved shipment (OpenShipment).
void openSavedShipment(const QString& shipmentId);

} // namespace shipping
