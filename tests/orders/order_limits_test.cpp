// Figures no business stores, typed into Sales Order Entry or handed to the
// order's rules: each is refused where it is typed (leaving its box), again
// when the line is inserted or the order saved, and by the save's rules, so
// nothing is stored and no stock moves; the box keeps what was typed. Sums
// that would pass what money holds are refused, never wrapped.
#include "FigureCheck.h"
#include "OrderEntryFixture.h"
#include "orders/rules/OrderSave.h"
#include "orders/rules/OrderTotals.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/NumberBox.h"
#include "shell/AppState.h"
#include "Refusals.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using orders::frmOrderEntry;

namespace {

const QString QtyRefusal = u"Qty must be a number from -100,000 to 100,000."_s;
const QString PriceRefusal = u"Price Each must be a number from -10,000 to 10,000."_s;
const QString FreightRefusal = u"Freight must be a number from 0 to 10,000,000."_s;
const QString MiscRefusal = u"Miscellaneous must be a number from 0 to 10,000,000."_s;
const QString DiscountRefusal = u"Discount % must be a number from 0 to 100."_s;
const QString TaxRefusal = u"Tax % must be a number from 0 to 100."_s;
const QString PaymentRefusal = u"Payment Amount must be a number from -10,000,000 to 10,000,000."_s;

class OrderLimits : public OrderEntryTest {
protected:
    int orders() { return scalar(u"SELECT COUNT(*) FROM Orders"_s).toInt(); }

    // A new order the save lets through but for the figure under test.
    orders::OrderDocument document()
    {
        orders::OrderDocument doc;
        doc.fields.Customer = u"Plain Buyer"_s;
        doc.fields.Location = u"MAIN"_s;
        doc.fields.FreightTerms = u"Prepay"_s;
        doc.fields.OrderDate = QDate(2026, 3, 15);
        doc.fields.Freight = Money();
        orders::OrderLine l;
        l.ItemNumber = 1;
        l.ItemName = u"Velvet Blue"_s;
        l.Item = velvet;
        l.Quantity = Money::fromWhole(4);
        l.PriceEach = money("8.5");
        doc.lines = {orders::withExtensions(l)};
        return doc;
    }
};

// The table of bad figures per box: each refused when its box is left and
// again by the button that would store it.
TEST_F(OrderLimits, ABadFigureIsRefusedInItsBoxAndAgainByInsertOrSave)
{
    FigureCheck figures(conn());
    enum Press { Insert, Save };
    const struct {
        const char* box;
        QString typed;
        QString refusal;
        Press press;
    } cases[] = {
        {"txtQty", u"99999999999"_s, QtyRefusal, Insert},
        {"txtQty", u"1e308"_s, QtyRefusal, Insert},
        {"txtQty", u"-100000.5"_s, QtyRefusal, Insert},
        {"txtPriceEach", u"99999999999"_s, PriceRefusal, Insert},
        {"txtPriceEach", u"1e308"_s, PriceRefusal, Insert},
        {"txtFreight", u"1e308"_s, FreightRefusal, Save},
        {"txtFreight", u"-5"_s, FreightRefusal, Save},
        {"txtMisc", u"10000000.01"_s, MiscRefusal, Save},
        {"txtDiscountPercent", u"1e308"_s, DiscountRefusal, Save},
        {"txtDiscountPercent", u"101"_s, DiscountRefusal, Save},
        {"txtTaxPercent", u"-1"_s, TaxRefusal, Save},
        {"txtPayment", u"99999999999"_s, PaymentRefusal, Save},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.box) + " " + k.typed.toStdString());
        frmOrderEntry* f = openOrder();
        ASSERT_TRUE(f->cmbFreight->choose(u"Prepay"_s));
        if (k.press == Save)
            enterLine(f, u"Velvet Blue"_s, u"4"_s);
        ASSERT_TRUE(f->cmbItem->choose(u"Velvet Blue"_s));
        f->txtQty->setText(u"4"_s);
        auto* box = f->findChild<ui::NumberBox*>(QString::fromLatin1(k.box));
        ASSERT_TRUE(box);
        box->setText(k.typed);

        messages.answerOk(k.refusal);
        EXPECT_FALSE(ui::FocusChecks::leave(box));
        EXPECT_EQ(messages.last().title, u"Invalid Entry"_s);
        EXPECT_EQ(box->text(), k.typed);

        const qsizetype lines = f->lines().size();
        messages.answerOk(k.refusal);
        if (k.press == Insert)
            f->btnInsert_Click();
        else
            f->btnSave_Click();
        EXPECT_EQ(messages.pending(), 0);
        EXPECT_EQ(f->lines().size(), lines);
        EXPECT_FALSE(f->isUnloaded());
        EXPECT_EQ(box->text(), k.typed);
        EXPECT_EQ(orders(), 0);
    }
    EXPECT_TRUE(figures.unchanged());
}

// The same figures handed to the save's rules (as the benches, the partner
// import and any other caller do): refused before anything is written.
TEST_F(OrderLimits, TheSaveRefusesEachBadFigureNamingItsFieldAndLine)
{
    FigureCheck figures(conn());
    const struct {
        const char* what;
        std::function<void(orders::OrderDocument&)> spoil;
        QString refusal;
    } cases[] = {
        {"quantity", [](orders::OrderDocument& d) { d.lines[0].Quantity = Money::fromWhole(99999999999); },
         u"Qty on line 1 must be a number from -100,000 to 100,000."_s},
        {"price", [](orders::OrderDocument& d) { d.lines[0].PriceEach = -Money::fromWhole(10001); },
         u"Price Each on line 1 must be a number from -10,000 to 10,000."_s},
        {"freight", [](orders::OrderDocument& d) { d.fields.Freight = -Money::fromCents(1); }, FreightRefusal},
        {"miscellaneous", [](orders::OrderDocument& d) { d.fields.Miscellaneous = Money::fromWhole(10000001); },
         MiscRefusal},
        {"discount", [](orders::OrderDocument& d) { d.fields.DiscountPercent = Money::fromWhole(150); }, DiscountRefusal},
        {"tax", [](orders::OrderDocument& d) { d.fields.TaxPercent = -Money::fromWhole(5); }, TaxRefusal},
        {"payment", [](orders::OrderDocument& d) { d.downPayment.Amount = Money::fromWhole(99999999999); },
         PaymentRefusal},
        {"lines", [](orders::OrderDocument& d) { d.lines = QList<orders::OrderLine>(10000, d.lines[0]); },
         u"An order holds at most 9,999 lines."_s},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        orders::OrderDocument doc = document();
        k.spoil(doc);
        EXPECT_EQ(k.refusal, refusalOf([&] {
            orders::saveOrder(conn(), doc, {u"clerk"_s, QDate(2026, 3, 15)}, QDateTime(QDate(2026, 3, 15), {}));
        }));
        EXPECT_EQ(orders(), 0);
    }
    // The largest figures of every field are stored.
    orders::OrderDocument doc = document();
    doc.lines[0].Quantity = -Money::fromWhole(100000);
    doc.lines[0].PriceEach = Money::fromWhole(10000);
    doc.lines[0] = orders::withExtensions(doc.lines[0]);
    doc.fields.Freight = doc.fields.Miscellaneous = Money::fromWhole(10000000);
    doc.fields.DiscountPercent = doc.fields.TaxPercent = Money::fromWhole(100);
    EXPECT_NO_THROW(orders::saveOrder(conn(), doc, {u"clerk"_s, QDate(2026, 3, 15)}, QDateTime(QDate(2026, 3, 15), {})));
    EXPECT_EQ(orders(), 1);
    EXPECT_TRUE(figures.unchanged());
}

// A line of 99,999,999,999 yards at 99,999,999,999 used to be stored with a
// negative price extension: the total of such an order is refused, named.
TEST_F(OrderLimits, ATotalBeyondWhatMoneyHoldsIsRefusedNeverWrapped)
{
    orders::OrderLine l;
    l.Quantity = l.PriceEach = Money::fromWhole(99999999999);
    EXPECT_THROW(orders::withExtensions(l), format::RangeError);
    l.Quantity = l.PriceEach = Money::fromWhole(900000000);
    l.PriceExt = orders::extension(l.Quantity, Money::fromWhole(1000000));
    EXPECT_EQ(u"The total of this order is too large to store."_s, refusalOf([&] {
        orders::orderTotals(QList<orders::OrderLine>(20, l), orders::OrderCharges{});
    }));
}

// An order stored with a figure beyond its limit (before there were limits)
// opens and shows it; its save names the line until it is corrected.
TEST_F(OrderLimits, AStoredOrderBeyondALimitOpensAndIsSavedOnlyOnceCorrected)
{
    const int id = saveNewOrder({{u"Velvet Blue"_s, u"4"_s}});
    db::exec(conn(), u"UPDATE OrderItems SET Quantity = 5000000 WHERE OrderID = ?"_s, {id});
    figureCheck().rebase();

    frmOrderEntry* f = openStored(id);
    EXPECT_EQ(f->vsfgItems->text(1, 4), u"5000000"_s);
    messages.answerOk(u"Qty on line 1 must be a number from -100,000 to 100,000."_s);
    f->btnSave_Click();
    EXPECT_FALSE(f->isUnloaded());
    EXPECT_EQ(scalar(u"SELECT Quantity FROM OrderItems WHERE OrderID = ?"_s, {id}).toDouble(), 5000000.0);

    f->vsfgItems_AfterRowColChange(0, 0, 1, 0);
    f->txtQty->setText(u"5"_s);
    f->btnInsert_Click();
    f->btnSave_Click();
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_EQ(scalar(u"SELECT Quantity FROM OrderItems WHERE OrderID = ?"_s, {id}).toDouble(), 5.0);
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_TRUE(figureCheck().unchanged());
}

} // namespace
