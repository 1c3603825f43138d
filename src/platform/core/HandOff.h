#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

// How one subsystem reaches a window or a report procedure that another
// subsystem owns (docs/HANDOFFS.md). The caller declares what it calls as a
// struct of std::functions and a Slot for it; the owner provides the
// functions when the program is wired (src/app/Wiring.cpp); tests provide
// doubles. Nothing here knows a widget.
namespace handoff {

// What a slot reaches, which decides what a call says when nothing is there.
enum class Kind {
    Screen,   // a window: "This screen is not available in this version."
    Report,   // a report procedure: "This report is not available in this version."
    HandBack, // the window that asked for a record (a drop-down to refill): nothing is said
};

// What a caller says while the window or report it reaches is not in this
// version (empty for a hand-back).
QString notAvailableText(Kind kind);

// What every hand-off needs of the program. The shell supplies them when the
// program is wired (shell::handOffServices()); a call before that stops the
// program, since it could neither test a permission nor say anything.
struct Services {
    // Tests the named permission of the logged-in user; a refusal shows its
    // message (the screen's or the report's, by kind) and answers false.
    std::function<bool(const char* permission, Kind kind)> permits;
    // Shows the text in an OK box.
    std::function<void(const QString& text)> say;
};
void setServices(Services services);
const Services& services();

// The one place a caller reaches an interface through. Declare it beside the
// interface, in the caller's subsystem:
//     inline handoff::Slot<OrderEntryWindow> orderEntryWindow{handoff::Kind::Screen, perm::OrderEntry};
template <typename Interface>
class Slot {
public:
    // `permission` (nullptr: none) is tested on every call, before anything else.
    explicit constexpr Slot(Kind kind, const char* permission = nullptr) : kind_(kind), permission_(permission) {}
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    // The owner's implementation, at wiring (or a test's double). A function
    // left empty counts as not available.
    void provide(Interface implementation) { held_ = std::move(implementation); }
    void withdraw() { held_.reset(); }
    bool provided() const { return held_.has_value(); }

    Kind kind() const { return kind_; }
    const char* permission() const { return permission_; }

    // The hand-off: tests the permission, then calls that function of the
    // implementation with `args`, or says the screen or report is not in
    // this version. Answers whether it was handed over; a function that
    // answers bool itself (a report: whether it ran) answers through it.
    //     orderEntryWindow.call(&OrderEntryWindow::openOrder, orderId);
    template <typename Signature, typename... Args>
    bool call(std::function<Signature> Interface::*function, Args&&... args) const
    {
        if (permission_ && !services().permits(permission_, kind_))
            return false;
        if (!held_ || !((*held_).*function)) {
            if (kind_ != Kind::HandBack)
                services().say(notAvailableText(kind_));
            return false;
        }
        // A copy: the function may provide or withdraw slots while it runs.
        const std::function<Signature> target = (*held_).*function;
        if constexpr (std::is_same_v<typename std::function<Signature>::result_type, bool>) {
            return target(std::forward<Args>(args)...);
        } else {
            target(std::forward<Args>(args)...);
            return true;
        }
    }

private:
    template <typename>
    friend class Provided;

    Kind kind_;
    const char* permission_;
    std::optional<Interface> held_;
};

// A test's double: provided for as long as this object lives, after which the
// slot holds again what it held before.
template <typename Interface>
class Provided {
public:
    Provided(Slot<Interface>& slot, Interface standIn) : slot_(slot), before_(std::move(slot.held_))
    {
        slot_.held_ = std::move(standIn);
    }
    ~Provided() { slot_.held_ = std::move(before_); }
    Provided(const Provided&) = delete;
    Provided& operator=(const Provided&) = delete;

private:
    Slot<Interface>& slot_;
    std::optional<Interface> before_;
};

} // namespace handoff
