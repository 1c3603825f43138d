#pragma once

#include "platform/db/RowVersion.h"
#include "platform/ui/Form.h"

#include <optional>

namespace shell {

// An editor whose stored record a rename window renames (customers,
// vendors, items). The rename window hands the record back to the editor
// that asked for the rename, which then shows it under its new name and
// version, as freshly loaded: Exit asks nothing and the next save is made
// over the version the rename wrote.
//
// Work typed in the editor is never dropped nor saved unasked. Typed into
// the record renamed (before "Change Name" or while the rename window was
// open), it stays in the boxes as typed, now over the renamed record: Exit
// asks about it under the new name and Save stores it. Typed into another
// record the editor moved on to, it is asked about (Save, Discard, Cancel)
// as choosing the renamed record from the list would; Cancel keeps it.
class RenamingEditor : public ui::Form {
    Q_OBJECT
public:
    using ui::Form::Form;

    // The record renamed: `before` as the rename found it (the version the
    // rename window was handed), `after` as the rename left it, `name` its
    // new name as stored.
    void showRenamed(const db::LoadedRow& before, const db::LoadedRow& after, const QString& name);

protected:
    // The stored record the editor shows, as it loaded it; none for a new one.
    virtual std::optional<db::LoadedRow> recordShown() const = 0;
    // The record shown was renamed: the editor now holds it at `after`
    // under `name` (its lists show the new name), keeping what was typed.
    virtual void takeNewName(const db::LoadedRow& after, const QString& name) = 0;
    // Shows the stored record `row`, named `name`, as the clerk choosing it
    // would: the work shown is asked about first.
    virtual void showStoredRecord(const db::LoadedRow& row, const QString& name) = 0;
};

} // namespace shell
