/*
 * Checks LogLines, which reads a text file and indexes its lines in chunks of a given size,
 * together with expandTabs and LogLinesModel, which indexes the first part of a file when it opens
 * and the rest from the event loop. The chunk tests read the same text with chunk sizes from one
 * byte upward and require the same lines and longest length every time. The model test watches
 * rowsInserted to see rows announced in order without gaps, and waits for the indexed signal
 * before checking the last row.
 */
#include "backup/log_lines.h"
#include "backup/log_lines_model.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;

class TestLogLines : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryLineWhateverTheChunks_data();
    void readsEveryLineWhateverTheChunks();
    void expandsTabsToEightColumns_data();
    void expandsTabsToEightColumns();
    void modelShowsFirstLinesAtOnceAndTheRestLater();
    void missingFileDoesNotOpen();

private:
    QString writeFile(const QByteArray& bytes);
    QTemporaryDir m_dir;
    int m_files = 0;
};

QString TestLogLines::writeFile(const QByteArray& bytes)
{
    // Each call writes a new numbered file, log1.txt, log2.txt and so on, so data rows never share
    // a file.
    const QString path = m_dir.filePath(QStringLiteral("log%1.txt").arg(++m_files));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test log");
    return path;
}

void TestLogLines::readsEveryLineWhateverTheChunks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<qint64>("longest");
    QTest::addColumn<qint64>("chunk");
    // The first line is 60 bytes long: chunks of 61 end just after its line break, chunks of 1
    // split every byte, and 1 << 20 takes the whole file at once.
    const QByteArray text = "12/01/2026 22:00:01: Backup Completed Successfully to /a.zip\n"
                            "Skipping file: \"DVINVShip\" File not found\n\nlast";
    const QStringList lines = {QStringLiteral("12/01/2026 22:00:01: Backup Completed Successfully to /a.zip"),
                               QStringLiteral("Skipping file: \"DVINVShip\" File not found"), QString(),
                               QStringLiteral("last")};
    for (qint64 chunk : {qint64(1), qint64(2), qint64(7), qint64(61), qint64(1 << 20)}) {
        // A trailing line break adds no line, while the empty middle line is kept.
        QTest::addRow("unfinished last line, chunks of %lld", chunk) << text << lines << qint64(60) << chunk;
        QTest::addRow("line break at the end, chunks of %lld", chunk) << text + "\n"
                                                                      << lines << qint64(60) << chunk;
    }
    QTest::newRow("empty file") << QByteArray() << QStringList() << qint64(0) << qint64(3);
    // The longest line counts the '\r' (4 bytes for "one\r"), though line() returns the text
    // without it.
    QTest::newRow("windows line breaks")
        << QByteArray("one\r\ntwo\r\n") << QStringList{"one", "two"} << qint64(4) << qint64(3);
    // The longest line is counted in bytes: "Café Ñ" is 6 characters but 8 bytes in UTF-8.
    QTest::newRow("utf-8 text") << QByteArray("Café Ñ\n") << QStringList{QStringLiteral("Café Ñ")}
                                << qint64(8) << qint64(3);
}

void TestLogLines::readsEveryLineWhateverTheChunks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(qint64, longest);
    QFETCH(qint64, chunk);
    LogLines log;
    QVERIFY(log.open(writeFile(bytes)));
    int steps = 0;
    // The step cap ends the loop even if indexing never finishes, so a stuck index fails the check
    // below instead of hanging.
    while (!log.isIndexed() && steps++ < 10000)
        log.indexMore(chunk);
    QVERIFY(log.isIndexed());
    QCOMPARE(log.lineCount(), qint64(lines.size()));
    QStringList read;
    for (qint64 row = 0; row < log.lineCount(); ++row)
        read.append(log.line(row));
    QCOMPARE(read, lines);
    QCOMPARE(log.longestLine(), longest);
    // A row past the last one reads as empty.
    QVERIFY(log.line(log.lineCount()).isEmpty());
}

void TestLogLines::expandsTabsToEightColumns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expanded");
    // Stops fall every eight columns: after "abc" the tab adds five spaces to reach column 8, a
    // tab at column 8 adds a full eight, and "a\t\tb" gets 7 and then 8 spaces.
    QTest::newRow("leading tab") << "\tx"
                                 << "        x";
    QTest::newRow("tab after text") << "abc\tx"
                                    << "abc     x";
    QTest::newRow("tab at a stop") << "abcdefgh\tx"
                                   << "abcdefgh        x";
    QTest::newRow("two tabs") << "a\t\tb"
                              << "a               b";
    QTest::newRow("no tab") << "plain"
                            << "plain";
}

void TestLogLines::expandsTabsToEightColumns()
{
    QFETCH(QString, text);
    QFETCH(QString, expanded);
    QCOMPARE(expandTabs(text), expanded);
}

void TestLogLines::modelShowsFirstLinesAtOnceAndTheRestLater()
{
    // Far more than the first chunk: the model has the first lines when opened and
    // gathers the rest from the event loop, announcing every row it adds.
    QByteArray bytes;
    const int lineCount = 40000;
    for (int i = 0; i < lineCount; ++i)
        bytes +=
            "line " + QByteArray::number(i) + " of the overnight log, with some text to make it longer\n";
    // The file is more than four first chunks long, so open cannot have indexed all of it.
    QVERIFY(bytes.size() > LogLinesModel::firstChunk * 4);
    LogLinesModel model;
    int announced = 0;
    connect(&model, &QAbstractItemModel::rowsInserted, this, [&](const QModelIndex&, int first, int last) {
        // Each insertion must start at the row after the last one announced, so rows arrive in
        // order, with no gaps or overlaps.
        QCOMPARE(first, announced);
        announced = last + 1;
    });
    QSignalSpy indexed(&model, &LogLinesModel::indexed);
    QVERIFY(model.open(writeFile(bytes)));
    // Right after open, some rows are there, but not all 40000.
    QVERIFY(model.rowCount() > 0);
    QVERIFY(model.rowCount() < lineCount);
    QCOMPARE(model.index(0).data().toString(),
             QStringLiteral("line 0 of the overnight log, with some text to make it longer"));
    // The rest is indexed from the event loop, which QSignalSpy::wait runs for up to five seconds.
    QVERIFY(indexed.wait(5000));
    QCOMPARE(model.rowCount(), lineCount);
    QCOMPARE(announced, lineCount);
    QCOMPARE(model.index(lineCount - 1).data().toString().section(QLatin1Char(' '), 0, 1),
             QStringLiteral("line %1").arg(lineCount - 1));
    // Closing drops every row.
    model.close();
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.isOpen());
}

void TestLogLines::missingFileDoesNotOpen()
{
    LogLinesModel model;
    QVERIFY(!model.open(m_dir.filePath(QStringLiteral("absent.log"))));
    QCOMPARE(model.rowCount(), 0);
}

QTEST_GUILESS_MAIN(TestLogLines)
#include "tst_log_lines.moc"
