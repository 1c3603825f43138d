#pragma once

#include "platform/db/DbError.h"
#include "platform/db/RowVersion.h"
#include "platform/format/RangeError.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Refused.h"

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace ui {

class WaitCursor;

// Shows a failed database call the way every window does: the database's
// message in a box titled "Database Error" with the exclamation icon.
void showDatabaseError(const db::Error& e);
// Shows any other failure that stopped a handler (the application title, the
// exclamation icon), so the program goes on.
void showUnexpectedError(const char* what);
// Both show only the first failure of a handler: what else fails before the
// outermost guarded() returns (another step of it, or a check that the box's
// own event loop runs meanwhile) mostly has the same cause, a server gone
// away, and a second box would only repeat it.
// Shows a figure refused as out of range (a value beyond its field's limit,
// an amount too large to store) as the field's own refusals are shown: its
// text in an OK box titled "Invalid Entry".
void showRangeError(const format::RangeError& e);
// Shows a save refused because another workstation changed the record since
// it was loaded ("Record Changed") or deleted it ("Record Deleted"), with the
// exclamation icon.
void showRecordChanged(const db::RecordChanged& e);

// Runs a handler's work; a database error (already rolled back by its
// transaction guard) is shown and the window stays as it was, and so is a
// save refused by the version check (db::RecordChanged), and so is a figure
// out of range (format::RangeError); a refusal the user
// has been shown already (ui::Refused) just stops the work; any other
// exception is shown too. Nothing it throws gets further. Returns false when
// the work failed.
namespace detail {

// The handler running now, from its outermost guarded() in.
class HandlerScope {
public:
    HandlerScope();
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
};

} // namespace detail

template <typename F>
bool guarded(F&& work)
{
    const detail::HandlerScope handler;
    try {
        std::forward<F>(work)();
        return true;
    } catch (const Refused&) {
        return false;
    } catch (const db::RecordChanged& e) {
        showRecordChanged(e);
        return false;
    } catch (const format::RangeError& e) {
        showRangeError(e);
        return false;
    } catch (const db::Error& e) {
        showDatabaseError(e);
    } catch (const std::exception& e) {
        showUnexpectedError(e.what());
    } catch (...) {
        showUnexpectedError(nullptr);
    }
    return false;
}

namespace detail {

template <typename F>
struct CallOperator;
template <typename C, typename R, typename... A>
struct CallOperator<R (C::*)(A...) const> {
    template <typename G>
    static auto wrap(G g)
    {
        return [g = std::move(g)](A... args) { guarded([&] { g(args...); }); };
    }
};
template <typename C, typename R, typename... A>
struct CallOperator<R (C::*)(A...)> : CallOperator<R (C::*)(A...) const> {};

} // namespace detail

// A handler made safe to run from Qt's event delivery: it runs guarded, and
// takes the arguments the handler declares (so Qt passes a signal's
// leading arguments to it as to the handler itself).
template <typename Receiver, typename Class, typename R, typename... A>
auto slot(Receiver* receiver, R (Class::*handler)(A...))
{
    static_assert(std::is_base_of_v<Class, Receiver>, "the handler must be the receiver's");
    Class* object = receiver;
    return [object, handler](A... args) { guarded([&] { (object->*handler)(args...); }); };
}
template <typename Receiver, typename F>
auto slot(Receiver*, F handler)
{
    return detail::CallOperator<decltype(&F::operator())>::wrap(std::move(handler));
}

// The one way a control's signal reaches a form's handler: through slot(), so
// an exception a handler throws is shown where it happened and never unwinds
// through Qt's event delivery.
//   ui::on(btnSave, &QPushButton::clicked, this, &frmX::btnSave_Click);
//   ui::on(optWeb, &QRadioButton::toggled, this, [this](bool on) { if (on) optWeb_Click(); });
template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection on(Sender* sender, Signal signal, Receiver* receiver, Handler handler)
{
    return QObject::connect(sender, signal, receiver, slot(receiver, std::move(handler)));
}

// Runs work known to be long behind the progress dialog, shown at once under
// the caption `what` (or once the work has run `progressDelayMs`: work that
// is long only at times); the work reports its steps to the WaitCursor it is
// given. A database error is shown once the dialog has gone. Returns false
// when the work failed.
bool guardedLongWork(const QString& what, const std::function<void(WaitCursor&)>& work, int progressDelayMs = 0);

} // namespace ui
