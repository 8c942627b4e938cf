/*
 * Turns QtKeychain's asynchronous read and write jobs into blocking calls. Each public function
 * builds its job on the stack and hands it to finishJob, which runs a local event loop until the
 * job's finished signal arrives or a five-second timer ends the wait. keyringWanted only reads the
 * environment.
 */
#include "core/keyring.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace dv {

namespace {

constexpr int kKeyringWaitMs = 5000;

// Runs a keyring job to its end; false when it failed or took too long.
bool finishJob(QKeychain::Job& job)
{
    QEventLoop loop;
    bool done = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QTimer::singleShot(kKeyringWaitMs, &loop, &QEventLoop::quit);
    // Without this the job would delete itself after finishing, yet it lives on the caller's
    // stack.
    job.setAutoDelete(false);
    job.start();
    // The finished signal may already have come during start(), so the loop is entered only when
    // it has not.
    if (!done)
        loop.exec();
    return done && job.error() == QKeychain::NoError;
}

} // namespace

QString keyringSecret(const QString& service, const QString& key)
{
    QKeychain::ReadPasswordJob job(service);
    job.setKey(key);
    return finishJob(job) ? job.textData() : QString();
}

bool storeKeyringSecret(const QString& service, const QString& key, const QString& secret)
{
    QKeychain::WritePasswordJob job(service);
    job.setKey(key);
    job.setTextData(secret);
    return finishJob(job);
}

bool keyringWanted()
{
    return !qEnvironmentVariableIsSet("DV_NO_KEYRING");
}

} // namespace dv
