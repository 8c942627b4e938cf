/*
 * Tests the INI settings store, IniFile, and the config_keys accessors built on it. Each slot
 * works on DVCONFIG.INI in its own new temporary folder. The tests pin down defaults while the
 * file is absent and value round trips for each IniValueKind. They check that a read parses the
 * file again only when its size, modification time or inode changes, and that edits change only
 * the target line. Files that are not usable settings text are reported and left unwritten. Two
 * tests run the built file_probe program as separate processes, one as an unprivileged user and
 * two at once, to check permission errors and writes across processes.
 */
#include "core/clock.h"
#include "core/config_keys.h"
#include "core/errors.h"
#include "core/ini_file.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>

using namespace dv;

class TestConfigStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before each test function, so every test starts with a new empty folder,
    // and replacing the unique_ptr removes the previous one.
    void init();
    void firstStartDefaults();
    void roundTrip_data();
    void roundTrip();
    void unreadableValuesYieldDefault_data();
    void unreadableValuesYieldDefault();
    void fileIsPlainAndKeepsOtherEntries();
    void everyReadGoesToTheFile();
    void readsParseAgainOnlyWhenTheFileChanged_data();
    void readsParseAgainOnlyWhenTheFileChanged();
    void refusedWriteRaises();
    void unusableFileIsNeverRewritten_data();
    void unusableFileIsNeverRewritten();
    void unreadableFileIsNeverRewritten();
    void missingSectionOrKeyIsAddedAlone_data();
    void missingSectionOrKeyIsAddedAlone();
    void lineBreakIsRefused();
    void newFileIsPrivateExistingKeepsItsMode_data();
    void newFileIsPrivateExistingKeepsItsMode();
    void twoProcessesWritingLoseNothing();

private:
    QString iniPath() const { return m_dir->filePath(QStringLiteral("DVCONFIG.INI")); }
    void writeFile(const QByteArray& text) const;
    QByteArray fileBytes() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestConfigStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

// Opening WriteOnly truncates, so the file holds exactly the given text and no tail of an earlier,
// longer content.
void TestConfigStore::writeFile(const QByteArray& text) const
{
    QFile f(iniPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A missing or unopenable file yields an empty array, so comparisons treat it like an empty file.
QByteArray TestConfigStore::fileBytes() const
{
    QFile f(iniPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestConfigStore::firstStartDefaults()
{
    // The clock is fixed because the default backup time depends on the current date and time, and
    // the expected value below lies on the fixed clock's day.
    ScopedFixedClock clock(QDateTime(QDate(2026, 12, 12), QTime(9, 15, 0)));
    IniFile store(iniPath());
    QCOMPARE(config_keys::userId(store), QString());
    QCOMPARE(config_keys::backupFolderAtStartup(store), QString());
    QCOMPARE(config_keys::backupFolder(store, QStringLiteral("/home/clerk/.local/share/dvapc/Archive/")),
             QStringLiteral("/home/clerk/.local/share/dvapc/Archive/"));
    QCOMPARE(config_keys::backupFilePrefix(store), QStringLiteral("AutoBackup"));
    QCOMPARE(config_keys::backupTime(store), QDateTime(QDate(2026, 12, 12), QTime(15, 15, 0)));
    // Reading absent keys only falls back to defaults; the file must still not exist afterwards.
    QVERIFY2(!QFile::exists(iniPath()), "reading must not create the file");

    config_keys::setUserId(store, QStringLiteral("MARY"));
    // A separate IniFile on the same path reads the value as Text, which shows the write reached
    // the file and not just the first store.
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
    // These text rows check that inner blanks, a run of blanks and a tab come back unchanged, so
    // neither write nor read trims or collapses whitespace inside a value.
    QTest::newRow("text with blanks")
        << int(IniValueKind::Text) << QVariant(QStringLiteral("/srv/agency backups/"));
    QTest::newRow("text with a run of blanks")
        << int(IniValueKind::Text) << QVariant(QStringLiteral("a       b"));
    QTest::newRow("text with a tab") << int(IniValueKind::Text) << QVariant(QStringLiteral("a\tb"));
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
    // Writing and reading through two separate IniFile objects forces the value through its text
    // form in the file and back through parsing.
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
    // Each row stores text the kind cannot parse, and the read must return the caller's default,
    // the string "fallback". A decimal comma is not accepted for Float, and a day-first date with
    // slashes is not accepted for Date.
    QTest::newRow("integer") << QByteArray("twelve") << int(IniValueKind::Integer) << fallback;
    QTest::newRow("float") << QByteArray("1,5") << int(IniValueKind::Float) << fallback;
    QTest::newRow("date") << QByteArray("31/12/2026") << int(IniValueKind::Date) << fallback;
    QTest::newRow("date-time") << QByteArray("tomorrow") << int(IniValueKind::DateTime) << fallback;
    // Boolean is parsed as a number, so "7" reads as true because any nonzero number counts, while
    // the word "yes" is not a number and yields the default.
    QTest::newRow("boolean any nonzero number")
        << QByteArray("7") << int(IniValueKind::Boolean) << QVariant(true);
    QTest::newRow("boolean not a number") << QByteArray("yes") << int(IniValueKind::Boolean) << fallback;
}

void TestConfigStore::unreadableValuesYieldDefault()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, kind);
    QFETCH(QVariant, expected);
    // Keys read through the plain read call are found under the APPLICATION section.
    writeFile("[APPLICATION]\nValue=" + stored + "\n");
    const QVariant got = IniFile(iniPath()).read(QStringLiteral("Value"), IniValueKind(kind),
                                                 QVariant(QStringLiteral("fallback")));
    QCOMPARE(got, expected);
}

void TestConfigStore::fileIsPlainAndKeepsOtherEntries()
{
    // The file starts with a UserID under another section and the target written as "userid" under
    // "[Application]". Afterwards the other section is intact and the old value is gone, so
    // section and key are matched without regard to case, and the existing line is replaced rather
    // than a second one added.
    writeFile("[OTHER]\nUserID=someone else\n\n[Application]\nuserid=OLD\n");
    IniFile store(iniPath());
    config_keys::setUserId(store, QStringLiteral("ANN"));
    config_keys::setBackupFolder(store, QStringLiteral("/srv/backups/"));

    QFile f(iniPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // No blanks surround '=' in a line the store writes itself.
    QVERIFY2(text.contains("Backup Folder=/srv/backups/"), text.constData());
    QVERIFY2(text.contains("[OTHER]\nUserID=someone else"), text.constData());
    QVERIFY2(!text.contains("OLD"), "the key is found without regard to case and replaced");
    QCOMPARE(config_keys::userId(store), QStringLiteral("ANN"));
}

void TestConfigStore::everyReadGoesToTheFile()
{
    IniFile store(iniPath());
    config_keys::setUserId(store, QStringLiteral("ANN"));
    // The file is changed behind the store after its own write, and the store returns the new
    // value, so it does not answer from what it last wrote.
    writeFile("[APPLICATION]\nUserID=BOB\n");
    QCOMPARE(config_keys::userId(store), QStringLiteral("BOB"));
}

namespace {
// Sets the modification time of `path` to `seconds` and `nanoseconds`.
void setModified(const QString& path, qint64 seconds, long nanoseconds)
{
    // For utimensat the first timespec is the access time, left alone by UTIME_OMIT, and the
    // second sets the modification time to the nanosecond, which the change-detection rows depend
    // on.
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(seconds), nanoseconds}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}
} // namespace

void TestConfigStore::readsParseAgainOnlyWhenTheFileChanged_data()
{
    // Another program changes "UserID=ANN" behind the store's back; the read that follows
    // sees it exactly when the size, modification time or inode tell it apart.
    QTest::addColumn<QByteArray>("newText");
    QTest::addColumn<bool>("replaced"); // a new file renamed over the old one (new inode)
    QTest::addColumn<long>("nanosecondsLater");
    QTest::addColumn<QString>("seen");
    // The new value is longer, so the file size alone shows the change.
    QTest::newRow("other size") << QByteArray("[APPLICATION]\nUserID=BOBBY\n") << false << 0L << "BOBBY";
    QTest::newRow("same size, a nanosecond later")
        << QByteArray("[APPLICATION]\nUserID=BOB\n") << false << 1L << "BOB";
    QTest::newRow("same size and time, new inode")
        << QByteArray("[APPLICATION]\nUserID=BOB\n") << true << 0L << "BOB";
    // Size, time and inode are all as before, so the store keeps its earlier parse and still
    // returns the old value although the bytes on disk now hold a new one.
    QTest::newRow("same size, time and inode: the parse is kept")
        << QByteArray("[APPLICATION]\nUserID=BOB\n") << false << 0L << "ANN";
}

void TestConfigStore::readsParseAgainOnlyWhenTheFileChanged()
{
    QFETCH(QByteArray, newText);
    QFETCH(bool, replaced);
    QFETCH(long, nanosecondsLater);
    QFETCH(QString, seen);
    writeFile("[APPLICATION]\nUserID=ANN\n");
    // A fixed baseline time with a nonzero nanosecond part, so the rewrite can later be stamped
    // with exactly this time or a few nanoseconds more.
    setModified(iniPath(), 1700000000, 500);
    IniFile store(iniPath());
    // This first read parses the file and records its identity for later comparison.
    QCOMPARE(config_keys::userId(store), QStringLiteral("ANN"));

    if (replaced) {
        const QString other = m_dir->filePath(QStringLiteral("other"));
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(newText);
        f.close();
        // Renaming another file over the path gives it a new inode, while size and, after the
        // reset below, modification time match the old file.
        QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(iniPath()).constData()) ==
                0);
    } else {
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::ReadWrite)); // in place, same inode
        f.write(newText);
        // Opening ReadWrite does not truncate, which keeps the inode, so resize removes any
        // leftover tail when the new text is shorter.
        f.resize(newText.size());
        f.close();
    }
    // Undoes the time stamp the rewrite just set, leaving only the row's nanosecond offset as a
    // difference.
    setModified(iniPath(), 1700000000, 500 + nanosecondsLater);
    QCOMPARE(config_keys::userId(store), seen);
    // The store's own write is always seen, by it and by a fresh reader.
    config_keys::setUserId(store, QStringLiteral("CAROL"));
    QCOMPARE(config_keys::userId(store), QStringLiteral("CAROL"));
    QCOMPARE(config_keys::userId(IniFile(iniPath())), QStringLiteral("CAROL"));
}

void TestConfigStore::refusedWriteRaises()
{
    writeFile("not a folder");
    // The parent of this path is a regular file, so nothing can be created there, and the write
    // must throw Error instead of failing quietly.
    IniFile store(iniPath() + QStringLiteral("/DVCONFIG.INI"));
    QVERIFY_THROWS_EXCEPTION(Error, config_keys::setUserId(store, QStringLiteral("ANN")));
}

void TestConfigStore::unusableFileIsNeverRewritten_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: a folder stands in the file's place
    QTest::addColumn<QString>("why");
    // The bytes come from a fixed formula, so the row is the same on every run.
    QByteArray randomBytes;
    for (int i = 0; i < 256; ++i)
        randomBytes.append(char((i * 167 + 13) % 256));
    QTest::newRow("random bytes") << randomBytes << "is not a settings file: it is not text";
    // These bytes do not form valid UTF-8, which alone makes the file unusable though its lines
    // look like settings.
    QTest::newRow("not UTF-8") << QByteArray("[APPLICATION]\nUserID=J\xe9r\xf4me\n")
                               << "is not a settings file: it is not text";
    QTest::newRow("a line of plain words")
        << QByteArray("[APPLICATION]\nUserID=ANN\nthe secret is here\n")
        << "is not a settings file: line 3 is neither a section, a key nor a comment";
    QTest::newRow("keys outside any section")
        << QByteArray("UserID=ANN\nBackup Folder=/srv/b/\n")
        << "is not a settings file: line 1 holds a key outside any section";
    QTest::newRow("a folder in its place") << QByteArray() << "cannot be read: it is not a file";
}

void TestConfigStore::unusableFileIsNeverRewritten()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, why);
    // An empty content column means the row puts a folder at the file's path instead of a file.
    if (content.isEmpty())
        QVERIFY(QDir().mkdir(iniPath()));
    else
        writeFile(content);
    IniFile store(iniPath());
    // The constructor already sets problem(), before any read or write, as one sentence with the
    // path and the row's reason.
    QCOMPARE(store.problem(), QStringLiteral("The settings file %1 %2.").arg(iniPath(), why));
    // Reads still work on an unusable file and fall back to defaults.
    QCOMPARE(config_keys::backupFilePrefix(store), QStringLiteral("AutoBackup"));
    try {
        config_keys::setUserId(store, QStringLiteral("MARY"));
        QFAIL("a file that cannot be used was written");
    } catch (const Error& e) {
        // The thrown message is the problem text followed by a sentence saying the file has been
        // left unchanged.
        QCOMPARE(e.message(), store.problem() + QStringLiteral(" It has been left unchanged."));
    }
    // The folder must still be a folder, and a file must keep every byte.
    if (content.isEmpty())
        QVERIFY(QFileInfo(iniPath()).isDir());
    else
        QCOMPARE(fileBytes(), content);
}

void TestConfigStore::unreadableFileIsNeverRewritten()
{
    // The write must come from a user without read permission. If this environment cannot run the
    // probe that way, the test is skipped with the reason.
    const QString probe = test::builtProgram(QStringLiteral("file_probe"));
    if (const QString problem = test::unprivilegedProbeProblem(probe); !problem.isEmpty())
        QSKIP(qPrintable(problem));
    const QByteArray content = "[APPLICATION]\nUserID=ANN\nBackup Folder=/srv/backups/\n";
    writeFile(content);
    test::giveToProbeUser(m_dir->path());
    // With owner write but no read, the probe can open the file for writing but cannot parse it,
    // so the store must refuse to write.
    QFile::setPermissions(iniPath(), QFile::WriteOwner); // mode 0200

    QProcess process;
    test::startUnprivileged(
        process, probe,
        {QStringLiteral("write"), iniPath(), QStringLiteral("UserID"), QStringLiteral("MARY")});
    QVERIFY(process.waitForFinished(10000));
    const QString error = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitCode(), 1);
    // The probe exits with 1 and prints the same message form as the in-process case, with the
    // system's error text as the reason.
    QCOMPARE(error, QStringLiteral("The settings file %1 cannot be read: Permission denied. It has been left "
                                   "unchanged.\n")
                        .arg(iniPath()));
    // Read permission is given back so this process can compare the bytes.
    QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(fileBytes(), content);
}

void TestConfigStore::missingSectionOrKeyIsAddedAlone_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // With no file, the write creates one that holds only the section header and the key.
    QTest::newRow("no file") << QByteArray() << QByteArray("[APPLICATION]\nUserID=MARY\n");
    // The CRLF ending becomes LF, while comments starting with ';' or '#', blanks around '=' and
    // inside values, and the blank line are all kept. The missing section is appended after one
    // blank line.
    QTest::newRow("section missing, comments and blanks kept")
        << QByteArray("; agency settings\r\n[SITE]\nSupport Phone = (800)  555-0142 \n\n# end\n")
        << QByteArray("; agency settings\n[SITE]\nSupport Phone = (800)  555-0142 \n\n# end\n\n"
                      "[APPLICATION]\nUserID=MARY\n");
    // The key is inserted right after the section's last key, before the blank line leading to the
    // next section, and the same key name in OTHER is not touched.
    QTest::newRow("key missing in its section")
        << QByteArray("[APPLICATION]\nBackup Folder=/srv/b/\n\n[OTHER]\nUserID=X\n")
        << QByteArray("[APPLICATION]\nBackup Folder=/srv/b/\nUserID=MARY\n\n[OTHER]\nUserID=X\n");
    // A line starting with ';' is a comment even when it reads like the key, so the key is added
    // after it.
    QTest::newRow("a commented-out key is not the key")
        << QByteArray("[APPLICATION]\n;UserID=OLD\n")
        << QByteArray("[APPLICATION]\n;UserID=OLD\nUserID=MARY\n");
}

void TestConfigStore::missingSectionOrKeyIsAddedAlone()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    if (!before.isEmpty())
        writeFile(before);
    IniFile store(iniPath());
    // Every starting text here must be a usable settings file, so problem() is empty.
    QCOMPARE(store.problem(), QString());
    config_keys::setUserId(store, QStringLiteral("MARY"));
    QCOMPARE(fileBytes(), after);
}

void TestConfigStore::lineBreakIsRefused()
{
    writeFile("[APPLICATION]\nUserID=ANN\n");
    IniFile store(iniPath());
    // A line break in a value would end the line and start a section header of its own, so the
    // write throws and the file keeps its bytes.
    QVERIFY_THROWS_EXCEPTION(Error,
                             store.write(QStringLiteral("Backup Folder"), QStringLiteral("/srv\n[X]")));
    QCOMPARE(fileBytes(), QByteArray("[APPLICATION]\nUserID=ANN\n"));
}

void TestConfigStore::newFileIsPrivateExistingKeepsItsMode_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("existingMode"); // 0: no file yet
    QTest::addColumn<bool>("holdsSecrets");
    QTest::addColumn<int>("modeAfter");
    QTest::newRow("new file") << 0755 << 0 << false << 0600;
    // The 02770 folder has setgid and group write, and there a new file gets group read and write,
    // 0660.
    QTest::newRow("new file in a group folder") << 02770 << 0 << false << 0660;
    QTest::newRow("existing file keeps its mode") << 0755 << 0640 << false << 0640;
    QTest::newRow("new secret file") << 0755 << 0 << true << 0600;
    // A store marked as holding secrets sets a readable 0644 file back to 0600.
    QTest::newRow("secret file made private again") << 0755 << 0644 << true << 0600;
    // In a group-writable folder the secret file keeps group access, 0660, but loses access for
    // others.
    QTest::newRow("secret file in a group-writable folder") << 0775 << 0644 << true << 0660;
}

void TestConfigStore::newFileIsPrivateExistingKeepsItsMode()
{
    QFETCH(int, folderMode);
    QFETCH(int, existingMode);
    QFETCH(bool, holdsSecrets);
    QFETCH(int, modeAfter);
    // With no file-creation mask a file made with the mask's mode would be 0666.
    const mode_t mask = ::umask(0);
    const QString folder = m_dir->filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkdir(folder));
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)), 0);
    const QString path = folder + QStringLiteral("/DVSITE.INI");
    if (existingMode) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[SITE]\n");
        f.close();
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(existingMode)), 0);
    }
    IniFile(path, holdsSecrets).write(QStringLiteral("Support Phone"), QStringLiteral("555-0100"));
    ::umask(mask);
    struct stat info = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 07777), modeAfter);
    // The store leaves a lock file beside the settings file, and no other file remains in the
    // folder.
    QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{"DVSITE.INI", "DVSITE.INI.lock"}));
}

void TestConfigStore::twoProcessesWritingLoseNothing()
{
    const int writes = 100;
    const QString probe = test::builtProgram(QStringLiteral("file_probe"));
    QProcess first;
    QProcess second;
    // Both probes start at once and each writes its own 100 keys into the same file. Every key
    // from both must be present afterwards, so neither save may drop keys the other process has
    // just added.
    first.start(probe,
                {QStringLiteral("write-many"), iniPath(), QStringLiteral("First"), QString::number(writes)});
    second.start(
        probe, {QStringLiteral("write-many"), iniPath(), QStringLiteral("Second"), QString::number(writes)});
    QVERIFY(first.waitForFinished(60000) && second.waitForFinished(60000));
    // Any output on either probe's stderr fails the test.
    QCOMPARE(first.readAllStandardError() + second.readAllStandardError(), QByteArray());
    QCOMPARE(first.exitCode() + second.exitCode(), 0);
    IniFile store(iniPath());
    for (int n = 1; n <= writes; ++n) {
        for (const QString& writer : {QStringLiteral("First"), QStringLiteral("Second")}) {
            const QString key = writer + QString::number(n);
            // Each key must read back as Integer n, and a missing key yields the default -1, which
            // fails the compare.
            QCOMPARE(store.read(key, IniValueKind::Integer, -1), QVariant(qlonglong(n)));
        }
    }
}

QTEST_GUILESS_MAIN(TestConfigStore)
#include "tst_config_store.moc"
