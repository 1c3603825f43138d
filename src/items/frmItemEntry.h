#pragma once

#include "items/ItemRecord.h"
#include "shell/RenamingEditor.h"

class QCheckBox;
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
class NumberBox;
}

namespace items {

class ItemPictureBox;

// The columns of the editor's grids.
namespace itemlistcol {
enum Col : int {
    ID, Item, Description, Status, Category, Vendor, VendorPartNumber, FactoryCost, LandedCost, FOBPrice,
    WarehousePrice, Weight, YardsPerRoll, ReorderPoint, Count,
};
}
namespace locationcol {
enum Col : int { Location, Quantity, SpokenFor, Available, OnOrder, Count };
}
namespace continuitycol {
enum Col : int { ID, Customer, StartDate, EndDate, Notes, Entered, Edited, Count };
}

// The item editor ("Item Entry/Edit"): the item list, one item's record on
// four tabs (details with the picture, pricing and stock per location,
// customer continuity periods, notes) and the commands New, Copy, Save,
// Delete, Rename Item and Exit.
class frmItemEntry : public shell::RenamingEditor {
    Q_OBJECT
public:
    explicit frmItemEntry(QWidget* parent = nullptr);

    // Command buttons
    QPushButton* btnChangeName = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

    // The item list
    QGroupBox* fItems = nullptr;
    QCheckBox* chkShowInactives = nullptr;
    QPushButton* btnRefresh = nullptr;
    QLineEdit* txtSearch = nullptr;
    grid::Grid* vsfgItems = nullptr;

    QTabWidget* SSTab1 = nullptr;

    // "Details"
    QLineEdit* txtItem = nullptr;
    ui::ComboBox* cmbCategory = nullptr;
    ui::ComboBox* cmbVendor = nullptr;
    QLineEdit* txtVendorPart = nullptr;
    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtImage = nullptr;
    QPushButton* btnSelect = nullptr;
    QGroupBox* fraImage = nullptr;
    ItemPictureBox* ImageBox1 = nullptr;
    QLineEdit* txtWeight = nullptr;
    QLineEdit* txtYards = nullptr;
    QCheckBox* chkInActive = nullptr;
    QCheckBox* chkNonInventory = nullptr;

    // "Pricing/Inventory"
    ui::NumberBox* txtFactoryCost = nullptr;
    ui::NumberBox* txtLandedCost = nullptr;
    ui::NumberBox* txtFOBPrice = nullptr;
    ui::NumberBox* txtWarehousePrice = nullptr;
    QLabel* lblFactoryCost = nullptr;
    QLabel* lblLandedCost = nullptr;
    QLineEdit* txtReorderPoint = nullptr;
    QLineEdit* txtBinLocation = nullptr;
    QCheckBox* chkDiscontinued = nullptr;
    QCheckBox* chkHideCosts = nullptr;
    grid::Grid* vsfgLocations = nullptr;

    // "Continuity"
    grid::Grid* vsfgCont = nullptr;
    ui::ComboBox* cmbCustomer = nullptr;
    ui::DatePicker* txtStartDate = nullptr; // a date held as text
    ui::DatePicker* txtEndDate = nullptr;
    QLineEdit* txtContinuityNotes = nullptr;
    QPushButton* btnContinuityNew = nullptr;
    QPushButton* btnContinuityUpdate = nullptr;
    QPushButton* btnContinuityDelete = nullptr;

    // "Notes"
    QPlainTextEdit* txtNotes = nullptr;

    // Set by Copy: the next save copies the continuity list to the new item.
    bool CopyPending = false;

    // Whose items the window lists: any vendor's, or (opened from purchase
    // order entry's "(Add New Item)") only the fixed vendor's active items,
    // the vendor list then greyed for the life of the window.
    enum class VendorMode { AnyVendor, FixedVendor };
    VendorMode vendorMode() const { return m_vendorMode; }
    void fixVendor(const QString& vendor);

    // The item shown: its ID, 0 for an unsaved one.
    int itemId() const { return m_itemId; }
    // Shows the stored item with this ID, the window emptied first.
    void showItem(int itemId);
    // The picture's file name as loaded, and the picture chosen since (its
    // full path) or the loaded name.
    const QString& loadedImage() const { return m_loadedImage; }
    const QString& chosenImage() const { return m_chosenImage; }
    // The continuity period chosen in the list, 0 for a new one.
    int continuityId() const { return m_continuityId; }

    void Form_Load() override;
    void Form_Unload() override;

    // The record
    void FillForm();
    void ClearForm();
    void btnSelect_Click();
    void btnSave_Click();

    // The commands
    void btnNew_Click();
    void btnCopy_Click();
    void btnDelete_Click();
    void btnChangeName_Click();
    void btnExit_Click();
    void btnRefresh_Click();
    void txtItem_LostFocus();
    void txtYards_LostFocus();

    // The lists
    void UpdateItemGrid();
    void UpdateLocationGrid();
    void txtSearch_Change();
    void vsfgItems_AfterRowColChange();
    void chkHideCosts_Click();

    // Continuity
    void UpdateContGrid();
    void vsfgCont_AfterRowColChange();
    void btnContinuityNew_Click();
    void btnContinuityUpdate_Click();
    void btnContinuityDelete_Click();

protected:
    std::optional<db::LoadedRow> recordShown() const override { return m_loaded; }
    void takeNewName(const db::LoadedRow& after, const QString& name) override;
    void showStoredRecord(const db::LoadedRow& row, const QString& name) override;

private:
    // The row of the item list that shows this item; -1 when none does.
    int listRowOf(int itemId) const;
    // The list read again, the item shown its current row (nothing is
    // shown or asked for the row).
    void refreshListAtItemShown();
    void buildDetailsTab(QWidget* tab);
    void buildPricingTab(QWidget* tab);
    void buildContinuityTab(QWidget* tab);
    void connectHandlers();
    ItemFields fieldsShown() const;
    PictureChange pictureToSave(bool& refused);
    void emptyContinuityFields();
    void showRefusedBox(const QString& column);
    void handBack(const QString& name);

    // Where the picture dialog starts: the file it returned last.
    QString m_lastPictureFile;
    VendorMode m_vendorMode = VendorMode::AnyVendor;
    int m_itemId = 0;
    // The stored item shown, as FillForm loaded it (none for a new or copied
    // one): its save, delete and rename are made over this version.
    std::optional<db::LoadedRow> m_loaded;
    QString m_loadedImage;
    QString m_chosenImage;
    int m_continuityId = 0;
    QList<ContinuityPeriod> m_periods; // as the grid shows them: what Update and Delete write over
    std::optional<ContinuityPeriod> shownPeriod() const;
};

// What "(Add New Item)" of order entry and of purchase order entry open
// (their subsystems reach them through hand-offs provided at wiring): each
// sets its AppState flag (ItemEntryFromOrderEntry, ItemEntryFromPurchaseOrder)
// and opens the editor (an editor already open stays as it is); its next save
// hands the item back (newItemToOrderEntry, newItemToPurchaseOrder) and
// closes it. Purchase order entry passes its vendor: the editor's vendor list
// then shows it and stays disabled, greyed, for the life of the window.
frmItemEntry* openItemEntryFromOrderEntry();
frmItemEntry* openItemEntryFromPurchaseOrder(const QString& vendor);

} // namespace items
