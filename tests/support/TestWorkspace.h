#pragma once

#include <QMainWindow>
#include <QMdiArea>
#include <memory>

namespace testing_support {

// What the open windows hold is let go: a test ends, or closes every window,
// without the questions about changed work.
void discardHeldWork();

// A main window with a workspace for form tests: shown (offscreen) and
// active, installed as ui::Workspace's area while it lives. Forms opened with
// ui::Workspace::open<F>() land in it; the destructor closes them all,
// letting what they hold go.
class TestWorkspace {
public:
    // The size is the main window's outer size in pixels.
    explicit TestWorkspace(QSize size = QSize(1200, 900));
    ~TestWorkspace();

    QMainWindow* window() const { return m_window.get(); }
    QMdiArea* area() const { return m_area; }
    // The line on the main window's status bar.
    QString status() const;

private:
    std::unique_ptr<QMainWindow> m_window;
    QMdiArea* m_area = nullptr;
};

} // namespace testing_support
