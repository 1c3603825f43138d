#include "platform/ui/Messages.h"

#include "platform/ui/FreshInput.h"
#include "platform/ui/WindowManagerHints.h"
#include "platform/ui/Workspace.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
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
            mb.setDefaultButton(QMessageBox::Save);
            // Escape and the close box keep everything as it was.
            mb.setEscapeButton(QMessageBox::Cancel);
            break;
        }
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

Answer Messages::show(BoxKind kind, const QString& text, const QString& title)
{
    return g_handler->show(ShownBox{kind, text, title.trimmed().isEmpty() ? ownerTitle() : title});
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
