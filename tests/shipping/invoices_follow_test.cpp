// The invoice navigator shows an invoice as it is stored: a save elsewhere
// in the program that rewrites one (an edit of its shipment, "Remove These
// Rolls", a new name of its customer) has the navigator read its row again,
// without Find or F5.
#include "Fixtures.h"
#include "SaveFixture.h"
#include "masterdata/CustomerRename.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Workspace.h"
#include "receivables/frmInvoiceNavigator.h"
#include "shell/AppState.h"
#include "shipping/rules/RollScans.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace shipping;
using namespace Qt::StringLiterals;
using receivables::frmInvoiceNavigator;
namespace invoicenavcol = receivables::invoicenavcol;

namespace {

// A shipment of line 1's two scanned rolls (80 yards at $2) saved and
// invoiced, and the navigator listing ACME's invoices with its invoice.
class InvoicesFollow : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        signIn({}, u"boss"_s, u"Admin"_s);
        shell::AppState.CurrentUserAccessDate = QDate(2026, 1, 1);
        opened = orderLines();
        loadScans(opened);
        shipment = save(document(opened));
        invoice = invoiceColumn(shipment, u"ID"_s).toInt();
        navigator = ui::Workspace::open<frmInvoiceNavigator>().first;
        ASSERT_TRUE(navigator->cmbCustomer->choose(u"ACME"_s));
        navigator->btnFind_Click();
        ASSERT_EQ(shown(invoicenavcol::Total), u"$160.00"_s);
        ASSERT_EQ(shown(invoicenavcol::Customer), u"ACME"_s);
    }

    // The navigator's cell of the invoice's row.
    QString shown(int col) const
    {
        grid::Grid* g = navigator->vsfgInvoices;
        for (int row = g->fixedRows(); row < g->rows(); ++row)
            if (g->value(row, invoicenavcol::ID).integer() == invoice)
                return g->shownText(row, col);
        ADD_FAILURE() << "invoice " << invoice << " is not listed";
        return {};
    }

    ShipmentLines opened;
    int shipment = 0;
    int invoice = 0;
    frmInvoiceNavigator* navigator = nullptr;
};

TEST_F(InvoicesFollow, AnEditOfItsShipmentShowsTheNewTotal)
{
    FigureCheck figures(conn());
    ShipmentLines edited = opened;
    own(edited, 1, 1, 20);
    save(edit(shipment, opened, edited));
    EXPECT_EQ(shown(invoicenavcol::Subtotal), u"$200.00"_s);
    EXPECT_EQ(shown(invoicenavcol::Total), u"$200.00"_s);
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(InvoicesFollow, RemoveTheseRollsShowsTheNewTotal)
{
    FigureCheck figures(conn());
    RollRemoval removal(conn(), loaded(conn(), u"Shipment"_s, shipment), r1, by, core::Clock::now());
    ASSERT_EQ(removal.run(), RollRemoval::Result::Removed);
    EXPECT_EQ(removal.invoiceId(), invoice);
    EXPECT_EQ(shown(invoicenavcol::Total), u"$80.00"_s);
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(InvoicesFollow, ACustomersNewNameShowsOnItsInvoices)
{
    const int acme = db::scalar(conn(), u"SELECT ID FROM Customer WHERE Name = 'ACME'"_s).toInt();
    ASSERT_EQ(masterdata::customerNameChange(conn(), loaded(conn(), u"Customer"_s, acme), u"ACME"_s,
                                             u"Łódź Textiles"_s)
                  .run(),
              records::RenameCheck::Ok);
    EXPECT_EQ(shown(invoicenavcol::Customer), u"Łódź Textiles"_s);
}

} // namespace
