/*
 * Supplies the shared name change window with its texts and permission and with the one
 * item-specific step, rename, which passes the work to itemNameChange.
 */
#include "items/frmItemNameChange.h"

#include "items/ItemRename.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"

using namespace Qt::StringLiterals;

namespace items {

frmItemNameChange::frmItemNameChange(QWidget* parent)
    : shell::NameChangeWindow(
          {.objectName = u"frmItemNameChange"_s,
           .caption = u"Change Item Name"_s,
           .permission = perm::ItemNameChange,
           .existsText =
               u"The new item name you have entered already exists in the database.  Please choose another name."_s,
           .existsTitle = u"Item Exists"_s,
           .confirmText = u"Are you sure you want to change this item's name to "_s,
           .changedText = u"The item's name has been changed"_s,
           .apostropheText = {},
           .noSuchRowText = u"Only a stored item can be given a new name."_s,
           .protectedText = {}},
          parent)
{
}

records::NameChange frmItemNameChange::rename(const std::optional<db::LoadedRow>& row, const QString& oldName,
                                             const QString& newName)
{
    // The row goes on as it came, set or not, so itemNameChange has to deal with an absent one.
    // Its result returns unchanged to the caller.
    return itemNameChange(shell::AppState.db(), row, oldName, newName);
}

} // namespace items
