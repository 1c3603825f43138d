/*
 * Works out which rows of a run print, how they fall into groups and what their totals are. The
 * constructor groups the rows, drops single records, then drops whole groups, and regroups after
 * each removal, which also empties the totals. A total is computed when first asked for and then
 * kept in its slot. Expressions read through RecordContext, which calls back into DataPass, so
 * evaluating one expression may set off the computing of a total. Positions count the rows still
 * kept, not the rows of the table.
 */
#include "platform/report/DataPass.h"

#include "platform/report/ReportError.h"

namespace report {

Value RecordContext::field(int index) const
{
    return m_pass.field(m_pos, index);
}

// Worked out anew at each call, with this same context, so a formula used inside another reads the
// same record. One without a compiled expression gives Null.
Value RecordContext::formula(int index)
{
    const CompiledExpr& f = m_pass.program().formulas[index];
    return f ? report::evaluate(*f.root, *this, f.owner) : Value();
}

Value RecordContext::special(Special s) const
{
    switch (s) {
    case Special::PageNumber: return Value::number(m_page.pageNumber);
    case Special::TotalPageCount: return Value::number(m_page.totalPages);
    case Special::PrintDate: return Value::date(m_page.printDate);
    }
    return {};
}

DataPass::DataPass(const Program& program, const BoundTable& table, std::vector<int> rows, const QDate& printDate)
    : m_program(program), m_table(table), m_printDate(printDate), m_rows(std::move(rows))
{
    group();
    // No page exists yet, so a condition that reads the page number or page count gets 0 here.
    const PageInfo page{0, 0, printDate};

    if (program.recordSuppress) {
        // The verdicts are gathered for all positions before a row goes, so a condition that reads
        // a total sees the same total at each record.
        std::vector<bool> drop(m_rows.size());
        for (int pos = 0; pos < size(); ++pos)
            drop[pos] = evaluate(program.recordSuppress, pos, page).toBool();
        m_rows = keepIf(drop);
        group();
    }

    bool anyGroupCondition = false;
    for (const CompiledExpr& c : program.groupSuppress)
        anyGroupCondition = anyGroupCondition || bool(c);
    if (anyGroupCondition) {
        std::vector<bool> drop(m_rows.size());
        for (int level = 0; level < int(program.groupSuppress.size()); ++level) {
            if (!program.groupSuppress[level])
                continue;
            // Every level is judged on the same rows and totals: a group dropped at one level does
            // not change the verdict on another until the regrouping below.
            for (const Instance& g : m_instances[level]) {
                if (!evaluate(program.groupSuppress[level], g.last, page).toBool())
                    continue;
                for (int pos = g.first; pos <= g.last; ++pos)
                    drop[pos] = true;
            }
        }
        m_rows = keepIf(drop);
        group();
    }
}

std::vector<int> DataPass::keepIf(const std::vector<bool>& drop) const
{
    std::vector<int> kept;
    for (int pos = 0; pos < size(); ++pos)
        if (!drop[pos])
            kept.push_back(m_rows[pos]);
    return kept;
}

void DataPass::group()
{
    clearAggregates();
    const int levels = int(m_program.groupKeys.size());
    const PageInfo page{0, 0, m_printDate};
    // Most groups are on a bound field, compared where it lies; other keys are worked out first.
    std::vector<int> keyField(levels, -1);
    std::vector<std::vector<Value>> keys(levels);
    for (int level = 0; level < levels; ++level) {
        const CompiledExpr& key = m_program.groupKeys[level];
        if (key && key.root->kind == NodeKind::Field) {
            keyField[level] = key.root->index;
            continue;
        }
        for (int pos = 0; pos < size(); ++pos)
            keys[level].push_back(evaluate(key, pos, page));
    }
    auto sameKey = [&](int level, int pos) {
        const int f = keyField[level];
        return f >= 0 ? sameValue(field(pos, f), field(pos - 1, f)) : sameValue(keys[level][pos], keys[level][pos - 1]);
    };

    m_instances.assign(levels, {});
    m_instanceOf.assign(levels, std::vector<int>(m_rows.size(), 0));
    // With keys (A, 1), (A, 1), (B, 1) the outer level gets the instances 0-1 and 2-2. So does the
    // inner one: its key stays 1 at position 2, but changed is already true from the outer level.
    for (int pos = 0; pos < size(); ++pos) {
        bool changed = pos == 0;
        for (int level = 0; level < levels; ++level) {
            // A change of an outer key starts new groups at every inner level too.
            changed = changed || !sameKey(level, pos);
            if (changed)
                m_instances[level].push_back({pos, pos});
            m_instances[level].back().last = pos;
            m_instanceOf[level][pos] = int(m_instances[level].size()) - 1;
        }
    }
}

void DataPass::clearAggregates()
{
    m_slots.assign(m_program.aggregates.size(), Slot{});
}

Value DataPass::evaluate(const CompiledExpr& e, int pos, const PageInfo& page) const
{
    if (!e)
        return {};
    RecordContext ctx(*this, pos, page);
    return report::evaluate(*e.root, ctx, e.owner);
}

namespace {

// A sum keeps money exact while every value is money.
struct Accumulator {
    ::Money money;
    double number = 0;
    bool anyNumber = false;
    bool anyMoney = false;
    qint64 count = 0;

    void add(const Value& v)
    {
        // Nulls are neither summed nor counted, so a count is of values present, not of records.
        if (v.isNull())
            return;
        ++count;
        if (v.type() == Value::Type::Money) {
            money += v.toMoney();
            anyMoney = true;
        } else {
            number += v.toDouble();
            anyNumber = true;
        }
    }
    Value sum() const
    {
        // One value that is not money makes the whole sum a plain number: money 1.50 and the
        // number 2 give 3.5.
        if (anyNumber)
            return Value::number(number + money.toDouble());
        if (anyMoney)
            return Value::money(money);
        return Value::number(0);
    }
};

} // namespace

// Fills a slot in one walk over the rows, with one accumulator for each group of the aggregate's
// level, or a single one for the report. Amounts 5 and 7 in one group and 3 in the next give 12
// and 3 by instance; a running sum also keeps 5, 12, 3 by row.
void DataPass::compute(int slotIndex) const
{
    Slot& slot = m_slots[slotIndex];
    const AggregateDef& agg = m_program.aggregates[slotIndex];
    // The argument may read other totals, which are computed from within this call. Coming back to
    // a slot still being computed means a circle, which would otherwise recurse without end.
    if (slot.computing)
        throw Error(QStringLiteral("%1: a total depends on itself.").arg(agg.owner));
    slot.computing = true;

    const PageInfo page{0, 0, m_printDate};
    const bool running = agg.kind == AggregateKind::RunningSum || agg.kind == AggregateKind::RunningCount;
    const bool counting = agg.kind == AggregateKind::Count || agg.kind == AggregateKind::RunningCount;
    auto result = [&](const Accumulator& a) { return counting ? Value::number(double(a.count)) : a.sum(); };
    auto instanceOf = [&](int pos) { return agg.level < 0 ? 0 : m_instanceOf[agg.level][pos]; };
    const int instanceCount = agg.level < 0 ? 1 : int(m_instances[agg.level].size());

    std::vector<Accumulator> acc(std::max(1, instanceCount));
    slot.perRow.clear();
    // Most totals sum a bound field: read in place, not copied.
    const int plainField = agg.argument->kind == NodeKind::Field ? agg.argument->index : -1;
    for (int pos = 0; pos < size(); ++pos) {
        Accumulator& a = acc[instanceOf(pos)];
        if (plainField >= 0) {
            a.add(field(pos, plainField));
        } else {
            RecordContext ctx(*this, pos, page);
            a.add(report::evaluate(*agg.argument, ctx, agg.owner));
        }
        if (running)
            slot.perRow.push_back(result(a));
    }
    slot.perInstance.clear();
    for (const Accumulator& a : acc)
        slot.perInstance.push_back(result(a));
    slot.computing = false;
    slot.done = true;
}

Value DataPass::aggregate(int slotIndex, int pos) const
{
    if (!m_slots[slotIndex].done)
        compute(slotIndex);
    const Slot& slot = m_slots[slotIndex];
    const AggregateDef& agg = m_program.aggregates[slotIndex];
    const bool running = agg.kind == AggregateKind::RunningSum || agg.kind == AggregateKind::RunningCount;
    // Outside the records only a plain report total has a value to give; group totals and running
    // ones answer 0.
    if (pos < 0 || pos >= size())
        return agg.level < 0 && !running ? slot.perInstance.front() : Value::number(0);
    if (running)
        return slot.perRow[pos];
    return slot.perInstance[agg.level < 0 ? 0 : m_instanceOf[agg.level][pos]];
}

} // namespace report
