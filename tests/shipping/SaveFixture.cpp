/*
 * Builds shipment documents from an order's lines, saves them through ShipmentSave and reads back
 * what the save left in the database. A test starts from orderLines, changes the rows with own,
 * loadScans or scanned, turns them into a document with document, edit or reversal, and passes
 * that to save. edit and reversal read columns of the stored shipment, so they need one that has
 * been saved. Afterwards figures, log, shipped and the column readers give the stored results as
 * short texts or plain values to compare.
 */
#include "SaveFixture.h"

#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "shipping/rules/RollScans.h"
#include "shipping/rules/ShipmentOrder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace shipping;

namespace testing_support {

void SaveTest::SetUp()
{
    ShippingTest::SetUp();
    order = addTwoLineOrder();
    db::Connection& c = conn();
    // The committed 100 and 50 yards equal the quantities of the two order lines. Apple's 400 on
    // hand also leaves room for the whole line.
    addStock(c, apple, QString::fromLatin1(Vqp), {.onHand = 400, .committed = 100});
    addStock(c, twill, QString::fromLatin1(Vqp), {.onHand = 200, .committed = 50});
    addStock(c, apple, QString::fromLatin1(Annex), {.onHand = 80});
    r1 = addRoll(c, apple, 40, QString::fromLatin1(Vqp), {{u"POID"_s, 501}});
    r2 = addRoll(c, apple, 40, QString::fromLatin1(Vqp), {{u"POID"_s, 501}});
    r3 = addRoll(c, apple, 40, QString::fromLatin1(Vqp), {{u"POID"_s, 501}});
    addScan(order, 1, int(r1));
    addScan(order, 1, int(r2));
}

ShipmentLines SaveTest::orderLines()
{
    ShipmentLines l;
    l.fill(loadOrderLineRows(conn(), order));
    return l;
}

int SaveTest::lineRow(const ShipmentLines& l, int line)
{
    for (int i = 0; i < l.rows.size(); ++i)
        if (l.rows.at(i).ItemNumber == line)
            return i;
    ADD_FAILURE() << "no line " << line;
    return 0;
}

// Sets the two factors of the yardage, so 2 rolls of 40 stand for 80 yards. The totals do not
// follow until document works them out.
void SaveTest::own(ShipmentLines& l, int line, int rolls, int yardsPerRoll)
{
    ShipmentRow& row = l.rows[lineRow(l, line)];
    row.Rolls = Money::fromWhole(rolls);
    row.YardsPerRoll = Money::fromWhole(yardsPerRoll);
}

void SaveTest::loadScans(ShipmentLines& l)
{
    l.loadScans(loadOrderScans(conn(), order));
}

// Records the roll twice, as a row and in the list of serials, because document copies both into
// what is saved. In a roll row ItemName holds the serial number and VendorPartNumber the vendor
// PO.
void SaveTest::scanned(ShipmentLines& l, int line, qint64 serial)
{
    // The reference is taken after the insertion, by the index it returned. Another insertion into
    // rows could leave it dangling.
    ShipmentRow& roll = l.rows[l.insertRollRow(lineRow(l, line))];
    roll.Rolls = Money::fromWhole(1);
    roll.YardsPerRoll = Money::fromWhole(40);
    roll.ItemName = QString::number(serial);
    roll.VendorPartNumber = u"501"_s;
    l.serials.append(serial);
}

// The totals are worked out on l itself before its rows are copied, so the document takes the rows
// as updateTotals leaves them. The mode stays at its default, which edit and reversal replace.
ShipmentDocument SaveTest::document(ShipmentLines& l, const QString& from, const ShipmentCharges& charges)
{
    const ShipmentTotals t = l.updateTotals(charges);
    ShipmentDocument d;
    d.orderId = order;
    d.fields.Customer = u"ACME"_s;
    d.fields.ShipDate = ShipDay;
    d.fields.Location = from;
    d.fields.Freight = charges.freight;
    d.fields.Miscellaneous = charges.miscellaneous;
    d.fields.TaxPercent = charges.taxPercent;
    d.fields.DiscountPercent = charges.discountPercent;
    d.fields.Skids = charges.skids;
    d.fields.SubTotal = t.subtotal;
    d.fields.Total = t.total;
    d.fields.Weight = t.weight;
    d.fields.TotalCost = t.totalCost;
    d.rows = l.rows;
    d.serials = l.serials;
    return d;
}

// The version, revision and saved location are read from the database at the time of the call. A
// document built before another save of the same shipment therefore carries the values from before
// that save. The rows to save come from now, those to compare against from opened.
ShipmentDocument SaveTest::edit(int shipmentId, const ShipmentLines& opened, ShipmentLines& now, const QString& from,
                               const ShipmentCharges& charges)
{
    ShipmentDocument d = document(now, from, charges);
    d.mode = SaveMode::Edit;
    d.shipmentId = shipmentId;
    d.loadedVersion = shipmentColumn(shipmentId, u"Version"_s).toLongLong();
    d.revision = shipmentColumn(shipmentId, u"Revision"_s).toInt();
    d.savedLocation = shipmentColumn(shipmentId, u"Location"_s).toString();
    d.savedRows = opened.rows;
    return d;
}

ShipmentDocument SaveTest::reversal(int shipmentId, const ShipmentLines& opened)
{
    // A copy, so the caller's lines keep their signs.
    ShipmentLines l = opened;
    for (ShipmentRow& r : l.rows)
        if (r.Rolls)
            r.Rolls = -*r.Rolls;
    // Tax, discount and skids are left at the defaults of ShipmentCharges.
    const ShipmentCharges back{.freight = -Money::fromVariant(shipmentColumn(shipmentId, u"Freight"_s)),
                               .miscellaneous = -Money::fromVariant(shipmentColumn(shipmentId, u"Miscellaneous"_s))};
    ShipmentDocument d = document(l, shipmentColumn(shipmentId, u"Location"_s).toString(), back);
    d.mode = SaveMode::Reversal;
    d.reversedShipmentId = shipmentId;
    d.revision = shipmentColumn(shipmentId, u"Revision"_s).toInt();
    return d;
}

int SaveTest::save(const ShipmentDocument& d)
{
    ShipmentSave s(conn(), d, by, core::Clock::now());
    // A save that does not go through fails the test but still returns an ID, so the checks after
    // it run as well.
    EXPECT_EQ(s.run(), ShipmentSave::Result::Saved);
    return s.shipmentId();
}

// Twill has no row at "Annex" after SetUp, which reads as "twill Annex none", not as zero figures.
QString SaveTest::figures(int item, const QString& location)
{
    db::Query q(conn(), u"SELECT Quantity, SpokenFor FROM ItemLocation WHERE Item = ? AND Location = ?"_s);
    q.exec({item, location});
    if (!q.next())
        return u"%1 %2 none"_s.arg(name(item), location);
    return u"%1 %2 %3/%4"_s.arg(name(item), location, q.money(u"Quantity"_s).toString(),
                                q.money(u"SpokenFor"_s).toString());
}

QStringList SaveTest::log(const QString& notes)
{
    db::Query q(conn(), u"SELECT Item, Location, AdjQty, AdjAcFor, AdjBy, EntryDate FROM Adjustments "
                        "WHERE Notes = ? ORDER BY ID"_s);
    q.exec({notes});
    QStringList out;
    while (q.next()) {
        EXPECT_EQ(q.text(u"AdjBy"_s), by.user);
        EXPECT_EQ(q.date(u"EntryDate"_s), by.today);
        const bool onHand = !q.isNull(u"AdjQty"_s);
        // Exactly one of the two columns may be filled: both set or both null makes the sides
        // equal and fails. The text below relies on this when it picks the column to show.
        EXPECT_NE(onHand, !q.isNull(u"AdjAcFor"_s)) << "one figure a row";
        out << u"%1 %2 %3 %4"_s.arg(name(q.text(u"Item"_s).toInt()), q.text(u"Location"_s),
                                    onHand ? u"qty"_s : u"committed"_s,
                                    q.money(onHand ? u"AdjQty"_s : u"AdjAcFor"_s).toString());
    }
    return out;
}

Money SaveTest::shipped(int line)
{
    return Money::fromVariant(
        db::scalar(conn(), u"SELECT Shipped FROM OrderItems WHERE OrderID = ? AND ItemNumber = ?"_s, {order, line}));
}

QVariant SaveTest::shipmentColumn(int id, const QString& column)
{
    // A column name cannot be bound as a parameter, so it goes into the statement's text, while
    // the ID is bound.
    return db::scalar(conn(), u"SELECT %1 FROM Shipment WHERE ID = ?"_s.arg(column), {id});
}

QVariant SaveTest::invoiceColumn(int shipmentId, const QString& column)
{
    return db::scalar(conn(), u"SELECT %1 FROM Invoice WHERE Shipment = ?"_s.arg(column), {shipmentId});
}

int SaveTest::count(const QString& table)
{
    return db::scalar(conn(), u"SELECT COUNT(*) FROM %1"_s.arg(table)).toInt();
}

} // namespace testing_support
