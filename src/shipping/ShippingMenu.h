#pragma once

namespace shipping {

// Provides the menu items that open the shipment windows.
void registerMenuActions();

} // namespace shipping
