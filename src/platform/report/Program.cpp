/*
 * Turns a layout's texts into resolved expression trees, in vectors that follow the order of the
 * layout's groups, formulas, sections and objects. The constructor sends each text through
 * compile, which parses it and resolves it with this object as the Scope; the private overrides
 * answer from the layout and collect aggregates. The steps run in a fixed order: group keys,
 * formulas, the cycle check, then conditions and objects. An Error on the way leaves no Program
 * behind.
 */
#include "platform/report/Program.h"
#include "platform/report/ReportError.h"

#include <functional>

namespace report {

QString Program::formulaOwner(const Layout& layout, int index)
{
    return QStringLiteral("Layout %1, formula %2 {@%3}").arg(layout.name).arg(index + 1).arg(layout.formulas.at(index).name);
}

// The layout is kept by reference and must outlive the Program.
Program::Program(const Layout& layout, const std::vector<QString>& formulaTexts) : m_layout(layout)
{
    const QString prefix = QStringLiteral("Layout %1, ").arg(layout.name);

    // Group keys first: aggregates need the groups, the groups need no aggregate.
    for (const GroupDef& g : layout.groups)
        groupKeys.push_back(compile(g.key, prefix + QStringLiteral("group %1").arg(g.name), false));
    for (int i = 0; i < int(layout.formulas.size()); ++i) {
        // An index past the end of formulaTexts falls back to the layout's own text, so a shorter
        // list is accepted.
        const QString& text = i < int(formulaTexts.size()) ? formulaTexts[i] : layout.formulas[i].text;
        formulas.push_back(compile(text, formulaOwner(layout, i), true));
    }
    // Needs the formulas complete, because the walk goes from one to another by index.
    checkFormulaCycles();
    for (const GroupDef& g : layout.groups)
        groupSuppress.push_back(compile(g.suppressIf, prefix + QStringLiteral("group %1 condition").arg(g.name), true));
    recordSuppress = compile(layout.recordSuppressIf, prefix + QStringLiteral("record condition"), true);
    for (const SectionDef& s : layout.sections) {
        sectionSuppress.push_back(compile(s.suppressIf, prefix + QStringLiteral("section %1 condition").arg(s.name), true));
        std::vector<ObjectExprs> exprs;
        for (const ObjectDef& o : s.objects) {
            const QString owner = prefix + QStringLiteral("object %1").arg(o.name.isEmpty() ? s.name + QStringLiteral(" (unnamed)") : o.name);
            ObjectExprs e;
            e.value = compile(o.value, owner, true);
            e.suppressIf = compile(o.suppressIf, owner + QStringLiteral(" condition"), true);
            exprs.push_back(std::move(e));
        }
        objects.push_back(std::move(exprs));
    }
}

CompiledExpr Program::compile(const QString& text, const QString& owner, bool allowAggregates)
{
    CompiledExpr e;
    e.owner = owner;
    // A blank text is no error: the result has an owner but no root and tests false.
    if (text.trimmed().isEmpty())
        return e;
    e.root = parseExpression(text, owner);
    // resolveExpression calls back into this Scope, and these two members tell the callbacks which
    // expression is being resolved.
    m_allowAggregates = allowAggregates;
    m_owner = owner;
    resolveExpression(*e.root, *this, owner);
    m_allowAggregates = true;
    return e;
}

void Program::checkFormulaCycles() const
{
    // 0 unvisited, 1 on the current path, 2 done.
    std::vector<int> state(formulas.size(), 0);
    std::function<void(int)> visit;
    std::function<void(const Node&, int)> walk = [&](const Node& n, int from) {
        if (n.kind == NodeKind::Formula) {
            // With formula 1 {@A} using {@B} and formula 2 {@B} using {@A}, the walk from A
            // reaches B, finds A still at 1 and reports formula 2 as referring to itself through
            // {@A}.
            if (state[n.index] == 1)
                throw Error(QStringLiteral("%1 refers to itself through {@%2}.")
                                .arg(formulaOwner(m_layout, from), m_layout.formulas[n.index].name));
            visit(n.index);
        }
        for (const auto& a : n.args)
            walk(*a, from);
    };
    visit = [&](int i) {
        if (state[i] != 0)
            return;
        state[i] = 1;
        if (formulas[i])
            walk(*formulas[i].root, i);
        state[i] = 2;
    };
    for (int i = 0; i < int(formulas.size()); ++i)
        visit(i);
}

int Program::fieldIndex(const QString& table, const QString& field) const
{
    if (!table.isEmpty() && table.compare(m_layout.table, Qt::CaseInsensitive) != 0)
        return -1;
    return m_layout.fieldIndex(field);
}

int Program::formulaIndex(const QString& name) const
{
    return m_layout.formulaIndex(name);
}

int Program::groupLevel(const Node& arg) const
{
    // A group is named either by a string or by the field it is keyed on. No match gives -2, since
    // -1 already means the whole report.
    if (arg.kind == NodeKind::Literal && arg.literal.type() == Value::Type::String) {
        const int g = m_layout.groupIndex(arg.literal.toString());
        return g >= 0 ? g : -2;
    }
    if (arg.kind == NodeKind::Field) {
        const int f = fieldIndex(arg.table, arg.name);
        for (int g = 0; g < int(groupKeys.size()); ++g) {
            const Node* key = groupKeys[g].root.get();
            // Only a key that is a bare field can match; the first such group wins.
            if (f >= 0 && key && key->kind == NodeKind::Field && key->index == f)
                return g;
        }
    }
    return -2;
}

int Program::addAggregate(AggregateKind kind, const Node* argument, int level)
{
    // Trees hang on unique_ptr, so moving a CompiledExpr into its vector does not move the nodes.
    aggregates.push_back({kind, argument, level, m_owner});
    return int(aggregates.size()) - 1;
}

} // namespace report
