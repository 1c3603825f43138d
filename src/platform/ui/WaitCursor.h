#pragma once

#include <QProgressDialog>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

namespace ui {

// The hourglass pointer for as long as the guard lives; guards nest.
//
// Long work shows a progress dialog: work known to be long (the stock
// rebuild, reports, saves of many lines) asks for it at once (AtOnce), other
// work gets it when it has run longer than the delay at a progress report.
// The dialog is application-modal and cannot be closed: the work runs in
// steps on the one connection, and between steps (at each progress report)
// the program repaints its windows while every other window stays disabled,
// so no second operation can start in the middle of a transaction. Work
// that writes nothing (reading a long list) may be Cancellable: its dialog
// has a Cancel button (Escape and the close box press it), and the work
// asks cancelled() after each report.
class WaitCursor {
public:
    static constexpr int ProgressDelayMs = 1500;
    static constexpr int AtOnce = 0;

    enum class Stop { Never, Cancellable };

    explicit WaitCursor(const QString& what = {}, int progressDelayMs = ProgressDelayMs, Stop stop = Stop::Never);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // `done` of `total` steps finished; `step` names the one under way (or
    // the last, when all are done). Repaints the program's windows.
    void progress(int done, int total, const QString& step = {});
    // Names the step under way of work whose number of steps is not known.
    void step(const QString& step);
    bool progressShown() const { return m_dialog != nullptr; }
    // The user pressed Cancel (Stop::Cancellable only).
    bool cancelled() const { return m_cancelled; }

    // Says on the main window's status bar what finished and how long it
    // took: "<what> in 4.2 s".
    void finished(const QString& what);

private:
    bool showDialog();
    void showStep(const QString& step);

    QString m_what;
    int m_delayMs;
    Stop m_stop;
    bool m_cancelled = false;
    QElapsedTimer m_timer;
    QPointer<QProgressDialog> m_dialog;
};

} // namespace ui
