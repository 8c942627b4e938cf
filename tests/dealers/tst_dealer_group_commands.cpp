/*
 * Tests the dealer group commands against a ShippingFixture database that is rebuilt for each
 * test: marking a shipped group received, changing item statuses, returning a group and moving it
 * to another dealer. init receives twenty items into the vault and ships ten of them to one
 * dealer, so every test slot starts from a group of ten items in status G, with the printed flag
 * off and an available count of 10. Results are read back through the fixture's keys, statuses and
 * row helpers. They are checked as per-item status letters, as the group's status, printed and
 * available triple, and as IvHistry row counts. Refusing triggers and raw SQL edits create the
 * states that the commands must refuse or roll back.
 */
#include "database/field_names.h"
#include "dealers/dealer_group_commands.h"
#include "dealers/shipping_fixture.h"
#include "inventory/history_report.h"
#include "support/refusing_trigger.h"

#include <QtTest>

using namespace dv;
using namespace dv::test;

class TestDealerGroupCommands : public QObject
{
    Q_OBJECT

private:
    // Created in init and reset in cleanup, which QtTest runs around every test slot, so no slot
    // sees another slot's rows.
    std::unique_ptr<ShippingFixture> m_fix;
    // Key of the group shipped in init. It stays 0 if shipping gave no group, which init rejects.
    int m_group = 0; // ten decals AB0001 - AB0010 shipped to Bayside

    ShippingFixture& f() { return *m_fix; }
    DataModule& dm() { return *m_fix->dm; }
    // Item keys of the group. The positions used by setStatuses and the test slots index into this
    // list.
    QList<int> groupItems() const { return m_fix->keys("IvDetail", "IvGroupID = ?", {m_group}); }
    // One status letter per item of the group, e.g. "GGGGGGGGGG" right after init.
    QString statuses() const { return m_fix->statuses("IvGroupID = ?", {m_group}); }
    QVariantMap group() const { return m_fix->row("IvGroups", m_group); }
    // Gives the items at the positions (in the group) a status, as the host batch would.
    void setStatuses(const QList<int>& positions, const QString& status)
    {
        // The keys are looked up once, so every position refers to the list as it was before any
        // of these updates.
        const QList<int> items = groupItems();
        for (int p : positions)
            dm().groupItems().update(items[p], {{field::IvStat, status}});
    }
    // The group as a text: status, printed, available, e.g. "S 1 8".
    QString groupState() const
    {
        // The row is read fresh on each call, so the text reflects the command that just ran.
        const QVariantMap g = group();
        return QStringLiteral("%1 %2 %3")
            .arg(g[field::IvStat].toString(), g[field::IvPrint].toString(), g[field::IvAvailable].toString());
    }

private slots:
    // Twenty items are received and ten shipped, which leaves the series master's available count
    // at 10. The returned slot relies on that count staying unchanged.
    void init()
    {
        m_fix = std::make_unique<ShippingFixture>();
        f().receive("DECAL 2027", "AB0001", 20);
        m_group = f().ship(f().dealers.bayside, "DECAL 2027", 10).groupId;
        // Every slot indexes into this group, so an empty shipment stops the test here.
        QVERIFY(m_group != 0);
    }
    void cleanup() { m_fix.reset(); }

    void received_data()
    {
        QTest::addColumn<bool>("printed");
        QTest::addColumn<QString>("before"); // the items' statuses
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("groupAfter");
        // The group's count stays its items held by the dealer: the received ones still are,
        // items that went missing before (set here without their recount) are not.
        QTest::newRow("printed, two items missing") << true << "GGMGGGGMGG" << true << "SSMSSSSMSS"
                                                    << "S 1 8";
        // An unprinted group cannot be received: nothing is written and the group keeps "G 0 10".
        QTest::newRow("not printed") << false << "GGGGGGGGGG" << false << "GGGGGGGGGG"
                                     << "G 0 10";
    }
    void received()
    {
        QFETCH(bool, printed);
        QFETCH(QString, before);
        QFETCH(bool, done);
        QFETCH(QString, after);
        QFETCH(QString, groupAfter);
        setGroupPrinted(dm(), m_group, printed);
        // Positions 2 and 7 become M only in rows whose before text has an M. Otherwise they are
        // set to G again, which changes nothing. Items set M this way keep the group's count at 10
        // until the receipt.
        setStatuses({2, 7}, before.contains('M') ? "M" : "G");
        QCOMPARE(statuses(), before);
        // For "printed, two items missing": the eight G items become S and the two M stay, so the
        // group becomes S, printed 1 and available 8, matching "S 1 8".
        QCOMPARE(markGroupReceived(dm(), m_group), done);
        QCOMPARE(statuses(), after);
        QCOMPARE(groupState(), groupAfter);
        // Received once, it is no longer in status G.
        QVERIFY(!markGroupReceived(dm(), m_group));
    }

    void changeStatus_data()
    {
        QTest::addColumn<bool>("receivedFirst");
        QTest::addColumn<QList<int>>("chosen"); // positions in the group
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("after");
        // Both the value changeItemStatus returns and the group's stored IvAvailable afterwards.
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("saved"); // items written (each with its history row)
        // Three of the ten received items go missing, which leaves 10 - 3 = 7 held by the dealer.
        QTest::newRow("three of a received group missing") << true << QList<int>{1, 4, 8} << "M"
                                                           << "SMSSMSSSMS" << 7 << 3;
        // Choosing S for items already in S writes no item or history row, yet the count is still
        // recomputed to 10.
        QTest::newRow("on hand for items already on hand: none saved, recounted")
            << true << QList<int>{0, 1, 2} << "S"
            << "SSSSSSSSSS" << 10 << 0;
        // Items 3 and 9 are damaged while the rest stay shipped (G), so 8 remain at the dealer.
        QTest::newRow("two of a group not yet received damaged") << false << QList<int>{3, 9} << "D"
                                                                 << "GGGDGGGGGD" << 8 << 2;
        // G and S both count as held by the dealer, so two items moving from G to S leave the
        // count at 10.
        QTest::newRow("on hand for some of a group not yet received") << false << QList<int>{0, 1} << "S"
                                                                      << "SSGGGGGGGG" << 10 << 2;
        // Four items are returned (R), which leaves 10 - 4 = 6.
        QTest::newRow("returned and transmitted leave the dealer") << true << QList<int>{0, 1, 2, 5} << "R"
                                                                   << "RRRSSRSSSS" << 6 << 4;
    }
    void changeStatus()
    {
        QFETCH(bool, receivedFirst);
        QFETCH(QList<int>, chosen);
        QFETCH(QString, letter);
        QFETCH(QString, after);
        QFETCH(int, available);
        QFETCH(int, saved);
        // The group is printed first because markGroupReceived does nothing on an unprinted group.
        if (receivedFirst) {
            setGroupPrinted(dm(), m_group, true);
            QVERIFY(markGroupReceived(dm(), m_group));
        }
        const QList<int> items = groupItems();
        QList<int> keys;
        for (int p : chosen)
            keys.append(items[p]);
        // History is counted before the command so that the difference is exactly the saved
        // column.
        const int historyBefore = f().rows("IvHistry");
        // The fixture clock moves ahead one hour, so the rows this command writes carry a mod date
        // that no earlier row has. The next-but-one check matches them by that timestamp.
        f().clock.clock().advanceSeconds(3600);

        QCOMPARE(changeItemStatus(dm(), m_group, keys, letter), available);

        QCOMPARE(statuses(), after);
        QCOMPARE(group()[field::IvAvailable].toInt(), available);
        QCOMPARE(f().rows("IvHistry") - historyBefore, saved);
        QCOMPARE(f().rows("IvHistry", "IvModDate = '2026-03-09 11:15:00' AND IvNewStat = ?", {letter}),
                 saved);
        // The item grid is back on the first item chosen.
        QCOMPARE(dm().groupItems().currentKey(), keys.first());
    }

    void changeStatusTouchesOnlyThisGroupsItems()
    {
        // A second group at another dealer. Its first item is passed in with one of this group's
        // items.
        const int other = f().ship(f().dealers.harlan, "DECAL 2027", 5).groupId;
        const QList<int> otherItems = f().keys("IvDetail", "IvGroupID = ?", {other});
        // Only this group's item is changed, so 10 - 1 = 9 remain and the other group stays all G.
        QCOMPARE(changeItemStatus(dm(), m_group, {groupItems()[0], otherItems[0]}, "M"), 9);
        QCOMPARE(f().statuses("IvGroupID = ?", {other}), QString("GGGGG"));
        // A is not one of the statuses that can be chosen, so the call throws.
        QVERIFY_THROWS_EXCEPTION(Error, changeItemStatus(dm(), m_group, {groupItems()[1]}, "A"));
        // The refused call left the earlier M as it was and touched no other item.
        QCOMPARE(statuses(), QString("MGGGGGGGGG"));
    }

    void returned()
    {
        // S, S, M, D and six more on hand: the items on hand come back.
        setGroupPrinted(dm(), m_group, true);
        QVERIFY(markGroupReceived(dm(), m_group));
        QCOMPARE(changeItemStatus(dm(), m_group, {groupItems()[2]}, "M"), 9);
        QCOMPARE(changeItemStatus(dm(), m_group, {groupItems()[3]}, "D"), 8);
        // Available items across the whole series, counted before the return to show that the
        // return gives none back to the vault.
        const int seriesAvailable = f().rows("IvDetail", "IvStat = 'A'");

        // S items become R, while the M and D items keep their status. The group becomes R with an
        // available count of 0.
        returnGroup(dm(), m_group);

        QCOMPARE(statuses(), QString("RRMDRRRRRR"));
        QCOMPARE(groupState(), QString("R 1 0"));
        // The vault's count does not take them back.
        QCOMPARE(f().rows("IvDetail", "IvStat = 'A'"), seriesAvailable);
        // 20 received minus 10 shipped. The query reads the first IvMaster row and relies on this
        // fixture holding one series.
        QCOMPARE(f().value("SELECT IvAvailable FROM IvMaster").toInt(), 10);
    }

    void groupsWithoutItemsKeepTheirCounter()
    {
        f().receive("YEAR STICKER", "A00100", 50);
        // The checks below assume this group has no IvDetail rows of its own.
        const int stickers = f().ship(f().dealers.bayside, "YEAR STICKER", 10).groupId;
        // With no item keys there is nothing to recount, so the group keeps its stored 10 instead
        // of dropping to 0.
        QCOMPARE(changeItemStatus(dm(), stickers, {}, "M"), 10);
        QCOMPARE(f().row("IvGroups", stickers)[field::IvAvailable].toInt(), 10);
        // Returning still closes the group: status R and available 0.
        returnGroup(dm(), stickers);
        QCOMPARE(f().row("IvGroups", stickers)[field::IvStat].toString(), QString("R"));
        QCOMPARE(f().row("IvGroups", stickers)[field::IvAvailable].toInt(), 0);
    }

    void changeDealerMovesTheGroupAndItsItemsButNotTheOrderLine()
    {
        // One item already belongs to another dealer: it stays with that one.
        const QList<int> items = groupItems();
        // Item 9 is moved to another dealer by a direct update. The move below must leave it there
        // and move the other nine.
        dm().groupItems().update(items[9], {{field::IvDealerID, f().dealers.arden}});
        const int harlan = f().dealers.harlan;
        // An unknown dealer key throws, and the group keeps its dealer.
        QVERIFY_THROWS_EXCEPTION(Error, changeGroupDealer(dm(), m_group, 999));
        QCOMPARE(group()[field::IvDealerID].toInt(), f().dealers.bayside);
        const int historyBefore = f().rows("IvHistry");

        changeGroupDealer(dm(), m_group, harlan);

        QCOMPARE(group()[field::IvDealerID].toInt(), harlan);
        QCOMPARE(f().rows("IvDetail", "IvGroupID = ? AND IvDealerID = ?", {m_group, harlan}), 9);
        QCOMPARE(f().rows("IvDetail", "IvGroupID = ? AND IvDealerID = ?", {m_group, f().dealers.arden}), 1);
        QCOMPARE(statuses(), QString(10, 'G'));
        // Each item that moved has a history row at its new dealer.
        QCOMPARE(f().rows("IvHistry") - historyBefore, 9);
        // Each moved item gets a history row with old and new status both G, filed under the new
        // dealer.
        QCOMPARE(f().rows("IvHistry", "IvDealerID = ? AND IvOldStat = 'G' AND IvNewStat = 'G'", {harlan}), 9);
        // The order line keeps the dealer and code it had before the move.
        const QVariantMap line =
            f().row("IvOrders", f().keys("IvOrders", "IvGroupID = ?", {m_group}).first());
        QCOMPARE(line[field::DealerID].toInt(), f().dealers.bayside);
        QCOMPARE(line[field::CMF].toString(), QString("D1042"));
    }

    // An Available item left in the group (damaged books: it is the vault's stock) is not the
    // dealer's to move: Change status and Chg. Dealer refuse with the reason and change nothing.
    void anAvailableItemLeftInTheGroupIsRefused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("change status") << "change status"
                                       << "Change status does not move AB0001 from Available to Missing.";
        QTest::newRow("change dealer") << "change dealer"
                                       << "Chg. Dealer does not move AB0001 while it is Available.";
    }
    void anAvailableItemLeftInTheGroupIsRefused()
    {
        QFETCH(QString, command);
        QFETCH(QString, refusal);
        // Raw SQL bypasses the data module and puts the first item back in A inside the shipped
        // group.
        dm().connection().exec(QStringLiteral("UPDATE IvDetail SET IvStat = 'A' WHERE DetailIdCode = ?"),
                               {groupItems()[0]});
        // Snapshot of the database, compared after the refusal to show that nothing was written.
        const QStringList before = f().footprint();
        QString refused;
        try {
            // The first two items are chosen, so the refusal names the first one, the Available
            // item.
            if (command == "change status")
                changeItemStatus(dm(), m_group, groupItems().mid(0, 2), "M");
            else
                changeGroupDealer(dm(), m_group, f().dealers.harlan);
        } catch (const StockMoveRefused& e) {
            // Only StockMoveRefused is caught here. Any other Error escapes and fails the slot.
            refused = e.message();
        }
        // If nothing was thrown, refused stays empty and this comparison fails.
        QCOMPARE(refused, refusal);
        QCOMPARE(f().footprint(), before);
    }

    void printedBox()
    {
        // The printed flag changes neither the status nor the available count.
        setGroupPrinted(dm(), m_group, true);
        QCOMPARE(groupState(), QString("G 1 10"));
        setGroupPrinted(dm(), m_group, false);
        QCOMPARE(groupState(), QString("G 0 10"));
        // Unchecking printed also clears the print date to a null value.
        QCOMPARE(group()[field::IvPrintDate], QVariant());
    }

    void shippingDetailEnabling_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("printed");
        QTest::addColumn<bool>("printedEditable");
        QTest::addColumn<bool>("changeDealer");
        QTest::addColumn<bool>("returnedEnabled");
        QTest::newRow("shipped") << "G" << false << true << true << false;
        QTest::newRow("shipped, packing list printed") << "G" << true << true << false << false;
        QTest::newRow("received") << "S" << true << false << false << true;
        // As the rows show, Printed can be edited only while the group is in G. Chg. Dealer is
        // enabled only in G before the packing list is printed. Returned is enabled only in S.
        QTest::newRow("returned") << "R" << true << false << false << false;
    }
    void shippingDetailEnabling()
    {
        QFETCH(QString, status);
        QFETCH(bool, printed);
        QFETCH(bool, printedEditable);
        QFETCH(bool, changeDealer);
        QFETCH(bool, returnedEnabled);
        // The rules depend only on the status letter and the printed flag, with no database read.
        const ShippingDetailRules rules = shippingDetailRules(status, printed);
        QCOMPARE(rules.printedEditable, printedEditable);
        QCOMPARE(rules.changeDealerEnabled, changeDealer);
        QCOMPARE(rules.returnedEnabled, returnedEnabled);
    }

    // A command whose last write fails leaves every row as it was.
    void eachCommandIsOneTransaction_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("failingTable");
        // Received fails on its IvDetail update, while every other command fails on its IvGroups
        // update.
        QTest::newRow("received") << "received"
                                  << "IvDetail";
        QTest::newRow("change status") << "change status"
                                       << "IvGroups";
        QTest::newRow("returned") << "returned"
                                  << "IvGroups";
        QTest::newRow("change dealer") << "change dealer"
                                       << "IvGroups";
    }
    void eachCommandIsOneTransaction()
    {
        QFETCH(QString, command);
        QFETCH(QString, failingTable);
        // The group is printed, and it is received for every command except received itself, so
        // that each command has work to do.
        setGroupPrinted(dm(), m_group, true);
        if (command != "received")
            QVERIFY(markGroupReceived(dm(), m_group));
        const QStringList before = f().footprint();
        const QVariantMap groupBefore = group();
        // Installs a trigger named "refuse" that rejects every UPDATE on failingTable with the
        // message "table locked".
        test::refuseChanges(dm().connection(), "refuse", "UPDATE", failingTable, "table locked");
        const auto run = [&] {
            if (command == "received")
                markGroupReceived(dm(), m_group);
            else if (command == "change status")
                changeItemStatus(dm(), m_group, groupItems().mid(0, 3), "M");
            else if (command == "returned")
                returnGroup(dm(), m_group);
            else
                changeGroupDealer(dm(), m_group, f().dealers.harlan);
        };
        QVERIFY_THROWS_EXCEPTION(Error, run());
        // Unchanged footprint and group row mean that the writes made before the failure were
        // rolled back.
        QCOMPARE(f().footprint(), before);
        QCOMPARE(group(), groupBefore);
        // All ten items are still at the original dealer, which covers the change dealer case.
        QCOMPARE(f().rows("IvDetail", "IvGroupID = ? AND IvDealerID = ?", {m_group, f().dealers.bayside}),
                 10);
    }

    void historyShowsAnItemsWholeLife()
    {
        const int item = groupItems()[4];
        // The clock is set before receipt, so the Used row carries this time.
        f().clock.clock().set(QDateTime(QDate(2026, 3, 11), QTime(8, 40)));
        setGroupPrinted(dm(), m_group, true);
        QVERIFY(markGroupReceived(dm(), m_group));
        // The clerk is changed before the return, so the Returned row names a different clerk than
        // the earlier rows.
        f().setClerk("JDOE");
        f().clock.clock().set(QDateTime(QDate(2026, 4, 2), QTime(16, 5)));
        returnGroup(dm(), m_group);

        QStringList lines;
        // Location is read by a literal key rather than a field name. The Added row has an empty
        // old status.
        for (const QVariantMap& r : itemHistoryRows(dm().connection(), item))
            lines << QStringList{r[field::ActionStr].toString(),  r[field::IvClerk].toString(),
                                 r["Location"].toString(),        r[field::IvModDate].toString(),
                                 r[field::OldStatStr].toString(), r[field::StatStr].toString()}
                         .join(" | ");
        QCOMPARE(lines,
                 (QStringList{
                     "Added | MROSS | Vault | 2026-03-09 10:15:00 |  | Available",
                     "Shipped | MROSS | BAYSIDE FORD LINCOLN | 2026-03-09 10:15:00 | Available | Shipped",
                     "Used | MROSS | BAYSIDE FORD LINCOLN | 2026-03-11 08:40:00 | Shipped | On Hand",
                     "Returned | JDOE | BAYSIDE FORD LINCOLN | 2026-04-02 16:05:00 | On Hand | Returned"}));
    }

    void texts()
    {
        QCOMPARE(confirmReturnText(), QString("Mark remaining inventory as returned to agency?"));
        QCOMPARE(confirmChangeDealerText(), QString("Are you sure you want to change the dealer?"));
        // The order of the pairs is checked too. Neither A nor G is offered as a choice.
        const QList<QPair<QString, QString>> choices{
            {"On hand", "S"}, {"Missing", "M"}, {"Damaged", "D"}, {"Returned", "R"}, {"Transmitted", "T"}};
        QCOMPARE(selectStatusChoices(), choices);
    }
};

// Runs the slots without creating a GUI application.
QTEST_GUILESS_MAIN(TestDealerGroupCommands)
#include "tst_dealer_group_commands.moc"
