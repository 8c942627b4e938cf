/*
 * Exercises the vault series commands (deleting, returning, changing item status, totalling and
 * searching) against a fresh VaultSeriesFixture that init builds for every test with one received
 * ten-item DECAL 2027 series. The scripted prompter queues answers and records each message it
 * shows as "kind: text", so tests assert on both the dialogue and the resulting IvMaster, IvDetail
 * and IvHistry rows. Status letters used here are A for available, G shipped, S on hand and R
 * returned, and the available count moves only on changes into or out of A.
 */
#include "inventory/vault_commands.h"
#include "inventory/vault_search.h"
#include "inventory/vault_series.h"
#include "repair/consistency_check.h"

#include <QtTest>

using namespace dv;
using namespace dv::test;

class TestVaultCommands : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and reset in cleanup, so no rows or prompter state carry from one test to
    // the next.
    std::unique_ptr<VaultSeriesFixture> m_vault;
    int m_decals = 0; // DECAL 2027, AB0001 - AB0010: ten items

    VaultSeriesFixture& v() { return *m_vault; }
    ScriptedPrompter& prompter() { return m_vault->prompter; }
    // Ships items 1 and 2 and puts item 3 on hand: the series then has 7 available.
    void shipTwoHoldOne()
    {
        const QList<int> items = v().items(m_decals);
        QCOMPARE(updateDetail(*v().dm, m_decals, {items[0], items[1]}, "G").change, std::optional<int>(-2));
        QCOMPARE(updateDetail(*v().dm, m_decals, {items[2]}, "S").change, std::optional<int>(-1));
        QCOMPARE(v().available(m_decals), 7);
    }

private slots:
    void init()
    {
        m_vault = std::make_unique<VaultSeriesFixture>();
        v().openVault();
        m_decals = v().receive("DECAL 2027", "AB0001", "AB0010", "10");
    }
    void cleanup() { m_vault.reset(); }

    void deleteRemovesAnUntouchedSeriesWithItsItems()
    {
        const int other = v().receive("DECAL 2027", "AB0011", "AB0012", "2");
        prompter().setNextAnswer(Prompter::Answer::Yes);
        QVERIFY(deleteSeries(*v().dm, prompter(), m_decals));
        // The confirmation names the description and the first - last serial range of the series
        // being deleted.
        QCOMPARE(prompter().shown, QStringList{"confirm: Delete ?\n\nDECAL 2027\nAB0001 - AB0010"});
        QCOMPARE(v().rows("IvMaster", "MasterIdCode = ?", {m_decals}), 0);
        QCOMPARE(v().rows("IvDetail", "IvMasterID = ?", {m_decals}), 0);
        QCOMPARE(v().rows("IvDetail", "IvMasterID = ?", {other}), 2);
        // The items' history goes with them; the other series keeps its own.
        QCOMPARE(v().rows("IvHistry"), 2);
        QCOMPARE(v().rows("IvHistry", "IvDetailID NOT IN (SELECT DetailIdCode FROM IvDetail)"), 0);
        // The consistency report is computed a second time only to serve as the failure message.
        QVERIFY2(checkConsistency(v().dm->connection()).balanced(),
                 qPrintable(checkConsistency(v().dm->connection()).lines().join('\n')));
    }

    // Each row prepares the series differently before delete is tried: no series selected, one
    // item moved out of available, the whole series returned, or the clerk declining; every case
    // must leave all ten items in place.
    void deleteRefusals_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("no series") << "none"
                                   << "information: Nothing to delete";
        QTest::newRow("one item shipped") << "G"
                                          << "warning: Cannot delete inventory that is in use";
        QTest::newRow("one item on hand") << "S"
                                          << "warning: Cannot delete inventory that is in use";
        QTest::newRow("returned") << "return"
                                  << "warning: Cannot delete inventory that is in use";
        QTest::newRow("clerk says No") << "no"
                                       << "confirm: Delete ?\n\nDECAL 2027\nAB0001 - AB0010";
    }
    void deleteRefusals()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        int series = m_decals;
        if (change == "none")
            series = 0;
        else if (change == "no")
            prompter().setNextAnswer(Prompter::Answer::No);
        else if (change == "return") {
            prompter().setNextAnswer(Prompter::Answer::Yes);
            QVERIFY(returnSeries(*v().dm, prompter(), m_decals));
        } else
            QVERIFY(updateDetail(*v().dm, m_decals, {v().items(m_decals).first()}, change).done());
        // Clearing here drops messages from the setup, such as the return confirmation, so shown
        // holds only what deleteSeries displays.
        prompter().clear();

        QVERIFY(!deleteSeries(*v().dm, prompter(), series));
        QCOMPARE(prompter().shown, QStringList{message});
        QCOMPARE(v().rows("IvDetail", "IvMasterID = ?", {m_decals}), 10);
    }

    void returnChangesOnlyAvailableItems()
    {
        // After this only the last seven items are available, so exactly those become R while the
        // shipped and on-hand ones stay as they are.
        shipTwoHoldOne();
        prompter().clear();
        prompter().setNextAnswer(Prompter::Answer::Yes);
        QVERIFY(returnSeries(*v().dm, prompter(), m_decals));
        QCOMPARE(
            prompter().shown,
            QStringList{"confirm: Return all remaining available to RAV ?\n\nDECAL 2027\nAB0001 - AB0010"});
        QCOMPARE(v().statuses(m_decals), QStringLiteral("GGSRRRRRRR"));
        QCOMPARE(v().available(m_decals), 0);
        // Each returned item was stamped and recorded.
        QCOMPARE(
            v().rows("IvDetail",
                     "IvMasterID = ? AND IvStat = 'R' AND IvClerk = 'MROSS' AND IvModDate = '2026-03-09'",
                     {m_decals}),
            7);
        // Each of the seven returned items has one history row with action R going from A to R.
        QCOMPARE(v().rows("IvHistry", "IvAction = 'R' AND IvOldStat = 'A' AND IvNewStat = 'R'"), 7);

        prompter().clear();
        // With nothing left available a second return asks nothing, shows an information message
        // and returns false.
        QVERIFY(!returnSeries(*v().dm, prompter(), m_decals));
        QCOMPARE(prompter().shown, QStringList{"information: Nothing to return"});
    }

    void returnOfASeriesWithoutItemsSetsItsCount()
    {
        // This series has no item rows to change; after its return IvCount reads the 20 given at
        // receipt and nothing is available.
        const int plates = v().receive("DEALER PLATE", "0001AA", "0020AA", "20");
        prompter().setNextAnswer(Prompter::Answer::Yes);
        QVERIFY(returnSeries(*v().dm, prompter(), plates));
        QCOMPARE(v().available(plates), 0);
        QCOMPARE(v().value("SELECT IvCount FROM IvMaster WHERE MasterIdCode = ?", {plates}).toInt(), 20);

        prompter().clear();
        // Series 0 means none selected and gets the same information message.
        QVERIFY(!returnSeries(*v().dm, prompter(), 0));
        QCOMPARE(prompter().shown, QStringList{"information: Nothing to return"});
    }

    void returnDeclinedChangesNothing()
    {
        prompter().setNextAnswer(Prompter::Answer::No);
        QVERIFY(!returnSeries(*v().dm, prompter(), m_decals));
        QCOMPARE(v().statuses(m_decals), QStringLiteral("AAAAAAAAAA"));
        QCOMPARE(v().available(m_decals), 10);
    }

    // Leaving A lowers the available count by one, entering A raises it by one, and moving between
    // G and S leaves it unchanged.
    void availabilityChange_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("change");
        QTest::newRow("A to G") << "A"
                                << "G" << -1;
        QTest::newRow("A to S") << "A"
                                << "S" << -1;
        QTest::newRow("G to A") << "G"
                                << "A" << 1;
        QTest::newRow("S to A") << "S"
                                << "A" << 1;
        QTest::newRow("G to S") << "G"
                                << "S" << 0;
        QTest::newRow("S to G") << "S"
                                << "G" << 0;
    }
    void availabilityChange()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, change);
        QCOMPARE(dv::availabilityChange(from, to), change);
    }

    void updateDetailKeepsTheAvailableCount()
    {
        // Traced: three items to S gives 10 - 3 = 7; the second and third back to A gives 7 + 2 =
        // 9; the first from S to G keeps 9.
        const QList<int> items = v().items(m_decals);
        QCOMPARE(updateDetail(*v().dm, m_decals, items.mid(0, 3), "S").change, std::optional<int>(-3));
        QCOMPARE(v().available(m_decals), 7);
        QCOMPARE(v().statuses(m_decals), QStringLiteral("SSSAAAAAAA"));
        QCOMPARE(updateDetail(*v().dm, m_decals, items.mid(1, 2), "A").change, std::optional<int>(2));
        QCOMPARE(v().available(m_decals), 9);
        QCOMPARE(updateDetail(*v().dm, m_decals, items.mid(0, 1), "G").change, std::optional<int>(0));
        QCOMPARE(v().available(m_decals), 9);
        // Items already in the new status are left as they are.
        QCOMPARE(updateDetail(*v().dm, m_decals, items.mid(0, 4), "A").change, std::optional<int>(1));
        QCOMPARE(v().statuses(m_decals), QStringLiteral("AAAAAAAAAA"));
        QCOMPARE(v().available(m_decals), 10);
        QCOMPARE(prompter().shown, QStringList());
        QCOMPARE(v().value("SELECT IvClerk FROM IvMaster WHERE MasterIdCode = ?", {m_decals}).toString(),
                 "MROSS");
        // Only the first call moved items to S, hence three transfer rows with new status S.
        QCOMPARE(v().rows("IvHistry", "IvAction = 'T' AND IvNewStat = 'S'"), 3);
    }

    void updateDetailWithAReturnedItemAsksToReselect()
    {
        const QList<int> items = v().items(m_decals);
        v().setStatus(items[1], "R");
        // One returned item refuses the whole batch, so neither the first nor the third item
        // changes and the count stays 10.
        const DetailUpdate update = updateDetail(*v().dm, m_decals, items.mid(0, 3), "S");
        QVERIFY(!update.done());
        QCOMPARE(update.refusal, "Inventory to update must be be in Available, Shipped, or On-Hand status\n"
                                 "Please reselect");
        QCOMPARE(v().statuses(m_decals), QStringLiteral("ARAAAAAAAA"));
        QCOMPARE(v().available(m_decals), 10);
    }

    void masterTotal()
    {
        // The second DECAL 2027 series adds its 5 available to the 7 left in the first after
        // shipTwoHoldOne, giving a template total of 12; no DEALER PLATE series is received in
        // this test, and its total is 0.
        v().receive("DECAL 2027", "AB0011", "AB0015", "5");
        shipTwoHoldOne();
        QCOMPARE(showMasterTotal(v().dm->connection(), prompter(), v().tpl("DECAL 2027").id, "DECAL 2027"),
                 12);
        QCOMPARE(
            showMasterTotal(v().dm->connection(), prompter(), v().tpl("DEALER PLATE").id, "DEALER PLATE"), 0);
        QCOMPARE(prompter().shown.mid(0), (QStringList{"information: 12 DECAL 2027 Available",
                                                       "information: 0 DEALER PLATE Available"}));
    }

    void searchTakesTheFirstTemplateInListOrder()
    {
        // "ADDED DECALS" lists before "DECAL 2027"; AB0005 is in both, received in
        // DECAL 2027 first.
        v().addTemplate("ADDED DECALS", "D", "D", "aa9999", "aa9999", "ADD");
        const int added = v().receive("ADDED DECALS", "AB0004", "AB0006", "3");
        QList<int> listed;
        for (const ReceivingTemplate& t : receivingTemplates(v().dm->templates()))
            listed.append(t.id);
        QCOMPARE(listed.first(), v().tpl("ADDED DECALS").id);

        // The serial lies in both series; the search takes the first listed template that holds
        // it, and AB0005 is the second of AB0004 to AB0006, hence index 1.
        const VaultSearchResult hit = searchVault(v().dm->connection(), listed, "AB0005");
        QVERIFY(hit.anyItem && hit.found);
        QCOMPARE(hit.templateId, v().tpl("ADDED DECALS").id);
        QCOMPARE(hit.masterId, added);
        QCOMPARE(hit.detailId, v().items(added)[1]);

        const VaultSearchResult decal = searchVault(v().dm->connection(), listed, "AB0009");
        QCOMPARE(decal.masterId, m_decals);
        // AB0009 is only in the first decal series, as its ninth item, index 8.
        QCOMPARE(decal.detailId, v().items(m_decals)[8]);

        const VaultSearchResult none = searchVault(v().dm->connection(), listed, "ZZ9999");
        QVERIFY(!none.anyItem && !none.found);
    }

    void searchOfAnItemOfAHiddenTemplateRestsOnTheLastTemplate()
    {
        // Retiring DECAL 2027 and hiding retired templates leaves three listed templates, none of
        // them the one holding AB0005.
        v().dm->allTemplates().locate(v().tpl("DECAL 2027").id);
        v().dm->allTemplates().update(v().tpl("DECAL 2027").id, {{field::IvRetired, "Y"}});
        v().dm->hideRetiredTemplates();
        QList<int> listed;
        for (const ReceivingTemplate& t : receivingTemplates(v().dm->templates()))
            listed.append(t.id);
        QCOMPARE(listed.size(), 3);

        const VaultSearchResult hit = searchVault(v().dm->connection(), listed, "AB0005");
        // The item exists, so anyItem is set, but no listed template holds it; found stays false
        // and templateId is the last listed template.
        QVERIFY(hit.anyItem && !hit.found);
        QCOMPARE(hit.templateId, listed.last());
    }
};

QTEST_GUILESS_MAIN(TestVaultCommands)
#include "tst_vault_commands.moc"
