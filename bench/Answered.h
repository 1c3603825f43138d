#pragma once

// A window's work timed as the clerk feels it: from the press (or the menu
// command) to the window painted and the event loop free again, about to
// wait for input; and the plainest table model a floor shows its rows in.
// The timing programs time the program and its floors alike with these, so
// that both are timed to the same moment.

#include "BenchTiming.h"
#include "platform/grid/Grid.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <ctime>
#include <functional>

namespace bench {

// The processor time the calling thread has used so far, in seconds.
inline double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Notes a paint of `watched` or of a widget inside it (any widget's with
// none): watching the whole application sees the paints of windows the
// work makes, which do not exist before it. Or of a widget `isWatched`
// names: one of a window the work makes, named before it exists.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(const QWidget* watched) : m_watched(watched), m_any(!watched) { qApp->installEventFilter(this); }
    explicit PaintWatch(std::function<bool(const QWidget*)> isWatched) : m_isWatched(std::move(isWatched))
    {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !painted && o->isWidgetType()) {
            const auto* w = static_cast<const QWidget*>(o);
            painted = m_isWatched ? m_isWatched(w) : m_any || w == m_watched || (m_watched && m_watched->isAncestorOf(w));
        }
        return false;
    }

private:
    QPointer<const QWidget> m_watched;
    bool m_any = false;
    std::function<bool(const QWidget*)> m_isWatched;
};

// Seconds from `press` to the event loop about to wait (nothing posted or
// due left to handle), `watch` having seen its paint since unless
// `needsPaint` is false; -1 after a minute. `cpu`: the processor time the
// thread used meanwhile.
inline double untilAnswered(PaintWatch& watch, const std::function<void()>& press, double* cpu = nullptr,
                            bool needsPaint = true)
{
    watch.painted = false;
    QEventLoop loop;
    double at = -1;
    QElapsedTimer t;
    const auto idle = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                       &loop, [&] {
                                           if ((watch.painted || !needsPaint) && at < 0) {
                                               at = seconds(t);
                                               if (cpu)
                                                   *cpu = threadCpuSeconds() - *cpu;
                                               loop.quit();
                                           }
                                       });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    if (cpu)
        *cpu = threadCpuSeconds();
    t.start();
    press();
    if (at < 0)
        loop.exec();
    QObject::disconnect(idle);
    return at;
}

// The same, `painted` (any widget, with none) having been painted.
inline double untilAnswered(const QWidget* painted, const std::function<void()>& press, double* cpu = nullptr,
                            bool needsPaint = true)
{
    PaintWatch watch(painted);
    return untilAnswered(watch, press, cpu, needsPaint);
}

// Lets what earlier work left posted or due (layouts, paints, timers) run
// out before a press, in the program's process and the floor's alike, and
// the lists' counts, read apart on threads of their own, arrive (for a few
// seconds at most): the time is the press's own, not shared with a count
// an earlier round started.
inline void settleWindows(int milliseconds = 300)
{
    QElapsedTimer t;
    t.start();
    const auto counting = [] {
        const QWidgetList widgets = QApplication::allWidgets();
        return std::any_of(widgets.begin(), widgets.end(), [](QWidget* w) {
            const auto* g = qobject_cast<grid::Grid*>(w);
            return g && g->listCount() < 0;
        });
    };
    while (t.elapsed() < milliseconds || (t.elapsed() < 3000 && counting()))
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The plainest model a table shows: rows of values, `columns` to a row,
// shown as they are (their text), replaced at once: the view is told once,
// not of each row as it comes.
class PlainRows : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    void fill(int columns, QVariantList values)
    {
        beginResetModel();
        m_columns = std::max(1, columns);
        m_values = std::move(values);
        endResetModel();
    }
    void setHeaders(QStringList headers) { m_headers = std::move(headers); }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_values.size()) / m_columns;
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_columns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return m_values.at(qsizetype(index.row()) * m_columns + index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section < m_headers.size())
            return m_headers[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    int m_columns = 1;
    QVariantList m_values;
    QStringList m_headers;
};

} // namespace bench
