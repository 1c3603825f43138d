/*
 * Supplies the customer side of the shared name change window: the base class gets the texts and
 * the permission to work with, and calls rename for the change itself, which customerNameChange
 * builds on the application's database connection.
 */
#include "masterdata/frmCustomerNameChange.h"

#include "masterdata/CustomerRename.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"

using namespace Qt::StringLiterals;

namespace masterdata {

// Designated initializers must keep the order in which the members are declared, so a new text
// goes in at its member's place.
frmCustomerNameChange::frmCustomerNameChange(QWidget* parent)
    : shell::NameChangeWindow(
          {.objectName = u"frmCustomerNameChange"_s,
           .caption = u"Change Customer Name"_s,
           .permission = perm::CustomerNameChange,
           .existsText =
               u"The new customer name you have entered already exists in the database.  Please choose another name."_s,
           .existsTitle = u"Customer Exists"_s,
           .confirmText = u"Are you sure you want to change this customer's name to "_s,
           .changedText = u"The customer's name has been changed"_s,
           .apostropheText = u"You cannot use apostrophe in customer names"_s,
           .noSuchRowText = u"Only a stored customer can be given a new name."_s,
           .protectedText = {},
           .carriedText = u"Retained prices of a former customer are still kept under the new name.  Please choose "
                          "another name."_s},
          parent)
{
}

records::NameChange frmCustomerNameChange::rename(const std::optional<db::LoadedRow>& row, const QString& oldName,
                                         const QString& newName)
{
    // The row is passed on as received; it is empty for a name that is not stored.
    return customerNameChange(shell::AppState.db(), row, oldName, newName);
}

} // namespace masterdata
