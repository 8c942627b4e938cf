#include "database/agency_lock.h"
#include "database/data_module_fixture.h"
#include "database/stock_lock.h"

#include <QFile>
#include <QProcess>
#include <QSqlDriver>
#include <QSysInfo>
#include <QTest>
#include <functional>

using namespace dv;
using namespace dv::test;

namespace {

using Lock = std::function<void(DbConnection&)>;

Lock templateStock(int templateId)
{
    return [templateId](DbConnection& db) { lockTemplateStock(db, templateId); };
}

const Lock wholeStock = [](DbConnection& db) { lockAllStock(db); };

QString busyText()
{
    return storageProblemText(
        QSqlDriver::SQLite, QSqlError(QString(), QString(), QSqlError::StatementError, QStringLiteral("5")));
}

// Runs `lock` in a transaction of `db`; the message it was turned away with, empty when
// it got the lock.
QString tryLock(DbConnection& db, const Lock& lock)
{
    try {
        Transaction t(db);
        lock(db);
        t.commit();
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

} // namespace

class TestLocks : public QObject
{
    Q_OBJECT

private slots:
    // A second clerk's command waits while the first holds what it takes, then is told
    // plainly; once the first commits, it gets in. A database file has one lock for all.
    void stockLockTurnsSecondClerkAway_data()
    {
        QTest::addColumn<Lock>("first");
        QTest::addColumn<Lock>("second");
        QTest::addColumn<bool>("sameStock");
        QTest::newRow("one template") << templateStock(7) << templateStock(7) << true;
        QTest::newRow("two templates") << templateStock(7) << templateStock(8) << false;
        QTest::newRow("whole stock, then a template") << wholeStock << templateStock(7) << true;
        QTest::newRow("a template, then the whole stock") << templateStock(7) << wholeStock << true;
    }
    void stockLockTurnsSecondClerkAway()
    {
        QFETCH(Lock, first);
        QFETCH(Lock, second);
        QFETCH(bool, sameStock);
        DataModuleFixture f;
        f.openSignedIn();
        const auto one = f.connect();
        const auto two = f.connect();
        {
            Transaction held(*one);
            first(*one);
            const bool turnedAway = sameStock || !f.onServer();
            QCOMPARE(tryLock(*two, second), turnedAway ? busyText() : QString());
            held.commit();
        }
        QCOMPARE(tryLock(*two, second), QString());
    }

    void stockLockWantsATransaction()
    {
        DataModuleFixture f;
        f.openSignedIn();
        QVERIFY_THROWS_EXCEPTION(Error, lockAllStock(f.dm->connection()));
    }

    // One PC at a time; another is told who holds it; a row left by a holder that ended
    // without letting go does not keep the next one out.
    void getAllLockNamesItsHolder()
    {
        DataModuleFixture f;
        f.openSignedIn();
        const auto one = f.connect();
        const auto two = f.connect();
        AgencyLock first(*one, QStringLiteral("GetAll"));
        AgencyLock second(*two, QStringLiteral("GetAll"));
        QVERIFY(first.take(QStringLiteral("ANNA"), QStringLiteral("FRONT-DESK")));
        QVERIFY(!second.take(QStringLiteral("BERT"), QStringLiteral("BACK-OFFICE")));
        const std::optional<LockHolder> holder = second.holder();
        QVERIFY(holder);
        QCOMPARE(holder->clerk, QStringLiteral("ANNA"));
        QCOMPARE(holder->computer, QStringLiteral("FRONT-DESK"));
        first.release();
        QVERIFY(!second.holder());
        QVERIFY(second.take(QStringLiteral("BERT"), QStringLiteral("BACK-OFFICE")));
        second.release();

        two->exec(QStringLiteral("INSERT INTO DVLock (LockName, Clerk, Computer) VALUES (?, ?, ?)"),
                  {QStringLiteral("GetAll"), QStringLiteral("GONE"), QStringLiteral("OLD-PC")});
        QVERIFY(first.take(QStringLiteral("ANNA"), QStringLiteral("FRONT-DESK")));
        QCOMPARE(second.holder()->clerk, QStringLiteral("ANNA"));
    }

    // On a database file, the lock file of a program that ended keeps nobody out.
    void getAllLockOfAnEndedProgramIsTakenOver()
    {
        DataModuleFixture f;
        f.openSignedIn();
        if (f.onServer())
            QSKIP("the server lets go of a session's locks when the session ends");
        QProcess ended;
        ended.start(QStringLiteral("true"));
        QVERIFY(ended.waitForStarted());
        const qint64 pid = ended.processId();
        QVERIFY(ended.waitForFinished());
        QFile file(f.environment.dataFolder() + QStringLiteral(".") + DataModule::databaseFileName() +
                   QStringLiteral(".GetAll.lock"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("%1\ndvapc\n%2\n").arg(pid).arg(QSysInfo::machineHostName()).toUtf8());
        file.close();
        AgencyLock lock(f.dm->connection(), QStringLiteral("GetAll"));
        QVERIFY(lock.take(QStringLiteral("ANNA"), QStringLiteral("FRONT-DESK")));
    }
};

QTEST_GUILESS_MAIN(TestLocks)
#include "tst_locks.moc"
