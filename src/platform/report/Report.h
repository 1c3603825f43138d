#pragma once

#include "platform/report/DataTable.h"
#include "platform/report/Layout.h"
#include "platform/report/PageModel.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

namespace db {
class Query;
class SqliteRows;
}

namespace report {

// One run of a layout: a fresh instance bound to its rows, with the texts,
// formula texts and suppressions a report procedure sets. Nothing is shared
// between runs. Names that the layout lacks are programming errors and throw
// report::Error naming the layout and the name.
class Report {
public:
    explicit Report(Layout layout);
    // The stored layout ":/layouts/<name>.json".
    static std::unique_ptr<Report> load(const QString& layoutName);

    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;
    ~Report();

    const Layout& layout() const { return m_layout; }
    const QString& name() const { return m_layout.name; }
    // What the report is called in the printer queue, in messages and in the
    // name of a file it is saved to: the layout's caption (its name when it
    // has none) until the procedure names this run ("Invoice 2130").
    const QString& caption() const { return m_layout.caption.isEmpty() ? m_layout.name : m_layout.caption; }
    void setCaption(const QString& caption) { m_layout.caption = caption; }

    // Binds rows to the layout's fields by column name (see bindTable).
    void setData(const DataTable& data);
    // Reads every row of an executed query and binds it as it is read.
    void bind(db::Query& query);
    void bind(db::SqliteRows& rows);
    const BoundTable& data() const { return m_data; }

    // A text object's text (multi-line text keeps its line breaks).
    void setText(const QString& object, const QString& text);
    QString text(const QString& object) const;

    // Formula fields by 1-based position. The new text is checked at once:
    // a text that does not parse throws, naming the formula and the position.
    void setFormulaText(int index, const QString& text);
    QString formulaText(int index) const;
    const std::vector<QString>& formulaTexts() const { return m_formulaTexts; }

    void suppressSection(const QString& section, bool suppress = true);
    void suppressObject(const QString& object, bool suppress = true);
    // Every object carrying the tag ("cost"); at least one must.
    void suppressTag(const QString& tag, bool suppress = true);
    bool sectionSuppressed(int section) const;
    bool objectSuppressed(int section, int object) const;

    // A sub-report of the layout, to bind its own rows and set its texts.
    Report& subreport(const QString& name);
    const Report* findSubreport(const QString& name) const;

    // Lays every page out at once (PagedReport lays out one page at a time).
    // Throws report::Error (a formula that cannot be evaluated, a bar code
    // that cannot hold its data).
    Document render() const;

private:
    Layout m_layout; // texts and suppress flags live here, in this run's copy
    BoundTable m_data;
    std::vector<QString> m_formulaTexts;
    QSet<QString> m_suppressedTags;
    std::vector<std::pair<QString, std::unique_ptr<Report>>> m_subreports;
};

} // namespace report
