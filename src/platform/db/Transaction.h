#pragma once

#include "platform/db/Connection.h"

namespace db {

// Commit or roll back on scope exit: everything a posting writes between
// construction and commit() is stored together, or not at all.
class Transaction {
public:
    enum Mode { Deferred, Immediate };
    // Immediate: see Connection::beginImmediate (long rewrites of shared figures).
    explicit Transaction(Connection& c, Mode mode = Deferred) : m_c(c)
    {
        if (mode == Immediate)
            m_c.beginImmediate();
        else
            m_c.begin();
    }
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
