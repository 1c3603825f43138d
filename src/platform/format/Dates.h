#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>
#include <stdexcept>

// Dates as the workstation shows them: the short date "M/d/yyyy", with the
// time of day ("h:mm:ss AP") only when a stored value has one.
namespace format {

QString shortDate(const QDate& date);         // "1/5/2015"; "" for no date
QString shortDateTime(const QDateTime& when); // "1/5/2015 3:04:05 PM"; midnight shows the date alone
QString shortDateTime(const QDate& day, const QTime& time); // the same of a day and its time of day
QString shortTime(const QTime& time);          // "3:04:05 PM"; "" for no time

// A date typed or stored as text: "M/d/yyyy" (one or two digits), "M/d/yy",
// "yyyy-MM-dd", each optionally followed by a time. Nothing when it is not a
// calendar date.
std::optional<QDate> parseDate(QStringView text);
std::optional<QDateTime> parseDateTime(QStringView text);

// A date held as text (an order's ship date, requested delivery date and
// ETA, a purchase order's ETA) in its one stored form: "M/d/yyyy" for a
// text that parseDate reads ("01/05/15" and "2015-01-05" give "1/5/2015"),
// "" for blanks; nothing when the text is not a date ("2/30/2026",
// "yesterday"), which is refused, never stored.
std::optional<QString> dateText(QStringView typed);

// A date held as text that is no date, met by a save that was given it
// without the window's check (a tool, an import): nothing is stored.
// what() is notADateText(field).
class NotADate : public std::runtime_error {
public:
    explicit NotADate(QStringView field);
    QString text() const { return QString::fromUtf8(what()); }
};
// What a save stores of a date held as text: dateText(typed), or NotADate
// naming the field when it is no date.
QString storedDateText(QStringView field, QStringView typed);

// The refusal of a text that is not a date, naming its field:
// "Ship Date must be a date, such as 3/15/2026.", titled notADateTitle().
QString notADateText(QStringView field);
QString notADateTitle();

// A date under a display pattern as the screens quote them: d, dd, m, mm,
// mmm ("Jan"), mmmm ("January"), yy, yyyy; other characters are literal
// ("mm/dd/yyyy" -> "01/05/2015", "dd-mmm-yyyy" -> "05-Jan-2015").
QString date(const QDate& date, QStringView pattern);
// The same into `out`, which keeps its room (see number()).
void date(const QDate& date, QStringView pattern, QString& out);

// -1, 0 or 1 as a falls on an earlier, the same or a later calendar day than
// b (times of day do not count). A text that is not a date compares as
// equal (0), so the callers' "earlier than the access date" clamp leaves it
// alone instead of failing.
int CompareDates(const QDate& a, const QDate& b);
int CompareDates(const QDateTime& a, const QDateTime& b);
int CompareDates(QStringView a, QStringView b);

} // namespace format
