#include "shell/MenuActions.h"

#include "platform/ui/Messages.h"
#include "shell/MenuTree.h"
#include "shell/Permissions.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

QHash<QString, MenuActions::Action>& bindings()
{
    static QHash<QString, MenuActions::Action> all;
    return all;
}

} // namespace

QString notAvailableText() { return u"This screen is not available in this version."_s; }

void MenuActions::bind(const QString& command, Action action)
{
    const MenuEntry* entry = findMenuEntry(command);
    if (!entry || entry->kind == MenuKind::Menu)
        qFatal("No menu item is named %s", qPrintable(command));
    bindings().insert(command, std::move(action));
}

bool MenuActions::isBound(const QString& command) { return bindings().contains(command); }

void MenuActions::unbindAll() { bindings().clear(); }

void MenuActions::choose(const QString& command)
{
    const MenuEntry* entry = findMenuEntry(command);
    if (!entry || entry->kind == MenuKind::Menu)
        return;
    // Tested on every choice, also when the item's window is open already:
    // a refusal leaves that window as it is.
    if (entry->permission && !RequirePermission(QString::fromUtf8(entry->permission), entry->refusal))
        return;
    const auto it = bindings().constFind(command);
    if (it == bindings().constEnd()) {
        ui::Messages::ok(notAvailableText());
        return;
    }
    // A copy: the action may re-bind items while it runs.
    const Action action = it.value();
    action();
}

} // namespace shell
