/*
 * Puts a whole running program around the test database and takes it down again. SetUp fills the
 * business and signs its administrator in through the shared shell::AppState before the program is
 * wired and the main window shown. TearDown undoes this from the window inwards, leaving the base
 * fixture for last. Between the two, forEachMenuWindow drives the real menu commands against that
 * window, so it needs SetUp's wiring.
 */
#include "ProgramScreen.h"

#include "Fixtures.h"
#include "TestDatabase.h"
#include "app/Wiring.h"
#include "gendata/Generator.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/MenuTree.h"
#include "platform/ui/Form.h"
#include "platform/ui/Workspace.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace Qt::StringLiterals;

namespace testing_support {

void ProgramScreen::SetUp()
{
    ProgramTest::SetUp();
    shell::AppState.CurrentUserID = fillBusiness(conn());
    shell::AppState.CurrentUserName = u"boss"_s;
    shell::AppState.CurrentUserType = u"Admin"_s;
    shell::AppState.CompanyName = u"Wholesale Company Ltd"_s;
    // Withdrawn here as well as in TearDown, so that the wiring starts from no commands whatever
    // ran before this fixture.
    shell::withdrawMenuCommands();
    app::wireProgram();

    // Removed before the window is made, so that showAtLastPlace finds no place left by an earlier
    // run.
    QFile::remove(shell::MDI::placementFile());
    m_mdi = std::make_unique<shell::MDI>();
    m_mdi->showAtLastPlace();
    QApplication::setActiveWindow(m_mdi.get());
    (void)QTest::qWaitForWindowExposed(m_mdi.get());
}

int ProgramScreen::forEachMenuWindow(const std::function<void(ui::Form&)>& visit)
{
    int visited = 0;
    for (const shell::MenuEntry& e : shell::menuTree()) {
        if (e.kind != shell::MenuKind::Window)
            continue;
        shell::chooseMenuItem(QString::fromLatin1(e.name));
        QApplication::processEvents();
        // Null when the item opened no window. Such an item, or one whose window is not a
        // ui::Form, is closed like the others but not counted.
        QMdiSubWindow* sub = mdi().workspace()->currentSubWindow();
        if (auto* form = sub ? qobject_cast<ui::Form*>(sub->widget()) : nullptr) {
            SCOPED_TRACE(form->objectName().toStdString());
            visit(*form);
            ++visited;
        }
        ui::Workspace::closeAll();
        // Qt's processEvents leaves deferred deletions waiting, so they are delivered here, before
        // the next window opens.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return visited;
}

int ProgramScreen::fillBusiness(db::Connection& c) const
{
    gendata::generate(c, business());
    // Names as long as a real business has them, and one longer than any field.
    addCustomer(c, longestCustomer());
    db::exec(c, u"INSERT INTO CustomerType (Name) VALUES ('CONTRACT AND HOSPITALITY')"_s);
    db::exec(c, u"INSERT INTO Zone (Name) VALUES ('NORTH EAST METRO')"_s);
    db::exec(c, u"INSERT INTO Category (Name) VALUES ('UPHOLSTERY REMNANTS')"_s);
    addLocation(c, u"CUTTING ROOM AND REMNANTS"_s);
    return addUser(c, u"boss"_s, {}, u"Admin"_s);
}

gendata::Options ProgramScreen::business() const
{
    gendata::Options o;
    o.scale.customers = 40;
    o.scale.items = 80;
    o.scale.locations = 4;
    o.scale.orders = 120;
    o.scale.orderLines = 300;
    o.scale.purchaseOrders = 30;
    o.scale.rolls = 300;
    o.scale.adjustments = 1500;
    return o;
}

gendata::Options ProgramScreen::sampleOfTheDay()
{
    gendata::Options o;
    o.scale = gendata::Scale().scaled(0.01);
    o.today = core::Clock::today();
    return o;
}

void ProgramScreen::TearDown()
{
    // The window goes while the commands and the database it uses are still there.
    m_mdi.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell::withdrawMenuCommands();
    ProgramTest::TearDown();
}

void ProgramScreen::saveForReview(QWidget* widget, const QString& name)
{
    const QString path = testOutputDir() + u"/screens/"_s + name + u".png"_s;
    // Saving a pixmap creates no directories. The path is taken from the whole file name, so a
    // name with a slash in it gets its subdirectory too.
    QDir().mkpath(QFileInfo(path).path());
    widget->grab().save(path);
}

} // namespace testing_support
