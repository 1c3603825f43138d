#pragma once

#include <QString>

namespace db {
class Schema;
class TableBuilder;
}

namespace shell {

// The tables of the shell: company settings, users and their grants, the
// stock ledger.
void declareSchema(db::Schema& s);

// The columns of an address, each name after `prefix`: <prefix>Address1,
// Address2, City, State, Zip and, with the contact, <prefix>Contact, Phone,
// Fax ("Bill" gives BillAddress1 … BillFax). Every table that keeps an
// address declares it so.
db::TableBuilder& addressColumns(db::TableBuilder& t, const QString& prefix, bool withContact);

} // namespace shell
