/*
 * Turns stored payment terms into box texts, checks those texts and writes them back as numbers.
 * The expected path is loadTerm, edits passed through numberOrZero, checkTerm, then saveTerm with
 * the LoadedRow of the loaded term. saveTerm does not run checkTerm itself and reads unparsable
 * text as 0, so a caller must check first.
 */
#include "masterdata/Terms.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Transaction.h"
#include "platform/format/Conversions.h"
#include "platform/format/Limits.h"
#include "platform/format/RequiredFields.h"
#include "records/NamedRows.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

double numberIn(const QString& text)
{
    return format::toNumber(text).value_or(0);
}

// A stored number as plain text: "30", "2.5".
QString plainNumber(const QVariant& v)
{
    // Fifteen significant digits keep 0.1 as "0.1"; a NULL converts to 0 and gives "0".
    return QString::number(v.toDouble(), 'g', 15);
}

} // namespace

std::optional<StoredTerm> loadTerm(db::Connection& c, const QString& name)
{
    db::Query q(c, u"SELECT Name, Description, DueDays, DiscountDays, Discount, Version FROM Term WHERE Name = ?"_s);
    q.exec({db::nameKey(records::storedName(name))});
    if (!q.next())
        return std::nullopt;
    StoredTerm t;
    t.Version = q.toInt64(u"Version"_s);
    TermFields& f = t.fields;
    f.Name = q.text(u"Name"_s);
    f.Description = q.text(u"Description"_s);
    // A NULL stays blank here so missingTermFields reports it; as "0" it would pass as entered.
    f.DueDays = q.isNull(u"DueDays"_s) ? QString() : plainNumber(q.value(u"DueDays"_s));
    f.DiscountDays = plainNumber(q.value(u"DiscountDays"_s));
    f.Discount = plainNumber(q.value(u"Discount"_s));
    return t;
}

QString numberOrZero(const QString& text)
{
    return format::isNumeric(text) ? text : u"0"_s;
}

bool validDays(const QString& text)
{
    if (text.isEmpty())
        return true;
    const std::optional<double> days = format::toNumber(text);
    // Days of "30" pass; "2.5" fails since its floor is 2, and 2147483648 exceeds the qint32
    // limit.
    return days && *days >= 0 && *days == std::floor(*days) && *days <= std::numeric_limits<qint32>::max();
}

bool validPercent(const QString& text)
{
    if (text.isEmpty())
        return true;
    const std::optional<Money> percent = format::toMoney(text);
    return percent && format::accepts(format::fields::TermsDiscount, *percent);
}

QStringList missingTermFields(const TermFields& f)
{
    return format::missingFields(
        {{u"Term Name"_s, !records::storedName(f.Name).isEmpty()}, {u"Due (Days)"_s, !f.DueDays.isEmpty()}});
}

TermCheck checkTerm(const TermFields& f)
{
    // The required boxes come first because validDays and validPercent accept empty text.
    if (!missingTermFields(f).isEmpty())
        return TermCheck::Required;
    if (!validDays(f.DueDays) || !validDays(f.DiscountDays))
        return TermCheck::DaysNotWhole;
    if (!validPercent(f.Discount))
        return TermCheck::PercentOutOfRange;
    // Both or neither, compared as the numbers stored, so "0.0" is no discount.
    const bool percentSet = !format::toMoney(f.Discount).value_or(Money()).isZero();
    const bool daysSet = numberIn(f.DiscountDays) != 0;
    // With percent "2" and days "0" only percentSet holds, giving DiscountDaysRequired; both zero
    // or blank give Ok.
    if (percentSet && !daysSet)
        return TermCheck::DiscountDaysRequired;
    if (daysSet && !percentSet)
        return TermCheck::DiscountPercentRequired;
    return TermCheck::Ok;
}

QString saveTerm(db::Connection& c, const std::optional<db::LoadedRow>& loaded, const TermFields& f)
{
    db::ColumnValues cols;
    db::putWhenFilled(cols, u"Description"_s, f.Description);
    // The cast cuts off a fraction, so the day texts are expected to have passed validDays.
    cols << db::ColumnValues{{u"DueDays"_s, qint64(numberIn(f.DueDays))},
                             {u"DiscountDays"_s, qint64(numberIn(f.DiscountDays))},
                             {u"Discount"_s, QVariant::fromValue(format::toMoney(f.Discount).value_or(Money()))}};
    db::Transaction tx(c);
    // The name goes in the separate list of columns for an added row, so a loaded term keeps its
    // name.
    const QString name =
        db::saveRow(c, {u"Term"_s, u"Name"_s}, loaded, cols, {{u"Name"_s, records::storedName(f.Name)}}).toString();
    tx.commit();
    return name;
}

} // namespace masterdata
