// Reading comma-separated files strictly: what each record holds, where it
// starts, and where malformed quoting stands.
#include "QtPrinters.h"
#include "platform/format/CsvReader.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// "line:field|field" per record.
QStringList described(const format::CsvFile& f)
{
    QStringList out;
    for (const format::CsvRecord& r : f.records)
        out << QString::number(r.line) + u':' + r.fields.join(u'|');
    return out;
}

TEST(CsvReader, ReadsRecordsWithTheLineEachStartsOn)
{
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList records;
    } cases[] = {
        {"embedded commas, quotes and CR LF",
         "PO,ITEM\r\n\"1,5\",\"say \"\"hi\"\"\"\r\n\"two\r\nlines\",x\r\n7,y\r\n"_ba,
         {"1:PO|ITEM", "2:1,5|say \"hi\"", "3:two\r\nlines|x", "5:7|y"}},
        {"LF line ends", "a,b\nc,d\n"_ba, {"1:a|b", "2:c|d"}},
        {"CR line ends", "a,b\rc,d\r"_ba, {"1:a|b", "2:c|d"}},
        {"a byte-order mark is dropped", "\xEF\xBB\xBF" "PO,LINE\n1,2\n"_ba, {"1:PO|LINE", "2:1|2"}},
        {"UTF-8", "Caf\xC3\xA9,\xE2\x82\xAC 5\n"_ba, {u"1:Café|€ 5"_s}},
        {"not UTF-8: Latin-1", "Caf\xE9,5 KING\xB4S ROAD\n"_ba, {u"1:Café|5 KING´S ROAD"_s}},
        {"empty fields and blanks kept", ",, x ,\"\"\n"_ba, {"1:|| x |"}},
        {"no final line end", "a,b\nc"_ba, {"1:a|b", "2:c"}},
        {"a blank line is a record without fields", "a\n\nb\r\n\r\nc"_ba, {"1:a", "2:", "3:b", "4:", "5:c"}},
        {"nothing", ""_ba, {}},
    };
    for (const auto& c : cases) {
        const format::CsvFile f = format::CsvReader::read(c.bytes);
        EXPECT_TRUE(f.ok()) << c.what << ": " << f.fault.toStdString();
        EXPECT_EQ(described(f), c.records) << c.what;
    }
}

TEST(CsvReader, MalformedQuotingStopsAtItsLine)
{
    const struct {
        const char* what;
        QByteArray bytes;
        int line;
        const char* fault;
    } cases[] = {
        {"a quoted field never closed", "PO,LINE\n1,2\n3,\"open,4\nstill\n"_ba, 3, "a quoted field is not closed"},
        {"text after a closing quote", "PO,LINE\r\n1,2\r\n\"3\"x,4\r\n"_ba, 3, "text follows a closing quote"},
        {"a blank after a closing quote", "a\n\"b\" ,c\n"_ba, 2, "text follows a closing quote"},
        {"a quote inside an unquoted field", "a\nb\nc\n5\" wide,d\n"_ba, 4, "a quote stands inside an unquoted field"},
        {"after a quoted line break", "\"x\ny\",z\nq\"\n"_ba, 3, "a quote stands inside an unquoted field"},
    };
    for (const auto& c : cases) {
        const format::CsvFile f = format::CsvReader::read(c.bytes);
        EXPECT_FALSE(f.ok()) << c.what;
        EXPECT_EQ(f.faultLine, c.line) << c.what;
        EXPECT_EQ(f.fault, QString::fromLatin1(c.fault)) << c.what;
    }
}

} // namespace
