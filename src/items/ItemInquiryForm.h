#pragma once

#include "items/InquiryGrids.h"

#include <optional>
#include "platform/ui/Form.h"

class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace grid {
class Grid;
}
namespace ui {
class ComboBox;
}

namespace items {

// What the item navigator and the item history navigator share: the search
// criteria, the stock grid per item and location with its summary lines,
// and the tabbed lists below it that follow the stock grid's current line.
// Each window adds its own lists (and the navigator its print buttons).
class ItemInquiryForm : public ui::Form {
    Q_OBJECT
public:
    // Criteria
    QGroupBox* Frame1 = nullptr;
    ui::ComboBox* cmbLocation = nullptr;
    ui::ComboBox* cmbPartNumber = nullptr;
    QLineEdit* txtPartNumber = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnExit = nullptr;

    // The stock grid and the lists
    QGroupBox* Frame2 = nullptr;
    grid::Grid* vsfgItems = nullptr;
    QTabWidget* SSTab1 = nullptr;

    void Form_Load() override;
    void Form_UserChanged() override;

    // Runs the search with the current criteria and rebuilds the stock grid.
    void UpdateItemGrid();
    // F5: the last search run again as it was asked (whatever the criteria
    // hold now), the clerk keeping the place in the stock grid.
    void Refresh();

    void btnFind_Click();
    void btnClear_Click();
    void btnExit_Click();
    // A move of the stock grid's current cell to a line below the header
    // fills the lists for that line's item.
    void vsfgItems_AfterRowColChange();

    // The item the lists were last filled for ("" before the first fill and after "Clear").
    QString listedItemName() const { return m_listedItem; }

protected:
    ItemInquiryForm(const QString& name, const QString& caption, StockGrid kind, QWidget* parent);

    // A list of the tab area, named and added under its tab caption.
    grid::Grid* addList(const QString& name, const QString& tabCaption);
    // Where the window puts its further criteria controls and buttons: columns
    // 2 on (Find, Clear and Exit take columns 3 to 5 of the last row).
    QGridLayout* criteriaLayout() const { return m_criteria; }

    // What the user may see of the stock grid at this search.
    virtual StockGridView stockView() const;
    // Refills the lists for an item, in the window's order.
    virtual void fillListsFor(int itemId) = 0;
    // What "Clear" runs.
    virtual void clearWindow() = 0;
    // Empties the stock grid, the lists (all without rows, no header) and the criteria.
    void clearInquiry();

    // The ID of the stock grid's line (0 for the header or no line).
    int itemIdAt(int row) const;

private:
    StockGrid m_kind;
    QGridLayout* m_criteria = nullptr;
    QList<grid::Grid*> m_lists;
    QString m_listedItem;
    std::optional<StockSearch> m_lastSearch;

    void showStock(const StockSearch& search);
};

} // namespace items
