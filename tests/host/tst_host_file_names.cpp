/*
 * Tests two functions for host files. hostFilePath joins a reports folder and a plain host file
 * name, and throws Error for any name that could leave that folder. setAsideHostFile renames a
 * file to its name plus a stamp from the clock, an optional mark and a trailing tilde. A fixed
 * clock makes every stamp known in advance. Each set-aside test works in its own temporary folder,
 * so a listing of that folder shows exactly the files left.
 */
#include "core/clock.h"
#include "core/errors.h"
#include "host/host_file_names.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;

namespace {

// The fixed time behind every stamp. It appears in the expected names as year-month-day, a dot,
// then hours-minutes-seconds.
const QDateTime afternoon(QDate(2024, 1, 31), QTime(14, 5, 9));

// Unlike the shared helper, it creates no folder, since the temporary folder already exists.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Gives an empty array when the file cannot be opened.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class HostFileNamesTest : public QObject
{
    Q_OBJECT

private slots:
    void plainNameLiesInReportsFolder_data();
    void plainNameLiesInReportsFolder();
    void nameLeavingFolderIsRefused_data();
    void nameLeavingFolderIsRefused();
    void setAsideKeepsFileUnderStampedName_data();
    void setAsideKeepsFileUnderStampedName();
    void setAsideNeverOverwrites();
    void setAsideOfMissingFileFails();
};

void HostFileNamesTest::plainNameLiesInReportsFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::newRow("order file") << "/data/Reports/"
                                << "DVINVOrder"
                                << "/data/Reports/DVINVOrder";
    // A separator is added only when the folder lacks one.
    QTest::newRow("folder without slash") << "/data/Reports"
                                          << "INVBatch.dv"
                                          << "/data/Reports/INVBatch.dv";
    QTest::newRow("title file") << "/data/Reports/"
                                << "DVTITLE.20240131"
                                << "/data/Reports/DVTITLE.20240131";
    // Dots inside a name are allowed; only names that are exactly a dot or two dots are refused.
    QTest::newRow("dots inside a name") << "/data/Reports/"
                                        << "dvreports..x"
                                        << "/data/Reports/dvreports..x";
}

void HostFileNamesTest::plainNameLiesInReportsFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, path);
    QCOMPARE(hostFilePath(folder, name), path);
}

void HostFileNamesTest::nameLeavingFolderIsRefused_data()
{
    QTest::addColumn<QString>("name");
    // Refused: a parent step, an absolute path, any separator forward or back, a name of only
    // dots, an empty name, and a name holding a line break.
    QTest::newRow("parent") << "../x";
    QTest::newRow("absolute") << "/etc/x";
    QTest::newRow("down and out") << "a/../../x";
    QTest::newRow("backslashes") << "..\\x";
    // Even a subfolder that stays inside the folder is refused, as only plain names pass.
    QTest::newRow("subfolder") << "a/x";
    QTest::newRow("dot-dot") << "..";
    QTest::newRow("dot") << ".";
    QTest::newRow("empty") << "";
    QTest::newRow("line break") << "DVINVOrder\n";
}

void HostFileNamesTest::nameLeavingFolderIsRefused()
{
    QFETCH(QString, name);
    QVERIFY_THROWS_EXCEPTION(Error, hostFilePath(QStringLiteral("/data/Reports/"), name));
}

void HostFileNamesTest::setAsideKeepsFileUnderStampedName_data()
{
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("newName");
    // An empty mark adds nothing between the stamp and the tilde. A mark adds a dot and then the
    // mark.
    QTest::newRow("sent or applied") << ""
                                     << "INVBatch.dv.2024-01-31.14-05-09~";
    QTest::newRow("rejected") << "rejected"
                              << "INVBatch.dv.2024-01-31.14-05-09.rejected~";
}

void HostFileNamesTest::setAsideKeepsFileUnderStampedName()
{
    QFETCH(QString, mark);
    QFETCH(QString, newName);
    ScopedFixedClock clock(afternoon);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("INVBatch.dv"));
    writeFile(path, "line 1\r\n");

    // The new full path is returned.
    QCOMPARE(setAsideHostFile(path, mark), dir.filePath(newName));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(contents(dir.filePath(newName)), QByteArray("line 1\r\n"));
    // The folder holds only the renamed file, so no copy of the original remains.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{newName});
}

void HostFileNamesTest::setAsideNeverOverwrites()
{
    // Two files of the same name set aside within one second both stay.
    ScopedFixedClock clock(afternoon);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DVINVShip"));
    writeFile(path, "first");
    const QString first = setAsideHostFile(path);
    writeFile(path, "second");
    const QString second = setAsideHostFile(path);
    writeFile(path, "third");
    const QString third = setAsideHostFile(path);

    QCOMPARE(first, dir.filePath(QStringLiteral("DVINVShip.2024-01-31.14-05-09~")));
    // A name clash adds .2, .3 and so on before the tilde; the first file set aside gets no
    // number.
    QCOMPARE(second, dir.filePath(QStringLiteral("DVINVShip.2024-01-31.14-05-09.2~")));
    QCOMPARE(third, dir.filePath(QStringLiteral("DVINVShip.2024-01-31.14-05-09.3~")));
    QCOMPARE(contents(first), QByteArray("first"));
    QCOMPARE(contents(second), QByteArray("second"));
    QCOMPARE(contents(third), QByteArray("third"));
}

void HostFileNamesTest::setAsideOfMissingFileFails()
{
    ScopedFixedClock clock(afternoon);
    QTemporaryDir dir;
    // A missing file throws, and nothing is created in the folder.
    QVERIFY_THROWS_EXCEPTION(Error, setAsideHostFile(dir.filePath(QStringLiteral("DVINVOrder"))));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// GUI-less, as only files and the clock are used.
QTEST_GUILESS_MAIN(HostFileNamesTest)
#include "tst_host_file_names.moc"
