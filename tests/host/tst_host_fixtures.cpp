#include "batch_fixture.h"
#include "dealers/order_import.h"
#include "host/dealer_update.h"
#include "host/vura_record.h"

#include <QDir>
#include <QtTest>

using namespace dv;
using namespace dv::test;

// The hand-written host files of fixtures/ (laid out by the Vura record and the
// dealer file's fields) put through the readers and commands that take them.
class TestHostFixtures : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BatchFixture> m_fix;

    BatchFixture& f() { return *m_fix; }
    QString reports() const { return m_fix->reports(); }
    // Puts fixture `name` into the reports folder under the name the host gives it.
    void place(const QString& name, const QString& hostName)
    {
        QDir().mkpath(reports());
        QFile::remove(reports() + hostName);
        QVERIFY(QFile::copy(":/host/fixtures/" + name, reports() + hostName));
        QFile::setPermissions(reports() + hostName, QFile::ReadOwner | QFile::WriteOwner);
    }
    static QStringList linesOf(const QString& name)
    {
        QFile file(":/host/fixtures/" + name);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("no fixture %s", qPrintable(name));
        return QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    BatchOutcome applyBatch(const QString& fixture)
    {
        place(fixture, inventoryBatchFileName());
        return f().apply();
    }

private slots:
    void init() { m_fix = std::make_unique<BatchFixture>(); }
    void cleanup() { m_fix.reset(); }

    // Every record line is one Vura record of 144 characters.
    void recordsHaveTheirLength_data()
    {
        QTest::addColumn<QString>("fixture");
        for (const char* name : {"INVBatch.dv", "DVINVOrder", "DVINVShip"})
            QTest::newRow(name) << name;
    }
    void recordsHaveTheirLength()
    {
        QFETCH(QString, fixture);
        for (const QString& line : linesOf(fixture))
            QCOMPARE(line.size(), vura::recordLength);
    }

    // A batch line of each status letter I, O, V, D, M, R, S, T on one item each, then
    // I on the last two: the group holds the three items on hand.
    void aBatchOfEachStatusLetter()
    {
        const BatchOutcome outcome = applyBatch("INVBatch.dv");
        QCOMPARE(int(outcome.result), int(BatchOutcome::Result::Applied));
        QCOMPARE(outcome.lines, 9);
        QCOMPARE(outcome.notApplied, 0);
        QCOMPARE(f().groupStatuses(), QStringLiteral("TSSDMRSTTT"));
        QCOMPARE(f().groupState(), QStringLiteral("G 3"));
        const QList<int> items = f().groupItems();
        QCOMPARE(f().row("IvDetail", items[2])[field::IvClerk].toString(), QStringLiteral("HOSTCLK2"));
        QCOMPARE(f().row("IvDetail", items[8])[field::IvIssueDate].toString(), QStringLiteral("2026-03-11"));
        QCOMPARE(f().row("IvDetail", items[8])[field::IvReasonCode].toString(), QStringLiteral("2"));
        QVERIFY(f().prompter.shown.isEmpty());
    }

    // A line cut after 60 characters has no status letter and changes nothing; a
    // line of 150 characters is read by its fields like any other.
    void aShortAndALongLine()
    {
        const BatchOutcome outcome = applyBatch("INVBatch.odd");
        QCOMPARE(int(outcome.result), int(BatchOutcome::Result::Applied));
        QCOMPARE(outcome.notApplied, 1);
        QCOMPARE(f().groupStatuses(), QStringLiteral("DGTGGGGGGG"));
        QCOMPARE(f().groupState(), QStringLiteral("G 8"));
        QCOMPARE(f().exceptionLines(), QStringList{linesOf("INVBatch.odd")[1] + " (no status letter)"});
    }

    void anOrderFile()
    {
        place("DVINVOrder", orderFileName());
        const OrderImportOutcome outcome = importNewOrders(*f().dm, reports());
        QCOMPARE(outcome.error, QString());
        QCOMPARE(outcome.imported, 4);
        QCOMPARE(f().rows("IvOrders", "DealerID = ? AND POnum = '4410001'", {f().dealers.bayside}), 2);
        QCOMPARE(f().rows("IvOrders",
                          "DealerID = ? AND OrderQty = 50 AND RAVDealerID = 'RAV0051170' AND "
                          "ClerkID = 'HOSTCLK2' AND OrderDate = '2026-03-03'",
                          {f().dealers.harlan}),
                 1);
    }

    void aShipmentFile_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value"); // of the second record
        const QStringList values{"20260305", "",  "D1042",      "DC27",  "250",     "200", "AB0001",
                                 "AB0200",   "C", "RAV0048812", "MROSS", "4410001", "",    "",
                                 "",         ""};
        for (int field = 0; field < vura::fieldCount; ++field)
            QTest::addRow("field %d", field) << field << values[field];
    }
    void aShipmentFile()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        QCOMPARE(vura::readField(linesOf("DVINVShip")[1], field), value);
    }

    // Three dealers the agency has, one it has not.
    void aDealerFile()
    {
        place("DVDealer.txt", kDealerFileName);
        const DealerUpdateResult result = applyDealerUpdateFile(*f().dm, reports(), *f().exceptions, false);
        QCOMPARE(result.added, 1);
        QCOMPARE(f().rows("DVDealer"), 4);
        QCOMPARE(f().dealerField(f().dealers.bayside, field::MailAddress1).toString(),
                 QStringLiteral("PO BOX 2290"));
        QCOMPARE(f().dealerField(f().dealers.bayside, field::InstallDate).toString(),
                 QStringLiteral("2026-03-02"));
        QCOMPARE(f().rows("DVDealer", "ZEBCode = 'D4410' AND Name = 'CEDAR RIDGE AUTO MALL'"), 1);
    }
};

QTEST_MAIN(TestHostFixtures)
#include "tst_host_fixtures.moc"
