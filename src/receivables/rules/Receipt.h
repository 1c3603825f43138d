#pragma once

#include "platform/format/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

// Money received from a customer: the receipt (ReceivePayment) and its
// applications (Payments), one per invoice it pays, with the running paid
// total of each invoice (Invoice.Paid) moved by what the receipt applies to
// it. Every writer of receipts goes through these rules: the receipt
// windows, the invoice navigator and the shipment save, which turns an
// order's down payment into a receipt.
namespace receivables {

// The note of the receipt a shipment save makes of an order's down payment.
inline constexpr auto DownPaymentNote = "Downpayment";

// One application of a receipt to an invoice (a Payments row): the part of
// the receipt paid on the invoice and an amount that lowers what the invoice
// owes without a payment (a terms discount). Negative on a credit invoice.
struct PaymentApplication {
    int Invoice = 0; // Invoice.ID
    Money Amount = {};
    Money Adjustment = {};
};

// A receipt as its writer holds it. Its applications copy the receipt's
// PaymentDate (as EntryDate), PaymentMethod (Method), ReferenceNumber
// (CheckNum) and Customer.
struct Receipt {
    QString Customer = {};
    QDate PaymentDate = {};
    Money Amount = {};
    QString PaymentMethod = {};
    QString ReferenceNumber = {};
    QString Note = {};
    QList<PaymentApplication> applications = {};
};

// Who writes a receipt, and when (EnteredBy/EditedBy, EnteredDate/EditedDate).
struct ReceiptBy {
    QString user;
    QDateTime now;
};

// What a save stored: the receipt's ID, and the invoices whose paid total it
// moved, each once, in the order of the applications. Their orders' status
// is the caller's to recompute.
struct SavedReceipt {
    int receiptId = 0;
    QList<int> invoicesPaid;
};

// Stores a new receipt, inside the caller's transaction (in one of its own
// when there is none), in this order: the ReceivePayment row; then, for each
// application in turn, the invoice's Paid raised by its amount plus its
// adjustment (a relative update, so receipts saved on other workstations
// all count) and its Payments row. Throws db::Error (nothing written).
SavedReceipt saveReceipt(db::Connection& c, const Receipt& receipt, const ReceiptBy& by);

} // namespace receivables
