/*
 * Keeps scanned labels on disk until the database has dealt with them, as one JSON record a line.
 * A start record opens the file, and scan, wrote and done records follow; takeLeftOver replays
 * them to find what still waits. It has to run before the first add, because an add with nothing
 * waiting replaces the whole file. m_waiting decides whether the file is replaced, appended to or
 * removed, and m_failure tells how the latest write went.
 */
#include "shipping/rules/ScanJournal.h"

#include "platform/core/Folders.h"
#include "platform/db/ConnectionSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace shipping {

namespace {

// Reads errno, so it has to be called before clean-up that could change it.
QString systemError(const QString& path)
{
    return u"%1: %2"_s.arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)));
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // write may take part of the bytes: if 60 of 100 go, the next pass starts at byte 60 with
        // 40 left. An interrupted call is repeated and not counted as a failure.
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// The folder's entry of a file made or renamed in it reaches the disk too:
// else a power cut may leave the folder without the file, however well the
// file itself was synced.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

QJsonValue orderValue(std::optional<qint64> order)
{
    return order ? QJsonValue(*order) : QJsonValue(QJsonValue::Null);
}

std::optional<qint64> orderOf(const QJsonObject& record)
{
    const QJsonValue v = record.value("order"_L1);
    return v.isDouble() ? std::optional<qint64>(v.toInteger()) : std::nullopt;
}

QByteArray line(const QJsonObject& record)
{
    // JSON escapes line breaks inside strings, so a label that holds one still makes a single
    // line; takeLeftOver reads line by line and depends on it.
    return QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray scanLine(const JournaledScan& s)
{
    return line({{"scan"_L1, s.id},
                 {"at"_L1, s.at.toString(Qt::ISODateWithMs)},
                 {"by"_L1, s.user},
                 {"text"_L1, s.text}});
}

QByteArray writeLine(qint64 id, const ScanWrite& w)
{
    const bool removed = w.result == RollScan::Result::Removed;
    return line({{"wrote"_L1, id},
                 {"as"_L1, removed ? u"removed"_s : u"recorded"_s},
                 {"order"_L1, w.order},
                 {"line"_L1, w.line}});
}

} // namespace

std::optional<ScanJournal> ScanJournal::forDatabase(const db::ConnectionSettings& settings)
{
    if (settings.driver == db::Driver::SQLite && !settings.isSqliteFile())
        return std::nullopt;
    const QString identity = settings.identity();
    // The first 16 hex digits, 8 of the hash's 20 bytes, make a short file name without the
    // separators an identity may contain.
    const QByteArray key = QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return ScanJournal(QDir(core::userStateFolder()).filePath(u"shipscan-%1.journal"_s.arg(QString::fromLatin1(key))),
                       identity);
}

ScanJournal::ScanJournal(QString path, QString database) : m_path(std::move(path)), m_database(std::move(database))
{
}

ScanJournal::LeftOver ScanJournal::takeLeftOver()
{
    LeftOver left;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return left;
    QList<JournaledScan> scans;
    while (!file.atEnd()) {
        // A line the end of a run cut short reads as no record.
        const QJsonObject record = QJsonDocument::fromJson(file.readLine()).object();
        if (record.contains("database"_L1)) {
            left.order = orderOf(record);
        } else if (record.contains("scan"_L1)) {
            JournaledScan s;
            s.id = record.value("scan"_L1).toInteger();
            s.at = QDateTime::fromString(record.value("at"_L1).toString(), Qt::ISODateWithMs);
            s.user = record.value("by"_L1).toString();
            s.text = record.value("text"_L1).toString();
            s.leftOver = true;
            // Numbering goes on above the scans in the file, finished ones included: after 1 to 3
            // the next is 4. A number used twice would let one done record take off two labels.
            m_next = std::max(m_next, s.id + 1);
            scans.append(s);
        } else if (record.contains("wrote"_L1)) {
            const qint64 id = record.value("wrote"_L1).toInteger();
            for (JournaledScan& s : scans)
                if (s.id == id)
                    s.write = ScanWrite{record.value("as"_L1).toString() == "removed"_L1 ? RollScan::Result::Removed
                                                                                        : RollScan::Result::Recorded,
                                        record.value("order"_L1).toInteger(), record.value("line"_L1).toInt()};
        } else if (record.contains("done"_L1)) {
            const qint64 id = record.value("done"_L1).toInteger();
            scans.removeIf([id](const JournaledScan& s) { return s.id == id; });
            // A done record also carries the order shown after it, so the order moves along with
            // the scans: order 7 at the start, scans 1 and 2, then done 1 with order 9 leaves scan
            // 2 and order 9.
            left.order = orderOf(record);
        }
    }
    file.close();
    left.scans = scans;

    m_waiting.clear();
    if (scans.isEmpty()) {
        QFile::remove(m_path);
        return left;
    }
    QByteArray lines = startLine(left.order);
    for (const JournaledScan& s : scans) {
        lines += scanLine(s);
        if (s.write)
            lines += writeLine(s.id, *s.write);
        m_waiting.insert(s.id);
    }
    // Starting the file over also drops a last line cut short, which has no newline and would run
    // into the next record. If the rewrite fails, the earlier file stays and still holds these
    // scans.
    rewrite(lines);
    return left;
}

qint64 ScanJournal::add(const QString& text, const QDateTime& at, const QString& user,
                        std::optional<qint64> orderShown)
{
    const qint64 id = m_next++;
    const QByteArray scan = scanLine({.id = id, .text = text, .at = at, .user = user});
    // The first that waits starts the file afresh, with the order shown.
    const bool written = m_waiting.isEmpty() ? rewrite(startLine(orderShown) + scan) : append(scan);
    // A label that could not be written keeps its number but does not wait, so noteWrite and done
    // pass it over.
    if (written)
        m_waiting.insert(id);
    return id;
}

void ScanJournal::noteWrite(qint64 id, const ScanWrite& write)
{
    if (m_waiting.contains(id))
        append(writeLine(id, write));
}

void ScanJournal::done(qint64 id, std::optional<qint64> orderShown)
{
    finish({id}, orderShown);
}

void ScanJournal::drop(const QList<qint64>& ids)
{
    finish(ids, std::nullopt);
}

void ScanJournal::finish(const QList<qint64>& ids, std::optional<qint64> orderShown)
{
    QByteArray lines;
    for (const qint64 id : ids)
        if (m_waiting.remove(id))
            lines += line({{"done"_L1, id}, {"order"_L1, orderValue(orderShown)}});
    if (lines.isEmpty())
        return;
    if (!m_waiting.isEmpty()) {
        append(lines);
        return;
    }
    // Nothing waits: nothing to find again.
    if (QFile::remove(m_path) || !QFileInfo::exists(m_path))
        m_failure.clear();
    else
        m_failure = systemError(m_path);
}

QByteArray ScanJournal::startLine(std::optional<qint64> order) const
{
    return line({{"database"_L1, m_database}, {"order"_L1, orderValue(order)}});
}

bool ScanJournal::append(const QByteArray& lines)
{
    // No O_CREAT: rewrite makes the file, start record first, so a missing one is an error here
    // and not a journal begun in the middle.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        m_failure = systemError(m_path);
        return false;
    }
    // The length to cut back to if the append fails: when 40 of 90 bytes reach a 300-byte file, it
    // is truncated to 300 again.
    const off_t before = ::lseek(fd, 0, SEEK_END);
    const bool written = before >= 0 && writeAll(fd, lines) && ::fsync(fd) == 0;
    if (written) {
        m_failure.clear();
    } else {
        m_failure = systemError(m_path);
        // A record cut short would run into the next one written.
        if (before >= 0 && ::ftruncate(fd, before) == 0)
            ::fsync(fd);
    }
    ::close(fd);
    return written;
}

bool ScanJournal::rewrite(const QByteArray& lines)
{
    const QString folder = QFileInfo(m_path).path();
    if (!core::makePrivateFolder(folder)) {
        m_failure = u"%1: the folder cannot be made"_s.arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // Written whole beside it, then put in its place: a run that ends
    // half-way leaves the journal as it was.
    const QString part = m_path + u".part"_s;
    // O_TRUNC empties a part file that an interrupted run left behind.
    const int fd = ::open(QFile::encodeName(part).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_failure = systemError(part);
        return false;
    }
    // Synced before the rename: otherwise a power cut could leave the journal's name on contents
    // that never reached the disk.
    bool written = writeAll(fd, lines) && ::fsync(fd) == 0;
    if (!written)
        m_failure = systemError(part);
    ::close(fd);
    if (written && ::rename(QFile::encodeName(part).constData(), QFile::encodeName(m_path).constData()) != 0) {
        m_failure = systemError(m_path);
        written = false;
    }
    if (!written) {
        QFile::remove(part);
        return false;
    }
    // The file is in its place; a folder the system cannot sync keeps it all the same.
    syncFolder(folder);
    m_failure.clear();
    return true;
}

} // namespace shipping
