/*
 * Hands keys and clicks to a window with a time stamp the caller chooses, so input can carry an
 * earlier time than the moment it arrives. windowSystemNow reads a time on the same clock, which
 * sendKey and sendClick take as their stamp. afterTurns puts work off by passes of the event loop,
 * and AtTheNextBox uses it to act on a message box in two steps, first the late input and then the
 * answer.
 */
#include "LateInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace testing_support {

namespace {

// Notes the time stamp of the last key press and returns false, so that the event still reaches
// the window. 0 means that no press was seen.
class KeyStamp : public QObject {
public:
    quint64 at = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            at = static_cast<QKeyEvent*>(event)->timestamp();
        return false;
    }
};

// Text for Return, Space and the letters; other keys give none. Letters come out in lower case
// whatever the modifiers.
QString keyText(Qt::Key key)
{
    if (key == Qt::Key_Return)
        return QStringLiteral("\r");
    if (key == Qt::Key_Space)
        return QStringLiteral(" ");
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(key)).toLower();
    return {};
}

} // namespace

quint32 windowSystemNow(QWindow* window)
{
    KeyStamp stamp;
    window->installEventFilter(&stamp);
    // Qt sets the stamp inside this call, so the filter has to be in place before it. The release
    // follows so that Shift is not left down.
    qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    window->removeEventFilter(&stamp);
    if (stamp.at == 0)
        ADD_FAILURE() << "the window took no key: the window system's time is not known";
    // Keeps the low 32 bits of the milliseconds, which start again from 0 after about 49.7 days.
    return quint32(stamp.at);
}

void sendKey(QWindow* window, Qt::Key key, quint32 at, Qt::KeyboardModifiers modifiers, Stroke stroke)
{
    const bool repeat = stroke == Stroke::Repeat;
    // As Qt delivers a key: the shortcuts first, unless the focus widget takes it.
    if (qt_sendShortcutOverrideEvent(window, at, key, modifiers, keyText(key), repeat))
        return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, keyText(key), repeat);
    press.setTimestamp(at);
    QSpontaneKeyEvent::setSpontaneous(&press);
    QApplication::sendEvent(window, &press);
    // Hold and Repeat stop here, with the key still down.
    if (stroke != Stroke::Type)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, keyText(key));
    release.setTimestamp(at);
    QSpontaneKeyEvent::setSpontaneous(&release);
    QApplication::sendEvent(window, &release);
}

void sendClick(QWidget* target, quint32 at)
{
    QWindow* window = target->window()->windowHandle();
    // The centre goes through screen coordinates because the target may lie anywhere inside its
    // window, while the event needs a position relative to that window. The window must already
    // have its native handle.
    const QPoint global = target->mapToGlobal(target->rect().center());
    const QPointF local = window->mapFromGlobal(global);
    // Qt takes the time as an int; the bits are the window system's.
    qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        Qt::NoModifier, int(at));
    qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                        Qt::NoModifier, int(at));
}

void afterTurns(int turns, std::function<void()> deliver)
{
    if (turns <= 0) {
        deliver();
        return;
    }
    // Each zero timer is started only when the one before has fired, so with 2 turns two timers
    // run before `deliver`; with 0 or less it runs at once.
    QTimer::singleShot(0, [turns, deliver = std::move(deliver)]() mutable { afterTurns(turns - 1, std::move(deliver)); });
}

AtTheNextBox::AtTheNextBox(std::function<void(QMessageBox*)> late, std::function<void(QMessageBox*)> answer)
    : m_late(std::move(late)), m_answer(std::move(answer))
{
    connect(&m_watch, &QTimer::timeout, this, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A box can be the active modal widget before it is drawn, so exposure is checked too.
        // Stopping the watch limits the object to one box.
        if (box && box->windowHandle() && box->windowHandle()->isExposed()) {
            m_watch.stop();
            boxOnScreen(box);
        }
    });
    m_watch.start(10);
}

void AtTheNextBox::boxOnScreen(QMessageBox* box)
{
    const QPointer<QMessageBox> shown(box);
    // afterTurns is not tied to this object, which must therefore outlive the eight turns; the 200
    // ms timer has it as context and dies with it.
    afterTurns(8, [this, shown] {
        if (!shown)
            return;
        m_late(shown);
        QTimer::singleShot(200, this, [this, shown] {
            // The late input closed the box: both flags stay false and `answer` is not called.
            if (!shown || !shown->isVisible())
                return;
            upWhenAnswered = true;
            m_answer(shown);
            answeredByClerk = !shown || !shown->isVisible();
            // Ends a box left open, so that the code waiting on it can go on.
            if (!answeredByClerk)
                shown->done(0);
        });
    });
}

} // namespace testing_support
