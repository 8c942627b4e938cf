/*
 * Tests how the host's dealer file in the reports folder is applied to the DVDealer table of a
 * DealerFixture database. Each line holds pipe-separated fields keyed by the dealer code. Known
 * codes are overwritten and new ones added, and with removal on, unlisted dealers are removed
 * unless groups, orders or tracking records still refer to them. A bad line throws DealerFileError
 * and changes nothing, a failing statement rolls the whole update back, and a file that is applied
 * is set aside. Install dates are parsed separately; one that cannot be read leaves the stored
 * date and goes to the error log.
 */
#include "dealers/dealer_fixture.h"
#include "host/dealer_update.h"
#include "support/refusing_trigger.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace dv;
using namespace dv::test;

class TestDealerUpdate : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DealerFixture> m_fx;

    QString reports() const { return m_fx->environment.reportsFolder(); }
    QString filePath() const { return reports() + kDealerFileName; }
    // Replaces the whole dealer file with the given bytes on each call.
    void writeFile(const QByteArray& text) const
    {
        QFile file(filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The internal id of the dealer with that code, or 0 when no row matches.
    int dealerByCode(const QString& code) const
    {
        QSqlQuery q = dm().connection().exec(
            QStringLiteral("SELECT DealerIdCode FROM DVDealer WHERE ZEBCode = ?"), {code});
        return q.next() ? q.value(0).toInt() : 0;
    }
    DataModule& dm() const { return *m_fx->dm; }
    // Removal is off unless asked for. The fixture's error log receives the lines whose install
    // date could not be read.
    DealerUpdateResult apply(bool removeUnlisted = false)
    {
        return applyDealerUpdateFile(dm(), reports(), *m_fx->errorLog, removeUnlisted);
    }
    // An empty list if there is no log file. Trimming first keeps the final newline from making an
    // empty last line.
    QStringList logLines() const
    {
        QFile file(m_fx->errorLog->filePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(file.readAll()).trimmed().split(QLatin1Char('\n'));
    }

private slots:
    void init()
    {
        m_fx = std::make_unique<DealerFixture>();
        QDir().mkpath(reports());
    }
    void cleanup() { m_fx.reset(); }

    void installDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date"); // invalid: not read
        // Only month/day/year with a four-digit year and ISO year-month-day are read, and a time
        // after them is ignored. Other orders, two-digit years and impossible days give no date.
        QTest::newRow("month/day/year") << "03/09/2025" << QDate(2025, 3, 9);
        QTest::newRow("month/day/year and time") << "03/09/2025 14:05:00" << QDate(2025, 3, 9);
        QTest::newRow("ISO") << "2025-03-09" << QDate(2025, 3, 9);
        QTest::newRow("ISO and time") << "2025-03-09 08:00" << QDate(2025, 3, 9);
        QTest::newRow("day.month.year") << "09.03.2025" << QDate();
        QTest::newRow("month 13") << "13/09/2025" << QDate();
        QTest::newRow("30 February") << "02/30/2025" << QDate();
        QTest::newRow("two-digit year") << "03/09/25" << QDate();
        QTest::newRow("words") << "soon" << QDate();
    }
    void installDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        // value_or turns a missing result into an invalid QDate, so both cases compare against the
        // date column.
        QCOMPARE(dealerInstallDate(text).value_or(QDate()), date);
    }

    void anUnreadableInstallDateLeavesTheDateAndIsLogged()
    {
        const QByteArray line =
            "D1042|DL-0048812|00117|BAYSIDE FORD LINCOLN|PO BOX 1180||KESTREL BAY|DV|40613|"
            "(555) 201-4410|(555) 201-4499|09.03.2025|A";
        writeFile("D2217|||HARLAN FALLS CHEVROLET||||||||2024-11-30|A\r\n" + line + "\r\n");
        const QDate before = m_fx->dealerField(m_fx->dealers.bayside, field::InstallDate).toDate();
        const DealerUpdateResult result = apply();
        // The bayside dealer's stored install date is untouched.
        QCOMPARE(m_fx->dealerField(m_fx->dealers.bayside, field::InstallDate).toDate(), before);
        QCOMPARE(m_fx->dealerField(m_fx->dealers.harlan, field::InstallDate).toString(),
                 QStringLiteral("2024-11-30"));
        // The one undated line is counted in the result and logged once, with the file name, line
        // number and the whole line.
        QCOMPARE(result.undatedLines.size(), 1);
        const QStringList log = logLines();
        QCOMPARE(log.size(), 1);
        QVERIFY2(
            log.first().endsWith("DVDealer.txt line 2: the install date \"09.03.2025\" is not a date; the "
                                 "dealer's install date is left unchanged: " +
                                 QString::fromLatin1(line)),
            qPrintable(log.first()));
    }

    void aKnownDealerIsOverwrittenAndANewOneAdded()
    {
        // The first code is known and gets only a name, a phone and a status. The second is new,
        // with a full address and a month/day/year date.
        writeFile(
            "D1042|DL-0048812|00117|BAYSIDE FORD LINCOLN||||||(555) 201-4410|||A\n"
            "D5120|DL-0060021|00117|PINE HOLLOW TRUCKS|12 MILL RD||PINE HOLLOW|DV|40777|(555) 300-1000||"
            "04/01/2026|A\n");
        const DealerUpdateResult result = apply();
        // added counts dealers new to the table; changed counts the ones overwritten.
        QCOMPARE(result.added, 1);
        QCOMPARE(result.changed, 1);
        // Empty fields of the line empty the dealer's fields.
        QVERIFY(m_fx->dealerField(m_fx->dealers.bayside, field::MailAddress1).isNull());
        QVERIFY(m_fx->dealerField(m_fx->dealers.bayside, field::MailZip).isNull());
        QCOMPARE(m_fx->dealerField(m_fx->dealers.bayside, field::DealerStatus).toString(),
                 QStringLiteral("A"));
        const int pine = dealerByCode(QStringLiteral("D5120"));
        QVERIFY(pine != 0);
        QCOMPARE(m_fx->dealerField(pine, field::Name).toString(), QStringLiteral("PINE HOLLOW TRUCKS"));
        // The install date is stored in ISO form.
        QCOMPARE(m_fx->dealerField(pine, field::InstallDate).toString(), QStringLiteral("2026-04-01"));
        QCOMPARE(m_fx->dealerField(pine, field::VaultID).toInt(), 1);
        // After success the file is moved aside and its new path is returned in setAsidePath.
        QVERIFY(!QFile::exists(filePath()));
        QVERIFY(QFile::exists(result.setAsidePath));
    }

    void aFileAppliedAgainChangesNothing()
    {
        writeFile("D5120|DL-0060021|00117|PINE HOLLOW TRUCKS||||||||04/01/2026|A\n");
        apply();
        writeFile("D5120|DL-0060021|00117|PINE HOLLOW TRUCKS||||||||04/01/2026|A\n");
        // The same line applied again changes nothing. The table holds the fixture's three dealers
        // plus the one added, 4 rows.
        const DealerUpdateResult again = apply();
        QCOMPARE(again.added, 0);
        QCOMPARE(again.changed, 0);
        QCOMPARE(m_fx->rows(QStringLiteral("DVDealer")), 4);
    }

    void aBadLineChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("badLine");
        QTest::addColumn<QString>("message");
        // A code of only spaces counts as no code. Each bad line comes third, so the two valid
        // lines before it must not be applied either.
        QTest::newRow("no code") << QByteArray("  |DL-1|00117|NO CODE MOTORS")
                                 << "DVDealer.txt line 3: no ZEB code. No dealer was changed.";
        QTest::newRow("too many fields")
            << QByteArray("D7000|||X||||||||01/01/2026|A|extra")
            << "DVDealer.txt line 3: 14 fields, at most 13. No dealer was changed.";
        QTest::newRow("state too long")
            << QByteArray("D7000|||X||||DVX")
            << "DVDealer.txt line 3: MailState \"DVX\" is longer than 2 characters. No dealer was changed.";
    }
    void aBadLineChangesNothing()
    {
        QFETCH(QByteArray, badLine);
        QFETCH(QString, message);
        // The first two lines would rename the bayside dealer and add a new one.
        writeFile("D1042|||RENAMED DEALER\r\nD9000|||NEW DEALER\r\n" + badLine + "\r\n");
        try {
            // Removal is on as well, so no unlisted dealer may go when a line is bad.
            apply(true);
            QFAIL("the file was applied");
        } catch (const DealerFileError& e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(m_fx->dealerField(m_fx->dealers.bayside, field::Name).toString(),
                 QStringLiteral("BAYSIDE FORD LINCOLN"));
        // Still the fixture's three rows: nothing was added or removed.
        QCOMPARE(m_fx->rows(QStringLiteral("DVDealer")), 3);
        QVERIFY(QFile::exists(filePath())); // left for the clerk to look at
    }

    void aFailureInTheTransactionChangesNothing()
    {
        // The second line is the dealer added by the first: the update of that
        // dealer fails, so the addition is rolled back with it.
        writeFile("D9000|||NEW DEALER\nD1042|||RENAMED DEALER\n");
        // refuseChanges makes UPDATE on DVDealer fail on this connection, so the second line's
        // update throws after the first line's insert.
        test::refuseChanges(dm().connection(), "refuse", "UPDATE", "DVDealer", "refused");
        // Any Error is accepted here. The row count then shows the insert was undone.
        QVERIFY_THROWS_EXCEPTION(Error, apply());
        QCOMPARE(m_fx->rows(QStringLiteral("DVDealer")), 3);
        // The file stays in place, so the update can be run again.
        QVERIFY(QFile::exists(filePath()));
    }

    void unlistedDealersWithRecordsAreKept_data()
    {
        QTest::addColumn<QString>("holding");
        QTest::newRow("group") << "groups";
        QTest::newRow("order") << "orders";
        QTest::newRow("tracking record") << "tracking records";
    }
    void unlistedDealersWithRecordsAreKept()
    {
        QFETCH(QString, holding);
        const int harlan = m_fx->dealers.harlan;
        // Each data row gives the harlan dealer one kind of dependent record. That word comes back
        // in parentheses in result.kept.
        if (holding == QLatin1String("groups")) {
            m_fx->addGroup(harlan, QStringLiteral("A"));
        } else if (holding == QLatin1String("orders")) {
            dm().orderLines().insert({{field::DealerID, harlan}, {field::POnum, "P1001"}});
        } else {
            // The tracking table has to be opened before rows can be inserted into it.
            QVERIFY(dm().openDocTrackingTable());
            dm().docTracking().insert({{field::IvDealerID, harlan}, {field::TransactionNumber, "T-1"}});
        }
        // The file lists Bayside only, in another case.
        writeFile("d1042|DL-0048812|00117|BAYSIDE FORD LINCOLN\n");
        // Codes match whatever their case, so the lower-case code reaches the bayside dealer. With
        // removal on, arden goes and harlan is kept.
        const DealerUpdateResult result = apply(true);
        QCOMPARE(result.removed, QStringList{"D3308 NEW ARDEN MOTOR SALES"});
        QCOMPARE(result.kept, QStringList{"D2217 HARLAN FALLS CHEVROLET (" + holding + ")"});
        // Whether Name is valid tells whether that dealer's row still exists.
        QVERIFY(m_fx->dealerField(harlan, field::Name).isValid());
        QVERIFY(!m_fx->dealerField(m_fx->dealers.arden, field::Name).isValid());
        QVERIFY(m_fx->dealerField(m_fx->dealers.bayside, field::Name).isValid());
        QCOMPARE(result.summary(),
                 "Dealers added: 1, changed: 0.\n"
                 "Removed, as the host no longer lists them: D3308 NEW ARDEN MOTOR SALES\n"
                 "Kept although the host no longer lists them, as they still have groups, orders or "
                 "tracking records: D2217 HARLAN FALLS CHEVROLET (" +
                     holding + ")");
    }

    void aRemovedDealerTakesItsContacts()
    {
        writeFile("D3308|||NEW ARDEN MOTOR SALES\n");
        // Only arden is listed, so the other two dealers are removed along with their contacts,
        // leaving one row.
        const DealerUpdateResult result = apply(true);
        QCOMPARE(result.removed.size(), 2);
        QCOMPARE(m_fx->contactsOf(m_fx->dealers.bayside), 0);
        QCOMPARE(m_fx->contactsOf(m_fx->dealers.harlan), 0);
        QCOMPARE(m_fx->rows(QStringLiteral("DVDealer")), 1);
    }

    void withoutRemovalUnlistedDealersStay()
    {
        writeFile("D3308|||NEW ARDEN MOTOR SALES\n");
        // With removal off the unlisted dealers stay, and the table keeps three rows.
        const DealerUpdateResult result = apply(false);
        QVERIFY(result.removed.isEmpty());
        QCOMPARE(m_fx->rows(QStringLiteral("DVDealer")), 3);
    }

    void noFileDoesNothing()
    {
        // With no file, fileFound is false and nothing changes, even with removal on.
        const DealerUpdateResult result = apply(true);
        QVERIFY(!result.fileFound);
        QCOMPARE(m_fx->rows(QStringLiteral("DVDealer")), 3);
    }
};

// GUI-less, since only the database and files are used.
QTEST_GUILESS_MAIN(TestDealerUpdate)
#include "tst_dealer_update.moc"
