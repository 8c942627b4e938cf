/*
 * Tests receiving title forms into a series (a TitleMtr row, one TitleDtl row per form, THistory
 * rows), the rollback of a failed receipt, and how title receiving rules differ from the vault. It
 * also covers availability counts, deleting a series (including a print from a second computer
 * during the confirmation), supervisor status changes with the action they log, and the history
 * report helpers. Each test gets a fresh TitleFixture from init.
 */
#include "inventory/receiving_rules.h"
#include "inventory/title_fixture.h"
#include "inventory/title_inventory.h"
#include "support/meanwhile_prompter.h"
#include "support/refusing_trigger.h"

#include <QTest>

using namespace dv;
using namespace dv::test;

class TestTitleInventory : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TitleFixture> m_fx;

    TitleFixture& fx() { return *m_fx; }

private slots:
    void init()
    {
        m_fx = std::make_unique<TitleFixture>();
        m_fx->openTitles();
    }
    void cleanup() { m_fx.reset(); }

    void fiveHundredFormsInOneSeries()
    {
        // receiveTitles returns the new series key. The received date and clerk checked below are
        // the fixture's.
        const int series = fx().receiveTitles("K4500101", "K4500600", 500);
        QCOMPARE(fx().rows("TitleMtr"), 1);
        QCOMPARE(fx().rows("TitleMtr",
                           "IvCount = 500 AND IvAvailable = 500 AND IvSerialBeg = 'K4500101' AND "
                           "IvSerialEnd = 'K4500600' AND AgencyID = ? AND IvRcvdDate = '2026-03-09' "
                           "AND IvClerk = 'MROSS'",
                           {fx().agencyId}),
                 1);
        QCOMPARE(fx().rows("TitleDtl",
                           "IvMasterID = ? AND IvStat = 'A' AND IvRcvdDate = '2026-03-09' AND "
                           "IvControlID IS NULL AND IvPrintedDate IS NULL AND IvTitleFileDate IS NULL",
                           {series}),
                 500);
        // The newest detail row holds the last serial of the range, so serials are generated
        // through to K4500600.
        QCOMPARE(fx().value("SELECT IvSerial FROM TitleDtl ORDER BY DetailIdCode DESC").toString(),
                 QStringLiteral("K4500600"));
        // Every form is recorded as received; the vault is untouched.
        QCOMPARE(fx().rows("THistory", "IvAction = 'A' AND IvNewStat = 'A'"), 500);
        // Title receiving writes no vault master or detail rows.
        QCOMPARE(fx().rows("IvMaster") + fx().rows("IvDetail"), 0);
    }

    // A series is written whole or not at all.
    void failedFormLeavesNothingBehind()
    {
        // Installs a trigger that fails the TitleDtl insert for K4500150, the 50th form. The 49
        // forms already inserted, the master row and their history rows must all be rolled back.
        refuseChanges(fx().dm->connection(), "refuse_form", "INSERT", "TitleDtl", "disk I/O error",
                      "NEW.IvSerial = 'K4500150'");
        QVERIFY_THROWS_EXCEPTION(Error, fx().receiveTitles("K4500101", "K4500200", 100));
        QCOMPARE(fx().rows("TitleMtr") + fx().rows("TitleDtl") + fx().rows("THistory"), 0);
    }

    // Title series differ from vault series: templates show as they are, the mask is
    // the begin template for every tag type, quantities-only serials stay as typed,
    // and only title series of the same template count as duplicates.
    void titleRulesDifferFromTheVault()
    {
        const ReceivingTemplate passenger = fx().tpl("PASSENGER");
        const ReceivingEntry entry{"A10BCD", "A10BCD", "1"};
        // For titles, the begin label is the bare template, while the vault prefixes the typed
        // serial's mask. The title mask stays the begin template even for a 7-character serial,
        // whereas the vault mask here follows the serial's length.
        QCOMPARE(refreshReceiving(&passenger, entry, ReceivingStock::Titles).beginLabel,
                 QStringLiteral("a99aaa"));
        QCOMPARE(refreshReceiving(&passenger, entry, ReceivingStock::Vault).beginLabel,
                 QStringLiteral("xxxxxx /a99aaa"));
        QCOMPARE(receivingMask("A10BCDE", passenger.serial, ReceivingStock::Titles),
                 QStringLiteral("a99aaa"));
        QCOMPARE(receivingMask("A10BCDE", passenger.serial, ReceivingStock::Vault),
                 QStringLiteral("a99aaaa"));
        QCOMPARE(resetEntry(ReceivingStock::Titles).quantity, QStringLiteral("1"));

        const ReceiptCheck forms =
            checkReceipt(fx().tpl("TEMP TAG FORMS"), {"", "", "20"}, {}, ReceivingStock::Titles);
        QVERIFY(forms.plan);
        QCOMPARE(forms.plan->serialBeg, QString());

        // The vault series DC0001 to DC0010 does not block a title series with the same serials.
        // Only the second title receipt, DC0005 to DC0006 inside that range, is refused.
        QVERIFY(receiveSeries(*fx().dm, fx().prompter, fx().tpl("DECAL 2027"), {"DC0001", "DC0010", "10"})
                    .saved());
        fx().receiveTitles("DC0001", "DC0010", 10, "DECAL 2027");
        const ReceiptOutcome again = receiveSeries(*fx().dm, fx().prompter, fx().tpl("DECAL 2027"),
                                                   {"DC0005", "DC0006", "2"}, ReceivingStock::Titles);
        QVERIFY(!again.saved());
        QCOMPARE(fx().prompter.last(),
                 QStringLiteral("information: Using the beginning serial and ending serial "
                                "specified, duplicate inventory would be generated."));
    }

    void masterTitleInventory()
    {
        const int series = fx().receiveTitles("K4500101", "K4500110", 10);
        fx().receiveTitles("K4600101", "K4600105", 5);
        // One printed form leaves 9 available in this series. Adding the other series' 5 gives the
        // 14 reported.
        QVERIFY(changeTitleStatus(*fx().dm, fx().formId("K4500101"), title_status::Printed));
        QCOMPARE(fx().formsAvailable(series), 9);
        QCOMPARE(showTitlesAvailable(fx().dm->connection(), fx().prompter), 14);
        QCOMPARE(fx().prompter.last(), QStringLiteral("information: 14 Titles Available"));
    }

    void deleteSeries_data()
    {
        QTest::addColumn<bool>("formUsed");
        QTest::addColumn<int>("answer"); // -1: not asked
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("deleted");
        // The question ends with the series' serial range.
        const QString question = "confirm: Delete Titles ?\n\nK4500101 - K4500105";
        QTest::newRow("all available, Yes") << false << int(Prompter::Answer::Yes) << question << true;
        QTest::newRow("all available, No") << false << int(Prompter::Answer::No) << question << false;
        QTest::newRow("a form printed")
            << true << -1 << "warning: Cannot delete inventory that is in use" << false;
    }
    void deleteSeries()
    {
        QFETCH(bool, formUsed);
        QFETCH(int, answer);
        // Received first so the test can check that deleting the other series leaves these 2 forms
        // alone.
        const int kept = fx().receiveTitles("K4600101", "K4600102", 2);
        const int series = fx().receiveTitles("K4500101", "K4500105", 5);
        // With a printed form, the deletion is refused before any question, so the row queues no
        // answer.
        if (formUsed)
            changeTitleStatus(*fx().dm, fx().formId("K4500103"), title_status::Printed);
        if (answer >= 0)
            fx().prompter.setNextAnswer(Prompter::Answer(answer));
        // Empties shown so that only the prompts of deleteTitleSeries are compared.
        fx().prompter.clear();
        QTEST(deleteTitleSeries(*fx().dm, fx().prompter, series), "deleted");
        QTEST(fx().prompter.shown.join('|'), "shown");
        QFETCH(bool, deleted);
        // The series goes with its forms and their history; the other series stays whole.
        QCOMPARE(fx().rows("TitleMtr"), deleted ? 1 : 2);
        QCOMPARE(fx().rows("TitleDtl"), deleted ? 2 : 7);
        QCOMPARE(fx().rows("THistory"), deleted ? 2 : 7 + int(formUsed));
        QCOMPARE(fx().rows("TitleDtl", "IvMasterID = ?", {kept}), 2);
    }

    // A form printed from another computer while the clerk is asked keeps the series:
    // the count is read again under the stock lock.
    void deleteSeriesPrintedFromAnotherComputerIsRefused()
    {
        const int series = fx().receiveTitles("K4500101", "K4500105", 5);
        const int title = fx().addTitleFile("DVTITLE.20260309", "1TITLE\n");
        // A second DataModule on the same data. Its print run is applied in meanwhile, which runs
        // during the delete confirmation.
        const std::unique_ptr<DataModule> other = fx().secondComputer();
        QVERIFY(other->openTitlePrintTables() && other->openTitleTables());
        MeanwhilePrompter prompter;
        prompter.setNextAnswer(Prompter::Answer::Yes);
        prompter.meanwhile = [&] {
            const PrintRunCheck check =
                checkPrintRun(availableTitleForms(other->connection()), {{"K4500101", "K4500101"}}, {}, 1);
            QVERIFY(check.plan);
            QCOMPARE(
                applyPrintRun(*other, *check.plan, {title, "DVTITLE.20260309", QDate(2026, 3, 9), {}, {}}),
                QString());
        };
        // Yes was answered, yet the delete throws: it reads the count again and finds K4500101
        // printed.
        QCOMPARE(errorMessageOf([&] { deleteTitleSeries(*fx().dm, prompter, series); }),
                 QStringLiteral("Cannot delete inventory that is in use"));
        // One status character per form: the printed first form is "1", the others "A". The 6
        // history rows are 5 receipts plus 1 print.
        QCOMPARE(fx().formStatuses(series), QStringLiteral("1AAAA"));
        QCOMPARE(fx().formsAvailable(series), 4);
        QCOMPARE(fx().rows("THistory"), 6);
    }

    void deleteWithoutSeries()
    {
        // Key 0 stands for no series and only shows a message.
        QVERIFY(!deleteTitleSeries(*fx().dm, fx().prompter, 0));
        QCOMPARE(fx().prompter.shown, QStringList{"information: Nothing to delete"});
    }

    void supervisorStatusChange_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("available");
        QTest::addColumn<QString>("action");
        // The action column is the latest THistory action for the form. "2" back to "A" logs "F".
        // An unchanged status returns false and adds nothing, so the receipt's "A" stays latest.
        QTest::newRow("A to 2") << "A"
                                << "2" << true << 4 << "2";
        QTest::newRow("A to 2 to A") << "2"
                                     << "A" << true << 5 << "F";
        QTest::newRow("1 to 3") << "1"
                                << "3" << true << 4 << "3";
        QTest::newRow("unchanged") << "A"
                                   << "A" << false << 5 << "A";
    }
    void supervisorStatusChange()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        const int series = fx().receiveTitles("K4500101", "K4500105", 5);
        const int form = fx().formId("K4500102");
        // Moves the form to the starting status first. That change adds a history row of its own.
        if (before != title_status::Available)
            QVERIFY(changeTitleStatus(*fx().dm, form, before));
        QTEST(changeTitleStatus(*fx().dm, form, after), "changed");
        QCOMPARE(fx().formStatus("K4500102"), after);
        QTEST(fx().formsAvailable(series), "available");
        QTEST(fx().value("SELECT IvAction FROM THistory WHERE IvDetailID = ? ORDER BY HistoryIdCode DESC",
                         {form})
                  .toString(),
              "action");
    }

    void historyRowsForTheReport()
    {
        fx().receiveTitles("K4500101", "K4500101", 1);
        const int form = fx().formId("K4500101");
        changeTitleStatus(*fx().dm, form, title_status::ValidatedVoid);
        const QList<QVariantMap> rows = titleHistoryRows(fx().dm->connection(), form);
        // One row for the receipt, one for the void. Row 1 gives the void's display strings.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(titleHistoryRowCount(fx().dm->connection(), form), 2);
        QCOMPARE(rows.at(1).value(field::ActionStr).toString(), QStringLiteral("Voided"));
        QCOMPARE(rows.at(1).value(field::OldStatStr).toString(), QStringLiteral("Available"));
        QCOMPARE(rows.at(1).value(field::StatStr).toString(), QStringLiteral("Validated Void"));
        QCOMPARE(titleHistoryCaption("K4500101"), QStringLiteral("Title History - K4500101"));
        QCOMPARE(noTitleHistoryText("K4500101"), QStringLiteral("No History Available for K4500101"));
    }
};

QTEST_GUILESS_MAIN(TestTitleInventory)
#include "tst_title_inventory.moc"
