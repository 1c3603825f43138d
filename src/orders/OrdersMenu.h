#pragma once

namespace orders {

// Binds the menu item "Sales Order Entry" (OrderEntry), which opens the
// order window after the menu has tested "Order Entry".
void registerMenuActions();

} // namespace orders
