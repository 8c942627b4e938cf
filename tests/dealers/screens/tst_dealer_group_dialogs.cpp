/*
 * Qt Test suite for the Dealer Shipping Detail, Change Dealer and Select status dialogs, plus a
 * check that their help pages exist and are listed. A ShippingScreenDriver fixture is rebuilt for
 * each test. makeGroup must run first: it inserts a Bayside shipment of four serials with a chosen
 * status and printed flag and keeps its id in m_group. openDetail then makes that dealer and group
 * current, opens the detail dialog and replaces its password prompt with a counting stub.
 * Assertions read the dialog widgets, the prompter's recorded messages and button sets, and the
 * database through groupField, itemStatuses and value.
 */
#include "core/help_library.h"
#include "database/field_names.h"
#include "dealers/screens/assign_inventory_dialog.h"
#include "dealers/screens/change_dealer_dialog.h"
#include "dealers/screens/dealer_choice.h"
#include "dealers/screens/dealer_inventory_window.h"
#include "dealers/screens/dealer_shipping_detail_dialog.h"
#include "dealers/screens/select_status_dialog.h"
#include "dealers/screens/shipping_screen_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QRadioButton>

using namespace dv;
using namespace dv::test;

// Registers the Answer enum with the meta-type system so it can be used as a QTest data column
// type and fetched with QFETCH.
Q_DECLARE_METATYPE(dv::Prompter::Answer)

// Dealer Shipping Detail, Change Dealer and Select status.
class TestDealerGroupDialogs : public QObject
{
    Q_OBJECT

private:
    // Fixture owning the detail dialog; reset in cleanup so database changes and queued answers do
    // not leak between slots.
    std::unique_ptr<ShippingScreenDriver<DealerShippingDetailDialog>> m_s;
    // Id of the group built by makeGroup; tests read and update it by this id.
    int m_group = 0;
    // Counts the calls to the replacement password prompt; returnedAsksPasswordThenConfirmation
    // expects exactly one call.
    int m_passwordsAsked = 0;
    // The value the replacement prompt returns; init sets it back to true before each test.
    bool m_passwordGiven = true;

    DealerShippingDetailDialog& form() const { return *m_s->form; }
    // The group of four decals of Bayside in `status`, printed or not, made current.
    void makeGroup(const QString& status, bool printed)
    {
        // addShipment returns the new group's id. The print date is then set only for a printed
        // group and cleared with a null QVariant otherwise, so that Print Date agrees with the
        // printed flag.
        m_group = m_s->addShipment(m_s->dealers.bayside, "DECAL 2027",
                                   {"AB0001", "AB0002", "AB0003", "AB0004"}, status, printed);
        m_s->dm->connection().exec("UPDATE IvGroups SET IvPrintDate = ? WHERE GroupIdCode = ?",
                                   {printed ? QVariant("2026-03-02") : QVariant(), m_group});
    }
    void openDetail()
    {
        // A failed QVERIFY here only returns from this helper; Qt Test still records the failure
        // for the running test.
        m_s->dm->dealers().locate(m_s->dealers.bayside);
        QVERIFY(m_s->dm->groups().locate(m_group));
        m_s->open(m_s->dealers.bayside);
        // The prompt is replaced after open, so every later action of the dialog calls the stub,
        // which counts the call and returns m_passwordGiven.
        form().setPasswordPrompt([this](QWidget*) {
            ++m_passwordsAsked;
            return m_passwordGiven;
        });
    }
    // Enabled state of "&Printed", Save, Cancel, Chg. Dealer and Returned.
    QList<bool> detailStates() const
    {
        // Flag order: Printed, Save, Cancel, Chg. Dealer, Returned; the data rows of enablingRules
        // and the inline lists use the same order.
        return {form().printedBox()->isEnabled(), m_s->button("Save current changes")->isEnabled(),
                m_s->button("Cancel current changes")->isEnabled(),
                m_s->button("Change the dealer this inventory is assigned to")->isEnabled(),
                m_s->button("Return remaining inventory to agency")->isEnabled()};
    }
    void togglePrinted() { clickBox(form().printedBox()); }

private slots:
    void init()
    {
        m_s = std::make_unique<ShippingScreenDriver<DealerShippingDetailDialog>>();
        m_passwordsAsked = 0;
        m_passwordGiven = true;
    }
    void cleanup() { m_s.reset(); }

    void helpPagesExist_data()
    {
        // Two pages come from the dialogs' helpTopic and three from page names; each row is
        // checked in helpPagesExist.
        QTest::addColumn<QUrl>("page");
        QTest::newRow("Assign New Dealer Inventory")
            << HelpLibrary::urlForTopic(AssignInventoryDialog::helpTopic);
        QTest::newRow("Dealer Inventory") << HelpLibrary::urlForTopic(DealerInventoryWindow::helpTopic);
        for (const char* page : {"dealer_shipping_detail.html", "change_dealer.html", "select_status.html"})
            QTest::newRow(page) << HelpLibrary::urlForPage(QString::fromLatin1(page));
    }
    void helpPagesExist()
    {
        QFETCH(QUrl, page);
        // The URL must not fall back to the contents page. The page must exist as a resource under
        // its URL path, and contents.html must link to it by file name.
        QVERIFY(page != HelpLibrary::contentsUrl());
        QFile file(QLatin1Char(':') + page.path());
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(page.toString()));
        QFile contents(QStringLiteral(":/help/contents.html"));
        QVERIFY(contents.open(QIODevice::ReadOnly));
        QVERIFY(contents.readAll().contains("href=\"" + page.fileName().toLatin1() + "\""));
    }

    void shippingDetailShowsTheGroup()
    {
        // A received group with status "S" shows as On Hand; the order number is the group id, and
        // the print date is shown in the locale's short format.
        makeGroup("S", true);
        openDetail();
        QCOMPARE(form().windowTitle(), QStringLiteral("Dealer Shipping Detail"));
        QCOMPARE(form().shown("Dealer"), QStringLiteral("BAYSIDE FORD LINCOLN"));
        QCOMPARE(form().shown("Order Number"), QString::number(m_group));
        QCOMPARE(form().shown("Description"), QStringLiteral("DECAL 2027"));
        QCOMPARE(form().shown(field::Status), QStringLiteral("On Hand"));
        QCOMPARE(form().shown("Print Date"), QLocale().toString(QDate(2026, 3, 2), QLocale::ShortFormat));
        QCOMPARE(form().printedBox()->text(), QStringLiteral("&Printed"));
        QVERIFY(form().printedBox()->isChecked());
        QCOMPARE(m_s->button("Change the dealer this inventory is assigned to")->text(),
                 QStringLiteral("Chg. Dealer"));
        QCOMPARE(m_s->button("Return remaining inventory to agency")->text(), QStringLiteral("Returned"));
    }

    // "&Printed" only while shipped, "Chg. Dealer" only before printing, "Returned"
    // only after receiving and before returning; Save and Cancel only after a change.
    void enablingRules_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("printed");
        QTest::addColumn<QList<bool>>("states");
        // G is shipped, S received and R returned, as the row names say. Each row lists the
        // expected enabled flags in detailStates order.
        QTest::newRow("shipped, not printed") << "G" << false << QList<bool>{true, false, false, true, false};
        QTest::newRow("shipped, printed") << "G" << true << QList<bool>{true, false, false, false, false};
        QTest::newRow("received") << "S" << true << QList<bool>{false, false, false, false, true};
        QTest::newRow("received, not printed")
            << "S" << false << QList<bool>{false, false, false, true, true};
        QTest::newRow("returned") << "R" << true << QList<bool>{false, false, false, false, false};
    }
    void enablingRules()
    {
        QFETCH(QString, status);
        QFETCH(bool, printed);
        QFETCH(QList<bool>, states);
        makeGroup(status, printed);
        openDetail();
        QCOMPARE(detailStates(), states);
    }

    // Save and Cancel follow whether the box differs from what is stored.
    void saveAndCancelFollowThePrintedBox()
    {
        makeGroup("G", false);
        openDetail();
        // Toggling twice restores the stored value and disables Save and Cancel again, so they
        // follow a comparison with the stored flag and not a one-way dirty flag.
        togglePrinted();
        QCOMPARE(detailStates(), (QList<bool>{true, true, true, true, false}));
        togglePrinted();
        QCOMPARE(detailStates(), (QList<bool>{true, false, false, true, false}));

        togglePrinted();
        // Cancel puts back the stored unchecked state.
        m_s->click("Cancel current changes");
        QVERIFY(!form().printedBox()->isChecked());
        QCOMPARE(detailStates(), (QList<bool>{true, false, false, true, false}));

        togglePrinted();
        // Saving writes IvPrint, and the group now counts as printed, which disables Chg. Dealer.
        m_s->click("Save current changes");
        QCOMPARE(m_s->groupField(m_group, field::IvPrint).toBool(), true);
        // Printed now: the dealer can no longer be changed.
        QCOMPARE(detailStates(), (QList<bool>{true, false, false, false, false}));
        QVERIFY(m_s->prompter.shown.isEmpty());
    }

    void closingWithAChangeAsks_data()
    {
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("stored");
        QTest::newRow("Yes saves and closes") << Prompter::Answer::Yes << false << true;
        QTest::newRow("No discards and closes") << Prompter::Answer::No << false << false;
        QTest::newRow("Cancel stays open") << Prompter::Answer::Cancel << true << false;
    }
    void closingWithAChangeAsks()
    {
        QFETCH(Prompter::Answer, answer);
        QFETCH(bool, open);
        QFETCH(bool, stored);
        makeGroup("G", false);
        openDetail();
        togglePrinted();
        // The queued answer meets the Save changes question: Yes stores the flag and closes, No
        // closes without storing, and Cancel keeps the dialog open with nothing stored.
        m_s->prompter.setNextAnswer(answer);
        m_s->click("Close this screen");
        QCOMPARE(m_s->prompter.shown, QStringList{"confirm: Save changes ?"});
        QCOMPARE(m_s->prompter.buttonSets, QList{Prompter::Buttons::YesNoCancel});
        QCOMPARE(form().isVisible(), open);
        QCOMPARE(m_s->groupField(m_group, field::IvPrint).toBool(), stored);
    }

    void closingWithoutChangesDoesNotAsk()
    {
        makeGroup("S", true);
        openDetail();
        // Escape is sent through the window handle; with nothing changed the dialog closes without
        // asking.
        QTest::keyClick(form().windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!form().isVisible());
        QVERIFY(m_s->prompter.shown.isEmpty());
    }

    // The password first, then the question; only Yes returns what the dealer holds.
    void returnedAsksPasswordThenConfirmation_data()
    {
        QTest::addColumn<bool>("password");
        QTest::addColumn<QList<Prompter::Answer>>("answers");
        QTest::addColumn<QString>("groupAfter");
        QTest::addColumn<QString>("itemsAfter");
        // itemsAfter holds one status letter per serial in order. Only items still on hand become
        // R, while the missing and damaged ones keep M and D: "SSMD" becomes "RRMD".
        QTest::newRow("no password") << false << QList<Prompter::Answer>{} << "S"
                                     << "SSMD";
        QTest::newRow("cancelled") << true << QList<Prompter::Answer>{Prompter::Answer::Cancel} << "S"
                                   << "SSMD";
        QTest::newRow("confirmed") << true << QList<Prompter::Answer>{Prompter::Answer::Yes} << "R"
                                   << "RRMD";
    }
    void returnedAsksPasswordThenConfirmation()
    {
        QFETCH(bool, password);
        QFETCH(QList<Prompter::Answer>, answers);
        QFETCH(QString, groupAfter);
        QFETCH(QString, itemsAfter);
        makeGroup("S", true);
        // Two of the four items are marked missing and damaged before opening, so the return can
        // be seen to leave them alone.
        m_s->dm->connection().exec("UPDATE IvDetail SET IvStat = 'M' WHERE IvSerial = 'AB0003'");
        m_s->dm->connection().exec("UPDATE IvDetail SET IvStat = 'D' WHERE IvSerial = 'AB0004'");
        openDetail();
        m_passwordGiven = password;
        // Answers are queued for the confirmation. With no password there is none, because the
        // question is never asked.
        for (Prompter::Answer answer : answers)
            m_s->prompter.setNextAnswer(answer);
        m_s->click("Return remaining inventory to agency");
        // The password prompt runs once in every row, before any question.
        QCOMPARE(m_passwordsAsked, 1);
        QStringList asked;
        if (password)
            asked.append("confirm: Mark remaining inventory as returned to agency?");
        QCOMPARE(m_s->prompter.shown, asked);
        if (password)
            QCOMPARE(m_s->prompter.buttonSets, QList{Prompter::Buttons::YesCancel});
        QCOMPARE(m_s->groupField(m_group, field::IvStat).toString(), groupAfter);
        QCOMPARE(m_s->itemStatuses(m_group), itemsAfter);
        // After a confirmed return the status reads Returned, the Returned button is disabled and
        // the group has no available items left.
        const bool returned = groupAfter == QLatin1String("R");
        QCOMPARE(form().shown(field::Status),
                 returned ? QStringLiteral("Returned") : QStringLiteral("On Hand"));
        QCOMPARE(m_s->button("Return remaining inventory to agency")->isEnabled(), !returned);
        if (returned)
            QCOMPARE(m_s->groupField(m_group, field::IvAvailable).toInt(), 0);
    }

    void changeDealerListsEveryDealerAsAdded()
    {
        makeGroup("G", false);
        m_s->dm->dealers().locate(m_s->dealers.bayside);
        // The added dealer must be listed last, so the list follows insertion order and not name
        // order. Bayside is located again after the insert, before the dialog is built.
        m_s->addDealer({{field::Name, "ACORN TRUCK CENTER"}, {field::ZEBCode, "D4001"}});
        m_s->dm->dealers().locate(m_s->dealers.bayside);
        ChangeDealerDialog change(m_s->ctx, m_group);
        change.show();
        QVERIFY(QTest::qWaitForWindowExposed(&change));
        QCOMPARE(change.windowTitle(), QStringLiteral("Change Dealer"));
        QCOMPARE(change.currentDealerField()->text(), QStringLiteral("BAYSIDE FORD LINCOLN"));
        QStringList listed;
        for (int i = 0; i < change.newDealerChoice()->count(); ++i)
            listed.append(change.newDealerChoice()->itemText(i));
        QCOMPARE(listed, (QStringList{"BAYSIDE FORD LINCOLN", "HARLAN FALLS CHEVROLET",
                                      "NEW ARDEN MOTOR SALES", "ACORN TRUCK CENTER"}));
        // Nothing is preselected, and Save and Cancel stay disabled until choose succeeds.
        QCOMPARE(change.newDealerChoice()->currentIndex(), -1);
        QPushButton* save = byHint<QPushButton>(change, "Save current changes");
        QPushButton* cancel = byHint<QPushButton>(change, "Cancel current changes");
        QVERIFY(!save->isEnabled() && !cancel->isEnabled());
        QVERIFY(change.newDealerChoice()->choose(m_s->dealers.harlan));
        QVERIFY(save->isEnabled() && cancel->isEnabled());

        // Cancel at the question: nothing changes and the dialog stays.
        m_s->prompter.setNextAnswer(Prompter::Answer::Cancel);
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(m_s->prompter.shown, QStringList{"confirm: Are you sure you want to change the dealer?"});
        QCOMPARE(m_s->prompter.buttonSets, QList{Prompter::Buttons::YesCancel});
        QVERIFY(change.isVisible());
        QVERIFY(!change.dealerChanged());
        // The group still belongs to Bayside after the cancelled question.
        QCOMPARE(m_s->groupField(m_group, field::IvDealerID).toInt(), m_s->dealers.bayside);

        // Cancel forgets the pick and closes without asking.
        m_s->prompter.clear();
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!change.isVisible());
        QVERIFY(m_s->prompter.shown.isEmpty());
        QCOMPARE(m_s->groupField(m_group, field::IvDealerID).toInt(), m_s->dealers.bayside);
    }

    void changeDealerClosingWithAPickAsks()
    {
        makeGroup("G", false);
        m_s->dm->dealers().locate(m_s->dealers.bayside);
        ChangeDealerDialog change(m_s->ctx, m_group);
        change.show();
        QVERIFY(change.newDealerChoice()->choose(m_s->dealers.arden));
        // No at the Save changes question closes the dialog without changing the dealer.
        m_s->prompter.setNextAnswer(Prompter::Answer::No);
        QTest::mouseClick(byHint<QPushButton>(change, "Close this screen"), Qt::LeftButton);
        QCOMPARE(m_s->prompter.shown, QStringList{"confirm: Save changes ?"});
        QVERIFY(!change.isVisible());
        QVERIFY(!change.dealerChanged());
    }

    // A dealer change moves the group and its items, keeps the order line, and
    // closes Dealer Shipping Detail without asking about its pending change.
    void changingTheDealerClosesShippingDetail()
    {
        makeGroup("G", false);
        // An order line tied to the group under Bayside; it must keep Bayside after the group
        // moves.
        const int line = m_s->dm->orderLines().insert({{field::DealerID, m_s->dealers.bayside},
                                                       {field::IvGroupID, m_group},
                                                       {field::POnum, "9999999"},
                                                       {field::CMF, "D1042"}});
        openDetail();
        togglePrinted();
        QString current;
        // Set up before the click because the click below opens Change Dealer modally. The
        // callback records the current dealer, picks Harlan and saves with Yes queued for the
        // confirmation.
        whenModal<ChangeDealerDialog>([&](ChangeDealerDialog* change) {
            current = change->currentDealerField()->text();
            change->newDealerChoice()->choose(m_s->dealers.harlan);
            m_s->prompter.setNextAnswer(Prompter::Answer::Yes);
            QTest::mouseClick(byHint<QPushButton>(*change, "Save current changes"), Qt::LeftButton);
        });
        m_s->click("Change the dealer this inventory is assigned to");
        QCOMPARE(current, QStringLiteral("BAYSIDE FORD LINCOLN"));
        QCOMPARE(m_s->prompter.shown, QStringList{"confirm: Are you sure you want to change the dealer?"});
        // The detail dialog closes without its Save question, and the pending Printed toggle is
        // discarded, so IvPrint stays false. All four items follow the group to Harlan.
        QVERIFY(!form().isVisible());
        QCOMPARE(m_s->groupField(m_group, field::IvDealerID).toInt(), m_s->dealers.harlan);
        QCOMPARE(m_s->groupField(m_group, field::IvPrint).toBool(), false);
        QCOMPARE(m_s->value("SELECT COUNT(*) FROM IvDetail WHERE IvGroupID = ? AND IvDealerID = ?",
                            {m_group, m_s->dealers.harlan})
                     .toInt(),
                 4);
        QCOMPARE(m_s->value("SELECT DealerID FROM IvOrders WHERE IdCode = ?", {line}).toInt(),
                 m_s->dealers.bayside);
    }

    void selectStatusOffersFiveStatusesWithCancelAsDefault()
    {
        // The dialog is shown alone and must become active so that focus is available for the
        // Return key below.
        SelectStatusDialog select(m_s->ctx);
        select.show();
        QVERIFY(QTest::qWaitForWindowActive(&select));
        QCOMPARE(select.windowTitle(), QStringLiteral("Select status"));
        QCOMPARE(select.findChild<QGroupBox*>()->title(), QStringLiteral("New status"));
        QStringList choices;
        for (const QRadioButton* choice : select.findChildren<QRadioButton*>()) {
            choices.append(choice->text());
            QVERIFY(!choice->isChecked());
        }
        QCOMPARE(choices, (QStringList{"On hand", "Missing", "Damaged", "Returned", "Transmitted"}));
        QCOMPARE(select.okButton()->text(), QStringLiteral("Ok"));
        QCOMPARE(select.cancelButton()->text(), QStringLiteral("Cancel"));
        // Cancel is the default button, which is why Return rejects the dialog even after a status
        // was chosen.
        QVERIFY(select.cancelButton()->isDefault());
        QVERIFY(select.newStatus().isEmpty());
        // Enter presses Cancel even with a status chosen.
        select.choose("Damaged");
        // Choosing a caption sets newStatus to its letter straight away, before the dialog is
        // accepted.
        QCOMPARE(select.newStatus(), QStringLiteral("D"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(select.result(), int(QDialog::Rejected));
        QVERIFY(!select.isVisible());
    }

    void selectStatusLetters_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("letter");
        // Caption to stored letter for each of the five statuses; each row is named by its
        // caption.
        const std::pair<const char*, const char*> rows[] = {
            {"On hand", "S"}, {"Missing", "M"}, {"Damaged", "D"}, {"Returned", "R"}, {"Transmitted", "T"}};
        for (const auto& [caption, letter] : rows)
            QTest::newRow(caption) << QString::fromLatin1(caption) << QString::fromLatin1(letter);
    }
    void selectStatusLetters()
    {
        QFETCH(QString, caption);
        QFETCH(QString, letter);
        SelectStatusDialog select(m_s->ctx);
        select.show();
        select.choose(caption);
        // OK accepts the dialog, and newStatus must give the letter for the chosen caption.
        QTest::mouseClick(select.okButton(), Qt::LeftButton);
        QCOMPARE(select.result(), int(QDialog::Accepted));
        QCOMPARE(select.newStatus(), letter);
    }
};

// QTEST_MAIN provides main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestDealerGroupDialogs)
#include "tst_dealer_group_dialogs.moc"
