/*
 * Runs programs and whole tests as the user nobody through setpriv when the tests run as root, and
 * runs them directly otherwise. Before anything is attempted, unprivilegedProbeProblem checks that
 * setpriv exists, that the user nobody exists, and that nobody may execute the program.
 * startUnprivileged and rerunUnprivileged build on that check, and giveToProbeUser chowns files so
 * that nobody can use them.
 */
#include "support/unprivileged.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <pwd.h>
#include <unistd.h>

namespace dv::test {

namespace {

// setpriv arguments that set real and effective user and group to nobody and nogroup and clear
// supplementary groups, so no group of root's lingers.
const QStringList dropToNobody = {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                  QStringLiteral("--clear-groups")};

QString setpriv()
{
    return QStandardPaths::findExecutable(QStringLiteral("setpriv"));
}

} // namespace

bool isRoot()
{
    return ::geteuid() == 0;
}

QString builtProgram(const QString& name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

QString unprivilegedProbeProblem(const QString& program)
{
    if (!isRoot())
        return QString();
    if (setpriv().isEmpty())
        return QStringLiteral("running as root without setpriv to drop to an unprivileged user");
    if (!::getpwnam("nobody"))
        return QStringLiteral("running as root without a user \"nobody\" to drop to");
    QProcess probe;
    // test -x runs as nobody, so it tells whether nobody may execute the program, including search
    // rights on each folder of its path.
    probe.start(setpriv(), dropToNobody + QStringList{QStringLiteral("test"), QStringLiteral("-x"), program});
    if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
        return QStringLiteral("the user \"nobody\" cannot run %1").arg(program);
    return QString();
}

void startUnprivileged(QProcess& process, const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment)
{
    process.setProcessEnvironment(environment);
    if (isRoot())
        process.start(setpriv(), dropToNobody + QStringList{program} + arguments);
    else
        process.start(program, arguments);
}

void giveToProbeUser(const QString& path)
{
    if (!isRoot())
        return;
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        return;
    // lchown changes a symlink itself rather than its target, so links in the tree do not hand
    // over files outside it; failures are ignored.
    const auto give = [nobody](const QString& file) {
        [[maybe_unused]] const int ignored =
            ::lchown(QFile::encodeName(file).constData(), nobody->pw_uid, nobody->pw_gid);
    };
    give(path);
    // Hidden and system entries are included so that dotfiles and sockets also change owner.
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        give(it.next());
}

UnprivilegedRun rerunUnprivileged()
{
    UnprivilegedRun run;
    // Reruns this very test executable; the probe fails when nobody cannot reach it.
    const QString program = QCoreApplication::applicationFilePath();
    run.output = unprivilegedProbeProblem(program);
    if (!run.output.isEmpty())
        return run;
    // Passing "function:tag" as the only argument makes QTest run just that test function and data
    // row.
    QString test = QString::fromLatin1(QTest::currentTestFunction());
    if (const char* tag = QTest::currentDataTag())
        test += QLatin1Char(':') + QString::fromLatin1(tag);

    // HOME points at the temp folder and the runtime and DVAPC_HOME variables are removed, so the
    // child does not reach for root's folders.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), QDir::tempPath());
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.remove(QStringLiteral("DVAPC_HOME"));
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    startUnprivileged(process, program, {test}, env);
    // After two minutes the child is killed; its output then usually lacks Totals and counts as
    // not run.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
    }
    run.output = QString::fromLocal8Bit(process.readAll());
    // A test run always ends with its totals; without them the run never began
    // (the program could not be reached as "nobody", for one).
    run.ran = run.output.contains(QLatin1String("Totals:"));
    run.passed = run.ran && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return run;
}

} // namespace dv::test
