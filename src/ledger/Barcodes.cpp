/*
 * Turns scanned or typed text into roll and order numbers, and builds the texts that are printed
 * for them. readScan needs the prefix to tell the two kinds apart, while the two single-kind
 * readers also take a bare number; all of them end in digitsOnly and so share its rules.
 */
#include "ledger/Barcodes.h"

#include "platform/format/Conversions.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ledger {

namespace {

// The number of at most 18 digits, leading zeros allowed; nothing for any
// other text.
std::optional<qint64> digitsOnly(QStringView digits)
{
    // The empty test is needed because all_of is true for no characters. Eighteen digits always
    // fit a qint64, so the conversion cannot overflow.
    const bool allDigits = !digits.isEmpty() && digits.size() <= 18
                           && std::all_of(digits.begin(), digits.end(),
                                          [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
    if (!allDigits)
        return std::nullopt;
    return digits.toLongLong();
}

// The number after an optional two-letter prefix (either letter case).
std::optional<qint64> numberAfter(QStringView prefix, QStringView text)
{
    const QStringView t = text.trimmed();
    // Another prefix stays in the text and fails as a non-digit: "PT12" read as a roll serial
    // gives nothing.
    if (t.startsWith(prefix, Qt::CaseInsensitive))
        return digitsOnly(t.sliced(prefix.size()));
    return digitsOnly(t);
}

} // namespace

Scan readScan(QStringView text)
{
    const QStringView t = text.trimmed();
    Scan scan;
    if (t.size() < 2)
        return scan;
    const QStringView prefix = t.first(2);
    if (prefix.compare(u"SN"_s, Qt::CaseInsensitive) == 0)
        scan.kind = Scan::Kind::Roll;
    else if (prefix.compare(u"PT"_s, Qt::CaseInsensitive) == 0)
        scan.kind = Scan::Kind::Order;
    else
        return scan;

    const std::optional<qint64> id = digitsOnly(t.sliced(2));
    // A fresh Scan drops the kind set above: "SN12A" becomes Invalid with id 0, while "sn00021768"
    // gives Roll and 21768.
    if (!id)
        return Scan{Scan::Kind::Invalid, 0};
    scan.id = *id;
    return scan;
}

std::optional<qint64> readRollSerial(QStringView text)
{
    return numberAfter(u"SN", text);
}

QString notARollSerialText(QStringView box)
{
    return u"%1 must be a roll serial, such as %2 or 1234."_s.arg(box, rollSerialText(1234));
}

std::optional<qint64> readOrderNumber(QStringView text)
{
    return numberAfter(u"PT", text);
}

QString rollSerialDigits(qint64 rollId)
{
    return format::PadLeft(QString::number(rollId), 8, u"0"_s);
}

QString rollSerialText(qint64 rollId)
{
    return u"SN"_s + rollSerialDigits(rollId);
}

QString orderScanText(qint64 orderId)
{
    return u"PT"_s + QString::number(orderId);
}

} // namespace ledger
