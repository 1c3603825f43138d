// A reversal through the save's rules, without the window: never reversed
// itself, its negative charges kept through every later edit, and the
// charges of every other shipment held to their limits as before.
#include "SaveFixture.h"
#include "platform/core/Clock.h"
#include "platform/format/RangeError.h"
#include "shipping/rules/SavedShipment.h"
#include "Refusals.h"

#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace shipping;
using namespace Qt::StringLiterals;

namespace {

class ReversalTest : public SaveTest {
protected:
    // Line 1 shipped as 1 x 40 with freight 25 and miscellaneous 10, then
    // reversed: the reversal's ID.
    int shipAndReverse()
    {
        ShipmentLines l = orderLines();
        own(l, 1, 1, 40);
        shipment = save(document(l, QString::fromLatin1(Vqp),
                                 {.freight = Money::fromWhole(25), .miscellaneous = Money::fromWhole(10)}));
        return save(reversal(shipment, l));
    }
    // The saved shipment's rows as the window shows them again, their totals worked out.
    ShipmentLines opened(int id)
    {
        ShipmentLines l = orderLines();
        placeSavedEntries(l, loadSavedEntries(conn(), id));
        l.updateTotals({});
        return l;
    }
    Money stored(int id, const QString& column) { return Money::fromVariant(shipmentColumn(id, column)); }

    int shipment = 0;
};

TEST_F(ReversalTest, AReversalIsNeverReversedItself)
{
    const int back = shipAndReverse();
    EXPECT_EQ(loadReversedShipment(conn(), back), shipment);
    EXPECT_FALSE(loadReversedShipment(conn(), shipment));

    // Its charges negated back would be positive: the refusal comes first,
    // naming both shipments, with nothing written.
    const ShipmentDocument again = reversal(back, opened(back));
    ASSERT_EQ(again.fields.Freight, Money::fromWhole(25));
    ShipmentSave save(conn(), again, by, core::Clock::now());
    EXPECT_EQ(save.run(), ShipmentSave::Result::ReversesAReversal);
    EXPECT_EQ(save.undone(), shipment);
    EXPECT_EQ(reversalNotReversibleText(back, save.undone()),
              u"Shipment %1 reverses shipment %2 and cannot itself be reversed."_s.arg(back).arg(shipment));
    EXPECT_EQ(count(u"Shipment"_s), 2);
    EXPECT_EQ(count(u"Invoice"_s), 2);
    EXPECT_EQ(shipped(1), Money());
}

// A stored reversal opened and saved again, as it stands or with its rows
// changed, keeps the charges it billed back.
TEST_F(ReversalTest, AStoredReversalKeepsItsNegativeChargesThroughEveryEdit)
{
    const struct {
        const char* what;
        std::function<void(ShipmentLines&)> change;
        Money shipped;
    } cases[] = {
        {"saved unchanged", [](ShipmentLines&) {}, Money()},
        {"rows changed to 0 rolls", [](ShipmentLines& l) { own(l, 1, 0, 40); }, Money::fromWhole(40)},
        {"rows changed to +20 yd", [](ShipmentLines& l) { own(l, 1, 1, 20); }, Money::fromWhole(60)},
    };
    const ShipmentCharges back{.freight = Money::fromWhole(-25), .miscellaneous = Money::fromWhole(-10)};
    Money before = shipped(1);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const int id = shipAndReverse();
        const int revision = shipmentColumn(id, u"Revision"_s).toInt();
        const ShipmentLines was = opened(id);
        ShipmentLines now = was;
        k.change(now);
        save(edit(id, was, now, QString::fromLatin1(Vqp), back));
        EXPECT_EQ(stored(id, u"Freight"_s), Money::fromWhole(-25));
        EXPECT_EQ(stored(id, u"Miscellaneous"_s), Money::fromWhole(-10));
        EXPECT_EQ(Money::fromVariant(invoiceColumn(id, u"Freight"_s)), Money::fromWhole(-25));
        EXPECT_EQ(shipmentColumn(id, u"Revision"_s).toInt(), revision + 1);
        EXPECT_EQ(shipped(1) - before, k.shipped);
        before = shipped(1);
    }
}

// Every other shipment's charges keep their limits, and a reversal's stay
// within its own: a refusal names the field and writes nothing.
TEST_F(ReversalTest, ChargesAreHeldToTheirFieldsWhetherOrNotTheShipmentIsAReversal)
{
    const int back = shipAndReverse();
    const int revision = shipmentColumn(back, u"Revision"_s).toInt();
    const struct {
        const char* what;
        std::function<ShipmentDocument()> spoil;
        QString refusal;
    } cases[] = {
        {"a plain shipment's negative freight",
         [this] {
             ShipmentLines l = orderLines();
             own(l, 2, 1, 10);
             return document(l, QString::fromLatin1(Vqp), {.freight = Money::fromWhole(-5)});
         },
         u"Freight must be a number from 0 to 10,000,000."_s},
        {"a shipment returning yards, its miscellaneous charge negative",
         [this] {
             ShipmentLines l = orderLines();
             own(l, 2, -1, 10);
             return document(l, QString::fromLatin1(Vqp), {.miscellaneous = Money::fromWhole(-5)});
         },
         u"Miscellaneous must be a number from 0 to 10,000,000."_s},
        {"an edit of the reversed shipment with its charges negated",
         [this] {
             ShipmentLines was = opened(shipment);
             return edit(shipment, was, was, QString::fromLatin1(Vqp), {.freight = Money::fromWhole(-25)});
         },
         u"Freight must be a number from 0 to 10,000,000."_s},
        {"an edit of the reversal billing a charge",
         [this, back] {
             ShipmentLines was = opened(back);
             return edit(back, was, was, QString::fromLatin1(Vqp), {.miscellaneous = Money::fromWhole(5)});
         },
         u"Miscellaneous must be a number from -10,000,000 to 0."_s},
        {"an edit of the reversal beyond a charge's limit",
         [this, back] {
             ShipmentLines was = opened(back);
             return edit(back, was, was, QString::fromLatin1(Vqp), {.freight = Money::fromWhole(-99999999999)});
         },
         u"Freight must be a number from -10,000,000 to 0."_s},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const ShipmentDocument d = k.spoil();
        ShipmentSave save(conn(), d, by, core::Clock::now());
        EXPECT_EQ(refusalOf([&] { save.run(); }), k.refusal);
        EXPECT_EQ(count(u"Shipment"_s), 2);
        EXPECT_EQ(shipmentColumn(back, u"Revision"_s).toInt(), revision);
        EXPECT_EQ(stored(back, u"Freight"_s), Money::fromWhole(-25));
        EXPECT_EQ(shipped(2), Money());
    }
}

} // namespace
