#pragma once

// What the benchmarks on a big vault share: timing a run, and filling the vault.
#include "core/clock.h"
#include "database/data_module.h"
#include "database/db_connection.h"
#include "database/field_names.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace dv::bench {

inline QString isoToday()
{
    return Clock::currentDateTime().date().toString(Qt::ISODate);
}

// Wall-clock and processor time of one run, in milliseconds. The processor time
// leaves out the waits for the disk and for other programs on a busy machine.
struct Timing
{
    double wall = 1e300;
    double cpu = 1e300;

    // Keeps the better of this and another run, each figure on its own.
    void keepBest(const Timing& other)
    {
        wall = std::min(wall, other.wall);
        cpu = std::min(cpu, other.cpu);
    }
};

inline Timing timingOf(const std::function<void()>& run)
{
    QElapsedTimer timer;
    const std::clock_t cpuStart = std::clock();
    timer.start();
    run();
    return {timer.nsecsElapsed() / 1e6, (std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC};
}

inline double millisecondsOf(const std::function<void()>& run)
{
    return timingOf(run).wall;
}

// The vault's size from the command line: [series] [items per series], 100 series of
// 10,000 items unless given.
struct VaultSize
{
    int series = 100;
    int perSeries = 10000;

    static VaultSize fromArguments(int argc, char** argv)
    {
        VaultSize size;
        if (argc > 1)
            size.series = std::atoi(argv[1]);
        if (argc > 2)
            size.perSeries = std::atoi(argv[2]);
        return size;
    }
};

// The template of the vault's decals: tracked item by item, serials "aa9999", tag code "DC27".
inline int addDecalTemplate(DataModule& dm)
{
    return dm.allTemplates().insert({{field::IvDescription, "DECAL 2027"},
                                     {field::IvTagType, "D"},
                                     {field::IvType, "D"},
                                     {field::IvTagCode, "DC27"},
                                     {field::IvBeginTemplate, "aa9999"},
                                     {field::IvEndTemplate, "aa9999"}});
}

// The vault: `series` series of `perSeries` items of the template (serials of two
// letters and four digits), every item Available with its history row.
inline void fillVault(DbConnection& db, int templateId, int series, int perSeries, const QString& clerk)
{
    Transaction t(db);
    const QString today = isoToday();
    for (int s = 0; s < series; ++s) {
        const QString prefix = QString(QChar('A' + s / 26)) + QChar('A' + s % 26);
        QSqlQuery m =
            db.exec(QStringLiteral("INSERT INTO \"IvMaster\" (TemplateID, IvSerialBeg, IvSerialEnd, "
                                   "IvCount, IvAvailable, IvRcvdDate, IvModDate, IvClerk) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {templateId, prefix + QStringLiteral("0000"),
                     prefix + QString::number(perSeries - 1).rightJustified(4, '0'), perSeries, perSeries,
                     today, today, clerk});
        db.exec(
            QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < ? - 1) "
                           "INSERT INTO \"IvDetail\" (IvMasterID, IvGroupID, IvSerial, IvStat, IvRcvdDate, "
                           "IvModDate, IvClerk) SELECT ?, -1, ? || printf('%04d', x), 'A', ?, ?, ? FROM n"),
            {perSeries, m.lastInsertId(), prefix, today, today, clerk});
    }
    db.exec(
        QStringLiteral("INSERT INTO \"IvHistry\" (IvDetailID, IvNewStat, IvAction, IvModDate, IvClerk) "
                       "SELECT DetailIdCode, 'A', 'A', IvModDate || ' 08:00:00', IvClerk FROM \"IvDetail\""));
    t.commit();
}

} // namespace dv::bench
