#pragma once

#include "platform/format/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

// What a grid cell holds. Uses no widgets: records and queries may build
// cells without a window.
namespace grid {

// The value of a cell, beside the text it shows. Code reads a cell's value,
// never its text: a number shown "$1,234.5" is the Money 1234.5 it was given,
// read back exactly.
//
// Money holds amounts and also the four-decimal figures the database keeps as
// NUMERIC(19,4) (yards, weights, quantities), as the rest of the program
// carries them (see shell::StockLedger); Integer holds IDs and counts.
class Value {
public:
    enum class Kind : quint8 { Null, Text, Integer, Money, Date, DateTime };

    Value() = default; // Null: no value (a NULL column, an empty typed cell)
    Value(const QString& text) : m_data(text) {}
    Value(int n) : m_data(qint64(n)) {}
    Value(qint64 n) : m_data(n) {}
    Value(const ::Money& m) : m_data(m) {}
    // An invalid date or time is Null.
    Value(const QDate& d) { if (d.isValid()) m_data = d; }
    Value(const QDateTime& d) { if (d.isValid()) m_data = d; }
    template <typename T>
    Value(const std::optional<T>& v) { if (v) *this = Value(*v); }
    Value(bool) = delete;   // a tick is the text "True" or "False"
    Value(double) = delete; // numbers are Money or Integer, never binary doubles

    Kind kind() const { return Kind(m_data.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Money; }

    // The value when it is of that kind, nothing otherwise: a Text value
    // "12" is no number.
    std::optional<qint64> integer() const;
    std::optional<::Money> money() const;
    std::optional<QDate> date() const;         // a Date, or the day of a DateTime
    std::optional<QDateTime> dateTime() const; // a DateTime, or a Date at midnight
    QString text() const;                      // a Text value's text; "" for the others

    // The value as a number: Money, or an Integer as whole money; nothing otherwise.
    std::optional<::Money> number() const;

    // The text a cell shows for the value when it is given none: Integer
    // digits, Money as plain number text ("12.5", "-3"), the short date
    // ("3/15/2026"), the short date with its time of day when it has one,
    // Null "".
    QString plainText() const;

    // Text typed for a cell holding values of `kind`, read once by the format
    // layer: Money and Integer by the strict conversion ("$1,234.50",
    // "(5.00)"; an Integer must be whole), dates as short or ISO dates, Text
    // as it stands. Empty text (blanks only) is Null; text that is not such a
    // value gives nothing.
    static std::optional<Value> read(Kind kind, const QString& typed);

    bool operator==(const Value& other) const { return m_data == other.m_data; }

private:
    std::variant<std::monostate, QString, qint64, ::Money, QDate, QDateTime> m_data;
};

// One cell as a screen fills it: its value and the text it shows (the
// value's plain text unless given). A text cell's value is its text.
struct Cell {
    Cell() = default;
    Cell(const QString& text) : text(text), value(text) {}
    Cell(const Value& v) : text(v.plainText()), value(v) {}
    template <typename T>
        requires std::is_constructible_v<Value, const T&>
    Cell(const T& v) : Cell(Value(v))
    {
    }
    Cell(const Value& v, const QString& shown) : text(shown), value(v) {}

    QString text;
    Value value;
};

// A row of cells, in column order.
using Cells = QList<Cell>;

// The texts of a row of cells.
QStringList texts(const Cells& cells);

} // namespace grid
