/*
 * Tests how stock is shipped from the vault to dealers: where the next shipment starts in a
 * template's series, manual shipments and host order lines, their refusals, the vault's guard on
 * items a dealer holds, a dealer deletion that races a shipment, and the rollback when a step
 * fails. Each test builds a fresh ShippingFixture in init. stock() then receives series, ships the
 * first items through the fixture and forces item statuses directly, and clears the prompter so
 * only messages from the step under test are checked. Data-driven tests share four stock columns,
 * added by addStockColumns and read back by fetchStock. Refusals and failures are shown to change
 * nothing by comparing the fixture's footprint before and after.
 */
#include "database/field_names.h"
#include "dealers/dealer_commands.h"
#include "dealers/shipment_writer.h"
#include "dealers/shipping.h"
#include "dealers/shipping_fixture.h"
#include "repair/consistency_check.h"
#include "support/meanwhile_prompter.h"
#include "support/refusing_trigger.h"

#include <QtTest>

using namespace dv;
using namespace dv::test;

namespace {

// The null QVariant that a NULL column reads back as. The expected row maps use it for the columns
// a shipment leaves empty.
QVariant blank()
{
    return QVariant();
}

} // namespace

class TestShipping : public QObject
{
    Q_OBJECT

private:
    // Reset in cleanup, so each test starts with its own database. f() is unchecked and valid only
    // between init and cleanup.
    std::unique_ptr<ShippingFixture> m_fix;
    ShippingFixture& f() { return *m_fix; }

    // The stock of a template: series received as "<first serial>:<units>", the
    // first `shipped` items of the first series shipped by the vault browser, and
    // items given another status as "<serial>=<status>". Returns the series.
    QList<int> stock(const QString& description, const QStringList& series, int shipped,
                     const QStringList& touched = {})
    {
        // Each entry is "<first serial>:<units>". "AB0001:100" receives 100 items from AB0001, and
        // ":25" receives 25 with no serial, as quantities-only templates hold.
        QList<int> ids;
        for (const QString& s : series)
            ids.append(f().receive(description, s.section(':', 0, 0), s.section(':', 1).toInt()));
        // Only the first series gets shipped items, and only when shipped is above zero.
        if (shipped > 0)
            f().shipFirst(ids.first(), shipped);
        // Statuses are written onto the item rows alone and the series' counter is left as it was.
        // So "AB0070=M" makes AB0070 Missing while IvAvailable still counts it.
        for (const QString& t : touched)
            for (int key : f().keys("IvDetail", "IvSerial = ?", {t.section('=', 0, 0)}))
                f().dm->items().update(key, {{field::IvStat, t.section('=', 1)}});
        // Receiving and shipping can leave prompts behind; clearing them limits the later prompter
        // checks to the action under test.
        f().prompter.clear();
        return ids;
    }
    int seriesAvailable(int masterId)
    {
        // The series' counter as stored, whether or not item rows back it.
        return f().row("IvMaster", masterId).value(field::IvAvailable).toInt();
    }
    // What the series holds in the vault: its Available items, or the counter of a series
    // without items (an item whose status was changed behind the count is not stock).
    int vaultStock(int masterId)
    {
        // A series without item rows has only its counter. Otherwise the Available items are
        // counted, so a forced status lowers this value but not seriesAvailable.
        return f().items(masterId).isEmpty()
                   ? seriesAvailable(masterId)
                   : f().rows("IvDetail", "IvMasterID = ? AND IvStat = 'A'", {masterId});
    }
    int orderLine(int dealerId, const QString& description, const QVariant& quantity)
    {
        // A line as the host sends it: PO 4471180, ordered 2026-03-02, and "HOST" where the
        // licence goes; shipping later puts the dealer's own values there. The quantity is a
        // QVariant so that a blank order can be tested.
        return f().dm->orderLines().insert({{field::DealerID, dealerId},
                                            {field::IvTemplateID, f().templateId(description)},
                                            {field::POnum, "4471180"},
                                            {field::OrderQty, quantity},
                                            {field::OrderDate, QDate(2026, 3, 2)},
                                            {field::RAVDealerID, "HOST"}});
    }
    void addStockColumns()
    {
        // The column order here must match the values each _data row streams first, ahead of its
        // own columns.
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("series");
        QTest::addColumn<int>("shipped");
        QTest::addColumn<QStringList>("touched");
    }
    QList<int> fetchStock()
    {
        // QFETCH reads the current row of the running test, so this works from any test whose
        // _data function called addStockColumns.
        QFETCH(QString, description);
        QFETCH(QStringList, series);
        QFETCH(int, shipped);
        QFETCH(QStringList, touched);
        return stock(description, series, shipped, touched);
    }

private slots:
    void init() { m_fix = std::make_unique<ShippingFixture>(); }
    void cleanup() { m_fix.reset(); }

    void nextShipmentStart_data()
    {
        addStockColumns();
        QTest::addColumn<int>("seriesIndex"); // -1: no series has stock
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("blocking");
        QTest::addColumn<QString>("blockingStatus");
        // limit counts the consecutive Available items from the first serial. The run ends at the
        // first item with another status, reported as blocking with its status, or at the series'
        // end, where blocking stays empty. Example: 100 received, 60 shipped and AB0070 Missing
        // give a run from AB0061 to AB0069, so the limit is 9.
        const QStringList none;
        QTest::newRow("first series sold out: the second")
            << "DECAL 2027" << QStringList{"AB0001:10", "AB0011:10"} << 10 << none << 1 << "AB0011" << 10
            << ""
            << "";
        QTest::newRow("61st item after 60 shipped")
            << "DECAL 2027" << QStringList{"AB0001:100"} << 60 << none << 0 << "AB0061" << 40 << ""
            << "";
        QTest::newRow("an item missing in the run")
            << "DECAL 2027" << QStringList{"AB0001:100"} << 60 << QStringList{"AB0070=M"} << 0 << "AB0061"
            << 9 << "AB0070"
            << "M";
        QTest::newRow("an item on hand right after the first")
            << "DECAL 2027" << QStringList{"AB0001:100"} << 60 << QStringList{"AB0062=S"} << 0 << "AB0061"
            << 1 << "AB0062"
            << "S";
        // AB0010, forced back to Available among the shipped items, becomes the start, and the
        // shipped AB0011 (G) blocks after one item.
        QTest::newRow("an item back in the vault among shipped ones")
            << "DECAL 2027" << QStringList{"AB0001:100"} << 60 << QStringList{"AB0010=A"} << 0 << "AB0010"
            << 1 << "AB0011"
            << "G";
        // With AB0009 and AB0010 Missing, the run from AB0001 is 8 even though the counter still
        // says 10.
        QTest::newRow("the last items missing: the run ends before the count")
            << "DECAL 2027" << QStringList{"AB0001:10"} << 0 << QStringList{"AB0009=M", "AB0010=M"} << 0
            << "AB0001" << 8 << "AB0009"
            << "M";
        // The counter says 2 but neither item is Available, so the search moves on to the second
        // series.
        QTest::newRow("no item available although the count says so: next series")
            << "DECAL 2027" << QStringList{"AB0001:2", "AB0003:5"} << 0 << QStringList{"AB0001=M", "AB0002=D"}
            << 1 << "AB0003" << 5 << ""
            << "";
        QTest::newRow("plates: 120 units left")
            << "PASSENGER" << QStringList{"A10BCD:150"} << 30 << none << 0 << "A40BCD" << 120 << ""
            << "";
        // Year stickers have no item rows, so the counter alone gives the limit. Quantities-only
        // forms report "N/A" as their serial.
        QTest::newRow("series without items")
            << "YEAR STICKER" << QStringList{"A00100:50"} << 0 << none << 0 << "A00100" << 50 << ""
            << "";
        QTest::newRow("quantities only")
            << "TEMP TAG FORMS" << QStringList{":25"} << 0 << none << 0 << "N/A" << 25 << ""
            << "";
        // With nothing in stock anywhere, the start has series key 0, no serial and a limit of 0.
        QTest::newRow("nothing in stock")
            << "DECAL 2027" << QStringList{"AB0001:10"} << 10 << none << -1 << "" << 0 << ""
            << "";
    }
    void nextShipmentStart()
    {
        const QList<int> series = fetchStock();
        QFETCH(QString, description);
        QFETCH(int, seriesIndex);
        QFETCH(QString, first);
        QFETCH(int, limit);
        QFETCH(QString, blocking);
        QFETCH(QString, blockingStatus);
        const ShippingTemplate tpl = shippingTemplate(f().dm->connection(), f().templateId(description));
        const ShipmentStart start = firstAvailableSerial(f().dm->connection(), tpl);
        // An index of -1 means no series, which the start reports as key 0.
        QCOMPARE(start.masterId, seriesIndex < 0 ? 0 : series[seriesIndex]);
        QCOMPARE(start.firstSerial, first);
        QCOMPARE(start.limit, limit);
        QCOMPARE(start.blockingSerial, blocking);
        QCOMPARE(start.blockingStatus, blockingStatus);
    }

    void manualOrderShipsOneRun_data()
    {
        addStockColumns();
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("seriesIndex");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        const QStringList none;
        // Three units from the second series, since the first is sold out: AB0011 to AB0013.
        QTest::newRow("from the second series")
            << "DECAL 2027" << QStringList{"AB0001:10", "AB0011:10"} << 10 << none << 3 << 1 << "AB0011"
            << "AB0013";
        QTest::newRow("two cases of plates")
            << "PASSENGER" << QStringList{"A10BCD:150"} << 30 << none << 100 << 0 << "A40BCD"
            << "B49BCD";
        // One unit gives a blank last serial, stored as NULL in both the group and the line.
        QTest::newRow("one unit: no last serial")
            << "DECAL 2027" << QStringList{"AB0001:10"} << 0 << none << 1 << 0 << "AB0001"
            << "";
        QTest::newRow("from the 61st item")
            << "DECAL 2027" << QStringList{"AB0001:100"} << 60 << none << 10 << 0 << "AB0061"
            << "AB0070";
        // Nine is the whole run up to the Missing AB0070, so it ships without a prompt.
        QTest::newRow("the whole run before a missing item")
            << "DECAL 2027" << QStringList{"AB0001:100"} << 60 << QStringList{"AB0070=M"} << 9 << 0
            << "AB0061"
            << "AB0069";
        // There are no item rows, yet the last serial is still counted from the first: 10 from
        // A00100 ends at A00109. Quantities-only keeps "N/A" for both serials.
        QTest::newRow("series without items")
            << "YEAR STICKER" << QStringList{"A00100:50"} << 0 << none << 10 << 0 << "A00100"
            << "A00109";
        QTest::newRow("quantities only")
            << "TEMP TAG FORMS" << QStringList{":25"} << 0 << none << 5 << 0 << "N/A"
            << "N/A";
    }
    void manualOrderShipsOneRun()
    {
        const QList<int> series = fetchStock();
        QFETCH(QString, description);
        QFETCH(int, units);
        QFETCH(int, seriesIndex);
        QFETCH(QString, first);
        QFETCH(QString, last);
        const int masterId = series[seriesIndex];
        // Taken from what the vault holds rather than from the counter. Where a forced status
        // leaves the counter high, the counter after shipping must still equal the Available items
        // before shipping less the units shipped.
        const int availableBefore = vaultStock(masterId);
        const int bayside = f().dealers.bayside;

        const ShipmentOutcome outcome = f().ship(bayside, description, units);

        // A shipment that fits within the run asks nothing.
        QCOMPARE(f().prompter.shown, QStringList());
        QVERIFY(!outcome.refused);
        QCOMPARE(outcome.quantity, units);
        QCOMPARE(outcome.firstSerial, first);
        QCOMPARE(outcome.lastSerial, last);
        // The series' count falls for every kind of template.
        QCOMPARE(seriesAvailable(masterId), availableBefore - units);

        const QVariantMap group = f().row("IvGroups", outcome.groupId);
        // The group as written: status G, all its units still available to the dealer, received
        // and modified on the fixture's date 2026-03-09, not printed and with no print date, by
        // clerk MROSS.
        const QVariantMap expectedGroup{{field::GroupIdCode, outcome.groupId},
                                        {field::IvMasterID, masterId},
                                        {field::IvDealerID, bayside},
                                        {field::IvStat, "G"},
                                        {field::IvDescription, description},
                                        {field::IvCounty, blank()},
                                        {field::IvSerialBeg, first},
                                        {field::IvSerialEnd, last.isEmpty() ? blank() : QVariant(last)},
                                        {field::IvCount, units},
                                        {field::IvAvailable, units},
                                        {field::IvRcvdDate, "2026-03-09"},
                                        {field::IvModDate, "2026-03-09"},
                                        {field::IvPrint, 0},
                                        {field::IvPrintDate, blank()},
                                        {field::IvClerk, "MROSS"}};
        QCOMPARE(group, expectedGroup);

        const QVariantMap line = f().row("IvOrders", outcome.orderLineId);
        // A manual shipment writes its own order line: PO 9999999, no order date and no back
        // order, the units as both ordered and shipped, and the CMF and licence DL-0048812 taken
        // from Bayside.
        const QVariantMap expectedLine{
            {field::IdCode, outcome.orderLineId},
            {field::DealerID, bayside},
            {field::POnum, "9999999"},
            {field::CMF, "D1042"},
            {field::IvMasterID, masterId},
            {field::IvGroupID, outcome.groupId},
            {field::IvTemplateID, f().templateId(description)},
            {field::IvDescription, description},
            {field::IvTagCode, f().row("IvTplate", f().templateId(description))[field::IvTagCode]},
            {field::IvSerialBeg, first},
            {field::IvSerialEnd, last.isEmpty() ? blank() : QVariant(last)},
            {field::OrderQty, units},
            {field::ShipQty, units},
            {field::BackOrderQty, blank()},
            {field::OrderDate, blank()},
            {field::ShipDate, "2026-03-09"},
            {field::OrderChangeFlag, blank()},
            {field::RAVDealerID, "DL-0048812"},
            {field::ClerkID, "MROSS"}};
        QCOMPARE(line, expectedLine);

        // Item by item: exactly the run carries the group, the dealer and its history row.
        const QList<int> shipped = f().keys("IvDetail", "IvGroupID = ?", {outcome.groupId});
        // Only decals and plates have item rows. Stickers and forms ship by count, so no item
        // carries their group and the test ends here for them.
        const bool itemByItem = description == "DECAL 2027" || description == "PASSENGER";
        QCOMPARE(shipped.size(), itemByItem ? units : 0);
        if (!itemByItem)
            return;
        QCOMPARE(f().row("IvDetail", shipped.first())[field::IvSerial].toString(), first);
        // One status character per item, so a run of three reads "GGG".
        QCOMPARE(f().statuses("IvGroupID = ?", {outcome.groupId}), QString(units, 'G'));
        QCOMPARE(f().rows("IvDetail", "IvGroupID = ? AND IvDealerID = ? AND IvAssignDate = ? AND IvClerk = ?",
                          {outcome.groupId, bayside, "2026-03-09", "MROSS"}),
                 units);
        // Each item gets exactly one history row, recording its change from A to G for this
        // dealer.
        QCOMPARE(f().rows("IvHistry",
                          "IvDetailID IN (SELECT DetailIdCode FROM IvDetail WHERE IvGroupID = ?) AND "
                          "IvAction = 'G' AND IvOldStat = 'A' AND IvNewStat = 'G' AND IvDealerID = ?",
                          {outcome.groupId, bayside}),
                 units);
        // The dealer inventory's item view shows the new group's items.
        QCOMPARE(f().dm->groups().currentKey(), outcome.groupId);
        // The dealer inventory's current group moves to the new one, and its item view lists
        // exactly the shipped items.
        QCOMPARE(f().dm->groupItems().rowCount(), units);
    }

    void manualOrderRefusalsWriteNothing_data()
    {
        addStockColumns();
        QTest::addColumn<QString>("dealer");
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logLine");
        const QStringList none;
        const QStringList decals{"AB0001:100"};
        // Expected prompts read "<kind>: <text>". logLine is the detail-log line a refusal writes,
        // empty when it writes none.
        QTest::newRow("titles") << "TITLE FORMS" << QStringList() << 0 << none << "bayside" << 1
                                << "information: Titles cannot be shipped to dealers"
                                << "";
        // "RETIRED" is a marker: the test stocks DECAL 2027 and then retires it, and the refusal
        // text is the same one titles get.
        QTest::newRow("retired template") << "RETIRED" << decals << 0 << none << "bayside" << 1
                                          << "information: Titles cannot be shipped to dealers"
                                          << "";
        QTest::newRow("nothing in stock") << "DECAL 2027" << decals << 100 << none << "bayside" << 1
                                          << "information: No inventory available\r\rDECAL 2027"
                                          << "";
        // 60 shipped and AB0070 Missing leave a run of 9, so asking for 10 is refused. The refusal
        // is logged with Grp:-1 and Dlr:0, since no group exists at that point.
        QTest::newRow("more than the run before a missing item")
            << "DECAL 2027" << decals << 60 << QStringList{"AB0070=M"} << "bayside" << 10
            << "information: Item AB0070 is Missing: ship at most 9 from this series."
            << "03/09/2026 10:15:00 Grp:-1 Dlr:0 Serial:AB0070 Stat:M Clerk:MROSS";
        // The 120 plates left allow at most 2 in the quantity range, so 150 plates, three cases,
        // falls outside it.
        QTest::newRow("three cases when two are left")
            << "PASSENGER" << QStringList{"A10BCD:150"} << 30 << none << "bayside" << 150
            << "error: Quanity Must Be Between \r1 and 2"
            << "";
        // Zero units is below the lower bound of 1; the upper bound is the 100 in stock.
        QTest::newRow("no units") << "DECAL 2027" << decals << 0 << none << "bayside" << 0
                                  << "error: Quanity Must Be Between \r1 and 100"
                                  << "";
        // The test sets Arden's licence to 11 characters, one more than the 10 an order line
        // holds.
        QTest::newRow("licence longer than the order line holds")
            << "DECAL 2027" << decals << 0 << none << "arden" << 5
            << "information: The ZIV License \"DL-00917734\" of NEW ARDEN MOTOR SALES is longer than the 10 "
               "characters an order line records.\rCorrect the dealer's ZIV License, then ship again."
            << "";
    }
    void manualOrderRefusalsWriteNothing()
    {
        QFETCH(QString, description);
        QFETCH(QString, dealer);
        QFETCH(int, units);
        QFETCH(QString, message);
        QFETCH(QString, logLine);
        QFETCH(QStringList, series);
        QFETCH(int, shipped);
        QFETCH(QStringList, touched);
        const bool retire = description == "RETIRED";
        if (retire)
            description = "DECAL 2027";
        stock(description, series, shipped, touched);
        if (retire)
            f().dm->allTemplates().update(f().templateId(description), {{field::IvRetired, "Y"}});
        // Set on every row, but only the licence row ships to Arden, so the other rows are
        // unaffected.
        f().dm->dealers().update(f().dealers.arden, {{field::DMVLicense, "DL-00917734"}});
        const int dealerId = dealer == "arden" ? f().dealers.arden : f().dealers.bayside;
        const QStringList before = f().footprint();

        const ShipmentOutcome outcome = f().ship(dealerId, description, units);

        QVERIFY(outcome.refused);
        QCOMPARE(outcome.groupId, 0);
        QCOMPARE(outcome.orderLineId, 0);
        QCOMPARE(f().prompter.shown, QStringList{message});
        // No refusal changes the database footprint, and only the missing-item refusal writes to
        // the detail log.
        QCOMPARE(f().footprint(), before);
        QCOMPARE(f().detailLogLines(), logLine.isEmpty() ? QStringList() : QStringList{logLine});
    }
    void orderLineShipsTheRunAndBackOrdersTheRest_data()
    {
        addStockColumns();
        QTest::addColumn<QVariant>("ordered");
        QTest::addColumn<int>("shipQty");
        QTest::addColumn<QVariant>("backOrder");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("logLine");
        const QStringList none;
        // Two series of 100 each. With 60 of the first shipped, 40 are left in it.
        const QStringList decals{"AB0001:100", "AB0101:100"};
        // Nothing in stock: none shipped, all 25 back-ordered and no serials.
        QTest::newRow("nothing in stock") << "DECAL 2027" << QStringList{"AB0001:10"} << 10 << none
                                          << QVariant(25) << 0 << QVariant(25) << ""
                                          << ""
                                          << "";
        // A blank ordered quantity ships nothing and leaves the back order blank rather than zero.
        QTest::newRow("blank quantity ships nothing")
            << "DECAL 2027" << decals << 0 << none << QVariant() << 0 << QVariant() << ""
            << ""
            << "";
        // When the line is filled in full, the back order stays blank, not 0.
        QTest::newRow("all of it") << "DECAL 2027" << decals << 60 << none << QVariant(10) << 10 << QVariant()
                                   << "AB0061"
                                   << "AB0070"
                                   << "";
        // 50 asked with 40 left in the first series: the shipment stops at that series' end,
        // AB0100, and does not reach into AB0101. The other 10 are back-ordered.
        QTest::newRow("more than the first series holds")
            << "DECAL 2027" << decals << 60 << none << QVariant(50) << 40 << QVariant(10) << "AB0061"
            << "AB0100"
            << "";
        // The run ends before the Missing AB0070: 9 are shipped, 11 back-ordered, and the block is
        // logged.
        QTest::newRow("up to a missing item")
            << "DECAL 2027" << decals << 60 << QStringList{"AB0070=M"} << QVariant(20) << 9 << QVariant(11)
            << "AB0061"
            << "AB0069"
            << "03/09/2026 10:15:00 Grp:-1 Dlr:0 Serial:AB0070 Stat:M Clerk:MROSS";
        QTest::newRow("series without items") << "YEAR STICKER" << QStringList{"A00100:50"} << 0 << none
                                              << QVariant(15) << 15 << QVariant() << "A00100"
                                              << "A00114"
                                              << "";
    }
    void orderLineShipsTheRunAndBackOrdersTheRest()
    {
        const QList<int> series = fetchStock();
        QFETCH(QString, description);
        QFETCH(QVariant, ordered);
        QFETCH(int, shipQty);
        QFETCH(QVariant, backOrder);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, logLine);
        const int harlan = f().dealers.harlan;
        const int lineId = orderLine(harlan, description, ordered);
        const int groupsBefore = f().rows("IvGroups");

        const ShipmentOutcome outcome = shipOrderLine(*f().dm, f().prompter, *f().detailLog, lineId);

        QCOMPARE(f().prompter.shown, QStringList());
        QCOMPARE(outcome.orderLineId, lineId);
        QCOMPARE(outcome.quantity, shipQty);
        // The line is updated in place, so there is still a single order line, and a group is
        // added only when something shipped.
        QCOMPARE(f().rows("IvGroups"), groupsBefore + (shipQty > 0 ? 1 : 0));
        QCOMPARE(f().rows("IvOrders"), 1);
        const QVariantMap line = f().row("IvOrders", lineId);
        QCOMPARE(line[field::ShipQty], QVariant(shipQty));
        QCOMPARE(line[field::BackOrderQty], backOrder);
        QCOMPARE(line[field::OrderQty], ordered);
        QCOMPARE(line[field::POnum], QVariant("4471180"));
        // CMF and licence now come from Harlan, replacing the host's "HOST", and the clerk is the
        // one who shipped.
        QCOMPARE(line[field::CMF], QVariant("D2217"));
        QCOMPARE(line[field::RAVDealerID], QVariant("DL-0051170"));
        QCOMPARE(line[field::ClerkID], QVariant("MROSS"));
        // A line that ships nothing keeps its series, group and date blank.
        QCOMPARE(line[field::IvMasterID], shipQty > 0 ? QVariant(series.first()) : QVariant());
        QCOMPARE(line[field::IvGroupID], shipQty > 0 ? QVariant(outcome.groupId) : QVariant());
        QCOMPARE(line[field::ShipDate], shipQty > 0 ? QVariant("2026-03-09") : QVariant());
        QCOMPARE(line[field::IvSerialBeg], first.isEmpty() ? QVariant() : QVariant(first));
        QCOMPARE(line[field::IvSerialEnd], last.isEmpty() ? QVariant() : QVariant(last));
        QCOMPARE(f().detailLogLines(), logLine.isEmpty() ? QStringList() : QStringList{logLine});
    }

    void orderLineRefusalsLeaveTheLineAsItWas_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("licence");
        QTest::addColumn<QString>("message");
        // Titles are refused whatever the licence. The second row puts an 11-character licence on
        // Harlan.
        QTest::newRow("titles") << "TITLE FORMS"
                                << "DL-0051170"
                                << "information: Titles cannot be shipped to dealers";
        QTest::newRow("licence longer than the order line holds")
            << "DECAL 2027"
            << "DL-00511709"
            << "information: The ZIV License \"DL-00511709\" of HARLAN FALLS CHEVROLET is longer than the 10 "
               "characters an order line records.\rCorrect the dealer's ZIV License, then ship again.";
    }
    void orderLineRefusalsLeaveTheLineAsItWas()
    {
        QFETCH(QString, description);
        QFETCH(QString, licence);
        QFETCH(QString, message);
        // Stock exists, so any refusal comes from the template or the licence, not from a lack of
        // stock.
        stock("DECAL 2027", {"AB0001:100"}, 0);
        f().dm->dealers().update(f().dealers.harlan, {{field::DMVLicense, licence}});
        const int lineId = orderLine(f().dealers.harlan, description, 5);
        const QVariantMap line = f().row("IvOrders", lineId);
        const QStringList before = f().footprint();
        const ShipmentOutcome outcome = shipOrderLine(*f().dm, f().prompter, *f().detailLog, lineId);
        QVERIFY(outcome.refused);
        QCOMPARE(f().prompter.shown, QStringList{message});
        // The line is read back whole and must match the copy taken before shipping.
        QCOMPARE(f().row("IvOrders", lineId), line);
        QCOMPARE(f().footprint(), before);
    }

    // An item a dealer holds stays the dealer's: the vault browser's Update Detail refuses
    // to give it another status, so it is never offered for shipping a second time.
    void theVaultCannotChangeAnItemADealerHolds_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("newStatus");
        QTest::newRow("shipped, back to Available") << "G"
                                                    << "A";
        QTest::newRow("on hand, back to Available") << "S"
                                                    << "A";
        QTest::newRow("shipped, to On-Hand") << "G"
                                             << "S";
    }
    void theVaultCannotChangeAnItemADealerHolds()
    {
        QFETCH(QString, held);
        QFETCH(QString, newStatus);
        const int series = stock("DECAL 2027", {"AB0001:10"}, 0).first();
        // Ships AB0001 to AB0003 to Bayside. items[1], AB0002, is then given the held status
        // directly.
        const ShipmentOutcome first = f().ship(f().dealers.bayside, "DECAL 2027", 3);
        const QList<int> items = f().items(series);
        f().dm->items().update(items[1], {{field::IvStat, held}});
        const QStringList before = f().footprint();

        // The update names an Available item first and the held one second. The whole update is
        // refused, naming the held serial, so AB0005 is not changed either.
        const DetailUpdate update = updateDetail(*f().dm, series, {items[4], items[1]}, newStatus);
        QVERIFY(!update.done());
        QCOMPARE(update.refusal,
                 "AB0002 is held by a dealer: its status is changed in the dealer's inventory.\n"
                 "Please reselect");
        QCOMPARE(f().footprint(), before);
        // Bayside's group still counts all 3 of its items as available.
        QCOMPARE(f().row("IvGroups", first.groupId).value(field::IvAvailable).toInt(), 3);

        const ShipmentOutcome second = f().ship(f().dealers.harlan, "DECAL 2027", 2);
        // The next shipment starts after AB0003, so no held item is offered again, and the
        // consistency check finds the counts balanced.
        QCOMPARE(second.firstSerial, QStringLiteral("AB0004"));
        QVERIFY2(checkConsistency(f().dm->connection()).balanced(),
                 qPrintable(checkConsistency(f().dm->connection()).lines().join('\n')));
    }

    // A shipment from another computer while the clerk is asked to delete the dealer
    // keeps the dealer: its groups are counted again under the stock lock.
    void aDealerShippedToMeanwhileIsNotDeleted()
    {
        stock("DECAL 2027", {"AB0001:10"}, 0);
        // A second DataModule on the same data acts as the other computer.
        const std::unique_ptr<DataModule> other = f().secondComputer();
        MeanwhilePrompter prompter;
        prompter.setNextAnswer(Prompter::Answer::Yes);
        // The other computer ships while the delete confirmation is up. The answer set above is
        // Yes, so the deletion goes on to its check and must meet the new group.
        prompter.meanwhile = [&] {
            const ShipmentOutcome shipped = shipManualOrder(
                *other, f().prompter, *f().detailLog, f().dealers.bayside, f().templateId("DECAL 2027"), 3);
            QVERIFY(shipped.groupId != 0);
        };
        // Makes Bayside the current dealer row before the delete is asked for.
        f().dm->dealers().locate(f().dealers.bayside);
        QCOMPARE(errorMessageOf([&] { deleteDealer(*f().dm, prompter, "BAYSIDE FORD LINCOLN"); }),
                 QStringLiteral("Cannot delete dealers with inventory assigned"));
        // The dealer row and both of its contacts remain.
        QCOMPARE(f().rows("DVDealer", "DealerIdCode = ?", {f().dealers.bayside}), 1);
        QCOMPARE(f().rows("DVContct", "DealerID = ?", {f().dealers.bayside}), 2);
        QVERIFY(checkConsistency(f().dm->connection()).balanced());
    }

    void detailErrorLogIsInTheLogsFolder()
    {
        // The file name is appended with no separator, so the log sits in the logs folder only if
        // that folder string ends in one.
        QCOMPARE(f().detailLog->filePath(), f().environment.logsFolder() + "DetailErr.log");
    }

    void itemsRunningOutRollBackTheWholeShipment()
    {
        // With 60 shipped and AB0070 Missing, the start is AB0061 with a limit of 9.
        stock("DECAL 2027", {"AB0001:100"}, 60, {"AB0070=M"});
        const QStringList before = f().footprint();
        ShipmentPlan plan;
        plan.tpl = shippingTemplate(f().dm->connection(), f().templateId("DECAL 2027"));
        plan.dealer = shipmentDealer(f().dm->connection(), f().dealers.bayside);
        plan.start = firstAvailableSerial(f().dm->connection(), plan.tpl);
        // Two beyond the run. The plan is built by hand, without the checks a shipping command
        // makes, and the end serial counted from the first gives AB0071, past the Missing item.
        plan.quantity = plan.start.limit + 2;
        plan.lastSerial = shipmentEndSerial(f().dm->connection(), plan.tpl, plan.start, plan.quantity);
        QCOMPARE(plan.lastSerial, QString("AB0071"));

        // writeShipment finds too few Available items and throws ItemsRunOut. The second call is
        // caught to read the message, and it also shows that the first call left nothing that
        // changes the outcome.
        QVERIFY_THROWS_EXCEPTION(ItemsRunOut, writeShipment(*f().dm, plan));
        try {
            writeShipment(*f().dm, plan);
        } catch (const ItemsRunOut& e) {
            QCOMPARE(e.message(), QString("DB Error Assigning Inventory AB0061/AB0071 100/11"));
            // The text shown to the clerk adds the support phone line and a warning, with CR
            // between the parts.
            QCOMPARE(
                runOutErrorText(e.message(), "(555) 010-2030"),
                QString("DB Error Assigning Inventory AB0061/AB0071 100/11\rCall ZEB Support (555) 010-2030"
                        "\rbefore closing this window"));
        }
        // Nothing from either attempt remains.
        QCOMPARE(f().footprint(), before);
    }

    void aFailingStepRollsBackTheWholeShipment()
    {
        stock("DECAL 2027", {"AB0001:100"}, 60);
        // An earlier shipment of 5 gives a current group to check against after the failure.
        const int currentGroup = f().ship(f().dealers.bayside, "DECAL 2027", 5).groupId;
        const QStringList before = f().footprint();
        // The order line is written last: a failure there undoes the group, the items,
        // their history and the series' count.
        test::refuseChanges(f().dm->connection(), "refuseOrder", "INSERT", "IvOrders", "order table locked");
        QVERIFY_THROWS_EXCEPTION(Error, f().ship(f().dealers.bayside, "DECAL 2027", 10));
        QCOMPARE(f().footprint(), before);
        // The dealer inventory keeps the earlier group current with its 5 items, not the group
        // that was rolled back.
        QCOMPARE(f().dm->groups().currentKey(), currentGroup);
        QCOMPARE(f().dm->groupItems().rowCount(), 5);
    }
};

// Creates a QCoreApplication rather than a GUI application, then runs each private slot as a test.
QTEST_GUILESS_MAIN(TestShipping)
#include "tst_shipping.moc"
