#include "shell/MDI.h"

#include "platform/ui/Workspace.h"

#include <QAction>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>

namespace shell {

namespace {
QPointer<MDI> g_instance;
}

MDI::MDI(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDI"));
    setWindowTitle(QStringLiteral(" QUILLON Loomhall - BRX"));
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("workspace"));
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_area);
    ui::Workspace::setArea(m_area);

    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    file->menuAction()->setObjectName(QStringLiteral("File"));
    QAction* exitAction = file->addAction(QStringLiteral("Exit"));
    exitAction->setObjectName(QStringLiteral("Exit"));
    resize(1100, 800);
    g_instance = this;
}

MDI::~MDI()
{
    if (g_instance == this)
        g_instance = nullptr;
}

MDI* MDI::instance() { return g_instance.data(); }

QList<QAction*> MDI::menuControls() const
{
    QList<QAction*> out;
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->isSeparator())
                continue;
            out << a;
            if (QMenu* m = a->menu())
                walk(m->actions());
        }
    };
    walk(menuBar()->actions());
    return out;
}

QAction* MDI::menuControl(const QString& name) const
{
    for (QAction* a : menuControls())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void MDI::LockMenu()
{
    for (QAction* a : menuControls())
        a->setEnabled(false);
    if (QAction* f = menuControl(QStringLiteral("File")))
        f->setEnabled(true);
    if (QAction* e = menuControl(QStringLiteral("Exit")))
        e->setEnabled(true);
}

void MDI::UnlockMenu()
{
    for (QAction* a : menuControls())
        a->setEnabled(true);
}

} // namespace shell
