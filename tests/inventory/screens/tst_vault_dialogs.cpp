/*
 * Tests the small dialogs that the vault browser opens: history, inventory change, detail view and
 * new vault inventory. init builds a fresh ScreenContext before each test, receives a DECAL 2027
 * series from AB0001 and adds a dealer; cleanup drops it all. makeDialog locates the series' first
 * item before it builds a dialog, so dialogs that read the current item find it, as they would
 * from the browser. The tests cover help pages, Alt mnemonics inside an MDI browser, layout when
 * the dialog is enlarged or the screen is small, the inventory change choices with Enter and
 * Cancel, the history grid with its PDF print, and the detail view's fields.
 */
#include "core/help_library.h"
#include "inventory/screens/detail_view_dialog.h"
#include "inventory/screens/inventory_change_dialog.h"
#include "inventory/screens/item_history_dialog.h"
#include "inventory/screens/new_vault_inventory_dialog.h"
#include "inventory/screens/screen_context.h"
#include "inventory/screens/vault_list_window.h"
#include "shell/help_window.h"
#include "shell/view_grid.h"
#include "support/screenshots.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace dv;
using namespace dv::test;

namespace {

// The dialogs the vault browser opens.
enum class VaultDialog { History, InventoryChange, DetailView, NewVaultInventory };

// The status line that layOutDialog puts along the foot of a dialog.
QLabel* statusLineOf(const QDialog& dialog)
{
    // Relies on the status line being the last item of the dialog's top-level layout. qobject_cast
    // gives null when that item holds no QLabel, and callers check for null with QVERIFY.
    QLayout* layout = dialog.layout();
    return qobject_cast<QLabel*>(layout->itemAt(layout->count() - 1)->widget());
}

} // namespace

// Registers the enum with the meta-type system so QTest::addColumn and QFETCH can carry it in data
// rows.
Q_DECLARE_METATYPE(VaultDialog)

// The small dialogs of the vault browser and the Detail View.
class TestVaultDialogs : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and destroyed in cleanup, so no test sees another's data.
    std::unique_ptr<ScreenContext> m_screen;
    // Id of the series received in init; items(m_series) lists its items in serial order.
    int m_series = 0;
    // Id of the ACME MOTORS dealer row, used where an item must be held by a dealer.
    int m_dealer = 0;

    // Valid only between init and cleanup, while m_screen holds a context.
    VaultSeriesFixture& v() { return m_screen->vault; }

    // The dialog, on the first item of the series (the item the browser has current).
    std::unique_ptr<QDialog> makeDialog(VaultDialog which, QWidget* parent)
    {
        const int item = v().items(m_series)[0];
        // Makes this item the current row of the items view, which is where the history and
        // inventory change dialogs get their item.
        v().dm->items().locate(item);
        switch (which) {
        case VaultDialog::History:
            // Only the history dialog takes its caption from the caller, and only the detail view
            // takes the item id directly.
            return std::make_unique<ItemHistoryDialog>(m_screen->ctx, "Inventory History - AB0001 DECAL 2027",
                                                       parent);
        case VaultDialog::InventoryChange:
            return std::make_unique<InventoryChangeDialog>(m_screen->ctx, parent);
        case VaultDialog::DetailView:
            return std::make_unique<DetailViewDialog>(m_screen->ctx, item, parent);
        case VaultDialog::NewVaultInventory:
            // Breaks out so that the return after the switch covers this case, and any value not
            // matched above gets the same dialog.
            break;
        }
        return std::make_unique<NewVaultInventoryDialog>(m_screen->ctx, parent);
    }

private slots:
    void init()
    {
        m_screen = std::make_unique<ScreenContext>();
        // The series' items run from AB0001; detailViewShowsTheDealerItem expects AB0002 as the
        // second.
        m_series = v().receive("DECAL 2027", "AB0001", "AB0003", "3");
        m_dealer = v().dm->dealers().insert({{field::Name, "ACME MOTORS"}});
    }
    // Runs after every test and every data row, so each row starts from a new vault.
    void cleanup() { m_screen.reset(); }

    void helpTopicsHaveTheirPages_data()
    {
        QTest::addColumn<int>("topic");
        QTest::newRow("Vault Inventory List") << VaultListWindow::helpTopic;
        QTest::newRow("Inventory Change") << InventoryChangeDialog::helpTopic;
        QTest::newRow("Detail View") << DetailViewDialog::helpTopic;
    }
    void helpTopicsHaveTheirPages()
    {
        QFETCH(int, topic);
        // A topic's page is named after its number, so topic 12, for example, must map to a URL
        // whose file name is "12.html".
        QCOMPARE(HelpLibrary::urlForTopic(topic).fileName(), QStringLiteral("%1.html").arg(topic));
    }

    // Alt and a dialog's mnemonic press the dialog's button, never the browser's
    // (the history dialog is a tool window, which shares its parent's shortcuts).
    void mnemonicsActOnTheDialogOverTheBrowser_data()
    {
        QTest::addColumn<VaultDialog>("which");
        QTest::addColumn<int>("key");
        // Compared with each button's hint through childWithHint, so a misspelt hint makes the
        // lookup fail.
        QTest::addColumn<QString>("button"); // the dialog's button that the key presses, by its hint
        QTest::addColumn<bool>("closes");
        // The exit hint shared by most dialogs; Inventory Change has its own hint, given in its
        // tuple.
        const QString exit = QStringLiteral("Close this screen");
        const QString help = QStringLiteral("Display help information");
        // Two rows per dialog, eight rows in all: Alt+X closes the dialog, and Alt+H presses help
        // and leaves it open.
        for (const auto& [name, which, exitHint] :
             {std::tuple{"history", VaultDialog::History, exit},
              std::tuple{"Inventory Change", VaultDialog::InventoryChange,
                         QStringLiteral("Close without changing anything")},
              std::tuple{"Detail View", VaultDialog::DetailView, exit},
              std::tuple{"New Vault Inventory", VaultDialog::NewVaultInventory, exit}}) {
            QTest::addRow("%s, Alt+X", name) << which << int(Qt::Key_X) << exitHint << true;
            QTest::addRow("%s, Alt+H", name) << which << int(Qt::Key_H) << help << false;
        }
    }
    void mnemonicsActOnTheDialogOverTheBrowser()
    {
        QFETCH(VaultDialog, which);
        QFETCH(int, key);
        QFETCH(QString, button);
        QFETCH(bool, closes);
        // The area owns the browser's subwindow and deletes it when the test returns.
        QMdiArea area;
        auto* browser = new VaultListWindow(m_screen->ctx);
        area.addSubWindow(browser)->show();
        area.show();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        // These spies count any press that reaches the browser's own buttons instead of the
        // dialog's.
        QSignalSpy browserExit(childWithHint<QPushButton>(*browser, "Close this screen"),
                               &QPushButton::clicked);
        QSignalSpy browserHelp(childWithHint<QPushButton>(*browser, "Display help Information"),
                               &QPushButton::clicked);

        // Parented to the browser, so the dialog shares the browser's window tree as it would when
        // the browser opens it.
        std::unique_ptr<QDialog> dialog = makeDialog(which, browser);
        QSignalSpy pressed(childWithHint<QPushButton>(*dialog, button), &QPushButton::clicked);
        // show() alone leaves the dialog modeless. Without this line the browser could still take
        // the key.
        dialog->setWindowModality(Qt::ApplicationModal); // as exec() shows it
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        // Sent to the dialog's window handle, so the key passes through the window's shortcut
        // handling and not straight to one widget.
        QTest::keyClick(dialog->windowHandle(), Qt::Key(key), Qt::AltModifier);

        QTRY_COMPARE(pressed.size(), 1); // a shortcut clicks after a short animation
        // Alt+X must close the dialog; Alt+H must leave it open.
        QCOMPARE(dialog->isVisible(), !closes);
        QCOMPARE(browserExit.size() + browserHelp.size(), 0);
        QVERIFY(browser->isVisible());
        // Closes the help window at the end of every row so it does not stay open into the next
        // one.
        helpWindow()->close();
    }

    // A taller dialog keeps its status line one line high; the extra height goes to
    // the grid where there is one.
    void enlargedDialogKeepsAOneLineStatus_data()
    {
        QTest::addColumn<VaultDialog>("which");
        QTest::newRow("history") << VaultDialog::History;
        QTest::newRow("Inventory Change") << VaultDialog::InventoryChange;
        QTest::newRow("Detail View") << VaultDialog::DetailView;
    }
    void enlargedDialogKeepsAOneLineStatus()
    {
        QFETCH(VaultDialog, which);
        // No parent, so the dialog is a top-level window whose height the test can set on its own.
        std::unique_ptr<QDialog> dialog = makeDialog(which, nullptr);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QLabel* status = statusLineOf(*dialog);
        QVERIFY(status);
        const int lineHeight = status->height();
        // Anything under two font lines counts as one line; a label that wrapped or stretched
        // would reach two.
        QVERIFY(lineHeight < 2 * status->fontMetrics().height());
        auto* grid = dialog->findChild<ViewGrid*>();
        // Some dialogs have no grid. Zero then stands in for the grid height, and the check of the
        // grid's growth is skipped.
        const int gridHeight = grid ? grid->height() : 0;
        // Everything else keeps its height.
        QList<QWidget*> others;
        QList<int> heights;
        // Records every visible widget outside the grid and its descendants, because those inside
        // the grid may grow with it.
        for (QWidget* w : dialog->findChildren<QWidget*>()) {
            if (w->isVisible() && w != grid && !(grid && grid->isAncestorOf(w))) {
                others.append(w);
                heights.append(w->height());
            }
        }

        dialog->resize(dialog->width(), dialog->height() + 400);
        // Lets the layout apply the new height before the sizes are read.
        QCoreApplication::processEvents();
        QCOMPARE(status->height(), lineHeight);
        QCOMPARE(status->geometry().bottom(), dialog->rect().bottom()); // still along the foot
        // The grid takes all 400 pixels, so a grid 250 high must become 650.
        if (grid)
            QCOMPARE(grid->height(), gridHeight + 400);
        for (qsizetype i = 0; i < others.size(); ++i)
            QVERIFY2(others[i]->height() == heights[i], others[i]->metaObject()->className());
        // The file name carries the data tag, for example "enlarged history".
        saveScreenshot(*dialog, QStringLiteral("enlarged %1").arg(QLatin1String(QTest::currentDataTag())));
    }

    // The history's grid would like more room than a small screen has: the dialog
    // opens within the screen and its grid scrolls sideways.
    void wideDialogOpensWithinTheScreen()
    {
        std::unique_ptr<QDialog> dialog = makeDialog(VaultDialog::History, nullptr);
        // The area the window manager leaves free on the dialog's screen, with reserved areas such
        // as a taskbar excluded.
        const QSize room = dialog->screen()->availableGeometry().size();
        // A precondition: if the grid's preferred width fit the screen, the test would prove
        // nothing.
        QVERIFY(dialog->sizeHint().width() > room.width()); // the offscreen screen is small
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QVERIFY(dialog->width() <= room.width() && dialog->height() <= room.height());
        // A scroll bar maximum above zero means the grid's columns are wider than its viewport, so
        // it scrolls rather than squeezes.
        QVERIFY(dialog->findChild<ViewGrid*>()->horizontalScrollBar()->maximum() > 0);
    }

    void inventoryChangeOffersThreeStatuses_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("letter");
        // Each caption maps to the one-letter status that newStatus returns: Available to A,
        // On-Hand to S, Shipped to G.
        QTest::newRow("Available") << "Available"
                                   << "A";
        QTest::newRow("On-Hand") << "On-Hand"
                                 << "S";
        QTest::newRow("Shipped") << "Shipped"
                                 << "G";
    }
    void inventoryChangeOffersThreeStatuses()
    {
        QFETCH(QString, caption);
        QFETCH(QString, letter);
        InventoryChangeDialog form(m_screen->ctx);
        auto* ok = childWithHint<QPushButton>(form, "Apply the new status");
        // Until a status is chosen, the apply button stays disabled and newStatus is empty.
        QVERIFY(!ok->isEnabled());
        QVERIFY(form.newStatus().isEmpty());
        form.choose(caption);
        QVERIFY(ok->isEnabled());
        QCOMPARE(form.newStatus(), letter);
    }

    void inventoryChangeCancelGivesNoResult()
    {
        InventoryChangeDialog form(m_screen->ctx);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The dialog opens with focus on Cancel, so a stray Enter closes it without a change.
        QCOMPARE(QApplication::focusWidget(),
                 childWithHint<QPushButton>(form, "Close without changing anything"));
        // A choice is made first, so the test shows that Cancel discards it.
        form.choose("Shipped");
        QTest::mouseClick(childWithHint<QPushButton>(form, "Close without changing anything"),
                          Qt::LeftButton);
        QCOMPARE(form.result(), int(QDialog::Rejected));
    }

    // Enter applies the status chosen; before a choice it does nothing, and on a
    // button it presses that button.
    void inventoryChangeEnter_data()
    {
        QTest::addColumn<QString>("chosen"); // empty: none
        QTest::addColumn<QString>("focus");  // the hint of the control Enter is pressed on
        QTest::addColumn<int>("result");     // -1: the dialog stays open
        QTest::addColumn<QString>("letter");
        const QString choices = "Click to change current item status";
        QTest::newRow("Available") << "Available" << choices << int(QDialog::Accepted) << "A";
        QTest::newRow("On-Hand") << "On-Hand" << choices << int(QDialog::Accepted) << "S";
        QTest::newRow("Shipped") << "Shipped" << choices << int(QDialog::Accepted) << "G";
        // With nothing chosen, Enter leaves the dialog open; -1 marks that case.
        QTest::newRow("nothing chosen") << "" << choices << -1 << "";
        // Enter on Cancel presses Cancel and rejects the dialog, while newStatus still reports the
        // choice made before.
        QTest::newRow("chosen, on Cancel")
            << "Shipped"
            << "Close without changing anything" << int(QDialog::Rejected) << "G";
    }
    void inventoryChangeEnter()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, focus);
        QFETCH(int, result);
        InventoryChangeDialog form(m_screen->ctx);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QList<QRadioButton*> choices = form.findChildren<QRadioButton*>();
        // The dialog offers exactly three statuses.
        QCOMPARE(choices.size(), 3);
        // Used as is when chosen is empty, since no radio button's text is empty; it then gets
        // focus without being checked.
        QRadioButton* choice = choices.first();
        for (QRadioButton* c : std::as_const(choices))
            if (c->text() == chosen)
                choice = c;
        // The clerk chooses with the keyboard, as a click would.
        choice->setFocus(Qt::TabFocusReason);
        if (!chosen.isEmpty())
            QTest::keyClick(choice, Qt::Key_Space);
        QWidget* target = choice;
        // When the focus hint is the choice's own status tip, Enter goes to the radio button.
        // Otherwise the control with that hint gets focus first.
        if (focus != choice->statusTip()) {
            target = childWithHint<QWidget>(form, focus);
            target->setFocus(Qt::TabFocusReason);
        }
        QTest::keyClick(target, Qt::Key_Return);
        // The dialog must stay open only in the row marked -1.
        QCOMPARE(form.isVisible(), result < 0);
        if (result < 0)
            return;
        QCOMPARE(form.result(), result);
        // QTEST reads the letter column straight from the data row, so it needs no QFETCH.
        QTEST(form.newStatus(), "letter");
    }

    // A picture of Inventory Change with a status chosen (DV_SCREENSHOT_DIR).
    void inventoryChangeScreenshot()
    {
        if (screenshotFolder().isEmpty())
            QSKIP("DV_SCREENSHOT_DIR not set");
        InventoryChangeDialog form(m_screen->ctx);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Chosen after the window is exposed, so the picture shows the checked status and the
        // enabled apply button.
        form.choose("On-Hand");
        QVERIFY(saveScreenshot(form, "inventory_change_chosen"));
    }

    void historyShowsTheItemAndPrints()
    {
        const int item = v().items(m_series)[0];
        // Ships the item to the dealer, which gives the history a second row after the one written
        // when the item was received.
        v().dm->items().update(item, {{field::IvStat, "G"}, {field::IvDealerID, m_dealer}});
        v().dm->items().locate(item);
        ItemHistoryDialog dialog(m_screen->ctx, "Inventory History - AB0001 DECAL 2027");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Lets the grid read its rows before they are counted.
        QCoreApplication::processEvents();
        const QAbstractItemModel* rows = dialog.grid()->model();
        QCOMPARE(rows->rowCount(), 2);
        QStringList headers;
        for (int c = 0; c < rows->columnCount(); ++c)
            headers.append(rows->headerData(c, Qt::Horizontal).toString());
        QCOMPARE(headers,
                 (QStringList{"Action", "Date/Time", "Location", "Old Status", "New Status", "Clerk"}));
        // Column 2 is Location and column 4 is New Status: the received row is at the Vault and
        // the update is at the dealer.
        QCOMPARE(rows->index(0, 2).data().toString(), QStringLiteral("Vault"));
        QCOMPARE(rows->index(1, 2).data().toString(), QStringLiteral("ACME MOTORS"));
        QCOMPARE(rows->index(1, 4).data().toString(), QStringLiteral("Shipped"));
        auto* status = dialog.findChild<QGroupBox*>();
        // The group box only shows the current status, so it is disabled.
        QVERIFY(status && !status->isEnabled());
        QCOMPARE(status->findChild<QLabel*>()->text(), QStringLiteral("Shipped"));

        // No printer here: the clerk takes the PDF instead.
        QTemporaryDir dir;
        const QString path = dir.filePath("history.pdf");
        // The printer check reports no printer, and the PDF chooser returns the file in the
        // temporary folder instead of asking for a path.
        dialog.printer().setPrinterCheck([] { return false; });
        dialog.printer().setPdfPathChooser([&](const QString&) { return path; });
        // Queues the answer to the question the print path asks on the prompter.
        v().prompter.setNextAnswer(Prompter::Answer::Yes);
        QTest::mouseClick(childWithHint<QPushButton>(dialog, "Print a history report"), Qt::LeftButton);
        QProcess text;
        // pdftotext must be on the PATH; "-" sends the extracted text to standard output.
        text.start("pdftotext", {path, "-"});
        // Waits up to 30 seconds for pdftotext to exit.
        QVERIFY(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains("Inventory History - AB0001 DECAL 2027"), qPrintable(printed));
        QVERIFY(printed.contains("ACME MOTORS"));
        // The print button is enabled again after printing.
        QVERIFY(childWithHint<QPushButton>(dialog, "Print a history report")->isEnabled());
    }

    void detailViewShowsTheDealerItem()
    {
        // The second item of the series, AB0002.
        const int item = v().items(m_series)[1];
        const int group =
            v().dm->groups().insert({{field::IvDescription, "DECAL 2027"}, {field::IvDealerID, m_dealer}});
        // The clock is moved before the update, and Modified is expected on the 11th.
        v().clock.clock().set(QDateTime(QDate(2026, 3, 11), QTime(8, 0)));
        v().dm->items().update(item, {{field::IvStat, "S"},
                                      {field::IvDealerID, m_dealer},
                                      {field::IvGroupID, group},
                                      {field::IvPoliceID, "PR-2026-118"},
                                      {field::IvReasonCode, "L"},
                                      {field::IvAssignDate, QDate(2026, 3, 10)}});
        DetailViewDialog view(m_screen->ctx, item);
        QCOMPARE(view.windowTitle(), QStringLiteral("Detail View"));
        QVERIFY(view.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The expected dates use the default locale's short format, as the dialog does, so the
        // test holds in any locale.
        const QLocale locale;
        const auto day = [&](int d) { return locale.toString(QDate(2026, 3, d), QLocale::ShortFormat); };
        QCOMPARE((QStringList{view.shown("Dealer"), view.shown("Series"), view.shown("Serial"),
                              view.shown("Status"), view.shown("Police Report No"), view.shown("Reason code"),
                              view.shown("Issued"), view.shown("Assigned"), view.shown("Received"),
                              view.shown("Modified"), view.shown("Clerk")}),
                 (QStringList{"ACME MOTORS", "DECAL 2027", "AB0002", "On Hand", "PR-2026-118", "L", "",
                              day(10), day(9), day(11), "MROSS"}));
        // Nothing has been edited yet, so Save and Cancel start disabled.
        QVERIFY(!childWithHint<QPushButton>(view, "Save current changes")->isEnabled());
        QVERIFY(!childWithHint<QPushButton>(view, "Cancel current changes")->isEnabled());
    }
};

// Creates the application object and runs the private slots in order, with init and cleanup around
// each test; the moc include is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestVaultDialogs)
#include "tst_vault_dialogs.moc"
