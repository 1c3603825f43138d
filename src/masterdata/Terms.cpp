#include "masterdata/Terms.h"

#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/format/Conversions.h"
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
    return QString::number(v.toDouble(), 'g', 15);
}

QString writeTerm(db::Connection& c, const TermFields& f)
{
    const QString key = db::nameKey(records::storedName(f.Name));
    const QVariant dueDays = qint64(numberIn(f.DueDays));
    const QVariant discountDays = qint64(numberIn(f.DiscountDays));
    const QVariant discount = db::moneyValue(c, format::toMoney(f.Discount).value_or(Money()));
    db::Transaction tx(c);
    QString name = db::scalar(c, u"SELECT Name FROM Term WHERE Name = ?"_s, {key}).toString();
    if (name.isEmpty()) {
        name = records::storedName(f.Name);
        db::exec(c, u"INSERT INTO Term (Name, Description, DueDays, DiscountDays, Discount) VALUES (?, ?, ?, ?, ?)"_s,
                 {name, f.Description.isEmpty() ? QVariant() : QVariant(f.Description), dueDays, discountDays,
                  discount});
    } else {
        if (!f.Description.isEmpty())
            db::exec(c, u"UPDATE Term SET Description = ? WHERE Name = ?"_s, {f.Description, key});
        db::exec(c, u"UPDATE Term SET DueDays = ?, DiscountDays = ?, Discount = ? WHERE Name = ?"_s,
                 {dueDays, discountDays, discount, key});
    }
    tx.commit();
    return name;
}

} // namespace

std::optional<TermFields> loadTerm(db::Connection& c, const QString& name)
{
    db::Query q(c, u"SELECT Name, Description, DueDays, DiscountDays, Discount FROM Term WHERE Name = ?"_s);
    q.exec({db::nameKey(records::storedName(name))});
    if (!q.next())
        return std::nullopt;
    TermFields f;
    f.Name = q.text(u"Name"_s);
    f.Description = q.text(u"Description"_s);
    f.DueDays = q.isNull(u"DueDays"_s) ? QString() : plainNumber(q.value(u"DueDays"_s));
    f.DiscountDays = plainNumber(q.value(u"DiscountDays"_s));
    f.Discount = plainNumber(q.value(u"Discount"_s));
    return f;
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
    return days && *days >= 0 && *days == std::floor(*days) && *days <= std::numeric_limits<qint32>::max();
}

bool validPercent(const QString& text)
{
    if (text.isEmpty())
        return true;
    const std::optional<Money> percent = format::toMoney(text);
    return percent && !percent->isNegative() && *percent <= Money::fromWhole(100);
}

TermCheck checkTerm(const TermFields& f)
{
    if (records::storedName(f.Name).isEmpty() || f.DueDays.isEmpty())
        return TermCheck::Required;
    if (!validDays(f.DueDays) || !validDays(f.DiscountDays))
        return TermCheck::DaysNotWhole;
    if (!validPercent(f.Discount))
        return TermCheck::PercentOutOfRange;
    // Both or neither, compared as the numbers stored, so "0.0" is no discount.
    const bool percentSet = !format::toMoney(f.Discount).value_or(Money()).isZero();
    const bool daysSet = numberIn(f.DiscountDays) != 0;
    if (percentSet && !daysSet)
        return TermCheck::DiscountDaysRequired;
    if (daysSet && !percentSet)
        return TermCheck::DiscountPercentRequired;
    return TermCheck::Ok;
}

QString saveTerm(db::Connection& c, const TermFields& f)
{
    try {
        return writeTerm(c, f);
    } catch (const db::Error& e) {
        // Another workstation added the name between the look-up and the
        // insert: that row is the one this save writes.
        if (!e.isUniqueViolation() || c.transactionDepth() > 0)
            throw;
    }
    return writeTerm(c, f);
}

} // namespace masterdata
