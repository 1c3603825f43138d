#pragma once

namespace shipping {

// Provides the menu items that open the shipment windows: shipment entry,
// the navigator, the scan station and the two document dialogs.
void registerMenuActions();

} // namespace shipping
