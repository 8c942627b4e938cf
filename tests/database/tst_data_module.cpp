#include "database/data_module_fixture.h"
#include "core/clock.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

using namespace dv;
using namespace dv::test;

namespace {

QStringList column(const TableView& view, const QString& field)
{
    QStringList out;
    for (const QVariantMap& row : view.FetchPage(nullptr, 1000))
        out.append(view.FieldValue(row, field).toString());
    return out;
}

QStringList historyOf(DbConnection& db, const QString& table, int detailId)
{
    const bool items = table == QLatin1String("IvHistry");
    QSqlQuery q = db.exec(QStringLiteral("SELECT IvOldStat, IvNewStat, IvAction, IvClerk%1 FROM \"%2\" "
                                         "WHERE IvDetailID = ? ORDER BY HistoryIdCode")
                              .arg(items ? QStringLiteral(", IvDealerID") : QString(), table),
                          {detailId});
    QStringList rows;
    while (q.next()) {
        QStringList v;
        for (int i = 0; i < (items ? 5 : 4); ++i)
            v.append(q.value(i).toString());
        rows.append(v.join('|'));
    }
    return rows;
}

int count(DbConnection& db, const char* table)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QString::fromLatin1(table)));
    q.next();
    return q.value(0).toInt();
}

} // namespace

class TestDataModule : public QObject
{
    Q_OBJECT

private slots:
    void stampsWithAndWithoutClerk_data()
    {
        QTest::addColumn<QString>("clerk");
        QTest::newRow("signed in") << "JDOE";
        QTest::newRow("nobody") << "";
    }
    void stampsWithAndWithoutClerk()
    {
        QFETCH(QString, clerk);
        DataModuleFixture fx;
        ScopedFixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
        fx.global.SetClerk(clerk);
        TDM1& dm = fx.openSignedIn();
        fx.makeSeries();
        const int id = dm.IvDetailTbl().Insert({{"IvSerial", "ABC123"}, {"IvStat", "A"}});
        QVERIFY(dm.IvDetailTbl().Locate(id));
        QCOMPARE(dm.IvDetailTbl().Value("IvClerk").toString(), clerk);
        QCOMPARE(dm.IvDetailTbl().Value("IvModDate").toDate(), QDate(2026, 3, 2));

        // Through GroupDtlTblNew only the date moves; the clerk stays as it was.
        clock.clock().set(QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
        fx.global.SetClerk("OTHER");
        dm.GroupDtlTblNew().Open();
        dm.GroupDtlTblNew().Update(id, {{"IvControlID", "C1"}});
        QVERIFY(dm.IvDetailTbl().Locate(id));
        QCOMPARE(dm.IvDetailTbl().Value("IvClerk").toString(), clerk);
        QCOMPARE(dm.IvDetailTbl().Value("IvModDate").toDate(), QDate(2026, 3, 5));

        // Title files stamp Clerk, from the clerk signed in now.
        QVERIFY(dm.OpenTitlePrintTables());
        const int file = dm.ToPrintTitleTbl().Insert({{"HostFileName", "DVTITLE1"}, {"Printed", false}});
        QVERIFY(dm.ToPrintTitleTbl().Locate(file));
        QCOMPARE(dm.ToPrintTitleTbl().Value("Clerk").toString(), QStringLiteral("OTHER"));
    }

    void commandReadsTheClerkOnce()
    {
        DataModuleFixture fx;
        fx.global.SetClerk("FIRST");
        TDM1& dm = fx.openSignedIn();
        fx.makeSeries();
        const QList<int> ids = dm.RunCommand([&] {
            const int a = dm.IvDetailTbl().Insert({{"IvSerial", "A1"}});
            fx.global.SetClerk("SECOND");
            return QList<int>{a, dm.IvDetailTbl().Insert({{"IvSerial", "A2"}})};
        });
        for (int id : ids) {
            QVERIFY(dm.IvDetailTbl().Locate(id));
            QCOMPARE(dm.IvDetailTbl().Value("IvClerk").toString(), QStringLiteral("FIRST"));
        }
    }

    void historyIsRecordedWithTheSave()
    {
        DataModuleFixture fx;
        fx.global.SetClerk("JDOE");
        TDM1& dm = fx.openSignedIn();
        DbConnection& db = dm.connection();
        fx.makeSeries();
        TableView& items = dm.IvDetailTbl();
        const int id = items.Insert({{"IvSerial", "S1"}, {"IvStat", "A"}, {"IvDealerID", 0}});
        items.Update(id, {{"IvControlID", "X"}});          // no status or dealer change: no row
        items.Update(id, {{"IvStat", "G"}, {"IvDealerID", 7}});
        items.Update(id, {{"IvDealerID", 8}});             // moved to another dealer
        items.Update(id, {{"IvStat", "M"}});
        items.Update(id, {{"IvStat", "A"}});
        QCOMPARE(historyOf(db, "IvHistry", id),
                 (QStringList{"|A|A|JDOE|0", "A|G|G|JDOE|7", "G|G|G|JDOE|8", "G|M|L|JDOE|8", "M|A|F|JDOE|8"}));

        const QList<int> bulk = dm.IvDetailTbl().InsertMany({{{"IvSerial", "B1"}, {"IvStat", "A"}},
                                                            {{"IvSerial", "B2"}, {"IvStat", "A"}}});
        QCOMPARE(historyOf(db, "IvHistry", bulk[1]), QStringList{"|A|A|JDOE|"});

        // Changing many rows at once: each row gets its own history, and the view
        // announces its new rows and moves once, to the last of them.
        QSignalSpy rowsChanged(&items, &TableView::rowsChanged);
        items.UpdateMany({id, bulk[0], bulk[1]}, {{"IvStat", "R"}});
        QCOMPARE(historyOf(db, "IvHistry", bulk[0]), (QStringList{"|A|A|JDOE|", "A|R|R|JDOE|"}));
        QCOMPARE(historyOf(db, "IvHistry", id).constLast(), QStringLiteral("A|R|R|JDOE|8"));
        QCOMPARE(rowsChanged.count(), 1);
        QCOMPARE(items.CurrentKey(), bulk[1]);

        QVERIFY(dm.OpenTitleTables());
        TableView& forms = dm.TitleDetailTbl();
        const int form = forms.Insert({{"IvSerial", "T1"}, {"IvStat", "A"}});
        forms.Update(form, {{"IvStat", "2"}});
        forms.Update(form, {{"IvStat", "A"}});
        QCOMPARE(historyOf(db, "THistory", form), (QStringList{"|A|A|JDOE", "A|2|2|JDOE", "2|A|F|JDOE"}));
    }

    void failingCommandLeavesNoRow()
    {
        DataModuleFixture fx;
        TDM1& dm = fx.openSignedIn();
        DbConnection& db = dm.connection();
        QVERIFY_THROWS_EXCEPTION(Error, dm.RunCommand([&] {
            const int series = dm.IvMasterTbl().Insert({{"IvSerialBeg", "A1"}, {"IvCount", 2}});
            dm.IvDetailTbl().Insert({{"IvMasterID", series}, {"IvSerial", "A1"}, {"IvStat", "A"}});
            dm.IvDetailTbl().Insert({{"IvMasterID", series}, {"IvSerial", "A2-TOO-LONG"}, {"IvStat", "A"}});
        }));
        QCOMPARE(count(db, "IvMaster"), 0);
        QCOMPARE(count(db, "IvDetail"), 0);
        QCOMPARE(count(db, "IvHistry"), 0);
        // A step that swallowed its own failure still spoils the command.
        QVERIFY_THROWS_EXCEPTION(Error, dm.RunCommand([&] {
            dm.IvMasterTbl().Insert({{"IvSerialBeg", "B1"}});
            try {
                dm.RunCommand([&] {
                    dm.IvOrdersTbl().Insert({{"POnum", "1234567"}});
                    dm.IvOrdersTbl().Insert({{"IvGroupID", "not a number"}});
                });
            } catch (const Error&) {
            }
        }));
        QCOMPARE(count(db, "IvOrders"), 0);
        QCOMPARE(count(db, "IvMaster"), 0);
    }

    void linksFollowTheirMasterAndAreOffWhenItCloses()
    {
        DataModuleFixture fx;
        TDM1& dm = fx.openSignedIn();
        const int t1 = dm.TmPlateTbl().Insert({{"IvDescription", "Plates"}});
        const int t2 = dm.TmPlateTbl().Insert({{"IvDescription", "Decals"}});
        const auto series = [&](int tpl, const char* beg) {
            return dm.RunCommand([&] {
                dm.IvTmPlateTbl().Locate(tpl);
                return dm.IvMasterTbl().Insert({{"IvSerialBeg", beg}}); // link field filled from the master
            });
        };
        const int s1 = series(t1, "P1");
        series(t1, "P2");
        const int s3 = series(t2, "D1");
        dm.IvTmPlateTbl().Locate(t1);
        QVERIFY(dm.IvMasterTbl().Locate(s1));
        dm.IvDetailTbl().Insert({{"IvSerial", "P1-1"}});
        dm.IvTmPlateTbl().Locate(t2);
        QVERIFY(dm.IvMasterTbl().Locate(s3));
        dm.IvDetailTbl().Insert({{"IvSerial", "D1-1"}});

        QSignalSpy seriesMoved(&dm, &TDM1::currentSeriesChanged);
        QVERIFY(dm.IvTmPlateTbl().Locate(t1));
        QCOMPARE(column(dm.IvMasterTbl(), "IvSerialBeg"), (QStringList{"P1", "P2"}));
        QCOMPARE(column(dm.IvMasterTbl(), "IvDescription"), (QStringList{"Plates", "Plates"}));
        QCOMPARE(dm.IvMasterTbl().CurrentKey(), s1);
        QVERIFY(seriesMoved.count() > 0);
        QCOMPARE(column(dm.IvDetailTbl(), "IvSerial"), QStringList{"P1-1"});
        QVERIFY(dm.IvTmPlateTbl().Locate(t2));
        QCOMPARE(column(dm.IvMasterTbl(), "IvSerialBeg"), QStringList{"D1"});
        QCOMPARE(column(dm.IvDetailTbl(), "IvSerial"), QStringList{"D1-1"});

        dm.IvTmPlateTbl().Close();
        QCOMPARE(column(dm.IvMasterTbl(), "IvSerialBeg"), (QStringList{"P1", "P2", "D1"}));
        QCOMPARE(column(dm.IvMasterTbl(), "IvDescription"), (QStringList{"Plates", "Plates", "Decals"}));
        dm.IvMasterTbl().Close();
        QCOMPARE(column(dm.IvDetailTbl(), "IvSerial"), (QStringList{"P1-1", "D1-1"}));
    }

    // Walking a view and deleting some rows on the way visits every row once.
    void deletingWhileWalkingMovesToTheNextRow()
    {
        DataModuleFixture fx;
        TDM1& dm = fx.openSignedIn();
        dm.IvGroupsTbl().Close(); // the group-items view then shows every item
        for (const char* serial : {"D1", "K2", "D3", "D4", "K5", "D6"})
            dm.GroupDtlTblNew().Insert({{"IvSerial", serial}});
        TableView& items = dm.GroupDtlTblNew();
        QVERIFY(items.Open());
        QStringList visited;
        bool more = items.First();
        while (more) {
            const QString serial = items.Value("IvSerial").toString();
            visited.append(serial);
            more = serial.startsWith('D') ? items.Remove(items.CurrentKey()) : items.Next();
        }
        QCOMPARE(visited, (QStringList{"D1", "K2", "D3", "D4", "K5", "D6"}));
        QCOMPARE(column(items, "IvSerial"), (QStringList{"K2", "K5"}));
        QCOMPARE(items.Value("IvSerial").toString(), QStringLiteral("K2"));
    }

    void retiredFiltersDifferOnLowerCaseY()
    {
        DataModuleFixture fx;
        TDM1& dm = fx.openSignedIn();
        const int dealer = dm.DealerTbl().Insert({{"Name", "Ace Motors"}});
        QStringList retiredSeries;
        for (const char* flag : {"Y", "y", "N", "", "t"}) {
            const QString description = QStringLiteral("Flag '%1'").arg(QString::fromLatin1(flag));
            const int tpl = dm.TmPlateTbl().Insert({{"IvDescription", description}, {"IvRetired", flag}});
            dm.IvTmPlateTbl().Close(); // so that the series is not linked to the template view
            const int series = dm.IvMasterTbl().Insert({{"TemplateID", tpl}});
            dm.IvGroupsTbl().Insert({{"IvMasterID", series}, {"IvDealerID", dealer}, {"IvDescription", description}});
            if (dm.IsRetiredSeries(series))
                retiredSeries.append(description);
            QVERIFY(dm.IvTmPlateTbl().Open());
        }
        dm.TmPlateTbl().Insert({{"IvDescription", "Title forms"}, {"IvTagType", "T"}});
        QCOMPARE(retiredSeries, (QStringList{"Flag 'Y'", "Flag 'y'", "Flag 't'"}));

        const QStringList all{"Flag ''", "Flag 'N'", "Flag 'Y'", "Flag 't'", "Flag 'y'"};
        QCOMPARE(column(dm.IvTmPlateTbl(), "IvDescription"), all);
        dm.HideRetiredTemplates();
        QCOMPARE(column(dm.IvTmPlateTbl(), "IvDescription"), (QStringList{"Flag ''", "Flag 'N'", "Flag 't'", "Flag 'y'"}));
        dm.ShowRetiredTemplates();
        QCOMPARE(column(dm.IvTmPlateTbl(), "IvDescription"), all);

        QVERIFY(dm.DealerTbl().Locate(dealer));
        QCOMPARE(dm.IvGroupsTbl().RowCount(), 5);
        dm.SetGroupFilter(true);
        QCOMPARE(column(dm.IvGroupsTbl(), "IvDescription"), (QStringList{"Flag 'N'", "Flag ''"}));
    }

    void dealerNames()
    {
        DataModuleFixture fx;
        TDM1& dm = fx.openSignedIn();
        const int id = dm.DealerTbl().Insert({{"Name", "O'Brien Autos"}});
        QCOMPARE(dm.GetDealerName(QString::number(id)), QStringLiteral("O'Brien Autos"));
        for (const char* none : {"0", "", "999", "abc"})
            QCOMPARE(dm.GetDealerName(QString::fromLatin1(none)), QStringLiteral("Vault"));

        fx.global.SetClerk("JDOE");
        fx.makeSeries();
        const int item = dm.IvDetailTbl().Insert({{"IvSerial", "S1"}, {"IvStat", "A"}, {"IvDealerID", 0}});
        dm.IvDetailTbl().Update(item, {{"IvStat", "G"}, {"IvDealerID", id}});
        QVERIFY(dm.IvDetailTbl().Locate(item));
        QCOMPARE(column(dm.IvHistoryTbl(), "DealerNameStr"), (QStringList{"", ""})); // lookup view closed
        QVERIFY(dm.DealerLookupTbl().Open());
        QCOMPARE(column(dm.IvHistoryTbl(), "DealerNameStr"), (QStringList{"Vault", "O'Brien Autos"}));
        QCOMPARE(dm.qryDealerEmpName({"O'Brien Autos"}), QStringList{"JDOE"});
        QCOMPARE(dm.qryDealerEmpName({"Nobody"}), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_data_module.moc"
