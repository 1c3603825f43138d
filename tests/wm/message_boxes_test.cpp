// Message boxes under a real window manager (openbox on Xvfb:
// tools/window-manager-session.sh): each kind of box the program shows
// carries its title and offers neither minimise nor maximise, as the window
// manager itself reports the actions it allows on the box; no key the X
// server stamped before a box showed answers it.
#include "LateInput.h"
#include "ProgramTest.h"
#include "TestWorkspace.h"
#include "platform/ui/Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// The actions the window manager allows on an X window (xprop), "" before
// it has managed the window.
QString allowedActions(WId window)
{
    QProcess xprop;
    xprop.start(u"xprop"_s, {u"-id"_s, QString::number(window), u"_NET_WM_ALLOWED_ACTIONS"_s});
    if (!xprop.waitForFinished(5000) || xprop.exitCode() != 0)
        return {};
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput());
    return out.contains(u" = "_s) ? out.section(u" = "_s, 1).trimmed() : QString();
}

// Waits, letting events through, until `done` says so (at most 5 s).
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 5000)
        QTest::qWait(20);
    return done();
}

// A key on the X server's keyboard (xdotool), as the program received it:
// the server's time of its pressing and the key's code.
struct ServerKey {
    xcb_timestamp_t time = 0;
    xcb_keycode_t code = 0;
};

class KeyWatch : public QObject {
public:
    ServerKey seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched->isWindowType() && event->type() == QEvent::KeyPress && !seen.time) {
            const auto* key = static_cast<QKeyEvent*>(event);
            seen = {xcb_timestamp_t(key->timestamp()), xcb_keycode_t(key->nativeScanCode())};
        }
        return false;
    }
};

// The key pressed while the program is busy for `busyMs` more: it comes
// to the program that much later than the server stamped it.
ServerKey pressWhileBusy(const QString& key, int busyMs)
{
    KeyWatch watch;
    qApp->installEventFilter(&watch);
    QProcess::execute(u"xdotool"_s, {u"key"_s, key});
    QThread::msleep(busyMs);
    waitFor([&] { return watch.seen.time != 0; });
    qApp->removeEventFilter(&watch);
    return watch.seen;
}

// An event the X server hands to `window` as it hands over input (a busy
// server may hand it over late: after the window manager gave the focus to
// a window that showed after it was stamped).
template <typename Event>
void handOver(QWidget* window, Event event, uint32_t mask)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    event.root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    event.event = xcb_window_t(window->winId());
    event.same_screen = 1;
    xcb_send_event(c, 0, event.event, mask, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

void handOverKey(QWidget* window, ServerKey key)
{
    for (const uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
        xcb_key_press_event_t event{};
        event.response_type = type;
        event.detail = key.code;
        event.time = key.time;
        handOver(window, event, type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE);
    }
}

void handOverClick(QWidget* target, xcb_timestamp_t time)
{
    QWidget* window = target->window();
    const QPoint at = target->mapTo(window, target->rect().center());
    const QPoint global = target->mapToGlobal(target->rect().center());
    for (const uint8_t type : {uint8_t(XCB_BUTTON_PRESS), uint8_t(XCB_BUTTON_RELEASE)}) {
        xcb_button_press_event_t event{};
        event.response_type = type;
        event.detail = 1;
        event.time = time;
        event.event_x = int16_t(at.x());
        event.event_y = int16_t(at.y());
        event.root_x = int16_t(global.x());
        event.root_y = int16_t(global.y());
        if (type == XCB_BUTTON_RELEASE)
            event.state = XCB_BUTTON_MASK_1;
        handOver(window, event, type == XCB_BUTTON_PRESS ? XCB_EVENT_MASK_BUTTON_PRESS : XCB_EVENT_MASK_BUTTON_RELEASE);
    }
}

// What the program received stamped at `time`: keys and clicks.
class StampWatch : public QObject {
public:
    explicit StampWatch(xcb_timestamp_t time) : m_time(time) { qApp->installEventFilter(this); }
    int keys = 0;
    int clicks = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWindowType())
            return false;
        if (event->type() == QEvent::KeyRelease && static_cast<QInputEvent*>(event)->timestamp() == m_time)
            ++keys;
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QInputEvent*>(event)->timestamp() == m_time)
            ++clicks;
        return false;
    }

private:
    xcb_timestamp_t m_time;
};

class MessageBoxes : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (QGuiApplication::platformName() != u"xcb"_s)
            GTEST_SKIP() << "runs on X under a window manager (tools/window-manager-session.sh)";
        ASSERT_TRUE(QTest::qWaitForWindowActive(workspace.window()));
    }

    TestWorkspace workspace{QSize(1300, 720)};
};

TEST_F(MessageBoxes, EveryKindCarriesItsTitleAndNoMinimiseOrMaximise)
{
    const ui::BoxKind kinds[] = {ui::BoxKind::Ok, ui::BoxKind::OkExclamation, ui::BoxKind::YesNo,
                                 ui::BoxKind::SaveDiscardCancel};
    for (const ui::BoxKind kind : kinds) {
        SCOPED_TRACE(int(kind));
        QString title, actions;
        // Once the window manager has managed the box, it is read and answered.
        QTimer::singleShot(0, [&] {
            QElapsedTimer waited;
            waited.start();
            QMessageBox* box = nullptr;
            while (waited.elapsed() < 5000) {
                box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (box && box->isVisible() && !(actions = allowedActions(box->winId())).isEmpty())
                    break;
                QTest::qWait(50);
            }
            if (box) {
                title = box->windowTitle();
                box->done(0);
            }
        });
        ui::MessageHandler* scripted = ui::Messages::setHandler(nullptr);
        ui::Messages::show(kind, u"Nothing is stored."_s, u"Save Refused"_s);
        ui::Messages::setHandler(scripted);

        EXPECT_EQ(title, u"Save Refused"_s);
        EXPECT_TRUE(actions.contains(u"_NET_WM_ACTION_CLOSE"_s)) << actions.toStdString();
        EXPECT_TRUE(actions.contains(u"_NET_WM_ACTION_MOVE"_s)) << actions.toStdString();
        EXPECT_FALSE(actions.contains(u"_NET_WM_ACTION_MINIMIZE"_s)) << actions.toStdString();
        EXPECT_FALSE(actions.contains(u"_NET_WM_ACTION_MAXIMIZE"_s)) << actions.toStdString();
    }
}

// The clerk presses Enter while the program is busy, and Enter again (and
// clicks where Yes will be) 250 ms later, the program still busy; then it
// asks. The second Enter and the click, handed over by the server once the
// box is up and focused, answer nothing: the server's own time says they
// were given before the box showed, although nothing the program received
// before the box was that late. Escape pressed once the box is up answers No.
TEST_F(MessageBoxes, AKeyOrClickTheServerStampedBeforeTheBoxShowedAnswersNothing)
{
    const ServerKey enter = pressWhileBusy(u"Return"_s, 400);
    ASSERT_NE(enter.time, 0u) << "the program received no key from the keyboard";
    const ServerKey again{enter.time + 250, enter.code};
    bool handedOver = false;
    AtTheNextBox clerk(
        [&](QMessageBox* box) {
            StampWatch received(again.time);
            handOverKey(box, again);
            handOverClick(box->button(QMessageBox::Yes), again.time);
            handedOver = waitFor([&] { return received.keys == 1 && received.clicks == 1; });
        },
        [](QMessageBox* box) {
            if (!QTest::qWaitForWindowActive(box))
                return;
            QProcess::execute(u"xdotool"_s, {u"key"_s, u"Escape"_s});
            waitFor([&] { return !box->isVisible(); });
        });
    ui::MessageHandler* scripted = ui::Messages::setHandler(nullptr);
    const ui::Answer answer = ui::Messages::show(ui::BoxKind::YesNo, u"Print the pick ticket?"_s, u"Print"_s);
    ui::Messages::setHandler(scripted);

    EXPECT_TRUE(handedOver) << "the box was not handed the key and the click";
    EXPECT_TRUE(clerk.upWhenAnswered) << "the key or click stamped before the box answered it";
    EXPECT_TRUE(clerk.answeredByClerk) << "Escape pressed once the box was up did not answer it";
    EXPECT_EQ(answer, ui::Answer::No);
}

} // namespace
