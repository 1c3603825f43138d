#pragma once

#include "masterdata/NameCopies.h"

#include <QString>
#include <functional>
#include <vector>

namespace db {
class Connection;
}

namespace masterdata {

// What a rename of one kind of master row rewrites.
struct RenameRule {
    QString table;                // the master table: its Name is the first copy rewritten
    std::vector<NameCopy> copies; // the other tables' copies, in the order they are rewritten
    // A row that must keep its name (nullptr: none).
    std::function<bool(const QString& name)> isProtected;
    // Runs in the transaction just before the copies are rewritten (nullptr: nothing).
    std::function<void(db::Connection&, const QString& from, const QString& to)> prepare;
};

// Gives an existing master row a new name and carries it to the copies of
// the rule, all in one transaction: either every copy carries the new name
// or none does.
class NameChange {
public:
    enum class Problem {
        None,
        NameRequired, // the new name is empty or blank
        Apostrophe,   // the new name holds an apostrophe
        NameExists,   // a row has the new name already (the old one included)
        NoSuchRow,    // no row has the old name
        Protected,    // the old name may not change
    };

    // `oldName` as the editor's name box holds it, `newName` as typed.
    NameChange(db::Connection& c, RenameRule rule, const QString& oldName, const QString& newName);

    // The name stored: the typed new name without surrounding blanks.
    const QString& newName() const { return m_new; }

    // The checks, before anything is written.
    Problem check() const;
    // Checks again and rewrites every copy. A name another workstation gave
    // in between is NameExists. Throws db::Error for other failures.
    Problem run();

private:
    db::Connection& m_c;
    RenameRule m_rule;
    QString m_old;
    QString m_new;
};

} // namespace masterdata
