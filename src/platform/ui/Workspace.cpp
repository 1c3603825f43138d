#include "platform/ui/Workspace.h"

#include <QPointer>

namespace ui {

namespace {
QPointer<QMdiArea> g_area;
}

void Workspace::setArea(QMdiArea* area) { g_area = area; }
QMdiArea* Workspace::area() { return g_area.data(); }

QMdiSubWindow* Workspace::addChild(QWidget* form)
{
    if (!g_area) {
        form->show();
        return nullptr;
    }
    QMdiSubWindow* sub = g_area->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(form->windowTitle());
    sub->setObjectName(form->objectName() + QStringLiteral("Window"));
    QObject::connect(form, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
    // A form that closes itself (Exit, Save and Close) takes its frame with it.
    QObject::connect(form, &QObject::destroyed, sub, [sub] { sub->close(); });
    form->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    return sub;
}

void Workspace::setChildrenEnabled(bool enabled)
{
    if (!g_area)
        return;
    for (QMdiSubWindow* sub : g_area->subWindowList())
        sub->setEnabled(enabled);
}

} // namespace ui
