// Every expression of every stored layout is read as its writer meant it:
// "and" binds before "or", so a condition that mixes the two without
// parentheses says something else than it reads ("IsNull({A}) or Trim({A})
// = "" and …" hides the section whenever A is NULL). Each suppression
// condition, formula, group key and field value is parsed by the report
// runtime itself, so parentheses and quoted texts count as the runtime
// counts them.
#include "platform/report/Expr.h"
#include "platform/report/LayoutJson.h"
#include "platform/report/Program.h"
#include "reports/Layouts.h"

#include <QDir>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

bool isLogical(const report::Node& n, report::Op op) { return n.kind == report::NodeKind::Binary && n.op == op; }

// The positions of the "and"/"or" operators whose operand is the other one
// written without parentheses around it.
QList<int> unparenthesizedMixes(const report::Node& root)
{
    QList<int> at;
    std::function<void(const report::Node&)> walk = [&](const report::Node& n) {
        for (const report::Op op : {report::Op::And, report::Op::Or}) {
            const report::Op other = op == report::Op::And ? report::Op::Or : report::Op::And;
            if (isLogical(n, op))
                for (const auto& operand : n.args)
                    if (isLogical(*operand, other) && !operand->parenthesized)
                        at << n.pos;
        }
        for (const auto& a : n.args)
            walk(*a);
    };
    walk(root);
    return at;
}

QList<int> mixesIn(const QString& text) { return unparenthesizedMixes(*report::parseExpression(text, u"probe"_s)); }

// "<owner>: position n, m" for each expression of the layout (its
// sub-reports' too) that mixes "and" and "or" without parentheses.
QStringList mixedExpressions(const report::Layout& layout)
{
    QStringList found;
    const report::Program program(layout, {});
    auto check = [&](const report::CompiledExpr& e) {
        if (!e)
            return;
        const QList<int> at = unparenthesizedMixes(*e.root);
        if (at.isEmpty())
            return;
        QStringList positions;
        for (const int p : at)
            positions << QString::number(p);
        found << e.owner + u": position "_s + positions.join(u", "_s);
    };
    for (const auto& e : program.formulas)
        check(e);
    for (const auto& e : program.groupKeys)
        check(e);
    for (const auto& e : program.groupSuppress)
        check(e);
    check(program.recordSuppress);
    for (const auto& e : program.sectionSuppress)
        check(e);
    for (const auto& section : program.objects)
        for (const report::ObjectExprs& o : section) {
            check(o.value);
            check(o.suppressIf);
        }
    for (const report::SubreportDef& s : layout.subreports)
        found += mixedExpressions(*s.layout);
    return found;
}

} // namespace

TEST(LayoutExpressions, TheCheckReadsParenthesesAndQuotedTextsAsTheRuntimeDoes)
{
    EXPECT_EQ(mixesIn(u"IsNull({A}) or Trim({A}) = \"\" and IsNull({B})"_s), QList<int>{13});
    EXPECT_EQ(mixesIn(u"{A} and {B} or {C}"_s), QList<int>{13});
    EXPECT_EQ(mixesIn(u"if {A} or {B} and {C} then 1 else 2"_s), QList<int>{8});
    EXPECT_EQ(mixesIn(u"not ({A} or {B} and {C})"_s), QList<int>{10});
    // Parenthesized either way, one kind alone, or the words inside a quoted text: as meant.
    for (const QString& meant :
         {u"(IsNull({A}) or Trim({A}) = \"\") and (IsNull({B}) or Trim({B}) = \"\")"_s, u"{A} or ({B} and {C})"_s,
          u"({A} and {B}) or {C}"_s, u"{A} or {B} or {C}"_s, u"{A} and {B} and {C}"_s,
          u"{A} = \"x or y\" and {B} = 'p and (q'"_s, u"Trim({A} & \" or \") = \"\" and {B}"_s})
        EXPECT_TRUE(mixesIn(meant).isEmpty()) << meant.toStdString();
}

TEST(LayoutExpressions, NoStoredLayoutMixesAndWithOrWithoutParentheses)
{
    reports::registerLayouts();
    const QStringList layouts = QDir(u":/layouts"_s).entryList({u"*.json"_s}, QDir::Files, QDir::Name);
    ASSERT_GT(layouts.size(), 60);
    QStringList found;
    for (const QString& file : layouts)
        found += mixedExpressions(report::loadLayout(file.chopped(5)));
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}
