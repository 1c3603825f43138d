/*
 * Checks the two operations that can take away or change an item's identity, deletion and
 * renaming, against a real database. Deletion hands back the places that still refer to the item,
 * and an empty list means the row is gone. A rename is built from the row as loaded, the old name
 * and the typed name; its check gives a verdict on the typed name, while its run carries the
 * change through to the document lines that hold a copy of the name. The row must be loaded before
 * the operation, because a rename compares against that earlier state to notice a deletion in
 * between.
 */
#include "InjectedFailures.h"
#include "ItemsFixture.h"
#include "items/ItemRecord.h"
#include "items/ItemRename.h"
#include "records/Lists.h"
#include "platform/db/DbError.h"

#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace items;
using records::RenameCheck;
using namespace Qt::StringLiterals;

namespace {

class ItemDelete : public ItemsTest {};

// The second item stands by to show that the delete is limited to the one ID, and the apostrophe
// in the deleted item's name must do no harm.
TEST_F(ItemDelete, AnItemNothingRefersToIsDeleted)
{
    const int keep = addItem(conn(), u"Keep"_s);
    const int id = addItem(conn(), u"O'Brien Twill"_s);
    EXPECT_TRUE(itemUses(conn(), id).isEmpty());
    // The returned list is the verdict: empty means deleted, anything else names what kept the
    // item.
    EXPECT_TRUE(deleteItem(conn(), loaded(conn(), u"Item"_s, id)).isEmpty());
    EXPECT_FALSE(loadItem(conn(), id));
    EXPECT_TRUE(loadItem(conn(), keep));
}

TEST_F(ItemDelete, EveryKindOfUseKeepsTheItemAndIsNamedInTheRefusal)
{
    // One kind of reference to an item: the words the refusal must use for it, and a function that
    // creates such a reference to the item with the given ID.
    struct Case {
        const char* place;
        std::function<void(db::Connection&, int)> use;
    };
    const Case cases[] = {
        {"sales order lines", [](db::Connection& c, int id) { addOrder(c, u"ACME"_s, {{.item = id, .quantity = 5}}); }},
        {"stock locations",
         [](db::Connection& c, int id) {
             // A stock row of nothing still counts.
             db::exec(c, u"INSERT INTO ItemLocation (Item, Location) VALUES (?, 'VQP - MS')"_s, {id});
         }},
        {"stock adjustments",
         [](db::Connection& c, int id) {
             // The ID is bound as text here, while the other direct inserts bind a number, so the
             // search for uses has to find an item 17 written as "17".
             db::exec(c, u"INSERT INTO Adjustments (Item, Location, AdjQty) VALUES (?, 'VQP - MS', 1)"_s,
                      {QString::number(id)});
         }},
        {"purchase order lines", [](db::Connection& c, int id) { addPurchaseOrder(c, u"VQP - MS"_s, {{id, 10}}); }},
        {"purchase order receipts",
         [](db::Connection& c, int id) {
             // The receipt is inserted directly, with no purchase order line for this item. Going
             // through an order would add a line that refers to the item too, and the case would
             // no longer stand for receipts alone.
             db::exec(c, u"INSERT INTO PurchaseOrderReceiptHistory (PO, ReceiptDate, PODateCount, ItemNumber, Item) "
                         "VALUES (1, ?, 1, 1, ?)"_s,
                      {QDate(2026, 3, 1), id});
         }},
        {"shipment lines",
         [](db::Connection& c, int id) {
             db::exec(c, u"INSERT INTO ShipmentItems (ShipmentID, OrderID, OrderLineItem, Item, Qty) VALUES (1, 1, 1, ?, 2)"_s,
                      {id});
         }},
        {"requisition lines",
         [](db::Connection& c, int id) {
             db::exec(c, u"INSERT INTO OrderReqItems (ReqID, ItemNumber, Item) VALUES (1, 1, ?)"_s, {id});
         }},
        {"rolls", [](db::Connection& c, int id) { addRoll(c, id, 40, u"VQP - MS"_s); }},
        {"kits",
         [](db::Connection& c, int id) { db::exec(c, u"INSERT INTO KitItems (KitName, ItemID) VALUES ('Kit', ?)"_s, {id}); }},
        {"continuity periods",
         [](db::Connection& c, int id) {
             db::exec(c, u"INSERT INTO ItemContinuity (ItemID, Customer) VALUES (?, 'ACME')"_s, {id});
         }},
        {"retained customer prices",
         [](db::Connection& c, int id) {
             db::exec(c, u"INSERT INTO CustomerPriceHistory (Customer, ItemID) VALUES ('ACME', ?)"_s, {id});
         }},
        {"customer part numbers",
         [](db::Connection& c, int id) {
             db::exec(c, u"INSERT INTO ItemCustomerPartNumber (ItemID, CustomerID) VALUES (?, 645)"_s, {id});
         }},
    };
    addCustomer(conn(), u"ACME"_s);
    addLocation(conn(), u"Spare"_s);
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a fresh item, "Used 1", "Used 2" and so on, so a reference left by an
        // earlier case cannot make a later one pass.
        const int id = addItem(conn(), u"Used %1"_s.arg(++n));
        c.use(conn(), id);
        // Some builders touch more than one table (an order line only, a PO line only).
        const QStringList uses = deleteItem(conn(), loaded(conn(), u"Item"_s, id));
        // This has to stop the test on failure, since taking the first entry of an empty list
        // below is not allowed.
        ASSERT_FALSE(uses.isEmpty()) << c.place;
        // Only the first entry is compared, so further places may follow it, but the order in
        // which uses are reported matters to this test.
        EXPECT_EQ(uses.first(), QString::fromLatin1(c.place)) << c.place;
        EXPECT_TRUE(loadItem(conn(), id)) << c.place;
    }

    // The places are joined with a comma and a blank and closed with a full stop. Only the
    // beginning and the end of the text are pinned.
    const QString text = itemInUseText({u"sales order lines"_s, u"rolls"_s});
    EXPECT_TRUE(text.startsWith(u"This Item has been used in a previous transaction. It cannot be deleted."_s));
    EXPECT_TRUE(text.endsWith(u"sales order lines, rolls."_s)) << text.toStdString();
}

class ItemRenameTest : public ItemsTest {};

TEST_F(ItemRenameTest, TheNewNameIsCheckedAsTypedWithoutRegardToCaseOrBlanks)
{
    const int id = addItem(conn(), u"Velvet Blue"_s);
    addItem(conn(), u"O'Brien Twill"_s);
    auto check = [&](const QString& typed) {
        return itemNameChange(conn(), loaded(conn(), u"Item"_s, id), u"Velvet Blue"_s, typed).check();
    };
    EXPECT_EQ(check(u""_s), RenameCheck::NameRequired);
    EXPECT_EQ(check(u"    "_s), RenameCheck::NameRequired);
    // Without its outer blanks and its case this is the item's own present name, and that counts
    // as taken too: a rename that changes nothing but case is refused.
    EXPECT_EQ(check(u" velvet BLUE "_s), RenameCheck::NameExists);
    EXPECT_EQ(check(u"o'brien twill"_s), RenameCheck::NameExists);
    // A taken name followed by more text is free, so whole names are compared and not their
    // beginnings.
    EXPECT_EQ(check(u"O'Brien Twill 2"_s), RenameCheck::Ok);
}

TEST_F(ItemRenameTest, TheNameChangesOnOrderPurchaseAndShipmentLinesOnly)
{
    addCustomer(conn(), u"ACME"_s);
    const int id = addItem(conn(), u"Velvet Blue"_s);
    const int other = addItem(conn(), u"Velvet Red"_s);
    // Both items sit on the same order, purchase order and shipment. An update that picked lines
    // by document instead of by item would rename Velvet Red as well and show up below.
    const int order = addOrder(conn(), u"ACME"_s, {{.item = id, .quantity = 5}, {.item = other, .quantity = 3}});
    const int po = addPurchaseOrder(conn(), u"VQP - MS"_s, {{id, 10}, {other, 10}});
    addShipment(conn(), order, {{.orderLine = 1, .quantity = 5}, {.orderLine = 2, .quantity = 3}});
    addReceipt(conn(), po, 1, 10);
    const int roll = addRoll(conn(), id, 40, u"VQP - MS"_s);
    db::exec(conn(), u"INSERT INTO OrderReqItems (ReqID, ItemNumber, Item, ItemName) VALUES (1, 1, ?, 'Velvet Blue')"_s,
             {id});

    // The blanks around the typed name must be gone from what is stored, on the item and on its
    // lines alike.
    ASSERT_EQ(itemNameChange(conn(), loaded(conn(), u"Item"_s, id), u"Velvet Blue"_s, u"  O'Brien Twill "_s).run(),
              RenameCheck::Ok);

    EXPECT_EQ(itemText(id, u"Name"_s), u"O'Brien Twill"_s);
    EXPECT_EQ(itemText(other, u"Name"_s), u"Velvet Red"_s);
    auto names = [&](const QString& sql) { return records::firstColumn(conn(), sql); };
    EXPECT_EQ(names(u"SELECT ItemName FROM OrderItems ORDER BY ItemNumber"_s),
              QStringList({u"O'Brien Twill"_s, u"Velvet Red"_s}));
    EXPECT_EQ(names(u"SELECT ItemName FROM PurchaseOrderItems ORDER BY ItemNumber"_s),
              QStringList({u"O'Brien Twill"_s, u"Velvet Red"_s}));
    EXPECT_EQ(names(u"SELECT ItemName FROM ShipmentItems ORDER BY OrderLineItem"_s),
              QStringList({u"O'Brien Twill"_s, u"Velvet Red"_s}));
    // Receipts, rolls and requisition lines keep the name they were made with.
    EXPECT_EQ(names(u"SELECT ItemName FROM PurchaseOrderReceiptHistory"_s), QStringList({u"Velvet Blue"_s}));
    EXPECT_EQ(db::scalar(conn(), u"SELECT ItemName FROM RollSN WHERE ID = ?"_s, {roll}).toString(), u"Velvet Blue"_s);
    EXPECT_EQ(names(u"SELECT ItemName FROM OrderReqItems"_s), QStringList({u"Velvet Blue"_s}));
    // The order, purchase order and shipment whose lines were written carry a new version.
    EXPECT_EQ(names(u"SELECT Version FROM Orders"_s), QStringList({u"1"_s}));
    EXPECT_EQ(names(u"SELECT Version FROM PurchaseOrder"_s), QStringList({u"1"_s}));
    EXPECT_EQ(names(u"SELECT Version FROM Shipment"_s), QStringList({u"1"_s}));
}

// An item deleted since the editor loaded it, or one the editor never
// stored: no success, and no line changes.
TEST_F(ItemRenameTest, AMissingItemIsNoSuccessAndChangesNoLine)
{
    addCustomer(conn(), u"ACME"_s);
    const int id = addItem(conn(), u"Velvet Blue"_s);
    addOrder(conn(), u"ACME"_s, {{.item = id, .quantity = 5}});
    const db::LoadedRow shown = loaded(conn(), u"Item"_s, id);
    // Deleted by plain SQL because deleteItem would refuse: the order line still uses the item.
    // The row loaded just before now describes an item that no longer exists.
    db::exec(conn(), u"DELETE FROM Item WHERE ID = ?"_s, {id});
    // Caught by hand instead of with EXPECT_THROW, so that the state the exception carries can be
    // examined.
    try {
        itemNameChange(conn(), shown, u"Velvet Blue"_s, u"Velvet Green"_s).run();
        ADD_FAILURE() << "a deleted item was renamed";
    } catch (const db::RecordChanged& e) {
        EXPECT_EQ(e.state(), db::RowState::Deleted);
    }
    // With no loaded row there is nothing to compare against, and the answer comes back as a
    // result, not as an exception.
    EXPECT_EQ(itemNameChange(conn(), std::nullopt, u"Velvet Blue"_s, u"Velvet Green"_s).run(), RenameCheck::NoSuchRow);
    EXPECT_EQ(db::scalar(conn(), u"SELECT ItemName FROM OrderItems"_s).toString(), u"Velvet Blue"_s);
}

// Order and shipment lines of the item; the rename fails at the last of its
// statements, or finds its name taken by another workstation meanwhile.
TEST_F(ItemRenameTest, AFailureOrARaceForTheNameLeavesEveryTableAsItWas)
{
    addCustomer(conn(), u"ACME"_s);
    const int id = addItem(conn(), u"Velvet Blue"_s);
    const int order = addOrder(conn(), u"ACME"_s, {{.item = id, .quantity = 5}});
    addShipment(conn(), order, {{.orderLine = 1, .quantity = 5}});
    auto names = [&] {
        return QStringList{itemText(id, u"Name"_s),
                           db::scalar(conn(), u"SELECT ItemName FROM OrderItems"_s).toString(),
                           db::scalar(conn(), u"SELECT ItemName FROM ShipmentItems"_s).toString()};
    };
    const QStringList before = names();
    {
        // The item and the order line have to return to the old name along with the shipment line,
        // which holds only if all the updates share one transaction.
        FailingTable failing(conn(), u"ShipmentItems"_s, u"UPDATE"_s);
        EXPECT_THROW(itemNameChange(conn(), loaded(conn(), u"Item"_s, id), u"Velvet Blue"_s, u"Velvet Green"_s).run(),
                     db::Error);
    }
    EXPECT_EQ(names(), before);
    {
        // The name is still free when the rename starts, so losing the race must end in the same
        // answer as a name that was taken all along, not in a database error.
        ConcurrentName race(conn(), u"Item"_s);
        EXPECT_EQ(itemNameChange(conn(), loaded(conn(), u"Item"_s, id), u"Velvet Blue"_s, u"Velvet Green"_s).run(),
                  RenameCheck::NameExists);
    }
    EXPECT_EQ(names(), before);
    // Neither failed run may leave its transaction open, or later writes on this connection would
    // become part of it.
    EXPECT_EQ(conn().transactionDepth(), 0);
}

} // namespace
