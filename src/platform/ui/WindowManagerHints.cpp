/*
 * Finds out which window manager runs by asking the X server, and rewrites a window's type list
 * only when the answer is Openbox. The queries wait for their replies in turn: the window's root,
 * the check window named there, then that window's name. A failed query ends in an empty name,
 * which matches nothing, so the window stays as it is.
 */
#include "platform/ui/WindowManagerHints.h"

#include "platform/ui/XReplies.h"

#include <QGuiApplication>
#include <QWidget>

namespace ui {

namespace {

// The window manager's own name, as it gives it on the window its
// _NET_SUPPORTING_WM_CHECK names ("" when none says).
QByteArray xWindowManagerName(xcb_connection_t* c, xcb_window_t root)
{
    const xcb_atom_t check = x11::atom(c, "_NET_SUPPORTING_WM_CHECK");
    const x11::Reply<xcb_get_property_reply_t> held(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
    // A property that is not set still gives a reply, with length 0, so the length is tested too
    // before four bytes are read as a window id.
    if (!held || xcb_get_property_value_length(held.get()) < int(sizeof(xcb_window_t)))
        return {};
    const xcb_window_t wm = *static_cast<const xcb_window_t*>(xcb_get_property_value(held.get()));
    // The length counts 32-bit units: 64 reads at most 256 bytes of the name.
    const x11::Reply<xcb_get_property_reply_t> name(xcb_get_property_reply(
        c, xcb_get_property(c, 0, wm, x11::atom(c, "_NET_WM_NAME"), x11::atom(c, "UTF8_STRING"), 0, 64), nullptr));
    if (!name)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(name.get())),
                      xcb_get_property_value_length(name.get()));
}

xcb_window_t xRootOf(xcb_connection_t* c, xcb_window_t window)
{
    const x11::Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    return tree ? tree->root : xcb_window_t(XCB_WINDOW_NONE);
}

} // namespace

void withoutMinimiseButton(QWidget* window)
{
    // Only Qt's own X platform: the offscreen one may answer for X too, with no connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window || !window->isWindow())
        return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    // winId() creates the native window if there is none yet.
    const auto id = xcb_window_t(window->winId());
    if (xWindowManagerName(c, xRootOf(c, id)) != "Openbox")
        return;
    const xcb_atom_t types[] = {x11::atom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR"), x11::atom(c, "_NET_WM_WINDOW_TYPE_DIALOG")};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, x11::atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 2, types);
    // xcb buffers requests; flushing sends the change now.
    xcb_flush(c);
}

} // namespace ui
