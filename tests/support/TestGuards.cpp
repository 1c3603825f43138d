/*
 * Turns whatever a test asks of a user or the desktop without scripting it into a test failure,
 * and provides objects that change process-wide state for a scope. installTestGuards puts default
 * handlers behind the message, print, file dialog and program start services; each records the
 * failure and returns at once, so the test goes on. The scoped classes save the old environment
 * variable, umask or file size limit when built and put it back when destroyed. Other threads see
 * the change too, and nested objects must end in reverse order.
 */
#include "TestGuards.h"

#include "platform/ui/FileDialogs.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PrintService.h"
#include "platform/ui/Programs.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace testing_support {

namespace {

class UnscriptedMessages final : public ui::MessageHandler {
public:
    ui::Answer show(const ui::ShownBox& box) override
    {
        ADD_FAILURE() << "Unexpected message box \"" << box.title.toStdString() << "\": " << box.text.toStdString()
                      << " (no ScriptedMessages answers it)";
        // A question is declined, so the program does not carry out what it asked about.
        return box.kind == ui::BoxKind::YesNo ? ui::Answer::No : ui::Answer::Ok;
    }
};

class UncapturedPrints final : public ui::PrintSink {
public:
    bool confirmPrintDialog(const ui::PrintDocument& doc) override
    {
        ADD_FAILURE() << "Unexpected print dialog for \"" << doc.name.toStdString() << "\" (no CapturedPrints answers it)";
        return false;
    }
    QString printJob(const ui::PrintDocument& doc, int copies, bool) override
    {
        ADD_FAILURE() << "Unexpected print job \"" << doc.name.toStdString() << "\", " << copies
                      << " copies (no CapturedPrints catches it)";
        return QStringLiteral("no printer is installed.");
    }
};

} // namespace

void installTestGuards()
{
    // What the program keeps in the user's folders (the main window's place,
    // the embedded database, the partner files, the reports' field
    // definitions, the scans that wait) goes to a folder of the test run's own.
    static QTemporaryDir userFolders;
    // The folder object is static, so it lasts until the process exits, and programs started by a
    // test inherit these variables.
    qputenv("XDG_CONFIG_HOME", userFolders.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", userFolders.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CACHE_HOME", userFolders.filePath(QStringLiteral("cache")).toUtf8());
    qputenv("XDG_STATE_HOME", userFolders.filePath(QStringLiteral("state")).toUtf8());
    // The services are given the addresses of these handlers, so both must outlive every test.
    static UnscriptedMessages messages;
    static UncapturedPrints prints;
    ui::Messages::setHandler(&messages);
    ui::PrintService::setSink(&prints);
    ui::FileDialogs::setAnswerer([](const ui::FileOpenRequest& r) {
        ADD_FAILURE() << "Unexpected file dialog \"" << r.title.toStdString() << "\" (no answerer installed)";
        // An empty name is also what a cancelled Qt file dialog gives.
        return QString();
    });
    ui::Programs::setStarter([](const ui::ProgramStart& s) {
        ADD_FAILURE() << "Unexpected start of the program \"" << s.program.toStdString() << "\" (no starter installed)";
        return false;
    });
}

// qgetenv gives the same empty array for an unset variable and an empty one, so m_wasSet records
// which it was. Only the pointer to the name is kept: the string must outlive the object, as a
// literal does.
ScopedEnv::ScopedEnv(const char* name, const QByteArray& value)
    : m_name(name), m_before(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name))
{
    qputenv(name, value);
}

ScopedEnv::~ScopedEnv()
{
    if (m_wasSet)
        qputenv(m_name, m_before);
    else
        qunsetenv(m_name);
}

// umask returns the mask it replaces, so one call both sets and saves.
ScopedUmask::ScopedUmask(unsigned mask) : m_before(::umask(static_cast<mode_t>(mask))) {}

ScopedUmask::~ScopedUmask() { ::umask(static_cast<mode_t>(m_before)); }

FileSizeLimit::FileSizeLimit(long long bytes)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    m_soft = static_cast<long long>(limit.rlim_cur);
    // Only the soft limit is lowered. The hard one stays, which lets the destructor raise it again
    // without privileges.
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    // By default this signal ends the process, so it is ignored before the limit takes effect.
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(m_soft);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Restored after the limit, so the old handler never meets the lowered one.
    std::signal(SIGXFSZ, m_handler);
}

QString fileMode(const QString& path)
{
    struct stat s {};
    if (::stat(QFile::encodeName(path).constData(), &s) != 0)
        return QStringLiteral("none");
    // The mask drops the file type and keeps the special bits: 0100644 gives "644", 041777 gives
    // "1777".
    return QString::number(s.st_mode & 07777, 8);
}

} // namespace testing_support
