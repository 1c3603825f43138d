#pragma once

#include "platform/db/DbError.h"
#include "platform/db/RowWrites.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace db {

class Connection;

// Two workstations never overwrite each other's record unseen. A record that
// several workstations may edit carries a version column (Schema's
// TableBuilder::version(): "Version", NOT NULL DEFAULT 0) that every save
// raises by one. The window keeps the version it loaded with the record, and
// its save writes by key and that version, inside the save's transaction:
//
//   db::Transaction tx(c);
//   const db::VersionedRow order{u"PurchaseOrder"_s, u"PO"_s};
//   db::updateIfCurrent(c, order, po, loadedVersion, {{u"Status"_s, status}, …});
//   … the lines, which the record's version covers …
//   tx.commit();
//
// A record changed or deleted on another workstation since it was loaded
// throws RecordChanged before anything is written; the transaction rolls
// back, and ui::guarded shows "Record Changed" while the window keeps its
// input. On PostgreSQL the update holds the row's lock until the commit, so a
// second workstation's save waits and then finds the new version; SQLite's
// immediate transaction holds the whole database.

// The column every versioned table has.
inline constexpr auto VersionColumn = "Version";

// A versioned table and the column that is its key: "ID", or the name of a
// table keyed by its name (Term, Kit, ShipMethod). An empty key names the
// only row of a table that holds one row (Company).
struct VersionedRow {
    QString table;
    QString key;
};

// A stored record as a window loaded it: its key and its version. A window
// keeps one while it shows a stored record and none while it shows a new
// one; its save and its delete hand it back.
struct LoadedRow {
    QVariant key;
    qint64 version = 0;
};

// What became of a record since the version a window loaded.
enum class RowState {
    Current, // still the version loaded
    Changed, // saved on another workstation since
    Deleted, // no longer there
};

// A save refused because the record is no longer as it was loaded.
class RecordChanged : public Error {
public:
    explicit RecordChanged(RowState state);
    RowState state() const { return m_state; }

private:
    RowState m_state;
};

// "This record was changed on another workstation after you opened it. Close
// it and open it again." and its title, "Record Changed".
QString recordChangedText();
QString recordChangedTitle();
// What a save or delete of a record deleted meanwhile says instead, and its
// title ("Record Deleted").
QString recordDeletedText();
QString recordDeletedTitle();

// The record's version now; none when there is no such row. What a window
// keeps when it loads the record (read it with the record's other columns
// where it reads them in one statement).
std::optional<qint64> currentVersion(Connection& c, const VersionedRow& t, const QVariant& key);
// The record as a window keeps it when it loads it: its key and version now;
// none when there is no such row.
std::optional<LoadedRow> loadedRow(Connection& c, const VersionedRow& t, const QVariant& key);

// Inside a transaction: takes the record's row lock (PostgreSQL: SELECT … FOR
// UPDATE; SQLite's immediate transaction already holds the database) and
// tells whether it is still at `loaded`. For a save that reads before it
// writes (a number counted under the record).
RowState lockRow(Connection& c, const VersionedRow& t, const QVariant& key, qint64 loaded);
// lockRow, throwing RecordChanged when the record is not at the version the
// window loaded: what a delete or a rename runs before it writes anything.
void lockIfCurrent(Connection& c, const VersionedRow& t, const LoadedRow& loaded);

// Writes the record (db::updateRowByKeyAndVersion) when it is still at
// `loaded`, raising its version, and throws RecordChanged (nothing written)
// when it is not. `values` may be empty (the record's lines changed, not its
// own columns): the version still rises.
void updateIfCurrent(Connection& c, const VersionedRow& t, const QVariant& key, qint64 loaded,
                     const ColumnValues& values);

// The one save of a record a window shows. A stored record (`loaded`) is
// written by updateIfCurrent with `values`; a new one (no `loaded`) is
// inserted with `values` and `onAdd` (its name or key among them). Returns
// the record's key (the ID the database gave a new row). A new record that
// another workstation stored first (a unique index refuses the insert, or the
// one-row table has its row) throws RecordChanged: nothing is written.
QVariant saveRow(Connection& c, const VersionedRow& t, const std::optional<LoadedRow>& loaded,
                 const ColumnValues& values, const ColumnValues& onAdd = {});

} // namespace db
