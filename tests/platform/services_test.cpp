/*
 * Exercises the desktop services through their public calls: clipboard text, file dialogs and
 * program starts answered by a substitute function, and the wait cursor with its progress dialog.
 * The answerer, the starter and the override cursor belong to the whole process, so a test that
 * replaces one puts the previous one back, and the cursor must be gone when its scopes end.
 * Painting is observed through an event filter on the application, which has to be in place before
 * the dialog appears.
 */
#include "QtPrinters.h"
#include "TestWorkspace.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Programs.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(Services, ClipboardHoldsTheLastText)
{
    ui::Clipboard::setText(QStringLiteral("Item\tQty\r\nBolt\t12"));
    EXPECT_EQ(ui::Clipboard::text(), QStringLiteral("Item\tQty\r\nBolt\t12"));
    ui::Clipboard::clear();
    // QString compares null and empty as equal, so either passes here.
    EXPECT_EQ(ui::Clipboard::text(), QString());
}

TEST(Services, FileDialogAndProgramStartsCanBeAnswered)
{
    ui::FileOpenRequest seen;
    // The lambda writes to a local by reference, so it must be replaced before the test returns.
    auto previous = ui::FileDialogs::setAnswerer([&](const ui::FileOpenRequest& r) {
        seen = r;
        return QString();
    });
    ui::FileOpenRequest request{QStringLiteral("Select Image"),
                                {{QStringLiteral("JPEG Files (*.jpg, *.jpeg)"), QStringLiteral("*.jpg;*.jpeg")},
                                 {QStringLiteral("All Image Files"), QStringLiteral("*.bmp;*.jpg")}},
                                1,
                                QStringLiteral("/tmp/last.jpg")};
    EXPECT_EQ(ui::FileDialogs::openFile(request), QString()); // cancelled
    EXPECT_EQ(seen.title, QStringLiteral("Select Image"));
    EXPECT_EQ(seen.selectedFilter, 1);
    ui::FileDialogs::setAnswerer(previous);

    QList<ui::ProgramStart> started;
    // No process runs: the substitute records the request, and its true is what start() reports.
    auto before = ui::Programs::setStarter([&](const ui::ProgramStart& s) {
        started << s;
        return true;
    });
    EXPECT_TRUE(ui::Programs::start({QStringLiteral("transfer.sh"), {QStringLiteral("a b")}, {}, true}));
    // Fatal on failure, because started[0] below needs an element.
    ASSERT_EQ(started.size(), 1);
    // An argument with a blank in it stays one argument and is not split into two.
    EXPECT_EQ(started[0].arguments, QStringList{QStringLiteral("a b")});
    // The real starter refuses a request that names no program.
    ui::Programs::setStarter({});
    EXPECT_FALSE(ui::Programs::start({}));
    ui::Programs::setStarter(before);
}

TEST(Services, WaitCursorNestsAndShowsProgressForLongWork)
{
    // Fatal, since a cursor left over from elsewhere would make the checks below meaningless.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        ui::WaitCursor outer;
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            // Built with 0, this one shows its progress at the first report; outer, built without
            // it, does not.
            ui::WaitCursor inner(QStringLiteral("Rebuilding"), 0);
            inner.progress(5, 10);
            EXPECT_TRUE(inner.progressShown());
        }
        // Ending the inner scope removes only its own cursor.
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        outer.progress(1, 10); // short work shows no bar
        EXPECT_FALSE(outer.progressShown());
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Counts the paints of the progress dialog: what the user actually sees.
class PaintWatch : public QObject {
public:
    PaintWatch() { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == QStringLiteral("WaitProgress"))
            ++paints;
        // False lets the event go on to its receiver, so watching changes nothing.
        return false;
    }
};

TEST(Services, LongWorkShowsItsProgressAtOnceAndCannotBeClosed)
{
    testing_support::TestWorkspace workspace;
    PaintWatch watch;
    {
        ui::WaitCursor wait(QStringLiteral("Rebuilding inventory numbers"), ui::WaitCursor::AtOnce);
        // Shown and painted before the work's first step has reported anything.
        auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        // Null both when no modal widget is active and when it is of another class.
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
        EXPECT_GT(watch.paints, 0);

        wait.progress(1, 3, QStringLiteral("Stock on hand"));
        EXPECT_EQ(dialog->labelText(), QStringLiteral("Rebuilding inventory numbers\nStock on hand"));
        EXPECT_EQ(dialog->value(), 1);
        // The test runs no event loop before the next comparison, so the repaint must happen
        // inside step().
        const int paints = watch.paints;
        wait.step(QStringLiteral("Stock on order"));
        EXPECT_GT(watch.paints, paints); // repainted at every report

        // Nobody closes it while the work runs.
        dialog->close();
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        wait.finished(QStringLiteral("Inventory numbers rebuilt: 5 stock rows"));
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The elapsed time varies, so only its form is checked: "in 0.3 s" matches, "in 3 s" does not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Inventory numbers rebuilt: 5 stock rows in \\d+\\.\\d s$"))
                    .match(workspace.window()->statusBar()->currentMessage())
                    .hasMatch())
        << workspace.window()->statusBar()->currentMessage().toStdString();
}

} // namespace
