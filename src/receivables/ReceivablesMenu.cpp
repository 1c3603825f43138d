#include "receivables/ReceivablesMenu.h"

#include "receivables/frmInvoiceNavigator.h"
#include "receivables/frmReceivePayment.h"
#include "receivables/frmReceivePayment2.h"
#include "shell/MenuCommands.h"

using namespace Qt::StringLiterals;

namespace receivables {

void registerMenuActions()
{
    // The menu tests each item's permission before it opens the window.
    shell::menuCommand(u"InvoiceNavigator"_s).provide(shell::windowCommand<frmInvoiceNavigator>());
    shell::menuCommand(u"ReceivePayment"_s).provide(shell::windowCommand<frmReceivePayment2>());
    shell::menuCommand(u"mnuAdjustInvoice"_s).provide(shell::windowCommand<frmReceivePayment>());
}

} // namespace receivables
