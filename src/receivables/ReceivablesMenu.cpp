#include "receivables/ReceivablesMenu.h"

#include "receivables/ReceivablesReportDialogs.h"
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
    // Reports > Accounts Receivable, and Reports > Sales > Sales Returns:
    // opened for anyone; OK tests the report's permission.
    shell::menuCommand(u"Invoice"_s).provide(shell::windowCommand<frmInvoiceReport>());
    shell::menuCommand(u"OpenInvoices"_s).provide(shell::windowCommand<frmOpenInvoicesReport>());
    shell::menuCommand(u"mnuOpenInvoicesByRep"_s).provide(shell::windowCommand<frmOpenInvoicesByRepReport>());
    shell::menuCommand(u"Statements"_s).provide(shell::windowCommand<frmCustomerStatementReport>());
    shell::menuCommand(u"CustomerPayments"_s).provide(shell::windowCommand<frmCustomerPaymentsReport>());
    shell::menuCommand(u"SalesReturns"_s).provide(shell::windowCommand<frmSalesReturnRpt>());
}

} // namespace receivables
