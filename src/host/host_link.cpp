#include "host/host_link.h"

#include "host/host_listing.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QUrl>
#include <algorithm>
#include <curl/curl.h>
#include <functional>
#include <sys/select.h>

namespace dv {

namespace {

using Cause = HostLinkError::Cause;

enum class Scheme { Ftp, Ftps, Sftp, File };

// libcurl's global state, set up once before the first link.
void initialiseCurl()
{
    // The static runs its initialiser once. If that failed, every later link throws here too.
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    if (!done)
        throw HostLinkError(Cause::Settings, QStringLiteral("The host link library could not be started."));
}

Scheme schemeOf(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("ftp"))
        return Scheme::Ftp;
    if (scheme == QLatin1String("ftps"))
        return Scheme::Ftps;
    if (scheme == QLatin1String("sftp"))
        return Scheme::Sftp;
    if (scheme == QLatin1String("file"))
        return Scheme::File;
    throw HostLinkError(
        Cause::Settings,
        QStringLiteral("The host URL \"%1\" is not one the host link uses: it must begin with "
                       "ftp://, ftps://, sftp:// or file://.")
            .arg(url.toString(QUrl::RemoveUserInfo)));
}

// The host folder's URL, checked, with a trailing "/".
QUrl folderUrl(const QString& text)
{
    if (text.trimmed().isEmpty())
        throw HostLinkError(Cause::Settings, QStringLiteral("No host URL is set: enter it in Properties."));
    QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        throw HostLinkError(Cause::Settings,
                            QStringLiteral("The host URL \"%1\" is not a valid URL.").arg(text));
    if (!url.userInfo().isEmpty())
        throw HostLinkError(Cause::Settings,
                            QStringLiteral("The host URL must not hold a user name or password; "
                                           "enter them in their own fields."));
    // The call is made only for its check: an unknown scheme throws here.
    schemeOf(url);
    if (!url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path() + QLatin1Char('/'));
    return url;
}

QString encodedName(const QString& name)
{
    // Everything but unreserved characters is encoded, so "a b" becomes "a%20b", and a "/" inside
    // a name is encoded too.
    return QString::fromLatin1(QUrl::toPercentEncoding(name));
}

// A path inside the folder, each piece percent-encoded, as it follows the folder's URL.
QString encodedPath(const QString& path)
{
    // The slashes stay as separators: "Shipped/DVINV Ship" gives "Shipped/DVINV%20Ship".
    QStringList pieces = path.split(QLatin1Char('/'));
    for (QString& piece : pieces)
        piece = encodedName(piece);
    return pieces.join(QLatin1Char('/'));
}

// An argument of an SFTP quote command, in double quotes.
QString sftpQuoted(const QString& path)
{
    QString escaped = path;
    // Backslashes are doubled before the quotes are escaped, so the added backslashes are not
    // doubled again. For example, a"b becomes "a\"b".
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// A list of strings for libcurl, freed with the object.
class CurlStrings
{
public:
    explicit CurlStrings(const QStringList& items)
    {
        for (const QString& item : items)
            m_list = curl_slist_append(m_list, item.toUtf8().constData());
    }
    ~CurlStrings() { curl_slist_free_all(m_list); }
    CurlStrings(const CurlStrings&) = delete;
    CurlStrings& operator=(const CurlStrings&) = delete;
    curl_slist* list() const { return m_list; }

private:
    curl_slist* m_list = nullptr;
};

// Where a download goes: the device, with the hash and size of what came.
struct Download
{
    QIODevice* device = nullptr;
    QCryptographicHash hash{QCryptographicHash::Sha256};
    qint64 size = 0;
};

// A short write returns 0, which libcurl turns into CURLE_WRITE_ERROR and errorOf into
// Cause::Local. The hash and size cover only bytes the device accepted.
size_t writeToDownload(char* data, size_t size, size_t count, void* target)
{
    auto* download = static_cast<Download*>(target);
    const qint64 bytes = qint64(size * count);
    if (download->device->write(data, bytes) != bytes)
        return 0; // libcurl ends the transfer with a write error
    download->hash.addData(QByteArrayView(data, bytes));
    download->size += bytes;
    return size_t(bytes);
}

size_t writeToBuffer(char* data, size_t size, size_t count, void* target)
{
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// A read error aborts the upload; a read of 0 at the end of the file ends it normally.
size_t readFromFile(char* buffer, size_t size, size_t count, void* source)
{
    const qint64 read = static_cast<QFile*>(source)->read(buffer, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

int reportProgress(void* control, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal,
                   curl_off_t upNow)
{
    auto* c = static_cast<TransferControl*>(control);
    // Download and upload counts are added together, so one figure serves either direction.
    c->bytesDone = qint64(downNow + upNow);
    c->bytesTotal = qint64(downTotal + upTotal);
    // A non-zero return makes libcurl end with CURLE_ABORTED_BY_CALLBACK, which errorOf reports as
    // Cause::Cancelled.
    return c->cancelled ? 1 : 0; // non-zero aborts the transfer
}

} // namespace

QString hostKeyFingerprint(const QByteArray& key)
{
    // The fingerprint is the base64 SHA-256 of the raw key with its "=" padding removed, in the
    // "SHA256:" form that OpenSSH shows.
    QByteArray base64 = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toBase64();
    while (base64.endsWith('='))
        base64.chop(1);
    return QStringLiteral("SHA256:") + QString::fromLatin1(base64);
}

bool isLocalHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// One libcurl handle, kept between requests so that its connection is reused.
class HostLink::Curl
{
public:
    // folderUrl runs before libcurl is touched, so bad settings throw without creating any handle.
    Curl(const HostLinkSettings& settings, TransferControl* control)
        : m_settings(settings), m_url(folderUrl(settings.url)), m_scheme(schemeOf(m_url)), m_control(control)
    {
        initialiseCurl();
        m_handle = curl_easy_init();
        m_multi = curl_multi_init();
        if (!m_handle || !m_multi)
            throw HostLinkError(Cause::Settings,
                                QStringLiteral("The host link library could not be started."));
    }
    ~Curl()
    {
        if (m_multi)
            curl_multi_cleanup(m_multi);
        if (m_handle)
            curl_easy_cleanup(m_handle);
    }
    Curl(const Curl&) = delete;
    Curl& operator=(const Curl&) = delete;

    const QUrl& url() const { return m_url; }
    Scheme scheme() const { return m_scheme; }

    QString hostName() const
    {
        if (m_scheme == Scheme::File)
            return m_url.toLocalFile();
        // A port is shown only when the URL sets one, for example "h:2121".
        return m_url.port() > 0 ? QStringLiteral("%1:%2").arg(m_url.host()).arg(m_url.port()) : m_url.host();
    }

    // The URL of a path inside the folder.
    QString urlOf(const QString& path) const
    {
        return QString::fromUtf8(m_url.toEncoded()) + encodedPath(path);
    }

    // Runs one request on `url`: the common options, then the request's own.
    // `doing` says what the request does, for the message when it fails.
    void perform(const QString& url, const QString& doing, const std::function<void(CURL*)>& configure)
    {
        // The reset clears the previous request's options, such as UPLOAD from put, so they do not
        // carry into the next list or fetch.
        curl_easy_reset(m_handle);
        setCommonOptions(url.toUtf8());
        configure(m_handle);
        // The key from an earlier request is cleared, so an error message shows only the key seen
        // during this request.
        m_seenHostKey.clear();
        // With the buffer emptied, errorOf falls back to curl_easy_strerror when libcurl writes no
        // detail.
        m_errorText[0] = '\0';
        if (m_control) {
            m_control->bytesDone = 0;
            m_control->bytesTotal = 0;
        }
        const CURLcode result = run();
        if (result != CURLE_OK)
            throw errorOf(result, doing);
    }

private:
    // Drives the request to its end through the link's multi handle, which keeps the
    // connection between requests. libcurl's own blocking loop waits a full second
    // whenever it has no socket to watch, which it has between an FTP passive reply and
    // the start of the data connection; this loop then calls libcurl again at once, and
    // waits a millisecond only when it still has nothing to watch.
    CURLcode run()
    {
        // A handle that cannot be added fails as CURLE_FAILED_INIT without any network activity.
        if (CURLMcode added = curl_multi_add_handle(m_multi, m_handle); added != CURLM_OK)
            return CURLE_FAILED_INIT;
        CURLcode result = CURLE_OK;
        bool idle = false;
        for (int running = 1; running;) {
            if (curl_multi_perform(m_multi, &running) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
            if (running)
                idle = waitForActivity(idle);
        }
        int queued = 0;
        // The request's own result comes from its done message; a multi error keeps
        // CURLE_FAILED_INIT.
        while (CURLMsg* message = curl_multi_info_read(m_multi, &queued))
            if (message->msg == CURLMSG_DONE && message->easy_handle == m_handle)
                result = message->data.result;
        // The handle is removed so the next request can add it again.
        curl_multi_remove_handle(m_multi, m_handle);
        return result;
    }

    // Waits until libcurl has work to do; true when it had no socket to watch.
    bool waitForActivity(bool idleBefore)
    {
        long timeoutMs = -1;
        // -1 means libcurl has set no timeout; 0 means it wants to be called at once.
        curl_multi_timeout(m_multi, &timeoutMs);
        if (timeoutMs == 0)
            return false;
        fd_set read, write, except;
        FD_ZERO(&read);
        FD_ZERO(&write);
        FD_ZERO(&except);
        int highest = -1;
        curl_multi_fdset(m_multi, &read, &write, &except, &highest);
        const bool idle = highest < 0;
        // Only the first idle turn skips the wait; a second idle turn in a row waits kIdleMs.
        if (idle && !idleBefore)
            return true;                 // libcurl has its next step to take: no wait
        constexpr long kIdleMs = 1;      // still nothing to watch: a short pause, not a busy loop
        constexpr long kLongestMs = 200; // a check of the clerk's Cancel at least this often
        long waitMs = idle ? kIdleMs : kLongestMs;
        // With sockets and a 50 ms libcurl timeout, the wait is 50 ms. Socket activity ends the
        // poll sooner.
        if (timeoutMs > 0)
            waitMs = std::min(waitMs, timeoutMs);
        curl_multi_poll(m_multi, nullptr, 0, int(waitMs), nullptr);
        return idle;
    }

    void setCommonOptions(const QByteArray& url)
    {
        m_currentUrl = url;
        curl_easy_setopt(m_handle, CURLOPT_URL, m_currentUrl.constData());
        // Only these four protocols are allowed, whatever the URL or a redirect asks for.
        curl_easy_setopt(m_handle, CURLOPT_PROTOCOLS_STR, "ftp,ftps,sftp,file");
        // libcurl then uses no signals, which matters when the runner puts requests on another
        // thread.
        curl_easy_setopt(m_handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_handle, CURLOPT_ERRORBUFFER, m_errorText);
        curl_easy_setopt(m_handle, CURLOPT_CONNECTTIMEOUT, long(m_settings.timeoutSeconds));
        curl_easy_setopt(m_handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_settings.timeoutSeconds));
        // A transfer under 1 byte per second for timeoutSeconds ends as CURLE_OPERATION_TIMEDOUT,
        // reported as a Timeout.
        curl_easy_setopt(m_handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(m_handle, CURLOPT_LOW_SPEED_TIME, long(m_settings.timeoutSeconds));
        if (m_control) {
            // The progress callback is set only when a control exists to receive counts and carry
            // a cancel.
            curl_easy_setopt(m_handle, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(m_handle, CURLOPT_XFERINFOFUNCTION, &reportProgress);
            curl_easy_setopt(m_handle, CURLOPT_XFERINFODATA, m_control);
        }
        if (m_scheme == Scheme::File)
            return;
        m_user = m_settings.user.toUtf8();
        m_password = m_settings.password.toUtf8();
        curl_easy_setopt(m_handle, CURLOPT_USERNAME, m_user.constData());
        if (m_scheme == Scheme::Sftp)
            setSftpOptions();
        else
            setTlsOptions();
    }

    void setTlsOptions()
    {
        curl_easy_setopt(m_handle, CURLOPT_PASSWORD, m_password.constData());
        // ftp:// asks for TLS (AUTH TLS) and requires it, except to this machine or
        // where the site allows FTP without it; ftps:// speaks TLS from the start.
        const bool plainAllowed = m_settings.plainFtpAllowed || isLocalHost(m_url.host());
        // CURLUSESSL_TRY goes on without TLS when the server lacks it. CURLUSESSL_ALL fails with
        // CURLE_USE_SSL_FAILED, which errorOf explains.
        curl_easy_setopt(m_handle, CURLOPT_USE_SSL, long(plainAllowed ? CURLUSESSL_TRY : CURLUSESSL_ALL));
        // The certificate chain and the host name are both verified.
        curl_easy_setopt(m_handle, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(m_handle, CURLOPT_SSL_VERIFYHOST, 2L);
        m_caFile = m_settings.caFile.toUtf8();
        // Without a CA file set, libcurl's default certificate store is used.
        if (!m_caFile.isEmpty())
            curl_easy_setopt(m_handle, CURLOPT_CAINFO, m_caFile.constData());
    }

    void setSftpOptions()
    {
        curl_easy_setopt(m_handle, CURLOPT_SSH_HOSTKEYFUNCTION, &checkHostKey);
        curl_easy_setopt(m_handle, CURLOPT_SSH_HOSTKEYDATA, this);
        // Without a key file, password and keyboard-interactive sign-on are offered.
        if (m_settings.keyFile.isEmpty()) {
            curl_easy_setopt(m_handle, CURLOPT_SSH_AUTH_TYPES,
                             long(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
            curl_easy_setopt(m_handle, CURLOPT_PASSWORD, m_password.constData());
            return;
        }
        m_keyFile = QFile::encodeName(m_settings.keyFile);
        curl_easy_setopt(m_handle, CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PUBLICKEY));
        curl_easy_setopt(m_handle, CURLOPT_SSH_PRIVATE_KEYFILE, m_keyFile.constData());
        // Empty: the public key is worked out from the private one.
        curl_easy_setopt(m_handle, CURLOPT_SSH_PUBLIC_KEYFILE, "");
        // With a key file, the password serves only as the key's passphrase.
        if (!m_password.isEmpty())
            curl_easy_setopt(m_handle, CURLOPT_KEYPASSWD, m_password.constData());
    }

    // Accepts the host's key only when it is the one the site trusts.
    static int checkHostKey(void* self, int /*keyType*/, const char* key, size_t length)
    {
        auto* curl = static_cast<Curl*>(self);
        // The fingerprint is stored before the comparison, so peerRefused can show the key the
        // host offered.
        curl->m_seenHostKey = hostKeyFingerprint(QByteArray(key, qsizetype(length)));
        // An empty trusted key never matches, so the first SFTP connection to an unconfirmed host
        // is refused.
        const bool trusted =
            !curl->m_settings.hostKey.isEmpty() && curl->m_seenHostKey == curl->m_settings.hostKey;
        return trusted ? CURLKHMATCH_OK : CURLKHMATCH_MISMATCH;
    }

    HostLinkError errorOf(CURLcode result, const QString& doing) const
    {
        const QString host = hostName();
        // libcurl's own message from the error buffer is preferred to the generic text for the
        // code.
        const QString detail =
            m_errorText[0] ? QString::fromUtf8(m_errorText) : QString::fromUtf8(curl_easy_strerror(result));
        switch (result) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return {Cause::Unreachable,
                    QStringLiteral("The host %1 cannot be found (%2).").arg(host, detail)};
        case CURLE_COULDNT_CONNECT:
            return {Cause::Unreachable,
                    QStringLiteral("The host %1 does not answer: it is down or refuses the connection (%2).")
                        .arg(host, detail)};
        case CURLE_LOGIN_DENIED:
            return {Cause::Login,
                    QStringLiteral("The host %1 refused the sign-on of user \"%2\": check the user "
                                   "name and the password or key file in Properties (%3).")
                        .arg(host, m_settings.user, detail)};
        case CURLE_OPERATION_TIMEDOUT:
            return {Cause::Timeout,
                    QStringLiteral("The host %1 stopped answering while %2: nothing came for %3 "
                                   "seconds.")
                        .arg(host, doing)
                        .arg(m_settings.timeoutSeconds)};
        case CURLE_ABORTED_BY_CALLBACK:
            return {Cause::Cancelled, QStringLiteral("Cancelled while %1 (host %2).").arg(doing, host)};
        case CURLE_USE_SSL_FAILED:
            return {Cause::Certificate,
                    QStringLiteral("The host %1 does not offer TLS. FTP without TLS is allowed only "
                                   "to this machine, or where the site allows it.")
                        .arg(host)};
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_ISSUER_ERROR:
            return peerRefused(host, detail);
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_SSH:
        case CURLE_FTP_WEIRD_SERVER_REPLY:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_CANT_GET_HOST:
        case CURLE_FTP_ACCEPT_FAILED:
            return {Cause::Cut, QStringLiteral("The connection to host %1 broke off while %2 (%3).")
                                    .arg(host, doing, detail)};
        case CURLE_WRITE_ERROR:
        case CURLE_READ_ERROR:
            return {Cause::Local, QStringLiteral("A local file could not be written or read while %1 (%2).")
                                      .arg(doing, detail)};
        // Every code not listed above becomes a File cause, the host refusing the request itself.
        default:
            return {Cause::File, QStringLiteral("The host %1 refused %2 (%3).").arg(host, doing, detail)};
        }
    }

    HostLinkError peerRefused(const QString& host, const QString& detail) const
    {
        // TLS schemes get a certificate message; SFTP gets a host-key message that carries the
        // seen key.
        if (m_scheme != Scheme::Sftp)
            return {Cause::Certificate,
                    QStringLiteral("The TLS certificate of host %1 is not trusted, so the link was "
                                   "refused (%2).")
                        .arg(host, detail)};
        // With no trusted key set, the message asks for confirmation rather than reporting a
        // changed key.
        if (m_settings.hostKey.isEmpty())
            return {Cause::HostKey,
                    QStringLiteral(
                        "The host %1 shows the key %2, which this site has not yet confirmed: confirm it "
                        "with \"Test connection\" in Properties.")
                        .arg(host, m_seenHostKey),
                    m_seenHostKey};
        return {Cause::HostKey,
                QStringLiteral(
                    "The host %1 shows the key %2, not the key %3 this site trusts, so the link was "
                    "refused. If the host's key was changed on purpose, confirm the new one with \"Test "
                    "connection\" in Properties.")
                    .arg(host, m_seenHostKey, m_settings.hostKey),
                m_seenHostKey};
    }

    const HostLinkSettings& m_settings;
    QUrl m_url;
    Scheme m_scheme;
    TransferControl* m_control;
    CURL* m_handle = nullptr;
    CURLM* m_multi = nullptr;
    // libcurl requires the error buffer to hold CURL_ERROR_SIZE bytes.
    char m_errorText[CURL_ERROR_SIZE] = {};
    QByteArray m_currentUrl, m_user, m_password, m_keyFile, m_caFile;
    QString m_seenHostKey;
};

HostLink::HostLink(HostLinkSettings settings, TransferControl* control)
    : m_settings(std::move(settings)), m_control(control), m_curl(std::make_unique<Curl>(m_settings, control))
{
}

HostLink::~HostLink() = default;

QString HostLink::hostName() const
{
    return m_curl->hostName();
}

QStringList HostLink::listFiles(const QString& folder)
{
    const QString doing = folder.isEmpty() ? QStringLiteral("listing the host folder")
                                           : QStringLiteral("listing %1 in the host folder").arg(folder);
    // A missing main folder is Unreachable. A missing subfolder gives an empty list, because QDir
    // lists nothing for it.
    if (m_curl->scheme() == Scheme::File) {
        const QDir listed(m_curl->url().toLocalFile() + folder);
        if (!listed.exists() && folder.isEmpty())
            throw HostLinkError(Cause::Unreachable,
                                QStringLiteral("The host folder %1 cannot be found.").arg(hostName()));
        return listed.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    // A subfolder gets a trailing slash so the URL names a directory rather than a file.
    const QString url = m_curl->urlOf(
        folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    QByteArray listing;
    const auto list = [&](const char* command) {
        // The buffer is cleared before each attempt, so MLSD output cannot mix into the NLST list.
        listing.clear();
        m_curl->perform(url, doing, [&](CURL* h) {
            curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeToBuffer);
            curl_easy_setopt(h, CURLOPT_WRITEDATA, &listing);
            // FTP without a custom command asks for names only; an SFTP directory URL lists its
            // contents by default.
            if (command)
                curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, command);
            else if (m_curl->scheme() != Scheme::Sftp)
                curl_easy_setopt(h, CURLOPT_DIRLISTONLY, 1L);
        });
    };
    try {
        if (m_curl->scheme() == Scheme::Sftp) {
            list(nullptr);
            return filesOfSftpListing(listing);
        }
        // MLSD is tried first; an error that leaves the link usable falls back to the plain name
        // list.
        try {
            list("MLSD");
            return filesOfMlsdListing(listing);
        } catch (const HostLinkError& e) {
            if (e.endsTheLink())
                throw;
        }
        list(nullptr); // the host has no MLSD: its plain name list
        return namesOfNlstListing(listing);
    } catch (const HostLinkError& e) {
        // A folder inside the host folder that the host refuses to list is not there.
        if (folder.isEmpty() || e.endsTheLink())
            throw;
        return {};
    }
}

FetchedFile HostLink::fetch(const QString& name, QIODevice& into)
{
    // The hash and size are counted from the bytes written to the device, so the caller can check
    // the stored copy against them.
    Download download;
    download.device = &into;
    m_curl->perform(m_curl->urlOf(name), QStringLiteral("receiving %1").arg(name), [&](CURL* h) {
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeToDownload);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &download);
    });
    return {download.size, QString::fromLatin1(download.hash.result().toHex())};
}

void HostLink::put(const QString& localPath, const QString& hostPath)
{
    const QString doing = QStringLiteral("sending %1").arg(hostPath);
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        throw HostLinkError(Cause::Local,
                            QStringLiteral("%1 cannot be read: %2").arg(localPath, file.errorString()));
    if (m_curl->scheme() == Scheme::File)
        QDir().mkpath(QFileInfo(m_curl->url().toLocalFile() + hostPath).absolutePath());
    m_curl->perform(m_curl->urlOf(hostPath), doing, [&](CURL* h) {
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_READFUNCTION, &readFromFile);
        curl_easy_setopt(h, CURLOPT_READDATA, &file);
        // The upload size comes from the local file, so libcurl sends exactly that many bytes.
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
        curl_easy_setopt(h, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    });
}

bool HostLink::moveToReceived(const QString& name)
{
    const QString received = QStringLiteral("Received");
    if (m_curl->scheme() == Scheme::File) {
        const QString folder = m_curl->url().toLocalFile();
        QDir().mkpath(folder + received);
        const QString target = folder + received + QLatin1Char('/') + name;
        // The old copy in Received is removed first, because QFile::rename does not overwrite an
        // existing target.
        QFile::remove(target);
        return QFile::rename(folder + name, target);
    }
    // The folder's path is decoded, because quote commands take plain paths, not URL-encoded ones.
    const QString path = QUrl::fromPercentEncoding(m_curl->url().path(QUrl::FullyEncoded).toLatin1());
    QStringList commands;
    if (m_curl->scheme() == Scheme::Sftp) {
        // SFTP paths are absolute; "/~/" is the account's home, where relative paths start.
        const QString folder = path.startsWith(QLatin1String("/~/")) ? path.mid(3) : path;
        // A leading "*" tells libcurl to go on when that command fails, so an existing Received
        // folder or a missing old copy does not stop the move.
        commands << QStringLiteral("*mkdir ") + sftpQuoted(folder + received)
                 << QStringLiteral("*rm ") + sftpQuoted(folder + received + QLatin1Char('/') + name)
                 << QStringLiteral("rename %1 %2")
                        .arg(sftpQuoted(folder + name),
                             sftpQuoted(folder + received + QLatin1Char('/') + name));
    } else {
        // FTP commands run before the folder is entered, from the account's own folder.
        const QString folder = path.mid(1);
        commands << QStringLiteral("*MKD ") + folder + received
                 << QStringLiteral("*DELE ") + folder + received + QLatin1Char('/') + name
                 << QStringLiteral("RNFR ") + folder + name
                 << QStringLiteral("RNTO ") + folder + received + QLatin1Char('/') + name;
    }
    const CurlStrings quote(commands);
    try {
        // The request targets the folder URL with NOBODY, so only the quote commands do any work.
        m_curl->perform(m_curl->urlOf({}), QStringLiteral("moving %1 into %2").arg(name, received),
                        [&](CURL* h) {
                            curl_easy_setopt(h, CURLOPT_QUOTE, quote.list());
                            curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
                        });
    } catch (const HostLinkError& e) {
        // A failure that leaves the link usable returns false; the file simply stays where it was
        // on the host.
        if (e.endsTheLink())
            throw;
        return false;
    }
    return true;
}

} // namespace dv
