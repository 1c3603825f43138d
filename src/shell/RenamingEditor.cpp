#include "shell/RenamingEditor.h"

#include "platform/ui/HeldWork.h"

namespace shell {

void RenamingEditor::showRenamed(const db::LoadedRow& before, const db::LoadedRow& after, const QString& name)
{
    const std::optional<db::LoadedRow> shown = recordShown();
    const bool renamedIsShown = shown && shown->key == before.key && shown->version == before.version;
    // Loaded again, the record would replace what was typed into it; the
    // rename changed nothing but its name, so the typed work stays over
    // the new version instead.
    if (renamedIsShown && heldWork().changedBesideKey())
        takeNewName(after, name);
    else
        showStoredRecord(after, name);
}

} // namespace shell
