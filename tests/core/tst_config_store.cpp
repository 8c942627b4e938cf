#include "core/clock.h"
#include "core/config_keys.h"
#include "core/errors.h"
#include "core/ini_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace dv;

class TestConfigStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void firstStartDefaults();
    void roundTrip_data();
    void roundTrip();
    void unreadableValuesYieldDefault_data();
    void unreadableValuesYieldDefault();
    void fileIsPlainAndKeepsOtherEntries();
    void everyReadGoesToTheFile();
    void refusedWriteRaises();

private:
    QString iniPath() const { return m_dir->filePath(QStringLiteral("DVCONFIG.INI")); }
    void writeFile(const QByteArray& text) const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestConfigStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestConfigStore::writeFile(const QByteArray& text) const
{
    QFile f(iniPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

void TestConfigStore::firstStartDefaults()
{
    ScopedFixedClock clock(QDateTime(QDate(2026, 12, 12), QTime(9, 15, 0)));
    IniFile store(iniPath());
    QCOMPARE(config_keys::userId(store), QString());
    QCOMPARE(config_keys::backupFolderAtStartup(store), QString());
    QCOMPARE(config_keys::backupFolder(store, QStringLiteral("/opt/dvapc/")),
             QStringLiteral("/opt/dvapc/Archive/"));
    QCOMPARE(config_keys::backupFilePrefix(store), QStringLiteral("AutoBackup"));
    QCOMPARE(config_keys::backupTime(store), QDateTime(QDate(2026, 12, 12), QTime(15, 15, 0)));
    QVERIFY2(!QFile::exists(iniPath()), "reading must not create the file");

    config_keys::setUserId(store, QStringLiteral("MARY"));
    QCOMPARE(IniFile(iniPath()).read(QStringLiteral("UserID"), IniValueKind::Text, QString()),
             QVariant(QStringLiteral("MARY")));
}

void TestConfigStore::roundTrip_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("integer") << int(IniValueKind::Integer) << QVariant(qlonglong(-42));
    QTest::newRow("boolean true") << int(IniValueKind::Boolean) << QVariant(true);
    QTest::newRow("boolean false") << int(IniValueKind::Boolean) << QVariant(false);
    QTest::newRow("text with blanks")
        << int(IniValueKind::Text) << QVariant(QStringLiteral("/srv/agency backups/"));
    QTest::newRow("float") << int(IniValueKind::Float) << QVariant(1234.5678);
    QTest::newRow("second float kind") << int(IniValueKind::Float2) << QVariant(0.1);
    QTest::newRow("date") << int(IniValueKind::Date) << QVariant(QDate(2008, 3, 3));
    QTest::newRow("time") << int(IniValueKind::Time) << QVariant(QTime(14, 5, 9));
    QTest::newRow("date-time") << int(IniValueKind::DateTime)
                               << QVariant(QDateTime(QDate(2008, 3, 3), QTime(14, 5, 9)));
}

void TestConfigStore::roundTrip()
{
    QFETCH(int, kind);
    QFETCH(QVariant, value);
    const auto k = IniValueKind(kind);
    IniFile(iniPath()).write(QStringLiteral("Value"), value, QString(), k);
    const QVariant back = IniFile(iniPath()).read(QStringLiteral("Value"), k, QVariant());
    QCOMPARE(back, value);
}

void TestConfigStore::unreadableValuesYieldDefault_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("expected");
    const QVariant fallback(QStringLiteral("fallback"));
    QTest::newRow("integer") << QByteArray("twelve") << int(IniValueKind::Integer) << fallback;
    QTest::newRow("float") << QByteArray("1,5") << int(IniValueKind::Float) << fallback;
    QTest::newRow("date") << QByteArray("31/12/2026") << int(IniValueKind::Date) << fallback;
    QTest::newRow("date-time") << QByteArray("tomorrow") << int(IniValueKind::DateTime) << fallback;
    QTest::newRow("boolean any nonzero number")
        << QByteArray("7") << int(IniValueKind::Boolean) << QVariant(true);
    QTest::newRow("boolean not a number") << QByteArray("yes") << int(IniValueKind::Boolean) << fallback;
}

void TestConfigStore::unreadableValuesYieldDefault()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, kind);
    QFETCH(QVariant, expected);
    writeFile("[APPLICATION]\nValue=" + stored + "\n");
    const QVariant got = IniFile(iniPath()).read(QStringLiteral("Value"), IniValueKind(kind),
                                                 QVariant(QStringLiteral("fallback")));
    QCOMPARE(got, expected);
}

void TestConfigStore::fileIsPlainAndKeepsOtherEntries()
{
    writeFile("[OTHER]\nUserID=someone else\n\n[Application]\nuserid=OLD\n");
    IniFile store(iniPath());
    config_keys::setUserId(store, QStringLiteral("ANN"));
    config_keys::setBackupFolder(store, QStringLiteral("/srv/backups/"));

    QFile f(iniPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QVERIFY2(text.contains("Backup Folder=/srv/backups/"), text.constData());
    QVERIFY2(text.contains("[OTHER]\nUserID=someone else"), text.constData());
    QVERIFY2(!text.contains("OLD"), "the key is found without regard to case and replaced");
    QCOMPARE(config_keys::userId(store), QStringLiteral("ANN"));
}

void TestConfigStore::everyReadGoesToTheFile()
{
    IniFile store(iniPath());
    config_keys::setUserId(store, QStringLiteral("ANN"));
    writeFile("[APPLICATION]\nUserID=BOB\n");
    QCOMPARE(config_keys::userId(store), QStringLiteral("BOB"));
}

void TestConfigStore::refusedWriteRaises()
{
    writeFile("not a folder");
    IniFile store(iniPath() + QStringLiteral("/DVCONFIG.INI"));
    QVERIFY_THROWS_EXCEPTION(Error, config_keys::setUserId(store, QStringLiteral("ANN")));
}

QTEST_GUILESS_MAIN(TestConfigStore)
#include "tst_config_store.moc"
