/*
 * Ties keys to buttons and handlers, and shows users which keys work. The routes that end in a
 * button go through press(), which moves the focus and lets pending checks run before it clicks;
 * work given as a function runs through guarded(). Shortcuts belong to the window found by
 * owningWindow(), so they act only while the focus is inside it.
 */
#include "platform/ui/Keys.h"

#include "platform/ui/FocusChecks.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guarded.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>

namespace ui {

namespace {

// The window a button's keys work in: its form, else its top-level window.
QWidget* owningWindow(QWidget* w)
{
    // The walk starts at the widget itself and stops at the nearest form, so a form embedded in a
    // larger window keeps its shortcuts to itself instead of sharing them with that whole window.
    for (QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<Form*>(p))
            return p;
    return w->window();
}

// A button's caption as it reads: "&&" is one ampersand, a single one marks
// the access key and is not shown.
QString shownCaption(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "Save && E&xit" reads as "Save & Exit": the pair gives one ampersand, the single one is
        // dropped.
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&')
                plain += text[++i];
            continue;
        }
        plain += text[i];
    }
    return plain;
}

constexpr const char* KeysProperty = "selvageKeys";

class EnterRuns : public QObject {
public:
    // The box is the parent and so owns the filter, which goes when the box does.
    EnterRuns(QWidget* box, std::function<void()> run) : QObject(box), m_run(std::move(run)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the number pad carries KeypadModifier, so that one is masked out. With Shift,
        // Ctrl or Alt held, the key goes on to the box untouched.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        guarded(m_run);
        return true;
    }

private:
    std::function<void()> m_run;
};

} // namespace

void press(QAbstractButton* button)
{
    if (!button || !button->isVisible() || !button->isEnabled())
        return;
    QPointer<QAbstractButton> pressed(button);
    // click() alone moves no focus, so the box being left would not lose it as it does on a mouse
    // click. When flush() returns false the button is not clicked. Handlers run on the way may
    // delete the button, hence the QPointer.
    if (button->focusPolicy() != Qt::NoFocus) {
        button->setFocus(Qt::ShortcutFocusReason);
        if (!FocusChecks::flush())
            return;
    }
    // The check of the box left may have changed what the button does.
    if (pressed && pressed->isEnabled())
        pressed->click();
}

void shortcut(QAbstractButton* button, QKeySequence::StandardKey key)
{
    // The workspace's child window closes itself on Close through the
    // form's closing, which asks about changed work as Escape does; a
    // second binding would make the key ambiguous, and it would do nothing.
    if (key != QKeySequence::Close) {
        auto* keys = new QShortcut(key, owningWindow(button));
        keys->setContext(Qt::WidgetWithChildrenShortcut);
        QPointer<QAbstractButton> target(button);
        QObject::connect(keys, &QShortcut::activated, button, [target] { press(target); });
    }
    // A standard key can have several bindings, and each is added to the tooltip. Close is listed
    // too, although no shortcut is made for it here.
    for (const QKeySequence& keys : QKeySequence::keyBindings(key))
        showKeyInTooltip(button, keys);
}

void shortcut(QWidget* window, QKeySequence::StandardKey key, std::function<void()> run)
{
    auto* keys = new QShortcut(key, owningWindow(window));
    keys->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(keys, &QShortcut::activated, keys, [run = std::move(run)] { guarded(run); });
}

void enterPresses(QWidget* box, QAbstractButton* button)
{
    enterRuns(box, [target = QPointer<QAbstractButton>(button)] { press(target); });
}

void enterRuns(QWidget* box, std::function<void()> commit)
{
    box->installEventFilter(new EnterRuns(box, std::move(commit)));
}

QChar accessKey(const QString& caption)
{
    // The loop ends one short because a trailing ampersand has no letter to mark. Pairs are
    // skipped whole, so "A && &b" gives B.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return caption[i + 1].toUpper();
        ++i;
    }
    return {};
}

void giveAccessKeys(const QList<QAbstractButton*>& buttons)
{
    // Letters already marked in any caption are collected first, so none is handed out twice. With
    // "&Save" and "Send", S is taken and the second becomes "S&end". Earlier buttons choose first,
    // and one with no free letter keeps its caption.
    QList<QChar> taken;
    for (const QAbstractButton* b : buttons)
        if (const QChar key = accessKey(b->text()); !key.isNull())
            taken << key;
    for (QAbstractButton* b : buttons) {
        const QString text = b->text();
        if (!accessKey(text).isNull())
            continue;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'&') { // "&&", an ampersand shown
                ++i;
                continue;
            }
            if (text[i].isLetter() && !taken.contains(text[i].toUpper())) {
                taken << text[i].toUpper();
                b->setText(text.left(i) + u'&' + text.mid(i));
                break;
            }
        }
    }
}

void showKeyInTooltip(QAbstractButton* button, const QKeySequence& keys)
{
    // The keys shown so far are kept in a property of the button, because the tooltip is rebuilt
    // whole each time: a second call adds its key after a comma instead of replacing the first.
    QStringList shown = button->property(KeysProperty).toStringList();
    shown << keys.toString(QKeySequence::NativeText);
    button->setProperty(KeysProperty, shown);
    button->setToolTip(QStringLiteral("%1 (%2)").arg(shownCaption(button->text()), shown.join(QStringLiteral(", "))));
}

} // namespace ui
