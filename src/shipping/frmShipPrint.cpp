/*
 * Prints the chosen documents for the shipments selected in the navigator's list. The base class
 * works through the documents and the selected rows; this class supplies the grid, reads the
 * shipment or invoice ID from each row and calls the matching report procedure. The grid belongs
 * to the navigator and is looked up again for each document.
 */
#include "shipping/frmShipPrint.h"

#include "platform/grid/Grid.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"
#include "shipping/HandOffs.h"
#include "shipping/frmShipmentNavigator.h"

#include <QStringList>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace shipping {

namespace {

// These numbers tie the parts together: the constructor registers each document's controls under
// one, and printDocument switches on it. They follow the order of the entries given to the base
// class, from 0 for packing slips to 2 for invoices.
enum ShipDocument { PackingSlips, BillsOfLading, Invoices };

// The whole number a cell of the navigator's list holds; none when it is empty.
std::optional<int> idIn(const grid::Grid& g, int row, int col)
{
    // An empty cell gives no ID rather than 0, so callers can pass the row over instead of asking
    // for a document numbered 0.
    const std::optional<qint64> id = g.value(row, col).integer();
    return id ? std::optional<int>(int(*id)) : std::nullopt;
}

} // namespace

frmShipPrint::frmShipPrint(QWidget* parent)
    : ui::PrintSelection(u"frmShipPrint"_s,
                         {{u"chkPackingSlip"_s, u"Packing Slip"_s, u"txtPackingSlipQty"_s,
                           shell::holds(perm::PackingSlipReport)},
                          {u"chkBillofLading"_s, u"Bill of Lading"_s, u"txtBOLQty"_s,
                           shell::holds(perm::PackingSlipReport)},
                          {u"chkInvoice"_s, u"Invoice"_s, u"txtInvoiceQty"_s, shell::holds(perm::InvoiceReport)}},
                         parent)
{
    take(PackingSlips, chkPackingSlip, txtPackingSlipQty);
    take(BillsOfLading, chkBillofLading, txtBOLQty);
    take(Invoices, chkInvoice, txtInvoiceQty);
}

const grid::Grid* frmShipPrint::selectionGrid() const
{
    // Null when the navigator is not marked open, and also when it is but no such window is found.
    if (!AppState.ShipmentNavigatorOpen)
        return nullptr;
    const auto* navigator = ui::Workspace::find<frmShipmentNavigator>();
    return navigator ? navigator->vsfgShipments : nullptr;
}

void frmShipPrint::printDocument(int document)
{
    switch (document) {
    case PackingSlips:
        PrintSelectedPackingSlips();
        break;
    case BillsOfLading:
        PrintSelectedBillsOfLading();
        break;
    case Invoices:
        PrintSelectedInvoices();
        break;
    }
}

void frmShipPrint::PrintSelectedPackingSlips()
{
    // May be null; it is dereferenced only inside the callback, which relies on forEachSelected
    // making no call without a grid. The report's answer is not looked at, so one that fails does
    // not keep the next row from being tried.
    const grid::Grid* g = selectionGrid();
    forEachSelected(PackingSlips, [&](int row, int n) {
        if (const std::optional<int> shipment = idIn(*g, row, shipmentcol::ShipmentID))
            shippingReports.call(&ShippingReports::PrintPackingSlip, *shipment, previewing(), n);
    });
}

// Each shipment its own bill of lading; the navigator's BOL makes one of several.
void frmShipPrint::PrintSelectedBillsOfLading()
{
    // Three selected shipments at two copies make three calls of two copies each, every call with
    // a list of one shipment.
    const grid::Grid* g = selectionGrid();
    forEachSelected(BillsOfLading, [&](int row, int n) {
        if (const std::optional<int> shipment = idIn(*g, row, shipmentcol::ShipmentID))
            shippingReports.call(&ShippingReports::PrintBillOfLading, QList<int>{*shipment}, previewing(), n);
    });
}

void frmShipPrint::PrintSelectedInvoices()
{
    const grid::Grid* g = selectionGrid();
    // Collected during the run and named in one message after it, so that a missing invoice does
    // not hold up the rows that follow. With shipments 101 and 104 lacking one, the message lists
    // "101, 104".
    QStringList withoutInvoice;
    forEachSelected(Invoices, [&](int row, int n) {
        if (const std::optional<int> invoice = idIn(*g, row, shipmentcol::InvoiceID))
            shippingReports.call(&ShippingReports::PrintInvoice, *invoice, previewing(), n);
        else
            withoutInvoice << g->text(row, shipmentcol::ShipmentID);
    });
    if (!withoutInvoice.isEmpty())
        ui::Messages::ok(u"These shipments have no invoice, so none was printed for them: "_s
                             + withoutInvoice.join(u", "_s) + u"."_s,
                         u"No Invoice"_s);
}

} // namespace shipping
