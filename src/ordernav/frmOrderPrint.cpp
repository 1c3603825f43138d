/*
 * Offers three document kinds for printing and runs a ticked one over the orders selected in the
 * navigator. The constructor registers each kind with its tick box and copies box, and
 * printDocument turns a kind's number into its run. The selection is fetched from the navigator
 * anew for each run and not stored here, so with the navigator closed the loops have no orders to
 * go through.
 */
#include "ordernav/frmOrderPrint.h"

#include "ordernav/HandOffs.h"
#include "ordernav/frmOrderNavigator.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace ordernav {

namespace {

// These values are the keys given to take(); the same numbers select the run in printDocument and
// the box in copiesOf.
enum OrderDocument { SalesOrders, Acknowledgements, PickTickets };

// The copies boxes take any length: a number too large for a print run is
// refused, not cut short to one that fits.
constexpr int AnyLength = 0;

} // namespace

frmOrderPrint::frmOrderPrint(QWidget* parent)
    : ui::PrintSelection(u"frmOrderPrint"_s,
                         {{u"chkSalesOrder"_s, u"Sales Order"_s, u"txtSalesOrderQty"_s,
                           shell::holds(perm::SalesOrderReport), AnyLength},
                          {u"chkAcknowledgement"_s, u"Acknowledgement"_s, u"txtAcknowledgementQty"_s,
                           shell::holds(perm::SalesOrderReport), AnyLength},
                          {u"chkPickTicket"_s, u"Pick Ticket"_s, u"txtPickTicketQty"_s,
                           shell::holds(perm::PickTicketReport), AnyLength}},
                         parent)
{
    take(SalesOrders, chkSalesOrder, txtSalesOrderQty);
    take(Acknowledgements, chkAcknowledgement, txtAcknowledgementQty);
    take(PickTickets, chkPickTicket, txtPickTicketQty);
    btnPrint->setDefault(true);
}

const grid::Grid* frmOrderPrint::selectionGrid() const
{
    const auto* navigator = AppState.OrderNavigatorOpen ? ui::Workspace::find<frmOrderNavigator>() : nullptr;
    return navigator ? navigator->vsfgOrders : nullptr;
}

QString frmOrderPrint::emptyCopies(int document) const
{
    // With SalesOrderPrintQty at 3, an emptied acknowledgement box counts as 3 and an emptied pick
    // ticket box as 1.
    return QString::number(document == PickTickets ? 1 : AppState.SalesOrderPrintQty);
}

void frmOrderPrint::printDocument(int document)
{
    switch (document) {
    case SalesOrders:
        PrintSalesOrders();
        break;
    case Acknowledgements:
        PrintAcknowledgements();
        break;
    case PickTickets:
        PrintPickTickets();
        break;
    }
}

QList<int> frmOrderPrint::selectedOrders() const
{
    const auto* navigator = AppState.OrderNavigatorOpen ? ui::Workspace::find<frmOrderNavigator>() : nullptr;
    return navigator ? navigator->selectedOrders() : QList<int>();
}

void frmOrderPrint::printSalesOrders(int document, const QString& title)
{
    const std::optional<int> n = copiesOf(document);
    if (!n)
        return;
    // A document that did not print has said so: the others of the group
    // are not tried.
    for (int id : selectedOrders())
        if (!orderReports.call(&OrderReports::PrintSalesOrder, id, *n, previewing(), title))
            return;
}

void frmOrderPrint::PrintSalesOrders() { printSalesOrders(SalesOrders, QString()); }

// The same report as the sales order under another title, with the copies taken from its own box.
void frmOrderPrint::PrintAcknowledgements() { printSalesOrders(Acknowledgements, u"ACKNOWLEDGEMENT"_s); }

void frmOrderPrint::PrintPickTickets()
{
    const std::optional<int> n = copiesOf(PickTickets);
    if (!n)
        return;
    // The preview flag stands before the copies here, the other way round from PrintSalesOrder.
    // The first order that fails ends the run; those before it stay printed.
    for (int id : selectedOrders())
        if (!orderReports.call(&OrderReports::PrintPickTicket, id, previewing(), *n))
            return;
}

} // namespace ordernav
