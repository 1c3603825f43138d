/*
 * Decides whether a window may open by finding the menu entry that leads to it and testing that
 * entry's permission. windowMenuItem looks for the window's own entry first and then for that of
 * its opener; mayOpenWindow turns the result into yes or no, and windowGate wraps this for the
 * workspace.
 */
#include "shell/WindowAccess.h"

#include "shell/AppState.h"
#include "shell/Permissions.h"

namespace shell {

namespace {

// Windows opened only from another window, and that window.
struct OpenedFrom {
    const char* window;
    const char* from;
};
constexpr OpenedFrom WindowsWithoutAnItem[] = {
    {"frmCustomerNameChange", "frmCustomerEntry"},
    {"frmVendorNameChange", "frmVendorEntry"},
    {"frmItemNameChange", "frmItemEntry"},
    {"frmShipPrint", "frmShipmentNavigator"},
};

const MenuEntry* itemOpening(const QString& window)
{
    for (const MenuEntry& e : menuTree())
        if (e.kind == MenuKind::Window && window == QLatin1String(e.target))
            return &e;
    return nullptr;
}

// Both must be unset: an ID of 0 together with a user name counts as logged in.
bool nobodyLoggedInYet() { return AppState.CurrentUserID == 0 && AppState.CurrentUserName.isEmpty(); }

} // namespace

const MenuEntry* windowMenuItem(const QString& window)
{
    if (const MenuEntry* own = itemOpening(window))
        return own;
    // The lookup goes one step only, so the opener needs a menu entry itself: frmShipPrint gets
    // the one of frmShipmentNavigator.
    for (const OpenedFrom& w : WindowsWithoutAnItem)
        if (window == QLatin1String(w.window))
            return itemOpening(QString::fromLatin1(w.from));
    return nullptr;
}

bool mayOpenWindow(const QString& window, bool say)
{
    const MenuEntry* item = windowMenuItem(window);
    if (!item || !item->permission || nobodyLoggedInYet())
        return true;
    const QString permission = QString::fromUtf8(item->permission);
    return say ? requirePermission(permission, item->refusal) : HasPermission(permission);
}

ui::Workspace::Gate windowGate()
{
    return [](const QString& window, bool say) { return mayOpenWindow(window, say); };
}

} // namespace shell
