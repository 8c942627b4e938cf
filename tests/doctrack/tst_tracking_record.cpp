/*
 * Tests TrackingRecordEdit, which holds one document-tracking record's key and values apart from
 * the shared dealer and tracking views. It also tests the defect groups, dueDateAfter and
 * deleteTrackingRecord. An edit is loaded by startNew or followView, writes its held record with
 * save, and returns to the stored record with cancel. Each test function gets a fresh
 * TrackingFixture, and results are read back from IvDocTrk through stored() and rows().
 */
#include "doctrack/tracking_fixture.h"
#include "doctrack/tracking_record.h"

#include <QtTest>

using namespace dv;
using namespace dv::test;

class TestTrackingRecord : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TrackingFixture> m_f;

private slots:
    void init() { m_f = std::make_unique<TrackingFixture>(); }
    void cleanup() { m_f.reset(); }

    void theDefectGroupsHoldEveryFlagOnce()
    {
        QStringList inGroups;
        for (const DefectGroup& group : defectGroups())
            for (const DefectBox& box : group.boxes)
                inGroups.append(box.field);
        // Ten groups holding twenty-three boxes.
        QCOMPARE(defectGroups().size(), 10);
        QCOMPARE(inGroups.size(), 23);
        inGroups.sort();
        QStringList flags = defectFlagFields();
        flags.sort();
        // Equal sorted lists mean each flag of defectFlagFields appears in the groups exactly as
        // often as in that list.
        QCOMPARE(inGroups, flags);
    }

    void aNewRecordStartsInitialWithEveryFlagOff()
    {
        TrackingRecordEdit record(*m_f->dm);
        m_f->dm->dealers().locate(m_f->dealers.harlan);
        record.startNew(m_f->dealers.harlan);
        const QVariantMap values = record.values();
        for (const QString& flag : defectFlagFields())
            QCOMPARE(values.value(flag), QVariant(false));
        QCOMPARE(values.value(field::Status).toString(), QStringLiteral("I"));
        QCOMPARE(values.value(field::StatusStr).toString(), QStringLiteral("Initial"));
        QCOMPARE(values.value(field::DealerName).toString(), QStringLiteral("HARLAN FALLS CHEVROLET"));
        QVERIFY(record.isNew());
        QVERIFY(!record.isStored());
        // startNew only fills the edit. No row exists until save.
        QCOMPARE(m_f->rows("IvDocTrk"), 0); // nothing written before Save
    }

    void aNewRecordBelongsToTheDealerItWasStartedFor()
    {
        TrackingRecordEdit record(*m_f->dm);
        m_f->dm->dealers().locate(m_f->dealers.harlan);
        record.startNew(m_f->dealers.harlan);
        // Another screen makes another dealer current before the record is saved.
        m_f->dm->dealers().locate(m_f->dealers.bayside);
        // save returns the key of the written row. The lower-case number is stored upper-case.
        const int key = record.save({{field::TransactionNumber, "r0042 17"}});
        // The owner is the dealer given to startNew, even though Bayside was current at save.
        QCOMPARE(m_f->stored(key, field::IvDealerID).toInt(), m_f->dealers.harlan);
        QCOMPARE(m_f->stored(key, field::TransactionNumber).toString(), QStringLiteral("R0042 17"));
        QCOMPARE(m_f->stored(key, field::Status).toString(), QStringLiteral("I"));
        QCOMPARE(m_f->stored(key, field::MCO_NSB_Buyer).toInt(), 0);
        QVERIFY(record.isStored());
    }

    void dueDateAfterTheTransactionDate_data()
    {
        QTest::addColumn<QDate>("transaction");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<QDate>("expected");
        // The first row adds 14 days to the transaction date, crossing into the next month.
        QTest::newRow("no due date yet: 14 days on") << QDate(2026, 2, 20) << QDate() << QDate(2026, 3, 6);
        QTest::newRow("a due date entered stays")
            << QDate(2026, 2, 20) << QDate(2026, 2, 27) << QDate(2026, 2, 27);
        QTest::newRow("no transaction date") << QDate() << QDate() << QDate();
    }
    void dueDateAfterTheTransactionDate()
    {
        QFETCH(QDate, transaction);
        QFETCH(QDate, due);
        QFETCH(QDate, expected);
        // An invalid date is passed as an empty QVariant, so dueDateAfter sees a blank field.
        const auto orNull = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
        QCOMPARE(dueDateAfter(orNull(transaction), orNull(due)).toDate(), expected);
    }

    // The edit holds its record: another screen moving the shared views to another
    // dealer does not turn the clerk's entries onto that dealer's record.
    void savingWritesTheRecordBeingEdited()
    {
        const int bayside = m_f->addRecord(m_f->dealers.bayside, "B-1");
        const int harlan = m_f->addRecord(m_f->dealers.harlan, "H-1");
        m_f->dm->dealers().locate(m_f->dealers.bayside);
        TrackingRecordEdit record(*m_f->dm);
        // With Bayside current, followView loads Bayside's record.
        record.followView();
        QCOMPARE(record.key(), bayside);
        // Moving the dealer moves the tracking view to Harlan's record, as the next line shows,
        // while the edit keeps B-1.
        m_f->dm->dealers().locate(m_f->dealers.harlan);
        QCOMPARE(m_f->dm->docTracking().currentKey(), harlan);
        QCOMPARE(record.values().value(field::TransactionNumber).toString(), QStringLiteral("B-1"));
        record.save({{field::TransactionNumber, "B-2"}, {field::OdomMissing, true}});
        QCOMPARE(m_f->stored(bayside, field::TransactionNumber).toString(), QStringLiteral("B-2"));
        // A true flag is stored as 1.
        QCOMPARE(m_f->stored(bayside, field::OdomMissing).toInt(), 1);
        QCOMPARE(m_f->stored(harlan, field::TransactionNumber).toString(), QStringLiteral("H-1"));
    }

    void cancelDropsANewRecord()
    {
        const int stored = m_f->addRecord(m_f->dealers.bayside, "B-1");
        TrackingRecordEdit record(*m_f->dm);
        record.startNew(m_f->dealers.bayside);
        // After cancel the edit is back on the record current in the view, and no row was added.
        record.cancel();
        QVERIFY(!record.isNew());
        QCOMPARE(record.key(), stored);
        QCOMPARE(m_f->rows("IvDocTrk"), 1);
    }

    void aRefusedSaveLeavesTheNewRecordInEdit()
    {
        TrackingRecordEdit record(*m_f->dm);
        record.startNew(m_f->dealers.bayside);
        // The over-long number makes save throw Error. The edit stays new with nothing written, so
        // the entries can be corrected.
        QVERIFY_THROWS_EXCEPTION(Error, record.save({{field::TransactionNumber, QString(16, 'X')}}));
        QVERIFY(record.isNew());
        QCOMPARE(m_f->rows("IvDocTrk"), 0);
    }

    void deleteAsksWithTheTransactionId_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes deletes") << true;
        QTest::newRow("no keeps") << false;
    }
    void deleteAsksWithTheTransactionId()
    {
        QFETCH(bool, yes);
        const int key = m_f->addRecord(m_f->dealers.bayside, "R0042");
        TrackingRecordEdit record(*m_f->dm);
        record.followView();
        // The prompter's next answer is scripted, so no dialog waits.
        m_f->prompter.setNextAnswer(yes ? Prompter::Answer::Yes : Prompter::Answer::No);
        QCOMPARE(deleteTrackingRecord(record, m_f->prompter), yes);
        // The question is "Delete " followed by the transaction number.
        QCOMPARE(m_f->prompter.texts(), QStringList{"Delete R0042"});
        QCOMPARE(m_f->rows("IvDocTrk", "DocTrkIdCode = ?", {key}), yes ? 0 : 1);
        // After a yes the edit no longer counts as stored.
        QCOMPARE(record.isStored(), !yes);
    }

    void onlyAStoredRecordIsDeleted()
    {
        TrackingRecordEdit record(*m_f->dm);
        record.startNew(m_f->dealers.bayside);
        // An unsaved record returns false without asking anything.
        QVERIFY(!deleteTrackingRecord(record, m_f->prompter));
        QVERIFY(m_f->prompter.shown.isEmpty());
    }
};

// No application window is needed to run these tests.
QTEST_GUILESS_MAIN(TestTrackingRecord)
#include "tst_tracking_record.moc"
