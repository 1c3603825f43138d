#pragma once

#include <QString>

// Files carried to and from another party's server over FTP, FTPS or SFTP
// (libcurl). These calls block until the transfer has ended: run them off the
// user-interface thread (transfer::Job). They touch no database.
namespace transfer {

// The remote folder a file goes to or comes from, and how long to wait.
struct Endpoint {
    // The folder's address; its scheme picks the protocol:
    //   ftp://host[:port]/folder/   plain FTP
    //   ftps://host[:port]/folder/  FTP over explicit TLS (AUTH TLS, the data
    //                               protected too), the server's certificate
    //                               verified against caFile or the system's
    //   sftp://host[:port]/path/    SFTP, the host's key checked against the
    //                               known hosts
    QString url;
    QString user;
    QString password;
    QString caFile;     // FTPS: the certificates to trust; empty: the system's
    QString knownHosts; // SFTP: the known-hosts file; empty: ~/.ssh/known_hosts
    int connectSeconds = 30; // to reach the server
    int stallSeconds = 60;   // with no reply and no byte moving
    int totalSeconds = 600;  // for the whole transfer
};

enum class Outcome {
    Done,
    NoSuchFile, // the server has no file of that name (download)
    Failed,
};

struct Result {
    Outcome outcome = Outcome::Failed;
    QString message; // what went wrong, in words for the user; empty when done
};

// Sends a local file into the endpoint's folder under its own file name,
// replacing a file of that name there.
Result upload(const Endpoint& to, const QString& localPath);

// Fetches `remoteName` from the endpoint's folder to `localPath`. The bytes
// go to "<localPath>.part", which becomes localPath only once the transfer is
// complete; a transfer that fails leaves no .part file behind, and a file
// already at localPath stays as it was.
Result download(const Endpoint& from, const QString& remoteName, const QString& localPath);

// The suffix of a file still being downloaded.
inline constexpr auto PartSuffix = ".part";

} // namespace transfer
