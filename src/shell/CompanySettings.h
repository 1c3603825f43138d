#pragma once

#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace shell {

// The single Company row: the firm's identity and the program-wide defaults.
// A column that holds NULL loads as "" (texts) or as no value (numbers).
struct CompanySettingsRecord {
    QString Name;
    QString Address1;
    QString Address2;
    QString City;
    QString State;
    QString Zip;
    QString Phone;
    QString Fax;
    QString Email;
    QString Website;
    QString TaxID;
    QString Logo;
    std::optional<double> KeyPressDelay;
    std::optional<QString> ImageDirectory; // NULL: none chosen yet
    QString SalesOrderFooter;
    QString InvoiceFooter;
    QString PackingSlipFooter;
    QString AcknowledgementFooter;
    std::optional<int> SalesOrderPrintQty;
    std::optional<int> InvoicePrintQty;
    std::optional<int> PackingSlipPrintQty;
    std::optional<int> PickTicketPrintQty;
    QString ReqEmailAddress;
};

// Reading and storing the company settings, and the checks of their number fields.
class CompanySettings {
public:
    // The five number fields of the settings window.
    enum class NumberField { KeyPressDelay, SalesOrderPrintQty, InvoicePrintQty, PackingSlipPrintQty, PickTicketPrintQty };

    // The first Company row, or none when the table is empty.
    static std::optional<CompanySettingsRecord> load(db::Connection& c);

    // The value of a number field's text: the number the text begins with, 0
    // when it begins with none ("2x" is 2, "abc" and "" are 0).
    static double fieldValue(const QString& text);
    // The refusal of a number field's text ("" when it is accepted): every
    // field needs a value of at least 1.
    static QString refusal(NumberField field, const QString& text);
    static QString refusalTitle() { return QStringLiteral("Invalid Entry"); }
    // A print quantity field's text as the whole number stored (halves to even).
    static int printQuantity(const QString& text);

    // The image folder as stored: a non-empty text ends with "\".
    static QString imageDirectoryToStore(const QString& typed);

    // Writes the settings into the single row (adding it to an empty table)
    // in one transaction. Texts are stored as given, the image folder by
    // imageDirectoryToStore; the numbers as given (a missing one as 0).
    static void save(db::Connection& c, const CompanySettingsRecord& settings);
};

} // namespace shell
