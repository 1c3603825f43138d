/*
 * Builds the purchasing tests' shared ground: a database with one vendor, an extra location and
 * three items, the wired program and a signed-in clerk. Tests then drive the real order entry form
 * by setting its controls and calling its event handlers directly, or put orders straight into the
 * tables. Results are read back from the database as short strings and numbers, so a test compares
 * stored rows rather than what the form shows. The saving fixture adds one permission and a save
 * that must close the form.
 */
#include "PurchasingFixture.h"

#include "app/Wiring.h"
#include "platform/db/Query.h"
#include "platform/format/Dates.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testing_support {

void PurchasingTest::SetUp()
{
    DocumentTest::SetUp();
    shell::withdrawMenuCommands();
    app::wireProgram();
    db::Connection& c = conn();
    // The items below and the header in addOrder name this vendor by its text, so the spelling has
    // to agree in all of them.
    db::exec(c, u"INSERT INTO Vendor (Name) VALUES ('Mill One')"_s);
    addLocation(c, u"Annex"_s,
                {{u"Address1"_s, u"12 Loom Street"_s}, {u"City"_s, u"Dallas"_s}, {u"State"_s, u"TX"_s},
                 {u"Zip"_s, u"75201"_s}});
    apple = addItem(c, u"Apple Linen"_s,
                    {{u"Vendor"_s, u"Mill One"_s}, {u"FactoryCost"_s, 2.5}, {u"LandedCost"_s, 2.5},
                     {u"Weight"_s, 0.5}, {u"VendorPartNumber"_s, u"AL-1"_s}});
    twill = addItem(c, u"Blue Twill"_s,
                    {{u"Vendor"_s, u"Mill One"_s}, {u"FactoryCost"_s, 4.37}, {u"LandedCost"_s, 4.37},
                     {u"Weight"_s, 0.25}});
    oldCheck = addItem(c, u"Old Check"_s, {{u"Vendor"_s, u"Mill One"_s}, {u"Inactive"_s, 1}});
    signIn(clerkPermissions());
}

void PurchasingTest::TearDown()
{
    discardHeldWork();
    ui::Workspace::closeAll();
    // Deferred deletes wait for an event loop, which is not running here; sending them now
    // destroys the closed windows before the base fixture is torn down.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell::withdrawMenuCommands();
    DocumentTest::TearDown();
}

QStringList PurchasingTest::clerkPermissions()
{
    return {QString::fromLatin1(perm::PurchaseOrderEntry), QString::fromLatin1(perm::ItemEntry),
            QString::fromLatin1(perm::VendorEntry)};
}

purchasing::frmPurchaseOrderEntry* PurchasingTest::open()
{
    return ui::Workspace::open<purchasing::frmPurchaseOrderEntry>().first;
}

int PurchasingTest::addOrder(const QString& location, const QList<PurchaseLine>& lines, const Columns& more)
{
    Columns header{{u"Vendor"_s, u"Mill One"_s}};
    // The caller's columns follow the vendor, so the vendor stays first in the header.
    header << more;
    return addPurchaseOrder(conn(), location, lines, header);
}

purchasing::frmPurchaseOrderEntry* PurchasingTest::openOrder(int po)
{
    purchasing::frmPurchaseOrderEntry* f = open();
    f->OpenPurchaseOrder(po);
    return f;
}

purchasing::frmPurchaseOrderEntry* PurchasingTest::enterOrder(const QString& location,
                                                           const QList<QPair<QString, QString>>& lines)
{
    purchasing::frmPurchaseOrderEntry* f = open();
    chooseVendor(f);
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value. A failure inside chooseVendor or enterLine likewise ends only that helper,
    // and the remaining steps still run.
    EXPECT_TRUE(f->cmbLocation->choose(location)) << qPrintable(location);
    for (const auto& [item, qty] : lines)
        enterLine(f, item, qty);
    return f;
}

void PurchasingTest::selectLine(purchasing::frmPurchaseOrderEntry* f, int row)
{
    using purchasing::linecol::Item;
    using purchasing::linecol::Qty;
    // Switches column so that the current cell changes even when the row is already current: from
    // Item it goes to Qty, from any other column to Item.
    f->vsfgItems->setCurrentCell(row, f->vsfgItems->col() == Item ? Qty : Item);
}

void PurchasingTest::typeReceived(purchasing::frmPurchaseOrderEntry* f, int row, const QString& text)
{
    f->vsfgItems->setText(row, purchasing::linecol::Received, text);
    // Setting the text from code is followed by the handler call that stands for the end of a
    // user's edit.
    f->vsfgItems_AfterEdit(row, purchasing::linecol::Received);
}

QString PurchasingTest::status(int po)
{
    return db::scalar(conn(), u"SELECT Status FROM PurchaseOrder WHERE PO = ?"_s, {po}).toString();
}

Money PurchasingTest::lineFigure(int po, int line, const QString& column)
{
    // A column name can't be a bound parameter, so it is put into the SQL text; pass only literal
    // column names.
    return Money::fromVariant(
        db::scalar(conn(), u"SELECT %1 FROM PurchaseOrderItems WHERE PO = ? AND ItemNumber = ?"_s.arg(column), {po, line}));
}

int PurchasingTest::lineCount(int po)
{
    return scalarInt(u"SELECT COUNT(*) FROM PurchaseOrderItems WHERE PO = ?"_s, {po});
}

QStringList PurchasingTest::receiptRows(int po)
{
    db::Query q(conn(), u"SELECT ReceiptDate, PODateCount, ItemNumber, Received, PriceExt, WeightExt, ReceiverNumber "
                        "FROM PurchaseOrderReceiptHistory WHERE PO = ? ORDER BY ReceiptDate, PODateCount, ItemNumber"_s);
    q.exec({po});
    QStringList rows;
    // Trimming drops the space left at the end when the receiver number is empty.
    while (q.next())
        rows << u"%1#%2 %3 %4 %5 %6 %7"_s.arg(format::shortDate(q.date(u"ReceiptDate"_s)))
                    .arg(q.toInt(u"PODateCount"_s))
                    .arg(q.toInt(u"ItemNumber"_s))
                    .arg(q.money(u"Received"_s).toString(), q.money(u"PriceExt"_s).toString(),
                         q.money(u"WeightExt"_s).toString(), q.text(u"ReceiverNumber"_s))
                    .trimmed();
    return rows;
}

QString PurchasingTest::stock(int item, const QString& location)
{
    db::Query q(conn(), u"SELECT Quantity, OnOrder FROM ItemLocation WHERE Item = ? AND Location = ?"_s);
    q.exec({item, location});
    // No row gives an empty string, which a test can tell from a row holding zeros.
    if (!q.next())
        return {};
    return q.money(u"Quantity"_s).toString() + u'/' + q.money(u"OnOrder"_s).toString();
}

QStringList PurchasingTest::movements()
{
    db::Query q(conn(), u"SELECT Location, AdjQty, AdjOrder, Notes FROM Adjustments ORDER BY ID"_s);
    q.exec();
    QStringList out;
    while (q.next()) {
        // A movement with AdjQty set is reported by that alone, even if AdjOrder is filled too; a
        // null AdjQty makes it an on-order movement. Empty notes leave a trailing space, as
        // nothing is trimmed here.
        const bool onHand = !q.isNull(u"AdjQty"_s);
        out << u"%1 %2 %3 %4"_s.arg(q.text(u"Location"_s), onHand ? u"AdjQty"_s : u"AdjOrder"_s,
                                    q.money(onHand ? u"AdjQty"_s : u"AdjOrder"_s).toString(), q.text(u"Notes"_s));
    }
    return out;
}

void PurchasingTest::chooseVendor(purchasing::frmPurchaseOrderEntry* f, const QString& vendor)
{
    ASSERT_TRUE(f->cmbVendor->choose(vendor)) << qPrintable(vendor);
}

void PurchasingTest::enterLine(purchasing::frmPurchaseOrderEntry* f, const QString& item, const QString& qty)
{
    ASSERT_TRUE(f->cmbItem->choose(item)) << qPrintable(item);
    // The item's handler runs before the quantity is typed, in the order a user leaves the fields,
    // and the insert comes last.
    f->cmbItem_LostFocus();
    f->txtQty->setText(qty);
    f->txtQty_LostFocus();
    f->btnInsert_Click();
}

QString PurchasingTest::cell(purchasing::frmPurchaseOrderEntry* f, int row, int col)
{
    return f->vsfgItems->text(row, col);
}

int PurchasingTest::scalarInt(const QString& sql, std::initializer_list<QVariant> values)
{
    // A null result converts to 0, so it looks the same as a stored zero.
    return db::scalar(conn(), sql, values).toInt();
}

void SavingTest::SetUp()
{
    PurchasingTest::SetUp();
    signIn(clerkPermissions() << QString::fromLatin1(perm::PurchaseOrderReport));
}

void SavingTest::save(purchasing::frmPurchaseOrderEntry* f)
{
    f->btnSave_Click();
    EXPECT_TRUE(f->isUnloaded()) << "the save left the window open";
}

} // namespace testing_support
