#include "app/AppSchema.h"
#include "app/DatabaseCommands.h"
#include "app/ProgramIcon.h"
#include "app/Wiring.h"
#include "platform/core/Heap.h"
#include "platform/transfer/Job.h"
#include "platform/ui/Workspace.h"
#include "shell/MainMod.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

// Off unless asked for (QT_LOGGING_RULES="selvage.start.info=true"): says
// which windows a start left on the screen, and when, for scripts that check
// or time a start.
Q_LOGGING_CATEGORY(lcStart, "selvage.start", QtWarningMsg)

namespace {

// Options Qt takes out of the arguments itself (QGuiApplication, QApplication
// and the X11 platform of Qt 6.4), each after one dash or two: accepted here,
// so that checking the program's own options refuses none of Qt's.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption QtOwnOptions[] = {
    {"platform", true},  {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true}, {"qwindowtitle", true}, {"session", true},
    {"style", true},     {"stylesheet", true},      {"qmljsdebugger", true},
    {"display", true},   {"geometry", true},        {"title", true},         {"icon", true},   {"name", true},
    {"reverse", false},  {"widgetcount", false},    {"testability", false},  {"nograb", false}, {"dograb", false},
};

// The command line, checked whole before anything else runs: an option that
// is neither the program's nor Qt's, an option without its value or an
// argument the program takes none of stops the start, named. Each option of
// the program is one member, added to the parser in the constructor.
struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption config{QStringLiteral("config"), QStringLiteral("Use this configuration file."), QStringLiteral("PATH")};
    app::DatabaseOptions database;

    CommandLine()
    {
        parser.setApplicationDescription(QStringLiteral("Order management and roll inventory"));
        // Qt's options are words after one dash (-platform xcb), not letters.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOption(config);
        database.addTo(parser);
        for (const QtOption& qt : QtOwnOptions) {
            QCommandLineOption option(QString::fromLatin1(qt.name));
            if (qt.takesValue)
                option.setValueName(QStringLiteral("VALUE"));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
    }

    // False with the reason, naming the argument, when the command line
    // cannot be used.
    bool check(const QStringList& arguments, QString* error)
    {
        if (!parser.parse(arguments)) {
            *error = parser.errorText();
            return false;
        }
        if (!parser.positionalArguments().isEmpty()) {
            *error = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst());
            return false;
        }
        return true;
    }
};

// Qt reads the platform from QT_QPA_PLATFORM or -platform; without either it
// needs a display, and without one it aborts with a page about plugins.
bool hasGraphicalSession(const QStringList& arguments)
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    return arguments.contains(QStringLiteral("-platform")) || arguments.contains(QStringLiteral("--platform"));
}

// The value after an option of Qt's, given with one dash or two.
QString qtOptionValue(const QStringList& arguments, const QString& name)
{
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i)
        if (arguments[i] == u'-' + name || arguments[i] == QStringLiteral("--") + name)
            return arguments[i + 1];
    return {};
}

// The line that says which display or platform could not be opened.
QString platformFailure(const QStringList& arguments)
{
    QString platform = qtOptionValue(arguments, QStringLiteral("platform"));
    QString from = QStringLiteral("-platform");
    if (platform.isEmpty()) {
        platform = qEnvironmentVariable("QT_QPA_PLATFORM");
        from = QStringLiteral("QT_QPA_PLATFORM");
    }
    if (!platform.isEmpty() && !platform.startsWith(QStringLiteral("xcb")) && !platform.startsWith(QStringLiteral("wayland")))
        return QStringLiteral("cannot start Qt's platform \"%1\" (%2).").arg(platform, from);
    QString display = qtOptionValue(arguments, QStringLiteral("display"));
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    if (platform.startsWith(QStringLiteral("wayland")) || (platform.isEmpty() && display.isEmpty()))
        return QStringLiteral("cannot open the Wayland display \"%1\" (WAYLAND_DISPLAY).")
            .arg(qEnvironmentVariable("WAYLAND_DISPLAY"));
    return QStringLiteral("cannot open the display \"%1\" (DISPLAY): no X server answers there.").arg(display);
}

// Qt ends a start whose display cannot be opened (a DISPLAY left from an SSH
// session, a platform it does not have) with a fatal message about
// reinstalling the program and an abort. While the application is made, a
// fatal message is the one line and the exit status 2 a start without a
// graphical session gets; Qt's warnings on the way are held back, and
// passed on if the start succeeds.
class PlatformStart {
public:
    explicit PlatformStart(const QStringList& arguments) : m_failure(platformFailure(arguments).toLocal8Bit())
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&PlatformStart::message);
    }
    ~PlatformStart()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
        for (const Held& h : m_held)
            qt_message_output(h.type, QMessageLogContext(), h.text);
    }
    PlatformStart(const PlatformStart&) = delete;
    PlatformStart& operator=(const PlatformStart&) = delete;

private:
    struct Held {
        QtMsgType type;
        QString text;
    };
    static void message(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "selvage: %s\n", s_current->m_failure.constData());
            std::fflush(stderr);
            std::_Exit(2);
        }
        s_current->m_held.push_back({type, text});
    }

    static inline PlatformStart* s_current = nullptr;
    QByteArray m_failure;
    QtMessageHandler m_previous = nullptr;
    std::vector<Held> m_held;
};

QString shownWindows()
{
    QStringList names;
    if (QMdiArea* area = ui::Workspace::area())
        for (const QMdiSubWindow* child : area->subWindowList())
            if (child->widget() && child->isVisible())
                names << child->widget()->objectName();
    return names.join(QStringLiteral(", "));
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    core::keepFreedHeap();
    QCoreApplication::setApplicationName(QStringLiteral("selvage"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SELVAGE_VERSION));
    CommandLine commandLine;

    // The arguments are checked first, and --help and --version answer,
    // before anything needs a display; then comes the refusal to start
    // without one.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QString badArguments;
    if (!commandLine.check(arguments, &badArguments)) {
        std::fprintf(stderr, "selvage: %s See selvage --help.\n", qPrintable(badArguments));
        return 2;
    }
    const auto isSet = [&](const char* name) { return commandLine.parser.isSet(QString::fromLatin1(name)); };
    if (isSet("help") || isSet("help-all") || isSet("version")) {
        const QCoreApplication bare(argc, argv);
        if (isSet("version"))
            commandLine.parser.showVersion();
        if (isSet("help"))
            commandLine.parser.showHelp(0);
        commandLine.parser.process(bare); // --help-all, which lists Qt's own options too
    }
    if (const QString misplaced = app::misplacedOption(commandLine.parser, commandLine.database); !misplaced.isEmpty()) {
        std::fprintf(stderr, "selvage: %s See selvage --help.\n", qPrintable(misplaced));
        return 2;
    }
    if (commandLine.database.given(commandLine.parser)) {
        // The database commands need no display either.
        const QCoreApplication bare(argc, argv);
        QTextStream out(stdout), err(stderr);
        return app::runDatabaseCommand(commandLine.parser, commandLine.database, commandLine.parser.value(commandLine.config),
                                       QCoreApplication::applicationDirPath(), out, err);
    }
    if (!hasGraphicalSession(arguments)) {
        std::fputs("selvage: needs a graphical session, and neither DISPLAY nor WAYLAND_DISPLAY is set.\n", stderr);
        return 2;
    }

    // Every handler a control or a menu reaches runs inside ui::on's guard,
    // which shows what it throws: nothing unwinds through Qt's event delivery.
    std::optional<PlatformStart> platformStart(std::in_place, arguments);
    QApplication application(argc, argv);
    platformStart.reset();
    QApplication::setApplicationDisplayName(QStringLiteral("Selvage"));
    // The desktop entry and the icon theme name the program as its binary.
    QGuiApplication::setDesktopFileName(QStringLiteral("selvage"));
    QApplication::setWindowIcon(app::programIcon());

    app::wireProgram();
    shell::StartOptions options;
    options.configPath = commandLine.parser.value(commandLine.config);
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
        if (lcStart().isInfoEnabled())
            QTimer::singleShot(0, [&sinceStart] {
                qCInfo(lcStart, "shown after %lld ms: %s", static_cast<long long>(sinceStart.elapsed()),
                       qPrintable(shownWindows()));
            });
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
