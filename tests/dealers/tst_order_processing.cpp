/*
 * Tests `processPurchaseOrders`, which ships the pending `IvOrders` lines of the chosen purchase
 * orders from received stock. A line stock fills fully is shipped and grouped; a line stock fills
 * partly is split into a shipped line and a remainder that waits for a later run. Lines with no
 * stock, unknown codes or retired templates are handled as the data rows state, and the outcome
 * counts purchase orders, pending lines, back orders and skipped lines. Messages go to the
 * fixture's prompter, which `process` clears first, and each test function starts from a fresh
 * `OrderFixture`.
 */
#include "database/field_names.h"
#include "dealers/order_fixture.h"
#include "dealers/order_processing.h"
#include "support/refusing_trigger.h"

#include <QtTest>

using namespace dv;
using namespace dv::test;

class TestOrderProcessing : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<OrderFixture> m_fix;
    OrderFixture& f() { return *m_fix; }

    OrderProcessingOutcome process(const QList<PurchaseOrder>& chosen)
    {
        // Cleared so `shown` holds only the messages of this run.
        f().prompter.clear();
        return processPurchaseOrders(*f().dm, f().prompter, *f().detailLog, chosen);
    }
    int groupsOf(int dealerId) const
    {
        // One `IvGroups` row per shipment to the dealer; a line ending in "/G" is expected exactly
        // when a group was made.
        return m_fix->rows(QStringLiteral("IvGroups"), QStringLiteral("IvDealerID = ?"), {dealerId});
    }

private slots:
    void init() { m_fix = std::make_unique<OrderFixture>(); }
    void cleanup() { m_fix.reset(); }

    // `inStock` 0 receives nothing. `backOrders` is one less than the number of lines, so a split
    // counts one back order. A cancelled line ordered 0 ships nothing and gets no group, even with
    // 60 in stock.
    void pendingLineIsFilledOrSplit_data()
    {
        QTest::addColumn<int>("inStock");
        QTest::addColumn<QVariant>("ordered");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("all in stock") << 150 << QVariant(100) << "" << QStringList{"100/100/-/-/G"};
        QTest::newRow("part in stock: filled line and remainder")
            << 60 << QVariant(100) << "" << QStringList{"60/60/-/-/G", "40/-/-/-"};
        QTest::newRow("changed line: the remainder keeps the change")
            << 60 << QVariant(100) << "R" << QStringList{"60/60/-/-/G", "40/-/-/R"};
        QTest::newRow("no stock: one pending line") << 0 << QVariant(100) << "" << QStringList{"100/-/-/-"};
        QTest::newRow("cancelled line ships nothing") << 60 << QVariant(0) << "R" << QStringList{"0/0/-/R"};
    }
    void pendingLineIsFilledOrSplit()
    {
        QFETCH(int, inStock);
        QFETCH(QVariant, ordered);
        QFETCH(QString, flag);
        QFETCH(QStringList, lines);
        if (inStock > 0)
            f().receive("DECAL 2027", "AB0001", inStock);
        const int harlan = f().dealers.harlan;
        const int line =
            f().addLine(harlan, "DECAL 2027", ordered, "P000417",
                        {{field::OrderChangeFlag, flag.isEmpty() ? QVariant() : QVariant(flag)}});

        const OrderProcessingOutcome outcome = process({f().order(harlan)});

        QCOMPARE(f().prompter.shown, QStringList());
        QCOMPARE(f().orderTexts(harlan), lines);
        QCOMPARE(outcome.purchaseOrders, 1);
        QCOMPARE(outcome.pendingLines, 1);
        QCOMPARE(outcome.backOrders, lines.size() - 1);
        QCOMPARE(groupsOf(harlan), lines.first().endsWith("/G") ? 1 : 0);
        const QVariantMap processed = f().row("IvOrders", line);
        const QList<int> all = f().keys("IvOrders", "DealerID = ?", {harlan});
        // More than one line for the dealer means the line was split, with the remainder as the
        // last key.
        if (all.size() > 1) {
            // The remainder is the line as it was, for the rest.
            const QVariantMap remainder = f().row("IvOrders", all.last());
            for (const QString& same :
                 {field::POnum, field::DealerID, field::IvTemplateID, field::IvDescription, field::IvTagCode,
                  field::CMF, field::OrderDate, field::RAVDealerID})
                QVERIFY2(remainder.value(same) == processed.value(same), qPrintable(same));
            // The filled line is the signed-in clerk's; the remainder is still the host's.
            QCOMPARE(remainder.value(field::ClerkID), QVariant("HCLK7"));
            for (const QString& blank : {field::IvGroupID, field::IvMasterID, field::ShipDate,
                                         field::IvSerialBeg, field::IvSerialEnd})
                QVERIFY2(remainder.value(blank).isNull(), qPrintable(blank));
            // The shipped line takes the clerk signed in to the fixture.
            QCOMPARE(processed.value(field::ClerkID), QVariant("MROSS"));
        }
    }

    // The remainder made in a run waits for the next one, even when another series
    // could fill it at once.
    void remainderIsFilledByTheNextRun()
    {
        f().receive("DECAL 2027", "AB0001", 60);
        f().receive("DECAL 2027", "AB0101", 100);
        const int bayside = f().dealers.bayside;
        f().addLine(bayside, "DECAL 2027", 100);

        // The first run fills 60 from AB0001 and leaves 40 pending, although AB0101 holds 100.
        process({f().order(bayside)});
        QCOMPARE(f().orderTexts(bayside), (QStringList{"60/60/-/-/G", "40/-/-/-"}));

        // The second run fills the remainder, giving a second group for the dealer.
        const OrderProcessingOutcome second = process({f().order(bayside)});
        QCOMPARE(second.pendingLines, 1);
        QCOMPARE(f().orderTexts(bayside), (QStringList{"60/60/-/-/G", "40/40/-/-/G"}));
        QCOMPARE(groupsOf(bayside), 2);
    }

    // The split of the line belongs to the shipment: when it fails, nothing was shipped.
    void failingSplitRollsBackTheShipment()
    {
        f().receive("DECAL 2027", "AB0001", 60);
        const int bayside = f().dealers.bayside;
        const int line = f().addLine(bayside, "DECAL 2027", 100);
        const QStringList before = f().footprint();
        const QVariantMap lineBefore = f().row("IvOrders", line);
        // The trigger refuses inserts into `IvOrders`, so the remainder of the 60-of-100 split
        // cannot be added.
        test::refuseChanges(f().dm->connection(), "refuseOrder", "INSERT", "IvOrders", "order table locked");

        QVERIFY_THROWS_EXCEPTION(Error, process({f().order(bayside)}));

        // The footprint and the line match their state before, so nothing from the shipment stays
        // after the error.
        QCOMPARE(f().footprint(), before);
        QCOMPARE(f().row("IvOrders", line), lineBefore);
    }

    void ordersAreFilledInTheOrderChosen()
    {
        f().receive("DECAL 2027", "AB0001", 60);
        const int bayside = f().dealers.bayside;
        const int harlan = f().dealers.harlan;
        f().addLine(bayside, "DECAL 2027", 60, "P000417");
        f().addLine(harlan, "DECAL 2027", 60, "P000990");
        int calls = 0;
        // Called once per distinct order with `done` counting up from 1, so the repeated harlan
        // order is processed once.
        const auto progress = [&](int done, int total) {
            QCOMPARE(done, ++calls);
            QCOMPARE(total, 2);
        };

        f().prompter.clear();
        const OrderProcessingOutcome outcome = processPurchaseOrders(
            *f().dm, f().prompter, *f().detailLog,
            {f().order(harlan, "P000990"), f().order(bayside), f().order(harlan, "P000990")}, progress);

        QCOMPARE(calls, 2);
        QCOMPARE(outcome.purchaseOrders, 2);
        QCOMPARE(f().orderTexts(harlan, "P000990"), QStringList{"60/60/-/-/G"});
        QCOMPARE(f().orderTexts(bayside), QStringList{"60/-/-/-"});
    }

    // A line goes where the host's codes lead when it is processed: a dealer code moved
    // to another dealer, or a tag code given to another template, is followed, and the
    // line takes the dealer and template it shipped for.
    void shipsWhereTheHostCodesLeadNow_data()
    {
        QTest::addColumn<bool>("dealerCodeMoved"); // else the tag code moved
        QTest::newRow("dealer code moved to another dealer") << true;
        QTest::newRow("tag code given to another template") << false;
    }
    void shipsWhereTheHostCodesLeadNow()
    {
        QFETCH(bool, dealerCodeMoved);
        f().receive("DECAL 2027", "AB0001", 60);
        const int other = f().addTemplate("DECAL 2028", "D", "D", "aa9999", "aa9999", "DC28");
        f().receive("DECAL 2028", "XY0001", 10);
        const int harlan = f().dealers.harlan;
        const int line = f().addLine(harlan, "DECAL 2027", 5);
        int dealer = harlan;
        int plate = f().templateId("DECAL 2027");
        if (dealerCodeMoved) {
            // Harlan's code moves to D9999 and bayside takes D2217, so a line with CMF D2217 now
            // leads to bayside.
            f().dm->dealers().update(harlan, {{field::ZEBCode, "D9999"}});
            f().dm->dealers().update(f().dealers.bayside, {{field::ZEBCode, "D2217"}});
            dealer = f().dealers.bayside;
        } else {
            // The line's tag code moves to `other`, and the old template gets "OLD", so only
            // `other` matches it.
            const QVariant tagCode = f().row("IvTplate", plate).value(field::IvTagCode);
            f().dm->allTemplates().update(plate, {{field::IvTagCode, "OLD"}});
            f().dm->allTemplates().update(other, {{field::IvTagCode, tagCode}});
            plate = other;
        }

        process({f().order(harlan)});

        QCOMPARE(f().prompter.shown, QStringList());
        const QVariantMap shipped = f().row("IvOrders", line);
        QCOMPARE(shipped.value(field::ShipQty), QVariant(5));
        QCOMPARE(shipped.value(field::DealerID).toInt(), dealer);
        QCOMPARE(shipped.value(field::IvTemplateID).toInt(), plate);
        // The group made for the shipment belongs to the dealer the line shipped for, not the one
        // it was added for.
        QCOMPARE(
            f().row("IvGroups", shipped.value(field::IvGroupID).toInt()).value(field::IvDealerID).toInt(),
            dealer);
    }

    void linesThatCannotBeShippedAreLeftAlone_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QVariantMap>("changes");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("skipped");
        // Lines with an unknown dealer or tag code count as skipped. A filled line and a retired
        // template count zero, and only the retired case shows a message.
        QTest::newRow("dealer code matches no dealer")
            << "DECAL 2027" << QVariantMap{{field::CMF, "D9999"}} << QStringList() << 1;
        QTest::newRow("dealer code in other case")
            << "DECAL 2027" << QVariantMap{{field::CMF, "d2217"}} << QStringList() << 1;
        QTest::newRow("tag code matches no template")
            << "DECAL 2027" << QVariantMap{{field::IvTagCode, "ZZ9"}} << QStringList() << 1;
        QTest::newRow("already filled")
            << "DECAL 2027" << QVariantMap{{field::ShipQty, 5}} << QStringList() << 0;
        QTest::newRow("retired template")
            << "DECAL 2019" << QVariantMap()
            << QStringList{"information: Titles cannot be shipped to dealers"} << 0;
    }
    void linesThatCannotBeShippedAreLeftAlone()
    {
        QFETCH(QString, description);
        QFETCH(QVariantMap, changes);
        QFETCH(QStringList, shown);
        QFETCH(int, skipped);
        f().receive("DECAL 2027", "AB0001", 60);
        const int retired = f().addTemplate("DECAL 2019", "D", "D", "aa9999", "aa9999", "DC19");
        f().receive("DECAL 2019", "XY0001", 10);
        f().dm->allTemplates().update(retired, {{field::IvRetired, "Y"}});
        const int harlan = f().dealers.harlan;
        const int line = f().addLine(harlan, description, 5, "P000417", changes);
        const QVariantMap before = f().row("IvOrders", line);
        // The line and the footprint must be unchanged: nothing is shipped, grouped or split.
        const QStringList footprint = f().footprint();

        const OrderProcessingOutcome outcome = process({f().order(harlan)});

        QCOMPARE(f().prompter.shown, shown);
        QCOMPARE(outcome.skippedLines, skipped);
        QCOMPARE(f().row("IvOrders", line), before);
        QCOMPARE(f().footprint(), footprint);
    }
};

QTEST_GUILESS_MAIN(TestOrderProcessing)
#include "tst_order_processing.moc"
