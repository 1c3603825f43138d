#include "partner/rules/OrderImport.h"

#include "orders/rules/OrderLine.h"
#include "orders/rules/OrderReservations.h"
#include "orders/rules/OrderSave.h"
#include "orders/rules/OrderTotals.h"
#include "partner/rules/PartnerAccount.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Transaction.h"
#include "platform/format/Conversions.h"
#include "platform/format/CsvReader.h"
#include "platform/format/Dates.h"
#include "platform/format/Limits.h"

#include <QCryptographicHash>
#include <QSet>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace partner {

namespace {

// What every imported order and line carries.
const QString ImportTerms = u"Net 60"_s;
constexpr int ImportSalesRep = 98;
const QString ImportOrderType = u"REGULAR"_s;
const QString ImportEnteredBy = u"ZuroveImport"_s;
const QString ImportLineStatus = u"CONFIRMED-IN STOCK"_s;
// The item a line takes when its text names none.
constexpr int UnknownItemId = 3833;
const QString UnknownItemName = u"Zurove Item Not Found"_s;
const QString UnknownItemCategory = u"OTHER"_s;

// A cell as the import reads it: trimmed, then without apostrophes. A cell
// the row lacks reads as "".
QString cell(const format::CsvRecord& row, int column)
{
    return row.fields.value(column - 1).trimmed().remove(u'\'');
}

std::optional<int> wholeNumber(const QString& text, int minDigits, int maxDigits)
{
    if (text.size() < minDigits || text.size() > maxDigits)
        return std::nullopt;
    for (QChar ch : text)
        if (!ch.isDigit())
            return std::nullopt;
    return text.toInt();
}

// Day/month/year, the year in four digits or two (00-49 this century, 50-99 the last).
std::optional<QDate> dayMonthYear(const QString& text)
{
    const QStringList parts = text.split(u'/');
    if (parts.size() != 3)
        return std::nullopt;
    const auto day = wholeNumber(parts[0], 1, 2);
    const auto month = wholeNumber(parts[1], 1, 2);
    auto year = wholeNumber(parts[2], 2, 4);
    if (!day || !month || !year || parts[2].size() == 3)
        return std::nullopt;
    if (parts[2].size() == 2)
        *year += *year < 50 ? 2000 : 1900;
    const QDate d(*year, *month, *day);
    return d.isValid() ? std::optional(d) : std::nullopt;
}

// A line number as the import reads column 2: a whole number.
std::optional<int> lineNumberOf(const QString& text)
{
    bool whole = false;
    const int n = text.toInt(&whole);
    return whole ? std::optional<int>(n) : std::nullopt;
}

// A blank line, or one of separators and blanks alone.
bool isEmptyRow(const format::CsvRecord& row)
{
    for (int column = 1; column <= row.fields.size(); ++column)
        if (!cell(row, column).isEmpty())
            return false;
    return true;
}

PartnerOrderFile fault(PartnerOrderFile file, int line, const QString& what)
{
    file.orders.clear();
    file.faultLine = line;
    file.fault = what;
    return file;
}

QString quoted(const QString& text) { return u'"' + text + u'"'; }

// A figure of a row: a plain decimal number (format::isPlainDecimal) that
// the order window's field takes. Nothing, and `what` in `fault`, for
// anything else: no number ("the quantity "ten" is not a number"), one
// written otherwise ("the quantity "1e5" is not a plain decimal number"),
// which another program may read as another figure than the partner meant,
// or one the field refuses ("Qty must be a number from …", the full stop
// left to the fault's own sentence).
std::optional<Money> rowFigure(const format::NumberField& field, const QString& text, const QString& what,
                               QString& fault)
{
    if (!format::isPlainDecimal(text)) {
        fault = u"the %1 %2 is not %3"_s.arg(what, quoted(text),
                                            format::isNumeric(text) ? u"a plain decimal number"_s : u"a number"_s);
        return std::nullopt;
    }
    const std::optional<Money> figure = Money::parse(text);
    if (!figure || !format::accepts(field, *figure)) {
        fault = format::refusalText(field);
        fault.chop(1);
        return std::nullopt;
    }
    return figure;
}

// Texts are stored as text, an empty one too (a null QString would bind NULL).
QString textOf(const QString& s) { return s.isNull() ? u""_s : s; }
QVariant text(const QString& s) { return textOf(s); }

// The item whose name ends with the text, compared as names are (letter
// case aside, without trailing blanks), the first by name and ID; the
// placeholder item for no text or no match. Missing values read as "" and
// 0. The name's end is compared as text, not matched by a pattern: the
// partner's text may be of any length, and SQLite refuses a pattern of more
// than 50,000 characters outright.
orders::OrderLine itemLine(db::Connection& c, const QString& itemText)
{
    orders::OrderLine l;
    const QString key = db::nameKey(itemText);
    if (!key.isEmpty()) {
        // Both engines count a text's length and places in characters.
        const int length = int(key.toUcs4().size());
        db::Query q(c, u"SELECT ID, Name, Category, Weight, VendorPartNumber, Description, LandedCost, YardsPerRoll FROM Item "
                       "WHERE LENGTH(RTRIM(Name)) >= ? "
                       "AND LOWER(SUBSTR(RTRIM(Name), LENGTH(RTRIM(Name)) - ? + 1)) = LOWER(CAST(? AS TEXT)) "
                       "ORDER BY Name, ID LIMIT 1"_s);
        q.exec({length, length, key});
        if (q.next()) {
            l.Item = q.toInt(u"ID"_s);
            l.ItemName = textOf(q.text(u"Name"_s));
            l.Category = textOf(q.text(u"Category"_s));
            l.WeightEach = q.money(u"Weight"_s);
            l.VendorPartNumber = textOf(q.text(u"VendorPartNumber"_s));
            l.ItemDescription = textOf(q.text(u"Description"_s));
            l.CostEach = q.money(u"LandedCost"_s);
            l.YardsPerRoll = q.money(u"YardsPerRoll"_s);
            return l;
        }
    }
    l.Item = UnknownItemId;
    l.ItemName = UnknownItemName;
    l.Category = UnknownItemCategory;
    l.VendorPartNumber = textOf(itemText);
    l.ItemDescription = textOf(itemText);
    l.YardsPerRoll = Money();
    return l;
}

db::ColumnValues orderRow(const PartnerOrder& o, const orders::OrderTotals& totals, const QDate& added)
{
    const QString none = u""_s;
    return {{u"OrderNumber"_s, text(o.OrderNumber)},
            {u"Customer"_s, ContractCustomer},
            {u"OrderDate"_s, o.OrderDate},
            {u"ShipDate"_s, none},
            {u"RequestedShipDate"_s, o.OrderDate},
            {u"ETA"_s, none},
            {u"ShipTo"_s, ContractCustomer},
            {u"ShipToAddress1"_s, text(o.ShipToAddress1)},
            {u"ShipToAddress2"_s, text(o.ShipToAddress2)},
            {u"ShipToCity"_s, text(o.ShipToCity)},
            {u"ShipToState"_s, text(o.ShipToState)},
            {u"ShipToZip"_s, text(o.ShipToZip)},
            {u"ShipToContact"_s, none},
            {u"ShipToPhone"_s, none},
            {u"ShipToFax"_s, none},
            {u"BillTo"_s, ContractCustomer},
            {u"BillToAddress1"_s, text(o.BillToAddress1)},
            {u"BillToAddress2"_s, text(o.BillToAddress2)},
            {u"BillToCity"_s, text(o.BillToCity)},
            {u"BillToState"_s, text(o.BillToState)},
            {u"BillToZip"_s, text(o.BillToZip)},
            {u"BillToContact"_s, none},
            {u"BillToPhone"_s, none},
            {u"BillToFax"_s, none},
            {u"Terms"_s, ImportTerms},
            {u"Status"_s, u"Open"_s},
            {u"DateAdded"_s, added},
            {u"ShipMethod"_s, none},
            {u"SubTotal"_s, QVariant::fromValue(totals.subtotal)},
            {u"Freight"_s, QVariant::fromValue(Money())},
            {u"Miscellaneous"_s, QVariant::fromValue(Money())},
            {u"DiscountPercent"_s, QVariant::fromValue(Money())},
            {u"TaxPercent"_s, QVariant::fromValue(Money())},
            {u"Total"_s, QVariant::fromValue(totals.total)},
            {u"EnteredBy"_s, ImportEnteredBy},
            {u"Memo"_s, none},
            {u"InvoiceMemo"_s, none},
            {u"SalesType"_s, none},
            {u"SalesRep"_s, ImportSalesRep},
            {u"DirectSale"_s, 0},
            {u"TotalCost"_s, QVariant::fromValue(totals.totalCost)},
            {u"FOB"_s, none},
            {u"ProductCategory"_s, none},
            {u"RequestedDeliveryDate"_s, none},
            {u"Location"_s, PartnerLocation},
            {u"FreightTerms"_s, none},
            {u"TPBillTo"_s, none},
            {u"TPBillToA1"_s, none},
            {u"TPBillToA2"_s, none},
            {u"TPBillToCity"_s, none},
            {u"TPBillToState"_s, none},
            {u"TPBillToZip"_s, none},
            {u"TPContact"_s, none},
            {u"TPPhone"_s, none},
            {u"TPFax"_s, none},
            {u"TPAcctNo"_s, none},
            {u"PickTicketPrinted"_s, 0},
            {u"Flagged"_s, 0},
            {u"ShipFrom"_s, none},
            {u"ShipFromAddress"_s, none},
            {u"ShipFromCity"_s, none},
            {u"ShipFromState"_s, none},
            {u"ShipFromZip"_s, none},
            {u"Memo2"_s, none},
            {u"OrderType"_s, ImportOrderType}};
}

std::optional<PartnerImportRecord> loadImport(db::Connection& c, const QString& condition, const QString& value)
{
    db::Query q(c, u"SELECT ID, FileHash, FileName, ImportDate, ImportedBy, OrderCount, LineCount FROM PartnerImport WHERE "_s
                       + condition + u" ORDER BY ImportDate DESC, ID DESC LIMIT 1"_s);
    q.exec({value});
    if (!q.next())
        return std::nullopt;
    return PartnerImportRecord{q.toInt(u"ID"_s),         q.text(u"FileHash"_s),    q.text(u"FileName"_s),
                               q.dateTime(u"ImportDate"_s), q.text(u"ImportedBy"_s), q.toInt(u"OrderCount"_s),
                               q.toInt(u"LineCount"_s)};
}

// "on 3/15/2026 10:00:00 AM by clerk"
QString importedWhen(const PartnerImportRecord& r)
{
    return u"on %1 by %2"_s.arg(format::shortDateTime(r.ImportDate), r.ImportedBy);
}

} // namespace

int PartnerOrderFile::lineCount() const
{
    int n = 0;
    for (const PartnerOrder& o : orders)
        n += int(o.lines.size());
    return n;
}

PartnerOrderFile readPartnerOrderFile(const QByteArray& bytes)
{
    PartnerOrderFile file;
    const format::CsvFile csv = format::CsvReader::read(bytes);
    if (!csv.ok())
        return fault(file, csv.faultLine, csv.fault);
    // Without its heading row the file's first order line would be taken for
    // it and its order lost.
    if (csv.records.empty() || lineNumberOf(cell(csv.records.front(), 2)))
        return fault(file, csv.records.empty() ? 1 : csv.records.front().line, u"the file has no heading row"_s);
    // Row 1 holds the headings. Every row after it is read: an empty one is
    // passed over and counted, and one with data but no purchase order
    // number is refused, so that no row is ever left out unsaid.
    QSet<int> numbers; // of the order being read
    for (std::size_t i = 1; i < csv.records.size(); ++i) {
        const format::CsvRecord& row = csv.records[i];
        if (isEmptyRow(row)) {
            ++file.emptyRows;
            continue;
        }
        if (int(i) + 1 > LastOrderFileRow)
            return fault(file, row.line, u"the file holds rows after row %1, which an import does not read"_s.arg(LastOrderFileRow));
        if (cell(row, 1).isEmpty())
            return fault(file, row.line, u"the row has no purchase order number"_s);
        const QString lineNumber = cell(row, 2);
        if (lineNumber == u"1") {
            PartnerOrder o;
            o.fileLine = row.line;
            o.OrderNumber = cell(row, 1);
            const QString date = cell(row, 6);
            const auto orderDate = dayMonthYear(date);
            if (!orderDate)
                return fault(file, row.line, u"the order date %1 is not a day/month/year date"_s.arg(quoted(date)));
            o.OrderDate = *orderDate;
            o.ShipToAddress1 = cell(row, 7);
            o.ShipToAddress2 = cell(row, 8);
            o.ShipToCity = cell(row, 9);
            o.ShipToState = cell(row, 10);
            o.ShipToZip = cell(row, 11);
            o.BillToAddress1 = cell(row, 12);
            o.BillToAddress2 = cell(row, 13);
            o.BillToCity = cell(row, 14);
            o.BillToState = cell(row, 15);
            o.BillToZip = cell(row, 16);
            file.orders << o;
            numbers.clear();
        }
        if (file.orders.isEmpty())
            continue; // before the first order: passed over
        PartnerOrder& order = file.orders.last();
        PartnerOrderLine l;
        l.fileLine = row.line;
        const std::optional<int> number = lineNumberOf(lineNumber);
        if (!number)
            return fault(file, row.line, u"the line number %1 is not a whole number"_s.arg(quoted(lineNumber)));
        l.ItemNumber = *number;
        if (numbers.contains(l.ItemNumber))
            return fault(file, row.line, u"line number %1 appears twice in order %2"_s.arg(l.ItemNumber).arg(order.OrderNumber));
        numbers.insert(l.ItemNumber);
        l.itemText = cell(row, 17).replace(u'*', u' ');
        QString wrong;
        const auto q = rowFigure(format::fields::Quantity, cell(row, 20), u"quantity"_s, wrong);
        if (!q)
            return fault(file, row.line, wrong);
        l.Quantity = *q;
        const auto p = rowFigure(format::fields::PriceEach, cell(row, 22), u"price"_s, wrong);
        if (!p)
            return fault(file, row.line, wrong);
        l.PriceEach = *p;
        order.lines << l;
    }
    return file;
}

QString importedText(const QString& fileName, const PartnerOrderFile& file)
{
    QString text = u"%1 imported: %2 orders, %3 lines"_s.arg(fileName).arg(file.orders.size()).arg(file.lineCount());
    if (file.emptyRows == 1)
        text += u", 1 empty row skipped"_s;
    else if (file.emptyRows > 1)
        text += u", %1 empty rows skipped"_s.arg(file.emptyRows);
    return text;
}

QString faultText(const PartnerOrderFile& file)
{
    return u"Line %1: %2. Nothing was imported."_s.arg(file.faultLine).arg(file.fault);
}

QString fileHash(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

std::optional<PartnerImportRecord> loadImportOfContent(db::Connection& c, const QString& hash)
{
    return loadImport(c, u"FileHash = ?"_s, hash);
}

std::optional<PartnerImportRecord> loadImportOfName(db::Connection& c, const QString& fileName)
{
    return loadImport(c, u"FileName = ?"_s, db::nameKey(fileName));
}

QString alreadyImportedText(const PartnerImportRecord& earlier)
{
    return u"%1 was imported %2. Nothing was imported."_s.arg(earlier.FileName, importedWhen(earlier));
}

QString sameNameText(const PartnerImportRecord& earlier)
{
    return u"%1 of the same name was imported %2. Its orders may be imported twice. Import it anyway?"_s.arg(
        earlier.FileName, importedWhen(earlier));
}

OrderImportOutcome importPartnerOrders(db::Connection& c, const PartnerOrderFile& file, const ImportedFile& imported)
{
    OrderImportOutcome outcome;
    try {
        db::Transaction tx(c);
        if (auto earlier = loadImportOfContent(c, imported.FileHash))
            return {OrderImportResult::AlreadyImported, {}, *earlier};
        // The record first: a second workstation storing the same file waits
        // here for the first one's transaction, then finds its row.
        db::insertRow(c, u"PartnerImport"_s,
                      {{u"FileHash"_s, imported.FileHash},
                       {u"FileName"_s, imported.FileName},
                       {u"ImportDate"_s, imported.ImportDate},
                       {u"ImportedBy"_s, imported.ImportedBy},
                       {u"OrderCount"_s, int(file.orders.size())},
                       {u"LineCount"_s, file.lineCount()}});
        for (const PartnerOrder& o : file.orders) {
            QList<orders::OrderLine> lines;
            for (const PartnerOrderLine& pl : o.lines) {
                orders::OrderLine l = itemLine(c, pl.itemText);
                l.ItemNumber = pl.ItemNumber;
                l.Quantity = pl.Quantity;
                l.PriceEach = pl.PriceEach;
                l.ItemStatus = ImportLineStatus;
                lines << orders::withExtensions(l);
            }
            // Unrounded: the partner's amounts are kept to the ten-thousandth.
            const orders::OrderTotals totals = orders::orderTotals(lines, orders::OrderCharges{});
            const int id = int(db::insertRowReturningId(c, u"Orders"_s, orderRow(o, totals, imported.ImportDate.date())));
            orders::writeOrderLines(c, id, lines);
            // Each line reserves its stock as a new order's save does.
            orders::SyncOrderReservations({.orderId = id,
                                           .isNewOrder = true,
                                           .status = u"Open"_s,
                                           .location = PartnerLocation,
                                           .lines = lines})
                .post(c, {imported.ImportedBy, imported.ImportDate.date()});
            outcome.orderIds << id;
        }
        tx.commit();
    } catch (const db::Error& e) {
        // Rolled back. Another workstation stored the same file first.
        if (e.isUniqueViolation())
            if (auto earlier = loadImportOfContent(c, imported.FileHash))
                return {OrderImportResult::AlreadyImported, {}, *earlier};
        throw;
    }
    return outcome;
}

} // namespace partner
