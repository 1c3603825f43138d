/*
 * Runs the window in which an item is picked from a list, edited on tabs and saved, copied,
 * renamed or deleted. Moving to a list row asks about unsaved work, then clears and refills the
 * form; a save reads the boxes, checks them, settles the picture, writes and ends in handBack.
 * m_itemId, m_loaded and CopyPending together tell a stored item from a new one or a copy, so they
 * change together. After code fills or clears the boxes, heldWork has to be told, or the user is
 * asked about work never typed. Continuity periods are saved separately, except those of a copy.
 */
#include "items/frmItemEntry.h"

#include "items/ContinuityPeriods.h"
#include "items/HandOffs.h"
#include "items/ItemPicture.h"
#include "items/ItemPictureBox.h"
#include "items/frmItemNameChange.h"
#include "platform/format/Conversions.h"
#include "platform/format/Dates.h"
#include "platform/format/NumberFormat.h"
#include "platform/format/RequiredFields.h"
#include "platform/grid/Grid.h"
#include "platform/grid/RecordColumns.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Workspace.h"
#include "records/Lists.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace items {

namespace {

const QColor InactiveRowText(240, 0, 0);
const QColor TotalRowBack(230, 250, 230);

// The name heldWork gets for a form without a stored item; a stored one is passed as "item " and
// its name.
QString newItem() { return u"the new item"_s; }

grid::Grid* newGrid(QWidget* parent, const QString& name)
{
    auto* g = new grid::Grid(parent);
    g->setObjectName(name);
    g->setSelection(grid::Selection::Row);
    return g;
}

// A read-only list rebuilt whole: no rows, the columns, the header row.
void startGrid(grid::Grid* g, const QStringList& headers)
{
    // Redraw stays off until finishGrid turns it on again, so the two calls belong together. The
    // header becomes row 0, and data rows start at 1.
    g->setRedraw(false);
    g->setRows(0);
    g->setCols(int(headers.size()));
    g->setFixedRows(1);
    g->addRow(headers);
}

// The columns are sized while redraw is still off, so the list appears once, in its final widths.
void finishGrid(grid::Grid* g)
{
    g->autoSizeCols();
    g->setRedraw(true);
}

// A continuity period's row: who entered and who last edited it, with when, are shown only.
const grid::RecordColumns<ContinuityPeriod>& continuityColumns()
{
    auto stamp = [](const QString& by, const QDateTime& when) { return by + u" - "_s + format::shortDateTime(when); };
    // Built once, on first use. The columns bound with field also serve the way back from grid to
    // ContinuityPeriod, on which vsfgCont_AfterRowColChange and the save of a copy rely: a member
    // added to the type but not bound here would be lost on that way. The two stamps join a name
    // and a time and are not read back.
    static const grid::RecordColumns<ContinuityPeriod> columns =
        grid::RecordColumns<ContinuityPeriod>()
            .field(continuitycol::ID, &ContinuityPeriod::ID)
            .field(continuitycol::Customer, &ContinuityPeriod::Customer)
            .field(continuitycol::StartDate, &ContinuityPeriod::StartDate)
            .field(continuitycol::EndDate, &ContinuityPeriod::EndDate)
            .field(continuitycol::Notes, &ContinuityPeriod::Notes)
            .shown(continuitycol::Entered,
                   [stamp](const ContinuityPeriod& p) { return grid::Cell(stamp(p.EnteredBy, p.EnteredDate)); })
            .shown(continuitycol::Edited,
                   [stamp](const ContinuityPeriod& p) { return grid::Cell(stamp(p.EditedBy, p.EditedDate)); });
    return columns;
}

// A line of the item list.
const grid::RecordColumns<ItemListLine>& itemListColumns()
{
    // These columns go by itemlistcol, while the header texts in UpdateItemGrid go by position: a
    // column added or moved has to change in both places.
    static const grid::RecordColumns<ItemListLine> columns =
        grid::RecordColumns<ItemListLine>()
            .field(itemlistcol::ID, &ItemListLine::ID)
            .field(itemlistcol::Item, &ItemListLine::Name)
            .field(itemlistcol::Description, &ItemListLine::Description)
            .shown(itemlistcol::Status,
                   [](const ItemListLine& l) { return grid::Cell(l.Inactive ? u"Inactive"_s : u"Active"_s); })
            .field(itemlistcol::Category, &ItemListLine::Category)
            .field(itemlistcol::Vendor, &ItemListLine::Vendor)
            .field(itemlistcol::VendorPartNumber, &ItemListLine::VendorPartNumber)
            .field(itemlistcol::FactoryCost, &ItemListLine::FactoryCost)
            .field(itemlistcol::LandedCost, &ItemListLine::LandedCost)
            .field(itemlistcol::FOBPrice, &ItemListLine::FOBPrice)
            .field(itemlistcol::WarehousePrice, &ItemListLine::WarehousePrice)
            .field(itemlistcol::Weight, &ItemListLine::Weight)
            .field(itemlistcol::YardsPerRoll, &ItemListLine::YardsPerRoll)
            .field(itemlistcol::ReorderPoint, &ItemListLine::ReorderPoint);
    return columns;
}

} // namespace

// Creates the widgets and layouts, then tells heldWork what to watch and connects the signals. The
// pick lists and grids stay empty until Form_Load.
frmItemEntry::frmItemEntry(QWidget* parent) : shell::RenamingEditor(parent)
{
    setObjectName(u"frmItemEntry"_s);
    setWindowTitle(u"Item Entry/Edit"_s);

    // The item list above, the record's tabs below it, the buttons at the bottom:
    // the list takes every change of the window's height.
    auto* page = new QVBoxLayout(this);

    fItems = new QGroupBox(u"Items"_s, this);
    fItems->setObjectName(u"fItems"_s);
    chkShowInactives = ui::checkBox(fItems, u"chkShowInactives"_s, u"Show Inactives"_s);
    btnRefresh = ui::button(fItems, u"btnRefresh"_s, u"Refresh"_s);
    txtSearch = ui::textBox(fItems, u"txtSearch"_s);
    vsfgItems = newGrid(fItems, u"vsfgItems"_s);
    auto* listTop = new QHBoxLayout;
    listTop->addWidget(chkShowInactives);
    listTop->addWidget(btnRefresh);
    listTop->addStretch();
    listTop->addWidget(ui::label(fItems, u"lblSearch"_s, u"Quick Search"_s));
    listTop->addWidget(txtSearch);
    auto* listLayout = new QVBoxLayout(fItems);
    listLayout->addLayout(listTop);
    // Its lines stay in sight however small the screen: a window too small
    // for them scrolls its page.
    vsfgItems->setMinimumRowsShown(4);
    listLayout->addWidget(vsfgItems, 1);
    page->addWidget(fItems, 1);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(u"SSTab1"_s);
    auto* details = new QWidget;
    auto* pricing = new QWidget;
    auto* continuity = new QWidget;
    auto* notes = new QWidget;
    SSTab1->addTab(details, u"Details"_s);
    SSTab1->addTab(pricing, u"Pricing/Inventory"_s);
    SSTab1->addTab(continuity, u"Continuity"_s);
    SSTab1->addTab(notes, u"Notes"_s);
    // The tabs are built before heldWork and connectHandlers are called below, because both need
    // the boxes created here.
    buildDetailsTab(details);
    buildPricingTab(pricing);
    buildContinuityTab(continuity);
    txtNotes = ui::memoBox(notes, u"txtNotes"_s);
    (new QVBoxLayout(notes))->addWidget(txtNotes);
    page->addWidget(SSTab1, 0);

    btnNew = ui::button(this, u"btnNew"_s, u"New"_s);
    btnSave = ui::button(this, u"btnSave"_s, u"Save"_s);
    btnDelete = ui::button(this, u"btnDelete"_s, u"Delete"_s);
    btnCopy = ui::button(this, u"btnCopy"_s, u"Copy"_s);
    btnExit = ui::button(this, u"btnExit"_s, u"Exit"_s);
    btnChangeName = ui::button(this, u"btnChangeName"_s, u"Rename Item"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnChangeName);
    buttons->addStretch();
    for (QPushButton* b : {btnDelete, btnCopy, btnNew, btnSave, btnExit})
        buttons->addWidget(b);
    page->addLayout(buttons);

    // The boxes that make up the item's own record; a new one belongs here too. The continuity
    // fields are left out because their own Update button saves them, and txtSearch and
    // chkHideCosts because they alter only the view. txtImage shows a bare file name, so the path
    // in m_chosenImage is watched as well: a picture of the same name from another folder is then
    // still a change.
    heldWork()
        .key({txtItem})
        .hold({cmbCategory, cmbVendor, txtVendorPart, txtDescription, txtImage, txtWeight, txtYards,
               chkInActive, chkNonInventory, txtFactoryCost, txtLandedCost, txtFOBPrice, txtWarehousePrice,
               txtReorderPoint, txtBinLocation, chkDiscontinued, txtNotes})
        .hold([this] { return m_chosenImage; })
        .saveWith(btnSave);
    connectHandlers();
}

void frmItemEntry::buildDetailsTab(QWidget* tab)
{
    txtItem = ui::textBox(tab, u"txtItem"_s);
    cmbCategory = ui::pickList(tab, u"cmbCategory"_s);
    cmbVendor = ui::pickList(tab, u"cmbVendor"_s);
    txtVendorPart = ui::textBox(tab, u"txtVendorPart"_s);
    txtDescription = ui::textBox(tab, u"txtDescription"_s);
    txtImage = ui::textBox(tab, u"txtImage"_s);
    btnSelect = ui::button(tab, u"btnSelect"_s, u"Select Image"_s);
    txtWeight = ui::numberBox(tab, u"txtWeight"_s, format::fields::Weight);
    txtYards = ui::numberBox(tab, u"txtYards"_s, format::fields::YardsPerRollOfItem);
    chkInActive = ui::checkBox(tab, u"chkInActive"_s, u"Inactive"_s);
    chkNonInventory = ui::checkBox(tab, u"chkNonInventory"_s, u"Non-Inventory"_s);

    fraImage = new QGroupBox(u"Image"_s, tab);
    fraImage->setObjectName(u"fraImage"_s);
    ImageBox1 = new ItemPictureBox(fraImage);
    ImageBox1->setObjectName(u"ImageBox1"_s);
    (new QVBoxLayout(fraImage))->addWidget(ImageBox1);

    auto* g = new QGridLayout;
    int row = 0;
    // Puts the label in column 0 and the field across columns 1 to 3. The row counter moves on in
    // the second call, so the label has to be placed first.
    auto add = [&](const QString& labelName, const QString& caption, QWidget* field) {
        g->addWidget(ui::label(tab, labelName, caption), row, 0);
        g->addWidget(field, row++, 1, 1, 3);
    };
    add(u"lblItem"_s, u"Item Name"_s, txtItem);
    add(u"lblCategory"_s, u"Category"_s, cmbCategory);
    add(u"lblVendor"_s, u"Vendor"_s, cmbVendor);
    add(u"lblVendorPart"_s, u"Vendor No."_s, txtVendorPart);
    add(u"lblDescription"_s, u"Description"_s, txtDescription);
    // Lines with several widgets are placed by hand; the row counter is raised with the last
    // widget of the line.
    g->addWidget(ui::label(tab, u"lblImage"_s, u"Image"_s), row, 0);
    g->addWidget(txtImage, row, 1, 1, 2);
    g->addWidget(btnSelect, row++, 3);
    g->addWidget(ui::label(tab, u"lblWeight"_s, u"Weight/Yard"_s), row, 0);
    g->addWidget(txtWeight, row, 1);
    g->addWidget(ui::label(tab, u"lblYards"_s, u"Yards/Roll"_s), row, 2);
    g->addWidget(txtYards, row++, 3);
    g->addWidget(chkInActive, row, 1);
    g->addWidget(chkNonInventory, row++, 2, 1, 2);
    // The empty row below the last line takes the spare height, which keeps the lines together at
    // the top.
    g->setRowStretch(row, 1);

    auto* layout = new QHBoxLayout(tab);
    layout->addLayout(g, 3);
    layout->addWidget(fraImage, 2);
}

void frmItemEntry::buildPricingTab(QWidget* tab)
{
    auto* costs = new QGroupBox(u"Cost/Price"_s, tab);
    costs->setObjectName(u"fraCostPrice"_s);
    txtFactoryCost = ui::NumberBox::money(costs);
    txtFactoryCost->setObjectName(u"txtFactoryCost"_s);
    txtFactoryCost->setField(format::fields::FactoryCost);
    txtLandedCost = ui::NumberBox::money(costs);
    txtLandedCost->setObjectName(u"txtLandedCost"_s);
    txtLandedCost->setField(format::fields::LandedCost);
    txtFOBPrice = ui::NumberBox::money(costs);
    txtFOBPrice->setObjectName(u"txtFOBPrice"_s);
    txtFOBPrice->setField(format::fields::FOBPrice);
    txtWarehousePrice = ui::NumberBox::money(costs);
    txtWarehousePrice->setObjectName(u"txtWarehousePrice"_s);
    txtWarehousePrice->setField(format::fields::WarehousePrice);
    txtReorderPoint = ui::numberBox(costs, u"txtReorderPoint"_s, format::fields::ReorderPoint);
    txtBinLocation = ui::textBox(costs, u"txtBinLocation"_s);
    chkDiscontinued = ui::checkBox(costs, u"chkDiscontinued"_s, u"Item Discontinued"_s);
    chkHideCosts = ui::checkBox(costs, u"chkHideCosts"_s, u"Hide Item Costs"_s);
    lblFactoryCost = ui::label(costs, u"lblFactoryCost"_s, u"Factory Cost"_s);
    lblLandedCost = ui::label(costs, u"lblLandedCost"_s, u"Landed Cost"_s);

    auto* g = new QGridLayout(costs);
    g->addWidget(lblFactoryCost, 0, 0);
    g->addWidget(txtFactoryCost, 0, 1);
    g->addWidget(lblLandedCost, 1, 0);
    g->addWidget(txtLandedCost, 1, 1);
    g->addWidget(ui::label(costs, u"lblFOBPrice"_s, u"FOB Price"_s), 2, 0);
    g->addWidget(txtFOBPrice, 2, 1);
    g->addWidget(ui::label(costs, u"lblWarehousePrice"_s, u"Whse Price"_s), 3, 0);
    g->addWidget(txtWarehousePrice, 3, 1);
    g->addWidget(ui::label(costs, u"lblReorderPoint"_s, u"Re-Order Point"_s), 4, 0);
    g->addWidget(txtReorderPoint, 4, 1);
    g->addWidget(ui::label(costs, u"lblBinLocation"_s, u"Bin Location"_s), 5, 0);
    g->addWidget(txtBinLocation, 5, 1);
    g->addWidget(chkDiscontinued, 6, 0, 1, 2);
    g->addWidget(chkHideCosts, 7, 0, 1, 2);
    g->setRowStretch(8, 1);
    // Hiding a cost box must not let the others move into its place.
    for (QWidget* box : {static_cast<QWidget*>(txtFactoryCost), static_cast<QWidget*>(txtLandedCost)}) {
        QSizePolicy keep = box->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        box->setSizePolicy(keep);
    }

    auto* inventory = new QGroupBox(u"Inventory"_s, tab);
    inventory->setObjectName(u"fraInventory"_s);
    vsfgLocations = newGrid(inventory, u"vsfgLocations"_s);
    (new QVBoxLayout(inventory))->addWidget(vsfgLocations);

    auto* layout = new QHBoxLayout(tab);
    layout->addWidget(costs, 2);
    layout->addWidget(inventory, 3);
}

// The fields under the grid show the selected period, or a new one while m_continuityId is 0. They
// are not part of the item's held work.
void frmItemEntry::buildContinuityTab(QWidget* tab)
{
    vsfgCont = newGrid(tab, u"vsfgCont"_s);
    cmbCustomer = ui::pickList(tab, u"cmbCustomer"_s);
    txtStartDate = ui::dateTextBox(tab, u"txtStartDate"_s, u"Start Date"_s);
    txtEndDate = ui::dateTextBox(tab, u"txtEndDate"_s, u"End Date"_s);
    txtContinuityNotes = ui::textBox(tab, u"txtContinuityNotes"_s);
    btnContinuityNew = ui::button(tab, u"btnContinuityNew"_s, u"New"_s);
    btnContinuityUpdate = ui::button(tab, u"btnContinuityUpdate"_s, u"Update"_s);
    btnContinuityDelete = ui::button(tab, u"btnContinuityDelete"_s, u"Delete"_s);

    auto* fields = new QGridLayout;
    fields->addWidget(ui::label(tab, u"lblCustomer"_s, u"Customer"_s), 0, 0);
    fields->addWidget(cmbCustomer, 0, 1, 1, 3);
    fields->addWidget(ui::label(tab, u"lblStartDate"_s, u"Start Date"_s), 1, 0);
    fields->addWidget(txtStartDate, 1, 1);
    fields->addWidget(ui::label(tab, u"lblEndDate"_s, u"End Date"_s), 1, 2);
    fields->addWidget(txtEndDate, 1, 3);
    fields->addWidget(ui::label(tab, u"lblContinuityNotes"_s, u"Notes"_s), 2, 0);
    fields->addWidget(txtContinuityNotes, 2, 1, 1, 3);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnContinuityNew);
    buttons->addWidget(btnContinuityUpdate);
    buttons->addWidget(btnContinuityDelete);
    buttons->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(fields, 1);
    bottom->addLayout(buttons);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(vsfgCont, 1);
    layout->addLayout(bottom);
}

// Runs last in the constructor, as it needs the widgets to exist. From here on, changes made by
// code reach the handlers as well, which is why some methods block the signals of vsfgItems.
// chkShowInactives has no handler: it is read the next time the list is built, for example by
// Refresh.
void frmItemEntry::connectHandlers()
{
    ui::on(btnNew, &QPushButton::clicked, this, &frmItemEntry::btnNew_Click);
    ui::on(btnSave, &QPushButton::clicked, this, &frmItemEntry::btnSave_Click);
    ui::on(btnDelete, &QPushButton::clicked, this, &frmItemEntry::btnDelete_Click);
    ui::on(btnCopy, &QPushButton::clicked, this, &frmItemEntry::btnCopy_Click);
    ui::on(btnExit, &QPushButton::clicked, this, &frmItemEntry::btnExit_Click);
    setCancelButton(btnExit);
    ui::shortcut(btnSave, QKeySequence::Save);
    ui::shortcut(btnRefresh, QKeySequence::Refresh);
    ui::shortcut(btnExit, QKeySequence::Close);
    // The clerk comes to find an item: the window opens in its quick search,
    // the first box that takes typing (not the tick box beside the list).
    setOpeningField(txtSearch);
    ui::on(btnChangeName, &QPushButton::clicked, this, &frmItemEntry::btnChangeName_Click);
    ui::on(btnRefresh, &QPushButton::clicked, this, &frmItemEntry::btnRefresh_Click);
    ui::on(btnSelect, &QPushButton::clicked, this, &frmItemEntry::btnSelect_Click);
    ui::on(txtSearch, &QLineEdit::textChanged, this, &frmItemEntry::txtSearch_Change);
    ui::on(chkHideCosts, &QCheckBox::toggled, this, &frmItemEntry::chkHideCosts_Click);
    ui::on(vsfgItems, &grid::Grid::afterRowColChange, this, &frmItemEntry::vsfgItems_AfterRowColChange);
    ui::on(vsfgCont, &grid::Grid::afterRowColChange, this, &frmItemEntry::vsfgCont_AfterRowColChange);
    ui::on(btnContinuityNew, &QPushButton::clicked, this, &frmItemEntry::btnContinuityNew_Click);
    ui::on(btnContinuityUpdate, &QPushButton::clicked, this, &frmItemEntry::btnContinuityUpdate_Click);
    ui::on(btnContinuityDelete, &QPushButton::clicked, this, &frmItemEntry::btnContinuityDelete_Click);
    ui::FocusChecks::onLeave(txtItem, [this] { txtItem_LostFocus(); });
    ui::FocusChecks::onLeave(txtYards, [this] { txtYards_LostFocus(); });
    ui::FocusChecks::selectAllOnFocus({txtItem, txtVendorPart, txtDescription, txtFactoryCost, txtLandedCost,
                                       txtFOBPrice, txtWarehousePrice, txtWeight, txtReorderPoint, txtBinLocation,
                                       txtYards});
}

// ---------------------------------------------------------------------------
// Opening and closing

void frmItemEntry::Form_Load()
{
    CopyPending = false;
    placeTopLeft();
    // At 1440 twips to the inch, these are about 6.5 and 6.3 inches.
    setSizeTwips(9330, 9045);
    ui::WaitCursor wait;
    db::Connection& c = AppState.db();
    // The pick lists are filled before the grids, since showing an item chooses its category and
    // vendor from them, and a set vendor filters the item list by the text of cmbVendor.
    ui::fill(cmbCategory, records::categoryNames(c));
    ui::fill(cmbVendor, records::vendorNames(c));
    ui::fill(cmbCustomer, records::activeCustomerNames(c));
    UpdateItemGrid();
    UpdateLocationGrid();
    UpdateContGrid();
    // If filling the list has already led to an item being shown, FillForm has told heldWork about
    // it, and blank must not put the new item in its place.
    if (!m_loaded)
        heldWork().blank(newItem());
}

void frmItemEntry::Form_Unload()
{
    // Both flags belong to the application and outlast the window. Left set, they would make the
    // next editor opened from the menu hand its saved item to an order window and close, instead
    // of clearing its form.
    AppState.ItemEntryFromOrderEntry = false;
    AppState.ItemEntryFromPurchaseOrder = false;
}

// ---------------------------------------------------------------------------
// The record

void frmItemEntry::fixVendor(const QString& vendor)
{
    // From here on UpdateItemGrid filters its list by the text of cmbVendor.
    m_vendorMode = VendorMode::FixedVendor;
    // choose fails for a vendor the pick list lacks; ensureItem then supplies the index of an
    // entry for it.
    if (!cmbVendor->choose(vendor))
        cmbVendor->chooseIndex(cmbVendor->ensureItem(vendor));
    cmbVendor->setEnabled(false);
    // The field's background takes the button colour, so the box looks locked as well as being
    // disabled.
    QPalette greyed = cmbVendor->palette();
    greyed.setColor(QPalette::Base, greyed.color(QPalette::Button));
    cmbVendor->setPalette(greyed);
    // The vendor comes with the window: it is not work to keep.
    if (!m_loaded)
        heldWork().blank(newItem());
}

// ClearForm has to come first: FillForm skips most empty values, so a box that is empty in the new
// item would keep the previous item's text. It also sets m_itemId to 0, which is why the ID is
// assigned between the two calls.
void frmItemEntry::showItem(int itemId)
{
    ClearForm();
    m_itemId = itemId;
    FillForm();
}

// Numbers stay text just as typed, so that checkItem can judge them and a refusal can lead the
// user back to the box concerned.
ItemFields frmItemEntry::fieldsShown() const
{
    ItemFields f;
    f.Name = txtItem->text();
    f.Category = cmbCategory->currentText();
    f.Vendor = cmbVendor->currentText();
    f.VendorPartNumber = txtVendorPart->text();
    f.Description = txtDescription->text();
    f.FactoryCost = txtFactoryCost->text();
    f.LandedCost = txtLandedCost->text();
    f.FOBPrice = txtFOBPrice->text();
    f.WarehousePrice = txtWarehousePrice->text();
    f.Weight = txtWeight->text();
    f.YardsPerRoll = txtYards->text();
    f.ReorderPoint = txtReorderPoint->text();
    f.Inactive = chkInActive->isChecked();
    f.NonInventory = chkNonInventory->isChecked();
    f.Discontinued = chkDiscontinued->isChecked();
    f.BinLocation = txtBinLocation->text();
    f.Notes = txtNotes->toPlainText();
    return f;
}

// Expects a form that ClearForm has just emptied. An ID that finds no item leaves the boxes empty
// and m_loaded unset, and with m_loaded unset Delete and Rename do nothing.
void frmItemEntry::FillForm()
{
    ui::guarded([&] {
        const auto item = loadItem(AppState.db(), m_itemId);
        if (!item)
            return;
        // The key and version that were read. Save, delete and rename pass them on, so they must
        // stand for exactly what the form was filled from.
        m_loaded = item->loadedRow();
        const ItemFields& f = item->fields;
        auto setIfAny = [](QLineEdit* box, const QString& text) {
            if (!text.isEmpty())
                box->setText(text);
        };
        setIfAny(txtItem, f.Name);
        if (!f.Category.isEmpty())
            ui::showInList(cmbCategory, f.Category);
        if (!f.Vendor.isEmpty())
            ui::showInList(cmbVendor, f.Vendor);
        setIfAny(txtVendorPart, f.VendorPartNumber);

        // Only an item with a thumbnail counts as having a picture.
        if (item->ImageBlob) {
            txtImage->setText(item->Image);
            // Both names start out equal, which tells pictureToSave that no new picture was
            // chosen; btnSelect_Click makes them differ by storing a full path in the second.
            m_loadedImage = item->Image;
            m_chosenImage = item->Image;
            // The picture file itself may be missing: without a folder, a name or a readable file
            // the box stays empty, while the name remains in txtImage.
            const QString folder = pictureFolder(AppState.ImageDirectory);
            const QFileInfo file(folder + u"/"_s + item->Image);
            if (!folder.isEmpty() && !item->Image.isEmpty() && file.isFile() && ImageBox1->loadFile(file.filePath()))
                ImageBox1->resizeToWidth(ShownPictureWidth);
        }

        setIfAny(txtDescription, f.Description);
        setIfAny(txtFactoryCost, f.FactoryCost);
        setIfAny(txtLandedCost, f.LandedCost);
        setIfAny(txtFOBPrice, f.FOBPrice);
        setIfAny(txtWarehousePrice, f.WarehousePrice);
        setIfAny(txtWeight, f.Weight);
        setIfAny(txtYards, f.YardsPerRoll);
        setIfAny(txtReorderPoint, f.ReorderPoint);
        chkInActive->setChecked(f.Inactive);
        chkNonInventory->setChecked(f.NonInventory);
        chkDiscontinued->setChecked(f.Discontinued);
        setIfAny(txtBinLocation, f.BinLocation);
        txtNotes->setPlainText(f.Notes);

        // A stored item gets a new name through the rename window alone; the box is open for new
        // items and copies.
        txtItem->setEnabled(false);
        UpdateLocationGrid();
        UpdateContGrid();
        // Told last, once the boxes and grids are filled, so that filling them does not count as
        // typed work.
        heldWork().loaded(u"item "_s + f.Name);
    });
}

// Turns the form into an empty new item. The state is reset before the boxes because
// UpdateLocationGrid, called further down, loads the stock of whatever m_itemId names.
void frmItemEntry::ClearForm()
{
    CopyPending = false;
    m_itemId = 0;
    m_loaded.reset();
    txtItem->clear();
    cmbCategory->chooseIndex(-1);
    cmbVendor->chooseIndex(-1);
    txtVendorPart->clear();
    txtImage->clear();
    txtDescription->clear();
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (QLineEdit* box : {static_cast<QLineEdit*>(txtFactoryCost), static_cast<QLineEdit*>(txtLandedCost),
                           static_cast<QLineEdit*>(txtFOBPrice), static_cast<QLineEdit*>(txtWarehousePrice), txtWeight,
                           txtYards, txtReorderPoint})
        box->clear();
    chkInActive->setChecked(false);
    chkNonInventory->setChecked(false);
    chkDiscontinued->setChecked(false);
    vsfgLocations->clear();
    UpdateLocationGrid();
    ImageBox1->clear();
    txtBinLocation->clear();
    txtItem->setEnabled(true);
    emptyContinuityFields();
    txtNotes->clear();
    m_loadedImage.clear();
    m_chosenImage.clear();
    // Called after the boxes are emptied, since emptying them is itself a change and would
    // otherwise look like the user's work.
    heldWork().blank(newItem());
}

void frmItemEntry::btnSelect_Click()
{
    ui::FileOpenRequest request;
    request.title = u"Select Image"_s;
    request.filters = {
        {u"Bitmap Files (*.bmp)"_s, u"*.bmp"_s},
        {u"JPEG Files (*.jpg, *.jpeg)"_s, u"*.jpg;*.jpeg"_s},
        {u"PCX Files (*.pcx)"_s, u"*.pcx"_s},
        {u"PNG Files (*.png)"_s, u"*.png"_s},
        {u"GIF Files (*.gif)"_s, u"*.gif"_s},
        {u"Wireless Bitmap Files (*.wbm, *.wbmp)"_s, u"*.wbm;*.wbmp"_s},
        {u"Adobe Photoshop Files (*.psd)"_s, u"*.psd"_s},
        {u"TIFF Files (*.tif, *.tiff)"_s, u"*.tif;*.tiff"_s},
        {u"All Image Files"_s, u"*.bmp;*.jpg;*.jpeg;*.pcx;*.png;*.gif;*.wbm;*.wbmp;*.psd;*.tif;*.tiff"_s},
    };
    // Counted from 0, entry 8 is the last one, "All Image Files". A filter inserted before it
    // means raising this number.
    request.selectedFilter = 8;
    request.startFile = m_lastPictureFile;
    const QString chosen = ui::FileDialogs::openFile(request);
    // Cancelling keeps the picture and its name as they were.
    if (chosen.isEmpty())
        return;
    // Remembered before the file is read, so the next dialog starts from it even if it turns out
    // to be unreadable.
    m_lastPictureFile = chosen;
    // Read before the form is touched: a file that cannot be read leaves the picture and name
    // shown as they were.
    const QImage picture = loadPicture(chosen);
    if (picture.isNull()) {
        ui::Messages::ok(u"The file "_s + ownFileName(chosen) + u" is not a picture this program can read."_s,
                         u"Invalid Image"_s);
        return;
    }
    // The full path goes here and the bare name into the box. The path is what tells a new choice
    // from the loaded picture, even when both files have the same name.
    m_chosenImage = chosen;
    txtImage->setText(ownFileName(chosen));
    // The picture scaled to ChosenPictureWidth is what the box holds, and pictureToSave takes it
    // from there, so the save stores this one and not the chosen file as it was.
    ImageBox1->setPicture(resizedToWidth(picture, ChosenPictureWidth));
}

// Chooses between three results: an empty name box clears the stored picture, a newly chosen
// picture is stored, and otherwise the PictureChange comes back with its defaults. refused becomes
// true only when there is a picture to store and no folder to take it; the caller must then give
// up the whole save.
PictureChange frmItemEntry::pictureToSave(bool& refused)
{
    refused = false;
    PictureChange change;
    const QString name = ownFileName(txtImage->text().trimmed());
    if (name.isEmpty()) {
        change.kind = PictureChange::Clear;
        return change;
    }
    // With "a.jpg" loaded, both names are "a.jpg" and nothing is stored. Choosing an a.jpg from
    // some other folder puts its full path into m_chosenImage, so the two differ and the picture
    // is stored, although the box shows the same name.
    if (m_loadedImage == m_chosenImage || ImageBox1->isEmpty())
        return change;
    const QString folder = pictureFolder(AppState.ImageDirectory);
    // Tested here, ahead of saveItem, so that a missing folder stops the save while nothing has
    // been written yet.
    if (folder.isEmpty() || !QDir(folder).exists()) {
        ui::Messages::ok(folder.isEmpty()
                             ? u"No image directory is set in the company settings, so the picture cannot be saved."_s
                             : u"The picture folder "_s + QDir::toNativeSeparators(folder) + u" does not exist."_s,
                         u"Unable to Save"_s);
        refused = true;
        return change;
    }
    change.kind = PictureChange::Store;
    change.picture = ImageBox1->picture();
    // The name comes from the box and not from the chosen path: after choosing a.jpg and typing
    // b.jpg over it, the picture is stored as b.jpg.
    change.fileName = name;
    change.path = folder + u"/"_s + name;
    return change;
}

// The number box of that column brought to the front with the focus.
void frmItemEntry::showRefusedBox(const QString& column)
{
    // The keys are the column names checkItem reports. A column without an entry gives a null
    // pointer, and the focus then stays where it is.
    const QHash<QString, QLineEdit*> boxes{{u"FactoryCost"_s, txtFactoryCost}, {u"LandedCost"_s, txtLandedCost},
                                           {u"FOBPrice"_s, txtFOBPrice},       {u"WarehousePrice"_s, txtWarehousePrice},
                                           {u"Weight"_s, txtWeight},           {u"YardsPerRoll"_s, txtYards},
                                           {u"ReorderPoint"_s, txtReorderPoint}};
    QLineEdit* box = boxes.value(column);
    if (!box)
        return;
    // The box may sit on a tab that is not in front, where it cannot take the focus; its tab is
    // therefore brought up first.
    for (int tab = 0; tab < SSTab1->count(); ++tab)
        if (SSTab1->widget(tab)->isAncestorOf(box))
            SSTab1->setCurrentIndex(tab);
    ui::FocusChecks::focusBack(box);
}

// Permission, field checks and picture folder are settled in turn, and a refusal at one of them
// returns before anything is stored. The item is written after that, and handBack decides what
// becomes of the window.
void frmItemEntry::btnSave_Click()
{
    if (!shell::requirePermission(QString::fromLatin1(perm::ItemEntry), shell::Refusal::Save))
        return;
    // The fields and the loaded row are taken once, so the checks and the save work on the same
    // values.
    const ItemFields f = fieldsShown();
    const std::optional<db::LoadedRow> loaded = m_loaded;
    // Tells checkItem which item is being saved; 0 stands for a new one, as it does after Copy.
    const int id = loaded ? loaded->key.toInt() : 0;
    db::Connection& c = AppState.db();

    ItemCheckResult check;
    // guarded answers false when the call inside it failed. The form then stays as it is, and the
    // user can try again.
    if (!ui::guarded([&] { check = checkItem(c, id, f); }))
        return;
    switch (check.check) {
    case ItemCheck::Ok:
        break;
    case ItemCheck::Required:
        ui::Messages::ok(format::requiredText(missingItemFields(f)), format::requiredTitle());
        return;
    case ItemCheck::NotNumeric:
        ui::Messages::ok(u"This field must be numeric."_s, u"Invalid Entry"_s);
        showRefusedBox(check.column);
        return;
    case ItemCheck::Negative: {
        // A column reported as negative needs its caption here, or the message would begin without
        // a field name.
        const QHash<QString, QString> captions{
            {u"FactoryCost"_s, u"Factory Cost"_s}, {u"LandedCost"_s, u"Landed Cost"_s}, {u"YardsPerRoll"_s, u"Yards/Roll"_s}};
        ui::Messages::ok(captions.value(check.column) + u" must not be negative."_s, u"Invalid Entry"_s);
        showRefusedBox(check.column);
        return;
    }
    case ItemCheck::OutOfRange:
        ui::Messages::ok(check.refusal, u"Invalid Entry"_s);
        showRefusedBox(check.column);
        return;
    case ItemCheck::NameExists:
        // Two users typing the same new name: the second save is refused as the name box would be.
        ui::Messages::ok(u"An item with this name already exists"_s, u"Item Exists"_s);
        txtItem->clear();
        return;
    }

    bool refused = false;
    const PictureChange picture = pictureToSave(refused);
    if (refused)
        return;
    QList<ContinuityPeriod> periods;
    // After Copy the grid still shows the periods of the item copied from; they are read back from
    // its rows and saved with the new item. In other cases the list stays empty, because the
    // Continuity tab has saved its periods itself.
    if (CopyPending)
        periods = continuityColumns().readAll(*vsfgCont);

    bool saved = false;
    try {
        // A PictureWriteError has to pass through guarded to reach the catch below, which can name
        // the path. Other failures end as false.
        saved = ui::guarded([&] { saveItem(c, loaded, f, picture, periods); });
    } catch (const PictureWriteError& e) {
        ui::Messages::ok(u"The picture could not be written to "_s + QDir::toNativeSeparators(e.path) + u"."_s,
                         u"Unable to Save"_s);
        return;
    }
    if (!saved)
        return;
    CopyPending = false;
    handBack(f.Name.trimmed());
}

// Ends a successful save in one of two ways. Opened for an order or a purchase order, the editor
// passes the name to that window and closes; otherwise it empties itself for the next item and
// stays open. If both flags are set, the order entry gets the item.
void frmItemEntry::handBack(const QString& name)
{
    // The window that asked may have been closed meanwhile: then it takes
    // nothing, and the editor still closes.
    if (AppState.ItemEntryFromOrderEntry)
        newItemToOrderEntry.call(&NewItemHandBack::itemSaved, name);
    else if (AppState.ItemEntryFromPurchaseOrder)
        newItemToPurchaseOrder.call(&NewItemHandBack::itemSaved, name);
    else {
        // Emptied before the list is rebuilt, so that a row change during the rebuild finds no
        // work to ask about.
        ClearForm();
        // The list follows the save: a new item, or a changed one, shows at once.
        btnRefresh_Click();
        return;
    }
    // Said before closing, so that the item just saved does not count as unsaved work.
    heldWork().stored();
    unload();
}

// ---------------------------------------------------------------------------
// The commands

void frmItemEntry::btnNew_Click()
{
    // Kept means the user stays with the typed work. The question can also lead to a save, and
    // handBack may close the window after one; isUnloaded is therefore asked before the form is
    // touched again.
    if (askToKeepWork() == Keep::Kept || isUnloaded())
        return;
    ClearForm();
}

// Makes a new item out of the one shown: the boxes and the rows of the continuity grid stay, while
// the key, version and name go. Without m_loaded the next save adds an item instead of changing
// the old one, and CopyPending makes it take the periods along. The name has to be typed anew, as
// item names are unique.
void frmItemEntry::btnCopy_Click()
{
    m_itemId = 0;
    m_loaded.reset();
    txtItem->clear();
    txtItem->setEnabled(true);
    CopyPending = true;
    heldWork().blank(newItem());
}

void frmItemEntry::btnDelete_Click()
{
    if (!m_loaded)
        return;
    // Copied before the question is asked, so that the record the user confirms is the one
    // deleted.
    const db::LoadedRow loaded = *m_loaded;
    if (!shell::requirePermission(QString::fromLatin1(perm::ItemEntry), shell::Refusal::Delete))
        return;
    if (!ui::Messages::yesNo(u"Are you sure you want to delete the selected Item: "_s + txtItem->text(),
                             u"Delete Confirmation"_s))
        return;
    // deleteItem answers with the places that still use the item; an empty list means that it was
    // deleted.
    QStringList uses;
    if (!ui::guarded([&] { uses = deleteItem(AppState.db(), loaded); }))
        return;
    if (!uses.isEmpty()) {
        ui::Messages::ok(itemInUseText(uses), u"Cannot Delete Item"_s);
        return;
    }
    // The form is emptied after the list is rebuilt: should the rebuild move to another row and
    // show its item, the form still ends up blank.
    UpdateItemGrid();
    ClearForm();
}

void frmItemEntry::btnChangeName_Click()
{
    // Only a stored item has a name to change.
    if (!m_loaded || txtItem->text().isEmpty())
        return;
    // Whether the rename window is new or was already open makes no difference, since showRecord
    // gives it this item either way.
    auto [rename, created] = ui::Workspace::open<frmItemNameChange>();
    Q_UNUSED(created);
    rename->showRecord(*this, *m_loaded, txtItem->text());
}

// Takes over a rename that is already stored. The row after the rename replaces m_loaded, because
// a later save over the former version would be refused as outdated. Of the boxes only the name
// changes, so edits typed into the others stay as they are.
void frmItemEntry::takeNewName(const db::LoadedRow& after, const QString& name)
{
    m_loaded = after;
    ui::setQuietly(txtItem, name);
    heldWork().renamed(u"item "_s + name);
    refreshListAtItemShown();
}

// If the user keeps the typed work, the row asked for is not shown, but the list is still
// refreshed around the item on display. isUnloaded is tested again for the second step because a
// save made from the question may have closed the window.
void frmItemEntry::showStoredRecord(const db::LoadedRow& row, const QString&)
{
    if (askToKeepWork() != Keep::Kept && !isUnloaded())
        showItem(row.key.toInt());
    if (!isUnloaded())
        refreshListAtItemShown();
}

void frmItemEntry::btnExit_Click()
{
    unload();
}

// A rebuilt list loses its place, so the search text is applied once more to bring the list back
// to the item being looked for.
void frmItemEntry::btnRefresh_Click()
{
    UpdateItemGrid();
    txtSearch_Change();
}

void frmItemEntry::txtItem_LostFocus()
{
    const QString name = txtItem->text().trimmed();
    if (txtItem->text().isEmpty())
        return;
    bool exists = false;
    // m_itemId keeps the item shown from counting as its own duplicate; for a new item or a copy
    // it is 0.
    if (!ui::guarded([&] { exists = itemNameExists(AppState.db(), name, m_itemId); }))
        return;
    if (exists) {
        ui::Messages::ok(u"An item with this name already exists"_s, u"Item Exists"_s);
        txtItem->clear();
    }
    // An accepted name also serves as the vendor's number while that box is empty: typing "ABC 12"
    // as the name puts "ABC 12" there too. A number already entered is never replaced, and a
    // refused name is not copied.
    if (txtVendorPart->text().isEmpty() && !name.isEmpty() && !exists)
        txtVendorPart->setText(name);
}

// Refuses text that is not a number as soon as the box is left. An empty box passes, so that the
// user can move on; what a save needs is for checkItem to say.
void frmItemEntry::txtYards_LostFocus()
{
    const QString text = txtYards->text();
    if (text.isEmpty() || format::isNumeric(text))
        return;
    ui::Messages::ok(u"This field must be numeric."_s, u"Invalid Entry"_s);
    ui::FocusChecks::focusBack(txtYards);
}

// ---------------------------------------------------------------------------
// The lists

void frmItemEntry::UpdateItemGrid()
{
    ui::WaitCursor wait;
    ui::guarded([&] {
        ItemListFilter filter;
        if (m_vendorMode == VendorMode::FixedVendor)
            filter.vendor = cmbVendor->currentText();
        filter.inactiveShown = chkShowInactives->isChecked();
        // Read before startGrid removes the rows, so a failed read leaves the former list on
        // screen.
        const QList<ItemListLine> lines = loadItemList(AppState.db(), filter);

        startGrid(vsfgItems, {u"ID"_s, u"Item"_s, u"Description"_s, u"Status"_s, u"Category"_s, u"Vendor"_s,
                              u"Vendor Part No."_s, u"Factory Cost"_s, u"Landed Cost"_s, u"FOB Price"_s,
                              u"Warehouse Price"_s, u"Weight"_s, u"Yards Per Roll"_s, u"Reorder Point"_s});
        vsfgItems->addRows(itemListColumns().cells(lines));
        // Row 0 is the header, so the first line, at index 0, is grid row 1.
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].Inactive)
                vsfgItems->setRowForeColor(i + 1, InactiveRowText);
        vsfgItems->setColsAlignment(itemlistcol::ID, itemlistcol::Weight, Qt::AlignCenter);
        // Runs from the first to the last money column, which therefore have to stay next to each
        // other in itemlistcol.
        for (int col = itemlistcol::FactoryCost; col <= itemlistcol::WarehousePrice; ++col)
            vsfgItems->setColFormat(col, QString::fromUtf16(format::GridMoneyFormat));
        vsfgItems->setColFormat(itemlistcol::Weight, QString::fromUtf16(format::WeightFormat));
        finishGrid(vsfgItems);
    });
}

void frmItemEntry::txtSearch_Change()
{
    // Searches the names already in the grid and removes no rows, so the other items can still be
    // reached by scrolling.
    vsfgItems->scrollToPrefix(txtSearch->text(), itemlistcol::Item);
}

void frmItemEntry::refreshListAtItemShown()
{
    // Without the blocker, the rebuild and the move to the item's row could run
    // vsfgItems_AfterRowColChange, which would ask about typed work or load the item over it.
    const QSignalBlocker quiet(vsfgItems);
    btnRefresh_Click();
    vsfgItems->setCurrentCell(listRowOf(m_itemId), 0);
}

// Starts below the header. The answer is -1 when no row has the ID, as for an inactive item while
// inactives are not listed.
int frmItemEntry::listRowOf(int itemId) const
{
    for (int r = 1; r < vsfgItems->rows(); ++r)
        if (vsfgItems->value(r, itemlistcol::ID).integer().value_or(0) == itemId)
            return r;
    return -1;
}

void frmItemEntry::vsfgItems_AfterRowColChange()
{
    const int row = vsfgItems->row();
    // The header, or no row at all, gives 0, and further down that empties the form instead of
    // loading an item.
    const int itemId = row < 1 ? 0 : int(vsfgItems->value(row, itemlistcol::ID).integer().value_or(0));
    // Another column of the item shown shows no other item.
    if (itemId != 0 && itemId == m_itemId && heldWork().changed())
        return;
    // The typed work is asked about first; kept, the list goes back to the
    // item shown. A save may rebuild the list: the item chosen is found by
    // its ID, not by its row.
    if (askToKeepWork() == Keep::Kept || isUnloaded()) {
        // Going back to the former row is a row change too; unblocked, it would put the same
        // question again. std::max turns a column of -1 into the first column.
        const QSignalBlocker quiet(vsfgItems);
        vsfgItems->setCurrentCell(listRowOf(m_itemId), std::max(0, vsfgItems->col()));
        return;
    }
    if (itemId == 0) {
        ClearForm();
        return;
    }
    showItem(itemId);
}

void frmItemEntry::UpdateLocationGrid()
{
    ui::WaitCursor wait;
    ui::guarded([&] {
        startGrid(vsfgLocations, {u"Location"_s, u"Quantity"_s, u"Spoken For"_s, u"Avail."_s, u"On Order"_s});
        Money onHand, committed, available, onOrder;
        QList<grid::Cells> rows;
        for (const ItemLocationStock& s : loadItemLocations(AppState.db(), m_itemId)) {
            // A missing figure counts as zero in the sums, while its own cell gets the missing
            // value: a quantity of 120 with nothing recorded as spoken for gives 120 available.
            const Money quantity = s.Quantity.value_or(Money());
            const Money spokenFor = s.SpokenFor.value_or(Money());
            onHand += quantity;
            committed += spokenFor;
            // May go below zero: 10 in stock with 15 spoken for gives -5, which also lowers the
            // total over the locations.
            available += quantity - spokenFor;
            onOrder += s.OnOrder.value_or(Money());
            grid::Cells cells(locationcol::Count);
            cells[locationcol::Location] = s.Location;
            cells[locationcol::Quantity] = s.Quantity;
            cells[locationcol::SpokenFor] = s.SpokenFor;
            cells[locationcol::Available] = quantity - spokenFor;
            cells[locationcol::OnOrder] = s.OnOrder;
            rows << cells;
        }
        vsfgLocations->addRows(rows);
        vsfgLocations->setColsAlignment(locationcol::Location, locationcol::OnOrder, Qt::AlignCenter);
        // The totals are shown as whole numbers.
        auto total = [](const Money& m) { return grid::Cell(m, format::number(m, u"0")); };
        // Added even when there are no locations, and then shows zeros. The row number returned is
        // needed to colour it.
        const int totalRow = vsfgLocations->addCells({u"Total"_s, total(onHand), total(committed), total(available),
                                                      total(onOrder)});
        vsfgLocations->setRowBackColor(totalRow, TotalRowBack);
        finishGrid(vsfgLocations);
    });
}

// Changes the view only: fieldsShown still reads the hidden boxes, so a save keeps both costs. The
// two labels stay in sight.
void frmItemEntry::chkHideCosts_Click()
{
    const bool hide = chkHideCosts->isChecked();
    txtFactoryCost->setVisible(!hide);
    txtLandedCost->setVisible(!hide);
}

// ---------------------------------------------------------------------------
// Continuity

void frmItemEntry::emptyContinuityFields()
{
    // 0 marks the fields as a new period; shownPeriod then finds none, and Update passes 0 as the
    // ID.
    m_continuityId = 0;
    cmbCustomer->chooseIndex(-1);
    txtStartDate->clear();
    txtEndDate->clear();
    txtContinuityNotes->clear();
}

// Gives the period as it was loaded, not as the fields now read, so that Update and Delete can say
// which state the user was looking at. Nothing is returned for a new period or for one no longer
// in m_periods.
std::optional<ContinuityPeriod> frmItemEntry::shownPeriod() const
{
    for (const ContinuityPeriod& p : m_periods)
        if (m_continuityId > 0 && p.ID == m_continuityId)
            return p;
    return std::nullopt;
}

void frmItemEntry::UpdateContGrid()
{
    ui::WaitCursor wait;
    ui::guarded([&] {
        const QList<ContinuityPeriod> periods = loadPeriods(AppState.db(), m_itemId);
        // Kept from the same read that fills the grid, so the two agree, and set before the rows
        // are added because a row change may need it.
        m_periods = periods;
        startGrid(vsfgCont, {u"ID"_s, u"Customer"_s, u"Start Date"_s, u"End Date"_s, u"Notes"_s, u"Entered"_s,
                             u"Edited"_s});
        vsfgCont->addRows(continuityColumns().cells(periods));
        vsfgCont->setColsAlignment(continuitycol::ID, continuitycol::Edited, Qt::AlignCenter);
        // Has to follow the line above: it replaces the centring for the columns from Notes on,
        // where longer text reads better from the left.
        vsfgCont->setColsAlignment(continuitycol::Notes, continuitycol::Edited, Qt::AlignLeft | Qt::AlignVCenter, false);
        // Hidden but not dropped: vsfgCont_AfterRowColChange reads the period's ID from this
        // column.
        vsfgCont->setColHidden(continuitycol::ID, true);
        finishGrid(vsfgCont);
    });
}

void frmItemEntry::vsfgCont_AfterRowColChange()
{
    const int row = vsfgCont->row();
    if (row < 1) {
        emptyContinuityFields();
        return;
    }
    // Taken from the grid's cells and not from m_periods, so this also works for the rows a copy
    // still shows.
    const ContinuityPeriod p = continuityColumns().read(*vsfgCont, row);
    m_continuityId = p.ID;
    ui::showInList(cmbCustomer, p.Customer);
    txtStartDate->setText(p.StartDate);
    txtEndDate->setText(p.EndDate);
    txtContinuityNotes->setText(p.Notes);
}

void frmItemEntry::btnContinuityNew_Click()
{
    // The grid keeps its selected row; the ID of 0 is what makes the next Update a new period.
    emptyContinuityFields();
    cmbCustomer->setFocus();
}

void frmItemEntry::btnContinuityUpdate_Click()
{
    // As the item's own save: the window may have been opened by another user.
    if (!shell::requirePermission(QString::fromLatin1(perm::ItemEntry), shell::Refusal::Save))
        return;
    PeriodEntry entry;
    entry.ID = m_continuityId;
    // 0 while the item is new or a copy. A period needs a stored item to belong to, which is the
    // case ItemNotSaved answers below.
    entry.ItemID = m_itemId;
    entry.Customer = cmbCustomer->currentText();
    entry.StartDate = txtStartDate->text();
    entry.EndDate = txtEndDate->text();
    entry.Notes = txtContinuityNotes->text();
    entry.Shown = shownPeriod();
    PeriodCheck result = PeriodCheck::Ok;
    if (!ui::guarded([&] { result = savePeriod(AppState.db(), entry); }))
        return;
    // The cases that return leave the typed entry in place to be corrected. Those that break go on
    // to empty the fields and read the grid again; NotFound is one of them, because the period is
    // gone and the list on screen is out of date.
    switch (result) {
    case PeriodCheck::ItemNotSaved:
        ui::Messages::ok(u"You must save the Item before adding Continuity."_s, u"Required Information"_s);
        return;
    case PeriodCheck::Required:
        ui::Messages::ok(format::requiredText(missingPeriodFields(entry)), u"Required Information"_s);
        return;
    case PeriodCheck::InvalidDate:
        ui::Messages::ok(u"Start Date and End Date must be dates, such as 3/15/2026."_s, u"Invalid Entry"_s);
        return;
    case PeriodCheck::EndsBeforeStart:
        ui::Messages::ok(u"End Date must not be earlier than Start Date."_s, u"Invalid Entry"_s);
        txtEndDate->setFocus();
        return;
    case PeriodCheck::NotFound:
        ui::Messages::ok(u"The selected Continuity has been deleted by another user."_s, u"Required Information"_s);
        break;
    case PeriodCheck::Ok:
        break;
    }
    emptyContinuityFields();
    cmbCustomer->setFocus();
    UpdateContGrid();
}

void frmItemEntry::btnContinuityDelete_Click()
{
    if (!shell::requirePermission(QString::fromLatin1(perm::ItemEntry), shell::Refusal::Delete))
        return;
    if (!ui::Messages::yesNo(u"Are you sure you want to delete the selected Continuity?"_s, u"Delete Comfirmation"_s))
        return;
    const std::optional<ContinuityPeriod> shown = shownPeriod();
    // With no stored period selected there is nothing to delete, and the fields are just emptied.
    // A failed delete returns early and leaves fields and grid unchanged.
    if (shown && !ui::guarded([&] { deletePeriod(AppState.db(), *shown); }))
        return;
    emptyContinuityFields();
    cmbCustomer->setFocus();
    UpdateContGrid();
}

// ---------------------------------------------------------------------------
// Opened for "(Add New Item)"

frmItemEntry* openItemEntryFromOrderEntry()
{
    // Set once the window opened: a refusal leaves the editor's menu use as it was.
    frmItemEntry* editor = ui::Workspace::open<frmItemEntry>().first;
    // handBack reads this flag after a save, and Form_Unload clears it.
    AppState.ItemEntryFromOrderEntry = true;
    return editor;
}

// Works as for order entry, with the vendor locked as well, so that an item entered for the
// purchase order gets that order's vendor. fixVendor needs the opened window, since it works on
// its vendor box.
frmItemEntry* openItemEntryFromPurchaseOrder(const QString& vendor)
{
    frmItemEntry* editor = ui::Workspace::open<frmItemEntry>().first;
    AppState.ItemEntryFromPurchaseOrder = true;
    editor->fixVendor(vendor);
    return editor;
}

} // namespace items
