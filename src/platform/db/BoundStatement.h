#pragma once

#include <QString>
#include <QVariantList>
#include <initializer_list>

namespace db {

// SQL text with the values of its '?' placeholders, in their order. Pieces
// are joined text to text and values to values, so a statement built from
// optional clauses always binds what its text asks for.
struct BoundStatement {
    QString sql;
    QVariantList values;

    bool isEmpty() const { return sql.isEmpty(); }

    BoundStatement& operator+=(const BoundStatement& other)
    {
        sql += other.sql;
        values += other.values;
        return *this;
    }
    BoundStatement& operator+=(const QString& text)
    {
        sql += text;
        return *this;
    }
};

inline BoundStatement operator+(BoundStatement a, const BoundStatement& b) { return a += b; }
inline BoundStatement operator+(BoundStatement a, const QString& text) { return a += text; }
inline BoundStatement operator+(const QString& text, const BoundStatement& b) { return BoundStatement{text, {}} += b; }

// The conditions that are not empty, joined by " AND " (empty when none is).
BoundStatement allOf(std::initializer_list<BoundStatement> conditions);

} // namespace db
