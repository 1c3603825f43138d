/*
 * Holds the rules of a purchase order in memory: reading typed amounts, numbering and changing
 * lines, adding kits and summing up. openStored fills the working lines and, unless the order is a
 * copy, a second set kept as loaded; addLine, updateLine and addKit then change only the working
 * lines, which totals reads. Refusals and left-out items come back as values for the caller to
 * show. The methods that change lines do not test acceptsChanges themselves, so the caller has to
 * ask it first.
 */
#include "purchasing/PurchaseOrderDocument.h"

#include "platform/db/Dialect.h"
#include "platform/format/Conversions.h"
#include "platform/format/Rounding.h"

using namespace Qt::StringLiterals;

namespace purchasing {

Money amountOf(const QString& text)
{
    if (const std::optional<Money> whole = format::toMoney(text))
        return *whole;
    return Money::fromDouble(format::leadingNumber(text));
}

bool isCompleteLine(const QString& item, const QString& quantity, const QString& cost)
{
    // Tests the texts, not the amounts: amountOf gives 0 for a missing figure, which could not be
    // told from a typed 0.
    return !item.isEmpty() && !quantity.isEmpty() && !cost.isEmpty() && format::isNumeric(quantity)
           && format::isNumeric(cost);
}

QString lineUpdateText(LineUpdate result)
{
    // Without a default case, a compiler that checks enum switches can point out a LineUpdate
    // value added later.
    switch (result) {
    case LineUpdate::Updated: return {};
    case LineUpdate::Unchanged: return u"Line Item data has not changed."_s;
    case LineUpdate::ItemChanged: return u"You cannot change the item."_s;
    case LineUpdate::BelowReceived: return u"Quantity ordered can't be less than quantity received."_s;
    }
    return {};
}

bool PurchaseOrderDocument::acceptsChanges() const
{
    return status.isEmpty() || status == QLatin1String(StatusOpen);
}

void PurchaseOrderDocument::vendorChosen()
{
    status.clear();
    originalLocation.clear();
}

void PurchaseOrderDocument::openStored(int number, const QString& storedStatus, const QString& location,
                                       const QList<PurchaseOrderLine>& stored, bool asCopy)
{
    po = number;
    loadedPO = number;
    status = storedStatus.isEmpty() ? QString::fromLatin1(StatusOpen) : storedStatus;
    // An empty location leaves the earlier value standing instead of erasing it.
    if (!location.isEmpty())
        originalLocation = location;
    lines = stored;
    if (asCopy) {
        // A new order of the same lines: saved under a number of its own,
        // posted as new, and nothing of it received yet. The loaded lines
        // stay empty, as for any new order.
        po.reset();
        // With both numbers gone isEdited() is false, so the copy counts as new.
        loadedPO.reset();
        status = QString::fromLatin1(StatusOpen);
        for (PurchaseOrderLine& line : lines)
            line.Received = Money();
        return;
    }
    loadedLines = stored;
    for (PurchaseOrderLine& line : loadedLines)
        line.Printed.reset();
    removedLines.clear();
}

int PurchaseOrderDocument::nextLineNumber() const
{
    return lines.isEmpty() ? 1 : lines.last().ItemNumber + 1;
}

int PurchaseOrderDocument::addLine(PurchaseOrderLine line)
{
    line.ItemNumber = nextLineNumber();
    line.Received = Money();
    line.Printed.reset();
    lines.append(line);
    return int(lines.size() - 1);
}

LineUpdate PurchaseOrderDocument::updateLine(int index, const PurchaseOrderLine& edited)
{
    const PurchaseOrderLine& line = lines.at(index);
    const bool sameItem = db::sameName(line.ItemName, edited.ItemName);
    // Tested before the refusals, so an untouched line is reported as unchanged. Cost, quantity
    // and item are what is compared.
    if (line.PriceEach == edited.PriceEach && line.Quantity == edited.Quantity && sameItem)
        return LineUpdate::Unchanged;
    if (!sameItem)
        return LineUpdate::ItemChanged;
    if (edited.Quantity < line.Received)
        return LineUpdate::BelowReceived;
    // The number and the printed yards do not come from the editor, so they are carried over from
    // the old line before it is overwritten.
    PurchaseOrderLine updated = edited;
    updated.ItemNumber = line.ItemNumber;
    updated.Printed = line.Printed;
    lines[index] = updated;
    status = QString::fromLatin1(StatusOpen);
    return LineUpdate::Updated;
}

KitInsertion PurchaseOrderDocument::addKit(const QList<ItemCosting>& members, const Money& quantity,
                                           const LineNotes& first, const LineNotes& later)
{
    // Halves go to the even number: 2.5 becomes 2 and 3.5 becomes 4.
    const Money q = Money::fromWhole(format::wholeHalfEven(quantity.toDouble()));
    KitInsertion done;
    for (const ItemCosting& item : members) {
        // Runs before the cost test, so a member without a cost can still raise the last line.
        // Members A, A, B at quantity 3 on an empty order, all with costs, give A with 6 and B
        // with 3: added 2, raised 1.
        if (!lines.isEmpty() && db::sameName(lines.last().ItemName, item.Name)) {
            PurchaseOrderLine& last = lines.last();
            last.Quantity += q;
            last.PriceExt = last.PriceEach.times(last.Quantity.toDouble());
            last.WeightExt = last.WeightEach.times(last.Quantity.toDouble());
            ++done.raised;
            continue;
        }
        // A line needs a cost; the editor would refuse one without.
        if (!item.FactoryCost) {
            done.withoutCost << item.Name;
            continue;
        }
        // Counts added lines, not members, so a raised or left-out member does not use up the
        // first notes.
        const LineNotes& notes = done.added == 0 ? first : later;
        PurchaseOrderLine line;
        line.ItemName = item.Name;
        line.VendorPartNumber = item.VendorPartNumber;
        line.Quantity = q;
        line.PriceEach = *item.FactoryCost;
        line.PriceExt = line.PriceEach.times(q.toDouble());
        line.WeightEach = item.Weight.value_or(Money());
        line.WeightExt = line.WeightEach.times(q.toDouble());
        line.Item = item.ID;
        line.DueDate = notes.DueDate;
        line.Note = notes.Note;
        line.DueDate2 = notes.ETA;
        addLine(line);
        ++done.added;
    }
    return done;
}

PurchaseOrderTotals PurchaseOrderDocument::totals(const Money& freight, const Money& misc) const
{
    PurchaseOrderTotals t;
    for (const PurchaseOrderLine& line : lines) {
        t.weight += line.WeightExt;
        t.yards += line.Quantity;
        t.subTotal += line.PriceExt;
    }
    t.total = freight + misc + t.subTotal;
    return t;
}

} // namespace purchasing
