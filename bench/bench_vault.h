#pragma once

#include "bench_timing.h"
#include "core/clock.h"
#include "database/data_module.h"
#include "database/db_connection.h"
#include "database/field_names.h"

#include <QSqlQuery>
#include <QString>
#include <cstdlib>

namespace dv::bench {

// The big vault the benchmarks share: `series` series of `perSeries` decals of one
// template, serials "AA0000" on (two letters for the series, four digits for the
// item), every item in the vault ("A") with its history row, written by bare SQL in
// one transaction. Item keys follow the serials: series s, item x has key
// s * perSeries + x + 1.

inline QString today()
{
    return Clock::currentDateTime().date().toString(Qt::ISODate);
}

// The two letters of series `s` (0-based).
inline QString seriesPrefix(int s)
{
    return QString(QChar('A' + s / 26)) + QChar('A' + s % 26);
}

// The serial of item `x` (0-based) of series `s`.
inline QString vaultSerial(int s, int x)
{
    return seriesPrefix(s) + QString::number(x).rightJustified(4, QLatin1Char('0'));
}

// The template of the vault's decals; returns its key.
inline int addVaultTemplate(DataModule& dm)
{
    return dm.allTemplates().insert({{field::IvDescription, "DECAL 2027"},
                                     {field::IvTagType, "D"},
                                     {field::IvType, "D"},
                                     {field::IvTagCode, "DC27"},
                                     {field::IvBeginTemplate, "aa9999"},
                                     {field::IvEndTemplate, "aa9999"}});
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

inline void bindValues(QSqlQuery& q, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
}

// Binds `values` in order to a prepared statement and runs it.
inline void bindAll(QSqlQuery& q, const QVariantList& values)
{
    bindValues(q, values);
    DbConnection::run(q);
}

// Binds `values` in order to a prepared INSERT ... RETURNING its key, runs it and gives the key.
inline int insertBound(QSqlQuery& insert, const QVariantList& values)
{
    bindValues(insert, values);
    return DbConnection::runInsert(insert);
}

// The rows go in by a few set statements, the same on either engine (a serial's four
// digits as the text of 10000 + x without its first digit); on a server the table
// statistics are brought up to date afterwards, as the server's own upkeep would.
inline void fillVault(DbConnection& db, int templateId, int series, int perSeries, const QString& clerk)
{
    Transaction t(db);
    for (int s = 0; s < series; ++s) {
        const int masterId = db.insertRow(
            QStringLiteral(
                "INSERT INTO IvMaster (TemplateID, IvSerialBeg, IvSerialEnd, IvCount, IvAvailable, "
                "IvRcvdDate, IvModDate, IvClerk) VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING MasterIdCode"),
            {templateId, vaultSerial(s, 0), vaultSerial(s, perSeries - 1), perSeries, perSeries, today(),
             today(), clerk});
        db.exec(
            QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < ? - 1) "
                           "INSERT INTO IvDetail (IvMasterID, IvGroupID, IvSerial, IvStat, IvRcvdDate, "
                           "IvModDate, IvClerk) "
                           "SELECT ?, -1, ? || substr(CAST(10000 + x AS TEXT), 2), 'A', ?, ?, ? FROM n"),
            {perSeries, masterId, seriesPrefix(s), today(), today(), clerk});
    }
    db.exec(QStringLiteral("INSERT INTO IvHistry (IvDetailID, IvNewStat, IvAction, IvModDate, IvClerk) "
                           "SELECT DetailIdCode, 'A', 'A', IvModDate || ' 08:00:00', IvClerk FROM IvDetail"));
    t.commit();
    if (db.onServer())
        db.exec(QStringLiteral("ANALYZE"));
}

} // namespace dv::bench
