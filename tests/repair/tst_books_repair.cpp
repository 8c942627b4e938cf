#include "../app/program_process.h"
#include "books_fixture.h"
#include "core/errors.h"
#include "core/log_file.h"
#include "repair/books_repair.h"

#include <QFile>
#include <QTest>

using namespace dv;

namespace {

const RecountStamp stamp{QDate(2024, 5, 6), QStringLiteral("SUPER")};

// The lines of the log, each without its time stamp.
QStringList logLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty())
            lines.append(QString::fromUtf8(line).mid(20)); // "MM/dd/yyyy HH:mm:ss "
    return lines;
}

} // namespace

class TestBooksRepair : public QObject
{
    Q_OBJECT

    // Keys as a fresh database hands them out: dealer 1, series 1, group 1, items 1 to 3.
    // Item 1 is Available yet still in group 1 of dealer 1 (a shipment undone by hand),
    // the group says 2 held where the dealer holds item 3 only, the series says 5 available
    // where items 1 and 2 are, and history row 4 belongs to item 9, which is gone.
    void makeDamagedBooks(test::BooksFixture& f)
    {
        const int dealer = f.addDealer();
        const int series = f.addSeries(f.addTemplate(QStringLiteral("D")), QDate(2020, 1, 1), 5);
        const int group = f.addGroup(series, dealer, 2, true, QDate(2020, 2, 1));
        const int item = f.addItem(series, item_status::Available);
        f.db->exec(QStringLiteral("UPDATE IvDetail SET IvGroupID = ?, IvDealerID = ? WHERE DetailIdCode = ?"),
                   {group, dealer, item});
        f.addItem(series, item_status::Available);
        f.addItem(series, item_status::Shipped, group);
        f.db->exec(QStringLiteral("INSERT INTO IvHistry (IvDetailID, IvNewStat) VALUES (9, 'A')"));
    }

    std::unique_ptr<LogFile> logIn(test::BooksFixture& f)
    {
        return openBooksRepairLog(f.base.environment.logsFolder());
    }

private slots:
    void repairMendsAndLogsEachChange()
    {
        test::BooksFixture f;
        makeDamagedBooks(f);
        QVERIFY(checkConsistency(*f.db).mendable());
        const std::unique_ptr<LogFile> log = logIn(f);
        const BooksRepairOutcome outcome = repairBooks(*f.db, stamp, *log);
        const QStringList changes{
            QStringLiteral("item 1 (serial S0) is Available: taken out of group 1 and from dealer 1."),
            QStringLiteral("group 1 recounted: 2 held by the dealer before, 1 now."),
            QStringLiteral("series 1 recounted: 5 available before, 2 now."),
            QStringLiteral("history row 4 of item 9, which does not exist, removed.")};
        QCOMPARE(outcome.changes, changes);
        QVERIFY2(outcome.remaining.balanced(), qPrintable(outcome.remaining.lines().join(QLatin1Char('\n'))));
        QVERIFY(checkConsistency(*f.db).balanced());
        QCOMPARE(logLines(log->filePath()), changes);
        // The item is back in the vault as receiving leaves one, stamped by the repair.
        QCOMPARE(f.scalar(QStringLiteral(
                     "SELECT COUNT(*) FROM IvDetail WHERE DetailIdCode = 1 AND IvGroupID = -1 "
                     "AND IvDealerID IS NULL AND IvModDate = '2024-05-06' AND IvClerk = 'SUPER'")),
                 1);
        // Its move back to the vault is in its history, at no dealer.
        QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM IvHistry WHERE IvDetailID = 1 AND IvOldStat = "
                                         "'A' AND IvNewStat = 'A' AND COALESCE(IvDealerID, 0) = 0 AND "
                                         "IvClerk = 'SUPER'")),
                 1);
        QCOMPARE(outcome.lines().first(), QStringLiteral("The repair made 4 changes:"));
        QCOMPARE(outcome.lines().last(), QStringLiteral("The books balance: every check holds."));
    }

    void balancedBooksAreLeftAsTheyAre()
    {
        test::BooksFixture f;
        const int series = f.addSeries(f.addTemplate(QStringLiteral("D")), QDate(2020, 1, 1), 1);
        f.addItem(series, item_status::Available);
        const std::unique_ptr<LogFile> log = logIn(f);
        const BooksRepairOutcome outcome = repairBooks(*f.db, stamp, *log);
        QVERIFY(outcome.changes.isEmpty());
        QCOMPARE(outcome.lines(), QStringList({QStringLiteral("The repair changed nothing."),
                                               QStringLiteral("The books balance: every check holds.")}));
        QVERIFY(!QFile::exists(log->filePath()));
    }

    // Two agency profiles and a ZEB code of two dealers are for the supervisor to sort out:
    // the repair mends the rest and says what it left.
    void whatItCannotMendIsLeftAndSaid()
    {
        test::BooksFixture f;
        makeDamagedBooks(f);
        f.db->exec(QStringLiteral("INSERT INTO DVAgency (Name) VALUES ('DORVIA NORTH'), ('DORVIA SOUTH')"));
        f.db->exec(
            QStringLiteral("INSERT INTO DVDealer (Name, ZEBCode) VALUES ('ONE', 'Z7'), ('TWO', 'Z7')"));
        const BooksRepairOutcome outcome = repairBooks(*f.db, stamp, *logIn(f));
        QCOMPARE(outcome.changes.size(), 4);
        QStringList tables;
        for (const ConsistencyFinding& finding : outcome.remaining.findings)
            tables.append(finding.table);
        QCOMPARE(tables, QStringList({QStringLiteral("DVAgency"), QStringLiteral("DVDealer")}));
        QVERIFY(!outcome.remaining.mendable());
        QVERIFY(outcome.lines().contains(QStringLiteral("Left to the supervisor:")));
        QCOMPARE(f.rows(QStringLiteral("DVAgency")), 2);
    }

    // A log that cannot be written stops the repair before anything is changed.
    void unloggedRepairChangesNothing()
    {
        test::BooksFixture f;
        makeDamagedBooks(f);
        const QString notAFolder = f.base.environment.dataFolder() + QStringLiteral("not-a-folder");
        QFile file(notAFolder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const std::unique_ptr<LogFile> log = openBooksRepairLog(notAFolder);
        QVERIFY_THROWS_EXCEPTION(Error, repairBooks(*f.db, stamp, *log));
        QCOMPARE(f.scalar(QStringLiteral("SELECT IvAvailable FROM IvMaster")), 5);
        QCOMPARE(f.scalar(QStringLiteral("SELECT IvGroupID FROM IvDetail WHERE DetailIdCode = 1")), 1);
        QCOMPARE(f.rows(QStringLiteral("IvHistry")), 4);
    }

    // The administrator's command: the check, the repair, and the exit code of the books after.
    void commandLineRepairs()
    {
        test::BooksFixture f;
        makeDamagedBooks(f);
        f.close();
        const auto run = [&](const QStringList& arguments) {
            QProcess process;
            test::startProgram(process, f.base.home.path(), arguments);
            process.waitForFinished(30000);
            return std::make_pair(process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()));
        };
        const auto [checked, found] = run({QStringLiteral("--check-database")});
        QCOMPARE(checked, 1);
        QVERIFY2(found.contains(QStringLiteral("is Available but still names group 1 and dealer 1")),
                 qPrintable(found));
        const auto [repaired, said] = run({QStringLiteral("--check-database"), QStringLiteral("--repair")});
        QCOMPARE(repaired, 0);
        QVERIFY2(said.startsWith(QStringLiteral("The repair made 4 changes:\n")), qPrintable(said));
        QVERIFY(said.endsWith(QStringLiteral("The books balance: every check holds.\n")));
        QCOMPARE(logLines(f.base.environment.logsFolder() + QStringLiteral("BooksRepair.log")).size(), 4);
        QCOMPARE(run({QStringLiteral("--check-database")}).first, 0);
    }
};

QTEST_GUILESS_MAIN(TestBooksRepair)
#include "tst_books_repair.moc"
