#include "items/frmItemNameChange.h"

#include "items/ItemRename.h"
#include "items/frmItemEntry.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"

#include <QLineEdit>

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
           // Deleted by another user since the editor showed it.
           .noSuchRowText = u"The item no longer exists. Its name has not been changed."_s,
           .noSuchRowTitle = u"Item Not Found"_s,
           .protectedText = {}},
          parent)
{
}

void frmItemNameChange::showItem(int itemId, const QString& name)
{
    m_itemId = itemId;
    txtOldName->setText(name);
}

records::NameChange frmItemNameChange::rename(const QString& oldName, const QString& newName)
{
    return itemNameChange(shell::AppState.db(), m_itemId, oldName, newName);
}

void frmItemNameChange::afterRename(const QString&)
{
    if (frmItemEntry* editor = ui::Workspace::find<frmItemEntry>())
        editor->ClearForm();
}

} // namespace items
