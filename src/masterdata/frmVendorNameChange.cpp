/*
 * Supplies the vendor's texts and permission to the shared name change window and passes the
 * rename itself to vendorNameChange, with the loaded row it is made over.
 */
#include "masterdata/frmVendorNameChange.h"

#include "masterdata/VendorRename.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"

using namespace Qt::StringLiterals;

namespace masterdata {

// The designated initialisers must keep the order in which the base's struct declares its members,
// or this does not compile. confirmText ends in a space so that a name can follow it.
frmVendorNameChange::frmVendorNameChange(QWidget* parent)
    : shell::NameChangeWindow(
          {.objectName = u"frmVendorNameChange"_s,
           .caption = u"Change Vendor Name"_s,
           .permission = perm::VendorNameChange,
           .existsText =
               u"The new Vendor name you have entered already exists in the database.  Please choose another name."_s,
           .existsTitle = u"Vendor Exists"_s,
           .confirmText = u"Are you sure you want to change this Vendor's name to "_s,
           .changedText = u"The Vendor's name has been changed"_s,
           .apostropheText = u"You cannot use apostrophe in vendor names"_s,
           .noSuchRowText = u"Only a stored vendor can be given a new name."_s,
           .protectedText = u"The vendor \"Other\" cannot be renamed: the items and purchase orders of deleted "
                            "vendors move to it."_s},
          parent)
{
}

// The row is passed on as it came, even when empty; the answer goes back to the base window
// unchanged.
records::NameChange frmVendorNameChange::rename(const std::optional<db::LoadedRow>& row, const QString& oldName,
                                         const QString& newName)
{
    return vendorNameChange(shell::AppState.db(), row, oldName, newName);
}

} // namespace masterdata
