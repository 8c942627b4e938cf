/*
 * Tests the outstanding orders report: `outstandingOrdersReport` is laid out with a fixed print
 * time, written to a PDF, and read back as text lines. The checks cover which lines print, their
 * order, the page setup, and the headings and footer on an empty report.
 */
#include "database/field_names.h"
#include "dealers/order_fixture.h"
#include "dealers/outstanding_orders_report.h"
#include "report/page_painter.h"
#include "report/report_layout.h"
#include "support/pdf_text.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace dv;
using namespace dv::test;

namespace {

// A fixed print time keeps the footer "3/9/26 4:40 PM Page 1" the same on every run.
const QDateTime kPrinted(QDate(2026, 3, 9), QTime(16, 40));

} // namespace

class TestOutstandingOrdersReport : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<OrderFixture> m_fix;
    OrderFixture& f() { return *m_fix; }

    report::Document document()
    {
        return report::layoutReport(outstandingOrdersReport(f().dm->connection()), kPrinted);
    }
    // The report as pdftotext reads it back, one simplified line per line printed.
    QStringList printedLines()
    {
        // The temporary folder and the PDF in it are removed when this function returns.
        QTemporaryDir dir;
        const QString path = dir.filePath("outstanding.pdf");
        report::writePdf(document(), path);
        // When `DV_REPORT_KEEP_DIR` is set, a copy of the PDF is kept there to look at.
        if (qEnvironmentVariableIsSet("DV_REPORT_KEEP_DIR"))
            QFile::copy(path, QDir(qEnvironmentVariable("DV_REPORT_KEEP_DIR")).filePath("outstanding.pdf"));
        QStringList lines;
        // `simplified` collapses the spacing between columns to single spaces, so each printed
        // line compares as words.
        for (const QString& line : pdfText(path).split('\n', Qt::SkipEmptyParts))
            if (!line.simplified().isEmpty())
                lines.append(line.simplified());
        return lines;
    }

private slots:
    void init() { m_fix = std::make_unique<OrderFixture>(); }
    void cleanup() { m_fix.reset(); }

    // Pending lines by dealer name; filled lines and retired templates are left out.
    void pendingLinesReadBackFromThePdf()
    {
        const int retired = f().addTemplate("DECAL 2019", "D", "D", "aa9999", "aa9999", "DC19");
        f().dm->allTemplates().update(retired, {{field::IvRetired, "Y"}});
        f().addLine(f().dealers.harlan, "DECAL 2027", 40);
        f().addLine(f().dealers.bayside, "PASSENGER", 150, "P000418", {{field::ShipQty, 150}});
        // Shipped 0 still leaves the line pending, and it prints 0 shipped and 100 back ordered.
        f().addLine(f().dealers.bayside, "PASSENGER", 100, "P000418", {{field::ShipQty, 0}});
        f().addLine(f().dealers.arden, "DECAL 2019", 25);
        f().addLine(f().dealers.bayside, "TEMP TAG FORMS", 500);

        const QStringList lines = printedLines();

        // Rows come by dealer name, bayside before harlan. Lines with no shipped quantity print
        // only ordered and back ordered, and the retired DECAL 2019 line and the filled line are
        // absent.
        QCOMPARE(lines, (QStringList{"Outstanding Dealer Inventory Orders",
                                     "Dealer Inventory Ordered Shipped Back ordered",
                                     "BAYSIDE FORD LINCOLN PASSENGER 100 0 100",
                                     "BAYSIDE FORD LINCOLN TEMP TAG FORMS 500 500",
                                     "HARLAN FALLS CHEVROLET DECAL 2027 40 40", "3/9/26 4:40 PM Page 1"}));
        const report::Document doc = document();
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.setup.paper, report::Paper::Letter);
        QCOMPARE(doc.setup.orientation, report::Orientation::Portrait);
    }

    void printedWhenEmpty()
    {
        f().addLine(f().dealers.bayside, "PASSENGER", 150, "P000418", {{field::ShipQty, 150}});
        const report::Document doc = document();
        // With no pending line the report still prints one page with the headings and the footer.
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.pages.first().lines(),
                 (QStringList{"Outstanding Dealer Inventory Orders",
                              "Dealer Inventory Ordered Shipped Back ordered", "3/9/26 4:40 PM Page 1"}));
    }
};

QTEST_MAIN(TestOutstandingOrdersReport)
#include "tst_outstanding_orders_report.moc"
