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

// A read of one state of the database (Connection::beginSnapshot), ended
// on scope exit.
class Snapshot {
public:
    explicit Snapshot(Connection& c) : m_c(c) { m_c.beginSnapshot(); }
    ~Snapshot()
    {
        try {
            m_c.endSnapshot();
        } catch (const Error&) {
            // A connection that went away took its snapshot with it.
        }
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

private:
    Connection& m_c;
};

} // namespace db
