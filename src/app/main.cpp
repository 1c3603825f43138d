#include "app/AppSchema.h"
#include "app/Wiring.h"
#include "platform/transfer/Job.h"
#include "shell/MainMod.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char** argv)
{
    // Every handler a control or a menu reaches runs inside ui::on's guard,
    // which shows what it throws: nothing unwinds through Qt's event delivery.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("selvage"));
    QApplication::setApplicationDisplayName(QStringLiteral("Selvage"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Order management and roll inventory"));
    parser.addHelpOption();
    QCommandLineOption configOption(QStringLiteral("config"), QStringLiteral("Use this configuration file."), QStringLiteral("PATH"));
    parser.addOption(configOption);
    parser.process(application);

    app::wireProgram();
    shell::StartOptions options;
    options.configPath = parser.value(configOption);
    options.programDir = QCoreApplication::applicationDirPath();
    int rc = 0;
    switch (shell::Main(options, app::schema(), app::SchemaVersion)) {
    case shell::StartResult::Failed:
        rc = 2;
        break;
    case shell::StartResult::Refused:
        rc = 1;
        break;
    case shell::StartResult::Running:
        rc = QApplication::exec();
        break;
    }
    // A transfer to or from the partner still running is let finish (its
    // time-outs bound the wait), so no file is left half-sent.
    transfer::waitForRunning();
    // On every way out: the connection and the windows start-up made go while
    // the application object still exists (after it, closing the connection
    // crashes, as a refused copy did).
    shell::resetProgram();
    return rc;
}
