// The workspace keeps the user's windows in sight: an open window chosen
// again comes to the front, a dialog opens centred over the window it
// belongs to at its own size with its whole caption, closing a window brings
// back the one the user came from, the Window menu's arrangements, a window
// too large for the workspace scrolls its page, and message boxes centred
// over the window in front, titled by it when they bring no title.
#include "ScriptedMessages.h"
#include "TestWorkspace.h"
#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Workspace.h"

#include <QAbstractButton>
#include <QFile>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <sys/stat.h>
#include <functional>
#include <tuple>
#include <utility>
#include <gtest/gtest.h>

namespace {

using testing_support::TestWorkspace;

// A screen that places itself at the top left at 600 x 400 pixels.
class TopLeftScreen : public ui::Form {
    Q_OBJECT
public:
    explicit TopLeftScreen(const QString& name)
    {
        setObjectName(name);
        setWindowTitle(name);
    }
    void Form_Load() override
    {
        setSizeTwips(ui::Workspace::toTwips(600), ui::Workspace::toTwips(400));
        placeTopLeft();
    }
};

class frmScreen : public TopLeftScreen {
    Q_OBJECT
public:
    frmScreen() : TopLeftScreen(QStringLiteral("frmScreen")) {}
};

class frmOther : public TopLeftScreen {
    Q_OBJECT
public:
    frmOther() : TopLeftScreen(QStringLiteral("frmOther")) {}
};

// A navigator-like screen whose two lists share its height by a splitter.
class frmSplitScreen : public TopLeftScreen {
    Q_OBJECT
public:
    frmSplitScreen() : TopLeftScreen(QStringLiteral("frmSplitScreen"))
    {
        splitter = new QSplitter(Qt::Vertical, this);
        splitter->setObjectName(QStringLiteral("splLists"));
        splitter->addWidget(new QLabel(QStringLiteral("top")));
        splitter->addWidget(new QLabel(QStringLiteral("bottom")));
        (new QVBoxLayout(this))->addWidget(splitter);
    }
    QSplitter* splitter;
};

// A small dialog with a long caption that leaves its place to the workspace.
class frmQuestion : public ui::Form {
    Q_OBJECT
public:
    frmQuestion()
    {
        setObjectName(QStringLiteral("frmQuestion"));
        setWindowTitle(QStringLiteral("Customer Has Invoices Past Due Beyond Their Terms"));
        (new QVBoxLayout(this))->addWidget(new QLabel(QStringLiteral("Continue?"), this));
    }
};

// A form laid out for a larger screen than the workspace: fields side by
// side and down, with its buttons below.
class frmLarge : public ui::Form {
    Q_OBJECT
public:
    frmLarge()
    {
        setObjectName(QStringLiteral("frmLarge"));
        setWindowTitle(QStringLiteral("frmLarge"));
        auto* fields = new QGridLayout(this);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                auto* field = new QLabel(QStringLiteral("field %1.%2").arg(row).arg(col), this);
                field->setMinimumSize(500, 300);
                fields->addWidget(field, row, col);
            }
        fields->addWidget(new QPushButton(QStringLiteral("Save"), this), 4, 3);
    }
};

QPoint centreOf(const QWidget* w) { return w->geometry().center(); }

// The subwindow in front of every other.
QMdiSubWindow* topmost(QMdiArea* area) { return area->subWindowList(QMdiArea::StackingOrder).last(); }

class WorkspaceTest : public ::testing::Test {
protected:
    void TearDown() override { ui::Workspace::closeAll(); }
    QRect room() const { return {QPoint(0, 0), ui::Workspace::roomPixels()}; }

    TestWorkspace workspace{QSize(1400, 1000)};
};

TEST_F(WorkspaceTest, AnOpenWindowChosenAgainComesToTheFrontAsItIs)
{
    auto* screen = ui::Workspace::open<frmScreen>().first;
    auto* other = ui::Workspace::open<frmOther>().first;
    EXPECT_EQ(workspace.area()->currentSubWindow(), other->subWindow());
    screen->subWindow()->move(40, 30);

    auto [again, created] = ui::Workspace::open<frmScreen>();
    EXPECT_FALSE(created);
    EXPECT_EQ(again, screen);
    EXPECT_EQ(workspace.area()->currentSubWindow(), screen->subWindow());
    EXPECT_EQ(topmost(workspace.area()), screen->subWindow());
    EXPECT_EQ(screen->subWindow()->pos(), QPoint(40, 30)) << "not placed again";

    // A minimised one is restored.
    screen->subWindow()->showMinimized();
    ui::Workspace::open<frmOther>();
    ui::Workspace::open<frmScreen>();
    EXPECT_FALSE(screen->subWindow()->isMinimized());
    EXPECT_EQ(topmost(workspace.area()), screen->subWindow());
}

TEST_F(WorkspaceTest, ADialogOpensCentredOverTheWindowItBelongsToAtItsOwnSize)
{
    auto* screen = ui::Workspace::open<frmScreen>().first;
    screen->subWindow()->move(100, 50);
    struct Case {
        const char* what;
        std::function<void()> before;
        bool fromMenu;
        std::function<QRect()> owner;
    };
    const Case cases[] = {
        {"from the window in front", [] {}, false, [&] { return screen->subWindow()->geometry(); }},
        {"from the menu", [] {}, true, [&] { return room(); }},
        {"over a maximised window", [&] { screen->subWindow()->showMaximized(); }, false, [&] { return room(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        QMdiSubWindow* dialog = nullptr;
        if (c.fromMenu) {
            const ui::Workspace::MenuChoice menu;
            dialog = ui::Workspace::open<frmQuestion>().first->subWindow();
        } else {
            dialog = ui::Workspace::open<frmQuestion>().first->subWindow();
        }
        const QPoint offset = centreOf(dialog) - c.owner().center();
        EXPECT_LE(offset.manhattanLength(), 2) << "dialog at " << dialog->x() << "," << dialog->y();
        EXPECT_FALSE(dialog->isMaximized());
        EXPECT_LT(dialog->width(), room().width() / 2);
        EXPECT_LT(dialog->height(), room().height() / 2);
        dialog->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WorkspaceTest, AWindowShowsItsWholeCaption)
{
    QMdiSubWindow* dialog = ui::Workspace::open<frmQuestion>().first->subWindow();
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    const int caption = QFontMetrics(bold).horizontalAdvance(dialog->windowTitle());
    EXPECT_GT(ui::Workspace::captionWidth(dialog), caption);
    EXPECT_GE(dialog->width(), ui::Workspace::captionWidth(dialog));
    EXPECT_GT(dialog->width(), dialog->widget()->sizeHint().width()) << "wider than its content asks for";
}

TEST_F(WorkspaceTest, ClosingAWindowBringsBackTheOneTheUserCameFrom)
{
    // A navigator, the entry window it opened, and a question that entry asks.
    auto* navigator = ui::Workspace::open<frmScreen>().first;
    auto* entry = ui::Workspace::open<frmOther>().first;
    entry->subWindow()->move(200, 100);
    auto* question = ui::Workspace::open<frmQuestion>().first;
    EXPECT_LE((centreOf(question->subWindow()) - centreOf(entry->subWindow())).manhattanLength(), 2);
    question->unload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(workspace.area()->currentSubWindow(), entry->subWindow());
    EXPECT_EQ(topmost(workspace.area()), entry->subWindow());
    EXPECT_NE(topmost(workspace.area()), navigator->subWindow());
}

TEST_F(WorkspaceTest, TheWindowMenusArrangementsAndNext)
{
    auto* screen = ui::Workspace::open<frmScreen>().first;
    auto* other = ui::Workspace::open<frmOther>().first;
    auto* question = ui::Workspace::open<frmQuestion>().first;
    const QList<QMdiSubWindow*> opened{screen->subWindow(), other->subWindow(), question->subWindow()};
    EXPECT_EQ(ui::Workspace::openWindows(), opened);

    // Next goes through them in the order they were opened, and round.
    for (QMdiSubWindow* expected : {opened[0], opened[1], opened[2], opened[0]}) {
        ui::Workspace::showNext();
        EXPECT_EQ(workspace.area()->currentSubWindow(), expected);
        EXPECT_EQ(topmost(workspace.area()), expected);
    }

    ui::Workspace::tile();
    for (QMdiSubWindow* a : opened) {
        EXPECT_TRUE(room().contains(a->geometry()));
        for (QMdiSubWindow* b : opened)
            EXPECT_TRUE(a == b || !a->geometry().intersects(b->geometry()));
    }
    // Cascaded: each a step further down and right than another, none hidden behind one.
    ui::Workspace::cascade();
    QList<int> xs, ys;
    for (QMdiSubWindow* w : opened) {
        xs << w->x();
        ys << w->y();
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    for (qsizetype i = 1; i < opened.size(); ++i) {
        EXPECT_GT(xs[i], xs[i - 1]);
        EXPECT_GT(ys[i], ys[i - 1]);
    }
}

TEST_F(WorkspaceTest, AMessageBoxOpensCentredOverTheWindowInFront)
{
    // Off the workspace's centre, and within the screen (800 x 600 offscreen).
    auto* screen = ui::Workspace::open<frmScreen>().first;
    screen->subWindow()->move(150, 120);
    const QRect front(workspace.area()->viewport()->mapToGlobal(screen->subWindow()->pos()),
                      screen->subWindow()->size());
    QRect shownAt;
    // A real box, answered as soon as it shows.
    ui::MessageHandler* scripted = ui::Messages::setHandler(nullptr);
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shownAt = box->frameGeometry();
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start(10);
    ui::Messages::ok(QStringLiteral("Saved."), QStringLiteral("A Title Long Enough To Be Read"));
    answer.stop();
    ui::Messages::setHandler(scripted);
    ASSERT_TRUE(shownAt.isValid());
    EXPECT_LE((shownAt.center() - front.center()).manhattanLength(), 2)
        << "box at " << shownAt.x() << "," << shownAt.y() << ", window centre " << front.center().x() << ","
        << front.center().y();
}

TEST_F(WorkspaceTest, AWindowTooLargeForTheWorkspaceScrollsItsPageAndASmallOneDoesNot)
{
    auto* large = ui::Workspace::open<frmLarge>().first;
    ASSERT_NE(large->page(), nullptr);
    EXPECT_TRUE(room().contains(large->subWindow()->geometry()));
    for (const QLabel* field : large->findChildren<QLabel*>()) {
        EXPECT_TRUE(large->page()->isAncestorOf(field));
        EXPECT_GE(field->width(), 500) << "not crushed";
        EXPECT_GE(field->height(), 300);
    }
    EXPECT_TRUE(large->page()->isAncestorOf(large->findChild<QPushButton*>()));
    EXPECT_EQ(ui::Workspace::open<frmScreen>().first->page(), nullptr);
}

TEST_F(WorkspaceTest, ABoxWithoutATitleOfItsOwnIsTitledByTheWindowInFront)
{
    testing_support::ScriptedMessages messages;
    messages.answerOk().answerOk();
    ui::Messages::ok(QStringLiteral("Nothing open yet."));
    EXPECT_EQ(messages.last().title, QString::fromLatin1(ui::ApplicationTitle));
    ui::Workspace::open<frmScreen>();
    ui::Messages::ok(QStringLiteral("Saved."));
    EXPECT_EQ(messages.last().title, QStringLiteral("frmScreen"));
}

} // namespace

// Each user finds a window where they left it: its place, size and
// splitter, brought within the workspace as it is now; another user, and a
// window never closed, open where the form puts them.
TEST_F(WorkspaceTest, AWindowOpensWhereItsUserLeftIt)
{
    QString user = QStringLiteral("ann");
    ui::Workspace::keepPlacesFor([&] { return user; });
    const auto forget = qScopeGuard([] { ui::Workspace::keepPlacesFor({}); });
    const auto reopen = [] {
        frmSplitScreen* f = ui::Workspace::open<frmSplitScreen>().first;
        return std::pair{f, f->subWindow()};
    };

    auto [f, sub] = reopen();
    EXPECT_EQ(sub->pos(), QPoint(0, 0)) << "nothing kept yet: where the form puts it";
    const QRect left(40, 30, 520, 380);
    sub->setGeometry(left);
    f->splitter->setSizes({60, 240});
    const QList<int> sizes = f->splitter->sizes();
    sub->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    std::tie(f, sub) = reopen();
    EXPECT_EQ(sub->geometry(), left);
    EXPECT_EQ(f->splitter->sizes(), sizes);
    sub->move(room().width() - 100, room().height() - 100); // half outside the workspace
    sub->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    user = QStringLiteral("bob");
    std::tie(f, sub) = reopen();
    EXPECT_EQ(sub->pos(), QPoint(0, 0)) << "another user's place is not his";
    sub->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    user = QStringLiteral("ann");
    std::tie(f, sub) = reopen();
    EXPECT_EQ(sub->size(), left.size());
    EXPECT_TRUE(room().contains(sub->geometry())) << "within the workspace";
    sub->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A window closed where it was kept leaves the places file as it is: each
// write of it waits for the disk, which a busy one makes take seconds.
TEST_F(WorkspaceTest, APlaceKeptAlreadyIsNotWrittenAgain)
{
    ui::Workspace::keepPlacesFor([] { return QStringLiteral("Łucja Ωmega"); });
    const auto forget = qScopeGuard([] { ui::Workspace::keepPlacesFor({}); });
    // The file is saved anew (under another inode) whenever it is written.
    const auto written = [] {
        struct stat st {};
        return ::stat(QFile::encodeName(ui::Workspace::placesFile()).constData(), &st) == 0 ? st.st_ino : 0;
    };
    const auto closeAt = [](const QRect& place) {
        frmSplitScreen* f = ui::Workspace::open<frmSplitScreen>().first;
        if (place.isValid())
            f->subWindow()->setGeometry(place);
        f->subWindow()->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    closeAt(QRect(40, 30, 520, 380));
    const ino_t first = written();
    ASSERT_NE(first, 0u);
    closeAt({});
    EXPECT_EQ(written(), first) << "closed where it was kept";
    closeAt(QRect(60, 30, 520, 380));
    EXPECT_NE(written(), first) << "moved, its place is written";
}

#include "workspace_test.moc"
