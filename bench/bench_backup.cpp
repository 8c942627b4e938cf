// The backup of an agency database of a million items with their history, phase by
// phase, against the command-line zip tools on the same files in the same run:
//  - the snapshot through SQLite's online backup (timed on its own);
//  - the compression: writeZip() of the snapshot vs `zip -6` of the same file;
//  - the verification (the entry read back, CRC checked) and the integrity check of
//    the database read back, each timed on its own;
//  - the extraction: ZipReader::extract() of the entry vs `unzip` of the same archive;
//  - the whole backupTo() and restoreFrom() as the clerk runs them, with the largest
//    gap between two updates of the progress window.
// Usage: bench_backup [series] [items per series]   (100 series of 10,000 items unless given)
#include "backup/backup_job.h"
#include "backup/backup_progress.h"
#include "backup/backup_status.h"
#include "backup/database_snapshot.h"
#include "backup/restore_job.h"
#include "backup/zip_archive.h"
#include "bench_data_module.h"
#include "bench_timing.h"
#include "bench_vault.h"
#include "core/activity_logs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace dv;
using namespace dv::bench;

namespace {

const QString kClerk = QStringLiteral("BENCH");

// The largest pause between two calls, the start and the end of the run included.
class GapMeter
{
public:
    GapMeter() { m_clock.start(); }
    void tick()
    {
        const qint64 now = m_clock.elapsed();
        m_largest = std::max(m_largest, now - m_last);
        m_last = now;
        ++m_ticks;
    }
    // The largest pause so far, up to now: read it as soon as the run ends.
    qint64 largest() const { return std::max(m_largest, m_clock.elapsed() - m_last); }
    qint64 ticks() const { return m_ticks; }

private:
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_largest = 0;
    qint64 m_ticks = 0;
};

// A progress window that only notes when it is updated.
class GapProgress : public BackupProgress
{
public:
    void fileStarted(const QString&, qint64, int, int) override { meter.tick(); }
    void percentages(int, int) override { meter.tick(); }
    GapMeter meter;
};

void runTool(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess tool;
    tool.setWorkingDirectory(folder);
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(program, arguments);
    if (!tool.waitForFinished(-1) || tool.exitCode() != 0)
        std::printf("%s failed (exit %d)\n", qPrintable(program), tool.exitCode());
}

// Runs `program` and returns its wall and processor time (the child's processor time
// is not in std::clock(); the wall clock is the fair comparison for a tool).
Timing toolTiming(const QString& program, const QStringList& arguments, const QString& folder)
{
    return timingOf([&] { runTool(program, arguments, folder); });
}

void printPhase(const char* what, const Timing& t, qint64 gap = -1)
{
    if (gap < 0)
        std::printf("%-42s wall %7.1f ms   cpu %7.1f ms\n", what, t.wall, t.cpu);
    else
        std::printf("%-42s wall %7.1f ms   cpu %7.1f ms   largest progress gap %lld ms\n", what, t.wall,
                    t.cpu, gap);
}

void printSideBySide(const char* what, const Timing& ours, const Timing& tool, double goal)
{
    std::printf("%-42s wall %7.1f / %7.1f ms = %5.2f   (goal %.1fx)\n", what, ours.wall, tool.wall,
                ours.wall / tool.wall, goal);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const VaultSize size = VaultSize::fromArguments(argc, argv);
    BenchDataModule bench(kClerk);
    DbConnection& db = bench.dm.connection();
    const Timing fill =
        timingOf([&] { fillVault(db, addVaultTemplate(bench.dm), size.series, size.perSeries, kClerk); });
    std::printf("filled %d items with history in %.1f s\n", size.series * size.perSeries, fill.wall / 1000);
    const QString live = db.path();

    QTemporaryDir work(bench.environment.temporaryFolder() + QStringLiteral("bench-XXXXXX"));
    const QString snapshot = QDir(work.path()).filePath(QStringLiteral("AgencyDB.db"));
    GapMeter snapshotGaps;
    const Timing snapshotTime =
        timingOf([&] { snapshotDatabase(live, snapshot, [&](double) { snapshotGaps.tick(); }); });
    const qint64 snapshotGap = snapshotGaps.largest();
    const qint64 bytes = QFileInfo(snapshot).size();
    std::printf("database %.1f MB\n", bytes / 1048576.0);
    printPhase("snapshot (SQLite online backup)", snapshotTime, snapshotGap);

    // Compression: the same file under the same stored name.
    QDir(work.path()).mkpath(QStringLiteral("DATA"));
    QFile::copy(snapshot, QDir(work.path()).filePath(QStringLiteral("DATA/AgencyDB.db")));
    const QString ours = QDir(work.path()).filePath(QStringLiteral("ours.zip"));
    const QString theirs = QDir(work.path()).filePath(QStringLiteral("theirs.zip"));
    GapMeter writeGaps;
    const Timing compress = timingOf([&] {
        writeZip(ours, {{snapshot, QStringLiteral("DATA/AgencyDB.db"), bytes}},
                 [&](const QString&, double) { writeGaps.tick(); });
    });
    const qint64 writeGap = writeGaps.largest();
    const Timing zipTool =
        toolTiming(QStringLiteral("zip"),
                   {QStringLiteral("-6"), QStringLiteral("-q"), theirs, QStringLiteral("DATA/AgencyDB.db")},
                   work.path());
    printPhase("compression (writeZip, level 6)", compress, writeGap);
    std::printf("archive %.1f MB (zip -6: %.1f MB)\n", QFileInfo(ours).size() / 1048576.0,
                QFileInfo(theirs).size() / 1048576.0);
    printSideBySide("compression vs zip -6", compress, zipTool, 1.2);

    // Verification and integrity check of the entry read back.
    const QString readBack = QDir(work.path()).filePath(QStringLiteral("verify.db"));
    Timing verify, integrity;
    qint64 integrityGap = 0;
    {
        ZipReader reader(ours);
        verify = timingOf([&] { reader.extract(0, readBack); });
        GapMeter checkGaps;
        double estimate = 0;
        integrity = timingOf([&] {
            databaseIntegrityProblem(readBack, [&](double f) {
                checkGaps.tick();
                if (f < 1.0)
                    estimate = f;
            });
        });
        integrityGap = checkGaps.largest();
        std::printf("integrity check: estimated fraction at its end %.2f after %lld progress calls\n",
                    estimate, checkGaps.ticks());
    }
    printPhase("verification (entry read back, CRC)", verify);
    printPhase("integrity check of the read-back database", integrity, integrityGap);

    // Extraction: the same archive, our reader against unzip.
    const QString outOurs = QDir(work.path()).filePath(QStringLiteral("out-ours"));
    const QString outTheirs = QDir(work.path()).filePath(QStringLiteral("out-theirs"));
    QDir().mkpath(outOurs);
    QDir().mkpath(outTheirs);
    const Timing extract = timingOf([&] {
        ZipReader reader(ours);
        reader.extract(0, QDir(outOurs).filePath(QStringLiteral("AgencyDB.db")));
    });
    const Timing unzipTool = toolTiming(
        QStringLiteral("unzip"),
        {QStringLiteral("-o"), QStringLiteral("-q"), ours, QStringLiteral("-d"), outTheirs}, work.path());
    printPhase("extraction (ZipReader::extract)", extract);
    printSideBySide("extraction vs unzip", extract, unzipTool, 1.5);

    // The whole jobs, as from the menu, with the progress window's largest pause.
    ActivityLogs logs(bench.environment.logsFolder(), bench.prompter);
    const QString archive = QDir(work.path()).filePath(QStringLiteral("whole.zip"));
    GapProgress backupProgress;
    int status = 0;
    const Timing backup = timingOf([&] {
        status = backupTo({bench.environment, logs, bench.prompter, &backupProgress, false}, archive);
    });
    std::printf("backupTo status %d, %lld progress updates\n", status, backupProgress.meter.ticks());
    printPhase("backupTo (snapshot, zip, verify)", backup, backupProgress.meter.largest());
    GapProgress restoreProgress;
    const Timing restore = timingOf([&] {
        status = restoreFrom({bench.environment, logs, bench.prompter, &restoreProgress, false}, archive,
                             {[&db] { db.release(); }, [&db] { db.reopen(); }});
    });
    std::printf("restoreFrom status %d, %lld progress updates\n", status, restoreProgress.meter.ticks());
    printPhase("restoreFrom (extract, check, swap)", restore, restoreProgress.meter.largest());
    return 0;
}
