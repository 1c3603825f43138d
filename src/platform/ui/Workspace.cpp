#include "platform/ui/Workspace.h"
#include "platform/ui/PlacesFile.h"

#include "platform/ui/Form.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"

#include "platform/core/Folders.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QMainWindow>
#include <QStatusBar>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

QPointer<QMdiArea> g_area;
int g_menuChoices = 0;

// Room beside a caption in the title bar: the style leaves some of the
// label's width unused before it shortens the caption.
constexpr int CaptionMargin = 16;

Workspace::Gate& gate()
{
    static Workspace::Gate installed;
    return installed;
}

std::function<QString()>& placeOwner()
{
    static std::function<QString()> owner;
    return owner;
}

// The settings group of a window's place: its user, then the window. A user
// name may hold any character; a key only some.
QString placeGroup(const QWidget* form)
{
    const QString user = QString::fromLatin1(QUrl::toPercentEncoding(placeOwner()()));
    return u"Places/%1/%2"_s.arg(user, Workspace::windowName(*form->metaObject()));
}

// A window opens where it was left: its size and place, within the workspace
// as it is now, and its splitters as they were.
bool restorePlace(QMdiSubWindow* sub, QWidget* form)
{
    if (!placeOwner() || placeOwner()().isEmpty())
        return false;
    const QSettings settings(Workspace::placesFile(), QSettings::IniFormat);
    const QString group = placeGroup(form);
    const QRect kept = settings.value(group + u"/Geometry"_s).toRect();
    const QSize room = g_area->viewport()->size();
    if (kept.isValid() && !room.isEmpty()) {
        const QSize size = kept.size().expandedTo(sub->minimumSizeHint()).boundedTo(room);
        const int x = std::clamp(kept.x(), 0, std::max(0, room.width() - size.width()));
        const int y = std::clamp(kept.y(), 0, std::max(0, room.height() - size.height()));
        sub->setGeometry(QRect(QPoint(x, y), size));
    }
    for (QSplitter* splitter : form->findChildren<QSplitter*>())
        if (!splitter->objectName().isEmpty())
            splitter->restoreState(settings.value(group + u"/Splitters/"_s + splitter->objectName()).toByteArray());
    return kept.isValid() && !room.isEmpty();
}

// A navigator shown narrower than its lists' columns widens to show them,
// as far as the workspace has the room (measured once it is laid out).
void widenForColumns(QMdiSubWindow* sub, const Form* form)
{
    const int shortfall = form->columnsShortfall();
    const QSize room = g_area->viewport()->size();
    if (shortfall <= 0 || room.isEmpty())
        return;
    const int width = std::min(sub->width() + shortfall, room.width());
    sub->setGeometry(std::clamp(sub->x(), 0, room.width() - width), sub->y(), width, sub->height());
}

// Keeps a child window as large as its form needs once it is open: a form
// whose layout comes to need more room (a button shown with the record
// loaded, a list filled) grows its window, as far as the workspace has the
// room, and scrolls its page beyond that; a navigator whose lists' columns
// widen (sized to the rows a Find brings) widens with them.
class SizeKeeper final : public QObject {
public:
    SizeKeeper(QMdiSubWindow* sub, QWidget* form, bool columns) : QObject(sub), m_sub(sub), m_form(form)
    {
        form->installEventFilter(this);
        if (!columns)
            return;
        for (const QTableView* list : form->findChildren<QTableView*>())
            connect(list->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
                m_columnsChanged = true;
                later();
            });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_form && event->type() == QEvent::LayoutRequest)
            later();
        return false;
    }

private:
    // Once the layouts have settled: many requests come at once.
    void later()
    {
        if (std::exchange(m_pending, true))
            return;
        QMetaObject::invokeMethod(this, [this] { fit(); }, Qt::QueuedConnection);
    }

    void fit()
    {
        m_pending = false;
        if (!g_area || !m_form || m_sub->isMinimized() || m_sub->isMaximized())
            return;
        const QSize room = g_area->viewport()->size();
        if (room.isEmpty())
            return;
        const QSize frame = m_sub->size() - m_sub->contentsRect().size();
        const QSize least = m_form->minimumSizeHint() + frame;
        if (least.width() > m_sub->width() || least.height() > m_sub->height()) {
            auto* f = qobject_cast<Form*>(m_form.data());
            if (f && !f->page() && (least.width() > room.width() || least.height() > room.height()))
                f->scrollOwnLayout();
            const QSize wanted = m_sub->size().expandedTo(m_sub->sizeHint()).boundedTo(room);
            const int x = std::clamp(m_sub->x(), 0, std::max(0, room.width() - wanted.width()));
            const int y = std::clamp(m_sub->y(), 0, std::max(0, room.height() - wanted.height()));
            m_sub->setGeometry(x, y, wanted.width(), wanted.height());
        }
        if (const auto* f = qobject_cast<const Form*>(m_form.data()); f && std::exchange(m_columnsChanged, false))
            widenForColumns(m_sub, f);
    }

    QMdiSubWindow* m_sub;
    QPointer<QWidget> m_form;
    bool m_pending = false;
    bool m_columnsChanged = false;
};

// The child window in front takes the focus, also while the main window is
// not the active one (a report's progress dialog stands over it): once
// active again, the main window gives the focus back to where it last was,
// and a child window that gets the focus comes to the front, so the report
// would go back behind the window it was run from.
void takeFocus(QMdiSubWindow* sub)
{
    if (const QWidget* focus = sub->window()->focusWidget(); focus && sub->isAncestorOf(focus))
        return;
    QWidget* form = sub->widget();
    QWidget* target = form ? form->focusWidget() : nullptr;
    for (QWidget* w = form ? form->nextInFocusChain() : nullptr; !target && w && w != form; w = w->nextInFocusChain())
        if (form->isAncestorOf(w) && w->isVisibleTo(form) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            target = w;
    if (auto* f = qobject_cast<Form*>(form); f && !target) {
        f->focusFirstField();
        return;
    }
    (target ? target : static_cast<QWidget*>(sub))->setFocus(Qt::OtherFocusReason);
}

// A window opened or brought forward for a record (a navigator's row, a
// hand-off) is filled by its opener after it opens: a record shown
// read-only disables the field the focus was in, and Qt leaves the keyboard
// nowhere in the window. Once the opener is done, a window in front without
// the focus takes it in its first control, so Escape and its keys work at once.
void keepKeyboardOnceFilled(QMdiSubWindow* sub)
{
    QTimer::singleShot(0, sub, [sub] {
        auto* f = qobject_cast<Form*>(sub->widget());
        if (f && g_area && g_area->currentSubWindow() == sub && !f->holdsFocus())
            f->focusFirstField();
    });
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
    // A form whose layout needs more room than the workspace has (a small
    // screen, large fonts) would be crushed, its controls drawn over each
    // other: its page scrolls instead.
    if (auto* f = qobject_cast<Form*>(form); f && !f->page() && f->layout()) {
        const QSize least = f->minimumSizeHint() + frame;
        const QSize room = g_area->viewport()->size();
        if (!room.isEmpty() && (least.width() > room.width() || least.height() > room.height())) {
            f->scrollOwnLayout();
            remeasure(form);
        }
    }
    QSize wanted = sub->size().expandedTo(sub->sizeHint());
    if (designed.isValid())
        wanted = wanted.expandedTo(designed + frame);
    wanted.setWidth(std::max(wanted.width(), Workspace::captionWidth(sub)));
    const QSize room = g_area->viewport()->size();
    if (room.isEmpty())
        return;
    wanted = wanted.boundedTo(room);
    sub->resize(wanted);
    const int x = std::clamp(sub->x(), 0, std::max(0, room.width() - wanted.width()));
    const int y = std::clamp(sub->y(), 0, std::max(0, room.height() - wanted.height()));
    sub->move(x, y);
}

// The part of the workspace a window opened now belongs to, in the
// workspace's coordinates: the child window in front, or the whole
// workspace (the menu is opening it, or the one in front covers it all).
QRect owningRect()
{
    const QRect all(QPoint(0, 0), g_area->viewport()->size());
    if (g_menuChoices > 0)
        return all;
    const QMdiSubWindow* front = g_area->currentSubWindow();
    if (!front || !front->isVisible() || front->isMinimized() || front->isMaximized())
        return all;
    return front->geometry();
}

// Centres the rectangle of `size` over `owner`, as far as `room` lets it.
QPoint centredIn(QSize size, const QRect& owner, const QRect& room)
{
    QRect r(QPoint(0, 0), size);
    r.moveCenter(owner.center());
    const int x = std::clamp(r.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width()));
    const int y = std::clamp(r.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height()));
    return {x, y};
}

} // namespace

void Workspace::setArea(QMdiArea* area)
{
    g_area = area;
    if (!area)
        return;
    // Closing a window (a question answered, a dialog done) brings back the
    // one the user came from, not the one opened after it.
    area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // A window maximised once does not make every later one maximised.
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
}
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
    const QRect owner = owningRect();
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
    const auto* placed = qobject_cast<Form*>(form);
    if (!placed || !placed->placedItself())
        sub->move(centredIn(sub->size(), owner, QRect(QPoint(0, 0), g_area->viewport()->size())));
    const bool restored = restorePlace(sub, form);
    sub->show();
    if (const auto* f = qobject_cast<Form*>(form); f && !restored)
        widenForColumns(sub, f);
    new SizeKeeper(sub, form, !restored);
    toFront(sub);
    if (auto* f = qobject_cast<Form*>(form))
        f->focusFirstField();
    keepKeyboardOnceFilled(sub);
    return sub;
}

void Workspace::toFront(QWidget* form)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(form);
    if (!sub && form)
        sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    if (!sub || !g_area)
        return;
    if (sub->isMinimized())
        sub->showNormal();
    g_area->setActiveSubWindow(sub);
    sub->raise();
    takeFocus(sub);
    keepKeyboardOnceFilled(sub);
}

void Workspace::keepPlacesFor(std::function<QString()> owner) { placeOwner() = std::move(owner); }

QString Workspace::placesFile() { return QDir(core::userConfigFolder()).filePath(u"window.ini"_s); }

void Workspace::keepPlace(const QWidget* form)
{
    const auto* sub = qobject_cast<const QMdiSubWindow*>(form ? form->parentWidget() : nullptr);
    if (!placeOwner() || placeOwner()().isEmpty() || !sub || !g_area)
        return;
    const QString group = placeGroup(form);
    QList<std::pair<QString, QVariant>> values;
    // A window left minimised or maximised keeps the place it had before.
    if (!sub->isMinimized() && !sub->isMaximized())
        values.append({group + u"/Geometry"_s, sub->geometry()});
    for (const QSplitter* splitter : form->findChildren<QSplitter*>())
        if (!splitter->objectName().isEmpty())
            values.append({group + u"/Splitters/"_s + splitter->objectName(), splitter->saveState()});
    keepInPlacesFile(values);
}

void keepInPlacesFile(const QList<std::pair<QString, QVariant>>& values)
{
    // A place the file holds already is not written again: a write has
    // QSettings lock the file and save it anew, each waiting until the disk
    // has it, and on a busy disk that was the longest part of the program's
    // end (which keeps the main window's place), mostly for a place that had
    // not changed.
    QSettings settings(Workspace::placesFile(), QSettings::IniFormat);
    bool folderMade = false;
    for (const auto& [key, value] : values) {
        if (settings.value(key) == value)
            continue;
        if (!std::exchange(folderMade, true))
            core::makePrivateFolder(core::userConfigFolder());
        settings.setValue(key, value);
    }
}

Workspace::MenuChoice::MenuChoice() { ++g_menuChoices; }
Workspace::MenuChoice::~MenuChoice() { --g_menuChoices; }

QList<QMdiSubWindow*> Workspace::openWindows()
{
    QList<QMdiSubWindow*> open;
    if (!g_area)
        return open;
    for (QMdiSubWindow* sub : g_area->subWindowList(QMdiArea::CreationOrder))
        if (sub->widget() && !sub->isHidden())
            open << sub;
    return open;
}

void Workspace::cascade()
{
    if (g_area)
        g_area->cascadeSubWindows();
}

void Workspace::tile()
{
    if (g_area)
        g_area->tileSubWindows();
}

void Workspace::showNext()
{
    const QList<QMdiSubWindow*> open = openWindows();
    if (open.isEmpty())
        return;
    const qsizetype front = open.indexOf(g_area->currentSubWindow());
    toFront(open.at((front + 1) % open.size()));
}

int Workspace::captionWidth(const QMdiSubWindow* sub)
{
    QStyleOptionTitleBar title;
    title.initFrom(sub);
    title.text = sub->windowTitle();
    title.icon = sub->windowIcon();
    title.titleBarFlags = sub->windowFlags();
    title.titleBarState = int(sub->windowState() | Qt::WindowActive);
    title.state |= QStyle::State_Active;
    title.subControls = QStyle::SC_All;
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &title, sub);
    title.rect = QRect(0, 0, sub->width(), height);
    const QRect label = sub->style()->subControlRect(QStyle::CC_TitleBar, &title, QStyle::SC_TitleBarLabel, sub);
    // Styles draw the caption bold: measured so, it fits however it is drawn.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return sub->width() - label.width() + QFontMetrics(font).horizontalAdvance(title.text) + CaptionMargin;
}

QRect Workspace::ownerGeometry(const QWidget* shown)
{
    QWidget* main = mainWindow();
    QWidget* active = QApplication::activeWindow();
    if (active && active != shown && active != main && active->isVisible())
        return active->frameGeometry();
    if (g_area && g_area->isVisible()) {
        const QWidget* room = g_area->viewport();
        const QRect owner = owningRect();
        return {room->mapToGlobal(owner.topLeft()), owner.size()};
    }
    if (main && main->isVisible())
        return main->frameGeometry();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void Workspace::centreOverOwner(QWidget* window)
{
    const QRect owner = ownerGeometry(window);
    if (owner.isEmpty())
        return;
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : owner;
    window->move(centredIn(window->frameGeometry().size(), owner, room));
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

bool Workspace::settleChangedWork()
{
    QList<QPointer<Form>> forms;
    for (QMdiSubWindow* sub : openWindows())
        if (auto* f = qobject_cast<Form*>(sub->widget()))
            forms << f;
    QList<QPointer<Form>> discarded;
    for (const QPointer<Form>& f : forms) {
        // A save of an earlier one may have closed it.
        if (!f || f->isUnloaded())
            continue;
        switch (f->askToKeepWork()) {
        case Form::Keep::Kept:
            return false;
        case Form::Keep::Discarded:
            discarded << f;
            break;
        case Form::Keep::Unchanged:
        case Form::Keep::Saved:
            break;
        }
    }
    for (const QPointer<Form>& f : discarded) {
        if (!f)
            continue;
        f->heldWork().discard();
        f->unload();
    }
    return true;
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
