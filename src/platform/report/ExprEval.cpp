/*
 * Turns the names in a parsed tree into indexes and then works out the tree's value.
 * resolveExpression must run first: it walks the tree once, asks the Scope for each name and
 * writes the answer into Node::index, which evaluate later hands to the EvalContext without
 * looking at names again. An aggregate call is rewritten in place while resolving, so evaluate
 * asks the context for a finished figure instead of computing its argument. Null is an ordinary
 * value here and passes through most operators, while a mismatch of types throws an Error with the
 * owner and the position.
 */
#include "platform/report/Expr.h"
#include "platform/report/FieldFormat.h"
#include "platform/report/ReportError.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

[[noreturn]] void fail(const QString& owner, const QString& what, int pos)
{
    throw Error(QStringLiteral("%1: %2 at position %3.").arg(owner, what).arg(pos));
}

// Both argument bounds are inclusive. They are checked while resolving, which is why call() may
// read a[0] without testing the size.
struct FunctionInfo {
    const char* name;
    Function fn;
    int minArgs;
    int maxArgs;
};

// A new function needs an entry here and a case in call(); with the entry alone it would resolve
// and then yield Null.
constexpr FunctionInfo functions[] = {
    {"IsNull", Function::IsNull, 1, 1}, {"Round", Function::Round, 1, 2}, {"Truncate", Function::Truncate, 1, 2},
    {"ToText", Function::ToText, 1, 3}, {"Abs", Function::Abs, 1, 1},     {"Trim", Function::Trim, 1, 1},
    {"Chr", Function::Chr, 1, 1},       {"Lines", Function::Lines, 1, 32},
};

struct AggregateInfo {
    const char* name;
    AggregateKind kind;
};

// Searched before the functions table, so a name listed in both would be taken as an aggregate.
constexpr AggregateInfo aggregates[] = {
    {"Sum", AggregateKind::Sum},
    {"Count", AggregateKind::Count},
    {"RunningSum", AggregateKind::RunningSum},
    {"RunningCount", AggregateKind::RunningCount},
};

struct SpecialInfo {
    const char* name;
    Special special;
};

constexpr SpecialInfo specials[] = {
    {"PageNumber", Special::PageNumber},
    {"TotalPageCount", Special::TotalPageCount},
    {"PrintDate", Special::PrintDate},
};

// Works depth first and changes the nodes as it goes. insideAggregate is handed down through every
// nested call and operator, so Sum(Abs(Sum(x))) is refused as surely as Sum(Sum(x)).
void resolve(Node& n, Scope& scope, const QString& owner, bool insideAggregate)
{
    switch (n.kind) {
    case NodeKind::Literal:
        return;
    case NodeKind::Field:
        n.index = scope.fieldIndex(n.table, n.name);
        if (n.index < 0)
            fail(owner, QStringLiteral("unknown field \"{%1}\"").arg(n.table.isEmpty() ? n.name : n.table + u'.' + n.name), n.pos);
        return;
    case NodeKind::Formula:
        n.index = scope.formulaIndex(n.name);
        if (n.index < 0)
            fail(owner, QStringLiteral("unknown formula \"{@%1}\"").arg(n.name), n.pos);
        return;
    case NodeKind::Special:
        for (const auto& s : specials) {
            if (n.name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) {
                n.index = int(s.special);
                return;
            }
        }
        fail(owner, QStringLiteral("unknown name \"%1\"").arg(n.name), n.pos);
    case NodeKind::Call: {
        for (const auto& a : aggregates) {
            if (n.name.compare(QLatin1String(a.name), Qt::CaseInsensitive) != 0)
                continue;
            if (insideAggregate || !scope.aggregatesAllowed())
                fail(owner, QStringLiteral("%1 cannot be used here").arg(QLatin1String(a.name)), n.pos);
            if (n.args.empty() || n.args.size() > 2)
                fail(owner, QStringLiteral("%1 takes 1 or 2 arguments").arg(QLatin1String(a.name)), n.pos);
            // The argument is resolved before it is registered, so the scope receives a node whose
            // fields and formulas already carry their indexes.
            resolve(*n.args[0], scope, owner, true);
            // Level -1 means that no group was written. The scope may answer -1 as well and that
            // is accepted; only a lower value counts as an unknown group.
            int level = -1;
            if (n.args.size() == 2) {
                level = scope.groupLevel(*n.args[1]);
                if (level < -1)
                    fail(owner, QStringLiteral("no group is kept on this"), n.args[1]->pos);
                // The group argument only names a level and has no value to evaluate, so it is
                // dropped once its position is no longer needed for the message above.
                n.args.pop_back();
            }
            // Changing the kind makes a second resolve of the same tree stop at this node, so the
            // aggregate is not registered twice. The scope gets a bare pointer to the argument,
            // which this node still owns: it is valid only as long as the tree lives.
            n.kind = NodeKind::Aggregate;
            n.index = scope.addAggregate(a.kind, n.args[0].get(), level);
            return;
        }
        for (const auto& f : functions) {
            if (n.name.compare(QLatin1String(f.name), Qt::CaseInsensitive) != 0)
                continue;
            const int count = int(n.args.size());
            if (count < f.minArgs || count > f.maxArgs)
                fail(owner,
                     f.minArgs == f.maxArgs ? QStringLiteral("%1 takes %2 argument(s)").arg(QLatin1String(f.name)).arg(f.minArgs)
                                            : QStringLiteral("%1 takes %2 to %3 arguments").arg(QLatin1String(f.name)).arg(f.minArgs).arg(f.maxArgs),
                     n.pos);
            n.index = int(f.fn);
            for (auto& a : n.args)
                resolve(*a, scope, owner, insideAggregate);
            return;
        }
        fail(owner, QStringLiteral("unknown function \"%1\"").arg(n.name), n.pos);
    }
    case NodeKind::Aggregate:
        return; // already resolved
    case NodeKind::Unary:
    case NodeKind::Binary:
    case NodeKind::If:
        for (auto& a : n.args)
            resolve(*a, scope, owner, insideAggregate);
        return;
    }
}

bool isDateLike(const Value& v) { return v.type() == Value::Type::Date || v.type() == Value::Type::DateTime; }

QString typeMismatch(const char* what, const Value& a, const Value& b)
{
    return QStringLiteral("cannot %1 %2 and %3").arg(QLatin1String(what), Value::typeName(a.type()), Value::typeName(b.type()));
}

// Tries the cases in order: Null, two figures, two texts, a date moved by days, two dates. What
// matches none of them ends in the error at the bottom, for example a number plus a date, since
// the date has to stand on the left.
Value arithmetic(Op op, const Value& a, const Value& b, const QString& owner, int pos)
{
    using T = Value::Type;
    // Tested before the types, so Null plus a text gives Null and no type error.
    if (a.isNull() || b.isNull())
        return {};
    // One side of money is enough to make a sum or difference money; the other side is then read
    // as money too.
    const bool money = a.type() == T::Money || b.type() == T::Money;
    if (a.isNumeric() && b.isNumeric()) {
        switch (op) {
        case Op::Add:
            return money ? Value::money(a.toMoney() + b.toMoney()) : Value::number(a.toDouble() + b.toDouble());
        case Op::Sub:
            return money ? Value::money(a.toMoney() - b.toMoney()) : Value::number(a.toDouble() - b.toDouble());
        case Op::Mul:
        {
            // A product with money is money's exact product, a number read as
            // money to the ten-thousandth as the columns hold it. Two columns
            // of money (yards times a price) give a plain number, shown as
            // numbers are, worked out exactly all the same.
            if (!money)
                return Value::number(a.toDouble() * b.toDouble());
            const ::Money product = a.toMoney().times(b.toMoney());
            const bool both = a.type() == T::Money && b.type() == T::Money;
            return both ? Value::number(product.toDouble()) : Value::money(product);
        }
        case Op::Div:
            // A division by zero shows nothing rather than stopping the whole report.
            if (b.toDouble() == 0.0)
                return {};
            // A quotient is a plain number even when money is divided, so it is not held to
            // money's four decimals.
            return Value::number(a.toDouble() / b.toDouble());
        default:
            break;
        }
    }
    // Only text plus text joins with "+". A text plus a number goes on to the error, while "&"
    // accepts both.
    if (op == Op::Add && a.type() == T::String && b.type() == T::String)
        return Value::string(a.toString() + b.toString());
    // Days are whole: the figure is rounded first, halves away from zero, so a date plus 1.5 moves
    // two days on and a date minus 1.5 two days back.
    if ((op == Op::Add || op == Op::Sub) && isDateLike(a) && b.isNumeric()) {
        const qint64 days = qint64(std::llround(b.toDouble())) * (op == Op::Add ? 1 : -1);
        return a.type() == T::Date ? Value::date(a.toDate().addDays(days)) : Value::dateTime(a.toDateTime().addDays(days));
    }
    // Counts calendar days from b to a, so 10 March minus 1 March gives 9 and the reverse gives
    // -9.
    if (op == Op::Sub && isDateLike(a) && isDateLike(b))
        return Value::number(double(b.toDate().daysTo(a.toDate())));
    const char* verb = op == Op::Add ? "add" : op == Op::Sub ? "subtract" : op == Op::Mul ? "multiply" : "divide";
    fail(owner, typeMismatch(verb, a, b), pos);
}

// Expects a Bool facing a number to have been turned into a number already, as evaluate does. The
// last test lets two texts or two Bools through.
bool comparable(const Value& a, const Value& b)
{
    return (a.isNumeric() && b.isNumeric()) || (isDateLike(a) && isDateLike(b)) || a.type() == b.type();
}

// Stands in for a missing else, so that both outcomes of the "if" have the same kind. A date has
// no such neutral value and gives Null, as Null itself does.
Value defaultLike(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Bool: return Value::boolean(false);
    case Value::Type::Number: return Value::number(0);
    case Value::Type::Money: return Value::money({});
    case Value::Type::String: return Value::string({});
    default: return {};
    }
}

// The second argument is read by its type: for a figure, a text is a pattern and a number is a
// count of decimals; for a date it is taken as a pattern. Null becomes an empty text, so the
// result is a text in every case.
Value toText(const std::vector<Value>& a)
{
    const Value& x = a[0];
    if (x.isNull())
        return Value::string({});
    if (x.isNumeric()) {
        if (a.size() >= 2 && a[1].type() == Value::Type::String)
            return Value::string(pageText(x, a[1].toString()));
        // More decimals than a double's 15 digits would only print noise.
        const int decimals = a.size() >= 2 ? int(std::clamp(std::round(a[1].toDouble()), 0.0, 15.0)) : 2;
        // The separator is read only together with a count of decimals; a pattern returns above
        // and leaves a third argument unused.
        const QString separator = a.size() >= 3 ? a[2].toString() : QStringLiteral(",");
        return Value::string(fixedNumber(x, decimals, separator));
    }
    if (isDateLike(x)) {
        if (a.size() >= 2)
            return Value::string(formatValue(x, a[1].toString()));
        return Value::string(x.toString());
    }
    return Value::string(x.toString());
}

// Cuts the decimals beyond `decimals` off, towards zero (money exactly).
Value truncated(const Value& x, int decimals)
{
    decimals = std::clamp(decimals, 0, 15);
    if (x.type() == Value::Type::Money) {
        if (decimals >= 4)
            return x;
        // Money counts in ten-thousandths, so with 2 decimals the factor is 100 and 12.3456 goes
        // from 123456 units to 123400, which is 12.34. Integer division cuts towards zero, so
        // -12.3456 gives -12.34.
        std::int64_t factor = 1;
        for (int i = decimals; i < 4; ++i)
            factor *= 10;
        const std::int64_t units = x.toMoney().units();
        return Value::money(::Money::fromUnits(units / factor * factor));
    }
    if (x.type() != Value::Type::Number)
        return x;
    // A decimal such as 1.23 is held as 1.2299999…: nudge it before cutting.
    const double scale = std::pow(10.0, decimals);
    // For 0.29 at 2 decimals the product is 28.999999999999996, which would be cut to 28; with the
    // nudge it is cut to 29 and gives 0.29. The nudge follows the sign, so negative figures behave
    // alike.
    const double scaled = x.toDouble() * scale;
    return Value::number(std::trunc(scaled + (scaled >= 0 ? 1e-7 : -1e-7)) / scale);
}

// Receives arguments that are already evaluated and within the bounds of the functions table. Null
// arrives here like any other value, because IsNull has to see it, so each function decides for
// itself what Null gives.
Value call(Function fn, const std::vector<Value>& a)
{
    switch (fn) {
    case Function::IsNull:
        return Value::boolean(a[0].isNull());
    case Function::Round:
        if (a[0].isNull())
            return {};
        return roundHalfEven(a[0], a.size() > 1 ? int(std::lround(a[1].toDouble())) : 0);
    case Function::Truncate:
        if (a[0].isNull())
            return {};
        return truncated(a[0], a.size() > 1 ? int(std::lround(a[1].toDouble())) : 0);
    case Function::ToText:
        return toText(a);
    case Function::Abs:
        // Money is negated as money and does not pass through a double, so it keeps its exact
        // amount and its type.
        if (a[0].type() == Value::Type::Money)
            return Value::money(a[0].toMoney().isNegative() ? -a[0].toMoney() : a[0].toMoney());
        return a[0].isNull() ? Value() : Value::number(std::fabs(a[0].toDouble()));
    case Function::Trim:
        return a[0].isNull() ? Value() : Value::string(a[0].toString().trimmed());
    case Function::Chr: {
        // A code that is no character (a negative or huge number, half a
        // surrogate pair) gives no text.
        if (a[0].isNull())
            return {};
        const double code = std::round(a[0].toDouble());
        // The range is written as a negation so that a NaN, which fails every comparison, is
        // refused too. It also comes first, so the cast only sees a code that fits. Chr(10) passes
        // and gives a line break.
        if (!(code >= 1 && code <= 0xFFFF) || QChar::isSurrogate(char32_t(code)))
            return Value::string({});
        return Value::string(QString(QChar(char16_t(code))));
    }
    case Function::Lines: {
        QStringList lines;
        for (const Value& v : a) {
            QString line = v.toString();
            // Only the end of a line is stripped; spaces in front stay as an indent. Lines("A ", "
            // ", "  B") gives "A" and "  B" on two lines, with no gap for the blank one.
            while (!line.isEmpty() && line.back().isSpace())
                line.chop(1);
            if (!line.trimmed().isEmpty())
                lines << line;
        }
        return Value::string(lines.join(u'\n'));
    }
    }
    return {};
}

} // namespace

// If this throws, the nodes before the failing one are already resolved and their aggregates
// registered, so the tree is left half done.
void resolveExpression(Node& root, Scope& scope, const QString& owner)
{
    resolve(root, scope, owner, false);
}

// Calls itself for the operands and changes nothing in the tree, so one resolved tree can be
// evaluated again for record after record. Field, formula, special and aggregate nodes are
// answered by the context from the index alone.
Value evaluate(const Node& n, EvalContext& ctx, const QString& owner)
{
    switch (n.kind) {
    case NodeKind::Literal:
        return n.literal;
    case NodeKind::Field:
        return ctx.field(n.index);
    case NodeKind::Formula:
        return ctx.formula(n.index);
    case NodeKind::Special:
        return ctx.special(Special(n.index));
    case NodeKind::Aggregate:
        return ctx.aggregate(n.index);
    case NodeKind::Unary: {
        const Value v = evaluate(*n.args[0], ctx, owner);
        // Covers "not" as well as the minus sign: not Null is Null, neither true nor false.
        if (v.isNull())
            return {};
        if (n.op == Op::Not)
            return Value::boolean(!v.toBool());
        if (v.type() == Value::Type::Money)
            return Value::money(-v.toMoney());
        if (v.type() == Value::Type::Number)
            return Value::number(-v.toDouble());
        fail(owner, QStringLiteral("cannot negate %1").arg(Value::typeName(v.type())), n.pos);
    }
    case NodeKind::If: {
        const Value c = evaluate(*n.args[0], ctx, owner);
        // Only the chosen branch is evaluated, so a type mismatch in the other one does not throw.
        if (c.toBool())
            return evaluate(*n.args[1], ctx, owner);
        if (n.args.size() == 3)
            return evaluate(*n.args[2], ctx, owner);
        // The then branch is evaluated just to learn its kind, so an error in it surfaces even
        // though the condition did not hold.
        return defaultLike(evaluate(*n.args[1], ctx, owner));
    }
    case NodeKind::Binary: {
        // "and" and "or" stop at the first side that settles the result, and they answer a Bool
        // even when a side is Null, unlike the comparisons further down.
        if (n.op == Op::And) {
            if (!evaluate(*n.args[0], ctx, owner).toBool())
                return Value::boolean(false);
            return Value::boolean(evaluate(*n.args[1], ctx, owner).toBool());
        }
        if (n.op == Op::Or) {
            if (evaluate(*n.args[0], ctx, owner).toBool())
                return Value::boolean(true);
            return Value::boolean(evaluate(*n.args[1], ctx, owner).toBool());
        }
        Value a = evaluate(*n.args[0], ctx, owner);
        Value b = evaluate(*n.args[1], ctx, owner);
        // A yes/no column is a 0/1 number in the database; it compares with true and false.
        if (a.type() == Value::Type::Bool && b.isNumeric())
            a = Value::number(a.toDouble());
        // Done ahead of the switch, so the conversion also holds for arithmetic and for "&". Two
        // Bools are left alone and compare as equal types.
        if (b.type() == Value::Type::Bool && a.isNumeric())
            b = Value::number(b.toDouble());
        switch (n.op) {
        case Op::Concat:
            // Comes before the Null test, so one Null side does not turn the whole joined text
            // into Null.
            return Value::string(a.toString() + b.toString());
        case Op::Add:
        case Op::Sub:
        case Op::Mul:
        case Op::Div:
            return arithmetic(n.op, a, b, owner, n.pos);
        default:
            break;
        }
        // Null = Null gives Null, not true, and so does "<>"; a formula has to use IsNull to find
        // an empty value.
        if (a.isNull() || b.isNull())
            return {};
        if (!comparable(a, b))
            fail(owner, typeMismatch("compare", a, b), n.pos);
        const int c = compare(a, b);
        switch (n.op) {
        case Op::Eq: return Value::boolean(c == 0);
        case Op::Ne: return Value::boolean(c != 0);
        case Op::Lt: return Value::boolean(c < 0);
        case Op::Le: return Value::boolean(c <= 0);
        case Op::Gt: return Value::boolean(c > 0);
        case Op::Ge: return Value::boolean(c >= 0);
        default: return {};
        }
    }
    case NodeKind::Call: {
        std::vector<Value> args;
        args.reserve(n.args.size());
        for (const auto& a : n.args)
            args.push_back(evaluate(*a, ctx, owner));
        return call(Function(n.index), args);
    }
    }
    return {};
}

} // namespace report
