#include "platform/ui/WaitCursor.h"

#include "platform/ui/Messages.h"

#include <QApplication>
#include <QProgressDialog>

namespace ui {

WaitCursor::WaitCursor(const QString& what, int progressDelayMs) : m_what(what), m_delayMs(progressDelayMs)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_timer.start();
}

WaitCursor::~WaitCursor()
{
    delete m_dialog.data();
    QApplication::restoreOverrideCursor();
}

void WaitCursor::progress(int done, int total)
{
    if (!m_dialog) {
        if (m_timer.elapsed() < m_delayMs)
            return;
        m_dialog = new QProgressDialog(m_what, QString(), 0, std::max(total, 1), QApplication::activeWindow());
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setWindowTitle(QString::fromLatin1(ApplicationTitle));
    }
    m_dialog->setMaximum(std::max(total, 1));
    // Modal: setValue repaints the bar (the work runs on this thread).
    m_dialog->setValue(std::clamp(done, 0, std::max(total, 1)));
}

} // namespace ui
