/*
 * Plays the daily work of a small cloth business against a database, with a random Draw deciding
 * what happens next. open() must run first on a fresh database: it fills the lists of items,
 * customers and locations that later steps draw from, and stocks the locations. A step typically
 * picks a record by an SQL condition, loads it into the document its window would hold, changes
 * that document and hands it to the rules' own save. It describes itself in its step argument and
 * answers acted, refused or nothing to do, while an answer that a lone workstation should not get
 * is thrown. The connection, the Draw, the user with today's date and the running number m_serial
 * are shared by the steps.
 */
#include "BusinessFixture.h"

#include "Fixtures.h"
#include "ledger/OpenOrderWeights.h"
#include "orders/rules/ItemPick.h"
#include "orders/rules/LineEntry.h"
#include "orders/rules/OrderLine.h"
#include "orders/rules/OrderRecord.h"
#include "orders/rules/OrderSave.h"
#include "orders/rules/OrderVoid.h"
#include "partner/rules/OrderImport.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/format/Dates.h"
#include "platform/format/RangeError.h"
#include "purchasing/rules/PurchaseOrderDocument.h"
#include "purchasing/rules/PurchaseOrderRecords.h"
#include "purchasing/rules/PurchaseOrderRolls.h"
#include "purchasing/rules/PurchaseOrderSave.h"
#include "rolls/rules/QuantityCount.h"
#include "rolls/rules/RollCount.h"
#include "rolls/rules/RollRecord.h"
#include "rolls/rules/RollSave.h"
#include "rolls/rules/RollSplit.h"
#include "shipping/rules/RollScans.h"
#include "shipping/rules/SavedShipment.h"
#include "shipping/rules/ScanStation.h"
#include "shipping/rules/ShipmentLines.h"
#include "shipping/rules/ShipmentOrder.h"
#include "shipping/rules/ShipmentSave.h"

#include <QSet>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace testing_support {

// ---------------------------------------------------------------------------
// Draws

int Draw::below(int n)
{
    // The remainder keeps the result in 0 to n - 1. For n of 1 or less the answer is 0 and no
    // number is taken from the engine, so such a call does not move the sequence on.
    return n <= 1 ? 0 : int(m_engine() % std::uint64_t(n));
}

// Both ends can come up: between(1, 3) is 1 + below(3), so 1, 2 or 3. A range that is empty or
// turned round gives low, without a draw.
int Draw::between(int low, int high)
{
    return high <= low ? low : low + below(high - low + 1);
}

// below(100) gives 0 to 99, so a chance of 0 never holds and one of 100 always does. One number is
// taken from the engine whatever the chance, so changing a percentage leaves this call's own use
// of the sequence as it was.
bool Draw::percent(int chance)
{
    return below(100) < chance;
}

// Draws a length that is mostly whole yards. Of 100 draws, 60 stay whole, 25 lose 5000 units, 12
// lose 2500 and 3 lose an odd 1 to 9999. Parts are taken off and never added, so with low below
// high the result does not pass high.
Money Draw::yards(int low, int high)
{
    const Money whole = Money::fromWhole(between(low, high));
    const int kind = below(100);
    // A whole equal to low is returned as it is, because taking a part off it would fall below
    // low. The kind has been drawn by then, so this case uses the sequence like the other whole
    // results.
    if (kind < 60 || whole <= Money::fromWhole(low))
        return whole;
    if (kind < 85)
        return whole - Money::fromUnits(5000);
    if (kind < 97)
        return whole - Money::fromUnits(2500);
    return whole - Money::fromUnits(between(1, 9999));
}

namespace {

QString listed(const QList<qint64>& serials)
{
    QStringList out;
    for (qint64 s : serials)
        out << QString::number(s);
    return out.join(u',');
}

// A missing value becomes an empty string, which keeps it apart from a stored zero.
QString text(const std::optional<Money>& m)
{
    return m ? m->toString() : QString();
}

// The line-entry fields as a line shows them when its row is chosen.
orders::LineEntry entryOf(const orders::OrderLine& l)
{
    // editOrder changes the quantity alone and passes the rest back through lineFromEntry. A field
    // forgotten here would reach that function blank, and the edited line would be built without
    // its stored value.
    orders::LineEntry e;
    e.ItemName = l.ItemName;
    e.Item = QString::number(l.Item);
    e.VendorPartNumber = l.VendorPartNumber;
    e.ItemDescription = l.ItemDescription;
    e.Quantity = l.Quantity.toString();
    e.Shipped = l.Shipped.toString();
    e.PriceEach = l.PriceEach.toString();
    e.WeightEach = l.WeightEach.toString();
    e.CostEach = l.CostEach.toString();
    e.Category = l.Category;
    e.YardsPerRoll = text(l.YardsPerRoll);
    e.PromiseDate = l.PromiseDate;
    e.ItemStatus = l.ItemStatus;
    e.ExpectedShipDate = l.ExpectedShipDate;
    return e;
}

// The shipment's figures worked out from its rows, as the window's totals
// show them before a save.
void workOutTotals(shipping::ShipmentDocument& doc, shipping::ShipmentLines& lines)
{
    // A reference into doc, so the charges are read from the document and the worked-out figures
    // land in it. A charge or percentage that is missing counts as zero.
    shipping::ShipmentFields& f = doc.fields;
    const shipping::ShipmentTotals t = lines.updateTotals({.freight = f.Freight.value_or(Money()),
                                                           .miscellaneous = f.Miscellaneous.value_or(Money()),
                                                           .discountPercent = f.DiscountPercent.value_or(Money()),
                                                           .taxPercent = f.TaxPercent.value_or(Money()),
                                                           .skids = f.Skids});
    f.SubTotal = t.subtotal;
    f.Total = t.total;
    f.Weight = t.weight;
    f.TotalCost = t.totalCost;
    // The document takes the rows and serials as they stand now. A change made to lines after this
    // does not reach the save unless this function is called again, which is why editShipment and
    // reverseShipment call it a second time.
    doc.rows = lines.rows;
    doc.serials = lines.serials;
}

// "line 2: 3 x 40 own, rolls 17,18" for each order line that ships something.
QString shipmentText(const shipping::ShipmentLines& lines)
{
    QStringList out;
    for (const shipping::ShipmentRow& r : lines.rows) {
        if (r.isOrderLine()) {
            out << u"line %1: %2 yd"_s.arg(r.ItemNumber.value_or(0)).arg(r.ThisShipment.value_or(Money()).toString());
            if (!r.yards().isZero())
                out.last() += u" (%1 x %2 own)"_s.arg(text(r.Rolls), text(r.YardsPerRoll));
        } else if (!out.isEmpty()) {
            out.last() += u", roll %1 %2 yd"_s.arg(r.ItemName.isEmpty() ? u"(none)"_s : r.ItemName,
                                                   r.yards().toString());
        }
    }
    return out.join(u"; "_s);
}

} // namespace

// ---------------------------------------------------------------------------
// The business

Business::Business(db::Connection& c, Draw& draw)
    : m_c(c), m_draw(draw), m_by{u"clerk"_s, core::Clock::today()}
{
}

// Carries a business on over another connection with another Draw. The copied items hold database
// IDs, so the database behind c must hold the same items, customers and locations. The running
// number goes on from the other's value, and the date in m_by stays the one the other started
// with.
Business::Business(const Business& other, db::Connection& c, Draw& draw)
    : m_c(c), m_draw(draw), m_by(other.m_by), m_items(other.m_items), m_customers(other.m_customers),
      m_locations(other.m_locations), m_serial(other.m_serial)
{
}

// Builds the starting state in the order the later parts need: locations, customers and items
// first, then a purchase order per location, whose lines look the items up in m_items. The first
// location is listed but not added here, unlike the other two.
void Business::open()
{
    m_locations = {u"VQP - MS"_s, u"Annex"_s, u"Depot"_s};
    addLocation(m_c, u"Annex"_s);
    addLocation(m_c, u"Depot"_s);
    m_customers = {u"ACME"_s, u"Bolt & Bobbin"_s, u"Calico Corner"_s};
    for (const QString& name : m_customers)
        addCustomer(m_c, name);
    // Two of the items share their description, as items of a real
    // catalogue do: a roll of one is never taken for the other.
    struct Cloth {
        const char* name;
        const char* description;
        int yardsPerRoll;
        int priceCents;
    };
    for (const Cloth& cloth :
         {Cloth{"Linen Natural", "Natural, plain weave", 50, 650}, Cloth{"Twill Navy", "Twill Navy", 40, 425},
          Cloth{"Velvet Crimson", "Velvet Crimson", 30, 1275}, Cloth{"Canvas Duck", "Natural, plain weave", 60, 380}}) {
        // The other prices are derived from this one in whole cents, with the remainder dropped.
        // At 425 cents the landed cost is 425 / 2 = 212 cents and the factory cost 425 * 2 / 5 =
        // 170 cents.
        const Money price = Money::fromCents(cloth.priceCents);
        const QString name = QString::fromLatin1(cloth.name);
        const int id = addItem(m_c, name,
                               {{u"Description"_s, QString::fromLatin1(cloth.description)},
                                {u"YardsPerRoll"_s, cloth.yardsPerRoll},
                                {u"WarehousePrice"_s, QVariant::fromValue(price)},
                                {u"FOBPrice"_s, QVariant::fromValue(price)},
                                {u"LandedCost"_s, QVariant::fromValue(Money::fromCents(cloth.priceCents / 2))},
                                {u"FactoryCost"_s, QVariant::fromValue(Money::fromCents(cloth.priceCents * 2 / 5))},
                                {u"Weight"_s, 0.35}});
        // savePurchaseOrder finds an item's name by its ID in this list, so the items must all be
        // here before the first purchase order is made.
        m_items.append({id, name});
    }
    // Every location holds every item in rolls, received on one purchase order.
    for (const QString& location : m_locations) {
        // 400 yards are ordered of each item, while the four rolls made below hold 30 to 70 yards
        // each, 120 to 280 together. At least 120 yards of each line therefore stay open for later
        // receipts.
        QList<std::pair<int, Money>> lines;
        for (const Item& item : m_items)
            lines.append({item.id, Money::fromWhole(400)});
        const int po = savePurchaseOrder(location, lines);
        const QString receiver = u"OPEN-%1"_s.arg(po);
        for (int line = 1; line <= m_items.size(); ++line) {
            QList<Money> rolls;
            for (int n = 0; n < 4; ++n)
                rolls << m_draw.yards(30, 70);
            makeRolls(po, line, rolls, receiver);
        }
        QString step;
        // The rolls must exist before this call, which finds them by the receiver number given to
        // makeRolls. The step text is dropped, since opening is not a step of its own.
        receiveByRolls(po, receiver, step);
    }
}

// Runs a query and gathers its first column. The values are bound in list order, so they must
// stand in the order of the question marks in the text. No rows gives an empty list, which callers
// take as nothing to do.
QList<int> Business::ids(const QString& sql, const QVariantList& values)
{
    db::Query q(m_c, sql);
    for (const QVariant& value : values)
        q.bind(value);
    q.exec();
    QList<int> out;
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

// A roll in stock is received, not shipped, not deleted and longer than zero. The condition is SQL
// text joined to these with AND, and the values fill its placeholders; an empty condition leaves
// all of the stock to choose from.
std::optional<qint64> Business::pickStockRoll(const QString& condition, const QVariantList& values)
{
    // A missing Shipped or Deleted flag counts as 0 through COALESCE. The sort by ID matters
    // because the pick is made from this list: without it the database could return the rows in
    // another order, and the same draws would choose other rolls.
    const QList<int> found = ids(u"SELECT ID FROM RollSN WHERE Received = 1 AND COALESCE(Shipped, 0) = 0 "
                                 "AND COALESCE(Deleted, 0) = 0 AND Yards > 0"_s
                                     + (condition.isEmpty() ? QString() : u" AND "_s + condition) + u" ORDER BY ID"_s,
                                 values);
    if (found.isEmpty())
        return std::nullopt;
    return m_draw.pick(found);
}

// ---------------------------------------------------------------------------
// Orders

namespace {

// A new line of the item as the line entry makes it: picked for the sales
// type "Regular", then read from the fields.
orders::OrderLine newOrderLine(db::Connection& c, int item, const QString& name, const Money& yards, int number)
{
    // The item is looked up by its name, and the yards, the item's ID and the line number come
    // from the caller. The price, weight, cost and category are taken from the pick, so a new line
    // carries the item's figures of this moment.
    const std::optional<orders::PickedItem> picked = orders::pickItem(c, name, u"Regular"_s);
    if (!picked)
        throw std::runtime_error("the item list offers an item that is not there");
    orders::LineEntry e;
    e.ItemName = name;
    e.Item = QString::number(item);
    e.VendorPartNumber = picked->VendorPartNumber;
    e.ItemDescription = picked->Description;
    e.Quantity = yards.toString();
    e.PriceEach = text(picked->price);
    e.WeightEach = text(picked->Weight);
    e.CostEach = text(picked->cost);
    e.Category = picked->Category;
    e.YardsPerRoll = text(picked->YardsPerRoll);
    // The last argument is true for a line being added and false where editOrder enters a stored
    // line again.
    return *orders::lineFromEntry(e, number, true);
}

// The stored order as the order window opens it.
orders::OrderDocument openedOrder(db::Connection& c, int orderId)
{
    const std::optional<orders::StoredOrder> stored = orders::loadOrder(c, orderId);
    if (!stored)
        throw std::runtime_error("a listed order is not there");
    orders::OrderDocument doc;
    doc.orderId = orderId;
    // The version read with the order goes back with the save, so it has to come from the same
    // load as the fields.
    doc.loadedVersion = stored->Version;
    doc.fields = stored->fields;
    // An order stored without a status is treated as open, so the checks that read the status
    // later have a word to go by.
    doc.fields.Status = stored->fields.Status.isEmpty() ? u"Open"_s : stored->fields.Status;
    // A stored direct sale shows its box unticked (and locked).
    doc.fields.DirectSale = false;
    doc.lines = orders::loadOrderLines(c, orderId);
    // A second copy of the lines as loaded. Edits go to doc.lines and leave this one alone, and
    // removeOrderLine takes the stored form of a removed line from here.
    doc.savedLines = doc.lines;
    doc.loadedLocation = stored->fields.Location;
    // An order without a stored payment keeps the document's default one.
    if (const std::optional<orders::DownPayment> payment = orders::loadDownPayment(c, orderId))
        doc.downPayment = *payment;
    return doc;
}

// "Open Order": a saved order that is neither new nor open is reopened
// before its lines change.
void reopenForLines(orders::OrderDocument& doc)
{
    if (orders::lineChangesAllowed(doc.fields.Status))
        return;
    // The void status has to be noted before the next step overwrites it, since afterwards nothing
    // in the status tells that the order was void.
    if (doc.fields.Status == QLatin1String(orders::StatusVoid))
        doc.reopenedFromVoid = true;
    doc.fields.Status = u"Open"_s;
}

} // namespace

// The condition is SQL text that can name the order's columns through the alias o; "1 = 1" lets
// every order in. The list is sorted by ID so that a draw means the same order for the same data,
// and an empty list gives no value.
std::optional<int> Business::pickOrder(const QString& condition)
{
    const QList<int> found = ids(u"SELECT ID FROM Orders o WHERE "_s + condition + u" ORDER BY ID"_s);
    if (found.isEmpty())
        return std::nullopt;
    return m_draw.pick(found);
}

std::optional<orders::OrderDocument> Business::openOrderWhere(const QString& condition)
{
    const std::optional<int> id = pickOrder(condition);
    if (!id)
        return std::nullopt;
    return openedOrder(m_c, *id);
}

void Business::saveOrder(orders::OrderDocument doc)
{
    // An order the partner sent names no freight terms or freight; the
    // window asks for them before it saves, and the clerk types them.
    if (doc.fields.FreightTerms.isEmpty())
        doc.fields.FreightTerms = u"Prepaid"_s;
    if (!doc.fields.Freight)
        doc.fields.Freight = Money();
    // The incomplete order is thrown, not reported as a refusal, because the steps are meant to
    // build complete orders. The document came in by value, so the terms and freight filled in
    // above do not show up in the caller's copy.
    if (orders::checkOrder(doc) != orders::OrderCheck::Ok)
        throw std::runtime_error("the order save refused the order as incomplete");
    orders::saveOrder(m_c, doc, m_by, core::Clock::now());
}

// Makes an order of one to three lines for a drawn customer and location. The same item can be
// drawn for more than one line.
Outcome Business::newOrder(QString& step)
{
    orders::OrderDocument doc;
    orders::OrderFields& f = doc.fields;
    f.Customer = m_draw.pick(m_customers);
    f.Location = m_draw.pick(m_locations);
    f.SalesType = u"Regular"_s;
    f.OrderType = u"REGULAR"_s;
    f.FreightTerms = u"Prepaid"_s;
    // One order in five carries freight of 25; the others carry an explicit zero, not a missing
    // value.
    f.Freight = m_draw.percent(20) ? Money::fromWhole(25) : Money();
    f.OrderDate = m_by.today;
    f.RequestedShipDate = m_by.today;
    QStringList said;
    const int count = m_draw.between(1, 3);
    for (int number = 1; number <= count; ++number) {
        const Item& item = m_draw.pick(m_items);
        // Now and then a return line, of negative yards.
        const Money yards = m_draw.percent(6) ? -m_draw.yards(5, 20) : m_draw.yards(5, 150);
        doc.lines << newOrderLine(m_c, item.id, item.name, yards, number);
        said << u"%1 yd %2"_s.arg(yards.toString(), item.name);
    }
    // Set once the lines are in place, because the payment below is worked out from the whole
    // document.
    f.DirectSale = m_draw.percent(5);
    if (f.DirectSale) {
        // A direct sale is paid in full at once, so the payment is the document's total. It must
        // be taken after the lines and the freight are set, or it would cover a part of the order.
        doc.downPayment.Amount = orders::documentTotals(doc).storedTotal;
        doc.downPayment.PaymentMethod = u"Cash"_s;
    } else if (m_draw.percent(10)) {
        doc.downPayment.Amount = Money::fromWhole(50);
        doc.downPayment.PaymentMethod = u"Check"_s;
        doc.downPayment.CheckNo = u"1001"_s;
    }
    // The text is written before the save, so that it is already with the caller if the save
    // throws. The other steps keep to the same order.
    step = u"new %1order of %2 at %3: %4"_s.arg(f.DirectSale ? u"direct-sale "_s : QString(), f.Customer, f.Location,
                                                said.join(u", "_s));
    saveOrder(doc);
    return Outcome::acted();
}

// Makes an order of exactly the given number of lines, 5 yards each, and returns its ID. Nothing
// is drawn, so a call does not disturb the sequence the random steps use. It takes the first
// customer and location, so their lists must be filled.
int Business::newOrderOf(int lines)
{
    orders::OrderDocument doc;
    orders::OrderFields& f = doc.fields;
    f.Customer = m_customers.first();
    f.Location = m_locations.first();
    f.SalesType = u"Regular"_s;
    f.OrderType = u"REGULAR"_s;
    f.FreightTerms = u"Prepaid"_s;
    f.Freight = Money();
    f.OrderDate = m_by.today;
    f.RequestedShipDate = m_by.today;
    for (int number = 1; number <= lines; ++number) {
        const Item& item = m_items.at((number - 1) % m_items.size());
        doc.lines << newOrderLine(m_c, item.id, item.name, Money::fromWhole(5), number);
    }
    if (orders::checkOrder(doc) != orders::OrderCheck::Ok)
        throw std::runtime_error("the order save refused the order as incomplete");
    return orders::saveOrder(m_c, doc, m_by, core::Clock::now()).orderId;
}

// Ships the given number of rolls on one order, each of one yard, spread over its lines. It draws
// nothing and bills no freight or other charge. The order must exist, and a refusal is thrown
// because the caller asked for this very shipment.
void Business::shipRollsOf(int orderId, int rolls)
{
    const std::optional<shipping::ShipmentOrder> order = shipping::loadShipmentOrder(m_c, orderId);
    shipping::ShipmentLines lines;
    lines.fill(shipping::loadOrderLineRows(m_c, orderId));
    // Pointers into lines.rows, so no row may be added or removed until the loop below has used
    // them.
    QList<shipping::ShipmentRow*> open;
    for (shipping::ShipmentRow& r : lines.rows)
        if (r.isOrderLine())
            open << &r;
    // Each line gets the even share, and the first lines one more until the remainder is used up:
    // 10 rolls over 4 lines become 3, 3, 2 and 2. With fewer rolls than lines the last lines get
    // 0. An order without lines never enters the loop, so nothing is divided by zero.
    for (int i = 0; i < open.size(); ++i) {
        open[i]->Rolls = Money::fromWhole(rolls / open.size() + (i < rolls % open.size() ? 1 : 0));
        open[i]->YardsPerRoll = Money::fromWhole(1);
    }
    shipping::ShipmentDocument doc;
    doc.orderId = orderId;
    shipping::ShipmentFields& f = doc.fields;
    f.Customer = order->Customer;
    f.ShipDate = m_by.today;
    f.FOB = order->FOB;
    f.Location = order->Location;
    f.ShipMethod = order->ShipMethod;
    f.DiscountPercent = order->DiscountPercent;
    f.TaxPercent = order->TaxPercent;
    f.Freight = Money();
    f.Miscellaneous = Money();
    doc.terms = order->Terms;
    // Comes after the rolls and the charges are set, since the totals are worked out from both.
    workOutTotals(doc, lines);
    if (const Outcome saved = saveShipment(doc); saved.kind != Outcome::Kind::Acted)
        throw std::runtime_error(("the shipment save refused the shipment: " + saved.reason).toStdString());
}

// Opens a drawn order, changes lines, adds a line, moves it to another location, or saves it
// unchanged, as the draws decide. A line's change and the move are independent, so one save can
// carry several.
Outcome Business::editOrder(QString& step)
{
    std::optional<orders::OrderDocument> opened = openOrderWhere(u"1 = 1"_s);
    if (!opened)
        return Outcome::nothing();
    orders::OrderDocument& doc = *opened;
    QStringList said;
    // A void order always goes through the reopening, and no number is drawn for it. The others do
    // in 70 of 100 cases; the rest skip the lines and keep their status, even when that status
    // would not allow changes to lines.
    if (doc.fields.Status == QLatin1String(orders::StatusVoid) || m_draw.percent(70)) {
        reopenForLines(doc);
        if (doc.reopenedFromVoid)
            said << u"reopened from void"_s;
        if (!doc.lines.isEmpty() && m_draw.percent(80)) {
            // A line's quantity typed anew (never below what it shipped: the
            // line entry refuses that).
            const int index = m_draw.below(int(doc.lines.size()));
            orders::OrderLine& stored = doc.lines[index];
            // A return line stays a return: a negative quantity is replaced by another negative
            // one, a positive by a positive.
            const Money yards = stored.Quantity.isNegative() ? -m_draw.yards(5, 20) : m_draw.yards(5, 150);
            orders::LineEntry e = entryOf(stored);
            e.Quantity = yards.toString();
            const std::optional<orders::OrderLine> entered = orders::lineFromEntry(e, stored.ItemNumber, false);
            // Two things can stop the change: the entry does not make a line, or the update check
            // turns it down, for example when the new quantity is below what has shipped. The line
            // then stays as loaded and the step goes on without counting as refused.
            if (entered && orders::checkLineUpdate(stored, *entered) == orders::LineUpdate::Allowed) {
                // Must come before the assignment, as stored is a reference into the document and
                // would otherwise show the new quantity twice.
                said << u"line %1 %2 -> %3 yd"_s.arg(stored.ItemNumber).arg(stored.Quantity.toString(), yards.toString());
                stored = *entered;
            }
        }
        if (m_draw.percent(30)) {
            const Item& item = m_draw.pick(m_items);
            const Money yards = m_draw.yards(5, 150);
            const int number = orders::nextLineNumber(doc.lines);
            doc.lines << newOrderLine(m_c, item.id, item.name, yards, number);
            said << u"line %1 added: %2 yd %3"_s.arg(number).arg(yards.toString(), item.name);
        }
    }
    if (m_draw.percent(20)) {
        const QString location = m_draw.pick(m_locations);
        // The drawn location can be the one the order already has. It is mentioned in the text
        // when it differs.
        if (location != doc.fields.Location)
            said << u"moved from %1 to %2"_s.arg(doc.fields.Location, location);
        doc.fields.Location = location;
    }
    step = u"edit of order %1 (%2): %3"_s.arg(*doc.orderId).arg(doc.fields.Status,
                                                   said.isEmpty() ? u"saved unchanged"_s : said.join(u", "_s));
    saveOrder(doc);
    return Outcome::acted();
}

Outcome Business::removeOrderLine(QString& step)
{
    // A line can be removed only while the order has no shipment.
    std::optional<orders::OrderDocument> opened =
        openOrderWhere(u"(o.Status IS NULL OR o.Status <> 'Void') "
                       "AND (SELECT COUNT(*) FROM OrderItems oi WHERE oi.OrderID = o.ID) >= 2 "
                       "AND NOT EXISTS (SELECT 1 FROM Shipment s WHERE s.OrderID = o.ID)"_s);
    // The query has already left out orders with shipments; the rule's own check is asked as well,
    // so that the step follows what the window would allow. The count of two or more lines in the
    // query leaves the order with at least one line.
    if (!opened || orders::orderHasShipments(m_c, *opened->orderId))
        return Outcome::nothing();
    orders::OrderDocument& doc = *opened;
    const int index = m_draw.below(int(doc.lines.size()));
    step = u"removal of line %1 (%2 yd %3) from order %4"_s.arg(doc.lines[index].ItemNumber)
               .arg(doc.lines[index].Quantity.toString(), doc.lines[index].ItemName)
               .arg(*doc.orderId);
    // As the window does: the stored line goes to the removed lines as
    // loaded, the lines after it move up into its number.
    if (index < doc.savedLines.size())
        doc.removedLines.append(doc.savedLines.takeAt(index));
    doc.lines.removeAt(index);
    for (qsizetype i = index; i < doc.lines.size(); ++i)
        doc.lines[i].ItemNumber = int(i) + 1;
    saveOrder(doc);
    return Outcome::acted();
}

// Cuts every line down to what has shipped, so nothing stays open on it, and saves. No status is
// set here.
Outcome Business::closeOrder(QString& step)
{
    std::optional<orders::OrderDocument> opened = openOrderWhere(u"(o.Status IS NULL OR o.Status <> 'Void')"_s);
    if (!opened)
        return Outcome::nothing();
    orders::OrderDocument& doc = *opened;
    // "Close Order": every line ordered as shipped, then the save.
    for (orders::OrderLine& l : doc.lines) {
        l.Quantity = l.Shipped;
        // The extended figures depend on the quantity, so they are worked out again after it
        // changes.
        l = orders::withExtensions(l);
    }
    step = u"Close Order on order %1 (%2)"_s.arg(*doc.orderId).arg(doc.fields.Status);
    saveOrder(doc);
    return Outcome::acted();
}

Outcome Business::voidOrder(QString& step)
{
    const std::optional<int> id = pickOrder(u"(o.Status IS NULL OR o.Status <> 'Void')"_s);
    if (!id)
        return Outcome::nothing();
    // The version is read just before the void and passed with it. The order was listed a moment
    // ago on the same connection, so it is expected to be there.
    const qint64 version = orders::loadOrder(m_c, *id)->Version;
    step = u"Void Order on order %1"_s.arg(*id);
    // Orders with shipments are deliberately among those picked, so this refusal is an expected
    // answer and goes into the tally.
    if (orders::voidOrder(m_c, *id, version, m_by) == orders::VoidResult::Shipped)
        return Outcome::refused(u"Void Order: the order has shipments"_s);
    return Outcome::acted();
}

// ---------------------------------------------------------------------------
// The scan station and shipments

namespace {

// The kind of a scan the station refuses, for the tally.
QString refusedScan(shipping::RollScan::Result result)
{
    using Result = shipping::RollScan::Result;
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a new result is added. Recorded and Removed are no refusals and give an empty
    // text.
    switch (result) {
    case Result::OtherOrder:
        return u"scan: scanned to another order"_s;
    case Result::Invalid:
        return u"scan: no such roll"_s;
    case Result::NotReceived:
        return u"scan: roll not received"_s;
    case Result::Shipped:
        return u"scan: roll shipped"_s;
    case Result::Deleted:
        return u"scan: roll deleted"_s;
    case Result::NotOnOrder:
        return u"scan: item not on the order"_s;
    case Result::NoOpenLine:
        return u"scan: no open line of the item"_s;
    case Result::Recorded:
    case Result::Removed:
        break;
    }
    return {};
}

} // namespace

// Scans one roll for an order that is open or partly shipped. The scan can be recorded, taken off
// again or turned away, and the station's answer, not the draw, decides how the step is reported.
Outcome Business::scanRoll(QString& step)
{
    const std::optional<int> id = pickOrder(u"o.Status IN ('Open', 'Partially Shipped')"_s);
    if (!id)
        return Outcome::nothing();
    std::optional<qint64> serial;
    // Under 20 a roll already scanned is tried, from 20 to 31 one that should be turned away, and
    // from 32 on, 68 in 100, a stock roll of an item on the order.
    const int kind = m_draw.below(100);
    if (kind < 20) {
        // Scanned again: taken off.
        const QList<int> scanned = ids(u"SELECT SN FROM BCScanShipment WHERE OrderID = ? AND Deleted = 0 ORDER BY SN"_s, {*id});
        if (!scanned.isEmpty())
            serial = m_draw.pick(scanned);
    } else if (kind < 32) {
        // A roll the station turns away: not in stock, scanned for another
        // order, or of an item the order does not hold.
        const QList<int> turnedAway =
            ids(u"SELECT ID FROM RollSN r WHERE Received = 0 OR Shipped = 1 OR Deleted = 1 "
                "OR EXISTS (SELECT 1 FROM BCScanShipment b WHERE b.SN = r.ID AND b.Deleted = 0 AND b.OrderID <> ?) "
                "OR ItemID NOT IN (SELECT Item FROM OrderItems WHERE OrderID = ? AND Item IS NOT NULL) ORDER BY ID"_s,
                {*id, *id});
        // The two placeholders are both this order: one finds scans for other orders, the other
        // lists this order's items. Missing items are left out of that list because in SQL NOT IN
        // finds no match at all once the list holds a NULL.
        if (!turnedAway.isEmpty())
            serial = m_draw.pick(turnedAway);
    }
    // Also reached when the lists above were empty. Rolls with a live scan are left out, since
    // scanning one again would take it off or be refused. The station can still refuse the roll,
    // for instance when no line of its item is open.
    if (!serial)
        serial = pickStockRoll(u"ItemID IN (SELECT Item FROM OrderItems WHERE OrderID = ?) AND NOT EXISTS "
                               "(SELECT 1 FROM BCScanShipment b WHERE b.SN = RollSN.ID AND b.Deleted = 0)"_s,
                               {*id});
    if (!serial)
        return Outcome::nothing();
    step = u"scan of roll %1 for order %2"_s.arg(*serial).arg(*id);
    // The order's scan lines are loaded afresh for each scan, so scans recorded by earlier steps
    // are taken into account.
    const shipping::RollScan scan = shipping::scanRoll(m_c, *id, shipping::loadScanLines(m_c, *id), *serial, m_by.user,
                                                       core::Clock::now());
    if (scan.result == shipping::RollScan::Result::Recorded)
        step += u" (line %1)"_s.arg(scan.line);
    else if (scan.result == shipping::RollScan::Result::Removed)
        step += u" (taken off again)"_s;
    else
        return Outcome::refused(refusedScan(scan.result));
    return Outcome::acted();
}

namespace {

// The kind of a shipment save's refusal of a roll that left stock since its
// row was made (removed, no longer received, gone, split or measured anew):
// what the window shows. None for the other answers: a roll another
// shipment holds, a second reversal and an order changed meanwhile need a
// second workstation, and a roll stands only under a line of its item, so
// at one they are faults.
std::optional<QString> rollRefusal(shipping::ShipmentSave::Result result)
{
    using Result = shipping::ShipmentSave::Result;
    switch (result) {
    case Result::RollRemoved:
        return u"roll removed from stock"_s;
    case Result::RollNotReceived:
        return u"roll no longer received"_s;
    case Result::RollMissing:
        return u"roll gone"_s;
    case Result::RollResized:
        return u"roll holds other yards"_s;
    case Result::Saved:
    case Result::RollShipped:
    case Result::RollOfAnotherItem:
    case Result::AlreadyReversed:
    case Result::ReversesAReversal:
    case Result::OrderChanged:
        break;
    }
    return std::nullopt;
}

} // namespace

// The common end of the steps that save a shipment. Refusals that normal work can bring about are
// returned; those that need a second workstation, or a document built wrongly, are thrown with the
// window's own wording.
Outcome Business::saveShipment(const shipping::ShipmentDocument& doc)
{
    // The draws can leave every line without rolls, so a shipment with nothing in it is an
    // ordinary refusal here.
    if (shipping::checkShipment(doc) != shipping::ShipmentCheck::Ok)
        return Outcome::refused(u"shipment save: nothing to ship"_s);
    shipping::ShipmentSave save(m_c, doc, m_by, core::Clock::now());
    const shipping::ShipmentSave::Result result = save.run();
    if (result == shipping::ShipmentSave::Result::Saved)
        return Outcome::acted();
    // Asked before isRollRefusal, which covers roll refusals in general. In the other order the
    // expected ones would be thrown as well.
    if (const std::optional<QString> why = rollRefusal(result))
        return Outcome::refused(u"shipment save: "_s + *why);
    if (shipping::isRollRefusal(result))
        throw std::runtime_error(shipping::rollRefusalText(result, save.conflict()).toStdString());
    // The two reversal answers read doc.reversedShipmentId, so a document that can get them must
    // have it set, as openShipment and reverseShipment do.
    if (result == shipping::ShipmentSave::Result::AlreadyReversed)
        throw std::runtime_error(shipping::alreadyReversedText(*doc.reversedShipmentId, save.reversalOf()).toStdString());
    if (result == shipping::ShipmentSave::Result::ReversesAReversal)
        throw std::runtime_error(
            shipping::reversalNotReversibleText(*doc.reversedShipmentId, save.undone()).toStdString());
    throw std::runtime_error("the shipment save found its order changed, at one workstation");
}

// Starts a shipment from an order's lines and a share of its scanned rolls, adds own rolls to some
// lines and bills what the order's charges call for.
Outcome Business::newShipment(QString& step)
{
    // NOT IN is not true for a NULL, so an order stored without a status is not picked here.
    const std::optional<int> id = pickOrder(u"o.Status NOT IN ('Void', 'Closed')"_s);
    if (!id)
        return Outcome::nothing();
    const std::optional<shipping::ShipmentOrder> order = shipping::loadShipmentOrder(m_c, *id);
    shipping::ShipmentLines lines;
    lines.fill(shipping::loadOrderLineRows(m_c, *id));
    // In the other 30 cases the order's scans are left where they are, and the shipment carries
    // own rolls alone.
    if (m_draw.percent(70))
        lines.loadScans(shipping::loadOrderScans(m_c, *id));
    for (shipping::ShipmentRow& r : lines.rows) {
        // The order of the tests matters for the sequence: a number is drawn for order lines and
        // not for the roll rows that the scans brought in.
        if (!r.isOrderLine() || !m_draw.percent(55))
            continue;
        const Money open = r.Quantity.value_or(Money()) - r.Shipped.value_or(Money());
        if (open.isNegative()) {
            // A return: negative rolls.
            r.Rolls = Money::fromWhole(-1);
            // A return never goes beyond what is open. With -12 yards open and 20 drawn, the row
            // gets -1 roll of 12 yards.
            r.YardsPerRoll = std::min(-open, m_draw.yards(1, 20));
        } else {
            // The rolls are drawn without regard to what is open, so a line can ship more than was
            // ordered. A line already shipped in full can get rolls too.
            r.Rolls = Money::fromWhole(m_draw.between(1, 3));
            r.YardsPerRoll = m_draw.yards(5, 60);
        }
    }
    if (m_draw.percent(15)) {
        // A roll longer than what the line has open, as the scan station allows.
        for (shipping::ShipmentRow& r : lines.rows) {
            const Money open = r.Quantity.value_or(Money()) - r.Shipped.value_or(Money());
            if (r.isOrderLine() && !r.Quantity.value_or(Money()).isNegative()) {
                r.Rolls = Money::fromWhole(1);
                // With 30 yards open and 10 drawn, the roll is 40 yards. A line shipped beyond its
                // order counts as 0 open, so the roll's length stays above zero. The first line
                // that is no return gets it, in place of own rolls set above, and the loop then
                // ends.
                r.YardsPerRoll = std::max(open, Money()) + m_draw.yards(1, 40);
                break;
            }
        }
    }
    shipping::ShipmentDocument doc;
    doc.orderId = *id;
    shipping::ShipmentFields& f = doc.fields;
    f.Customer = order->Customer;
    f.ShipDate = m_by.today;
    f.FOB = order->FOB;
    // Some shipments leave from a drawn location, which can differ from the order's, so stock also
    // moves where the order does not point.
    f.Location = m_draw.percent(70) ? order->Location : m_draw.pick(m_locations);
    f.ShipMethod = order->ShipMethod;
    f.DiscountPercent = order->DiscountPercent;
    f.TaxPercent = order->TaxPercent;
    // What the order has already been billed is needed for both charges, so it is read before
    // either is worked out. A charge missing on the order counts as zero.
    const shipping::BilledCharges billed = shipping::loadBilledCharges(m_c, *id);
    f.Freight = shipping::chargeToBill(order->Freight.value_or(Money()), billed.freight);
    f.Miscellaneous = shipping::chargeToBill(order->Miscellaneous.value_or(Money()), billed.miscellaneous);
    doc.terms = order->Terms;
    // Has to follow the rolls and both charges, and comes before the step text and the save, which
    // use its outcome.
    workOutTotals(doc, lines);
    step = u"new shipment of order %1 (at %2) from %3: %4"_s.arg(*id).arg(order->Location, f.Location,
                                                                   shipmentText(lines));
    return saveShipment(doc);
}

// Works like pickOrder, with the alias s for the shipment in the condition.
std::optional<int> Business::pickShipment(const QString& condition)
{
    const QList<int> found = ids(u"SELECT ID FROM Shipment s WHERE "_s + condition + u" ORDER BY ID"_s);
    if (found.isEmpty())
        return std::nullopt;
    return m_draw.pick(found);
}

// The saved shipment as the shipment window opens it: its order's lines
// with the stored entries placed in them, the totals worked out.
void Business::openShipment(int shipmentId, shipping::ShipmentLines& lines, shipping::ShipmentDocument& doc)
{
    const std::optional<shipping::SavedShipment> saved = shipping::loadSavedShipment(m_c, shipmentId);
    if (!saved)
        throw std::runtime_error("a listed shipment is not there");
    // The order's lines must be in place before the stored entries are, since the entries are set
    // into them.
    lines.fill(shipping::loadOrderLineRows(m_c, saved->OrderID));
    shipping::placeSavedEntries(lines, shipping::loadSavedEntries(m_c, shipmentId));
    doc.orderId = saved->OrderID;
    doc.shipmentId = shipmentId;
    doc.loadedVersion = saved->Version;
    doc.reversedShipmentId = saved->ReversalOf;
    doc.revision = saved->Revision;
    // Kept beside fields.Location, which an edit may change, so that both the old and the new
    // location are known at the save.
    doc.savedLocation = saved->fields.Location;
    doc.terms = saved->TermName;
    doc.fields = saved->fields;
    workOutTotals(doc, lines);
}

// Opens a saved shipment and makes at most one change to its rolls and one to its location. With
// no change drawn it is saved as it was, which must also go through.
Outcome Business::editShipment(QString& step)
{
    const std::optional<int> id = pickShipment(u"1 = 1"_s);
    if (!id)
        return Outcome::nothing();
    shipping::ShipmentLines lines;
    shipping::ShipmentDocument doc;
    openShipment(*id, lines, doc);
    doc.mode = shipping::SaveMode::Edit;
    // The rows as they were opened. This copy and the text below must be taken before the first
    // change, or the save would have nothing to compare the new rows with and the step would show
    // the new state twice.
    doc.savedRows = lines.rows;
    const QString opened = shipmentText(lines);
    QStringList said;
    QList<int> rollRows, lineRows;
    // The condition chooses the list and the row's index is appended to it, so the rows are sorted
    // into order lines and rolls in one pass.
    for (int i = 0; i < lines.rows.size(); ++i)
        (lines.rows.at(i).isOrderLine() ? lineRows : rollRows) << i;
    if (!rollRows.isEmpty() && m_draw.percent(40)) {
        const int row = m_draw.pick(rollRows);
        said << u"roll row %1 deleted"_s.arg(lines.rows.at(row).ItemName);
        // The row's name is noted just before this, because the index points at another row or
        // none once the row is gone.
        lines.deleteRow(row);
    } else if (!lineRows.isEmpty() && m_draw.percent(70)) {
        shipping::ShipmentRow& r = lines.rows[m_draw.pick(lineRows)];
        // Takes 0 to 3 rolls and gives them the sign of the ordered quantity, so a return line
        // gets 0 to -3. With 0 the line's own rolls come off the shipment.
        r.Rolls = Money::fromWhole(m_draw.between(0, 3)) * (r.Quantity.value_or(Money()).isNegative() ? -1 : 1);
        r.YardsPerRoll = m_draw.yards(5, 40);
        said << u"line %1 own rolls %2 x %3"_s.arg(r.ItemNumber.value_or(0)).arg(text(r.Rolls), text(r.YardsPerRoll));
    }
    if (m_draw.percent(20)) {
        doc.fields.Location = m_draw.pick(m_locations);
        said << u"ship-from %1"_s.arg(doc.fields.Location);
    }
    // openShipment worked the totals out for the stored rows. They are worked out again here so
    // that the document holds the changed ones.
    workOutTotals(doc, lines);
    // The numbers go in one by one and the texts together in a single call. Qt fills the places of
    // such a call in one pass, so a percent sign with a digit inside a text is not taken for a
    // place.
    step = u"edit of shipment %1 of order %2 from %3 [%4]: %5 -> [%6]"_s.arg(*id)
               .arg(*doc.orderId)
               .arg(doc.savedLocation, opened, said.isEmpty() ? u"saved unchanged"_s : said.join(u", "_s),
                    shipmentText(lines));
    return saveShipment(doc);
}

// Makes a new shipment that undoes a saved one. The saved shipment is opened in full and its
// document then turned into the reversal, so lines, terms and percentages carry over.
Outcome Business::reverseShipment(QString& step)
{
    // Shipments that another one already reverses are left out, so a second reversal is not
    // expected from the save.
    const std::optional<int> id = pickShipment(u"NOT EXISTS (SELECT 1 FROM Shipment r WHERE r.ReversalOf = s.ID)"_s);
    if (!id)
        return Outcome::nothing();
    // "Reverse" on a reversal is refused before anything is loaded.
    if (shipping::loadReversedShipment(m_c, *id)) {
        step = u"reversal of shipment %1"_s.arg(*id);
        return Outcome::refused(u"Reverse: the shipment is itself a reversal"_s);
    }
    shipping::ShipmentLines lines;
    shipping::ShipmentDocument doc;
    openShipment(*id, lines, doc);
    // "Reverse": a new shipment of the rolls and charges negated.
    doc.mode = shipping::SaveMode::Reversal;
    doc.reversedShipmentId = *id;
    // Without a shipment ID the document stands for a new shipment; with the old one still in it,
    // it would name the shipment being reversed as its own. That one is kept in
    // reversedShipmentId.
    doc.shipmentId.reset();
    // Freight of 25 becomes -25, and a missing charge becomes zero. The signs are changed before
    // the totals are worked out, since the total includes the charges.
    doc.fields.Freight = -doc.fields.Freight.value_or(Money());
    doc.fields.Miscellaneous = -doc.fields.Miscellaneous.value_or(Money());
    shipping::negateRolls(lines);
    workOutTotals(doc, lines);
    step = u"reversal of shipment %1 of order %2 from %3: %4 (rolls %5)"_s.arg(*id)
               .arg(*doc.orderId)
               .arg(doc.fields.Location, shipmentText(lines), listed(lines.serials));
    return saveShipment(doc);
}

Outcome Business::removeShipmentRoll(QString& step)
{
    // A saved shipment opened in shipment entry, one of its rolls chosen in
    // its serial list.
    const std::optional<int> id = pickShipment(
        u"EXISTS (SELECT 1 FROM ShipmentItemsDetail d WHERE d.ShipmentID = s.ID AND d.RollNumber <> '')"_s);
    if (!id)
        return Outcome::nothing();
    shipping::ShipmentLines lines;
    shipping::ShipmentDocument doc;
    openShipment(*id, lines, doc);
    // The query goes by the stored details, while the roll is drawn from the serials of the opened
    // lines, so that list is checked on its own.
    if (lines.serials.isEmpty())
        return Outcome::nothing();
    const qint64 serial = m_draw.pick(lines.serials);
    step = u"Remove These Rolls: roll %1 off shipment %2 of order %3 from %4 [%5]"_s.arg(serial)
               .arg(*id)
               .arg(*doc.orderId)
               .arg(doc.savedLocation, shipmentText(lines));
    // The removal works from the shipment's ID, the loaded version and the serial. The opened
    // document is not saved here; it serves to choose the roll and to describe the step.
    shipping::RollRemoval removal(m_c, {*id, doc.loadedVersion}, serial, m_by, core::Clock::now());
    switch (removal.run()) {
    case shipping::RollRemoval::Result::Removed:
        return Outcome::acted();
    case shipping::RollRemoval::Result::InvoicePaid:
        return Outcome::refused(u"Remove These Rolls: the invoice has payments"_s);
    case shipping::RollRemoval::Result::NotOnShipment:
        throw std::runtime_error("a roll of the shipment's list is not on the shipment");
    case shipping::RollRemoval::Result::SaveRefused:
        // The removal ends in a shipment save of its own, so its refusals are sorted as in
        // saveShipment: the expected ones are reported, the others thrown.
        if (const std::optional<QString> why = rollRefusal(removal.saveResult()))
            return Outcome::refused(u"Remove These Rolls: "_s + *why);
        if (shipping::isRollRefusal(removal.saveResult()))
            throw std::runtime_error(
                shipping::rollRefusalText(removal.saveResult(), removal.conflict()).toStdString());
        throw std::runtime_error("the removal's save found its order changed, at one workstation");
    }
    // Each case above returns or throws, so this is reached when run() gives a value that none of
    // them names.
    throw std::runtime_error("a removal answered nothing known");
}

// ---------------------------------------------------------------------------
// Purchase orders, receipts and roll labels

int Business::savePurchaseOrder(const QString& location, const QList<std::pair<int, Money>>& lines)
{
    purchasing::PurchaseOrderDocument doc;
    doc.vendorChosen();
    // The lines come as item ID and yards. The name is looked up in m_items because the costing is
    // asked for by name, so each ID has to be one of the items there.
    for (const auto& [itemId, yards] : lines) {
        QString name;
        for (const Item& item : m_items)
            if (item.id == itemId)
                name = item.name;
        const std::optional<purchasing::ItemCosting> costing = purchasing::itemCosting(m_c, name);
        purchasing::PurchaseOrderLine line;
        line.ItemName = name;
        line.VendorPartNumber = costing->VendorPartNumber;
        line.Quantity = yards;
        line.PriceEach = costing->FactoryCost.value_or(Money());
        // The line's price is the factory cost times the yards. On an opening order of Twill Navy
        // that is 1.70 x 400 = 680, and the weight 0.35 x 400 = 140.
        line.PriceExt = line.PriceEach.times(yards);
        line.WeightEach = costing->Weight.value_or(Money());
        line.WeightExt = line.WeightEach.times(yards);
        line.Item = itemId;
        doc.addLine(line);
    }
    purchasing::PurchaseOrderHeader header;
    header.Vendor = u"Other"_s;
    header.PODate = m_by.today;
    header.ShipDate = m_by.today;
    header.ShipToLocation = location;
    // Taken when all the lines are in. Freight and other charges are zero on the orders made here.
    const purchasing::PurchaseOrderTotals totals = doc.totals(Money(), Money());
    header.SubTotal = totals.subTotal;
    header.Total = totals.total;
    header.TotalWeight = totals.weight;
    return purchasing::SavePurchaseOrder(m_c, doc, header, QString(), m_by, core::Clock::now()).po;
}

// Fills the caller's document from the stored order and its lines. The version goes in with them
// for the save that follows, and an order that was just listed but cannot be loaded is thrown.
void Business::openPurchaseOrder(int po, purchasing::PurchaseOrderDocument& doc)
{
    const std::optional<purchasing::StoredPurchaseOrder> stored = purchasing::loadPurchaseOrder(m_c, po);
    if (!stored)
        throw std::runtime_error("a listed purchase order is not there");
    doc.openStored(stored->PO, stored->Status, stored->ShipToLocation, purchasing::loadPurchaseOrderLines(m_c, po),
                   false, stored->Version);
}

// The window's save: its header as stored, the totals worked out again,
// and the receiver number its list shows.
void Business::savePurchaseOrderDocument(const purchasing::PurchaseOrderDocument& doc, const QString& receiver)
{
    // Read again here, so doc.po must be set, which openPurchaseOrder takes care of. Freight and
    // other charges come from this header and go into the new totals.
    purchasing::PurchaseOrderHeader header = *purchasing::loadPurchaseOrder(m_c, *doc.po);
    const purchasing::PurchaseOrderTotals totals = doc.totals(header.Freight, header.Misc);
    header.SubTotal = totals.subTotal;
    header.Total = totals.total;
    header.TotalWeight = totals.weight;
    purchasing::SavePurchaseOrder(m_c, doc, header, receiver, m_by, core::Clock::now());
}

// Creates one roll per length for a purchase order line. The label's data is loaded once and used
// for all of them, and the shared receiver number is what lets them be received together later.
void Business::makeRolls(int po, int line, const QList<Money>& yards, const QString& receiver)
{
    const std::optional<purchasing::RollLabelLine> label = purchasing::loadRollLabelLine(m_c, po, line);
    if (!label)
        throw std::runtime_error("a listed purchase order line is not there");
    for (const Money& y : yards)
        purchasing::createPurchaseOrderRoll(m_c, {*label, y, receiver}, m_by.user, core::Clock::now());
}

// Receives the rolls that wait under one receiver number and returns how many there were. With
// none waiting it returns no value and leaves step and the stored order untouched.
std::optional<int> Business::receiveByRolls(int po, const QString& receiver, QString& step)
{
    purchasing::PurchaseOrderDocument doc;
    openPurchaseOrder(po, doc);
    // The last argument is false for rolls still to be received; unreceiveRolls passes true for
    // those already received.
    const QList<purchasing::OrderRoll> rolls = purchasing::loadOrderRolls(m_c, po, receiver, false);
    if (rolls.isEmpty())
        return std::nullopt;
    // The document is changed first and stored by the save below, so a throw between the two
    // leaves the database as it was.
    doc.receiveRolls(rolls);
    QList<qint64> serials;
    for (const purchasing::OrderRoll& r : rolls)
        serials << r.ID;
    step = u"Receive Rolls of PO %1, receiver %2: rolls %3"_s.arg(po).arg(receiver, listed(serials));
    savePurchaseOrderDocument(doc, receiver);
    return int(rolls.size());
}

Outcome Business::newPurchaseOrder(QString& step)
{
    const QString location = m_draw.pick(m_locations);
    QList<std::pair<int, Money>> lines;
    QStringList said;
    const int count = m_draw.between(1, 3);
    for (int n = 0; n < count; ++n) {
        // Items are drawn independently, so one order can hold two lines of the same item.
        const Item& item = m_draw.pick(m_items);
        lines.append({item.id, m_draw.yards(60, 400)});
        said << u"%1 yd %2"_s.arg(lines.last().second.toString(), item.name);
    }
    step = u"new purchase order to %1: %2"_s.arg(location, said.join(u", "_s));
    savePurchaseOrder(location, lines);
    return Outcome::acted();
}

// Receives goods in one of three ways: waiting rolls by receiver number, everything that is open,
// or a quantity typed into one line. The step text can be filled even when the answer is nothing,
// so the answer has to be looked at first.
Outcome Business::receive(QString& step)
{
    const QList<int> open = ids(u"SELECT PO FROM PurchaseOrder WHERE Status <> 'Void' ORDER BY PO"_s);
    if (open.isEmpty())
        return Outcome::nothing();
    const int po = m_draw.pick(open);
    const QStringList receivers = purchasing::receiverNumbers(m_c, po, false);
    // The returned optional is tested for having a value, that is, whether any rolls were
    // received. An order without waiting rolls goes on to the ways below without drawing a number
    // here.
    if (!receivers.isEmpty() && m_draw.percent(40))
        return receiveByRolls(po, m_draw.pick(receivers), step) ? Outcome::acted() : Outcome::nothing();

    purchasing::PurchaseOrderDocument doc;
    openPurchaseOrder(po, doc);
    // Checked after the rolls, as an order that takes no changes has nothing for the two ways
    // below.
    if (!doc.acceptsChanges())
        return Outcome::nothing();
    if (m_draw.percent(30)) {
        doc.receiveAll();
        step = u"Receive All on PO %1"_s.arg(po);
    } else {
        // A received quantity typed into a line.
        const int index = m_draw.below(int(doc.lines.size()));
        purchasing::PurchaseOrderLine& line = doc.lines[index];
        const Money open = line.Quantity - line.Received;
        // The draw runs up to the open yards cut to a whole number, and to at least 1: with 120.5
        // open it is 1 to 120. A receipt goes beyond the order when less than a yard is open, for
        // instance 1 yard on a full line.
        const Money typed = line.Received + m_draw.yards(1, std::max(1, int(open.toDouble())));
        step = u"receipt on PO %1 line %2 (%3 of %4 yd received): %5 yd"_s.arg(po)
                   .arg(line.ItemNumber)
                   .arg(line.Received.toString(), line.Quantity.toString(), typed.toString());
        line.Received = typed;
        // Half of the time the order is raised to the receipt and half of the time the receipt is
        // cut back. On a line already full, the cut leaves nothing changed, which the check below
        // catches.
        if (doc.receivedBeyondOrdered(index)) {
            // "Adjust the qty ordered to match the qty received?"
            if (m_draw.percent(50)) {
                line.Quantity = line.Received;
                step += u", ordered raised to match"_s;
            } else {
                line.Received = line.Quantity;
                step += u", received cut to what was ordered"_s;
            }
        }
        // Follows the question above, since that can change the quantity the extended figures are
        // based on.
        doc.workOutExtensions(index);
    }
    if (doc.receiptChanges().isEmpty())
        return Outcome::nothing();
    // value(0) gives an empty string when the order has no receiver numbers.
    savePurchaseOrderDocument(doc, receivers.value(0));
    return Outcome::acted();
}

// Changes a line, removes a line, closes the order or voids it. Refusals of the first two leave
// the stored order alone, as the save comes last.
Outcome Business::editPurchaseOrder(QString& step)
{
    const QList<int> pos = ids(u"SELECT PO FROM PurchaseOrder WHERE Status <> 'Void' ORDER BY PO"_s);
    if (pos.isEmpty())
        return Outcome::nothing();
    const int po = m_draw.pick(pos);
    purchasing::PurchaseOrderDocument doc;
    openPurchaseOrder(po, doc);
    // Under 35 a line is edited, from 35 to 59 one is removed, from 60 to 79 the order is closed
    // and from 80 on voided. An order that takes no changes, or has no second line to leave
    // behind, falls through from the first two to closing.
    const int kind = m_draw.below(100);
    const int index = m_draw.below(int(doc.lines.size()));
    if (kind < 35 && doc.acceptsChanges()) {
        // The line's ordered yards typed anew in the line editor.
        purchasing::PurchaseOrderLine edited = doc.lines.at(index);
        // The change is made on a copy, so that updateLine can turn it down and leave the document
        // as it was. The extended price and weight are worked out here because they follow the
        // quantity.
        edited.Quantity = m_draw.yards(60, 400);
        edited.PriceExt = edited.PriceEach.times(edited.Quantity);
        edited.WeightExt = edited.WeightEach.times(edited.Quantity);
        step = u"edit of PO %1: line %2 ordered %3 -> %4 yd"_s.arg(po)
                   .arg(edited.ItemNumber)
                   .arg(doc.lines.at(index).Quantity.toString(), edited.Quantity.toString());
        // The text above had to be made before this call, which replaces the line whose old
        // quantity it shows.
        if (const purchasing::LineUpdate update = doc.updateLine(index, edited);
            update != purchasing::LineUpdate::Updated)
            return Outcome::refused(u"purchase order line edit: "_s + purchasing::lineUpdateText(update));
    } else if (kind < 60 && doc.acceptsChanges() && doc.lines.size() > 1) {
        // "Remove", while nothing stored names the line or a later one.
        if (const purchasing::LineRemovalCheck check =
                purchasing::checkLineRemoval(m_c, po, doc.loadedLines.at(index).ItemNumber);
            check != purchasing::LineRemovalCheck::Ok)
            return Outcome::refused(u"purchase order line removal: "_s + purchasing::lineRemovalText(check));
        step = u"removal of line %1 (%2 yd %3) from PO %4"_s.arg(doc.lines.at(index).ItemNumber)
                   .arg(doc.lines.at(index).Quantity.toString(), doc.lines.at(index).ItemName)
                   .arg(po);
        // Must come after the text above, which reads the line by this index.
        doc.removeLine(index);
    } else if (kind < 80) {
        doc.closeOrder();
        step = u"Close PO on PO %1"_s.arg(po);
    } else {
        doc.voidOrder();
        step = u"Void PO on PO %1"_s.arg(po);
    }
    savePurchaseOrderDocument(doc, purchasing::receiverNumbers(m_c, po, false).value(0));
    return Outcome::acted();
}

// Takes back the receipt of all the rolls under one receiver number, which makes them available to
// a later receipt again.
Outcome Business::unreceiveRolls(QString& step)
{
    // DISTINCT is needed because the join gives a row per roll. Without it an order with many
    // received rolls would be drawn more often than one with few.
    const QList<int> pos = ids(u"SELECT DISTINCT p.PO FROM PurchaseOrder p JOIN RollSN r ON r.POID = p.PO "
                               "WHERE p.Status <> 'Void' AND r.Received = 1 AND COALESCE(r.Deleted, 0) = 0 ORDER BY p.PO"_s);
    if (pos.isEmpty())
        return Outcome::nothing();
    const int po = m_draw.pick(pos);
    const QStringList receivers = purchasing::receiverNumbers(m_c, po, true);
    if (receivers.isEmpty())
        return Outcome::nothing();
    const QString receiver = m_draw.pick(receivers);
    const QList<purchasing::OrderRoll> rolls = purchasing::loadOrderRolls(m_c, po, receiver, true);
    if (rolls.isEmpty())
        return Outcome::nothing();
    purchasing::PurchaseOrderDocument doc;
    openPurchaseOrder(po, doc);
    // Works on the loaded lines, so the document must be opened first; the save then stores the
    // outcome.
    doc.unreceiveRolls(rolls);
    QList<qint64> serials;
    for (const purchasing::OrderRoll& r : rolls)
        serials << r.ID;
    step = u"UNRECEIVE Rolls of PO %1, receiver %2: rolls %3"_s.arg(po).arg(receiver, listed(serials));
    savePurchaseOrderDocument(doc, purchasing::receiverNumbers(m_c, po, false).value(0));
    return Outcome::acted();
}

// Prints labels for one to three rolls of a drawn purchase order line. They share a receiver
// number under which receive() can take them in later.
Outcome Business::labelRolls(QString& step)
{
    db::Query q(m_c, u"SELECT pi.PO, pi.ItemNumber FROM PurchaseOrderItems pi JOIN PurchaseOrder p ON p.PO = pi.PO "
                     "WHERE p.Status <> 'Void' ORDER BY pi.PO, pi.ItemNumber"_s);
    q.exec();
    QList<std::pair<int, int>> lines;
    while (q.next())
        lines.append({q.toInt(u"PO"_s), q.toInt(u"ItemNumber"_s)});
    if (lines.isEmpty())
        return Outcome::nothing();
    const auto [po, line] = m_draw.pick(lines);
    QList<Money> yards;
    const int count = m_draw.between(1, 3);
    for (int n = 0; n < count; ++n)
        yards << m_draw.yards(20, 80);
    // The number is counted up for each call, so two sets of labels from one business never share
    // a receiver number of this form.
    const QString receiver = u"R%1"_s.arg(++m_serial);
    QStringList said;
    for (const Money& y : yards)
        said << y.toString();
    step = u"roll labels for PO %1 line %2, receiver %3: %4 yd"_s.arg(po).arg(line).arg(receiver, said.join(u", "_s));
    makeRolls(po, line, yards, receiver);
    return Outcome::acted();
}

// ---------------------------------------------------------------------------
// The roll navigator

std::optional<rolls::StoredRoll> Business::pickListedRoll()
{
    // In 75 of 100 cases a roll in stock is looked for. Otherwise, or when the stock is empty, any
    // roll that is not deleted will do, so shipped and unreceived rolls come up too.
    std::optional<qint64> serial;
    if (m_draw.percent(75))
        serial = pickStockRoll();
    if (!serial) {
        const QList<int> found = ids(u"SELECT ID FROM RollSN WHERE COALESCE(Deleted, 0) = 0 ORDER BY ID"_s);
        if (found.isEmpty())
            return std::nullopt;
        serial = m_draw.pick(found);
    }
    std::optional<rolls::StoredRoll> roll = rolls::loadRoll(m_c, *serial);
    if (!roll)
        throw std::runtime_error("a listed roll is not there");
    return roll;
}

namespace {

QString numberText(const std::optional<int>& n)
{
    return n ? QString::number(*n) : QString();
}

// The navigator's boxes as a click on the roll's row fills them.
rolls::RollEntry shownRoll(const rolls::StoredRoll& roll)
{
    rolls::RollEntry e;
    e.ALU = roll.ALU;
    e.ItemID = roll.ItemID;
    e.ItemName = roll.ItemName;
    e.Description = roll.Description;
    e.CategoryName = roll.CategoryName;
    // A roll without a stored length shows an empty box, not a zero.
    e.Yards = roll.Yards ? roll.Yards->toString() : QString();
    e.ReceiverNumber = roll.ReceiverNumber;
    e.POID = numberText(roll.POID);
    e.PORow = numberText(roll.PORow);
    e.Shipped = roll.Shipped;
    e.Location = roll.Location;
    e.PrintedDate = format::shortDateTime(roll.PrintedDate);
    e.PrintedBy = roll.PrintedBy;
    e.Received = roll.Received;
    e.ReceivedDate = format::shortDateTime(roll.ReceivedDate);
    e.ReceivedBy = roll.ReceivedBy;
    e.WarehouseLocation = roll.WarehouseLocation;
    // Stands for a save of a single roll; saveNavigatorRoll types another number over it now and
    // then.
    e.multipleRolls = u"1"_s;
    return e;
}

// "roll 17 (40 yd Linen Natural at Annex, shipped)"
QString rollWords(const rolls::StoredRoll& roll)
{
    QString out = u"roll %1 (%2 yd %3 at %4"_s.arg(roll.ID).arg(text(roll.Yards), roll.ItemName, roll.Location);
    if (roll.Shipped)
        out += u", shipped"_s;
    if (!roll.Received)
        out += u", not received"_s;
    return out + u")"_s;
}

} // namespace

// Fills the boxes from a listed roll, types over some of them and saves. The changes are drawn
// independently and can come together, and a save with none of them is tried as well.
Outcome Business::saveNavigatorRoll(QString& step)
{
    const std::optional<rolls::StoredRoll> roll = pickListedRoll();
    if (!roll)
        return Outcome::nothing();
    rolls::RollEntry e = shownRoll(*roll);
    // Tells the save which stored row is being changed. Left empty, as "New" below does, the entry
    // is saved as a new roll.
    std::optional<db::LoadedRow> loaded = roll->loadedRow();
    QStringList said;
    if (m_draw.percent(10)) {
        // "New": a new received roll that starts as a copy of the one shown.
        loaded.reset();
        e.PrintedDate = e.ReceivedDate = format::shortDateTime(core::Clock::now());
        e.PrintedBy = e.ReceivedBy = m_by.user;
        e.Received = true;
        said << u"New"_s;
    }
    if (m_draw.percent(12)) {
        // Another item: its description and category, and a new roll's yards.
        const Item& item = m_draw.pick(m_items);
        const std::optional<rolls::RollItemDefaults> defaults = rolls::loadRollItemDefaults(m_c, item.id);
        e.ItemID = item.id;
        e.ItemName = item.name;
        e.Description = defaults->Description;
        e.CategoryName = defaults->Category;
        // A stored roll keeps its length when its item is changed; a new one takes the item's
        // usual length. Typed yards further down replace either.
        if (!loaded)
            e.Yards = text(defaults->YardsPerRoll);
        said << u"item %1"_s.arg(item.name);
    }
    if (m_draw.percent(60)) {
        e.Yards = m_draw.yards(1, 80).toString();
        said << u"%1 yd"_s.arg(e.Yards);
    }
    if (m_draw.percent(20)) {
        e.Location = m_draw.pick(m_locations);
        said << u"at %1"_s.arg(e.Location);
    }
    if (m_draw.percent(10)) {
        e.dontAdjust = true;
        said << u"Don't Adjust Inventory"_s;
    }
    if (m_draw.percent(8)) {
        e.multipleRolls = QString::number(m_draw.between(2, 3));
        said << u"Create Multiple Rolls %1"_s.arg(e.multipleRolls);
    }
    // Now and then a figure beyond its limit, which the save must refuse.
    const bool beyondLimit = m_draw.percent(4);
    // Comes after the other changes, so that no later one types over the figure that must be
    // refused. It goes into the length or into the number of rolls, with even chances.
    if (beyondLimit) {
        if (m_draw.percent(50))
            e.Yards = m_draw.percent(50) ? u"10000.5"_s : u"25000"_s;
        else
            e.multipleRolls = u"12000"_s;
        said << u"typed beyond the limit: %1 yd, %2 rolls"_s.arg(e.Yards, e.multipleRolls);
    }
    step = u"roll navigator Save of %1: %2"_s.arg(rollWords(*roll), said.isEmpty() ? u"unchanged"_s : said.join(u", "_s));
    rolls::SavedRolls saved;
    try {
        saved = rolls::saveRoll(m_c, loaded, e, m_by, core::Clock::now());
    } catch (const format::RangeError& refusal) {
        // A range refusal is expected only when such a figure was typed. At other times it is
        // thrown on as it came, since the drawn figures are meant to be within the limits.
        if (!beyondLimit)
            throw;
        return Outcome::refused(u"roll navigator Save: "_s + refusal.text());
    }
    // Reaching this with a figure beyond the limit means the save took it, which counts as a
    // failure even though nothing was thrown.
    if (beyondLimit)
        throw std::runtime_error("the roll navigator stored a figure beyond its limit");
    if (saved.check != rolls::RollCheck::Ok)
        throw std::runtime_error(rolls::rollCheckText(saved.check).toStdString());
    return Outcome::acted();
}

Outcome Business::deleteNavigatorRoll(QString& step)
{
    const std::optional<rolls::StoredRoll> roll = pickListedRoll();
    if (!roll)
        return Outcome::nothing();
    const bool dontAdjust = m_draw.percent(15);
    step = u"roll navigator Delete of %1%2"_s.arg(rollWords(*roll),
                                                  dontAdjust ? u", Don't Adjust Inventory"_s : QString());
    // The row as loaded goes with the delete, and the flag decides whether the inventory is
    // adjusted. A roll that was just listed should pass the check, so any other answer is thrown.
    const rolls::RollCheck check = rolls::deleteRoll(m_c, roll->loadedRow(), dontAdjust, m_by, core::Clock::now());
    if (check != rolls::RollCheck::Ok)
        throw std::runtime_error(rolls::rollCheckText(check).toStdString());
    return Outcome::acted();
}

// ---------------------------------------------------------------------------
// Splits and counts

Outcome Business::splitRoll(QString& step)
{
    // Rolls of more than 2 yards are chosen so that two pieces of at least a yard can be cut and
    // something is still left of the roll.
    const std::optional<qint64> serial = pickStockRoll(u"Yards > 2"_s);
    if (!serial)
        return Outcome::nothing();
    // The roll is given the way a scanner reads it, the serial behind the letters SN, so that the
    // reading of the label is used as well.
    const rolls::ScannedRoll scanned = rolls::scanRollToSplit(m_c, u"SN%1"_s.arg(*serial));
    if (scanned.check != rolls::RollScanCheck::Ok)
        throw std::runtime_error(rolls::rollScanText(scanned.check).toStdString());
    const rolls::StoredRoll& roll = *scanned.roll;
    const Money yards = roll.Yards.value_or(Money());
    // Each new piece is at most half of the roll in whole yards, so both together fit in it. From
    // 7.5 yards half is 3, the pieces take 6 at most, and 1.5 or more stay.
    const int half = std::max(1, int(yards.toDouble() / 2));
    const Money first = std::min(m_draw.yards(1, half), yards);
    const Money second = m_draw.percent(50) ? std::min(m_draw.yards(1, half), yards - first) : Money();
    // The three parts add up to the roll here: 40 yards with pieces of 12 and 9 leave 19.
    Money existing = yards - first - second;
    if (m_draw.percent(25)) {
        // The pieces measured anew: found more or fewer.
        const Money found = m_draw.yards(0, 5);
        // After this the parts need not add up to the old length. With 19 left and 3 found, the
        // rest becomes 22 or 16, and it is held at zero when more is missing than is left.
        existing = m_draw.percent(50) ? existing + found : std::max(Money(), existing - found);
    }
    rolls::RollSplit split;
    split.scanned = roll;
    // All three parts keep the roll's own location and warehouse place, so the split itself moves
    // no goods.
    split.existing = {existing, roll.WarehouseLocation, roll.Location};
    split.first = {first, roll.WarehouseLocation, roll.Location};
    split.second = {second, roll.WarehouseLocation, roll.Location};
    step = u"split of roll %1 (%2 yd at %3) into %4 + %5 + %6"_s.arg(*serial)
               .arg(yards.toString(), roll.Location, existing.toString(), first.toString(), second.toString());
    // Checked before the save. A refusal here is an answer to the entered pieces and is tallied,
    // while one from the save concerns the scanned roll and is thrown.
    if (const rolls::RollSplitCheck check = rolls::checkRollSplit(split); check != rolls::RollSplitCheck::Ok)
        return Outcome::refused(u"roll split: "_s + rolls::rollSplitText(check));
    const rolls::SplitRolls saved = rolls::saveRollSplit(m_c, split, m_by, core::Clock::now());
    if (saved.check != rolls::RollScanCheck::Ok)
        throw std::runtime_error(rolls::rollScanText(saved.check).toStdString());
    return Outcome::acted();
}

// Corrects one or two items of a location by a number of yards up or down. The amounts are
// differences and not the counted totals.
Outcome Business::countQuantities(QString& step)
{
    const QString location = m_draw.pick(m_locations);
    const QList<rolls::CountItemLine> items = rolls::loadLocationItems(m_c, location);
    if (items.isEmpty())
        return Outcome::nothing();
    QList<rolls::ItemAdjustment> adjustments;
    QStringList said;
    const int count = m_draw.between(1, 2);
    for (int n = 0; n < count; ++n) {
        // An item can be drawn twice, and the count then carries two adjustments for it.
        const rolls::CountItemLine& item = m_draw.pick(items);
        const Money found = m_draw.yards(1, 20);
        adjustments.append({item.ID, m_draw.percent(50) ? found : -found});
        said << u"%1 %2 yd"_s.arg(item.Name, adjustments.last().adjustment.toString());
    }
    const QString description = u"Count %1"_s.arg(++m_serial);
    step = u"count by quantity at %1 (%2): %3"_s.arg(location, description, said.join(u", "_s));
    rolls::saveQuantityCount(m_c, location, description, m_by.today, adjustments, m_by);
    return Outcome::acted();
}

Outcome Business::countRolls(QString& step)
{
    const QString location = m_draw.pick(m_locations);
    const QList<rolls::CountRollLine> onHand = rolls::loadLocationRolls(m_c, location, QString());
    if (onHand.isEmpty())
        return Outcome::nothing();
    // Now and then a description whose log rows would read as a document's
    // (the rebuild leaves those out): the window refuses it.
    static const QStringList Misleading = {u"Order pickers' recount"_s, u"SHIPPING bay count"_s, u"purchased stock count"_s};
    // The running number moves on for an ordinary description and stays where it is for a
    // misleading one.
    const QString description =
        m_draw.percent(8) ? m_draw.pick(Misleading) : u"Roll count %1"_s.arg(++m_serial);
    // The description is checked before the earlier scans are cleared, so a refused count leaves
    // them as they were.
    if (const rolls::CountCheck check = rolls::checkRollCount(description); check != rolls::CountCheck::Ok) {
        step = u"count by roll at %1 described \"%2\""_s.arg(location, description);
        return Outcome::refused(u"count by roll: "_s + rolls::countCheckText(check));
    }
    // The scanner's count, recorded as the scan recorder stores it.
    ledger::ClearPreviousInventoryScans(m_c);
    rolls::CountScanRecorder recorder(m_c, {});
    QList<rolls::ListedRoll> listedRolls;
    for (const rolls::CountRollLine& r : onHand) {
        // Every roll on hand is listed but about 85 in 100 are read, so the rest will turn up as
        // not found. A roll without a length is listed with zero.
        listedRolls.append({r.ID, r.Yards.value_or(Money())});
        if (m_draw.percent(85))
            recorder.read(u"SN%1"_s.arg(r.ID));
    }
    // The recording has to be finished before the scans are loaded back for the matching below.
    recorder.finish();
    const rolls::ScanMatch match = rolls::matchScans(listedRolls, rolls::loadCountScans(m_c));
    // The match gives positions in listedRolls and not serials. With rolls 17, 18 and 19 listed
    // and positions 0 and 2 matched, roll 18 is the one not found.
    const QSet<int> found(match.rows.cbegin(), match.rows.cend());
    QList<qint64> unfound;
    for (int i = 0; i < listedRolls.size(); ++i)
        if (!found.contains(i))
            unfound << listedRolls.at(i).ID;
    if (unfound.isEmpty())
        return Outcome::nothing(); // every roll found: the window stores nothing
    step = u"count by roll at %1 (%2): rolls %3 not found"_s.arg(location, description, listed(unfound));
    // The save is handed the missing rolls and not the ones found.
    rolls::saveRollCount(m_c, location, description, m_by.today, unfound, m_by, core::Clock::now());
    return Outcome::acted();
}

// ---------------------------------------------------------------------------
// The partner's orders

Outcome Business::importPartnerOrders(QString& step)
{
    // Builds a partner's file of one or two orders in memory and imports it. Items are named in
    // the partner's way, so the import has to match them to the business's own.
    partner::PartnerOrderFile file;
    QStringList said;
    const int orders = m_draw.between(1, 2);
    for (int n = 0; n < orders; ++n) {
        partner::PartnerOrder order;
        // Uses the number the file will get below, without taking it yet. With m_serial at 7 the
        // orders are ZP8-1 and ZP8-2, and the file is then numbered 8.
        order.OrderNumber = u"ZP%1-%2"_s.arg(m_serial + 1).arg(n + 1);
        order.OrderDate = m_by.today;
        const int count = m_draw.between(1, 3);
        for (int number = 1; number <= count; ++number) {
            partner::PartnerOrderLine line;
            line.ItemNumber = number;
            // The partner names a cloth by the end of its name; now and then by none the business holds.
            line.itemText = m_draw.percent(10) ? u"BOUCLE"_s : m_draw.pick(m_items).name.section(u' ', -1).toUpper();
            // The item text above is the last word of the name in capitals, so "Linen Natural" is
            // sent as "NATURAL".
            line.Quantity = m_draw.yards(5, 60);
            line.PriceEach = Money::fromCents(550);
            order.lines << line;
            said << u"%1 %2 yd %3"_s.arg(order.OrderNumber, line.Quantity.toString(), line.itemText);
        }
        file.orders << order;
    }
    // The counter moves on once per file, after the orders have used its next value. The next
    // import therefore gets other order numbers and another file name.
    const QString name = u"Zurove_to_vendor_%1.csv"_s.arg(++m_serial);
    step = u"partner import of %1: %2"_s.arg(name, said.join(u", "_s));
    // The step text takes the place of the file's bytes for the hash. It holds the numbered file
    // name, so it differs from one import to the next, and for that reason a file counted as
    // already imported is thrown.
    const partner::OrderImportOutcome outcome = partner::importPartnerOrders(
        m_c, file, {name, partner::fileHash(step.toUtf8()), core::Clock::now(), m_by.user});
    if (outcome.result != partner::OrderImportResult::Imported)
        throw std::runtime_error("a new file counted as imported before");
    return Outcome::acted();
}

} // namespace testing_support
