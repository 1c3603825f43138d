// An exported report's CSV file starts with a line naming its columns as the
// printed pages head them, so a spreadsheet's reader knows what each is.
#include "platform/report/CsvWriter.h"
#include "platform/report/LayoutJson.h"
#include "platform/report/Report.h"
#include "reports/Layouts.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Headings over their columns, a title across the page set larger, a
// criterion's label above the first column, a heading of two lines, a
// document's line headings in a group header, a column with no heading, a
// field that is not printed, and two columns the pages head alike.
const char* HeadedLayout = R"json({"name": "crptTestHeadings", "table": "Rolls_ttx", "font": {"size": 8},
  "fields": ["Roll:integer", "Vendor", "Yards:number", "Note", "Hidden", "Part", "Item", "ItemName"],
  "groups": [{"name": "grpVendor", "key": "{Vendor}"}],
  "sections": [
    {"name": "PageHeader", "kind": "pageHeader", "height": 60, "objects": [
      {"type": "text", "name": "txtTitle", "text": "Rolls, By Vendor", "x": 0, "y": 0, "w": 500, "h": 16, "font": {"size": 11, "bold": true}},
      {"type": "text", "name": "lblFrom", "text": "From:", "x": 0, "y": 20, "w": 60, "h": 12},
      {"type": "text", "name": "txtFrom", "text": "", "x": 64, "y": 20, "w": 200, "h": 12},
      {"type": "text", "name": "hdrRoll", "text": "Roll No.", "x": 0, "y": 40, "w": 60, "h": 12},
      {"type": "text", "name": "hdrYards", "text": "Yards\nOn Hand", "x": 180, "y": 40, "w": 50, "h": 24}]},
    {"name": "VendorHead", "kind": "groupHeader", "group": "grpVendor", "height": 24, "objects": [
      {"type": "field", "name": "fldVendorTitle", "value": "{Vendor}", "x": 0, "y": 0, "w": 300, "h": 12},
      {"type": "text", "name": "hdrPart", "text": "Part, Cut", "x": 300, "y": 12, "w": 60, "h": 12},
      {"type": "text", "name": "hdrItem", "text": "Item", "x": 364, "y": 12, "w": 80, "h": 12}]},
    {"name": "Detail", "kind": "detail", "height": 12, "objects": [
      {"type": "field", "name": "fldRoll", "value": "{Roll}", "x": 0, "w": 60, "h": 12},
      {"type": "field", "name": "fldVendor", "value": "{Rolls_ttx.Vendor}", "x": 64, "w": 110, "h": 12},
      {"type": "field", "name": "fldYards", "value": "{Yards}", "x": 184, "w": 46, "h": 12},
      {"type": "field", "name": "fldNote", "value": "{Note}", "x": 240, "w": 56, "h": 12},
      {"type": "field", "name": "fldPart", "value": "{Part}", "x": 300, "w": 60, "h": 12},
      {"type": "field", "name": "fldItemName", "value": "{ItemName}", "x": 364, "w": 80, "h": 12}]}]})json";

} // namespace

TEST(CsvHeadings, ColumnsAreNamedAsThePagesHeadThem)
{
    report::Report r(report::parseLayout(HeadedLayout, u"test"_s));
    EXPECT_EQ(report::csvHeadings(r.layout()),
              QStringList({u"Roll No."_s, u"Vendor"_s, u"Yards On Hand"_s, u"Note"_s, u"Hidden"_s, u"Part, Cut"_s, u"Item"_s,
                           u"Item (ItemName)"_s}));

    report::DataTable t;
    t.columns = {"Roll", "Vendor", "Yards", "Note", "Hidden", "Part", "Item", "ItemName"};
    t.rows.push_back({7, u"Łódź Textiles"_s, 61.75, u"say \"hi\""_s, u"x"_s, u"P-1"_s, 3898, u"Ωμέγα Velvet"_s});
    r.setData(t);
    const QString row = u"7,Łódź Textiles,61.75,\"say \"\"hi\"\"\",x,P-1,3898,Ωμέγα Velvet\r\n"_s;
    EXPECT_EQ(QString::fromUtf8(report::csvText(r, report::CsvHeading::Columns)),
              u"Roll No.,Vendor,Yards On Hand,Note,Hidden,\"Part, Cut\",Item,Item (ItemName)\r\n"_s + row);
    // The partner's files keep their own fixed form: records only.
    EXPECT_EQ(QString::fromUtf8(report::csvText(r, report::CsvHeading::None)), row);
}

TEST(CsvHeadings, EveryLayoutNamesEachColumnOnce)
{
    reports::registerLayouts();
    const QStringList names = QDir(u":/layouts"_s).entryList({u"*.json"_s}, QDir::Files, QDir::Name);
    ASSERT_GT(names.size(), 60);
    for (QString name : names) {
        name.chop(5);
        SCOPED_TRACE(name.toStdString());
        const report::Layout layout = report::loadLayout(name);
        const QStringList headings = report::csvHeadings(layout);
        ASSERT_EQ(headings.size(), qsizetype(layout.fields.size()));
        QStringList seen;
        for (const QString& h : headings) {
            EXPECT_FALSE(h.trimmed().isEmpty());
            EXPECT_FALSE(seen.contains(h, Qt::CaseInsensitive)) << "two columns named " << h.toStdString();
            seen << h;
        }
        // A listing heads each column with a caption of the column's own
        // place and width: the file names the column by that caption.
        for (const report::SectionDef& detail : layout.sections) {
            if (detail.kind != report::SectionKind::Detail)
                continue;
            for (const report::ObjectDef& field : detail.objects) {
                const int f = layout.fieldIndex(field.value.mid(1, field.value.size() - 2));
                if (field.type != report::ObjectType::Field || f < 0)
                    continue;
                for (const report::SectionDef& s : layout.sections) {
                    for (const report::ObjectDef& caption : s.objects) {
                        if (s.kind != report::SectionKind::PageHeader || caption.type != report::ObjectType::Text ||
                            caption.x != field.x || caption.w != field.w || caption.text.isEmpty())
                            continue;
                        EXPECT_TRUE(headings[f] == caption.text.simplified() ||
                                    headings[f] == u"%1 (%2)"_s.arg(caption.text.simplified(), layout.fields[f].name))
                            << layout.fields[f].name.toStdString() << " headed " << headings[f].toStdString()
                            << ", its caption " << caption.text.toStdString();
                    }
                }
            }
        }
    }
}

TEST(CsvHeadings, ShippedReportsStartWithTheirHeadings)
{
    reports::registerLayouts();
    const struct {
        const char* layout;
        const char* field;
        const char* heading;
    } cases[] = {
        {"crptCategoryListing", "Name", "Category"},       // was the first category's name
        {"crptCustomerListing", "Phone", "Phone"},
        {"crptItemVendorReport", "Notes", "Notes"},         // not the title printed across the page
        {"crptInvoiceReport", "QtyShipped", "Shipped"},     // a document's line heading
        {"crptInvoiceReport", "ItemName", "Item"},
        {"crptPickTicketReport", "ItemName", "Item (ItemName)"}, // the item's ID is "Item" too
        {"crptOpenInvoices", "DueDate", "Due"},
    };
    for (const auto& c : cases) {
        const report::Layout layout = report::loadLayout(QString::fromLatin1(c.layout));
        const int f = layout.fieldIndex(QString::fromLatin1(c.field));
        ASSERT_GE(f, 0) << c.layout << "." << c.field;
        EXPECT_EQ(report::csvHeadings(layout).value(f), QString::fromUtf8(c.heading)) << c.layout << "." << c.field;
    }
}
