#pragma once

#include <QApplication>

namespace app {

// The program's application object. Every window handler runs inside one of
// its event deliveries, so a database error that a handler let through ends
// here: it is shown in the "Database Error" box and the program goes on (the
// handler's transaction guard has already rolled its writes back). Without
// this, one unguarded handler would end the program on the first error.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace app
