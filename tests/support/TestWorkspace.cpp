/*
 * Builds and takes down the main window a form test works in. ui::Workspace is given the area by
 * raw pointer, so the destructor withdraws it before m_window is destroyed.
 */
#include "TestWorkspace.h"

#include "platform/ui/Form.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Workspace.h"

#include <QApplication>
#include <QStatusBar>
#include <QTest>

namespace testing_support {

TestWorkspace::TestWorkspace(QSize size) : m_window(std::make_unique<QMainWindow>())
{
    m_window->setObjectName(QStringLiteral("MDI"));
    // The window owns the area as its parent, so m_area is never deleted here.
    m_area = new QMdiArea(m_window.get());
    m_window->setCentralWidget(m_area);
    m_window->resize(size);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    (void)QTest::qWaitForWindowActive(m_window.get());
    ui::Workspace::setArea(m_area);
}

void discardHeldWork()
{
    // Subwindows whose widget is not a ui::Form are passed over.
    for (QMdiSubWindow* sub : ui::Workspace::openWindows())
        if (auto* f = qobject_cast<ui::Form*>(sub->widget()))
            f->heldWork().discard();
}

QString TestWorkspace::status() const
{
    return m_window->statusBar()->currentMessage();
}

TestWorkspace::~TestWorkspace()
{
    // Done before closing, while the forms are still open to be reached.
    discardHeldWork();
    ui::Workspace::closeAll();
    ui::Workspace::setArea(nullptr);
    // Let the closed windows' deferred deletes run before the next test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace testing_support
