#include "support/unprivileged.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <pwd.h>
#include <unistd.h>

namespace dv::test {

namespace {

const QStringList dropToNobody = {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                  QStringLiteral("--clear-groups")};

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

QString setpriv()
{
    return QStandardPaths::findExecutable(QStringLiteral("setpriv"));
}

} // namespace

QString builtProgram(const QString& name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

QString unprivilegedProbeProblem(const QString& program)
{
    if (!runningAsRoot())
        return QString();
    if (setpriv().isEmpty())
        return QStringLiteral("running as root without setpriv to drop to an unprivileged user");
    if (!::getpwnam("nobody"))
        return QStringLiteral("running as root without a user \"nobody\" to drop to");
    QProcess probe;
    probe.start(setpriv(), dropToNobody + QStringList{QStringLiteral("test"), QStringLiteral("-x"), program});
    if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
        return QStringLiteral("the user \"nobody\" cannot run %1").arg(program);
    return QString();
}

void startUnprivileged(QProcess& process, const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment)
{
    process.setProcessEnvironment(environment);
    if (runningAsRoot())
        process.start(setpriv(), dropToNobody + QStringList{program} + arguments);
    else
        process.start(program, arguments);
}

void giveToProbeUser(const QString& path)
{
    if (!runningAsRoot())
        return;
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        return;
    const auto give = [nobody](const QString& file) {
        [[maybe_unused]] const int ignored =
            ::lchown(QFile::encodeName(file).constData(), nobody->pw_uid, nobody->pw_gid);
    };
    give(path);
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        give(it.next());
}

} // namespace dv::test
