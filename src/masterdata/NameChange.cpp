/*
 * Renames a master row together with the copies of its name in other tables. run repeats check
 * inside its own transaction, so an earlier answer from check is advice and not a guarantee.
 */
#include "masterdata/NameChange.h"

#include "masterdata/NamedRows.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

namespace masterdata {

NameChange::NameChange(db::Connection& c, RenameRule rule, const QString& oldName, const QString& newName)
    : m_c(c), m_rule(std::move(rule)), m_old(oldName), m_new(storedName(newName))
{
}

NameChange::Problem NameChange::check() const
{
    if (m_new.isEmpty())
        return Problem::NameRequired;
    if (hasApostrophe(m_new))
        return Problem::Apostrophe;
    if (m_rule.isProtected && m_rule.isProtected(m_old))
        return Problem::Protected;
    // Tested before the old name is looked up, so a new name differing from the old in letter case
    // alone reports NameExists.
    if (findIdByName(m_c, m_rule.table, m_new))
        return Problem::NameExists;
    if (!findIdByName(m_c, m_rule.table, m_old))
        return Problem::NoSuchRow;
    return Problem::None;
}

NameChange::Problem NameChange::run()
{
    const int outer = m_c.transactionDepth();
    try {
        db::Transaction tx(m_c);
        if (const Problem p = check(); p != Problem::None)
            return p;
        if (m_rule.prepare)
            m_rule.prepare(m_c, m_old, m_new);
        std::vector<NameCopy> copies;
        // NameCopy holds bare pointers, so this byte array must live until rewriteNameCopies has
        // returned.
        const QByteArray table = m_rule.table.toLatin1();
        // The master table goes first, ahead of the rule's own copies.
        copies.push_back({table.constData(), "Name"});
        copies.insert(copies.end(), m_rule.copies.begin(), m_rule.copies.end());
        rewriteNameCopies(m_c, copies, m_old, m_new);
        tx.commit();
        return Problem::None;
    } catch (const db::Error& e) {
        // The unique name index refused the new name: another workstation
        // gave it to a row since the check.
        if (e.isUniqueViolation() && outer == 0)
            return Problem::NameExists;
        throw;
    }
}

} // namespace masterdata
