#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QLocalServer;

namespace dv {

// Keeps one running copy per application data directory. The first copy holds a
// lock file there and listens on a local socket that only the same user may reach;
// a second copy finds the lock taken, asks the first to come to the front, and ends.
// A folder that cannot be made or written is told apart from a running copy.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* baseName = "OnlyOneVEDazazuZAInstance";

    explicit SingleInstance(const QString& applicationDataDirectory, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Claim {
        Claimed,        // this is the first copy: it owns the lock and listens
        OtherCopyRuns,  // another copy holds the lock; it has been asked to raise its window
        FolderUnusable, // the folder or its lock file cannot be made; see problem()
    };
    // `askToRaise` off: a copy found running is left alone (for commands that run
    // without a window beside it).
    Claim claim(bool askToRaise = true);

    // Why the data folder cannot be used, after claim() said so: one sentence.
    const QString& problem() const { return m_problem; }

    QString serverName() const { return m_serverName; }

    // Removes the sockets that copies killed without ending left in `folder` (the system's
    // temporary folder, where the local servers listen): those of this user that nobody
    // listens on any more. Returns the paths removed.
    static QStringList removeStaleSockets(const QString& folder);

Q_SIGNALS:
    // A second start asked this copy to restore and raise its main window.
    void raiseRequested();

private:
    void listen();
    bool askRunningCopyToRaise() const;

    Claim unusable(const QString& reason);

    QLockFile m_lock;
    QString m_serverName;
    QString m_problem;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace dv
