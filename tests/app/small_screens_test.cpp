// Every window on a small screen and with large fonts. CTest runs these
// tests on a screen of 1366 x 768 and at scale factor 2 on one of 2732 x 1536
// as well as on the usual one (tests/app/CMakeLists.txt): every window the
// menu opens, and those the clerk reaches by a button, opens within the
// workspace with a record loaded (the longest names of the business, some
// beyond Latin-1); no two visible controls overlap, none is crushed below
// the least size it asks for, every button's and label's text fits it in
// its own font, every input and button lies within the window's part of
// the workspace or inside a scroll area that does, and a grid shows rows.
// The order and purchase order line grids show six lines at least (the
// order's eight in sight as the clerk turns to them, where the screen has
// the room, and the line selected or inserted always in sight), the
// navigators open wide enough to show their lists' columns, as far as the
// screen lets them, and a message box is as wide as its title. Pictures
// for review: screens/<window>-<screen>.
#include "Fixtures.h"
#include "ProgramScreen.h"
#include "TestWorkspace.h"
#include "items/frmItemNameChange.h"
#include "masterdata/frmCustomerNameChange.h"
#include "masterdata/frmVendorNameChange.h"
#include "ordernav/frmOrderPrint.h"
#include "orders/frmOrderEntry.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReportDialog.h"
#include "platform/ui/Workspace.h"
#include "purchasing/frmPrintRollLabelFromPO.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "receivables/frmCustomerPastDue.h"
#include "rolls/frmRollNavigator.h"
#include "shell/MenuCommands.h"
#include "shell/MenuTree.h"
#include "shell/frmFirstAdministrator.h"
#include "shell/frmLogin.h"
#include "shipping/frmShipPrint.h"
#include "shipping/frmShipmentEntry.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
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

// The text a button or label shows, in its own font, fits the room it
// gives its text: a button its contents' rectangle as the style draws it, a
// label its contents (a wrapped one its height for its width).
QString textCut(const QWidget* w)
{
    const QFontMetrics metrics(w->font());
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (b->text().isEmpty())
            return {};
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        option.icon = b->icon();
        option.iconSize = b->iconSize();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox*>(b))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<const QRadioButton*>(b))
            contents = QStyle::SE_RadioButtonContents;
        else if (!qobject_cast<const QPushButton*>(b))
            return {};
        const QRect room = b->style()->subElementRect(contents, &option, b);
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        const QSize text = metrics.size(Qt::TextShowMnemonic, b->text());
        if (text.width() + icon > room.width() || text.height() > room.height())
            return u"text %1x%2 in %3x%4"_s.arg(text.width() + icon).arg(text.height()).arg(room.width()).arg(room.height());
        return {};
    }
    const auto* label = qobject_cast<const QLabel*>(w);
    if (!label || label->text().isEmpty() || label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        return {};
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    if (label->wordWrap()) {
        const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, label->text());
        if (needed.height() > room.height())
            return u"wrapped text %1 high in %2"_s.arg(needed.height()).arg(room.height());
        return {};
    }
    const QSize text = metrics.size(label->buddy() ? Qt::TextShowMnemonic : 0, label->text());
    if (text.width() > room.width() || text.height() > room.height())
        return u"text %1x%2 in %3x%4"_s.arg(text.width()).arg(text.height()).arg(room.width()).arg(room.height());
    return {};
}

std::string rectText(const QRect& r)
{
    return u"%1,%2 %3x%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// Where the child window shows what it holds, in screen coordinates: its
// contents, within the workspace.
QRect inSight(const QMdiSubWindow* sub)
{
    const QWidget* workspace = ui::Workspace::area()->viewport();
    return QRect(workspace->mapToGlobal(QPoint(0, 0)), workspace->size())
           & QRect(sub->mapToGlobal(sub->contentsRect().topLeft()), sub->contentsRect().size());
}

// What the clerk works with: the controls that take input or a click.
bool takesInput(const QWidget* w)
{
    return !qobject_cast<const QLabel*>(w) && !qobject_cast<const QTabBar*>(w);
}

// The window in front is usable on this screen: within the workspace, its
// controls within the screen or scrolled, none over another, none crushed
// below the least size it asks for, each grid showing rows, every text whole
// and every input and button in sight: within the window's contents and the
// workspace, or in a scroll area that is.
void expectUsable(QMdiSubWindow* sub)
{
    ASSERT_NE(sub, nullptr);
    QWidget* form = sub->widget();
    ASSERT_NE(form, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect room(QPoint(0, 0), ui::Workspace::roomPixels());
    EXPECT_TRUE(room.contains(sub->geometry())) << "the window within the workspace";
    const QRect inSight = ::inSight(sub);

    // The windows are laid out for screens of 1366 pixels across at least;
    // on a narrower one (large fonts on a small screen) they scroll sideways.
    const bool clerksScreen = screen.width() >= 1366;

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
        const QString cut = textCut(w);
        EXPECT_TRUE(cut.isEmpty()) << "text cut: " << cut.toStdString();
        if (takesInput(w)) {
            const QAbstractScrollArea* area = scrolledIn(form, w);
            const QWidget* shown = area ? area->viewport() : w;
            const QRect where(shown->mapToGlobal(QPoint(0, 0)), shown->size());
            EXPECT_TRUE(inSight.contains(where)) << (area ? "its scroll area " : "") << "out of sight: "
                                                 << rectText(where) << " in " << rectText(inSight);
            // A tall form scrolls down to it; none is cut at the side.
            EXPECT_TRUE(!clerksScreen || (global.left() >= inSight.left() && global.right() <= inSight.right()))
                << "cut at the side: " << rectText(global) << " in " << rectText(inSight);
        }
    }
    // Its commands (the default button, the one Escape presses) show whole
    // without scrolling.
    for (const QPushButton* b : form->findChildren<QPushButton*>()) {
        const auto* f = qobject_cast<const ui::Form*>(form);
        if (!clerksScreen || !b->isVisible() || !(b->isDefault() || (f && f->cancelButton() == b)))
            continue;
        QRect shown = inSight;
        if (const QAbstractScrollArea* area = scrolledIn(form, b))
            shown &= QRect(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
        const QRect where(b->mapToGlobal(QPoint(0, 0)), b->size());
        EXPECT_TRUE(shown.contains(where))
            << named(b).toStdString() << " not whole in sight: " << rectText(where) << " in " << rectText(shown);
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

// Chooses the list's longest entry, as a clerk picks it; false when it
// has none.
bool chooseLongest(ui::ComboBox* list)
{
    int longest = -1;
    for (int i = 0; i < list->count(); ++i)
        if (longest < 0 || list->itemText(i).size() > list->itemText(longest).size())
            longest = i;
    if (longest < 0)
        return false;
    list->chooseIndex(longest);
    return true;
}

// Long names of the business, beyond Latin-1 as a wholesaler's partners
// write them.
QString longestVendor() { return u"ŁÓDŹ TEXTILE MILLS AND WEAVING COOPERATIVE OF GREATER POLAND"_s; }
QString longestItem() { return u"ΩΜΈΓΑ VELVET UPHOLSTERY DOUBLE WIDTH FLAME RETARDANT 0001"_s; }

class SmallScreens : public ProgramScreen {
protected:
    // Beside the generated business: a vendor and an item of the longest
    // names, and documents of them for the longest customer: an order of
    // eleven lines, a shipment of it and a purchase order.
    void SetUp() override
    {
        ProgramScreen::SetUp();
        db::Connection& c = conn();
        db::exec(c, u"INSERT INTO Vendor (Name, Address1, City) VALUES (?, ?, ?)"_s,
                 {longestVendor(), u"ULICA PIOTRKOWSKA 1234, BUDYNEK Ż"_s, u"ŁÓDŹ"_s});
        const int item = addItem(c, longestItem(), {{u"Vendor"_s, longestVendor()}, {u"YardsPerRoll"_s, 60}});
        addStock(c, item, u"VQP - MS"_s, {.onHand = 99999});
        QList<OrderLine> lines;
        for (int i = 0; i < 11; ++i)
            lines.append({.item = item, .quantity = 99999, .priceEach = Money::fromWhole(9999)});
        order = addOrder(c, longestCustomer(), lines);
        shipment = addShipment(c, order, {{.orderLine = 1, .quantity = 60, .rolls = {{60, 60}}}});
        purchaseOrder =
            addPurchaseOrder(c, u"VQP - MS"_s, {{.item = item, .quantity = 99999}}, {{u"Vendor"_s, longestVendor()}});
    }

    void closeAll()
    {
        discardHeldWork();
        ui::Workspace::closeAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Loads a record into the window as the clerk would: a document window
    // its document, another window the longest entry of its name box and of
    // each list left empty, a navigator what its Find lists (for the
    // longest name where it has a name box), the roll navigator a roll of
    // the list.
    void loadRecord(QWidget* form)
    {
        if (auto* f = qobject_cast<orders::frmOrderEntry*>(form))
            return f->OpenOrder(order);
        if (auto* f = qobject_cast<purchasing::frmPurchaseOrderEntry*>(form))
            return f->OpenPurchaseOrder(purchaseOrder);
        if (auto* f = qobject_cast<shipping::frmShipmentEntry*>(form))
            return f->OpenShipment(QString::number(shipment));
        QPushButton* find = nullptr;
        for (const QString& name : {u"btnFind"_s, u"btnSearch"_s})
            if (auto* b = form->findChild<QPushButton*>(name); b && b->isVisible() && b->isEnabled())
                find = b;
        bool named = false;
        for (ui::ComboBox* list : form->findChildren<ui::ComboBox*>()) {
            if (!list->isVisible() || !list->isEnabled())
                continue;
            if (list->isEditable() && !named)
                named = chooseLongest(list);
            else if (!list->isEditable() && list->currentIndex() < 0 && !find)
                chooseLongest(list);
            QApplication::processEvents();
        }
        if (find)
            find->click();
        if (auto* f = qobject_cast<rolls::frmRollNavigator*>(form); f && f->vsfgItems->rows() > f->vsfgItems->fixedRows()) {
            f->vsfgItems->setCurrentCell(f->vsfgItems->fixedRows(), 0);
            f->vsfgItems_Click();
        }
    }

    int order = 0;
    int shipment = 0;
    int purchaseOrder = 0;
};

// With an order of eleven lines loaded, the line grids show six lines and
// the order's totals show whole, without scrolling.
TEST_F(SmallScreens, TheOrderWindowsShowSixLinesOfTheirGridAndTheirTotals)
{
    for (const auto& [item, totals] : {std::pair{u"OrderEntry"_s, u"fraTotal"_s},
                                       std::pair{u"PurchaseOrderEntry"_s, u"fraBottomBar"_s}}) {
        SCOPED_TRACE((item + u" on "_s + screenName()).toStdString());
        shell::chooseMenuItem(item);
        QApplication::processEvents();
        QMdiSubWindow* sub = mdi().workspace()->currentSubWindow();
        ASSERT_NE(sub, nullptr);
        auto* form = qobject_cast<ui::Form*>(sub->widget());
        ASSERT_NE(form, nullptr);
        ASSERT_NE(form->page(), nullptr);
        {
            AnswerEveryBox answers;
            loadRecord(form);
            QApplication::processEvents();
        }
        auto* grid = form->findChild<grid::Grid*>(u"vsfgItems"_s);
        ASSERT_NE(grid, nullptr);
        EXPECT_GE(rowsShown(grid), 6) << "six lines of the grid";
        const QWidget* frame = form->findChild<QWidget*>(totals);
        ASSERT_NE(frame, nullptr);
        QRect shown = inSight(sub);
        if (const QAbstractScrollArea* area = scrolledIn(form, frame))
            shown &= QRect(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
        const QRect where(frame->mapToGlobal(QPoint(0, 0)), frame->size());
        EXPECT_TRUE(shown.contains(where)) << "the totals " << rectText(where) << " in " << rectText(shown);
        closeAll();
    }
}

// Where a grid's rows show on the screen: within its own rows, the page it
// lies on and the window's part of the workspace.
QRect gridRowsInSight(const QMdiSubWindow* sub, const grid::Grid* g)
{
    const QWidget* rows = g->view()->viewport();
    QRect shown = inSight(sub) & QRect(rows->mapToGlobal(QPoint(0, 0)), rows->size());
    if (const QAbstractScrollArea* area = scrolledIn(sub->widget(), g))
        shown &= QRect(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
    return shown;
}

// A line of the grid on the screen: its "#" and "Item" cells.
QRect lineOnScreen(const grid::Grid* g, int row)
{
    const QTableView* v = g->view();
    const int at = g->model()->toView(row);
    const QRect cells = v->visualRect(v->model()->index(at, 0)) | v->visualRect(v->model()->index(at, 1));
    return QRect(v->viewport()->mapToGlobal(cells.topLeft()), cells.size());
}

// The order window on an eleven-line order: its line grid shows eight lines
// in sight, and the line the clerk selects, each in turn, or inserts shows
// whole in the window.
TEST_F(SmallScreens, TheOrderLineSelectedOrInsertedIsInSight)
{
    SCOPED_TRACE(screenName().toStdString());
    shell::chooseMenuItem(u"OrderEntry"_s);
    QApplication::processEvents();
    auto* f = ui::Workspace::find<orders::frmOrderEntry>();
    ASSERT_NE(f, nullptr);
    QMdiSubWindow* sub = f->subWindow();
    AnswerEveryBox answers;
    loadRecord(f);
    QApplication::processEvents();
    grid::Grid* g = f->vsfgItems;
    ASSERT_EQ(g->rows() - g->fixedRows(), 11);
    // The clerk turns to the lines: eight in sight, or as many as the
    // window's page shows where it is smaller.
    f->cmbItem->setFocus();
    QApplication::processEvents();
    const int rowHeight = g->view()->verticalHeader()->defaultSectionSize();
    int room = 8;
    if (const QAbstractScrollArea* area = scrolledIn(f, g))
        room = std::min(room, (area->viewport()->height() - g->height() + g->view()->viewport()->height()) / rowHeight);
    EXPECT_GE(room, 3) << "the screen leaves the grid some rows";
    EXPECT_GE(gridRowsInSight(sub, g).height() / rowHeight, room)
        << "lines in sight " << rectText(gridRowsInSight(sub, g)) << " of " << rowHeight << " each";
    for (int row = g->rows() - 1; row >= g->fixedRows(); row -= 3) {
        SCOPED_TRACE(row);
        g->setCurrentCell(row, 1);
        QApplication::processEvents();
        ASSERT_EQ(f->lblItem->text(), QString::number(row)) << "the line selected";
        EXPECT_TRUE(gridRowsInSight(sub, g).contains(lineOnScreen(g, row)))
            << rectText(lineOnScreen(g, row)) << " in " << rectText(gridRowsInSight(sub, g));
    }
    f->btnClear_Click();
    ASSERT_TRUE(f->cmbItem->choose(longestItem()));
    f->txtQty->setText(u"60"_s);
    f->txtPriceEach->setText(u"12.5"_s);
    f->btnInsert_Click();
    QApplication::processEvents();
    ASSERT_EQ(g->rows() - g->fixedRows(), 12) << answers.texts.join(u" | "_s).toStdString();
    EXPECT_TRUE(gridRowsInSight(sub, g).contains(lineOnScreen(g, 12)))
        << rectText(lineOnScreen(g, 12)) << " in " << rectText(gridRowsInSight(sub, g));
    closeAll();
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
        QMdiSubWindow* sub = nullptr;
        {
            AnswerEveryBox answers;
            way.open();
            QApplication::sendPostedEvents();
            QApplication::processEvents();
            sub = mdi().workspace()->currentSubWindow();
            ASSERT_NE(sub, nullptr);
            loadRecord(sub->widget());
            QApplication::sendPostedEvents();
            QApplication::processEvents();
        }
        // What a load opened beside it (a past-due question) is not the window's.
        ui::Workspace::toFront(sub);
        expectUsable(sub);
        saveForReview(&mdi(), way.window + u'-' + screenName());
        closeAll();
    }
}

// The navigators open wide enough to show every column of their lists, with
// what their Find lists, as far as the workspace has the room.
TEST_F(SmallScreens, TheNavigatorsOpenWideEnoughForTheirColumns)
{
    const int room = ui::Workspace::roomPixels().width();
    // The windows whose list is their work too: the retained prices, the
    // count by roll.
    for (const QString& item : {u"InvoiceNavigator"_s, u"PurhcaseOrderNavigator"_s, u"OrderNavigator"_s,
                                u"ShipmentNavigator"_s, u"ReqNav"_s, u"mnuRollNavigator"_s, u"CustomerPriceHistory"_s,
                                u"mnuAdjustInventoryRoll"_s}) {
        SCOPED_TRACE((item + u" on "_s + screenName()).toStdString());
        shell::chooseMenuItem(item);
        QApplication::processEvents();
        QMdiSubWindow* sub = mdi().workspace()->currentSubWindow();
        ASSERT_NE(sub, nullptr);
        {
            AnswerEveryBox answers;
            loadRecord(sub->widget());
            QApplication::processEvents();
        }
        ui::Workspace::toFront(sub);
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

// The container sales order a purchase order makes opens beside it, as far
// as the workspace lets the whole window show: its buttons in sight.
TEST_F(SmallScreens, TheContainerSalesOrderWindowIsUsable)
{
    SCOPED_TRACE(screenName().toStdString());
    const int item = db::scalar(conn(), u"SELECT ID FROM Item WHERE Name = ?"_s, {longestItem()}).toInt();
    QList<orders::OrderLine> lines;
    for (int i = 0; i < 11; ++i)
        lines.append({.ItemNumber = i + 1, .ItemName = longestItem(), .Quantity = Money::fromWhole(600), .Item = item});
    {
        AnswerEveryBox answers;
        orders::openContainerOrder(lines);
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    auto* f = ui::Workspace::find<orders::frmOrderEntry>();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->vsfgItems->rows() - f->vsfgItems->fixedRows(), 11);
    expectUsable(f->subWindow());
    saveForReview(&mdi(), u"frmOrderEntry-container-"_s + screenName());
    closeAll();
}

// The count by roll opens tall as a navigator: a location's rolls are its work.
TEST_F(SmallScreens, TheRollCountOpensTallForItsList)
{
    shell::chooseMenuItem(u"mnuAdjustInventoryRoll"_s);
    QApplication::processEvents();
    QMdiSubWindow* sub = mdi().workspace()->currentSubWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_GE(sub->height(), ui::Workspace::roomPixels().height() * 8 / 10) << sub->width() << "x" << sub->height();
    closeAll();
}

// A message box is wide enough for its whole title, as the window manager
// draws it: the title in bold beside the title bar's icon and buttons.
TEST_F(SmallScreens, AMessageBoxIsWideEnoughForItsTitle)
{
    ui::MessageHandler* scripted = ui::Messages::setHandler(nullptr);
    // As the program names itself: the window manager draws "… — Selvage".
    const QString program = QApplication::applicationDisplayName();
    QApplication::setApplicationDisplayName(u"Selvage"_s);
    for (const QString& title : {u"Invalid Selection"_s, u"Application Already Running"_s,
                                 u"Łódź Textiles: Record Changed Meanwhile"_s}) {
        SCOPED_TRACE(title.toStdString());
        int width = 0, titleBar = 0;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    width = box->frameGeometry().width();
                    titleBar = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
                    box->accept();
                }
            }
        });
        ui::Messages::ok(u"This application is already running."_s, title);
        QFont bold = QApplication::font("QMdiSubWindowTitleBar");
        bold.setBold(true);
        ASSERT_GT(titleBar, 0) << "the box was shown";
        EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title + u" — Selvage"_s) + 3 * titleBar);
    }
    QApplication::setApplicationDisplayName(program);
    ui::Messages::setHandler(scripted);
}

} // namespace
