#pragma once

#include "records/NameCopies.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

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
    // Runs in the transaction just before the copies are rewritten (nullptr: nothing).
    std::function<void(db::Connection&, const QString& from, const QString& to)> prepare;
};

// Whether a rename may run, and whether it ran.
enum class RenameCheck {
    Ok,           // check(): the rename may run; run(): it ran
    NameRequired, // the new name is empty or blank
    Apostrophe,   // the new name holds an apostrophe the rule does not allow
    NameExists,   // a row has the new name already (the renamed one included)
    NoSuchRow,    // no row has the old name (or the ID)
    Protected,    // the old name may not change
};

// Gives an existing row a new name and carries it to the copies of the
// rule, all in one transaction: either every copy carries the new name or
// none does.
class NameChange {
public:
    // The row whose Name matches `oldName` (as the editor's name box holds
    // it); `newName` as typed.
    NameChange(db::Connection& c, RenameRule rule, const QString& oldName, const QString& newName);
    // The row with this ID, shown under `oldName`.
    NameChange(db::Connection& c, RenameRule rule, qint64 id, const QString& oldName, const QString& newName);

    // The name stored: the typed new name without surrounding blanks.
    const QString& newName() const { return m_new; }

    // The checks, before anything is written.
    RenameCheck check() const;
    // Checks again and rewrites every copy; Ok when renamed. A name another
    // workstation gave in between is NameExists. Throws db::Error for other
    // failures, having written nothing.
    RenameCheck run();

private:
    std::optional<qint64> rowId() const;

    db::Connection& m_c;
    RenameRule m_rule;
    std::optional<qint64> m_id;
    QString m_old;
    QString m_new;
};

} // namespace records
