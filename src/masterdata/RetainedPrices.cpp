/*
 * Loads a customer's own item prices, offers a new line for an item, and saves the list by
 * deleting all the customer's stored rows and inserting the given ones. The save relies on the
 * list from loadRetainedPrices: after locking the rows it loads them again and goes on only when
 * both lists agree. newRetainedPrice writes nothing; its line reaches the table when the caller
 * includes it in the prices to save.
 */
#include "masterdata/RetainedPrices.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/RowLock.h"
#include "platform/db/RowVersion.h"
#include "platform/db/Transaction.h"
#include "platform/format/Limits.h"
#include "records/NamedRows.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

// An absent price becomes a null QVariant and is stored as NULL, which is distinct from a price of
// zero.
QVariant priceValue(db::Connection& c, const std::optional<Money>& price)
{
    return price ? db::moneyValue(c, *price) : QVariant();
}

// Whether the customer's stored prices are those a window loaded: the same
// items at the same prices, last modified at the same moment.
bool sameStoredPrices(const QList<RetainedPrice>& stored, const QList<RetainedPrice>& loaded)
{
    const auto same = [](const RetainedPrice& a, const RetainedPrice& b) {
        return a.ItemID == b.ItemID && a.WarehousePrice == b.WarehousePrice && a.FOBPrice == b.FOBPrice
            && a.Modified == b.Modified;
    };
    // Rows are paired by position and the lengths must agree, so `loaded` has to keep the order
    // loadRetainedPrices gave it. Two empty lists are equal, which lets a first price be saved.
    return std::equal(stored.begin(), stored.end(), loaded.begin(), loaded.end(), same);
}

} // namespace

QList<RetainedPrice> loadRetainedPrices(db::Connection& c, const QString& customer)
{
    // The item ID comes from the price row itself, so a row whose item is
    // gone keeps its ID and is stored again by the next save.
    db::Query q(c, u"SELECT p.ItemID AS ItemID, i.Name AS Name, i.Description AS Description, "
                   "p.WarehousePrice AS CustomerPriceHistoryWarehousePrice, "
                   "p.FOBPrice AS CustomerPriceHistoryFOBPrice, "
                   "i.WarehousePrice AS ItemWarehousePrice, i.FOBPrice AS ItemFOBPrice, p.Modified AS Modified "
                   "FROM CustomerPriceHistory p LEFT JOIN Item i ON i.ID = p.ItemID "
                   "WHERE p.Customer = ? ORDER BY i.Name NULLS FIRST, p.ItemID"_s);
    q.exec({db::nameKey(records::storedName(customer))});
    QList<RetainedPrice> out;
    while (q.next()) {
        RetainedPrice p;
        if (!q.isNull(u"ItemID"_s))
            p.ItemID = q.toInt64(u"ItemID"_s);
        p.ItemName = q.text(u"Name"_s);
        p.Description = q.text(u"Description"_s);
        p.WarehousePrice = q.optionalMoney(u"CustomerPriceHistoryWarehousePrice"_s);
        p.FOBPrice = q.optionalMoney(u"CustomerPriceHistoryFOBPrice"_s);
        p.ItemWarehousePrice = q.optionalMoney(u"ItemWarehousePrice"_s);
        p.ItemFOBPrice = q.optionalMoney(u"ItemFOBPrice"_s);
        p.Modified = q.dateTime(u"Modified"_s);
        out.append(p);
    }
    return out;
}

std::optional<RetainedPrice> newRetainedPrice(db::Connection& c, const QString& itemName, const QDateTime& now)
{
    // Should several items match the name, the one with the lowest ID is taken.
    db::Query q(c, u"SELECT ID, Name, Description, WarehousePrice, FOBPrice FROM Item WHERE Name = ? ORDER BY ID"_s);
    q.exec({db::nameKey(records::storedName(itemName))});
    if (!q.next())
        return std::nullopt;
    RetainedPrice p;
    p.ItemID = q.toInt64(u"ID"_s);
    p.ItemName = q.text(u"Name"_s);
    p.Description = q.text(u"Description"_s);
    p.ItemWarehousePrice = q.optionalMoney(u"WarehousePrice"_s);
    p.ItemFOBPrice = q.optionalMoney(u"FOBPrice"_s);
    p.WarehousePrice = p.ItemWarehousePrice;
    p.FOBPrice = p.ItemFOBPrice;
    p.Modified = now;
    return p;
}

void saveRetainedPrices(db::Connection& c, const QString& customer, const QList<RetainedPrice>& loaded,
                        const QList<RetainedPrice>& prices, const QDateTime& now)
{
    // Limits are tested before the transaction opens. The field names follow the captions:
    // WarehousePrice is the "Cust. FOB Price", FOBPrice the "Cust. Fact. Price".
    for (const RetainedPrice& p : prices) {
        if (p.WarehousePrice)
            format::requireAccepted(format::fields::CustomerFOBPrice, *p.WarehousePrice);
        if (p.FOBPrice)
            format::requireAccepted(format::fields::CustomerFactoryPrice, *p.FOBPrice);
    }
    const QString name = records::storedName(customer);
    db::Transaction tx(c);
    // A renamed or deleted customer is no longer found under this name, so no rows are written for
    // it.
    if (!records::findIdByName(c, u"Customer"_s, name))
        throw db::RecordChanged(db::RowState::Changed);
    // The rows are locked before they are compared: an order's price retained
    // meanwhile waits for this save, then finds its row gone or written.
    db::exec(c, u"SELECT ItemID FROM CustomerPriceHistory WHERE Customer = ?"_s + db::rowLock(c),
             {db::nameKey(name)});
    // This second load must come before the DELETE, while there are still rows to compare.
    if (!sameStoredPrices(loadRetainedPrices(c, customer), loaded))
        throw db::RecordChanged(db::RowState::Changed);
    // With an empty `prices` this leaves the customer without retained prices.
    db::exec(c, u"DELETE FROM CustomerPriceHistory WHERE Customer = ?"_s, {db::nameKey(name)});
    db::Query insert(c, u"INSERT INTO CustomerPriceHistory (Customer, ItemID, WarehousePrice, FOBPrice, Modified) "
                        "VALUES (?, ?, ?, ?, ?)"_s);
    for (const RetainedPrice& p : prices) {
        if (!p.ItemID)
            continue;
        // Each row gets `now`, not its own Modified, so a window that saves again has to reload
        // first: its old list carries the earlier stamps.
        insert.exec({name, *p.ItemID, priceValue(c, p.WarehousePrice), priceValue(c, p.FOBPrice), now});
    }
    tx.commit();
}

} // namespace masterdata
