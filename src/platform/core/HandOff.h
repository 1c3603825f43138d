#pragma once

#include <QString>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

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

// The window a Screen slot opens, by its class name ("frmOrderEntry"). Such a
// slot tests that window's own permission (the one its menu item tests),
// through the program's one window check, which opening the window tests
// again:
//     inline handoff::Slot<OrderEntryWindow> orderEntryWindow{handoff::Opens{"frmOrderEntry"}};
struct Opens {
    const char* window;
};

// What every hand-off needs of the program. The shell supplies them when the
// program is wired (shell::handOffServices()); a call before that stops the
// program, since it could neither test a permission nor say anything.
struct Services {
    // Tests the named permission of the logged-in user; a refusal shows its
    // message (the screen's or the report's, by kind) and answers false.
    std::function<bool(const char* permission, Kind kind)> permits;
    // Whether the logged-in user may open the window (its class name); a
    // refusal shows the message of the window's menu item and answers false.
    std::function<bool(const char* window)> mayOpen;
    // Shows the text in an OK box.
    std::function<void(const QString& text)> say;
};
void setServices(Services services);
const Services& services();

// What every slot is, whatever it reaches: what it tests before a call. Each
// slot that exists is listed (slots()), so that a test can hold every way
// into a window to that window's permission.
class SlotBase {
public:
    SlotBase(const SlotBase&) = delete;
    SlotBase& operator=(const SlotBase&) = delete;

    Kind kind() const { return kind_; }
    // The permission a call tests (nullptr: none, or the window's own).
    const char* permission() const { return permission_; }
    // The window a Screen slot opens (nullptr: not named).
    const char* window() const { return window_; }
    // The interface the caller declared, to name the slot in a message.
    virtual const std::type_info& interface() const = 0;
    // Whether an owner (or a test's double) provides it.
    virtual bool provided() const = 0;

protected:
    SlotBase(Kind kind, const char* permission, const char* window);
    ~SlotBase();

    // The permission test of a call: the window's when the slot names one.
    bool permitted() const;

private:
    Kind kind_;
    const char* permission_;
    const char* window_;
};

// Every slot that exists now, in no particular order.
std::vector<const SlotBase*> slots();

// The one place a caller reaches an interface through. Declare it beside the
// interface, in the caller's subsystem:
//     inline handoff::Slot<OrderEntryWindow> orderEntryWindow{handoff::Opens{"frmOrderEntry"}};
//     inline handoff::Slot<OrderReports> orderReports{handoff::Kind::Report};
template <typename Interface>
class Slot final : public SlotBase {
public:
    // `permission` (nullptr: none) is tested on every call, before anything else.
    explicit Slot(Kind kind, const char* permission = nullptr) : SlotBase(kind, permission, nullptr) {}
    // A window: its own permission is tested on every call, before anything else.
    explicit Slot(Opens window) : SlotBase(Kind::Screen, nullptr, window.window) {}

    // The owner's implementation, at wiring (or a test's double). A function
    // left empty counts as not available.
    void provide(Interface implementation)
    {
        held_ = std::move(implementation);
        provided_ = true;
    }
    void withdraw()
    {
        held_ = Interface{};
        provided_ = false;
    }
    bool provided() const override { return provided_; }

    const std::type_info& interface() const override { return typeid(Interface); }

    // The hand-off: tests the permission, then calls that function of the
    // implementation with `args`, or says the screen or report is not in
    // this version. Answers whether it was handed over; a function that
    // answers bool itself (a report: whether it ran) answers through it.
    //     orderEntryWindow.call(&OrderEntryWindow::openOrder, orderId);
    template <typename Signature, typename... Args>
    bool call(std::function<Signature> Interface::*function, Args&&... args) const
    {
        if (!permitted())
            return false;
        if (!provided_ || !(held_.*function)) {
            if (kind() != Kind::HandBack)
                services().say(notAvailableText(kind()));
            return false;
        }
        // A copy: the function may provide or withdraw slots while it runs.
        const std::function<Signature> target = held_.*function;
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

    // Always a whole interface, its functions empty until provided: an
    // implementation is only ever assigned over another, never over storage
    // that holds none.
    Interface held_{};
    bool provided_ = false;
};

// A test's double: provided for as long as this object lives, after which the
// slot holds again what it held before.
template <typename Interface>
class Provided {
public:
    Provided(Slot<Interface>& slot, Interface standIn)
        : slot_(slot), before_(std::exchange(slot.held_, std::move(standIn))), providedBefore_(std::exchange(slot.provided_, true))
    {
    }
    ~Provided()
    {
        slot_.held_ = std::move(before_);
        slot_.provided_ = providedBefore_;
    }
    Provided(const Provided&) = delete;
    Provided& operator=(const Provided&) = delete;

private:
    Slot<Interface>& slot_;
    Interface before_;
    bool providedBefore_;
};

} // namespace handoff
