/*
 * Carries one file per call between the local disk and a server's folder, blocking until libcurl
 * has ended. upload() and download() take the same path: they read the scheme, open the local
 * file, have prepare() build a handle with the common settings, add the callback for their
 * direction and perform the transfer. The open file and the error buffer belong to the calling
 * function and must live as long as the handle uses them. Failures found on the way come back as a
 * Result with a text for the user.
 */
#include "platform/transfer/Transfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace transfer {

namespace {

// Transfers may start on several threads at once; call_once lets one of them set libcurl up while
// the others wait for it to finish.
void initialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;

enum class Scheme { Ftp, Ftps, Sftp, Unknown };

Scheme schemeOf(const QString& url)
{
    const QString scheme = QUrl(url).scheme().toLower();
    if (scheme == u"ftp")
        return Scheme::Ftp;
    if (scheme == u"ftps")
        return Scheme::Ftps;
    if (scheme == u"sftp")
        return Scheme::Sftp;
    return Scheme::Unknown;
}

// The file's address in the folder, as libcurl takes it: FTPS is FTP that
// asks for TLS at once (libcurl's own ftps:// would be implicit TLS).
QByteArray fileUrl(const QString& folderUrl, Scheme scheme, const QString& fileName)
{
    QString folder = folderUrl.trimmed();
    // Only the scheme word is swapped; everything from the first colon on is kept. The colon is
    // there, since schemeOf() has already found a scheme.
    if (scheme == Scheme::Ftps)
        folder = QStringLiteral("ftp") + folder.mid(folder.indexOf(u':'));
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // The name is encoded so that characters with a meaning in an address stay part of it:
    // "in#1.txt" is sent as "in%231.txt". The folder is used as given, so it must already be
    // encoded.
    return folder.toUtf8() + QUrl::toPercentEncoding(fileName);
}

QString knownHostsFile(const Endpoint& e)
{
    return e.knownHosts.isEmpty() ? QDir::home().filePath(QStringLiteral(".ssh/known_hosts")) : e.knownHosts;
}

// A handle set up for the endpoint and the file: credentials apart from the
// address, certificate and host-key checks, time-outs. Strings given to
// libcurl are copied by it.
Easy prepare(const Endpoint& e, Scheme scheme, const QByteArray& url, char* errorBuffer)
{
    Easy easy(curl_easy_init());
    // The empty handle is passed on; both callers test for it.
    if (!easy)
        return easy;
    CURL* c = easy.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // ftps is not needed in this list, because fileUrl() has already turned it into ftp.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp,sftp");
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps libcurl from using signals for its time-outs, which would not suit a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USERNAME, e.user.toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, e.password.toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(e.connectSeconds));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(e.stallSeconds));
    // Together with the next option this ends a transfer that stays below 1 byte a second for
    // stallSeconds. The option before it covers the wait for a server's reply.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(e.stallSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(e.totalSeconds));
    switch (scheme) {
    case Scheme::Ftps:
        // Demands TLS for both the control and the data connection: a server that refuses it fails
        // the transfer instead of getting the password in plain text.
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        // The value 2 requires the certificate to match the host name as well.
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!e.caFile.isEmpty())
            curl_easy_setopt(c, CURLOPT_CAINFO, QFile::encodeName(e.caFile).constData());
        break;
    case Scheme::Sftp:
        curl_easy_setopt(c, CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
        curl_easy_setopt(c, CURLOPT_SSH_KNOWNHOSTS, QFile::encodeName(knownHostsFile(e)).constData());
        break;
    case Scheme::Ftp:
    case Scheme::Unknown:
        break;
    }
    return easy;
}

QString curlText(CURLcode code, const char* errorBuffer)
{
    // The buffer holds the more precise text but may be empty, so it must be zeroed before the
    // transfer; the general text for the code then stands in.
    const QString detail = QString::fromUtf8(errorBuffer).trimmed();
    return detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail;
}

Result failed(const QString& message) { return {Outcome::Failed, message}; }

QString unknownSchemeText(const Endpoint& e)
{
    return QStringLiteral("The transfer address \"%1\" must begin with ftp://, ftps:// or sftp://.").arg(e.url);
}

// Returning 0 at the end of the file tells libcurl that the upload is complete. A read error of -1
// needs its own value, since as a size_t it would be a huge count.
size_t readFromFile(char* buffer, size_t size, size_t count, void* file)
{
    const qint64 n = static_cast<QFile*>(file)->read(buffer, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

size_t writeToFile(char* data, size_t size, size_t count, void* file)
{
    const qint64 n = static_cast<QFile*>(file)->write(data, qint64(size * count));
    return n < 0 ? 0 : size_t(n); // a short count makes libcurl stop with a write error
}

} // namespace

Result upload(const Endpoint& to, const QString& localPath)
{
    initialiseOnce();
    const QString name = QFileInfo(localPath).fileName();
    const Scheme scheme = schemeOf(to.url);
    if (scheme == Scheme::Unknown)
        return failed(unknownSchemeText(to));
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("%1 could not be read: %2").arg(localPath, file.errorString()));

    char errorBuffer[CURL_ERROR_SIZE] = {};
    Easy easy = prepare(to, scheme, fileUrl(to.url, scheme, name), errorBuffer);
    if (!easy)
        return failed(QStringLiteral("The transfer could not be started."));
    curl_easy_setopt(easy.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_READFUNCTION, readFromFile);
    // The callback casts this pointer back to QFile*, so it must be the address of a QFile.
    curl_easy_setopt(easy.get(), CURLOPT_READDATA, &file);
    curl_easy_setopt(easy.get(), CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    const CURLcode code = curl_easy_perform(easy.get());
    if (code != CURLE_OK)
        return failed(QStringLiteral("%1 could not be sent to %2: %3").arg(name, to.url, curlText(code, errorBuffer)));
    return {Outcome::Done, {}};
}

Result download(const Endpoint& from, const QString& remoteName, const QString& localPath)
{
    initialiseOnce();
    const Scheme scheme = schemeOf(from.url);
    if (scheme == Scheme::Unknown)
        return failed(unknownSchemeText(from));
    // Kept beside the target, so that the rename stays within one folder.
    const QString partPath = localPath + QLatin1String(PartSuffix);
    QFile part(partPath);
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failed(QStringLiteral("%1 could not be written: %2").arg(partPath, part.errorString()));

    char errorBuffer[CURL_ERROR_SIZE] = {};
    Easy easy = prepare(from, scheme, fileUrl(from.url, scheme, remoteName), errorBuffer);
    // Stands when no handle could be made, so that this case too passes through the removal of the
    // .part file below.
    CURLcode code = CURLE_FAILED_INIT;
    if (easy) {
        curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, writeToFile);
        curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &part);
        code = curl_easy_perform(easy.get());
    }
    // QFile buffers what it writes, so a full disk may show only here. Without this check an
    // incomplete file could replace a good one.
    const bool written = part.flush();
    part.close();
    if (code == CURLE_OK && written) {
        // rename() replaces an earlier file in one step.
        if (std::rename(QFile::encodeName(partPath).constData(), QFile::encodeName(localPath).constData()) == 0)
            return {Outcome::Done, {}};
        QFile::remove(partPath);
        return failed(QStringLiteral("%1 could not be put in place of %2.").arg(partPath, localPath));
    }
    QFile::remove(partPath);
    // Told apart from other failures so that a caller can treat a missing file differently.
    if (code == CURLE_REMOTE_FILE_NOT_FOUND)
        return {Outcome::NoSuchFile, QStringLiteral("%1 has no file %2.").arg(from.url, remoteName)};
    // Only a failed flush gets here with a transfer that libcurl calls complete.
    if (code == CURLE_OK)
        return failed(QStringLiteral("%1 could not be written: %2").arg(partPath, part.errorString()));
    return failed(QStringLiteral("%1 could not be fetched from %2: %3").arg(remoteName, from.url, curlText(code, errorBuffer)));
}

} // namespace transfer
