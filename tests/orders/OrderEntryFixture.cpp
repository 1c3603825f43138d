/*
 * Prepares the database and the signed-in user for the order window tests, and drives that window
 * by setting its controls and calling its click handlers directly. The helpers build on one
 * another: open() makes a fresh workspace and window, openOrder() fills in the header, and
 * readyOrder() and saveNewOrder() add freight terms and lines. They share one workspace member, so
 * opening a window again discards the one before it, and a pointer kept from an earlier call must
 * not be used afterwards.
 */
#include "OrderEntryFixture.h"

#include "platform/db/Query.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testing_support {

void OrderEntryTest::SetUp()
{
    DocumentTest::SetUp();
    // This is the override in this class, called without defaults, so each test starts with an
    // empty default location and sales type unless it signs in again.
    signIn({QString::fromLatin1(perm::OrderEntry), QString::fromLatin1(perm::ItemEntry),
            QString::fromLatin1(perm::CustomerEntry)});
    addLocation(conn(), u"MAIN"_s);
    // The returned IDs are kept because stored order lines refer to an item by ID, while the
    // window's item box is driven by name.
    velvet = addItem(conn(), u"Velvet Blue"_s,
                     {{u"WarehousePrice"_s, 8.5}, {u"FOBPrice"_s, 7.25}, {u"LandedCost"_s, 5.1},
                      {u"FactoryCost"_s, 4.2}, {u"Weight"_s, 0.75}, {u"VendorPartNumber"_s, u"VB-1"_s},
                      {u"Category"_s, u"UPHOLSTERY"_s}, {u"Description"_s, u"Cotton velvet"_s},
                      {u"YardsPerRoll"_s, 40}});
    linen = addItem(conn(), u"Linen Grey"_s,
                    {{u"WarehousePrice"_s, 4}, {u"FOBPrice"_s, 3}, {u"LandedCost"_s, 2.5}, {u"FactoryCost"_s, 2},
                     {u"Weight"_s, 0.5}, {u"VendorPartNumber"_s, u"LG-7"_s}, {u"Category"_s, u"DRAPERY"_s},
                     {u"Description"_s, u"Linen"_s}, {u"YardsPerRoll"_s, 60}});
    addCustomer(conn(), u"ACME"_s, {{u"RetainItemPrice"_s, 1}});
    addCustomer(conn(), u"Plain Buyer"_s);
}

void OrderEntryTest::TearDown()
{
    // The window has to go before the base class tears down what it was built on. Objects released
    // with deleteLater() are destroyed only when their DeferredDelete events are delivered, and no
    // event loop is running here, so the events are sent by hand.
    workspace.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DocumentTest::TearDown();
}

void OrderEntryTest::signIn(const QStringList& permissions, const QString& defaultLocation,
                            const QString& defaultSalesType)
{
    ProgramTest::signIn(permissions);
    // AppState outlives a single test. Writing both values at each sign-in, even when they are
    // empty, keeps a default set by one test from reaching the next.
    shell::AppState.DefaultLocationName = defaultLocation;
    shell::AppState.DefaultSalesType = defaultSalesType;
}

orders::frmOrderEntry* OrderEntryTest::open()
{
    // The previous workspace is destroyed and its deferred deletions carried out before a new one
    // is made, so two order windows never exist side by side.
    workspace.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    workspace = std::make_unique<TestWorkspace>();
    orders::frmOrderEntry* f = ui::Workspace::open<orders::frmOrderEntry>().first;
    // The window opens in the customer box. The tests choose their values
    // without the keyboard: the box is left at once, still empty, so that
    // its leave check never runs later on a customer chosen meanwhile.
    f->tbsInfo->setFocus();
    ui::FocusChecks::flush();
    return f;
}

orders::frmOrderEntry* OrderEntryTest::openOrder(const QString& customer, const QString& salesType)
{
    orders::frmOrderEntry* f = open();
    // A failed choice is reported with EXPECT rather than ASSERT, because ASSERT returns without a
    // value and cannot be used in a function that returns a pointer.
    EXPECT_TRUE(f->cmbCustomer->choose(customer));
    // ACME is the customer that SetUp stores with RetainItemPrice, so the box is set to match: on
    // for ACME, off for the others.
    f->chkPriceHistory->setChecked(customer == u"ACME"_s);
    EXPECT_TRUE(f->cmbSalesType->choose(salesType));
    EXPECT_TRUE(f->cmbLocationOE->choose(u"MAIN"_s));
    return f;
}

orders::frmOrderEntry* OrderEntryTest::readyOrder()
{
    orders::frmOrderEntry* f = openOrder();
    EXPECT_TRUE(f->cmbFreight->choose(u"Prepay"_s));
    enterLine(f, u"Velvet Blue"_s, u"4"_s);
    return f;
}

void OrderEntryTest::enterLine(orders::frmOrderEntry* f, const QString& item, const QString& qty, const QString& price)
{
    // ASSERT leaves only this function. If the item is not found the line is not entered, but the
    // calling test runs on.
    ASSERT_TRUE(f->cmbItem->choose(item)) << item.toStdString();
    f->txtQty->setText(qty);
    // With no price given the box keeps what the window put there when the item was chosen, which
    // is how tests get the item's own price.
    if (!price.isEmpty())
        f->txtPriceEach->setText(price);
    f->btnInsert_Click();
}

int OrderEntryTest::saveNewOrder(const QList<QPair<QString, QString>>& lines, const QString& location)
{
    orders::frmOrderEntry* f = openOrder();
    // openOrder() has already chosen MAIN; this second choice replaces it with the caller's
    // location before any line is entered.
    EXPECT_TRUE(f->cmbLocationOE->choose(location));
    EXPECT_TRUE(f->cmbFreight->choose(u"Prepay"_s));
    for (const auto& [item, qty] : lines)
        enterLine(f, item, qty);
    f->btnSave_Click();
    EXPECT_TRUE(f->isUnloaded()) << "the order was not saved";
    // The highest ID is taken to be the order just saved. After a failed save it would belong to
    // an earlier order, which is why the unloaded check comes first.
    return scalar(u"SELECT MAX(ID) FROM Orders"_s).toInt();
}

orders::frmOrderEntry* OrderEntryTest::openStored(int orderId)
{
    orders::frmOrderEntry* f = open();
    f->OpenOrder(orderId);
    return f;
}

QVariant OrderEntryTest::scalar(const QString& sql, std::initializer_list<QVariant> values)
{
    return db::scalar(conn(), sql, values);
}

QVariant OrderEntryTest::orderColumn(int orderId, const QString& column)
{
    // A placeholder can bind a value but not a column name, so the name is put into the text and
    // only the ID is bound.
    return scalar(u"SELECT %1 FROM Orders WHERE ID = ?"_s.arg(column), {orderId});
}

QStringList OrderEntryTest::rowsOf(std::initializer_list<QString> queries)
{
    QStringList rows;
    // Results are joined without a mark between queries and in the order the database returns
    // them, so a query whose row order matters needs its own ORDER BY.
    for (const QString& sql : queries) {
        db::Query q(conn(), sql);
        q.exec();
        while (q.next())
            rows << q.value(0).toString();
    }
    return rows;
}

} // namespace testing_support
