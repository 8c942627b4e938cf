/*
 * Drives the Document Tracking window through a ScreenDriver over TrackingFixture, which stores
 * records, opens the window on a dealer, clicks toolbar commands by status tip and scripts the
 * prompter's answers. Most tests start from openOnThreeRecords, switch to the details page, make
 * an edit or move between records, and then check three things: the enabled commands, the
 * pending-change marks and what the table stores. enabledCommands condenses the toolbar state into
 * one ordered list, so every command-availability rule is checked in a single comparison. The
 * prompter records every message it was asked to show, together with the button set used.
 */
#include "dealers/screens/shipping_screen_fixture.h"
#include "doctrack/screens/document_tracking_window.h"
#include "doctrack/screens/tracking_details_page.h"
#include "doctrack/tracking_fixture.h"
#include "report/report.h"
#include "report/report_layout.h"
#include "report/screens/report_preview.h"
#include "shell/view_grid.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

using namespace dv;
using namespace dv::test;

namespace {

using Driver = ScreenDriver<DocumentTrackingWindow, TrackingFixture>;

// The enabled toolbar commands, in toolbar order.
QStringList enabledCommands(const DocumentTrackingWindow& form)
{
    QStringList on;
    // The captions carry the accelerator ampersand that button() looks up by, but it is stripped
    // in the result. The list keeps toolbar order so that QCOMPARE can check order as well as
    // membership.
    for (const char* caption : {"&Save", "&Cancel", "&New", "&Delete", "&Print", "&View"})
        if (form.button(QString::fromLatin1(caption))->isEnabled())
            on.append(QString::fromLatin1(caption).remove('&'));
    // The navigator counts as one command, represented by its Next button.
    if (form.details()->nextButton()->isEnabled())
        on.append(QStringLiteral("navigator"));
    return on;
}

} // namespace

class TestDocumentTrackingWindow : public QObject
{
    Q_OBJECT

private:
    // Recreated in init and destroyed in cleanup, so each test opens a fresh window over fresh
    // data.
    std::unique_ptr<Driver> m_s;
    // Key of the R0001 record, used to read back what the table actually stores for it.
    int m_first = 0;

    DocumentTrackingWindow& form() const { return *m_s->form; }
    TrackingDetailsPage& details() const { return *form().details(); }
    // Three records of Harlan Falls; the window opened on that dealer.
    void openOnThreeRecords()
    {
        // Only R0001 carries dates, the buyer flag and notes, so moving to R0002 shows these
        // fields cleared. Status codes I, R and F display as Initial, Reminder and Final.
        m_first = m_s->addRecord(m_s->dealers.harlan, "R0001",
                                 {{field::Status, "I"},
                                  {field::TransactionDate, QDate(2026, 2, 2)},
                                  {field::DueDate, QDate(2026, 2, 16)},
                                  {field::MCO_NSB_Buyer, true},
                                  {field::DealerNotes, "Call the agency."}});
        m_s->addRecord(m_s->dealers.harlan, "R0002", {{field::Status, "R"}});
        m_s->addRecord(m_s->dealers.harlan, "R0003", {{field::Status, "F"}});
        // Positions the table on R0001 before opening, which is why the details page and the later
        // assertions start on that record.
        m_s->dm->docTracking().locate(m_first);
        m_s->open(m_s->dealers.harlan);
    }
    void showDetails() const
    {
        // The QCOMPARE confirms that the switch was not refused, for example by a pending-change
        // prompt.
        form().pages()->setCurrentWidget(form().details());
        QCOMPARE(form().pages()->currentWidget(), form().details());
    }
    void typeTransactionId(const QString& text) const { m_s->type(details().transactionId(), text); }

private slots:
    void init() { m_s = std::make_unique<Driver>(); }
    void cleanup() { m_s.reset(); }

    void opensOnTheDocumentsPage()
    {
        openOnThreeRecords();
        QCOMPARE(form().windowTitle(), QStringLiteral("Document Tracking"));
        QCOMPARE(form().pages()->tabText(0), QStringLiteral("D&ocuments"));
        QCOMPARE(form().pages()->tabText(1), QStringLiteral("D&etails"));
        QCOMPARE(form().pages()->currentIndex(), 0);
        QCOMPARE(headerTexts(form().dealerGrid()), (QStringList{"Name", "City"}));
        QCOMPARE(headerTexts(form().recordGrid()),
                 (QStringList{"Due Date", "Transaction Date", "Transaction ID", "Status"}));
        QCOMPARE(columnTexts(form().recordGrid(), 2), (QStringList{"R0001", "R0002", "R0003"}));
        QCOMPARE(columnTexts(form().recordGrid(), 3), (QStringList{"Initial", "Reminder", "Final"}));
        QCOMPARE(details().dealership()->text(), QStringLiteral("HARLAN FALLS CHEVROLET"));
        // With nothing pending, Save and Cancel are off and every other command, including the
        // navigator, is on.
        QCOMPARE(enabledCommands(form()), (QStringList{"New", "Delete", "Print", "View", "navigator"}));
        saveScreenshot(form(), "document_tracking_documents");
        showDetails();
        saveScreenshot(form(), "document_tracking_details");
    }

    void toolbarHints_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::newRow("save") << "&Save"
                              << "Save current changes";
        QTest::newRow("cancel") << "&Cancel"
                                << "Cancel current changes";
        QTest::newRow("new") << "&New"
                             << "Add a new document to track";
        QTest::newRow("delete") << "&Delete"
                                << "Delete this tracking record";
        QTest::newRow("print") << "&Print"
                               << "Print this reminder notice";
        QTest::newRow("view") << "&View"
                              << "View this reminder notice";
        QTest::newRow("help") << "&Help"
                              << "Display help information";
    }
    void toolbarHints()
    {
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        // Opened with no dealer given, because tooltips do not depend on any record.
        m_s->open();
        QCOMPARE(form().button(caption)->statusTip(), hint);
        // The Close button has no caption in the list above and is only found by its tip.
        QVERIFY(m_s->control<QToolButton>("Close this screen"));
    }

    void theNavigatorNeverEnablesSave()
    {
        openOnThreeRecords();
        showDetails();
        QCOMPARE(details().transactionId()->text(), QStringLiteral("R0001"));
        QVERIFY(details().form().value(field::MCO_NSB_Buyer).toBool());
        details().nextButton()->setFocus();
        // Three Next clicks over three records: the third one at R0003 stays put instead of
        // wrapping. After each move, neither Save nor the changed mark may appear.
        for (const char* expected : {"R0002", "R0003", "R0003"}) {
            QTest::mouseClick(details().nextButton(), Qt::LeftButton);
            QCOMPARE(details().transactionId()->text(), QString::fromLatin1(expected));
            QVERIFY(!form().button("&Save")->isEnabled());
            QVERIFY(!form().marks().changed());
        }
        QTest::mouseClick(details().priorButton(), Qt::LeftButton);
        QCOMPARE(details().transactionId()->text(), QStringLiteral("R0002"));
        QCOMPARE(details().action()->currentText(), QStringLiteral("Reminder"));
        // R0002 was stored without the buyer flag, so moving back must clear the checkbox left
        // from R0001.
        QVERIFY(!details().form().value(field::MCO_NSB_Buyer).toBool());
        QVERIFY(!form().button("&Save")->isEnabled());
    }

    // Edits pending: Save and Cancel only; Cancel shows the record as stored again.
    void pendingEditsAllowOnlySaveAndCancel_data()
    {
        QTest::addColumn<bool>("box");
        QTest::newRow("typing a transaction ID") << false;
        QTest::newRow("ticking a defect box") << true;
    }
    void pendingEditsAllowOnlySaveAndCancel()
    {
        QFETCH(bool, box);
        openOnThreeRecords();
        showDetails();
        // Either kind of control edit must raise the same pending state.
        if (box)
            clickBox(form().findChild<QCheckBox*>(field::POAMissing));
        else
            typeTransactionId("X9");
        QVERIFY(form().marks().changed());
        // While an edit is pending, the navigator, New, Delete, Print and View are all disabled.
        QCOMPARE(enabledCommands(form()), (QStringList{"Save", "Cancel"}));
        m_s->click("Cancel current changes");
        QCOMPARE(details().transactionId()->text(), QStringLiteral("R0001"));
        QVERIFY(!form().findChild<QCheckBox*>(field::POAMissing)->isChecked());
        QCOMPARE(enabledCommands(form()), (QStringList{"New", "Delete", "Print", "View", "navigator"}));
        // Cancel reloads the record from the table, which never received the edit.
        QCOMPARE(m_s->stored(m_first, field::TransactionNumber).toString(), QStringLiteral("R0001"));
    }

    void aNewRecordStartsInitialAndIsDueFourteenDaysOn()
    {
        openOnThreeRecords();
        m_s->click("Add a new document to track");
        QCOMPARE(form().pages()->currentWidget(), form().details());
        QVERIFY(details().transactionId()->hasFocus());
        QVERIFY(details().transactionId()->text().isEmpty());
        QCOMPARE(details().action()->currentText(), QStringLiteral("Initial"));
        for (QCheckBox* box : form().findChildren<QCheckBox*>())
            QVERIFY(!box->isChecked());
        QCOMPARE(enabledCommands(form()), (QStringList{"Save", "Cancel"}));
        // Typed in lowercase but stored as R0004, as checked after the save.
        typeTransactionId("r0004");
        QDateEdit* date = details().transactionDate();
        date->setFocus();
        date->setDate(QDate(2026, 3, 2));
        QTest::keyClick(date, Qt::Key_Return); // Enter leaves the field
        QVERIFY(!date->hasFocus());
        // Leaving an empty due date fills it with the transaction date plus fourteen days:
        // 2026-03-02 becomes 2026-03-16.
        QCOMPARE(details().dueDate()->date(), QDate(2026, 3, 16));
        // A due date already there stays when the transaction date is left again.
        details().dueDate()->setDate(QDate(2026, 3, 10));
        date->setFocus();
        QTest::keyClick(date, Qt::Key_Return);
        QCOMPARE(details().dueDate()->date(), QDate(2026, 3, 10));
        m_s->click("Save current changes");
        const int key = form().record().key();
        QVERIFY(key != 0);
        QCOMPARE(m_s->stored(key, field::TransactionNumber).toString(), QStringLiteral("R0004"));
        QCOMPARE(m_s->stored(key, field::IvDealerID).toInt(), m_s->dealers.harlan);
        QCOMPARE(m_s->stored(key, field::Status).toString(), QStringLiteral("I"));
        QCOMPARE(m_s->stored(key, field::TransactionDate).toString(), QStringLiteral("2026-03-02"));
        QCOMPARE(m_s->stored(key, field::DueDate).toString(), QStringLiteral("2026-03-10"));
        QCOMPARE(enabledCommands(form()), (QStringList{"New", "Delete", "Print", "View", "navigator"}));
    }

    void cancelDropsANewRecord()
    {
        openOnThreeRecords();
        m_s->click("Add a new document to track");
        typeTransactionId("R0009");
        m_s->click("Cancel current changes");
        // Cancelling an unsaved new record adds no row, and the details page returns to the record
        // that was current before.
        QCOMPARE(m_s->rows("IvDocTrk"), 3);
        QCOMPARE(details().transactionId()->text(), QStringLiteral("R0001"));
    }

    void switchingPagesWithAPendingChangeAsks_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("stored");
        QTest::newRow("yes saves") << true << "R0001A";
        QTest::newRow("no drops the edits") << false << "R0001";
    }
    void switchingPagesWithAPendingChangeAsks()
    {
        QFETCH(bool, yes);
        QFETCH(QString, stored);
        openOnThreeRecords();
        showDetails();
        details().transactionId()->setFocus();
        // Moves the cursor to the end of the field so the typed A is appended, giving R0001A.
        details().transactionId()->end(false);
        QTest::keyClicks(details().transactionId(), "A");
        m_s->prompter.setNextAnswer(yes ? Prompter::Answer::Yes : Prompter::Answer::No);
        form().pages()->setCurrentIndex(0);
        // This prompt says Changes with a capital C and offers only Yes and No. The close prompt
        // below uses a lowercase c and adds Cancel.
        QCOMPARE(m_s->prompter.shown, QStringList{"confirm: Save Changes ?"});
        QCOMPARE(m_s->prompter.buttonSets, QList<Prompter::Buttons>{Prompter::Buttons::YesNo});
        QCOMPARE(form().pages()->currentIndex(), 0);
        // Yes stores R0001A. No leaves R0001 stored and reloads it into the field, so in both
        // cases the field equals the stored value.
        QCOMPARE(m_s->stored(m_first, field::TransactionNumber).toString(), stored);
        QVERIFY(!form().marks().changed());
        QCOMPARE(details().transactionId()->text(), stored);
        // Back to the details page: nothing pending, nothing asked.
        showDetails();
        // Once the save or discard is done, returning to the details page raises no second prompt.
        QCOMPARE(m_s->prompter.shown.size(), 1);
    }

    void aRefusedSaveKeepsTheDetailsPage()
    {
        openOnThreeRecords();
        showDetails();
        // A text the table refuses, as another program could have left in the field.
        details().transactionId()->setMaxLength(40);
        // Sixteen characters are more than the table accepts, so the save answered with Yes fails.
        typeTransactionId(QString(16, 'X'));
        m_s->prompter.setNextAnswer(Prompter::Answer::Yes);
        form().pages()->setCurrentIndex(0);
        QCOMPARE(form().pages()->currentWidget(), form().details());
        QVERIFY(form().marks().changed());
        // The prompts are the confirmation and then an error. The page switch is refused and the
        // edit stays pending, so nothing is lost.
        QCOMPARE(m_s->prompter.shown.size(), 2);
        QVERIFY(m_s->prompter.shown.last().startsWith("error: "));
        QCOMPARE(m_s->stored(m_first, field::TransactionNumber).toString(), QStringLiteral("R0001"));
    }

    void closingWithEditsAndCancelKeepsThem()
    {
        openOnThreeRecords();
        showDetails();
        typeTransactionId("R0001B");
        m_s->prompter.setNextAnswer(Prompter::Answer::Cancel);
        // Cancel makes close() return false, so the window stays visible with the typed text still
        // pending.
        QVERIFY(!form().close());
        QCOMPARE(m_s->prompter.shown, QStringList{"confirm: Save changes ?"});
        QCOMPARE(m_s->prompter.buttonSets, QList<Prompter::Buttons>{Prompter::Buttons::YesNoCancel});
        QVERIFY(form().isVisible());
        QCOMPARE(details().transactionId()->text(), QStringLiteral("R0001B"));
        QVERIFY(form().marks().changed());
    }

    void enteringAnEmptyActionOpensItsList()
    {
        // Stored with no status, so the action combo opens with no selection.
        m_s->addRecord(m_s->dealers.bayside, "B0001"); // no notice level
        m_s->open(m_s->dealers.bayside);
        showDetails();
        QComboBox* action = details().action();
        QCOMPARE(action->currentIndex(), -1);
        action->setFocus(Qt::TabFocusReason);
        // The popup opens asynchronously after tab focus, hence QTRY_VERIFY.
        QTRY_VERIFY(action->view()->isVisible());
        action->hidePopup();
        // Opening and hiding the list alone must not count as an edit.
        QVERIFY(!form().marks().changed());
    }

    void enterMovesOutOfAMemo()
    {
        openOnThreeRecords();
        showDetails();
        QPlainTextEdit* memo = details().notes();
        memo->setFocus();
        QTest::keyClicks(memo, "Left a message");
        // Return leaves the memo instead of adding a line break, so the text stays exactly as
        // typed. The typing itself still marks the record changed.
        QTest::keyClick(memo, Qt::Key_Return);
        QVERIFY(!memo->hasFocus());
        QCOMPARE(memo->toPlainText(), QStringLiteral("Left a message"));
        QVERIFY(form().marks().changed());
    }

    // Delete only for a stored record with nothing pending; it asks with the transaction ID.
    void deleteOnlyAStoredRecordWithNothingPending()
    {
        m_s->open(m_s->dealers.arden); // no records
        // With no records, only New and the navigator are enabled.
        QCOMPARE(enabledCommands(form()), (QStringList{"New", "navigator"}));
        m_s->click("Add a new document to track");
        QVERIFY(!form().button("&Delete")->isEnabled());
        typeTransactionId("A1");
        m_s->click("Save current changes");
        QVERIFY(form().button("&Delete")->isEnabled());
        m_s->prompter.setNextAnswer(Prompter::Answer::Yes);
        m_s->click("Delete this tracking record");
        // The confirmation names the record by its transaction ID.
        QCOMPARE(m_s->prompter.texts(), QStringList{"Delete A1"});
        QCOMPARE(m_s->rows("IvDocTrk"), 0);
        // After the only record is deleted, nothing stored is current, so Delete turns off again.
        QVERIFY(!form().button("&Delete")->isEnabled());
    }

    // Without its tables the window says so and offers no editing.
    void tablesThatCannotBeOpened()
    {
        m_s->dm->closeDocTrackingTable();
        m_s->dm->connection().exec("DROP TABLE IvDocTrk");
        // A view that has only the key column replaces the table, so opening the tracking files
        // fails.
        m_s->dm->connection().exec("CREATE VIEW IvDocTrk AS SELECT 1 AS DocTrkIdCode");
        m_s->open(m_s->dealers.harlan);
        QCOMPARE(m_s->prompter.shown, QStringList{"error: Error Opening Document Tracking Files"});
        QVERIFY(!form().marks().tablesOpen());
        // With the tables not open, every toolbar command is off. Only the Close button still
        // works.
        QCOMPARE(enabledCommands(form()), QStringList{});
        QVERIFY(!details().transactionId()->isEnabled());
        QCOMPARE(form().recordGrid()->model()->rowCount(), 0);
        QVERIFY(m_s->control<QToolButton>("Close this screen")->isEnabled());
    }

    void printAndViewChooseTheNoticeByLevel_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("heading");
        QTest::newRow("I") << "I"
                           << "ZEB TAGDESK AGENCY";
        QTest::newRow("R") << "R"
                           << "DOCUMENT CHECKING";
        QTest::newRow("none") << ""
                              << "DOCUMENT CHECKING";
    }
    void printAndViewChooseTheNoticeByLevel()
    {
        QFETCH(QString, status);
        QFETCH(QString, heading);
        m_s->addRecord(m_s->dealers.bayside, "B0042", {{field::Status, status}});
        m_s->open(m_s->dealers.bayside);
        const report::Document doc = report::layoutReport(form().notice(), QDateTime::currentDateTime());
        QCOMPARE(doc.pages.first().lines().first(), heading);
        bool previewed = false;
        // The handler is registered before the click because the preview runs modally. It checks
        // that the preview opens on the first page, then closes it so the click can return.
        whenModal<ReportPreview>([&previewed](ReportPreview* preview) {
            previewed = preview->currentPage() == 0;
            preview->close();
        });
        m_s->click("View this reminder notice");
        QTRY_VERIFY(previewed);
    }
};

QTEST_MAIN(TestDocumentTrackingWindow)
#include "tst_document_tracking_window.moc"
