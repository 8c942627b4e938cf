#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace dv::test {

// Starts the program (bin/dvapc beside the test) offscreen on a given data folder.
inline void startProgram(QProcess& process, const QString& home, const QStringList& arguments = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DVAPC_HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/dvapc"), arguments);
}

// Ends a program started by startProgram: asked first, then killed.
inline void stopProgram(QProcess& process)
{
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}

} // namespace dv::test
