/*
 * Qt Test cases for the dealer inventory window. Each slot gets a fresh shipping screen driver and
 * seeds shipments, or raw rows, through the driver's data module. It then opens the window on one
 * dealer and acts as a clerk would: clicking buttons found by their hint, triggering item-grid
 * actions and answering modal dialogs. Each modal is answered by a callback handed to whenModal
 * before the action that opens it. Checks cover what the grids show, the statuses, counts and
 * history stored, and the prompts the driver's prompter recorded. After a dialog, the window is
 * made active again and polled until its lists are read back.
 */
#include "core/vocabularies.h"
#include "database/field_names.h"
#include "dealers/dealer_group_model.h"
#include "dealers/screens/assign_inventory_dialog.h"
#include "dealers/screens/change_dealer_dialog.h"
#include "dealers/screens/dealer_choice.h"
#include "dealers/screens/dealer_inventory_window.h"
#include "dealers/screens/dealer_shipping_detail_dialog.h"
#include "dealers/screens/select_status_dialog.h"
#include "dealers/screens/shipping_screen_fixture.h"
#include "inventory/screens/detail_view_dialog.h"
#include "shell/view_grid.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>

using namespace dv;
using namespace dv::test;

class TestDealerInventoryWindow : public QObject
{
    Q_OBJECT

private:
    // Made in init and dropped in cleanup, so each test starts on new data and a new window.
    std::unique_ptr<ShippingScreenDriver<DealerInventoryWindow>> m_s;

    DealerInventoryWindow& form() const { return *m_s->form; }
    // Looks an action up by its shown text and returns null when none has it; callers trigger the
    // result at once, so each text must be one the item grid offers.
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
        // The arg formatting pads to four digits, giving serials AB0001 to AB0010.
        QStringList serials;
        for (int i = 1; i <= 10; ++i)
            serials.append(QStringLiteral("AB%1").arg(i, 4, 10, QLatin1Char('0')));
        // The last two arguments are the status and the print flag, as the data rows of
        // receivedTakesAPrintedShippedGroup show, so this group is received (S) and printed.
        const int group = m_s->addShipment(dealerId, "DECAL 2027", serials, "S", true);
        // Makes the new group the current one of the groups table.
        m_s->dm->groups().locate(group);
        return group;
    }

    // Back in the window after a dialog, once it read its lists again.
    void backInWindow()
    {
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        // Polls with the QTRY default timeout; a dealer left with no groups fails here.
        QTRY_VERIFY(form().groupGrid()->model()->rowCount() > 0);
        QCoreApplication::processEvents();
    }

private slots:
    // The Qt Test runner calls init before every test slot and cleanup after it.
    void init() { m_s = std::make_unique<ShippingScreenDriver<DealerInventoryWindow>>(); }
    void cleanup() { m_s.reset(); }

    void showsTheCurrentDealersGroupsAndItems()
    {
        // The key of this group is compared below with the grid's first key.
        const int plates =
            m_s->addShipment(m_s->dealers.harlan, "PASSENGER", {"A10BCD", "A11BCD", "A12BCD"}, "G", true);
        // Expected to be hidden by the groups filter checked below, so only PASSENGER is listed
        // for this dealer.
        m_s->addShipment(m_s->dealers.harlan, "OLD PLATES", {"Z10ZZZ"});
        // Checked only after the dealer choice changes, to show that each dealer gets its own
        // groups.
        m_s->addShipment(m_s->dealers.bayside, "DECAL 2027", {"AB0001"});
        m_s->open(m_s->dealers.harlan);
        QCOMPARE(form().windowTitle(), QStringLiteral("Dealer Inventory"));
        QCOMPARE(form().dealerChoice()->currentText(), QStringLiteral("HARLAN FALLS CHEVROLET"));
        QCOMPARE(headerTexts(form().groupGrid()),
                 (QStringList{"Description", "Serial Beg", "Serial End", "Available"}));
        QCOMPARE(headerTexts(form().itemGrid()), (QStringList{"Serial", field::Status}));
        // Groups of retired templates are hidden from the first opening on.
        QVERIFY(m_s->dm->groups().filtered());
        QCOMPARE(columnTexts(form().groupGrid()), QStringList{"PASSENGER"});
        // The Available column counts the group's three serials.
        QCOMPARE(columnTexts(form().groupGrid(), 3), QStringList{"3"});
        QCOMPARE(form().groupGrid()->keyAt(0), plates);
        // The item grid is polled because it fills after the group grid.
        QTRY_COMPARE(columnTexts(form().itemGrid()), (QStringList{"A10BCD", "A11BCD", "A12BCD"}));
        QCOMPARE(columnTexts(form().itemGrid(), 1), (QStringList{"Shipped", "Shipped", "Shipped"}));
        QCOMPARE(form().itemGrid()->selectionMode(), QAbstractItemView::ExtendedSelection);
        // Every listed button must be found by its hint; QVERIFY2 names the one that is missing.
        for (const char* hint :
             {"Enter a new inventory order or process purchase ZEB orders", "Inventory received at dealer",
              "View details", "Click to view/edit dealer details", "Close this screen",
              "Inventory currently assigned to selected dealer"})
            QVERIFY2(byHint(form(), hint), hint);
        QCOMPARE(m_s->button("View details")->text(), QStringLiteral("Currently Assigned Inventory"));

        // Another dealer chosen shows its groups.
        QVERIFY(form().dealerChoice()->choose(m_s->dealers.bayside));
        // Lets the change of dealer reach both grids before they are read.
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
        // An invalid variant stands for a blank print flag, which must colour like false.
        QTest::newRow("print flag blank") << QVariant() << "G" << DealerGroupModel::unprintedColour();
        // The print flag wins over the status: received but unprinted is still red.
        QTest::newRow("received, not printed")
            << QVariant(false) << "S" << DealerGroupModel::unprintedColour();
        QTest::newRow("printed, shipped") << QVariant(true) << "G" << DealerGroupModel::notReceivedColour();
        // An invalid QColor here means the row gets no foreground colour.
        QTest::newRow("printed, received") << QVariant(true) << "S" << QColor();
        QTest::newRow("printed, returned") << QVariant(true) << "R" << QColor();
    }
    void rowColoursComeFromTheModel()
    {
        QFETCH(QVariant, printed);
        QFETCH(QString, status);
        QFETCH(QColor, colour);
        // The group is inserted raw, not through addShipment, so that its print flag can be left
        // blank.
        const int series = m_s->dm->series().insert({{field::TemplateID, m_s->tpl("PASSENGER").id}});
        m_s->dm->groups().insert({{field::IvDealerID, m_s->dealers.arden},
                                  {field::IvMasterID, series},
                                  {field::IvDescription, "PASSENGER"},
                                  {field::IvStat, status},
                                  {field::IvPrint, printed}});
        m_s->open(m_s->dealers.arden);
        QAbstractItemModel* model = form().groupGrid()->model();
        // Every column is checked because the colour belongs to the whole row, not one cell.
        for (int column = 0; column < model->columnCount(); ++column) {
            const QVariant shown = model->index(0, column).data(Qt::ForegroundRole);
            // A cell without ForegroundRole data is read as QColor(), so it matches the rows that
            // expect no colour.
            QCOMPARE(shown.isValid() ? shown.value<QColor>() : QColor(), colour);
        }
    }

    // A dealer with thousands of groups shows its first rows without reading them all.
    void manyGroupsAreReadAsTheGridScrolls()
    {
        const int series = m_s->dm->series().insert({{field::TemplateID, m_s->tpl("DECAL 2027").id}});
        QList<QVariantMap> groups;
        // Serials run AB0000 to AB4999, so the first row shown must be AB0000.
        for (int i = 0; i < 5000; ++i)
            groups.append({{field::IvDealerID, m_s->dealers.bayside},
                           {field::IvMasterID, series},
                           {field::IvDescription, "DECAL 2027"},
                           {field::IvSerialBeg, QStringLiteral("AB%1").arg(i, 4, 10, QLatin1Char('0'))},
                           {field::IvStat, "G"}});
        m_s->dm->groups().insertMany(groups);
        m_s->dm->groups().first();
        m_s->open(m_s->dealers.bayside);
        QAbstractItemModel* model = form().groupGrid()->model();
        QVERIFY(model->rowCount() > 0);
        // Fewer than 5000 rows means the model fetched only part; the message shows how many.
        QVERIFY2(model->rowCount() < 5000, qPrintable(QString::number(model->rowCount())));
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("AB0000"));
        const int read = model->rowCount();
        // Scrolling to the end has to make the model fetch further rows.
        form().groupGrid()->scrollToBottom();
        QCoreApplication::processEvents();
        QVERIFY(model->rowCount() > read);
    }

    void theItemMenuSelectsAndChangesStatus()
    {
        const int group = receivedDecals(m_s->dealers.bayside);
        m_s->open(m_s->dealers.bayside);
        // With ActionsContextMenu the right-click menu is built from the grid's actions, so their
        // order is the menu order.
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
        // The handler is set before the trigger below, so it acts on the dialog that trigger
        // opens: it records the caption, picks Missing and confirms.
        whenModal<SelectStatusDialog>([&](SelectStatusDialog* dialog) {
            caption = dialog->windowTitle();
            dialog->choose("Missing");
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        itemAction("Change status")->trigger();
        QCOMPARE(caption, QStringLiteral("Select status"));
        // Positions 2 to 4 turn M: ten available less three missing leaves the 7 checked next.
        QCOMPARE(m_s->itemStatuses(group), QStringLiteral("SSMMMSSSSS"));
        QCOMPARE(m_s->groupField(group, field::IvAvailable).toInt(), 7);
        QCoreApplication::processEvents();
        QCOMPARE(columnTexts(form().groupGrid(), 3), QStringList{"7"});
        // Row 3 lies in the selected range, so it shows Missing.
        QCOMPARE(columnTexts(form().itemGrid(), 1).at(3), QStringLiteral("Missing"));
        // Back on the first chosen item.
        QCOMPARE(m_s->dm->groupItems().currentKey(), chosen.first());
    }

    void changeStatusCancelledChangesNothing()
    {
        const int group = receivedDecals(m_s->dealers.bayside);
        m_s->open(m_s->dealers.bayside);
        itemAction("Select all")->trigger();
        // Damaged is chosen and then cancelled, so nothing may be written.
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
        // The unprinted row keeps every status. The already received row keeps its items at G as
        // well, so only a printed group in G moves anything.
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
        // One item is made missing directly in SQL to show that non-G items keep their status.
        m_s->dm->connection().exec("UPDATE IvDetail SET IvStat = 'M' WHERE IvSerial = 'AB0003'");
        // This updates every group row; only one exists here. The count 3 matches the three items
        // that are not missing, and it must stay 3 afterwards.
        m_s->dm->connection().exec("UPDATE IvGroups SET IvStat = ?, IvAvailable = 3", {status});
        m_s->open(m_s->dealers.harlan);
        m_s->click("Inventory received at dealer");
        QCOMPARE(m_s->groupField(group, field::IvStat).toString(), groupAfter);
        QCOMPARE(m_s->itemStatuses(group), itemsAfter);
        QCOMPARE(m_s->groupField(group, field::IvAvailable).toInt(), 3);
        // No case shows a prompt, not even the ones that change nothing.
        QVERIFY(m_s->prompter.shown.isEmpty());
        QCoreApplication::processEvents();
        // The first item's shown text must match the display text of its expected status letter.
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
        // Waits for the single group before its cell is aimed at.
        QTRY_COMPARE(groups->model()->rowCount(), 1);
        // The row is selected first so that the double-click acts on a current group.
        clickRow(groups, 0);
        QTest::mouseDClick(groups->viewport(), Qt::LeftButton, {},
                           groups->visualRect(groups->model()->index(0, 0)).center());
        QCOMPARE(caption, QStringLiteral("Dealer Shipping Detail"));
        // The dialog's order number is the group's key.
        QCOMPARE(orderNumber, QString::number(group));

        // Back in the window, which reads its items again.
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        // The window re-reads its ten items after the dialog closes.
        QTRY_COMPARE(form().itemGrid()->model()->rowCount(), 10);
        // Row 1 is the second item, AB0002, which the detail dialog must show.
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
        // This dealer has no shipments, so the window opens with empty grids.
        m_s->open(m_s->dealers.arden);
        for (const char* hint : {"View details", "Click to view/edit dealer details"}) {
            QString opened;
            // A zero timer queued before the click runs inside any modal the click opens, records
            // its title and closes it; without a modal it does nothing.
            QTimer::singleShot(0, this, [&] {
                if (QWidget* dialog = QApplication::activeModalWidget()) {
                    opened = dialog->windowTitle();
                    dialog->close();
                }
            });
            m_s->click(hint);
            // Gives the queued timer time to fire when no dialog opened.
            QTest::qWait(20);
            QVERIFY2(opened.isEmpty(), qPrintable(opened));
        }
    }

    void fulfillOrdersOpensAssignOnTheCurrentDealer()
    {
        // Harlan is the current dealer, which the assign dialog must take over.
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

    // A clerk's round through the screens: plates in cases to one dealer and decals
    // by the unit to two, packing lists marked printed, a shipment received, items
    // reported missing, the rest returned, a shipment moved to another dealer. With
    // DV_SCREENSHOT_DIR set, pictures of every screen on the way.
    void aClerksRound()
    {
        // Stocks the vault before any order: 150 plates from A10BCD, and 40 decals whose key is
        // kept for the vault count check near the end.
        m_s->receive("PASSENGER", "A10BCD", 150);
        const int decals = m_s->receive("DECAL 2027", "AB0001", 40);
        m_s->open(m_s->dealers.bayside);
        // A fixed size keeps the saved screenshots the same from run to run.
        form().resize(760, 420);

        // Selecting the box's text first makes the typed quantity replace the old one.
        const auto order = [](AssignInventoryDialog* assign, const QString& description,
                              const QString& quantity) {
            QVERIFY(assign->selectTemplate(description));
            assign->quantityBox()->setFocus();
            assign->quantityBox()->selectAll();
            QTest::keyClicks(assign->quantityBox(), quantity);
            QTest::mouseClick(assign->orderButton(), Qt::LeftButton);
        };
        whenModal<AssignInventoryDialog>([&](AssignInventoryDialog* assign) {
            // Two PASSENGER orders of 2 and 1 give groups of 100 and 50 items, so a case holds 50
            // plates: A10BCD to B19BCD, then B20BCD to B69BCD.
            order(assign, "PASSENGER", "2");
            order(assign, "PASSENGER", "1");
            assign->chooseView(InventoryView::All);
            // Twenty-five decals by the unit take AB0001 to AB0025; the ten for Harlan then start
            // at AB0026.
            order(assign, "DECAL 2027", "25");
            QVERIFY(assign->dealerChoice()->choose(m_s->dealers.harlan));
            order(assign, "DECAL 2027", "10");
            saveScreenshot(*assign, "assign_inventory");
            assign->dealerChoice()->showPopup();
            saveScreenshot(*assign->dealerChoice()->view()->window(), "assign_dealer_list");
            assign->dealerChoice()->hidePopup();
            // The dealer choice is set back to Bayside before the dialog closes.
            QVERIFY(assign->dealerChoice()->choose(m_s->dealers.bayside));
            assign->close();
        });
        m_s->click("Enter a new inventory order or process purchase ZEB orders");
        backInWindow();
        QCOMPARE(m_s->prompter.shown, QStringList());
        // Harlan gets exactly one group, the ten decals.
        QCOMPARE(m_s->rows("IvGroups", "IvDealerID = ?", {m_s->dealers.harlan}), 1);
        QTRY_COMPARE(columnTexts(form().groupGrid(), 1), (QStringList{"A10BCD", "B20BCD", "AB0001"}));
        QCOMPARE(columnTexts(form().groupGrid(), 2), (QStringList{"B19BCD", "B69BCD", "AB0025"}));
        QCOMPARE(columnTexts(form().groupGrid(), 3), (QStringList{"100", "50", "25"}));

        // The second plates and the decals get their packing lists (marked printed here).
        const auto markPrinted = [&](int row) {
            clickRow(form().groupGrid(), row);
            whenModal<DealerShippingDetailDialog>([](DealerShippingDetailDialog* detail) {
                clickBox(detail->printedBox());
                QTest::mouseClick(byHint<QPushButton>(*detail, "Save current changes"), Qt::LeftButton);
                detail->close();
            });
            m_s->click("View details");
            backInWindow();
        };
        // Rows 1 and 2 are printed; row 0 stays unprinted and keeps the red colour checked below.
        markPrinted(1);
        markPrinted(2);
        // The decals arrive at the dealer; three of them go missing.
        clickRow(form().groupGrid(), 2);
        m_s->click("Inventory received at dealer");
        const int decalGroup = m_s->dm->groups().currentKey();
        // Receiving sets all 25 decal items to S.
        QCOMPARE(m_s->itemStatuses(decalGroup), QString(25, QLatin1Char('S')));
        QTRY_COMPARE(form().itemGrid()->model()->rowCount(), 25);
        clickRow(form().itemGrid(), 2);
        clickRow(form().itemGrid(), 4, Qt::ShiftModifier);
        whenModal<SelectStatusDialog>([](SelectStatusDialog* select) {
            select->choose("Missing");
            saveScreenshot(*select, "select_status");
            QTest::mouseClick(select->okButton(), Qt::LeftButton);
        });
        itemAction("Change status")->trigger();
        backInWindow();
        QCOMPARE(m_s->itemStatuses(decalGroup), "SSMMM" + QString(20, QLatin1Char('S')));
        // Three missing items take the decal group from 25 available to 22.
        QTRY_COMPARE(columnTexts(form().groupGrid(), 3), (QStringList{"100", "50", "22"}));
        // Expected per row: unprinted red, printed but not received blue, received without colour.
        const QList<QColor> colours{DealerGroupModel::unprintedColour(),
                                    DealerGroupModel::notReceivedColour(), QColor()};
        for (int row = 0; row < 3; ++row) {
            const QVariant shown = form().groupGrid()->model()->index(row, 0).data(Qt::ForegroundRole);
            QCOMPARE(shown.isValid() ? shown.value<QColor>() : QColor(), colours.at(row));
        }
        clickRow(form().itemGrid(), 6);
        saveScreenshot(form(), "dealer_inventory");

        // The rest of the decals goes back to the agency.
        clickRow(form().groupGrid(), 2);
        whenModal<DealerShippingDetailDialog>([&](DealerShippingDetailDialog* detail) {
            saveScreenshot(*detail, "dealer_shipping_detail");
            // The password check is replaced by one that always accepts.
            detail->setPasswordPrompt([](QWidget*) { return true; });
            // Answers Yes to the confirmation that the return asks for.
            m_s->prompter.setNextAnswer(Prompter::Answer::Yes);
            QTest::mouseClick(byHint<QPushButton>(*detail, "Return remaining inventory to agency"),
                              Qt::LeftButton);
            saveScreenshot(*detail, "dealer_shipping_detail_returned");
            detail->close();
        });
        m_s->click("View details");
        backInWindow();
        // Missing items keep M and only the items still on hand become R.
        QCOMPARE(m_s->itemStatuses(decalGroup), "RRMMM" + QString(20, QLatin1Char('R')));
        QCOMPARE(m_s->groupField(decalGroup, field::IvAvailable).toInt(), 0);
        // The vault does not take returned items back into its stock.
        QCOMPARE(m_s->value("SELECT IvAvailable FROM IvMaster WHERE MasterIdCode = ?", {decals}).toInt(), 5);
        // A returned item's life: received into the vault, shipped, on hand, returned.
        QCOMPARE(
            m_s->value(QStringLiteral("SELECT %1 FROM (SELECT h.IvNewStat FROM IvHistry h "
                                      "JOIN IvDetail d ON d.DetailIdCode = h.IvDetailID WHERE d.IvSerial = "
                                      "'AB0001' ORDER BY h.HistoryIdCode) AS life")
                           .arg(m_s->dm->connection().dialect().joinedTexts(field::IvNewStat)))
                .toString(),
            QStringLiteral("A, G, S, R"));

        // The first plates, not yet printed, went to the wrong dealer.
        clickRow(form().groupGrid(), 0);
        const int plates = m_s->dm->groups().currentKey();
        whenModal<DealerShippingDetailDialog>([&](DealerShippingDetailDialog* detail) {
            // The change dialog opens from within the detail dialog, so its handler is set inside
            // the detail dialog's handler.
            whenModal<ChangeDealerDialog>([&](ChangeDealerDialog* change) {
                QVERIFY(change->newDealerChoice()->choose(m_s->dealers.harlan));
                saveScreenshot(*change, "change_dealer");
                m_s->prompter.setNextAnswer(Prompter::Answer::Yes);
                QTest::mouseClick(byHint<QPushButton>(*change, "Save current changes"), Qt::LeftButton);
            });
            QTest::mouseClick(byHint<QPushButton>(*detail, "Change the dealer this inventory is assigned to"),
                              Qt::LeftButton);
        });
        m_s->click("View details");
        backInWindow();
        // The group itself moves to Harlan.
        QCOMPARE(m_s->groupField(plates, field::IvDealerID).toInt(), m_s->dealers.harlan);
        // The group's order row keeps Bayside as its dealer.
        QCOMPARE(m_s->value("SELECT DealerID FROM IvOrders WHERE IvGroupID = ?", {plates}).toInt(),
                 m_s->dealers.bayside);
        QTRY_COMPARE(columnTexts(form().groupGrid(), 1), (QStringList{"B20BCD", "AB0001"}));
        // The prompts are recorded in the order they were answered.
        QCOMPARE(m_s->prompter.shown, (QStringList{"confirm: Mark remaining inventory as returned to agency?",
                                                   "confirm: Are you sure you want to change the dealer?"}));

        QVERIFY(form().dealerChoice()->choose(m_s->dealers.harlan));
        // Harlan now holds the moved plates ahead of its own decals.
        QTRY_COMPARE(columnTexts(form().groupGrid(), 1), (QStringList{"A10BCD", "AB0026"}));
        saveScreenshot(form(), "dealer_inventory_harlan");
    }

    // Inside the main window: coming back to the window reads the items again;
    // Escape closes its frame; the group items are closed with it.
    void asADocumentWindow()
    {
        receivedDecals(m_s->dealers.bayside);
        QMdiArea area;
        // The window is made here, not by the driver, so that it lives in an MDI frame.
        auto* window = new DealerInventoryWindow(m_s->ctx);
        QMdiSubWindow* frame = area.addSubWindow(window);
        // Closing the frame then deletes it, which the QPointer below detects.
        frame->setAttribute(Qt::WA_DeleteOnClose);
        area.show();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QCoreApplication::processEvents();
        // The group items are open while the window shows.
        QVERIFY(m_s->dm->groupItems().isOpen());

        // Changes an item behind the window's back; only a re-read can show it.
        m_s->dm->connection().exec("UPDATE IvDetail SET IvStat = 'D' WHERE IvSerial = 'AB0001'");
        auto* other = area.addSubWindow(new QWidget);
        other->show();
        // Switching to another subwindow and back makes the window active again, which reads the
        // items anew.
        area.setActiveSubWindow(other);
        area.setActiveSubWindow(frame);
        QCoreApplication::processEvents();
        // The first item now shows the Damaged text.
        QCOMPARE(window->itemGrid()->model()->index(0, 1).data().toString(), QStringLiteral("Damaged"));

        QPointer<QMdiSubWindow> watch(frame);
        QTest::keyClick(window->groupGrid(), Qt::Key_Escape);
        // The QPointer turns null once the frame has been deleted.
        QTRY_VERIFY(!watch);
        QVERIFY(!m_s->dm->groupItems().isOpen());
        // The groups stay filtered after the window has closed.
        QVERIFY(m_s->dm->groups().filtered());
    }
};

QTEST_MAIN(TestDealerInventoryWindow)
#include "tst_dealer_inventory_window.moc"
