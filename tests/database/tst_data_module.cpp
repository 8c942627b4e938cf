/*
 * Exercises DataModule through a fresh DataModuleFixture in each test, usually opened signed in
 * with a series made. Rows are written through the TableCursor views (insert, update, locate,
 * remove) and then checked either through the views or with direct SQL via the helpers below, so
 * an assertion does not depend only on the view's own state. The tests cover how the clerk and
 * modification date are stamped, one history row per saved status or dealer change, and rollback
 * of a failing runCommand together with how the views are restored. They also cover RecordEdit,
 * unknown field names, master/detail links, deleting while walking a view, retired filters and
 * dealer-name lookups.
 */
#include "core/clock.h"
#include "database/data_module_fixture.h"
#include "database/record_edit.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

using namespace dv;
using namespace dv::test;

namespace {

// Reads at most the first 1000 rows of the view's page, in view order, and turns the named field
// of each into a string, so an empty view gives an empty list.
QStringList column(const TableCursor& view, const QString& field)
{
    QStringList out;
    for (const QVariantMap& row : view.fetchPage(nullptr, 1000))
        out.append(view.fieldValue(row, field).toString());
    return out;
}

// Only IvHistry has a dealer column, so its rows carry five values and other history tables carry
// four. A NULL becomes an empty string, so "|A|A|JDOE|0" means no old status, new status A, action
// A, clerk JDOE, dealer 0. Ordering by HistoryIdCode lists the rows in the order they were
// written.
QStringList historyOf(DbConnection& db, const QString& table, int detailId)
{
    const bool items = table == QLatin1String("IvHistry");
    QSqlQuery q = db.exec(QStringLiteral("SELECT IvOldStat, IvNewStat, IvAction, IvClerk%1 FROM %2 "
                                         "WHERE IvDetailID = ? ORDER BY HistoryIdCode")
                              .arg(items ? QStringLiteral(", IvDealerID") : QString(), table),
                          {detailId});
    QStringList rows;
    while (q.next()) {
        QStringList v;
        for (int i = 0; i < (items ? 5 : 4); ++i)
            v.append(q.isNull(i) ? QString() : q.value(i).toString());
        rows.append(v.join('|'));
    }
    return rows;
}

// Counts every row of the table with direct SQL, so the result holds even when no view has that
// table open.
int count(DbConnection& db, const char* table)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table)));
    q.next();
    return q.value(0).toInt();
}

} // namespace

class TestDataModule : public QObject
{
    Q_OBJECT

private slots:
    // One row with a signed-in clerk and one with an empty clerk, so the stamp must carry the
    // empty value through rather than substitute something.
    void stampsWithAndWithoutClerk_data()
    {
        QTest::addColumn<QString>("clerk");
        QTest::newRow("signed in") << "JDOE";
        QTest::newRow("nobody") << "";
    }
    // The fixed clock makes IvModDate predictable, so the stamped date can be compared exactly.
    void stampsWithAndWithoutClerk()
    {
        QFETCH(QString, clerk);
        DataModuleFixture fx;
        ScopedFixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
        fx.setClerk(clerk);
        DataModule& dm = fx.openSignedIn();
        fx.makeSeries();
        const int id = dm.items().insert({{field::IvSerial, "ABC123"}, {field::IvStat, "A"}});
        QVERIFY(dm.items().locate(id));
        QCOMPARE(dm.items().value(field::IvClerk).toString(), clerk);
        QCOMPARE(dm.items().value(field::IvModDate).toDate(), QDate(2026, 3, 2));

        // Changing the clerk after the item is saved shows that the title print insert below takes
        // the clerk current at the time of its own save.
        fx.setClerk("OTHER");

        // Title files stamp Clerk, from the clerk signed in now.
        QVERIFY(dm.openTitlePrintTables());
        const int file =
            dm.titlesToPrint().insert({{field::HostFileName, "DVTITLE1"}, {field::Printed, false}});
        QVERIFY(dm.titlesToPrint().locate(file));
        QCOMPARE(dm.titlesToPrint().value(field::Clerk).toString(), QStringLiteral("OTHER"));
    }

    // The clerk is switched between two inserts inside one command, yet both rows must carry
    // FIRST. So the clerk is read once when the command starts, not at each save. runCommand hands
    // back the lambda's return value, here the two new keys.
    void commandReadsTheClerkOnce()
    {
        DataModuleFixture fx;
        fx.setClerk("FIRST");
        DataModule& dm = fx.openSignedIn();
        fx.makeSeries();
        const QList<int> ids = dm.runCommand([&] {
            const int a = dm.items().insert({{field::IvSerial, "A1"}});
            fx.setClerk("SECOND");
            return QList<int>{a, dm.items().insert({{field::IvSerial, "A2"}})};
        });
        for (int id : ids) {
            QVERIFY(dm.items().locate(id));
            QCOMPARE(dm.items().value(field::IvClerk).toString(), QStringLiteral("FIRST"));
        }
    }

    void historyIsRecordedWithTheSave()
    {
        DataModuleFixture fx;
        fx.setClerk("JDOE");
        DataModule& dm = fx.openSignedIn();
        DbConnection& db = dm.connection();
        fx.makeSeries();
        TableCursor& items = dm.items();
        // The insert writes the first history row with no old status, and dealer 0 because it was
        // given explicitly.
        const int id = items.insert({{field::IvSerial, "S1"}, {field::IvStat, "A"}, {field::IvDealerID, 0}});
        items.update(id, {{field::IvControlID, "X"}}); // no status or dealer change: no row
        // Status and dealer change in one save, and the expected list holds a single row for it.
        items.update(id, {{field::IvStat, "G"}, {field::IvDealerID, 7}});
        // A dealer-only change still writes a row: old and new status are both G, and the action
        // repeats the status.
        items.update(id, {{field::IvDealerID, 8}}); // moved to another dealer
        // Per the expected list, G to M records action L and M back to A records action F, so the
        // action is not always the new status.
        items.update(id, {{field::IvStat, "M"}});
        items.update(id, {{field::IvStat, "A"}});
        QCOMPARE(historyOf(db, "IvHistry", id), (QStringList{"|A|A|JDOE|0", "A|G|G|JDOE|7", "G|G|G|JDOE|8",
                                                             "G|M|L|JDOE|8", "M|A|F|JDOE|8"}));

        // Each bulk row gets its own history row. The dealer column is empty because IvDealerID
        // was never given.
        const QList<int> bulk = dm.items().insertMany({{{field::IvSerial, "B1"}, {field::IvStat, "A"}},
                                                       {{field::IvSerial, "B2"}, {field::IvStat, "A"}}});
        QCOMPARE(historyOf(db, "IvHistry", bulk[1]), QStringList{"|A|A|JDOE|"});

        // Changing many rows at once: each row gets its own history, and the view
        // announces its new rows and moves once, to the last of them.
        QSignalSpy rowsChanged(&items, &TableCursor::rowsChanged);
        // One updateMany over three keys: each row gets a history row with its own old status,
        // while the spy below expects a single rowsChanged and the view ends on the last key,
        // bulk[1].
        items.updateMany({id, bulk[0], bulk[1]}, {{field::IvStat, "R"}});
        QCOMPARE(historyOf(db, "IvHistry", bulk[0]), (QStringList{"|A|A|JDOE|", "A|R|R|JDOE|"}));
        QCOMPARE(historyOf(db, "IvHistry", id).constLast(), QStringLiteral("A|R|R|JDOE|8"));
        QCOMPARE(rowsChanged.count(), 1);
        QCOMPARE(items.currentKey(), bulk[1]);

        // Title forms write to THistory, which has no dealer column, so historyOf yields four
        // values per row there.
        QVERIFY(dm.openTitleTables());
        TableCursor& forms = dm.titleForms();
        const int form = forms.insert({{field::IvSerial, "T1"}, {field::IvStat, "A"}});
        forms.update(form, {{field::IvStat, "2"}});
        forms.update(form, {{field::IvStat, "A"}});
        QCOMPARE(historyOf(db, "THistory", form), (QStringList{"|A|A|JDOE", "A|2|2|JDOE", "2|A|F|JDOE"}));
    }

    void failingCommandLeavesNoRow()
    {
        DataModuleFixture fx;
        DataModule& dm = fx.openSignedIn();
        DbConnection& db = dm.connection();
        // The second item's serial is too long, so the save fails. The series, the first item and
        // its history must all be rolled back, as the three counts below check.
        QVERIFY_THROWS_EXCEPTION(Error, dm.runCommand([&] {
            const int series = dm.series().insert({{field::IvSerialBeg, "A1"}, {field::IvCount, 2}});
            dm.items().insert({{field::IvMasterID, series}, {field::IvSerial, "A1"}, {field::IvStat, "A"}});
            dm.items().insert(
                {{field::IvMasterID, series}, {field::IvSerial, "A2-TOO-LONG"}, {field::IvStat, "A"}});
        }));
        QCOMPARE(count(db, "IvMaster"), 0);
        QCOMPARE(count(db, "IvDetail"), 0);
        QCOMPARE(count(db, "IvHistry"), 0);
        // A step that swallowed its own failure still spoils the command.
        QVERIFY_THROWS_EXCEPTION(Error, dm.runCommand([&] {
            dm.series().insert({{field::IvSerialBeg, "B1"}});
            try {
                // The inner command fails on a non-numeric IvGroupID, and its Error is caught
                // inside the outer lambda. The outer runCommand must still throw and roll back
                // both the order line and the series.
                dm.runCommand([&] {
                    dm.orderLines().insert({{field::POnum, "1234567"}});
                    dm.orderLines().insert({{field::IvGroupID, "not a number"}});
                });
            } catch (const Error&) {
            }
        }));
        QCOMPARE(count(db, "IvOrders"), 0);
        QCOMPARE(count(db, "IvMaster"), 0);
    }

    void failedCommandReadsTheViewsAgain_data()
    {
        // Chooses whether reopening the views after the rollback also goes wrong.
        QTest::addColumn<bool>("readingFailsToo");
        QTest::newRow("reading again works") << false;
        QTest::newRow("reading again fails too") << true;
    }
    void failedCommandReadsTheViewsAgain()
    {
        // In both rows the caught message must be the command's own error, so a failure while
        // reading the views again must not replace it. After the rollback the series view returns
        // to the series made before, and the items view to A1, A2 on the first item.
        QFETCH(bool, readingFailsToo);
        DataModuleFixture fx;
        DataModule& dm = fx.openSignedIn();
        const int series = fx.makeSeries();
        TableCursor& items = dm.items();
        const int first = items.insert({{field::IvSerial, "A1"}, {field::IvStat, "A"}});
        items.insert({{field::IvSerial, "A2"}, {field::IvStat, "A"}});
        QVERIFY(items.locate(first));
        QString shown;
        try {
            dm.runCommand([&] {
                dm.series().insert({{field::IvSerialBeg, "B1"}}); // the views move to the new rows
                items.insert({{field::IvSerial, "B1"}});
                // A table group opened for the first time: its new table goes with the
                // rollback, and its view cannot be read again.
                if (readingFailsToo && !dm.openDocTrackingTable())
                    throw Error(QStringLiteral("the tracking table did not open"));
                throw Error(QStringLiteral("disk I/O error"));
            });
        } catch (const Error& e) {
            shown = e.message();
        }
        QCOMPARE(shown, QStringLiteral("disk I/O error"));
        QCOMPARE(dm.series().currentKey(), series);
        QCOMPARE(column(items, field::IvSerial), (QStringList{"A1", "A2"}));
        QCOMPARE(items.currentKey(), first);
    }

    void recordEditOfANewRow()
    {
        DataModuleFixture fx;
        DataModule& dm = fx.openSignedIn();
        TableCursor& templates = dm.templates();
        RecordEdit record(templates);
        // startNew only stages the values; the width check fires at save.
        record.startNew({{field::IvDescription, QString(36, 'X')}}); // one character too many
        QVERIFY_THROWS_EXCEPTION(Error, record.save({{field::IvType, "D"}}));
        QVERIFY(record.isNew()); // the refused row is still the one edited

        record.startNew({{field::IvDescription, "DECALS"}});
        QStringList shownWhileMoving;
        // Records what the edit shows each time the view's current row changes during the save.
        // The comparison below expects exactly one move.
        connect(&templates, &TableCursor::currentChanged, this,
                [&] { shownWhileMoving.append(record.shown({field::IvDescription}).first().toString()); });
        const int key = record.save({{field::IvType, "D"}});
        QVERIFY(!record.isNew());
        QCOMPARE(templates.currentKey(), key);
        QCOMPARE(shownWhileMoving, QStringList{"DECALS"}); // the written row, not the pending one
    }

    void readingAnUnknownFieldFails_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("name");
        // Each row names a view and a field. The refusal column holds the expected Error message,
        // or stays empty when the read must succeed.
        QTest::addColumn<QString>("refusal"); // empty: the field reads
        QTest::newRow("stored") << "items" << field::IvSerial << "";
        // dealerLookup must still read Phone even though it is not among the view's columns.
        QTest::newRow("stored, not among the columns") << "dealerLookup" << field::Phone << "";
        QTest::newRow("spelt in another case") << "items"
                                               << "ivserial"
                                               << "";
        // StatStr is a calculated field that items offers and series does not, as the next rows
        // show.
        QTest::newRow("calculated") << "items" << field::StatStr << "";
        QTest::newRow("another table's") << "items" << field::Name << "View items has no field Name.";
        QTest::newRow("another view's calculated")
            << "series" << field::StatStr << "View series has no field StatStr.";
        QTest::newRow("misspelt") << "series"
                                  << "IvSerialBegin"
                                  << "View series has no field IvSerialBegin.";
    }
    // Reads through dm.view by name and compares the caught message. It stays empty when no Error
    // is thrown, so a read that succeeds matches an empty refusal.
    void readingAnUnknownFieldFails()
    {
        QFETCH(QString, view);
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        DataModuleFixture fx;
        DataModule& dm = fx.openSignedIn();
        fx.makeSeries();
        dm.items().insert({{field::IvSerial, "A0000"}, {field::IvStat, "A"}});
        // dealerLookup is closed unless opened, and reading a field from it is one of the cases.
        QVERIFY(dm.dealerLookup().open());
        QString refused;
        try {
            dm.view(view).value(name);
        } catch (const Error& e) {
            refused = e.message();
        }
        QCOMPARE(refused, refusal);
    }

    void linksFollowTheirMasterAndAreOffWhenItCloses()
    {
        DataModuleFixture fx;
        DataModule& dm = fx.openSignedIn();
        const int t1 = dm.allTemplates().insert({{field::IvDescription, "Plates"}});
        const int t2 = dm.allTemplates().insert({{field::IvDescription, "Decals"}});
        // Moves the templates view to the given template, then inserts a series in the same
        // command, so the series' link field is filled from that current template.
        const auto series = [&](int tpl, const char* beg) {
            return dm.runCommand([&] {
                dm.templates().locate(tpl);
                return dm.series().insert({{field::IvSerialBeg, beg}}); // link field filled from the master
            });
        };
        const int s1 = series(t1, "P1");
        series(t1, "P2");
        const int s3 = series(t2, "D1");
        // Each item is inserted while a template and series are current, so it is linked to that
        // series.
        dm.templates().locate(t1);
        QVERIFY(dm.series().locate(s1));
        dm.items().insert({{field::IvSerial, "P1-1"}});
        dm.templates().locate(t2);
        QVERIFY(dm.series().locate(s3));
        dm.items().insert({{field::IvSerial, "D1-1"}});

        // The spy starts after the setup, so it counts only the moves caused by locating t1.
        QSignalSpy seriesMoved(&dm, &DataModule::currentSeriesChanged);
        QVERIFY(dm.templates().locate(t1));
        QCOMPARE(column(dm.series(), field::IvSerialBeg), (QStringList{"P1", "P2"}));
        QCOMPARE(column(dm.series(), field::IvDescription), (QStringList{"Plates", "Plates"}));
        QCOMPARE(dm.series().currentKey(), s1);
        QVERIFY(seriesMoved.count() > 0);
        QCOMPARE(column(dm.items(), field::IvSerial), QStringList{"P1-1"});
        QVERIFY(dm.templates().locate(t2));
        QCOMPARE(column(dm.series(), field::IvSerialBeg), QStringList{"D1"});
        QCOMPARE(column(dm.items(), field::IvSerial), QStringList{"D1-1"});

        // With the master view closed, the series view is no longer filtered and lists every
        // series, still joined to each one's template description.
        dm.templates().close();
        QCOMPARE(column(dm.series(), field::IvSerialBeg), (QStringList{"P1", "P2", "D1"}));
        QCOMPARE(column(dm.series(), field::IvDescription), (QStringList{"Plates", "Plates", "Decals"}));
        // Closing the series view likewise removes the link on items, which then lists both items.
        dm.series().close();
        QCOMPARE(column(dm.items(), field::IvSerial), (QStringList{"P1-1", "D1-1"}));
    }

    // Walking a view and deleting some rows on the way visits every row once.
    void deletingWhileWalkingMovesToTheNextRow()
    {
        DataModuleFixture fx;
        DataModule& dm = fx.openSignedIn();
        // The group-items view is inserted into with its group closed, so the inserted rows carry
        // no group link.
        dm.groups().close(); // the group-items view then shows every item
        for (const char* serial : {"D1", "K2", "D3", "D4", "K5", "D6"})
            dm.groupItems().insert({{field::IvSerial, serial}});
        TableCursor& items = dm.groupItems();
        QVERIFY(items.open());
        QStringList visited;
        // remove returns whether a following row exists and lands on it, so the loop only calls
        // next for rows it keeps. Each serial is visited once, and the loop ends when neither call
        // finds a row.
        bool more = items.first();
        while (more) {
            const QString serial = items.value(field::IvSerial).toString();
            visited.append(serial);
            more = serial.startsWith('D') ? items.remove(items.currentKey()) : items.next();
        }
        QCOMPARE(visited, (QStringList{"D1", "K2", "D3", "D4", "K5", "D6"}));
        QCOMPARE(column(items, field::IvSerial), (QStringList{"K2", "K5"}));
        QCOMPARE(items.value(field::IvSerial).toString(), QStringLiteral("K2"));
    }

    void retiredFiltersDifferOnLowerCaseY()
    {
        DataModuleFixture fx;
        DataModule& dm = fx.openSignedIn();
        const int dealer = dm.dealers().insert({{field::Name, "Ace Motors"}});
        QStringList retiredSeries;
        // Five retired flags, each under its own template, series and group for the same dealer,
        // so each flag can be checked through isRetiredSeries, the templates filter and the group
        // filter.
        for (const char* flag : {"Y", "y", "N", "", "t"}) {
            const QString description = QStringLiteral("Flag '%1'").arg(QString::fromLatin1(flag));
            const int tpl =
                dm.allTemplates().insert({{field::IvDescription, description}, {field::IvRetired, flag}});
            // The templates view is closed before inserting the series so the TemplateID given
            // here is kept, then reopened at the end of each pass.
            dm.templates().close(); // so that the series is not linked to the template view
            const int series = dm.series().insert({{field::TemplateID, tpl}});
            dm.groups().insert({{field::IvMasterID, series},
                                {field::IvDealerID, dealer},
                                {field::IvDescription, description}});
            if (dm.isRetiredSeries(series))
                retiredSeries.append(description);
            QVERIFY(dm.templates().open());
        }
        // A template with tag type T is added after the loop, and it must not appear in the
        // templates view compared below, which lists only the five flag templates.
        dm.allTemplates().insert({{field::IvDescription, "Title forms"}, {field::IvTagType, "T"}});
        // isRetiredSeries counts Y, y and t as retired.
        QCOMPARE(retiredSeries, (QStringList{"Flag 'Y'", "Flag 'y'", "Flag 't'"}));

        const QStringList all{"Flag ''", "Flag 'N'", "Flag 'Y'", "Flag 't'", "Flag 'y'"};
        QCOMPARE(column(dm.templates(), field::IvDescription), all);
        // Hiding retired templates removes only the upper-case Y one, unlike isRetiredSeries
        // above, which also counted y and t.
        dm.hideRetiredTemplates();
        QCOMPARE(column(dm.templates(), field::IvDescription),
                 (QStringList{"Flag ''", "Flag 'N'", "Flag 't'", "Flag 'y'"}));
        dm.showRetiredTemplates();
        QCOMPARE(column(dm.templates(), field::IvDescription), all);

        QVERIFY(dm.dealers().locate(dealer));
        QCOMPARE(dm.groups().rowCount(), 5);
        // With the group filter on, only the N and empty-flag groups remain, in the order listed
        // here.
        dm.setGroupFilter(true);
        QCOMPARE(column(dm.groups(), field::IvDescription), (QStringList{"Flag 'N'", "Flag ''"}));
    }

    void dealerNames()
    {
        DataModuleFixture fx;
        DataModule& dm = fx.openSignedIn();
        const int id = dm.dealers().insert({{field::Name, "O'Brien Autos"}});
        QCOMPARE(dm.dealerName(QString::number(id)), QStringLiteral("O'Brien Autos"));
        // A key of 0, an empty string, an unknown key and a non-numeric string all give "Vault".
        for (const char* none : {"0", "", "999", "abc"})
            QCOMPARE(dm.dealerName(QString::fromLatin1(none)), QStringLiteral("Vault"));

        fx.setClerk("JDOE");
        fx.makeSeries();
        const int item =
            dm.items().insert({{field::IvSerial, "S1"}, {field::IvStat, "A"}, {field::IvDealerID, 0}});
        dm.items().update(item, {{field::IvStat, "G"}, {field::IvDealerID, id}});
        QVERIFY(dm.items().locate(item));
        // While dealerLookup is closed, the calculated dealer name in the history view is blank
        // for both rows. Once it is open, dealer 0 reads as "Vault".
        QCOMPARE(column(dm.itemHistory(), field::DealerNameStr), (QStringList{"", ""})); // lookup view closed
        QVERIFY(dm.dealerLookup().open());
        QCOMPARE(column(dm.itemHistory(), field::DealerNameStr), (QStringList{"Vault", "O'Brien Autos"}));
        // Looks up the clerks who recorded history under the given dealer names. An unknown name
        // gives an empty list.
        QCOMPARE(dm.clerksOfDealers({"O'Brien Autos"}), QStringList{"JDOE"});
        QCOMPARE(dm.clerksOfDealers({"Nobody"}), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_data_module.moc"
