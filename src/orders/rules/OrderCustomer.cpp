/*
 * Loads a customer's defaults for an order header and works out the account figures with their
 * warning colours. loadOrderCustomer reads one joined row; accountPosition combines three ledger
 * calls into a recent part, an older part and the days to pay. The two flag functions are pure
 * comparisons on amounts the caller passes in, so they need no connection and block nothing
 * themselves.
 */
#include "orders/rules/OrderCustomer.h"

#include "ledger/CustomerBalance.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace orders {

std::optional<OrderCustomer> loadOrderCustomer(db::Connection& c, const QString& name)
{
    const QString key = db::nameKey(name);
    if (key.isEmpty())
        return std::nullopt;
    // The left join keeps a customer whose sales rep is unset or has no user row; the rep's name
    // is then NULL.
    db::Query q(c, u"SELECT Customer.OceanFreightRate, Customer.RetainItemPrice, Customer.ShipTo, "
                   "Customer.ShipAddress1, Customer.ShipAddress2, Customer.ShipCity, Customer.ShipState, "
                   "Customer.ShipZip, Customer.ShipContact, Customer.ShipPhone, Customer.ShipFax, Customer.BillTo, "
                   "Customer.BillAddress1, Customer.BillAddress2, Customer.BillCity, Customer.BillState, "
                   "Customer.BillZip, Customer.BillContact, Customer.BillPhone, Customer.BillFax, Customer.Discounts, "
                   "Customer.TaxRate, Customer.Terms, Customer.FreightAcct, Customer.Memo, Customer.Memo2, "
                   "Customer.SalesRep, Customer.CreditLimit, \"user\".Name AS SalesRepName "
                   "FROM Customer LEFT JOIN \"user\" ON Customer.SalesRep = \"user\".ID WHERE Customer.Name = ?"_s);
    q.exec({key});
    if (!q.next())
        return std::nullopt;
    OrderCustomer r;
    r.OceanFreightRate = q.optionalMoney(u"OceanFreightRate"_s);
    r.RetainItemPrice = q.flag(u"RetainItemPrice"_s);
    // Pairs each text field with its column in the SELECT above. A new text column has to be added
    // in both places to be filled.
    const std::pair<QString*, const char16_t*> texts[] = {
        {&r.ShipTo, u"ShipTo"},         {&r.ShipAddress1, u"ShipAddress1"}, {&r.ShipAddress2, u"ShipAddress2"},
        {&r.ShipCity, u"ShipCity"},     {&r.ShipState, u"ShipState"},       {&r.ShipZip, u"ShipZip"},
        {&r.ShipContact, u"ShipContact"}, {&r.ShipPhone, u"ShipPhone"},     {&r.ShipFax, u"ShipFax"},
        {&r.BillTo, u"BillTo"},         {&r.BillAddress1, u"BillAddress1"}, {&r.BillAddress2, u"BillAddress2"},
        {&r.BillCity, u"BillCity"},     {&r.BillState, u"BillState"},       {&r.BillZip, u"BillZip"},
        {&r.BillContact, u"BillContact"}, {&r.BillPhone, u"BillPhone"},     {&r.BillFax, u"BillFax"},
        {&r.Terms, u"Terms"},           {&r.FreightAcct, u"FreightAcct"},   {&r.Memo, u"Memo"},
        {&r.Memo2, u"Memo2"},           {&r.SalesRepName, u"SalesRepName"}};
    for (const auto& [field, column] : texts)
        *field = q.text(QString::fromUtf16(column));
    r.Discounts = q.optionalMoney(u"Discounts"_s);
    r.TaxRate = q.optionalMoney(u"TaxRate"_s);
    r.SalesRep = q.optionalInt(u"SalesRep"_s);
    r.CreditLimit = q.optionalMoney(u"CreditLimit"_s);
    return r;
}

AccountPosition accountPosition(db::Connection& c, const QString& customer, const QDate& today)
{
    // With today at 30 June the period starts on 1 May.
    const Money recent = ledger::GetCustomerBalanceForPeriod(c, customer, today.addDays(-60), today);
    const Money total = ledger::GetCustomerBalance(c, customer);
    // The older part is the remainder, not a query of its own, so the two parts add up to the
    // total: 500 in all with 180 recent leaves 320. It falls below 0 when the recent part exceeds
    // the total.
    return {.recent = recent, .older = total - recent, .averageDays = ledger::GetAverageDaysToPay(c, customer)};
}

AccountFlag olderBalanceFlag(const Money& older)
{
    // Exactly 0.01 is still Normal; 0.02 is Yellow.
    return older > Money::fromCents(1) ? AccountFlag::Yellow : AccountFlag::Normal;
}

AccountFlag creditLimitFlag(const Money& limit, const Money& balance)
{
    // A negative limit gives Red whatever the balance is. A limit of 0 passes both tests and stays
    // Normal, while a limit of 1000 turns Yellow at a balance of 1000 but not at 999.99.
    if (limit < Money())
        return AccountFlag::Red;
    if (limit > Money() && balance >= limit)
        return AccountFlag::Yellow;
    return AccountFlag::Normal;
}

bool isPartnerCustomer(const QString& customer)
{
    // An exact comparison: letter case and blanks count here, unlike in loadOrderCustomer, which
    // looks up by nameKey.
    return customer == u"ZUROVE CONTRACT"_s || customer == u"ZUROVE RESIDENTIAL"_s;
}

} // namespace orders
