/*
 * Checks which shipping templates templatesToShip offers for each InventoryView, in what order,
 * and what each returned row carries. init builds a fresh DealerFixture for every test and adds
 * templates that each test one rule: a title form, a retired plate next to a kept one, and a
 * template with a blank tag type. cleanup destroys the fixture. listed reduces a query to its
 * descriptions, so a whole result can be compared as one ordered list.
 */
#include "database/field_names.h"
#include "dealers/dealer_fixture.h"
#include "dealers/shipping_templates.h"

#include <QTest>

using namespace dv;
using namespace dv::test;

Q_DECLARE_METATYPE(dv::InventoryView)

class TestShippingTemplates : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DealerFixture> m_fx;

    QStringList listed(InventoryView view) const
    {
        QStringList out;
        // The loop keeps the query's own order, so the QCOMPAREs below check the sorting as well
        // as which templates appear.
        for (const TemplateToShip& tpl : templatesToShip(m_fx->dm->connection(), view))
            out.append(tpl.description);
        return out;
    }

private slots:
    void init()
    {
        m_fx = std::make_unique<DealerFixture>();
        m_fx->addTemplate("COMMERCIAL", "C", "D", "999aaa", "999aaa", "CM");
        m_fx->addTemplate("REGISTRATION STICKER", "Y", "D", "aa9999", "aa9999", "RS27");
        m_fx->addTemplate("MOTORCYCLE STICKER", "M", "D", "aa9999", "aa9999", "MS27");
        m_fx->addTemplate("UNIVERSAL FORM", "R", "Q", "", "", "UF");
        m_fx->addTemplate("TITLE FORMS", "T", "Q", "", "", "TF");
        // OLD PLATES and ANTIQUE PLATES differ only in the retired flag, so one is left out and
        // the other is listed purely because of that flag.
        const int retired = m_fx->addTemplate("OLD PLATES", "P", "D", "a99aaa", "a99aaa", "OP");
        m_fx->dm->allTemplates().update(retired, {{field::IvRetired, "Y"}});
        const int kept = m_fx->addTemplate("ANTIQUE PLATES", "P", "D", "a99aaa", "a99aaa", "AP");
        m_fx->dm->allTemplates().update(kept, {{field::IvRetired, "N"}});
        // A blank tag type still shows under All but matches no narrower view.
        m_fx->addTemplate("BOAT DECAL", "", "D", "aa9999", "aa9999", "BD");
    }
    void cleanup() { m_fx.reset(); }

    // Titles and retired templates are never offered; a blank tag type or retired
    // flag counts as neither; each view narrows by tag type; by description.
    void eachViewListsItsTagTypes_data()
    {
        QTest::addColumn<InventoryView>("view");
        QTest::addColumn<QStringList>("descriptions");
        // PASSENGER, DEALER PLATE, DECAL 2027 and TEMP TAG FORMS are not added in init, so they
        // come from DealerFixture itself. TITLE FORMS (type T) and the retired OLD PLATES never
        // appear.
        QTest::newRow("All") << InventoryView::All
                             << QStringList{"ANTIQUE PLATES", "BOAT DECAL",           "COMMERCIAL",
                                            "DEALER PLATE",   "DECAL 2027",           "MOTORCYCLE STICKER",
                                            "PASSENGER",      "REGISTRATION STICKER", "TEMP TAG FORMS",
                                            "UNIVERSAL FORM"};
        QTest::newRow("Plates") << InventoryView::Plates
                                << QStringList{"ANTIQUE PLATES", "COMMERCIAL", "PASSENGER"};
        QTest::newRow("Stickers") << InventoryView::Stickers
                                  << QStringList{"MOTORCYCLE STICKER", "REGISTRATION STICKER"};
        QTest::newRow("Universal Forms") << InventoryView::UniversalForms << QStringList{"UNIVERSAL FORM"};
    }
    void eachViewListsItsTagTypes()
    {
        QFETCH(InventoryView, view);
        QFETCH(QStringList, descriptions);
        QCOMPARE(listed(view), descriptions);
    }

    void rowsCarryTheirKeyAndTagType()
    {
        const QList<TemplateToShip> plates = templatesToShip(m_fx->dm->connection(), InventoryView::Plates);
        // Sorted by description, Plates gives ANTIQUE PLATES, COMMERCIAL, PASSENGER. So the last
        // row is PASSENGER with tag type P, and index 1 is COMMERCIAL with tag type C.
        QCOMPARE(plates.last().templateId, m_fx->tpl("PASSENGER").id);
        QCOMPARE(plates.last().tagType, QStringLiteral("P"));
        QCOMPARE(plates.at(1).tagType, QStringLiteral("C"));
    }

    // A description with quotes is data, not SQL.
    void quotesInDescriptionsAreData()
    {
        // Both a single and a double quote are embedded, so the row must come back exactly as
        // stored and be listed under Plates.
        m_fx->addTemplate("O'HARA \"SPECIAL\" PLATE", "P", "D", "a99aaa", "a99aaa", "OH");
        QVERIFY(listed(InventoryView::Plates).contains("O'HARA \"SPECIAL\" PLATE"));
    }
};

QTEST_GUILESS_MAIN(TestShippingTemplates)
#include "tst_shipping_templates.moc"
