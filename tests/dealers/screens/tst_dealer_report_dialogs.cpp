/*
 * Qt Test cases for three dealer report dialogs: dealer inventory reporting, shipped or on-hand
 * audit, and returned inventory. Each test builds a new DealerReportFixture and takes its context,
 * dealers, prompter and seeding helpers from it. The tests check the choices each dialog opens
 * with and the selection struct it returns after its widgets change; for the reporting dialog they
 * also check a CSV export. The audit's as-of default lies ten days before the day the other
 * dialogs start on.
 */
#include "dealers/dealer_report_fixture.h"
#include "dealers/screens/dealer_inventory_reporting_dialog.h"
#include "dealers/screens/returned_inventory_report_dialog.h"
#include "dealers/screens/shipped_on_hand_dealer_inventory_dialog.h"
#include "support/screenshots.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;
using namespace dv::test;

class TestDealerReportDialogs : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DealerReportFixture> m_fix;
    DealerReportFixture& f() { return *m_fix; }

private slots:
    void init() { m_fix = std::make_unique<DealerReportFixture>(); }
    void cleanup() { m_fix.reset(); }

    // The clerk picks a dealer by typing, its employees, and exports the detail.
    void reportingChoicesMakeTheSelection()
    {
        const int decals = f().series("DECAL 2027");
        // One group of two decals for Harlan; each item below has a different clerk, so the
        // employee list has two entries.
        const int g =
            f().group(f().dealers.harlan, decals, "DECAL 2027", "DC0100", "DC0101", 2, 2, "2026-03-09");
        f().item(f().dealers.harlan, decals, g, "DC0100", "G", "2026-03-09", "JLEE");
        f().item(f().dealers.harlan, decals, g, "DC0101", "G", "2026-03-09", "MROSS");
        DealerInventoryReportingDialog dialog(f().ctx);
        dialog.show();
        DealerReportSelection s = dialog.selection();
        // The defaults are a summary over a single day with no dealer picked, the status box
        // hidden and the employee choice disabled.
        QCOMPARE(s.kind, DealerReportSelection::Kind::Summary);
        QCOMPARE(s.from, QDate(2026, 3, 9));
        QCOMPARE(s.to, QDate(2026, 3, 9));
        QVERIFY(s.dealerIds.isEmpty());
        QVERIFY(!dialog.statusBox()->isVisible());
        QVERIFY(!dialog.selectedEmployeesButton()->isEnabled());

        dialog.selectedDealersButton()->setChecked(true);
        QTest::keyClicks(dialog.searchBox(), "har");
        // The typed text shows in upper case and is enough to pick Harlan alone.
        QCOMPARE(dialog.searchBox()->text(), QStringLiteral("HAR"));
        QCOMPARE(dialog.selection().dealerIds, QList<int>{f().dealers.harlan});
        // Reads the clerks of the picked dealer: JLEE and MROSS.
        dialog.refreshEmployees();
        QCOMPARE(dialog.employeeList()->count(), 2);
        dialog.selectedEmployeesButton()->setChecked(true);
        // Changing the report type reads the employees again.
        dialog.detailButton()->setChecked(true);
        QVERIFY(dialog.statusBox()->isVisible());
        dialog.employeeList()->item(0)->setSelected(true);
        s = dialog.selection();
        // Only the selected first entry, JLEE, is passed on as a clerk.
        QCOMPARE(s.clerks, QStringList{"JLEE"});
        QCOMPARE(s.itemStatuses.size(), 8);
        saveScreenshot(dialog, "dealer_inventory_reporting");

        // The export goes to a temporary directory that is removed with the test.
        QTemporaryDir dir;
        QVERIFY(dialog.exportTo(dir.filePath("harlan.csv")));
        QCOMPARE(f().prompter.last(), QStringLiteral("information: Report Exported Successfully"));
        QFile file(dir.filePath("harlan.csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The last row holds the serial, the status text, the clerk and a short date, and ends
        // with CRLF.
        QVERIFY(file.readAll().endsWith(" , , , ,DC0100,Shipped, ,JLEE,3/9/26\r\n"));
    }

    void auditDefaultsToShippedOverTenDays()
    {
        ShippedOnHandDealerInventoryDialog dialog(f().ctx);
        dialog.show();
        // Ten days before the start date the other dialogs use.
        QCOMPARE(dialog.asOfDate()->date(), QDate(2026, 2, 27));
        // The as-of date stays disabled until "any date" is chosen.
        QVERIFY(!dialog.asOfDate()->isEnabled());
        DealerAuditSelection s = dialog.selection(true);
        QCOMPARE(s.status, QStringLiteral("G"));
        QCOMPARE(s.dealerId, 0);
        dialog.anyDateButton()->setChecked(true);
        // Choosing on hand changes the status from G to S.
        dialog.onHandButton()->setChecked(true);
        QVERIFY(dialog.asOfDate()->isEnabled());
        s = dialog.selection(false);
        QCOMPARE(s.asOf, QDate(2026, 3, 9));
        QCOMPARE(s.status, QStringLiteral("S"));
        QVERIFY(s.dealerId > 0);
        saveScreenshot(dialog, "shipped_on_hand_dealer_inventory");
    }

    void returnsDialogStartsOnToday()
    {
        ReturnedInventoryReportDialog dialog(f().ctx);
        dialog.show();
        // Both ends of the returns range start on the same day.
        QCOMPARE(dialog.startingDate()->selectedDate(), QDate(2026, 3, 9));
        QCOMPARE(dialog.endingDate()->selectedDate(), QDate(2026, 3, 9));
        saveScreenshot(dialog, "returned_inventory_report");
    }
};

QTEST_MAIN(TestDealerReportDialogs)
#include "tst_dealer_report_dialogs.moc"
