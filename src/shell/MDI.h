#pragma once

#include <QHash>
#include <QList>
#include <QMainWindow>

class QAction;
class QMdiArea;
class QMenu;

namespace shell {

// The main window: a workspace for every other window, and the menu bar built
// from the menu tree. Every menu control is a QAction named as its item, its
// caption with an access key; Alt or F10 reaches the menu bar, and Ctrl+Q
// chooses File > Exit.
class MDI : public QMainWindow {
    Q_OBJECT
public:
    explicit MDI(QWidget* parent = nullptr);
    ~MDI() override;

    static MDI* instance();

    // Shows the window maximised the first time, and afterwards at the size
    // and place it had when it was last closed (kept in the user's settings
    // folder, placementFile()).
    void showAtLastPlace();
    // Keeps the current size and place for the next start (on closing and on "Exit").
    void keepPlace();
    static QString placementFile();
    QMdiArea* workspace() const { return m_area; }

    // Every menu control (top-level menus, submenus, commands) in collection order.
    const QList<QAction*>& menuControls() const { return m_controls; }
    QAction* menuControl(const QString& name) const { return m_byName.value(name); }

    // The Window menu, between Reports and Help: Cascade, Tile, Next
    // (objectNames "Cascade", "Tile", "NextWindow"), then the open windows in
    // the order they were opened, the one in front ticked, each named
    // "WindowList_" + its form's name. It follows the menu's lock.
    QMenu* windowMenu() const { return m_windowMenu; }
    // Refills the list of open windows (each time the menu opens).
    void Window_AboutToShow();

    // Locked: everything disabled, then "File" and "Exit" enabled again.
    void lockMenu();
    // Unlocked: every menu control enabled; permissions are tested on choice.
    void unlockMenu();

    // Any menu item chosen.
    void menu_Click(const QString& name);
    // "File" > "Log Off": each window holding changed work is asked about it
    // first (Cancel keeps the user signed in, everything as it was; Discard
    // closes the window; Save saves it as the user leaving); then the menu
    // locked and the login window again. Open windows stay open but idle
    // until the next login, so nothing runs in them as a user who has left.
    void LogOff_Click();
    // A login succeeded: the menu unlocked; of the windows left open at the
    // last log-off, those the new user may not open close, and the others
    // are usable again, now as the new user (ui::Workspace::followNewUser).
    void userLoggedIn();

protected:
    // Closing the main window asks each window holding changed work about
    // it (Cancel keeps the program running), then closes every child window
    // through its own closing, keeps its size and place for the next start,
    // and the program ends.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenuBar();
    void buildWindowMenu();
    // File > Exit on Quit (Ctrl+Q), and F10 opening the first menu.
    void bindMenuKeys();

    QMdiArea* m_area = nullptr;
    QMenu* m_windowMenu = nullptr;
    QList<QAction*> m_windowList;
    QList<QAction*> m_controls;
    QHash<QString, QAction*> m_byName;
};

} // namespace shell
