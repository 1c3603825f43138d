#include "records/NameChange.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Transaction.h"
#include "records/NamedRows.h"

using namespace Qt::StringLiterals;

namespace records {

NameChange::NameChange(db::Connection& c, RenameRule rule, const QString& oldName, const QString& newName)
    : m_c(c), m_rule(std::move(rule)), m_old(oldName), m_new(storedName(newName))
{
}

NameChange::NameChange(db::Connection& c, RenameRule rule, qint64 id, const QString& oldName, const QString& newName)
    : m_c(c), m_rule(std::move(rule)), m_id(id), m_old(oldName), m_new(storedName(newName))
{
}

std::optional<qint64> NameChange::rowId() const
{
    if (!m_id)
        return findIdByName(m_c, m_rule.table, m_old);
    if (db::exists(m_c, u"SELECT 1 FROM %1 WHERE ID = ?"_s.arg(m_rule.table), {*m_id}))
        return m_id;
    return std::nullopt;
}

RenameCheck NameChange::check() const
{
    if (m_new.isEmpty())
        return RenameCheck::NameRequired;
    if (!m_rule.apostropheAllowed && hasApostrophe(m_new))
        return RenameCheck::Apostrophe;
    if (m_rule.isProtected && m_rule.isProtected(m_old))
        return RenameCheck::Protected;
    if (findIdByName(m_c, m_rule.table, m_new))
        return RenameCheck::NameExists;
    if (!rowId())
        return RenameCheck::NoSuchRow;
    return RenameCheck::Ok;
}

RenameCheck NameChange::run()
{
    const int outer = m_c.transactionDepth();
    try {
        db::Transaction tx(m_c);
        if (const RenameCheck p = check(); p != RenameCheck::Ok)
            return p;
        if (m_rule.prepare)
            m_rule.prepare(m_c, m_old, m_new);
        const qint64 id = *rowId();
        db::updateRowById(m_c, m_rule.table, id, {{u"Name"_s, m_new}});
        rewriteNameCopies(m_c, m_rule.copies, m_old, m_new, id);
        tx.commit();
        return RenameCheck::Ok;
    } catch (const db::Error& e) {
        // The unique name index refused the new name: another workstation
        // gave it to a row since the check.
        if (e.isUniqueViolation() && outer == 0)
            return RenameCheck::NameExists;
        throw;
    }
}

} // namespace records
