/*
 * Tests the dealer inventory CSV export, the folding of consecutive serials into runs, and the
 * printed dealer reports. Each report is laid out with a fixed print time and written to a PDF.
 * pdfText then reads the PDF back, and the result is compared as simplified lines of text. CSV
 * output is compared byte for byte with reference files in Qt resources and is also parsed by
 * Python's csv module. shipments() seeds a shared set of groups and items that several slots
 * narrow with a DealerReportSelection.
 */
#include "dealers/csv_writer.h"
#include "dealers/dealer_audit_report.h"
#include "dealers/dealer_csv_export.h"
#include "dealers/dealer_inventory_reports.h"
#include "dealers/dealer_report_fixture.h"
#include "dealers/returned_inventory_report.h"
#include "dealers/serial_runs.h"
#include "report/page_painter.h"
#include "report/report_layout.h"
#include "support/pdf_text.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;
using namespace dv::test;

namespace {

// The day used as both ends of the selection that today() builds.
const QDate kToday(2026, 3, 9);
// The time passed to layoutReport, which appears as the PRINTED or footer stamp on every report.
const QDateTime kPrinted(kToday, QTime(16, 40));

// A missing or unreadable file yields empty bytes, so a comparison against it fails instead of
// throwing.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The report as pdftotext reads it back, one simplified line per printed line.
QStringList printedLines(const report::Report& r)
{
    // The directory and the PDF in it are removed when this function returns. Setting
    // DV_REPORT_KEEP_DIR copies the PDF out, named after the first 20 characters of the report
    // name.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    report::writePdf(report::layoutReport(r, kPrinted), path);
    if (qEnvironmentVariableIsSet("DV_REPORT_KEEP_DIR"))
        QFile::copy(path,
                    QDir(qEnvironmentVariable("DV_REPORT_KEEP_DIR")).filePath(r.name.left(20) + ".pdf"));
    QStringList lines;
    // Empty lines and runs of whitespace are dropped, so expected lines use single spaces between
    // words.
    for (const QString& line : pdfText(path).split('\n', Qt::SkipEmptyParts))
        if (!line.simplified().isEmpty())
            lines.append(line.simplified());
    return lines;
}

} // namespace

class TestDealerReports : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DealerReportFixture> m_fix;
    // Created once for the whole test object, so every export in every slot writes the same
    // "dealers.csv" in it.
    QTemporaryDir m_dir;
    DealerReportFixture& f() { return *m_fix; }

    // Bayside (active) and Smith (blank status) with groups changed today;
    // Harlan (closed) with one group changed today and one last week.
    void shipments()
    {
        const int decals = f().series("DECAL 2027");
        const int bayside =
            f().group(f().dealers.bayside, decals, "DECAL 2027", "DC0100", "DC0149", 50, 20, "2026-03-09");
        f().item(f().dealers.bayside, decals, bayside, "DC0100", "G", "2026-03-09");
        f().item(f().dealers.bayside, decals, bayside, "DC0101", "S", "2026-03-09", "JLEE");
        const int smith = f().group(f().smith, decals, "DECAL 2027", "DC0200", "DC0201", 2, 2, "2026-03-09");
        f().item(f().smith, decals, smith, "DC0200", "G", "2026-03-09");
        f().item(f().smith, decals, smith, "DC0201", "M", "2026-03-09");
        const int plates = f().series("DEALER PLATE");
        const int harlan =
            f().group(f().dealers.harlan, plates, "DEALER PLATE", "1000AB", "1000AB", 1, 1, "2026-03-09");
        f().item(f().dealers.harlan, plates, harlan, "1000AB", "G", "2026-03-09");
        const int old =
            f().group(f().dealers.harlan, plates, "DEALER PLATE", "1001AB", "1001AB", 1, 1, "2026-03-02");
        f().item(f().dealers.harlan, plates, old, "1001AB", "G", "2026-03-02");
    }
    // A selection of the given kind that covers only kToday.
    DealerReportSelection today(DealerReportSelection::Kind kind) const
    {
        DealerReportSelection s;
        s.kind = kind;
        s.from = kToday;
        s.to = kToday;
        return s;
    }
    QString exported(const DealerReportSelection& s)
    {
        // The base name is given without a suffix, and the export returns the path it wrote, with
        // ".csv" added.
        return exportDealerInventory(f().dm->connection(), s, m_dir.filePath(QStringLiteral("dealers")));
    }
    // The names of the dealers the summary export lists.
    QStringList summaryDealers(const DealerReportSelection& s)
    {
        // The export ends lines with CRLF.
        const QStringList lines = QString::fromUtf8(fileBytes(exported(s))).split(QStringLiteral("\r\n"));
        QStringList names;
        // A line starting "Series," is a dealer block's header row, and the line before it holds
        // the dealer. Everything before that line's last comma is kept, so a CSV-quoted name that
        // contains commas is kept whole, still quoted.
        for (int i = 1; i < lines.size(); ++i)
            if (lines.at(i).startsWith(QStringLiteral("Series,")))
                names.append(lines.at(i - 1).section(u',', 0, -2));
        return names;
    }

private slots:
    void init() { m_fix = std::make_unique<DealerReportFixture>(); }
    void cleanup() { m_fix.reset(); }

    void csvFieldsSurviveAnyValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("quoted");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "DC0100" << false << "DC0100";
        QTest::newRow("plain blank") << " " << false << " ";
        // Plain fields are quoted only when they contain a comma, a quote or a line break. Quotes
        // inside are doubled.
        QTest::newRow("plain with comma") << "Smith, Jones" << false << "\"Smith, Jones\"";
        QTest::newRow("plain with quote") << "6\" plate" << false << "\"6\"\" plate\"";
        QTest::newRow("plain with line break") << "a\nb" << false << "\"a\nb\"";
        // A quoted field is always wrapped, even when empty.
        QTest::newRow("quoted") << "DECAL" << true << "\"DECAL\"";
        QTest::newRow("quoted with quotes")
            << "Smith, Jones & \"Sons\"" << true << "\"Smith, Jones & \"\"Sons\"\"\"";
        QTest::newRow("quoted empty") << "" << true << "\"\"";
    }
    void csvFieldsSurviveAnyValue()
    {
        QFETCH(QString, text);
        QFETCH(bool, quoted);
        QFETCH(QString, written);
        // The trailing plain "x" checks that fields are joined with a comma and that the line has
        // no terminator.
        QCOMPARE(csvLine({CsvField{text, quoted}, CsvField::plain("x")}), written + ",x");
    }

    void csvSuffixAppendedOnlyWhenMissing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("bare") << "/tmp/report"
                              << "/tmp/report.csv";
        QTest::newRow("report.csv") << "/tmp/report.csv"
                                    << "/tmp/report.csv";
        // The suffix test ignores case. Any other suffix is kept and ".csv" is added after it.
        QTest::newRow("upper case") << "/tmp/REPORT.CSV"
                                    << "/tmp/REPORT.CSV";
        QTest::newRow("other suffix") << "/tmp/report.txt"
                                      << "/tmp/report.txt.csv";
    }
    void csvSuffixAppendedOnlyWhenMissing()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QCOMPARE(withCsvSuffix(name), path);
    }

    void exportMatchesItsReferenceFile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reference");
        // The kind is stored as an int and cast back to the enum in the body.
        QTest::newRow("summary") << int(DealerReportSelection::Kind::Summary) << "dealer_summary.csv";
        QTest::newRow("detail") << int(DealerReportSelection::Kind::Detail) << "dealer_detail.csv";
    }
    void exportMatchesItsReferenceFile()
    {
        QFETCH(int, kind);
        QFETCH(QString, reference);
        shipments();
        const QString path = exported(today(DealerReportSelection::Kind(kind)));
        QCOMPARE(path, m_dir.filePath("dealers.csv"));
        // The reference files are compiled in under the :/dealers/data/ resource prefix.
        QCOMPARE(fileBytes(path), fileBytes(QStringLiteral(":/dealers/data/") + reference));
    }

    void dealerStateSelectsDealers_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("dealers");
        using S = DealerReportSelection::DealerState;
        // Names are listed as written in the CSV, so the name with a comma and quotes appears
        // quoted, with its quotes doubled.
        QTest::newRow("all") << int(S::All)
                             << QStringList{"BAYSIDE FORD LINCOLN", "HARLAN FALLS CHEVROLET",
                                            "\"SMITH, JONES & \"\"SONS\"\"\""};
        QTest::newRow("active") << int(S::Active) << QStringList{"BAYSIDE FORD LINCOLN"};
        // Inactive takes in both the closed dealer and the dealer with a blank status.
        QTest::newRow("inactive, blank included")
            << int(S::Inactive) << QStringList{"HARLAN FALLS CHEVROLET", "\"SMITH, JONES & \"\"SONS\"\"\""};
    }
    void dealerStateSelectsDealers()
    {
        QFETCH(int, state);
        QFETCH(QStringList, dealers);
        shipments();
        DealerReportSelection s = today(DealerReportSelection::Kind::Summary);
        s.dealerState = DealerReportSelection::DealerState(state);
        QCOMPARE(summaryDealers(s), dealers);
    }

    void periodSeriesAndDealersNarrowTheExport()
    {
        shipments();
        DealerReportSelection s = today(DealerReportSelection::Kind::Summary);
        s.seriesDescriptions = {"DEALER PLATE"};
        // Only the closed dealer has groups in that series within today's period.
        QCOMPARE(summaryDealers(s), QStringList{"HARLAN FALLS CHEVROLET"});
        // Moving the start date back takes in the group changed before today, whose serial is
        // written quoted.
        s.from = QDate(2026, 3, 1);
        const QString text = QString::fromUtf8(fileBytes(exported(s)));
        QVERIFY(text.contains("\"1001AB\""));
        s.seriesDescriptions.clear();
        s.dealerIds = {f().smith};
        QCOMPARE(summaryDealers(s), QStringList{"\"SMITH, JONES & \"\"SONS\"\"\""});
        s.dealerIds = {f().dealers.arden};
        // A dealer with no groups in the period leaves only the title line.
        QCOMPARE(fileBytes(exported(s)), QByteArray("Dealer Inventory Summary\r\n"));
    }

    void detailExportNarrowsItemsByClerk()
    {
        shipments();
        DealerReportSelection s = today(DealerReportSelection::Kind::Detail);
        s.dealerIds = {f().dealers.bayside};
        s.clerks = {"JLEE"};
        const QStringList lines = QString::fromUtf8(fileBytes(exported(s))).split("\r\n", Qt::SkipEmptyParts);
        // Four non-empty lines remain after the clerk filter, and the last is the one item row,
        // with blank group columns.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.last(), " , , , ,DC0101,On Hand, ,JLEE,3/9/26");
    }

    // A file that cannot be written fails loudly and leaves the old file as it was.
    void failedExportLeavesNoHalfFile()
    {
        shipments();
        QTemporaryDir dir;
        // The folder does not exist, so the export throws and no .csv file is created.
        const QString missing = dir.filePath("no such folder/report");
        QVERIFY_THROWS_EXCEPTION(Error,
                                 exportDealerInventory(f().dm->connection(),
                                                       today(DealerReportSelection::Kind::Summary), missing));
        QVERIFY(!QFile::exists(missing + ".csv"));
        const QString path = dir.filePath("kept.csv");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        // With its table gone, the query fails after the target file already exists. The old
        // content must survive, and no temporary file may be left beside it (hidden files
        // included).
        f().dm->connection().exec("DROP TABLE IvGroups");
        QVERIFY_THROWS_EXCEPTION(
            Error,
            exportDealerInventory(f().dm->connection(), today(DealerReportSelection::Kind::Summary), path));
        QCOMPARE(fileBytes(path), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.csv"});
    }

    // Debian's Python reads the detail export back into its intended columns.
    void pythonCsvReaderReadsTheColumns()
    {
        // Skipped where that interpreter is absent.
        if (!QFile::exists("/usr/bin/python3"))
            QSKIP("no /usr/bin/python3");
        shipments();
        const QString path = exported(today(DealerReportSelection::Kind::Detail));
        QProcess python;
        // The script prints each row's field count, followed by its fields joined with "|".
        python.start("/usr/bin/python3",
                     {"-c",
                      "import csv,sys\nfor r in csv.reader(open(sys.argv[1], newline='')): "
                      "print(len(r), '|'.join(r))",
                      path});
        QVERIFY(python.waitForFinished());
        const QStringList rows =
            QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QVERIFY(
            rows.contains("9 SMITH, JONES & \"SONS\"||DECAL 2027|3/2/26|DC0200 - DC0201||2|MROSS|3/3/26"));
        // Item rows keep all nine columns: their group columns hold a single space, and the first
        // field is a space.
        QVERIFY(rows.contains("9  | | | |DC0201|Missing| |MROSS|3/9/26"));
    }

    void runsOfConsecutiveSerials_data()
    {
        QTest::addColumn<QStringList>("rows"); // dealer:serial:status:template
        QTest::addColumn<bool>("statusSplits");
        QTest::addColumn<QStringList>("runs");
        // Ten serials in a row at one dealer, status and template, which fold into one run.
        QStringList ten;
        for (int i = 100; i < 110; ++i)
            ten << QStringLiteral("1:DC0%1:G:1").arg(i);
        QTest::newRow("ten in a row") << ten << false << QStringList{"1 DC0100 - DC0109 10"};
        QTest::newRow("a gap ends a run") << QStringList{"1:DC0100:G:1", "1:DC0101:G:1", "1:DC0103:G:1"}
                                          << false << QStringList{"1 DC0100 - DC0101 2", "1 DC0103 1"};
        // The successor carries across digits and into letters, so these pairs still count as
        // consecutive.
        QTest::newRow("carry across the digits")
            << QStringList{"1:DC0099:G:1", "1:DC0100:G:1"} << false << QStringList{"1 DC0099 - DC0100 2"};
        QTest::newRow("carry into the letters")
            << QStringList{"1:DC9999:G:1", "1:DD0000:G:1"} << false << QStringList{"1 DC9999 - DD0000 2"};
        QTest::newRow("another dealer ends a run")
            << QStringList{"1:DC0100:G:1", "1:DC0101:G:1", "2:DC0102:G:1"} << false
            << QStringList{"1 DC0100 - DC0101 2", "2 DC0102 1"};
        QTest::newRow("another status ends a returns run")
            << QStringList{"1:DC0100:M:1", "1:DC0101:D:1"} << true << QStringList{"1 DC0100 1", "1 DC0101 1"};
        QTest::newRow("status is no matter to the audit")
            << QStringList{"1:DC0100:M:1", "1:DC0101:D:1"} << false << QStringList{"1 DC0100 - DC0101 2"};
        // Template 9 is not in the successor's map, so no serial has a known successor and each
        // stands alone.
        QTest::newRow("unknown template: one line each") << QStringList{"1:DC0100:G:9", "1:DC0101:G:9"}
                                                         << false << QStringList{"1 DC0100 1", "1 DC0101 1"};
        QTest::newRow("single item") << QStringList{"1:DC0100:G:1"} << false << QStringList{"1 DC0100 1"};
        QTest::newRow("no rows") << QStringList{} << false << QStringList{};
    }
    void runsOfConsecutiveSerials()
    {
        QFETCH(QStringList, rows);
        QFETCH(bool, statusSplits);
        QFETCH(QStringList, runs);
        const SerialSuccessor next({{1, SerialTemplate{"DECAL 2027", "D", "aa9999", "aa9999"}}},
                                   SerialSuccessor::Mask::BeginTemplate);
        // With statusSplits, a change of status ends a run. Without it, status is ignored.
        SerialRunFolder folder(next, statusSplits);
        QStringList made;
        // add yields a run only when the incoming row closes the previous one, and nullopt while a
        // run grows. finish yields the last open run, if any.
        const auto take = [&](const std::optional<SerialRun>& run) {
            if (run)
                made << QStringLiteral("%1 %2 %3")
                            .arg(run->first.value(field::IvDealerID).toString(), run->serials())
                            .arg(run->count);
        };
        for (const QString& row : rows) {
            const QStringList p = row.split(':');
            take(folder.add({{field::IvDealerID, p[0].toInt()},
                             {field::IvSerial, p[1]},
                             {field::IvStat, p[2]},
                             {field::TemplateID, p[3].toInt()}}));
        }
        take(folder.finish());
        QCOMPARE(made, runs);
    }

    void auditReportPrintsRunsAsOfTheDate_data()
    {
        QTest::addColumn<QDate>("asOf");
        QTest::addColumn<int>("dealer");
        QTest::addColumn<QStringList>("lines");
        const QString heading = "DEALER NAME DUD CODE INVENTORY TYPE QTY SERIES STATUS LAST MODIFIED";
        // Dealer 0 means all dealers. As of overTenDays(kToday), the items changed later and the S
        // item are left out, leaving one run per dealer.
        QTest::newRow("over ten days")
            << overTenDays(kToday) << 0
            << QStringList{"SHIPPED/ON-HAND DEALER INVENTORY LIST AS OF 2/27/26 PAGE: 1", heading,
                           "BAYSIDE FORD LINCOLN DL-0048812 DECAL 2027 5 DC0100 - DC0104 Shipped 2/20/26",
                           "HARLAN FALLS CHEVROLET DL-0051170 DECAL 2027 1 DC0110 Shipped 2/20/26",
                           "PRINTED: 3/9/26 4:40 PM"};
        // As of today, the S item breaks the G serials into two runs, and the later pair carries
        // its own last-modified date.
        QTest::newRow("today, one dealer")
            << kToday << 1
            << QStringList{"SHIPPED/ON-HAND DEALER INVENTORY LIST AS OF 3/9/26 PAGE: 1", heading,
                           "BAYSIDE FORD LINCOLN DL-0048812 DECAL 2027 5 DC0100 - DC0104 Shipped 2/20/26",
                           "BAYSIDE FORD LINCOLN DL-0048812 DECAL 2027 2 DC0106 - DC0107 Shipped 3/8/26",
                           "PRINTED: 3/9/26 4:40 PM"};
    }
    void auditReportPrintsRunsAsOfTheDate()
    {
        QFETCH(QDate, asOf);
        QFETCH(int, dealer);
        QFETCH(QStringList, lines);
        const int decals = f().series("DECAL 2027");
        const int g =
            f().group(f().dealers.bayside, decals, "DECAL 2027", "DC0100", "DC0109", 10, 10, "2026-02-20");
        for (int i = 100; i < 105; ++i)
            f().item(f().dealers.bayside, decals, g, QStringLiteral("DC0%1").arg(i), "G", "2026-02-20");
        f().item(f().dealers.bayside, decals, g, "DC0105", "S", "2026-02-20");
        f().item(f().dealers.bayside, decals, g, "DC0106", "G", "2026-03-08");
        f().item(f().dealers.bayside, decals, g, "DC0107", "G", "2026-03-08");
        const int h =
            f().group(f().dealers.harlan, decals, "DECAL 2027", "DC0110", "DC0110", 1, 1, "2026-02-20");
        f().item(f().dealers.harlan, decals, h, "DC0110", "G", "2026-02-20");
        // A dealer of 0 applies no dealer filter.
        const DealerAuditSelection s{asOf, "G", dealer ? f().dealers.bayside : 0};
        const report::Report r = dealerAuditReport(f().dm->connection(), s);
        QCOMPARE(r.page.orientation, report::Orientation::Landscape);
        QCOMPARE(printedLines(r), lines);
    }

    void returnedReportSplitsStatusesAndLeavesVoidsOut()
    {
        const int decals = f().series("DECAL 2027");
        const int g =
            f().group(f().dealers.bayside, decals, "DECAL 2027", "DC0100", "DC0109", 10, 10, "2026-03-01");
        f().item(f().dealers.bayside, decals, g, "DC0100", "M", "2026-03-05");
        f().item(f().dealers.bayside, decals, g, "DC0101", "D", "2026-03-05");
        f().item(f().dealers.bayside, decals, g, "DC0102", "D", "2026-03-06");
        f().item(f().dealers.bayside, decals, g, "DC0103", "R", "2026-03-06", "MROSS", "V");
        f().item(f().dealers.bayside, decals, g, "DC0104", "R", "2026-02-28");
        // The M and D items print as separate runs because their statuses differ. The void R item
        // and the R item changed before the start date both stay out.
        const report::Report r = returnedInventoryReport(f().dm->connection(), QDate(2026, 3, 1), kToday);
        QCOMPARE(printedLines(r),
                 (QStringList{"ZEB DEALER MISSING DAMAGED RETURNED PAGE: 1",
                              "Starting Date: 3/1/26 Ending Date: 3/9/26", "(voids excluded)",
                              "DEALER NAME INVENTORY TYPE QTY SERIES STATUS",
                              "BAYSIDE FORD LINCOLN DECAL 2027 1 DC0100 Missing",
                              "BAYSIDE FORD LINCOLN DECAL 2027 2 DC0101 - DC0102 Damaged",
                              "PRINTED: 3/9/26 4:40 PM"}));
    }

    void inventoryReportsReadBack()
    {
        shipments();
        DealerReportSelection s = today(DealerReportSelection::Kind::Summary);
        s.dealerIds = {f().dealers.bayside};
        QCOMPARE(
            printedLines(dealerInventoryReport(f().dm->connection(), s)),
            (QStringList{"Dealer Inventory Summary", "BAYSIDE FORD LINCOLN - DL-0048812",
                         "Series Received Serial Numbers Used Onhand Total Issued By Issued Date",
                         "DECAL 2027 3/2/26 DC0100-DC0149 30 20 50 MROSS 3/9/26", "3/9/26 4:40 PM Page 1"}));
        // Detail with the S status filter prints the group line and, under it, only the On Hand
        // item.
        s.kind = DealerReportSelection::Kind::Detail;
        s.itemStatuses = "S";
        QCOMPARE(
            printedLines(dealerInventoryReport(f().dm->connection(), s)),
            (QStringList{
                "Dealer Inventory Detail Status",
                "Dealer Name Dealer ID Dealer Status Series Type Received Date Series Serial # Status "
                "Batch Size Issued By Issued Date",
                "BAYSIDE FORD LINCOLN DL-0048812 Active DECAL 2027 3/2/26 DC0100 - DC0149 50 MROSS 3/9/26",
                "DC0101 On Hand JLEE 3/9/26", "3/9/26 4:40 PM Page 1"}));
        // A dealer with no groups gives a report that lays out to zero pages.
        s.dealerIds = {f().dealers.arden};
        QCOMPARE(report::layoutReport(dealerInventoryReport(f().dm->connection(), s), kPrinted).pageCount(),
                 0);
        // The listing shows every dealer, including ones with no contact details or groups.
        QCOMPARE(printedLines(dealerListing(f().dm->connection())),
                 (QStringList{"ZEB Agency Dealer Listing", "DEALER NAME CONTACT TITLE PHONE EXT",
                              "BAYSIDE FORD LINCOLN MARGARET HOLLOWAY TITLE CLERK (555) 201-4410 214",
                              "HARLAN FALLS CHEVROLET ROSA BETANCOURT BUSINESS MANAGER (555) 388-0925",
                              "NEW ARDEN MOTOR SALES", "SMITH, JONES & \"SONS\"", "3/9/26 4:40 PM Page 1"}));
    }
};

QTEST_MAIN(TestDealerReports)
#include "tst_dealer_reports.moc"
