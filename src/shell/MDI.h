#pragma once

#include <QList>
#include <QMainWindow>

class QAction;
class QMdiArea;
class QMenu;

namespace shell {

// The main window: a workspace for every other window and the menu bar.
class MDI : public QMainWindow {
    Q_OBJECT
public:
    explicit MDI(QWidget* parent = nullptr);
    ~MDI() override;

    static MDI* instance();
    QMdiArea* workspace() const { return m_area; }

    // Every menu control (top-level menus, submenus, commands) in collection order.
    QList<QAction*> menuControls() const;
    QAction* menuControl(const QString& name) const;

    // Locked: everything disabled, then "File" and "Exit" enabled again.
    void LockMenu();
    // Unlocked: every menu control enabled.
    void UnlockMenu();

protected:
    QMdiArea* m_area = nullptr;
};

} // namespace shell
