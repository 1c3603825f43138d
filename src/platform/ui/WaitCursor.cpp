#include "platform/ui/WaitCursor.h"

#include "platform/ui/Messages.h"
#include "platform/ui/Workspace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QProgressDialog>

namespace ui {

namespace {

// A progress dialog nobody can close while the work runs: no cancel button,
// Escape and the close box do nothing. Cancellable work has the button, and
// Escape and the close box press it.
class WorkProgress : public QProgressDialog {
public:
    WorkProgress(const QString& what, bool cancellable)
        : QProgressDialog(what, cancellable ? QStringLiteral("Cancel") : QString(), 0, 0,
                          QApplication::activeWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
          m_cancellable(cancellable)
    {
        setObjectName(QStringLiteral("WaitProgress"));
        setWindowTitle(QString::fromLatin1(ApplicationTitle));
        setWindowModality(Qt::ApplicationModal);
        setMinimumDuration(0);
        setAutoClose(false);
        setAutoReset(false);
        setMinimumWidth(360);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        reject();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            reject();
            return;
        }
        QProgressDialog::keyPressEvent(event);
    }
    void reject() override
    {
        if (m_cancellable)
            Q_EMIT canceled();
    }

private:
    bool m_cancellable;
};

// Lets the windows repaint (the confirmation box's place included) and the
// dialog show what it says now. Input reaches only the modal dialog.
void repaint()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

WaitCursor::WaitCursor(const QString& what, int progressDelayMs, Stop stop)
    : m_what(what), m_delayMs(progressDelayMs), m_stop(stop)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_timer.start();
    if (m_delayMs == AtOnce)
        showDialog();
}

WaitCursor::~WaitCursor()
{
    delete m_dialog.data();
    QApplication::restoreOverrideCursor();
}

bool WaitCursor::showDialog()
{
    if (m_dialog)
        return true;
    if (m_timer.elapsed() < m_delayMs)
        return false;
    m_dialog = new WorkProgress(m_what, m_stop == Stop::Cancellable);
    QObject::connect(m_dialog, &QProgressDialog::canceled, m_dialog, [this] { m_cancelled = true; });
    m_dialog->show();
    repaint();
    return true;
}

void WaitCursor::showStep(const QString& step)
{
    if (!step.isEmpty())
        m_dialog->setLabelText(m_what.isEmpty() ? step : m_what + QStringLiteral("\n") + step);
}

void WaitCursor::progress(int done, int total, const QString& step)
{
    if (!showDialog())
        return;
    showStep(step);
    const int steps = std::max(total, 1);
    m_dialog->setMaximum(steps);
    m_dialog->setValue(std::clamp(done, 0, steps));
    repaint();
}

void WaitCursor::step(const QString& step)
{
    if (!showDialog())
        return;
    showStep(step);
    repaint();
}

void WaitCursor::finished(const QString& what)
{
    const double seconds = m_timer.elapsed() / 1000.0;
    Workspace::showStatus(QStringLiteral("%1 in %2 s").arg(what, QString::number(seconds, 'f', 1)));
}

} // namespace ui
