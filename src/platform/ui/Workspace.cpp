#include "platform/ui/Workspace.h"

#include "platform/ui/Form.h"
#include "platform/ui/Guarded.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <cmath>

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
    QPointer<QMdiSubWindow> guard(sub);
    if (auto* f = qobject_cast<Form*>(form))
        guarded([f] { f->Form_Load(); });
    // Form_Load may have unloaded the form again.
    if (!guard)
        return nullptr;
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

void Workspace::closeAll()
{
    if (g_area)
        g_area->closeAllSubWindows();
}

QWidget* Workspace::mainWindow()
{
    return g_area ? g_area->window() : nullptr;
}

QSize Workspace::mainSizeTwips()
{
    QWidget* main = mainWindow();
    if (!main)
        return {};
    const QSize px = main->frameGeometry().size();
    return {toTwips(px.width()), toTwips(px.height())};
}

double Workspace::dotsPerInch()
{
    QScreen* screen = nullptr;
    if (QWidget* main = mainWindow())
        screen = main->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

int Workspace::toPixels(double twips)
{
    return int(std::lround(twips * dotsPerInch() / 1440.0));
}

int Workspace::toTwips(int pixels)
{
    return int(std::lround(pixels * 1440.0 / dotsPerInch()));
}

} // namespace ui
