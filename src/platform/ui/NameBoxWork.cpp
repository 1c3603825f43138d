#include "platform/ui/NameBoxWork.h"

#include "platform/db/Dialect.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace ui {

namespace {

constexpr auto HooksName = "qt_name_box_commit";

// What one name box commits, kept as a child of the box so it dies with it.
class NameBoxCommit final : public QObject {
public:
    NameBoxCommit(Form& form, ComboBox* box, std::function<void()> commit)
        : QObject(box), m_form(&form), m_box(box), m_commit(std::move(commit))
    {
        setObjectName(QString::fromLatin1(HooksName));
    }

    // The box names something other than the document the window shows.
    bool pending() const { return m_form && m_box->currentText() != m_form->heldWork().shownKey(); }

    // Commits the box's text; whether the clerk was asked about the work shown.
    bool run()
    {
        asked = false;
        guarded(m_commit);
        return asked;
    }

    void left()
    {
        if (!pending())
            return;
        if (run() && m_form && !m_form->isUnloaded())
            FocusChecks::focusBack(m_box);
    }

    bool asked = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!enter || (key->modifiers() & ~Qt::KeypadModifier) || !pending())
            return false;
        run();
        return true;
    }

private:
    QPointer<Form> m_form;
    ComboBox* m_box;
    std::function<void()> m_commit;
};

NameBoxCommit* commitOf(ComboBox* box)
{
    return box ? box->findChild<NameBoxCommit*>(QString::fromLatin1(HooksName), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

void commitNameOnEnterOrLeave(Form& form, ComboBox* nameBox, std::function<void()> commit)
{
    auto* hooks = new NameBoxCommit(form, nameBox, std::move(commit));
    if (QLineEdit* edit = nameBox->lineEdit()) {
        edit->installEventFilter(hooks);
        // Qt chooses the list's entry of a name typed exactly when the box
        // loses the focus, which would show the record (and ask) inside the
        // focus change itself: the commit on leaving does it, deferred.
        QObject::disconnect(edit, &QLineEdit::editingFinished, nameBox, nullptr);
    }
    nameBox->installEventFilter(hooks);
    FocusChecks::onLeave(nameBox, [hooks] { hooks->left(); });
}

bool nameSettled(Form& form, ComboBox* nameBox)
{
    NameBoxCommit* hooks = commitOf(nameBox);
    if (!hooks || !hooks->pending())
        return true;
    HeldWork& work = form.heldWork();
    if (work.savingForQuestion()) {
        if (work.isNew())
            work.keyTyped();
        else if (!db::sameName(nameBox->currentText(), work.shownKey()))
            setQuietly(nameBox, work.shownKey());
        return true;
    }
    return !hooks->run();
}

NameChange beforeAnotherName(Form& form, ComboBox* nameBox, bool stored)
{
    HeldWork& work = form.heldWork();
    if (!work.changedBesideKey()) {
        work.keyTyped();
        return NameChange::Show;
    }
    const QString wanted = nameBox->currentText();
    const QString shown = work.shownKey();
    if (work.isNew() ? !stored : db::sameName(wanted, shown)) {
        work.keyTyped();
        return NameChange::Stay;
    }
    if (NameBoxCommit* hooks = commitOf(nameBox))
        hooks->asked = true;
    // The list no longer claims the other entry: picking it again asks again.
    nameBox->deselectKeepText();
    setQuietly(nameBox, shown);
    if (form.askToKeepWork() == Form::Keep::Kept || form.isUnloaded())
        return NameChange::Stay;
    setQuietly(nameBox, wanted);
    return NameChange::Show;
}

void showStoredSpelling(ComboBox* nameBox, const QString& typed, const QString& stored, bool chosen)
{
    if (typed == stored || !(chosen || typed.compare(stored, Qt::CaseInsensitive) == 0))
        return;
    setQuietly(nameBox, stored);
    if (QLineEdit* edit = nameBox->lineEdit())
        edit->setCursorPosition(int(stored.size()));
}

} // namespace ui
