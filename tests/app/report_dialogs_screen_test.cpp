// Three report option dialogs side by side as a user opens them on a screen
// of 1600 x 1000: each at least at the size its layout asks for, its
// controls inside the window, with a picture for review
// (screens/report-dialogs.png).
#include "ProgramScreen.h"
#include "platform/ui/ReportDialog.h"
#include "platform/ui/Workspace.h"
#include "shell/MenuCommands.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

using ReportDialogScreens = ProgramScreen;

TEST_F(ReportDialogScreens, ThreeDialogsOpenWholeSideBySide)
{
    const QSize room = ui::Workspace::roomPixels();
    int left = 0;
    for (const QString& item : {u"SalesByRep"_s, u"mnuSalesByItemSummary"_s, u"InvOrdStatusReport"_s}) {
        shell::chooseMenuItem(item);
        QApplication::sendPostedEvents();
        QMdiSubWindow* sub = mdi().workspace()->activeSubWindow();
        ASSERT_NE(sub, nullptr) << item.toStdString();
        auto* dialog = qobject_cast<ui::ReportDialog*>(sub->widget());
        ASSERT_NE(dialog, nullptr) << item.toStdString();
        SCOPED_TRACE(dialog->objectName().toStdString());
        EXPECT_GE(sub->width(), sub->sizeHint().width());
        EXPECT_GE(sub->height(), std::min(sub->sizeHint().height(), room.height()));
        EXPECT_LE(sub->height(), room.height());
        // The buttons show whole at the bottom right.
        const QRect ok = dialog->btnPreview->geometry(), cancel = dialog->btnCancel->geometry();
        EXPECT_TRUE(dialog->rect().contains(ok) && dialog->rect().contains(cancel));
        EXPECT_LT(ok.right(), cancel.left());
        sub->move(left, 0);
        left += sub->width() + 8;
    }
    EXPECT_LE(left, room.width() + 8) << "three dialogs fit side by side";
    QApplication::processEvents();
    saveForReview(&mdi(), u"report-dialogs"_s);
}

} // namespace
