#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// The two barcodes a keyboard-wedge scanner types into the program: a roll's
// label ("SN" and its serial number) and a pick ticket ("PT" and the order
// ID). The shipping scan station, the roll split and the roll count read
// them, the roll labels and the order documents print them.
namespace ledger {

// What a scanned text names.
struct Scan {
    enum class Kind {
        Roll,    // "SN" + digits: a roll's serial number (RollSN.ID)
        Order,   // "PT" + digits: a sales order (Orders.ID)
        Invalid, // one of the two prefixes followed by anything but digits
        Other,   // no known prefix, or nothing at all
    };
    Kind kind = Kind::Other;
    qint64 id = 0; // the number after the prefix, for Roll and Order
};

// Reads a scan as the scanner typed it: the prefix in either letter case,
// then the number with leading zeros allowed. Blanks around the text (a
// scanner's trailing carriage return, say) are ignored; any other character
// after the prefix, or a number beyond 18 digits, makes it Invalid.
Scan readScan(QStringView text);

// A roll serial as a clerk scans or types it into a box that takes one: as
// its label prints it ("SN00021768", the prefix in either letter case) or
// its number alone, with or without the label's zeros ("21768",
// "00021768"). Blanks around it are ignored. Nothing for any other text,
// an empty one included.
std::optional<qint64> readRollSerial(QStringView text);

// The refusal of a text that is no roll serial, naming the box:
// "SN Search must be a roll serial, such as SN00001234 or 1234."
QString notARollSerialText(QStringView box);

// An order number as a clerk scans or types it: the pick ticket's bar code
// ("PT10002", either letter case) or the number alone ("10002"). Blanks
// around it are ignored; nothing for any other text.
std::optional<qint64> readOrderNumber(QStringView text);

// The serial text a roll is shown and scanned by: "SN" and its ID filled
// with "0" to eight digits (1234 gives SN00001234); a longer ID is written
// in full, never cut.
QString rollSerialText(qint64 rollId);

// The digits of the serial text alone ("00001234"), as the labels print
// them under the bar code.
QString rollSerialDigits(qint64 rollId);

// The pick ticket's bar code text: "PT" and the order ID.
QString orderScanText(qint64 orderId);

} // namespace ledger
