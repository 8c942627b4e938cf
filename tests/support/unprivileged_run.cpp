/*
 * Reruns the current QTest function and data row under other user and group ids through setpriv,
 * and reports whether that run ran and passed. It checks only that setpriv is installed, passes
 * the ids numerically, and clears supplementary groups.
 */
#include "support/unprivileged_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

namespace dv::test {

bool isRoot()
{
    return geteuid() == 0;
}

UnprivilegedRun rerunUnprivileged()
{
    UnprivilegedRun run;
    // Without setpriv the result keeps ran and passed false and carries this reason.
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) {
        run.output = QStringLiteral("setpriv is not installed");
        return run;
    }
    QString test = QString::fromLatin1(QTest::currentTestFunction());
    if (const char* tag = QTest::currentDataTag())
        test += QLatin1Char(':') + QString::fromLatin1(tag);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), QDir::tempPath());
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.remove(QStringLiteral("DVAPC_HOME"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The "--" ends setpriv's options, so the program path and the test name form the command it
    // runs.
    process.start(setpriv, {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                            QStringLiteral("--clear-groups"), QStringLiteral("--"),
                            QCoreApplication::applicationFilePath(), test});
    // Two-minute limit; a killed child usually has no Totals line and so reports not run.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
    }
    run.output = QString::fromLocal8Bit(process.readAll());
    // A test run always ends with its totals; without them the run never began
    // (the program could not be reached as "nobody", for one).
    run.ran = run.output.contains(QLatin1String("Totals:"));
    // Passing needs the totals, a normal exit and exit code 0; QTest exits nonzero when any test
    // fails.
    run.passed = run.ran && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return run;
}

} // namespace dv::test
