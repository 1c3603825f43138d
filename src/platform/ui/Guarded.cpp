#include "platform/ui/Guarded.h"

namespace ui {

void showDatabaseError(const db::Error& e)
{
    Messages::exclamation(e.message(), QStringLiteral("Database Error"));
}

} // namespace ui
