#pragma once

#include "platform/core/ListEntry.h"
#include "platform/db/BoundStatement.h"
#include "platform/db/EntryList.h"
#include "platform/db/Keyset.h"
#include "platform/format/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
class Query;
}

// The invoices as the invoice navigator finds and lists them, with the
// payments applied to one of them, and the invoice numbers the navigator
// and the invoice report offer. Nothing dated before the user's access date
// is ever listed. Every value is bound.
namespace receivables {

// The navigator's search. An empty customer and no invoice filter nothing;
// without the date range the access date is still the lower bound.
struct InvoiceFilter {
    QString customer;
    std::optional<int> invoice;
    bool notPrinted = false;   // only invoices whose Printed is 0
    bool byInvoiceDate = false; // the invoice dates from startDate to endDate
    QDate startDate;            // raised to accessDate when earlier
    QDate endDate;
    QDate accessDate;
};

// The search: the invoices the filter finds, by customer and number, as the
// navigator's list reads it a screen at a time; a sort by a column of the
// list orders by that column.
db::KeysetList invoiceSearchList(const InvoiceFilter& filter);

// An invoice as the navigator lists it; a NULL column reads as "" or nothing.
struct InvoiceListLine {
    int ID = 0;
    QString Customer;
    QDate InvoiceDate;
    QDate DueDate;
    std::optional<Money> Subtotal;
    std::optional<Money> Freight;
    std::optional<Money> Miscellaneous;
    std::optional<Money> Discount;
    std::optional<Money> Tax;
    std::optional<Money> Total;
    QString TermName;
    std::optional<int> Shipment;
    std::optional<int> OrderID;
    QString MemoField;
    std::optional<int> Printed;
    std::optional<Money> Paid;
};
// An invoice of the list from a row of its query.
InvoiceListLine readInvoiceListLine(const db::Query& q);

// One payment row of an invoice with the receipt it belongs to; a payment
// without a receipt (a direct sale's) has no receipt ID, date, method,
// reference or user.
struct InvoicePaymentLine {
    std::optional<int> ReceivePaymentID;
    QDate PaymentDate;
    Money Amount;
    Money Adjustment;
    QString PaymentMethod;
    QString ReferenceNumber;
    QString EnteredBy;
    qint64 Version = 0; // the receipt's, as listed
};
// The invoice's payment rows, in the order they were entered.
QList<InvoicePaymentLine> loadInvoicePayments(db::Connection& c, int invoiceId);

// The numbers of the invoices dated from `accessDate` on, the newest first,
// each keyed by itself: as a list read a screen at a time, or the first
// `limit` of them.
db::EntryList invoiceNumbers(const QDate& accessDate);
QList<core::ListEntry> invoiceNumbers(db::Connection& c, const QDate& accessDate, int limit);

} // namespace receivables
