/*
 * Carries the single Company row between the database and a CompanySettingsRecord, and turns the
 * texts of the number fields into values. The Version that load reads goes back to save through
 * the record's loadedRow, which is how a change made in between is noticed. save does not test the
 * numbers: a caller runs refusal and printQuantity on the texts before it fills the record.
 */
#include "shell/CompanySettings.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/format/Conversions.h"
#include "platform/format/Rounding.h"

using namespace Qt::StringLiterals;

namespace shell {

namespace {

// Keeps a NULL column apart from a stored 0.
std::optional<double> optionalDouble(const db::Query& q, const QString& column)
{
    if (q.isNull(column))
        return std::nullopt;
    return q.toDouble(column);
}

} // namespace

std::optional<CompanySettingsRecord> CompanySettings::load(db::Connection& c)
{
    // Columns are read by name below, so their order in the table does not matter.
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
    // A NULL text loads as "", so only this test keeps "none chosen" apart from an empty folder.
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
    r.Version = q.toInt64(QLatin1String(db::VersionColumn));
    return r;
}

double CompanySettings::fieldValue(const QString& text) { return format::leadingNumber(text); }

// The text is judged by its leading number before any rounding: "0.5" is refused although it is
// above 0, while "1.4" and "2x" are accepted.
QString CompanySettings::refusal(NumberField field, const QString& text)
{
    // The limit is 1 although the messages speak of 0.
    if (fieldValue(text) >= 1)
        return {};
    return field == NumberField::KeyPressDelay ? u"Quantity must be greater than 0."_s
                                               : u"Print quantity must be greater than 0."_s;
}

// "2.5" gives 2 and "3.5" gives 4. A text that refusal accepts gives at least 1, since rounding
// cannot take it lower.
int CompanySettings::printQuantity(const QString& text) { return int(format::wholeHalfEven(fieldValue(text))); }

// "C:\Logos" becomes "C:\Logos\". A text that already ends so is returned unchanged, so a second
// pass adds nothing. An empty text stays empty; with the separator added it would name the root
// folder.
QString CompanySettings::imageDirectoryToStore(const QString& typed)
{
    if (typed.isEmpty() || typed.endsWith(u'\\'))
        return typed;
    return typed + u'\\';
}

void CompanySettings::save(db::Connection& c, const std::optional<db::LoadedRow>& loaded,
                           const CompanySettingsRecord& s)
{
    // Values missing in the record are written as 0 or "", so a column that was NULL no longer is
    // after the first save. The version is not among the values; it reaches saveRow through
    // loaded.
    const db::ColumnValues values{
        {u"Name"_s, s.Name},
        {u"Address1"_s, s.Address1},
        {u"Address2"_s, s.Address2},
        {u"City"_s, s.City},
        {u"State"_s, s.State},
        {u"Zip"_s, s.Zip},
        {u"Phone"_s, s.Phone},
        {u"Fax"_s, s.Fax},
        {u"Email"_s, s.Email},
        {u"Website"_s, s.Website},
        {u"TaxID"_s, s.TaxID},
        {u"Logo"_s, s.Logo},
        {u"KeyPressDelay"_s, s.KeyPressDelay.value_or(0)},
        {u"ImageDirectory"_s, imageDirectoryToStore(s.ImageDirectory.value_or(QString()))},
        {u"SalesOrderFooter"_s, s.SalesOrderFooter},
        {u"InvoiceFooter"_s, s.InvoiceFooter},
        {u"PackingSlipFooter"_s, s.PackingSlipFooter},
        {u"AcknowledgementFooter"_s, s.AcknowledgementFooter},
        {u"SalesOrderPrintQty"_s, s.SalesOrderPrintQty.value_or(0)},
        {u"InvoicePrintQty"_s, s.InvoicePrintQty.value_or(0)},
        {u"PackingSlipPrintQty"_s, s.PackingSlipPrintQty.value_or(0)},
        {u"PickTicketPrintQty"_s, s.PickTicketPrintQty.value_or(0)},
        {u"ReqEmailAddress"_s, s.ReqEmailAddress},
    };

    // When saveRow throws, the commit is not reached and the row stays as the other workstation
    // left it.
    db::Transaction t(c);
    // The table holds one row and has no key.
    db::saveRow(c, {u"Company"_s, {}}, loaded, values);
    t.commit();
}

} // namespace shell
