/*
 * Picks a location in a dialog's list by matching the signed-in user's default name, and falls
 * back to the first row; an empty list stays without a choice.
 */
#include "reportdialogs/UsersLocation.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "shell/AppState.h"

namespace reportdialogs {

void openOnUsersLocation(ui::ComboBox* list)
{
    const QString& own = shell::AppState.DefaultLocationName;
    if ((own.isEmpty() || !list->choose(own)) && list->count() > 0)
        list->chooseIndex(0);
}

void openOnUsersLocation(ui::ListBox* list)
{
    // No default name gives -1, the same as no match.
    const int own = shell::AppState.DefaultLocationName.isEmpty() ? -1 : list->indexOfText(shell::AppState.DefaultLocationName);
    if (own >= 0)
        list->setTicked(own, true);
    else if (list->count() > 0)
        list->setTicked(0, true);
}

} // namespace reportdialogs
