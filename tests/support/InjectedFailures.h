#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace testing_support {

// Makes every `event` ("UPDATE", "DELETE", "INSERT") of one table fail, as a
// lost connection or a refused value would half-way through a cascade;
// removed again when it goes.
class FailingTable {
public:
    FailingTable(db::Connection& c, const QString& table, const QString& event);
    ~FailingTable();

private:
    db::Connection& m_c;
    QString m_table;
};

// Makes the next UPDATE of a table's Name first give the new name to another
// row, as another workstation saving that name at the same moment would;
// removed again when it goes.
class ConcurrentName {
public:
    ConcurrentName(db::Connection& c, const QString& table);
    ~ConcurrentName();

private:
    db::Connection& m_c;
    QString m_table;
};

// Makes every statement that reads or writes the table fail, as a broken
// database would (the table is renamed away); put back when it goes.
class MissingTable {
public:
    MissingTable(db::Connection& c, const QString& table);
    ~MissingTable();

private:
    db::Connection& m_c;
    QString m_table;
};

} // namespace testing_support
