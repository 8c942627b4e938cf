/*
 * Lays out each vault report over one fixture database built in initTestCase and shared by every
 * test, and compares the printed lines with expected text. layOut builds the report through
 * vaultReport on the fixture connection, optionally limited to given descriptions, and lays it out
 * with a fixed print time so footers match. The helpers flatten pages either into lines or into
 * the series descriptions in first-seen order. Because the fixture is shared,
 * descriptionWithAQuote adds its series to the same database for every slot run after it.
 */
#include "inventory/vault_report_fixture.h"
#include "inventory/vault_reports.h"
#include "report/report_layout.h"

#include <QtTest>

using namespace dv;
using namespace dv::test;

// Lets the report kind serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(dv::VaultReportKind)

namespace {

// Every footer in the expected data prints this fixed time, so the layouts do not depend on the
// clock.
const QDateTime printedAt(QDate(2026, 3, 14), QTime(9, 26));
// Only these texts count in descriptionsIn; any other text, such as the quoted description added
// later, is never reported.
const QStringList allDescriptions{"COUNT SHEET", "DEALER PLATE", "DECAL 2027", "DECAL 2028", "OLD DECAL"};

QStringList lines(const report::Document& doc)
{
    QStringList out;
    for (const report::Page& page : doc.pages)
        out += page.lines();
    return out;
}

// The descriptions the report prints, in the order it first prints them.
QStringList descriptionsIn(const report::Document& doc)
{
    QStringList found;
    // The first sighting fixes the position, so a description printed again on a later page is
    // counted once.
    for (const report::Page& page : doc.pages)
        for (const QString& text : page.texts())
            if (allDescriptions.contains(text) && !found.contains(text))
                found.append(text);
    return found;
}

} // namespace

class VaultReportsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_vault = std::make_unique<VaultReportFixture>();
        m_vault->openVault();
        m_vault->addReportSeries();
    }
    void cleanupTestCase() { m_vault.reset(); }

    void levelsOfAShippedSeries()
    {
        // 100 received less 30 issued leaves 70 in stock.
        const QStringList all = layOut(VaultReportKind::Levels).pages[0].lines();
        QVERIFY2(all.contains("DECAL 2027 100 30 70"), qPrintable(all.join('\n')));
    }

    void inVaultRangeRunsFromFirstToLastAvailable()
    {
        // K6 and K7 are not in the vault: the range still reads K1 - K8, the count is the series' 6.
        const QStringList all = layOut(VaultReportKind::InVault).pages[0].lines();
        const qsizetype at = all.indexOf("COUNT SHEET");
        QVERIFY2(at > 0, qPrintable(all.join('\n')));
        QCOMPARE(all.at(at + 1), "K1 - K8 6");
    }

    void eachReportReadsBack_data()
    {
        QTest::addColumn<VaultReportKind>("kind");
        QTest::addColumn<QStringList>("expected");
        // Levels rows read received, issued and in stock, e.g. 8 - 2 = 6 for the count sheets and
        // 20 - 5 = 15 for DECAL 2028.
        QTest::newRow("levels") << VaultReportKind::Levels
                                << QStringList{"Agency Inventory Levels", "Series Received Issued In Stock",
                                               "COUNT SHEET 8 2 6",       "DEALER PLATE 100 0 100",
                                               "DECAL 2027 100 30 70",    "DECAL 2028 20 5 15",
                                               "3/14/26 9:26 AM Page 1"};
        // Shipping lists, under each series, the dealer with the shipped serial range and its
        // count.
        QTest::newRow("shipping") << VaultReportKind::Shipping
                                  << QStringList{"ZEB Agency In-Transit Inventory",
                                                 "DECAL 2027",
                                                 "Dealer Name Serial Total",
                                                 "ACME MOTORS AB0001-AB0030 30",
                                                 "DECAL 2028",
                                                 "Dealer Name Serial Total",
                                                 "ACME MOTORS CD0001-CD0005 5",
                                                 "3/14/26 9:26 AM Page 1"};
        // In the summary, used plus stock equals the total, e.g. 30 + 70 = 100 for DECAL 2027.
        QTest::newRow("summary") << VaultReportKind::Summary
                                 << QStringList{"Vault Inventory Summary Page 1",
                                                "COUNT SHEET",
                                                "Received Serial Numbers Used Stock Total",
                                                "3/9/26 K1-K8 2 6 8",
                                                "DEALER PLATE",
                                                "Received Serial Numbers Used Stock Total",
                                                "3/9/26 1000AA-1099AA 0 100 100",
                                                "DECAL 2027",
                                                "Received Serial Numbers Used Stock Total",
                                                "3/9/26 AB0001-AB0100 30 70 100",
                                                "DECAL 2028",
                                                "Received Serial Numbers Used Stock Total",
                                                "3/9/26 CD0001-CD0020 5 15 20",
                                                "3/14/26 9:26 AM"};
        // In-vault rows follow the order in which the templates were made, not alphabetical order.
        QTest::newRow("in vault") << VaultReportKind::InVault
                                  << QStringList{"Vault Inventory",
                                                 "Inventory Description Verified Serial Numbers Count Actual",
                                                 "DECAL 2027",
                                                 "AB0031 - AB0100 70",
                                                 "COUNT SHEET",
                                                 "K1 - K8 6",
                                                 "DECAL 2028",
                                                 "CD0006 - CD0020 15",
                                                 "3/14/26 9:26 AM Page 1"};
    }

    void eachReportReadsBack()
    {
        QFETCH(VaultReportKind, kind);
        QFETCH(QStringList, expected);
        const report::Document doc = layOut(kind);
        QCOMPARE(doc.name, vaultReportTitle(kind));
        const QStringList printed = lines(doc);
        // Comparing whole lists pins every line and its order; on failure the printed lines are
        // shown.
        QVERIFY2(printed == expected, qPrintable(printed.join('\n')));
    }

    void detailListsEveryItemUnderItsSeries()
    {
        const report::Document doc = layOut(VaultReportKind::Detail);
        const QStringList all = lines(doc);
        QCOMPARE(all.mid(0, 6), (QStringList{"Vault Inventory Detail Status", "COUNT SHEET",
                                             "Serial Status Date Dlr User Transaction ID", "COUNT SHEET",
                                             "K1 Available 3/9/26 MROSS", "K2 Available 3/9/26 MROSS"}));
        // K6 through K8 close the count sheet series, so three lines after K6 the next series'
        // heading, DECAL 2027, starts.
        QCOMPARE(all.at(all.indexOf("K6 On Hand 3/9/26 MROSS") + 3), "DECAL 2027");
        const QString dealer = QString::number(m_vault->dealer);
        // Shipped lines carry the fixture dealer's number between the date and the user.
        QVERIFY(all.contains(QStringLiteral("AB0030 Shipped 3/9/26 %1 MROSS").arg(dealer)));
        // Every page after the first names the series it continues above its headings.
        const QStringList second = doc.pages[1].lines();
        QCOMPARE(second.mid(0, 2), (QStringList{"DECAL 2027", "Serial Status Date Dlr User Transaction ID"}));
        QCOMPARE(descriptionsIn(doc), (QStringList{"COUNT SHEET", "DECAL 2027", "DECAL 2028"}));
        // One line per item: 8 count sheets, 100 DECAL 2027 and 20 DECAL 2028, 128 in all.
        QCOMPARE(all.filter(QRegularExpression("^(K|AB|CD)\\d+ ")).size(), 8 + 100 + 20);
    }

    void selectedSeries_data()
    {
        QTest::addColumn<VaultReportKind>("kind");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("covered");
        // The selection is given in reverse order, yet the reports still cover DECAL 2027 before
        // DECAL 2028.
        const QStringList two{"DECAL 2028", "DECAL 2027"};
        // An empty selection covers every series the report prints on its own.
        const QStringList none;
        const QStringList decals{"DECAL 2027", "DECAL 2028"};
        const QList<std::pair<VaultReportKind, QStringList>> everything{
            {VaultReportKind::Levels, {"COUNT SHEET", "DEALER PLATE", "DECAL 2027", "DECAL 2028"}},
            {VaultReportKind::Shipping, {"DECAL 2027", "DECAL 2028"}},
            {VaultReportKind::Detail, {"COUNT SHEET", "DECAL 2027", "DECAL 2028"}},
            {VaultReportKind::Summary, {"COUNT SHEET", "DEALER PLATE", "DECAL 2027", "DECAL 2028"}},
            // In the order the templates were made.
            {VaultReportKind::InVault, {"DECAL 2027", "COUNT SHEET", "DECAL 2028"}}};
        for (const auto& [kind, all] : everything) {
            const QString name = vaultReportTitle(kind);
            // One pair of rows per report kind, named after its title.
            QTest::addRow("%s, two selected", qPrintable(name)) << kind << two << decals;
            QTest::addRow("%s, none selected", qPrintable(name)) << kind << none << all;
        }
    }

    void selectedSeries()
    {
        QFETCH(VaultReportKind, kind);
        QFETCH(QStringList, selected);
        QFETCH(QStringList, covered);
        QCOMPARE(descriptionsIn(layOut(kind, selected)), covered);
    }

    void descriptionWithAQuote()
    {
        m_vault->addTemplate("D'ARCY \"SPECIAL\"", "D", "D", "aa9999", "aa9999", "DA");
        m_vault->receive("D'ARCY \"SPECIAL\"", "DA0001", "DA0002", "2");
        const QStringList all = layOut(VaultReportKind::Levels, {"D'ARCY \"SPECIAL\""}).pages[0].lines();
        // Index 2 is the first row after the title and the heading; the four lines are title,
        // heading, this row and footer, and the quote and apostrophe pass through unchanged.
        QCOMPARE(all.at(2), "D'ARCY \"SPECIAL\" 2 0 2");
        QCOMPARE(all.size(), 4);
    }

private:
    report::Document layOut(VaultReportKind kind, const QStringList& descriptions = {}) const
    {
        // An empty descriptions list means no filter, as selectedSeries shows.
        return report::layoutReport(vaultReport(kind, m_vault->dm->connection(), descriptions), printedAt);
    }

    // Created once in initTestCase and released in cleanupTestCase, not per test.
    std::unique_ptr<VaultReportFixture> m_vault;
};

QTEST_MAIN(VaultReportsTest)
#include "tst_vault_reports.moc"
