#pragma once

#include "platform/db/Connection.h"

namespace db {

// Commit or roll back on scope exit: everything a posting writes between
// construction and commit() is stored together, or not at all. It is a write
// transaction: on SQLite it holds the write lock from the start (see
// Connection::begin), so another workstation's save waits for it.
class Transaction {
public:
    explicit Transaction(Connection& c) : m_c(c) { m_c.begin(); }
    ~Transaction()
    {
        if (!m_done)
            m_c.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit()
    {
        m_done = true;
        m_c.commit();
    }

private:
    Connection& m_c;
    bool m_done = false;
};

} // namespace db
