#pragma once

#include "ledger/StockLedger.h"
#include "platform/db/BoundStatement.h"
#include "platform/db/BusyQueue.h"
#include "platform/format/Money.h"
#include "rolls/rules/QuantityCount.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Connection;
}

// The stock-take by roll serial number: the rolls on hand at a location,
// the serials scanned during the count (InventoryCountRoll, written by the
// scan recorder), and the save that removes the rolls nobody found: their
// yards leave on hand as the save stores, each logged "<description> SN:
// <serial>".
namespace rolls {

// The location's rolls on hand (received, not shipped, not deleted), whose
// item name contains `itemName` (as typed) when it is not empty, by item
// name, ALU and serial.
db::BoundStatement locationRollsStatement(const QString& location, const QString& itemName);

struct CountRollLine {
    qint64 ID = 0;
    QString ALU;
    QString ItemName;
    std::optional<Money> Yards;
    std::optional<int> POID;
    std::optional<int> PORow;
    QDate ReceivedDate;         // the day of ReceivedDate; the count shows no time of day
    QDate WarehouseScannedDate; // the day and the time of day of WarehouseScannedDate
    QTime WarehouseScannedTime;
    std::optional<int> ItemID;
};
QList<CountRollLine> loadLocationRolls(db::Connection& c, const QString& location, const QString& itemName);

// The serials scanned for the count under way (scans not retired by "Clear
// Previous Inventory Scans"), ascending, each scan once per time it was
// scanned.
db::BoundStatement countScansStatement();
QList<qint64> loadCountScans(db::Connection& c);

// A listed roll as the scans are matched against it.
struct ListedRoll {
    qint64 ID = 0;
    Money yards;
};
// What the scans found in the list: the listed rolls scanned (their places
// in the list, each once, in the order first scanned) with their yards, and
// the serials of the scans that match no listed roll, each once, in scan
// order.
struct ScanMatch {
    QList<int> rows;
    Money yards;
    QList<qint64> notFound;
};
ScanMatch matchScans(const QList<ListedRoll>& listed, const QList<qint64>& scans);

// The count by roll needs a description, and one whose log rows the rebuild
// counts.
CountCheck checkRollCount(const QString& description);

// What a count's save did: how many rolls it removed, and the unfound rolls
// it left on hand because they are scanned for a shipment, ascending.
struct SavedRollCount {
    int removed = 0;
    QList<qint64> scannedForShipment;
};

// The count stored in one transaction: each of the `unfound` rolls that is
// still on hand at the location is marked deleted by the user, now, and
// its stored yards are taken off on hand of its item at the location
// through the stock ledger, logged dated `day` and stamped `now`; a roll
// shipped, moved, deleted or counted meanwhile is left alone, and so is a
// roll with a live shipment scan (it is on its way out), which is named.
// The rolls are locked first, in the order every save locks them. The
// count scans are not read again: the window matched them, and "Clear Previous Inventory Scans" meanwhile changes nothing of
// what it removes.
SavedRollCount saveRollCount(db::Connection& c, const QString& location, const QString& description, const QDate& day,
                             const QList<qint64>& unfound, const ledger::PostedBy& by, const QDateTime& now);

// The rolls with a live shipment scan: they are on their way out with a
// shipment, so a count never removes them.
QSet<qint64> rollsScannedForShipment(db::Connection& c);

// "N rolls are scanned for shipment and were not counted.", naming them.
QString scannedForShipmentText(const QList<qint64>& serials);
QString scannedForShipmentTitle();

// What the scan recorder tells of a line it read.
struct CountScanReport {
    enum class Kind {
        NotALabel,          // not blank and no roll serial: stored nowhere
        Waiting,            // a roll serial the database is too busy to take now: kept
        StoredAfterWaiting, // a roll serial that waited, stored now
        NotStored,          // a roll serial given up, for `reason`
    };
    Kind kind = Kind::NotALabel;
    int line = 0; // its number in the input, from 1
    QString text; // the line as read
    QString reason;
};

// The scan recorder: reads what a keyboard-wedge scanner types, one scan per
// line, and stores each roll serial ("SN" and digits, either letter case) as
// one InventoryCountRoll row of the count under way, in the order read and
// each once. Another workstation holding the database never stops it, nor
// does a server that went away: a serial it cannot store within a short
// wait waits, with every later one behind it, and is stored once a retry()
// finds the database answering again, while the caller reads on. At the end
// of the input (finish()) those still waiting wait as a save waits; what the
// database still does not take then is given up. A SQLite file removed,
// moved or replaced under it takes no more scans: each serial from then on
// is given up, and so is the one whose store found it gone. It tells
// (`tell`) each line that is no roll serial and each serial that had to
// wait or was not stored: when it waits and when it is stored or given up.
class CountScanRecorder {
public:
    CountScanRecorder(db::Connection& c, std::function<void(const CountScanReport&)> tell);

    // The next line of the input.
    void read(const QString& line);
    // Tries the waiting serials again.
    void retry();
    // The input has ended.
    void finish();

    bool waiting() const { return !m_scans.isEmpty(); }
    int stored() const { return m_stored; }
    int notStored() const { return m_notStored; }

private:
    struct Serial {
        int line = 0;
        QString text;
        qint64 id = 0;
    };
    void store(const Serial& s, bool waited);
    void giveUp(const Serial& s, const QString& reason);
    void tell(CountScanReport::Kind kind, const Serial& s, const QString& reason = {});

    db::Connection& m_c;
    std::function<void(const CountScanReport&)> m_tell;
    db::BusyQueue<Serial> m_scans;
    // The first waiting serial's transaction, whose COMMIT lost its answer
    // with the connection: it may be stored already.
    QString m_unsureCommit;
    // Why no more scans are stored: the file went.
    QString m_fileGone;
    int m_lines = 0;
    int m_stored = 0;
    int m_notStored = 0;
};

} // namespace rolls

// Moved in memory as it stands when a list of them grows.
Q_DECLARE_TYPEINFO(rolls::CountRollLine, Q_RELOCATABLE_TYPE);
