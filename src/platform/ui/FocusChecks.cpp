/*
 * Runs checks when the focus leaves a control and handlers when it arrives. The hooks live in a
 * child object of the control; one Filter on the application keeps the last focused control of
 * each watched form in m_last. When the focus moves within a form, the control left goes into
 * m_pending, and flush() runs its guard and check from the event loop, or earlier if a key or
 * mouse press comes first. A check refuses by calling focusBack(), a guard by returning false.
 */
#include "platform/ui/FocusChecks.h"

#include "platform/ui/Form.h"
#include "platform/ui/Guarded.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace ui {

namespace {

// The handlers of one control, kept as a child object so they die with it.
class ControlHooks : public QObject {
public:
    explicit ControlHooks(QWidget* control) : QObject(control) { setObjectName(QStringLiteral("qt_focus_hooks")); }
    std::function<void()> leave;
    std::function<bool()> guard;
    std::function<void()> enter;
    bool selectAll = false;
};

ControlHooks* hooksOf(QWidget* w, bool create)
{
    if (!w)
        return nullptr;
    // ControlHooks has no Q_OBJECT, so findChild() cannot tell it from other QObject children by
    // type; the object name singles it out.
    if (auto* h = w->findChild<ControlHooks*>(QStringLiteral("qt_focus_hooks"), Qt::FindDirectChildrenOnly))
        return h;
    return create ? new ControlHooks(w) : nullptr;
}

// The form (or other window) a widget belongs to; a popup is a window of its own.
QWidget* formOf(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (qobject_cast<Form*>(p) || p->isWindow())
            return p;
    }
    return nullptr;
}

// The control that owns a focus widget: the widget itself or the nearest
// ancestor inside the form that has handlers (the line edit of a combo box or
// a date box counts as the box).
QWidget* controlOf(QWidget* w, QWidget* form)
{
    for (QWidget* p = w; p && p != form; p = p->parentWidget())
        if (hooksOf(p, false))
            return p;
    return w;
}

void selectWholeText(QWidget* w)
{
    if (auto* le = qobject_cast<QLineEdit*>(w))
        le->selectAll();
    else if (auto* sb = qobject_cast<QAbstractSpinBox*>(w))
        sb->selectAll();
    else if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->lineEdit())
        cb->lineEdit()->selectAll();
}

class Filter : public QObject {
public:
    static Filter& instance()
    {
        static Filter* f = [] {
            auto* filter = new Filter;
            filter->setParent(qApp);
            qApp->installEventFilter(filter);
            QObject::connect(qApp, &QApplication::focusChanged, filter,
                             [filter](QWidget*, QWidget* now) { filter->focusChanged(now); });
            return filter;
        }();
        return *f;
    }

    void focusChanged(QWidget* now)
    {
        // No focus widget means the application lost the focus. m_last stays, so coming back to
        // the same box runs no check, while coming back to another one can.
        if (!now)
            return;
        QWidget* form = formOf(now);
        if (!form)
            return;
        if (!form->property("qt_focus_watched").toBool()) {
            // Every form is watched: a box may guard its leaving from before
            // it was placed in its form.
            if (!qobject_cast<Form*>(form))
                return;
            watch(form);
        }
        QWidget* control = controlOf(now, form);
        QPointer<QWidget>& last = m_last[form];
        QWidget* previous = last.data();
        last = control;
        if (m_returning || previous == control)
            return;
        // Focus moves made by a running check queue no further check.
        if (!m_running && previous) {
            if (ControlHooks* h = hooksOf(previous, false); h && (h->leave || h->guard)) {
                m_pending = previous;
                QTimer::singleShot(0, this, [this] { flush(); });
            }
        }
        if (ControlHooks* h = hooksOf(control, false); h && (h->enter || h->selectAll)) {
            QPointer<QWidget> target(control);
            QTimer::singleShot(0, this, [target] {
                // Queued behind the leave check above: if that one took the focus back, or the
                // control is gone, nothing is selected or run.
                if (!target || !target->hasFocus())
                    return;
                ControlHooks* hooks = hooksOf(target, false);
                if (!hooks)
                    return;
                if (hooks->selectAll)
                    selectWholeText(target);
                if (hooks->enter)
                    hooks->enter();
            });
        }
    }

    bool flush()
    {
        // Called from within a running check, this drops what waits and reports success without
        // running it.
        if (!m_pending || m_running) {
            m_pending = nullptr;
            return true;
        }
        QPointer<QWidget> control = m_pending;
        // Cleared first, so that of the timer and eventFilter(), whichever comes second finds
        // nothing to run.
        m_pending = nullptr;
        ControlHooks* h = hooksOf(control, false);
        if (!h || (!h->leave && !h->guard))
            return true;
        m_running = true;
        m_refused = false;
        // Copies, because a check may destroy the control, and its hooks with it, while it runs.
        const auto guard = h->guard;
        const auto check = h->leave;
        if (guard && !guard())
            m_refused = true;
        else if (check)
            check();
        m_running = false;
        return !m_refused;
    }

    void focusBack(QWidget* control)
    {
        if (!control)
            return;
        m_refused = true;
        // While m_returning is set, focusChanged() records the move but queues neither the check
        // of the control being left nor an enter handler.
        m_returning = true;
        control->setFocus(Qt::OtherFocusReason);
        // setFocus() in an inactive window brings no focusChanged signal, so the control is
        // recorded here as well.
        m_last[formOf(control)] = control;
        m_returning = false;
        selectWholeText(control);
    }

    // The map goes by address, which a later form may reuse.
    void forget(QObject* form) { m_last.remove(form); }
    void watch(QWidget* form)
    {
        form->setProperty("qt_focus_watched", true);
        QObject::connect(form, &QObject::destroyed, this, [this, form] { forget(form); });
    }
    void pend(QWidget* control) { m_pending = control; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!m_pending)
            return false;
        // Tab from box A to box B and press a key before the timer fires: A's check runs first,
        // and if it refuses through focusBack(), the key is lost and A has the focus again.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Shortcut:
            // The waiting check comes first; a refusal drops this input.
            return !flush();
        default:
            return false;
        }
    }

private:
    QHash<QObject*, QPointer<QWidget>> m_last;
    QPointer<QWidget> m_pending;
    bool m_running = false;
    bool m_refused = false;
    bool m_returning = false;
};

void watchForm(QWidget* control)
{
    if (QWidget* form = formOf(control); form && !form->property("qt_focus_watched").toBool())
        Filter::instance().watch(form);
}

} // namespace

void FocusChecks::onLeave(QWidget* control, std::function<void()> check)
{
    watchForm(control);
    // Run from Qt's event delivery: a failure is shown here, never passed on.
    hooksOf(control, true)->leave = [check = std::move(check)] { guarded(check); };
}

void FocusChecks::guardLeave(QWidget* control, std::function<bool()> guard)
{
    watchForm(control);
    hooksOf(control, true)->guard = [guard = std::move(guard)] {
        // Starts false, so a guard that throws before it answers counts as a refusal.
        bool passed = false;
        guarded([&] { passed = guard(); });
        return passed;
    };
}

void FocusChecks::onEnter(QWidget* control, std::function<void()> handler)
{
    watchForm(control);
    hooksOf(control, true)->enter = [handler = std::move(handler)] { guarded(handler); };
}

void FocusChecks::selectAllOnFocus(std::initializer_list<QWidget*> controls)
{
    for (QWidget* c : controls) {
        watchForm(c);
        hooksOf(c, true)->selectAll = true;
    }
}

void FocusChecks::focusBack(QWidget* control)
{
    Filter::instance().focusBack(control);
}

bool FocusChecks::flush()
{
    return Filter::instance().flush();
}

bool FocusChecks::leave(QWidget* control)
{
    Filter& f = Filter::instance();
    // A check still waiting for an earlier control runs first, since pend() would overwrite it;
    // its result is not returned. For a control without a check or guard, or from within a running
    // check, the answer is true.
    f.flush();
    f.pend(control);
    return f.flush();
}

} // namespace ui
