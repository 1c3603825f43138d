#pragma once

#include <functional>

namespace shell {

class MDI;

// The windows start-up opens. Each has a default of the shell's own; the
// program's wiring (src/app) may replace them, and so may tests.
struct StartupHooks {
    static void mainWindowCreated(MDI* mdi);
    // No Company row: the company settings window.
    static void openCompanySettings(MDI* mdi);
    // Before the login: with nobody able to log in as an administrator, the
    // window that creates the first one.
    static void beforeLogin(MDI* mdi);
    // The login window (unless the first-administrator window is open: it
    // opens the login window itself once the administrator exists).
    static void showLogin(MDI* mdi);

    static std::function<void(MDI*)> onMainWindowCreated;
    static std::function<void(MDI*)> onOpenCompanySettings;
    static std::function<void(MDI*)> onBeforeLogin;
    static std::function<void(MDI*)> onShowLogin;
};

} // namespace shell
