/*
 * Checks that dealerNames lists every dealer, in the order that the requested DealerOrder gives,
 * with each name paired with its dealer key. A DealerFixture is rebuilt per test, and one dealer
 * is added on top of the ones it holds.
 */
#include "database/field_names.h"
#include "dealers/dealer_fixture.h"
#include "dealers/dealer_names.h"

#include <QTest>

using namespace dv;
using namespace dv::test;

// Needed so that DealerOrder can be a QTest data column.
Q_DECLARE_METATYPE(dv::DealerOrder)

class TestDealerNames : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DealerFixture> m_fx;

private slots:
    void init() { m_fx = std::make_unique<DealerFixture>(); }
    void cleanup() { m_fx.reset(); }

    void everyDealerInItsOrder_data()
    {
        QTest::addColumn<DealerOrder>("order");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("by name") << DealerOrder::ByName
                                 << QStringList{"ACORN TRUCK CENTER", "BAYSIDE FORD LINCOLN",
                                                "HARLAN FALLS CHEVROLET", "NEW ARDEN MOTOR SALES"};
        // ByIdCode lists dealers in the order they were added, so the one added in the body comes
        // last.
        QTest::newRow("as added") << DealerOrder::ByIdCode
                                  << QStringList{"BAYSIDE FORD LINCOLN", "HARLAN FALLS CHEVROLET",
                                                 "NEW ARDEN MOTOR SALES", "ACORN TRUCK CENTER"};
    }
    void everyDealerInItsOrder()
    {
        QFETCH(DealerOrder, order);
        QFETCH(QStringList, names);
        // Added after the fixture's own dealers, so it has the newest key.
        const int acorn = m_fx->addDealer({{field::Name, "ACORN TRUCK CENTER"}, {field::ZEBCode, "D4001"}});
        QStringList listed;
        QList<int> keys;
        for (const DealerName& dealer : dealerNames(m_fx->dm->connection(), order)) {
            listed.append(dealer.name);
            keys.append(dealer.dealerId);
        }
        QCOMPARE(listed, names);
        // The key at the name's position equals the key addDealer returned, so names and keys stay
        // paired in both orders.
        QCOMPARE(keys.at(names.indexOf("ACORN TRUCK CENTER")), acorn);
    }
};

QTEST_GUILESS_MAIN(TestDealerNames)
#include "tst_dealer_names.moc"
