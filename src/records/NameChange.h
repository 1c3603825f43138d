#pragma once

#include "platform/db/RowVersion.h"
#include "records/NameCopies.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace records {

// What a rename of one kind of named row rewrites: customers, vendors and
// items each have one.
struct RenameRule {
    QString table;                // its Name is the first copy rewritten
    std::vector<NameCopy> copies; // the other tables' copies, in the order they are rewritten
    // Whether a new name may hold an apostrophe: item names may; customer
    // and vendor names travel between the windows and may not.
    bool apostropheAllowed = false;
    // A row that must keep its name (nullptr: none).
    std::function<bool(const QString& name)> isProtected;
    // Whether rows that no stored row owns stand under the new name and
    // would pass to the renamed one (nullptr: none).
    std::function<bool(db::Connection&, const QString& to)> carriedByOthers;
    // Runs in the transaction just before the copies are rewritten (nullptr: nothing).
    std::function<void(db::Connection&, const QString& from, const QString& to)> prepare;
};

// Whether a rename may run, and whether it ran.
enum class RenameCheck {
    Ok,           // check(): the rename may run; run(): it ran
    NameRequired, // the new name is empty or blank
    Apostrophe,   // the new name holds an apostrophe the rule does not allow
    NameExists,   // a row has the new name already (the renamed one included)
    NoSuchRow,    // no stored row was given (the editor held a new, unsaved name)
    Protected,    // the old name may not change
    NameCarried,  // rows of no stored row stand under the new name (RenameRule::carriedByOthers)
};

// Gives an existing row a new name and carries it to the copies of the
// rule, all in one transaction: either every copy carries the new name or
// none does. The row is the one its editor loaded, renamed over the version
// it loaded: a row changed or deleted on another workstation since is
// refused with db::RecordChanged, nothing written.
class NameChange {
public:
    // The row its editor shows (`row`, none for a name not stored) under
    // `oldName` (as the editor's name box holds it); `newName` as typed.
    NameChange(db::Connection& c, RenameRule rule, std::optional<db::LoadedRow> row, const QString& oldName,
               const QString& newName);

    // The name stored: the typed new name without surrounding blanks.
    const QString& newName() const { return m_new; }

    // The checks, before anything is written. Throws db::RecordChanged when
    // the row is no longer as its editor loaded it.
    RenameCheck check() const;
    // Checks again and rewrites every copy; Ok when renamed. A name another
    // workstation gave in between is NameExists; a row changed since it was
    // loaded throws db::RecordChanged. Throws db::Error for other failures,
    // having written nothing.
    RenameCheck run();
    // The row as the rename left it (its key and the version the rename
    // wrote), for the editor that shows it; none until run() renamed it.
    const std::optional<db::LoadedRow>& renamed() const { return m_renamed; }

private:
    db::VersionedRow versioned() const { return {m_rule.table, QStringLiteral("ID")}; }

    db::Connection& m_c;
    RenameRule m_rule;
    std::optional<db::LoadedRow> m_row;
    QString m_old;
    QString m_new;
    std::optional<db::LoadedRow> m_renamed;
};

} // namespace records
