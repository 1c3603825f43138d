#pragma once

#include <QString>

// How the files reach the partner: partner.conf, kept apart from config.txt
// because it holds the account's password.
//
//   # The partner's server and account
//   Url = ftps://ftp.example.com/inbound/
//   User = tkloomco
//   Password = secret
//   CaFile = /etc/ssl/certs/partner-ca.pem
//   Folder = /var/lib/selvage/partner
//
// One "Key = Value" a line, keys without regard to letter case, blanks
// around keys and values dropped; blank lines and lines starting with "#"
// are passed over.
namespace partner {

inline const QString PartnerSettingsFileName = QStringLiteral("partner.conf");
inline const QString DefaultPartnerUser = QStringLiteral("tkloomco");

struct PartnerSettings {
    QString url;      // the partner's folder: ftp://, ftps:// or sftp://; empty: no transfers
    QString user = DefaultPartnerUser;
    QString password;
    QString caFile;   // the certificates FTPS trusts; empty: the system's
    QString folder;   // where the files are written and downloaded
};

enum class SettingsState {
    Found,     // read; the transfers may run when it names a Url
    Missing,   // no partner.conf: the files are written, nothing is sent
    Exposed,   // readable or writable by other users: not used
    Unreadable,
};

struct PartnerSettingsRead {
    SettingsState state = SettingsState::Missing;
    QString path;            // the file read (empty when missing)
    PartnerSettings settings; // the defaults unless Found
    QString problem;         // Unreadable: why
};

// The settings of the partner.conf at `path` (empty: none was found). The
// folder defaults to defaultPartnerFolder(); a relative folder is taken from
// the folder partner.conf is in. A file others may read or write is refused,
// so that the password stays the owner's.
PartnerSettingsRead readPartnerSettings(const QString& path);

// The settings as the text of a partner.conf in `confFolder` gives them (no
// file checks).
PartnerSettings parsePartnerSettings(const QString& text, const QString& confFolder);

// The folder the partner files go to when nothing else is set:
// $XDG_DATA_HOME/selvage/partner.
QString defaultPartnerFolder();

} // namespace partner
