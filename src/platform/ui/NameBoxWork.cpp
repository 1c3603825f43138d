#include "platform/ui/NameBoxWork.h"

#include "platform/db/Dialect.h"
#include "platform/ui/Form.h"
#include "platform/ui/HeldWork.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace ui {

namespace {

void showQuietly(QComboBox* box, const QString& text)
{
    const QSignalBlocker block(box);
    box->setEditText(text);
}

} // namespace

NameChange beforeAnotherName(Form& form, QComboBox* nameBox, bool stored, bool chosen)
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
    showQuietly(nameBox, shown);
    if (form.askToKeepWork() == Form::Keep::Kept || form.isUnloaded())
        return NameChange::Stay;
    showQuietly(nameBox, wanted);
    return NameChange::Show;
}

} // namespace ui
