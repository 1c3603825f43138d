#pragma once

#include "platform/db/BoundStatement.h"
#include "platform/format/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

// The invoices the Receive Payment window lists for a customer and a
// receipt: the receipt's own applications first, then the customer's other
// open invoices. They read Invoice.Paid (0 where it holds nothing).
namespace receivables {

// One invoice as the receipt sees it.
struct ReceiptInvoice {
    int Invoice = 0; // Invoice.ID
    QDate InvoiceDate;
    QDate DueDate;
    Money Total;     // "Original Amount"
    Money amountDue; // what the invoice owed before this receipt
    Money applied;   // what this receipt applies to it
    Money balance() const { return amountDue - applied; }
};

// Whether an invoice is open: its total and its paid amount, each rounded
// to three places, differ (an overpaid invoice and a credit invoice count).
bool isOpenInvoice(const Money& total, const Money& paid);

// The receipt's applications with their invoices, by invoice number.
db::BoundStatement receiptApplicationsStatement(int receiptId);
// Every invoice of the customer, by number, with what was paid on it; the
// open ones are kept by isOpenInvoice.
db::BoundStatement customerInvoicesStatement(const QString& customer);

// The grid's rows: with a receipt, each invoice it applies to, "Amount Due"
// being what the invoice owed before the receipt (Total - Paid + applied);
// then every open invoice of the customer that is not among them, nothing
// applied. Without a customer, none.
QList<ReceiptInvoice> loadReceiptInvoices(db::Connection& c, const QString& customer,
                                          const std::optional<int>& receiptId);

} // namespace receivables
