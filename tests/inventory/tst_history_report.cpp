/*
 * Checks the item history query and its printed report for one decal item. init receives a
 * three-item series, then sets the fixture clock before each change. It ships the middle item to a
 * dealer, and a second clerk marks it on hand, leaving three history rows. One test reads the rows
 * back as maps and compares their text fields. The other builds the history report, lays it out
 * with a fixed print time, writes a PDF and reads its text lines back.
 */
#include "inventory/history_report.h"
#include "inventory/vault_series.h"
#include "report/page_painter.h"
#include "report/report_layout.h"
#include "support/pdf_text.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace dv;
using namespace dv::test;

class TestHistoryReport : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<VaultSeriesFixture> m_vault;
    int m_item = 0; // AB0002 of DECAL 2027: received, shipped to a dealer, then on hand there

private slots:
    void init()
    {
        m_vault = std::make_unique<VaultSeriesFixture>();
        VaultSeriesFixture& v = *m_vault;
        v.openVault();
        const int series = v.receive("DECAL 2027", "AB0001", "AB0003", "3");
        m_item = v.items(series)[1];
        const int dealer = v.dm->dealers().insert({{field::Name, "ACME MOTORS"}});
        // The clock is set before each update so the history rows carry these times, which the
        // comparisons below expect to the minute.
        v.clock.clock().set(QDateTime(QDate(2026, 3, 10), QTime(14, 5)));
        v.dm->items().update(m_item, {{field::IvStat, "G"}, {field::IvDealerID, dealer}});
        // The clerk changes only after the shipment, so the Shipped row stays under the fixture's
        // clerk and only the last row is recorded under JDOE.
        v.setClerk("JDOE");
        v.clock.clock().set(QDateTime(QDate(2026, 3, 12), QTime(9, 30)));
        v.dm->items().update(m_item, {{field::IvStat, "S"}});
    }
    void cleanup() { m_vault.reset(); }

    void rowsOldestFirstWithTheirTexts()
    {
        QCOMPARE(historyRowCount(m_vault->dm->connection(), m_item), 3);
        // Item key 0 matches no item and yields zero rows rather than an error.
        QCOMPARE(historyRowCount(m_vault->dm->connection(), 0), 0);
        const QList<QVariantMap> rows = itemHistoryRows(m_vault->dm->connection(), m_item);
        QCOMPARE(rows.size(), 3);
        // Flattens a row into six texts in the order of the printed columns; Location is read by a
        // literal key, while the other fields use field names.
        const auto line = [](const QVariantMap& r) {
            return QStringList{r[field::ActionStr].toString(),  r[field::IvClerk].toString(),
                               r["Location"].toString(),        r[field::IvModDate].toString(),
                               r[field::OldStatStr].toString(), r[field::StatStr].toString()};
        };
        QCOMPARE(line(rows[0]),
                 (QStringList{"Added", "MROSS", "Vault", "2026-03-09 10:15:00", "", "Available"}));
        QCOMPARE(line(rows[1]), (QStringList{"Shipped", "MROSS", "ACME MOTORS", "2026-03-10 14:05:00",
                                             "Available", "Shipped"}));
        QCOMPARE(line(rows[2]),
                 (QStringList{"Used", "JDOE", "ACME MOTORS", "2026-03-12 09:30:00", "Shipped", "On Hand"}));
    }

    void printedReportReadsBack()
    {
        const QString title = historyCaption("AB0002", "DECAL 2027");
        QCOMPARE(title, QStringLiteral("Inventory History - AB0002 DECAL 2027"));
        const report::Report r = historyReport(title, itemHistoryRows(m_vault->dm->connection(), m_item));
        QTemporaryDir dir;
        const QString path = dir.filePath("history.pdf");
        report::writePdf(report::layoutReport(r, QDateTime(QDate(2026, 3, 12), QTime(9, 45))), path);
        // Setting DV_REPORT_KEEP_DIR keeps a copy of the PDF, because the temporary folder is
        // removed when dir goes out of scope.
        if (qEnvironmentVariableIsSet("DV_REPORT_KEEP_DIR"))
            QFile::copy(path, QDir(qEnvironmentVariable("DV_REPORT_KEEP_DIR")).filePath("history.pdf"));

        // Empty lines are dropped, so the indexes count only lines with text: title, column
        // headings, three history rows, footer and the page-break line.
        const QStringList lines = pdfText(path).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 7); // the last holds the page break
        QCOMPARE(lines[0].simplified(), title);
        QCOMPARE(lines[1].simplified(),
                 QStringLiteral("Action Clerk ID Location Date/Time Old Status New Status"));
        // Dates print in short M/D/YY form; only the start and end of each row are checked, so the
        // time text between them is left unchecked.
        QVERIFY2(lines[2].simplified().startsWith("Added MROSS Vault 3/9/26"), qPrintable(lines[2]));
        QVERIFY(lines[2].simplified().endsWith("Available"));
        QVERIFY(lines[3].simplified().startsWith("Shipped MROSS ACME MOTORS 3/10/26"));
        QVERIFY(lines[3].simplified().endsWith("Available Shipped"));
        QVERIFY(lines[4].simplified().endsWith("Shipped On Hand"));
        QCOMPARE(lines[5].simplified(), QStringLiteral("Printed 3/12/26 9:45 AM Page 1"));
    }
};

QTEST_MAIN(TestHistoryReport)
#include "tst_history_report.moc"
