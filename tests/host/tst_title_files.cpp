/*
 * Tests how title file names are checked and registered in the TitlePrn table. init gives each
 * test a freshly opened vault, and cleanup drops it. The data-driven names test checks two things
 * for each name. First, titleFileRefusal's text, which is empty when the name is accepted. Second,
 * what registerTitleFiles does: it stores the date of an accepted name, or returns a refused name
 * with that same reason and stores nothing. Further tests cover a refused name among good ones,
 * and a name registered a second time after printing.
 */
#include "database/result_row.h"
#include "host/title_files.h"
#include "inventory/vault_fixture.h"

#include <QTest>

using namespace dv;
using namespace dv::test;

class TestTitleFiles : public QObject
{
    Q_OBJECT

private:
    // Replaced in init, so no TitlePrn rows carry over from one test to the next.
    std::unique_ptr<VaultFixture> m_fx;

    DataModule& dm() { return *m_fx->dm; }
    int titleRows() const { return m_fx->rows(QStringLiteral("TitlePrn")); }
    // Looks the row up by HostFileName with a bound parameter. Gives an empty map when no row
    // matches, so value() on it gives an invalid QVariant.
    QVariantMap titleRow(const QString& name) const
    {
        QSqlQuery q = m_fx->dm->connection().exec(
            QStringLiteral("SELECT HostFileName, TitleFileDate, Printed, PrintDate, Clerk FROM TitlePrn "
                           "WHERE HostFileName = ?"),
            {name});
        return q.next() ? resultRow(q, {QStringLiteral("TitlePrn")}) : QVariantMap();
    }

private slots:
    void init()
    {
        m_fx = std::make_unique<VaultFixture>();
        m_fx->openVault();
    }
    void cleanup() { m_fx.reset(); }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("date"); // invalid: refused
        QTest::addColumn<QString>("refusal");
        // %1 takes the refused name, so every refused row expects its own name inside the same
        // sentence.
        const QString noDate =
            QStringLiteral("The title file name %1 has no date after its \".\" (DVTITLE.yyyymmdd); "
                           "the file is not registered for printing.");
        QTest::newRow("dated") << "DVTITLE.20260309" << QDate(2026, 3, 9) << QString();
        QTest::newRow("lower case") << "dvtitle.20251231" << QDate(2025, 12, 31) << QString();
        QTest::newRow("no dot") << "DVTITLE" << QDate() << noDate.arg("DVTITLE");
        QTest::newRow("short date") << "DVTITLE.2026" << QDate() << noDate.arg("DVTITLE.2026");
        // Eight digits are present, but month 13 is not a real date, so the name is refused like
        // one with no date.
        QTest::newRow("month 13") << "DVTITLE.20261301" << QDate() << noDate.arg("DVTITLE.20261301");
        QTest::newRow("letters") << "DVTITLE.2026O309" << QDate() << noDate.arg("DVTITLE.2026O309");
        // 17 characters of "DVTITLE.20260309." plus 16 X make 33, one over the limit. The name is
        // refused for its length with its own message, even though it carries a good date.
        const QString longName = QStringLiteral("DVTITLE.20260309.") + QString(16, QLatin1Char('X'));
        QTest::newRow("33 characters") << longName << QDate()
                                       << "The title file name " + longName +
                                              " is longer than the 32 characters a title file name may have; "
                                              "the file is not registered for printing.";
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(QDate, date);
        QFETCH(QString, refusal);
        QCOMPARE(titleFileRefusal(name), refusal);
        const TitleFileResult result = registerTitleFiles(dm(), {name});
        if (date.isValid()) {
            QCOMPARE(result.registered, QStringList{name});
            // The stored date is compared as an ISO string, e.g. QDate(2026, 3, 9) gives
            // "2026-03-09".
            QCOMPARE(titleRow(name).value(field::TitleFileDate).toString(), date.toString(Qt::ISODate));
        } else {
            QCOMPARE(result.refused.size(), 1);
            QCOMPARE(result.refused.first().reason, refusal);
            QCOMPARE(titleRows(), 0);
        }
    }

    void aRefusedNameDoesNotStopTheOthers()
    {
        const TitleFileResult result =
            registerTitleFiles(dm(), {"DVTITLE.20260301", "DVTITLE", "DVTITLE.20260302"});
        // Registered names keep the order they were given in, with the refused one skipped.
        QCOMPARE(result.registered, (QStringList{"DVTITLE.20260301", "DVTITLE.20260302"}));
        QCOMPARE(result.refused.size(), 1);
        QCOMPARE(result.refused.first().name, QStringLiteral("DVTITLE"));
        QCOMPARE(titleRows(), 2);
    }

    void aFileThatComesAgainIsOfferedAgain()
    {
        registerTitleFiles(dm(), {"DVTITLE.20260301"});
        // Marks the file printed directly in the table, as printing would leave it.
        m_fx->dm->connection().exec(
            QStringLiteral("UPDATE TitlePrn SET Printed = 1, PrintDate = '2026-03-02 09:00:00'"));
        // The same name in lower case. The test expects it to reuse the one row rather than add a
        // second.
        const TitleFileResult result = registerTitleFiles(dm(), {"dvtitle.20260301"});
        QCOMPARE(result.registered.size(), 1);
        QCOMPARE(titleRows(), 1);
        const QVariantMap row = titleRow("dvtitle.20260301");
        // Registering again clears the printed state, so the file is offered for printing once
        // more.
        QCOMPARE(row.value(field::Printed).toInt(), 0);
        QVERIFY(row.value(field::PrintDate).isNull());
        QCOMPARE(row.value(field::Clerk).toString(), QStringLiteral("MROSS"));
    }
};

QTEST_GUILESS_MAIN(TestTitleFiles)
#include "tst_title_files.moc"
