#pragma once

#include "platform/report/Value.h"

#include <QString>
#include <memory>
#include <vector>

namespace report {

// The formula language of our layouts, a small subset of the classic report
// formula syntax:
//   {Table.Field} {Field}  {@Formula}  123  1.5  "text"  'text'  true  false
//   if c then a [else b]   (a missing else gives false, 0 or "" after a's kind)
//   and or not   = <> < <= > >=   + - * /   & (joins texts)   ( )
//   IsNull(x) Round(x[,n]) Truncate(x[,n]) ToText(x[,decimals|pattern[,separator]]) Abs(x) Trim(s) Chr(n)
//                         (ToText writes a figure as a page shows it: a negative amount in parentheses)
//   Lines(a, b, ...)      the arguments' texts that are not blank, one per line (an address block)
//   Sum(x[,group]) Count(x[,group]) RunningSum(x[,group]) RunningCount(x[,group])
//   PageNumber TotalPageCount PrintDate
// A group is named by its key field ({Customer}) or by its name ("grpCustomer").
// Keywords and function names are read without regard to case.

enum class NodeKind { Literal, Field, Formula, Special, Unary, Binary, If, Call, Aggregate };
enum class Op { Neg, Not, Add, Sub, Mul, Div, Concat, Eq, Ne, Lt, Le, Gt, Ge, And, Or };
enum class Special { PageNumber, TotalPageCount, PrintDate };
enum class Function { IsNull, Round, Truncate, ToText, Abs, Trim, Chr, Lines };
enum class AggregateKind { Sum, Count, RunningSum, RunningCount };

struct Node {
    NodeKind kind = NodeKind::Literal;
    int pos = 0;          // 1-based character position in the text
    Value literal;        // Literal
    QString name;         // Field "Table.Field" or "Field"; Formula name; Call function name
    QString table;        // Field: the table part, empty when none was written
    int index = -1;       // resolved: field index, formula index, aggregate slot, Special, Function
    Op op = Op::Add;      // Unary, Binary
    bool parenthesized = false; // written inside "( )": the tree alone cannot tell "a or (b and c)" from "a or b and c"
    std::vector<std::unique_ptr<Node>> args;
};

// Parses a formula text. Throws report::Error "<owner>: <what> at position <n>."
// where owner names the formula or object the text belongs to.
std::unique_ptr<Node> parseExpression(const QString& text, const QString& owner);

// Names a parsed tree refers to, resolved by the layout that holds it.
class Scope {
public:
    virtual ~Scope() = default;
    // Index of a bound field; -1 when unknown (`table` may be empty or must be the layout's table).
    virtual int fieldIndex(const QString& table, const QString& field) const = 0;
    virtual int formulaIndex(const QString& name) const = 0;
    // Group level for an aggregate's second argument (a field node or a text literal); -2 when unknown.
    virtual int groupLevel(const Node& groupArgument) const = 0;
    // Registers an aggregate over `argument` (a node of the same tree) and returns its slot.
    virtual int addAggregate(AggregateKind kind, const Node* argument, int level) = 0;
    virtual bool aggregatesAllowed() const { return true; }
};

// Resolves names in place. Throws report::Error naming the owner and the position.
void resolveExpression(Node& root, Scope& scope, const QString& owner);

// The values an evaluation reads.
class EvalContext {
public:
    virtual ~EvalContext() = default;
    virtual Value field(int index) const = 0;
    virtual Value formula(int index) = 0;
    virtual Value aggregate(int slot) = 0;
    virtual Value special(Special s) const = 0;
};

// Evaluates a resolved tree. Null in arithmetic or comparison gives Null; an
// "if" whose condition is Null takes the else branch. Throws report::Error on
// a type mismatch that cannot be evaluated (text times a number), naming `owner`.
Value evaluate(const Node& node, EvalContext& ctx, const QString& owner);

} // namespace report
