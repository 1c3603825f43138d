/*
 * Works out the yards an order line still has to ship, once in Money and once as SQL text; the two
 * forms must change together.
 */
#include "ledger/OrderCommitment.h"

using namespace Qt::StringLiterals;

namespace ledger {

Money lineCommitment(const Money& quantity, const Money& shipped)
{
    const Money open = quantity - shipped;
    // With 12 ordered and 15 shipped this gives 0; a return of -5 with -2 shipped stays -3.
    if (!quantity.isNegative() && open.isNegative())
        return Money();
    return open;
}

QString lineCommitmentSql(const QString& quantity, const QString& shipped)
{
    return u"CASE WHEN COALESCE(%1, 0) >= 0 AND COALESCE(%1, 0) < COALESCE(%2, 0) THEN 0 "
           "ELSE COALESCE(%1, 0) - COALESCE(%2, 0) END"_s.arg(quantity, shipped);
}

QString openLineCondition(const QString& quantity, const QString& shipped)
{
    return u"COALESCE(%1, 0) <> COALESCE(%2, 0)"_s.arg(quantity, shipped);
}

} // namespace ledger
