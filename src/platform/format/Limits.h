#pragma once

#include "platform/format/Money.h"
#include "platform/format/RangeError.h"

#include <QString>
#include <QStringView>
#include <optional>

// The limits of the figures the program stores: sizes no wholesaler of cloth
// reaches, chosen together so that the largest document total stays far
// inside what Money holds (docs/LIMITS.md shows the arithmetic). A window
// refuses a value beyond its field's limit where it is typed; the rules
// refuse it again when they store it, so a save, the partner import and the
// scan recorder refuse it too.
namespace format {

// What a figure is, for how it is shown (NumberFormat.h): yards and other
// quantities, money, a percent, a weight.
enum class Figure : quint8 { Quantity, Money, Percent, Weight };

// How large one kind of figure may be, of either sign.
struct Limit {
    Money largest;
    bool whole = false; // only whole numbers (a count)
    Figure figure = Figure::Quantity;
};

namespace limits {

// Yards on one line of a document: an order, purchase order or shipment line,
// a count of an item at a location.
inline constexpr Limit LineQuantity{Money::fromWhole(100'000)};
// Yards on one roll.
inline constexpr Limit RollYards{Money::fromWhole(10'000)};
// Rolls in one row of a shipment, one label run, one save of copies.
inline constexpr Limit RollCount{Money::fromWhole(9'999), true};
// The price or cost of one yard.
inline constexpr Limit UnitPrice{Money::fromWhole(10'000), false, Figure::Money};
// The weight of one yard.
inline constexpr Limit UnitWeight{Money::fromWhole(1'000), false, Figure::Weight};
// A charge or payment: freight, miscellaneous, a down payment, a receipt and
// each of its applications, an invoice adjustment, a credit limit.
inline constexpr Limit Charge{Money::fromWhole(10'000'000), false, Figure::Money};
// A percent: discount, tax.
inline constexpr Limit Percent{Money::fromWhole(100), false, Figure::Percent};
// The lines of one document (the partner's order file reads no more rows).
inline constexpr int DocumentLines = 9'999;
// The number of a purchase order: what the database's whole-number columns hold.
inline constexpr Limit PurchaseOrderNumber{Money::fromWhole(2'147'483'647), true};
// The number of a line of one document.
inline constexpr Limit LineNumber{Money::fromWhole(DocumentLines), true};

} // namespace limits

// Which signs of the field's values are valid: none below 0, either, or
// none above 0 (a figure that only ever gives back).
enum class Sign { NotNegative, Any, NotPositive };

// A figure a user types or a rule stores, by the name its refusal gives it
// (the caption of its box or column).
struct NumberField {
    QStringView name;
    Limit limit;
    Sign sign = Sign::NotNegative;
};

// The fields, by the caption of their box or grid column. A negative value
// is valid only where a document means one: an order line of goods returned
// (its quantity, its price), the order's payment, a shipment's returned
// rolls, a receipt's application to a credit invoice (or taking back what
// was applied), a count's adjustment; a reversal's charges are never positive.
namespace fields {

// A sales order: its lines and charges (Sales Order Entry, the partner's
// order file).
inline constexpr NumberField Quantity{u"Qty", limits::LineQuantity, Sign::Any};
inline constexpr NumberField PriceEach{u"Price Each", limits::UnitPrice, Sign::Any};
inline constexpr NumberField Freight{u"Freight", limits::Charge};
inline constexpr NumberField Miscellaneous{u"Miscellaneous", limits::Charge};
inline constexpr NumberField DiscountPercent{u"Discount %", limits::Percent};
inline constexpr NumberField TaxPercent{u"Tax %", limits::Percent};
inline constexpr NumberField Payment{u"Payment Amount", limits::Charge, Sign::Any};

// A shipment's rows: rolls times yards per roll, a return being negative.
inline constexpr NumberField Rolls{u"Rolls", limits::RollCount, Sign::Any};
inline constexpr NumberField YardsPerRoll{u"Yards/Roll", limits::RollYards, Sign::Any};
inline constexpr NumberField ThisShipment{u"This Shipment", limits::LineQuantity, Sign::Any};
inline constexpr NumberField Skids{u"Skids", Limit{limits::RollCount.largest}};
// A reversal's charges: those of the shipment it undoes, billed back. A
// stored reversal keeps them so through every later edit.
inline constexpr NumberField ReversalFreight{u"Freight", limits::Charge, Sign::NotPositive};
inline constexpr NumberField ReversalMiscellaneous{u"Miscellaneous", limits::Charge, Sign::NotPositive};

// A purchase order: its lines, their received yards and its labels.
inline constexpr NumberField PurchaseQuantity{u"Qty", limits::LineQuantity};
inline constexpr NumberField Cost{u"Price Each", limits::UnitPrice};
inline constexpr NumberField Received{u"Received", limits::LineQuantity, Sign::Any};
inline constexpr NumberField YardsThisRoll{u"Qty This Roll", limits::RollYards};
// Read as a count of whole times, as "Create Multiple Rolls" is.
inline constexpr NumberField NumberOfRolls{u"Number of Rolls", Limit{limits::RollCount.largest}};

// A receipt and its applications to invoices; an adjustment of an invoice
// (a payment and an amount off what it owes, either taking back what was
// applied).
inline constexpr NumberField ReceiptAmount{u"Payment Amount", limits::Charge};
inline constexpr NumberField Applied{u"Payments Applied", limits::Charge, Sign::Any};
inline constexpr NumberField Adjustments{u"Adjustments", limits::Charge, Sign::Any};

// Rolls: a roll's yards (the roll navigator, the split's pieces), the copies
// a save makes, a count's adjustment.
inline constexpr NumberField RollYards{u"Yards", limits::RollYards};
inline constexpr NumberField QtyOnRoll{u"Qty on Roll", limits::RollYards};
// Read as a count of whole times ("2.5" makes two; 0 makes none).
inline constexpr NumberField MultipleRolls{u"Create Multiple Rolls", Limit{limits::RollCount.largest}};
inline constexpr NumberField Adjustment{u"Adjustment", limits::LineQuantity, Sign::Any};
// The purchase order a roll came on and its line there (the roll
// navigator's "PO / Line"), to save or to search by.
inline constexpr NumberField RollPO{u"PO", limits::PurchaseOrderNumber};
inline constexpr NumberField RollPOLine{u"Line", limits::LineNumber};

// The catalogue and the customers.
inline constexpr NumberField FactoryCost{u"Factory Cost", limits::UnitPrice};
inline constexpr NumberField LandedCost{u"Landed Cost", limits::UnitPrice};
inline constexpr NumberField FOBPrice{u"FOB Price", limits::UnitPrice};
inline constexpr NumberField WarehousePrice{u"Warehouse Price", limits::UnitPrice};
inline constexpr NumberField Weight{u"Weight/Yard", limits::UnitWeight};
inline constexpr NumberField YardsPerRollOfItem{u"Yards/Roll", limits::RollYards};
inline constexpr NumberField ReorderPoint{u"Reorder Point", limits::LineQuantity};
inline constexpr NumberField CreditLimit{u"Credit Limit", limits::Charge};
inline constexpr NumberField CustomerDiscount{u"Disc. %", limits::Percent};
inline constexpr NumberField FreightRate{u"Ocean Freight Rate", limits::UnitPrice};
inline constexpr NumberField CustomerFOBPrice{u"Cust. FOB Price", limits::UnitPrice};
inline constexpr NumberField CustomerFactoryPrice{u"Cust. Fact. Price", limits::UnitPrice};
inline constexpr NumberField TermsDiscount{u"Discount (%)", limits::Percent};

} // namespace fields

// Whether the value is one the field takes: within its limit, not negative
// unless the field takes negatives, whole where it counts.
bool accepts(const NumberField& field, const Money& value);

// The refusal of a value the field does not take, naming it:
// "Freight must be a number from 0 to 10,000,000."
// "Qty must be a number from -100,000 to 100,000."
// "Rolls must be a whole number from 0 to 9,999."
// With a line of a document: "Qty on line 3 must be a number from …".
QString refusalText(const NumberField& field);
QString refusalText(const NumberField& field, int line);

// Throws RangeError with the field's refusal unless it takes the value.
void requireAccepted(const NumberField& field, const Money& value);
void requireAccepted(const NumberField& field, const Money& value, int line);

// How a text typed into the field reads.
enum class TypedCheck {
    Empty,     // blanks only
    NotNumber, // no number (left to the window's own rule for such text)
    Accepted,  // a number the field takes
    Refused,   // a number the field does not take (beyond its limit, beyond money, negative, not whole)
};
TypedCheck checkTyped(const NumberField& field, QStringView text);

// A text typed into the field, as a save reads it: nothing when empty, the
// amount when it is a number the field takes; anything else (a number the
// field refuses, text that is no number) throws RangeError with the refusal.
std::optional<Money> typedValue(const NumberField& field, QStringView text);
// The same, empty text counting 0.
Money typedValueOrZero(const NumberField& field, QStringView text);
// A text typed into the field where text that is no number has a rule of
// its own (an incomplete line): nothing when it is empty or no number, the
// amount when the field takes it; a number the field refuses throws
// RangeError with the refusal.
std::optional<Money> typedNumber(const NumberField& field, QStringView text);
// What the window works out while the text is typed (an extension, a
// total): the amount when the field takes it, else 0, the text being
// refused where it is left.
Money acceptedOrZero(const NumberField& field, QStringView text);

// The refusal of a line beyond limits::DocumentLines in a document:
// "An order holds at most 9,999 lines." for `document` "An order".
QString tooManyLinesText(QStringView document);

} // namespace format
