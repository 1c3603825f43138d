#include "platform/ui/Form.h"

#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Workspace.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

namespace ui {

namespace {

// The scroll area of a form's page: it asks for the whole page's size, so
// that the window opens as large as its page needs where the workspace has
// the room (a plain scroll area asks for a few lines only), and for almost
// nothing as its least, so that a smaller window scrolls its page.
class PageScroller : public QScrollArea {
public:
    explicit PageScroller(QWidget* parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("qt_page_scroller"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        // Tab goes from field to field; the page only follows the focus.
        setFocusPolicy(Qt::NoFocus);
    }
    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        return widget() ? widget()->sizeHint() + QSize(frame, frame) : QScrollArea::sizeHint();
    }
};

} // namespace

Form::Form(QWidget* parent) : QDialog(parent)
{
}

Form::~Form() = default;

HeldWork& Form::heldWork()
{
    if (!m_work)
        m_work = std::make_unique<HeldWork>();
    return *m_work;
}

Form::Keep Form::askToKeepWork()
{
    if (!m_work || !m_work->changed())
        return Keep::Unchanged;
    Workspace::toFront(this);
    switch (Messages::saveDiscardCancel(m_work->question(), windowTitle(), m_work->scanBox())) {
    case Answer::Save:
        m_work->save();
        return m_work->changed() ? Keep::Kept : Keep::Saved;
    case Answer::Discard:
        return Keep::Discarded;
    default:
        return Keep::Kept;
    }
}

void Form::setCancelButton(QAbstractButton* button)
{
    m_cancel = button;
    if (button)
        showKeyInTooltip(button, QKeySequence(Qt::Key_Escape));
}

void Form::setFieldOrder(const QList<QWidget*>& fields)
{
    m_fields.clear();
    QWidget* previous = nullptr;
    for (QWidget* field : fields) {
        m_fields << field;
        if (previous)
            QWidget::setTabOrder(previous, field);
        previous = field;
    }
}

bool Form::takesTab(const QWidget* w) const
{
    return w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

void Form::focusFirstField(Qt::FocusReason reason)
{
    if (m_opening && takesTab(m_opening)) {
        m_opening->setFocus(reason);
        return;
    }
    for (const QPointer<QWidget>& field : std::as_const(m_fields)) {
        if (field && takesTab(field)) {
            field->setFocus(reason);
            return;
        }
    }
    // A window without an order of its own reads as it was built: its first
    // field in the Tab chain, past the command buttons a report dialog
    // builds before its fields.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && takesTab(w) && !qobject_cast<QPushButton*>(w)) {
            w->setFocus(reason);
            return;
        }
    }
    // A record shown read-only leaves only its commands (Edit, Exit), or
    // nothing, to take the focus: the keyboard stays in the window all the
    // same, so that Escape and the window's keys work at once.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && takesTab(w)) {
            w->setFocus(reason);
            return;
        }
    }
    setFocus(reason);
}

bool Form::holdsFocus() const
{
    const QWidget* focus = window()->focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

void Form::focusField(QWidget* field, Qt::FocusReason reason)
{
    if (!field || !isAncestorOf(field))
        return;
    for (QWidget* w = field; w && w != this; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
            tabs && tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
    field->setFocus(reason);
}

void Form::focusNextWork()
{
    // As Tab puts it there: a name box's text selected, so that the next
    // name typed replaces it.
    if (QWidget* name = m_work ? m_work->keyControl() : nullptr; name && takesTab(name))
        focusField(name, Qt::TabFocusReason);
    else
        focusFirstField(Qt::TabFocusReason);
}

void Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    followSaves();
}

void Form::followSaves()
{
    if (m_followsSaves || !m_work || !m_work->saveButton())
        return;
    m_followsSaves = true;
    connect(m_work->saveButton(), &QAbstractButton::clicked, this, [this] { saved(); });
}

void Form::saved()
{
    // A save refused keeps the focus where its refusal put it; a window the
    // save closed, or one that opened another window (a report), is left.
    if (m_unloaded || !m_work || m_work->changed() || !holdsFocus())
        return;
    if (qobject_cast<QAbstractButton*>(window()->focusWidget()))
        focusNextWork();
}

void Form::setPage(QLayout* page, QLayout* commands)
{
    auto* shown = new QWidget;
    page->setContentsMargins(0, 0, 0, 0);
    shown->setLayout(page);
    showPage(shown, commands);
}

namespace {

// A row of command buttons (stretches between them) and nothing else.
bool onlyButtons(QLayout* row)
{
    bool any = false;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem* item = row->itemAt(i);
        if (item->spacerItem())
            continue;
        if (!qobject_cast<QPushButton*>(item->widget()))
            return false;
        any = true;
    }
    return any;
}

// The row of command buttons a form's own layout ends with, taken out of it;
// nullptr when it ends otherwise.
QLayout* takeCommandRow(QLayout* own)
{
    auto* column = qobject_cast<QBoxLayout*>(own);
    if (!column || column->direction() != QBoxLayout::TopToBottom || column->count() < 2)
        return nullptr;
    QLayout* last = column->itemAt(column->count() - 1)->layout();
    if (!last || !onlyButtons(last))
        return nullptr;
    column->takeAt(column->count() - 1);
    last->setParent(nullptr);
    return last;
}

} // namespace

void Form::scrollOwnLayout()
{
    QLayout* own = layout();
    if (m_page || !own)
        return;
    // The page takes the layout off the form, and with it the widgets it
    // lays out; the form's margins go round the page. The row of buttons
    // the layout ends with (Save, Exit) stays below the page, in sight.
    QLayout* commands = takeCommandRow(own);
    auto* shown = new QWidget;
    own->setContentsMargins(0, 0, 0, 0);
    shown->setLayout(own);
    showPage(shown, commands);
}

void Form::showPage(QWidget* page, QLayout* commands)
{
    auto* scroller = new PageScroller(this);
    m_page = page;
    m_page->setObjectName(QStringLiteral("qt_page"));
    scroller->setWidget(m_page);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(scroller, 1);
    if (commands)
        outer->addLayout(commands);
    // A form shown already (its layout grew past the workspace) shows its
    // page now; one not yet shown shows it with itself.
    if (isVisible())
        scroller->show();
}

QMdiSubWindow* Form::subWindow() const
{
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

QWidget* Form::frame() const
{
    if (QMdiSubWindow* sub = subWindow())
        return sub;
    return const_cast<Form*>(this);
}

void Form::unload()
{
    if (QMdiSubWindow* sub = subWindow())
        sub->close();
    else
        close();
}

void Form::done(int result)
{
    setResult(result);
    unload();
}

void Form::closeEvent(QCloseEvent* event)
{
    if (!m_unloaded) {
        if (askToKeepWork() == Keep::Kept) {
            event->ignore();
            return;
        }
        // A save may have closed the window by a way of its own meanwhile.
        if (!m_unloaded) {
            m_unloaded = true;
            Workspace::keepPlace(this);
            guarded([this] { Form_Unload(); });
        }
    }
    event->accept();
}

void Form::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_cancel && m_cancel->isVisible() && m_cancel->isEnabled())
            m_cancel->click();
        else if (!m_cancel && m_escapeCloses)
            unload();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Form::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    QMdiSubWindow* sub = subWindow();
    if (sub && sub->isMinimized())
        return;
    guarded([this] { Form_Resize(); });
}

int Form::heightTwips() const { return Workspace::toTwips(frame()->height()); }
int Form::widthTwips() const { return Workspace::toTwips(frame()->width()); }
int Form::scaleHeightTwips() const { return Workspace::toTwips(height()); }
int Form::scaleWidthTwips() const { return Workspace::toTwips(width()); }

void Form::setSizeTwips(int width, int height)
{
    frame()->resize(Workspace::toPixels(width), Workspace::toPixels(height));
}

void Form::moveTwips(int left, int top)
{
    m_placedItself = true;
    frame()->move(Workspace::toPixels(left), Workspace::toPixels(top));
}

void Form::placeTopLeft()
{
    moveTwips(0, 0);
}

void Form::placeNavigator(int widthTwips)
{
    const int height = int(std::lround(Workspace::mainSizeTwips().height() * 0.9));
    setSizeTwips(widthTwips > 0 ? widthTwips : this->widthTwips(), height);
    placeTopLeft();
    keepColumnsWhole();
}

int Form::columnsShortfall() const
{
    if (!m_columnsWhole)
        return 0;
    int shortfall = 0;
    for (const QTableView* list : findChildren<QTableView*>()) {
        if (!list->isVisible())
            continue;
        // The rows a Find brings take a scroll bar's width of the list.
        const int scrollBar = list->verticalScrollBar()->isVisible()
                                  ? 0
                                  : list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        shortfall = std::max(shortfall, list->horizontalHeader()->length() + scrollBar - list->viewport()->width());
    }
    return shortfall;
}

void Form::centreOverMain()
{
    const QSize main = Workspace::mainSizeTwips();
    const int top = (main.height() - 600) / 2 - heightTwips() / 2;
    const int left = main.width() / 2 - widthTwips() / 2;
    moveTwips(std::max(0, left), std::max(0, top));
}

void Form::placeOverWorkspace(double share)
{
    const QSize room = Workspace::roomPixels();
    if (room.isEmpty())
        return;
    frame()->resize(int(std::lround(room.width() * share)), int(std::lround(room.height() * share)));
    placeTopLeft();
}

void Form::setControlsEnabled(bool enabled, const QStringList& keepPrefixes)
{
    const QList<QWidget*> controls = findChildren<QWidget*>();
    for (QWidget* w : controls) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        const bool keep = std::any_of(keepPrefixes.begin(), keepPrefixes.end(),
                                      [&](const QString& p) { return name.startsWith(p); });
        if (!keep)
            w->setEnabled(enabled);
    }
}

} // namespace ui
