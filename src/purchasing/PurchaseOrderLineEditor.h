#pragma once

#include "platform/format/Money.h"
#include "purchasing/rules/PurchaseOrderDocument.h"

#include <QString>
#include <optional>

class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {
class ComboBox;
class DatePicker;
class NumberBox;
} // namespace ui

namespace purchasing {

// The first entry of the item list for users who may add one.
inline constexpr auto AddNewItem = "(Add New Item)";

// A box's figure as the window works with it while it is typed (the
// extensions, the totals): the whole text, else its leading number ("12 yd"
// is 12); 0 while it is one its field does not take, which the box refuses
// when it is left.
Money typedFigure(const ui::NumberBox* box);

// The purchase order window's line editor: the item or kit picked, the
// quantity, cost, due date, note and ETA of one line, and what it keeps of
// the item where no box shows it. It holds a new line, or the grid line
// loaded for editing (lblItem shows its number). The purchase order window
// (frmPurchaseOrderEntry) decides where a line goes; the editor shows and
// reads.
class PurchaseOrderLineEditor {
public:
    // What the editor holds besides its boxes: the item's ID, the yards
    // received that came with a loaded line, the vendor's part number and
    // the weight per yard (no box shows them), and the line it loaded, by
    // its place in the grid (rows below the header, from 0), -1 while it
    // holds a new line.
    struct Held {
        int ItemID = 0;
        Money Received;
        QString VendorPartNumber;
        std::optional<Money> WeightEach;
        int line = -1;
    };
    const Held& lineEditor() const { return m_held; }

    // The controls, made under `form`; lineEditorLayout() places them.
    explicit PurchaseOrderLineEditor(QWidget* form);

    // The vendor's items afresh, "(Add New Item)" first for users who may
    // create one; the kits afresh.
    void fillItemList(const QString& vendor);
    void BindKits();

    // Captions over the fields, the kit under the item, the due date, note
    // and line ETA on the second row, the buttons at the right.
    QLayout* lineEditorLayout();

    // Whether it holds a grid line loaded for editing.
    bool editsALine() const { return m_held.line >= 0; }
    // The line as the editor holds it.
    PurchaseOrderLine editorLine() const;
    // The due date, note and ETA the editor holds.
    LineNotes editorNotes() const;

    // The editor holds a new line again, its ETA `eta` (the order's); the
    // item ID and the kit stay.
    void clearEntry(const QString& eta);
    // What choosing an item empties: the quantity "0", the cost and
    // extensions, what the editor keeps of the item.
    void clearForItemPick();
    // The item left in the list, for a new line: its factory cost, quantity
    // and extensions 0, its part number, weight and ID kept.
    void showItemCosting(const ItemCosting& item);
    // Line `index` of the grid loaded for editing: its own extensions shown,
    // whatever the quantity's change worked out.
    void showLoadedLine(const PurchaseOrderLine& line, int index);
    // Every change of the quantity works out the line's cost and weight; an
    // emptied quantity becomes "0".
    void showExtensions();
    void showPriceExtension();
    // A void order takes no line.
    void disableEditor();

    QLabel* lblItem = nullptr; // the "#" of the line loaded into the editor; empty for a new line
    ui::ComboBox* cmbItem = nullptr;
    ui::ComboBox* cmbKit = nullptr;
    ui::NumberBox* txtQty = nullptr;
    ui::NumberBox* txtPriceEach = nullptr;
    ui::NumberBox* lblPriceExt = nullptr;
    ui::NumberBox* lblWeightExt = nullptr;
    QLineEdit* txtDueDate = nullptr;
    QLineEdit* txtNote = nullptr;
    ui::DatePicker* dtDueDate2 = nullptr; // the line's ETA
    QPushButton* btnInsert = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* btnClear = nullptr;

protected:
    Held m_held;
};

} // namespace purchasing
