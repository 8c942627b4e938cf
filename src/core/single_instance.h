#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

namespace dv {

// Keeps one running copy per application data directory. The first copy holds a
// lock file there and listens on a local socket that only the same user may reach;
// a second copy finds the lock taken, asks the first to come to the front, and ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* baseName = "OnlyOneVEDazazuZAInstance";

    explicit SingleInstance(const QString& applicationDataDirectory, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the first copy (it now owns the lock and listens).
    // False when another copy runs; it has been asked to raise its window.
    bool claim();

    QString serverName() const { return m_serverName; }

Q_SIGNALS:
    // A second start asked this copy to restore and raise its main window.
    void raiseRequested();

private:
    void listen();
    bool askRunningCopyToRaise() const;

    QLockFile m_lock;
    QString m_serverName;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace dv
