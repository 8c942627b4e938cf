/*
 * Tests the command that prints a host report: the file dialog set up over the reports folder,
 * ending on Cancel, previewing a chosen file, and naming files with nothing to print. Each test
 * gets its own temporary folder with a Reports folder holding a copy of a bundled fixture report.
 * whenModal hooks the next modal dialog of a given type so the test can act on it, letting
 * printHostReport and previewHostReport run to their end. The ScriptedPrompter records every
 * message shown, so a silent run is checked as an empty list.
 */
#include "host/screens/host_report_command.h"
#include "report/screens/report_preview.h"
#include "support/screenshots.h"
#include "support/scripted_prompter.h"
#include "support/when_modal.h"

#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;
using namespace dv::test;

class TestHostReportCommand : public QObject
{
    Q_OBJECT

private:
    // A folder of its own for each test: a file dialog remembers the folders it listed.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Cleared in init, so each test sees only its own messages.
    ScriptedPrompter m_prompter;

    QString reports() const { return m_dir->filePath(QStringLiteral("Reports")); }
    // The copy of the fixture inside the reports folder, the file the preview test opens.
    QString bundleReport() const { return reports() + QStringLiteral("/dvreports.0310"); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(reports()));
        QVERIFY(QFile::copy(QStringLiteral(":/host/fixtures/dvreports.0310"), bundleReport()));
        // A file copied from a Qt resource is read-only, so the owner gets write permission, and
        // the copy can be written and removed with its folder.
        QFile::setPermissions(bundleReport(), QFile::ReadOwner | QFile::WriteOwner);
        m_prompter.clear();
    }

    void theDialogOffersHostReportsOfTheReportsFolder()
    {
        QFileDialog dialog;
        setUpHostReportDialog(dialog, reports());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Print ZEB Host Report"));
        // Canonical paths are compared, as the dialog may give the same folder in another form.
        QCOMPARE(QDir(dialog.directory()).canonicalPath(), QDir(reports()).canonicalPath());
        QCOMPARE(dialog.nameFilters(), QStringList{QStringLiteral("ZEB Host Reports (dvreports.*)")});
        QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptOpen);
    }

    void cancelEndsTheCommand()
    {
        bool asked = false;
        // Answers the dialog that printHostReport opens: notes whether its title matches, then
        // cancels it.
        whenModal<QFileDialog>([&](QFileDialog* dialog) {
            asked = dialog->windowTitle() == QStringLiteral("Print ZEB Host Report");
            dialog->reject();
        });
        printHostReport(m_prompter, reports(), nullptr);
        QVERIFY(asked);
        // A cancel shows no message.
        QVERIFY(m_prompter.shown.isEmpty());
    }

    // The chosen file shows in the preview, whose Save as PDF writes its lines. (The file
    // dialog's set-up and Cancel are tested above; choosing in it depends on its background
    // listing, so the preview is started from the chosen path.)
    void theChosenFileIsPreviewed()
    {
        QString caption, pages;
        const QString pdf = m_dir->filePath(QStringLiteral("bundle.pdf"));
        whenModal<ReportPreview>([&](ReportPreview* preview) {
            caption = preview->windowTitle();
            // Jumping to the last page makes pageText give the page count, two for the fixture.
            preview->findChild<QPushButton*>(QStringLiteral("last"))->click();
            pages = preview->pageText();
            // The chooser returns the fixed path instead of asking, so Save as PDF writes there.
            preview->printer().setPdfPathChooser([&](const QString&) { return pdf; });
            saveScreenshot(*preview, QStringLiteral("host_report_preview"));
            preview->findChild<QPushButton*>(QStringLiteral("savePdf"))->click();
            // Closing ends the modal preview and returns control to previewHostReport.
            preview->findChild<QPushButton*>(QStringLiteral("close"))->click();
        });
        previewHostReport(m_prompter, bundleReport(), nullptr);
        QCOMPARE(caption, QStringLiteral("dvreports.0310"));
        QCOMPARE(pages, QStringLiteral("Page 2 of 2"));
        QVERIFY(m_prompter.shown.isEmpty());
        QProcess text;
        // Needs pdftotext on the path; its layout text of the written PDF is searched for one line
        // of the fixture.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        // simplified collapses whitespace runs, so the column spacing of the layout does not
        // matter.
        QVERIFY(
            QString::fromUtf8(text.readAllStandardOutput()).simplified().contains("000115 D2217 YD26 40 0"));
    }

    void aFileWithNothingToPrintIsNamed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("written"); // false: no such file
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "dvreports.gone" << false
                                 << "error: The host report %1 could not be read: ";
        QTest::newRow("empty")
            << "dvreports.0311" << true
            << "information: The host report dvreports.0311 is empty; there is nothing to print.";
    }
    void aFileWithNothingToPrintIsNamed()
    {
        QFETCH(QString, name);
        QFETCH(bool, written);
        QFETCH(QString, message);
        const QString path = reports() + '/' + name;
        if (written) {
            // Opening for writing and closing at once leaves an empty file.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        previewHostReport(m_prompter, path, nullptr);
        // Exactly one message is shown, and it names the file.
        QCOMPARE(m_prompter.shown.size(), 1);
        QVERIFY2(m_prompter.last().startsWith(message.arg(path)), qPrintable(m_prompter.last()));
    }
};

QTEST_MAIN(TestHostReportCommand)
#include "tst_host_report_command.moc"
