/*
 * Checks the Assign New Dealer Inventory dialog through a ShippingScreenDriver, which is rebuilt
 * before each test and destroyed after it. A typical test receives stock into the vault, opens the
 * dialog for a dealer, picks a template row and a quantity, and clicks Order. It then checks the
 * messages the scripted prompter recorded, the serial panels, the quantity limit, and how many
 * IvGroups and IvOrders rows exist. The WatchingPrompter subclass also records whether the Order
 * button was enabled at the moment each message appeared.
 */
#include "core/command_registry.h"
#include "database/field_names.h"
#include "dealers/screens/assign_inventory_dialog.h"
#include "dealers/screens/dealer_choice.h"
#include "dealers/screens/dealer_inventory_window.h"
#include "dealers/screens/shipping_screen_fixture.h"
#include "shell/view_grid.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>

using namespace dv;
using namespace dv::test;

// Registers InventoryView with Qt's meta-type system so that values of it can be carried in a
// QVariant.
Q_DECLARE_METATYPE(dv::InventoryView)

namespace {

// Records whether "&Order" was enabled whenever a message was shown.
class WatchingPrompter : public ScriptedPrompter
{
public:
    // Stays null until a test assigns the dialog's button. While it is null, `note` records
    // nothing.
    QPushButton* order = nullptr;
    // Holds one entry per error or information message, in the order the messages were shown.
    QList<bool> orderEnabled;

    void error(const QString& text) override
    {
        // The state is recorded before the base prompter handles the message, so it reflects the
        // button during the message and not after it.
        note();
        ScriptedPrompter::error(text);
    }
    void information(const QString& text) override
    {
        note();
        ScriptedPrompter::information(text);
    }

private:
    void note()
    {
        if (order)
            orderEnabled.append(order->isEnabled());
    }
};

} // namespace

class TestAssignInventoryDialog : public QObject
{
    Q_OBJECT

private:
    // A new driver, with its own database and windows, comes from `init` for every test function
    // and every data row.
    std::unique_ptr<ShippingScreenDriver<AssignInventoryDialog>> m_s;

    AssignInventoryDialog& form() const { return *m_s->form; }
    QStringList listed() const { return columnTexts(form().templateList()); }
    // A failed QVERIFY2 returns only from this helper, so the calling test logs the failure and
    // keeps running.
    void choose(const QString& description)
    {
        const int row = int(listed().indexOf(description));
        QVERIFY2(row >= 0, qPrintable(description));
        clickRow(form().templateList(), row);
    }
    // Selecting all first makes the typed text replace the value instead of adding to it: typing
    // "2" over the default 1 gives 2, not 12.
    void typeQuantity(const QString& text)
    {
        QSpinBox* quantity = form().quantityBox();
        quantity->setFocus();
        quantity->selectAll();
        QTest::keyClicks(quantity, text);
    }
    void clickOrder() { QTest::mouseClick(form().orderButton(), Qt::LeftButton); }
    int groupsOf(int dealerId) const
    {
        // Counts only the IvGroups rows whose IvDealerID is this dealer.
        return m_s->rows(QStringLiteral("IvGroups"), QStringLiteral("IvDealerID = ?"), {dealerId});
    }

private slots:
    void init() { m_s = std::make_unique<ShippingScreenDriver<AssignInventoryDialog>>(); }
    void cleanup() { m_s.reset(); }

    void opensOnPlatesForTheCurrentDealer()
    {
        // Harlan opens in the Plates view, so only the two plate templates are listed, in
        // alphabetical order.
        m_s->open(m_s->dealers.harlan);
        QCOMPARE(form().windowTitle(), QStringLiteral("Assign New Dealer Inventory"));
        QCOMPARE(form().dealerChoice()->currentText(), QStringLiteral("HARLAN FALLS CHEVROLET"));
        QCOMPARE(form().inventoryView(), InventoryView::Plates);
        QCOMPARE(headerTexts(form().templateList()), QStringList{field::IvDescription});
        QCOMPARE(listed(), (QStringList{"COMMERCIAL", "PASSENGER"}));
        QCOMPARE(form().unitLabel()->text(), QStringLiteral("(cases)"));
        QVERIFY(form().firstSerialPanel()->text().isEmpty());
        QVERIFY(form().lastSerialPanel()->text().isEmpty());
        QCOMPARE(form().quantityBox()->value(), 1);
        QStringList boxes;
        for (const QGroupBox* box : form().findChildren<QGroupBox*>())
            boxes.append(box->title());
        // Group box titles are compared exactly, including the padding spaces, in the order
        // findChildren returns them.
        QCOMPARE(boxes, (QStringList{"Select Inventory View", " New Inventory Order ", " Series Assigned "}));
        for (const char* hint : {"Select ordering dealer", "Select inventory type",
                                 "Use up & down arrows to change order quantity",
                                 "Click to reserve inventory", "View purchase orders", "Close this screen"})
            QVERIFY2(byHint(form(), hint), hint);
        QCOMPARE(m_s->button("Click to reserve inventory")->text(), QStringLiteral("&Order"));
        QCOMPARE(m_s->button("View purchase orders")->text(), QStringLiteral("&Purchase Orders"));
    }

    void theViewChoiceNarrowsTheList_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("descriptions");
        // The All view lists the eight current templates alphabetically. OLD PLATES is marked
        // retired in the driver and shows up in no row.
        QTest::newRow("All") << "All"
                             << QStringList{"COMMERCIAL",     "DEALER PLATE",         "DECAL 2027",
                                            "PASSENGER",      "REGISTRATION STICKER", "TEMP TAG FORMS",
                                            "UNIVERSAL FORM", "YEAR STICKER"};
        QTest::newRow("Plates") << "Plates" << QStringList{"COMMERCIAL", "PASSENGER"};
        QTest::newRow("Stickers") << "Stickers" << QStringList{"REGISTRATION STICKER", "YEAR STICKER"};
        QTest::newRow("Universal Forms") << "Universal Forms" << QStringList{"UNIVERSAL FORM"};
    }
    void theViewChoiceNarrowsTheList()
    {
        QFETCH(QString, caption);
        QFETCH(QStringList, descriptions);
        m_s->open();
        // Only the radio button whose caption matches is clicked. `clickBox` hits it on its box
        // near the left edge.
        for (QRadioButton* button : form().findChildren<QRadioButton*>())
            if (button->text() == caption)
                clickBox(button);
        QCOMPARE(listed(), descriptions);
        // After the list is narrowed, its first row becomes current.
        QCOMPARE(form().templateList()->currentIndex().row(), 0);
    }

    void theUnitFollowsTheTemplate_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("unit");
        QTest::newRow("passenger plates") << "PASSENGER"
                                          << "(cases)";
        QTest::newRow("commercial plates") << "COMMERCIAL"
                                           << "(cases)";
        QTest::newRow("decals") << "DECAL 2027"
                                << "(units)";
        QTest::newRow("dealer plates") << "DEALER PLATE"
                                       << "(units)";
        QTest::newRow("universal forms") << "UNIVERSAL FORM"
                                         << "(units)";
    }
    void theUnitFollowsTheTemplate()
    {
        QFETCH(QString, description);
        QFETCH(QString, unit);
        m_s->open();
        // The dialog opens on Plates, which lacks decals, dealer plates and forms, so the All view
        // is chosen before picking a row.
        form().chooseView(InventoryView::All);
        choose(description);
        QCOMPARE(form().unitLabel()->text(), unit);
    }

    // Another screen may add or retire templates meanwhile.
    void theListIsReadAgainWhenTheScreenComesBack()
    {
        m_s->open();
        choose("PASSENGER");
        // A template added while the dialog is open is not listed yet: the list is only read again
        // once the dialog is reactivated.
        m_s->addTemplate("ANTIQUE PLATES", "P", "D", "a99aaa", "a99aaa", "AP");
        QCOMPARE(listed(), (QStringList{"COMMERCIAL", "PASSENGER"}));
        // Activating another window and then the dialog again is what triggers the re-read.
        // PASSENGER stays the current row afterwards.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        QCOMPARE(listed(), (QStringList{"ANTIQUE PLATES", "COMMERCIAL", "PASSENGER"}));
        QCOMPARE(form().templateList()->currentIndex().data().toString(), QStringLiteral("PASSENGER"));
    }

    void enteringTheListClearsTheSerials()
    {
        m_s->open();
        form().firstSerialPanel()->setText("A10BCD");
        form().lastSerialPanel()->setText("A59BCD");
        // Putting the focus on the quantity first means the click on the list moves the focus into
        // it, which is what clears the serials.
        form().quantityBox()->setFocus();
        clickRow(form().templateList(), 1);
        QVERIFY(form().firstSerialPanel()->text().isEmpty());
        QVERIFY(form().lastSerialPanel()->text().isEmpty());
    }

    // Choosing a dealer here chooses it in the Dealer Inventory window, and back.
    void theDealerChoiceIsMirrored()
    {
        // The Harlan group gives the inventory window's grid a known first key once Harlan is
        // chosen.
        const int harlanGroup = m_s->addShipment(m_s->dealers.harlan, "DECAL 2027", {"AB0001", "AB0002"});
        DealerInventoryWindow window(m_s->ctx);
        window.show();
        m_s->open(m_s->dealers.bayside);
        QCOMPARE(window.dealerChoice()->currentText(), QStringLiteral("BAYSIDE FORD LINCOLN"));

        QVERIFY(form().dealerChoice()->choose(m_s->dealers.harlan));
        QCOMPARE(m_s->dm->dealers().currentKey(), m_s->dealers.harlan);
        QCOMPARE(window.dealerChoice()->currentText(), QStringLiteral("HARLAN FALLS CHEVROLET"));
        // Lets the inventory window refresh its grid before its first key is read.
        QCoreApplication::processEvents();
        QCOMPARE(window.groupGrid()->keyAt(0), harlanGroup);

        QVERIFY(window.dealerChoice()->choose(m_s->dealers.arden));
        QCOMPARE(form().dealerChoice()->currentText(), QStringLiteral("NEW ARDEN MOTOR SALES"));
    }

    void purchaseOrdersRunsTheOrdersCommand()
    {
        m_s->open();
        QTest::mouseClick(m_s->button("View purchase orders"), Qt::LeftButton);
        // Without a command registry the button only shows the not-available message, yet the view
        // is still reset to All.
        QCOMPARE(m_s->prompter.last(), "information: " + CommandRegistry::notAvailableText());
        QCOMPARE(form().inventoryView(), InventoryView::All);

        // With the orders screen registered: it runs, and dealers it added can be chosen after.
        CommandRegistry commands;
        int runs = 0;
        // The handler adds a dealer so the test can check that the dealer choice is reloaded after
        // the command runs.
        commands.setHandler(Command::PurchaseOrders, [&] {
            ++runs;
            m_s->addDealer({{field::Name, "CEDAR RIDGE AUTO MALL"}, {field::ZEBCode, "D4410"}});
        });
        AssignInventoryDialog assign(m_s->ctx, &commands);
        assign.show();
        // Stickers is chosen first so that the reset to All after the command can be seen.
        assign.chooseView(InventoryView::Stickers);
        m_s->prompter.clear();
        QTest::mouseClick(byHint<QPushButton>(assign, "View purchase orders"), Qt::LeftButton);
        QCOMPARE(runs, 1);
        QVERIFY(m_s->prompter.shown.isEmpty());
        QCOMPARE(assign.inventoryView(), InventoryView::All);
        QVERIFY(assign.dealerChoice()->findText("CEDAR RIDGE AUTO MALL") >= 0);
    }

    // 150 passenger plates are three cases; an order of two ships 100 plates.
    void ordersWholeCasesOfPlates()
    {
        // 150 plates are three cases of 50, so the limit is 3. Ordering 2 writes one group of 100
        // running from A10BCD to B19BCD, which leaves a limit of 1.
        m_s->receive("PASSENGER", "A10BCD", 150);
        m_s->open(m_s->dealers.bayside);
        choose("PASSENGER");
        QCOMPARE(form().quantityLimit(), 3);
        typeQuantity("2");
        clickOrder();
        QCOMPARE(m_s->prompter.shown, QStringList());
        QCOMPARE(form().firstSerialPanel()->text(), QStringLiteral("A10BCD"));
        QCOMPARE(form().lastSerialPanel()->text(), QStringLiteral("B19BCD"));
        QCOMPARE(groupsOf(m_s->dealers.bayside), 1);
        QCOMPARE(m_s->value("SELECT IvCount FROM IvGroups").toInt(), 100);
        QCOMPARE(form().quantityLimit(), 1);
        QVERIFY(form().orderButton()->isEnabled());
    }

    // Decals ship by the unit; a single item has no last serial.
    void oneUnitLeavesTheLastSerialBlank()
    {
        // Decals count by the unit: 10 received gives a limit of 10. The default quantity of 1
        // ships only AB0001, the group's IvSerialEnd is stored as an empty string, and the limit
        // drops to 9.
        m_s->receive("DECAL 2027", "AB0001", 10);
        m_s->open(m_s->dealers.harlan);
        form().chooseView(InventoryView::All);
        choose("DECAL 2027");
        QCOMPARE(form().quantityLimit(), 10);
        clickOrder();
        QCOMPARE(form().firstSerialPanel()->text(), QStringLiteral("AB0001"));
        QVERIFY(form().lastSerialPanel()->text().isEmpty());
        QCOMPARE(m_s->value("SELECT IvSerialEnd FROM IvGroups"), QVariant(QString()));
        QCOMPARE(form().quantityLimit(), 9);
    }

    // Outside 1 to the limit: the message, the entry set back to the nearest bound,
    // the focus on it, and nothing written.
    void aQuantityOutOfRangeIsRefusedAndReset_data()
    {
        // Values above the limit of 3 are set back to 3, and zero is set back to 1. The very large
        // value shows that oversized input gets the same treatment.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("reset");
        QTest::newRow("above the limit") << "5" << 3;
        QTest::newRow("far above the limit") << "250000" << 3;
        QTest::newRow("zero") << "0" << 1;
    }
    void aQuantityOutOfRangeIsRefusedAndReset()
    {
        QFETCH(QString, typed);
        QFETCH(int, reset);
        m_s->receive("PASSENGER", "A10BCD", 150);
        m_s->open();
        choose("PASSENGER");
        typeQuantity(typed);
        // The box holds the typed text unchanged until Order is clicked. The check happens then,
        // not while typing.
        QCOMPARE(form().quantityBox()->cleanText(), typed);
        clickOrder();
        // The message is compared character for character, including its spelling and the carriage
        // return.
        QCOMPARE(m_s->prompter.shown, QStringList{"error: Quanity Must Be Between \r1 and 3"});
        QCOMPARE(form().quantityBox()->value(), reset);
        QCOMPARE(QApplication::focusWidget(), form().quantityBox());
        QCOMPARE(form().firstSerialPanel()->text(), QStringLiteral("A10BCD"));
        QCOMPARE(m_s->rows(QStringLiteral("IvGroups")), 0);
        QCOMPARE(m_s->rows(QStringLiteral("IvOrders")), 0);
    }

    // An item in the middle of the series that is no longer in the vault stops the
    // shipment before it: the order is refused and the entry set to what can ship.
    void anItemInTheWayLimitsTheOrder()
    {
        m_s->receive("DECAL 2027", "AB0001", 10);
        // Of AB0001 to AB0010, marking AB0004 as 'S' leaves only AB0001 to AB0003 able to ship, so
        // the limit becomes 3.
        m_s->dm->connection().exec("UPDATE IvDetail SET IvStat = 'S' WHERE IvSerial = 'AB0004'");
        m_s->open();
        form().chooseView(InventoryView::All);
        choose("DECAL 2027");
        QCOMPARE(form().quantityLimit(), 3);
        typeQuantity("5");
        clickOrder();
        QCOMPARE(m_s->prompter.shown,
                 QStringList{"information: Item AB0004 is On Hand: ship at most 3 from this series."});
        QCOMPARE(form().quantityBox()->value(), 3);
        QCOMPARE(QApplication::focusWidget(), form().quantityBox());
        QCOMPARE(m_s->rows(QStringLiteral("IvGroups")), 0);

        m_s->prompter.clear();
        // The second click orders the 3 that the entry was set back to, and the group runs from
        // AB0001 to AB0003.
        clickOrder();
        QVERIFY(m_s->prompter.shown.isEmpty());
        QCOMPARE(form().firstSerialPanel()->text(), QStringLiteral("AB0001"));
        QCOMPARE(form().lastSerialPanel()->text(), QStringLiteral("AB0003"));
    }

    // The arrows stay between 1 and the limit.
    void theArrowsStayWithinTheLimit()
    {
        m_s->receive("PASSENGER", "A10BCD", 150);
        m_s->open();
        choose("PASSENGER");
        QSpinBox* quantity = form().quantityBox();
        quantity->setFocus();
        // Five presses each way go past both ends of the range 1 to 3, to show that the value is
        // clamped.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(quantity, Qt::Key_Up);
        QCOMPARE(quantity->value(), 3);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(quantity, Qt::Key_Down);
        QCOMPARE(quantity->value(), 1);
    }

    void nothingInStockSaysSoAndGoesBackToTheList()
    {
        WatchingPrompter watching;
        // This prompter replaces the fixture's for the whole test, so the messages are read from
        // `watching.shown`.
        m_s->ctx.prompter = &watching;
        m_s->open();
        form().chooseView(InventoryView::UniversalForms);
        // The button is assigned only after `open`, because the dialog, and so the button, does
        // not exist before then.
        watching.order = form().orderButton();
        form().quantityBox()->setFocus();
        clickOrder();
        QCOMPARE(watching.shown, QStringList{"information: No inventory available\r\rUNIVERSAL FORM"});
        // A single false means Order was disabled while the message was up, and the next check
        // shows it enabled again once the message is gone.
        QCOMPARE(watching.orderEnabled, QList<bool>{false});
        QVERIFY(form().orderButton()->isEnabled());
        QCOMPARE(QApplication::focusWidget(), form().templateList());
        QCOMPARE(m_s->rows(QStringLiteral("IvOrders")), 0);
    }

    // Less than a case of plates left to ship: the order says why and goes back to the list.
    void lessThanACaseSaysWhy_data()
    {
        QTest::addColumn<int>("shippedFromTheVault"); // the series' first items
        QTest::addColumn<QString>("inTheWay");        // an item on hand further on
        QTest::addColumn<QString>("shown");
        // After 110 of 150 are shipped, 40 remain from B30BCD, less than one case of 50. In the
        // second row, 3 are shipped, so shipping starts at A13BCD, and A33BCD being on hand lets
        // only the 20 items from A13BCD to A32BCD through.
        QTest::newRow("the series' rest")
            << 110 << QString()
            << "information: Only 40 units from B30BCD are left in the series, less than a case of 50.";
        QTest::newRow("an item in the way") << 3 << "A33BCD"
                                            << "information: Item A33BCD is On Hand: only 20 units from "
                                               "A13BCD can ship, less than a case of 50.";
    }
    void lessThanACaseSaysWhy()
    {
        QFETCH(int, shippedFromTheVault);
        QFETCH(QString, inTheWay);
        const int series = m_s->receive("PASSENGER", "A10BCD", 150);
        m_s->shipFirst(series, shippedFromTheVault);
        m_s->dm->connection().exec("UPDATE IvDetail SET IvStat = 'S' WHERE IvSerial = ?", {inTheWay});
        m_s->prompter.clear();
        m_s->open();
        choose("PASSENGER");
        clickOrder();
        // All messages are joined with '|' so they can be compared with the single `shown` string
        // that QTEST fetches from the data row.
        QTEST(m_s->prompter.shown.join('|'), "shown");
        QCOMPARE(QApplication::focusWidget(), form().templateList());
        QCOMPARE(m_s->rows(QStringLiteral("IvGroups")), 0);
        QCOMPARE(m_s->rows(QStringLiteral("IvOrders")), 0);
    }

    void aTemplateGoneMeanwhileCannotBeLocated()
    {
        m_s->receive("PASSENGER", "A10BCD", 50);
        m_s->open();
        choose("PASSENGER");
        // The template row is deleted after it was chosen, so the Order click cannot find it. The
        // button stays enabled afterwards.
        m_s->dm->connection().exec("DELETE FROM IvTplate WHERE IvDescription = 'PASSENGER'");
        clickOrder();
        QCOMPARE(m_s->prompter.shown, QStringList{"error: Can't locate inventory"});
        QVERIFY(form().orderButton()->isEnabled());
    }

    void altXAndEscapeClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Alt+X") << int(Qt::Key_X) << int(Qt::AltModifier);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    }
    void altXAndEscapeClose()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        m_s->open();
        // The key goes to the dialog's window. QTRY_VERIFY keeps checking, because the window may
        // close only after later events are processed.
        QTest::keyClick(form().windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(!form().isVisible());
    }
};

QTEST_MAIN(TestAssignInventoryDialog)
#include "tst_assign_inventory_dialog.moc"
