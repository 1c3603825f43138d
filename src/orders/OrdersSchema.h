#pragma once

#include <QString>

namespace db {
class Schema;
class TableBuilder;
}

namespace orders {

// Sales orders, their lines and down payments.
void declareSchema(db::Schema& s);

// The columns of an address block as the documents copy it from the customer:
// <prefix> (the name), <prefix>Address1, Address2, City, State, Zip and, with
// the contact, <prefix>Contact, Phone, Fax.
void addressColumns(db::TableBuilder& t, const QString& prefix, bool withContact);

} // namespace orders
