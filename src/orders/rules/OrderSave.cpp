/*
 * Checks an order document and stores it with everything that depends on it: header, lines, stock
 * reservations, down payment or direct sale, status and invoice totals. saveOrder is the centre:
 * it refuses bad figures, swapped items and non-dates before its transaction opens, then locks the
 * order, its invoices and the stock rows in that order, writes, and commits last. checkOrder and
 * missingRequirements answer separately whether the document is complete; saveOrder does not call
 * them, so a caller has to ask first.
 */
#include "orders/rules/OrderSave.h"

#include "ledger/InvoiceTotals.h"
#include "ledger/OrderStatus.h"
#include "ledger/SaveLocks.h"
#include "orders/rules/DirectSale.h"
#include "orders/rules/LineEntry.h"
#include "orders/rules/OrderReservations.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Transaction.h"
#include "platform/format/Dates.h"
#include "platform/format/Limits.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace orders {

namespace {

QVariant money(const Money& m)
{
    return QVariant::fromValue(m);
}

// An invalid date, which is how an empty date box arrives, becomes an invalid QVariant and so is
// stored as NULL.
QVariant dateOrNull(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// The header's columns as the save writes them, status and the entering
// user aside.
db::ColumnValues headerColumns(const OrderDocument& doc, bool newOrder, const ledger::PostedBy& by,
                               const QDateTime& now)
{
    OrderFields f = doc.fields;
    // The ship-from block is one address: without its name none of it is kept.
    if (f.ShipFrom.isEmpty())
        f.ShipFromAddress = f.ShipFromCity = f.ShipFromState = f.ShipFromZip = QString();

    db::ColumnValues v{{u"EditedBy"_s, by.user}, {u"EditedDate"_s, now}};
    for (const OrderTextColumn& t : orderTextColumns()) {
        if (t.always)
            v.append({QString::fromLatin1(t.column), f.*t.field});
        else
            db::putWhenFilled(v, QString::fromLatin1(t.column), f.*t.field);
    }
    // With no rep chosen the column is left out altogether, so an update keeps the rep already
    // stored.
    if (f.SalesRep)
        v.append({u"SalesRep"_s, *f.SalesRep});
    // Totals are recomputed from the document's lines and charges at every save, so the stored
    // figures cannot drift from the lines written beside them.
    const OrderTotals totals = documentTotals(doc);
    // An empty charge or percent box is stored as 0, while an empty date is stored as NULL.
    // DateAdded is part of this list for updates too, so each save sets it to the posting day.
    v << QPair<QString, QVariant>{u"OrderDate"_s, dateOrNull(f.OrderDate)}
      << QPair<QString, QVariant>{u"RequestedShipDate"_s, dateOrNull(f.RequestedShipDate)}
      << QPair<QString, QVariant>{u"DateAdded"_s, by.today}
      << QPair<QString, QVariant>{u"Freight"_s, money(f.Freight.value_or(Money()))}
      << QPair<QString, QVariant>{u"Miscellaneous"_s, money(f.Miscellaneous.value_or(Money()))}
      << QPair<QString, QVariant>{u"DiscountPercent"_s, money(f.DiscountPercent.value_or(Money()))}
      << QPair<QString, QVariant>{u"TaxPercent"_s, money(f.TaxPercent.value_or(Money()))}
      << QPair<QString, QVariant>{u"SubTotal"_s, money(totals.subtotal.roundedHalfAwayFromZero())}
      << QPair<QString, QVariant>{u"Total"_s, money(totals.storedTotal)}
      << QPair<QString, QVariant>{u"TotalCost"_s, money(totals.totalCost)};
    // A stored direct sale stays one: its box is shown unticked and locked.
    if (newOrder || f.DirectSale)
        v.append({u"DirectSale"_s, f.DirectSale ? 1 : 0});
    return v;
}

// The dates held as text in their one stored form, "M/d/yyyy" or empty;
// one that is no date throws format::NotADate.
OrderDocument withStoredDateTexts(OrderDocument doc)
{
    for (const OrderDateText& d : orderDateTexts()) {
        // The reference points into the by-value parameter, so the texts are normalised in this
        // copy and the caller's document keeps what was typed.
        QString& text = doc.fields.*d.field;
        text = format::storedDateText(d.caption, text);
    }
    return doc;
}

// A box emptied over a stored text that is no date clears it, where an
// emptied box otherwise keeps what is stored: kept, that text would refuse
// every later save of the order.
void clearEmptiedNonDates(db::Connection& c, int orderId, const OrderFields& f, db::ColumnValues& columns)
{
    QStringList names;
    for (const OrderDateText& d : orderDateTexts())
        names << QString::fromLatin1(d.column);
    db::Query q(c, u"SELECT %1 FROM Orders WHERE ID = ?"_s.arg(names.join(u", "_s)));
    q.exec({orderId});
    if (!q.next())
        return;
    for (const OrderDateText& d : orderDateTexts()) {
        const QString column = QString::fromLatin1(d.column);
        // A column already in the list must not be appended again, or the UPDATE would name it
        // twice.
        const bool written =
            std::any_of(columns.cbegin(), columns.cend(), [&](const auto& v) { return v.first == column; });
        // For example, a box emptied over a stored "soon" writes an empty text, while one emptied
        // over a readable date adds nothing and the date stays.
        if (!written && (f.*d.field).isEmpty() && !format::dateText(q.text(column)))
            columns.append({column, QString()});
    }
}

// The order's invoices, which its save re-prices.
QList<int> orderInvoices(db::Connection& c, int orderId)
{
    QList<int> out;
    db::Query q(c, u"SELECT ID FROM Invoice WHERE OrderID = ?"_s);
    q.exec({orderId});
    while (q.next())
        out.append(q.toInt(u"ID"_s));
    return out;
}

// Positions matter here: the first two columns are the row's key, writeChangedOrderLines reads
// ItemNumber at index 1 and updates from index 2 on. A column added or moved needs the same change
// in lineValues, whose 19 values are matched to these by position alone.
const QStringList LineColumns{u"OrderID"_s,   u"ItemNumber"_s, u"ItemName"_s,     u"VendorPartNumber"_s, u"ItemDescription"_s,
                              u"Quantity"_s,  u"Shipped"_s,    u"PriceEach"_s,    u"PriceExt"_s,         u"WeightEach"_s,
                              u"WeightExt"_s, u"Item"_s,       u"CostEach"_s,     u"CostExt"_s,          u"Category"_s,
                              u"YardsPerRoll"_s, u"PromiseDate"_s, u"ItemStatus"_s, u"ExpectedShipDate"_s};

// A line's columns as the save writes them, in the order of LineColumns.
QVariantList lineValues(int orderId, const OrderLine& l)
{
    return {orderId,
            l.ItemNumber,
            l.ItemName,
            l.VendorPartNumber,
            l.ItemDescription,
            money(l.Quantity),
            money(l.Shipped),
            money(l.PriceEach),
            money(l.PriceExt),
            money(l.WeightEach),
            money(l.WeightExt),
            l.Item,
            money(l.CostEach),
            money(l.CostExt),
            l.Category,
            l.YardsPerRoll ? money(*l.YardsPerRoll) : QVariant(),
            dateOrNull(l.PromiseDate),
            l.ItemStatus,
            dateOrNull(l.ExpectedShipDate)};
}

// Whether a stored value is the one `written` would store: NULL for NULL
// (a null text is bound as NULL, an empty one is not), figures and dates
// by their value, texts exactly.
bool storedAs(const QVariant& stored, const QVariant& written)
{
    const bool writtenNull = !written.isValid() || written.isNull()
                          || (written.typeId() == QMetaType::QString && written.toString().isNull());
    // Two NULLs are equal and a NULL never equals a value, so a line that gains or loses an
    // optional figure or date counts as changed.
    if (stored.isNull() || writtenNull)
        return stored.isNull() && writtenNull;
    // Tested ahead of the switch because Money is a registered type with no fixed type constant to
    // use as a case label.
    if (written.metaType() == QMetaType::fromType<Money>())
        return Money::fromVariant(stored) == written.value<Money>();
    switch (written.typeId()) {
    case QMetaType::QDate:
        return db::toDate(stored) == written.toDate();
    case QMetaType::Int:
        // Compared as 64-bit numbers, so a column the driver returns in a wider integer type still
        // matches.
        return stored.toLongLong() == written.toLongLong();
    default:
        return stored.toString() == written.toString();
    }
}

} // namespace

// Replaces all of the order's lines, whatever was stored. saveOrder uses it for a new order; a
// stored order goes through writeChangedOrderLines, which leaves unchanged rows untouched.
void writeOrderLines(db::Connection& c, int orderId, const QList<OrderLine>& lines)
{
    db::exec(c, u"DELETE FROM OrderItems WHERE OrderID = ?"_s, {orderId});
    // One flat list, 19 values for each line, so three lines give 57 values that the insert splits
    // by the number of columns.
    QVariantList values;
    for (const OrderLine& l : lines)
        values << lineValues(orderId, l);
    // Every line in one statement.
    db::insertRows(c, u"OrderItems"_s, LineColumns, values);
}

// Brings the stored lines to the given ones by item number with as few writes as it can. With 1, 2
// and 3 stored and 1 (unchanged), 2 (edited) and 4 given, it updates 2, deletes 3 and inserts 4.
void writeChangedOrderLines(db::Connection& c, int orderId, const QList<OrderLine>& lines)
{
    // The stored rows as they are, so that a line is left alone only where
    // writing it would store the same values.
    QHash<int, QVariantList> stored;
    db::Query read(c, u"SELECT %1 FROM OrderItems WHERE OrderID = ?"_s.arg(LineColumns.join(u", "_s)));
    read.exec({orderId});
    while (read.next()) {
        QVariantList row;
        for (qsizetype i = 0; i < LineColumns.size(); ++i)
            row << read.value(int(i));
        stored.insert(read.value(1).toInt(), row);
    }
    QVariantList added;
    // Built at the first line that differs and reused for the rest, so a save that changes no line
    // prepares no UPDATE.
    std::optional<db::Query> update;
    for (const OrderLine& l : lines) {
        const QVariantList values = lineValues(orderId, l);
        const auto row = stored.constFind(l.ItemNumber);
        if (row == stored.cend()) {
            added << values;
            continue;
        }
        bool same = true;
        for (qsizetype i = 0; i < values.size() && same; ++i)
            same = storedAs(row->at(i), values[i]);
        // Taking out each matched row leaves in the hash just the rows that no given line claims,
        // which are deleted below. The comparison has to come before this, since erasing ends the
        // iterator's use.
        stored.erase(row);
        if (same)
            continue;
        if (!update) {
            QStringList set;
            for (qsizetype i = 2; i < LineColumns.size(); ++i)
                set << LineColumns[i] + u" = ?"_s;
            update.emplace(c, u"UPDATE OrderItems SET %1 WHERE OrderID = ? AND ItemNumber = ?"_s.arg(set.join(u", "_s)));
        }
        // Parameters are bound by position: the values of the SET list first, in column order,
        // then the two keys of the WHERE clause.
        for (qsizetype i = 2; i < values.size(); ++i)
            update->bind(values[i]);
        update->bind(orderId).bind(l.ItemNumber).exec();
    }
    if (!stored.isEmpty()) {
        QList<qint64> removed;
        for (auto i = stored.cbegin(); i != stored.cend(); ++i)
            removed.append(i.key());
        // All removed item numbers travel as one key list parameter, so the statement has the same
        // two parameters however many lines go.
        db::exec(c, u"DELETE FROM OrderItems WHERE OrderID = ? AND ItemNumber IN (SELECT ID FROM %1 k)"_s.arg(c.dialect().keyRows()),
                 {orderId, c.dialect().keyList(removed)});
    }
    db::insertRows(c, u"OrderItems"_s, LineColumns, added);
}

// Lists every gap in a fixed order that other code leans on: firstMissing reports the first entry,
// and checkOrder expects the two payment entries after the general ones, so a new requirement for
// all orders belongs above them.
QList<OrderRequirement> missingRequirements(const OrderDocument& doc)
{
    const OrderFields& f = doc.fields;
    QList<OrderRequirement> missing;
    if (f.Customer.isEmpty() || f.Customer == QLatin1String(AddNewCustomerEntry))
        missing << OrderRequirement::Customer;
    if (f.FreightTerms.isEmpty())
        missing << OrderRequirement::FreightTerms;
    if (f.Location.isEmpty())
        missing << OrderRequirement::ShipFrom;
    if (doc.lines.isEmpty())
        missing << OrderRequirement::Lines;
    // Only an empty box is missing; a freight of 0 typed in is an answer and passes. The payment
    // amount below is treated the same way.
    if (!f.Freight)
        missing << OrderRequirement::Freight;
    if (f.DirectSale && doc.downPayment.PaymentMethod.isEmpty())
        missing << OrderRequirement::PaymentType;
    if (f.DirectSale && !doc.downPayment.Amount)
        missing << OrderRequirement::PaymentAmount;
    return missing;
}

std::optional<OrderRequirement> firstMissing(const OrderDocument& doc)
{
    const QList<OrderRequirement> missing = missingRequirements(doc);
    if (missing.isEmpty())
        return std::nullopt;
    return missing.first();
}

QString requirementCaption(OrderRequirement r)
{
    switch (r) {
    case OrderRequirement::Customer:
        return u"Customer"_s;
    case OrderRequirement::FreightTerms:
        return u"Freight Terms"_s;
    case OrderRequirement::ShipFrom:
        return u"Ship From"_s;
    case OrderRequirement::Lines:
        return u"a line item"_s;
    case OrderRequirement::Freight:
        return u"Freight"_s;
    case OrderRequirement::PaymentType:
        return u"Payment Type"_s;
    case OrderRequirement::PaymentAmount:
        return u"Payment Amount"_s;
    }
    return {};
}

OrderCheck checkOrder(const OrderDocument& doc)
{
    // The comparison goes by the order in which the enumerators are declared, so PaymentType and
    // PaymentAmount must stay after the general requirements. A direct sale lacking both a
    // customer and a payment type is answered with Required, since the customer comes first.
    if (const std::optional<OrderRequirement> missing = firstMissing(doc))
        return *missing >= OrderRequirement::PaymentType ? OrderCheck::DirectSaleRequired : OrderCheck::Required;
    if (fieldNotADate(doc.fields))
        return OrderCheck::NotADate;
    return OrderCheck::Ok;
}

// Throws at the first figure outside its accepted range. saveOrder calls it before opening the
// transaction, so a refused figure has touched no row and taken no lock.
void requireOrderFigures(const OrderDocument& doc)
{
    if (doc.lines.size() > format::limits::DocumentLines)
        throw format::RangeError(format::tooManyLinesText(u"An order"));
    for (const OrderLine& l : doc.lines) {
        format::requireAccepted(format::fields::Quantity, l.Quantity, l.ItemNumber);
        format::requireAccepted(format::fields::PriceEach, l.PriceEach, l.ItemNumber);
    }
    const OrderFields& f = doc.fields;
    // The pairs hold references into the document and the field table, so nothing is copied, and
    // each limit sits beside the value it governs.
    const std::pair<const std::optional<Money>&, const format::NumberField&> charges[] = {
        {f.Freight, format::fields::Freight},
        {f.Miscellaneous, format::fields::Miscellaneous},
        {f.DiscountPercent, format::fields::DiscountPercent},
        {f.TaxPercent, format::fields::TaxPercent},
        {doc.downPayment.Amount, format::fields::Payment},
    };
    for (const auto& [value, field] : charges)
        if (value)
            format::requireAccepted(field, *value);
}

// Charges left empty count as 0, the same reading headerColumns uses when it stores them, so the
// total agrees with the stored charges.
OrderTotals documentTotals(const OrderDocument& doc)
{
    const OrderFields& f = doc.fields;
    return orderTotals(doc.lines, OrderCharges{.freight = f.Freight.value_or(Money()),
                                               .miscellaneous = f.Miscellaneous.value_or(Money()),
                                               .discountPercent = f.DiscountPercent.value_or(Money()),
                                               .taxPercent = f.TaxPercent.value_or(Money())});
}

// Returns a copy in which everything ships on the order date: each line's Shipped equals its
// Quantity, and the ship date and ETA are the order date as text. The caller's document keeps its
// own shipped figures, which saveOrder still needs for the reservation.
OrderDocument preparedDirectSale(OrderDocument doc)
{
    OrderFields& f = doc.fields;
    f.RequestedShipDate = f.OrderDate;
    f.ShipDate = format::shortDate(f.OrderDate);
    f.ETA = f.ShipDate;
    for (OrderLine& l : doc.lines)
        l.Shipped = l.Quantity;
    return doc;
}

LinesRefused::LinesRefused(const QString& text, QString title)
    : std::runtime_error(text.toStdString()), m_title(std::move(title))
{
}

namespace {

// A line in the place of a stored line holds the item that line was loaded
// with: the reservation pairs them by position.
void requireStoredItems(const OrderDocument& doc)
{
    const qsizetype paired = std::min(doc.savedLines.size(), doc.lines.size());
    // Take a line loaded with 10 of one item that now holds 15 of another. The pairing would post
    // a change of 5 to the new item and leave the old item's 10 reserved for good. Lines past the
    // loaded ones are new and may hold any item.
    for (qsizetype k = 0; k < paired; ++k)
        if (doc.lines[k].Item != doc.savedLines[k].Item)
            throw LinesRefused(lineUpdateText(LineUpdate::OtherItem), lineUpdateTitle());
}

} // namespace

QString orderChangedText()
{
    return u"This order was changed on another workstation after you opened it. Close it and open it again."_s;
}

QString orderChangedTitle()
{
    return u"Order Changed"_s;
}

// Stores the document and returns the order's ID, with the invoice ID when it was a direct sale.
// Two versions of the document are in play: `doc` as the window gave it feeds the reservation and
// the version checks, while `stored`, with dates normalised and a direct sale marked as shipped,
// supplies the header, the lines and the payment.
SavedOrder saveOrder(db::Connection& c, const OrderDocument& doc, const ledger::PostedBy& by, const QDateTime& now)
{
    requireOrderFigures(doc);
    const bool newOrder = !doc.orderId;
    // A new order (a copy too) has no stored lines for its lines to keep.
    if (!newOrder)
        requireStoredItems(doc);
    // Preparing the direct sale comes first, so the ship date and ETA it fills in pass through the
    // same date form as typed ones.
    const OrderDocument stored = withStoredDateTexts(doc.fields.DirectSale ? preparedDirectSale(doc) : doc);

    db::Transaction tx(c);
    // The order row, locked before anything is written, with the invoices
    // the save re-prices, then the stock rows it posts to (ledger::SaveLocks).
    ledger::SaveLocks locks(c);
    db::ColumnValues columns = headerColumns(stored, newOrder, by, now);
    int orderId = 0;
    if (newOrder) {
        // Each prepend goes to the front, so the row starts with Status, EnteredBy and
        // EnteredDate. These are set on insert alone, EnteredBy and EnteredDate never being
        // rewritten by a later save, and a new order starts as Open whatever status the window
        // carried.
        columns.prepend({u"EnteredDate"_s, now});
        columns.prepend({u"EnteredBy"_s, by.user});
        columns.prepend({u"Status"_s, u"Open"_s});
        orderId = int(db::insertRowReturningId(c, u"Orders"_s, columns));
    } else {
        orderId = *doc.orderId;
        // An order that is gone is missing from the locked rows, which tells a deletion apart from
        // a change by someone else; the two raise different states.
        const QHash<int, ledger::SaveLocks::Order> locked = locks.orders({orderId});
        if (!locked.contains(orderId))
            throw db::RecordChanged(db::RowState::Deleted);
        if (locked.value(orderId).Version != doc.loadedVersion)
            throw db::RecordChanged(db::RowState::Changed);
        // Under the order's lock no shipment of it can be saved meanwhile.
        if (!doc.removedLines.isEmpty() && orderHasShipments(c, orderId))
            throw LinesRefused(lineRemovalText(), lineRemovalTitle());
        locks.invoices(orderInvoices(c, orderId));
        columns.prepend({u"Status"_s, doc.fields.Status.isEmpty() ? u"Open"_s : doc.fields.Status});
        // Needs the finished column list to see which date columns are already in it, and must run
        // before the update, as it reads the stored texts and adds to that list.
        clearEmptiedNonDates(c, orderId, stored.fields, columns);
        db::updateIfCurrent(c, orderRow(), orderId, doc.loadedVersion, columns);
    }

    // The reservation follows the order as it stood before a direct sale
    // ships it: the direct sale's own posting releases what it ships.
    const SyncOrderReservations reservations({.orderId = orderId,
                                              .isNewOrder = newOrder,
                                              .status = doc.fields.Status,
                                              .reopenedFromVoid = doc.reopenedFromVoid,
                                              .location = doc.fields.Location,
                                              .loadedLocation = doc.loadedLocation,
                                              .lines = doc.lines,
                                              .savedLines = doc.savedLines,
                                              .removedLines = doc.removedLines});
    // Worked out from the loaded and current lines in memory, not from the tables, so it can run
    // before the lines are written and tell which stock rows to lock.
    QList<ledger::StockMovement> posted = reservations.movements();
    // These entries carry no quantity: they only name the stock rows the direct sale's own posting
    // will touch, so that all are locked in one go. They never reach the ledger, because
    // reservations.post builds its own list.
    if (stored.fields.DirectSale)
        for (const OrderLine& l : stored.lines)
            if (!l.Shipped.isZero())
                posted.append({.item = l.Item, .location = stored.fields.Location});
    locks.stock(posted);

    if (newOrder)
        writeOrderLines(c, orderId, stored.lines);
    else
        writeChangedOrderLines(c, orderId, stored.lines);
    reservations.post(c, by);

    // A direct sale takes its payment with the sale; any other order keeps
    // its down payment.
    SavedOrder saved{.orderId = orderId, .directSaleInvoice = std::nullopt};
    // For a new direct sale of 10, the reservation just posted commits 10 from `doc`, where
    // nothing has shipped yet; the shipment posted here then works from `stored`, where all 10
    // have. It needs the order's lines in place, hence its position after they are written.
    if (!stored.fields.DirectSale)
        saveDownPayment(c, orderId, stored.downPayment);
    else
        saved.directSaleInvoice = PostDirectSaleShipment(c, orderId, stored, by).invoiceId;

    // A void order keeps the status it was given; any other has it worked out again now that its
    // lines and any direct sale shipment are stored.
    if (doc.fields.Status != u"Void"_s)
        ledger::UpdateOrderStatusByOrder(c, orderId);
    // Comes after the header, lines and direct sale, so the invoices are priced from what this
    // save has written, and before the commit, so order and invoices change together.
    ledger::RecalculateOrderInvoices(c, orderId);
    tx.commit();
    return saved;
}

bool shipmentsLockHeader(const QList<OrderLine>& lines)
{
    Money sum;
    for (const OrderLine& l : lines)
        sum = (sum + l.Shipped).rounded(0, format::Rounding::HalfEven);
    return sum > Money();
}

} // namespace orders
