/*
 * Covers how the configuration is located, read and split into fields. Temporary folders and
 * scoped environment variables stand in for the user's real ones, so results don't depend on the
 * machine's own settings. Text is parsed on its own first, then the search order among folders is
 * checked, and last the refusal of paths that are not ordinary, reasonably small files. Failures
 * are reported through an error text, which the tests compare because it has to name the file.
 */
#include "TestGuards.h"
#include "platform/core/SettingsFile.h"
#include "shell/Config.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace shell;

namespace {

// Commas and line ends both separate fields, and quotes keep a comma inside a field. The third
// field becomes the connection body and the fifth the label printer; the rest are read over. So x,
// Database and a body are enough, a fourth field alone still leaves the printer empty, and two
// fields are a failure.
TEST(ReadConfig, ReadsFieldsByTheSequentialInputRules)
{
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        const char* body;
        const char* printer;
    };
    const Case cases[] = {
        {"three fields on lines", "x\nDatabase\nDriver=SQLite;Database=a.db;\n", true, "Driver=SQLite;Database=a.db;", ""},
        {"four fields", "x\nDatabase\nDriver=SQLite;Database=a.db;\nPrinter\n", true, "Driver=SQLite;Database=a.db;", ""},
        {"five fields", "x\nDatabase\nDriver=SQLite;Database=a.db;\nPrinter\nzebra1\nignored\n", true, "Driver=SQLite;Database=a.db;", "zebra1"},
        {"quoted body with commas", "x,\"Data, base\",\"Driver=SQLite;Database=/a,b.db;\",Label,\"Zebra, left\"\n", true,
         "Driver=SQLite;Database=/a,b.db;", "Zebra, left"},
        {"all on one line", "x,Database,Driver=SQLite;Database=a.db;,Printer,tcp://10.0.0.5:9100", true, "Driver=SQLite;Database=a.db;",
         "tcp://10.0.0.5:9100"},
        {"blanks and empty lines before fields", "  x\r\n\r\n   Database  ,  Driver=SQLite;Database=a.db;  \r\n", true,
         "Driver=SQLite;Database=a.db;", ""},
        {"two fields only", "x\nDatabase\n", false, "", ""},
        {"empty file", "", false, "", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QString error;
        const auto v = parseConfigText(QString::fromUtf8(k.text), &error);
        ASSERT_EQ(v.has_value(), k.ok) << error.toStdString();
        // A refused text has no value to look into, so the field checks are skipped.
        if (!v)
            continue;
        EXPECT_EQ(v->connectionBody, QString::fromUtf8(k.body));
        EXPECT_EQ(v->labelPrinterName, QString::fromUtf8(k.printer));
    }
}

// Tries combinations of present and absent files, so that both the order of the folders and the
// fallback to the next one are seen.
TEST(ReadConfig, LooksInTheUserFolderThenTheWorkstationsThenBesideTheProgram)
{
    QTemporaryDir home, site, program;
    // Points the user's configuration folder at a temporary one for the length of this test, so a
    // real configuration file cannot be found by chance.
    testing_support::ScopedEnv configHome("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    const QString user = QDir(home.path()).filePath(QStringLiteral("selvage"));
    // The subfolder has to exist before a file can be created in it.
    QDir().mkpath(user);
    const QString folders[] = {user, site.path(), program.path()};
    // Creates an empty file or removes an old one, so each case begins with exactly its own set.
    // The content does not matter, because the search is judged only by the path it returns.
    const auto place = [&](bool present, const QString& folder) {
        const QString path = QDir(folder).filePath(QStringLiteral("config.txt"));
        if (!present)
            QFile::remove(path);
        else if (QFile f(path); f.open(QIODevice::WriteOnly))
            f.close();
    };

    struct Case {
        bool user, site, program;
        int found; // index into folders, -1 for none
    };
    const Case cases[] = {
        {false, false, false, -1}, {true, true, true, 0}, {false, true, true, 1},
        {false, false, true, 2},   {true, false, true, 0}, {false, true, false, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "user " << k.user << ", site " << k.site << ", program " << k.program);
        place(k.user, folders[0]);
        place(k.site, folders[1]);
        place(k.program, folders[2]);
        // For user absent, site and program present, found is 1 and the path expected is the one
        // in the site folder; -1 expects an empty string.
        const QString expected = k.found < 0 ? QString() : QDir(folders[k.found]).filePath(QStringLiteral("config.txt"));
        EXPECT_EQ(findConfigFile({}, program.path(), site.path()), expected);
        // --config wins over all of them.
        EXPECT_EQ(findConfigFile(QStringLiteral("/elsewhere/c.txt"), program.path(), site.path()), QStringLiteral("/elsewhere/c.txt"));
    }
    // No program folder (nothing to look beside) never means the current folder.
    for (const QString& folder : folders)
        place(false, folder);
    const QString current = QDir::currentPath();
    // The current folder is made one that does hold a config.txt, so a search that took the empty
    // program folder for the current one would find it and fail the test.
    ASSERT_TRUE(QDir::setCurrent(program.path()));
    place(true, program.path());
    EXPECT_EQ(findSettingsFile(QStringLiteral("config.txt"), {}, site.path()), QString());
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(current);

    // An installed copy (/usr/bin, ~/.local/bin) reads nothing beside itself,
    // and the places a message names leave its folder out.
    const QString bin = QDir(program.path()).filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    // The file really is there, so the empty result below comes from the folder being named bin
    // and not from a missing file.
    place(true, bin);
    EXPECT_EQ(findConfigFile({}, bin, site.path()), QString());
    EXPECT_EQ(findConfigFile({}, program.path(), site.path()), QDir(program.path()).filePath(QStringLiteral("config.txt")));
    EXPECT_FALSE(settingsPlaces(bin, site.path()).contains(QStringLiteral("beside the program")));
    EXPECT_TRUE(settingsPlaces(program.path(), site.path()).contains(QStringLiteral("beside the program")));
}

// Runs the same three checks for each kind of folder: an absolute variable is used with the
// program's own subfolder added, while a relative or empty one falls back to the default under the
// home folder.
TEST(ReadConfig, TheProgramsFoldersFollowTheXdgVariables)
{
    struct Case {
        const char* variable;
        QString (*folder)();
        const char* homeDefault;
    };
    const Case cases[] = {
        {"XDG_CONFIG_HOME", core::userConfigFolder, ".config/selvage"},
        {"XDG_DATA_HOME", core::userDataFolder, ".local/share/selvage"},
        {"XDG_CACHE_HOME", core::userCacheFolder, ".cache/selvage"},
        {"XDG_STATE_HOME", core::userStateFolder, ".local/state/selvage"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.variable);
        const QString atHome = QDir::home().filePath(QString::fromLatin1(k.homeDefault));
        {
            // The inner block ends this override before the next values are tried.
            testing_support::ScopedEnv set(k.variable, "/srv/users/ann");
            EXPECT_EQ(k.folder(), QStringLiteral("/srv/users/ann/selvage"));
        }
        {
            // A relative or empty variable is ignored, as the XDG rules say.
            testing_support::ScopedEnv relative(k.variable, "relative/place");
            EXPECT_EQ(k.folder(), atHome);
            testing_support::ScopedEnv empty(k.variable, "");
            EXPECT_EQ(k.folder(), atHome);
        }
    }
}

TEST(ReadConfig, AFileThatCannotBeReadIsNamed)
{
    QString error;
    EXPECT_FALSE(readConfigFile(QStringLiteral("/no/such/config.txt"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("/no/such/config.txt")));
}

// A configuration file is a few lines of text: a device that never ends
// (/dev/zero), a pipe that waits for a writer, a folder and a file of more
// than 1 MB are refused at once with one line naming the file; a file of
// 1 MB, and a link to a configuration file, are read.
TEST(ReadConfig, OnlyARegularFileOfAtMostOneMegabyteIsRead)
{
    QTemporaryDir dir;
    const QString config = QStringLiteral("x\nDatabase\nDriver=SQLite;Database=a.db;\n");
    // Writes a valid configuration and fills it up with blanks to exactly the given number of
    // bytes. The count works because the text is plain ASCII, where characters and bytes are equal
    // in number. The size must not be smaller than the text.
    const auto write = [&](const QString& name, qint64 size) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(config.toUtf8());
        f.write(QByteArray(size - config.size(), ' '));
        return path;
    };
    const QString fifo = dir.filePath(QStringLiteral("fifo.txt"));
    // Nobody writes to this pipe, so an ordinary blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString exactly = write(QStringLiteral("exactly.txt"), core::SettingsFileLimit);
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    // The link points to the file of exactly the permitted size, so it shows that the target is
    // judged and not the link.
    ASSERT_TRUE(QFile::link(exactly, link));
    struct Case {
        QString path;
        const char* reason; // empty: read
    };
    const Case cases[] = {
        {QStringLiteral("/dev/zero"), "it is not a regular file"},
        {fifo, "it is not a regular file"},
        {dir.path(), "it is not a regular file"},
        {write(QStringLiteral("large.txt"), core::SettingsFileLimit + 1), "it is larger than 1 MB, which no settings file is"},
        {dir.filePath(QStringLiteral("missing.txt")), "it does not exist"},
        {exactly, ""},
        {link, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path.toStdString());
        QString error;
        const auto v = readConfigFile(k.path, &error);
        // An empty reason marks a file that must be read; one byte over the limit is already in
        // the refused group.
        if (*k.reason == 0) {
            ASSERT_TRUE(v) << error.toStdString();
            EXPECT_EQ(v->connectionBody, QStringLiteral("Driver=SQLite;Database=a.db;"));
            continue;
        }
        EXPECT_FALSE(v);
        // The whole sentence is compared, so a change to the wording or to a reason has to be made
        // here as well.
        EXPECT_EQ(error, QStringLiteral("The configuration file %1 cannot be read: %2.").arg(k.path, QLatin1String(k.reason)));
    }
}

} // namespace
