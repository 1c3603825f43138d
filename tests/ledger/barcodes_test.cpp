/*
 * Checks how scanned or typed text is read as a roll serial or an order number, and how those
 * numbers are written back as label text. The cases sit in tables that run through the readers row
 * by row. A last test covers the writing side and reads one written serial back.
 */
#include "ledger/Barcodes.h"

#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;
using ledger::Scan;

namespace {

TEST(Barcodes, ScansAsTheScannerTypesThem)
{
    struct Case {
        QString text;
        Scan::Kind kind;
        qint64 id;
    };
    // Once the text starts with SN or PT, anything but digits after it makes the scan Invalid;
    // text without either prefix is Other, even the bare number 1043. Both report ID 0, so kind
    // has to be looked at before id.
    const Case cases[] = {
        {u"SN00001234"_s, Scan::Kind::Roll, 1234},
        {u"sn00001234"_s, Scan::Kind::Roll, 1234},   // either letter case
        {u"Sn7"_s, Scan::Kind::Roll, 7},             // leading zeros are allowed, not needed
        {u"SN123456789"_s, Scan::Kind::Roll, 123456789},
        {u"SN00001234\r"_s, Scan::Kind::Roll, 1234}, // a scanner's line end
        {u"PT1043"_s, Scan::Kind::Order, 1043},
        {u"pt1043"_s, Scan::Kind::Order, 1043},
        {u"SN"_s, Scan::Kind::Invalid, 0},
        {u"SNabc"_s, Scan::Kind::Invalid, 0},
        {u"SN12 34"_s, Scan::Kind::Invalid, 0},
        {u"SN-5"_s, Scan::Kind::Invalid, 0},
        {u"PT12x"_s, Scan::Kind::Invalid, 0},
        {u"SN1234567890123456789"_s, Scan::Kind::Invalid, 0}, // beyond a 64-bit ID
        {u"1043"_s, Scan::Kind::Other, 0},
        {u""_s, Scan::Kind::Other, 0},
        {u"X"_s, Scan::Kind::Other, 0},
    };
    for (const Case& k : cases) {
        // Puts the scanned text into a failure message, since the rows share the same checks.
        SCOPED_TRACE(k.text.toStdString());
        const Scan scan = ledger::readScan(k.text);
        EXPECT_EQ(scan.kind, k.kind);
        EXPECT_EQ(scan.id, k.id);
    }
}

// A box that takes a roll serial takes it as the label prints it and scans,
// or as its number alone; a box that takes an order, as the pick ticket
// scans or its number.
TEST(Barcodes, SerialsAndOrderNumbersAsPrintedOrBare)
{
    struct Case {
        QString text;
        std::optional<qint64> serial;
        std::optional<qint64> order;
    };
    // A bare number suits both readers, so 00021768 gives 21768 as serial and as order, while a
    // prefix suits just its own reader. Blanks and a line end around the text are dropped, but a
    // blank inside it, as in "SN 21768", refuses it.
    const Case cases[] = {
        {u"SN00021768"_s, 21768, std::nullopt},
        {u"sn21768"_s, 21768, std::nullopt},
        {u"21768"_s, 21768, 21768},
        {u"00021768"_s, 21768, 21768},
        {u" SN00021768\r"_s, 21768, std::nullopt},
        {u"PT10002"_s, std::nullopt, 10002},
        {u"pt10002 "_s, std::nullopt, 10002},
        {u"SN"_s, std::nullopt, std::nullopt},
        {u"SN 21768"_s, std::nullopt, std::nullopt},
        {u"21768x"_s, std::nullopt, std::nullopt},
        {u"-5"_s, std::nullopt, std::nullopt},
        {u"2.5"_s, std::nullopt, std::nullopt},
        {u"1234567890123456789"_s, std::nullopt, std::nullopt},
        {u"WALK-1"_s, std::nullopt, std::nullopt},
        {u""_s, std::nullopt, std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text.toStdString());
        EXPECT_EQ(ledger::readRollSerial(k.text), k.serial);
        EXPECT_EQ(ledger::readOrderNumber(k.text), k.order);
    }
    // The caller passes the label of its box, and the message opens with it.
    EXPECT_EQ(ledger::notARollSerialText(u"SN Search"), u"SN Search must be a roll serial, such as SN00001234 or 1234."_s);
}

TEST(Barcodes, SerialTextIsEightDigitsAndNeverCut)
{
    EXPECT_EQ(ledger::rollSerialText(7), u"SN00000007"_s);
    EXPECT_EQ(ledger::rollSerialText(1234), u"SN00001234"_s);
    // Eight digits is a minimum width: 7 is padded to 00000007, while this nine-digit number keeps
    // every digit.
    EXPECT_EQ(ledger::rollSerialText(123456789), u"SN123456789"_s);
    EXPECT_EQ(ledger::rollSerialDigits(1234), u"00001234"_s);
    // Order numbers get their prefix but no padding.
    EXPECT_EQ(ledger::orderScanText(1043), u"PT1043"_s);
    // Round trip: 98765 is written as SN00098765, and reading drops the zeros again.
    EXPECT_EQ(ledger::readScan(ledger::rollSerialText(98765)).id, 98765);
}

} // namespace
