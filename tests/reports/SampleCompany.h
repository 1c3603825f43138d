#pragma once

#include "shell/AppState.h"

namespace testing_support {

// The company whose header the report tests print. Its second address line
// is filled so that a test can see it is never printed.
inline void useSampleCompany()
{
    shell::AppState.CompanyName = QStringLiteral("Farndale Textiles");
    shell::AppState.CompanyAddress1 = QStringLiteral("12 Mill Lane");
    shell::AppState.CompanyAddress2 = QStringLiteral("Suite 4");
    shell::AppState.CompanyCity = QStringLiteral("Burlington");
    shell::AppState.CompanyState = QStringLiteral("NC");
    shell::AppState.CompanyZip = QStringLiteral("27215");
    shell::AppState.CompanyPhone = QStringLiteral("336-555-1234");
    shell::AppState.CompanyFax = QStringLiteral("336-555-9876");
}

} // namespace testing_support
