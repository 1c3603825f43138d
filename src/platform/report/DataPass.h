#pragma once

#include "platform/report/DataTable.h"
#include "platform/report/Expr.h"
#include "platform/report/Program.h"

#include <QDate>
#include <optional>
#include <vector>

namespace report {

// What a page knows while it is laid out.
struct PageInfo {
    int pageNumber = 0;
    int totalPages = 0;
    QDate printDate;
};

// The rows of one run after its conditions, with their groups and totals.
// Records for which the layout's record condition holds are left out first;
// then every group whose condition holds with its final values (evaluated at
// its last record) is left out; the totals are computed again each time, so
// what is printed and what is summed always agree.
class DataPass {
public:
    // `rows` are indices into `table`, in the order they print.
    DataPass(const Program& program, const BoundTable& table, std::vector<int> rows, const QDate& printDate);

    struct Instance {
        int first; // positions in rows()
        int last;
    };

    const std::vector<int>& rows() const { return m_rows; }
    int size() const { return int(m_rows.size()); }
    const std::vector<Instance>& instances(int level) const { return m_instances[level]; }
    int instanceAt(int level, int pos) const { return m_instanceOf[level][pos]; }
    bool startsGroup(int level, int pos) const { return instances(level)[instanceAt(level, pos)].first == pos; }
    bool endsGroup(int level, int pos) const { return instances(level)[instanceAt(level, pos)].last == pos; }

    // An aggregate's value for the record at `pos` (-1: no record, as in an empty report).
    Value aggregate(int slot, int pos) const;

    const Program& program() const { return m_program; }
    const BoundTable& table() const { return m_table; }

    // A bound field of the record at `pos`, Null outside the records.
    Value field(int pos, int index) const
    {
        return pos < 0 || pos >= size() ? Value() : m_table.value(std::size_t(m_rows[std::size_t(pos)]), index);
    }

    // Evaluates a compiled expression for the record at `pos`.
    Value evaluate(const CompiledExpr& e, int pos, const PageInfo& page) const;

private:
    void group();
    void clearAggregates();
    std::vector<int> keepIf(const std::vector<bool>& drop) const;

    struct Slot {
        bool computing = false;
        bool done = false;
        std::vector<Value> perInstance; // Sum/Count: one per group instance (or one for the report)
        std::vector<Value> perRow;      // running kinds: one per position
    };
    void compute(int slot) const;

    const Program& m_program;
    const BoundTable& m_table;
    QDate m_printDate;
    std::vector<int> m_rows;
    std::vector<std::vector<Instance>> m_instances; // by level
    std::vector<std::vector<int>> m_instanceOf;     // by level, by position
    mutable std::vector<Slot> m_slots;
};

// The values an expression reads for one record of a pass.
class RecordContext : public EvalContext {
public:
    RecordContext(const DataPass& pass, int pos, const PageInfo& page) : m_pass(pass), m_pos(pos), m_page(page) {}
    Value field(int index) const override;
    Value formula(int index) override;
    Value aggregate(int slot) override { return m_pass.aggregate(slot, m_pos); }
    Value special(Special s) const override;

private:
    const DataPass& m_pass;
    int m_pos;
    const PageInfo& m_page;
};

} // namespace report
