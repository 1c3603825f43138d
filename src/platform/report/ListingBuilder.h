#pragma once

#include "platform/report/Layout.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

namespace report {

// One column of a listing. A column shows a field ("Total") or an expression
// ("{@Available}"); its objects are named after it: heading "hdr<Base>",
// detail "fld<Base>", totals "sum<Base>_<group>" and the grand total "sum<Base>",
// where Base is the field (or the column's own name without "fld").
struct ListingColumn {
    QString field;
    QString value;       // expression; default "{field}"
    QString name;        // detail object name; default "fld" + field
    QString caption;     // heading; default the field's name
    double width = 0;    // points; 0 shares the width left over
    QString format;      // default by the field's type
    Align align = Align::Left;
    bool alignSet = false; // false: numbers right, others left
    bool sum = false;    // totals per group and for the report
    bool count = false;  // counts per group and for the report
    bool canGrow = false; // its value wraps within the width and its row grows (an address of two lines; a description always)
    // What it holds where its field's name does not tell: "customer",
    // "name", "item", "person" (a contact, a sales rep), "lookup" (a
    // category, a customer type), "text" (nothing the business keeps short)
    QString holds;
    // The longest value it shows whole where no kind tells it (a file's own
    // heading row shown as a row); it is also its usual value.
    QString longest;
    QStringList tags;
};

struct ListingGroup {
    QString key;         // the field the rows are grouped on
    QString caption;     // shown before the key in the group header; empty: the key alone
    QString header;      // the group header's text as an expression; empty: caption and key
    QString footer;      // the group footer's caption as an expression; empty: "Total " and the key
    bool newPage = false;
    QString suppressIf;
};

// Builds the layout of a columnar listing: company header, title and
// criteria lines, column headings, group headers and footers with totals,
// detail, grand totals and "Page n of m". Sections are named PageHeader,
// GroupHeader<n>, Detail, GroupFooter<n>, ReportFooter, PageFooter (n from 1,
// outermost first) unless renamed with sectionName().
class ListingBuilder {
public:
    ListingBuilder(const QString& layoutName, const QString& title);
    // Starts from a layout holding the rest: page, fields, formulas, sub-reports;
    // its sections are added after the built ones. It may have no groups of its own.
    ListingBuilder(Layout base, const QString& title);

    ListingBuilder& table(const QString& name);
    ListingBuilder& header(HeaderKind kind);
    ListingBuilder& landscape(bool on = true);
    // A field of the record layout, in order; `text` may carry its type: "Total:money".
    ListingBuilder& field(const QString& text);
    ListingBuilder& field(const FieldDef& field);
    ListingBuilder& fields(const QStringList& texts);
    ListingBuilder& formula(const QString& name, const QString& text);
    // A run-time text object `objectName` on its own line after `label`.
    ListingBuilder& criterion(const QString& objectName, const QString& label);
    ListingBuilder& column(const ListingColumn& column);
    ListingBuilder& column(const QString& field, const QString& caption = {}, double width = 0);
    ListingBuilder& sumColumn(const QString& field, const QString& caption = {}, double width = 0);
    ListingBuilder& group(const ListingGroup& group);
    ListingBuilder& group(const QString& keyField, const QString& caption = {});
    ListingBuilder& grandTotal(const QString& caption);
    ListingBuilder& recordSuppressIf(const QString& condition);
    // A summary: no detail lines; the innermost group prints one line, its
    // footer, with its key and its totals.
    ListingBuilder& summary(bool on = true);
    ListingBuilder& sectionName(const QString& builtName, const QString& name);
    // Further sections, printed after the built ones of the same kind.
    ListingBuilder& section(const SectionDef& section);

    // The finished layout, checked (throws report::Error).
    Layout build() const;

private:
    Layout m_layout;
    QString m_title;
    std::vector<std::pair<QString, QString>> m_criteria;
    std::vector<ListingColumn> m_columns;
    std::vector<ListingGroup> m_groups;
    QString m_grandTotal;
    bool m_summary = false;
    QMap<QString, QString> m_sectionNames;
    std::vector<SectionDef> m_extraSections;
};

// "Total:money" → {"Total", Money}. Types: string, integer, number, money,
// date, datetime, bool, bytes; a third part is the export format.
FieldDef parseFieldText(const QString& text);
FieldType parseFieldType(const QString& name, bool* ok);

} // namespace report
