#include "shell/MenuCommands.h"

#include "shell/MenuTree.h"
#include "shell/Permissions.h"

#include <deque>

namespace shell {

namespace {

handoff::Kind slotKind(MenuKind kind)
{
    return kind == MenuKind::Report ? handoff::Kind::Report : handoff::Kind::Screen;
}

// One slot per control of the menu tree, at the control's place in it. The
// menu tests each item's permission itself (with the refusal its row gives),
// so the slots test none.
std::deque<handoff::Slot<MenuCommand>>& menuSlots()
{
    static std::deque<handoff::Slot<MenuCommand>> slots = [] {
        std::deque<handoff::Slot<MenuCommand>> all;
        for (const MenuEntry& e : menuTree())
            all.emplace_back(slotKind(e.kind));
        return all;
    }();
    return slots;
}

// The item of that name (nullptr for a menu or an unknown name).
const MenuEntry* findItem(const QString& name)
{
    const MenuEntry* entry = findMenuEntry(name);
    return entry && entry->kind != MenuKind::Menu ? entry : nullptr;
}

} // namespace

handoff::Slot<MenuCommand>& menuCommand(const QString& name)
{
    const MenuEntry* entry = findItem(name);
    if (!entry)
        qFatal("No menu item is named %s", qPrintable(name));
    return menuSlots()[std::size_t(entry - menuTree().data())];
}

void withdrawMenuCommands()
{
    for (handoff::Slot<MenuCommand>& slot : menuSlots())
        slot.withdraw();
}

void chooseMenuItem(const QString& name)
{
    const MenuEntry* entry = findItem(name);
    if (!entry)
        return;
    // Tested on every choice, also when the item's window is open already:
    // a refusal leaves that window as it is.
    if (entry->permission && !requirePermission(QString::fromUtf8(entry->permission), entry->refusal))
        return;
    // What the menu opens belongs to the workspace, not to the window in front.
    const ui::Workspace::MenuChoice fromMenu;
    menuCommand(name).call(&MenuCommand::run);
}

} // namespace shell
