/*
 * Starts throwaway servers for tests as child processes on 127.0.0.1. It runs a pyftpdlib FTP
 * server through a Python script, runs OpenSSH's sshd offering SFTP, and makes a CA and server
 * certificate with openssl that the FTP server can use for TLS. Each start() returns an empty
 * string on success or the reason otherwise, and stops its process when it fails. runTool runs the
 * openssl and ssh-keygen steps in order and stops at the first failure. The FTP script reports its
 * own port on standard output, while sshd gets a port probed beforehand and is polled until that
 * port accepts connections.
 */
#include "support/test_servers.h"

#include "support/unprivileged.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <pwd.h>
#include <unistd.h>

namespace dv::test {

namespace {

// Budget in milliseconds for a server to start, for the waitForPort loop, and for a killed FTP
// server or the fingerprint run to finish.
constexpr int kStartMs = 15000;

// Copied next to the test programs by the build.
QString ftpServerScript()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ftp_test_server.py");
}
// Debian's Python, which has pyftpdlib (the first python3 on PATH may not).
const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kSshd = QStringLiteral("/usr/sbin/sshd");

// Listening on port 0 lets the OS pick a free port, which is read back and released when probe
// goes out of scope; 0 when listening fails.
int freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    // Succeeds only when the file opens and every UTF-8 byte of text is written; WriteOnly
    // truncates an existing file first.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// Waits until something listens on the port.
bool waitForPort(int port, const QProcess& process)
{
    // Each pass adds 50 ms to waited, so there are at most 300 attempts, each of which may also
    // spend up to 200 ms connecting; it gives up at once when the process has exited.
    for (int waited = 0; waited < kStartMs; waited += 50) {
        if (process.state() == QProcess::NotRunning)
            return false;
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(port));
        if (socket.waitForConnected(200))
            return true;
        QThread::msleep(50);
    }
    return false;
}

QString userName()
{
    // Name of the effective user, or empty when it has no passwd entry.
    const passwd* pw = ::getpwuid(::geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

} // namespace

// Merged channels put stderr into the same text, so a failure message carries the tool's own
// errors after the command line; a timeout, a crash or a nonzero exit code all count as failure.
QString runTool(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") +
               QString::fromLocal8Bit(process.readAll()) + process.errorString();
    return {};
}

QString TestCertificates::make()
{
    const QString openssl = QStringLiteral("openssl");
    const QString d = m_dir.path() + QLatin1Char('/');
    const QString ext = d + QStringLiteral("ext.cnf");
    writeText(ext, QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost\n"));
    for (const QStringList& step : {
             QStringList{"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                         "-nodes", "-keyout", d + "ca.key", "-out", caFile(), "-days", "2", "-subj",
                         "/CN=DV test CA"},
             QStringList{"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                         "-keyout", keyFile(), "-out", d + "server.csr", "-subj", "/CN=127.0.0.1"},
             QStringList{"x509", "-req", "-in", d + "server.csr", "-CA", caFile(), "-CAkey", d + "ca.key",
                         "-CAcreateserial", "-out", certFile(), "-days", "2", "-extfile", ext},
         }) {
        if (const QString problem = runTool(openssl, step); !problem.isEmpty())
            return problem;
    }
    return {};
}

// Runs /usr/bin/python3 directly, adds TLS and rate arguments only when asked, then reads the
// script's output line by line until a "PORT n" line names the port it bound.
QString FtpTestServer::start(const QString& root, const QString& user, const QString& password,
                             const TestCertificates* tls, int bytesPerSecond)
{
    if (!QFile::exists(kPython))
        return QStringLiteral("no %1 (Debian's python3 with python3-pyftpdlib)").arg(kPython);
    QStringList arguments{ftpServerScript(), "--root", root, "--user", user, "--password", password};
    if (tls)
        arguments << "--cert" << tls->certFile() << "--key" << tls->keyFile();
    if (bytesPerSecond > 0)
        arguments << "--rate" << QString::number(bytesPerSecond);
    m_process.start(kPython, arguments);
    if (!m_process.waitForStarted(kStartMs))
        return m_process.errorString();
    for (QDeadlineTimer deadline(kStartMs);
         !deadline.hasExpired() && m_process.state() == QProcess::Running;) {
        if (!m_process.canReadLine()) {
            // A partial line without its newline keeps canReadLine false, so the loop keeps
            // waiting until the deadline.
            m_process.waitForReadyRead(100); // data already read counts as no news
            continue;
        }
        const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
        if (line.startsWith(QLatin1String("PORT "))) {
            // For "PORT 2121", mid(5) gives "2121"; text that is not a number gives port 0.
            m_port = line.mid(5).toInt();
            return {};
        }
    }
    // Reached when the deadline passed or the process ended without a PORT line; both output
    // channels go into the reason.
    const QString problem =
        QStringLiteral("state %1, exit %2: ").arg(m_process.state()).arg(m_process.exitCode()) +
        QString::fromUtf8(m_process.readAllStandardOutput() + m_process.readAllStandardError());
    stop();
    return QStringLiteral("the FTP server did not start: ") + problem;
}

QString FtpTestServer::url(const QString& path) const
{
    return QStringLiteral("ftp://127.0.0.1:%1/%2").arg(m_port).arg(path);
}

void FtpTestServer::kill()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(kStartMs);
    }
}

// terminate() sends SIGTERM; after 3 s without an exit, kill() ends it with SIGKILL.
void FtpTestServer::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            kill();
    }
}

// Makes passphrase-less ed25519 host and client keys, authorizes the client key, records the host
// key's fingerprint, writes an sshd_config for a probed port and starts sshd in the foreground
// with its log on stderr.
QString SftpTestServer::start()
{
    if (!QFile::exists(kSshd))
        return QStringLiteral("no %1 (Debian's openssh-server)").arg(kSshd);
    if (const QString problem = unprivilegedProbeProblem(kSshd); !problem.isEmpty())
        return problem;
    const QString d = m_dir.path() + QLatin1Char('/');
    m_clientKey = m_clientDir.filePath(QStringLiteral("client_key"));
    QDir().mkpath(hostFolder());
    for (const QStringList& step : {QStringList{"-q", "-t", "ed25519", "-N", "", "-f", d + "host_key"},
                                    QStringList{"-q", "-t", "ed25519", "-N", "", "-f", m_clientKey}}) {
        if (const QString problem = runTool(QStringLiteral("ssh-keygen"), step); !problem.isEmpty())
            return problem;
    }
    // The client's public key becomes the only authorized key, so sshd accepts just the key at
    // clientKeyFile().
    QFile::copy(m_clientKey + QStringLiteral(".pub"), d + QStringLiteral("authorized_keys"));
    QProcess fingerprint;
    fingerprint.start(QStringLiteral("ssh-keygen"), {"-l", "-E", "sha256", "-f", d + "host_key.pub"});
    fingerprint.waitForFinished(kStartMs);
    // ssh-keygen -l prints bits, fingerprint, comment and type separated by spaces; section 1 is
    // the second field, the "SHA256:..." text.
    m_fingerprint = QString::fromUtf8(fingerprint.readAll()).section(QLatin1Char(' '), 1, 1);
    m_port = freePort();
    // StrictModes no lets sshd use key files in the temporary folder whatever their modes; only
    // public-key logins are allowed, and internal-sftp serves files without a shell.
    writeText(d + QStringLiteral("sshd_config"),
              QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2host_key\nPidFile none\n"
                             "AuthorizedKeysFile %2authorized_keys\nPubkeyAuthentication yes\n"
                             "PasswordAuthentication no\nKbdInteractiveAuthentication no\nUsePAM yes\n"
                             "StrictModes no\nPrintMotd no\nSubsystem sftp internal-sftp\n")
                  .arg(m_port)
                  .arg(d));
    // Under root this hands keys, configuration and the host folder to nobody before sshd starts
    // as that user.
    giveToProbeUser(m_dir.path());
    // The login user has to be the one sshd runs as, since sshd can only log that user in.
    m_user = isRoot() ? QStringLiteral("nobody") : userName();
    startUnprivileged(m_process, kSshd, {"-D", "-e", "-f", d + "sshd_config"});
    // sshd -D prints no port, so readiness is judged by a successful connect to the chosen port.
    if (!m_process.waitForStarted(kStartMs) || !waitForPort(m_port, m_process)) {
        const QString problem = QString::fromUtf8(m_process.readAll());
        stop();
        return QStringLiteral("the SSH server did not start: ") + problem;
    }
    return {};
}

QString SftpTestServer::url() const
{
    return QStringLiteral("sftp://127.0.0.1:%1%2").arg(m_port).arg(hostFolder());
}

// Repeats the ownership change for files a test added after start().
void SftpTestServer::giveFiles() const
{
    giveToProbeUser(m_dir.path());
}

// The fallback kill waits only another 3 s.
void SftpTestServer::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}

} // namespace dv::test
