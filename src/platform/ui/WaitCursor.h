#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;

namespace ui {

// The hourglass pointer for as long as the guard lives; guards nest. Long
// work reports its progress: once it has run longer than ProgressDelayMs a
// progress bar shows how far it is, repainted at each report.
class WaitCursor {
public:
    static constexpr int ProgressDelayMs = 1500;

    explicit WaitCursor(const QString& what = {}, int progressDelayMs = ProgressDelayMs);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // `done` of `total` steps finished.
    void progress(int done, int total);
    bool progressShown() const { return m_dialog != nullptr; }

private:
    QString m_what;
    int m_delayMs;
    QElapsedTimer m_timer;
    QPointer<QProgressDialog> m_dialog;
};

} // namespace ui
