#include "host/host_link.h"
#include "host/host_listing.h"

#include <QTest>

using namespace dv;

class TestHostListing : public QObject
{
    Q_OBJECT

private slots:
    void listings_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("MLSD files only")
            << "mlsd"
            << QByteArray("type=cdir;perm=el; .\r\ntype=file;size=3; DVINVOrder\r\n"
                          "type=dir;modify=20260101000000; Received\r\n"
                          "Type=File;size=9; INVBatch.dv\r\n")
            << QStringList{"DVINVOrder", "INVBatch.dv"};
        QTest::newRow("MLSD last line without its line feed")
            << "mlsd" << QByteArray("type=file;size=1; a\r\ntype=file;size=1; DVTITLE.20260301")
            << QStringList{"a", "DVTITLE.20260301"};
        QTest::newRow("MLSD name with blanks")
            << "mlsd" << QByteArray("type=file;size=1; host report 1\n") << QStringList{"host report 1"};
        QTest::newRow("NLST") << "nlst" << QByteArray("DVINVOrder\r\nDVreports.001\nlast")
                              << QStringList{"DVINVOrder", "DVreports.001", "last"};
        QTest::newRow("SFTP files only")
            << "sftp"
            << QByteArray("drwxr-xr-x    2 u   g      4096 Mar  1 12:00 .\n"
                          "drwxr-xr-x    2 u   g      4096 Mar  1 12:00 Received\n"
                          "-rw-r--r--    1 u   g       144 Mar  1 12:00 DVINVOrder\n"
                          "lrwxrwxrwx    1 u   g         5 Mar  1 12:00 link -> x\n"
                          "-rw-r--r--    1 u   g         9 Jan  1  2025 a name")
            << QStringList{"DVINVOrder", "a name"};
        QString longListing;
        QStringList many;
        for (int i = 0; i < 400; ++i) {
            many << QStringLiteral("DVreports.%1").arg(i, 3, 10, QLatin1Char('0'));
            longListing +=
                QStringLiteral("type=file;size=100;modify=20260301120000; ") + many.last() + "\r\n";
        }
        QTest::newRow("MLSD far longer than 4096 bytes") << "mlsd" << longListing.toUtf8() << many;
    }
    void listings()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, listing);
        QFETCH(QStringList, names);
        if (kind == "mlsd")
            QCOMPARE(filesOfMlsdListing(listing), names);
        else if (kind == "nlst")
            QCOMPARE(namesOfNlstListing(listing), names);
        else
            QCOMPARE(filesOfSftpListing(listing), names);
    }

    void hostNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("plain") << "DVINVOrder" << false;
        QTest::newRow("climbs out") << "../x" << true;
        QTest::newRow("path") << "sub/x" << true;
        QTest::newRow("absolute") << "/etc/passwd" << true;
        QTest::newRow("backslash") << "..\\x" << true;
        QTest::newRow("dot dot") << ".." << true;
        QTest::newRow("control character") << "a\x01b" << true;
        QTest::newRow("line feed") << "a\nb" << true;
        QTest::newRow("fits") << QString(200, 'a') << false;
        QTest::newRow("too long for the folder") << QString(250, 'a') << true;
    }
    void hostNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, refused);
        const QString refusal = hostNameRefusal(QStringLiteral("/srv/agency/Reports/"), name);
        QCOMPARE(!refusal.isEmpty(), refused);
        if (refused)
            QVERIFY2(refusal.contains(name), qPrintable(refusal));
    }

    void localHosts_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("local");
        QTest::newRow("localhost") << "localhost" << true;
        QTest::newRow("loopback") << "127.0.0.1" << true;
        QTest::newRow("loopback v6") << "::1" << true;
        QTest::newRow("name") << "ftp.zeb.example" << false;
        QTest::newRow("address") << "192.0.2.7" << false;
        QTest::newRow("name beginning like loopback") << "127.0.0.1.example" << false;
    }
    void localHosts()
    {
        QFETCH(QString, host);
        QFETCH(bool, local);
        QCOMPARE(isLocalHost(host), local);
    }

    void settingsRefused_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("message");
        QTest::newRow("none") << ""
                              << "No host URL is set: enter it in Properties.";
        QTest::newRow("other scheme")
            << "http://zeb.example/"
            << "The host URL \"http://zeb.example/\" is not one the host link uses: it must "
               "begin with ftp://, ftps://, sftp:// or file://.";
        QTest::newRow("password in the URL")
            << "ftp://agency:secret@zeb.example/"
            << "The host URL must not hold a user name or password; enter them in "
               "their own fields.";
    }
    void settingsRefused()
    {
        QFETCH(QString, url);
        QFETCH(QString, message);
        try {
            HostLinkSettings settings;
            settings.url = url;
            HostLink link(settings);
            QFAIL("accepted");
        } catch (const HostLinkError& e) {
            QCOMPARE(e.message(), message);
            QCOMPARE(e.cause(), HostLinkError::Cause::Settings);
        }
    }
};

QTEST_GUILESS_MAIN(TestHostListing)
#include "tst_host_listing.moc"
