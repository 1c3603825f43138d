#include "app/AppSchema.h"
#include "app/Application.h"
#include "app/Wiring.h"
#include "shell/MainMod.h"

#include <QCommandLineParser>

int main(int argc, char** argv)
{
    app::Application application(argc, argv);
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
    switch (shell::Main(options, app::schema(), app::SchemaVersion)) {
    case shell::StartResult::Failed:
        return 2;
    case shell::StartResult::Refused:
        return 1;
    case shell::StartResult::Running:
        break;
    }
    const int rc = QApplication::exec();
    shell::resetProgram();
    return rc;
}
