// A Get All of 200 files from the local FTP server (pyftpdlib, started here): one
// inventory-status batch of 10,000 lines, 20 title files and 179 host reports.
//  - the fetch phase of the Get All (listing and the 200 fetches, each on a
//    background thread as the screen runs them) against one `curl` command line
//    fetching the same 200 URLs over one connection in the same round; the smallest
//    and the middle figure of all rounds are shown for both, since a loaded machine
//    and libcurl's one-second idle wait (which the curl program still has between
//    an FTP passive reply and its data connection) make single runs erratic;
//  - the moves of the fetched files into Received/ on the host;
//  - the batch step and the title registration, timed apart.
// The batch's serials are not in the empty vault: every line is read, checked and
// looked up, and logged as not applied. Each round starts on a fresh database.
// Usage: bench_host_transfer [rounds] (7 when not given)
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
#include <algorithm>
#include <cstdio>
#include <vector>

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

// One curl command line run: its time, and how many of its transfers waited about a
// second before their data connection (libcurl's idle wait).
struct CurlRun
{
    double ms = 0;
    int secondWaits = 0;
};

CurlRun curlFetch(const test::FtpTestServer& server, const QStringList& names, const QString& into)
{
    QDir(into).removeRecursively();
    QDir().mkpath(into);
    QStringList arguments{"-s",           "-S", "--user",      kUser + ':' + kPassword,
                          "--output-dir", into, "--write-out", "%{time_pretransfer}\\n"};
    for (const QString& name : names)
        arguments << "-O" << server.url(name);
    QElapsedTimer timer;
    timer.start();
    QProcess curl;
    curl.setStandardInputFile(QProcess::nullDevice());
    curl.start(QStringLiteral("curl"), arguments);
    if (!curl.waitForFinished(600000) || curl.exitCode() != 0)
        throw Error(QStringLiteral("curl failed: ") + QString::fromLocal8Bit(curl.readAllStandardError()));
    CurlRun run{double(timer.nsecsElapsed()) / 1e6};
    for (const QByteArray& line : curl.readAllStandardOutput().split('\n'))
        run.secondWaits += line.toDouble() >= 0.9 ? 1 : 0;
    return run;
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
    return times;
}

// The smallest and the middle of a set of figures.
struct Spread
{
    double min = 0;
    double median = 0;
};

Spread spreadOf(std::vector<double> figures)
{
    std::sort(figures.begin(), figures.end());
    const size_t n = figures.size();
    return {figures.front(), n % 2 ? figures[n / 2] : (figures[n / 2 - 1] + figures[n / 2]) / 2};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each round shown as it ends
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    try {
        QTemporaryDir dir;
        const QString host = dir.filePath(QStringLiteral("host/"));
        const QStringList names = fillHost(host);
        test::FtpTestServer server;
        if (const QString problem = server.start(host, kUser, kPassword); !problem.isEmpty())
            throw Error(problem);
        std::printf("Get All of %lld files from the local FTP server (batch of %d lines), %d rounds\n",
                    qlonglong(names.size()), kBatchLines, rounds);
        std::vector<double> curlTimes, fetchTimes, moveTimes, batchTimes, restTimes, totalTimes;
        for (int round = 0; round < rounds; ++round) {
            fillHost(host);
            const CurlRun curlRun = curlFetch(server, names, dir.filePath(QStringLiteral("curl")));
            curlTimes.push_back(curlRun.ms);
            const GetAllTimes times = getAll(server);
            if (times.received != names.size())
                throw Error(QStringLiteral("only %1 files received").arg(times.received));
            std::printf("  round %d: curl %.1f ms (%d transfers waited a second), fetch phase %.1f ms\n",
                        round + 1, curlRun.ms, curlRun.secondWaits, times.fetchPhase);
            fetchTimes.push_back(times.fetchPhase);
            moveTimes.push_back(times.moves);
            batchTimes.push_back(times.batch);
            restTimes.push_back(times.total - times.fetchPhase - times.moves - times.batch);
            totalTimes.push_back(times.total);
        }
        const Spread curl = spreadOf(curlTimes);
        const Spread fetch = spreadOf(fetchTimes);
        const auto print = [](const char* what, const Spread& spread) {
            std::printf("  %-38s min %8.1f ms   median %8.1f ms\n", what, spread.min, spread.median);
        };
        print("curl command line, the same URLs:", curl);
        print("Get All fetch phase (list + fetches):", fetch);
        std::printf("  %-38s min %8.2fx      median %8.2fx\n", "fetch phase / curl:", fetch.min / curl.min,
                    fetch.median / curl.median);
        print("moves into Received/ on the host:", spreadOf(moveTimes));
        print("batch step:", spreadOf(batchTimes));
        print("title registration and the rest:", spreadOf(restTimes));
        print("whole Get All:", spreadOf(totalTimes));
    } catch (const Error& e) {
        std::fprintf(stderr, "bench_host_transfer: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
