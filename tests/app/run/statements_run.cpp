// A run of the program on the database its configuration names that fills
// the customer statements' work rows, as a clerk's run does, says "filled"
// on its output once they are in the database, and then works on (its main
// window open) until it is ended: what a test kills to leave the rows of a
// run that is gone, or keeps running beside another start.
//   statements_run --config PATH
#include "app/AppSchema.h"
#include "app/Wiring.h"
#include "reports/ReceivablesReports.h"
#include "shell/AppState.h"
#include "shell/MainMod.h"

#include <QApplication>
#include <QDate>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3 || arguments[1] != QLatin1String("--config")) {
        std::fputs("usage: statements_run --config PATH\n", stderr);
        return 2;
    }
    app::wireProgram();
    shell::StartOptions options;
    options.configPath = arguments[2];
    if (shell::Main(options, app::schema(), app::SchemaVersion) != shell::StartResult::Running)
        return 1;
    reports::fillCustomerStatements(shell::AppState.db(), QDate(2026, 1, 15), QDate(2026, 12, 31));
    std::puts("filled");
    std::fflush(stdout);
    const int rc = QApplication::exec();
    shell::resetProgram();
    return rc;
}
