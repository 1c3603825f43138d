#pragma once

#include <QObject>
#include <QSet>
#include <QtGlobal>
#include <optional>

class QInputEvent;
class QWidget;
class QWindow;

namespace ui {

// A window that asks a question takes no key and no click given before it
// was on screen. A clerk typing on at full speed (Enter Enter) meant the
// second key for the window under it, and a busy machine hands keys over
// late: tens of milliseconds, many turns of the event loop, after they were
// pressed. So input is judged by when it was given, not by when it arrives:
// every key and click carries the window system's time of its pressing
// (QInputEvent::timestamp), and one given at or before the moment the
// question showed never reaches it, however late it comes. A key pressed
// once the question is up answers it.
//
// - The moment: a window of its own (a message box, a dialog) is on screen
//   once the window system has exposed it, and takes nothing before; a
//   window inside the workspace (the past-due question, a print selection)
//   when it shows. askedNow() moves the moment on when the question changes
//   in a window already up.
// - A key held down since before the question does not answer it by
//   repeating either: a repeat counts only for a key pressed once it was up.
// - A key given before never fires the question's shortcuts (Alt+Y, Ctrl+P):
//   the shortcut map never sees it.
// - Only what the window system hands over is judged. Input the program or
//   its tests send a widget themselves (a test's click, stamped with a clock
//   of its own) was not typed ahead by the clerk; nor was input carrying no
//   time (0): the window system stamps all it delivers. Both go through.
//
// Give one to each window that asks (new FreshInputOnly(window)): it is the
// window's child and judges the input of the window and its children, each
// time the window shows.
class FreshInputOnly final : public QObject {
public:
    explicit FreshInputOnly(QWidget* question);

    // The window asks anew (another customer asked about in the window up):
    // input given before now does not answer the new question.
    void askedNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window system's window of a question that has one of its own.
    QWindow* ownWindow() const;
    // Whether the window system hands `event` to the question: it comes to
    // a window first, on its way to a widget.
    bool reaches(const QObject* receiver, const QEvent* event) const;
    bool givenBefore(const QInputEvent* event) const;

    QWidget* m_question;
    // The window system's time when the question came on screen; none when
    // the window system's time is not known (no input came through it yet).
    std::optional<quint32> m_shownAt;
    bool m_waitingToBeSeen = false;
    // Keys pressed since the question came up and still down: their
    // repeats answer it, the repeats of others do not.
    QSet<int> m_keysDown;
};

} // namespace ui
