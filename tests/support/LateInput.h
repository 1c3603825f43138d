#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtGlobal>
#include <functional>

class QMessageBox;
class QWidget;
class QWindow;

namespace testing_support {

// Keys and clicks as the window system hands them over: stamped with the
// time they were given (QInputEvent::timestamp) and delivered when the test
// says, as a busy machine hands input over late, after the window under it
// changed.

// The window system's time now, as it stamps what it delivers to `window`
// (a Shift key, which types nothing, carries it): on the offscreen platform
// Qt stamps input with its own clock. `window` must take keys (no modal
// window blocking it).
quint32 windowSystemNow(QWindow* window);

// A key given at `at`, handed by the window system to `window` (its widget
// with the focus takes it, its shortcuts looked up first): pressed and
// released, pressed and held down, or one of the repeats of a key held down.
enum class Stroke { Type, Hold, Repeat };
void sendKey(QWindow* window, Qt::Key key, quint32 at, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             Stroke stroke = Stroke::Type);

// A click given at `at` in the middle of `target`, through the window
// system to the window that holds it.
void sendClick(QWidget* target, quint32 at);

// Runs `deliver` once the event loop has turned `turns` times from now.
void afterTurns(int turns, std::function<void()> deliver);

// The clerk's side of the next real message box (the program's own, not
// the scripted service): once the box is on screen, `late` runs eight turns
// of the event loop later (input given before the box, handed over late),
// and 200 ms after that `answer` (a key pressed once the box was up; the
// wait outlasts the 100 ms a button takes to click on its shortcut). A box
// the answer did not close is closed, answeredByClerk left false.
class AtTheNextBox : public QObject {
public:
    AtTheNextBox(std::function<void(QMessageBox*)> late, std::function<void(QMessageBox*)> answer);

    bool upWhenAnswered = false;  // the late input left the box up
    bool answeredByClerk = false; // the answer closed it

private:
    void boxOnScreen(QMessageBox* box);

    QTimer m_watch;
    std::function<void(QMessageBox*)> m_late;
    std::function<void(QMessageBox*)> m_answer;
};

} // namespace testing_support
