#pragma once

namespace reports {

// Binds the report menu items whose procedures this library holds.
void registerMenuActions();

} // namespace reports
