/*
 * Turns a formula's text into a tree of nodes by recursive descent, with one token of lookahead.
 * Each grammar method starts with m_tok on the first token of its part and leaves it on the first
 * token after, so advance() is called exactly when a token has been used. Precedence lies in the
 * chain of calls, from "if" and "or", which bind loosest, down to signs and single operands. Names
 * are only recorded, not checked; that is left to resolveExpression. The first error throws, with
 * the owner and a 1-based position.
 */
#include "platform/report/Expr.h"
#include "platform/report/ReportError.h"

namespace report {

namespace {

// Keywords have no kind of their own: they arrive as Ident and the grammar methods tell them apart
// by their text.
enum class Tok { End, Number, String, Field, Ident, Symbol };

struct Token {
    Tok kind = Tok::End;
    // Held without its quotes or braces, so only the kind tells the text "if" from the keyword.
    QString text;  // symbol, identifier, field content, string content
    double number = 0;
    int pos = 0;   // 1-based
};

QString describe(const Token& t)
{
    switch (t.kind) {
    case Tok::End: return QStringLiteral("end of text");
    case Tok::Field: return QStringLiteral("\"{%1}\"").arg(t.text);
    case Tok::String: return QStringLiteral("text \"%1\"").arg(t.text);
    default: return QStringLiteral("\"%1\"").arg(t.text);
    }
}

class Parser {
public:
    // Reads the first token at once, so every method can rely on m_tok being filled. A bad first
    // character therefore throws from the constructor.
    Parser(const QString& text, const QString& owner) : m_text(text), m_owner(owner) { advance(); }

    std::unique_ptr<Node> parseAll()
    {
        if (m_tok.kind == Tok::End)
            fail(QStringLiteral("the formula is empty"), m_tok.pos);
        auto n = expression();
        // An expression stops at the first token it cannot use, so leftovers have to be refused
        // here: "1 2" parses the 1 and then fails at position 3.
        if (m_tok.kind != Tok::End)
            fail(QStringLiteral("unexpected %1").arg(describe(m_tok)), m_tok.pos);
        return n;
    }

private:
    [[noreturn]] void fail(const QString& what, int pos) const
    {
        throw Error(QStringLiteral("%1: %2 at position %3.").arg(m_owner, what).arg(pos));
    }

    bool isKeyword(const char* kw) const
    {
        return m_tok.kind == Tok::Ident && m_tok.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    // Compares the whole symbol, so "<" does not match a "<=" token.
    bool isSymbol(const char* s) const { return m_tok.kind == Tok::Symbol && m_tok.text == QLatin1String(s); }

    void expectSymbol(const char* s)
    {
        if (!isSymbol(s))
            fail(QStringLiteral("expected \"%1\" but found %2").arg(QLatin1String(s), describe(m_tok)), m_tok.pos);
        advance();
    }

    // Replaces m_tok with the next token and moves m_at past it. At the end of the text the token
    // stays End, placed one past the last character, and further calls leave it so.
    void advance()
    {
        const qsizetype n = m_text.size();
        while (m_at < n && m_text.at(m_at).isSpace())
            ++m_at;
        m_tok = Token{};
        m_tok.pos = int(m_at) + 1;
        if (m_at >= n)
            return;
        const QChar c = m_text.at(m_at);
        // A number may begin or end with its point (".5", "5."), but has no sign and no exponent:
        // "-5" is a minus and a 5, and "1e5" splits into 1 and the name e5, which the grammar then
        // refuses.
        if (c.isDigit() || (c == u'.' && m_at + 1 < n && m_text.at(m_at + 1).isDigit())) {
            qsizetype e = m_at;
            while (e < n && m_text.at(e).isDigit())
                ++e;
            if (e < n && m_text.at(e) == u'.') {
                ++e;
                while (e < n && m_text.at(e).isDigit())
                    ++e;
            }
            m_tok.kind = Tok::Number;
            m_tok.text = m_text.mid(m_at, e - m_at);
            m_tok.number = m_tok.text.toDouble();
            m_at = e;
            return;
        }
        // The text ends at the same kind of quote that opened it, so the other kind can stand
        // inside as it is. 'it''s' gives it's.
        if (c == u'"' || c == u'\'') {
            QString s;
            qsizetype i = m_at + 1;
            for (;;) {
                if (i >= n)
                    fail(QStringLiteral("the text that begins here has no closing quote"), m_tok.pos);
                if (m_text.at(i) == c) {
                    if (i + 1 < n && m_text.at(i + 1) == c) { // a doubled quote is one quote
                        s += c;
                        i += 2;
                        continue;
                    }
                    break;
                }
                s += m_text.at(i++);
            }
            m_tok.kind = Tok::String;
            m_tok.text = s;
            m_at = i + 1;
            return;
        }
        if (c == u'{') {
            // The first "}" closes the reference, so a name cannot contain one; anything else,
            // spaces and points included, is taken as written.
            const qsizetype close = m_text.indexOf(u'}', m_at);
            if (close < 0)
                fail(QStringLiteral("the field reference that begins here has no closing \"}\""), m_tok.pos);
            m_tok.kind = Tok::Field;
            m_tok.text = m_text.mid(m_at + 1, close - m_at - 1).trimmed();
            if (m_tok.text.isEmpty() || m_tok.text == QStringLiteral("@"))
                fail(QStringLiteral("empty field reference"), m_tok.pos);
            m_at = close + 1;
            return;
        }
        if (c.isLetter() || c == u'_') {
            qsizetype e = m_at;
            while (e < n && (m_text.at(e).isLetterOrNumber() || m_text.at(e) == u'_'))
                ++e;
            m_tok.kind = Tok::Ident;
            m_tok.text = m_text.mid(m_at, e - m_at);
            m_at = e;
            return;
        }
        // Tried before the single characters; otherwise "<=" would be split into "<" and "=", and
        // the "=" would be refused as an operand.
        static const char* const twoChar[] = {"<>", "<=", ">="};
        for (const char* s : twoChar) {
            if (m_text.mid(m_at, 2) == QLatin1String(s)) {
                m_tok.kind = Tok::Symbol;
                m_tok.text = QLatin1String(s);
                m_at += 2;
                return;
            }
        }
        if (QStringLiteral("+-*/&=<>(),").contains(c)) {
            m_tok.kind = Tok::Symbol;
            m_tok.text = c;
            ++m_at;
            return;
        }
        fail(QStringLiteral("unexpected character \"%1\"").arg(c), m_tok.pos);
    }

    static std::unique_ptr<Node> make(NodeKind kind, int pos)
    {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->pos = pos;
        return n;
    }

    // The position is that of the operator, so an error found on evaluating points at the sign and
    // not at the left operand. The left side is args[0], an order that subtraction, division and
    // comparison rely on.
    std::unique_ptr<Node> binary(Op op, int pos, std::unique_ptr<Node> l, std::unique_ptr<Node> r)
    {
        auto n = make(NodeKind::Binary, pos);
        n->op = op;
        n->args.push_back(std::move(l));
        n->args.push_back(std::move(r));
        return n;
    }

    // Condition and branches are full expressions, so a branch reaches as far as it can: in "if a
    // then 1 else 2 + 3" the else is 5. With nested ifs an "else" goes to the nearest one still
    // open.
    std::unique_ptr<Node> expression()
    {
        if (isKeyword("if")) {
            auto n = make(NodeKind::If, m_tok.pos);
            advance();
            n->args.push_back(expression());
            if (!isKeyword("then"))
                fail(QStringLiteral("expected \"then\" but found %1").arg(describe(m_tok)), m_tok.pos);
            advance();
            n->args.push_back(expression());
            // Without an else the node has two arguments instead of three, and evaluate tells the
            // cases apart by that count.
            if (isKeyword("else")) {
                advance();
                n->args.push_back(expression());
            }
            return n;
        }
        return orExpr();
    }

    // Each side is a whole "and" chain, so "a or b and c" becomes a or (b and c). The loop makes
    // the tree so far the left side of the next "or".
    std::unique_ptr<Node> orExpr()
    {
        auto l = andExpr();
        while (isKeyword("or")) {
            const int pos = m_tok.pos;
            advance();
            l = binary(Op::Or, pos, std::move(l), andExpr());
        }
        return l;
    }

    std::unique_ptr<Node> andExpr()
    {
        auto l = notExpr();
        while (isKeyword("and")) {
            const int pos = m_tok.pos;
            advance();
            l = binary(Op::And, pos, std::move(l), notExpr());
        }
        return l;
    }

    // Stands above comparison, so "not a = b" negates the whole comparison. It calls itself, which
    // allows "not not a".
    std::unique_ptr<Node> notExpr()
    {
        if (isKeyword("not")) {
            auto n = make(NodeKind::Unary, m_tok.pos);
            n->op = Op::Not;
            advance();
            n->args.push_back(notExpr());
            return n;
        }
        return comparison();
    }

    std::unique_ptr<Node> comparison()
    {
        auto l = concat();
        static const std::pair<const char*, Op> ops[] = {
            {"=", Op::Eq}, {"<>", Op::Ne}, {"<", Op::Lt}, {"<=", Op::Le}, {">", Op::Gt}, {">=", Op::Ge}};
        // Goes round again after each match, so comparisons chain from the left: "1 < 2 < 3"
        // compares the outcome of 1 < 2 with 3.
        for (;;) {
            bool matched = false;
            for (const auto& [sym, op] : ops) {
                if (isSymbol(sym)) {
                    const int pos = m_tok.pos;
                    advance();
                    l = binary(op, pos, std::move(l), concat());
                    matched = true;
                    break;
                }
            }
            if (!matched)
                return l;
        }
    }

    // "&" binds looser than "+", so "No. " & 1 + 2 joins the text with 3.
    std::unique_ptr<Node> concat()
    {
        auto l = additive();
        while (isSymbol("&")) {
            const int pos = m_tok.pos;
            advance();
            l = binary(Op::Concat, pos, std::move(l), additive());
        }
        return l;
    }

    // Looping instead of recursing on the right keeps the order from the left: 10 - 3 - 2 is (10 -
    // 3) - 2 = 5.
    std::unique_ptr<Node> additive()
    {
        auto l = multiplicative();
        while (isSymbol("+") || isSymbol("-")) {
            const Op op = isSymbol("+") ? Op::Add : Op::Sub;
            const int pos = m_tok.pos;
            advance();
            l = binary(op, pos, std::move(l), multiplicative());
        }
        return l;
    }

    // Grouped from the left as well, so 12 / 3 * 2 is 8 and not 2.
    std::unique_ptr<Node> multiplicative()
    {
        auto l = unary();
        while (isSymbol("*") || isSymbol("/")) {
            const Op op = isSymbol("*") ? Op::Mul : Op::Div;
            const int pos = m_tok.pos;
            advance();
            l = binary(op, pos, std::move(l), unary());
        }
        return l;
    }

    // A sign binds tighter than "*" and may follow an operator, as in "2 * -3". A leading "+" is
    // skipped without a node, so it does not check that its operand is a figure.
    std::unique_ptr<Node> unary()
    {
        if (isSymbol("-")) {
            auto n = make(NodeKind::Unary, m_tok.pos);
            n->op = Op::Neg;
            advance();
            n->args.push_back(unary());
            return n;
        }
        if (isSymbol("+")) {
            advance();
            return unary();
        }
        return primary();
    }

    std::unique_ptr<Node> primary()
    {
        // A copy, because advance() overwrites m_tok while the text and position are still needed
        // for the node.
        const Token t = m_tok;
        switch (t.kind) {
        case Tok::End:
            fail(QStringLiteral("unexpected end of text"), t.pos);
        case Tok::Number: {
            auto n = make(NodeKind::Literal, t.pos);
            n->literal = Value::number(t.number);
            advance();
            return n;
        }
        case Tok::String: {
            auto n = make(NodeKind::Literal, t.pos);
            n->literal = Value::string(t.text);
            advance();
            return n;
        }
        case Tok::Field: {
            advance();
            if (t.text.startsWith(u'@')) {
                auto n = make(NodeKind::Formula, t.pos);
                n->name = t.text.mid(1).trimmed();
                return n;
            }
            auto n = make(NodeKind::Field, t.pos);
            // Split at the first point only: "A.B.C" is field "B.C" of table "A". Without a point
            // the table stays empty and the scope has to find the field by its name alone.
            const qsizetype dot = t.text.indexOf(u'.');
            n->table = dot < 0 ? QString() : t.text.left(dot).trimmed();
            n->name = dot < 0 ? t.text : t.text.mid(dot + 1).trimmed();
            return n;
        }
        case Tok::Symbol:
            if (t.text == QStringLiteral("(")) {
                advance();
                auto n = expression();
                expectSymbol(")");
                // The inner node itself is returned with a mark, so parentheses add no node and
                // change nothing in evaluating; the grouping is already in the tree's shape.
                n->parenthesized = true;
                return n;
            }
            fail(QStringLiteral("unexpected %1").arg(describe(t)), t.pos);
        case Tok::Ident:
            break;
        }
        // Lets an "if" stand as an operand without parentheses, as in "1 + if c then 2 else 3".
        // Its last branch takes in everything that follows.
        if (isKeyword("if"))
            return expression();
        if (isKeyword("true") || isKeyword("false")) {
            auto n = make(NodeKind::Literal, t.pos);
            n->literal = Value::boolean(isKeyword("true"));
            advance();
            return n;
        }
        // Refused here, since a misplaced keyword would otherwise pass as a bare name and be
        // reported only on resolving, as an unknown name.
        static const char* const reserved[] = {"then", "else", "and", "or", "not"};
        for (const char* kw : reserved)
            if (isKeyword(kw))
                fail(QStringLiteral("unexpected %1").arg(describe(t)), t.pos);
        advance();
        if (isSymbol("(")) {
            auto n = make(NodeKind::Call, t.pos);
            n->name = t.text;
            advance();
            // An empty list is allowed at this point, as the number of arguments is checked on
            // resolving. A comma must be followed by another expression, so "Abs(1,)" fails at the
            // closing parenthesis.
            if (!isSymbol(")")) {
                for (;;) {
                    n->args.push_back(expression());
                    if (isSymbol(",")) {
                        advance();
                        continue;
                    }
                    break;
                }
            }
            expectSymbol(")");
            return n;
        }
        // Any other bare name ends up here, known or not; resolving compares it with the list of
        // special names and throws when it is not among them.
        auto n = make(NodeKind::Special, t.pos);
        n->name = t.text;
        return n;
    }

    // A reference to the caller's text, which must outlive the parser. The tokens and nodes hold
    // strings of their own, so the finished tree does not depend on it.
    const QString& m_text;
    QString m_owner;
    // The 0-based place of the first character not yet read. It is already past m_tok, so messages
    // take their position from the token.
    qsizetype m_at = 0;
    Token m_tok;
};

} // namespace

// The parser lives only for this call; the caller owns the returned tree and must resolve it
// before evaluating.
std::unique_ptr<Node> parseExpression(const QString& text, const QString& owner)
{
    return Parser(text, owner).parseAll();
}

} // namespace report
