#include "shell/CompanySettings.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/format/Conversions.h"
#include "platform/format/Rounding.h"

using namespace Qt::StringLiterals;

namespace shell {

namespace {

// The columns in the order the statements below bind them.
const QStringList& columns()
{
    static const QStringList all{
        u"Name"_s,          u"Address1"_s,           u"Address2"_s,         u"City"_s,
        u"State"_s,         u"Zip"_s,                u"Phone"_s,            u"Fax"_s,
        u"Email"_s,         u"Website"_s,            u"TaxID"_s,            u"Logo"_s,
        u"KeyPressDelay"_s, u"ImageDirectory"_s,     u"SalesOrderFooter"_s, u"InvoiceFooter"_s,
        u"PackingSlipFooter"_s, u"AcknowledgementFooter"_s, u"SalesOrderPrintQty"_s, u"InvoicePrintQty"_s,
        u"PackingSlipPrintQty"_s, u"PickTicketPrintQty"_s, u"ReqEmailAddress"_s,
    };
    return all;
}

std::optional<double> optionalDouble(const db::Query& q, const QString& column)
{
    if (q.isNull(column))
        return std::nullopt;
    return q.toDouble(column);
}

} // namespace

std::optional<CompanySettingsRecord> CompanySettings::load(db::Connection& c)
{
    db::Query q(c, u"SELECT * FROM Company LIMIT 1"_s);
    q.exec();
    if (!q.next())
        return std::nullopt;
    CompanySettingsRecord r;
    r.Name = q.text(u"Name"_s);
    r.Address1 = q.text(u"Address1"_s);
    r.Address2 = q.text(u"Address2"_s);
    r.City = q.text(u"City"_s);
    r.State = q.text(u"State"_s);
    r.Zip = q.text(u"Zip"_s);
    r.Phone = q.text(u"Phone"_s);
    r.Fax = q.text(u"Fax"_s);
    r.Email = q.text(u"Email"_s);
    r.Website = q.text(u"Website"_s);
    r.TaxID = q.text(u"TaxID"_s);
    r.Logo = q.text(u"Logo"_s);
    r.KeyPressDelay = optionalDouble(q, u"KeyPressDelay"_s);
    if (!q.isNull(u"ImageDirectory"_s))
        r.ImageDirectory = q.text(u"ImageDirectory"_s);
    r.SalesOrderFooter = q.text(u"SalesOrderFooter"_s);
    r.InvoiceFooter = q.text(u"InvoiceFooter"_s);
    r.PackingSlipFooter = q.text(u"PackingSlipFooter"_s);
    r.AcknowledgementFooter = q.text(u"AcknowledgementFooter"_s);
    r.SalesOrderPrintQty = q.optionalInt(u"SalesOrderPrintQty"_s);
    r.InvoicePrintQty = q.optionalInt(u"InvoicePrintQty"_s);
    r.PackingSlipPrintQty = q.optionalInt(u"PackingSlipPrintQty"_s);
    r.PickTicketPrintQty = q.optionalInt(u"PickTicketPrintQty"_s);
    r.ReqEmailAddress = q.text(u"ReqEmailAddress"_s);
    return r;
}

double CompanySettings::fieldValue(const QString& text) { return format::Val(text); }

QString CompanySettings::refusal(NumberField field, const QString& text)
{
    // The limit is 1 although the messages speak of 0.
    if (fieldValue(text) >= 1)
        return {};
    return field == NumberField::KeyPressDelay ? u"Quantity must be greater than 0."_s
                                               : u"Print quantity must be greater than 0."_s;
}

int CompanySettings::printQuantity(const QString& text) { return int(format::wholeHalfEven(fieldValue(text))); }

QString CompanySettings::imageDirectoryToStore(const QString& typed)
{
    if (typed.isEmpty() || typed.endsWith(u'\\'))
        return typed;
    return typed + u'\\';
}

void CompanySettings::save(db::Connection& c, const CompanySettingsRecord& s)
{
    const QVariantList values{
        s.Name,
        s.Address1,
        s.Address2,
        s.City,
        s.State,
        s.Zip,
        s.Phone,
        s.Fax,
        s.Email,
        s.Website,
        s.TaxID,
        s.Logo,
        s.KeyPressDelay.value_or(0),
        imageDirectoryToStore(s.ImageDirectory.value_or(QString())),
        s.SalesOrderFooter,
        s.InvoiceFooter,
        s.PackingSlipFooter,
        s.AcknowledgementFooter,
        s.SalesOrderPrintQty.value_or(0),
        s.InvoicePrintQty.value_or(0),
        s.PackingSlipPrintQty.value_or(0),
        s.PickTicketPrintQty.value_or(0),
        s.ReqEmailAddress,
    };
    Q_ASSERT(values.size() == columns().size());

    db::Transaction t(c);
    const bool empty = !db::exists(c, u"SELECT 1 FROM Company"_s);
    QString sql;
    if (empty) {
        QStringList marks;
        for (qsizetype i = 0; i < columns().size(); ++i)
            marks << u"?"_s;
        sql = u"INSERT INTO Company ("_s + columns().join(u", "_s) + u") VALUES ("_s + marks.join(u", "_s) + u")"_s;
    } else {
        // The table holds one row and has no key.
        sql = u"UPDATE Company SET "_s + columns().join(u" = ?, "_s) + u" = ?"_s;
    }
    db::Query q(c, sql);
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();
    t.commit();
}

} // namespace shell
