#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace ui {

// Starting another program without waiting for it. Tests install a starter
// that records the request instead.
struct ProgramStart {
    QString program;
    QStringList arguments;
    QString workingDirectory;
    bool minimized = false; // a wish for the new window; desktops may ignore it
};

class Programs {
public:
    // True when the program was started.
    static bool start(const ProgramStart& request);
    using Starter = std::function<bool(const ProgramStart&)>;
    // Replaces the starter (an empty function restores it); returns the previous one.
    static Starter setStarter(Starter starter);
};

} // namespace ui
