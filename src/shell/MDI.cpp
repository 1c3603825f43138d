/*
 * Builds the main window: an area for child windows, a menu bar made from menuTree(), and a Window
 * menu listing the open children. Commands from the tree reach menu_Click by name, while
 * m_controls and m_byName, filled as the bar is built, serve locking and look-up later. The
 * constructor therefore has to run buildMenuBar before the steps that look up Help and Exit.
 * Logging off locks the menu and disables the children, and userLoggedIn unlocks the menu again.
 * Logging off and closing both settle changed work first and stop if that fails.
 */
#include "shell/MDI.h"

#include "platform/ui/Guarded.h"
#include "platform/ui/PlacesFile.h"
#include "platform/ui/Workspace.h"
#include "shell/MenuCommands.h"
#include "shell/MenuTree.h"
#include "shell/frmLogin.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

QPointer<MDI> g_instance;
const QString PlacementKey = u"MainWindow/Geometry"_s;

} // namespace

MDI::MDI(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(u"MDI"_s);
    setWindowTitle(u" QUILLON Loomhall - BRX"_s);
    m_area = new QMdiArea(this);
    m_area->setObjectName(u"workspace"_s);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_area);
    ui::Workspace::setArea(m_area);
    buildMenuBar();
    buildWindowMenu();
    bindMenuKeys();
    // Where finished long work says what it did.
    statusBar()->setObjectName(u"StatusBar"_s);
    g_instance = this;
}

MDI::~MDI()
{
    // The QPointer would turn null by itself only in the base class destructors, so it is cleared
    // here to keep instance() from handing out a partly destroyed window. The comparison leaves
    // the registration of another MDI alone.
    if (g_instance == this)
        g_instance = nullptr;
}

MDI* MDI::instance() { return g_instance.data(); }

QString MDI::placementFile() { return ui::Workspace::placesFile(); }

void MDI::showAtLastPlace()
{
    const QSettings settings(placementFile(), QSettings::IniFormat);
    // A missing key gives an empty byte array, which restoreGeometry refuses, so a run with no
    // stored place goes on to the maximised start below.
    if (restoreGeometry(settings.value(PlacementKey).toByteArray())) {
        show();
        return;
    }
    // Covering the screen first: without a window manager nothing maximises it.
    if (const QScreen* s = screen())
        setGeometry(s->availableGeometry());
    showMaximized();
}

void MDI::buildMenuBar()
{
    QHash<QString, QMenu*> menus;
    // A menu must come before its children in menuTree(): a menu whose parent is not yet in the
    // map lands on the menu bar, and a command needs its parent's menu to exist already.
    for (const MenuEntry& e : menuTree()) {
        const QString name = QString::fromLatin1(e.name);
        const QString caption = QString::fromUtf8(e.caption);
        QAction* action = nullptr;
        if (e.kind == MenuKind::Menu) {
            QMenu* parentMenu = menus.value(QString::fromLatin1(e.parent));
            QMenu* menu = parentMenu ? parentMenu->addMenu(caption) : menuBar()->addMenu(caption);
            menu->setObjectName(name);
            menus.insert(name, menu);
            action = menu->menuAction();
        } else {
            action = menus.value(QString::fromLatin1(e.parent))->addAction(caption);
            ui::on(action, &QAction::triggered, this, [this, name] { menu_Click(name); });
        }
        action->setObjectName(name);
        m_controls << action;
        m_byName.insert(name, action);
    }
}

void MDI::buildWindowMenu()
{
    m_windowMenu = new QMenu(u"&Window"_s, this);
    m_windowMenu->setObjectName(u"Window"_s);
    m_windowMenu->menuAction()->setObjectName(u"Window"_s);
    // Window goes in just before Help; if no entry had that name, the look-up would give null and
    // Qt would append the menu at the end.
    menuBar()->insertMenu(m_byName.value(u"Help"_s), m_windowMenu);
    const struct {
        const char* name;
        const char* caption;
        void (*run)();
    } commands[] = {{"Cascade", "&Cascade", &ui::Workspace::cascade},
                    {"Tile", "&Tile", &ui::Workspace::tile},
                    {"NextWindow", "&Next", &ui::Workspace::showNext}};
    for (const auto& c : commands) {
        QAction* a = m_windowMenu->addAction(QString::fromLatin1(c.caption));
        a->setObjectName(QString::fromLatin1(c.name));
        ui::on(a, &QAction::triggered, this, [run = c.run] { run(); });
    }
    m_windowMenu->addSeparator();
    ui::on(m_windowMenu, &QMenu::aboutToShow, this, &MDI::Window_AboutToShow);
}

void MDI::bindMenuKeys()
{
    // Platform themes without a desktop of their own (a bare X server, the
    // tests' offscreen screen) give Quit no key: Ctrl+Q is every desktop's.
    QList<QKeySequence> quit = QKeySequence::keyBindings(QKeySequence::Quit);
    if (quit.isEmpty())
        quit << QKeySequence(Qt::CTRL | Qt::Key_Q);
    menuControl(u"Exit"_s)->setShortcuts(quit);

    // Qt's styles reach the menu bar on Alt alone but not on F10, which
    // desktop programs on Linux answer by opening their first menu.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setObjectName(u"MenuBarKey"_s);
    connect(f10, &QShortcut::activated, this, [this] {
        const QList<QAction*> menus = menuBar()->actions();
        if (!menus.isEmpty())
            menuBar()->setActiveAction(menus.first());
    });
}

void MDI::Window_AboutToShow()
{
    // Deleting an action also takes it out of its menu, so the rows of the previous opening
    // disappear here. The fixed commands are not in m_windowList and stay.
    qDeleteAll(m_windowList);
    m_windowList.clear();
    const QMdiSubWindow* front = m_area->currentSubWindow();
    int number = 0;
    for (QMdiSubWindow* sub : ui::Workspace::openWindows()) {
        ++number;
        // A single ampersand would mark a shortcut letter, so those in the title are doubled.
        QString caption = sub->windowTitle().replace(u'&', u"&&"_s);
        // The third window, titled A&B, becomes "&3 A&&B" and answers to the key 3; from the tenth
        // on there is no single digit left to mark. The caption is filled in last, so a percent
        // sign and digit in a title are not taken for a place marker.
        caption = number <= 9 ? u"&%1 %2"_s.arg(number).arg(caption) : u"%1 %2"_s.arg(number).arg(caption);
        QAction* a = m_windowMenu->addAction(caption);
        a->setObjectName(u"WindowList_"_s + sub->widget()->objectName());
        a->setCheckable(true);
        a->setChecked(sub == front);
        // The row can outlast its window, since the list is renewed only when the menu opens. The
        // QPointer is null by then and choosing the row does nothing.
        const QPointer<QMdiSubWindow> window(sub);
        ui::on(a, &QAction::triggered, this, [window] {
            if (window)
                ui::Workspace::toFront(window);
        });
        m_windowList << a;
    }
}

void MDI::keepPlace() { ui::keepInPlacesFile({{PlacementKey, saveGeometry()}}); }

void MDI::lockMenu()
{
    for (QAction* a : m_controls)
        a->setEnabled(false);
    // Enabled again after the sweep, so the program can still be left while the menu is locked.
    menuControl(u"File"_s)->setEnabled(true);
    menuControl(u"Exit"_s)->setEnabled(true);
    // This menu is made outside m_controls, so the loop does not reach it; unlockMenu has to treat
    // it separately too.
    m_windowMenu->menuAction()->setEnabled(false);
}

void MDI::unlockMenu()
{
    for (QAction* a : m_controls)
        a->setEnabled(true);
    m_windowMenu->menuAction()->setEnabled(true);
}

void MDI::menu_Click(const QString& name)
{
    ui::guarded([&] { chooseMenuItem(name); });
}

void MDI::LogOff_Click()
{
    // Asked while the leaving user is still signed in: a save runs as them.
    if (!ui::Workspace::settleChangedWork())
        return;
    lockMenu();
    ui::Workspace::setChildrenEnabled(false);
    ui::Workspace::open<frmLogin>();
}

void MDI::userLoggedIn()
{
    unlockMenu();
    ui::Workspace::followNewUser();
}

void MDI::closeEvent(QCloseEvent* event)
{
    // An ignored event keeps the window open, with no place stored and no child closed.
    if (!ui::Workspace::settleChangedWork()) {
        event->ignore();
        return;
    }
    keepPlace();
    ui::Workspace::closeAll();
    event->accept();
}

} // namespace shell
