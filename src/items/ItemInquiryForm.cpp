/*
 * Runs the shared part of the two item inquiry windows: criteria, stock grid and the tabbed lists
 * below. A search is read from the criteria, remembered, and filled into the stock grid; a change
 * of the grid's current line then has the derived window refill its lists through fillListsFor.
 * Refresh repeats the remembered search, not the criteria as they stand. Derived windows must add
 * their lists with addList, since loading and clearing reach only the lists recorded there.
 */
#include "items/ItemInquiryForm.h"

#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Keys.h"
#include "platform/ui/WaitCursor.h"
#include "records/Lists.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace items {

namespace {
// Opening width of both inquiry windows; the height follows the main window.
constexpr int InquiryWidthTwips = 9000;
} // namespace

// Builds the controls and connects their signals but reads no data; the pick lists stay unfilled
// until Form_Load. The kind is kept because each later fill of the stock grid needs it.
ItemInquiryForm::ItemInquiryForm(const QString& name, const QString& caption, StockGrid kind, QWidget* parent)
    : ui::Form(parent), m_kind(kind)
{
    setObjectName(name);
    setWindowTitle(caption);

    // The criteria at the top keep their size; the stock grid and the tab
    // area share the rest of the height equally.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 6);

    Frame1 = new QGroupBox(u"Search Criteria"_s, this);
    Frame1->setObjectName(u"Frame1"_s);
    cmbLocation = ui::pickList(Frame1, u"cmbLocation"_s);
    cmbPartNumber = ui::pickList(Frame1, u"cmbPartNumber"_s);
    txtPartNumber = ui::textBox(Frame1, u"txtPartNumber"_s);
    btnFind = ui::button(Frame1, u"btnFind"_s, u"Find"_s);
    btnClear = ui::button(Frame1, u"btnClear"_s, u"Clear"_s);
    btnExit = ui::button(Frame1, u"btnExit"_s, u"Exit"_s);
    // Find is the default button and Exit the cancel button, so a search can be run and the window
    // left from the keyboard.
    btnFind->setDefault(true);
    m_criteria = new QGridLayout(Frame1);
    m_criteria->addWidget(ui::label(Frame1, u"Label1"_s, u"Item Location"_s), 0, 0);
    m_criteria->addWidget(cmbLocation, 0, 1);
    m_criteria->addWidget(ui::label(Frame1, u"Label2"_s, u"Select Part Number"_s), 1, 0);
    m_criteria->addWidget(cmbPartNumber, 1, 1);
    m_criteria->addWidget(ui::label(Frame1, u"Label3"_s, u"Search Part Number"_s), 2, 0);
    m_criteria->addWidget(txtPartNumber, 2, 1);
    // Column 2 stays free here, as do columns 3 to 5 in the upper two rows, for the controls a
    // derived window adds through criteriaLayout. Column 1 takes the spare width.
    m_criteria->addWidget(btnFind, 2, 3);
    m_criteria->addWidget(btnClear, 2, 4);
    m_criteria->addWidget(btnExit, 2, 5);
    m_criteria->setColumnStretch(1, 1);
    m_criteria->setHorizontalSpacing(4);
    // The casts give the braced list one element type; the controls are of different classes.
    for (QWidget* field : {static_cast<QWidget*>(cmbLocation), static_cast<QWidget*>(cmbPartNumber),
                           static_cast<QWidget*>(txtPartNumber)})
        field->setMinimumWidth(72);
    page->addWidget(Frame1, 0);

    Frame2 = new QGroupBox(u"Items"_s, this);
    Frame2->setObjectName(u"Frame2"_s);
    vsfgItems = new grid::Grid(Frame2);
    vsfgItems->setObjectName(u"vsfgItems"_s);
    vsfgItems->setSelection(grid::Selection::Cells);
    // The history's stock grid keeps its column widths.
    vsfgItems->setUserResizeCols(kind == StockGrid::Navigator);
    (new QVBoxLayout(Frame2))->addWidget(vsfgItems);
    page->addWidget(Frame2, 1);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(u"SSTab1"_s);
    page->addWidget(SSTab1, 1);

    ui::on(btnFind, &QPushButton::clicked, this, &ItemInquiryForm::btnFind_Click);
    ui::on(btnClear, &QPushButton::clicked, this, &ItemInquiryForm::btnClear_Click);
    ui::on(btnExit, &QPushButton::clicked, this, &ItemInquiryForm::btnExit_Click);
    ui::on(vsfgItems, &grid::Grid::afterRowColChange, this, &ItemInquiryForm::vsfgItems_AfterRowColChange);
    setCancelButton(btnExit);
    ui::shortcut(btnFind, QKeySequence::Find);
    ui::shortcut(btnExit, QKeySequence::Close);
    ui::enterPresses(txtPartNumber, btnFind);
    ui::shortcut(this, QKeySequence::Refresh, [this] { Refresh(); });
}

grid::Grid* ItemInquiryForm::addList(const QString& name, const QString& tabCaption)
{
    // The page has no parent yet; addTab hands it to the tab widget, which then owns the page and
    // the grid in it.
    auto* page = new QWidget;
    auto* list = new grid::Grid(page);
    list->setObjectName(name);
    list->setUserResizeCols(false);
    (new QVBoxLayout(page))->addWidget(list);
    SSTab1->addTab(page, tabCaption);
    // Recorded so that Form_Load and clearInquiry can empty the list without knowing which window
    // added it.
    m_lists << list;
    return list;
}

void ItemInquiryForm::Form_Load()
{
    placeNavigator(InquiryWidthTwips);
    ui::WaitCursor wait;
    ui::guarded([&] {
        db::Connection& c = AppState.db();
        ui::fill(cmbLocation, records::activeLocationNames(c));
        ui::fill(cmbPartNumber, records::inventoryItemNames(c));
    });
    // The grids are emptied after the pick lists are filled, so the window opens without a search
    // result.
    vsfgItems->clear();
    for (grid::Grid* list : m_lists)
        list->clear();
}

// A search shown is run again, so that its costs show as the new user may
// see them.
void ItemInquiryForm::Form_UserChanged()
{
    // Row 0 is the header, so more than one row means a result is on show. With no result there is
    // nothing whose costs could need hiding.
    if (vsfgItems->rows() > 1)
        UpdateItemGrid();
}

StockGridView ItemInquiryForm::stockView() const
{
    StockGridView view;
    // The permission is asked anew at each fill and not stored, so a change of user takes effect
    // with the next one.
    view.hideCosts = !shell::HasPermission(QString::fromUtf8(perm::ItemEntry));
    return view;
}

void ItemInquiryForm::UpdateItemGrid()
{
    StockSearch search;
    search.location = ui::chosenText(cmbLocation);
    search.partNumber = ui::chosenText(cmbPartNumber);
    search.partText = txtPartNumber->text();
    // Remembered before the grid is filled, so Refresh can repeat the search even if this fill
    // does not succeed.
    m_lastSearch = search;
    showStock(search);
    grid::firstRowCurrent(*vsfgItems);
}

void ItemInquiryForm::Refresh()
{
    if (!m_lastSearch)
        return;
    // This has to be a named object created before the refill: it must hold the place from the old
    // rows and live until the end of the function, after showStock has put in the new ones.
    const grid::KeptPlace kept(*vsfgItems);
    showStock(*m_lastSearch);
}

void ItemInquiryForm::showStock(const StockSearch& search)
{
    ui::WaitCursor wait;
    ui::guarded([&] { fillStockGrid(vsfgItems, AppState.db(), search, m_kind, stockView()); });
}

void ItemInquiryForm::btnFind_Click()
{
    UpdateItemGrid();
}

void ItemInquiryForm::btnClear_Click()
{
    clearWindow();
}

void ItemInquiryForm::btnExit_Click()
{
    unload();
}

// Forgetting the last search makes Refresh do nothing until the next Find. Index -1 leaves a pick
// list with no choice. The listed item is emptied after the grid, so a row change raised by the
// clearing cannot leave an old name behind.
void ItemInquiryForm::clearInquiry()
{
    vsfgItems->clear();
    for (grid::Grid* list : m_lists)
        list->clear();
    cmbLocation->chooseIndex(-1);
    cmbPartNumber->chooseIndex(-1);
    txtPartNumber->clear();
    m_listedItem.clear();
    m_lastSearch.reset();
}

int ItemInquiryForm::itemIdAt(int row) const
{
    // With a header and four lines, rows() is 5 and rows 1 to 4 are accepted. A line whose ID cell
    // holds no integer also gives 0.
    if (row < 1 || row >= vsfgItems->rows())
        return 0;
    return int(vsfgItems->value(row, stockcol::ID).integer().value_or(0));
}

void ItemInquiryForm::vsfgItems_AfterRowColChange()
{
    const int row = vsfgItems->row();
    // On the header or with no current line, the lists and the listed name stay as they were.
    if (row < 1)
        return;
    // Set before the lists are filled, so fillListsFor can already use listedItemName. A line
    // without an ID still reaches fillListsFor, with 0, and an implementation must cope with that.
    m_listedItem = vsfgItems->text(row, stockcol::Item);
    ui::guarded([&] { fillListsFor(itemIdAt(row)); });
}

} // namespace items
