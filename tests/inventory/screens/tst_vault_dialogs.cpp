#include "core/help_library.h"
#include "inventory/screens/detail_view_dialog.h"
#include "inventory/screens/inventory_change_dialog.h"
#include "inventory/screens/item_history_dialog.h"
#include "inventory/screens/screen_context.h"
#include "inventory/screens/vault_list_window.h"
#include "shell/view_grid.h"

#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace dv;
using namespace dv::test;

// The small dialogs of the vault browser and the Detail View.
class TestVaultDialogs : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenContext> m_screen;
    int m_series = 0;
    int m_dealer = 0;

    VaultSeriesFixture& v() { return m_screen->vault; }

private slots:
    void init()
    {
        m_screen = std::make_unique<ScreenContext>();
        m_series = v().receive("DECAL 2027", "AB0001", "AB0003", "3");
        m_dealer = v().dm->dealers().insert({{field::Name, "ACME MOTORS"}});
    }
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
        QCOMPARE(HelpLibrary::urlForTopic(topic).fileName(), QStringLiteral("%1.html").arg(topic));
    }

    void inventoryChangeOffersThreeStatuses_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("letter");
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
        QCOMPARE(QApplication::focusWidget(),
                 childWithHint<QPushButton>(form, "Close without changing anything"));
        form.choose("Shipped");
        QTest::mouseClick(childWithHint<QPushButton>(form, "Close without changing anything"),
                          Qt::LeftButton);
        QCOMPARE(form.result(), int(QDialog::Rejected));
    }

    void historyShowsTheItemAndPrints()
    {
        const int item = v().items(m_series)[0];
        v().dm->items().update(item, {{field::IvStat, "G"}, {field::IvDealerID, m_dealer}});
        v().dm->items().locate(item);
        ItemHistoryDialog dialog(m_screen->ctx, "Inventory History - AB0001 DECAL 2027");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCoreApplication::processEvents();
        const QAbstractItemModel* rows = dialog.grid()->model();
        QCOMPARE(rows->rowCount(), 2);
        QStringList headers;
        for (int c = 0; c < rows->columnCount(); ++c)
            headers.append(rows->headerData(c, Qt::Horizontal).toString());
        QCOMPARE(headers,
                 (QStringList{"Action", "Date/Time", "Location", "Old Status", "New Status", "Clerk"}));
        QCOMPARE(rows->index(0, 2).data().toString(), QStringLiteral("Vault"));
        QCOMPARE(rows->index(1, 2).data().toString(), QStringLiteral("ACME MOTORS"));
        QCOMPARE(rows->index(1, 4).data().toString(), QStringLiteral("Shipped"));
        auto* status = dialog.findChild<QGroupBox*>();
        QVERIFY(status && !status->isEnabled());
        QCOMPARE(status->findChild<QLabel*>()->text(), QStringLiteral("Shipped"));

        // No printer here: the clerk takes the PDF instead.
        QTemporaryDir dir;
        const QString path = dir.filePath("history.pdf");
        dialog.printer().setPrinterCheck([] { return false; });
        dialog.printer().setPdfPathChooser([&](const QString&) { return path; });
        v().prompter.setNextAnswer(Prompter::Answer::Yes);
        QTest::mouseClick(childWithHint<QPushButton>(dialog, "Print a history report"), Qt::LeftButton);
        QProcess text;
        text.start("pdftotext", {path, "-"});
        QVERIFY(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains("Inventory History - AB0001 DECAL 2027"), qPrintable(printed));
        QVERIFY(printed.contains("ACME MOTORS"));
        QVERIFY(childWithHint<QPushButton>(dialog, "Print a history report")->isEnabled());
    }

    void detailViewShowsTheDealerItem()
    {
        const int item = v().items(m_series)[1];
        const int group =
            v().dm->groups().insert({{field::IvDescription, "DECAL 2027"}, {field::IvDealerID, m_dealer}});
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
        const QLocale locale;
        const auto day = [&](int d) { return locale.toString(QDate(2026, 3, d), QLocale::ShortFormat); };
        QCOMPARE((QStringList{view.shown("Dealer"), view.shown("Series"), view.shown("Serial"),
                              view.shown("Status"), view.shown("Police Report No"), view.shown("Reason code"),
                              view.shown("Issued"), view.shown("Assigned"), view.shown("Received"),
                              view.shown("Modified"), view.shown("Clerk")}),
                 (QStringList{"ACME MOTORS", "DECAL 2027", "AB0002", "On Hand", "PR-2026-118", "L", "",
                              day(10), day(9), day(11), "MROSS"}));
        QVERIFY(!childWithHint<QPushButton>(view, "Save current changes")->isEnabled());
        QVERIFY(!childWithHint<QPushButton>(view, "Cancel current changes")->isEnabled());
    }
};

QTEST_MAIN(TestVaultDialogs)
#include "tst_vault_dialogs.moc"
