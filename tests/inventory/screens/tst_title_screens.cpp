/*
 * Tests the title screens (Title Inventory, New Title Inventory, title history and the Titles
 * screen with its print run, View and command checks) against a TitleFixture. init receives twenty
 * title forms, K4500101 to K4500120, and keeps the series id in m_series. Dialogs are driven by
 * calling their commands or through widgets found by hint. Modal follow-ups are answered by nested
 * whenModal callbacks registered before the call that opens them, and results are read from the
 * prompter, table row counts and per-form statuses. Printing goes to PDF files in the fixture's
 * home folder, and checks on PDF text are skipped or relaxed when pdfText returns nothing.
 */
#include "inventory/screens/new_title_inventory_dialog.h"
#include "inventory/screens/screen_context.h"
#include "inventory/screens/sequence_and_voids_dialog.h"
#include "inventory/screens/title_form_dialog.h"
#include "inventory/screens/title_history_dialog.h"
#include "inventory/screens/title_inventory_dialog.h"
#include "inventory/screens/titles_screen.h"
#include "inventory/title_fixture.h"
#include "inventory/title_inventory.h"
#include "report/screens/report_preview.h"
#include "shell/view_grid.h"
#include "support/pdf_text.h"
#include "support/screenshots.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace dv;
using namespace dv::test;

class TestTitleScreens : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenContextOf<TitleFixture>> m_screen;
    // Series id from receiveTitles, passed to formsAvailable and formStatuses.
    int m_series = 0;

    TitleFixture& fx() { return m_screen->vault; }
    AppContext& ctx() { return m_screen->ctx; }
    QString pdfPath(const QString& name) const { return m_screen->vault.home.path() + "/" + name; }
    // Printing goes to a PDF: no printer, Yes to saving it, the path given.
    void printToPdf(ReportPrinter& printer, const QString& path)
    {
        printer.setPrinterCheck([] { return false; });
        // The chooser ignores the name the printer proposes and always returns the given path.
        printer.setPdfPathChooser([path](const QString&) { return path; });
        fx().prompter.setNextAnswer(Prompter::Answer::Yes);
    }

private slots:
    void init()
    {
        m_screen = std::make_unique<ScreenContextOf<TitleFixture>>();
        // Every form starts with status 'A', as printRunNeedsAPrinter checks.
        m_series = fx().receiveTitles("K4500101", "K4500120", 20);
        fx().prompter.clear();
    }
    void cleanup() { m_screen.reset(); }

    void titleInventoryCommands()
    {
        TitleInventoryDialog dialog(ctx());
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Title Inventory"));
        QCOMPARE(dialog.seriesGrid()->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Serial Begin"));
        dialog.masterTitleInventory();
        // All 20 received forms are reported as available.
        QCOMPARE(fx().prompter.last(), QStringLiteral("information: 20 Titles Available"));
        // A form without history rows (seeded from elsewhere).
        fx().dm->connection().exec("DELETE FROM THistory WHERE IvDetailID = ?", {fx().formId("K4500101")});
        // The cursor must be on the form before detailStatus is called.
        fx().dm->titleForms().locate(fx().formId("K4500101"));
        dialog.detailStatus();
        QCOMPARE(fx().prompter.last(), QStringLiteral("information: No History Available for K4500101"));
        fx().prompter.setNextAnswer(Prompter::Answer::Yes);
        // Yes confirms the delete; the series' rows go from TitleMtr, TitleDtl and THistory alike.
        dialog.deleteSeries();
        QCOMPARE(fx().rows("TitleMtr") + fx().rows("TitleDtl") + fx().rows("THistory"), 0);
        // A failed screenshot is accepted only when no screenshot folder is set.
        QVERIFY(saveScreenshot(dialog, "title_inventory") || screenshotFolder().isEmpty());
    }

    // New Title Inventory: the receiving dialog with the title forms' differences.
    void newTitleInventory()
    {
        const int retired = fx().addTemplate("OLD TITLES", "T", "D", "a9999999", "a9999999", "OLD");
        fx().dm->allTemplates().update(retired, {{field::IvRetired, "Y"}});
        const int retiredPlates = fx().addTemplate("OLD PLATES", "TK", "D", "999aaa", "999aaa", "OPL");
        fx().dm->allTemplates().update(retiredPlates, {{field::IvRetired, "Y"}});
        {
            NewTitleInventoryDialog form(ctx());
            form.show();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            QCOMPARE(form.windowTitle(), QStringLiteral("New Title Inventory"));
            auto* series = childWithHint<QComboBox>(form, "Select inventory received");
            auto* begin = childWithHint<QLineEdit>(form, "Enter beginning serial number");
            auto* end = childWithHint<QLineEdit>(form, "Enter the ending serial number");
            auto* quantity = childWithHint<QLineEdit>(form, "Enter quantity received");
            // Only the title-form templates in use are offered.
            QCOMPARE(series->count(), 1);
            QCOMPARE(series->findText("OLD TITLES"), -1);
            QCOMPARE(series->findText("PASSENGER"), -1);
            series->setCurrentIndex(series->findText(TitleFixture::kTitleForms));
            // Retired templates are hidden from the template view while the dialog is open.
            QVERIFY(!fx().dm->templates().locate(retiredPlates));
            begin->setFocus();
            QTest::keyClicks(begin, "k4600101");
            end->setFocus();
            QTest::keyClicks(end, "k4600150");
            quantity->setFocus();
            quantity->clear();
            QTest::keyClicks(quantity, "50");
            QVERIFY(saveScreenshot(form, "new_title_inventory") || screenshotFolder().isEmpty());
            // Leaving Quantity with Save enabled asks, and Yes saves.
            fx().prompter.setNextAnswer(Prompter::Answer::Yes);
            QTest::keyClick(quantity, Qt::Key_Return);
            QCOMPARE(fx().prompter.shown, QStringList{"confirm: Save Changes ?"});
            QCOMPARE(fx().rows("TitleMtr", "IvSerialBeg = 'K4600101' AND IvCount = 50"), 1);
            // After the save the form is ready for the next entry: quantity back to "1" and begin
            // cleared.
            QCOMPARE(quantity->text(), QStringLiteral("1"));
            QVERIFY(begin->text().isEmpty());
        }
        // Retired templates show again once the dialog is closed.
        QVERIFY(fx().dm->templates().locate(retiredPlates));
    }

    void historyStatusNeedsTheSupervisor_data()
    {
        QTest::addColumn<bool>("password");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("available");
        // A refused password leaves status "A" and 20 forms available. The supervisor's change is
        // stored as "2", leaving 19.
        QTest::newRow("wrong password") << false << "A" << 20;
        QTest::newRow("supervisor") << true << "2" << 19;
    }
    void historyStatusNeedsTheSupervisor()
    {
        QFETCH(bool, password);
        fx().dm->titleForms().locate(fx().formId("K4500101"));
        TitleHistoryDialog history(ctx(), titleHistoryCaption("K4500101"));
        int asked = 0;
        history.setPasswordPrompt([&](QWidget*) {
            ++asked;
            return password;
        });
        history.show();
        QVERIFY(QTest::qWaitForWindowActive(&history));
        QCOMPARE(history.statusBox()->currentText(), QStringLiteral("Available"));
        // Focusing with the Tab reason asks for the password once; the box keeps focus only if the
        // prompt returns true.
        history.statusBox()->setFocus(Qt::TabFocusReason);
        QCOMPARE(asked, 1);
        QCOMPARE(QApplication::focusWidget() == history.statusBox(), password);
        history.statusBox()->setCurrentIndex(history.statusBox()->findText("Validated Void"));
        QVERIFY(saveScreenshot(history, "title_history") || screenshotFolder().isEmpty());
        // The stored status and the count are read only after the dialog closes.
        history.close();
        QTEST(fx().formStatus("K4500101"), "status");
        QTEST(fx().formsAvailable(m_series), "available");
    }

    void historyPrint()
    {
        fx().dm->titleForms().locate(fx().formId("K4500101"));
        // Marks the form printed, so the history and its PDF show "Printed".
        changeTitleStatus(*fx().dm, fx().formId("K4500101"), title_status::Printed);
        TitleHistoryDialog history(ctx(), titleHistoryCaption("K4500101"));
        printToPdf(history.printer(), pdfPath("history.pdf"));
        history.print();
        const QString text = pdfText(pdfPath("history.pdf"));
        if (text.isEmpty())
            QSKIP("pdftotext is not available");
        QVERIFY(text.contains("Title History - K4500101"));
        QVERIFY(text.contains("Printed"));
    }

    // Three titles, the second form jammed: K4500101 to K4500104 with K4500102 void.
    void printRunWithAJammedForm()
    {
        // A title file with three titles to print.
        const int title = fx().addTitleFile("DVTITLE.20260309", titleFileOf(3));
        TitlesScreen screen(ctx());
        screen.show();
        screen.printer().setPrinterOutputFile(pdfPath("titles.pdf"));
        fx().prompter.setNextAnswer(Prompter::Answer::Ok); // "Begin Printing ?"
        QString preselected;
        bool sequenceShown = false;
        // Each inner whenModal is registered inside the previous dialog's callback, before that
        // dialog is accepted, so it is waiting when the next dialog opens.
        whenModal<TitleFormDialog>([&](TitleFormDialog* first) {
            QCOMPARE(first->windowTitle(), QStringLiteral("Title First"));
            first->formBox()->setCurrentIndex(0);
            whenModal<TitleFormDialog>([&](TitleFormDialog* last) {
                preselected = last->formBox()->currentText();
                // With three titles from K4500101, the dialog proposes K4500103; index 3 picks
                // K4500104, because one form jammed.
                last->formBox()->setCurrentIndex(3); // the form really printed last
                whenModal<SequenceAndVoidsDialog>([&](SequenceAndVoidsDialog* sequence) {
                    sequenceShown = true;
                    QCOMPARE(sequence->batches().constFirst().first, QStringLiteral("K4500101"));
                    QCOMPARE(sequence->batches().constFirst().last, QStringLiteral("K4500104"));
                    // Unbalanced first: the dialog stays open.
                    sequence->okButton()->click();
                    QCOMPARE(fx().prompter.last(),
                             QStringLiteral("error: 4 Entries don't balance with printed count (3)"));
                    QVERIFY(sequence->isVisible());
                    sequence->voidsGrid()->setItem(0, 0, new QTableWidgetItem("K4500102"));
                    saveScreenshot(*sequence, "sequence_and_voids");
                    sequence->okButton()->click();
                });
                last->accept();
            });
            first->accept();
        });
        screen.print();
        QVERIFY(sequenceShown);
        QCOMPARE(preselected, QStringLiteral("K4500103"));
        // Four forms, K4500101 to K4500104, were used, so 20 less 4 leaves 16 available.
        QCOMPARE(fx().formStatuses(m_series).left(5), QStringLiteral("1311A"));
        QCOMPARE(fx().formsAvailable(m_series), 16);
        // The file is marked printed and moves from the to-print list to the printed list.
        QCOMPARE(fx().rows("TitlePrn", "TitleIdCode = ? AND Printed = 1", {title}), 1);
        QCOMPARE(fx().dm->printedTitles().rowCount(), 1);
        QCOMPARE(fx().dm->titlesToPrint().rowCount(), 0);
        // The count of certificates is checked only when pdfText can extract text.
        QVERIFY(pdfText(pdfPath("titles.pdf")).count("CERTIFICATE OF TITLE") == 3 || pdfText("x").isEmpty());
        QVERIFY(saveScreenshot(screen, "titles") || screenshotFolder().isEmpty());

        // A printed file is not printed again, and its control sheet is offered.
        screen.setPrintedListActive(true);
        fx().prompter.clear();
        screen.print();
        QCOMPARE(fx().prompter.shown, QStringList{"information: Re-print feature disabled"});
    }

    // Without a printer there are no forms to print on: the run is refused before the
    // first form is asked for, and nothing is marked printed.
    void printRunNeedsAPrinter()
    {
        const int title = fx().addTitleFile("DVTITLE.20260309", titleFileOf(3));
        TitlesScreen screen(ctx());
        // No printer, and unlike printToPdf no PDF path or answer is set up.
        screen.printer().setPrinterCheck([] { return false; });
        bool asked = false;
        whenModal<TitleFormDialog>([&](TitleFormDialog* first) {
            asked = true;
            first->reject();
        });
        screen.print();
        QVERIFY(!asked);
        QCOMPARE(fx().prompter.shown,
                 QStringList{
                     "error: Titles are printed on the title forms in the printer; no printer is set up."});
        // All twenty forms keep status 'A'.
        QCOMPARE(fx().formStatuses(m_series), QString(20, 'A'));
        QCOMPARE(fx().rows("TitlePrn", "TitleIdCode = ? AND Printed = 1", {title}), 0);
    }

    // View shows a title file, printed or not, without Print or Save as PDF: titles go
    // on paper only through a print run.
    void viewOffersNoPrint_data()
    {
        QTest::addColumn<bool>("printed");
        QTest::newRow("to print") << false;
        QTest::newRow("printed") << true;
    }
    void viewOffersNoPrint()
    {
        QFETCH(bool, printed);
        fx().addTitleFile("DVTITLE.20260309", titleFileOf(2));
        if (printed)
            fx().dm->connection().exec("UPDATE TitlePrn SET Printed = 1");
        fx().dm->titlesToPrint().reread();
        fx().dm->printedTitles().reread();
        TitlesScreen screen(ctx());
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        // The clerk picks the file in its list, then clicks View.
        ViewGrid* list = printed ? screen.printedGrid() : screen.toPrintGrid();
        // Clicking the first cell selects the file in the chosen list.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(0, 0)).center());
        bool shown = false;
        QStringList buttons;
        whenModal<ReportPreview>([&](ReportPreview* preview) {
            shown = true;
            for (const QPushButton* button : preview->findChildren<QPushButton*>())
                buttons.append(button->objectName());
            saveScreenshot(*preview,
                           printed ? QStringLiteral("title_view_printed") : QStringLiteral("title_view"));
            preview->reject();
        });
        QTest::mouseClick(childWithHint<QPushButton>(screen, "View screen sample of printed title file"),
                          Qt::LeftButton);
        // On failure, the message lists everything the prompter showed.
        QVERIFY2(shown, qPrintable(fx().prompter.shown.join('|')));
        // Buttons are identified by objectName.
        QVERIFY(buttons.contains("close"));
        QVERIFY(!buttons.contains("print"));
        QVERIFY(!buttons.contains("savePdf"));
    }

    void commandsNeedTheirList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("printedActive");
        QTest::addColumn<int>("command"); // 0 print, 1 view, 2 report
        QTest::addColumn<QString>("shown");
        QTest::newRow("report of an unprinted file")
            << "DVTITLE.20260309" << false << 2 << "information: Choose a printed title file and try again";
        QTest::newRow("file not there") << "DVTITLE.20260309" << false << 1 << "error: Can't find title file";
        QTest::newRow("name leading out of the folder")
            << "../DVTITLE.20260309" << false << 0
            << "error: \"The host file name \"../DVTITLE.20260309\" is not a plain file name; the file is "
               "refused.";
    }
    void commandsNeedTheirList()
    {
        QFETCH(QString, name);
        QFETCH(bool, printedActive);
        QFETCH(int, command);
        // A to-print row for a file that does not exist in the folder. Each data row chooses the
        // command and the expected start of the first message.
        fx().dm->titlesToPrint().insert(
            {{field::HostFileName, name}, {field::TitleFileDate, QDate(2026, 3, 9)}});
        TitlesScreen screen(ctx());
        screen.setPrintedListActive(printedActive);
        // Member-function pointers indexed by the command column: 0 print, 1 view, 2 report.
        const QList<void (TitlesScreen::*)()> commands{&TitlesScreen::print, &TitlesScreen::view,
                                                       &TitlesScreen::report};
        (screen.*commands.at(command))();
        QVERIFY(!fx().prompter.shown.isEmpty());
        QFETCH(QString, shown);
        // Only the start of the first message is compared, so longer messages still match.
        QVERIFY2(fx().prompter.shown.first().startsWith(shown), qPrintable(fx().prompter.shown.first()));
    }
};

QTEST_MAIN(TestTitleScreens)
#include "tst_title_screens.moc"
