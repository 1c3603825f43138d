#pragma once

#include "shell/Permissions.h"

#include <QString>
#include <span>

namespace shell {

enum class MenuKind {
    Menu,    // a top-level menu or a submenu of Reports
    Window,  // loads the single instance of a window
    Report,  // calls a report procedure
    Command, // runs a command (log off, exit, the maintenance commands)
};

// One control of the main window's menu bar.
struct MenuEntry {
    const char* name;       // the control's objectName, also the command name actions bind to
    const char* parent;     // the menu holding it; "" for the top-level menus
    int order;              // its place in that menu, from 1
    const char* caption;    // "&" marks an access key, "&&" shows one ampersand
    const char* permission; // tested every time the item is chosen; nullptr: none at the menu
    Refusal refusal;        // shown when the test fails
    MenuKind kind;
    const char* target;     // the window class or report procedure it reaches; "" for commands and menus
};

// Every menu control, in collection order: each menu followed by its contents.
std::span<const MenuEntry> menuTree();

// The control of that name, or nullptr.
const MenuEntry* findMenuEntry(const QString& name);
// Where the user finds a menu item, as the menus show it: "Reports >
// Accounts Receivable > Invoice".
QString menuPath(const QString& name);

} // namespace shell
