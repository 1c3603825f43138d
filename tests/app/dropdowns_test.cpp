// Every drop-down of every window this version builds, opened from the menu
// as a user opens it: its widest entry fits in the box (up to the cap every
// field has) and always in its popup.
#include "FieldFit.h"
#include "ProgramScreen.h"
#include "platform/ui/FieldWidths.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Workspace.h"
#include "shell/MenuCommands.h"
#include "shell/MenuTree.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

class DropDowns : public ProgramScreen {};

// Brings the tab page holding the widget to the front, as a user would
// before using it (a page behind another is not laid out).
void reveal(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(w);
    QApplication::sendPostedEvents();
}

TEST_F(DropDowns, EveryDropDownOfTheBuiltWindowsShowsItsWidestEntry)
{
    AnswerEveryBox answers;
    QStringList windows;
    int lists = 0, filled = 0;
    for (const shell::MenuEntry& e : shell::menuTree()) {
        if (e.kind != shell::MenuKind::Window)
            continue;
        shell::chooseMenuItem(QString::fromLatin1(e.name));
        QApplication::sendPostedEvents();
        for (QMdiSubWindow* sub : mdi().workspace()->subWindowList()) {
            const QString window = sub->widget()->objectName();
            windows << window;
            for (QComboBox* box : sub->findChildren<QComboBox*>()) {
                SCOPED_TRACE((window + u'.' + box->objectName()).toStdString());
                ++lists;
                filled += box->count() > 0 ? 1 : 0;
                reveal(box);
                const int widest = widestEntry(box);
                EXPECT_GE(shownTextRoom(box), std::min(widest, ui::fieldTextCap(box)));
                EXPECT_GE(popupTextRoom(box), widest);
            }
            // A text box shows the whole of what it was given (up to the cap).
            for (QLineEdit* box : sub->findChildren<QLineEdit*>()) {
                if (!box->isVisibleTo(sub) || box->text().isEmpty() || qobject_cast<QComboBox*>(box->parentWidget()))
                    continue;
                SCOPED_TRACE((window + u'.' + box->objectName()).toStdString());
                reveal(box);
                const int text = box->fontMetrics().horizontalAdvance(box->text());
                EXPECT_GE(box->width(), ui::textBoxWidthFor(box, std::min(text, ui::fieldTextCap(box))) - 2);
            }
            saveForReview(sub, u"windows/"_s + window);
        }
        ui::Workspace::closeAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Every window this version builds was reached, with its lists.
    EXPECT_GE(windows.size(), 20) << windows.join(u", "_s).toStdString();
    EXPECT_TRUE(windows.contains(u"frmCustomerEntry"_s));
    EXPECT_TRUE(windows.contains(u"frmCompanyInfo"_s));
    EXPECT_GE(filled, 20);
    EXPECT_GE(lists, filled);
}

} // namespace
