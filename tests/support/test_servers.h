#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace dv::test {

// Servers that tests and benchmarks start on 127.0.0.1 at a free port and stop when
// the object goes. start() returns an empty text when the server runs, else why not
// (the test then skips or fails with it).

// A certificate authority made for one test, and a server certificate it signed for
// 127.0.0.1 and localhost (openssl on the command line).
class TestCertificates
{
public:
    QString make();
    QString caFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
    QString certFile() const { return m_dir.filePath(QStringLiteral("server.pem")); }
    QString keyFile() const { return m_dir.filePath(QStringLiteral("server.key")); }

private:
    QTemporaryDir m_dir;
};

// pyftpdlib serving `root` to one user, plain or with explicit TLS (required), with
// files sent at `bytesPerSecond` (0: full speed).
class FtpTestServer
{
public:
    ~FtpTestServer() { stop(); }
    QString start(const QString& root, const QString& user, const QString& password,
                  const TestCertificates* tls = nullptr, int bytesPerSecond = 0);
    int port() const { return m_port; }
    qint64 processId() const { return m_process.processId(); }
    QString url(const QString& path = QString()) const;
    // Ends the server at once (SIGKILL), as a host that goes down does.
    void kill();
    void stop();

private:
    QProcess m_process;
    int m_port = 0;
};

// OpenSSH's server with its own host key and configuration, offering SFTP (no shell) to
// the user it runs as, who signs on with the key made for the test. Run as "nobody" when
// the tests run as root. Its folder holds the served files under "host/".
class SftpTestServer
{
public:
    ~SftpTestServer() { stop(); }
    QString start();
    void stop();
    int port() const { return m_port; }
    QString user() const { return m_user; }
    QString clientKeyFile() const { return m_clientKey; }
    // The host folder (owned by the server's user) and its sftp:// URL.
    QString hostFolder() const { return m_dir.filePath(QStringLiteral("host")) + QLatin1Char('/'); }
    QString url() const;
    // The host key's fingerprint as ssh-keygen gives it ("SHA256:...").
    QString hostKeyFingerprint() const { return m_fingerprint; }
    // Hands files made in the host folder to the server's user.
    void giveFiles() const;

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_clientDir;
    QProcess m_process;
    int m_port = 0;
    QString m_user;
    QString m_clientKey;
    QString m_fingerprint;
};

// Runs a program to its end; empty when it succeeded, else its output.
QString runTool(const QString& program, const QStringList& arguments, int timeoutMs = 30000);

} // namespace dv::test
