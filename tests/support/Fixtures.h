#pragma once

#include "platform/db/Connection.h"
#include "platform/format/Money.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// Small builders of the rows tests start from. Each takes only what a test
// states and gives every other column the value an ordinary row would hold,
// so a test names just what matters to it:
//
//   const int acme = addCustomer(conn(), "ACME", {{"Terms", "Net 30"}});
//   const int item = addItem(conn(), "Velvet Blue", {{"WarehousePrice", 4.25}});
//   const int order = addOrder(conn(), "ACME", {{.item = item, .quantity = 20, .priceEach = Money::fromWhole(4)}});
namespace testing_support {

// Column values a test states; they replace the builder's defaults (column
// names without regard to case). Money goes in as QVariant::fromValue(m).
using Columns = QList<QPair<QString, QVariant>>;

// The user name written to EnteredBy, AdjBy, PrintedBy … by the builders.
inline constexpr auto FixtureUser = "tester";

// An active customer with no terms, rep, tax, discount or credit limit. Returns its ID.
int addCustomer(db::Connection& c, const QString& name, const Columns& more = {});

// An active stock item of vendor "Other", category "OTHER", with every price,
// cost, weight and yards-per-roll 0. Returns its ID.
int addItem(db::Connection& c, const QString& name, const Columns& more = {});

// An active location. Returns its ID (documents refer to it by name).
int addLocation(db::Connection& c, const QString& name, const Columns& more = {});

// An active user whose user name is `name` and password "secret", of the
// given type, holding the named permissions (perm:: constants). Returns its ID.
int addUser(db::Connection& c, const QString& name, const QStringList& permissions = {},
            const QString& type = QStringLiteral("User"), const Columns& more = {});

// One line of addOrder: the item's name, category, weight and cost come from
// its Item row; the extensions are computed.
struct OrderLine {
    int item = 0;
    double quantity = 0;
    Money priceEach;
    Columns more = {};
};

// An "Open" sales order of today for the customer (by name) at "VQP - MS",
// sales type "Regular", order type "REGULAR", rep 34, no charges, with the
// lines numbered 1, 2, 3 … and SubTotal = Total = the sum of the lines'
// extensions (a test that states charges states the totals too). Writes the
// rows only: no stock reservation, no status recomputation. Returns its ID.
int addOrder(db::Connection& c, const QString& customer, const QList<OrderLine>& lines, const Columns& more = {});

// A roll of the item at the location, received today and on hand (not
// shipped, not deleted), with the item's name, category, vendor and weight
// and its landed cost per yard. Returns its serial number (the ID).
int addRoll(db::Connection& c, int item, double yards, const QString& location, const Columns& more = {});

} // namespace testing_support
