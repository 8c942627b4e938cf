/*
 * Checks that ProgressTracker keeps the percentages it reports between 0 and 100, even for sizes
 * that are zero, understated or as large as qint64 allows. A recording BackupProgress keeps every
 * file and whole pair the tracker reports, in order. Each row builds a tracker for two files with
 * their total from addBytes, starts and finishes the first file in full, then starts the second
 * and reports secondDone bytes of it. The last pair must match the row, and every pair must lie
 * within the bars.
 */
#include "backup/backup_progress.h"

#include <QTest>
#include <limits>

using namespace dv;

namespace {

// The percentages a tracker told its window, in order.
class RecordingProgress : public BackupProgress
{
public:
    void fileStarted(const QString&, qint64, int, int) override {}
    // fileStarted is ignored; only the percentage pairs are kept, in the order the tracker sends
    // them.
    void percentages(int file, int whole) override { told.append({file, whole}); }

    QList<QPair<int, int>> told;
};

constexpr qint64 kLargest = std::numeric_limits<qint64>::max();

} // namespace

class TestProgressTracker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void percentagesStayWithinTheBars_data();
    void percentagesStayWithinTheBars();
};

void TestProgressTracker::percentagesStayWithinTheBars_data()
{
    QTest::addColumn<qint64>("firstSize");
    QTest::addColumn<qint64>("secondSize");
    QTest::addColumn<qint64>("secondDone");
    QTest::addColumn<int>("file");
    QTest::addColumn<int>("whole");
    // The second file at 150 of 300 is 50; the whole job at 100 + 150 of 400 is 62.5, expected as
    // 63.
    QTest::newRow("half of the second file") << qint64(100) << qint64(300) << qint64(150) << 50 << 63;
    // 5000 bytes done of 10 declared must still stop at 100.
    QTest::newRow("more than declared") << qint64(100) << qint64(10) << qint64(5000) << 100 << 100;
    // Files of zero bytes count as complete, so both bars read 100.
    QTest::newRow("empty files") << qint64(0) << qint64(0) << qint64(0) << 100 << 100;
    // Sizes from an archive's headers may be anything: their sums must not wrap around.
    QTest::newRow("sizes beyond any disk") << kLargest << kLargest << kLargest << 100 << 100;
    QTest::newRow("a size beyond any disk first") << kLargest << qint64(10) << qint64(10) << 100 << 100;
}

void TestProgressTracker::percentagesStayWithinTheBars()
{
    QFETCH(qint64, firstSize);
    QFETCH(qint64, secondSize);
    QFETCH(qint64, secondDone);
    QFETCH(int, file);
    QFETCH(int, whole);
    RecordingProgress window;
    // The total comes from addBytes, so the rows with the largest sizes also check that their sum
    // does not wrap.
    ProgressTracker tracker(&window, 2, addBytes(firstSize, secondSize));
    tracker.startFile(QStringLiteral("AgencyDB.db"), firstSize);
    tracker.fileDone(firstSize);
    tracker.startFile(QStringLiteral("DVINVOrder"), secondSize);
    tracker.fileDone(secondDone);
    QCOMPARE(window.told.last(), qMakePair(file, whole));
    // Every reported pair is checked, not only the last one.
    for (const auto& [f, w] : std::as_const(window.told)) {
        QVERIFY(f >= 0 && f <= 100);
        QVERIFY(w >= 0 && w <= 100);
    }
}

QTEST_GUILESS_MAIN(TestProgressTracker)
#include "tst_progress_tracker.moc"
