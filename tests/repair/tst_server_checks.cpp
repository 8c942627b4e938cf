#include "../database/data_module_fixture.h"
#include "database/db_connection.h"
#include "repair/server_checks.h"

#include <QtTest>

using namespace dv;
using namespace dv::test;

class TestServerChecks : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (!TestServerDatabase::wanted())
            QSKIP("needs a PostgreSQL server: DV_TEST_PGSQL names none");
    }

    // An index the server can no longer use (a build that failed half way) is named; the
    // vacuum runs beside it, but never inside a command's transaction.
    void anUnusableIndexIsReported()
    {
        DataModuleFixture f;
        f.openSignedIn();
        const std::unique_ptr<DbConnection> db = f.connect();
        ServerChecks checks(*db);
        QCOMPARE(checks.integrityProblems(), QStringList());
        QCOMPARE(ServerChecks::integrityText({}),
                 QStringLiteral("The server's integrity check found nothing wrong."));
        db->exec(QStringLiteral("UPDATE pg_index SET indisvalid = false WHERE indexrelid = "
                                "to_regclass('ivdetail_bymasterid')"));
        QCOMPARE(checks.integrityProblems(),
                 QStringList{QStringLiteral("index ivdetail_bymasterid is not valid")});
        checks.vacuumAndAnalyze();
        Transaction t(*db);
        QVERIFY_THROWS_EXCEPTION(Error, checks.vacuumAndAnalyze());
    }
};

QTEST_GUILESS_MAIN(TestServerChecks)
#include "tst_server_checks.moc"
