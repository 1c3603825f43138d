/*
 * Shows one item's open sales order lines, open purchase lines and rolls beside the stock grid,
 * and prints or opens what is selected there. fillListsFor passes the item ID to three Update
 * methods, which pair their query's rows with a ListLook (hidden columns, formats, centring) and
 * give both to fillInquiryList. The filled grids are the state the commands work on: handlers read
 * the row and its ID cells from them, hidden columns included. Reports and order windows are
 * reached through hand-off objects, the item editor directly through ui::Workspace.
 */
#include "items/frmItemNavigator.h"

#include "items/HandOffs.h"
#include "items/frmItemEntry.h"
#include "platform/format/NumberFormat.h"
#include "platform/grid/Grid.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace items {

namespace {

const QString NavigatorGridMoney = QString::fromUtf16(format::GridMoneyFormat);

// "Print SO Grid" prints the order lines by their identifying columns only.
const QList<int> SalesOrderColumnsLeftOffPrint{
    salesordercol::Phone,    salesordercol::Status,   salesordercol::SalesType, salesordercol::SalesRep,
    salesordercol::Term,     salesordercol::Subtotal, salesordercol::Freight,   salesordercol::Misc,
    salesordercol::Total};

} // namespace

frmItemNavigator::frmItemNavigator(QWidget* parent)
    : ItemInquiryForm(u"frmItemNavigator"_s, u"Item Navigator"_s, StockGrid::Navigator, parent)
{
    chkHidePrice = ui::checkBox(Frame1, u"chkHidePrice"_s, u"Hide Pricing"_s);
    btnPrintRollGrid = ui::button(Frame1, u"btnPrintRollGrid"_s, u"Print Roll Grid"_s);
    btnPrintPickTicket = ui::button(Frame1, u"btnPrintPickTicket"_s, u"Print PT"_s);
    btnPrintSO = ui::button(Frame1, u"btnPrintSO"_s, u"Print SO's"_s);
    Command1 = ui::button(Frame1, u"Command1"_s, u"Print SO Grid"_s);
    QGridLayout* criteria = criteriaLayout();
    // The buttons take columns 2 to 5 of row 0 in the base class's layout, and the tick box spans
    // columns 2 and 3 of row 1; columns 0 and 1 are not touched here.
    criteria->addWidget(btnPrintRollGrid, 0, 2);
    criteria->addWidget(btnPrintPickTicket, 0, 3);
    criteria->addWidget(btnPrintSO, 0, 4);
    criteria->addWidget(Command1, 0, 5);
    criteria->addWidget(chkHidePrice, 1, 2, 1, 2);

    vsfgSalesOrders = addList(u"vsfgSalesOrders"_s, u"Sales Orders"_s);
    vsfgPurchaseOrders = addList(u"vsfgPurchaseOrders"_s, u"Purchase Orders "_s);
    vsfgRolls = addList(u"vsfgRolls"_s, u"Rolls"_s);
    for (grid::Grid* list : {vsfgSalesOrders, vsfgRolls}) {
        list->setSelection(grid::Selection::Row);
        list->setSortOnHeaderClick(true);
    }
    vsfgPurchaseOrders->setSelection(grid::Selection::Cells);

    ui::on(btnPrintPickTicket, &QPushButton::clicked, this, &frmItemNavigator::btnPrintPickTicket_Click);
    ui::on(btnPrintSO, &QPushButton::clicked, this, &frmItemNavigator::btnPrintSO_Click);
    ui::on(Command1, &QPushButton::clicked, this, &frmItemNavigator::Command1_Click);
    ui::on(btnPrintRollGrid, &QPushButton::clicked, this, &frmItemNavigator::btnPrintRollGrid_Click);
    ui::on(vsfgItems, &grid::Grid::doubleClicked, this, &frmItemNavigator::vsfgItems_DblClick);
    ui::on(vsfgSalesOrders, &grid::Grid::doubleClicked, this, &frmItemNavigator::vsfgSalesOrders_DblClick);
    ui::on(vsfgPurchaseOrders, &grid::Grid::doubleClicked, this, &frmItemNavigator::vsfgPurchaseOrders_DblClick);
}

StockGridView frmItemNavigator::stockView() const
{
    StockGridView view = ItemInquiryForm::stockView();
    // Read anew at each call, so a changed tick counts from the next time the view is asked for.
    // The rest of the view stays as the base class set it.
    view.hidePricing = chkHidePrice->isChecked();
    return view;
}

void frmItemNavigator::fillListsFor(int itemId)
{
    UpdateSalesOrderGrid(itemId);
    UpdatePurchaseOrderGrid(itemId);
    UpdateRollGrid(itemId);
}

void frmItemNavigator::UpdateSalesOrderGrid(int itemId)
{
    ListLook look;
    // OrderID is hidden but must stay in the list: btnPrintPickTicket_Click and
    // vsfgSalesOrders_DblClick read it from the selected row.
    look.hidden = {salesordercol::Memo, salesordercol::OrderID};
    // The loop relies on the order of the enum: whatever column lies between Subtotal and Total
    // gets the money format, so a column of another kind must not be put there.
    for (int c = salesordercol::Subtotal; c <= salesordercol::Total; ++c)
        look.formats << qMakePair(c, NavigatorGridMoney);
    fillInquiryList(vsfgSalesOrders, openOrderLines(AppState.db(), itemId, earliestShownDate()), look);
}

void frmItemNavigator::UpdatePurchaseOrderGrid(int itemId)
{
    ListLook look;
    look.centredUpTo = purchasecol::DueDate - 1;
    // Tested at every fill: a user who logs in meanwhile sees what they may.
    if (!shell::HasPermission(QString::fromUtf8(perm::ItemEntry)))
        for (int c = purchasecol::Subtotal; c <= purchasecol::Total; ++c)
            look.hidden << c;
    // The formats are set whether or not the columns were hidden above; without the permission the
    // lines are still listed, just without these columns.
    for (int c = purchasecol::Subtotal; c <= purchasecol::Total; ++c)
        look.formats << qMakePair(c, NavigatorGridMoney);
    fillInquiryList(vsfgPurchaseOrders, openPurchaseLines(AppState.db(), itemId, earliestShownDate()), look);
}

void frmItemNavigator::UpdateRollGrid(int itemId)
{
    ListLook look;
    look.centredUpTo = rollcol::Printed - 1;
    // Rolls are read without a date limit, unlike the two order lists, which pass
    // earliestShownDate().
    fillInquiryList(vsfgRolls, rollsOnHand(AppState.db(), itemId), look);
}

void frmItemNavigator::ClearItemNavigator()
{
    // "Hide Pricing" keeps its tick.
    clearInquiry();
}

void frmItemNavigator::btnPrintPickTicket_Click()
{
    const int row = vsfgSalesOrders->selectionEndRow();
    if (row < 1) {
        ui::Messages::ok(u"No Sales Order selected. Please select a sales order first."_s,
                         u"No Sales Order Selected"_s);
        return;
    }
    // Always one copy straight to the printer: the print quantities are not used here.
    itemInquiryReports.call(&ItemInquiryReports::PrintPickTicket, vsfgSalesOrders->text(row, salesordercol::OrderID),
                            false, 1);
}

void frmItemNavigator::btnPrintSO_Click()
{
    // Works from the stock grid's current row, not from a selected sales order: the report is
    // asked for by item ID and item name.
    const int row = vsfgItems->row();
    if (row < 1)
        return;
    itemInquiryReports.call(&ItemInquiryReports::PrintItemOpenOrders, itemIdAt(row), vsfgItems->text(row, stockcol::Item));
}

void frmItemNavigator::printList(grid::Grid* list)
{
    // A list that was never filled (or was cleared) has nothing to print.
    if (list->rows() == 0)
        return;
    grid::GridPrint options;
    options.documentName = u"Item Navigator - "_s + listedItemName();
    options.orientation = QPageLayout::Portrait;
    // A twip is 1/1440 inch, so 500 is 25 points, or about 0.35 inch.
    options.marginTwips = 500;
    list->print(options);
}

void frmItemNavigator::btnPrintRollGrid_Click()
{
    printList(vsfgRolls);
}

void frmItemNavigator::Command1_Click()
{
    // Remembers just the columns this call hides, so that one already hidden stays hidden
    // afterwards. If Freight is hidden beforehand, the other eight of the nine listed columns go
    // into hiddenNow and are shown again.
    QList<int> hiddenNow;
    for (int c : SalesOrderColumnsLeftOffPrint)
        if (!vsfgSalesOrders->isColHidden(c)) {
            vsfgSalesOrders->setColHidden(c, true);
            hiddenNow << c;
        }
    // Has to run between hiding and showing, since it prints the grid as it stands. With an empty
    // list it returns without printing, and the columns are still restored below.
    printList(vsfgSalesOrders);
    for (int c : hiddenNow)
        vsfgSalesOrders->setColHidden(c, false);
}

void frmItemNavigator::vsfgItems_DblClick()
{
    // A row whose ID cell holds no integer names no item, so it is skipped before the editor is
    // opened.
    const int row = vsfgItems->selectionEndRow();
    if (row < 1 || !vsfgItems->value(row, stockcol::ID).integer())
        return;
    // Opening tests the editor's permission, as its menu item does; a
    // refusal stops here.
    frmItemEntry* editor = ui::Workspace::open<frmItemEntry>().first;
    // Emptied first, so that no box keeps a value of the item shown before.
    editor->showItem(itemIdAt(row));
}

void frmItemNavigator::vsfgSalesOrders_DblClick()
{
    const int row = vsfgSalesOrders->selectionEndRow();
    if (row < 1)
        return;
    // The hidden OrderID cell identifies the order; without an integer in it, 0 is passed on.
    orderEntryWindow.call(&OrderEntryWindow::openOrder,
                          int(vsfgSalesOrders->value(row, salesordercol::OrderID).integer().value_or(0)));
}

void frmItemNavigator::vsfgPurchaseOrders_DblClick()
{
    const int row = vsfgPurchaseOrders->selectionEndRow();
    if (row < 1)
        return;
    purchaseOrderEntryWindow.call(&PurchaseOrderEntryWindow::openPurchaseOrder,
                                  int(vsfgPurchaseOrders->value(row, purchasecol::PO).integer().value_or(0)));
}

} // namespace items
