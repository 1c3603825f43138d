#pragma once

#include <functional>

namespace shell {

class MDI;

// The windows start-up opens. Each has a default of the shell's own; the
// program's wiring (src/app) may replace them, and so may tests.
struct StartupHooks {
    static void mainWindowCreated(MDI* mdi);
    static void openCompanySettings(MDI* mdi);
    static void beforeLogin(MDI* mdi);
    static void showLogin(MDI* mdi);

    static std::function<void(MDI*)> onMainWindowCreated;
    static std::function<void(MDI*)> onOpenCompanySettings;
    static std::function<void(MDI*)> onBeforeLogin;
    static std::function<void(MDI*)> onShowLogin;
};

} // namespace shell
