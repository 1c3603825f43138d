/*
 * Holds the rules that change a purchase order in memory: opening, editing lines, receiving,
 * closing and voiding. Opening fills the shown lines and, except for a copy, a second list of them
 * as loaded; receipt changes are the differences between the two at the same index. That pairing
 * is why new lines are only appended and why a removal takes the same index out of both lists.
 * Receiving and closing change yards without touching the extended amounts, which the totals sum
 * as they stand.
 */
#include "purchasing/rules/PurchaseOrderDocument.h"

#include "platform/db/Dialect.h"
#include "platform/format/Conversions.h"
#include "platform/format/Limits.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace purchasing {

Money amountOf(const QString& text)
{
    // The leading number is only the fallback, so a text that reads as a whole keeps its Money
    // value and does not pass through fromDouble.
    if (const std::optional<Money> whole = format::toMoney(text))
        return *whole;
    return Money::fromDouble(format::leadingNumber(text));
}

bool isCompleteLine(const QString& item, const QString& quantity, const QString& cost)
{
    return !item.isEmpty() && !quantity.isEmpty() && !cost.isEmpty() && format::isNumeric(quantity)
           && format::isNumeric(cost);
}

QString lineUpdateText(LineUpdate result)
{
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
                                       const QList<PurchaseOrderLine>& stored, bool asCopy, qint64 version)
{
    po = number;
    loadedPO = number;
    status = storedStatus.isEmpty() ? QString::fromLatin1(StatusOpen) : storedStatus;
    // An empty stored location leaves the earlier value in place instead of blanking it.
    if (!location.isEmpty())
        originalLocation = location;
    lines = stored;
    if (asCopy) {
        // A new order of the same lines: saved under a number of its own,
        // posted as new, and nothing of it received yet. The loaded lines
        // stay empty, as for any new order.
        po.reset();
        loadedPO.reset();
        status = QString::fromLatin1(StatusOpen);
        for (PurchaseOrderLine& line : lines)
            line.Received = Money();
        return;
    }
    loadedVersion = version;
    // The loaded list is the baseline that receiptChanges subtracts. Printed yards are dropped
    // from it and stay on the shown lines only.
    loadedLines = stored;
    for (PurchaseOrderLine& line : loadedLines)
        line.Printed.reset();
    removedLines.clear();
}

// Remembers what the line showed before the count, so that labelsClosed can put it back. With 10
// received and a first count of 25, before is 10 and shown is 25. If the line is then set to 40 by
// other means, the next count of 55 finds 25 instead of 40 and moves before to 40, which is what
// closing restores.
void PurchaseOrderDocument::showLabelled(int index, const Money& received)
{
    PurchaseOrderLine& line = lines[index];
    auto counted = std::find_if(labelledLines.begin(), labelledLines.end(),
                                [&](const LabelledLine& l) { return l.ItemNumber == line.ItemNumber; });
    if (counted == labelledLines.end())
        counted = labelledLines.insert(labelledLines.end(), {line.ItemNumber, line.Received, received});
    // A line received otherwise since the count began counts on from there.
    else if (counted->shown != line.Received)
        counted->before = line.Received;
    counted->shown = received;
    line.Received = received;
}

void PurchaseOrderDocument::labelsClosed(const QList<PurchaseOrderLine>& stored)
{
    for (PurchaseOrderLine& line : lines) {
        // The restore applies only while the line still shows the last count; a figure entered
        // after it differs from shown and is kept.
        for (const LabelledLine& counted : std::as_const(labelledLines))
            if (counted.ItemNumber == line.ItemNumber && counted.shown == line.Received)
                line.Received = counted.before;
        // Cleared first, so a line whose number is not among the stored lines ends with no printed
        // yards.
        line.Printed.reset();
        for (const PurchaseOrderLine& s : stored)
            if (s.ItemNumber == line.ItemNumber)
                line.Printed = s.Printed;
    }
    labelledLines.clear();
}

int PurchaseOrderDocument::nextLineNumber() const
{
    return lines.isEmpty() ? 1 : lines.last().ItemNumber + 1;
}

int PurchaseOrderDocument::addLine(PurchaseOrderLine line)
{
    // The number must be taken before the append, because nextLineNumber reads the last line of
    // the list.
    line.ItemNumber = nextLineNumber();
    line.Received = Money();
    line.Printed.reset();
    lines.append(line);
    return int(lines.size() - 1);
}

void PurchaseOrderDocument::appendCopiedLines(const QList<PurchaseOrderLine>& copied)
{
    // Decided once before the loop, since the first append makes the list non-empty. Copied
    // numbers 2 and 5 stay 2 and 5 in an empty order, but become 8 and 9 after a last line
    // numbered 7.
    const bool numberOn = !lines.isEmpty();
    for (PurchaseOrderLine line : copied) {
        if (numberOn)
            line.ItemNumber = nextLineNumber();
        lines.append(line);
    }
}

LineUpdate PurchaseOrderDocument::updateLine(int index, const PurchaseOrderLine& edited)
{
    const PurchaseOrderLine& line = lines.at(index);
    const bool sameItem = db::sameName(line.ItemName, edited.ItemName);
    if (line.PriceEach == edited.PriceEach && line.Quantity == edited.Quantity && sameItem)
        return LineUpdate::Unchanged;
    if (!sameItem)
        return LineUpdate::ItemChanged;
    if (edited.Quantity < line.Received)
        return LineUpdate::BelowReceived;
    // Built apart from the list because line refers to the entry about to be overwritten.
    // Everything but the number and the printed yards comes from edited, the received yards
    // included.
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
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    const Money q = quantity.rounded(0, format::Rounding::HalfEven);
    KitInsertion done;
    for (const ItemCosting& item : members) {
        // Tested before the cost, so a member without a cost still raises a matching last line at
        // that line's own price. The last line is looked up anew for each member, so a member
        // listed twice in a row becomes one line of double quantity.
        if (!lines.isEmpty() && db::sameName(lines.last().ItemName, item.Name)) {
            PurchaseOrderLine& last = lines.last();
            last.Quantity += q;
            format::requireAccepted(format::fields::PurchaseQuantity, last.Quantity, last.ItemNumber);
            last.PriceExt = last.PriceEach.times(last.Quantity);
            last.WeightExt = last.WeightEach.times(last.Quantity);
            ++done.raised;
            continue;
        }
        // A line needs a cost; the editor would refuse one without.
        if (!item.FactoryCost) {
            done.withoutCost << item.Name;
            continue;
        }
        // Only new lines count here; members that raised a line or were left out do not use up the
        // first notes.
        const LineNotes& notes = done.added == 0 ? first : later;
        PurchaseOrderLine line;
        line.ItemName = item.Name;
        line.VendorPartNumber = item.VendorPartNumber;
        line.Quantity = q;
        line.PriceEach = *item.FactoryCost;
        line.PriceExt = line.PriceEach.times(q);
        line.WeightEach = item.Weight.value_or(Money());
        line.WeightExt = line.WeightEach.times(q);
        line.Item = item.ID;
        line.DueDate = notes.DueDate;
        line.Note = notes.Note;
        line.DueDate2 = notes.ETA;
        addLine(line);
        ++done.added;
    }
    return done;
}

QString purchaseOrderTooLargeText()
{
    return QStringLiteral("The total of this purchase order is too large to store.");
}

PurchaseOrderTotals PurchaseOrderDocument::totals(const Money& freight, const Money& misc) const
{
    // The sums run inside the callback so that a figure too large at any step is reported with
    // this order's message.
    return format::whenTooLarge(purchaseOrderTooLargeText(), [&] {
        PurchaseOrderTotals t;
        for (const PurchaseOrderLine& line : lines) {
            t.weight += line.WeightExt;
            t.yards += line.Quantity;
            t.subTotal += line.PriceExt;
        }
        t.total = freight + misc + t.subTotal;
        return t;
    });
}

void PurchaseOrderDocument::receiveAll()
{
    for (PurchaseOrderLine& line : lines)
        line.Received = line.Quantity;
}

namespace {

// The first line, from the top, of the roll's item and line number.
PurchaseOrderLine* lineOfRoll(QList<PurchaseOrderLine>& lines, const OrderRoll& roll)
{
    // Both must match, because removeLine moves numbers up and a number alone may by then belong
    // to another item. The pointer returned refers into the list and holds only while no line is
    // added or removed.
    for (PurchaseOrderLine& line : lines)
        if (line.Item == roll.ItemID && line.ItemNumber == roll.PORow)
            return &line;
    return nullptr;
}

} // namespace

// With 100 ordered and 90 received, a roll of 20 makes both 110 and names the item; a further roll
// of 5 makes both 115 and names it again. Only matched rolls enter rollsTaken, yet rollsActed is
// set even when none match. The line's extensions are left for workOutExtensions.
QStringList PurchaseOrderDocument::receiveRolls(const QList<OrderRoll>& rolls)
{
    QStringList raised;
    rollsActed = true;
    for (const OrderRoll& roll : rolls) {
        PurchaseOrderLine* line = lineOfRoll(lines, roll);
        if (!line)
            continue;
        line->Received += roll.Yards;
        rollsTaken << roll;
        if (line->Quantity < line->Received) {
            line->Quantity = line->Received;
            raised << line->ItemName;
        }
    }
    return raised;
}

// A receipt of 10 on a line that now holds 8 takes off 8 and leaves 0. A line already negative
// gives back nothing and keeps its value.
void PurchaseOrderDocument::unreceiveRolls(const QList<OrderRoll>& rolls)
{
    rollsActed = true;
    unreceiveMode = true;
    for (const OrderRoll& roll : rolls) {
        if (PurchaseOrderLine* line = lineOfRoll(lines, roll)) {
            // A line lowered since (a typed receipt) gives back what it still holds.
            line->Received -= std::min(roll.ReceivedYards, std::max(line->Received, Money()));
            rollsTaken << roll;
        }
    }
}

bool PurchaseOrderDocument::receivedBeyondOrdered(int index) const
{
    return lines.at(index).Received > lines.at(index).Quantity;
}

void PurchaseOrderDocument::workOutExtensions(int index)
{
    PurchaseOrderLine& line = lines[index];
    line.PriceExt = line.PriceEach.times(line.Quantity);
    line.WeightExt = line.WeightEach.times(line.Quantity);
}

// A change may be negative: 40 loaded and 25 now gives -15, while an added line with 10 received
// gives 10.
QList<ReceiptChange> PurchaseOrderDocument::receiptChanges() const
{
    QList<ReceiptChange> out;
    for (int i = 0; i < lines.size(); ++i) {
        const Money before = isLoadedLine(i) ? loadedLines.at(i).Received : Money();
        const Money change = lines.at(i).Received - before;
        if (!change.isZero())
            out.append({i, change});
    }
    return out;
}

bool PurchaseOrderDocument::receivedChanged() const
{
    // The size test catches an added line with nothing received, which yields no receipt change.
    // Removing a loaded line shortens both lists and so does not show here.
    return lines.size() != loadedLines.size() || !receiptChanges().isEmpty();
}

bool PurchaseOrderDocument::fullyReceived() const
{
    // Over-receipt does not count as full, and an order without lines does.
    return std::all_of(lines.cbegin(), lines.cend(),
                       [](const PurchaseOrderLine& line) { return line.Received == line.Quantity; });
}

void PurchaseOrderDocument::closeOrder()
{
    status = QString::fromLatin1(StatusClosed);
    // 100 ordered with 60 received becomes 60; a negative receipt gives 0.
    for (PurchaseOrderLine& line : lines)
        line.Quantity = std::max(line.Received, Money());
}

void PurchaseOrderDocument::voidOrder()
{
    status = QString::fromLatin1(StatusVoid);
    // The numbers the loaded lines showed: each removal left the numbers in
    // their places and dropped the last one.
    QList<int> numbers;
    for (const QList<PurchaseOrderLine>* list : {&loadedLines, &removedLines})
        for (const PurchaseOrderLine& line : *list)
            numbers << line.ItemNumber;
    std::sort(numbers.begin(), numbers.end());
    lines = loadedLines;
    for (int i = 0; i < lines.size(); ++i) {
        lines[i].ItemNumber = numbers.at(i);
        lines[i].Printed.reset();
    }
}

void PurchaseOrderDocument::setLineETAs(const QDate& eta)
{
    for (PurchaseOrderLine& line : lines)
        line.DueDate2 = eta;
}

void PurchaseOrderDocument::removeLine(int index)
{
    QList<int> numbers;
    QList<std::optional<Money>> printed;
    for (const PurchaseOrderLine& line : lines) {
        numbers << line.ItemNumber;
        printed << line.Printed;
    }
    if (isLoadedLine(index)) {
        removedLines.append(loadedLines.at(index));
        loadedLines.removeAt(index);
    }
    lines.removeAt(index);
    for (int i = index; i < lines.size(); ++i) {
        lines[i].ItemNumber = numbers.at(i);
        lines[i].Printed = printed.at(i);
    }
}

} // namespace purchasing
