#include "platform/ui/Messages.h"

#include "platform/ui/WindowManagerHints.h"
#include "platform/ui/Workspace.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>

namespace ui {

namespace {

// A box opens centred over the window it belongs to (the child window in
// front), not over the whole main window: it is sized only as it shows. It
// answers; it is not put aside: no minimise button.
class CentredBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        withoutMinimiseButton(this);
        QMessageBox::showEvent(event);
        Workspace::centreOverOwner(this);
    }
};

class WidgetMessageHandler final : public MessageHandler {
public:
    Answer show(const ShownBox& box) override
    {
        CentredBox mb(QApplication::activeWindow());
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
