#pragma once

#include "platform/db/RowVersion.h"
#include "platform/format/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

// Money received from a customer: the receipt (ReceivePayment) and its
// applications (Payments), one per invoice it pays, with the running paid
// total of each invoice (Invoice.Paid) moved by what the receipt applies to
// it. Every writer of receipts goes through these rules: the two receipt
// windows, the invoice navigator's "Delete Payment" and the shipment save,
// which turns an order's down payment into a receipt.
//
// Invoice.Paid always equals what the applications add up to: a save moves
// each invoice's Paid by the difference between the applications it writes
// and those stored before it (read inside its transaction, under the
// receipt's version check), and a delete takes back what is stored. Every
// invoice whose Paid moved has its order's status recomputed in the same
// transaction, which also raises the order's version.
namespace receivables {

// The note of the receipt a shipment save makes of an order's down payment.
inline constexpr auto DownPaymentNote = "Downpayment";
// The note of every receipt the Adjust Invoice window stores.
inline constexpr auto AdjustmentNote = "Adjustment";

// The table of receipts; its version covers the receipt's applications.
inline const db::VersionedRow ReceiptTable{QStringLiteral("ReceivePayment"), QStringLiteral("ID")};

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

// A stored receipt with its applications (by their IDs) and its version.
struct StoredReceipt {
    int ID = 0;
    Receipt receipt;
    qint64 Version = 0;
    // The customer's name now: a customer's rename rewrites the applications'
    // copy of the name but not the receipt's, so the first application's
    // name wins (the receipt's when it has none).
    QString customerName;

    db::LoadedRow loadedRow() const { return {ID, Version}; }
};
// None when there is no such receipt.
std::optional<StoredReceipt> loadReceipt(db::Connection& c, int receiptId);

// Who writes a receipt, and when (EnteredBy/EditedBy, EnteredDate/EditedDate).
struct ReceiptBy {
    QString user;
    QDateTime now;
};

// What a save or a delete did: the receipt's ID, and the invoices whose
// paid total it moved, each once (those the receipt applies to first, in
// the order of its applications, then those it was taken out of).
struct SavedReceipt {
    int receiptId = 0;
    QList<int> invoicesPaid;
};

// "The payments applied to invoice 7 would bring what was paid on it below
// 0.00.": a save that would take an invoice's paid total below what it owes
// when that is less than nothing (a credit invoice's total), else below 0.
QString paidBelowTotalText(int invoice, const Money& floor);

// Stores a receipt inside the caller's transaction (in one of its own when
// there is none), in this order: the ReceivePayment row (a new one with its
// EnteredBy and EnteredDate; a stored one, `loaded`, over the version its
// window loaded); the receipt's stored applications deleted; then for each
// invoice concerned its Paid moved by what changed (a relative update, so
// receipts saved on other workstations all count) and its new
// applications inserted; then the order status of each invoice whose Paid
// moved. The amount, each application and adjustment must be within their
// limits (format::fields), and an invoice's paid total that the save lowers
// must stay at or above min(0, its total) (paidBelowTotalText): else
// format::RangeError. A receipt changed or deleted since it was loaded throws
// db::RecordChanged; any failure throws, and nothing is written.
SavedReceipt saveReceipt(db::Connection& c, const std::optional<db::LoadedRow>& loaded, const Receipt& receipt,
                         const ReceiptBy& by);
// A new receipt (the down payment a shipment save receives).
SavedReceipt saveReceipt(db::Connection& c, const Receipt& receipt, const ReceiptBy& by);

// Deletes a stored receipt at the version its window loaded: each invoice's
// Paid lowered by what the receipt applied to it as stored, its
// applications and the receipt deleted, the invoices' order status
// recomputed; one transaction. Throws as saveReceipt does.
SavedReceipt deleteReceipt(db::Connection& c, const db::LoadedRow& loaded);

} // namespace receivables
