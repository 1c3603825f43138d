#pragma once

namespace shell {

// Fills the cached company settings and the four print quantities from the
// single Company row. Returns false (changing nothing) when there is no row;
// the caller then opens the company settings window.
bool LoadCompanySettings();

// Fills DefaultLocationName and DefaultSalesType for CurrentUserName; no user
// row leaves both as they were.
void LoadUserDefaults();

} // namespace shell
