#include "platform/ui/FreshInput.h"

#include "platform/ui/XReplies.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

// The window system counts its time in milliseconds on 32 bits (the event
// times of X11 and Wayland) and starts again from 0 after 49.7 days; Qt
// hands the times over as they came. They are compared as serial numbers:
// a time is at or before another when it lies less than half the range
// (24.8 days) behind it, so that a question shown just before the count
// starts again still tells a key pressed just after from one pressed before.
bool atOrBefore(quint32 time, quint32 moment) { return qint32(time - moment) <= 0; }

bool isKeyOrClick(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

bool isKey(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

// On X the server itself is asked its time: a property changed on a window
// of our own comes back as a PropertyNotify carrying the server's time, the
// clock it stamps every key and click with. The question goes over a
// connection of our own, since Qt reads the events of its connection on a
// thread of its own (the answer would go there). Our connection goes to the
// display named in DISPLAY, Qt's may have been named on the command line:
// Qt's must read a mark left on our window, or the server is not asked.
class XServerClock {
public:
    // nullptr where the X server cannot be asked.
    static XServerClock* instance()
    {
        static const std::unique_ptr<XServerClock> clock = open();
        return clock.get();
    }
    ~XServerClock() { xcb_disconnect(m_c); }

    std::optional<quint32> now()
    {
        xcb_change_property(m_c, XCB_PROP_MODE_APPEND, m_window, m_tick, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(m_c);
        // Only our window's changes come over this connection (the mark's
        // once, before the first tick); none on a connection that broke.
        while (const x11::Reply<xcb_generic_event_t> event{xcb_wait_for_event(m_c)}) {
            if (event->response_type == 0)
                return std::nullopt;
            const auto* changed = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && changed->atom == m_tick)
                return changed->time;
        }
        return std::nullopt;
    }

private:
    explicit XServerClock(xcb_connection_t* c) : m_c(c) {}

    static std::unique_ptr<XServerClock> open()
    {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* qt = x11 ? x11->connection() : nullptr;
        if (!qt)
            return nullptr;
        int screen = 0;
        std::unique_ptr<XServerClock> clock(new XServerClock(xcb_connect(nullptr, &screen)));
        xcb_connection_t* c = clock->m_c;
        if (xcb_connection_has_error(c))
            return nullptr;
        xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screen && roots.rem; ++i)
            xcb_screen_next(&roots);
        if (!roots.rem)
            return nullptr;
        clock->m_window = xcb_generate_id(c);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, 0, clock->m_window, roots.data->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        clock->m_tick = x11::atom(c, "_SELVAGE_INPUT_CLOCK");
        const QByteArray mark =
            QByteArray::number(QCoreApplication::applicationPid()) + ' ' + QByteArray::number(clock->m_window);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, clock->m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            uint32_t(mark.size()), mark.constData());
        // A round trip: the mark is on the window before Qt's connection looks.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        xcb_generic_error_t* error = nullptr; // on another server the window may not exist
        const x11::Reply<xcb_get_property_reply_t> seen(xcb_get_property_reply(
            qt, xcb_get_property(qt, 0, clock->m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 16), &error));
        std::free(error);
        if (!seen || QByteArray(static_cast<const char*>(xcb_get_property_value(seen.get())),
                                xcb_get_property_value_length(seen.get())) != mark)
            return nullptr;
        return clock;
    }

    xcb_connection_t* m_c;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_tick = XCB_ATOM_NONE;
};

// Where the window system cannot be asked (Wayland's compositor keeps its
// time to itself; Qt's offscreen platform of the tests stamps what it
// delivers with the time since the program started), its time is at least
// that of the latest input it delivered plus the time since: input is
// stamped before it is delivered, and both clocks count the same
// milliseconds (the machine's monotonic clock). The bound is late by how
// long that input took to arrive, so keys pressed just before a question
// may still reach it there; none pressed after it is lost.
class LastInputClock final : public QObject {
public:
    using QObject::QObject;

    std::optional<quint32> now() const
    {
        if (!m_since.isValid())
            return std::nullopt;
        return quint32(m_stamp + quint64(m_since.elapsed()));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // What the window system delivers comes to a window first (a
        // widget's QWidgetWindow); what the program or a test sends a widget
        // carries no time of the window system's.
        const QEvent::Type type = event->type();
        if (!watched->isWindowType() || !(isKeyOrClick(type) || type == QEvent::MouseMove || type == QEvent::Wheel))
            return false;
        if (const quint64 stamp = static_cast<const QInputEvent*>(event)->timestamp()) {
            m_stamp = quint32(stamp);
            m_since.start();
        }
        return false;
    }

private:
    quint32 m_stamp = 0;
    QElapsedTimer m_since;
};

QPointer<LastInputClock> g_lastInput;

// From the start of the program: a question asked before the first input
// came through could judge none.
void watchInputTimes()
{
    g_lastInput = new LastInputClock(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(g_lastInput);
}
Q_COREAPP_STARTUP_FUNCTION(watchInputTimes)

// The window system's time now, on the clock of its input events.
std::optional<quint32> windowSystemTime()
{
    // Only Qt's own X platform: the offscreen one may answer for X too.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        if (XServerClock* server = XServerClock::instance())
            if (const std::optional<quint32> time = server->now())
                return time;
    return g_lastInput ? g_lastInput->now() : std::nullopt;
}

} // namespace

FreshInputOnly::FreshInputOnly(QWidget* question) : QObject(question), m_question(question)
{
    qApp->installEventFilter(this);
    if (question->isVisible())
        askedNow();
}

void FreshInputOnly::askedNow()
{
    m_shownAt = windowSystemTime();
    m_waitingToBeSeen = false;
    m_keysDown.clear();
}

bool FreshInputOnly::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Show && watched == m_question) {
        if (ownWindow()) {
            m_waitingToBeSeen = true;
            m_keysDown.clear();
        } else {
            askedNow();
        }
        return false;
    }
    if (type == QEvent::Expose && m_waitingToBeSeen && watched == ownWindow() && ownWindow()->isExposed()) {
        askedNow();
        return false;
    }
    if (!isKeyOrClick(type) || !reaches(watched, event))
        return false;
    const auto* input = static_cast<const QInputEvent*>(event);
    if (givenBefore(input)) {
        // Taken as the focus widget's own: Qt then looks for no shortcut.
        if (type == QEvent::ShortcutOverride)
            event->accept();
        return true;
    }
    if (isKey(type)) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (type == QEvent::KeyPress && !key->isAutoRepeat())
            m_keysDown.insert(key->key());
        else if (type == QEvent::KeyRelease && !key->isAutoRepeat())
            m_keysDown.remove(key->key());
    }
    return false;
}

bool FreshInputOnly::reaches(const QObject* receiver, const QEvent* event) const
{
    if (!receiver->isWindowType())
        return false;
    if (const QWindow* own = ownWindow())
        return receiver == own;
    // A question inside a window: a key goes on to the widget with the
    // focus, a click to the widget under the pointer.
    const QWidget* top = m_question->window();
    if (receiver != top->windowHandle())
        return false;
    const QWidget* target = isKey(event->type())
                                ? top->focusWidget()
                                : top->childAt(static_cast<const QMouseEvent*>(event)->position().toPoint());
    return target && (target == m_question || m_question->isAncestorOf(target));
}

QWindow* FreshInputOnly::ownWindow() const
{
    return m_question->isWindow() ? m_question->windowHandle() : nullptr;
}

bool FreshInputOnly::givenBefore(const QInputEvent* event) const
{
    const quint64 stamp = event->timestamp();
    if (stamp == 0)
        return false;
    if (m_waitingToBeSeen)
        return true;
    if (isKey(event->type())) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->isAutoRepeat())
            return !m_keysDown.contains(key->key());
    }
    return m_shownAt && atOrBefore(quint32(stamp), *m_shownAt);
}

} // namespace ui
