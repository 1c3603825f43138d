#pragma once

#include "platform/ui/Workspace.h"
#include "shell/MenuTree.h"

#include <QString>

namespace shell {

// The one permission test of every way into a window: its menu item, a
// hand-off, a double-click in a navigator, another window's button, and the
// login that finds it open. A window's permission is its menu item's, with
// that item's refusal; a window without an item of its own has the one of
// the window it is opened from (a rename window, its editor's); any other
// window tests nothing.

// The menu item whose permission the window has (nullptr: none).
const MenuEntry* windowMenuItem(const QString& window);

// Whether the signed-in user may open the window; a refusal is shown when
// `say`. Until the first login nothing is tested: the menu is locked then,
// only start-up opens windows (the login, the first administrator, the
// company settings), and that login closes those its user may not open.
bool mayOpenWindow(const QString& window, bool say);

// mayOpenWindow as the workspace asks it (ui::Workspace::setGate), installed
// when the program is wired.
ui::Workspace::Gate windowGate();

} // namespace shell
