/*
 * Tests the dealer and contact commands without a GUI, on a DealerFixture holding three dealers:
 * Bayside has two contacts, Harlan Falls has one and New Arden has none. Each test calls a command
 * such as saveDealer, deleteDealer or deleteContact directly with the fixture's prompter, then
 * checks the outcome, the recorded prompts and buttons, the stored rows and where the cursors
 * stand. A save goes through a RecordEdit that is either started as a new record or left on the
 * dealer the cursor was located to. Deletes act on the current dealer or contact and ask through
 * the prompter, so each test queues an answer first.
 */
#include "database/record_edit.h"
#include "dealers/contact_commands.h"
#include "dealers/dealer_commands.h"
#include "dealers/dealer_fixture.h"
#include "support/refusing_trigger.h"

#include <QTest>

using namespace dv;
using namespace dv::test;

// Registers DealerField with the meta-type system, so it can be used as a QTest data column and
// read back with QFETCH.
Q_DECLARE_METATYPE(dv::DealerField)

class TestDealerCommands : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DealerFixture> m_fx;

    DataModule& dm() { return *m_fx->dm; }
    // Counts every stored dealer row; the fixture starts with three.
    int dealerRows() const { return m_fx->rows(QStringLiteral("DVDealer")); }

private slots:
    void init() { m_fx = std::make_unique<DealerFixture>(); }
    void cleanup() { m_fx.reset(); }

    void requiredFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("zebCode");
        QTest::addColumn<DealerField>("missing");
        QTest::newRow("both given") << "ACE AUTO"
                                    << "D0001" << DealerField::None;
        QTest::newRow("no name") << ""
                                 << "D0001" << DealerField::Name;
        // A name made only of blanks counts as missing.
        QTest::newRow("name of blanks") << "   "
                                        << "D0001" << DealerField::Name;
        QTest::newRow("ZEB code of blanks") << "ACE AUTO"
                                            << "  " << DealerField::ZEBCode;
        // When both are missing, Name is reported.
        QTest::newRow("neither") << ""
                                 << "" << DealerField::Name;
    }
    void requiredFields()
    {
        QFETCH(QString, name);
        QFETCH(QString, zebCode);
        QFETCH(DealerField, missing);
        QCOMPARE(missingDealerField({{field::Name, name}, {field::ZEBCode, zebCode}}), missing);
    }

    void aRefusedDealerIsNotWritten()
    {
        RecordEdit edit(dm().dealers());
        edit.startNew(newDealerValues(dm()));
        const DealerSaveOutcome outcome =
            saveDealer(dm(), m_fx->prompter, edit, {{field::Name, "ACE AUTO"}, {field::ZEBCode, " "}});
        QVERIFY(!outcome.saved());
        QCOMPARE(outcome.focus, DealerField::ZEBCode);
        QCOMPARE(
            m_fx->prompter.shown,
            QStringList{
                "error: Name and ZEB Code are both required for\nautomated inventory to work correctly"});
        // No dealer row is written when the save is refused.
        QCOMPARE(dealerRows(), 3);
        QVERIFY(edit.isNew()); // still pending: the entries are not lost
    }

    void aNewDealerBelongsToTheAgencyFromToday()
    {
        RecordEdit edit(dm().dealers());
        edit.startNew(newDealerValues(dm()));
        const DealerSaveOutcome outcome = saveDealer(
            dm(), m_fx->prompter, edit, {{field::Name, "CEDAR RIDGE AUTO MALL"}, {field::ZEBCode, "D4410"}});
        QVERIFY(outcome.saved());
        QCOMPARE(dealerRows(), 4);
        // A new dealer is given the fixture's agency as its vault and a fixed install date, stored
        // as ISO text.
        QCOMPARE(m_fx->dealerField(outcome.dealerId, field::VaultID).toInt(), m_fx->agencyId);
        QCOMPARE(m_fx->dealerField(outcome.dealerId, field::InstallDate).toString(),
                 QStringLiteral("2026-03-09"));
        // After the save, the dealer cursor sits on the new dealer, and the edit is no longer
        // pending.
        QCOMPARE(dm().dealers().currentKey(), outcome.dealerId);
        QVERIFY(!edit.isNew());
    }

    void savingChangesTheCurrentDealer()
    {
        // No startNew here, so the RecordEdit edits the dealer the cursor was located to.
        dm().dealers().locate(m_fx->dealers.harlan);
        RecordEdit edit(dm().dealers());
        const DealerSaveOutcome outcome = saveDealer(
            dm(), m_fx->prompter, edit,
            {{field::Name, "HARLAN FALLS CHEVROLET"}, {field::ZEBCode, "D2217"}, {field::Route, "3"}});
        QCOMPARE(outcome.dealerId, m_fx->dealers.harlan);
        QCOMPARE(dealerRows(), 3);
        QCOMPARE(m_fx->dealerField(m_fx->dealers.harlan, field::Route).toString(), QStringLiteral("3"));
        // Fields not passed to saveDealer, like City, keep their stored values.
        QCOMPARE(m_fx->dealerField(m_fx->dealers.harlan, field::City).toString(),
                 QStringLiteral("HARLAN FALLS"));
    }

    // The host names dealers by their ZEB code: a code entered or changed must be no
    // other dealer's. "shared": New Arden already has Harlan Falls' code.
    void aZebCodeNamesOneDealer_data()
    {
        QTest::addColumn<QString>("dealer"); // "new", "harlan"
        QTest::addColumn<bool>("shared");
        QTest::addColumn<QString>("zebCode");
        QTest::addColumn<QString>("takenBy"); // empty: saved
        QTest::newRow("new dealer, Bayside's code") << "new" << false << "D1042"
                                                    << "BAYSIDE FORD LINCOLN";
        // A code in lower case with blanks still matches Bayside's D1042; the error repeats the
        // trimmed entry as typed, for example "d1042".
        QTest::newRow("new dealer, Bayside's code in lower case with blanks") << "new" << false << " d1042 "
                                                                              << "BAYSIDE FORD LINCOLN";
        QTest::newRow("new dealer, a free code") << "new" << false << "D4410"
                                                 << "";
        QTest::newRow("changed to New Arden's code") << "harlan" << false << "D3308"
                                                     << "NEW ARDEN MOTOR SALES";
        QTest::newRow("changed to a free code") << "harlan" << false << "D9001"
                                                << "";
        QTest::newRow("own code kept") << "harlan" << false << "D2217"
                                       << "";
        // A dealer keeping its own code saves even while another dealer shares that code, because
        // the dealer being edited is not counted against itself.
        QTest::newRow("own code kept while shared") << "harlan" << true << "D2217"
                                                    << "";
        // When two dealers already share a code, the error names the first of them by name: Harlan
        // Falls before New Arden.
        QTest::newRow("new dealer, a shared code: the first by name") << "new" << true << "D2217"
                                                                      << "HARLAN FALLS CHEVROLET";
    }
    void aZebCodeNamesOneDealer()
    {
        QFETCH(QString, dealer);
        QFETCH(bool, shared);
        QFETCH(QString, zebCode);
        QFETCH(QString, takenBy);
        // Gives New Arden Harlan Falls' code, so that two dealers share it.
        if (shared)
            dm().dealers().update(m_fx->dealers.arden, {{field::ZEBCode, "D2217"}});
        RecordEdit edit(dm().dealers());
        if (dealer == QLatin1String("new"))
            edit.startNew(newDealerValues(dm()));
        else
            dm().dealers().locate(m_fx->dealers.harlan);
        const QString name = dealer == QLatin1String("new") ? QStringLiteral("CEDAR RIDGE AUTO MALL")
                                                            : QStringLiteral("HARLAN FALLS CHEVROLET");
        const DealerSaveOutcome outcome =
            saveDealer(dm(), m_fx->prompter, edit,
                       {{field::Name, name}, {field::ZEBCode, zebCode}, {field::Route, "4"}});

        if (takenBy.isEmpty()) {
            QVERIFY(outcome.saved());
            QVERIFY(m_fx->prompter.shown.isEmpty());
            QCOMPARE(m_fx->dealerField(outcome.dealerId, field::Route).toString(), QStringLiteral("4"));
            return;
        }
        QVERIFY(!outcome.saved());
        QCOMPARE(outcome.focus, DealerField::ZEBCode);
        QCOMPARE(m_fx->prompter.shown, QStringList{"error: ZEB Code " + zebCode.trimmed() +
                                                   " is already used by " + takenBy + "."});
        QCOMPARE(dealerRows(), 3);
        // No dealer has Route 4, which shows that a refused save wrote nothing.
        QCOMPARE(m_fx->rows(QStringLiteral("DVDealer"), QStringLiteral("Route = '4'")), 0);
    }

    // A dealer with groups keeps them whatever their status, also when its only
    // group is of a retired series that the group view hides.
    void aDealerWithGroupsIsNotDeleted_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("retiredSeries");
        QTest::newRow("shipped") << "G" << false;
        QTest::newRow("received") << "S" << false;
        QTest::newRow("returned") << "R" << false;
        // The group view hides groups of retired series, but the delete check still finds the
        // group.
        QTest::newRow("retired series, groups filtered") << "S" << true;
    }
    void aDealerWithGroupsIsNotDeleted()
    {
        QFETCH(QString, status);
        QFETCH(bool, retiredSeries);
        QString description = QStringLiteral("PASSENGER");
        if (retiredSeries) {
            description = QStringLiteral("DECAL 2019");
            const int id = m_fx->addTemplate(description, "D", "D", "aa9999", "aa9999", "DC19");
            dm().allTemplates().update(id, {{field::IvRetired, "Y"}});
            // Turns on the group filter that hides groups of retired series.
            dm().setGroupFilter(true);
        }
        m_fx->addGroup(m_fx->dealers.bayside, status, description);
        dm().dealers().locate(m_fx->dealers.bayside);

        // The refusal is given as an information message, without asking any question, and the
        // dealer's contacts are kept.
        QVERIFY(!deleteDealer(dm(), m_fx->prompter, "BAYSIDE FORD LINCOLN"));
        QCOMPARE(m_fx->prompter.shown,
                 QStringList{"information: Cannot delete dealers with inventory assigned"});
        QCOMPARE(dealerRows(), 3);
        QCOMPARE(m_fx->contactsOf(m_fx->dealers.bayside), 2);
    }

    void aDealerIsDeletedWithItsContacts()
    {
        m_fx->addGroup(m_fx->dealers.harlan, "G"); // another dealer's stock does not matter
        dm().dealers().locate(m_fx->dealers.bayside);
        m_fx->prompter.setNextAnswer(Prompter::Answer::Yes);
        QVERIFY(deleteDealer(dm(), m_fx->prompter, "BAYSIDE FORD LINCOLN"));
        QCOMPARE(m_fx->prompter.shown, QStringList{"confirm: Delete BAYSIDE FORD LINCOLN"});
        // The delete confirmation uses Yes and No buttons.
        QCOMPARE(m_fx->prompter.buttonSets, QList{Prompter::Buttons::YesNo});
        QCOMPARE(m_fx->rows("DVDealer", "DealerIdCode = ?", {m_fx->dealers.bayside}), 0);
        QCOMPARE(m_fx->contactsOf(m_fx->dealers.bayside), 0);
        QCOMPARE(m_fx->contactsOf(m_fx->dealers.harlan), 1);
        // After the delete, the cursor moves to the next dealer by name.
        QCOMPARE(dm().dealers().currentKey(), m_fx->dealers.harlan); // the next by name
    }

    void answeringNoKeepsTheDealer()
    {
        dm().dealers().locate(m_fx->dealers.bayside);
        m_fx->prompter.setNextAnswer(Prompter::Answer::No);
        QVERIFY(!deleteDealer(dm(), m_fx->prompter, "BAYSIDE FORD LINCOLN"));
        QCOMPARE(dealerRows(), 3);
        QCOMPARE(m_fx->contactsOf(m_fx->dealers.bayside), 2);
    }

    // The dealer and its contacts go together or not at all.
    void aFailedDeleteKeepsTheContacts()
    {
        // Installs a trigger that refuses deletes on DVDealer with the message "locked", so the
        // delete throws an Error.
        test::refuseChanges(dm().connection(), "keep_dealers", "DELETE", "DVDealer", "locked");
        dm().dealers().locate(m_fx->dealers.bayside);
        m_fx->prompter.setNextAnswer(Prompter::Answer::Yes);
        QVERIFY_THROWS_EXCEPTION(Error, deleteDealer(dm(), m_fx->prompter, "BAYSIDE FORD LINCOLN"));
        QCOMPARE(dealerRows(), 3);
        QCOMPARE(m_fx->contactsOf(m_fx->dealers.bayside), 2);
        // After the failure, both the dealer cursor and the contacts shown are as they were
        // before.
        QCOMPARE(dm().dealers().currentKey(), m_fx->dealers.bayside);
        QCOMPARE(dm().contacts().rowCount(), 2);
    }

    void aNewContactStartsWithTheCurrentContactsNumbers()
    {
        TableCursor& contacts = dm().contacts();
        dm().dealers().locate(m_fx->dealers.arden);
        // New Arden has no contacts yet, so a new contact starts with an empty phone and fax.
        QCOMPARE(newContactValues(contacts), (QVariantMap{{field::Phone, ""}, {field::FAX, ""}}));

        RecordEdit edit(contacts);
        edit.startNew(newContactValues(contacts));
        edit.save({{field::Name, "LEON PRAETORIUS"},
                   {field::Phone, "(555) 742-1160"},
                   {field::FAX, "(555) 742-1199"}});
        QCOMPARE(m_fx->contactsOf(m_fx->dealers.arden), 1);
        // Once a contact exists and is current, the next new contact starts with that contact's
        // phone and fax.
        QCOMPARE(newContactValues(contacts),
                 (QVariantMap{{field::Phone, "(555) 742-1160"}, {field::FAX, "(555) 742-1199"}}));
    }

    void aContactIsDeletedOnYes()
    {
        dm().dealers().locate(m_fx->dealers.bayside);
        m_fx->prompter.setNextAnswer(Prompter::Answer::No);
        QVERIFY(!deleteContact(dm(), m_fx->prompter, "MARGARET HOLLOWAY"));
        m_fx->prompter.setNextAnswer(Prompter::Answer::Yes);
        QVERIFY(deleteContact(dm(), m_fx->prompter, "MARGARET HOLLOWAY"));
        // The same confirmation text is asked on both tries: the No and the Yes.
        QCOMPARE(m_fx->prompter.texts(), QStringList(2, "Delete MARGARET HOLLOWAY"));
        QCOMPARE(m_fx->contactsOf(m_fx->dealers.bayside), 1);
        // After the delete, the current contact is the one that is left.
        QCOMPARE(dm().contacts().value(field::Name).toString(), QStringLiteral("DEREK OYELARAN"));
    }

    void theContactCaptionNamesTheDealer()
    {
        // The caption puts two blanks between "Contact" and "Names".
        QCOMPARE(contactScreenCaption("BAYSIDE FORD LINCOLN"),
                 QStringLiteral("BAYSIDE FORD LINCOLN (Contact  Names)"));
    }
};

// Runs without a GUI application object, since these tests open no windows.
QTEST_GUILESS_MAIN(TestDealerCommands)
#include "tst_dealer_commands.moc"
