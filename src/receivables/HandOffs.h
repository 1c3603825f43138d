#pragma once

#include "platform/core/HandOff.h"
#include "reports/ReceivablesReports.h"
#include "reports/SalesAnalyses.h"

#include <functional>

// The report procedures the receivables windows and dialogs run
// (docs/HANDOFFS.md), in their typed forms: an options struct where the
// procedure has one (a start date raised to the user's access date is
// written back into the caller's struct), the "all" entries as the sentinel
// texts. Each answers whether its report was shown. The reports library
// provides them when the program is wired; one not provided says "This
// report is not available in this version.". The windows and dialogs test
// the permissions themselves.
namespace receivables {

struct ReceivablesReports {
    // The invoice document: shown (`preview`) or printed in `copies` copies
    // without a dialog; marked printed either way.
    std::function<bool(int invoiceId, bool preview, int copies)> PrintInvoice;
    std::function<bool(reports::CustomerStatementOptions&)> PrintCustomerStatements;
    std::function<bool(const reports::OpenInvoicesOptions&)> ShowOpenInvoicesReport;
    std::function<bool(const reports::OpenInvoicesByRepOptions&)> ShowOpenInvoicesByRepReport;
    std::function<bool(reports::CustomerPaymentsOptions&)> ShowCustomerPaymentsReport;
    std::function<bool(reports::SalesReturnOptions&)> ShowSalesReturnReport;
};
inline handoff::Slot<ReceivablesReports> receivablesReports{handoff::Kind::Report};

} // namespace receivables
