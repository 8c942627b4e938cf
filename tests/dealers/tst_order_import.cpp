/*
 * Tests `importNewOrders`, which reads the dealer order file in the reports folder and adds one
 * `IvOrders` row per line. On success the file leaves its name and the original is kept under a
 * name ending in "~". On a failing line the import stops, keeps the lines already added, and
 * leaves the failing line and the ones after it under the file's name. `finishPendingOrderImport`
 * completes an import that stopped between its commit and that rewrite. Each test function gets a
 * fresh `DealerFixture` from `init`, and the helpers write and read the files the import works on.
 */
#include "database/field_names.h"
#include "dealers/dealer_fixture.h"
#include "dealers/order_import.h"
#include "dealers/order_records.h"

#include <QDir>
#include <QtTest>

using namespace dv;
using namespace dv::test;

class TestOrderImport : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by `init` and dropped by `cleanup`, so no rows or files carry over from one test
    // function to the next.
    std::unique_ptr<DealerFixture> m_fix;

    DealerFixture& f() { return *m_fix; }
    QString reports() const { return m_fix->environment.reportsFolder(); }
    // The one path the import reads; after an import the same path holds either nothing or the
    // lines left to import.
    QString orderPath() const { return reports() + orderFileName(); }
    void writeOrders(const QByteArray& contents)
    {
        // `mkpath` lets the file be written whether or not the reports folder exists yet.
        QDir().mkpath(reports());
        QFile file(orderPath());
        // Inside this helper a failing `QVERIFY` records the failure and returns from the helper
        // only; the calling test goes on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    static QByteArray contentsOf(const QString& path)
    {
        QFile file(path);
        // A missing or unreadable file reads as an empty array, so an empty expectation also
        // covers "no file".
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The originals kept under their time-stamped names.
    QStringList keptFiles() const
    {
        // The list is sorted by name, so `keptOriginal` takes the greatest name among the kept
        // files.
        return QDir(reports()).entryList({orderFileName() + QStringLiteral(".*~")}, QDir::Files, QDir::Name);
    }
    QByteArray keptOriginal() const
    {
        const QStringList kept = keptFiles();
        // Empty when nothing was kept, which `stopsAtTheFailingLine` expects when the first line
        // fails.
        return kept.isEmpty() ? QByteArray() : contentsOf(reports() + kept.constLast());
    }
    // Five lines for Bayside whose third carries the values of the test row.
    QList<QByteArray> fiveLines(const QByteArray& third) const
    {
        // The third line sits at index 2; `stopsAtTheFailingLine` removes it and puts the failing
        // line where the case asks.
        return {orderLine("D1042", "PA", "100"), orderLine("D2217", "DC27", "250"), third,
                orderLine("D1042", "DLR", "2"), orderLine("D3308", "TTF", "40")};
    }
    // D9999 matches no dealer until `aCrashBetweenCommitAndRewriteImportsNothingTwice` adds one,
    // so an import of this file adds two lines and stops at the third.
    QByteArray badDealerFile() const { return joined(fiveLines(orderLine("D9999", "PA", "50"))); }

private Q_SLOTS:
    void init() { m_fix = std::make_unique<DealerFixture>(); }
    void cleanup() { m_fix.reset(); }

    void importsEveryLineAndKeepsTheOriginal()
    {
        // A retired template with tag code PO98: its line counts as skipped, not as an error, and
        // adds no row.
        const int retired = f().addTemplate("PASSENGER 1998", "P", "D", "a99aaa", "a99aaa", "PO98");
        f().dm->allTemplates().update(retired, {{field::IvRetired, "Y"}});
        // The third line has an empty quantity; it is still imported, with `OrderQty` stored as
        // NULL.
        const QByteArray contents = joined({orderLine("D1042", "PA", "100"), orderLine("D1042", "PO98", "5"),
                                            orderLine("D2217", "DC27", "")});
        writeOrders(contents);

        const OrderImportOutcome outcome = importNewOrders(*f().dm, reports());

        QVERIFY(outcome.error.isEmpty());
        QCOMPARE(outcome.imported, 2);
        QCOMPARE(outcome.skipped, 1);
        QCOMPARE(f().rows("IvOrders"), 2);
        QCOMPARE(f().rows("IvOrders", "IvTemplateID = ?", {retired}), 0);
        // Ordered by `IdCode`, so the first D1042 row is the PA line (100); the PO98 line added no
        // row.
        QSqlQuery q =
            f().dm->connection().exec(QStringLiteral("SELECT * FROM IvOrders WHERE CMF = ? ORDER BY IdCode"),
                                      {QStringLiteral("D1042")});
        QVERIFY(q.next());
        QCOMPARE(q.value(field::DealerID).toInt(), f().dealers.bayside);
        QCOMPARE(q.value(field::IvDescription).toString(), QStringLiteral("PASSENGER"));
        QCOMPARE(q.value(field::IvTagCode).toString(), QStringLiteral("PA"));
        QCOMPARE(q.value(field::POnum).toString(), QStringLiteral("P000417"));
        QCOMPARE(q.value(field::OrderDate).toString(), QStringLiteral("2026-03-05"));
        QCOMPARE(q.value(field::OrderQty).toInt(), 100);
        QCOMPARE(q.value(field::ClerkID).toString(), QStringLiteral("HCLK7"));
        QCOMPARE(q.value(field::RAVDealerID).toString(), QStringLiteral("DL-0048812"));
        // Fields the import does not fill must come out NULL, not as zero or an empty string.
        for (const QString& blank : {field::ShipQty, field::BackOrderQty, field::IvMasterID, field::IvGroupID,
                                     field::OrderChangeFlag})
            QVERIFY2(q.value(blank).isNull(), qPrintable(blank));
        QCOMPARE(f().rows("IvOrders", "CMF = ? AND OrderQty IS NULL", {"D2217"}), 1);
        QVERIFY(!QFile::exists(orderPath()));
        // The original is gone from its name and kept byte for byte.
        QCOMPARE(keptOriginal(), contents);
    }

    // The progress lets the screen repaint, and with it timers run: never inside the
    // import's transaction.
    void progressComesOutsideTheTransaction()
    {
        writeOrders(joined(fiveLines(orderLine("D2217", "DLR", "7"))));
        QList<int> positions;
        bool inTransaction = false;
        // The callback gets the 1-based line position and the line count, once per line.
        const OrderImportOutcome outcome = importNewOrders(*f().dm, reports(), [&](int position, int lines) {
            QCOMPARE(lines, 5);
            positions.append(position);
            // The `||` keeps any single call made inside a transaction, so one bad call fails the
            // test.
            inTransaction = inTransaction || f().dm->connection().inTransaction();
        });
        QCOMPARE(outcome.imported, 5);
        QCOMPARE(positions, QList<int>({1, 2, 3, 4, 5}));
        QVERIFY(!inTransaction);
        QCOMPARE(f().rows("IvOrders"), 5);
    }

    // `failAt` is the 1-based line of the failing line. Dealer codes match case-sensitively, and
    // "1O" holds a letter O.
    void stopsAtTheFailingLine_data()
    {
        QTest::addColumn<QByteArray>("failing");
        QTest::addColumn<int>("failAt");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown dealer") << orderLine("D9999", "PA", "50") << 3 << "Invalid CMF:D9999";
        QTest::newRow("dealer code in other case")
            << orderLine("d1042", "PA", "50") << 3 << "Invalid CMF:d1042";
        QTest::newRow("unknown tag code") << orderLine("D1042", "ZZ9", "50") << 3 << "Invalid Tag Code:ZZ9";
        QTest::newRow("negative quantity")
            << orderLine("D1042", "PA", "-5") << 3 << "Add to IvOrders failure";
        QTest::newRow("quantity not a number")
            << orderLine("D1042", "PA", "1O") << 3 << "Add to IvOrders failure";
        QTest::newRow("date not a date")
            << orderLine("D1042", "PA", "5", "20260231") << 3 << "Add to IvOrders failure";
        QTest::newRow("blank date") << orderLine("D1042", "PA", "5", "") << 3 << "Add to IvOrders failure";
        QTest::newRow("first line fails") << orderLine("D9999", "PA", "50") << 1 << "Invalid CMF:D9999";
    }
    void stopsAtTheFailingLine()
    {
        QFETCH(QByteArray, failing);
        QFETCH(int, failAt);
        QFETCH(QString, error);
        // The empty third line is removed, which leaves four good lines; the failing line goes in
        // at `failAt`. For example, `failAt` 3 gives L1, L2, F, L4, L5, with two lines imported
        // and F, L4, L5 left in the file.
        QList<QByteArray> lines = fiveLines({});
        lines.removeAt(2);
        lines.insert(failAt - 1, failing);
        writeOrders(joined(lines));

        const OrderImportOutcome outcome = importNewOrders(*f().dm, reports());

        QCOMPARE(outcome.error, error);
        QCOMPARE(outcome.imported, failAt - 1);
        QCOMPARE(f().rows("IvOrders"), failAt - 1);
        QCOMPARE(contentsOf(orderPath()), joined(lines.mid(failAt - 1)));
        // When the first line fails nothing is committed, so no original is kept. Otherwise the
        // kept copy is the whole file as written.
        QCOMPARE(keptOriginal(), failAt > 1 ? joined(lines) : QByteArray());
        // One `OrderImports` row when any line was committed, none when the first line failed.
        QCOMPARE(f().rows("OrderImports"), failAt > 1 ? 1 : 0);
        QVERIFY(!QFile::exists(orderPath() + ".remaining"));
    }

    // The program stopped after the commit: with the original still under its name, or
    // set aside with the remaining lines not yet under the file's name.
    void aCrashBetweenCommitAndRewriteImportsNothingTwice_data()
    {
        QTest::addColumn<bool>("setAside");
        QTest::addColumn<bool>("finishAtStart");
        QTest::newRow("original left, finished at start") << false << true;
        QTest::newRow("original left, next import") << false << false;
        QTest::newRow("remainder not renamed, finished at start") << true << true;
        QTest::newRow("remainder not renamed, next import") << true << false;
    }
    void aCrashBetweenCommitAndRewriteImportsNothingTwice()
    {
        QFETCH(bool, setAside);
        QFETCH(bool, finishAtStart);
        // The first import commits two lines and stops at the D9999 line.
        const QByteArray original = badDealerFile();
        writeOrders(original);
        QCOMPARE(importNewOrders(*f().dm, reports()).imported, 2);
        // Recreates the two states a stop after the commit can leave: the rewrite set aside as
        // ".remaining", or the original back under the file's name.
        if (setAside)
            QVERIFY(QFile::rename(orderPath(), orderPath() + ".remaining"));
        else {
            QVERIFY(QFile::remove(orderPath()));
            writeOrders(original);
        }

        if (finishAtStart) {
            finishPendingOrderImport(*f().dm, reports());
            // Whichever state is left, finishing leaves under the name only the lines from the
            // third on.
            QCOMPARE(contentsOf(orderPath()), joined(fiveLines(orderLine("D9999", "PA", "50")).mid(2)));
        }
        // With D9999 now known, the next import must add only the three lines not yet added: five
        // rows in all, and the D1042/100 line once.
        f().addDealer({{field::Name, "KESTREL VALLEY AUTO"}, {field::ZEBCode, "D9999"}});
        const OrderImportOutcome again = importNewOrders(*f().dm, reports());

        QVERIFY(again.error.isEmpty());
        QCOMPARE(again.imported, 3);
        QCOMPARE(f().rows("IvOrders"), 5);
        QCOMPARE(f().rows("IvOrders", "CMF = ? AND OrderQty = ?", {"D1042", 100}), 1);
        QVERIFY(!QFile::exists(orderPath()));
        QVERIFY(!QFile::exists(orderPath() + ".remaining"));
    }

    void anImportedFileThatComesAgainAddsNothing()
    {
        const QByteArray contents =
            joined({orderLine("D1042", "PA", "100"), orderLine("D2217", "DC27", "250")});
        writeOrders(contents);
        QCOMPARE(importNewOrders(*f().dm, reports()).imported, 2);
        // The same contents come again under the file's name.
        writeOrders(contents);

        const OrderImportOutcome again = importNewOrders(*f().dm, reports());

        QCOMPARE(again.imported, 0);
        QCOMPARE(f().rows("IvOrders"), 2);
        QVERIFY(!QFile::exists(orderPath()));
        // Each import kept its original, so two kept files, while no rows were added the second
        // time.
        QCOMPARE(keptFiles().size(), 2);
    }
};

QTEST_MAIN(TestOrderImport)
#include "tst_order_import.moc"
