// Figures no shipment holds, typed into the shipment window or handed to
// the save's rules: refused where they are typed (a grid cell, a box left)
// and again by the save, so nothing is shipped, invoiced or moved.
#include "FigureCheck.h"
#include "SaveFixture.h"
#include "platform/grid/Grid.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/NumberBox.h"
#include "shipping/frmShipmentEntry.h"
#include "Refusals.h"

#include <QAbstractItemModel>
#include <QTableView>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace shipping;
using namespace Qt::StringLiterals;

namespace {

// These two texts are what a grid cell answers. The save names the same limits with "on line N"
// added, so the table in the second test spells out its own wording.
const QString RollsRefusal = u"Rolls must be a whole number from -9,999 to 9,999."_s;
const QString YardsRefusal = u"Yards/Roll must be a number from -10,000 to 10,000."_s;

class ShipmentLimits : public SaveTest {
protected:
    // Expects absolute zeros, not a comparison with an earlier state, so it holds only while the
    // test has saved no shipment. The second test therefore stops calling it before its valid save
    // at the end.
    void expectNothingShipped()
    {
        for (const QString& table : {u"Shipment"_s, u"ShipmentItems"_s, u"Invoice"_s, u"Adjustments"_s})
            EXPECT_EQ(count(table), 0) << qPrintable(table);
        EXPECT_EQ(shipped(1), Money());
    }
};

// The grid's typed columns and the charge boxes, each with a bad figure:
// refused where it is typed, the cell keeping its figure and the box what
// was typed; a save refuses what is left.
TEST_F(ShipmentLimits, ABadFigureIsRefusedInItsCellOrBoxAndByTheSave)
{
    // Taken before the first action, so that unchanged() at the end judges everything the test
    // did.
    FigureCheck stock(conn());
    frmShipmentEntry* f = open();
    chooseOrder(f, u"ACME"_s, order);
    QAbstractItemModel* model = f->vsfgItems->view()->model();
    // The model counts rows without the heading, so its row 0 is row 1 in calls to the grid
    // itself, as in the check of ThisShipment below.
    const QModelIndex rolls = model->index(0, shipcol::Rolls);
    const QModelIndex yards = model->index(0, shipcol::YardsPerRoll);
    // A valid 2 rolls of 40 yards go in first, so that each refused entry has a figure to fall
    // back to.
    ASSERT_TRUE(model->setData(rolls, u"2"_s, Qt::EditRole));
    ASSERT_TRUE(model->setData(yards, u"40"_s, Qt::EditRole));

    const struct {
        QModelIndex cell;
        QString typed;
        QString refusal;
    } cells[] = {{rolls, u"99999999999"_s, RollsRefusal},
                 {rolls, u"2.5"_s, RollsRefusal},
                 {yards, u"99999999999"_s, YardsRefusal},
                 {yards, u"1e308"_s, YardsRefusal}};
    // The answer has to be queued before setData, because the message comes up during that call.
    // 2.5 lies within the range and fails only for not being whole; 1e308 is a readable number far
    // beyond it.
    for (const auto& c : cells) {
        SCOPED_TRACE(c.typed.toStdString());
        messages.answerOk(c.refusal);
        EXPECT_FALSE(model->setData(c.cell, c.typed, Qt::EditRole));
        EXPECT_EQ(messages.last().title, u"Invalid Entry"_s);
    }
    // Still 2 x 40 = 80: none of the four refused entries reached the line's yards.
    EXPECT_EQ(f->vsfgItems->value(1, shipcol::ThisShipment).money(), Money::fromWhole(80));

    const struct {
        ui::NumberBox* box;
        QString typed;
        QString refusal;
    } boxes[] = {{f->txtFreight, u"1e308"_s, u"Freight must be a number from 0 to 10,000,000."_s},
                 {f->txtMisc, u"-5"_s, u"Miscellaneous must be a number from 0 to 10,000,000."_s},
                 {f->txtSkids, u"99999"_s, u"Skids must be a number from 0 to 9,999."_s}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.typed.toStdString());
        b.box->setText(b.typed);
        messages.answerOk(b.refusal);
        // The same text is refused twice, once on leaving the box and once by the save, so an
        // answer is queued for each.
        EXPECT_FALSE(ui::FocusChecks::leave(b.box));
        messages.answerOk(b.refusal);
        f->btnSave_Click();
        EXPECT_EQ(b.box->text(), b.typed);
        EXPECT_FALSE(f->isUnloaded());
        expectNothingShipped();
        // Back to a valid figure, or the next round's save would meet this box's error as well as
        // its own.
        b.box->setText(u"0"_s);
    }

    // Each cell within its limit, the line beyond a line's yards: the save names it.
    ASSERT_TRUE(model->setData(rolls, u"9999"_s, Qt::EditRole));
    // 9,999 x 100 = 999,900 yards: both cells pass their own limits, and only the product exceeds
    // 100,000.
    ASSERT_TRUE(model->setData(yards, u"100"_s, Qt::EditRole));
    messages.answerOk(u"This Shipment on line 1 must be a number from -100,000 to 100,000."_s);
    f->btnSave_Click();
    EXPECT_FALSE(f->isUnloaded());
    expectNothingShipped();
    // No queued answer is left over, so each expected message really appeared.
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_TRUE(stock.unchanged());
}

// The same figures handed to the save's rules: refused before anything is
// written. A reversal's charges are negative and stored.
TEST_F(ShipmentLimits, TheSaveRefusesEachBadFigureNamingItsFieldAndLine)
{
    FigureCheck stock(conn());
    const struct {
        const char* what;
        // Changes the lines it is given and builds the document from them; each case gets fresh
        // order lines, so no bad figure carries over.
        std::function<ShipmentDocument(ShipmentLines&)> spoil;
        QString refusal;
    } cases[] = {
        {"rolls",
         [this](ShipmentLines& l) {
             own(l, 1, 99999999, 1);
             return document(l);
         },
         u"Rolls on line 1 must be a whole number from -9,999 to 9,999."_s},
        {"yards per roll",
         [this](ShipmentLines& l) {
             own(l, 2, 1, 99999999);
             return document(l);
         },
         u"Yards/Roll on line 2 must be a number from -10,000 to 10,000."_s},
        {"a line's yards",
         [this](ShipmentLines& l) {
             // 2,000 x 60 = 120,000 yards, though 2,000 rolls and 60 yards are each allowed.
             own(l, 1, 2000, 60);
             return document(l);
         },
         u"This Shipment on line 1 must be a number from -100,000 to 100,000."_s},
        {"freight",
         [this](ShipmentLines& l) {
             // A valid line of 1 x 40 yards, here and in the next two cases, leaves the charge as
             // the only thing to refuse.
             own(l, 1, 1, 40);
             return document(l, QString::fromLatin1(Vqp), {.freight = Money::fromWhole(99999999999)});
         },
         u"Freight must be a number from 0 to 10,000,000."_s},
        {"miscellaneous",
         [this](ShipmentLines& l) {
             own(l, 1, 1, 40);
             // One cent below zero is enough: the lower limit is exactly 0.
             return document(l, QString::fromLatin1(Vqp), {.miscellaneous = -Money::fromCents(1)});
         },
         u"Miscellaneous must be a number from 0 to 10,000,000."_s},
        {"skids",
         [this](ShipmentLines& l) {
             own(l, 1, 1, 40);
             return document(l, QString::fromLatin1(Vqp), {.skids = u"1e308"_s});
         },
         u"Skids must be a number from 0 to 9,999."_s},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        ShipmentLines l = orderLines();
        const ShipmentDocument d = k.spoil(l);
        ShipmentSave s(conn(), d, by, core::Clock::now());
        EXPECT_EQ(refusalOf([&] { s.run(); }), k.refusal);
        expectNothingShipped();
    }
    EXPECT_TRUE(stock.unchanged());

    // The counterpart: a freight of 25 is saved, and its reversal stores -25, which the limit of 0
    // would refuse on an ordinary shipment. The two shipments counted are the original and its
    // reversal.
    ShipmentLines l = orderLines();
    own(l, 1, 1, 40);
    const int shipment = save(document(l, QString::fromLatin1(Vqp), {.freight = Money::fromWhole(25)}));
    const int back = save(reversal(shipment, l));
    EXPECT_EQ(count(u"Shipment"_s), 2);
    EXPECT_EQ(Money::fromVariant(shipmentColumn(back, u"Freight"_s)), Money::fromWhole(-25));
    EXPECT_TRUE(stock.unchanged());
}

} // namespace
