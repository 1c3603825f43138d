/*
 * Holds the state of one report run and changes it on request: its own copy of the layout, the
 * bound rows, the formula texts and the suppressed tags. Setters look names up in the layout and
 * throw through noSuch when they find none. Sub-reports are full Reports with a state of their
 * own, reached by name. Rendering reads this state through a PagedReport, so texts, rows and
 * suppressions have to be set before it.
 */
#include "platform/report/Report.h"

#include "platform/report/PagedReport.h"
#include "platform/report/LayoutJson.h"
#include "platform/report/Program.h"
#include "platform/report/ReportError.h"

namespace report {

Report::Report(Layout layout) : m_layout(std::move(layout))
{
    for (const FormulaDef& f : m_layout.formulas)
        m_formulaTexts.push_back(f.text);
    // Each sub-report is built from a copy of its layout and builds its own sub-reports the same
    // way; later changes to it do not reach the layout held here.
    for (const SubreportDef& s : m_layout.subreports)
        m_subreports.emplace_back(s.name, std::make_unique<Report>(*s.layout));
}

Report::~Report() = default;

std::unique_ptr<Report> Report::load(const QString& layoutName)
{
    return std::make_unique<Report>(loadLayout(layoutName));
}

void Report::setData(const DataTable& data)
{
    // Binding again, by any of the three ways, replaces the earlier rows.
    m_data = bindTable(m_layout, data);
}

void Report::bind(db::Query& query)
{
    m_data = bindQuery(m_layout, query);
}

void Report::bind(db::SqliteRows& rows)
{
    m_data = bindRows(m_layout, rows);
}

namespace {

// Marked noreturn so that subreport can end with this call and no return value.
[[noreturn]] void noSuch(const Layout& l, const QString& what, const QString& name)
{
    throw Error(QStringLiteral("The report layout %1 has no %2 \"%3\".").arg(l.name, what, name));
}

} // namespace

void Report::setText(const QString& object, const QString& text)
{
    const auto found = m_layout.findObjects(object);
    if (found.empty() || m_layout.sections[found[0].first].objects[found[0].second].type != ObjectType::Text)
        noSuch(m_layout, QStringLiteral("text object"), object);
    // Several objects may share a name, and each match, a pair of section and object index, gets
    // the text.
    for (const auto& [s, o] : found)
        m_layout.sections[s].objects[o].text = text;
}

QString Report::text(const QString& object) const
{
    const auto found = m_layout.findObjects(object);
    if (found.empty())
        noSuch(m_layout, QStringLiteral("text object"), object);
    return m_layout.sections[found[0].first].objects[found[0].second].text;
}

void Report::setFormulaText(int index, const QString& text)
{
    if (index < 1 || index > int(m_formulaTexts.size()))
        throw Error(QStringLiteral("The report layout %1 has no formula %2 (it has %3).")
                        .arg(m_layout.name).arg(index).arg(m_formulaTexts.size()));
    // The change is tried on a copy, so a text that throws leaves the current ones as they were.
    // Position 3 is texts[2].
    std::vector<QString> texts = m_formulaTexts;
    texts[index - 1] = text;
    // The whole layout is compiled, not just this text, since a formula that parses may still
    // close a cycle with others. Formulas changed one after another must therefore compile
    // together after every single step.
    Program check(m_layout, texts); // throws, naming the formula and the position
    m_formulaTexts = std::move(texts);
}

QString Report::formulaText(int index) const
{
    if (index < 1 || index > int(m_formulaTexts.size()))
        throw Error(QStringLiteral("The report layout %1 has no formula %2.").arg(m_layout.name).arg(index));
    return m_formulaTexts[index - 1];
}

void Report::suppressSection(const QString& section, bool suppress)
{
    const int i = m_layout.sectionIndex(section);
    if (i < 0)
        noSuch(m_layout, QStringLiteral("section"), section);
    m_layout.sections[i].suppress = suppress;
}

void Report::suppressObject(const QString& object, bool suppress)
{
    const auto found = m_layout.findObjects(object);
    if (found.empty())
        noSuch(m_layout, QStringLiteral("object"), object);
    for (const auto& [s, o] : found)
        m_layout.sections[s].objects[o].suppress = suppress;
}

void Report::suppressTag(const QString& tag, bool suppress)
{
    bool any = false;
    for (const SectionDef& s : m_layout.sections)
        for (const ObjectDef& o : s.objects)
            any = any || o.tags.contains(tag);
    // An unknown tag throws even when the call would lift a suppression.
    if (!any)
        noSuch(m_layout, QStringLiteral("object tagged"), tag);
    // The tag is remembered apart from the objects' own flags, so lifting it does not show an
    // object that suppressObject has hidden.
    if (suppress)
        m_suppressedTags.insert(tag);
    else
        m_suppressedTags.remove(tag);
}

bool Report::sectionSuppressed(int section) const
{
    // Tells the fixed flag only; the layout's suppressIf conditions are compiled by Program and
    // not looked at here. The index is 0-based and unchecked.
    return m_layout.sections[section].suppress;
}

bool Report::objectSuppressed(int section, int object) const
{
    const ObjectDef& o = m_layout.sections[section].objects[object];
    if (o.suppress)
        return true;
    // One suppressed tag is enough to hide the object, whatever its other tags.
    for (const QString& t : o.tags)
        if (m_suppressedTags.contains(t))
            return true;
    return false;
}

// The reference stays good as long as this Report lives. An unknown name throws here, while
// findSubreport answers null.
Report& Report::subreport(const QString& name)
{
    for (auto& [n, r] : m_subreports)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return *r;
    noSuch(m_layout, QStringLiteral("sub-report"), name);
}

const Report* Report::findSubreport(const QString& name) const
{
    for (const auto& [n, r] : m_subreports)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return r.get();
    return nullptr;
}

Document Report::render() const
{
    const PagedReport paged(*this);
    Document doc;
    doc.name = m_layout.name;
    doc.margins = m_layout.page.margins;
    // All pages are held in memory together once this ends; no pages give a document with only its
    // name and margins.
    for (int i = 0; i < paged.pageCount(); ++i)
        doc.pages.push_back(paged.page(i));
    return doc;
}

} // namespace report
