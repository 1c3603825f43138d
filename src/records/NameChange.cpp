#include "records/NameChange.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "records/NamedRows.h"

using namespace Qt::StringLiterals;

namespace records {

NameChange::NameChange(db::Connection& c, RenameRule rule, std::optional<db::LoadedRow> row, const QString& oldName,
                       const QString& newName)
    : m_c(c), m_rule(std::move(rule)), m_row(std::move(row)), m_old(oldName), m_new(storedName(newName))
{
}

RenameCheck NameChange::check() const
{
    if (m_new.isEmpty())
        return RenameCheck::NameRequired;
    if (!m_rule.apostropheAllowed && hasApostrophe(m_new))
        return RenameCheck::Apostrophe;
    if (m_rule.isProtected && m_rule.isProtected(m_old))
        return RenameCheck::Protected;
    if (!m_row)
        return RenameCheck::NoSuchRow;
    if (const std::optional<qint64> now = db::currentVersion(m_c, versioned(), m_row->key); now != m_row->version)
        throw db::RecordChanged(now ? db::RowState::Changed : db::RowState::Deleted);
    if (findIdByName(m_c, m_rule.table, m_new))
        return RenameCheck::NameExists;
    if (m_rule.carriedByOthers && m_rule.carriedByOthers(m_c, m_new))
        return RenameCheck::NameCarried;
    return RenameCheck::Ok;
}

RenameCheck NameChange::run()
{
    const int outer = m_c.transactionDepth();
    try {
        db::Transaction tx(m_c);
        if (m_row)
            db::lockIfCurrent(m_c, versioned(), *m_row);
        if (const RenameCheck p = check(); p != RenameCheck::Ok)
            return p;
        // The copies hold the name as stored, whatever blanks the editor's box kept.
        const QString from =
            db::scalar(m_c, u"SELECT Name FROM %1 WHERE ID = ?"_s.arg(m_rule.table), {m_row->key}).toString();
        if (m_rule.prepare)
            m_rule.prepare(m_c, from, m_new);
        db::updateIfCurrent(m_c, versioned(), m_row->key, m_row->version, {{u"Name"_s, m_new}});
        rewriteNameCopies(m_c, m_rule.copies, from, m_new, m_row->key.toLongLong());
        // Read inside the transaction: a save on another workstation after
        // the commit is not taken for the rename's own version.
        const std::optional<db::LoadedRow> after = db::loadedRow(m_c, versioned(), m_row->key);
        tx.commit();
        m_renamed = after;
        return RenameCheck::Ok;
    } catch (const db::RecordChanged&) {
        throw;
    } catch (const db::Error& e) {
        // The unique name index refused the new name: another workstation
        // gave it to a row since the check.
        if (e.isUniqueViolation() && outer == 0)
            return RenameCheck::NameExists;
        throw;
    }
}

} // namespace records
