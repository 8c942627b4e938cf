// The two viewers on big inputs:
//  - the listing of an archive of 10,000 entries (read, sorted, every line's text
//    formatted), beside `unzip -l` of the same archive; goal under 1 s;
//  - a 50 MB log opened in the log viewer's model: the time to its first screen of
//    lines, beside reading the whole file into memory (what a whole-file viewer
//    needs at the least), and the time until every line is counted.
// Usage: bench_log_viewers [entries] [log megabytes]
#include "backup/archive_listing.h"
#include "backup/log_lines_model.h"
#include "backup/zip_archive.h"
#include "bench_timing.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

using namespace dv;
using namespace dv::bench;

namespace {

QString makeArchive(const QString& folder, int entries)
{
    const QString source = QDir(folder).filePath(QStringLiteral("report.txt"));
    QFile file(source);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(2000, 'r'));
    file.close();
    QList<ZipSourceFile> files;
    for (int i = 0; i < entries; ++i)
        files.append({source, QStringLiteral("Reports/%1/DVreports.%2").arg(i % 50).arg(i), 2000});
    const QString archive = QDir(folder).filePath(QStringLiteral("many.zip"));
    writeZip(archive, files, {});
    return archive;
}

QString makeLog(const QString& folder, qint64 megabytes)
{
    const QString path = QDir(folder).filePath(QStringLiteral("OvrNight.Log"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray block;
    for (int i = 0; block.size() < (1 << 20); ++i)
        block += "12/01/2026 22:00:01: Skipping file: \"DVreports." + QByteArray::number(i) +
                 "\"\tIt is already up to date\n";
    for (qint64 i = 0; i < megabytes; ++i)
        file.write(block);
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int entries = argc > 1 ? std::atoi(argv[1]) : 10000;
    const qint64 megabytes = argc > 2 ? std::atoll(argv[2]) : 50;
    QTemporaryDir work;
    const QString archive = makeArchive(work.path(), entries);

    Timing listing;
    for (int run = 0; run < 3; ++run)
        listing.keepBest(timingOf([&] {
            ArchiveListingModel model;
            model.setEntries(readArchiveListing(archive).entries);
            for (int row = 0; row < model.rowCount(); ++row)
                for (int column = 0; column < model.columnCount(); ++column)
                    model.index(row, column).data();
        }));
    const Timing unzipList = timingOf([&] {
        QProcess tool;
        tool.start(QStringLiteral("unzip"), {QStringLiteral("-l"), archive});
        tool.waitForFinished(-1);
        tool.readAllStandardOutput();
    });
    std::printf("archive listing of %d entries (goal < 1000 ms)\n", entries);
    printRatio("listing, every line formatted vs unzip -l", listing, unzipList);

    const QString log = makeLog(work.path(), megabytes);
    Timing firstLines;
    LogLinesModel model;
    firstLines = timingOf([&] {
        model.open(log);
        for (int row = 0; row < 60 && row < model.rowCount(); ++row)
            model.index(row).data();
    });
    const Timing wholeRead = timingOf([&] {
        QFile file(log);
        file.open(QIODevice::ReadOnly);
        file.readAll();
    });
    std::printf("log of %lld MB (goal: first lines < 100 ms)\n", megabytes);
    printRatio("first 60 lines vs reading the whole file", firstLines, wholeRead);
    const Timing allCounted = timingOf([&] {
        QEventLoop loop;
        QObject::connect(&model, &LogLinesModel::indexed, &loop, &QEventLoop::quit);
        if (!model.isIndexed())
            loop.exec();
    });
    std::printf("%-42s wall %7.1f ms   (%d lines, the view stays usable meanwhile)\n",
                "every line counted, in chunks", allCounted.wall, model.rowCount());
    Timing lastLines = timingOf([&] {
        for (int row = model.rowCount() - 60; row < model.rowCount(); ++row)
            model.index(row).data();
    });
    std::printf("%-42s wall %7.1f ms\n", "last 60 lines read", lastLines.wall);
    return 0;
}
