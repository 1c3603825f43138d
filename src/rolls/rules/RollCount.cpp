#include "rolls/rules/RollCount.h"

#include "ledger/Barcodes.h"
#include "ledger/SaveLocks.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "rolls/rules/ListColumns.h"
#include "platform/db/Transaction.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QSet>
#include <QThread>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace rolls {

db::BoundStatement locationRollsStatement(const QString& location, const QString& itemName)
{
    db::BoundStatement s{u"SELECT ID, ALU, ItemName, Yards, POID, PORow, ReceivedDate, WarehouseScannedDate, ItemID "
                         "FROM RollSN WHERE (Deleted IS NULL OR Deleted = 0) AND (Shipped = 0 OR Shipped IS NULL) "
                         "AND Received = 1 AND Location = ?"_s,
                         {db::nameKey(location)}};
    if (!itemName.isEmpty())
        s += db::BoundStatement{u" AND ItemName LIKE ?"_s + QString::fromLatin1(db::LikeEscape), {db::likeContains(itemName)}};
    s += u" ORDER BY ItemName NULLS FIRST, ALU NULLS FIRST, ID"_s;
    return s;
}

QList<CountRollLine> loadLocationRolls(db::Connection& c, const QString& location, const QString& itemName)
{
    // Every roll on hand at the location, thousands at a large one.
    db::Query q(c, locationRollsStatement(location, itemName), db::Query::Rows::AllAtOnce);
    q.exec();
    enum Col { ID, ALU, ItemName, Yards, POID, PORow, ReceivedDate, WarehouseScannedDate, ItemID };
    listcolumns::SharedTexts shared;
    return listcolumns::readRows<CountRollLine>(q, [&](CountRollLine& r) {
        r.ID = q.value(ID).toLongLong();
        r.ALU = q.text(ALU);
        r.ItemName = shared(q, ItemName);
        r.Yards = q.optionalMoney(Yards);
        r.POID = q.optionalInt(POID);
        r.PORow = q.optionalInt(PORow);
        r.ReceivedDate = db::toDayAndTime(q.value(ReceivedDate)).first;
        std::tie(r.WarehouseScannedDate, r.WarehouseScannedTime) = db::toDayAndTime(q.value(WarehouseScannedDate));
        r.ItemID = q.optionalInt(ItemID);
    });
}

db::BoundStatement countScansStatement()
{
    return {u"SELECT SN FROM InventoryCountRoll WHERE Deleted = 0 ORDER BY SN"_s, {}};
}

QList<qint64> loadCountScans(db::Connection& c)
{
    db::Query q(c, countScansStatement(), db::Query::Rows::AllAtOnce);
    q.exec();
    QList<qint64> out;
    while (q.next())
        out.append(q.value(0).toLongLong());
    return out;
}

ScanMatch matchScans(const QList<ListedRoll>& listed, const QList<qint64>& scans)
{
    QHash<qint64, int> rowOf;
    rowOf.reserve(listed.size());
    for (int i = int(listed.size()) - 1; i >= 0; --i)
        rowOf.insert(listed[i].ID, i); // the first row of a serial wins
    ScanMatch out;
    QSet<int> seen;
    QSet<qint64> reported;
    for (qint64 scan : scans) {
        const auto found = rowOf.constFind(scan);
        if (found == rowOf.cend()) {
            // A serial scanned twice is named once.
            if (!reported.contains(scan)) {
                reported.insert(scan);
                out.notFound << scan;
            }
            continue;
        }
        // A roll scanned twice counts once.
        if (seen.contains(*found))
            continue;
        seen.insert(*found);
        out.rows << *found;
        out.yards += listed[*found].yards;
    }
    return out;
}

CountCheck checkRollCount(const QString& description)
{
    if (const CountCheck check = checkQuantityCount(description); check != CountCheck::Ok)
        return check;
    return ledger::ledgerNotes::isDocumentNotes(description) ? CountCheck::DescriptionNotCounted : CountCheck::Ok;
}

SavedRollCount saveRollCount(db::Connection& c, const QString& location, const QString& description, const QDate& day,
                             const QList<qint64>& unfound, const ledger::PostedBy& by, const QDateTime& now)
{
    SavedRollCount saved;
    if (unfound.isEmpty())
        return saved;
    const db::Dialect& d = c.dialect();
    db::Transaction tx(c);
    ledger::SaveLocks locks(c);
    locks.rollsUnread(unfound);
    // Read under the rolls' locks: a roll scanned for a shipment is on its
    // way out, and a shipment save would find it gone.
    const QSet<qint64> leaving = rollsScannedForShipment(c);
    QList<qint64> counted;
    for (qint64 id : unfound) {
        if (!leaving.contains(id))
            counted.append(id);
        else if (!saved.scannedForShipment.contains(id))
            saved.scannedForShipment.append(id);
    }
    // Only a roll still on hand where it was counted leaves: all in one
    // statement. Their yards leave on hand at once, as the count by
    // quantity posts its lines.
    db::Query remove(c, u"UPDATE RollSN SET Deleted = 1, DeletedDate = ?, DeletedBy = ?, Version = Version + 1 "
                        "WHERE ID IN (SELECT ID FROM %1 k) AND Location = ? AND Received = 1 "
                        "AND (Shipped = 0 OR Shipped IS NULL) AND (Deleted = 0 OR Deleted IS NULL) RETURNING ID"_s
                         .arg(d.keyRows()));
    remove.exec({now, by.user, d.keyList(counted), db::nameKey(location)});
    QSet<qint64> left;
    while (remove.next())
        left.insert(remove.value(0).toLongLong());
    QList<qint64> removed;
    for (qint64 id : counted)
        if (left.remove(id)) // a roll listed twice leaves once
            removed.append(id);
    ledger::StockLedger::takeOutRolls(c, removed, location, ledger::ledgerNotes::rollCountPrefix(description), day, now,
                                      by);
    tx.commit();
    std::sort(saved.scannedForShipment.begin(), saved.scannedForShipment.end());
    saved.removed = int(removed.size());
    return saved;
}

QSet<qint64> rollsScannedForShipment(db::Connection& c)
{
    QSet<qint64> leaving;
    db::Query q(c, u"SELECT SN FROM BCScanShipment WHERE Deleted = 0"_s, db::Query::Rows::AllAtOnce);
    q.exec();
    while (q.next())
        leaving.insert(q.value(0).toLongLong());
    return leaving;
}

QString scannedForShipmentText(const QList<qint64>& serials)
{
    QStringList names;
    for (const qint64 serial : serials)
        names << ledger::rollSerialText(serial);
    const QString head = serials.size() == 1 ? u"1 roll is scanned for shipment and was not counted."_s
                                             : u"%1 rolls are scanned for shipment and were not counted."_s.arg(serials.size());
    return head + u"\n"_s + names.join(u", "_s);
}

QString scannedForShipmentTitle()
{
    return u"Rolls Not Counted"_s;
}

CountScanRecorder::CountScanRecorder(db::Connection& c, std::function<void(const CountScanReport&)> tell)
    : m_c(c), m_tell(std::move(tell)),
      m_scans([this](const Serial& s, bool waited) { store(s, waited); },
              [this](const Serial& s, const QString& why) { giveUp(s, why); })
{
}

// One scan in a transaction of its own. A connection lost while its COMMIT
// is under way leaves unknown whether the server committed it; the
// transaction's mark, read before the COMMIT, answers that on the session
// made again, so that a scan stored then is not stored a second time (a
// roll with two scans counts twice).
void CountScanRecorder::store(const Serial& s, bool waited)
{
    const auto fileGone = [this] {
        if (m_fileGone.isEmpty() && m_c.fileMoved())
            m_fileGone = u"The database file %1 was removed, moved or replaced: no more scans are stored."_s.arg(
                QDir::toNativeSeparators(QFileInfo(m_c.settings().database).absoluteFilePath()));
        return !m_fileGone.isEmpty();
    };
    if (fileGone())
        throw db::Error(m_fileGone);
    bool stored = false;
    if (!m_unsureCommit.isEmpty()) {
        const std::optional<bool> committed = m_c.committed(m_unsureCommit);
        if (!committed) // the lost session is not yet ended
            throw db::Error::lost(QString::fromLatin1(db::ConnectionLostMessage));
        m_unsureCommit.clear();
        stored = *committed;
    }
    if (!stored) {
        db::Transaction tx(m_c);
        const QString mark = m_c.transactionMark();
        db::exec(m_c, u"INSERT INTO InventoryCountRoll (SN, Deleted) VALUES (?, 0)"_s, {s.id});
        try {
            tx.commit();
        } catch (const db::Error& e) {
            if (e.connectionLost())
                m_unsureCommit = mark;
            throw;
        }
    }
    // Into a file nobody opens again, the scan is lost.
    if (fileGone())
        throw db::Error(m_fileGone);
    ++m_stored;
    if (waited)
        tell(CountScanReport::Kind::StoredAfterWaiting, s);
}

void CountScanRecorder::giveUp(const Serial& s, const QString& reason)
{
    ++m_notStored;
    if (m_unsureCommit.isEmpty()) {
        tell(CountScanReport::Kind::NotStored, s, reason);
        return;
    }
    m_unsureCommit.clear();
    tell(CountScanReport::Kind::NotStored, s,
         u"The connection to the database was lost as it was stored, and whether it was could not be told: %1"_s.arg(
             reason));
}

void CountScanRecorder::tell(CountScanReport::Kind kind, const Serial& s, const QString& reason)
{
    if (m_tell)
        m_tell({kind, s.line, s.text, reason});
}

void CountScanRecorder::read(const QString& line)
{
    ++m_lines;
    if (line.trimmed().isEmpty())
        return;
    const ledger::Scan scan = ledger::readScan(line);
    const Serial serial{m_lines, line, scan.id};
    if (scan.kind != ledger::Scan::Kind::Roll)
        tell(CountScanReport::Kind::NotALabel, serial);
    else if (m_scans.add(m_c, serial))
        tell(CountScanReport::Kind::Waiting, serial);
}

void CountScanRecorder::retry()
{
    m_scans.retry(m_c);
}

void CountScanRecorder::finish()
{
    // As a save waits, for another workstation's lock or for the server to
    // answer again: the busy time-out in all, each try waiting what is left
    // of it, those that fail at once (a server not there) every half second.
    const QDeadlineTimer patience(m_c.busyTimeout());
    while (!m_scans.retry(m_c, int(std::max<qint64>(1, patience.remainingTime())))) {
        if (patience.hasExpired())
            break;
        QThread::msleep(std::min<qint64>(db::BusyRetryEveryMs, patience.remainingTime()));
    }
    m_scans.giveUpAll(m_scans.waitReason());
}

} // namespace rolls
