/*
 * Tests the title-form sequence rules, from pure helpers up to the database. checkPrintRun weighs
 * typed batch rows and voids against the printed count over a list of available forms, comparing
 * numeric values rather than text. It returns either refusal text or a plan naming the form
 * numbers to mark printed or voided. The database tests follow a fixed order: open the title
 * tables, receive a series, add a title file, build a plan from availableTitleForms, then call
 * applyPrintRun. applyPrintRun returns refusal text when another computer has overtaken the plan,
 * and throws Error on a database failure.
 */
#include "host/handled_host_files.h"
#include "inventory/sequence_control.h"
#include "inventory/title_fixture.h"
#include "inventory/title_inventory.h"
#include "support/refusing_trigger.h"

#include <QTest>

using namespace dv;
using namespace dv::test;

using Batches = QList<TitleBatch>;
// Registers the batch list type, so balance_data can keep it in a column.
Q_DECLARE_METATYPE(Batches)

namespace {

// Available forms K4500101 to K4500110 in series 1, then K999 and K1000 in series 2.
QList<TitleForm> sampleForms()
{
    QList<TitleForm> forms;
    for (int i = 0; i < 10; ++i)
        forms.append({i + 1, 1, QStringLiteral("K45001%1").arg(i + 1, 2, 10, QLatin1Char('0'))});
    // K999 and K1000 are forms 11 and 12. Their text order differs from their numeric order.
    forms.append({11, 2, QStringLiteral("K999")});
    forms.append({12, 2, QStringLiteral("K1000")});
    return forms;
}

} // namespace

class TestSequenceControl : public QObject
{
    Q_OBJECT

private slots:
    void titleNumberValue_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<qint64>("value");
        QTest::newRow("letter and digits") << "K4500101" << qint64(4500101);
        QTest::newRow("K999") << "K999" << qint64(999);
        QTest::newRow("K1000") << "K1000" << qint64(1000);
        // Only the first character is skipped, digit or not, so "12345" gives 2345. A non-digit
        // after it, or an empty number, gives 0.
        QTest::newRow("digits only") << "12345" << qint64(2345);
        QTest::newRow("letters after the first") << "KA12" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
    }
    void titleNumberValue()
    {
        QFETCH(QString, number);
        QTEST(dv::titleNumberValue(number), "value");
    }

    void lastFormPreselected_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("printed");
        QTest::addColumn<int>("last");
        // The result is first plus printed less one, capped at the last of the 12 forms: 0+3-1 is
        // 2, 4+1-1 is 4, and 8+10-1 would be 17, so it stops at 11.
        QTest::newRow("3 titles from the first form") << 0 << 3 << 2;
        QTest::newRow("one title") << 4 << 1 << 4;
        QTest::newRow("past the last form") << 8 << 10 << 11;
    }
    void lastFormPreselected()
    {
        QFETCH(int, first);
        QFETCH(int, printed);
        QTEST(lastFormIndex(12, first, printed), "last");
    }

    // The run balances, and exactly the forms that balanced are marked.
    void balance_data()
    {
        QTest::addColumn<Batches>("batches");
        QTest::addColumn<QStringList>("voids");
        QTest::addColumn<int>("printed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QList<int>>("printedForms");
        QTest::addColumn<QList<int>>("voidedForms");
        QTest::newRow("three titles, no voids") << Batches{{"K4500101", "K4500103"}} << QStringList() << 3
                                                << QString() << QList<int>{1, 2, 3} << QList<int>();
        // Four forms less one void balance three printed. The voided form is listed apart and kept
        // out of the printed list.
        QTest::newRow("jammed form K4500102") << Batches{{"K4500101", "K4500104"}} << QStringList{"K4500102"}
                                              << 3 << QString() << QList<int>{1, 3, 4} << QList<int>{2};
        // The batch rows add up: two forms plus one form make the three printed.
        QTest::newRow("two batch rows for three")
            << Batches{{"K4500101", "K4500102"}, {"K4500110", "K4500110"}} << QStringList() << 3 << QString()
            << QList<int>{1, 2, 10} << QList<int>();
        // The message puts the counted entries first and the printed count in parentheses: here
        // four forms are counted against three printed.
        QTest::newRow("entries above the count")
            << Batches{{"K4500101", "K4500104"}} << QStringList() << 3
            << "4 Entries don't balance with printed count (3)" << QList<int>() << QList<int>();
        // Three forms in the batch less one void leave two, one short of the count.
        QTest::newRow("entries below the count")
            << Batches{{"K4500101", "K4500103"}} << QStringList{"K4500102"} << 3
            << "2 Entries don't balance with printed count (3)" << QList<int>() << QList<int>();
        // Values, not texts: K999 to K1000 is two forms (as text "K999" sorts after "K1000").
        QTest::newRow("K999 to K1000") << Batches{{"K999", "K1000"}} << QStringList() << 2 << QString()
                                       << QList<int>{11, 12} << QList<int>();
        // Balanced by the figures, but a void outside the batches leaves four forms to mark.
        QTest::newRow("void outside the batch")
            << Batches{{"K4500101", "K4500104"}} << QStringList{"K4500108"} << 3
            << "4 Entries don't balance with printed count (3)" << QList<int>() << QList<int>();
        // Overlapping rows count K4500102 and K4500103 twice: only four forms were used.
        QTest::newRow("overlapping batches")
            << Batches{{"K4500101", "K4500103"}, {"K4500102", "K4500104"}} << QStringList() << 6
            << "4 Entries don't balance with printed count (6)" << QList<int>() << QList<int>();
        // A row lacking either serial, and an empty void entry, are skipped, so only K4500105 is
        // counted.
        QTest::newRow("empty rows ignored")
            << Batches{{"K4500105", "K4500105"}, {"", ""}, {"", "K4500109"}} << QStringList{""} << 1
            << QString() << QList<int>{5} << QList<int>();
    }
    void balance()
    {
        QFETCH(Batches, batches);
        QFETCH(QStringList, voids);
        QFETCH(int, printed);
        const PrintRunCheck check = checkPrintRun(sampleForms(), batches, voids, printed);
        // The refusal text is compared even when it is empty, and a plan must exist exactly when
        // it is empty.
        QTEST(check.refusal, "refusal");
        QFETCH(QString, refusal);
        QCOMPARE(check.plan.has_value(), refusal.isEmpty());
        if (!check.plan)
            return;
        QTEST(check.plan->printed, "printedForms");
        QTEST(check.plan->voided, "voidedForms");
    }

    // The count includes both ends: K4500101 to K4500104 holds four forms.
    void batchCount() { QCOMPARE(dv::batchCount({"K4500101", "K4500104"}), qint64(4)); }

    void entryRefusal_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("earlierVoids");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("available") << "K4500102" << QStringList() << QString();
        // An empty entry gets no refusal.
        QTest::newRow("empty") << "" << QStringList() << QString();
        QTest::newRow("not available") << "K4500199" << QStringList() << "Invalid Title Number";
        // A number already among the earlier voids is refused with its own text, even though it is
        // an available form.
        QTest::newRow("void entered twice")
            << "K4500102" << QStringList{"K4500105", "K4500102"}
            << "K4500102 is already entered as a void; each voided form is entered once.";
    }
    void entryRefusal()
    {
        QFETCH(QString, number);
        QFETCH(QStringList, earlierVoids);
        QSet<QString> serials;
        for (const TitleForm& form : sampleForms())
            serials.insert(form.serial);
        QTEST(dv::entryRefusal(serials, number, earlierVoids), "refusal");
    }

    // Each row gives the cell being left and that row's two entries, in a grid of 10 rows.
    void batchFocus_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("toRow"); // -1: past the grid
        QTest::addColumn<int>("toColumn");
        // Leaving First moves to the same row's Last, even when Last is empty. Leaving Last moves
        // on only if Last holds a number or the row is wholly empty. Leaving Last of the final row
        // gives no cell.
        QTest::newRow("First to Last") << 0 << 0 << "K4500101"
                                       << "" << 0 << 1;
        QTest::newRow("Last to the next First") << 0 << 1 << "K4500101"
                                                << "K4500103" << 1 << 0;
        QTest::newRow("Last missing: stays") << 2 << 1 << "K4500101"
                                             << "" << 2 << 1;
        QTest::newRow("empty row: on") << 3 << 1 << ""
                                       << "" << 4 << 0;
        QTest::newRow("last row: out") << 9 << 1 << "K4500101"
                                       << "K4500101" << -1 << -1;
    }
    void batchFocus()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, toRow);
        QFETCH(int, toColumn);
        const std::optional<BatchCell> next = nextBatchCell({row, column}, {first, last}, 10);
        QCOMPARE(next.has_value(), toRow >= 0);
        if (next)
            QCOMPARE(*next, (BatchCell{toRow, toColumn}));
    }

    // The forms, the series' counts, the file's row and the handled-file record
    // change together.
    void applyRun()
    {
        TitleFixture fx;
        fx.openTitles();
        // Receiving ten forms creates the series whose statuses formStatuses reads below, one
        // character per form.
        const int series = fx.receiveTitles("K4500101", "K4500110", 10);
        const QByteArray contents = titleFileOf(3);
        const int title = fx.addTitleFile("DVTITLE.20260309", contents);
        // The plan is built from the forms the database offers: four used, K4500102 voided, three
        // printed.
        const PrintRunCheck check = checkPrintRun(availableTitleForms(fx.dm->connection()),
                                                  {{"K4500101", "K4500104"}}, {"K4500102"}, 3);
        QVERIFY(check.plan);
        // The fixed clock supplies the printed and modification dates and the print time checked
        // below.
        fx.clock.clock().set(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
        applyPrintRun(*fx.dm, *check.plan, {title, "DVTITLE.20260309", QDate(2026, 3, 9), {}, contents});

        // Forms 1, 3 and 4, which were printed, read 1; form 2, which was voided, reads 3; the six
        // untouched forms stay A, matching the available count.
        QCOMPARE(fx.formStatuses(series), QStringLiteral("1311AAAAAA"));
        QCOMPARE(fx.formsAvailable(series), 6);
        // Four detail rows and four history rows: one for each form used, that is three printed
        // plus one void.
        QCOMPARE(fx.rows("TitleDtl", "IvTitleFileDate = '2026-03-09' AND IvPrintedDate = '2026-03-10' AND "
                                     "IvModDate = '2026-03-10' AND IvClerk = 'MROSS'"),
                 4);
        QCOMPARE(fx.rows("THistory", "IvAction IN ('1', '3')"), 4);
        QCOMPARE(fx.rows("TitlePrn", "Printed = 1 AND PrintDate = '2026-03-10 09:30:00' AND Clerk = 'MROSS'"),
                 1);
        // The handled-file record is keyed by the stamp of name and contents, so the same name
        // with other contents is not handled.
        QVERIFY(isHandledHostFile(fx.dm->connection(), stampOf("DVTITLE.20260309", contents)));
        QVERIFY(!isHandledHostFile(fx.dm->connection(), stampOf("DVTITLE.20260309", titleFileOf(4))));
        // The next run offers only the forms left.
        QCOMPARE(availableTitleForms(fx.dm->connection()).constFirst().serial, QStringLiteral("K4500105"));
    }

    // A run planned on forms that another computer used or deleted meanwhile, or for a
    // file it printed meanwhile, is not recorded: the reason comes back, nothing changes.
    void runOvertakenByAnotherComputerIsRefused_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("same file printed")
            << "print this file" << titleFilePrintedMeanwhileText("DVTITLE.20260309");
        QTest::newRow("forms used by another file") << "print another file" << formsTakenMeanwhileText();
        QTest::newRow("series deleted") << "delete the series" << formsTakenMeanwhileText();
    }
    void runOvertakenByAnotherComputerIsRefused()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, refusal);
        TitleFixture fx;
        fx.openTitles();
        const int series = fx.receiveTitles("K4500101", "K4500110", 10);
        const int title = fx.addTitleFile("DVTITLE.20260309", titleFileOf(3));
        const int another = fx.addTitleFile("DVTITLE.20260310", titleFileOf(3), QDate(2026, 3, 10));
        // The plan is made before the second computer acts, while its forms are still available.
        const PrintRunCheck check =
            checkPrintRun(availableTitleForms(fx.dm->connection()), {{"K4500101", "K4500103"}}, {}, 3);
        QVERIFY(check.plan);

        // The second computer works through its own DataModule on the same data, and opens both
        // sets of title tables before it prints or deletes.
        const std::unique_ptr<DataModule> other = fx.secondComputer();
        QVERIFY(other->openTitlePrintTables() && other->openTitleTables());
        if (meanwhile == "delete the series") {
            // deleteTitleSeries asks through the prompter, so the answer Yes is queued first to
            // let the deletion go ahead.
            fx.prompter.setNextAnswer(Prompter::Answer::Yes);
            QVERIFY(deleteTitleSeries(*other, fx.prompter, series));
        } else {
            const bool sameFile = meanwhile == "print this file";
            // The second computer applies the same plan, and the empty string it must return means
            // the run was recorded.
            QCOMPARE(applyPrintRun(*other, *check.plan,
                                   {sameFile ? title : another,
                                    sameFile ? "DVTITLE.20260309" : "DVTITLE.20260310",
                                    QDate(2026, 3, 9),
                                    {},
                                    {}}),
                     QString());
        }
        // The state is captured after the second computer acted, so the checks below show that the
        // refused run changed nothing further.
        const QString statuses = fx.formStatuses(series);
        const int printedFiles = fx.rows("TitlePrn", "Printed = 1");

        QCOMPARE(applyPrintRun(*fx.dm, *check.plan, {title, "DVTITLE.20260309", QDate(2026, 3, 9), {}, {}}),
                 refusal);
        QCOMPARE(fx.formStatuses(series), statuses);
        QCOMPARE(fx.rows("TitlePrn", "Printed = 1"), printedFiles);
        // Deleting the series leaves no form outside status A; otherwise, the three forms the
        // second computer printed remain.
        QCOMPARE(fx.rows("TitleDtl", "IvStat <> 'A'"), meanwhile == "delete the series" ? 0 : 3);
    }

    void failedRunChangesNothing()
    {
        TitleFixture fx;
        fx.openTitles();
        const int series = fx.receiveTitles("K4500101", "K4500110", 10);
        const int title = fx.addTitleFile("DVTITLE.20260309", titleFileOf(3));
        // A trigger refuses every UPDATE of TitlePrn with a disk error, so the run fails when it
        // writes the printed-file record.
        refuseChanges(fx.dm->connection(), "refuse_print", "UPDATE", "TitlePrn", "disk I/O error");
        const PrintRunCheck check =
            checkPrintRun(availableTitleForms(fx.dm->connection()), {{"K4500101", "K4500103"}}, {}, 3);
        QVERIFY(check.plan);
        // A database failure comes out as a thrown Error, not as returned refusal text.
        QVERIFY_THROWS_EXCEPTION(
            Error,
            applyPrintRun(*fx.dm, *check.plan, {title, "DVTITLE.20260309", QDate(2026, 3, 9), {}, {}}));
        // None of the run's writes survive: all ten forms stay available, no file is marked
        // printed, and no handled-file record exists.
        QCOMPARE(fx.formStatuses(series), QStringLiteral("AAAAAAAAAA"));
        QCOMPARE(fx.formsAvailable(series), 10);
        QCOMPARE(fx.rows("TitlePrn", "Printed = 1"), 0);
        QCOMPARE(fx.rows("HostFiles"), 0);
    }
};

// Runs every private slot of TestSequenceControl without a GUI application.
QTEST_GUILESS_MAIN(TestSequenceControl)
#include "tst_sequence_control.moc"
