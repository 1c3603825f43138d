#pragma once

#include "platform/format/Money.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <variant>

namespace report {

// A value inside a report: a bound field, a formula's result, a total.
// Money stays exact through sums and differences; other numbers are doubles.
class Value {
public:
    enum class Type { Null, Bool, Number, Money, String, Date, DateTime, Bytes };

    Value() = default;
    static Value boolean(bool b) { return Value(Data(b)); }
    static Value number(double d) { return Value(Data(d)); }
    static Value money(const ::Money& m) { return Value(Data(m)); }
    static Value string(const QString& s) { return Value(Data(s)); }
    static Value string(QString&& s) { return Value(Data(std::move(s))); }
    static Value date(const QDate& d) { return d.isValid() ? Value(Data(d)) : Value(); }
    static Value dateTime(const QDateTime& d) { return d.isValid() ? Value(Data(d)) : Value(); }
    static Value bytes(const QByteArray& b) { return Value(Data(b)); }

    Type type() const { return Type(m_data.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isNumeric() const { return type() == Type::Number || type() == Type::Money; }
    // The text of a String, else nullptr.
    const QString* stringIf() const { return std::get_if<QString>(&m_data); }

    bool toBool() const;          // Null and anything but a true Bool or a non-zero number: false
    double toDouble() const;      // Money and numbers; 0 otherwise
    ::Money toMoney() const;      // numbers rounded to ten-thousandths; 0 otherwise
    QDate toDate() const;
    QDateTime toDateTime() const;
    QByteArray toBytes() const;
    // Plain text: a string as it is, a number in general form, a short date ("3/5/2026", with its time of day when it has one), Null "".
    QString toString() const;

    // The name of the type, for messages ("number", "text", ...).
    static QString typeName(Type t);

private:
    using Data = std::variant<std::monostate, bool, double, ::Money, QString, QDate, QDateTime, QByteArray>;
    explicit Value(Data d) : m_data(std::move(d)) {}
    Data m_data;
};

// Ordering for comparisons and group breaks: numbers by value (money exactly),
// text without regard to case or trailing blanks (as the database compares
// names), dates by time. Null sorts before everything and equals only Null.
// Values of unlike types compare by type. Returns <0, 0, >0.
int compare(const Value& a, const Value& b);
inline bool sameValue(const Value& a, const Value& b) { return compare(a, b) == 0; }

} // namespace report
