/*
 * Drives the vault reporting dialog through QtTest against a vault fixture that has the report
 * series added. Each test builds a fresh ScreenContextOf<VaultReportFixture> in init and drops it
 * in cleanup, so no dialog state carries between tests. The tests check the dialog's opening state
 * and series list, which descriptions the Summary report covers for each series choice, that View
 * opens a ReportPreview modally, and that Escape hides the dialog. The helper listed reads the
 * grid's first column, select clicks rows by description, and covered walks a report's pages to
 * collect the known descriptions it prints.
 */
#include "inventory/screens/screen_context.h"
#include "inventory/screens/vault_reporting_dialog.h"
#include "inventory/vault_report_fixture.h"
#include "report/screens/report_preview.h"
#include "shell/view_grid.h"
#include "support/screenshots.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace dv;
using namespace dv::test;

// Registers VaultReportKind with Qt's meta-type system so values of it can be held in a QVariant.
Q_DECLARE_METATYPE(dv::VaultReportKind)

namespace {

// Tests compare covered() against this list as it stands, so its order must be the order in which
// the report prints these descriptions.
const QStringList reportDescriptions{"COUNT SHEET", "DEALER PLATE", "DECAL 2027", "DECAL 2028"};

// Reads column 0 of every model row in row order; select() uses this list to turn a description
// into a row number.
QStringList listed(const ViewGrid& grid)
{
    QStringList rows;
    for (int r = 0; r < grid.model()->rowCount(); ++r)
        rows.append(grid.model()->index(r, 0).data().toString());
    return rows;
}

// The descriptions the report prints, in order.
QStringList covered(const report::Report& r)
{
    QStringList found;
    // PageStream gets a fixed print time rather than the current one, and the loop ends when
    // next() returns null after the last page.
    report::PageStream pages(r, QDateTime(QDate(2026, 3, 14), QTime(9, 26)));
    // Keeps each known description once, in the order it is first seen; repeats on later pages are
    // not added again.
    while (const report::Page* page = pages.next())
        for (const QString& text : page->texts())
            if (reportDescriptions.contains(text) && !found.contains(text))
                found.append(text);
    return found;
}

} // namespace

class TestVaultReportingDialog : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for every test in init and destroyed in cleanup.
    std::unique_ptr<ScreenContextOf<VaultReportFixture>> m_screen;

    DataModule& dm() { return *m_screen->vault.dm; }

    // Clicks the rows with these descriptions in the given order: the first with no modifier,
    // which replaces any selection, and the rest with Ctrl so they add to it. An empty list clicks
    // nothing.
    void select(VaultReportingDialog& dialog, const QStringList& descriptions)
    {
        ViewGrid& grid = *dialog.seriesList();
        const QStringList rows = listed(grid);
        bool first = true;
        for (const QString& d : descriptions) {
            // The click lands at the centre of the cell's visual rectangle, which is in viewport
            // coordinates, matching the widget passed to QTest::mouseClick.
            const QRect cell = grid.visualRect(grid.model()->index(int(rows.indexOf(d)), 0));
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier,
                              cell.center());
            first = false;
        }
    }

private slots:
    void init()
    {
        m_screen = std::make_unique<ScreenContextOf<VaultReportFixture>>();
        // The series the dialog lists are added on top of the vault that the screen context opens.
        m_screen->vault.addReportSeries();
    }
    void cleanup() { m_screen.reset(); }

    // The dialog lives in its own block so that it is destroyed before the templates model is
    // listed again. While it is open, the retired template OLD DECAL is hidden from the series
    // list.
    void opensOnLevelsAndAllWithoutRetiredTemplates()
    {
        {
            VaultReportingDialog dialog(m_screen->ctx);
            dialog.show();
            QCOMPARE(dialog.windowTitle(), "ZEB Vault Reporting");
            QVERIFY(dialog.reportButton(VaultReportKind::Levels)->isChecked());
            QVERIFY(!dialog.selectedButton()->isChecked());
            QCOMPARE(dialog.seriesList()->model()->headerData(0, Qt::Horizontal).toString(),
                     " Series Description");
            const QStringList rows = listed(*dialog.seriesList());
            QVERIFY2(!rows.contains("OLD DECAL") && rows.contains("DECAL 2028"), qPrintable(rows.join(',')));
            QCOMPARE(dialog.seriesList()->selectionMode(), QAbstractItemView::ExtendedSelection);
            saveScreenshot(dialog, "vault_reporting_dialog");
        }
        // Closed, the list of templates shows the retired ones again.
        ViewGrid after(dm().templatesModel(), {30});
        QVERIFY(listed(after).contains("OLD DECAL"));
    }

    // Selected mode with two rows clicked in reverse order expects report order, not click order.
    // Selected mode with nothing clicked expects every series. All mode expects every series even
    // though a row is selected.
    void seriesChoice_data()
    {
        QTest::addColumn<bool>("selectedMode");
        QTest::addColumn<QStringList>("clicked");
        QTest::addColumn<QStringList>("descriptions");
        QTest::newRow("selected, two")
            << true << QStringList{"DECAL 2028", "COUNT SHEET"} << QStringList{"COUNT SHEET", "DECAL 2028"};
        QTest::newRow("selected, none") << true << QStringList() << reportDescriptions;
        QTest::newRow("all, with rows selected") << false << QStringList{"DECAL 2028"} << reportDescriptions;
    }

    // Waits for the window to be exposed before clicking, so the grid has a layout for visualRect.
    // Summary is chosen after the rows are selected, then the chosen report is paged out to see
    // which descriptions it covers.
    void seriesChoice()
    {
        QFETCH(bool, selectedMode);
        QFETCH(QStringList, clicked);
        QFETCH(QStringList, descriptions);
        VaultReportingDialog dialog(m_screen->ctx);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (selectedMode)
            QTest::mouseClick(dialog.selectedButton(), Qt::LeftButton);
        select(dialog, clicked);
        dialog.reportButton(VaultReportKind::Summary)->click();
        QCOMPARE(dialog.chosenKind(), VaultReportKind::Summary);
        QCOMPARE(covered(dialog.chosenReport()), descriptions);
    }

    // whenModal is armed before the View click because the preview runs modally and the click does
    // not return until the preview closes. The callback records the title and page text, then
    // rejects the preview.
    void viewShowsTheReportPageByPage()
    {
        VaultReportingDialog dialog(m_screen->ctx);
        dialog.show();
        dialog.reportButton(VaultReportKind::Detail)->click();
        QString caption, label;
        whenModal<ReportPreview>([&](ReportPreview* preview) {
            caption = preview->windowTitle();
            label = preview->pageText();
            saveScreenshot(*preview, "vault_detail_preview");
            preview->reject();
        });
        QTest::mouseClick(childWithHint<QPushButton>(dialog, "View selected report"), Qt::LeftButton);
        QCOMPARE(caption, "Vault Inventory Detail Status");
        // The preview opens on page 1; it tells the count once it has looked ahead.
        QVERIFY2(label == "Page 1 of ?" || label == "Page 1 of 3", qPrintable(label));
    }

    // The dialog must be the active window for the Escape key to reach it; after the key it is no
    // longer visible.
    void escapeCloses()
    {
        VaultReportingDialog dialog(m_screen->ctx);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }
};

QTEST_MAIN(TestVaultReportingDialog)
#include "tst_vault_reporting_dialog.moc"
