/*
 * Tests what happens to the rest of the database when a customer or vendor is renamed or a vendor
 * or location is deleted. Names are stored as text on many tables, so each operation must rewrite
 * or keep each copy by its own rule, raise the versions of the documents it writes, and do all of
 * it or nothing. Each fixture builds one named record with rows that refer to it and offers a
 * snapshot or small reads, which the tests compare before and after. Failures and a competing name
 * are injected within a scope, so that they are lifted before the tables are read again.
 */
#include "MasterDataFixture.h"
#include "app/AppSchema.h"
#include "masterdata/CustomerRename.h"
#include "masterdata/LocationDelete.h"
#include "masterdata/VendorDelete.h"
#include "masterdata/VendorRename.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Schema.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace masterdata;
using namespace Qt::StringLiterals;

namespace {

using records::RenameCheck;

// A value a column of the kind takes, the n-th of its kind: keys and
// names differ from row to row.
QVariant anyValue(db::ColumnType type, int n)
{
    // Text kinds give x followed by the number, so n = 7 makes x7; dates, blobs and flags are the
    // same for every row, so they cannot serve as distinct keys.
    switch (type) {
    case db::ColumnType::Date:
        return QDate(2026, 3, 15);
    case db::ColumnType::DateTime:
        return QDateTime(QDate(2026, 3, 15), QTime(10, 0));
    case db::ColumnType::Blob:
        return QByteArray("x");
    case db::ColumnType::Text:
    case db::ColumnType::Memo:
    case db::ColumnType::Key:
        return u"x%1"_s.arg(n);
    case db::ColumnType::Flag:
        return 0;
    default:
        // The high start keeps made-up numbers away from the low IDs of the rows the fixtures
        // insert.
        return 900000 + n;
    }
}

// Every copy of a customer's name the program keeps: ACME has a customer
// row, an order with a shipment, an invoice and a payment, a retained price,
// a continuity period, a web-user list entry, a requisition and a part number.
class CustomerCascade : public MasterDataTest {
protected:
    // The order of the steps matters: the order names the customer and the item, the shipment
    // needs the order, the invoice needs the shipment and the payment needs the invoice.
    void SetUp() override
    {
        MasterDataTest::SetUp();
        acme = addCustomer(conn(), u"ACME"_s);
        item = addItem(conn(), u"Velvet"_s);
        order = addOrder(conn(), u"ACME"_s, {{.item = item, .quantity = 10}});
        invoice = addInvoice(conn(), addShipment(conn(), order, {{.orderLine = 1, .quantity = 10}}));
        addPayment(conn(), invoice, Money::fromWhole(5));
        addRow(u"CustomerPriceHistory"_s, {{u"Customer"_s, u"ACME"_s}, {u"ItemID"_s, item}, {u"FOBPrice"_s, 3}});
        addRow(u"ItemContinuity"_s, {{u"ItemID"_s, item}, {u"Customer"_s, u"ACME"_s}});
        addRow(u"WebUserCustomers"_s, {{u"UserID"_s, repId}, {u"CustomerName"_s, u"ACME"_s}});
        addRow(u"OrderReqs"_s, {{u"Customer"_s, u"ACME"_s}, {u"Status"_s, u"Requisition"_s}});
        // This row points to the customer by ID and not by name, so a rename has nothing to
        // rewrite here.
        addRow(u"ItemCustomerPartNumber"_s, {{u"ItemID"_s, item}, {u"CustomerID"_s, acme}});
    }

    // The name each copy holds now.
    QMap<QString, QString> copies()
    {
        QMap<QString, QString> m;
        for (const auto& [table, column] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"Customer", "Name"},
                 {"Invoice", "Customer"},
                 {"Orders", "Customer"},
                 {"Payments", "Customer"},
                 {"Shipment", "Customer"},
                 {"CustomerPriceHistory", "Customer"},
                 {"ItemContinuity", "Customer"},
                 {"ReceivePayment", "Customer"},
                 {"WebUserCustomers", "CustomerName"},
                 {"OrderReqs", "Customer"}}) {
            const QString key = QString::fromLatin1(table) + u"."_s + QString::fromLatin1(column);
            // MIN reduces each table to one name, so the customer's row has to sort first where a
            // table holds others. An empty table gives an empty text, which fails the comparison
            // with the new name instead of passing unnoticed.
            m[key] = text(u"SELECT MIN(%1) FROM %2"_s.arg(QString::fromLatin1(column), QString::fromLatin1(table)));
        }
        return m;
    }

    // ACME as the customer editor loads it.
    db::LoadedRow stored() { return loaded(conn(), u"Customer"_s, acme); }

    int acme = 0, item = 0, order = 0, invoice = 0;
};

TEST_F(CustomerCascade, TheRenameRewritesEveryCopyOfTheNameAndPartNumbersStayAttached)
{
    // The new name is given with blanks around it, to show that it is trimmed before it is checked
    // and written.
    records::NameChange rename = customerNameChange(conn(), stored(), u"ACME"_s, u"  Acme Textiles  "_s);
    ASSERT_EQ(rename.check(), RenameCheck::Ok);
    // The check only reports whether the rename may go ahead; the run is what writes.
    ASSERT_EQ(rename.run(), RenameCheck::Ok);
    EXPECT_EQ(rename.newName(), u"Acme Textiles"_s);

    const QMap<QString, QString> now = copies();
    for (auto copy = now.cbegin(); copy != now.cend(); ++copy)
        EXPECT_EQ(copy.value(), u"Acme Textiles"_s) << copy.key().toStdString();
    // The same ID under the new name: the customer's row is changed in place, not replaced by a
    // new one.
    EXPECT_EQ(number(u"SELECT ID FROM Customer WHERE Name = 'Acme Textiles'"_s), acme);
    EXPECT_EQ(number(u"SELECT CustomerID FROM ItemCustomerPartNumber"_s), acme);
}

// Every column of the database that names a customer, as the database's own
// catalog lists them (a table added later is held to it too), carries the
// new name after a rename, and none the old one; the only columns left are
// those listed here with why they do not name the customer.
TEST_F(CustomerCascade, TheRenameReachesEveryColumnOfTheDatabaseThatNamesACustomer)
{
    // Keys are table and column in lower case, the form in which the names from the catalog are
    // put together below.
    const QMap<QString, QString> notACustomersName = {
        {u"tmpcustomerinvoices.customer"_s, u"a statement run's work rows, each run filling its own afresh"_s},
        {u"tmpcustomerpayments.customer"_s, u"a statement run's work rows, each run filling its own afresh"_s},
        {u"tmpcustomerstatement.customer"_s, u"a statement run's work rows, each run filling its own afresh"_s},
    };
    // Collected from the live database and not from a fixed list, so a new table with such a
    // column is tested without a change here. The customer table itself is left out, as it holds
    // the name being changed.
    QStringList named; // table.column, lower case
    for (const QString& table : db::existingTables(conn()))
        for (const QString& column : db::existingColumns(conn(), table))
            if (table != u"customer"_s && (column == u"customer"_s || column == u"customername"_s))
                named << table + u'.' + column;
    // An exception whose column has gone must be struck from the list, otherwise it would linger
    // and could later excuse a new column of that name.
    for (auto listed = notACustomersName.cbegin(); listed != notACustomersName.cend(); ++listed)
        EXPECT_TRUE(named.contains(listed.key())) << listed.key().toStdString() << " is listed but gone";
    // Guards against a catalog scan that finds too little: with an empty list the loops below
    // would check nothing and the test would pass.
    ASSERT_GE(named.size(), 10);

    // A row of every such table naming ACME, its other columns whatever
    // its declaration requires.
    int n = 0;
    for (const QString& copy : named) {
        const QString table = copy.section(u'.', 0, 0), column = copy.section(u'.', 1, 1);
        // Found by the lower-case catalog name; the test stops if the database has such a table
        // that the program's schema does not declare.
        const db::TableDef* declared = app::schema().find(table);
        ASSERT_NE(declared, nullptr) << table.toStdString();
        db::ColumnValues row;
        for (const db::ColumnDef& c : declared->columns) {
            // Counts over all columns of all tables, not per table, so no two generated texts or
            // numbers are the same.
            ++n;
            // The declared name may use capitals where the catalog name has none, hence the
            // comparison without letter case.
            if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                row.append({c.name, u"ACME"_s});
            else if (c.type != db::ColumnType::Id && declared->neverNull(c.name) && c.defaultSql.isEmpty())
                row.append({c.name, anyValue(c.type, n)});
        }
        db::insertRow(conn(), declared->name, row);
    }

    // The new name has a letter outside ASCII, so the rewrite is also held to carrying such text
    // unchanged.
    ASSERT_EQ(customerNameChange(conn(), stored(), u"ACME"_s, u"Zürich Textiles"_s).run(), RenameCheck::Ok);
    for (const QString& copy : named) {
        SCOPED_TRACE(copy.toStdString());
        const QString table = copy.section(u'.', 0, 0), column = copy.section(u'.', 1, 1);
        // Counts the rows of the current table that hold exactly this name. Table and column come
        // from the catalog and are pasted in; the name is bound.
        const auto carrying = [&](const QString& name) {
            return number(u"SELECT COUNT(*) FROM %1 WHERE %2 = ?"_s.arg(table, column), {name});
        };
        // The work tables must still hold the old name, which proves that the rename leaves them
        // alone and that the exception is really needed.
        if (notACustomersName.contains(copy)) {
            EXPECT_GE(carrying(u"ACME"_s), 1) << "left as it is: " << notACustomersName.value(copy).toStdString();
            continue;
        }
        EXPECT_EQ(carrying(u"ACME"_s), 0);
        // At least one and not exactly one, as some tables hold a row from the fixture beside the
        // one inserted above.
        EXPECT_GE(carrying(u"Zürich Textiles"_s), 1);
    }
}

// The order, shipment and receipt that carry the name are written by the
// rename: their versions rise, so windows that loaded them before cannot
// write the old name back.
TEST_F(CustomerCascade, TheRenameRaisesTheVersionsOfTheDocumentsItRewrites)
{
    // The first three reads need no condition, as the fixture makes a single order, shipment and
    // receipt; the customer is picked by ID.
    const auto versions = [&] {
        return QList<int>{number(u"SELECT Version FROM Orders"_s), number(u"SELECT Version FROM Shipment"_s),
                          number(u"SELECT Version FROM ReceivePayment"_s),
                          number(u"SELECT Version FROM Customer WHERE ID = ?"_s, {acme})};
    };
    const QList<int> before = versions();
    ASSERT_EQ(customerNameChange(conn(), stored(), u"ACME"_s, u"Acme Textiles"_s).run(), RenameCheck::Ok);
    const QList<int> after = versions();
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_GT(after[i], before[i]) << i;
    // The web access the user editor keeps is the user's: its version rises too.
    EXPECT_GT(number(u"SELECT Version FROM \"user\" WHERE ID = ?"_s, {repId}), 0);
}

TEST_F(CustomerCascade, AFailureHalfWayLeavesEveryTableAsItWas)
{
    const QMap<QString, QString> before = copies();
    {
        // Any update of Shipment fails while this object lives. Shipment is only one of several
        // tables to rewrite, so changes already made to others have to be undone.
        FailingTable failing(conn(), u"Shipment"_s, u"UPDATE"_s);
        records::NameChange rename = customerNameChange(conn(), stored(), u"ACME"_s, u"Acme Textiles"_s);
        EXPECT_THROW(rename.run(), db::Error);
    }
    EXPECT_EQ(copies(), before);
    // The failed rename must not leave a transaction open on the connection, or later work would
    // silently run inside it.
    EXPECT_EQ(conn().transactionDepth(), 0);
}

TEST_F(CustomerCascade, ANameTakenByAnotherWorkstationMeanwhileIsRefusedAsExisting)
{
    const QMap<QString, QString> before = copies();
    records::NameChange rename = customerNameChange(conn(), stored(), u"ACME"_s, u"Acme Textiles"_s);
    // The name is still free at this point, so the refusal below can only come from the run
    // itself.
    ASSERT_EQ(rename.check(), RenameCheck::Ok);
    {
        ConcurrentName race(conn(), u"Customer"_s);
        // The clash is reported as a result, like one found by the check, and not as a database
        // exception.
        EXPECT_EQ(rename.run(), RenameCheck::NameExists);
    }
    EXPECT_EQ(copies(), before);
}

TEST_F(CustomerCascade, TheChecksRefuseBeforeAnythingIsWritten)
{
    addCustomer(conn(), u"Bolt"_s);
    struct Case {
        const char* oldName;
        const char* newName;
        RenameCheck expected;
    };
    // Each row gives the old name, the new name as typed and the refusal it must meet. Blanks
    // alone count as no name, and changing only the letter case is refused, because the new name
    // then matches the customer's own row.
    const Case cases[] = {
        {"ACME", "", RenameCheck::NameRequired},
        {"ACME", "   ", RenameCheck::NameRequired},
        {"ACME", "O'Hara", RenameCheck::Apostrophe},
        {"ACME", "acme", RenameCheck::NameExists},   // the old name itself
        {"ACME", "BOLT ", RenameCheck::NameExists},  // another customer, by the database's comparison
        {"Nobody", "Somebody", RenameCheck::NoSuchRow}, // the editor held a new, unsaved name
        {"", "Somebody", RenameCheck::NoSuchRow},
    };
    const QMap<QString, QString> before = copies();
    for (const Case& c : cases) {
        // Only ACME has a stored row to pass on. The other old names stand for an editor that has
        // nothing saved, so they go in without a row.
        const std::optional<db::LoadedRow> row =
            QString::fromLatin1(c.oldName) == u"ACME"_s ? std::optional(stored()) : std::nullopt;
        records::NameChange rename =
            customerNameChange(conn(), row, QString::fromLatin1(c.oldName), QString::fromLatin1(c.newName));
        EXPECT_EQ(rename.check(), c.expected) << c.oldName << " -> " << c.newName;
        // The run repeats the checks, so a caller that skips the separate check gets the same
        // refusal and writes nothing.
        EXPECT_EQ(rename.run(), c.expected) << c.oldName << " -> " << c.newName;
    }
    EXPECT_EQ(copies(), before);
}

// Retained prices kept under the new name that no customer owns (a former
// customer's) are not taken over by the renamed customer, the clashing one
// deleted and the others becoming its prices: the rename is refused, and
// every price stays as it was.
TEST_F(CustomerCascade, RetainedPricesOfAFormerCustomerUnderTheNewNameRefuseTheRename)
{
    const int other = addItem(conn(), u"Linen"_s);
    // This price is for the same item as ACME's own and would clash with it; the next one is for
    // another item and would simply join the customer's prices. Both must count as a reason to
    // refuse.
    addRow(u"CustomerPriceHistory"_s, {{u"Customer"_s, u"Acme Textiles"_s}, {u"ItemID"_s, item}, {u"FOBPrice"_s, 9}});
    addRow(u"CustomerPriceHistory"_s, {{u"Customer"_s, u"Acme Textiles"_s}, {u"ItemID"_s, other}, {u"FOBPrice"_s, 7}});
    const QMap<QString, QString> before = copies();
    // Typed with other letter case and a trailing blank, so the retained prices have to be found
    // by the looser comparison and not by exact text.
    records::NameChange rename = customerNameChange(conn(), stored(), u"ACME"_s, u"acme textiles "_s);
    EXPECT_EQ(rename.check(), RenameCheck::NameCarried);
    EXPECT_EQ(rename.run(), RenameCheck::NameCarried);
    EXPECT_EQ(copies(), before);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM CustomerPriceHistory WHERE Customer = 'Acme Textiles'"_s), 2);
    // Still ACME's own price of 3, not the 9 kept under the other name.
    EXPECT_EQ(number(u"SELECT FOBPrice FROM CustomerPriceHistory WHERE Customer = 'ACME'"_s), 3);
}

// A vendor with items, a purchase order and a roll.
class VendorCascade : public MasterDataTest {
protected:
    // One item belongs to the vendor and one is added without a vendor; the second is the control
    // that renames and deletes must not touch.
    void SetUp() override
    {
        MasterDataTest::SetUp();
        addRow(u"Vendor"_s, {{u"Name"_s, u"Weaver"_s}});
        item = addItem(conn(), u"Velvet"_s, {{u"Vendor"_s, u"Weaver"_s}});
        otherItem = addItem(conn(), u"Linen"_s);
        po = addPurchaseOrder(conn(), u"VQP - MS"_s, {{.item = item, .quantity = 100}}, {{u"Vendor"_s, u"Weaver"_s}});
        addRoll(conn(), item, 50, u"VQP - MS"_s);
    }
    QString itemVendor(int id) { return text(u"SELECT Vendor FROM Item WHERE ID = ?"_s, {id}); }
    QString poVendor() { return text(u"SELECT Vendor FROM PurchaseOrder WHERE PO = ?"_s, {po}); }
    // Needs no condition, as the fixture makes a single roll.
    QString rollVendor() { return text(u"SELECT Vendor FROM RollSN"_s); }
    int vendors(const QString& name) { return number(u"SELECT COUNT(*) FROM Vendor WHERE Name = ?"_s, {name}); }
    // The vendor of that name as the vendor editor loads it.
    db::LoadedRow stored(const QString& name)
    {
        // Looks up the ID by the present name, so after a rename it has to be called with the new
        // one.
        return loaded(conn(), u"Vendor"_s, number(u"SELECT ID FROM Vendor WHERE Name = ?"_s, {name}));
    }

    int item = 0, otherItem = 0, po = 0;
};

TEST_F(VendorCascade, TheRenameRewritesItemsAndPurchaseOrdersWhileRollsKeepTheOldName)
{
    // The roll was added without naming a vendor; this makes sure it does carry the old name, or
    // the check after the rename would mean nothing.
    ASSERT_EQ(rollVendor(), u"Weaver"_s);
    records::NameChange rename = vendorNameChange(conn(), stored(u"Weaver"_s), u"Weaver"_s, u" Weaver Mills "_s);
    ASSERT_EQ(rename.run(), RenameCheck::Ok);
    EXPECT_EQ(vendors(u"Weaver Mills"_s), 1);
    EXPECT_EQ(vendors(u"Weaver"_s), 0);
    EXPECT_EQ(itemVendor(item), u"Weaver Mills"_s);
    EXPECT_EQ(poVendor(), u"Weaver Mills"_s);
    EXPECT_EQ(rollVendor(), u"Weaver"_s);
    // An item given no vendor is stored under Other and stays there.
    EXPECT_EQ(itemVendor(otherItem), u"Other"_s);
}

// Items are written by the rename and the delete of their vendor: an item
// editor that loaded one before cannot write the old vendor back.
TEST_F(VendorCascade, TheRenameAndTheDeleteRaiseTheVersionsOfTheVendorsItems)
{
    // Versions start at 0 here and rise by one per write: the rename makes 1 and the delete 2,
    // while the item of another vendor stays at 0.
    const auto version = [&](int id) { return number(u"SELECT Version FROM Item WHERE ID = ?"_s, {id}); };
    const auto poVersion = [&] { return number(u"SELECT Version FROM PurchaseOrder WHERE PO = ?"_s, {po}); };
    ASSERT_EQ(vendorNameChange(conn(), stored(u"Weaver"_s), u"Weaver"_s, u"Weaver Mills"_s).run(), RenameCheck::Ok);
    EXPECT_EQ(version(item), 1);
    EXPECT_EQ(poVersion(), 1);
    // The row is loaded again under its new name, because the rename has changed both the name and
    // the stored row.
    EXPECT_TRUE(deleteVendor(conn(), stored(u"Weaver Mills"_s), u"Weaver Mills"_s));
    EXPECT_EQ(version(item), 2);
    EXPECT_EQ(poVersion(), 2);
    EXPECT_EQ(version(otherItem), 0);
}

TEST_F(VendorCascade, OtherCanNeitherBeRenamedNorTakenNorDeleted)
{
    EXPECT_EQ(vendorNameChange(conn(), stored(u"Other"_s), u"Other"_s, u"Misc"_s).run(), RenameCheck::Protected);
    // The protected name is recognised in any letter case and with trailing blanks.
    EXPECT_EQ(vendorNameChange(conn(), stored(u"Other"_s), u"other "_s, u"Misc"_s).run(), RenameCheck::Protected);
    // Taking the name fails for a different reason: Other is an existing vendor, so the ordinary
    // rule against duplicates applies.
    EXPECT_EQ(vendorNameChange(conn(), stored(u"Weaver"_s), u"Weaver"_s, u"OTHER"_s).run(), RenameCheck::NameExists);
    EXPECT_FALSE(deleteVendor(conn(), stored(u"Other"_s), u"Other"_s));
    EXPECT_EQ(vendors(u"Other"_s), 1);
    EXPECT_EQ(itemVendor(item), u"Weaver"_s);
}

TEST_F(VendorCascade, TheDeleteMovesItemsAndPurchaseOrdersToOtherAndRollsKeepTheName)
{
    // The delete finds the vendor despite the lower case and the trailing blank, and returns true
    // for success.
    EXPECT_TRUE(deleteVendor(conn(), stored(u"Weaver"_s), u"weaver "_s));
    EXPECT_EQ(vendors(u"Weaver"_s), 0);
    EXPECT_EQ(itemVendor(item), u"Other"_s);
    EXPECT_EQ(poVendor(), u"Other"_s);
    EXPECT_EQ(rollVendor(), u"Weaver"_s);

    // A blank name deletes nothing and moves nothing.
    db::exec(conn(), u"UPDATE Item SET Vendor = '' WHERE ID = ?"_s, {otherItem});
    // The item now has an empty vendor, which would match if a blank name were treated like any
    // other. The call still returns true, as there was nothing to refuse.
    EXPECT_TRUE(deleteVendor(conn(), std::nullopt, u"  "_s));
    EXPECT_EQ(itemVendor(otherItem), QString());
}

TEST_F(VendorCascade, AFailureHalfWayLeavesEveryTableAsItWas)
{
    {
        // The delete of the vendor's row fails, so any items or purchase orders already moved to
        // Other must return to Weaver.
        FailingTable failing(conn(), u"Vendor"_s, u"DELETE"_s);
        EXPECT_THROW(deleteVendor(conn(), stored(u"Weaver"_s), u"Weaver"_s), db::Error);
    }
    {
        // Runs on the data the first block left, so it also depends on that failure having been
        // undone completely.
        FailingTable failing(conn(), u"PurchaseOrder"_s, u"UPDATE"_s);
        EXPECT_THROW(vendorNameChange(conn(), stored(u"Weaver"_s), u"Weaver"_s, u"Weaver Mills"_s).run(), db::Error);
    }
    EXPECT_EQ(vendors(u"Weaver"_s), 1);
    EXPECT_EQ(itemVendor(item), u"Weaver"_s);
    EXPECT_EQ(poVendor(), u"Weaver"_s);
}

// A location named on documents, stock rows and stock movements.
class LocationCascade : public MasterDataTest {
protected:
    // Stock rows and movements are made for two places, so that a delete reaching beyond its own
    // location would show on the second.
    void SetUp() override
    {
        MasterDataTest::SetUp();
        dock = addLocation(conn(), u"Dock 2"_s);
        item = addItem(conn(), u"Velvet"_s);
        order = addOrder(conn(), u"ZUROVE CONTRACT"_s, {{.item = item, .quantity = 5}}, {{u"Location"_s, u"Dock 2"_s}});
        // No location is given here: the shipment has that of its order, which is why the delete
        // is expected to reach it too.
        shipment = addShipment(conn(), order, {{.orderLine = 1, .quantity = 5}});
        po = addPurchaseOrder(conn(), u"Dock 2"_s, {{.item = item, .quantity = 10}});
        roll = addRoll(conn(), item, 40, u"Dock 2"_s);
        for (const char* place : {"Dock 2", "VQP - MS"}) {
            addRow(u"ItemLocation"_s, {{u"Item"_s, item}, {u"Location"_s, QString::fromLatin1(place)}, {u"Quantity"_s, 40}});
            addRow(u"Adjustments"_s, {{u"Item"_s, QString::number(item)},
                                      {u"Location"_s, QString::fromLatin1(place)},
                                      {u"AdjQty"_s, 40},
                                      {u"Notes"_s, u"INV. ADJ: count"_s}});
        }
    }
    // A snapshot of one value per kind of record, with counts turned to text so that a single map
    // comparison covers them all.
    QMap<QString, QString> places()
    {
        return {{u"order"_s, text(u"SELECT Location FROM Orders WHERE ID = ?"_s, {order})},
                {u"shipment"_s, text(u"SELECT Location FROM Shipment WHERE ID = ?"_s, {shipment})},
                {u"po"_s, text(u"SELECT ShipToLocation FROM PurchaseOrder WHERE PO = ?"_s, {po})},
                {u"roll"_s, text(u"SELECT Location FROM RollSN WHERE ID = ?"_s, {roll})},
                {u"stock"_s, QString::number(number(u"SELECT COUNT(*) FROM ItemLocation WHERE Location = 'Dock 2'"_s))},
                {u"moves"_s, QString::number(number(u"SELECT COUNT(*) FROM Adjustments WHERE Location = 'Dock 2'"_s))},
                {u"row"_s, QString::number(number(u"SELECT COUNT(*) FROM Location WHERE Name = 'Dock 2'"_s))}};
    }
    db::LoadedRow stored() { return loaded(conn(), u"Location"_s, dock); }
    int dock = 0, item = 0, order = 0, shipment = 0, po = 0, roll = 0;
};

TEST_F(LocationCascade, TheDeleteMovesDocumentsAndMovementsToDeletedAndRemovesItsStock)
{
    // Named in lower case with a trailing blank, which must still match the stored name
    // everywhere.
    deleteLocation(conn(), stored(), u"dock 2 "_s);
    // Documents change to DELETED, the roll keeps its old location, and the last three entries are
    // counts of rows still under the old name.
    const QMap<QString, QString> expected{{u"order"_s, u"DELETED"_s}, {u"shipment"_s, u"DELETED"_s},
                                          {u"po"_s, u"DELETED"_s},    {u"roll"_s, u"Dock 2"_s},
                                          {u"stock"_s, u"0"_s},       {u"moves"_s, u"0"_s},
                                          {u"row"_s, u"0"_s}};
    EXPECT_EQ(places(), expected);
    // The order, the shipment and the purchase order were written: their versions rose.
    EXPECT_EQ(number(u"SELECT Version FROM Orders WHERE ID = ?"_s, {order}), 1);
    EXPECT_EQ(number(u"SELECT Version FROM Shipment WHERE ID = ?"_s, {shipment}), 1);
    EXPECT_EQ(number(u"SELECT Version FROM PurchaseOrder WHERE PO = ?"_s, {po}), 1);
    // The movement is kept under the replacement name, so the history survives although the stock
    // row is gone.
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Adjustments WHERE Location = 'DELETED'"_s), 1);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM ItemLocation WHERE Location = 'VQP - MS'"_s), 1);
    // DELETED is only a text on the documents; no location of that name is created.
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Location WHERE Name = 'DELETED'"_s), 0);
}

TEST_F(LocationCascade, AFailureHalfWayLeavesEveryTableAsItWas)
{
    const QMap<QString, QString> before = places();
    {
        // Blocks the removal of the location's own row, so documents, stock and movements changed
        // by the same call must all be put back.
        FailingTable failing(conn(), u"Location"_s, u"DELETE"_s);
        EXPECT_THROW(deleteLocation(conn(), stored(), u"Dock 2"_s), db::Error);
    }
    EXPECT_EQ(places(), before);
}

TEST_F(LocationCascade, ABlankNameChangesNothing)
{
    // Taken before the order's location is blanked, so only the stock count is compared with it
    // afterwards.
    const QMap<QString, QString> before = places();
    db::exec(conn(), u"UPDATE Orders SET Location = '' WHERE ID = ?"_s, {order});
    deleteLocation(conn(), std::nullopt, u"   "_s);
    // An order without a location would match a blank name, so it must not have been turned into
    // DELETED. Qt treats an empty and a null string as equal here.
    EXPECT_EQ(text(u"SELECT Location FROM Orders WHERE ID = ?"_s, {order}), QString());
    EXPECT_EQ(places().value(u"stock"_s), before.value(u"stock"_s));
}

} // namespace
