// Every window on a small screen and with large fonts. CTest runs these
// tests on a screen of 1366 x 768 and at scale factor 2 on one of 1920 x 1080
// as well as on the usual one (tests/app/CMakeLists.txt): every window the
// menu opens, and those the clerk reaches by a button, opens within the
// workspace; no two visible controls overlap, none is crushed below the
// least size it asks for, each lies within the screen or inside a scroll
// area, and a grid shows rows. The order and purchase order line grids show
// six lines at least, and the navigators open wide enough to show their
// lists' columns, as far as the screen lets them. Pictures for review: screens/<window>-<screen>.
#include "ProgramScreen.h"
#include "TestWorkspace.h"
#include "items/frmItemNameChange.h"
#include "masterdata/frmCustomerNameChange.h"
#include "masterdata/frmVendorNameChange.h"
#include "ordernav/frmOrderPrint.h"
#include "platform/grid/Grid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Workspace.h"
#include "purchasing/frmPrintRollLabelFromPO.h"
#include "receivables/frmCustomerPastDue.h"
#include "shell/MenuCommands.h"
#include "shell/MenuTree.h"
#include "shell/frmFirstAdministrator.h"
#include "shell/frmLogin.h"
#include "shipping/frmShipPrint.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTableView>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

bool isControl(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w)
           || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const grid::Grid*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTabBar*>(w);
}

// The controls the clerk sees on the form, each whole (not the parts Qt
// builds a list, a grid or a tab bar of).
QList<QWidget*> shownControls(QWidget* form)
{
    QList<QWidget*> shown;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!isControl(w) || !w->isVisible())
            continue;
        bool part = false;
        for (QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
            part = part || isControl(p);
        if (!part)
            shown << w;
    }
    return shown;
}

QString named(const QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return u"\"%1\""_s.arg(label->text());
    return QString::fromLatin1(w->metaObject()->className());
}

// The scroll area (a form's page, a frame that scrolls) the control lies in,
// or nullptr; the parts of a grid or a list are not in one.
const QAbstractScrollArea* scrolledIn(const QWidget* form, const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
            return area;
    return nullptr;
}

// Where the control shows on the form: a control in a scroll area shows only
// within the area's viewport.
QRect shownRect(const QWidget* form, const QWidget* w)
{
    const QRect rect(w->mapTo(form, QPoint(0, 0)), w->size());
    const QAbstractScrollArea* area = scrolledIn(form, w);
    if (!area)
        return rect;
    return rect & QRect(area->viewport()->mapTo(form, QPoint(0, 0)), area->viewport()->size());
}

QString screenName()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return u"%1x%2@%3"_s.arg(screen->availableGeometry().width())
        .arg(screen->availableGeometry().height())
        .arg(screen->devicePixelRatio());
}

// The grid's data rows that show at once.
int rowsShown(const grid::Grid* g)
{
    const QTableView* v = g->view();
    return v->viewport()->height() / std::max(1, v->verticalHeader()->defaultSectionSize());
}

// The window in front is usable on this screen: within the workspace, its
// controls within the screen or scrolled, none over another, none crushed
// below the least size it asks for, each grid showing rows.
void expectUsable(QMdiSubWindow* sub)
{
    ASSERT_NE(sub, nullptr);
    QWidget* form = sub->widget();
    ASSERT_NE(form, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect room(QPoint(0, 0), ui::Workspace::roomPixels());
    EXPECT_TRUE(room.contains(sub->geometry())) << "the window within the workspace";

    const QList<QWidget*> controls = shownControls(form);
    for (QWidget* w : controls) {
        SCOPED_TRACE(named(w).toStdString());
        const QRect global(w->mapToGlobal(QPoint(0, 0)), w->size());
        EXPECT_TRUE(scrolledIn(form, w) || screen.contains(global)) << "off the screen";
        // The least size a layout gives it: a minimum or maximum set on the
        // control wins over its hint.
        const QSize least =
            QSize(w->minimumWidth() > 0 ? w->minimumWidth() : w->minimumSizeHint().width(),
                  w->minimumHeight() > 0 ? w->minimumHeight() : w->minimumSizeHint().height())
                .boundedTo(w->maximumSize());
        EXPECT_GE(w->width(), least.width()) << "crushed";
        EXPECT_GE(w->height(), least.height()) << "crushed";
        if (const auto* g = qobject_cast<const grid::Grid*>(w)) {
            EXPECT_GE(rowsShown(g), 3) << "the grid shows rows";
        }
    }
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls[i];
            QWidget* b = controls[j];
            EXPECT_FALSE(shownRect(form, a).intersects(shownRect(form, b)))
                << named(a).toStdString() << " overlaps " << named(b).toStdString();
        }
    }
}

class SmallScreens : public ProgramScreen {
protected:
    void closeAll()
    {
        discardHeldWork();
        ui::Workspace::closeAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(SmallScreens, TheOrderWindowsShowSixLinesOfTheirGrid)
{
    for (const QString& item : {u"OrderEntry"_s, u"PurchaseOrderEntry"_s}) {
        SCOPED_TRACE((item + u" on "_s + screenName()).toStdString());
        shell::chooseMenuItem(item);
        QApplication::processEvents();
        QMdiSubWindow* sub = mdi().workspace()->currentSubWindow();
        ASSERT_NE(sub, nullptr);
        auto* form = qobject_cast<ui::Form*>(sub->widget());
        ASSERT_NE(form, nullptr);
        ASSERT_NE(form->page(), nullptr);
        auto* grid = form->findChild<grid::Grid*>(u"vsfgItems"_s);
        ASSERT_NE(grid, nullptr);
        EXPECT_GE(rowsShown(grid), 6) << "six lines of the grid";
        closeAll();
    }
}

// Every window the menu opens (a window added to the menu is checked too),
// a report as the viewer shows it, and the windows a button opens.
TEST_F(SmallScreens, EveryWindowIsUsable)
{
    struct Way {
        QString window;
        std::function<void()> open;
    };
    std::vector<Way> ways;
    bool report = false;
    for (const shell::MenuEntry& e : shell::menuTree()) {
        const QString item = QString::fromLatin1(e.name);
        const bool window = e.kind == shell::MenuKind::Window, shown = e.kind == shell::MenuKind::Report && !report;
        if ((window || shown) && shell::menuCommand(item).provided()) {
            ways.push_back({window ? QString::fromLatin1(e.target) : u"Viewer"_s, [item] { shell::chooseMenuItem(item); }});
            report = report || shown;
        }
    }
    ASSERT_GE(ways.size(), 70u);
    ASSERT_TRUE(report);
    using ui::Workspace;
    ways.push_back({u"frmOrderPrint"_s, [] { Workspace::open<ordernav::frmOrderPrint>(); }});
    ways.push_back({u"frmShipPrint"_s, [] { Workspace::open<shipping::frmShipPrint>(); }});
    ways.push_back({u"frmCustomerNameChange"_s, [] { Workspace::open<masterdata::frmCustomerNameChange>(); }});
    ways.push_back({u"frmVendorNameChange"_s, [] { Workspace::open<masterdata::frmVendorNameChange>(); }});
    ways.push_back({u"frmItemNameChange"_s, [] { Workspace::open<items::frmItemNameChange>(); }});
    ways.push_back({u"frmCustomerPastDue"_s, [] { Workspace::open<receivables::frmCustomerPastDue>(); }});
    ways.push_back({u"frmPrintRollLabelFromPO"_s, [] { Workspace::open<purchasing::frmPrintRollLabelFromPO>(); }});
    ways.push_back({u"frmLogin"_s, [] { Workspace::open<shell::frmLogin>(); }});
    ways.push_back({u"frmFirstAdministrator"_s, [] { Workspace::open<shell::frmFirstAdministrator>(); }});

    for (const Way& way : ways) {
        SCOPED_TRACE((way.window + u" on "_s + screenName()).toStdString());
        {
            AnswerEveryBox answers;
            way.open();
            QApplication::sendPostedEvents();
            QApplication::processEvents();
        }
        QMdiSubWindow* sub = mdi().workspace()->currentSubWindow();
        ASSERT_NE(sub, nullptr);
        expectUsable(sub);
        saveForReview(&mdi(), way.window + u'-' + screenName());
        closeAll();
    }
}

// The navigators open wide enough to show every column of their lists, as
// far as the workspace has the room.
TEST_F(SmallScreens, TheNavigatorsOpenWideEnoughForTheirColumns)
{
    const int room = ui::Workspace::roomPixels().width();
    for (const QString& item : {u"InvoiceNavigator"_s, u"PurhcaseOrderNavigator"_s, u"OrderNavigator"_s,
                                u"ShipmentNavigator"_s, u"ReqNav"_s, u"mnuRollNavigator"_s}) {
        SCOPED_TRACE((item + u" on "_s + screenName()).toStdString());
        shell::chooseMenuItem(item);
        QApplication::processEvents();
        QMdiSubWindow* sub = mdi().workspace()->currentSubWindow();
        ASSERT_NE(sub, nullptr);
        for (const grid::Grid* g : sub->widget()->findChildren<grid::Grid*>()) {
            if (!g->isVisible())
                continue;
            const QHeaderView* header = g->view()->horizontalHeader();
            EXPECT_TRUE(header->length() <= g->view()->viewport()->width() || sub->width() >= room)
                << g->objectName().toStdString() << ": columns " << header->length() << " shown in "
                << g->view()->viewport()->width() << ", window " << sub->width() << " of " << room;
        }
        closeAll();
    }
}

} // namespace
