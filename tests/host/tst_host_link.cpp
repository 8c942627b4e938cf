// The host link against real servers started on 127.0.0.1: pyftpdlib plain and with
// TLS (a certificate authority made here), and OpenSSH's server for SFTP.
#include "host/host_link.h"
#include "host_test_files.h"
#include "support/test_servers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <thread>

using namespace dv;
using namespace dv::test;

namespace {

// Both servers are started with these sign-on values, and the links use them by default; the
// wrong-password case checks that the password it sends never appears in the error message.
const QString kUser = QStringLiteral("agency");
const QString kPassword = QStringLiteral("s3cret-pass");

// The order file on the host: lines with a NUL and a byte above 127, which must come across
// unchanged.
QByteArray orderFile()
{
    // The literal's embedded NUL would end a plain C-string copy, so the bytes are taken by
    // pointer and length: sizeof counts the array's closing NUL, which is dropped, leaving 10 + 2
    // + 1 + 1 + 7 = 21 bytes.
    static const char bytes[] = "order line\r\n\x00\xff binary";
    return QByteArray(bytes, sizeof bytes - 1);
}

// Builds link settings with a 5-second timeout, signing on as the test user unless other
// credentials are given.
HostLinkSettings linkTo(const QString& url, const QString& user = kUser, const QString& password = kPassword)
{
    HostLinkSettings settings;
    settings.url = url;
    settings.user = user;
    settings.password = password;
    settings.timeoutSeconds = 5;
    return settings;
}

// Runs `call` and returns the cause of the HostLinkError it throws, filling `message` when asked;
// if nothing is thrown it returns Settings, which no caller expects, so the comparison fails.
// Exceptions of any other type pass straight through.
HostLinkError::Cause causeOf(const std::function<void()>& call, QString* message = nullptr)
{
    try {
        call();
    } catch (const HostLinkError& e) {
        if (message)
            *message = e.message();
        return e.cause();
    }
    return HostLinkError::Cause::Settings; // "no failure" never expected here
}

} // namespace

// Each test starts its own server on this machine over a freshly filled host folder and drives a
// HostLink against it, checking both the files that arrive and the cause and wording of each
// failure.
class TestHostLink : public QObject
{
    Q_OBJECT

private:
    // One temporary folder for the whole test object; every test rebuilds its host folder inside
    // it, so nothing carries over between tests.
    QTemporaryDir m_dir;
    QString hostFolder() const { return m_dir.filePath(QStringLiteral("host")) + QLatin1Char('/'); }

    // Lists, fetches, sends and moves over the link, checking the host folder.
    void roundTrip(HostLink& link, const QString& folder)
    {
        // The listing holds only plain files, in this order: the "sub" folder made by fillHost is
        // left out.
        QCOMPARE(link.listFiles(), (QStringList{"DVINVOrder", "DVTITLE.20260301"}));
        QBuffer fetched;
        fetched.open(QIODevice::WriteOnly);
        const FetchedFile file = link.fetch(QStringLiteral("DVINVOrder"), fetched);
        QCOMPARE(fetched.data(), orderFile());
        // The size reported by fetch must match the bytes written into the buffer, 21 for the
        // order file.
        QCOMPARE(file.size, orderFile().size());
        QVERIFY(link.moveToReceived(QStringLiteral("DVINVOrder")));
        QVERIFY(QFile::exists(folder + "Received/DVINVOrder"));
        // After the move the file is gone from the top folder, and the Received folder itself does
        // not appear as a file.
        QCOMPARE(link.listFiles(), QStringList{"DVTITLE.20260301"});
        const QString ship = m_dir.filePath(QStringLiteral("DVINVShip"));
        writeFile(ship, "shipment\r\n");
        // Listing a folder that does not exist yields an empty list instead of throwing.
        QVERIFY(link.listFiles(QStringLiteral("Shipped")).isEmpty()); // no such folder yet
        // Put has to create the missing Shipped folder for the file to arrive there.
        link.put(ship, QStringLiteral("Shipped/DVINVShip"));
        QCOMPARE(readFile(folder + "Shipped/DVINVShip"), QByteArray("shipment\r\n"));
        QCOMPARE(link.listFiles(QStringLiteral("Shipped")), QStringList{"DVINVShip"});
    }

    void fillHost(const QString& folder)
    {
        // Clears whatever an earlier test left so the listing compares against exactly these two
        // files.
        QDir(folder).removeRecursively();
        writeFile(folder + "DVINVOrder", orderFile());
        writeFile(folder + "DVTITLE.20260301", "title\r\n");
        QDir().mkpath(folder + "sub"); // a folder: not a file to fetch
    }

private slots:
    void ftpWithoutTlsToThisMachine()
    {
        // The folder is filled before the server starts, because the server is started on it.
        fillHost(hostFolder());
        FtpTestServer server;
        if (const QString problem = server.start(hostFolder(), kUser, kPassword); !problem.isEmpty())
            QFAIL(qPrintable(problem));
        HostLink link(linkTo(server.url()));
        roundTrip(link, hostFolder());
    }

    // The whole round trip over TLS on both channels (the server refuses anything
    // unprotected), with the certificate checked against the test's own authority.
    void ftpWithTls()
    {
        fillHost(hostFolder());
        TestCertificates tls;
        if (const QString problem = tls.make(); !problem.isEmpty())
            QFAIL(qPrintable(problem));
        FtpTestServer server;
        if (const QString problem = server.start(hostFolder(), kUser, kPassword, &tls); !problem.isEmpty())
            QFAIL(qPrintable(problem));
        HostLinkSettings trusting = linkTo(server.url());
        // Only this copy of the settings trusts the test's own certificate authority.
        trusting.caFile = tls.caFile();
        HostLink link(trusting);
        roundTrip(link, hostFolder());

        // Without the site's own authority the certificate is not trusted.
        HostLink untrusted(linkTo(server.url()));
        QString message;
        // The same server with no authority file given must fail as Certificate, and the message
        // must name host and port.
        QCOMPARE(causeOf([&] { untrusted.listFiles(); }, &message), HostLinkError::Cause::Certificate);
        QVERIFY2(
            message.startsWith(
                QStringLiteral("The TLS certificate of host 127.0.0.1:%1 is not trusted").arg(server.port())),
            qPrintable(message));
    }

    void failuresNameHostAndCause()
    {
        fillHost(hostFolder());
        FtpTestServer server;
        if (const QString problem = server.start(hostFolder(), kUser, kPassword); !problem.isEmpty())
            QFAIL(qPrintable(problem));
        const QString host = QStringLiteral("127.0.0.1:%1").arg(server.port());
        QString message;

        // Same server, wrong password: expected to fail as Login.
        HostLink wrongPassword(linkTo(server.url(), kUser, "wrong"));
        QCOMPARE(causeOf([&] { wrongPassword.listFiles(); }, &message), HostLinkError::Cause::Login);
        QVERIFY2(message.startsWith("The host " + host + " refused the sign-on of user \"agency\""),
                 qPrintable(message));
        QVERIFY(!message.contains("wrong"));

        HostLink link(linkTo(server.url()));
        QBuffer none;
        none.open(QIODevice::WriteOnly);
        // A name the host does not have fails as File, not as a broken connection.
        QCOMPARE(causeOf([&] { link.fetch("NOSUCHFILE", none); }), HostLinkError::Cause::File);

        // After stopping, the same address no longer answers, so a new link fails as Unreachable.
        server.stop();
        HostLink down(linkTo(server.url()));
        QCOMPARE(causeOf([&] { down.listFiles(); }, &message), HostLinkError::Cause::Unreachable);
        QVERIFY2(message.startsWith("The host " + host + " does not answer"), qPrintable(message));
    }

    void interruptedMidFile_data()
    {
        // True kills the server process; false sets the cancel flag on the transfer control.
        QTest::addColumn<bool>("killServer"); // else the clerk cancels
        QTest::addColumn<int>("cause");
        QTest::addColumn<QString>("message");
        QTest::newRow("server killed") << true << int(HostLinkError::Cause::Cut)
                                       << "The connection to host 127.0.0.1:%1 broke off while receiving BIG";
        QTest::newRow("cancelled") << false << int(HostLinkError::Cause::Cancelled)
                                   << "Cancelled while receiving BIG (host 127.0.0.1:%1).";
    }
    void interruptedMidFile()
    {
        QFETCH(bool, killServer);
        QFETCH(int, cause);
        QFETCH(QString, message);
        QDir(hostFolder()).removeRecursively();
        // A 4 MiB file, so the interruption at 64 KiB lands well before the transfer ends.
        writeFile(hostFolder() + "BIG", QByteArray(4 * 1024 * 1024, 'x'));
        FtpTestServer server;
        if (const QString problem = server.start(hostFolder(), kUser, kPassword, nullptr, 256 * 1024);
            !problem.isEmpty())
            QFAIL(qPrintable(problem));
        // Shared across threads: the link updates bytesDone while fetching, and the interrupter
        // thread reads it and may set cancelled.
        TransferControl control;
        HostLink link(linkTo(server.url()), &control);
        QBuffer fetched;
        fetched.open(QIODevice::WriteOnly);
        // Polls every 10 ms until 64 KiB have arrived, then either kills the server outright or
        // cancels, depending on the row.
        std::thread interrupter([&] {
            while (control.bytesDone < 64 * 1024)
                QThread::msleep(10);
            if (killServer)
                ::kill(pid_t(server.processId()),
                       SIGKILL); // the server's process belongs to the test's thread
            else
                control.cancelled = true;
        });
        QString shown;
        const HostLinkError::Cause caught = causeOf([&] { link.fetch("BIG", fetched); }, &shown);
        // Joined only after fetch returns, so the thread is finished before control, server and
        // buffer go out of scope.
        interrupter.join();
        QCOMPARE(int(caught), cause);
        QVERIFY2(shown.startsWith(message.arg(server.port())), qPrintable(shown));
    }

    void sftpWithPinnedHostKey()
    {
        SftpTestServer server;
        // An SFTP server that cannot be started skips the test rather than failing it.
        if (const QString problem = server.start(); !problem.isEmpty())
            QSKIP(qPrintable(problem));
        // The folder is filled only after start, since the server supplies it; giveFiles then
        // follows the filling.
        fillHost(server.hostFolder());
        server.giveFiles();
        // No password: sign-on uses the client key file.
        HostLinkSettings settings = linkTo(server.url(), server.user(), QString());
        settings.keyFile = server.clientKeyFile();

        // No key trusted yet: refused, and the key shown is the host's.
        HostLink unknown(settings);
        // Caught directly rather than through causeOf, because the key the host presented is read
        // from the exception.
        try {
            unknown.listFiles();
            QFAIL("an unconfirmed host key was accepted");
        } catch (const HostLinkError& e) {
            QCOMPARE(e.cause(), HostLinkError::Cause::HostKey);
            QCOMPARE(e.seenHostKey(), server.hostKeyFingerprint());
        }

        // A changed key is refused.
        HostLinkSettings changed = settings;
        // Any fingerprint that differs from the server's stands for a changed host key.
        changed.hostKey = QStringLiteral("SHA256:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
        HostLink impostor(changed);
        QString message;
        QCOMPARE(causeOf([&] { impostor.listFiles(); }, &message), HostLinkError::Cause::HostKey);
        QVERIFY2(message.contains("not the key " + changed.hostKey + " this site trusts"),
                 qPrintable(message));

        // Pinning the key the server really presents lets the full round trip go through.
        settings.hostKey = server.hostKeyFingerprint();
        HostLink link(settings);
        roundTrip(link, server.hostFolder());
    }
};

// The tests need an event loop but no GUI, hence the GUI-less main.
QTEST_GUILESS_MAIN(TestHostLink)
#include "tst_host_link.moc"
