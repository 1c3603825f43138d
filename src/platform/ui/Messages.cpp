#include "platform/ui/Messages.h"

#include "platform/ui/FreshInput.h"
#include "platform/ui/Keys.h"
#include "platform/ui/WindowManagerHints.h"
#include "platform/ui/Workspace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

namespace ui {

namespace {

// The title as the window manager draws it: Qt adds the program's name
// after a top-level window's own title unless the title ends with it.
QString shownTitle(const QString& title)
{
    const QString program = QGuiApplication::applicationDisplayName();
    return title.endsWith(program) ? title : title + QStringLiteral(" \u2014 ") + program;
}

// A box opens centred over the window it belongs to (the child window in
// front), not over the whole main window: it is sized only as it shows. It
// answers; it is not put aside: no minimise button. It is as wide as its
// whole title, which the window manager draws in bold beside the title
// bar's icon and buttons (a short text under a long title would cut it).
class CentredBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        withoutMinimiseButton(this);
        keepTitleWhole();
        QMessageBox::showEvent(event);
        Workspace::centreOverOwner(this);
    }

private:
    // A strut across the box's layout: Qt sizes the box to its layout.
    void keepTitleWhole()
    {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        if (!grid || m_strut)
            return;
        QFont bold = QApplication::font("QMdiSubWindowTitleBar");
        bold.setBold(true);
        const int bar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        const int margins = grid->contentsMargins().left() + grid->contentsMargins().right();
        const int width = QFontMetrics(bold).horizontalAdvance(shownTitle(windowTitle())) + 4 * bar - margins;
        m_strut = new QSpacerItem(std::max(0, width), 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
        grid->addItem(m_strut, grid->rowCount(), 0, 1, grid->columnCount());
    }

    QSpacerItem* m_strut = nullptr;
};

// What a scanner types while a question about its labels is up goes on into
// its scan box: every key that types text, and Enter, whenever it was
// given. Clicks, access keys (Alt+S) and Escape answer the question. It
// filters the application's input after FreshInputOnly was made, so it
// sees the keys first: a label's keys given before the question are the
// scan box's too, not dropped.
class TypingGoesOn final : public QObject {
public:
    TypingGoesOn(QMessageBox* question, QWidget* scanBox) : QObject(question), m_question(question), m_scanBox(scanBox)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return false;
        if (!reachesQuestion(watched))
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (!types(*key))
            return false;
        if (type == QEvent::ShortcutOverride) {
            // Taken as typing: no shortcut fires on it.
            event->accept();
            return true;
        }
        if (type == QEvent::KeyPress && m_scanBox) {
            QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(),
                            key->nativeVirtualKey(), key->nativeModifiers(), key->text(), key->isAutoRepeat(),
                            key->count());
            typed.setTimestamp(key->timestamp());
            QCoreApplication::sendEvent(m_scanBox, &typed);
        }
        return true;
    }

private:
    // A key with a command modifier is an access key or a shortcut; Escape,
    // Tab and the like type no text.
    static bool types(const QKeyEvent& key)
    {
        if (key.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
            return false;
        if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
            return true;
        const QString text = key.text();
        return !text.isEmpty() && text.at(0).isPrint();
    }
    bool reachesQuestion(const QObject* receiver) const
    {
        if (receiver->isWindowType())
            return receiver == m_question->windowHandle();
        const auto* w = qobject_cast<const QWidget*>(receiver);
        return w && (w == m_question || m_question->isAncestorOf(w));
    }

    QMessageBox* m_question;
    QPointer<QWidget> m_scanBox;
};

// A question about a scanner's labels: no button is the default nor takes
// the keyboard (Enter and Space press none), and typing goes on into the
// scan box.
void handTypingOn(QMessageBox& question, QWidget* scanBox)
{
    for (QAbstractButton* b : question.buttons()) {
        if (auto* push = qobject_cast<QPushButton*>(b))
            push->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    new TypingGoesOn(&question, scanBox);
}

class WidgetMessageHandler final : public MessageHandler {
public:
    Answer show(const ShownBox& box) override
    {
        CentredBox mb(QApplication::activeWindow());
        new FreshInputOnly(&mb);
        mb.setWindowTitle(box.title);
        mb.setTextFormat(Qt::PlainText);
        mb.setText(box.text);
        switch (box.kind) {
        case BoxKind::Ok:
            mb.setIcon(QMessageBox::NoIcon);
            mb.setStandardButtons(QMessageBox::Ok);
            break;
        case BoxKind::OkExclamation:
            mb.setIcon(QMessageBox::Warning);
            mb.setStandardButtons(QMessageBox::Ok);
            break;
        case BoxKind::YesNo:
            mb.setIcon(QMessageBox::NoIcon);
            mb.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            mb.setDefaultButton(QMessageBox::Yes);
            // Escape and the close box answer No.
            mb.setEscapeButton(QMessageBox::No);
            break;
        case BoxKind::SaveDiscardCancel:
            mb.setIcon(QMessageBox::NoIcon);
            mb.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
            if (!box.scanBox)
                mb.setDefaultButton(QMessageBox::Save);
            // Escape and the close box keep everything as it was.
            mb.setEscapeButton(QMessageBox::Cancel);
            break;
        }
        // Every answer is pressed by Alt and its letter, Save, Discard and
        // Cancel as Yes and No are.
        ui::giveAccessKeys(mb.buttons());
        if (box.scanBox)
            handTypingOn(mb, box.scanBox);
        const int r = mb.exec();
        switch (box.kind) {
        case BoxKind::YesNo:
            return r == QMessageBox::Yes ? Answer::Yes : Answer::No;
        case BoxKind::SaveDiscardCancel:
            return r == QMessageBox::Save ? Answer::Save : r == QMessageBox::Discard ? Answer::Discard : Answer::Cancel;
        default:
            return Answer::Ok;
        }
    }
};

WidgetMessageHandler g_widgetHandler;
MessageHandler* g_handler = &g_widgetHandler;

} // namespace


namespace {

// A box says in its title what it is about: one given none is about the
// window in front; the program's own name only where no window is open.
QString ownerTitle()
{
    const QMdiArea* area = Workspace::area();
    const QMdiSubWindow* front = area ? area->activeSubWindow() : nullptr;
    if (front && !front->windowTitle().trimmed().isEmpty())
        return front->windowTitle();
    return QString::fromLatin1(ApplicationTitle);
}

} // namespace

Answer Messages::show(BoxKind kind, const QString& text, const QString& title, QWidget* scanBox)
{
    return g_handler->show(ShownBox{kind, text, title.trimmed().isEmpty() ? ownerTitle() : title, scanBox});
}

MessageHandler* Messages::setHandler(MessageHandler* handler)
{
    MessageHandler* previous = g_handler == &g_widgetHandler ? nullptr : g_handler;
    g_handler = handler ? handler : &g_widgetHandler;
    return previous;
}

MessageHandler* Messages::handler()
{
    return g_handler == &g_widgetHandler ? nullptr : g_handler;
}

} // namespace ui
