// The packing-list selection's queries, the shipment records and the commit.
#include "dealers/order_fixture.h"
#include "dealers/packing_list_report.h"
#include "dealers/packing_lists.h"
#include "dealers/shipping_label_report.h"
#include "host/vura_record.h"
#include "report/page_painter.h"
#include "report/report_layout.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace dv;
using namespace dv::test;

// Tests the packing-list flow: listing dealers with unprinted groups, the fixed-width shipment
// record, and the commit that marks groups printed, appends records to the shipment file and
// empties the order lines. Each test starts from a fresh fixture holding 100 received decals from
// AB0001.
class TestPackingLists : public QObject
{
    Q_OBJECT

private:
    // Built in init and reset in cleanup, so no database state passes between tests. f()
    // dereferences it unchecked, so it is only valid between the two.
    std::unique_ptr<OrderFixture> m_fix;
    OrderFixture& f() const { return *m_fix; }

    // The file name is appended with no separator, so the file lands inside the reports folder
    // only if that folder string already ends in one.
    QString shipFile() const { return f().environment.reportsFolder() + QStringLiteral("DVINVShip"); }
    QByteArray shipFileBytes() const
    {
        QFile file(shipFile());
        // A file that cannot be opened reads as empty, so to state() a missing file and an empty
        // one look the same.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeShipFile(const QByteArray& bytes) const
    {
        QFile file(shipFile());
        // WriteOnly truncates, so these bytes become the file's whole earlier content, which a
        // commit must append after. On failure QVERIFY returns only from this helper, but the
        // failure is still recorded.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A manual shipment of `units` decals to the dealer; returns its group.
    int shipDecals(int dealerId, int units)
    {
        // Only the group key of the outcome is kept. The serials come from the decals received in
        // init, so the first call in a test ships from AB0001 onward.
        return f().ship(dealerId, QStringLiteral("DECAL 2027"), units).groupId;
    }
    // A dealer appears while any of its groups is unprinted.
    QList<PackingDealer> listed() { return dealersWithUnprintedGroups(f().dm->connection()); }
    PackingCommitOutcome commit(const QList<int>& dealerIds)
    {
        // The commit takes group keys, not dealers. Rows are first gathered for the dealers and
        // reduced to their groups, so a group whose rows the query leaves out, such as a retired
        // template's, is never handed to the commit. The fixed date 2026-03-09 is the one the
        // print-date checks compare against.
        const QList<QVariantMap> rows = packingListRows(f().dm->connection(), dealerIds);
        return commitPackingLists(*f().dm, f().environment.reportsFolder(), groupKeysOf(rows),
                                  QDate(2026, 3, 9));
    }
    // The tables a commit changes, and the shipment file.
    QStringList state()
    {
        // Compared before and after a refused commit: the fixture's footprint, the printed and
        // pending counts, and the file read as Latin-1 so that any appended bytes show.
        QStringList out = f().footprint();
        out << QStringLiteral("printed %1").arg(f().rows("IvGroups", "IvPrint = 1"));
        out << QStringLiteral("pending %1").arg(f().rows("PendingShipments"));
        out << QString::fromLatin1(shipFileBytes());
        return out;
    }
    // A record written by hand from the layout: each value at its position, blanks between.
    static QString handRecord(const QList<QPair<int, QString>>& placed)
    {
        // Positions are 1-based like the layout, hence position - 1, and replacing value.size()
        // characters keeps the length at 144. Example: {17, "D1042"} fills indices 16 to 20.
        QString record(144, QLatin1Char(' '));
        for (const auto& [position, value] : placed)
            record.replace(position - 1, value.size(), value);
        return record;
    }

private slots:
    void init()
    {
        m_fix = std::make_unique<OrderFixture>();
        // This is the stock for every shipment the tests make. The prompter is cleared so only
        // messages from the test's own steps remain, and the reports folder is made so that
        // writeShipFile can open the file.
        f().receive(QStringLiteral("DECAL 2027"), QStringLiteral("AB0001"), 100);
        f().prompter.clear();
        QDir().mkpath(f().environment.reportsFolder());
    }
    void cleanup() { m_fix.reset(); }

    void shipmentRecordFollowsTheLayout_data()
    {
        QTest::addColumn<QVariantMap>("line");
        QTest::addColumn<QString>("expected");
        // Each field with its expected column: the date as yyyyMMdd at 1, CMF at 17, tag code at
        // 25, ordered at 30, shipped at 35, first serial at 40, last serial at 55, change flag at
        // 70, licence at 71, clerk at 81 and PO number at 91.
        const QVariantMap filled{{field::ShipDate, QDate(2026, 3, 9)},
                                 {field::CMF, "D1042"},
                                 {field::IvTagCode, "DC27"},
                                 {field::OrderQty, 25},
                                 {field::ShipQty, 25},
                                 {field::IvSerialBeg, "AB0001"},
                                 {field::IvSerialEnd, "AB0025"},
                                 {field::OrderChangeFlag, "R"},
                                 {field::RAVDealerID, "DL-0048812"},
                                 {field::ClerkID, "JSMITH"},
                                 {field::POnum, "P000417"}};
        QTest::newRow("filled line") << filled
                                     << handRecord({{1, "20260309"},
                                                    {17, "D1042"},
                                                    {25, "DC27"},
                                                    {30, "25"},
                                                    {35, "25"},
                                                    {40, "AB0001"},
                                                    {55, "AB0025"},
                                                    {70, "R"},
                                                    {71, "DL-0048812"},
                                                    {81, "JSMITH"},
                                                    {91, "P000417"}});
        // A blank last serial and a blank change flag leave columns 55 and 70 as spaces.
        QVariantMap single = filled;
        single.insert(field::IvSerialEnd, QString());
        single.insert(field::OrderQty, 1);
        single.insert(field::ShipQty, 1);
        single.insert(field::OrderChangeFlag, QString());
        QTest::newRow("one item: no last serial") << single
                                                  << handRecord({{1, "20260309"},
                                                                 {17, "D1042"},
                                                                 {25, "DC27"},
                                                                 {30, "1"},
                                                                 {35, "1"},
                                                                 {40, "AB0001"},
                                                                 {71, "DL-0048812"},
                                                                 {81, "JSMITH"},
                                                                 {91, "P000417"}});
        // With no ShipDate and no ShipQty, the date and shipped columns stay blank, while an order
        // quantity of zero is still written as "0".
        const QVariantMap cancelled{
            {field::CMF, "D2217"},         {field::IvTagCode, "PA"},           {field::OrderQty, 0},
            {field::OrderChangeFlag, "R"}, {field::RAVDealerID, "DL-0051170"}, {field::ClerkID, "HCLK7"},
            {field::POnum, "P000522"}};
        QTest::newRow("cancelled: no date, blank shipped") << cancelled
                                                           << handRecord({{17, "D2217"},
                                                                          {25, "PA"},
                                                                          {30, "0"},
                                                                          {70, "R"},
                                                                          {71, "DL-0051170"},
                                                                          {81, "HCLK7"},
                                                                          {91, "P000522"}});
    }
    void shipmentRecordFollowsTheLayout()
    {
        QFETCH(QVariantMap, line);
        QFETCH(QString, expected);
        const QString record = shipmentRecord(line);
        // The length is checked apart from the content, so a wrong length reads as such rather
        // than as a mismatch somewhere inside the record.
        QCOMPARE(record.size(), 144);
        QCOMPARE(record, expected);
    }

    void dealersAreListedByKeyWithBlankPrintedAsUnprinted()
    {
        // A second dealer with the same name but its own ZEB code. The listing must keep the two
        // apart by key rather than merge them by name.
        const int twin = f().addDealer({{field::Name, "BAYSIDE FORD LINCOLN"}, {field::ZEBCode, "D9001"}});
        const int first = shipDecals(f().dealers.bayside, 5);
        shipDecals(twin, 3);
        const int printed = shipDecals(f().dealers.harlan, 2);
        // A NULL printed flag counts as unprinted, so Bayside is listed. Harlan's only group is
        // printed, so Harlan is not.
        f().dm->connection().exec("UPDATE IvGroups SET IvPrint = NULL WHERE GroupIdCode = ?", {first});
        f().dm->connection().exec("UPDATE IvGroups SET IvPrint = 1 WHERE GroupIdCode = ?", {printed});
        const QList<PackingDealer> expected{{f().dealers.bayside, "BAYSIDE FORD LINCOLN"},
                                            {twin, "BAYSIDE FORD LINCOLN"}};
        QCOMPARE(listed(), expected);
        // Each twin's packing list holds its own group only.
        QCOMPARE(groupKeysOf(packingListRows(f().dm->connection(), {f().dealers.bayside})),
                 QList<int>{first});
    }

    void aRetiredTemplatesGroupIsListedButNotPrintedNorMarked()
    {
        const int group = shipDecals(f().dealers.arden, 4);
        // The template is retired after the shipment, so its group exists and is still listed, but
        // the packing-list query drops its rows. The commit then receives no group key and leaves
        // IvPrint at 0.
        f().dm->connection().exec("UPDATE IvTplate SET IvRetired = 'Y' WHERE IvDescription = 'DECAL 2027'");
        QCOMPARE(listed().size(), 1);
        QVERIFY(packingListRows(f().dm->connection(), {f().dealers.arden}).isEmpty());
        commit({f().dealers.arden});
        QCOMPARE(f().row("IvGroups", group).value(field::IvPrint).toInt(), 0);
    }

    void theCommitMarksReportsAndRemoves()
    {
        const int group = shipDecals(f().dealers.bayside, 5);
        // This is the order line the manual shipment created. Its record is built before the
        // commit, which deletes the line.
        const int lineId = f().keys("IvOrders", "IvGroupID = ?", {group}).first();
        const QString groupRecord = shipmentRecord(f().row("IvOrders", lineId));
        // A Harlan line with zero ordered and change flag R. Harlan is not selected, yet its
        // record is written and its line removed too, so two records are written: the commit
        // writes and clears every order line, not only the selected dealers'.
        const int cancelled =
            f().addLine(f().dealers.harlan, "PASSENGER", 0, "P000522", {{field::OrderChangeFlag, "R"}});
        const QString cancelledRecord = shipmentRecord(f().row("IvOrders", cancelled));
        const QVariant modDate = f().row("IvGroups", group).value(field::IvModDate);
        // The earlier content shows that records are appended, each ending in CR LF.
        writeShipFile("EARLIER\n");

        const PackingCommitOutcome outcome = commit({f().dealers.bayside});
        QCOMPARE(outcome.recordsWritten, 2);
        QVERIFY(outcome.missingGroups.isEmpty());
        const QVariantMap marked = f().row("IvGroups", group);
        QCOMPARE(marked.value(field::IvPrint).toInt(), 1);
        QCOMPARE(marked.value(field::IvPrintDate).toString(), QStringLiteral("2026-03-09"));
        // Marking a group printed sets its print date to the commit date but leaves its
        // modification date as it was.
        QCOMPARE(marked.value(field::IvModDate), modDate);
        QCOMPARE(f().rows("IvOrders"), 0);
        QCOMPARE(shipFileBytes(),
                 "EARLIER\n" + groupRecord.toLatin1() + "\r\n" + cancelledRecord.toLatin1() + "\r\n");
        // Index 90 is position 91, the PO number column, where a manual shipment's line carries
        // 9999999.
        QVERIFY(groupRecord.mid(90, 7) == QStringLiteral("9999999"));
        // Once a record is in the file, none stays pending.
        QCOMPARE(f().rows("PendingShipments", "WrittenAt IS NULL"), 0);
        QVERIFY(listed().isEmpty());
    }

    void aRefusedCommitLeavesFileAndTablesAsBefore()
    {
        shipDecals(f().dealers.bayside, 5);
        // A clerk ID the record cannot carry (not printable ASCII).
        f().addLine(f().dealers.harlan, "PASSENGER", 0, "P000522",
                    {{field::ClerkID, QStringLiteral("CL\u00c9RK")}});
        writeShipFile("EARLIER\n");
        // The clerk ID the record cannot carry makes the commit throw RecordError. state() must
        // then match in full: no bytes appended, no group marked, no line deleted and no pending
        // row left.
        const QStringList before = state();
        QVERIFY_THROWS_EXCEPTION(vura::RecordError, commit({f().dealers.bayside}));
        QCOMPARE(state(), before);
    }

    // The reports folder removed while the program runs is made again by the commit.
    void commitAfterTheReportsFolderWasRemoved()
    {
        shipDecals(f().dealers.bayside, 5);
        QVERIFY(QDir(f().environment.reportsFolder()).removeRecursively());
        // The commit makes the folder again. One record of 144 characters plus CR LF gives the 146
        // bytes.
        QCOMPARE(commit({f().dealers.bayside}).recordsWritten, 1);
        QCOMPARE(shipFileBytes().size(), 146);
        QCOMPARE(f().rows("PendingShipments", "WrittenAt IS NULL"), 0);
    }

    void aMissingGroupIsReportedAndItsLineStillRemoved()
    {
        const int group = shipDecals(f().dealers.bayside, 5);
        // The group row is deleted from under its order line, so the commit is given the key
        // directly instead of through packingListRows.
        f().dm->connection().exec("DELETE FROM IvGroups WHERE GroupIdCode = ?", {group});
        const PackingCommitOutcome outcome =
            commitPackingLists(*f().dm, f().environment.reportsFolder(), {group}, QDate(2026, 3, 9));
        QCOMPARE(outcome.missingGroups, QList<int>{group});
        // The text runs the number straight after "ID" with no space. The line's record is still
        // written and the line deleted.
        QCOMPARE(missingGroupText(group), QStringLiteral("Error locating Group ID%1").arg(group));
        QCOMPARE(f().rows("IvOrders"), 0);
        QCOMPARE(outcome.recordsWritten, 1);
    }

    // A stop after the transaction: before the file was written, or after it but
    // before the records were marked written (by this version, or by one that ended
    // the records with a line feed alone).
    void pendingRecordsReachTheFileOnce_data()
    {
        // Two pending 144-byte records, A and B. When the file holds no trace of them, both are
        // appended (2). When the file already ends with both, whether with CR LF or with a bare
        // LF, nothing is appended and the file stays byte for byte as it was.
        const QByteArray a(144, 'A'), b(144, 'B');
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("appended");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("file not written")
            << QByteArray("EARLIER\n") << 2 << "EARLIER\n" + a + "\r\n" + b + "\r\n";
        QTest::newRow("file written, not marked") << "EARLIER\n" + a + "\r\n" + b + "\r\n"
                                                  << 0 << "EARLIER\n" + a + "\r\n" + b + "\r\n";
        QTest::newRow("written with line feeds, not marked") << "EARLIER\n" + a + '\n' + b + '\n'
                                                             << 0 << "EARLIER\n" + a + '\n' + b + '\n';
    }
    void pendingRecordsReachTheFileOnce()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, appended);
        QFETCH(QByteArray, after);
        // The rows are inserted straight into PendingShipments with WrittenAt left NULL, as a
        // commit that stopped after its transaction would leave them.
        for (const char letter : {'A', 'B'})
            f().dm->connection().exec("INSERT INTO PendingShipments (ShipmentRecord) VALUES (?)",
                                      {QString(144, QLatin1Char(letter))});
        writeShipFile(before);
        QCOMPARE(finishPendingShipments(*f().dm, f().environment.reportsFolder()), appended);
        // A second run finds no pending record and appends nothing, so each record reaches the
        // file once.
        QCOMPARE(finishPendingShipments(*f().dm, f().environment.reportsFolder()), 0);
        QCOMPARE(shipFileBytes(), after);
        QCOMPARE(f().rows("PendingShipments", "WrittenAt IS NULL"), 0);
    }

    void routeLineNamesEachCharacter_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("line");
        // Each character of the route becomes "RT " plus that character, and the parts are joined
        // by " / "; an empty route gives an empty line. Example: "024" gives three parts.
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("0") << "0"
                           << "RT 0";
        QTest::newRow("12") << "12"
                            << "RT 1 / RT 2";
        QTest::newRow("024") << "024"
                             << "RT 0 / RT 2 / RT 4";
    }
    void routeLineNamesEachCharacter()
    {
        QFETCH(QString, route);
        QFETCH(QString, line);
        QCOMPARE(routeLine(route), line);
    }

    void eachDealerHasPagesOfItsOwnAndTwoLabels()
    {
        // Three Bayside groups of two decals take AB0001 to AB0006; Harlan then gets one group.
        for (int i = 0; i < 3; ++i)
            shipDecals(f().dealers.bayside, 2);
        shipDecals(f().dealers.harlan, 1);
        const QList<int> dealers{f().dealers.bayside, f().dealers.harlan};
        const QList<QVariantMap> rows = packingListRows(f().dm->connection(), dealers);
        QCOMPARE(rows.size(), 4);
        const report::Document list =
            report::layoutReport(packingListReport(rows, agencyAddress(f().dm->connection())), QDateTime());
        // Two pages, because each dealer starts its own, so Harlan's name never shows on Bayside's
        // page.
        QCOMPARE(list.pageCount(), 2);
        const QStringList first = list.pages.first().texts();
        QVERIFY(first.contains("BAYSIDE FORD LINCOLN"));
        QVERIFY(!first.contains("HARLAN FALLS CHEVROLET"));
        // Each group appears once, as its first and last serials joined by a hyphen.
        QCOMPARE(first.count("AB0001-AB0002") + first.count("AB0003-AB0004") + first.count("AB0005-AB0006"),
                 3);
        const report::Document labels =
            report::layoutReport(shippingLabelReport(labelRows(f().dm->connection(), dealers)), QDateTime());
        // The labels come from their own query. Two pages, with Bayside's name twice on the first,
        // means two labels per dealer.
        QCOMPARE(labels.pageCount(), 2);
        QCOMPARE(labels.pages.first().texts().count("BAYSIDE FORD LINCOLN"), 2);
        // No rows lay out to no pages at all.
        QVERIFY(report::layoutReport(packingListReport({}, {}), QDateTime()).pages.isEmpty());
        // To look at: the PDFs, when a folder for screenshots is named.
        if (const QString folder = qEnvironmentVariable("DV_SCREENSHOT_DIR"); !folder.isEmpty()) {
            report::writePdf(list, QDir(folder).filePath("packing_list.pdf"));
            report::writePdf(labels, QDir(folder).filePath("shipping_labels.pdf"));
        }
    }
};

// Creates the application object and runs each private slot as a test, with init before it and
// cleanup after it.
QTEST_MAIN(TestPackingLists)
#include "tst_packing_lists.moc"
