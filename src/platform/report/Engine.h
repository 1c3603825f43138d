#pragma once

#include "platform/report/PageModel.h"

#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace report {

class Report;
class Program;
class DataPass;
struct PageInfo;
struct SectionDef;

// Lays a report's rows out on pages: report header, page header (each page),
// group headers, detail, group footers, report footer, page footer (each
// page). A section moves to the next page when it does not fit; a group may
// end its page. Sub-reports print below the section that holds them, with
// the rows linked to that section's record.
//
// Pages are laid out in two passes. The first finds where each page begins
// and keeps only that (and so the page count, for "Page n of m"); page n is
// then laid out from its beginning whenever it is asked for, and nothing of
// it is kept, so a report of any length holds its rows and little else.
class Engine {
public:
    explicit Engine(const Report& report);
    ~Engine();

    // The first pass, done once.
    int pageCount();
    QSizeF pageSize() const;
    // Page `index` (0-based) laid out, its items in `room` (emptied first).
    Page page(int index, std::vector<PageItem> room = {});

private:
    struct Run;
    struct Band {
        const Run* run;
        int section;
        int pos;        // the run's record (-1: none)
        int mainPos;    // the main report's record the band belongs to
        double x;       // offset of a sub-report
        bool pageBreakAfter = false;
    };
    // The bands of one step of the main report: its report header, one of
    // its records (with the group sections around it and the sub-reports
    // inside them), or its report footer. The step owns the sub-report runs
    // its bands read.
    struct Step {
        std::vector<Band> bands;
        std::vector<std::unique_ptr<Run>> runs;
        bool breakAfter = false; // a group asks for a new page where the step has no band to carry it
    };
    // Where a page begins: the step and its band.
    struct Cursor {
        int step = 0;
        int band = 0;
        bool operator==(const Cursor&) const = default;
    };
    class Pager;

    // What is known of a section before any record: each object's text
    // style and whether the report hides it, and the section's height when
    // no record can change it (no object grows or is hidden by a condition).
    struct SectionPlan {
        std::vector<const TextStyle*> styles; // by object (text objects only)
        std::vector<char> hidden;             // by object
        // By object: a field shown on one line, whose number or date is
        // formatted only where the page is shown or written; and of those,
        // the fields that show a bound field as it stands.
        std::vector<char> oneLine;
        std::vector<char> plainField;
        double fixedHeight = -1;              // -1: worked out per record
        bool subreports = false;              // any object is a sub-report
    };
    // A layout's expressions and its sections' plans, made once per run.
    struct Compiled {
        std::unique_ptr<Program> program;
        std::vector<SectionPlan> sections;
    };
    const Compiled& compiledFor(const Report& report);
    int stepCount() const;
    // The bands of step `index`, into `out` (emptied first).
    void step(int index, Step& out);
    void collect(const Run& run, int mainPos, double x, Step& out);
    void collectHeader(const Run& run, int mainPos, double x, Step& out);
    void collectRecord(const Run& run, int pos, int mainPos, double x, Step& out);
    void collectFooter(const Run& run, int mainPos, double x, Step& out);
    void emitSection(const Run& run, int section, int pos, int mainPos, double x, Step& out);
    const Run& subRun(const Report& parent, const Run& parentRun, int pos, const QString& subName, Step& out);
    // The section's items at its record, placed with its top-left corner at
    // `at` and added to `out`; answers its height. Without `out` it works out
    // the height alone (finding pages).
    double renderSection(const Run& run, int section, int pos, const PageInfo& page, std::vector<PageItem>* out, QPointF at) const;
    void findPages();

    const Report& m_report;
    QDate m_printDate;
    QSizeF m_pageSize; // worked out once: every page asks for it
    std::map<const Report*, Compiled> m_compiled;
    // The text styles of every layout, shared with the pages laid out.
    std::shared_ptr<std::deque<TextStyle>> m_styles = std::make_shared<std::deque<TextStyle>>();
    std::map<const Report*, std::unordered_map<QString, std::vector<int>>> m_linkIndex;
    std::unique_ptr<Run> m_main;
    std::vector<Cursor> m_pageStarts; // empty until the first pass
    std::size_t m_itemsOnPage = 0;     // the most items a page laid out so far held
};

} // namespace report
