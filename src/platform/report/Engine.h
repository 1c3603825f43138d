#pragma once

#include "platform/report/PageModel.h"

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
// the rows linked to that section's record. Pages are laid out twice, the
// second time knowing the page count ("Page n of m").
class Engine {
public:
    explicit Engine(const Report& report);
    ~Engine();
    Document render();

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
    struct Block {
        double height = 0;
        std::vector<PageItem> items;
    };

    const Program& programFor(const Report& report);
    void collect(const Run& run, int mainPos, double x, std::vector<Band>& out);
    void emitSection(const Run& run, int section, int pos, int mainPos, double x, std::vector<Band>& out);
    const Run& subRun(const Report& parent, const Run& parentRun, int pos, const QString& subName);
    Block renderSection(const Run& run, int section, int pos, const PageInfo& page) const;
    Document paginate(const std::vector<Band>& bands, int totalPages);

    const Report& m_report;
    QDate m_printDate;
    std::map<const Report*, std::unique_ptr<Program>> m_programs;
    std::map<const Report*, std::unordered_map<QString, std::vector<int>>> m_linkIndex;
    std::vector<std::unique_ptr<Run>> m_runs;
};

} // namespace report
