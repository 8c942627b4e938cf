// The Get All exchange of the host file transfer, over a host folder reached as a
// file:// share (the link itself is tested against real servers in tst_host_link).
#include "core/clock.h"
#include "core/log_file.h"
#include "host/background_work.h"
#include "host/handled_host_files.h"
#include "host/host_file_transfer.h"
#include "host/host_link.h"
#include "host/received_orders.h"
#include "host/vura_record.h"
#include "host_test_files.h"
#include "inventory/vault_fixture.h"
#include "support/test_servers.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QTest>
#include <QUrl>
#include <sys/stat.h>

using namespace dv;
using namespace dv::test;

namespace {

const QByteArray kOldOrders = "old order 1\r\nold order 2\n";
const QByteArray kNewOrders = "new order 1\r\n";

// A batch record: its date and first serial, status D.
QByteArray batchRecord(const QString& date, const QString& serial = QStringLiteral("ZZ0001"))
{
    QString record = vura::blankRecord();
    vura::writeField(record, 0, date);
    vura::writeField(record, 6, serial);
    vura::writeField(record, 8, QStringLiteral("D"));
    return record.toLatin1() + "\r\n";
}

QByteArray utf16(const QByteArray& text)
{
    QByteArray bytes("\xff\xfe");
    for (const char c : text)
        bytes += QByteArray(1, c) + '\0';
    return bytes;
}

} // namespace

class TestHostFileTransfer : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<VaultFixture> m_fx;
    std::unique_ptr<HostFileTransfer> m_transfer;
    QStringList m_statuses;

    QString host() const { return m_fx->home.root() + QStringLiteral("/host/"); }
    QString reports() const { return m_fx->environment.reportsFolder(); }
    ScriptedPrompter& prompter() { return m_fx->prompter; }

    void getAll()
    {
        HostLinkSettings settings;
        settings.url = QUrl::fromLocalFile(host()).toString();
        HostLink link(settings);
        m_transfer->getAll(link);
    }
    int titleRows(const QString& name) const
    {
        return m_fx->rows(QStringLiteral("TitlePrn"), QStringLiteral("HostFileName = ?"), {name});
    }

    void open()
    {
        m_transfer = std::make_unique<HostFileTransfer>(*m_fx->dm, prompter(), reports(),
                                                        m_fx->environment.logsFolder());
        m_transfer->setObserver([this] {
            if (m_statuses.isEmpty() || m_statuses.last() != m_transfer->status())
                m_statuses.append(m_transfer->status());
        });
        m_transfer->open();
    }

private slots:
    void init()
    {
        m_fx = std::make_unique<VaultFixture>();
        m_fx->openVault();
        QDir().mkpath(host());
        QDir().mkpath(reports());
        m_statuses.clear();
    }
    void cleanup()
    {
        m_transfer.reset();
        m_fx.reset();
    }

    void nothingListed()
    {
        QDir().mkpath(host() + "Received"); // a folder is not a file to fetch
        writeFile(reports() + "DVINVShip", "shipment record\r\n");
        open();
        getAll();
        QCOMPARE(m_statuses,
                 (QStringList{"Checking for files at ZEB", "0 Files Found", "Sending Orders to ZEB",
                              "Receiving Files", "Processing Complete"}));
        QVERIFY(m_transfer->filesReceived().isEmpty());
        QCOMPARE(readFile(host() + "Shipped/DVINVShip"), QByteArray("shipment record\r\n"));
        QVERIFY(!QFile::exists(reports() + "DVINVShip"));
        QCOMPARE(QDir(reports()).entryList({"DVINVShip.*~"}, QDir::Files).size(), 1);
        QVERIFY(prompter().shown.isEmpty());
    }

    void noShipmentFileSendsNothing()
    {
        writeFile(host() + "DVreports.001", "report\r\n");
        open();
        getAll();
        QVERIFY(!QFile::exists(host() + "Shipped"));
        QVERIFY(prompter().shown.isEmpty());
        QCOMPARE(m_transfer->filesReceived(), QStringList{"DVreports.001"});
        QCOMPARE(readFile(reports() + "DVreports.001"), QByteArray("report\r\n"));
        QVERIFY(QFile::exists(host() + "Received/DVreports.001"));
    }

    // A shipment file recorded as sent (its rename failed after the send) is not sent again.
    void sentShipmentIsNotSentTwice()
    {
        const QByteArray records = "shipment record\r\n";
        writeFile(reports() + "DVINVShip", records);
        recordHandledHostFile(m_fx->dm->connection(), stampOf("DVINVShip", records), "shipment");
        open();
        getAll();
        QVERIFY(!QFile::exists(host() + "Shipped/DVINVShip"));
        QVERIFY(!QFile::exists(reports() + "DVINVShip"));
        QCOMPARE(m_statuses.last(), QStringLiteral("Processing Complete"));
    }

    // While the host still holds the shipment file sent before, nothing is sent: the
    // new records wait in DVINVShip for a Get All after the host has collected it. The
    // host gets each record once, and after a day the clerk is asked to call support.
    void sendWaitsUntilTheHostCollected()
    {
        ScopedFixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        writeFile(reports() + "DVINVShip", "record 1\r\n");
        open();
        m_transfer->setSupportPhone("(555) 010-0199");
        getAll();
        QCOMPARE(readFile(host() + "Shipped/DVINVShip"), QByteArray("record 1\r\n"));
        clock.clock().advanceSeconds(60);
        writeFile(reports() + "DVINVShip", "record 2\r\n");
        getAll();
        QCOMPARE(readFile(host() + "Shipped/DVINVShip"), QByteArray("record 1\r\n"));
        QCOMPARE(readFile(reports() + "DVINVShip"), QByteArray("record 2\r\n"));
        const QDateTime sent(QDate(2026, 3, 2), QTime(9, 0));
        QCOMPARE(prompter().shown,
                 QStringList{"information: " + uncollectedShipmentText(sent, clock.clock().now(), "")});
        QVERIFY2(prompter().last().contains(QLocale().toString(sent, QLocale::ShortFormat)),
                 qPrintable(prompter().last()));
        QVERIFY(!prompter().last().contains("support"));
        clock.clock().advanceSeconds(24 * 3600);
        getAll();
        QVERIFY2(prompter().last().contains("call ZEB support at (555) 010-0199"),
                 qPrintable(prompter().last()));
        QVERIFY(QFile::remove(host() + "Shipped/DVINVShip")); // collected
        getAll();
        QCOMPARE(readFile(host() + "Shipped/DVINVShip"), QByteArray("record 2\r\n"));
        QVERIFY(!QFile::exists(reports() + "DVINVShip"));
    }

    // A file that is not text of its kind is refused: not kept, left on the host, shown
    // once with its control characters written out, logged, and the status says so. A
    // refused batch waits until a different one comes and passes its check.
    void refusedFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("waits");
        const QByteArray good = batchRecord("20260310");
        QTest::newRow("batch with a bad date on line 2") << "INVBatch.dv" << good + batchRecord("20261399")
                                                         << "line 2 holds \"20261399\" as its date" << true;
        QTest::newRow("batch in UTF-16") << "INVBatch.dv" << utf16(good) << "UTF-16" << true;
        QTest::newRow("batch with NUL bytes in its date")
            << "INVBatch.dv" << QByteArray(good).replace(4, 3, QByteArray(3, '\0'))
            << "line 1 holds a NUL byte" << true;
        QTest::newRow("binary title file") << "DVTITLE.20260301" << QByteArray("PK\x03\x04\x14\0\x08", 7)
                                           << "line 1 holds the control character \\x03" << false;
        QTest::newRow("order file with an escape") << "DVINVOrder" << QByteArray("order \x1b[2J\r\n")
                                                   << "line 1 holds the control character \\x1b" << false;
    }
    void refusedFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        QFETCH(bool, waits);
        writeFile(host() + name, contents);
        LogFile errorLog = *LogFile::inFolder(m_fx->environment.logsFolder(), "DVAPC.LOG", true);
        open();
        m_transfer->setErrorLog(&errorLog);
        m_transfer->setSupportPhone("(555) 010-0199");
        for (int getAlls = 0; getAlls < 2; ++getAlls) { // the host offers it again
            prompter().clear();
            getAll();
            QCOMPARE(prompter().shown.size(), 1);
            const QString shown = prompter().last();
            QVERIFY2(shown.startsWith("warning: " + name + " from the host was refused: "),
                     qPrintable(shown));
            QVERIFY2(shown.contains(reason), qPrintable(shown));
            QVERIFY(std::none_of(shown.cbegin(), shown.cend(), [](QChar c) { return c.unicode() < 0x20; }));
            QCOMPARE(m_statuses.last(), refusedStatus(1));
            QVERIFY(m_transfer->filesReceived().isEmpty());
            QVERIFY(!QFile::exists(reports() + name));
            QCOMPARE(readFile(host() + name), contents);
        }
        QVERIFY2(readFile(errorLog.filePath()).contains(reason.toLatin1()), readFile(errorLog.filePath()));
        QCOMPARE(titleRows(name), 0);
        QCOMPARE(m_fx->rows("HostFiles"), 0);
        const QString notice = m_transfer->waitingBatchNotice();
        QCOMPARE(!notice.isEmpty(), waits);
        if (waits) {
            QVERIFY2(notice.contains(reason) && notice.contains("Call ZEB support at (555) 010-0199"),
                     qPrintable(notice));
            writeFile(host() + name, batchRecord("20260311")); // the corrected batch
            getAll();
            QVERIFY(m_transfer->waitingBatchNotice().isEmpty());
            QCOMPARE(m_transfer->filesReceived(), QStringList{name});
        }
    }

    // A Get All that breaks off says so on the status line; it does not go on reading
    // "Receiving Files".
    void statusAfterTheConnectionBrokeOff()
    {
        writeFile(host() + "DVreports.001", "report\r\n");
        open();
        int transfers = 0;
        m_transfer->setTransferRunner([&transfers](const std::function<void()>& work) {
            if (++transfers == 2)
                throw HostLinkError(HostLinkError::Cause::Cut, "The connection broke off.");
            work();
        });
        QVERIFY_THROWS_EXCEPTION(HostLinkError, getAll());
        QCOMPARE(m_transfer->status(), transfer_status::stopped);
    }

    // The same name received by two Get Alls of one opening is listed once.
    void filesReceivedListsEachNameOnce()
    {
        writeFile(host() + "DVreports.001", "report 1\r\n");
        open();
        getAll();
        writeFile(host() + "DVreports.001", "report 2\r\n");
        prompter().setNextAnswer(Prompter::Answer::Yes);
        getAll();
        QCOMPARE(m_transfer->filesReceived(), QStringList{"DVreports.001"});
        QCOMPARE(readFile(reports() + "DVreports.001"), QByteArray("report 2\r\n"));
    }

    // Files written get the program's modes whatever the file-creation mask says (0600,
    // or 0660 in a folder shared with a group), and a reports folder removed while the
    // program runs is made again: the records a commit stored then reach the host.
    void filesTakeTheFolderModes_data()
    {
        QTest::addColumn<bool>("groupFolder");
        QTest::addColumn<int>("mode");
        QTest::newRow("folder of its owner") << false << 0600;
        QTest::newRow("folder shared with a group") << true << 0660;
    }
    void filesTakeTheFolderModes()
    {
        QFETCH(bool, groupFolder);
        QFETCH(int, mode);
        writeFile(host() + "DVINVOrder", kNewOrders);
        writeFile(host() + "DVreports.001", "report\r\n");
        open();
        QVERIFY(QDir(reports()).removeRecursively());
        if (groupFolder) {
            QVERIFY(QDir().mkpath(reports()));
            QCOMPARE(::chmod(QFile::encodeName(reports()).constData(), 02770), 0);
        }
        const QString record(144, QLatin1Char('A'));
        m_fx->dm->connection().exec("INSERT INTO PendingShipments (ShipmentRecord) VALUES (?)", {record});
        const mode_t mask = ::umask(022);
        getAll();
        ::umask(mask);
        QCOMPARE(readFile(host() + "Shipped/DVINVShip"), record.toLatin1() + "\r\n");
        const QStringList written{"DVINVOrder", "DVreports.001",
                                  QDir(reports()).entryList({"DVINVShip.*~"}, QDir::Files).value(0)};
        for (const QString& name : written) {
            struct stat info = {};
            QCOMPARE(::stat(QFile::encodeName(reports() + name).constData(), &info), 0);
            QCOMPARE(int(info.st_mode & 0777), mode);
        }
    }

    void answerNoToReplace()
    {
        writeFile(reports() + "DVreports.001", "kept\r\n");
        writeFile(host() + "DVreports.001", "new\r\n");
        writeFile(host() + "DVreports.002", "other\r\n");
        open();
        prompter().setNextAnswer(Prompter::Answer::No);
        getAll();
        QCOMPARE(prompter().shown,
                 QStringList{"confirm: File \"DVreports.001\" exists!\nDo you want to replace it?"});
        QCOMPARE(m_transfer->filesReceived(), QStringList{"DVreports.002"});
        QVERIFY(m_transfer->filesAvailable().isEmpty());
        QCOMPARE(readFile(reports() + "DVreports.001"), QByteArray("kept\r\n"));
        QCOMPARE(m_transfer->progressPosition(), 2);
        QCOMPARE(m_transfer->progressMaximum(), 2);
    }

    void titleFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("registered");
        QTest::newRow("upper case") << "DVTITLE.20260301" << true;
        QTest::newRow("lower case") << "dvtitle.20260302" << true;
        QTest::newRow("one letter differs") << "DVTITLX.20260303" << false;
    }
    void titleFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, registered);
        writeFile(host() + name, "title\r\n");
        open();
        getAll();
        QCOMPARE(m_transfer->filesReceived(), QStringList{name});
        QCOMPARE(titleRows(name), registered ? 1 : 0);
    }

    // The same title file (same name and content) sent again is not registered again;
    // the same name with new content is.
    void titleFileHandledOnce()
    {
        const QString name = QStringLiteral("DVTITLE.20260301");
        writeFile(host() + name, "title\r\n");
        open();
        getAll();
        m_fx->dm->connection().exec("UPDATE TitlePrn SET Printed = 1");
        writeFile(host() + name, "title\r\n");
        prompter().setNextAnswer(Prompter::Answer::Yes); // replace the local copy
        getAll();
        QCOMPARE(m_fx->rows("TitlePrn", "Printed = 1"), 1);
        QVERIFY2(prompter().last().contains("handled before"), qPrintable(prompter().last()));
        writeFile(host() + name, "corrected title\r\n");
        prompter().setNextAnswer(Prompter::Answer::Yes);
        getAll();
        QCOMPARE(m_fx->rows("TitlePrn", "Printed = 1"), 0);
        QCOMPARE(readFile(reports() + name), QByteArray("corrected title\r\n"));
    }

    void ordersMergedOnce()
    {
        writeFile(reports() + "DVINVOrder", kOldOrders);
        writeFile(host() + "DVINVOrder", kNewOrders);
        open();
        getAll();
        const QByteArray merged = "old order 1\r\nold order 2\nnew order 1\r\n";
        QCOMPARE(readFile(reports() + "DVINVOrder"), merged);
        getAll(); // the host has nothing new; nothing is merged again
        QCOMPARE(readFile(reports() + "DVINVOrder"), merged);
        QCOMPARE(QDir(reports()).entryList(QDir::Files | QDir::Hidden), QStringList{"DVINVOrder"});
        QVERIFY(prompter().shown.isEmpty()); // no replace question for the order file
    }

    // A second Get All of the same opening that brings new orders keeps those merged before.
    void ordersOfTwoGetAllsBothKept()
    {
        writeFile(reports() + "DVINVOrder", kOldOrders);
        writeFile(host() + "DVINVOrder", kNewOrders);
        open();
        getAll();
        writeFile(host() + "DVINVOrder", "new order 2\r\n");
        getAll();
        QCOMPARE(readFile(reports() + "DVINVOrder"),
                 QByteArray("old order 1\r\nold order 2\nnew order 1\r\nnew order 2\r\n"));
        QVERIFY(prompter().shown.isEmpty());
    }

    // The program may stop at any time while the screen is open (it opens after every
    // sign-in): the order file keeps its name all the while.
    void openingLeavesTheOrderFileInPlace()
    {
        writeFile(reports() + "DVINVOrder", kOldOrders);
        open();
        QCOMPARE(QDir(reports()).entryList(QDir::Files | QDir::Hidden), QStringList{"DVINVOrder"});
        QCOMPARE(readFile(reports() + "DVINVOrder"), kOldOrders);
    }

    // A Get All that breaks off after it received an order file, and a second one that
    // brings the host's next order file: both files' orders are in DVINVOrder.
    void ordersOfAFailedGetAllAreKept()
    {
        writeFile(host() + "DVINVOrder", kNewOrders);
        writeFile(host() + "DVreports.001", "report\r\n");
        open();
        int transfers = 0;
        m_transfer->setTransferRunner([&](const std::function<void()>& work) {
            if (++transfers == 4) // list, fetch DVINVOrder, move it, fetch DVreports.001
                throw HostLinkError(HostLinkError::Cause::Cut, "The connection broke off.");
            work();
        });
        QVERIFY_THROWS_EXCEPTION(HostLinkError, getAll());
        writeFile(host() + "DVINVOrder", "new order 2\r\n");
        prompter().setNextAnswer(Prompter::Answer::Yes);
        getAll();
        QCOMPARE(readFile(reports() + "DVINVOrder"), QByteArray("new order 1\r\nnew order 2\r\n"));
        QVERIFY(!prompter().last().contains("DVINVOrder"));
    }

    // Orders received and committed but kept from DVINVOrder by a failure are written by
    // the next Get All, once.
    void ordersLeftPendingAreWrittenFirst()
    {
        QDir().mkpath(reports() + "DVINVOrder"); // a folder: the file cannot be written
        QVERIFY_THROWS_EXCEPTION(
            Error, takeReceivedOrders(*m_fx->dm, stampOf("DVINVOrder", kNewOrders), kNewOrders, reports()));
        QVERIFY(QDir().rmdir(reports() + "DVINVOrder"));
        open();
        getAll();
        QCOMPARE(readFile(reports() + "DVINVOrder"), kNewOrders);
        getAll();
        QCOMPARE(readFile(reports() + "DVINVOrder"), kNewOrders);
    }

    // An order file that an older version set aside while its screen was open, and did
    // not put back because the program was stopped, is taken into DVINVOrder once.
    void strandedSetAsideOrdersAreTakenIn()
    {
        writeFile(reports() + "ORDiNiUsR", kOldOrders);
        writeFile(reports() + "DVINVOrder", kNewOrders);
        open();
        getAll();
        getAll();
        QCOMPARE(readFile(reports() + "DVINVOrder"),
                 QByteArray("new order 1\r\nold order 1\r\nold order 2\r\n"));
        QVERIFY(!QFile::exists(reports() + "ORDiNiUsR"));
        QCOMPARE(QDir(reports()).entryList({"ORDiNiUsR.*~"}, QDir::Files).size(), 1);
    }

    // The same order file from the host again is not taken: it would be imported twice.
    void orderFileHandledOnce()
    {
        writeFile(host() + "DVINVOrder", kNewOrders);
        open();
        getAll();
        QVERIFY(QFile::remove(reports() + "DVINVOrder")); // imported meanwhile
        writeFile(host() + "DVINVOrder", kNewOrders);
        getAll();
        QVERIFY(!QFile::exists(reports() + "DVINVOrder"));
        QVERIFY(m_transfer->filesReceived() == QStringList{"DVINVOrder"});
    }

    // Another PC's Get All keeps this one out, naming that PC and its clerk; nothing is
    // sent meanwhile, and once it has finished this one runs.
    void getAllWhileAnotherPcRunsOne()
    {
        writeFile(reports() + "DVINVShip", "shipment record\r\n");
        open();
        const auto otherPc = m_fx->connect();
        AgencyLock held(*otherPc, QStringLiteral("GetAll"));
        QVERIFY(held.take(QStringLiteral("ANNA"), QStringLiteral("FRONT-DESK")));
        QString refusal;
        try {
            getAll();
        } catch (const Error& e) {
            refusal = e.message();
        }
        QVERIFY2(refusal.startsWith("A Get All is running at FRONT-DESK (clerk ANNA, since "),
                 qPrintable(refusal));
        QVERIFY(QFile::exists(reports() + "DVINVShip"));
        QVERIFY(!QFile::exists(host() + "Shipped/DVINVShip"));
        held.release();
        getAll();
        QVERIFY(QFile::exists(host() + "Shipped/DVINVShip"));
    }

    // The server dies in the middle of a file that replaces an older copy: the older
    // copy stays as it was and no part of the new one is left.
    void cutConnectionLeavesNoHalfFile()
    {
        writeFile(host() + "DVreports.001", QByteArray(4 * 1024 * 1024, 'x'));
        writeFile(reports() + "DVreports.001", "old\r\n");
        FtpTestServer server;
        if (const QString problem = server.start(host(), "agency", "pw", nullptr, 256 * 1024);
            !problem.isEmpty())
            QFAIL(qPrintable(problem));
        open();
        TransferControl control;
        m_transfer->setTransferRunner([&](const std::function<void()>& work) {
            runInBackground(work, [&] {
                if (control.bytesDone > 64 * 1024)
                    server.kill();
            });
        });
        prompter().setNextAnswer(Prompter::Answer::Yes);
        HostLinkSettings settings;
        settings.url = server.url();
        settings.user = "agency";
        settings.password = "pw";
        settings.timeoutSeconds = 5;
        HostLink link(settings, &control);
        try {
            m_transfer->getAll(link);
            QFAIL("the Get All went on after the connection broke off");
        } catch (const HostLinkError& e) {
            QCOMPARE(e.cause(), HostLinkError::Cause::Cut);
        }
        QCOMPARE(readFile(reports() + "DVreports.001"), QByteArray("old\r\n"));
        QCOMPARE(QDir(reports()).entryList(QDir::Files), QStringList{"DVreports.001"});
        QVERIFY(m_transfer->filesReceived().isEmpty());
    }

    void hostNamesConfined()
    {
        writeFile(host() + "..\\x", "escape\r\n");
        writeFile(host() + "DVreports.001", "report\r\n");
        open();
        getAll();
        QCOMPARE(prompter().shown.size(), 1);
        QVERIFY2(prompter().shown.first().startsWith("warning: The host file name \"..\\x\""),
                 qPrintable(prompter().shown.first()));
        QCOMPARE(m_statuses.at(1), QStringLiteral("1 Files Found"));
        QCOMPARE(m_transfer->filesReceived(), QStringList{"DVreports.001"});
    }
};

QTEST_GUILESS_MAIN(TestHostFileTransfer)
#include "tst_host_file_transfer.moc"
