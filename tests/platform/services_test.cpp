#include "QtPrinters.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Programs.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

TEST(Services, ClipboardHoldsTheLastText)
{
    ui::Clipboard::setText(QStringLiteral("Item\tQty\r\nBolt\t12"));
    EXPECT_EQ(ui::Clipboard::text(), QStringLiteral("Item\tQty\r\nBolt\t12"));
    ui::Clipboard::clear();
    EXPECT_EQ(ui::Clipboard::text(), QString());
}

TEST(Services, FileDialogAndProgramStartsCanBeAnswered)
{
    ui::FileOpenRequest seen;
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
    auto before = ui::Programs::setStarter([&](const ui::ProgramStart& s) {
        started << s;
        return true;
    });
    EXPECT_TRUE(ui::Programs::start({QStringLiteral("transfer.sh"), {QStringLiteral("a b")}, {}, true}));
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].arguments, QStringList{QStringLiteral("a b")});
    // The real starter refuses a request that names no program.
    ui::Programs::setStarter({});
    EXPECT_FALSE(ui::Programs::start({}));
    ui::Programs::setStarter(before);
}

TEST(Services, WaitCursorNestsAndShowsProgressForLongWork)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        ui::WaitCursor outer;
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            ui::WaitCursor inner(QStringLiteral("Rebuilding"), 0);
            inner.progress(5, 10);
            EXPECT_TRUE(inner.progressShown());
        }
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        outer.progress(1, 10); // short work shows no bar
        EXPECT_FALSE(outer.progressShown());
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
