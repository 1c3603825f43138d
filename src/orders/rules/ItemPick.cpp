/*
 * Prices and costs a catalogue item for an order line, reads its free stock, and reads or stores
 * the price a customer retains for it. The sales type steers the column choice: priceBasis turns
 * it into a basis, pickItem takes price and cost by that basis, and retainedColumn picks the
 * matching column of CustomerPriceHistory. A retained price is therefore found again only under a
 * sales type of the same basis. The lookups only read; keepRetainedPrice is the one writer and
 * commits by itself.
 */
#include "orders/rules/ItemPick.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace orders {

namespace {

// The retained price column of the sales type (a fixed name, never typed text).
QString retainedColumn(const QString& salesType)
{
    // A column name cannot be bound as a ? parameter, so it goes into the SQL text; choosing
    // between two literals keeps typed text out of it.
    return priceBasis(salesType) == PriceBasis::Warehouse ? u"WarehousePrice"_s : u"FOBPrice"_s;
}

} // namespace

PriceBasis priceBasis(const QString& salesType)
{
    return salesType == u"Regular"_s ? PriceBasis::Warehouse : PriceBasis::FOB;
}

std::optional<PickedItem> pickItem(db::Connection& c, const QString& itemName, const QString& salesType)
{
    // Should several items share the name, the one with the lowest ID is taken, since one row is
    // read.
    db::Query q(c, u"SELECT ID, FactoryCost, LandedCost, FOBPrice, WarehousePrice, VendorPartNumber, Weight, "
                   "Category, Description, YardsPerRoll FROM Item WHERE Name = ? ORDER BY ID"_s);
    q.exec({db::nameKey(itemName)});
    if (!q.next())
        return std::nullopt;
    const bool warehouse = priceBasis(salesType) == PriceBasis::Warehouse;
    PickedItem item;
    item.ID = q.toInt(u"ID"_s);
    item.price = q.optionalMoney(warehouse ? u"WarehousePrice"_s : u"FOBPrice"_s);
    item.cost = q.optionalMoney(warehouse ? u"LandedCost"_s : u"FactoryCost"_s);
    item.Weight = q.optionalMoney(u"Weight"_s);
    item.VendorPartNumber = q.text(u"VendorPartNumber"_s);
    item.Category = q.text(u"Category"_s);
    item.Description = q.text(u"Description"_s);
    item.YardsPerRoll = q.optionalMoney(u"YardsPerRoll"_s);
    return item;
}

Money availableQuantity(db::Connection& c, int itemId, const QString& location)
{
    // A NULL in either column makes the whole difference NULL. Nothing holds the result at 0: 100
    // on hand with 130 committed gives -30.
    const QVariant free = db::scalar(c, u"SELECT Quantity - SpokenFor AS ItemQty FROM ItemLocation "
                                        "WHERE Item = ? AND Location = ?"_s,
                                     {itemId, db::nameKey(location)});
    return Money::fromVariant(free);
}

std::optional<Money> retainedPrice(db::Connection& c, const QString& customer, int itemId,
                                   const QString& salesType)
{
    const QString column = retainedColumn(salesType);
    db::Query q(c, u"SELECT %1 FROM CustomerPriceHistory WHERE Customer = ? AND ItemID = ?"_s.arg(column));
    q.exec({db::nameKey(customer.trimmed()), itemId});
    if (!q.next())
        return std::nullopt;
    return q.optionalMoney(column);
}

void keepRetainedPrice(db::Connection& c, const QString& customer, int itemId, const QString& salesType,
                       const Money& price, const QDateTime& now)
{
    const QString column = retainedColumn(salesType);
    const QString name = customer.trimmed();
    db::Transaction tx(c);
    const int written = db::exec(c, u"UPDATE CustomerPriceHistory SET %1 = ?, Modified = ? "
                                     "WHERE Customer = ? AND ItemID = ?"_s.arg(column),
                                 {db::moneyValue(c, price), now, db::nameKey(name), itemId});
    // The update matched no row, so one is added. The name is stored trimmed but otherwise as
    // given, while the lookups compare by its nameKey.
    if (written == 0)
        db::exec(c, u"INSERT INTO CustomerPriceHistory (Customer, ItemID, %1, Modified) VALUES (?, ?, ?, ?)"_s.arg(column),
                 {name, itemId, db::moneyValue(c, price), now});
    tx.commit();
}

} // namespace orders
