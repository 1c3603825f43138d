#pragma once

#include "platform/report/Expr.h"
#include "platform/report/Layout.h"

#include <memory>
#include <vector>

namespace report {

// One expression of a layout, parsed and resolved; empty when the layout has none there.
struct CompiledExpr {
    std::unique_ptr<Node> root;
    QString owner; // names the layout and the formula/object it belongs to, for messages
    explicit operator bool() const { return bool(root); }
};

struct AggregateDef {
    AggregateKind kind;
    const Node* argument;
    int level; // -1 the whole report, else the group's index
    QString owner;
};

struct ObjectExprs {
    CompiledExpr value;
    CompiledExpr suppressIf;
};

// A layout's expressions compiled against its fields, formulas and groups.
// Built for every run, after the procedure has replaced formula texts.
class Program : private Scope {
public:
    // `formulaTexts` holds the text of every formula, by 0-based index.
    // Throws report::Error naming the layout, the formula or object, and the position.
    Program(const Layout& layout, const std::vector<QString>& formulaTexts);

    const Layout& layout() const { return m_layout; }

    std::vector<CompiledExpr> formulas;
    std::vector<CompiledExpr> groupKeys;
    std::vector<CompiledExpr> groupSuppress;
    CompiledExpr recordSuppress;
    std::vector<CompiledExpr> sectionSuppress;        // by section
    std::vector<std::vector<ObjectExprs>> objects;    // by section, by object
    std::vector<AggregateDef> aggregates;

    // "Layout crptX, formula 5 {@Name}" — how messages name a formula.
    static QString formulaOwner(const Layout& layout, int index);

private:
    CompiledExpr compile(const QString& text, const QString& owner, bool allowAggregates);
    void checkFormulaCycles() const;

    int fieldIndex(const QString& table, const QString& field) const override;
    int formulaIndex(const QString& name) const override;
    int groupLevel(const Node& groupArgument) const override;
    int addAggregate(AggregateKind kind, const Node* argument, int level) override;
    bool aggregatesAllowed() const override { return m_allowAggregates; }

    const Layout& m_layout;
    bool m_allowAggregates = true;
    QString m_owner;
};

} // namespace report
