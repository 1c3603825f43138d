// The standard keys at work: Ctrl+S saves the window's work, Enter in a
// navigator's search box finds, F5 runs the last search again keeping the
// clerk's place, Ctrl+F searches with what the boxes hold.
#include "DocumentTest.h"
#include "Fixtures.h"
#include "ProgramTest.h"
#include "TestWorkspace.h"
#include "items/ItemStock.h"
#include "items/frmItemNavigator.h"
#include "masterdata/frmShipMethodEntry.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/Workspace.h"
#include "shell/MDI.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// The keys at work, on a small business: an administrator signed in, the
// windows in the main window's workspace, which is active, as a clerk has it.
class KeysAtWork : public DocumentTest<ProgramTest> {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        signIn({}, u"boss"_s, u"Admin"_s);
        for (const QString& name : {u"Apple Linen"_s, u"Blue Linen"_s, u"Plain Cotton"_s})
            addItem(conn(), name);
        mdi = std::make_unique<shell::MDI>();
        mdi->show();
        mdi->unlockMenu();
        QApplication::setActiveWindow(mdi.get());
    }
    void TearDown() override
    {
        discardHeldWork();
        ui::Workspace::closeAll();
        mdi.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DocumentTest::TearDown();
    }

    static void keys(QKeyCombination key)
    {
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        QApplication::processEvents();
    }
    // The items the stock grid lists, in its order.
    static QStringList listed(const grid::Grid* list)
    {
        QStringList items;
        for (int row = list->fixedRows(); row < list->rows(); ++row)
            if (const QString item = list->text(row, items::stockcol::Item); !item.isEmpty() && !items.contains(item))
                items << item;
        return items;
    }

    std::unique_ptr<shell::MDI> mdi;
};

TEST_F(KeysAtWork, CtrlSSavesTheShipMethodTyped)
{
    auto* f = ui::Workspace::open<masterdata::frmShipMethodEntry>().first;
    f->btnNew_Click();
    f->txtName->setFocus();
    f->txtName->setText(u"Courier"_s);
    keys(Qt::CTRL | Qt::Key_S);
    EXPECT_TRUE(db::exists(conn(), u"SELECT 1 FROM ShipMethod WHERE Name = 'Courier'"_s));
    EXPECT_TRUE(messages.shown().empty()) << messages.last().text.toStdString();
}

TEST_F(KeysAtWork, EnterInTheSearchBoxFindsAndF5ReadsTheLastSearchAgainKeepingThePlace)
{
    auto* f = ui::Workspace::open<items::frmItemNavigator>().first;
    f->txtPartNumber->setFocus();
    f->txtPartNumber->setText(u"Linen"_s);
    keys(Qt::Key_Return);
    ASSERT_EQ(listed(f->vsfgItems), QStringList({u"Apple Linen"_s, u"Blue Linen"_s}));
    const int blue = f->vsfgItems->findRow(u"Blue Linen"_s, items::stockcol::Item);
    f->vsfgItems->setCurrentCell(blue, items::stockcol::Item);

    // Another item found by the same search meanwhile; the box holds other
    // text, not searched yet: F5 runs the search that was run.
    addItem(conn(), u"Cyan Linen"_s);
    f->txtPartNumber->setText(u"Cotton"_s);
    keys(Qt::Key_F5);
    EXPECT_EQ(listed(f->vsfgItems), QStringList({u"Apple Linen"_s, u"Blue Linen"_s, u"Cyan Linen"_s}));
    EXPECT_EQ(f->vsfgItems->row(), blue);
    EXPECT_EQ(f->vsfgItems->text(f->vsfgItems->row(), items::stockcol::Item), u"Blue Linen"_s);
    EXPECT_EQ(f->listedItemName(), u"Blue Linen"_s) << "its lists follow the row";

    // Ctrl+F searches with what the boxes hold.
    keys(Qt::CTRL | Qt::Key_F);
    EXPECT_EQ(listed(f->vsfgItems), QStringList{u"Plain Cotton"_s});
}

} // namespace
