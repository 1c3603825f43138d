#include "platform/ui/Guarded.h"

#include "platform/ui/WaitCursor.h"

#include <optional>

namespace ui {

namespace {

// How deep in guarded() the user-interface thread is, and whether the
// handler it runs has shown a failure already.
int g_handlerDepth = 0;
bool g_failureShown = false;

// True for the first failure of the running handler (and for one shown
// outside any): the one to show.
bool firstFailure()
{
    if (g_handlerDepth == 0)
        return true;
    if (g_failureShown)
        return false;
    g_failureShown = true;
    return true;
}

} // namespace

detail::HandlerScope::HandlerScope()
{
    ++g_handlerDepth;
}

detail::HandlerScope::~HandlerScope()
{
    if (--g_handlerDepth == 0)
        g_failureShown = false;
}

void showDatabaseError(const db::Error& e)
{
    if (!firstFailure())
        return;
    // Never an empty box: a driver that gave no words still says something.
    const QString text = e.message().trimmed().isEmpty()
                             ? QStringLiteral("The database reported a failure without giving a reason.")
                             : e.message();
    Messages::exclamation(text, QStringLiteral("Database Error"));
}

void showUnexpectedError(const char* what)
{
    if (!firstFailure())
        return;
    const QString why = what ? QString::fromUtf8(what).trimmed() : QString();
    Messages::exclamation(why.isEmpty() ? QStringLiteral("The action stopped on an unexpected error.")
                                        : QStringLiteral("The action stopped on an unexpected error: %1").arg(why),
                        QStringLiteral("Unexpected Error"));
}

void showRangeError(const format::RangeError& e)
{
    Messages::ok(e.text(), format::RangeError::title());
}

bool guardedLongWork(const QString& what, const std::function<void(WaitCursor&)>& work, int progressDelayMs)
{
    std::optional<db::Error> failure;
    std::optional<db::RecordChanged> changed;
    std::optional<format::RangeError> outOfRange;
    {
        WaitCursor wait(what, progressDelayMs);
        try {
            work(wait);
        } catch (const db::RecordChanged& e) {
            changed = e;
        } catch (const db::Error& e) {
            failure = e;
        } catch (const format::RangeError& e) {
            outOfRange = e;
        }
    }
    if (changed)
        showRecordChanged(*changed);
    else if (failure)
        showDatabaseError(*failure);
    else if (outOfRange)
        showRangeError(*outOfRange);
    return !failure && !changed && !outOfRange;
}

void showRecordChanged(const db::RecordChanged& e)
{
    if (e.state() == db::RowState::Deleted)
        Messages::exclamation(db::recordDeletedText(), db::recordDeletedTitle());
    else
        Messages::exclamation(db::recordChangedText(), db::recordChangedTitle());
}

} // namespace ui
