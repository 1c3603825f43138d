#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace report {

// A report layout as data: what a stored report document holds. Units are
// points (1/72 inch); positions inside a section are relative to its top-left
// corner at the left page margin. Layouts are written as JSON (LayoutJson.h)
// or with the listing builder (ListingBuilder.h).

enum class FieldType { String, Integer, Number, Money, Date, DateTime, Bool, Bytes };
enum class HeaderKind { None, ThreeLines, FourLines };
enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };
enum class ObjectType { Text, Field, Line, Box, Image, Barcode, PageNumber, Subreport };
enum class Align { Left, Center, Right };

struct FontStyle {
    QString family; // empty: the layout's
    double size = 0; // 0: the layout's
    bool bold = false;
    bool italic = false;
};

// One field of the record layout, in order. `format` is the form the field
// takes in a comma-separated export (a FieldFormat pattern; empty: plain).
struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    QString format;
    // The query column it binds when that is not its name: a query that
    // repeats a column name ("Name" of the customer and "Name" of its rep)
    // gives each its own field name ({"name": "RepName", "column": "Name"}).
    QString column;
    const QString& columnName() const { return column.isEmpty() ? name : column; }
};

// A formula field: reached by its 1-based position; its text may be replaced at run time.
struct FormulaDef {
    QString name;
    QString text;
};

// A group kept on a key expression; rows arrive sorted by the query.
// `suppressIf`, evaluated with the group's final values (its last record),
// leaves the whole group out of the report and its totals.
struct GroupDef {
    QString name;
    QString key;
    QString suppressIf;
    bool newPageAfter = false;
};

struct ObjectDef {
    QString name;
    ObjectType type = ObjectType::Text;
    double x = 0, y = 0, w = 0, h = 0;
    double x2 = 0, y2 = 0; // Line: the end point
    double lineWidth = 0.5;
    FontStyle font;
    Align align = Align::Left;
    bool canGrow = false;  // Text/Field: wraps within the width and grows the section
    QString text;          // Text: the static text, replaceable at run time
    QString value;         // Field, Image (bytes or a file path), Barcode: an expression
    QString format;        // Field: FieldFormat pattern
    QString symbology;     // Barcode: "code39" or "code128"
    bool showText = true;  // Barcode: the human-readable line under the bars
    bool ofTotal = true;   // PageNumber: "Page n of m" (or "Page n")
    QString subreport;     // Subreport: its name in Layout::subreports
    QStringList tags;      // groups of objects switched together ("cost")
    bool suppress = false;
    QString suppressIf;
};

struct SectionDef {
    QString name;
    SectionKind kind = SectionKind::Detail;
    QString group; // GroupHeader/GroupFooter: the group's name
    double height = 0;
    bool suppress = false;
    QString suppressIf;
    // GroupHeader: printed again at the top of every page its group continues
    // on, below the page header (a document's line headings).
    bool repeatOnEachPage = false;
    std::vector<ObjectDef> objects;
};

struct Layout;

struct SubreportLink {
    QString mainField;
    QString subField;
};

// A report inside a report: its own layout and data, its rows linked to the
// record of the section that holds it. It prints below that section's objects.
struct SubreportDef {
    QString name;
    std::shared_ptr<const Layout> layout;
    std::vector<SubreportLink> links;
};

struct PageSetup {
    QPageSize::PageSizeId size = QPageSize::Letter;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{36, 36, 36, 36};
    QSizeF sizePoints() const;
    double printableWidth() const { return sizePoints().width() - margins.left() - margins.right(); }
};

struct Layout {
    QString name;         // crptXxx
    QString caption;      // what the report is called where it is printed or saved ("Open Invoices")
    QString table;        // the name formulas may write as {Table.Field}
    QString fieldDefFile; // informative: the field-definition file the layout was made for
    PageSetup page;
    HeaderKind header = HeaderKind::None;
    FontStyle font{QStringLiteral("DejaVu Sans"), 9, false, false};
    std::vector<FieldDef> fields;
    std::vector<FormulaDef> formulas;
    std::vector<GroupDef> groups;
    QString recordSuppressIf; // a record for which this holds is left out, totals too
    std::vector<SectionDef> sections;
    std::vector<SubreportDef> subreports;

    int fieldIndex(const QString& name) const;          // -1 when none
    int formulaIndex(const QString& name) const;        // 0-based; -1 when none
    int groupIndex(const QString& name) const;
    int sectionIndex(const QString& name) const;
    const SubreportDef* subreportDef(const QString& name) const;
    // Every object with the name, as {section, object} indices.
    std::vector<std::pair<int, int>> findObjects(const QString& name) const;
};

// The company header's text objects, in the order the lines are filled.
inline const QStringList& companyHeaderObjects()
{
    static const QStringList names{QStringLiteral("txtCompanyName"), QStringLiteral("txtCompanyAddress"),
                                   QStringLiteral("txtCompanyCityLine"), QStringLiteral("txtCompanyPhoneLine")};
    return names;
}
inline int companyHeaderLines(HeaderKind k) { return k == HeaderKind::FourLines ? 4 : k == HeaderKind::ThreeLines ? 3 : 0; }

// Checks names, references and every expression of a layout (sub-reports too).
// Throws report::Error naming the layout and what is wrong.
void checkLayout(const Layout& layout);

} // namespace report
