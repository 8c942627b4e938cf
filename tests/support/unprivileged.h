#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace dv::test {

// Probes of what file modes allow. Root ignores file modes, so where the tests run as
// root the probe runs as the user "nobody" (through setpriv); otherwise it runs as the
// current user, whom the modes already bind.

// Why a probe of `program` cannot run unprivileged here; empty when it can.
QString unprivilegedProbeProblem(const QString& program);

// Starts `program` with `arguments` as the probe user, with `environment`.
void startUnprivileged(QProcess& process, const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// Gives `path` and everything under it to the probe user (nothing to do when the
// tests do not run as root).
void giveToProbeUser(const QString& path);

// A program built beside the tests ("file_probe", "dvapc").
QString builtProgram(const QString& name);

} // namespace dv::test
