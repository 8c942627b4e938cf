#include "core/vocabularies.h"
#include "dealers/screens/assign_inventory_dialog.h"
#include "dealers/screens/dealer_choice.h"
#include "dealers/screens/dealer_group_model.h"
#include "dealers/screens/dealer_inventory_window.h"
#include "dealers/screens/dealer_shipping_detail_dialog.h"
#include "dealers/screens/select_status_dialog.h"
#include "dealers/screens/shipping_screen_fixture.h"
#include "inventory/screens/detail_view_dialog.h"
#include "shell/view_grid.h"

#include <QAction>
#include <QColor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

using namespace dv;
using namespace dv::test;

class TestDealerInventoryWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ShippingScreenDriver<DealerInventoryWindow>> m_s;

    DealerInventoryWindow& form() const { return *m_s->form; }
    QAction* itemAction(const QString& text) const
    {
        for (QAction* action : form().itemGrid()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    // A received group of ten decals of the dealer, made current.
    int receivedDecals(int dealerId)
    {
        QStringList serials;
        for (int i = 1; i <= 10; ++i)
            serials.append(QStringLiteral("AB%1").arg(i, 4, 10, QLatin1Char('0')));
        const int group = m_s->addShipment(dealerId, "DECAL 2027", serials, "S", true);
        m_s->dm->groups().locate(group);
        return group;
    }

private slots:
    void init() { m_s = std::make_unique<ShippingScreenDriver<DealerInventoryWindow>>(); }
    void cleanup() { m_s.reset(); }

    void showsTheCurrentDealersGroupsAndItems()
    {
        const int plates =
            m_s->addShipment(m_s->dealers.harlan, "PASSENGER", {"A10BCD", "A11BCD", "A12BCD"}, "G", true);
        m_s->addShipment(m_s->dealers.harlan, "OLD PLATES", {"Z10ZZZ"});
        m_s->addShipment(m_s->dealers.bayside, "DECAL 2027", {"AB0001"});
        m_s->open(m_s->dealers.harlan);
        QCOMPARE(form().windowTitle(), QStringLiteral("Dealer Inventory"));
        QCOMPARE(form().dealerChoice()->currentText(), QStringLiteral("HARLAN FALLS CHEVROLET"));
        QCOMPARE(headerTexts(form().groupGrid()),
                 (QStringList{"Description", "Serial Beg", "Serial End", "Available"}));
        QCOMPARE(headerTexts(form().itemGrid()), (QStringList{"Serial", "Status"}));
        // Groups of retired templates are hidden from the first opening on.
        QVERIFY(m_s->dm->groups().filtered());
        QCOMPARE(columnTexts(form().groupGrid()), QStringList{"PASSENGER"});
        QCOMPARE(columnTexts(form().groupGrid(), 3), QStringList{"3"});
        QCOMPARE(form().groupGrid()->keyAt(0), plates);
        QTRY_COMPARE(columnTexts(form().itemGrid()), (QStringList{"A10BCD", "A11BCD", "A12BCD"}));
        QCOMPARE(columnTexts(form().itemGrid(), 1), (QStringList{"Shipped", "Shipped", "Shipped"}));
        QCOMPARE(form().itemGrid()->selectionMode(), QAbstractItemView::ExtendedSelection);
        for (const char* hint :
             {"Enter a new inventory order or process purchase ZEB orders", "Inventory received at dealer",
              "View details", "Click to view/edit dealer details", "Close this screen",
              "Inventory currently assigned to selected dealer"})
            QVERIFY2(byHint(form(), hint), hint);
        QCOMPARE(m_s->button("View details")->text(), QStringLiteral("Currently Assigned Inventory"));

        // Another dealer chosen shows its groups.
        QVERIFY(form().dealerChoice()->choose(m_s->dealers.bayside));
        QCoreApplication::processEvents();
        QCOMPARE(columnTexts(form().groupGrid()), QStringList{"DECAL 2027"});
        QCOMPARE(columnTexts(form().itemGrid()), QStringList{"AB0001"});
    }

    // Red until the packing list is printed, blue until received; the colour
    // belongs to the whole row, from the model.
    void rowColoursComeFromTheModel_data()
    {
        QTest::addColumn<QVariant>("printed");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("not printed") << QVariant(false) << "G" << DealerGroupModel::unprintedColour();
        QTest::newRow("print flag blank") << QVariant() << "G" << DealerGroupModel::unprintedColour();
        QTest::newRow("received, not printed")
            << QVariant(false) << "S" << DealerGroupModel::unprintedColour();
        QTest::newRow("printed, shipped") << QVariant(true) << "G" << DealerGroupModel::notReceivedColour();
        QTest::newRow("printed, received") << QVariant(true) << "S" << QColor();
        QTest::newRow("printed, returned") << QVariant(true) << "R" << QColor();
    }
    void rowColoursComeFromTheModel()
    {
        QFETCH(QVariant, printed);
        QFETCH(QString, status);
        QFETCH(QColor, colour);
        const int series = m_s->dm->series().insert({{"TemplateID", m_s->tpl("PASSENGER").id}});
        m_s->dm->groups().insert({{"IvDealerID", m_s->dealers.arden},
                                  {"IvMasterID", series},
                                  {"IvDescription", "PASSENGER"},
                                  {"IvStat", status},
                                  {"IvPrint", printed}});
        m_s->open(m_s->dealers.arden);
        QAbstractItemModel* model = form().groupGrid()->model();
        for (int column = 0; column < model->columnCount(); ++column) {
            const QVariant shown = model->index(0, column).data(Qt::ForegroundRole);
            QCOMPARE(shown.isValid() ? shown.value<QColor>() : QColor(), colour);
        }
    }

    // A dealer with thousands of groups shows its first rows without reading them all.
    void manyGroupsAreReadAsTheGridScrolls()
    {
        const int series = m_s->dm->series().insert({{"TemplateID", m_s->tpl("DECAL 2027").id}});
        QList<QVariantMap> groups;
        for (int i = 0; i < 5000; ++i)
            groups.append({{"IvDealerID", m_s->dealers.bayside},
                           {"IvMasterID", series},
                           {"IvDescription", "DECAL 2027"},
                           {"IvSerialBeg", QStringLiteral("AB%1").arg(i, 4, 10, QLatin1Char('0'))},
                           {"IvStat", "G"}});
        m_s->dm->groups().insertMany(groups);
        m_s->dm->groups().first();
        m_s->open(m_s->dealers.bayside);
        QAbstractItemModel* model = form().groupGrid()->model();
        QVERIFY(model->rowCount() > 0);
        QVERIFY2(model->rowCount() < 5000, qPrintable(QString::number(model->rowCount())));
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("AB0000"));
        const int read = model->rowCount();
        form().groupGrid()->scrollToBottom();
        QCoreApplication::processEvents();
        QVERIFY(model->rowCount() > read);
    }

    void theItemMenuSelectsAndChangesStatus()
    {
        const int group = receivedDecals(m_s->dealers.bayside);
        m_s->open(m_s->dealers.bayside);
        QCOMPARE(form().itemGrid()->contextMenuPolicy(), Qt::ActionsContextMenu);
        QStringList menu;
        for (const QAction* action : form().itemGrid()->actions())
            menu.append(action->text());
        QCOMPARE(menu, (QStringList{"Select all", "Unselect all", "Change status"}));

        itemAction("Select all")->trigger();
        QCOMPARE(form().itemGrid()->selectedKeys().size(), 10);
        itemAction("Unselect all")->trigger();
        QVERIFY(form().itemGrid()->selectedKeys().isEmpty());

        // Three items chosen with a click and a shift-click go missing.
        clickRow(form().itemGrid(), 2);
        clickRow(form().itemGrid(), 4, Qt::ShiftModifier);
        const QList<int> chosen = form().itemGrid()->selectedKeys();
        QString caption;
        whenModal<SelectStatusDialog>([&](SelectStatusDialog* dialog) {
            caption = dialog->windowTitle();
            dialog->choose("Missing");
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        itemAction("Change status")->trigger();
        QCOMPARE(caption, QStringLiteral("Select status"));
        QCOMPARE(m_s->itemStatuses(group), QStringLiteral("SSMMMSSSSS"));
        QCOMPARE(m_s->groupField(group, "IvAvailable").toInt(), 7);
        QCoreApplication::processEvents();
        QCOMPARE(columnTexts(form().groupGrid(), 3), QStringList{"7"});
        QCOMPARE(columnTexts(form().itemGrid(), 1).at(3), QStringLiteral("Missing"));
        // Back on the first chosen item.
        QCOMPARE(m_s->dm->groupItems().currentKey(), chosen.first());
    }

    void changeStatusCancelledChangesNothing()
    {
        const int group = receivedDecals(m_s->dealers.bayside);
        m_s->open(m_s->dealers.bayside);
        itemAction("Select all")->trigger();
        whenModal<SelectStatusDialog>([](SelectStatusDialog* dialog) {
            dialog->choose("Damaged");
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        });
        itemAction("Change status")->trigger();
        QCOMPARE(m_s->itemStatuses(group), QStringLiteral("SSSSSSSSSS"));
    }

    // Only a printed group in status G is received: the group and its G items
    // become S; other items and the count stay.
    void receivedTakesAPrintedShippedGroup_data()
    {
        QTest::addColumn<bool>("printed");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("groupAfter");
        QTest::addColumn<QString>("itemsAfter");
        QTest::newRow("printed, shipped") << true << "G"
                                          << "S"
                                          << "SSMS";
        QTest::newRow("not printed") << false << "G"
                                     << "G"
                                     << "GGMG";
        QTest::newRow("already received") << true << "S"
                                          << "S"
                                          << "GGMG";
    }
    void receivedTakesAPrintedShippedGroup()
    {
        QFETCH(bool, printed);
        QFETCH(QString, status);
        QFETCH(QString, groupAfter);
        QFETCH(QString, itemsAfter);
        const int group = m_s->addShipment(m_s->dealers.harlan, "DECAL 2027",
                                           {"AB0001", "AB0002", "AB0003", "AB0004"}, "G", printed);
        m_s->dm->connection().exec("UPDATE \"IvDetail\" SET IvStat = 'M' WHERE IvSerial = 'AB0003'");
        m_s->dm->connection().exec("UPDATE \"IvGroups\" SET IvStat = ?, IvAvailable = 3", {status});
        m_s->open(m_s->dealers.harlan);
        m_s->click("Inventory received at dealer");
        QCOMPARE(m_s->groupField(group, "IvStat").toString(), groupAfter);
        QCOMPARE(m_s->itemStatuses(group), itemsAfter);
        QCOMPARE(m_s->groupField(group, "IvAvailable").toInt(), 3);
        QVERIFY(m_s->prompter.shown.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(columnTexts(form().itemGrid(), 1).first(), statusText(itemsAfter.left(1)));
    }

    void doubleClicksOpenShippingDetailAndItemDetail()
    {
        const int group = receivedDecals(m_s->dealers.bayside);
        m_s->open(m_s->dealers.bayside);
        QString caption, orderNumber;
        whenModal<DealerShippingDetailDialog>([&](DealerShippingDetailDialog* dialog) {
            caption = dialog->windowTitle();
            orderNumber = dialog->shown("Order Number");
            dialog->close();
        });
        ViewGrid* groups = form().groupGrid();
        QTRY_COMPARE(groups->model()->rowCount(), 1);
        clickRow(groups, 0);
        QTest::mouseDClick(groups->viewport(), Qt::LeftButton, {},
                           groups->visualRect(groups->model()->index(0, 0)).center());
        QCOMPARE(caption, QStringLiteral("Dealer Shipping Detail"));
        QCOMPARE(orderNumber, QString::number(group));

        // Back in the window, which reads its items again.
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        QTRY_COMPARE(form().itemGrid()->model()->rowCount(), 10);
        clickRow(form().itemGrid(), 1);
        QString serial, series;
        whenModal<DetailViewDialog>([&](DetailViewDialog* dialog) {
            serial = dialog->shown("Serial");
            series = dialog->shown("Series");
            dialog->close();
        });
        ViewGrid* items = form().itemGrid();
        QTest::mouseDClick(items->viewport(), Qt::LeftButton, {},
                           items->visualRect(items->model()->index(1, 0)).center());
        QCOMPARE(serial, QStringLiteral("AB0002"));
        QCOMPARE(series, QStringLiteral("DECAL 2027"));
    }

    void aDealerWithoutGroupsOpensNothing()
    {
        m_s->open(m_s->dealers.arden);
        for (const char* hint : {"View details", "Click to view/edit dealer details"}) {
            QString opened;
            QTimer::singleShot(0, this, [&] {
                if (QWidget* dialog = QApplication::activeModalWidget()) {
                    opened = dialog->windowTitle();
                    dialog->close();
                }
            });
            m_s->click(hint);
            QTest::qWait(20);
            QVERIFY2(opened.isEmpty(), qPrintable(opened));
        }
    }

    void fulfillOrdersOpensAssignOnTheCurrentDealer()
    {
        m_s->open(m_s->dealers.harlan);
        QString caption, dealer;
        whenModal<AssignInventoryDialog>([&](AssignInventoryDialog* dialog) {
            caption = dialog->windowTitle();
            dealer = dialog->dealerChoice()->currentText();
            dialog->close();
        });
        m_s->click("Enter a new inventory order or process purchase ZEB orders");
        QCOMPARE(caption, QStringLiteral("Assign New Dealer Inventory"));
        QCOMPARE(dealer, QStringLiteral("HARLAN FALLS CHEVROLET"));
    }

    // Inside the main window: coming back to the window reads the items again;
    // Escape closes its frame; the group items are closed with it.
    void asADocumentWindow()
    {
        receivedDecals(m_s->dealers.bayside);
        QMdiArea area;
        auto* window = new DealerInventoryWindow(m_s->ctx);
        QMdiSubWindow* frame = area.addSubWindow(window);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        area.show();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QCoreApplication::processEvents();
        QVERIFY(m_s->dm->groupItems().isOpen());

        m_s->dm->connection().exec("UPDATE \"IvDetail\" SET IvStat = 'D' WHERE IvSerial = 'AB0001'");
        auto* other = area.addSubWindow(new QWidget);
        other->show();
        area.setActiveSubWindow(other);
        area.setActiveSubWindow(frame);
        QCoreApplication::processEvents();
        QCOMPARE(window->itemGrid()->model()->index(0, 1).data().toString(), QStringLiteral("Damaged"));

        QPointer<QMdiSubWindow> watch(frame);
        QTest::keyClick(window->groupGrid(), Qt::Key_Escape);
        QTRY_VERIFY(!watch);
        QVERIFY(!m_s->dm->groupItems().isOpen());
        QVERIFY(m_s->dm->groups().filtered());
    }
};

QTEST_MAIN(TestDealerInventoryWindow)
#include "tst_dealer_inventory_window.moc"
