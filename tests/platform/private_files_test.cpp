#include "TestDatabase.h"
#include "TestGuards.h"
#include "platform/core/Folders.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

void setMode(const QString& path, int mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0) << path.toStdString();
}

// Under a desktop's umask QDir::mkpath makes folders everyone may enter and
// list; the data folder holds the database, and with it every password.
TEST(PrivateFiles, MissingFoldersAreMadeForTheirOwnerOnlyAndAFolderThereKeepsItsMode)
{
    const ScopedUmask umask(022);
    const QTemporaryDir home;
    const QString share = home.filePath(u"share"_s);
    ASSERT_TRUE(QDir().mkdir(share));
    setMode(share, 0750);

    const QString data = share + u"/local/selvage"_s;
    EXPECT_TRUE(core::makePrivateFolder(data));
    EXPECT_EQ(fileMode(share + u"/local"_s), u"700"_s);
    EXPECT_EQ(fileMode(data), u"700"_s);
    EXPECT_EQ(fileMode(share), u"750"_s) << "a folder an administrator opened to a group stays open";

    setMode(data, 0750);
    EXPECT_TRUE(core::makePrivateFolder(data)) << "made already";
    EXPECT_EQ(fileMode(data), u"750"_s);

    QFile plain(home.filePath(u"plain"_s));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_FALSE(core::makePrivateFolder(plain.fileName() + u"/selvage"_s));
}

// SQLite makes a new file by the umask (0644 under 022) and its -wal and
// -shm files with the main file's mode. A new database is readable by its
// owner only; one that is there keeps its mode, and so do the files SQLite
// makes beside it.
TEST(PrivateFiles, ANewDatabaseAndItsLogFilesAreTheOwnersOnlyAndAFileThereKeepsItsMode)
{
    const ScopedUmask umask(022);
    const QTemporaryDir dir;
    struct Case {
        const char* name;
        int before; // the file's mode before it is opened; 0: no file
        QString after;
    };
    const Case cases[] = {
        {"new", 0, u"600"_s},
        {"shared with a group", 0640, u"640"_s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QString path = dir.filePath(QString::fromLatin1(k.name) + u".db"_s);
        if (k.before) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.close();
            setMode(path, k.before);
        }
        db::Connection c;
        c.open(*db::ConnectionSettings::parse(u"Driver=SQLite;Database=%1;"_s.arg(path)));
        // A write: the log and its index are there while the connection is open.
        c.execDirect(u"CREATE TABLE Note (Body TEXT)"_s);
        for (const QString& file : {path, path + u"-wal"_s, path + u"-shm"_s})
            EXPECT_EQ(fileMode(file), k.after) << file.toStdString();
    }
}

} // namespace
