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

// Root reads and writes files whatever their modes, so a test of an unreadable file
// proves nothing when it runs as root (as CI does). Such a test runs itself again
// as the unprivileged user "nobody" (through setpriv) and reports that run:
//
//     DV_RUN_UNPRIVILEGED_IF_ROOT();
//     ... the test, which now runs as an ordinary user ...
//
// It is skipped, with the reason, where no unprivileged run is possible.
struct UnprivilegedRun
{
    bool ran = false;    // the test ran as "nobody"
    bool passed = false; // and passed
    QString output;      // its output, or why it could not run
};

bool isRoot();
// Runs the current test function, with its current data row, of this test
// executable as "nobody"; the test makes its own temporary files there.
UnprivilegedRun rerunUnprivileged();

} // namespace dv::test

#define DV_RUN_UNPRIVILEGED_IF_ROOT()                                                                        \
    do {                                                                                                     \
        if (dv::test::isRoot()) {                                                                            \
            const dv::test::UnprivilegedRun run = dv::test::rerunUnprivileged();                             \
            if (!run.ran)                                                                                    \
                QSKIP(qPrintable(QStringLiteral("file modes do not bind root, and no unprivileged run: ") +  \
                                 run.output));                                                               \
            QVERIFY2(run.passed, qPrintable(run.output));                                                    \
            return;                                                                                          \
        }                                                                                                    \
    } while (false)
