/*
 * Claims the data directory with a QLockFile. The copy that wins starts a QLocalServer under a
 * name derived from the directory, and a copy that loses connects to that name to send a raise
 * request. claim() checks the folder first, so a missing or unwritable folder becomes
 * FolderUnusable, with a sentence in problem(), instead of passing for a running copy. The server
 * lives as long as this object, and QLockFile releases the lock when the object is destroyed.
 */
#include "core/single_instance.h"

#include "core/file_utils.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace dv {

namespace {
const QByteArray raiseRequest = "raise\n";
}

SingleInstance::SingleInstance(const QString& applicationDataDirectory, QObject* parent)
    : QObject(parent), m_lock(QDir(applicationDataDirectory).filePath(QStringLiteral("dvapc.lock")))
{
    // One name per data directory, so that copies working on other data folders
    // (and tests running side by side) do not meet.
    const QByteArray key = QDir(applicationDataDirectory).absolutePath().toUtf8();
    // The name is baseName, then "-", then the first 12 hex digits of the SHA-1 of the absolute
    // path. A relative spelling and an absolute spelling of one folder therefore give the same
    // name.
    m_serverName =
        QLatin1String(baseName) + QLatin1Char('-') +
        QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(12));
    // A stale time of 0 turns off age-based staleness, so a long-running copy does not lose its
    // lock to a later start.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Claim SingleInstance::claim(bool askToRaise)
{
    const QString folder = QFileInfo(m_lock.fileName()).absolutePath();
    if (const QString reason = createFolders(folder); !reason.isEmpty())
        return unusable(reason);
    // An existing folder that the user cannot write to is caught here, and the system's own reason
    // text is reported.
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return unusable(QString::fromLocal8Bit(std::strerror(errno)));
    // A timeout of 0 means one attempt with no waiting.
    if (m_lock.tryLock(0)) {
        listen();
        return Claim::Claimed;
    }
    // LockFailedError means another process holds the lock; the other errors mean the file itself
    // could not be made.
    if (m_lock.error() == QLockFile::LockFailedError) {
        // The result of the raise request is not checked: OtherCopyRuns is returned either way.
        if (askToRaise)
            askRunningCopyToRaise();
        return Claim::OtherCopyRuns;
    }
    return unusable(m_lock.error() == QLockFile::PermissionError
                        ? QStringLiteral("its lock file cannot be created (permission denied)")
                        : QStringLiteral("its lock file cannot be created"));
}

SingleInstance::Claim SingleInstance::unusable(const QString& reason)
{
    m_problem = QStringLiteral("The data folder %1 cannot be used: %2.")
                    .arg(QFileInfo(m_lock.fileName()).absolutePath(), reason);
    return Claim::FolderUnusable;
}

QStringList SingleInstance::removeStaleSockets(const QString& folder)
{
    QStringList removed;
    const QDir dir(folder);
    for (const QFileInfo& info :
         dir.entryInfoList({QLatin1String(baseName) + QStringLiteral("-*")}, QDir::System | QDir::Files)) {
        // Only this user's socket files are probed; files owned by others are left alone.
        if (info.ownerId() != ::getuid())
            continue;
        QLocalSocket probe;
        probe.connectToServer(info.absoluteFilePath());
        // Only a refused connection counts as a dead socket. A timeout may come from a busy but
        // live server, so that file is kept.
        if (!probe.waitForConnected(100) && probe.error() == QLocalSocket::ConnectionRefusedError &&
            QFile::remove(info.absoluteFilePath()))
            removed.append(info.absoluteFilePath());
        probe.abort();
    }
    return removed;
}

void SingleInstance::listen()
{
    removeStaleSockets(QDir::tempPath());
    // Clears a leftover socket file of this exact name, which would otherwise make listen() fail.
    QLocalServer::removeServer(m_serverName);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several pending clients, so the loop takes them all.
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // The request is compared with its newline trimmed, so a client need not send the
                // line end.
                if (socket->readAll().startsWith(raiseRequest.trimmed()))
                    Q_EMIT raiseRequested();
                socket->disconnectFromServer();
            });
            // Each socket deletes itself once it is disconnected, which follows from the
            // disconnect right after the read.
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    m_server->listen(m_serverName);
}

bool SingleInstance::askRunningCopyToRaise() const
{
    // The running copy may hold the lock a moment before it listens: try for two seconds.
    for (int attempt = 0; attempt < 20; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(100)) {
            socket.write(raiseRequest);
            const bool sent = socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return sent;
        }
        QThread::msleep(100);
    }
    return false;
}

} // namespace dv
