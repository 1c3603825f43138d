#include "ledger/Barcodes.h"

#include "platform/format/Conversions.h"

using namespace Qt::StringLiterals;

namespace ledger {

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

    const QStringView digits = t.sliced(2);
    const bool allDigits = !digits.isEmpty() && digits.size() <= 18
                           && std::all_of(digits.begin(), digits.end(),
                                          [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
    if (!allDigits)
        return Scan{Scan::Kind::Invalid, 0};
    scan.id = digits.toLongLong();
    return scan;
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
