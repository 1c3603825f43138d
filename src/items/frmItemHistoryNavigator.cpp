/*
 * Fills three lists for one item ID and opens the entry window behind a double-clicked shipment or
 * receipt. fillListsFor, the override that receives the ID, runs the three Update methods; each
 * queries through AppState.db(), passing earliestShownDate(), and hands the rows to
 * fillInquiryList. The double-click handlers work from what the grids hold, so they act on the
 * rows last filled.
 */
#include "items/frmItemHistoryNavigator.h"

#include "items/HandOffs.h"
#include "platform/grid/Grid.h"
#include "platform/ui/Guarded.h"
#include "shell/AppState.h"

using namespace Qt::StringLiterals;
using shell::AppState;

namespace items {

frmItemHistoryNavigator::frmItemHistoryNavigator(QWidget* parent)
    : ItemInquiryForm(u"frmItemHistoryNavigator"_s, u"Item History Navigator"_s, StockGrid::History, parent)
{
    vsfgShipments = addList(u"vsfgShipments"_s, u"Shipments"_s);
    vsfgPurchaseOrders = addList(u"vsfgPurchaseOrders"_s, u"PO Receipts"_s);
    vsfgAdjustments = addList(u"vsfgAdjustments"_s, u"Adjustments"_s);
    for (grid::Grid* list : {vsfgShipments, vsfgAdjustments}) {
        list->setSelection(grid::Selection::Row);
        list->setSortOnHeaderClick(true);
    }
    // Receipts are selected by cell, and sorting by header click is not switched on for them here,
    // unlike the two lists above.
    vsfgPurchaseOrders->setSelection(grid::Selection::Cells);

    ui::on(vsfgShipments, &grid::Grid::doubleClicked, this, &frmItemHistoryNavigator::vsfgShipments_DblClick);
    ui::on(vsfgPurchaseOrders, &grid::Grid::doubleClicked, this, &frmItemHistoryNavigator::vsfgPurchaseOrders_DblClick);
}

void frmItemHistoryNavigator::fillListsFor(int itemId)
{
    UpdateShipmentGrid(itemId);
    UpdatePurchaseOrderGrid(itemId);
    UpdateAdjustmentsGrid(itemId);
}

void frmItemHistoryNavigator::UpdateShipmentGrid(int itemId)
{
    fillInquiryList(vsfgShipments, shipmentLines(AppState.db(), itemId, earliestShownDate()));
}

void frmItemHistoryNavigator::UpdatePurchaseOrderGrid(int itemId)
{
    fillInquiryList(vsfgPurchaseOrders, purchaseReceipts(AppState.db(), itemId, earliestShownDate()));
}

void frmItemHistoryNavigator::UpdateAdjustmentsGrid(int itemId)
{
    fillInquiryList(vsfgAdjustments, manualAdjustments(AppState.db(), itemId, earliestShownDate()));
}

void frmItemHistoryNavigator::ClearItemHistoryNavigator()
{
    clearInquiry();
}

void frmItemHistoryNavigator::vsfgShipments_DblClick()
{
    const int row = vsfgShipments->selectionEndRow();
    // Row numbers below 1 stand for no list row, so a double-click without one opens nothing.
    if (row < 1)
        return;
    shipmentEntryWindow.call(&ShipmentEntryWindow::openShipment, vsfgShipments->text(row, shipmentcol::Shipment));
}

void frmItemHistoryNavigator::vsfgPurchaseOrders_DblClick()
{
    const int row = vsfgPurchaseOrders->selectionEndRow();
    if (row < 1)
        return;
    // The PO cell is read as a number; a cell without an integer is passed on as 0.
    purchaseOrderEntryWindow.call(&PurchaseOrderEntryWindow::openPurchaseOrder,
                                  int(vsfgPurchaseOrders->value(row, receiptcol::PO).integer().value_or(0)));
}

} // namespace items
