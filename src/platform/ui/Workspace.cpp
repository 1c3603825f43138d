#include "platform/ui/Workspace.h"

#include "platform/ui/Form.h"
#include "platform/ui/Guarded.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QStatusBar>
#include <QPointer>
#include <QScreen>
#include <cmath>

namespace ui {

namespace {

QPointer<QMdiArea> g_area;

Workspace::Gate& gate()
{
    static Workspace::Gate installed;
    return installed;
}

// Lists filled in Form_Load are wider than when the window was put
// together, and a window not yet shown keeps what its layouts measured
// before: every part of the form (a frame holding fields included) and
// every layout measures again.
void remeasure(QWidget* form)
{
    const QList<QWidget*> parts = form->findChildren<QWidget*>();
    for (QWidget* w : parts)
        w->updateGeometry();
    const QList<QLayout*> layouts = form->findChildren<QLayout*>();
    for (QLayout* l : layouts)
        l->invalidate();
}

// A child window opens at least at its design size (the size its form was
// given, and the size its layout asks for so that every field shows what it
// holds), as far as the workspace has room; a window that would reach past
// the workspace's right or bottom edge moves back inside it.
void fitOpeningSize(QMdiSubWindow* sub, QWidget* form, QSize designed)
{
    remeasure(form);
    const QSize frame = sub->size() - sub->contentsRect().size();
    QSize wanted = sub->size().expandedTo(sub->sizeHint());
    if (designed.isValid())
        wanted = wanted.expandedTo(designed + frame);
    const QSize room = g_area->viewport()->size();
    if (room.isEmpty())
        return;
    wanted = wanted.boundedTo(room);
    sub->resize(wanted);
    const int x = std::clamp(sub->x(), 0, std::max(0, room.width() - wanted.width()));
    const int y = std::clamp(sub->y(), 0, std::max(0, room.height() - wanted.height()));
    sub->move(x, y);
}

} // namespace

void Workspace::setArea(QMdiArea* area) { g_area = area; }
QMdiArea* Workspace::area() { return g_area.data(); }

void Workspace::setGate(Gate g) { gate() = std::move(g); }

bool Workspace::mayOpen(const QString& window, bool say)
{
    // A copy: the check may show a message box, whose events may install another.
    const Gate check = gate();
    return !check || check(window, say);
}

QString Workspace::windowName(const QMetaObject& form)
{
    const QString name = QString::fromLatin1(form.className());
    return name.mid(name.lastIndexOf(u':') + 1);
}

QMdiSubWindow* Workspace::addChild(QWidget* form)
{
    if (!g_area) {
        form->show();
        return nullptr;
    }
    const QSize designed = form->testAttribute(Qt::WA_Resized) ? form->size() : QSize();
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
    fitOpeningSize(sub, form, designed);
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

void Workspace::followNewUser()
{
    if (!g_area)
        return;
    for (QMdiSubWindow* sub : g_area->subWindowList()) {
        QWidget* form = sub->widget();
        if (!form)
            continue;
        if (!mayOpen(windowName(*form->metaObject()), false)) {
            sub->close();
            continue;
        }
        sub->setEnabled(true);
        if (auto* f = qobject_cast<Form*>(form))
            guarded([f] { f->Form_UserChanged(); });
    }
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

void Workspace::showStatus(const QString& text)
{
    if (auto* main = qobject_cast<QMainWindow*>(mainWindow()))
        main->statusBar()->showMessage(text);
}

QSize Workspace::roomPixels()
{
    return g_area ? g_area->viewport()->size() : QSize();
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
