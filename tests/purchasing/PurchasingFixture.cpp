#include "PurchasingFixture.h"

#include "app/Wiring.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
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
    ProgramTest::SetUp();
    shell::withdrawMenuCommands();
    app::wireProgram();
    db::Connection& c = conn();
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
    ui::Workspace::closeAll();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell::withdrawMenuCommands();
    ProgramTest::TearDown();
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
    header << more;
    return addPurchaseOrder(conn(), location, lines, header);
}

void PurchasingTest::chooseVendor(purchasing::frmPurchaseOrderEntry* f, const QString& vendor)
{
    ASSERT_TRUE(f->cmbVendor->choose(vendor)) << qPrintable(vendor);
}

void PurchasingTest::enterLine(purchasing::frmPurchaseOrderEntry* f, const QString& item, const QString& qty)
{
    ASSERT_TRUE(f->cmbItem->choose(item)) << qPrintable(item);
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
    return db::scalar(conn(), sql, values).toInt();
}

} // namespace testing_support
