// Packing List Selection: the two dealer lists and when printing commits.
#include "dealers/screens/packing_list_selection_dialog.h"
#include "dealers/screens/screen_driver.h"
#include "dealers/shipping_fixture.h"
#include "report/report.h"

#include <QListWidget>

using namespace dv;
using namespace dv::test;

// Each test gets a fresh driver in which one DECAL 2027 series of 100 has been received and five
// units shipped to each of the three dealers, and the dialog is then opened.
class TestPackingListSelectionDialog : public QObject
{
    Q_OBJECT

private:
    using Driver = ScreenDriver<PackingListSelectionDialog, ShippingFixture>;
    // Recreated in init and released in cleanup, so no state carries over between test functions
    // or data rows.
    std::unique_ptr<Driver> m_drv;
    Driver& d() { return *m_drv; }

    // Collects the item texts row by row, so comparisons check the order of the list and not only
    // what is in it.
    static QStringList names(const QListWidget* list)
    {
        QStringList out;
        for (int row = 0; row < list->count(); ++row)
            out.append(list->item(row)->text());
        return out;
    }
    // Counts the IvGroups rows whose IvPrint is 1; the commit sets this on each group it prints.
    int printedGroups() { return d().rows("IvGroups", "IvPrint = 1"); }

private slots:
    void init()
    {
        m_drv = std::make_unique<Driver>();
        QDir().mkpath(d().environment.reportsFolder());
        // Receives 100 units starting at AB0001, so that each of the three shipments below, of 5
        // units each, can be filled and leaves one order row per dealer in IvOrders.
        d().receive("DECAL 2027", "AB0001", 100);
        for (int dealer : {d().dealers.bayside, d().dealers.harlan, d().dealers.arden})
            d().ship(dealer, "DECAL 2027", 5);
        // Drops the messages left by receiving and shipping, so later checks on the prompter see
        // only what the dialog itself asks.
        d().prompter.clear();
        d().open();
    }
    void cleanup() { m_drv.reset(); }

    void movesKeepTheirOrders()
    {
        PackingListSelectionDialog& form = *d().form;
        QCOMPARE(names(form.printList()),
                 QStringList({"BAYSIDE FORD LINCOLN", "HARLAN FALLS CHEVROLET", "NEW ARDEN MOTOR SALES"}));
        // When the dialog opens, every dealer is on the print list and the exclude list is empty,
        // so the move button is expected to be off.
        QVERIFY(!d().button("Move selected dealer to print list")->isEnabled());
        d().click("Remove all dealers from print list");
        QCOMPARE(names(form.excludeList()),
                 QStringList({"BAYSIDE FORD LINCOLN", "HARLAN FALLS CHEVROLET", "NEW ARDEN MOTOR SALES"}));
        // With the print list empty, there is nothing to view.
        QVERIFY(!d().button("View packing lists")->isEnabled());
        // Chosen names arrive from the bottom up.
        form.excludeList()->item(0)->setSelected(true);
        form.excludeList()->item(2)->setSelected(true);
        d().click("Move selected dealer to print list");
        // Worked example: rows 0 (Bayside) and 2 (New Arden) are selected, so New Arden is added
        // first and Bayside after it.
        QCOMPARE(names(form.printList()), QStringList({"NEW ARDEN MOTOR SALES", "BAYSIDE FORD LINCOLN"}));
        // After the move, the exclude list's current item is the one dealer left in it.
        QCOMPARE(form.excludeList()->currentItem()->text(), QStringLiteral("HARLAN FALLS CHEVROLET"));
        saveScreenshot(form, "packing_list_selection");
    }

    // Whether printing came out, and the clerk's answer: only a print that came out
    // and a Yes commit.
    void commitsOnlyAfterASuccessfulPrintAndYes_data()
    {
        QTest::addColumn<bool>("printed");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("asked");
        // In this row Yes is queued but never used, because a failed print skips the question.
        QTest::newRow("print failed") << false << true << false;
        QTest::newRow("printed, No") << true << false << true;
        QTest::newRow("printed, Yes") << true << true << true;
    }
    void commitsOnlyAfterASuccessfulPrintAndYes()
    {
        QFETCH(bool, printed);
        QFETCH(bool, yes);
        QFETCH(bool, asked);
        int copies = 0;
        // Replaces real printing; the lambda records the copy count it is given and reports
        // success or failure from the data row.
        d().form->setPrintAction([&](const report::Report&, int n) {
            copies = n;
            return printed;
        });
        // The answer is queued before the click, because the question is asked during the click.
        d().prompter.setNextAnswer(yes ? Prompter::Answer::Yes : Prompter::Answer::No);
        // "&Labels" has the same hint as "&Print".
        for (QPushButton* button : d().form->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("&Print"))
                QTest::mouseClick(button, Qt::LeftButton);
        // Two copies are requested in every row, including the one where printing then fails.
        QCOMPARE(copies, 2);
        QCOMPARE(d().prompter.texts().contains(commitQuestionText()), asked);
        // A commit marks all three shipped groups as printed and clears the three pending orders;
        // in the other rows both are left unchanged.
        QCOMPARE(printedGroups(), printed && yes ? 3 : 0);
        QCOMPARE(d().rows("IvOrders"), printed && yes ? 0 : 3);
        // The dialog is accepted only when the commit happens.
        QCOMPARE(d().form->result() == QDialog::Accepted, printed && yes);
    }
};

QTEST_MAIN(TestPackingListSelectionDialog)
#include "tst_packing_list_selection_dialog.moc"
