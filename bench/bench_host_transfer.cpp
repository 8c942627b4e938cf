// A Get All of 200 files from the local FTP server (pyftpdlib, started here): one
// inventory-status batch of 10,000 lines, 20 title files and 179 host reports.
//  - the fetch phase of the Get All (listing and the 200 fetches, each on a
//    background thread as the screen runs them) against one `curl` command line
//    fetching the same 200 URLs in the same run;
//  - the moves of the fetched files into Received/ on the host;
//  - the batch step and the title registration, timed apart.
// The batch's serials are not in the empty vault: every line is read, checked and
// looked up, and logged as not applied. Each round starts on a fresh database.
// Usage: bench_host_transfer [rounds]
#include "bench_data_module.h"
#include "host/background_work.h"
#include "host/host_file_transfer.h"
#include "host/host_link.h"
#include "host/vura_record.h"
#include "support/test_servers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace dv;

namespace {

const QString kUser = QStringLiteral("agency");
const QString kPassword = QStringLiteral("bench-pass");
constexpr int kBatchLines = 10000;
constexpr int kTitleFiles = 20;
constexpr int kReports = 179;

void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        throw Error(QStringLiteral("cannot write ") + path);
}

QByteArray batchFile()
{
    QByteArray text;
    for (int i = 0; i < kBatchLines; ++i) {
        QString record = vura::blankRecord();
        vura::writeField(record, 0, QStringLiteral("20260301"));
        vura::writeField(record, 4, QStringLiteral("1"));
        vura::writeField(record, 6, QStringLiteral("Z%1").arg(i, 7, 10, QLatin1Char('0')));
        vura::writeField(record, 7, QStringLiteral("Z%1").arg(i, 7, 10, QLatin1Char('0')));
        vura::writeField(record, 8, QStringLiteral("I"));
        text += record.toLatin1() + "\r\n";
    }
    return text;
}

// The 200 host files; returns their names.
QStringList fillHost(const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QStringList names{QStringLiteral("INVBatch.dv")};
    writeFile(folder + names.first(), batchFile());
    for (int i = 0; i < kTitleFiles; ++i) {
        names << QStringLiteral("DVTITLE.202603%1.%2").arg(i % 28 + 1, 2, 10, QLatin1Char('0')).arg(i);
        writeFile(folder + names.last(), QByteArray(4000, 'T'));
    }
    for (int i = 0; i < kReports; ++i) {
        names << QStringLiteral("DVreports.%1").arg(i, 3, 10, QLatin1Char('0'));
        writeFile(folder + names.last(), QByteArray(20000, 'R'));
    }
    return names;
}

double curlFetch(const test::FtpTestServer& server, const QStringList& names, const QString& into)
{
    QDir(into).removeRecursively();
    QDir().mkpath(into);
    QStringList arguments{"-s", "-S", "--user", kUser + ':' + kPassword, "--output-dir", into};
    for (const QString& name : names)
        arguments << "-O" << server.url(name);
    QElapsedTimer timer;
    timer.start();
    QProcess curl;
    curl.setStandardInputFile(QProcess::nullDevice());
    curl.start(QStringLiteral("curl"), arguments);
    if (!curl.waitForFinished(600000) || curl.exitCode() != 0)
        throw Error(QStringLiteral("curl failed: ") + QString::fromLocal8Bit(curl.readAllStandardError()));
    return double(timer.nsecsElapsed()) / 1e6;
}

struct GetAllTimes
{
    double fetchPhase = 0; // listing and fetches
    double moves = 0;      // into Received/
    double batch = 0;
    double total = 0;
    int received = 0;
};

GetAllTimes getAll(const test::FtpTestServer& server)
{
    bench::BenchDataModule db(QStringLiteral("BENCH"));
    HostFileTransfer transfer(db.dm, db.prompter, db.environment.reportsFolder(),
                              db.environment.logsFolder());
    GetAllTimes times;
    int call = 0;
    transfer.setTransferRunner([&](const std::function<void()>& work) {
        QElapsedTimer timer;
        timer.start();
        runInBackground(work, [] {});
        // The listing, then each file's fetch followed by its move.
        (call == 0 || call % 2 == 1 ? times.fetchPhase : times.moves) += double(timer.nsecsElapsed()) / 1e6;
        ++call;
    });
    QElapsedTimer batchTimer;
    transfer.setObserver([&] {
        if (transfer.status() == QLatin1String("Updating Inventory Status") && !batchTimer.isValid())
            batchTimer.start();
        else if (transfer.status() == QLatin1String("Update Complete") && batchTimer.isValid() &&
                 times.batch == 0)
            times.batch = double(batchTimer.nsecsElapsed()) / 1e6;
    });
    transfer.open();
    HostLinkSettings settings;
    settings.url = server.url();
    settings.user = kUser;
    settings.password = kPassword;
    HostLink link(settings);
    QElapsedTimer total;
    total.start();
    transfer.getAll(link);
    times.total = double(total.nsecsElapsed()) / 1e6;
    times.received = int(transfer.filesReceived().size());
    transfer.close();
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    try {
        QTemporaryDir dir;
        const QString host = dir.filePath(QStringLiteral("host/"));
        const QStringList names = fillHost(host);
        test::FtpTestServer server;
        if (const QString problem = server.start(host, kUser, kPassword); !problem.isEmpty())
            throw Error(problem);
        std::printf(
            "Get All of %lld files from the local FTP server (batch of %d lines), best of %d rounds\n",
            qlonglong(names.size()), kBatchLines, rounds);
        double bestCurl = 1e18;
        GetAllTimes best;
        best.fetchPhase = 1e18;
        for (int round = 0; round < rounds; ++round) {
            fillHost(host);
            const double curlTime = curlFetch(server, names, dir.filePath(QStringLiteral("curl")));
            bestCurl = std::min(bestCurl, curlTime);
            const GetAllTimes times = getAll(server);
            std::printf("  round %d: curl %.1f ms, fetch phase %.1f ms\n", round + 1, curlTime,
                        times.fetchPhase);
            if (times.received != names.size())
                throw Error(QStringLiteral("only %1 files received").arg(times.received));
            if (times.fetchPhase < best.fetchPhase)
                best = times;
        }
        std::printf("  curl command line, 200 URLs:          %8.1f ms\n", bestCurl);
        std::printf("  Get All fetch phase (list + fetches): %8.1f ms  (%.2fx curl)\n", best.fetchPhase,
                    best.fetchPhase / bestCurl);
        std::printf("  moves into Received/ on the host:     %8.1f ms\n", best.moves);
        std::printf("  batch step (%d lines):             %8.1f ms\n", kBatchLines, best.batch);
        std::printf("  title registration and the rest:      %8.1f ms\n",
                    best.total - best.fetchPhase - best.moves - best.batch);
        std::printf("  whole Get All:                        %8.1f ms\n", best.total);
    } catch (const Error& e) {
        std::fprintf(stderr, "bench_host_transfer: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
