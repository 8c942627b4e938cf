/*
 * Tests VaultListWindow, the vault browser of templates, series and items. Before each test init
 * builds a fresh ScreenContext, receives the ten-item DECAL 2027 series kept in m_decals and a
 * PASSENGER series, and adds a retired OLD PLATES template. Tests open the window, choose a
 * template by clicking its row in the template grid, find buttons by their hints and check results
 * through the fixture's item statuses and prompter messages. A modal dialog is handled by a
 * whenModal callback registered before the click that opens it. The checks also cover which
 * commands are enabled, column widths, a 1024 x 768 screen, Ctrl+End with paged rows, MDI use,
 * widget clean-up and refused changes to dealer items.
 */
#include "database/field_names.h"
#include "database/view_model.h"
#include "inventory/screens/detail_view_dialog.h"
#include "inventory/screens/inventory_change_dialog.h"
#include "inventory/screens/item_history_dialog.h"
#include "inventory/screens/new_vault_inventory_dialog.h"
#include "inventory/screens/screen_context.h"
#include "inventory/screens/vault_list_window.h"
#include "inventory/vault_commands.h"
#include "repair/consistency_check.h"
#include "shell/view_grid.h"
#include "support/screenshots.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace dv;
using namespace dv::test;

namespace {

// The texts of a grid's column, as far as its rows are read.
QStringList column(const ViewGrid* grid, int col)
{
    QStringList out;
    // Reads only the rows the model has fetched so far.
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        out.append(grid->model()->index(row, col).data().toString());
    return out;
}

// The width a column needs for its heading and the texts of its rows on screen.
int neededWidth(const ViewGrid* grid, int col)
{
    // sizeHintForColumn is protected in QTableView, so it is called through the QAbstractItemView
    // base, where it is public.
    const QAbstractItemView* view = grid;
    // The larger of the widest cell and the heading, so a column needs room for both.
    return std::max(view->sizeHintForColumn(col), grid->horizontalHeader()->sectionSizeHint(col));
}

void click(ViewGrid* grid, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Clicks the middle of the row's first cell. visualRect is empty for a row outside the
    // viewport, so the row must be on screen.
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
    // Lets the slots driven by the new selection, such as reloading the series and item grids, run
    // before the caller checks.
    QCoreApplication::processEvents();
}

} // namespace

class TestVaultListWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenContext> m_screen;
    std::unique_ptr<VaultListWindow> m_form;
    // Id of the ten-item DECAL 2027 series, AB0001 to AB0010.
    int m_decals = 0;

    VaultSeriesFixture& v() { return m_screen->vault; }
    // Valid only after open(), because it searches m_form.
    QPushButton* button(const QString& hint) { return childWithHint<QPushButton>(*m_form, hint); }
    void open()
    {
        m_form = std::make_unique<VaultListWindow>(m_screen->ctx);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // Lets loading that was queued while the window opened finish before the grids are read.
        QCoreApplication::processEvents();
    }
    void chooseTemplate(const QString& description) { chooseTemplateIn(m_form.get(), description); }
    void chooseTemplateIn(VaultListWindow* form, const QString& description)
    {
        // Finds the template by its description in column 0; -1 means it is not in the grid, and
        // the QVERIFY fails.
        const int row = int(column(form->templateGrid(), 0).indexOf(description));
        QVERIFY(row >= 0);
        click(form->templateGrid(), row);
    }

private slots:
    void init()
    {
        m_screen = std::make_unique<ScreenContext>();
        m_decals = v().receive("DECAL 2027", "AB0001", "AB0010", "10");
        v().receive("PASSENGER", "A10BCD", "A59BCD", "1");
        // OLD PLATES is retired at once, so the browser must hide it.
        const int old = v().addTemplate("OLD PLATES", "OP", "D", "9999", "9999", "OLD");
        v().dm->allTemplates().update(old, {{field::IvRetired, "Y"}});
    }
    void cleanup()
    {
        // The form goes first because it works on the context that m_screen owns.
        m_form.reset();
        m_screen.reset();
    }

    void browsesChangesSearchesAndReturns()
    {
        open();
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Vault Inventory List"));
        // Retired templates are hidden while the browser is open.
        QCOMPARE(column(m_form->templateGrid(), 0),
                 (QStringList{"DEALER PLATE", "DECAL 2027", "PASSENGER", "TEMP TAG FORMS"}));
        // Column 0 of the series grid is the first serial of a series.
        QCOMPARE(m_form->seriesGrid()->model()->headerData(0, Qt::Horizontal).toString(), "Serial Beg");

        chooseTemplate("DECAL 2027");
        QCOMPARE(column(m_form->seriesGrid(), 0), QStringList{"AB0001"});
        // Column 3 of the series grid is the series' available count: all ten items to start with.
        QCOMPARE(column(m_form->seriesGrid(), 3), QStringList{"10"});
        ViewGrid* items = m_form->itemGrid();
        QCOMPARE(column(items, 0).mid(0, 3), (QStringList{"AB0001", "AB0002", "AB0003"}));
        QCOMPARE(column(items, 1).first(), QStringLiteral("Available"));

        // Update Detail: three items selected with a click and a shift-click go on hand.
        QPushButton* update = button("Change status in between available to Shipped or On-Hand");
        click(items, 0);
        // A click on row 0 and a shift-click on row 2 select the first three items.
        click(items, 2, Qt::ShiftModifier);
        QVERIFY(update->isEnabled());
        // Checks inside a modal dialog only record what they see: the dialog must close.
        QString changeTitle;
        bool focusOnCancel = false;
        // Registered before the click, since the click runs the dialog modally and returns only
        // after the callback has closed it.
        whenModal<InventoryChangeDialog>([&](InventoryChangeDialog* dialog) {
            changeTitle = dialog->windowTitle();
            focusOnCancel = dialog->focusWidget() ==
                            childWithHint<QPushButton>(*dialog, "Close without changing anything");
            dialog->choose("On-Hand");
            QTest::mouseClick(childWithHint<QPushButton>(*dialog, "Apply the new status"), Qt::LeftButton);
        });
        QTest::mouseClick(update, Qt::LeftButton);
        QCOMPARE(changeTitle, QStringLiteral("Inventory Change"));
        QVERIFY(focusOnCancel);
        QCoreApplication::processEvents();
        // statuses gives one letter per item in serial order: the first three on hand, the other
        // seven available.
        QCOMPARE(v().statuses(m_decals), QStringLiteral("SSSAAAAAAA"));
        // The available count drops from 10 to 7.
        QCOMPARE(column(m_form->seriesGrid(), 3), QStringList{"7"});
        // The grid shows On Hand without the hyphen that the dialog's caption uses.
        QCOMPARE(column(items, 1).mid(0, 4), (QStringList{"On Hand", "On Hand", "On Hand", "Available"}));
        // After the change, focus goes back to the series grid.
        QCOMPARE(m_form->focusWidget(), m_form->seriesGrid());

        // A series with items in use cannot be deleted.
        QTest::mouseClick(button("Delete Selected Batch"), Qt::LeftButton);
        // The prompter records each message as its kind, a colon and the text.
        QCOMPARE(v().prompter.last(), QStringLiteral("warning: Cannot delete inventory that is in use"));

        // Search from another template: Enter in the field finds the item and shows its history.
        chooseTemplate("PASSENGER");
        auto* searchText = childWithHint<QLineEdit>(*m_form, "Enter inventory serial number to search for");
        // The search button stays disabled while the field is empty.
        QVERIFY(!button("Search for serial number")->isEnabled());
        searchText->setFocus();
        // Typed in lower case while PASSENGER is chosen; the search still finds AB0005 in DECAL
        // 2027.
        QTest::keyClicks(searchText, "ab0005");
        QVERIFY(button("Search for serial number")->isEnabled());
        QString caption;
        QStringList history;
        whenModal<ItemHistoryDialog>([&](ItemHistoryDialog* dialog) {
            QCoreApplication::processEvents();
            caption = dialog->windowTitle();
            // The action column followed by the location column: one "Added" row at the Vault.
            history = column(dialog->grid(), 0) + column(dialog->grid(), 2);
            dialog->reject();
        });
        QTest::keyClick(searchText, Qt::Key_Return);
        QCOMPARE(caption, QStringLiteral("Inventory History - AB0005 DECAL 2027"));
        QCOMPARE(history, (QStringList{"Added", "Vault"}));
        QCoreApplication::processEvents();
        // Finding the item moves the browser to its template and makes that item current.
        QCOMPARE(m_form->templateGrid()->currentIndex().data().toString(), QStringLiteral("DECAL 2027"));
        QCOMPARE(items->currentIndex().data().toString(), QStringLiteral("AB0005"));

        searchText->setText("ZZ9999");
        QTest::mouseClick(button("Search for serial number"), Qt::LeftButton);
        QCOMPARE(v().prompter.last(), QStringLiteral("information: Can't find ZZ9999"));

        // Return what is left of the series.
        v().prompter.setNextAnswer(Prompter::Answer::Yes);
        QTest::mouseClick(button("Return available items to RAV"), Qt::LeftButton);
        QCoreApplication::processEvents();
        // Only the seven available items are returned, to R; the three on hand stay S.
        QCOMPARE(v().statuses(m_decals), QStringLiteral("SSSRRRRRRR"));
        QCOMPARE(column(m_form->seriesGrid(), 3), QStringList{"0"});
        // Row 3 is AB0004, the first returned item.
        QCOMPARE(column(items, 1).at(3), QStringLiteral("Returned"));

        QTest::mouseClick(button("Shows Batches Currently under Inventory Control"), Qt::LeftButton);
        // The master total reports what is still available: nothing, after the return.
        QCOMPARE(v().prompter.last(), QStringLiteral("information: 0 DECAL 2027 Available"));

        // Closing shows the retired templates again.
        QTest::mouseClick(button("Close this screen"), Qt::LeftButton);
        // Five templates, the retired OLD PLATES included, are back in the templates view after
        // the browser closes.
        QCOMPARE(v().dm->templates().rowCount(), 5);
    }

    void detailWithoutHistoryAndReceiving()
    {
        open();
        chooseTemplate("DECAL 2027");
        // Deletes the first item's history straight from the table, so the history button finds
        // none.
        v().dm->connection().exec("DELETE FROM IvHistry WHERE IvDetailID = ?", {v().items(m_decals)[0]});
        QTest::mouseClick(button("Click to display history"), Qt::LeftButton);
        QCOMPARE(v().prompter.last(), QStringLiteral("information: No History Available for DECAL 2027"));

        QString receiving;
        whenModal<NewVaultInventoryDialog>([&](NewVaultInventoryDialog* dialog) {
            receiving = dialog->windowTitle();
            dialog->reject();
        });
        QTest::mouseClick(button("Enter a New Batch"), Qt::LeftButton);
        QCOMPARE(receiving, QStringLiteral("New Vault Inventory"));
        // Rejecting the new batch dialog leaves the browser open.
        QVERIFY(m_form->isVisible());

        // Cleared so that the count below covers only the next click.
        v().prompter.clear();
        QTest::mouseClick(button("Type of Inventory Provided by RAV"), Qt::LeftButton);
        QCOMPARE(v().prompter.shown.size(), 1); // no template screen wired: said so
        bool opened = false;
        // The callback records whether the browser passed itself as the parent.
        m_form->setTemplateScreen([&](QWidget* parent) { opened = parent == m_form.get(); });
        QTest::mouseClick(button("Type of Inventory Provided by RAV"), Qt::LeftButton);
        QVERIFY(opened);
    }

    // The commands on a template, a series or an item are offered only while there
    // is one, and again as soon as there is.
    void commandsWaitForTheirRow_data()
    {
        QTest::addColumn<bool>("emptyVault");
        QTest::addColumn<QStringList>("chosen");  // templates chosen one after the other
        // The order in which the test reads the four buttons.
        QTest::addColumn<QList<bool>>("enabled"); // Master total, Detail, Delete, Return
        QTest::newRow("no template") << true << QStringList() << QList<bool>{false, false, false, false};
        QTest::newRow("template without series")
            << false << QStringList{"DEALER PLATE"} << QList<bool>{true, false, false, false};
        QTest::newRow("series with items")
            << false << QStringList{"DECAL 2027"} << QList<bool>{true, true, true, true};
        // Choosing a template without series disables the series and item commands, and choosing
        // one with a series must enable them again.
        QTest::newRow("back to a series")
            << false << QStringList{"DEALER PLATE", "DECAL 2027"} << QList<bool>{true, true, true, true};
    }
    void commandsWaitForTheirRow()
    {
        QFETCH(bool, emptyVault);
        QFETCH(QStringList, chosen);
        QFETCH(QList<bool>, enabled);
        if (emptyVault) {
            // Empties the history, item, series and template tables, in that order, so the browser
            // opens with no template at all.
            for (const char* table : {"IvHistry", "IvDetail", "IvMaster", "IvTplate"})
                v().dm->connection().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        }
        open();
        for (const QString& description : std::as_const(chosen))
            chooseTemplate(description);
        QCoreApplication::processEvents();
        const QList<bool> shown{button("Shows Batches Currently under Inventory Control")->isEnabled(),
                                button("Click to display history")->isEnabled(),
                                button("Delete Selected Batch")->isEnabled(),
                                button("Return available items to RAV")->isEnabled()};
        QCOMPARE(shown, enabled);
        // Merely opening and choosing must not raise any message.
        QVERIFY(v().prompter.shown.isEmpty());
    }

    // Every column holds the widest text its field can take, capitals included.
    void columnsHoldTheirLongestText_data()
    {
        QTest::addColumn<QString>("description");
        // Each description is 30 characters long; W and 0 stand for wide capitals and digits.
        QTest::newRow("upper-case words") << "PERMANENT HEAVY TRUCK TRAILERS";
        QTest::newRow("widest letters") << QString(30, QLatin1Char('W'));
        QTest::newRow("digits") << QString(30, QLatin1Char('0'));
    }
    void columnsHoldTheirLongestText()
    {
        QFETCH(QString, description);
        v().addTemplate(description, "P", "D", "a99aaa", "a99aaa", "XX");
        open();
        ViewGrid* grid = m_form->templateGrid();
        QVERIFY(column(grid, 0).contains(description));
        // QTableView sizes a column from the rows in view, so the new row is scrolled into view
        // before the width is measured.
        grid->scrollTo(grid->model()->index(int(column(grid, 0).indexOf(description)), 0));
        // On failure, the message gives the width, then the width needed.
        QVERIFY2(grid->columnWidth(0) >= neededWidth(grid, 0),
                 qPrintable(QStringLiteral("%1 < %2").arg(grid->columnWidth(0)).arg(neededWidth(grid, 0))));
    }

    // On a 1024 x 768 screen the browser fits; its grids scroll sideways rather than
    // cutting or squeezing their columns.
    void fitsA1024PixelScreen()
    {
        v().addTemplate("PERMANENT HEAVY TRUCK TRAILERS", "P", "D", "a99aaa", "a99aaa", "XX");
        open();
        chooseTemplate("DECAL 2027");
        // The minimum size must fit 1024 pixels, or the resize below would be clamped.
        QVERIFY(m_form->minimumSizeHint().width() <= 1024);
        m_form->resize(1024, 768);
        QCoreApplication::processEvents();
        // The window takes the full size asked for.
        QCOMPARE(m_form->size(), QSize(1024, 768));
        for (const ViewGrid* grid : {m_form->templateGrid(), m_form->seriesGrid(), m_form->itemGrid()}) {
            int total = 0;
            for (int c = 0; c < grid->model()->columnCount(); ++c) {
                const int needed = neededWidth(grid, c);
                QVERIFY2(
                    grid->columnWidth(c) >= needed,
                    qPrintable(
                        QStringLiteral("column %1: %2 < %3").arg(c).arg(grid->columnWidth(c)).arg(needed)));
                total += grid->columnWidth(c);
            }
            // The scroll bar must appear exactly when the column widths add up to more than the
            // viewport, for example 1200 pixels of columns in a 900-pixel viewport.
            QCOMPARE(grid->horizontalScrollBar()->maximum() > 0, total > grid->viewport()->width());
        }
        // The close button's geometry is mapped from its parent into form coordinates and must lie
        // wholly inside the window.
        QVERIFY(m_form->rect().contains(
            button("Close this screen")
                ->geometry()
                .translated(button("Close this screen")->parentWidget()->mapTo(m_form.get(), QPoint()))));
        saveScreenshot(*m_form, "vault_list_1024");
    }

    // Ctrl+End goes to the last item of a series longer than the rows read so far;
    // with Shift it selects down to it.
    void ctrlEndReachesTheLastItem_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("selected");
        QTest::newRow("Ctrl+End") << Qt::KeyboardModifiers(Qt::ControlModifier) << 1;
        // Shift+Ctrl+End selects from the clicked first row through the last: all 500 rows.
        QTest::newRow("Shift+Ctrl+End") << (Qt::ControlModifier | Qt::ShiftModifier) << 500;
    }
    void ctrlEndReachesTheLastItem()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, selected);
        v().addTemplate("WINDOW DECALS", "D", "D", "aa9999", "aa9999", "WD");
        // Five hundred items, AA0001 to AA0500.
        v().receive("WINDOW DECALS", "AA0001", "AA0500", "500");
        open();
        chooseTemplate("WINDOW DECALS");
        ViewGrid* items = m_form->itemGrid();
        // A precondition: fewer than 500 rows are loaded before the key.
        QVERIFY(items->model()->rowCount() < 500); // read a page at a time
        click(items, 0);
        QTest::keyClick(items, Qt::Key_End, modifiers);
        QCoreApplication::processEvents();
        // Row 499 is the last, so the grid has read the remaining rows to get there.
        QCOMPARE(items->currentIndex().row(), 499);
        QCOMPARE(items->currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("AA0500"));
        QCOMPARE(items->selectionModel()->selectedRows().size(), selected);
        // The items view's current record moves with the grid to AA0500.
        QCOMPARE(v().dm->items().value(field::IvSerial).toString(), QStringLiteral("AA0500"));
    }

    void asADocumentWindow()
    {
        QMdiArea area;
        auto* form = new VaultListWindow(m_screen->ctx);
        QMdiSubWindow* window = area.addSubWindow(form);
        // Closing the subwindow deletes it, which the QPointer below can observe.
        window->setAttribute(Qt::WA_DeleteOnClose);
        area.show();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QCoreApplication::processEvents();
        chooseTemplateIn(form, "DECAL 2027");

        // Another screen changes an item; activating the browser reads the items again.
        v().dm->connection().exec("UPDATE IvDetail SET IvStat = 'G' WHERE IvSerial = 'AB0001'");
        auto* other = area.addSubWindow(new QWidget);
        other->show();
        area.setActiveSubWindow(other);
        // Moving activation away and back makes the browser read its items again.
        area.setActiveSubWindow(window);
        QCoreApplication::processEvents();
        // Row 0 is AB0001, and column 1 shows its status, now Shipped.
        QCOMPARE(form->itemGrid()->model()->index(0, 1).data().toString(), QStringLiteral("Shipped"));

        QPointer<QMdiSubWindow> watch(window);
        // Escape in the item grid closes the subwindow.
        QTest::keyClick(form->itemGrid(), Qt::Key_Escape);
        // Waits until the subwindow is deleted and the QPointer turns null.
        QTRY_VERIFY(!watch);
        // Closing from inside the MDI area also shows the retired template again.
        QCOMPARE(v().dm->templates().rowCount(), 5);
    }

    void closingLeavesNoWidgetBehind()
    {
        // Counts every widget that exists before the browser opens, helpers created by earlier
        // tests included.
        const qsizetype before = QApplication::allWidgets().size();
        open();
        m_form.reset();
        // Deletes widgets scheduled with deleteLater, which would otherwise still count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(QApplication::allWidgets().size(), before);
    }

    // An item a dealer's group holds, shipped or on hand, is refused with the reason;
    // nothing changes and the books still balance.
    void updateDetailShowsWhyADealersItemStays_data()
    {
        QTest::addColumn<QString>("status");
        QTest::newRow("shipped") << "G";
        QTest::newRow("on hand") << "S";
    }
    void updateDetailShowsWhyADealersItemStays()
    {
        QFETCH(QString, status);
        const QList<int> items = v().items(m_decals);
        const int dealer = v().dm->dealers().insert({{field::Name, "BOLT AUTO SALES"}});
        // A group that holds one item of the series for the new dealer, with the status under
        // test.
        const int group = v().dm->groups().insert({{field::IvDealerID, dealer},
                                                   {field::IvMasterID, m_decals},
                                                   {field::IvStat, status},
                                                   {field::IvAvailable, 1}});
        v().dm->items().update(items[1], {{field::IvStat, status}, {field::IvGroupID, group}});
        // Nine available: one of the ten items is now with the group, which keeps the books
        // balanced before the test starts.
        v().dm->series().update(m_decals, {{field::IvAvailable, 9}});
        const auto balanced = [&] {
            const ConsistencyReport books = checkConsistency(v().dm->connection());
            QVERIFY2(books.balanced(), qPrintable(books.lines().join('\n')));
        };
        // A precondition: the books balance before any change.
        balanced();
        open();
        chooseTemplate("DECAL 2027");
        click(m_form->itemGrid(), 0);
        // Selects AB0001 and AB0002, so the refused item is part of a larger selection.
        click(m_form->itemGrid(), 1, Qt::ShiftModifier);
        whenModal<InventoryChangeDialog>([&](InventoryChangeDialog* dialog) {
            dialog->choose("Available");
            QTest::mouseClick(childWithHint<QPushButton>(*dialog, "Apply the new status"), Qt::LeftButton);
        });
        QTest::mouseClick(button("Change status in between available to Shipped or On-Hand"), Qt::LeftButton);
        QCoreApplication::processEvents();
        saveScreenshot(*m_form, QStringLiteral("vault_update_detail_refused_") + status);
        QCOMPARE(v().prompter.last(),
                 QStringLiteral("warning: AB0002 is held by a dealer: its status is changed in the dealer's "
                                "inventory.\nPlease reselect"));
        // No item changes, not even AB0001, which was free; with status G the string is
        // "AGAAAAAAAA".
        QCOMPARE(v().statuses(m_decals), QStringLiteral("A%1AAAAAAAA").arg(status));
        balanced();
    }

    // With DV_SCREENSHOT_DIR set: pictures of the browser and its dialogs on a
    // realistic vault, for a look at their layout.
    void screenshots()
    {
        if (screenshotFolder().isEmpty())
            QSKIP("DV_SCREENSHOT_DIR not set");
        // More items in the series and other templates, so the grids look full in the pictures.
        v().receive("DECAL 2027", "AB0011", "AB0030", "20");
        v().receive("PASSENGER", "B10BCD", "B59BCD", "1");
        v().receive("DEALER PLATE", "0001AA", "0100AA", "100");
        v().receive("TEMP TAG FORMS", "", "", "500");
        const int acme = v().dm->dealers().insert({{field::Name, "ACME MOTORS OF GRANT COUNTY"}});
        const int bolt = v().dm->dealers().insert({{field::Name, "BOLT AUTO SALES"}});
        const QList<int> items = v().items(m_decals);
        // Ships the first four items and gives two each to the two dealers.
        updateDetail(*v().dm, m_decals, items.mid(0, 4), "G");
        for (int i = 0; i < 4; ++i)
            v().dm->items().update(items[i], {{field::IvDealerID, i < 2 ? acme : bolt}});
        // Moves the first item on hand under another clerk, so its history shows two clerks; MROSS
        // is set again after.
        v().setClerk("JDOE");
        updateDetail(*v().dm, m_decals, items.mid(0, 1), "S");
        v().setClerk("MROSS");

        open();
        // Keeps the height and widens the window to its preferred width.
        m_form->resize(m_form->sizeHint().width(), m_form->height()); // as a large screen shows it
        chooseTemplate("DECAL 2027");
        click(m_form->itemGrid(), 4);
        // Rows 4 to 6 are selected in the picture.
        click(m_form->itemGrid(), 6, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        saveScreenshot(*m_form, "vault_list");

        // The history dialog reads the current item, so AB0001 is located first.
        v().dm->items().locate(items[0]);
        ItemHistoryDialog history(m_screen->ctx, "Inventory History - AB0001 DECAL 2027", m_form.get());
        history.show();
        QVERIFY(QTest::qWaitForWindowExposed(&history));
        QCoreApplication::processEvents();
        saveScreenshot(history, "history_dtl");

        InventoryChangeDialog change(m_screen->ctx, m_form.get());
        change.show();
        QVERIFY(QTest::qWaitForWindowExposed(&change));
        saveScreenshot(change, "inv_chg");

        // Fills the police report and reason code so the detail view shows them.
        v().dm->items().update(items[1], {{field::IvPoliceID, "PR-2026-118"}, {field::IvReasonCode, "L"}});
        DetailViewDialog detail(m_screen->ctx, items[1], m_form.get());
        detail.show();
        QVERIFY(QTest::qWaitForWindowExposed(&detail));
        saveScreenshot(detail, "edit_detail");
    }
};

// Creates the application and runs the private slots, with init and cleanup around each test; the
// moc include is needed for the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(TestVaultListWindow)
#include "tst_vault_list_window.moc"
