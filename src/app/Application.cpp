/*
 * Turns a database error that escapes an event handler into a message box, and reports that event
 * as not handled.
 */
#include "app/Application.h"

#include "platform/db/DbError.h"
#include "platform/ui/Guarded.h"

namespace app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::Error& e) {
        ui::showDatabaseError(e);
        return false;
    }
}

} // namespace app
