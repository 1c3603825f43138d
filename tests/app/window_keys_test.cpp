// Every window the menu opens answers a clerk's keys: the standard key of
// each command it has presses that command's button and is named in the
// button's tooltip, Escape presses its Exit (or Cancel, or Close), the
// window opens with the focus in a field, and Tab from there never stops on
// a box the window only shows.
#include "ProgramScreen.h"
#include "platform/grid/Grid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Workspace.h"
#include "shell/MenuCommands.h"
#include "shell/MenuTree.h"
#include "shell/Viewer.h"
#include "shipping/frmShipScan.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QShortcut>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <functional>
#include <map>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

class WindowKeys : public ProgramScreen {};

// A command's buttons, by the names the windows give them, and its key.
struct Command {
    QStringList buttons;
    QKeySequence::StandardKey key;
};

const Command Commands[] = {
    {{u"btnSave"_s}, QKeySequence::Save},
    {{u"btnFind"_s, u"btnSearch"_s}, QKeySequence::Find},
    {{u"btnPrint"_s}, QKeySequence::Print},
};
const QStringList LeavingButtons = {u"btnExit"_s, u"btnCancel"_s, u"btnClose"_s, u"cmdOK"_s};

bool shownOnly(const QWidget* w)
{
    if (const auto* box = qobject_cast<const QLineEdit*>(w))
        return box->isReadOnly();
    if (const auto* box = qobject_cast<const QAbstractSpinBox*>(w))
        return box->isReadOnly();
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(w))
        return box->isReadOnly();
    if (const auto* box = qobject_cast<const QTextEdit*>(w))
        return box->isReadOnly();
    return false;
}

bool takesTab(const ui::Form* form, const QWidget* w)
{
    return form->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(form)
           && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

QAbstractButton* shownButton(ui::Form* form, const QString& name)
{
    auto* b = form->findChild<QAbstractButton*>(name);
    return b && b->isVisibleTo(form) ? b : nullptr;
}

// Presses `keys` where the clerk is and answers whether they pressed
// `button`; the button's own command does not run.
bool pressesButton(QWidget* where, QAbstractButton* button, const QKeySequence& keys)
{
    int pressed = 0;
    const QMetaObject::Connection spy = QObject::connect(button, &QAbstractButton::pressed, button, [&] {
        ++pressed;
        button->blockSignals(true);
    });
    const QKeyCombination key = keys[0];
    QTest::keyClick(where, key.key(), key.keyboardModifiers());
    QObject::disconnect(spy);
    button->blockSignals(false);
    return pressed == 1;
}

TEST_F(WindowKeys, EveryWindowTheMenuOpensAnswersTheStandardKeysOpensInAFieldAndTabsPastFigures)
{
    AnswerEveryBox answers;
    QStringList windows;
    int keysPressed = 0;
    forEachMenuWindow([&](ui::Form& shown) {
        ui::Form* form = &shown;
        windows << form->objectName();

        // The focus opens in a field where the window has one.
        QWidget* first = nullptr;
        for (QWidget* w = form->nextInFocusChain(); w && w != form && !first; w = w->nextInFocusChain())
            if (takesTab(form, w) && !qobject_cast<QPushButton*>(w) && !shownOnly(w))
                first = w;
        QWidget* focus = QApplication::focusWidget();
        if (first) {
            ASSERT_TRUE(focus && form->isAncestorOf(focus)) << "no focus in the window";
            EXPECT_FALSE(qobject_cast<QPushButton*>(focus)) << focus->objectName().toStdString();
            EXPECT_FALSE(shownOnly(focus)) << focus->objectName().toStdString();
        }
        // Tab's whole round from there passes by every figure it only shows.
        if (focus && form->isAncestorOf(focus)) {
            for (QWidget* w = focus->nextInFocusChain(); w && w != focus; w = w->nextInFocusChain())
                if (takesTab(form, w)) {
                    EXPECT_FALSE(shownOnly(w)) << "Tab stops on " << w->objectName().toStdString();
                }
        }

        for (const Command& c : Commands) {
            const QKeySequence keys = QKeySequence::keyBindings(c.key).value(0);
            for (const QString& name : c.buttons) {
                QAbstractButton* button = shownButton(form, name);
                if (!button)
                    continue;
                SCOPED_TRACE(name.toStdString());
                EXPECT_TRUE(button->toolTip().contains(keys.toString(QKeySequence::NativeText)))
                    << button->toolTip().toStdString();
                if (button->isEnabled()) {
                    QWidget* where = QApplication::focusWidget() ? QApplication::focusWidget() : form;
                    EXPECT_TRUE(pressesButton(where, button, keys)) << keys.toString().toStdString();
                    ++keysPressed;
                }
            }
        }
        // A navigator reads its list again on F5.
        if (shownButton(form, u"btnFind"_s) || shownButton(form, u"btnSearch"_s)) {
            bool refresh = false;
            for (const QShortcut* keys : form->findChildren<QShortcut*>())
                refresh = refresh || keys->key() == QKeySequence(Qt::Key_F5);
            EXPECT_TRUE(refresh) << "F5 reads the list again";
        }
        // A window that can be left by a button has it pressed by Escape.
        const bool leaves = std::any_of(LeavingButtons.begin(), LeavingButtons.end(),
                                        [&](const QString& name) { return shownButton(form, name); });
        if (leaves) {
            QAbstractButton* cancel = form->cancelButton();
            ASSERT_TRUE(cancel && LeavingButtons.contains(cancel->objectName())) << "Escape presses no Exit";
            EXPECT_TRUE(cancel->toolTip().contains(u"Esc"_s)) << cancel->toolTip().toStdString();
            EXPECT_TRUE(cancel->toolTip().contains(u"Ctrl+W"_s)) << cancel->toolTip().toStdString();
            if (cancel->isEnabled()) {
                EXPECT_TRUE(pressesButton(form, cancel, QKeySequence(Qt::Key_Escape)));
            }
        }
    });
    EXPECT_GE(windows.size(), 40) << windows.join(u", "_s).toStdString();
    EXPECT_GE(keysPressed, 40);
}

// The widget of `form` with the keyboard, once the leave checks ran.
QWidget* keyboardAt()
{
    QApplication::processEvents();
    return QApplication::focusWidget();
}

// The grid of `form` that holds `w`, if any.
grid::Grid* gridHolding(const ui::Form* form, const QWidget* w)
{
    for (grid::Grid* g : form->findChildren<grid::Grid*>())
        if (w && g->isAncestorOf(w))
            return g;
    return nullptr;
}

QString keyboardName(const QWidget* w)
{
    while (w && (w->objectName().isEmpty() || w->objectName().startsWith(u"qt_"_s)))
        w = w->parentWidget();
    return w ? w->objectName() : u"(nothing)"_s;
}

// Every window the menu opens, walked by the keyboard alone: Ctrl+Tab and
// Ctrl+Shift+Tab take the clerk from each grid to the control after it and
// the one before it, Tab from the first field comes round every button
// (Ctrl+Tab where it stands in a grid) or the button has an access key, no
// control keeps Tab for itself, and no two buttons of a window share an
// access key.
TEST_F(WindowKeys, CtrlTabLeavesEveryGridAndTheKeyboardReachesEveryButton)
{
    AnswerEveryBox answers;
    int grids = 0;
    QStringList unreached;
    QStringList trapped;
    QStringList clashes;
    forEachMenuWindow([&](ui::Form& shown) {
        ui::Form* form = &shown;
        QApplication::setActiveWindow(form->window());
        const QString window = form->objectName();

        std::map<QChar, QString> keys;
        for (const QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
            const QChar key = ui::accessKey(b->text());
            if (key.isNull() || !b->isVisibleTo(form))
                continue;
            if (const auto [at, fresh] = keys.emplace(key, b->objectName()); !fresh)
                clashes << window + u": "_s + at->second + u" and "_s + b->objectName();
        }

        for (grid::Grid* g : form->findChildren<grid::Grid*>()) {
            QAbstractItemView* view = g->view();
            if (!takesTab(form, view))
                continue;
            SCOPED_TRACE(g->objectName().toStdString());
            ++grids;
            view->setFocus();
            QTest::keyClick(view, Qt::Key_Tab, Qt::ControlModifier);
            QWidget* after = keyboardAt();
            ASSERT_TRUE(after && form->isAncestorOf(after) && !g->isAncestorOf(after))
                << "Ctrl+Tab stayed at " << keyboardName(after).toStdString();
            // The control Ctrl+Tab reached is the one after the grid: Shift+Tab goes back into it.
            QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_TRUE(g->isAncestorOf(keyboardAt())) << keyboardName(after).toStdString() << " is not after the grid";

            view->setFocus();
            QTest::keyClick(view, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            QWidget* before = keyboardAt();
            ASSERT_TRUE(before && form->isAncestorOf(before) && !g->isAncestorOf(before))
                << "Ctrl+Shift+Tab stayed at " << keyboardName(before).toStdString();
            QTest::keyClick(before, Qt::Key_Tab);
            EXPECT_TRUE(g->isAncestorOf(keyboardAt())) << keyboardName(before).toStdString() << " is not before the grid";

        }

        // Tab round the window from its first field. A leave check that
        // puts the clerk back into a field it refused (an item without a
        // sales type) is answered by going on from the next field the walk
        // has not been in, as the clerk would once the field is filled in.
        form->focusFirstField();
        QSet<const QWidget*> visited;
        for (int step = 0; step < 400; ++step) {
            QWidget* at = keyboardAt();
            if (!at || !form->isAncestorOf(at))
                break;
            if (visited.contains(at)) {
                QWidget* next = at->nextInFocusChain();
                while (next != at && (visited.contains(next) || !takesTab(form, next)))
                    next = next->nextInFocusChain();
                if (next == at)
                    break;
                next->setFocus(Qt::TabFocusReason);
                continue;
            }
            visited.insert(at);
            const qsizetype boxes = answers.texts.size();
            QTest::keyClick(at, Qt::Key_Tab, gridHolding(form, at) ? Qt::ControlModifier : Qt::NoModifier);
            // Staying put is a refusal when a box said why, and no move where nothing else takes Tab.
            const QList<QWidget*> controls = form->findChildren<QWidget*>();
            const bool others = std::any_of(controls.begin(), controls.end(),
                                            [&](const QWidget* w) { return w != at && takesTab(form, w); });
            if (keyboardAt() == at && answers.texts.size() == boxes && others)
                trapped << window + u": "_s + keyboardName(at);
        }
        // The round sees the shown page of a tabbed area only: on every
        // page, each field passes Tab on (a notes box as every other box).
        for (QTabWidget* tabs : form->findChildren<QTabWidget*>()) {
            if (!tabs->isVisibleTo(form))
                continue;
            const int shownPage = tabs->currentIndex();
            for (int page = 0; page < tabs->count(); ++page) {
                tabs->setCurrentIndex(page);
                QApplication::processEvents();
                for (QWidget* w : tabs->widget(page)->findChildren<QWidget*>()) {
                    if (!takesTab(form, w) || gridHolding(form, w) || shownOnly(w))
                        continue;
                    w->setFocus(Qt::TabFocusReason);
                    if (keyboardAt() != w)
                        continue;
                    const qsizetype boxes = answers.texts.size();
                    QTest::keyClick(w, Qt::Key_Tab);
                    if (keyboardAt() == w && answers.texts.size() == boxes)
                        trapped << window + u": "_s + keyboardName(w);
                }
            }
            tabs->setCurrentIndex(shownPage);
        }
        for (const QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
            if (b->objectName().isEmpty() || b->objectName().startsWith(u"qt_"_s))
                continue; // a part of a Qt control (a table's corner), not a command
            // Option buttons are one stop of Tab together, the arrow keys choose among them.
            bool reached = visited.contains(b);
            if (qobject_cast<const QRadioButton*>(b) && b->autoExclusive())
                for (const QRadioButton* other : b->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                    reached = reached || visited.contains(other);
            const bool shown = b->isVisibleTo(form) && b->isEnabled();
            if (shown && !reached && ui::accessKey(b->text()).isNull())
                unreached << window + u": "_s + b->objectName();
        }
    });
    EXPECT_GE(grids, 20);
    EXPECT_TRUE(unreached.isEmpty()) << unreached.join(u", "_s).toStdString();
    EXPECT_TRUE(trapped.isEmpty()) << "Tab stays in " << trapped.join(u", "_s).toStdString();
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(u", "_s).toStdString();
}

// The windows with no button that leaves them close on Escape as every
// other window does, with the focus wherever the clerk left it.
TEST_F(WindowKeys, EscapeClosesTheWindowsWithoutAnExit)
{
    AnswerEveryBox answers;
    struct Case {
        const char* window;
        std::function<ui::Form*()> open;
    };
    const Case cases[] = {
        {"Ship Scan",
         [] {
             shell::chooseMenuItem(u"mnuShipRollScan"_s);
             return static_cast<ui::Form*>(ui::Workspace::find<shipping::frmShipScan>());
         }},
        {"the report viewer",
         [] { return static_cast<ui::Form*>(ui::Workspace::open<shell::Viewer>().first); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        QPointer<ui::Form> form = c.open();
        ASSERT_FALSE(form.isNull());
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && form->isAncestorOf(focus) ? focus : form.data(), Qt::Key_Escape);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull()) << "Escape closed it";
        EXPECT_TRUE(mdi().workspace()->subWindowList().isEmpty());
    }
}

// Where the clerk starts: the windows whose first field is not at the top
// of their reading order open in it, and Enter in every criterion of a
// navigator runs its search (also where the criteria are the record's
// fields as well, as in the Roll Navigator).
TEST_F(WindowKeys, WindowsOpenWhereTheClerkStartsAndEnterInACriterionSearches)
{
    AnswerEveryBox answers;
    struct Case {
        const char* menuItem;
        const char* opensIn;
        const char* search;     // the button Enter presses in each criterion
        QStringList criteria;   // "" for none
    };
    const Case cases[] = {
        {"ItemEntry", "txtSearch", "", {}},
        {"mnuRollNavigator", "txtSNSearch", "btnSearch",
         {u"txtSNSearch"_s, u"chkHasQty"_s, u"cmbItem"_s, u"chkCategory"_s, u"cmbCategory"_s, u"cmbLocation"_s,
          u"txtReceiverNumber"_s, u"txtPO"_s, u"txtShipmentID"_s, u"chkShipped"_s, u"txtWarehouseLocation"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menuItem);
        shell::chooseMenuItem(QString::fromLatin1(c.menuItem));
        QApplication::processEvents();
        QMdiSubWindow* sub = mdi().workspace()->currentSubWindow();
        auto* form = sub ? qobject_cast<ui::Form*>(sub->widget()) : nullptr;
        ASSERT_TRUE(form);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        EXPECT_EQ(focus->objectName(), QString::fromLatin1(c.opensIn));
        for (const QString& name : c.criteria) {
            SCOPED_TRACE(name.toStdString());
            auto* criterion = form->findChild<QWidget*>(name);
            ASSERT_TRUE(criterion && takesTab(form, criterion));
            criterion->setFocus();
            QAbstractButton* search = shownButton(form, QString::fromLatin1(c.search));
            ASSERT_TRUE(search);
            EXPECT_TRUE(pressesButton(criterion, search, QKeySequence(Qt::Key_Return))) << "Enter searches";
        }
        ui::Workspace::closeAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
