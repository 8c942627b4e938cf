/*
 * Tests series receiving against a vault fixture without a GUI. Covered are receiveSeries for each
 * kind of template, the refusals it reports through the fixture's recording prompter, and rollback
 * when an item insert fails. Also covered are the agency-profile check that gates receiving and
 * the format check when a serial field is left. Each test gets a newly opened vault from init.
 * Helpers read back a series' IvMaster row and the serials of items in their freshly received
 * state; verifyRefused checks that a refusal showed exactly one information message and set the
 * focus.
 */
#include "database/field_names.h"
#include "inventory/receiving.h"
#include "inventory/vault_fixture.h"
#include "support/refusing_trigger.h"

#include <QSqlRecord>
#include <QTest>

using namespace dv;
using namespace dv::test;

// Lets ReceivingEntry be used as a QTest data column.
Q_DECLARE_METATYPE(dv::ReceivingEntry)

class TestReceiving : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<VaultFixture> m_vault;

    // Uses the template with that description and the fixture's prompter, so every message shown
    // lands in prompter.shown.
    ReceiptOutcome receive(const QString& description, const ReceivingEntry& entry)
    {
        return receiveSeries(*m_vault->dm, m_vault->prompter, m_vault->tpl(description), entry);
    }
    QVariantMap seriesRow(int masterId) const
    {
        // The columns are selected in this order and read back by position, so each name stays
        // paired with its index.
        const QStringList fields{field::AgencyID,    field::TemplateID,  field::IvCounty, field::IvRcvdDate,
                                 field::IvSerialBeg, field::IvSerialEnd, field::IvCount,  field::IvAvailable,
                                 field::IvModDate,   field::IvClerk};
        QSqlQuery q =
            m_vault->dm->connection().exec(QStringLiteral("SELECT %1 FROM IvMaster WHERE MasterIdCode = ?")
                                               .arg(fields.join(QStringLiteral(", "))),
                                           {masterId});
        QVariantMap row;
        // A masterId with no row gives an empty map, whose values then read as 0 or empty strings.
        if (q.next())
            for (int i = 0; i < fields.size(); ++i)
                row.insert(fields[i], q.value(i));
        return row;
    }
    QStringList itemSerials(int masterId) const
    {
        // Lists only items still exactly as receiving leaves them: group -1, status A, no dealer,
        // received on the fixture's date by its clerk. An item differing in any of these is left
        // out of the list.
        QSqlQuery q = m_vault->dm->connection().exec(
            "SELECT IvSerial FROM IvDetail WHERE IvMasterID = ? AND IvGroupID = -1 AND IvStat = 'A' "
            "AND IvRcvdDate = '2026-03-09' AND IvClerk = 'MROSS' AND IvDealerID IS NULL "
            "ORDER BY DetailIdCode",
            {masterId});
        QStringList out;
        while (q.next())
            out.append(q.value(0).toString());
        return out;
    }

    // The entry is refused with `message` as information and the focus on `focus`.
    void verifyRefused(const ReceiptOutcome& outcome, ReceivingField focus, const QString& message) const
    {
        QVERIFY(!outcome.saved());
        QCOMPARE(outcome.focus, focus);
        // The whole list is compared, so any other message shown during the call fails the check.
        QCOMPARE(m_vault->prompter.shown, QStringList{"information: " + message});
    }

private slots:
    void init()
    {
        m_vault = std::make_unique<VaultFixture>();
        m_vault->openVault();
    }
    void cleanup() { m_vault.reset(); }

    void passengerSeriesWithItemsAndHistory()
    {
        const ReceiptOutcome outcome = receive("PASSENGER", {"A10BCD", "B19BCD", "2"});
        QVERIFY(outcome.saved());
        QCOMPARE(outcome.focus, ReceivingField::Series);
        QVERIFY(m_vault->prompter.shown.isEmpty());

        const QVariantMap series = seriesRow(outcome.masterId);
        QCOMPARE(series.value(field::AgencyID).toInt(), m_vault->agencyId);
        QCOMPARE(series.value(field::TemplateID).toInt(), m_vault->tpl("PASSENGER").id);
        QCOMPARE(series.value(field::IvCounty).toInt(), 12);
        QCOMPARE(series.value(field::IvRcvdDate).toString(), QStringLiteral("2026-03-09"));
        QCOMPARE(series.value(field::IvSerialBeg).toString(), QStringLiteral("A10BCD"));
        QCOMPARE(series.value(field::IvSerialEnd).toString(), QStringLiteral("B19BCD"));
        QCOMPARE(series.value(field::IvCount).toInt(), 100);
        QCOMPARE(series.value(field::IvAvailable).toInt(), 100);
        QCOMPARE(series.value(field::IvModDate).toString(), QStringLiteral("2026-03-09"));
        QCOMPARE(series.value(field::IvClerk).toString(), QStringLiteral("MROSS"));

        // The series runs A10BCD to A99BCD (90 items), then B10BCD to B19BCD (10 more). That gives
        // 100 items, with the 91st, index 90, being B10BCD.
        const QStringList serials = itemSerials(outcome.masterId);
        QCOMPARE(serials.size(), 100);
        QCOMPARE(serials.first(), QStringLiteral("A10BCD"));
        QCOMPARE(serials.at(90), QStringLiteral("B10BCD"));
        QCOMPARE(serials.last(), QStringLiteral("B19BCD"));
        // One Added history row is written per item, all with the new status A.
        QCOMPARE(m_vault->rows("IvHistry", "IvAction = 'A' AND IvNewStat = 'A' AND IvClerk = 'MROSS'"), 100);

        // The browser's views stand on the new series and its first item.
        QCOMPARE(m_vault->dm->series().currentKey(), outcome.masterId);
        QCOMPARE(m_vault->dm->items().value(field::IvSerial).toString(), QStringLiteral("A10BCD"));
    }

    // DEALER PLATE records its serials but writes no items. TEMP TAG FORMS has blank serials,
    // stored as N/A, and only a count. Neither writes IvDetail or IvHistry rows.
    void seriesOnlyAndQuantitiesOnly_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<ReceivingEntry>("entry");
        QTest::addColumn<QString>("serialBeg");
        QTest::addColumn<QString>("serialEnd");
        QTest::addColumn<int>("count");
        QTest::newRow("serials, no items")
            << "DEALER PLATE" << ReceivingEntry{"0001AB", "0250AB", "250"} << "0001AB"
            << "0250AB" << 250;
        QTest::newRow("quantities, no serials") << "TEMP TAG FORMS" << ReceivingEntry{"", "", "500"} << "N/A"
                                                << "N/A" << 500;
    }
    void seriesOnlyAndQuantitiesOnly()
    {
        QFETCH(QString, description);
        QFETCH(ReceivingEntry, entry);
        const ReceiptOutcome outcome = receive(description, entry);
        QVERIFY(outcome.saved());
        const QVariantMap series = seriesRow(outcome.masterId);
        QTEST(series.value(field::IvSerialBeg).toString(), "serialBeg");
        QTEST(series.value(field::IvSerialEnd).toString(), "serialEnd");
        QTEST(series.value(field::IvCount).toInt(), "count");
        // The available count starts equal to the received count.
        QTEST(series.value(field::IvAvailable).toInt(), "count");
        QCOMPARE(m_vault->rows("IvDetail"), 0);
        QCOMPARE(m_vault->rows("IvHistry"), 0);
    }

    // The first series ends in B10BCD to B19BCD, so B10BCD to B59BCD overlaps it. That entry is
    // refused with focus on the beginning serial, leaving one series and its 100 items.
    void overlapRefusedWithinTheTemplateAndShapeOnly()
    {
        QVERIFY(receive("PASSENGER", {"A10BCD", "B19BCD", "2"}).saved());
        // Cleared so that verifyRefused sees only the refusal's message.
        m_vault->prompter.clear();

        verifyRefused(receive("PASSENGER", {"B10BCD", "B59BCD", "1"}), ReceivingField::SerialBeg,
                      "Using the beginning serial and ending serial specified, duplicate inventory would be "
                      "generated.");
        QCOMPARE(m_vault->rows("IvMaster"), 1);
        QCOMPARE(m_vault->rows("IvDetail"), 100);

        // The same serials as 7-character plates are another shape: accepted.
        QVERIFY(receive("PASSENGER", {"A10BCDE", "A59BCDE", "1"}).saved());
        // The same serials under another template are not compared either.
        const int otherPassenger = m_vault->addTemplate("PASSENGER 2", "P", "D", "a99aaa", "a99aaa", "PA2");
        QVERIFY(otherPassenger > 0);
        QVERIFY(receive("PASSENGER 2", {"A10BCD", "A59BCD", "1"}).saved());
    }

    // After the failure the counts equal those of the first series alone: one master, 10 items and
    // 10 history rows. So no row of the failed series remains, and the browser views still stand
    // on the first series.
    void failedItemLeavesNothingBehind()
    {
        DataModule& dm = *m_vault->dm;
        const int before = receive("DECAL 2027", {"DC0001", "DC0010", "10"}).masterId;
        // The 30th item of the next series cannot be written.
        refuseChanges(dm.connection(), "refuse_item", "INSERT", "IvDetail", "disk I/O error",
                      "NEW.IvSerial = 'DC0040'");
        QVERIFY_THROWS_EXCEPTION(Error, receive("DECAL 2027", {"DC0011", "DC0060", "50"}));
        QCOMPARE(m_vault->rows("IvMaster"), 1);
        QCOMPARE(m_vault->rows("IvDetail"), 10);
        QCOMPARE(m_vault->rows("IvHistry"), 10);
        QCOMPARE(dm.series().currentKey(), before);
        QCOMPARE(dm.series().rowCount(), 1);
        QCOMPARE(dm.items().rowCount(), 10);
    }

    // A series running past the last serial of its mask is the clerk's typing
    // mistake: an information message, and nothing is written.
    void seriesPastTheEndOfItsMaskIsRefused()
    {
        // The entry starts at 999ZZZ, the last serial this mask allows, so advancing it even one
        // item is refused before any row is written.
        m_vault->addTemplate("TRUCK", "TK", "D", "999aaa", "999aaa", "TRK");
        verifyRefused(receive("TRUCK", {"999ZZZ", "999ZZZ", "2"}), ReceivingField::SerialBeg,
                      "Serial number \"999ZZZ\" cannot be advanced by 1 item: that runs past the last serial "
                      "number of the series mask \"999aaa\".");
        QCOMPARE(m_vault->rows("IvMaster"), 0);
        QCOMPARE(m_vault->rows("IvDetail"), 0);
    }

    // An answer of -1 means no question is expected because a profile exists. With Yes, the screen
    // callback runs once, and ready depends on whether it inserted a profile.
    void receivingWaitsForTheAgencyProfile_data()
    {
        QTest::addColumn<bool>("hasProfile");
        QTest::addColumn<int>("answer"); // -1: not asked
        QTest::addColumn<bool>("enteredOnScreen");
        QTest::addColumn<bool>("ready");
        QTest::newRow("profile exists") << true << -1 << false << true;
        QTest::newRow("no profile, No") << false << int(Prompter::Answer::No) << false << false;
        QTest::newRow("no profile, Yes, entered") << false << int(Prompter::Answer::Yes) << true << true;
        QTest::newRow("no profile, Yes, screen left without it")
            << false << int(Prompter::Answer::Yes) << false << false;
    }
    void receivingWaitsForTheAgencyProfile()
    {
        QFETCH(bool, hasProfile);
        QFETCH(int, answer);
        QFETCH(bool, enteredOnScreen);
        DataModule& dm = *m_vault->dm;
        // Removing the agency row takes the profile away, so the question is asked.
        if (!hasProfile)
            dm.agency().remove(m_vault->agencyId);
        if (answer >= 0)
            m_vault->prompter.setNextAnswer(Prompter::Answer(answer));
        int screens = 0;
        // The callback stands in for the agency screen: it counts each time it is opened and, when
        // the data row asks for it, inserts a profile.
        const bool ready = agencyProfileReady(dm, m_vault->prompter, [&] {
            ++screens;
            if (enteredOnScreen)
                dm.agency().insert({{field::Name, "DORVIA COUNTY TAG AGENCY"}});
        });
        QTEST(ready, "ready");
        // The screen is opened only when the answer is Yes.
        QCOMPARE(screens, answer == int(Prompter::Answer::Yes) ? 1 : 0);
        const QStringList asked{"confirm: The Agency Information has not been entered yet.\nEvery batch "
                                "received is recorded under the agency.\n\nDo you want to enter the Agency "
                                "Information now?"};
        QCOMPARE(m_vault->prompter.shown, answer >= 0 ? asked : QStringList());
        const QList<Prompter::Buttons> yesNo{Prompter::Buttons::YesNo};
        // Exactly one Yes/No question is asked when there is no profile, and none when one exists.
        QVERIFY(m_vault->prompter.buttonSets == (answer >= 0 ? yesNo : QList<Prompter::Buttons>()));
    }

    // A profile entered when asked is the one the series records.
    void seriesRecordsTheProfileEnteredWhenAsked()
    {
        DataModule& dm = *m_vault->dm;
        dm.agency().remove(m_vault->agencyId);
        m_vault->prompter.setNextAnswer(Prompter::Answer::Yes);
        int entered = 0;
        QVERIFY(agencyProfileReady(dm, m_vault->prompter, [&] {
            entered = dm.agency().insert({{field::Name, "DORVIA COUNTY TAG AGENCY"}});
        }));
        const ReceiptOutcome outcome = receive("DECAL 2027", {"DC0001", "DC0010", "10"});
        QVERIFY(outcome.saved());
        QCOMPARE(seriesRow(outcome.masterId).value(field::AgencyID).toInt(), entered);
    }

    // An empty serial and a valid one are both accepted without a message. Each of the two refused
    // serials gets a message naming the field being left, beginning or ending.
    void leavingASerialChecksItsFormat_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << int(ReceivingField::SerialBeg) << ""
                               << "";
        QTest::newRow("valid") << int(ReceivingField::SerialEnd) << "A10BCD"
                               << "";
        QTest::newRow("beginning") << int(ReceivingField::SerialBeg) << "A05BCD"
                                   << "information: The beginning serial does not match the required format.";
        QTest::newRow("ending") << int(ReceivingField::SerialEnd) << "A1OBCD"
                                << "information: The ending serial does not match the required format.";
    }
    void leavingASerialChecksItsFormat()
    {
        QFETCH(int, field);
        QFETCH(QString, serial);
        QFETCH(QString, shown);
        const bool accepted =
            acceptEnteredSerial(m_vault->prompter, m_vault->tpl("PASSENGER"), ReceivingField(field), serial);
        // A serial is accepted exactly when no message is expected.
        QCOMPARE(accepted, shown.isEmpty());
        QCOMPARE(m_vault->prompter.last(), shown);
    }
};

QTEST_GUILESS_MAIN(TestReceiving)
#include "tst_receiving.moc"
