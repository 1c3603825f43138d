#include "platform/ui/NameBoxWork.h"

#include "platform/db/Dialect.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/HeldWork.h"

namespace ui {

NameChange beforeAnotherName(Form& form, ComboBox* nameBox, bool stored, bool chosen)
{
    HeldWork& work = form.heldWork();
    if (!work.changedBesideKey()) {
        work.keyTyped();
        return NameChange::Show;
    }
    const QString wanted = nameBox->currentText();
    const QString shown = work.shownKey();
    if (work.isNew() ? !(stored && chosen) : db::sameName(wanted, shown)) {
        // A stored name typed in passing is not the new record's name: the
        // list's click that may follow asks about the name typed before it.
        if (!stored)
            work.keyTyped();
        return NameChange::Stay;
    }
    setQuietly(nameBox, shown);
    if (form.askToKeepWork() == Form::Keep::Kept || form.isUnloaded())
        return NameChange::Stay;
    setQuietly(nameBox, wanted);
    return NameChange::Show;
}

} // namespace ui
