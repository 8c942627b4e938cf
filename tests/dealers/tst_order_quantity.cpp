/*
 * Tests the order quantity change: `changeOrderQuantity` works out, from a line's values and a
 * typed entry, which fields change. `orderQuantityEntry` gives what the entry screen shows for a
 * line, and `saveOrderQuantity` writes a change. Only pending lines of known templates can be
 * changed, and saving returns false when nothing changes.
 */
#include "database/field_names.h"
#include "dealers/order_fixture.h"
#include "dealers/order_quantity.h"

#include <QtTest>

using namespace dv;
using namespace dv::test;

class TestOrderQuantity : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<OrderFixture> m_fix;
    OrderFixture& f() { return *m_fix; }

private slots:
    void init() { m_fix = std::make_unique<OrderFixture>(); }
    void cleanup() { m_fix.reset(); }

    void changeOfTheEntry_data()
    {
        QTest::addColumn<QVariantMap>("line");
        QTest::addColumn<QString>("entry");
        // The expected map holds only the fields that change.
        QTest::addColumn<QVariantMap>("changes"); // empty: nothing changes
        const QVariant blank;
        QTest::newRow("first change marks the line")
            << QVariantMap{{field::OrderQty, 100}} << "150"
            << QVariantMap{{field::OrderQty, 150}, {field::OrderChangeFlag, "R"}};
        QTest::newRow("second change keeps the mark")
            << QVariantMap{{field::OrderQty, 150}, {field::OrderChangeFlag, "R"}} << "200"
            << QVariantMap{{field::OrderQty, 200}};
        // A line with a back order gets its back order set to the new quantity: 100 with 40 back,
        // entered as 60, gives 60 and 60.
        QTest::newRow("back order follows")
            << QVariantMap{{field::OrderQty, 100}, {field::BackOrderQty, 40}} << "60"
            << QVariantMap{{field::OrderQty, 60}, {field::BackOrderQty, 60}, {field::OrderChangeFlag, "R"}};
        QTest::newRow("cancelled") << QVariantMap{{field::OrderQty, 100}} << "0"
                                   << QVariantMap{{field::OrderQty, 0}, {field::OrderChangeFlag, "R"}};
        // An empty entry stores a null quantity, not zero, but still marks the line as changed.
        QTest::newRow("emptied: left blank")
            << QVariantMap{{field::OrderQty, 100}} << ""
            << QVariantMap{{field::OrderQty, blank}, {field::OrderChangeFlag, "R"}};
        QTest::newRow("same quantity") << QVariantMap{{field::OrderQty, 100}} << "100" << QVariantMap();
        QTest::newRow("blank and empty") << QVariantMap{{field::OrderQty, blank}} << "" << QVariantMap();
        // A blank quantity and 0 count as equal, so nothing changes.
        QTest::newRow("blank and 0 are the same")
            << QVariantMap{{field::OrderQty, blank}} << "0" << QVariantMap();
    }
    void changeOfTheEntry()
    {
        QFETCH(QVariantMap, line);
        QFETCH(QString, entry);
        QFETCH(QVariantMap, changes);
        // No value means no change to save; otherwise the map is compared field by field.
        const std::optional<QVariantMap> made = changeOrderQuantity(line, entry);
        QCOMPARE(made.has_value(), !changes.isEmpty());
        if (made)
            QCOMPARE(*made, changes);
    }

    void entryFollowsTheTemplate_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("typing");
        // Step, maximum and typing follow the template: passenger plates in steps of 50 up to 5000
        // without typing, decals by one up to 100 with typing.
        QTest::newRow("passenger plates in cases") << "PASSENGER" << 50 << 5000 << false;
        QTest::newRow("decals one by one") << "DECAL 2027" << 1 << 100 << true;
    }
    void entryFollowsTheTemplate()
    {
        QFETCH(QString, description);
        QFETCH(int, step);
        QFETCH(int, maximum);
        QFETCH(bool, typing);
        const int line = f().addLine(f().dealers.arden, description, 100);
        const std::optional<OrderQuantityEntry> entry = orderQuantityEntry(*f().dm, line);
        QVERIFY(entry);
        QCOMPARE(entry->dealerName, QStringLiteral("NEW ARDEN MOTOR SALES"));
        // The description is prefixed with the ordered quantity in parentheses.
        QCOMPARE(entry->description, "(100) " + description);
        QCOMPARE(entry->orderQty, QVariant(100));
        QCOMPARE(entry->step, step);
        QCOMPARE(entry->maximum, maximum);
        QCOMPARE(entry->typing, typing);
    }

    void onlyPendingLinesOfKnownTemplatesChange()
    {
        // A filled line, a line whose template id matches no template, and id 4711, which names no
        // line, all give no entry.
        const int filled = f().addLine(f().dealers.arden, "PASSENGER", 100, "P1", {{field::ShipQty, 100}});
        const int orphan =
            f().addLine(f().dealers.arden, "PASSENGER", 100, "P1", {{field::IvTemplateID, 9999}});
        QVERIFY(!orderQuantityEntry(*f().dm, filled));
        QVERIFY(!orderQuantityEntry(*f().dm, orphan));
        QVERIFY(!orderQuantityEntry(*f().dm, 4711));
        QVERIFY(!saveOrderQuantity(*f().dm, filled, "150"));
        // The refused save leaves the filled line as it was.
        QCOMPARE(f().lineText(filled), QStringLiteral("100/100/-/-"));
    }

    void savedChangeReadsBack()
    {
        const int line = f().addLine(f().dealers.arden, "PASSENGER", 100);
        QVERIFY(saveOrderQuantity(*f().dm, line, "150"));
        QCOMPARE(f().lineText(line), QStringLiteral("150/-/-/R"));
        QVERIFY(saveOrderQuantity(*f().dm, line, "0"));
        QCOMPARE(f().lineText(line), QStringLiteral("0/-/-/R"));
        // Saving 0 over 0 changes nothing, so it returns false.
        QVERIFY(!saveOrderQuantity(*f().dm, line, "0"));
    }
};

QTEST_GUILESS_MAIN(TestOrderQuantity)
#include "tst_order_quantity.moc"
