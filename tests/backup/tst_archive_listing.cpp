/*
 * Checks how zip archives are read into listings, how one entry is shown in the listing columns,
 * the ratio and folder helpers, the messages for archives that cannot be read, the choice of
 * archives offered from a folder, and the progress reported while writing. Tests that need files
 * write them into one temporary folder held by the test object, build archives with writeZip and
 * read them back with readArchiveListing, so the writer and reader are checked against each other.
 * Data-driven tests pair a _data method that declares columns and rows with a method that fetches
 * one row at a time.
 */
#include "backup/archive_listing.h"
#include "backup/backup_status.h"
#include "backup/zip_archive.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace dv;

class TestArchiveListing : public QObject
{
    Q_OBJECT

private slots:
    void listsEveryEntrySortedByStoredName();
    void showsAnEntryInTheListingsColumns();
    void ratioOfSizes_data();
    void ratioOfSizes();
    void folderOfStoredName_data();
    void folderOfStoredName();
    void unreadableArchiveSaysWhy_data();
    void unreadableArchiveSaysWhy();
    void offersTheZipFilesOfTheArchiveFolder();
    void writingFollowsTheBytesOfABigFile();

private:
    // Writes the bytes under the temporary folder, creating any parent folders, and returns the
    // full path; a failed open or short write aborts the whole run through qFatal rather than
    // failing one test.
    QString writeFile(const QString& name, const QByteArray& bytes);
    // Shared by all tests of the object, so files from earlier tests remain until it is destroyed
    // and file names must not clash between tests.
    QTemporaryDir m_dir;
};

QString TestArchiveListing::writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write a test file");
    return path;
}

void TestArchiveListing::listsEveryEntrySortedByStoredName()
{
    // Thousands of entries with long lines: far past what 64000 characters of
    // listing text would hold; every one is listed.
    const QString source = writeFile(QStringLiteral("src/tiny.txt"), "x");
    QList<ZipSourceFile> files;
    const int count = 3000;
    // Entries are added in descending order so the listing's own sort is exercised; five-digit
    // zero padding makes text order match number order, so file00000 comes before file02999.
    for (int i = count - 1; i >= 0; --i)
        files.append(
            {source,
             QStringLiteral("Reports/a-rather-long-folder-name/file%1.txt").arg(i, 5, 10, QLatin1Char('0')),
             1});
    // Though added last, this entry is expected first, because DATA sorts before Reports.
    files.append({source, QStringLiteral("DATA/AgencyDB.db"), 1});
    const QString archive = m_dir.filePath(QStringLiteral("many.zip"));
    QCOMPARE(writeZip(archive, files, {}), int(backup_status::Ok));

    const ArchiveListing listing = readArchiveListing(archive);
    QCOMPARE(listing.status, int(backup_status::Ok));
    QCOMPARE(listing.entries.size(), count + 1);
    QCOMPARE(listing.entries.first().name, QStringLiteral("DATA/AgencyDB.db"));
    QCOMPARE(listing.entries.at(1).name, QStringLiteral("Reports/a-rather-long-folder-name/file00000.txt"));
    QCOMPARE(listing.entries.last().name, QStringLiteral("Reports/a-rather-long-folder-name/file02999.txt"));
    // An Ok status has no message to show.
    QVERIFY(listingMessage(listing.status).isEmpty());
}

void TestArchiveListing::showsAnEntryInTheListingsColumns()
{
    ZipEntryInfo entry;
    entry.name = QStringLiteral("DATA/AgencyDB.db");
    entry.modified = QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9));
    entry.size = 5242880;
    entry.packed = 1310720;
    // A fixed US English locale keeps the expected date, time and number texts independent of the
    // machine's settings.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QStringList line;
    // One text per column, taken in the order of ListingColumn, which is also the order of
    // listingHeaders.
    for (int column = 0; column < listingHeaders().size(); ++column)
        line.append(listingText(entry, ListingColumn(column), us));
    QCOMPARE(listingHeaders(), (QStringList{"Name", "Date", "Time", "Size", "Packed", "Ratio", "Path"}));
    QCOMPARE(line.at(0), QStringLiteral("AgencyDB.db"));
    QCOMPARE(line.at(1), QStringLiteral("3/7/26"));
    QCOMPARE(line.at(2), QStringLiteral("2:05:09 PM"));
    // 1,310,720 packed from 5,242,880 keeps a quarter, so the ratio is 75%; the Path column shows
    // the folder part of the stored name.
    QCOMPARE(line.mid(3), (QStringList{"5,242,880", "1,310,720", "75%", "DATA"}));

    ArchiveListingModel model(us);
    model.setEntries({entry});
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, int(ListingColumn::Packed)).data().toString(), QStringLiteral("1,310,720"));
    QCOMPARE(model.index(0, int(ListingColumn::Ratio)).data(Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignCenter));
    QCOMPARE(model.headerData(6, Qt::Horizontal).toString(), QStringLiteral("Path"));
}

void TestArchiveListing::ratioOfSizes_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("packed");
    QTest::addColumn<int>("ratio");
    QTest::newRow("stored") << qint64(1000) << qint64(1000) << 0;
    QTest::newRow("a quarter kept") << qint64(1000) << qint64(250) << 75;
    // 1 of 3 saves 66.67%, which rounds up to 67 rather than truncating to 66.
    QTest::newRow("rounded") << qint64(3) << qint64(1) << 67;
    // Both an empty file and one that deflate made larger give 0, never a negative or undefined
    // ratio.
    QTest::newRow("empty file") << qint64(0) << qint64(2) << 0;
    QTest::newRow("grown by deflate") << qint64(10) << qint64(12) << 0;
    // Sizes past 32 bits must not overflow: 2 billion of 8 billion still gives 75.
    QTest::newRow("beyond 32 bits") << qint64(8'000'000'000) << qint64(2'000'000'000) << 75;
}

void TestArchiveListing::ratioOfSizes()
{
    QFETCH(qint64, size);
    QFETCH(qint64, packed);
    QFETCH(int, ratio);
    QCOMPARE(compressionRatio(size, packed), ratio);
}

void TestArchiveListing::folderOfStoredName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::newRow("data file") << "DATA/AgencyDB.db"
                               << "DATA";
    QTest::newRow("nested") << "home/clerk/dvapc/Reports/DVINVShip"
                            << "home/clerk/dvapc/Reports";
    QTest::newRow("no folder") << "notes.txt"
                               << "";
    // A name that starts with the separator keeps "/" as its folder rather than an empty string.
    QTest::newRow("root keeps its separator") << "/AgencyDB.db"
                                              << "/";
}

void TestArchiveListing::folderOfStoredName()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QCOMPARE(storedFolder(name), folder);
}

void TestArchiveListing::unreadableArchiveSaysWhy_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a zip") << QByteArray("this is not an archive at all, just text") << true
                               << "The archive file is corrupted. Try using the Fix option on it.";
    QTest::newRow("missing") << QByteArray() << false
                             << "Could not access the Zip file or one of the files to process.";
}

void TestArchiveListing::unreadableArchiveSaysWhy()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, exists);
    QFETCH(QString, message);
    // The data tag names the file, so each row has its own file in the shared folder.
    const QString name = QStringLiteral("bad-%1.zip").arg(QString::fromLatin1(QTest::currentDataTag()));
    // For the missing row nothing is written, so the path names a file that does not exist.
    const QString path = exists ? writeFile(name, bytes) : m_dir.filePath(name);
    const ArchiveListing listing = readArchiveListing(path);
    QVERIFY(listing.entries.isEmpty());
    QCOMPARE(listingMessage(listing.status), message);
    QVERIFY(backup_status::isErrorMessage(listing.status));
}

void TestArchiveListing::offersTheZipFilesOfTheArchiveFolder()
{
    const QString folder = m_dir.filePath(QStringLiteral("Archive"));
    // Only the two visible zip files are expected back: the extension is matched regardless of
    // case, while the text file and the dot-prefixed hidden file are left out.
    for (const QString& name : {QStringLiteral("Monday.zip"), QStringLiteral("AutoBackup20260115-2230.Zip"),
                                QStringLiteral("notes.txt"), QStringLiteral(".hidden.zip")})
        writeFile(QStringLiteral("Archive/") + name, "x");
    // A folder whose name ends in .zip must not be offered; the loop checks that each choice is a
    // file.
    QDir(folder).mkdir(QStringLiteral("folder.zip"));
    QStringList shown;
    for (const ArchiveChoice& choice : archiveChoices(folder)) {
        shown.append(choice.shown);
        QVERIFY(QFileInfo(choice.path).isFile());
    }
    // Shown names drop the extension and come sorted by name.
    QCOMPARE(shown, (QStringList{"AutoBackup20260115-2230", "Monday"}));
    // A folder that does not exist gives no choices rather than an error.
    QVERIFY(archiveChoices(m_dir.filePath(QStringLiteral("none"))).isEmpty());
}

void TestArchiveListing::writingFollowsTheBytesOfABigFile()
{
    // One big file: the progress moves while it is compressed, not only once it is in.
    QByteArray bytes;
    // Builds about 4 MiB of text rows whose numbers vary from row to row, large enough for many
    // progress calls yet compressible to under half its size.
    for (int i = 0; bytes.size() < 4 * 1024 * 1024; ++i)
        bytes += "IvDetail row " + QByteArray::number(i * 7919 % 100003) + '\n';
    const QString source = writeFile(QStringLiteral("big/AgencyDB.db"), bytes);
    const QDateTime stamp(QDate(2025, 6, 30), QTime(17, 45, 10));
    QFile file(source);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // A fixed modification time lets the stored entry time be compared afterwards.
    QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();
    QList<double> fractions;
    const QString archive = m_dir.filePath(QStringLiteral("big.zip"));
    // The callback gets the entry name and the fraction done; it must be called many times within
    // this one file, never going backwards, and finish at exactly 1.0.
    QCOMPARE(writeZip(archive, {{source, QStringLiteral("DATA/AgencyDB.db"), bytes.size()}},
                      [&](const QString& entry, double fraction) {
                          QCOMPARE(entry, QStringLiteral("DATA/AgencyDB.db"));
                          fractions.append(fraction);
                      }),
             int(backup_status::Ok));
    QVERIFY2(fractions.size() > 10, qPrintable(QString::number(fractions.size())));
    QVERIFY(std::is_sorted(fractions.begin(), fractions.end()));
    QCOMPARE(fractions.last(), 1.0);

    const ArchiveListing listing = readArchiveListing(archive);
    QCOMPARE(listing.entries.size(), 1);
    QCOMPARE(listing.entries.first().size, qint64(bytes.size()));
    // Under half the original size shows the entry was compressed, not stored.
    QVERIFY(listing.entries.first().packed < bytes.size() / 2);
    // Zip times are kept to two seconds.
    QVERIFY(qAbs(listing.entries.first().modified.secsTo(stamp)) <= 2);
    ZipReader reader(archive);
    // The reader's own check of the written archive must also report Ok.
    QCOMPARE(reader.check(0), int(backup_status::Ok));
}

QTEST_GUILESS_MAIN(TestArchiveListing)
#include "tst_archive_listing.moc"
