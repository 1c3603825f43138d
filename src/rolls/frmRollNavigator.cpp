/*
 * Searches rolls into a list that pages as it scrolls, loads the clicked one into the fields
 * above, and saves, deletes or labels it. The same boxes serve as search criteria and as a roll's
 * fields, so two members carry the state: m_loaded, the stored row a save writes over, and
 * m_lastFilter, the search F5 repeats. SearchRolls and Refresh both fill the list through
 * showRolls; the Save button and a print with no list row chosen both go through SaveRoll. Saves
 * and deletes run inside ui::guarded, and its false result ends the method with the fields left as
 * they are.
 */
#include "rolls/frmRollNavigator.h"

#include "ledger/Barcodes.h"
#include "platform/core/Clock.h"
#include "platform/format/Dates.h"
#include "platform/grid/Grid.h"
#include "platform/grid/KeysetPages.h"
#include "platform/grid/RecordColumns.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/WaitCursor.h"
#include "records/Lists.h"
#include "rolls/PrinterMod.h"
#include "rolls/rules/RollRecord.h"
#include "rolls/rules/RollSave.h"
#include "rolls/rules/RollSearch.h"
#include "shell/AppState.h"
#include "shell/LabelPrinterSetting.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace rolls {

namespace {

// One wording for heldWork() in both places that begin an unsaved roll: New, and the end of a
// successful save.
QString newRoll() { return QStringLiteral("the new roll"); }

// Twips are 1/1440 inch, 15 to a pixel at 96 dpi, so 17955 by 5175 is 1197 by 345 pixels there.
constexpr int NavigatorWidthTwips = 17955;
constexpr int NavigatorHeightTwips = 5175;

// The order must follow rollcol::Col: the eleven headings stand for the columns SN (0) to Printed
// (10). A column added to one needs its place in the other and in rollColumns().
const QStringList rollHeaders = {u"SN"_s,       u"Item"_s,           u"Description"_s,     u"Category"_s,
                                 u"Yards"_s,    u"Received"_s,       u"Shipped"_s,         u"Whse Location"_s,
                                 u"Reciever Number"_s, u"PO/Line"_s, u"Printed"_s};

// Three outcomes: an unset flag gives an empty text, not "False", so a roll whose flag was never
// stored can be told from one stored as false.
QString tick(const std::optional<bool>& flag)
{
    if (!flag)
        return {};
    return *flag ? u"True"_s : u"False"_s;
}

// The one mapping from a found roll to its list cells, used for the first screen and for the rows
// read later, so both look alike. Built at the first call and shared from then on.
const grid::RecordColumns<RollListLine>& rollColumns()
{
    static const auto columns =
        grid::RecordColumns<RollListLine>()
            // The serial as the roll's label prints it; the cell's value is the ID.
            .shown(rollcol::SN, [](const RollListLine& r) {
                // rowOf, LoadSelectedRoll and printSelected read the ID back from this value;
                // putting the serial text there instead would leave them without a number to look
                // up.
                return grid::Cell(grid::Value(r.ID), ledger::rollSerialText(r.ID));
            })
            .field(rollcol::Item, &RollListLine::ItemName)
            .field(rollcol::Description, &RollListLine::Description)
            .field(rollcol::Category, &RollListLine::CategoryName)
            .field(rollcol::Yards, &RollListLine::Yards)
            .shown(rollcol::Received, [](const RollListLine& r) { return grid::Cell(tick(r.Received)); })
            .shown(rollcol::Shipped, [](const RollListLine& r) { return grid::Cell(tick(r.Shipped)); })
            .field(rollcol::WhseLocation, &RollListLine::WarehouseLocation)
            .field(rollcol::ReceiverNumber, &RollListLine::ReceiverNumber)
            .shown(rollcol::POLine,
                   [](const RollListLine& r) { return grid::Cell(poRowText(r.POID, r.PORow)); })
            .shown(rollcol::Printed, [](const RollListLine& r) {
                // The separator is always written, so a roll without a printer's name shows " - "
                // before its date.
                return grid::Cell(r.PrintedBy + u" - "_s + format::shortDateTime(r.PrintedDate, r.PrintedTime));
            });
    return columns;
}

} // namespace

// The controls are made first, because buildLayout, connectHandlers and the held work all use
// their pointers, which are null until then. The form is the grid's Qt parent and so deletes it.
frmRollNavigator::frmRollNavigator(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmRollNavigator"_s);
    setWindowTitle(u"Roll Navigator"_s);

    txtSN = ui::textBox(this, u"txtSN"_s);
    txtALU = ui::textBox(this, u"txtALU"_s);
    cmbItem = ui::pickList(this, u"cmbItem"_s);
    txtDescription = ui::textBox(this, u"txtDescription"_s, 500);
    cmbCategory = ui::pickList(this, u"cmbCategory"_s);
    chkCategory = ui::checkBox(this, u"chkCategory"_s, u"Category"_s);
    txtYards = ui::numberBox(this, u"txtYards"_s, format::fields::RollYards, true);
    txtYards->setMaxLength(50);
    cmbLocation = ui::pickList(this, u"cmbLocation"_s);
    txtReceiverNumber = ui::textBox(this, u"txtReceiverNumber"_s, 50);
    txtPO = ui::numberBox(this, u"txtPO"_s, format::fields::RollPO, true);
    txtLine = ui::numberBox(this, u"txtLine"_s, format::fields::RollPOLine, true);
    txtLine->setMaxLength(50);
    chkShipped = ui::checkBox(this, u"chkShipped"_s, u"Shipped"_s);
    chkReceived = ui::checkBox(this, u"chkReceived"_s, u"Received"_s);
    txtShipmentID = ui::textBox(this, u"txtShipmentID"_s, 50);
    txtPrintedDate = ui::textBox(this, u"txtPrintedDate"_s);
    txtPrintedBy = ui::textBox(this, u"txtPrintedBy"_s);
    txtReceivedDate = ui::textBox(this, u"txtReceivedDate"_s);
    txtReceivedBy = ui::textBox(this, u"txtReceivedBy"_s);
    txtWarehouseLocation = ui::textBox(this, u"txtWarehouseLocation"_s, 500);
    txtScannedDate = ui::textBox(this, u"txtScannedDate"_s);
    txtScannedBy = ui::textBox(this, u"txtScannedBy"_s);
    // These are filled by the form's own methods only. Read-only stops typing, and without a focus
    // policy neither Tab nor a click stops at them.
    for (QLineEdit* shown : {txtSN, txtALU, txtPrintedBy, txtReceivedDate, txtReceivedBy, txtScannedDate, txtScannedBy}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
    }

    txtSNSearch = ui::textBox(this, u"txtSNSearch"_s, 50);
    chkHasQty = ui::checkBox(this, u"chkHasQty"_s, u"Only Show Rolls with Qty"_s);
    chkDontAdjust = ui::checkBox(this, u"chkDontAdjust"_s, u"Don't Adjust Inventory"_s);
    txtMultipleRolls = ui::numberBox(this, u"txtMultipleRolls"_s, format::fields::MultipleRolls);
    txtMultipleRolls->setMaxLength(50);
    btnClipboard = ui::button(this, u"btnClipboard"_s, u"Clip Board"_s);
    btnClear = ui::button(this, u"btnClear"_s, u"Clear"_s);
    btnSearch = ui::button(this, u"btnSearch"_s, u"Search"_s);
    btnDelete = ui::button(this, u"btnDelete"_s, u"Delete"_s);
    btnPrint = ui::button(this, u"btnPrint"_s, u"Print"_s);
    btnPrintSmall = ui::button(this, u"btnPrintSmall"_s, u"Print Small"_s);
    btnNew = ui::button(this, u"btnNew"_s, u"New"_s);
    btnSave = ui::button(this, u"btnSave"_s, u"Save"_s);
    btnExit = ui::button(this, u"btnExit"_s, u"Exit"_s);

    vsfgItems = new grid::Grid(this);
    vsfgItems->setObjectName(u"vsfgItems"_s);
    // The list is for choosing rolls; changes to a roll go through the fields above and SaveRoll.
    vsfgItems->setEditable(false);
    vsfgItems->setCols(rollcol::Count);
    vsfgItems->setFixedRows(1);

    buildLayout();
    connectHandlers();
    // The roll's fields are the search's too: they hold a roll only once one
    // is loaded or begun with New.
    heldWork()
        .hold({txtALU, cmbItem, txtDescription, cmbCategory, txtYards, cmbLocation, txtReceiverNumber, txtPO, txtLine,
               chkShipped, chkReceived, txtPrintedDate, txtPrintedBy, txtReceivedDate, txtReceivedBy,
               txtWarehouseLocation})
        .saveWith(btnSave);
}

// The fields stand in a grid of six columns: captions in 0, 2 and 4, inputs in 1, 3 and 5, of
// which only the inputs stretch when the window widens.
void frmRollNavigator::buildLayout()
{
    auto* fields = new QGridLayout;
    // Two boxes sharing one input column in equal halves, such as the purchase order and its line.
    auto pair = [this](QWidget* a, QWidget* b) {
        auto* row = new QHBoxLayout;
        row->addWidget(a, 1);
        row->addWidget(b, 1);
        return row;
    };
    fields->addWidget(ui::caption(u"Serial Number"_s, this), 0, 0);
    fields->addWidget(txtSN, 0, 1);
    fields->addWidget(ui::caption(u"ALU"_s, this), 0, 2);
    fields->addWidget(txtALU, 0, 3);
    fields->addWidget(ui::caption(u"Yards On Roll"_s, this), 0, 4);
    fields->addWidget(txtYards, 0, 5);
    fields->addWidget(ui::caption(u"Item"_s, this), 1, 0);
    fields->addWidget(cmbItem, 1, 1);
    fields->addWidget(ui::caption(u"Description"_s, this), 1, 2);
    // Spans the columns 3 to 5, so the next field of this row would have to start on a new one.
    fields->addWidget(txtDescription, 1, 3, 1, 3);
    // The check box stands where a caption would, since it also decides whether SearchRolls uses
    // the category beside it.
    fields->addWidget(chkCategory, 2, 0, Qt::AlignRight);
    fields->addWidget(cmbCategory, 2, 1);
    fields->addWidget(ui::caption(u"Location"_s, this), 2, 2);
    fields->addWidget(cmbLocation, 2, 3);
    fields->addWidget(ui::caption(u"Receiver Number"_s, this), 2, 4);
    fields->addWidget(txtReceiverNumber, 2, 5);
    fields->addWidget(ui::caption(u"PO / Line"_s, this), 3, 0);
    fields->addLayout(pair(txtPO, txtLine), 3, 1);
    fields->addWidget(ui::caption(u"Shipment ID"_s, this), 3, 2);
    fields->addWidget(txtShipmentID, 3, 3);
    auto* flags = new QHBoxLayout;
    flags->addWidget(chkShipped);
    flags->addWidget(chkReceived);
    flags->addStretch(1);
    fields->addLayout(flags, 3, 4, 1, 2);
    fields->addWidget(ui::caption(u"Printed Date / By"_s, this), 4, 0);
    fields->addLayout(pair(txtPrintedDate, txtPrintedBy), 4, 1);
    fields->addWidget(ui::caption(u"Received Date / By"_s, this), 4, 2);
    fields->addLayout(pair(txtReceivedDate, txtReceivedBy), 4, 3);
    fields->addWidget(ui::caption(u"Scanned Date / By"_s, this), 4, 4);
    fields->addLayout(pair(txtScannedDate, txtScannedBy), 4, 5);
    fields->addWidget(ui::caption(u"Warehouse Location"_s, this), 5, 0);
    fields->addWidget(txtWarehouseLocation, 5, 1, 1, 3);
    for (int col : {1, 3, 5})
        fields->setColumnStretch(col, 1);

    // The search and its options on a row of their own, the commands on
    // the next: on one row they are wider than a screen of 1366 pixels.
    auto* search = new QHBoxLayout;
    search->addWidget(ui::caption(u"SN Search:"_s, this));
    search->addWidget(txtSNSearch);
    search->addWidget(chkHasQty);
    search->addWidget(chkDontAdjust);
    search->addWidget(ui::caption(u"Create Multiple Rolls"_s, this));
    search->addWidget(txtMultipleRolls);
    search->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {btnClipboard, btnClear, btnSearch, btnDelete, btnPrint, btnPrintSmall, btnNew, btnSave, btnExit})
        buttons->addWidget(b);

    auto* page = new QVBoxLayout(this);
    page->addLayout(fields);
    page->addLayout(search);
    page->addLayout(buttons);
    // The only part of the page with a stretch factor, so added height goes to the list.
    page->addWidget(vsfgItems, 1);
}

// Wires the controls to the methods and sets the keys. The boxes for which Enter runs the search
// are those SearchRolls reads, so a criterion added there belongs in the loop below too.
void frmRollNavigator::connectHandlers()
{
    ui::on(cmbItem, &ui::ComboBox::chosen, this, &frmRollNavigator::cmbItem_Click);
    ui::on(vsfgItems, &grid::Grid::clicked, this, &frmRollNavigator::vsfgItems_Click);
    ui::on(btnSearch, &QPushButton::clicked, this, &frmRollNavigator::btnSearch_Click);
    ui::on(btnClear, &QPushButton::clicked, this, &frmRollNavigator::btnClear_Click);
    ui::on(btnClipboard, &QPushButton::clicked, this, &frmRollNavigator::btnClipboard_Click);
    ui::on(btnSave, &QPushButton::clicked, this, &frmRollNavigator::btnSave_Click);
    ui::on(btnNew, &QPushButton::clicked, this, &frmRollNavigator::btnNew_Click);
    ui::on(btnDelete, &QPushButton::clicked, this, &frmRollNavigator::btnDelete_Click);
    ui::on(btnPrint, &QPushButton::clicked, this, &frmRollNavigator::btnPrint_Click);
    ui::on(btnPrintSmall, &QPushButton::clicked, this, &frmRollNavigator::btnPrintSmall_Click);
    ui::on(btnExit, &QPushButton::clicked, this, &frmRollNavigator::btnExit_Click);
    setCancelButton(btnExit);
    // Qt's standard keys, which on Windows are Ctrl+F, Ctrl+S and Ctrl+P for the first three. Each
    // one presses its button and so takes the same path as a click.
    ui::shortcut(btnSearch, QKeySequence::Find);
    ui::shortcut(btnSave, QKeySequence::Save);
    ui::shortcut(btnPrint, QKeySequence::Print);
    ui::shortcut(btnExit, QKeySequence::Close);
    // Enter in any box the search reads runs it, as Find does in every navigator.
    for (QWidget* criterion : std::initializer_list<QWidget*>{txtSNSearch, chkHasQty, cmbItem, chkCategory, cmbCategory,
                                                              cmbLocation, txtReceiverNumber, txtPO, txtShipmentID,
                                                              chkShipped, txtWarehouseLocation})
        ui::enterPresses(criterion, btnSearch);
    // The clerk comes with a serial to look up.
    setOpeningField(txtSNSearch);
    // Refresh has no button, so its key is bound to the form itself.
    ui::shortcut(this, QKeySequence::Refresh, [this] { Refresh(); });
}

// ---------------------------------------------------------------------------
// Opening, the lists and closing

void frmRollNavigator::Form_Load()
{
    setSizeTwips(NavigatorWidthTwips, NavigatorHeightTwips);
    // Must come before chooseDefaultLocation, which can only choose a location the list already
    // holds.
    LoadRollLists();
    txtMultipleRolls->setText(u"1"_s);
    chkHasQty->setChecked(true);
    chkCategory->setChecked(false);
    // The line is no search criterion, so it stays closed until New opens it; the purchase order
    // beside it is one and stays open.
    txtLine->setEnabled(false);
    chooseDefaultLocation();
    // No rolls until the first search: the list shows its columns only.
    vsfgItems->setRows(0);
    // The headings take row 0, the fixed row; rolls start at fixedRows(), which is why the loops
    // and range checks below begin there.
    vsfgItems->addRow(rollHeaders);
    vsfgItems->clear();
}

void frmRollNavigator::LoadRollLists()
{
    const ui::WaitCursor wait;
    db::Connection& c = AppState.db();
    // Active items only. A roll whose item has since gone inactive is handled in LoadSelectedRoll,
    // which adds that item to the list.
    ui::fill(cmbItem, records::activeItems(c));
    ui::fill(cmbCategory, records::categoryNames(c));
    ui::fill(cmbLocation, records::locationNames(c));
}

// The user's default location, when the list has it.
void frmRollNavigator::chooseDefaultLocation()
{
    // Without a default the present choice stays. The location is a search criterion, so a default
    // chosen here narrows the first search to it.
    if (!AppState.DefaultLocationName.isEmpty())
        ui::chooseOrNone(cmbLocation, AppState.DefaultLocationName);
}

void frmRollNavigator::btnExit_Click()
{
    unload();
}

// A chosen item fills its description and category, and a new roll's yards.
void frmRollNavigator::cmbItem_Click()
{
    // Text that matches no listed item has no valid key; the description and category then stay as
    // they are.
    const QVariant key = cmbItem->chosenKey();
    if (cmbItem->currentText().isEmpty() || !key.isValid())
        return;
    const std::optional<RollItemDefaults> item = loadRollItemDefaults(AppState.db(), key.toInt());
    if (!item)
        return;
    txtDescription->setText(item->Description);
    ui::showInList(cmbCategory, item->Category);
    // An empty serial means no stored roll is shown. With a stored roll loaded, changing its item
    // keeps the yards measured on that roll. An item without yards per roll blanks the box.
    if (txtSN->text().isEmpty())
        txtYards->setText(item->YardsPerRoll ? item->YardsPerRoll->toString() : QString());
}

// ---------------------------------------------------------------------------
// The search and the list

void frmRollNavigator::SearchRolls()
{
    // The criteria come from the boxes that also show a loaded roll. After a click in the list,
    // the next search is therefore narrowed by that roll's item, location, receiver number,
    // purchase order and shipment too.
    RollFilter f;
    f.withYards = chkHasQty->isChecked();
    if (cmbItem->currentIndex() >= 0 && cmbItem->chosenKey().isValid())
        f.itemId = cmbItem->chosenKey().toInt();
    // Choosing an item or loading a roll also sets the category, so it counts only when ticked;
    // otherwise such a leftover would narrow the search unasked.
    if (chkCategory->isChecked())
        f.category = ui::chosenText(cmbCategory);
    f.location = ui::chosenText(cmbLocation);
    f.receiverNumber = txtReceiverNumber->text();
    f.po = txtPO->text();
    f.shipmentId = txtShipmentID->text();
    f.shipped = chkShipped->isChecked();
    f.warehouseLocation = txtWarehouseLocation->text();
    f.serial = txtSNSearch->text();
    // Kept before the search runs, so F5 can repeat a search that found nothing, for instance
    // after a roll has been added.
    m_lastFilter = f;
    // Exactly 0 means searched and none found. A refused search returns -1 and has already shown
    // its own message, so it must not get this one as well.
    if (showRolls(f) == 0) {
        QString text;
        // The wording may need the database. If that fails, guarded has shown the failure and the
        // text stays empty, so no second box follows.
        ui::guarded([&] { text = noRollFoundText(AppState.db(), f); });
        if (!text.isEmpty())
            ui::Messages::ok(text, noRollFoundTitle());
    }
    grid::firstRowCurrent(*vsfgItems);
}

void frmRollNavigator::Refresh()
{
    // Nothing to repeat before the first search or after Clear.
    if (!m_lastFilter)
        return;
    // Needs its name and its place before showRolls: it notes the place while the old rows are
    // still there and gives it back when the method ends, after the refill.
    const grid::KeptPlace kept(*vsfgItems);
    // The count is ignored on purpose of the call: a refresh that finds no rolls leaves an empty
    // list without the message SearchRolls shows.
    showRolls(*m_lastFilter);
}

// Builds the query, reads the first screen and only then changes the grid. SearchRolls and Refresh
// differ only in what they do around this call.
int frmRollNavigator::showRolls(const RollFilter& filter)
{
    const ui::WaitCursor wait;
    // A purchase order number or serial the search refuses is said, and
    // nothing is searched.
    std::optional<db::KeysetList> list;
    if (!ui::guarded([&] { list = rollSearchList(filter); }))
        return -1;
    // The list shows its first screen at once and reads on as the view scrolls.
    auto source = std::make_shared<grid::RecordPages<RollListLine>>(
        AppState.db(), std::move(*list), readRollListLine,
        [](const RollListLine& r) { return rollColumns().row(r); });
    // Read before the grid is touched, so a read that throws leaves the old list in place and its
    // redraw on. It also has to precede the refill, which takes the source over.
    QList<grid::SourceRow> first = source->next(grid::GridModel::FirstScreenRows);

    vsfgItems->setRedraw(false);
    rollColumns().refill(*vsfgItems, rollHeaders, std::move(source), std::move(first));
    // Centres every column, then the next line sets SN to WhseLocation back to the left. In the
    // other order everything would end up centred; as it is, ReceiverNumber, POLine and Printed
    // stay so.
    vsfgItems->setColsAlignment(0, rollcol::Count - 1, Qt::AlignCenter);
    vsfgItems->setColsAlignment(rollcol::SN, rollcol::WhseLocation, Qt::AlignLeft | Qt::AlignVCenter, false);
    // The two check box columns get their state from the text tick() wrote into the cells.
    vsfgItems->setColCheckBox(rollcol::Received, true);
    vsfgItems->setColCheckBox(rollcol::Shipped, true);
    vsfgItems->autoSizeCols();
    vsfgItems->setRedraw(true);
    // Counts the rows now in the grid without the heading: 41 rows with 1 fixed give 40. More
    // rolls may follow on scrolling, so this is no total; SearchRolls relies only on its being 0
    // or not.
    return vsfgItems->rows() - vsfgItems->fixedRows();
}

int frmRollNavigator::rowOf(qint64 id) const
{
    // Compares IDs, not the serial text shown. A cell without a number yields an empty optional,
    // which never equals an ID, so such a row is passed over.
    for (int row = vsfgItems->fixedRows(); row < vsfgItems->rows(); ++row)
        if (vsfgItems->value(row, rollcol::SN).integer() == id)
            return row;
    return -1;
}

void frmRollNavigator::LoadSelectedRoll()
{
    const int row = vsfgItems->selectionEndRow();
    // Forgotten before the checks, so that each early return below leaves no stored roll for a
    // later save to write over or a delete to remove.
    m_loaded.reset();
    if (row < vsfgItems->fixedRows() || row >= vsfgItems->rows())
        return;
    const std::optional<qint64> id = vsfgItems->value(row, rollcol::SN).integer();
    if (!id)
        return;
    // Read from the database again, not taken from the list, whose row may be older and lacks
    // several of the fields. A roll that is no longer found leaves the fields untouched.
    const std::optional<StoredRoll> roll = loadRoll(AppState.db(), *id);
    if (!roll)
        return;
    // SaveRoll and btnDelete_Click hand this row on to saveRoll and deleteRoll; its key also finds
    // the list row after a delete.
    m_loaded = roll->loadedRow();

    txtSN->setText(ledger::rollSerialText(roll->ID));
    txtALU->setText(roll->ALU);
    // An item that is not in the list (inactive since) is added to it.
    int item = roll->ItemID ? cmbItem->indexOfKey(*roll->ItemID) : -1;
    if (item < 0 && roll->ItemID)
        item = cmbItem->ensureItem(roll->ItemName, *roll->ItemID);
    // Still -1 for a roll without an item, which clears the choice the previous roll left.
    cmbItem->chooseIndex(item);
    txtDescription->setText(roll->Description);
    // An empty category or, below, location is set to no choice outright, so the previous roll's
    // value cannot stay and be saved with this one.
    if (roll->CategoryName.isEmpty())
        cmbCategory->chooseIndex(-1);
    else
        ui::showInList(cmbCategory, roll->CategoryName);
    // Unknown yards show as a blank box, not as 0, which would read as an empty roll.
    txtYards->setText(roll->Yards ? roll->Yards->toString() : QString());
    if (roll->Location.isEmpty())
        cmbLocation->chooseIndex(-1);
    else
        ui::showInList(cmbLocation, roll->Location);
    txtReceiverNumber->setText(roll->ReceiverNumber);
    txtPO->setText(rollNumberText(roll->POID));
    txtLine->setText(rollNumberText(roll->PORow));
    chkShipped->setChecked(roll->Shipped);
    txtShipmentID->setText(rollNumberText(roll->ShipmentID));
    chkReceived->setChecked(roll->Received);
    txtPrintedDate->setText(format::shortDateTime(roll->PrintedDate));
    txtPrintedBy->setText(roll->PrintedBy);
    txtReceivedDate->setText(format::shortDateTime(roll->ReceivedDate));
    txtReceivedBy->setText(roll->ReceivedBy);
    txtWarehouseLocation->setText(roll->WarehouseLocation);
    txtScannedDate->setText(format::shortDateTime(roll->WarehouseScannedDate));
    txtScannedBy->setText(roll->WarehouseScannedBy);
    // The purchase order, the line and the two flags of a stored roll stay as they are.
    for (QWidget* w : std::initializer_list<QWidget*>{txtPO, txtLine, chkShipped, txtShipmentID, chkReceived})
        w->setEnabled(false);
    // The name is taken from txtSN, so this has to follow the filling of the fields.
    heldWork().loaded(u"roll "_s + txtSN->text());
}

void frmRollNavigator::ClearRollFields()
{
    for (QLineEdit* box : {txtSN, txtALU, txtDescription, txtYards, txtReceiverNumber, txtPO, txtLine, txtShipmentID,
                           txtPrintedDate, txtPrintedBy, txtReceivedDate, txtReceivedBy, txtWarehouseLocation,
                           txtScannedDate, txtScannedBy, txtSNSearch})
        box->clear();
    for (ui::ComboBox* list : {cmbItem, cmbCategory, cmbLocation})
        list->chooseIndex(-1);
    for (QCheckBox* flag : {chkShipped, chkReceived}) {
        flag->setChecked(false);
        flag->setEnabled(true);
    }
    // After the loop above, which has just emptied the location along with the other lists.
    chooseDefaultLocation();
    heldWork().none();
}

void frmRollNavigator::btnClear_Click()
{
    ClearRollFields();
    vsfgItems->clear();
    // With the filter gone, F5 does not bring the cleared list back.
    m_lastFilter.reset();
}

void frmRollNavigator::btnClipboard_Click()
{
    // Without a text to copy, the clipboard keeps what it holds.
    if (const std::optional<QString> text = vsfgItems->clipText())
        ui::Clipboard::setText(*text);
}

// ---------------------------------------------------------------------------
// Saving, deleting and printing

void frmRollNavigator::SaveRoll(bool smallLabel)
{
    // The boxes go over as typed; checkRoll judges the entry before anything is stored.
    RollEntry e;
    e.ALU = txtALU->text();
    // The ID comes only from a list choice, while the name below is whatever the box shows. The
    // two together let the check see a name without an item.
    if (cmbItem->currentIndex() >= 0 && cmbItem->chosenKey().isValid())
        e.ItemID = cmbItem->chosenKey().toInt();
    e.ItemName = cmbItem->currentText();
    e.Description = txtDescription->text();
    e.CategoryName = cmbCategory->currentText();
    e.Yards = txtYards->text();
    e.ReceiverNumber = txtReceiverNumber->text();
    e.POID = txtPO->text();
    e.PORow = txtLine->text();
    e.Shipped = chkShipped->isChecked();
    e.Location = cmbLocation->currentText();
    e.PrintedDate = txtPrintedDate->text();
    e.PrintedBy = txtPrintedBy->text();
    e.Received = chkReceived->isChecked();
    e.ReceivedDate = txtReceivedDate->text();
    e.ReceivedBy = txtReceivedBy->text();
    e.WarehouseLocation = txtWarehouseLocation->text();
    e.multipleRolls = txtMultipleRolls->text();
    e.dontAdjust = chkDontAdjust->isChecked();

    // First of two checks: this one runs on the entry alone, without the database connection. The
    // second is the answer saveRoll itself returns.
    if (const RollCheck check = checkRoll(e); check != RollCheck::Ok) {
        ui::Messages::ok(rollCheckText(check, e), rollCheckTitle(check));
        return;
    }
    SavedRolls saved;
    const bool stored = ui::guarded([&] {
        // m_loaded decides what is stored: with a row in it the save writes over that roll,
        // without one it makes a new roll.
        saved = saveRoll(AppState.db(), m_loaded, e, {AppState.CurrentUserName, core::Clock::today()},
                         core::Clock::now());
    });
    if (!stored)
        return; // shown; the window keeps what it shows
    // saveRoll ran without failing but declined the entry. m_loaded is still set, so the clerk can
    // correct the fields and save the same roll again.
    if (saved.check != RollCheck::Ok) {
        ui::Messages::ok(rollCheckText(saved.check, e), rollCheckTitle(saved.check));
        return;
    }
    // Back to one, so that the next press of Save does not repeat the number of copies just made.
    txtMultipleRolls->setText(u"1"_s);
    if (saved.rolls.isEmpty())
        return;
    // Stored: a further save makes a new roll of the values shown.
    m_loaded.reset();
    // Emptied together with m_loaded: cmbItem_Click takes an empty serial as the sign of a new
    // roll and then fills in the yards.
    txtSN->clear();
    txtALU->clear();
    heldWork().blank(newRoll());
    // The labels come after the save, one for each stored roll. If the second of three fails, the
    // third is not tried, yet all three rolls exist and can be printed from the list later.
    for (qint64 id : saved.rolls)
        if (!(smallLabel ? PrintRollLabelSmall : PrintRollLabel)(QString::number(id)))
            break; // said once; the rolls stay stored
}

// Only the serial is emptied; item, yards, location and the rest stay, so New on a loaded roll
// starts from that roll's values.
void frmRollNavigator::btnNew_Click()
{
    txtSN->clear();
    // Taken once, so the printed and received dates show the same moment.
    const QString now = format::shortDateTime(core::Clock::now());
    txtPrintedDate->setText(now);
    txtReceivedDate->setText(now);
    txtPrintedBy->setText(AppState.CurrentUserName);
    txtReceivedBy->setText(AppState.CurrentUserName);
    txtMultipleRolls->setText(u"1"_s);
    // Loading a stored roll closes these two; a new roll may still be given its purchase order and
    // line.
    txtPO->setEnabled(true);
    txtLine->setEnabled(true);
    chkShipped->setEnabled(false);
    txtShipmentID->setEnabled(false);
    // A roll made here counts as received: the tick is set and closed to the clerk, with the date
    // and name filled in above.
    chkReceived->setChecked(true);
    chkReceived->setEnabled(false);
    // From here a save makes a new roll instead of writing over the one loaded before.
    m_loaded.reset();
    heldWork().blank(newRoll());
}

void frmRollNavigator::btnDelete_Click()
{
    // With no stored roll loaded, Delete merely empties the fields and asks nothing.
    if (txtSN->text().isEmpty() || !m_loaded) {
        ClearRollFields();
        return;
    }
    if (!ui::Messages::yesNo(u"Are you sure you want to delete this Roll?"_s, u"Delete Confirmation"_s))
        return;
    // Two ways to fail: guarded returns false when the call itself failed and has shown why, while
    // check carries a refusal by the rules, shown below. In both the roll stays loaded.
    RollCheck check = RollCheck::Ok;
    if (!ui::guarded([&] {
            check = deleteRoll(AppState.db(), *m_loaded, chkDontAdjust->isChecked(),
                               {AppState.CurrentUserName, core::Clock::today()}, core::Clock::now());
        }))
        return;
    if (check != RollCheck::Ok) {
        ui::Messages::ok(rollCheckText(check), rollCheckTitle(check));
        return;
    }
    // The deleted roll leaves the list at once.
    if (const int row = rowOf(m_loaded->key.toLongLong()); row >= 0)
        vsfgItems->removeRow(row);
    // Only now, since the key was still needed to find the row above.
    m_loaded.reset();
    ClearRollFields();
}

void frmRollNavigator::printSelected(bool smallLabel)
{
    // A press to print makes nothing when no label can print.
    if (!shell::requireLabelPrinter())
        return;
    // The selection can run either way: dragged up from row 7 to row 3, the current row is 7 and
    // the moving end 3, and the labels still print from 3 to 7.
    const int from = std::min(vsfgItems->row(), vsfgItems->selectionEndRow());
    const int to = std::max(vsfgItems->row(), vsfgItems->selectionEndRow());
    // False when the list is empty or the current row is the heading.
    const bool onRows = vsfgItems->row() >= vsfgItems->fixedRows() && vsfgItems->row() < vsfgItems->rows();
    if (!onRows) {
        // No roll chosen in the list: the shown roll is saved, with its label.
        SaveRoll(smallLabel);
        return;
    }
    for (int row = from; row <= to; ++row) {
        const ui::WaitCursor wait;
        // The plain ID goes to the printing as digits, as in SaveRoll, not the serial text the
        // cell shows. A row without an ID is skipped.
        const std::optional<qint64> serial = vsfgItems->value(row, rollcol::SN).integer();
        if (!serial)
            continue;
        // The first label that fails ends the run, so one printer fault does not come up again for
        // every remaining roll.
        if (!(smallLabel ? PrintRollLabelSmall : PrintRollLabel)(QString::number(*serial)))
            return;
    }
}

} // namespace rolls
