#pragma once

namespace masterdata {

// Binds the "Administrative" menu items of the customer, vendor and location editors.
void registerMenuActions();

} // namespace masterdata
