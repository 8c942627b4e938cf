#pragma once

#include "core/errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

class QIODevice;

namespace dv {

// Where and how the agency reaches its host folder.
struct HostLinkSettings
{
    // The host folder: ftp:// (TLS required, asked for with AUTH TLS), ftps:// (TLS from
    // the first byte), sftp:// or file:// (a mounted share).
    QString url;
    QString user;
    QString password; // the login's, or the key file's passphrase when a key file is named
    QString keyFile;  // SFTP: the private key to sign in with instead of a password
    QString caFile;   // TLS: the site's own certificate authorities instead of the system's
    QString hostKey;  // SFTP: the host key the site trusts ("SHA256:..."); empty until confirmed
    // FTP without TLS to a host other than this machine; off unless the site sets it.
    bool plainFtpAllowed = false;
    // Seconds to wait for the host to answer, and for a transfer that stopped moving.
    int timeoutSeconds = 30;
};

// A host link failure; the message names the host and the cause in plain words.
class HostLinkError : public Error
{
public:
    enum class Cause {
        Settings,    // the settings do not allow the link (bad URL, plain FTP not allowed)
        Unreachable, // the host cannot be found or does not answer
        Login,       // the host refused the user name, password or key
        Timeout,     // the host stopped answering
        Certificate, // the host's TLS certificate is not trusted, or it offers no TLS
        HostKey,     // the SFTP host key is not the one the site trusts, or none is trusted yet
        Cut,         // the connection broke off during a transfer
        File,        // the host has no such file, or refuses it (the link itself is fine)
        Cancelled,   // the clerk cancelled
        Local,       // a local file could not be read or written
    };

    HostLinkError(Cause cause, const QString& message, const QString& seenHostKey = {})
        : Error(message), m_cause(cause), m_seenHostKey(seenHostKey)
    {
    }
    Cause cause() const { return m_cause; }
    // True when the link itself failed, so that further transfers would fail as well.
    bool endsTheLink() const { return m_cause != Cause::File; }
    // The SFTP host key the host showed ("SHA256:..."), when it was refused.
    const QString& seenHostKey() const { return m_seenHostKey; }

private:
    Cause m_cause;
    QString m_seenHostKey;
};

// Shared between a transfer and the screen that shows it: the transfer counts its bytes
// here, and stops soon after `cancelled` is set. Safe to use from two threads.
struct TransferControl
{
    std::atomic<bool> cancelled{false};
    std::atomic<qint64> bytesDone{0};
    std::atomic<qint64> bytesTotal{0}; // 0 while unknown
};

// What a fetch brought: its size and the SHA-256 of its bytes (hexadecimal).
struct FetchedFile
{
    qint64 size = 0;
    QString sha256;
};

// The link to the host folder over libcurl. One link keeps its connection between
// calls; it is used by one thread at a time (the calls may come from different threads
// one after another). Every transfer is binary. The password goes to libcurl as an
// option, never in a URL. Throws HostLinkError.
class HostLink
{
public:
    explicit HostLink(HostLinkSettings settings, TransferControl* control = nullptr);
    ~HostLink();
    HostLink(const HostLink&) = delete;
    HostLink& operator=(const HostLink&) = delete;

    // The host's name (and port when given) as the messages name it.
    QString hostName() const;

    // The names of the files in the host folder, or in `folder` inside it ("Shipped"),
    // in the host's order, the whole listing read: FTP through MLSD entries of type file
    // (NLST when the host has no MLSD), SFTP and file:// through their own listings
    // (directories left out). A folder inside that is missing, or that the host refuses
    // to list, lists nothing.
    QStringList listFiles(const QString& folder = {});
    // Writes the host file `name` of the folder into `into`; what was written is only
    // complete when the call returns without throwing.
    FetchedFile fetch(const QString& name, QIODevice& into);
    // Sends the local file to `hostPath` under the host folder ("Shipped/DVINVShip"),
    // creating missing folders on the way.
    void put(const QString& localPath, const QString& hostPath);
    // Moves the host file `name` into the folder's "Received/" folder (made when
    // missing). False when the host does not allow it; the file then stays where it is.
    bool moveToReceived(const QString& name);

private:
    class Curl;
    HostLinkSettings m_settings;
    TransferControl* m_control;
    std::unique_ptr<Curl> m_curl;
};

// The host key's fingerprint as shown for confirmation: "SHA256:" and the unpadded
// Base64 of the SHA-256 of the key's bytes.
QString hostKeyFingerprint(const QByteArray& key);

// Whether the URL's host is this machine (localhost or a loopback address), to which
// FTP without TLS is allowed.
bool isLocalHost(const QString& host);

} // namespace dv
