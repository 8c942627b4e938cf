/*
 * Tests AccessCode, which derives a code from 0 to 9999 from a secret kept in DVSITE.INI through
 * SiteSettings, a rule name and a date. The secret is made on the first dayCode call, stored as 64
 * characters and saved in a file readable by its owner only. check accepts the password only as
 * the code's plain digits. setSecret refuses a too-short secret. A site file that cannot be read
 * as settings makes dayCode and setSupervisorId throw instead of writing a new secret over it.
 */
#include "core/access_code.h"
#include "core/errors.h"
#include "core/site_settings.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QtTest>

using namespace dv;

class TestAccessCode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secretIsMadeOnceAndKeptPrivate();
    void codeDependsOnDaySecretAndRule();
    void passwordMustBeTheCodeInDigits_data();
    void passwordMustBeTheCodeInDigits();
    void shortSecretIsRefused();
    void secretIsStoredExactly();
    void unusableSiteFileKeepsItsSecret_data();
    void unusableSiteFileKeepsItsSecret();
};

void TestAccessCode::secretIsMadeOnceAndKeptPrivate()
{
    test::TempHome home;
    const QString path = home.path() + QStringLiteral("DVSITE.INI");
    SiteSettings site(path);
    AccessCode code(site);
    QVERIFY(!code.hasSecret());
    // The first code asked for is what makes and saves the secret.
    const int first = code.dayCode(QDate(2026, 3, 14));
    QVERIFY(code.hasSecret());
    // No read or write permission may remain for group or others.
    QCOMPARE(QFile::permissions(path) &
                 (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    // The same secret from the file gives the same code; nothing new is made.
    const QString stored = site.value(QStringLiteral("Access Secret"));
    QCOMPARE(stored.size(), 64);
    AccessCode again(site);
    QCOMPARE(again.dayCode(QDate(2031, 3, 14)), first);
    QCOMPARE(site.value(QStringLiteral("Access Secret")), stored);
}

void TestAccessCode::codeDependsOnDaySecretAndRule()
{
    const QByteArray secret = "correct horse battery";
    QSet<int> codes;
    // Walks all 366 days of 2024; more than 340 distinct codes are required.
    for (QDate day(2024, 1, 1); day.year() == 2024; day = day.addDays(1)) {
        const int code = AccessCode::derive(secret, QStringLiteral("DAY"), day);
        QVERIFY(code >= 0 && code <= 9999);
        codes.insert(code);
    }
    // Practically every day of a year has a code of its own.
    QVERIFY(codes.size() > 340);
    const QDate day(2024, 2, 29);
    QVERIFY(AccessCode::derive(secret, QStringLiteral("DAY"), day) !=
            AccessCode::derive("another secret", QStringLiteral("DAY"), day));
    QVERIFY(AccessCode::derive(secret, QStringLiteral("DAY"), day) !=
            AccessCode::derive(secret, QStringLiteral("SUPERVISOR"), day));
}

void TestAccessCode::passwordMustBeTheCodeInDigits_data()
{
    QTest::addColumn<QString>("password"); // %1 stands for the day's code
    QTest::addColumn<bool>("right");
    QTest::newRow("the code") << "%1" << true;
    // Leading zeros are accepted; a blank, a sign, an empty password and the code followed by
    // another digit are refused.
    QTest::newRow("with leading zeros") << "000%1" << true;
    QTest::newRow("with a blank") << " %1" << false;
    QTest::newRow("with a sign") << "+%1" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("another number") << "%11" << false;
}

void TestAccessCode::passwordMustBeTheCodeInDigits()
{
    QFETCH(QString, password);
    QFETCH(bool, right);
    test::TempHome home;
    SiteSettings site(home.path() + QStringLiteral("DVSITE.INI"));
    AccessCode code(site);
    // 21 characters are accepted here, five are refused below and nine are accepted, so the
    // minimum lies between six and nine.
    code.setSecret(QStringLiteral("site secret for tests"));
    const QDate day(2026, 7, 4);
    // Each %1 becomes the day's code in decimal.
    const QString typed = QString(password).replace(QStringLiteral("%1"), QString::number(code.dayCode(day)));
    QCOMPARE(code.check(QStringLiteral("MARY"), typed, day), right);
}

void TestAccessCode::shortSecretIsRefused()
{
    test::TempHome home;
    SiteSettings site(home.path() + QStringLiteral("DVSITE.INI"));
    AccessCode code(site);
    QVERIFY_THROWS_EXCEPTION(Error, code.setSecret(QStringLiteral("short")));
    QVERIFY(!code.hasSecret());
}

void TestAccessCode::secretIsStoredExactly()
{
    test::TempHome home;
    SiteSettings site(home.path() + QStringLiteral("DVSITE.INI"));
    AccessCode code(site);
    const QString secret = QStringLiteral("a       b"); // nine characters
    code.setSecret(secret);
    // Read back through a new SiteSettings on the same path, the inner blanks kept, and the code
    // is derived from the secret's UTF-8 bytes under the DAY rule.
    QCOMPARE(SiteSettings(site.path()).value(QStringLiteral("Access Secret")), secret);
    const QDate day(2026, 7, 4);
    QCOMPARE(code.dayCode(day), AccessCode::derive(secret.toUtf8(), QStringLiteral("DAY"), day));
}

void TestAccessCode::unusableSiteFileKeepsItsSecret_data()
{
    // What DVSITE.INI holds before the day's code is asked for. A file that cannot be
    // used must never pass for one without a secret: a new secret would replace the
    // real one, the supervisor ID and the support phone.
    QTest::addColumn<QByteArray>("content"); // empty: a folder stands in the file's place
    QTest::addColumn<bool>("usable");
    // The length is given explicitly so that the embedded zero bytes are part of the content.
    QTest::newRow("binary") << QByteArray("\x7f"
                                          "ELF\x02\x01\x01\0\0\0",
                                          10)
                            << false;
    QTest::newRow("keys without their section")
        << QByteArray("Access Secret=the real secret\nSupervisor ID=BOSS\n") << false;
    QTest::newRow("a folder in its place") << QByteArray() << false;
    QTest::newRow("only another section: [SITE] is added")
        << QByteArray("[HOST]\nURL=ftps://host.example/\n") << true;
}

void TestAccessCode::unusableSiteFileKeepsItsSecret()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, usable);
    test::TempHome home;
    const QString path = home.path() + QStringLiteral("DVSITE.INI");
    // Empty content means a folder is created at the file's path.
    if (content.isEmpty()) {
        QVERIFY(QDir().mkdir(path));
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    SiteSettings site(path);
    AccessCode code(site);
    if (!usable) {
        QVERIFY_THROWS_EXCEPTION(Error, code.dayCode(QDate(2026, 3, 14)));
        QVERIFY_THROWS_EXCEPTION(Error, code.setSupervisorId(QStringLiteral("BOSS")));
        // The unusable file yields the default support phone.
        QCOMPARE(site.supportPhone(), SiteSettings::defaultSupportPhone());
        if (content.isEmpty()) {
            QVERIFY(QFileInfo(path).isDir());
            return;
        }
    } else {
        code.dayCode(QDate(2026, 3, 14));
        QVERIFY(code.hasSecret());
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray after = f.readAll();
    // A usable file keeps its content with a [SITE] section and the new secret appended; an
    // unusable one stays byte for byte as it was.
    QVERIFY2(usable ? after.startsWith(content + "\n[SITE]\nAccess Secret=") : after == content,
             after.constData());
}

QTEST_MAIN(TestAccessCode)
#include "tst_access_code.moc"
