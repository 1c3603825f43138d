/*
 * Prepares the wired program for shipping tests, with its master data and a signed-in clerk, and
 * takes it down again. SetUp runs the base fixture first, wires the program, then adds customers,
 * locations and the items whose IDs apple and twill hold. The helpers add orders and scans for
 * those items or work the entry window through its menu command and boxes.
 */
#include "ShippingFixture.h"

#include "app/Wiring.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"
#include "shipping/frmShipmentEntry.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testing_support {

void ShippingTest::SetUp()
{
    DocumentTest::SetUp();
    // Menu commands left from before are withdrawn first, so the wiring starts from an empty menu.
    shell::withdrawMenuCommands();
    app::wireProgram();
    db::Connection& c = conn();
    addCustomer(c, u"ACME"_s);
    addCustomer(c, u"Dormant Mills"_s, {{u"Inactive"_s, 1}});
    // An empty QVariant stores NULL, which a plain comparison with 0 or 1 does not match in SQL.
    addCustomer(c, u"Unflagged"_s, {{u"Inactive"_s, QVariant()}});
    addLocation(c, u"Annex"_s);
    addLocation(c, u"Old Store"_s, {{u"InActive"_s, 1}});
    addLocation(c, u"Unsure"_s, {{u"InActive"_s, QVariant()}});
    db::exec(c, u"INSERT INTO ShipMethod (Name) VALUES ('Truck')"_s);
    db::exec(c, u"INSERT INTO Term (Name, DueDays) VALUES ('Net 90', 90)"_s);
    apple = addItem(c, u"Apple Linen"_s,
                    {{u"Weight"_s, 0.5}, {u"LandedCost"_s, 1.25}, {u"YardsPerRoll"_s, 40},
                     {u"VendorPartNumber"_s, u"AL-1"_s}, {u"Description"_s, u"Linen, apple green"_s}});
    twill = addItem(c, u"Blue Twill"_s, {{u"Weight"_s, 0.25}, {u"LandedCost"_s, 3}, {u"YardsPerRoll"_s, 60}});
    signIn({QString::fromLatin1(perm::ShipmentEntry)});
}

void ShippingTest::TearDown()
{
    discardHeldWork();
    ui::Workspace::closeAll();
    // Windows closed through deleteLater are destroyed here and now, while the database and the
    // wiring still exist.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell::withdrawMenuCommands();
    DocumentTest::TearDown();
}

shipping::frmShipmentEntry* ShippingTest::open()
{
    shell::chooseMenuItem(u"ShipmentEntry"_s);
    return ui::Workspace::find<shipping::frmShipmentEntry>();
}

// Columns in more follow the default "PO-7" in the list, so an order number given there appears as
// a second entry for addOrder. The customer is picked out as well, whatever the case of the
// column's name, because addOrder takes it as an argument of its own.
int ShippingTest::addTwoLineOrder(const Columns& more)
{
    Columns header{{u"OrderNumber"_s, u"PO-7"_s}};
    header << more;
    QString customer = u"ACME"_s;
    for (const auto& [column, value] : more)
        if (column.compare(u"Customer"_s, Qt::CaseInsensitive) == 0)
            customer = value.toString();
    return addOrder(conn(), customer,
                    {{.item = apple, .quantity = 100, .priceEach = Money::fromWhole(2)},
                     {.item = twill, .quantity = 50, .priceEach = Money::fromCents(450)}},
                    header);
}

void ShippingTest::addScan(int orderId, const QVariant& orderRow, int sn, int deleted)
{
    db::exec(conn(),
             u"INSERT INTO BCScanShipment (OrderID, OrderRow, SN, ScannedDate, ScannedBy, Scanner, Deleted) "
             "VALUES (?, ?, ?, ?, 'tester', 'tester', ?)"_s,
             {orderId, orderRow, sn, core::Clock::now(), deleted});
}

// The customer is chosen before the order. A failed ASSERT leaves this helper but not the calling
// test.
void ShippingTest::chooseOrder(shipping::frmShipmentEntry* f, const QString& customer, int orderId)
{
    ASSERT_TRUE(f->cmbCustomer->choose(customer)) << qPrintable(customer);
    ASSERT_TRUE(f->cmbOrder->chooseKey(orderId)) << orderId;
}

int ShippingTest::scalarInt(const QString& sql, std::initializer_list<QVariant> values)
{
    return db::scalar(conn(), sql, values).toInt();
}

} // namespace testing_support
