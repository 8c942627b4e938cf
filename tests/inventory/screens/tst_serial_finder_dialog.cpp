/*
 * Drives SerialFinderDialog with the keyboard and mouse against a SerialFinderFixture that init
 * stocks, and checks the match grid, the status line, the history dialogs and the windows that
 * Show opens. Each test gets a fresh ScreenContextOf, built in init and dropped in cleanup, so
 * stock and prompter state do not carry over from one test to the next. The scan helper is the
 * common entry point: it focuses the serial box, selects its text so typing replaces it, types the
 * serial and presses Enter. Modal windows that an action raises are answered by whenModal
 * callbacks registered before that action, and each test also checks that the prompter showed no
 * message.
 */
#include "dealers/screens/dealer_inventory_window.h"
#include "inventory/screens/screen_context.h"
#include "inventory/screens/serial_finder_dialog.h"
#include "inventory/screens/title_inventory_dialog.h"
#include "inventory/screens/vault_list_window.h"
#include "inventory/serial_finder_fixture.h"
#include "inventory/serial_match_model.h"
#include "shell/main_window.h"
#include "support/screenshots.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace dv;
using namespace dv::test;

class TestSerialFinderDialog : public QObject
{
    Q_OBJECT

private:
    // Owns the context and its fixture; cleanup resets it, so each test starts from the stock that
    // init adds.
    std::unique_ptr<ScreenContextOf<SerialFinderFixture>> m_screen;

    SerialFinderFixture& fx() { return m_screen->vault; }
    AppContext& ctx() { return m_screen->ctx; }
    // Types (or scans) `serial` into the finder and presses Enter.
    static void scan(SerialFinderDialog& finder, const QString& serial)
    {
        finder.serialBox()->setFocus();
        // Selecting first makes a repeated scan replace the previous serial instead of appending
        // to it.
        finder.serialBox()->selectAll();
        QTest::keyClicks(finder.serialBox(), serial);
        QTest::keyClick(finder.serialBox(), Qt::Key_Return);
    }

private slots:
    void init()
    {
        m_screen = std::make_unique<ScreenContextOf<SerialFinderFixture>>();
        fx().addStock();
        // Clears anything shown while stocking, so prompter.shown holds only what the finder
        // itself raises.
        fx().prompter.clear();
    }
    void cleanup() { m_screen.reset(); }

    void scanningListsTheMatchesWithTheirCount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("status");
        // The grid is expected to hold 50 rows while the status reports 61 matches in all. The
        // lowercase "ab10" still matches.
        QTest::newRow("a prefix with many matches") << "ab10" << 50 << "50 of 61 shown";
        QTest::newRow("under two templates") << "AB1000" << 2 << "2 found";
        QTest::newRow("not found") << "ZZ99" << 0 << "Can't find ZZ99";
    }
    void scanningListsTheMatchesWithTheirCount()
    {
        QFETCH(QString, typed);
        QFETCH(int, rows);
        QFETCH(QString, status);
        SerialFinderDialog finder(ctx());
        finder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finder));
        scan(finder, typed);
        QCOMPARE(finder.grid()->model()->rowCount(), rows);
        QCOMPARE(finder.statusLine()->text(), status);
        // The history button is enabled only when the scan left at least one row.
        QCOMPARE(childWithHint<QPushButton>(finder, "Show the history of the chosen match")->isEnabled(),
                 rows > 0);
        // The next scan replaces the serial.
        QCOMPARE(finder.serialBox()->selectedText(), typed.toUpper());
        QVERIFY(fx().prompter.shown.isEmpty());
        // Only the 50-row case is kept as a picture.
        if (rows == 50)
            saveScreenshot(finder, "serial_finder");
    }

    // Enter on a match opens its history, as the vault and Title Inventory do.
    void enterOnAMatchShowsItsHistory_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("caption");
        QTest::newRow("item at a dealer") << "AB1012"
                                          << "Inventory History - AB1012 DECAL 2027";
        QTest::newRow("title form") << "K4500105"
                                    << "Title History - K4500105";
    }
    void enterOnAMatchShowsItsHistory()
    {
        QFETCH(QString, serial);
        QFETCH(QString, caption);
        SerialFinderDialog finder(ctx());
        finder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finder));
        scan(finder, serial);
        QString shown;
        // Registered before the key presses because the history dialog runs modally. The callback
        // records the caption and rejects the dialog so its exec returns.
        whenModal<QDialog>([&shown](QDialog* history) {
            shown = history->windowTitle();
            history->reject();
        });
        // As a clerk at the keyboard: Down from the serial to the match, Enter.
        QTest::keyClick(finder.serialBox(), Qt::Key_Down);
        QVERIFY(finder.grid()->hasFocus());
        QTest::keyClick(finder.grid(), Qt::Key_Return);
        // QTRY_COMPARE polls, because the history opens from event processing after the key press.
        QTRY_COMPARE(shown, caption);
        QCOMPARE(fx().prompter.shown, QStringList());
    }

    // Show closes the finder and opens the window that lists the match, on it.
    void showOpensTheWindowOnTheMatch_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("view");
        QTest::newRow("in the vault") << "AB1003" << int(MainWindow::VaultList) << "items";
        QTest::newRow("at a dealer") << "AB1015" << int(MainWindow::DealerInventoryList) << "groupItems";
    }
    void showOpensTheWindowOnTheMatch()
    {
        QFETCH(QString, serial);
        QFETCH(int, window);
        QFETCH(QString, view);
        MainWindow main(ctx());
        // Both window kinds are registered so the main window can create whichever one lists the
        // match; the row's window column says which must end up open.
        main.registerDocumentWindow(MainWindow::VaultList, [this] { return new VaultListWindow(ctx()); });
        main.registerDocumentWindow(MainWindow::DealerInventoryList,
                                    [this] { return new DealerInventoryWindow(ctx()); });
        // openSerialFinder runs the finder modally, so the scan and the click happen inside this
        // callback, and openSerialFinder returns once the finder closes.
        whenModal<SerialFinderDialog>([serial](SerialFinderDialog* finder) {
            scan(*finder, serial);
            QTest::mouseClick(childWithHint<QPushButton>(
                                  *finder, "Open the vault, dealer or title inventory on the chosen match"),
                              Qt::LeftButton);
        });
        openSerialFinder(ctx(), main);
        QVERIFY(main.isChildOpen(window));
        // The named data-module view must be positioned on the scanned serial, for example "items"
        // on AB1003.
        QCOMPARE(ctx().dataModule->view(view).value(field::IvSerial).toString(), serial);
        QCOMPARE(fx().prompter.shown, QStringList());
    }

    void showOnATitleFormOpensTitleInventoryOnIt()
    {
        // No document windows are registered here; a title form is shown in TitleInventoryDialog
        // instead.
        MainWindow main(ctx());
        whenModal<SerialFinderDialog>([](SerialFinderDialog* finder) {
            scan(*finder, "K4500105");
            // Calls showMatch directly rather than clicking the Show button.
            finder->showMatch();
        });
        QString shownForm;
        whenModal<TitleInventoryDialog>([&](TitleInventoryDialog* titles) {
            // The read is deferred until the dialog's own event loop is running. With titles as
            // the context object, Qt drops the callback if the dialog is destroyed first.
            QTimer::singleShot(50, titles, [&, titles] {
                shownForm = ctx().dataModule->titleForms().value(field::IvSerial).toString();
                titles->reject();
            });
        });
        openSerialFinder(ctx(), main);
        QCOMPARE(shownForm, QString("K4500105"));
        QCOMPARE(fx().prompter.shown, QStringList());
    }
};

QTEST_MAIN(TestSerialFinderDialog)
#include "tst_serial_finder_dialog.moc"
