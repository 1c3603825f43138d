#pragma once

#include "platform/format/Limits.h"
#include "platform/format/Money.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

// The partner's order file turned into sales orders of the contract
// customer. The whole file is read and checked before anything is stored;
// then every order is stored in one transaction with the record of the
// import, so a file is imported whole or not at all, and only once.
namespace partner {

// A row of the file that becomes an order line.
struct PartnerOrderLine {
    int fileLine = 0;     // where its row starts in the file
    int ItemNumber = 0;   // column 2
    QString itemText;     // column 17, each "*" a blank: matched against item names
    Money Quantity;       // column 20
    Money PriceEach;      // column 22
};

// A partner order: the row whose line number is "1" (its header columns) and
// the rows after it up to the next such row.
struct PartnerOrder {
    int fileLine = 0;
    QString OrderNumber; // column 1, the partner's purchase order number
    QDate OrderDate;     // column 6, day/month/year
    QString ShipToAddress1, ShipToAddress2, ShipToCity, ShipToState, ShipToZip; // columns 7-11
    QString BillToAddress1, BillToAddress2, BillToCity, BillToState, BillToZip; // columns 12-16
    QList<PartnerOrderLine> lines;
};

// The orders of a file, or its first fault.
struct PartnerOrderFile {
    QList<PartnerOrder> orders;
    int faultLine = 0; // 0: the file is sound
    QString fault;     // what is wrong on that line
    int emptyRows = 0; // rows passed over: blank, or separators and blanks alone

    bool ok() const { return faultLine == 0; }
    int lineCount() const;
};

// The last row of the file that is read: the heading, then as many rows as
// one document has lines, so that the largest order the limits allow comes
// through whole. The rows after it would be lost.
inline constexpr int LastOrderFileRow = 1 + format::limits::DocumentLines;

// Reads the file's rows as the partner writes them: row 1 holds headings;
// from row 2 on, one order line a row, to the end of the file; an empty row
// (every cell empty) is passed over and counted. Every cell is trimmed, then
// its apostrophes are removed. A row with line number "1" starts an order;
// rows before the first such row are passed over. Faults, each with the line
// it stands on: malformed CSV, no heading row (an empty file, or a first row
// whose line number is a whole number: an order line, which would be passed
// over), a row with data but no purchase order number, a
// line number that is not a whole number or repeats one of its order, a
// quantity or price that is not a plain decimal number (format::isPlainDecimal:
// "1e5", "1,000" and "$1.50" are not) or is beyond the limit of the order
// window's field (format::fields), an order date that is not a
// day/month/year date, and data in a row after LastOrderFileRow; a file in
// UTF-16 or with a byte-order mark is decoded, one holding NUL bytes
// otherwise is not text (format::CsvReader).
PartnerOrderFile readPartnerOrderFile(const QByteArray& bytes);

// What the clerk is told of a file stored: "<file> imported: 6 orders, 9
// lines", and ", 3 empty rows skipped" when there were any.
QString importedText(const QString& fileName, const PartnerOrderFile& file);

// "Line 7: the quantity "ten" is not a number. Nothing was imported."
QString faultText(const PartnerOrderFile& file);

// An import stored in PartnerImport.
struct PartnerImportRecord {
    int ID = 0;
    QString FileHash;
    QString FileName;
    QDateTime ImportDate;
    QString ImportedBy;
    int OrderCount = 0;
    int LineCount = 0;
};

// The file's content as PartnerImport.FileHash keeps it: SHA-256, hexadecimal.
QString fileHash(const QByteArray& bytes);

// The import of a file with this content, or of a file of this name (the
// latest), if there was one.
std::optional<PartnerImportRecord> loadImportOfContent(db::Connection& c, const QString& hash);
std::optional<PartnerImportRecord> loadImportOfName(db::Connection& c, const QString& fileName);

// "<file> was imported on <date> by <user>. Nothing was imported."
QString alreadyImportedText(const PartnerImportRecord& earlier);
// "<file> of the same name was imported on <date> by <user>. Its orders may be imported twice. Import it anyway?"
QString sameNameText(const PartnerImportRecord& earlier);

// The file being imported, as PartnerImport records it.
struct ImportedFile {
    QString FileName;
    QString FileHash;
    QDateTime ImportDate; // now; the orders are added on its day
    QString ImportedBy;   // the signed-in user
};

enum class OrderImportResult {
    Imported,
    AlreadyImported, // a file of the same content was stored first (by another workstation meanwhile)
};

struct OrderImportOutcome {
    OrderImportResult result = OrderImportResult::Imported;
    QList<int> orderIds;         // Imported: the new orders, in file order
    PartnerImportRecord earlier; // AlreadyImported: the import that came first
};

// Stores the orders of a sound file and its PartnerImport row in one
// transaction: per order an "Open" Orders row of the contract customer at
// the partner's location, and its OrderItems rows, each item found by the
// end of its name (letter case and trailing blanks aside; the placeholder
// item when none or no text, whatever its length), the totals
// the lines' extensions, and the stock of its lines reserved at that
// location as a new order's save reserves it ("Order <ID> Entry", signed by
// the importing user, on the import's day). No status is recomputed. A
// database error rolls everything back and throws.
OrderImportOutcome importPartnerOrders(db::Connection& c, const PartnerOrderFile& file, const ImportedFile& imported);

} // namespace partner
