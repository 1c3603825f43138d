#pragma once

#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"

#include <exception>
#include <utility>

namespace ui {

// Shows a failed database call the way every window does: the database's
// message in a box titled "Database Error" with the exclamation icon.
void showDatabaseError(const db::Error& e);

// Runs a handler's work; a database error (already rolled back by its
// transaction guard) is shown and the window stays as it was. Returns false
// when the work failed.
template <typename F>
bool guarded(F&& work)
{
    try {
        std::forward<F>(work)();
        return true;
    } catch (const db::Error& e) {
        showDatabaseError(e);
        return false;
    }
}

} // namespace ui
