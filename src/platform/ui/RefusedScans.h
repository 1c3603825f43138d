#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

class QLabel;
class QTreeWidget;

namespace ui {

// What a scan box refused, shown in its window rather than in a message
// box. A keyboard-wedge scanner types the next label a few milliseconds
// after the last: a box would take the keyboard, the next label's Enter
// would close it and its digits would be lost in it. Here the latest
// refusal stands out (lblLastRefused) above the list of every refusal
// (lstRefused: time, scan and reason, the latest first), and the
// workstation beeps for a clerk whose eyes are on the shelf. Nothing of it
// takes the focus: the scan box keeps it and reads the next scan at once.
class RefusedScans : public QWidget {
    Q_OBJECT
public:
    explicit RefusedScans(QWidget* parent, const QString& name = QStringLiteral("RefusedScans"));

    QLabel* lblLastRefused = nullptr;
    QTreeWidget* lstRefused = nullptr;

    // The columns of lstRefused.
    enum Col : int { Time, Scan, Reason };

    // `scanned` (the text as it arrived) was refused with `reason`, the
    // system's own message, at `at`.
    void refuse(const QString& scanned, const QString& reason, const QDateTime& at);
    int count() const;
};

} // namespace ui
