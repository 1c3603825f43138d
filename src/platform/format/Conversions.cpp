#include "platform/format/Conversions.h"

#include <cmath>

namespace format {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// The test against 0 also catches -0.0, which comes out as plain 0.0.
double finiteOrZero(double v) { return std::isfinite(v) && v != 0 ? v : 0.0; }

// A number text taken apart by the strict reading.
struct Parsed {
    bool negative = false;
    QString mantissa; // digits with at most one point, no separators
    QString exponent; // "" or a signed whole number ("-3")
};

std::optional<Parsed> parse(QStringView input)
{
    QStringView t = input.trimmed();
    Parsed p;
    bool parens = false;
    // Parentheses already make the number negative, so no sign is taken inside them: "(-5)" is
    // refused because the minus stands where a digit is due.
    if (t.size() >= 2 && t.front() == u'(' && t.back() == u')') {
        parens = true;
        p.negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    qsizetype i = 0;
    bool sign = false;
    bool currency = false;
    auto skipBlanks = [&] {
        while (i < t.size() && isBlank(t[i]))
            ++i;
    };
    // Sign and currency sign in either order, before the digits.
    for (int round = 0; round < 2; ++round) {
        skipBlanks();
        // Each flag admits its character once, so "--5" stops at the second minus and finds no
        // digits.
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+') && !sign && !parens) {
            sign = true;
            p.negative = t[i] == u'-';
            ++i;
        } else if (i < t.size() && t[i] == u'$' && !currency) {
            currency = true;
            ++i;
        }
    }
    skipBlanks();
    // Whole part: plain digits, or groups of three after a first group of one to three.
    const qsizetype wholeStart = i;
    while (i < t.size() && t[i].isDigit())
        ++i;
    const qsizetype firstGroup = i - wholeStart;
    QString whole = t.mid(wholeStart, firstGroup).toString();
    if (i < t.size() && t[i] == u',') {
        if (firstGroup < 1 || firstGroup > 3)
            return std::nullopt;
        while (i < t.size() && t[i] == u',') {
            // mid gives fewer than three characters near the end, so "1,23" fails on the size.
            // "1,2345" passes this group and is refused by the digit test after the loop.
            const QStringView g = t.mid(i + 1, 3);
            if (g.size() != 3 || !std::all_of(g.begin(), g.end(), [](QChar c) { return c.isDigit(); }))
                return std::nullopt;
            whole += g.toString();
            i += 4;
        }
        if (i < t.size() && t[i].isDigit())
            return std::nullopt;
    }
    QString frac;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        const qsizetype fracStart = i;
        while (i < t.size() && t[i].isDigit())
            ++i;
        frac = t.mid(fracStart, i - fracStart).toString();
    }
    // One side of the point is enough: "5." and ".5" pass, while "." or "$" alone has no digits
    // and is refused.
    if (whole.isEmpty() && frac.isEmpty())
        return std::nullopt;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        qsizetype j = i + 1;
        QString exp;
        if (j < t.size() && (t[j] == u'-' || t[j] == u'+'))
            exp += t[j++];
        const qsizetype digitsStart = j;
        while (j < t.size() && t[j].isDigit())
            exp += t[j++];
        // An exponent without digits refuses the whole text here ("1e+"), where leadingNumber
        // would drop it and keep the 1.
        if (j == digitsStart)
            return std::nullopt;
        p.exponent = exp;
        i = j;
    }
    skipBlanks();
    if (i != t.size())
        return std::nullopt;
    // ".5" becomes "0.5" and "5." becomes "5", so the readers of the mantissa meet a point only
    // between digits.
    p.mantissa = (whole.isEmpty() ? QStringLiteral("0") : whole) + (frac.isEmpty() ? QString() : u'.' + frac);
    return p;
}

std::optional<double> toDouble(const Parsed& p)
{
    QString text = p.mantissa;
    if (!p.exponent.isEmpty())
        text += u'e' + p.exponent;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v == 0 ? 0.0 : (p.negative ? -v : v);
}

} // namespace

double leadingNumber(QStringView text)
{
    QString number;
    qsizetype i = 0;
    // Moves i past blanks and returns the character there without consuming it; a null QChar means
    // the end. As each character is fetched through it, "1 2.5" reads as 12.5.
    auto next = [&]() -> QChar {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        return i < text.size() ? text[i] : QChar();
    };
    QChar c = next();
    if (c == u'-' || c == u'+') {
        number += c;
        ++i;
    }
    bool digits = false;
    bool point = false;
    for (c = next(); !c.isNull(); c = next()) {
        if (c.isDigit()) {
            digits = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
        number += c;
        ++i;
    }
    if (!digits)
        return 0;
    c = next();
    if (c == u'e' || c == u'E' || c == u'd' || c == u'D') {
        const qsizetype save = i;
        ++i;
        QString exp = QStringLiteral("e");
        QChar s = next();
        if (s == u'-' || s == u'+') {
            exp += s;
            ++i;
        }
        bool expDigits = false;
        for (QChar d = next(); d.isDigit(); d = next()) {
            exp += d;
            expDigits = true;
            ++i;
        }
        // A letter without exponent digits behind it is not part of the number: "5 each" gives 5.
        if (expDigits)
            number += exp;
        else
            i = save;
    }
    bool ok = false;
    const double v = number.toDouble(&ok);
    return ok ? finiteOrZero(v) : 0.0;
}

std::optional<double> toNumber(QStringView text)
{
    const auto p = parse(text);
    if (!p)
        return std::nullopt;
    return toDouble(*p);
}

bool isNumeric(QStringView text)
{
    return toNumber(text).has_value();
}

double NumericOrZero(const QString& text)
{
    return toNumber(text).value_or(0.0);
}

std::optional<Money> toMoney(QStringView text)
{
    const auto p = parse(text);
    if (!p)
        return std::nullopt;
    if (!p->exponent.isEmpty()) {
        const auto d = toDouble(*p);
        // The size is tested before the conversion, so "1e15" gives nothing and never reaches
        // Money::fromDouble.
        if (!d || std::fabs(*d) > 9.2e14)
            return std::nullopt;
        return Money::fromDouble(*d);
    }
    // The sign, "$" and separators are already gone: "($1,234.50)" arrives as "1234.50" and is
    // negated afterwards.
    const auto m = Money::parse(p->mantissa);
    if (!m)
        return std::nullopt;
    return p->negative ? -*m : *m;
}

bool isPlainDecimal(QStringView text)
{
    // QChar::isDigit would also accept the digits of other scripts.
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    const qsizetype wholeStart = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    if (i == wholeStart)
        return false;
    if (i < text.size() && text[i] == u'.') {
        const qsizetype fracStart = ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        if (i == fracStart)
            return false;
    }
    return i == text.size();
}

QString PadLeft(const QString& text, int width, const QString& pad)
{
    // Counts missing characters, not copies that fit: a pad of "ab" before "7" at width 3 gives
    // "abab7".
    const qsizetype count = width - text.size();
    if (count <= 0)
        return text;
    return pad.repeated(count) + text;
}

bool isTrue(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    const auto n = toNumber(t);
    // Text that is neither the word nor a number is false, as is "0.00".
    return n && *n != 0;
}

} // namespace format
