#pragma once

#include <exception>

namespace ui {

// Thrown where the user was refused something and has been told so already
// (a window the signed-in user may not open): the handler stops there, and
// ui::guarded, which catches it, says nothing more.
class Refused final : public std::exception {
public:
    const char* what() const noexcept override { return "refused; the user has been told why"; }
};

} // namespace ui
