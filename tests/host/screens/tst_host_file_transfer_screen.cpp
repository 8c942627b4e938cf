/*
 * Drives the host file transfer screen and the host properties dialog through a ScreenContext
 * whose vault supplies the home folder, the reports folder and a recording prompter. Each test
 * starts from a fresh context and from site settings that point the host link at a local host
 * folder holding three files, reached as a file URL. The screen tests press Get All and check the
 * lists, status line, progress bar and prompts. The dialog tests check what is saved and what a
 * connection test reports. Screenshots are saved along the way.
 */
#include "core/site_settings.h"
#include "host/host_link_settings.h"
#include "host/screens/host_file_transfer_screen.h"
#include "host/screens/host_properties_dialog.h"
#include "host/vura_record.h"
#include "host_test_files.h"
#include "inventory/screens/screen_context.h"
#include "support/screenshots.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QUrl>

using namespace dv;
using namespace dv::test;

class TestHostFileTransferScreen : public QObject
{
    Q_OBJECT

private:
    // Made fresh in init for each test. The context refers to m_site through a raw pointer, so the
    // settings must outlive it.
    std::unique_ptr<ScreenContext> m_sc;
    std::unique_ptr<SiteSettings> m_site;

    // The trailing slash lets file names be appended directly, as init and the tests do.
    QString host() const { return m_sc->vault.home.root() + QStringLiteral("/host/"); }
    QString reports() const { return m_sc->vault.environment.reportsFolder(); }
    // The texts of a list widget's rows in display order, for comparing with an expected
    // QStringList.
    QStringList items(const QListWidget* list) const
    {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names.append(list->item(i)->text());
        return names;
    }

private slots:
    // Set once before any test, so every screen and settings store made later sees DV_NO_KEYRING.
    void initTestCase() { qputenv("DV_NO_KEYRING", "1"); }
    void init()
    {
        m_sc = std::make_unique<ScreenContext>();
        // The site settings file sits where the environment says. The context gets only its
        // address, so it reads the same settings the tests change.
        m_site = std::make_unique<SiteSettings>(m_sc->vault.environment.siteSettingsPath());
        m_sc->ctx.site = m_site.get();
        // Three host files for every test; the dialog's connection test later expects the host
        // folder to list exactly 3.
        writeFile(host() + "DVINVOrder", "order\r\n");
        writeFile(host() + "DVTITLE.20260301", "title\r\n");
        writeFile(host() + "DVreports.001", "report\r\n");
        HostLinkSettings settings;
        settings.url = QUrl::fromLocalFile(host()).toString();
        // Saving the URL through the store is how the screen and the dialog learn where the host
        // is.
        HostLinkSettingsStore(*m_site, false).save(settings);
    }
    void cleanup()
    {
        // The context goes first because ctx.site still points into m_site.
        m_sc.reset();
        m_site.reset();
    }

    void getAll()
    {
        // An order file already waiting locally: after Get All the host's order is appended to it,
        // not replaced, as the final comparison shows.
        writeFile(reports() + "DVINVOrder", "waiting order\r\n");
        HostFileTransferScreen screen(m_sc->ctx);
        QCOMPARE(screen.windowTitle(), QStringLiteral("ZEB Host File Transfer"));
        QCOMPARE(screen.propertiesButton()->statusTip(),
                 QStringLiteral("Click to configure communication settings"));
        // Cancel stays disabled while no transfer is running.
        QVERIFY(!screen.cancelButton()->isEnabled());
        screen.show();
        QTest::mouseClick(screen.getAllButton(), Qt::LeftButton);
        QCOMPARE(items(screen.receivedList()),
                 (QStringList{"DVINVOrder", "DVTITLE.20260301", "DVreports.001"}));
        QVERIFY(items(screen.availableList()).isEmpty());
        QCOMPARE(screen.statusLine()->text(), QStringLiteral("Processing Complete"));
        // A finished run leaves the bar at its maximum.
        QCOMPARE(screen.progressBar()->value(), screen.progressBar()->maximum());
        QVERIFY(screen.getAllButton()->isEnabled());
        // No prompt at all. The order file merges without a replace question, and the other two
        // files have no local copy.
        QVERIFY(m_sc->vault.prompter.shown.isEmpty());
        saveScreenshot(screen, QStringLiteral("host_file_transfer"));
        screen.reject();
        // The host's order line follows the waiting one, and each keeps its CRLF.
        QCOMPARE(readFile(reports() + "DVINVOrder"), QByteArray("waiting order\r\norder\r\n"));
    }

    // A refused batch shows on the screen with its reason and the next step, also when
    // the screen opens again, and at sign-in; the send the host has not collected is told.
    void refusedBatchWaits()
    {
        QString line = vura::blankRecord();
        vura::writeField(line, 0, "20261399");
        vura::writeField(line, 6, "AB0001");
        writeFile(host() + "INVBatch.dv", line.toLatin1() + "\r\n");
        // A shipment still lying in the host's Shipped folder means the host has not collected it,
        // so the local DVINVShip record is held back and the clerk is told.
        writeFile(host() + "Shipped/DVINVShip", "sent before\r\n");
        writeFile(reports() + "DVINVShip", "waiting record\r\n");
        // The support phone feeds the next-step sentence of the waiting-batch notice.
        m_site->setSupportPhone("(555) 010-0199");
        HostFileTransferScreen screen(m_sc->ctx);
        // The notice line stays hidden until a batch has been refused.
        QVERIFY(screen.waitingBatchLine()->isHidden());
        screen.show();
        QTest::mouseClick(screen.getAllButton(), Qt::LeftButton);
        // refusedStatus(1) is the status text for one refused file.
        QCOMPARE(screen.statusLine()->text(), refusedStatus(1));
        QVERIFY(screen.waitingBatchLine()->isVisible());
        const QString notice = screen.waitingBatchLine()->text();
        QVERIFY2(notice.contains("line 1 holds \"20261399\" as its date") &&
                     notice.contains("Call ZEB support at (555) 010-0199"),
                 qPrintable(notice));
        // Two prompts, the first about the send the host has not collected.
        QCOMPARE(m_sc->vault.prompter.shown.size(), 2);
        QVERIFY2(m_sc->vault.prompter.shown.first().contains("has not yet collected"),
                 qPrintable(m_sc->vault.prompter.shown.first()));
        saveScreenshot(screen, QStringLiteral("host_file_transfer_waiting_batch"));
        screen.reject();

        // A second screen over the same context shows the same notice, so the refused batch
        // outlives the first screen object.
        HostFileTransferScreen again(m_sc->ctx);
        QCOMPARE(again.waitingBatchLine()->text(), notice);
        // Cleared so that the comparison sees only what sign-in shows.
        m_sc->vault.prompter.clear();
        showWaitingBatchAtSignIn(m_sc->ctx);
        QCOMPARE(m_sc->vault.prompter.shown, QStringList{"warning: " + notice});
    }

    // The dialog reads the saved URL, tests the connection with a typed user and password, then
    // saves them.
    void propertiesKeepThePasswordOutOfTheConfiguration()
    {
        HostPropertiesDialog dialog(m_sc->ctx);
        QCOMPARE(dialog.urlField()->text(), QUrl::fromLocalFile(host()).toString());
        dialog.userField()->setText("agency");
        dialog.passwordField()->setText("Pw-of-the-agency");
        // The file URL's folder lists the three files that init wrote.
        QCOMPARE(dialog.testConnection(),
                 QStringLiteral("Connected to %1: the host folder lists 3 file(s).").arg(host()));
        saveScreenshot(dialog, QStringLiteral("host_properties"));
        QVERIFY(dialog.save());
        // A fresh store reads the user and password back, yet the password text appears nowhere in
        // the configuration file.
        const HostLinkSettings saved = HostLinkSettingsStore(*m_site, false).load();
        QCOMPARE(saved.user, QStringLiteral("agency"));
        QCOMPARE(saved.password, QStringLiteral("Pw-of-the-agency"));
        QVERIFY(!readFile(m_sc->vault.environment.configFilePath()).contains("Pw-of-the-agency"));
        // The site settings file must carry no group or other read bit.
        QCOMPARE(QFile::permissions(m_site->path()) & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());

        HostPropertiesDialog again(m_sc->ctx);
        QVERIFY(again.passwordField()->text().isEmpty()); // a saved password is never shown
        // The placeholder tells that a password is saved without showing it.
        QCOMPARE(again.passwordField()->placeholderText(), QStringLiteral("(saved)"));
    }

    void testConnectionSaysWhyNot()
    {
        HostPropertiesDialog dialog(m_sc->ctx);
        // Port 1 on the loopback address is expected not to answer, so the test text explains why
        // no connection was made.
        dialog.urlField()->setText("ftp://127.0.0.1:1/");
        const QString text = dialog.testConnection();
        QVERIFY2(text.startsWith("The host 127.0.0.1:1 does not answer"), qPrintable(text));
        // The same explanation is shown in the dialog's result label.
        QCOMPARE(dialog.resultLabel()->text(), text);
    }
};

// QTEST_MAIN rather than the GUI-less form, since these tests show widgets.
QTEST_MAIN(TestHostFileTransferScreen)
#include "tst_host_file_transfer_screen.moc"
