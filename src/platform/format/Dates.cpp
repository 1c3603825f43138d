/*
 * Converts dates between text and Qt's types and compares them by calendar day. Typed text goes
 * through parseDateTime, which reads the day and hands the rest to parseTime; parseDate, dateText,
 * storedDateText and the text form of CompareDates all build on that one reading. On the way out,
 * shortDate and shortTime write the fixed short forms, while date follows a display pattern.
 * Invalid input gives an empty text, nothing or 0, except in storedDateText, which throws.
 */
#include "platform/format/Dates.h"

#include <QLocale>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <charconv>
#include <cstring>

namespace format {

QString shortDate(const QDate& date)
{
    if (!date.isValid())
        return QString();
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    // Put together by hand: lists show thousands of dates, and the
    // formatter reads its pattern anew for each one.
    if (y < 1000 || y > 9999)
        return date.toString(QStringLiteral("M/d/yyyy"));
    QString text;
    // Ten characters hold the longest result, such as "12/31/2015".
    text.reserve(10);
    text += QString::number(m);
    text += u'/';
    text += QString::number(d);
    text += u'/';
    text += QString::number(y);
    return text;
}

QString shortDateTime(const QDateTime& when)
{
    if (!when.isValid())
        return QString();
    return shortDateTime(when.date(), when.time());
}

QString shortDateTime(const QDate& day, const QTime& time)
{
    if (!day.isValid())
        return QString();
    // parseTime gives midnight for a missing time, so a date typed alone is also shown alone.
    if (!time.isValid() || time == QTime(0, 0))
        return shortDate(day);
    return shortDate(day) + u' ' + shortTime(time);
}

QString shortTime(const QTime& time)
{
    if (!time.isValid())
        return QString();
    // The C locale keeps the separators and AM/PM the same whatever the machine's language.
    return QLocale::c().toString(time, QStringLiteral("h:mm:ss AP"));
}

namespace {

std::optional<QTime> parseTime(QStringView text)
{
    const QString t = text.trimmed().toString();
    if (t.isEmpty())
        return QTime(0, 0);
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3}))?)?\\s*([AaPp][Mm])?$"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    const int sec = m.captured(3).toInt();
    // The digits are a decimal fraction, so they are filled on the right: ".5" is 500 ms, not 5. A
    // missing group becomes "000".
    const int ms = m.captured(4).leftJustified(3, u'0').toInt();
    const QString ap = m.captured(5).toUpper();
    if (!ap.isEmpty()) {
        if (h < 1 || h > 12)
            return std::nullopt;
        // The remainder turns 12 into 0 before PM adds its 12, so 12 AM is hour 0, 12 PM is 12 and
        // 3 PM is 15.
        h = (h % 12) + (ap == u"PM" ? 12 : 0);
    }
    // QTime refuses what the pattern lets through, such as 25:00 or 10:75.
    const QTime time(h, min, sec, ms);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

} // namespace

std::optional<QDateTime> parseDateTime(QStringView text)
{
    const QString t = text.trimmed().toString();
    static const QRegularExpression us(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})(?:[ T](.*))?$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](.*))?$"));
    QDate date;
    QString rest;
    if (const auto m = us.match(t); m.hasMatch()) {
        int year = m.captured(3).toInt();
        // Two-digit years as the workstation reads them: 00-29 this century, 30-99 the last.
        if (m.captured(3).size() == 2)
            year += year < 30 ? 2000 : 1900;
        // This form has the month first, while QDate takes year, month, day: "3/15/26" becomes
        // QDate(2026, 3, 15).
        date = QDate(year, m.captured(1).toInt(), m.captured(2).toInt());
        rest = m.captured(4);
    } else if (const auto m2 = iso.match(t); m2.hasMatch()) {
        date = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
        rest = m2.captured(4);
    }
    // The patterns check only the shape. QDate refuses 2/30/2026, and a text matching neither
    // pattern still has the null date and is refused here too.
    if (!date.isValid())
        return std::nullopt;
    const auto time = parseTime(rest);
    if (!time)
        return std::nullopt;
    return QDateTime(date, *time);
}

std::optional<QDate> parseDate(QStringView text)
{
    // The time is dropped but must still be readable: "1/5/2015 noon" gives nothing.
    const auto when = parseDateTime(text);
    if (!when)
        return std::nullopt;
    return when->date();
}

std::optional<QString> dateText(QStringView typed)
{
    // Blanks must be answered before parseDate, which would refuse them; the empty text means "no
    // date", while nothing means "not a date".
    if (typed.trimmed().isEmpty())
        return QString();
    const auto d = parseDate(typed);
    if (!d)
        return std::nullopt;
    return shortDate(*d);
}

NotADate::NotADate(QStringView field) : std::runtime_error(notADateText(field).toStdString()) {}

QString storedDateText(QStringView field, QStringView typed)
{
    std::optional<QString> stored = dateText(typed);
    if (!stored)
        throw NotADate(field);
    return *stored;
}

QString notADateText(QStringView field)
{
    return QStringLiteral("%1 must be a date, such as 3/15/2026.").arg(field);
}

QString notADateTitle()
{
    return QStringLiteral("Invalid Entry");
}

void date(const QDate& d, QStringView pattern, QString& out)
{
    // resize(0) keeps the allocated memory, which clear() would give back.
    out.resize(0);
    if (!d.isValid())
        return;
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    // A report prints thousands of dates: the text is put together in place.
    auto latin = [&](const char* text, qsizetype length) {
        for (qsizetype k = 0; k < length; ++k)
            out.append(QLatin1Char(text[k]));
    };
    // Appends value with zeros in front up to width: 5 gives "05" at width 2 and "5" at width 0.
    auto number = [&](int value, int width) {
        char digits[16];
        const auto length = qsizetype(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
        for (qsizetype k = length; k < width; ++k)
            out.append(u'0');
        latin(digits, length);
    };
    qsizetype i = 0;
    // Steps i over a run of the letter c, in either case, and returns its length. It must be
    // called once for each run, which is why the month branch keeps the result in n.
    auto run = [&](QChar c) {
        qsizetype n = 0;
        while (i + n < pattern.size() && pattern[i + n].toLower() == c)
            ++n;
        i += n;
        return n;
    };
    // The pattern has no escape: each d, m or y in it stands for a part of the date, even inside a
    // word. Runs longer than the known forms count as the longest one, so "ddd" prints like "dd".
    while (i < pattern.size()) {
        const QChar c = pattern[i].toLower();
        if (c == u'd') {
            number(day, run(u'd') >= 2 ? 2 : 0);
        } else if (c == u'm') {
            const auto n = run(u'm');
            const char* name = months[month - 1];
            if (n >= 4)
                latin(name, qsizetype(std::strlen(name)));
            else if (n == 3)
                latin(name, 3);
            else
                number(month, n == 2 ? 2 : 0);
        } else if (c == u'y') {
            // One or two letters give the last two digits, so 2005 prints as "05".
            if (run(u'y') >= 3)
                number(year, 0);
            else
                number(year % 100, 2);
        } else {
            out.append(pattern[i++]);
        }
    }
}

QString date(const QDate& d, QStringView pattern)
{
    QString text;
    date(d, pattern, text);
    return text;
}

int CompareDates(const QDate& a, const QDate& b)
{
    if (!a.isValid() || !b.isValid())
        return 0;
    // daysTo counts from b to a, so the result is positive when a is the later day.
    const qint64 days = b.daysTo(a);
    return days < 0 ? -1 : (days > 0 ? 1 : 0);
}

int CompareDates(const QDateTime& a, const QDateTime& b)
{
    return CompareDates(a.date(), b.date());
}

int CompareDates(QStringView a, QStringView b)
{
    // Comparing the parsed days rather than the texts makes "1/5/2015" and "2015-01-05" equal.
    const auto da = parseDate(a);
    const auto db = parseDate(b);
    if (!da || !db)
        return 0;
    return CompareDates(*da, *db);
}

} // namespace format
