#pragma once

namespace ui {
class ComboBox;
class ListBox;
} // namespace ui

namespace reportdialogs {

// The location a report dialog that needs one opens on, once its list is
// filled: the signed-in user's default location, else the first of the
// list, so that the dialog runs as it opens (a list with nothing chosen
// would only refuse). A tick list has that one location ticked.
void openOnUsersLocation(ui::ComboBox* list);
void openOnUsersLocation(ui::ListBox* list);

} // namespace reportdialogs
