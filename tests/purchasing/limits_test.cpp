// Figures no purchase order holds, typed into the purchase order window or
// handed to its save: refused where they are typed (a box left, a received
// cell) and again by Insert or the save, so nothing is stored and no stock
// is put on order.
#include "FigureCheck.h"
#include "PurchasingFixture.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/NumberBox.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "purchasing/rules/PurchaseOrderRolls.h"
#include "purchasing/rules/PurchaseOrderSave.h"
#include "Refusals.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QEvent>
#include <QTableView>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace purchasing;
using namespace Qt::StringLiterals;

namespace {

const QString QtyRefusal = u"Qty must be a number from 0 to 100,000."_s;
const QString CostRefusal = u"Price Each must be a number from 0 to 10,000."_s;
const QString FreightRefusal = u"Freight must be a number from 0 to 10,000,000."_s;

// Counts the stored orders, so that 0 after a refusal shows that not even the header was written.
class PurchaseLimits : public SavingTest {
protected:
    int orders() { return scalarInt(u"SELECT COUNT(*) FROM PurchaseOrder"_s); }
};

TEST_F(PurchaseLimits, ABadFigureIsRefusedInItsBoxAndAgainByInsertOrSave)
{
    // Built before the first order is entered, so that unchanged() at the end speaks for all the
    // cases together.
    FigureCheck figures(conn());
    // Says which button must repeat the refusal: a figure of the line is checked again by Insert,
    // a figure of the order by Save.
    enum Press { Insert, Save };
    const struct {
        const char* box;
        QString typed;
        QString refusal;
        Press press;
    } cases[] = {
        {"txtQty", u"99999999999"_s, QtyRefusal, Insert},
        {"txtQty", u"-3"_s, QtyRefusal, Insert},
        {"txtPriceEach", u"1e308"_s, CostRefusal, Insert},
        {"txtFreight", u"1e308"_s, FreightRefusal, Save},
        {"txtMisc", u"-1"_s, u"Miscellaneous must be a number from 0 to 10,000,000."_s, Save},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.box) + " " + k.typed.toStdString());
        // The order starts with one good line, so a count still at 1 after the refusal shows that
        // the second line was not added.
        frmPurchaseOrderEntry* f = enterOrder(u"Annex"_s, {{u"Apple Linen"_s, u"40"_s}});
        ASSERT_TRUE(f->cmbItem->choose(u"Blue Twill"_s));
        f->cmbItem_LostFocus();
        // Item and quantity are good at first, so the figure typed below is the one thing to
        // refuse; in the txtQty cases it replaces this 10.
        f->txtQty->setText(u"10"_s);
        auto* box = f->findChild<ui::NumberBox*>(QString::fromLatin1(k.box));
        ASSERT_TRUE(box);
        box->setText(k.typed);

        // An answer has to be waiting before the step that raises its message. One is used up by
        // leaving the box and one by the button, and pending() at 0 proves that both messages
        // came.
        messages.answerOk(k.refusal);
        EXPECT_FALSE(ui::FocusChecks::leave(box));
        EXPECT_EQ(messages.last().title, u"Invalid Entry"_s);
        messages.answerOk(k.refusal);
        if (k.press == Insert)
            f->btnInsert_Click();
        else
            f->btnSave_Click();
        EXPECT_EQ(messages.pending(), 0);
        EXPECT_EQ(f->document().lines.size(), 1);
        // The refused text stays in its box for the clerk to correct.
        EXPECT_EQ(box->text(), k.typed);
        EXPECT_FALSE(f->isUnloaded());
        EXPECT_EQ(orders(), 0);
        messages.answerDiscard(u"Save the new purchase order?"_s);
        f->btnExit_Click(); // the next case starts in a fresh window
        // No event loop runs between the cases, so the closed window's deferred deletion is
        // carried out by hand; otherwise the old window would live on into the next case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A received quantity beyond a line's is refused as it is typed into its cell.
    frmPurchaseOrderEntry* f = enterOrder(u"Annex"_s, {{u"Apple Linen"_s, u"40"_s}});
    // Writing to the view's model under the edit role is how a cell editor hands over its text, so
    // the cell's check runs without an editor being opened. Model rows count from 0, without the
    // header row the grid counts.
    QAbstractItemModel* model = f->vsfgItems->view()->model();
    messages.answerOk(u"Received must be a number from -100,000 to 100,000."_s);
    EXPECT_FALSE(model->setData(model->index(0, linecol::Received), u"99999999999"_s, Qt::EditRole));
    EXPECT_EQ(f->document().lines.at(0).Received, Money());
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_TRUE(figures.unchanged());
}

// The same figures handed to the save: refused before anything is written.
TEST_F(PurchaseLimits, TheSaveRefusesEachBadFigureNamingItsFieldAndLine)
{
    FigureCheck figures(conn());
    frmPurchaseOrderEntry* f = enterOrder(u"Annex"_s, {{u"Apple Linen"_s, u"40"_s}});
    // Each case spoils its own copy of this order, so one bad figure never carries over into the
    // next case.
    const PurchaseOrderDocument entered = f->document();
    const struct {
        const char* what;
        std::function<void(PurchaseOrderDocument&, PurchaseOrderHeader&)> spoil;
        QString refusal;
    } cases[] = {
        {"quantity", [](PurchaseOrderDocument& d, PurchaseOrderHeader&) { d.lines[0].Quantity = Money::fromWhole(10000000000); },
         u"Qty on line 1 must be a number from 0 to 100,000."_s},
        {"quantity below 0, even as much as was received",
         [](PurchaseOrderDocument& d, PurchaseOrderHeader&) {
             // With both at -5 the quantity is not less than what was received, so that comparison
             // alone would let it through; the lower limit of 0 has to refuse it.
             d.lines[0].Received = Money::fromWhole(-5);
             d.lines[0].Quantity = Money::fromWhole(-5);
         },
         u"Qty on line 1 must be a number from 0 to 100,000."_s},
        {"cost", [](PurchaseOrderDocument& d, PurchaseOrderHeader&) { d.lines[0].PriceEach = -Money::fromCents(1); },
         u"Price Each on line 1 must be a number from 0 to 10,000."_s},
        {"received", [](PurchaseOrderDocument& d, PurchaseOrderHeader&) { d.lines[0].Received = Money::fromWhole(100001); },
         u"Received on line 1 must be a number from -100,000 to 100,000."_s},
        {"freight", [](PurchaseOrderDocument&, PurchaseOrderHeader& h) { h.Freight = Money::fromWhole(99999999999); },
         FreightRefusal},
        {"miscellaneous", [](PurchaseOrderDocument&, PurchaseOrderHeader& h) { h.Misc = -Money::fromCents(1); },
         u"Miscellaneous must be a number from 0 to 10,000,000."_s},
        {"lines",
         [](PurchaseOrderDocument& d, PurchaseOrderHeader&) {
             // One line more than the 9,999 allowed, each a copy of a good line, so that the count
             // alone is at fault.
             d.lines = QList<PurchaseOrderLine>(10000, d.lines[0]);
         },
         u"A purchase order holds at most 9,999 lines."_s},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        PurchaseOrderDocument doc = entered;
        PurchaseOrderHeader header;
        // Vendor and location are filled in so that the spoiled figure is what the save stops at.
        header.Vendor = u"Mill One"_s;
        header.ShipToLocation = u"Annex"_s;
        k.spoil(doc, header);
        // refusalOf runs the save and gives back the text of its refusal, to be compared with the
        // whole sentence expected.
        EXPECT_EQ(k.refusal, refusalOf([&] {
            SavePurchaseOrder(conn(), doc, header, {}, {u"clerk"_s, QDate(2026, 3, 15)}, QDateTime());
        }));
        EXPECT_EQ(orders(), 0);
    }
    EXPECT_TRUE(figures.unchanged());
}

// The roll label and kit rules refuse what their windows refuse, whoever
// calls them: a roll beyond a roll's yards (or below 0) stores no roll, a
// kit may not raise the last line beyond a line's yards.
TEST_F(PurchaseLimits, TheRollLabelAndKitRulesRefuseAFigureBeyondItsLimit)
{
    FigureCheck figures(conn());
    const int po = addOrder(u"Annex"_s, {{apple, 150}});
    const std::optional<RollLabelLine> line = loadRollLabelLine(conn(), po, 1);
    ASSERT_TRUE(line);
    // The rolls differ in their yards alone; line, label and time stay the same, so the yards
    // decide between refusal and storing.
    auto roll = [&](const Money& yards) {
        return createPurchaseOrderRoll(conn(), {*line, yards, u"R-1"_s}, u"clerk"_s, QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    };
    PurchaseOrderDocument kit;
    // The kit below holds this same item, so it raises this line instead of adding one: 99,999 + 2
    // = 100,001, just over the 100,000 a line may hold.
    kit.lines = {PurchaseOrderLine{.ItemNumber = 1, .ItemName = u"Apple Linen"_s, .Quantity = Money::fromWhole(99999), .Item = apple}};
    const QString rollRefusal = u"Qty This Roll must be a number from 0 to 10,000."_s;
    const struct {
        const char* what;
        std::function<void()> work;
        QString refusal;
    } cases[] = {
        {"a roll beyond a roll's yards", [&] { roll(Money::fromUnits(100000001)); }, rollRefusal},
        {"a roll below 0", [&] { roll(-Money::fromWhole(40)); }, rollRefusal},
        {"a kit raising the last line",
         [&] { kit.addKit({{.ID = apple, .Name = u"Apple Linen"_s, .FactoryCost = Money::fromCents(250)}}, Money::fromWhole(2), {}, {}); },
         u"Qty on line 1 must be a number from 0 to 100,000."_s},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(refusalOf(k.work), k.refusal);
    }
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM RollSN"_s), 0);
    // The limit itself is allowed: a roll of exactly 10,000 is stored, which also shows that the
    // count of 0 above came from the refusals.
    roll(Money::fromWhole(10000));
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM RollSN"_s), 1);
    EXPECT_TRUE(figures.unchanged());
}

} // namespace
