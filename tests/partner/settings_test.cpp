// partner.conf: its keys and defaults, and the refusal of a file that
// other users may read.
#include "QtPrinters.h"
#include "partner/rules/PartnerSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using partner::SettingsState;

namespace {

// Checks the parser on plain strings and the reader on real files in temporary folders. The parser
// takes the text and the folder its file is in, and fills in defaults for keys that are absent.
// The reader adds a state to the settings: Found comes with the file's values, Exposed and Missing
// with the default folder, and Unreadable with a text that says why. File modes are set
// explicitly, since they decide whether a file is used.
TEST(PartnerSettings, KeysWithoutRegardToCaseAndTheirDefaults)
{
    const partner::PartnerSettings s = partner::parsePartnerSettings(
        u"# the partner's server\n  url = ftps://ftp.example.com/in/  \nPASSWORD=a=b c\r\nCaFile = /etc/ca.pem\n"
        "Unknown = x\nnot a setting\n"_s,
        u"/etc/selvage"_s);
    EXPECT_EQ(s.url, u"ftps://ftp.example.com/in/"_s);
    EXPECT_EQ(s.user, u"tkloomco"_s);
    // Only the first equals sign parts key from value, and the carriage return at the line's end
    // is not kept.
    EXPECT_EQ(s.password, u"a=b c"_s);
    EXPECT_EQ(s.caFile, u"/etc/ca.pem"_s);
    // Not beside the program: installed, that is /usr/bin.
    EXPECT_EQ(s.folder, QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(u"selvage/partner"_s));
    // The reader falls back on this same folder when it cannot use a file, so both paths must
    // agree.
    EXPECT_EQ(s.folder, partner::defaultPartnerFolder());

    // A relative folder is taken from the folder partner.conf is in.
    EXPECT_EQ(partner::parsePartnerSettings(u"User = other\nFolder = out/partner"_s, u"/etc/selvage"_s).folder,
              u"/etc/selvage/out/partner"_s);
    EXPECT_EQ(partner::parsePartnerSettings(u"Folder = /srv/partner"_s, u"/etc/selvage"_s).folder, u"/srv/partner"_s);
    EXPECT_EQ(partner::parsePartnerSettings(u"User = other"_s, u"/etc/selvage"_s).user, u"other"_s);
}

TEST(PartnerSettings, AFileOtherUsersMayReadIsNotUsed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"partner.conf"_s);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Url = sftp://host/in/\nPassword = secret\nFolder = files\n");
    // QFile buffers its writes; without the close the reader could find the file still empty.
    f.close();
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    ASSERT_TRUE(QFile::setPermissions(path, owner));
    partner::PartnerSettingsRead r = partner::readPartnerSettings(path);
    EXPECT_EQ(r.state, SettingsState::Found);
    EXPECT_EQ(r.settings.password, u"secret"_s);
    EXPECT_EQ(r.settings.folder, dir.filePath(u"files"_s));

    // Each round adds a single permission to the owner's own. Group reading is enough for a
    // refusal, and so is writing by others without reading.
    for (const QFileDevice::Permissions others : {QFileDevice::Permissions(QFileDevice::ReadGroup),
                                                  QFileDevice::Permissions(QFileDevice::ReadOther),
                                                  QFileDevice::Permissions(QFileDevice::WriteOther)}) {
        ASSERT_TRUE(QFile::setPermissions(path, owner | others));
        r = partner::readPartnerSettings(path);
        EXPECT_EQ(r.state, SettingsState::Exposed);
        // The same file gave "secret" above, so an empty password shows that its values are
        // dropped. The folder is dropped too: the default comes back, not "files".
        EXPECT_TRUE(r.settings.password.isEmpty());
        EXPECT_EQ(r.settings.folder, partner::defaultPartnerFolder());
    }

    r = partner::readPartnerSettings(QString());
    EXPECT_EQ(r.state, SettingsState::Missing);
    EXPECT_EQ(r.settings.folder, partner::defaultPartnerFolder());
}

// partner.conf is read as config.txt is: a device or a pipe is refused as
// not a regular file (not for its mode, nor by waiting on it), and so is a
// file of more than 1 MB.
TEST(PartnerSettings, OnlyARegularFileOfAtMostOneMegabyteIsRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(u"partner.conf"_s);
    // Opening a pipe for reading normally waits for a writer, so a reader that opened it that way
    // would hang here. Mode 0600 rules out the permissions as the reason for the refusal.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString large = dir.filePath(u"large.conf"_s);
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Url = sftp://host/in/\n");
        // The first line's 22 bytes take the file past the limit of 1,048,576. That line is a
        // valid Url, so the empty url checked below shows that the start of the file is not used
        // either.
        f.write(QByteArray(1024 * 1024, '#'));
    }
    ASSERT_TRUE(QFile::setPermissions(large, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // /dev/zero never ends, so it has to be refused by its type and not by reading until the limit
    // of a known size.
    const struct {
        QString path;
        QString problem;
    } cases[] = {
        {u"/dev/zero"_s, u"it is not a regular file"_s},
        {fifo, u"it is not a regular file"_s},
        {large, u"it is larger than 1 MB, which no settings file is"_s},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.path.toStdString());
        const partner::PartnerSettingsRead r = partner::readPartnerSettings(k.path);
        EXPECT_EQ(r.state, SettingsState::Unreadable);
        EXPECT_EQ(r.problem, k.problem);
        EXPECT_TRUE(r.settings.url.isEmpty());
    }
}

} // namespace
