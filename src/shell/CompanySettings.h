#pragma once

#include "platform/db/RowVersion.h"

#include <QString>
#include <optional>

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
    qint64 Version = 0;

    // What the settings window keeps of the row it shows, for its save.
    db::LoadedRow loadedRow() const { return {QVariant(), Version}; }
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

    // Writes the settings into the single row as the window loaded it
    // (`loaded`, over its version), or adds the row to the table the window
    // found empty, in one transaction. Texts are stored as given, the image
    // folder by imageDirectoryToStore; the numbers as given (a missing one as
    // 0). Throws db::RecordChanged when another workstation saved the row
    // since it was loaded (or added it first): nothing is written.
    static void save(db::Connection& c, const std::optional<db::LoadedRow>& loaded,
                     const CompanySettingsRecord& settings);
};

} // namespace shell
