/*
 * Gives repair tests a signed-in agency database that they write to directly. The constructor
 * signs in through DataModuleFixture, releases its data module and opens a plain connection. The
 * add helpers insert templates, dealers, series, groups and items with raw SQL and return their
 * keys. Since these rows bypass the data module's commands, nothing keeps counts in step, which
 * lets a test unbalance the books on purpose. close and reopen drop and restore the connection.
 */
#pragma once

#include "../database/data_module_fixture.h"
#include "core/vocabularies.h"
#include "database/db_connection.h"

#include <QDate>
#include <QSqlQuery>
#include <memory>

namespace dv::test {

// An agency database with every table of the dealer and inventory groups, written row by
// row with plain SQL so that a test can put the books out of balance on purpose.
struct BooksFixture
{
    DataModuleFixture base;
    std::unique_ptr<DbConnection> db;

    BooksFixture()
    {
        base.openSignedIn();
        // The data module is released, so all later writes go through db.
        base.dm.reset();
        reopen();
    }
    void reopen() { db = base.connect(); }
    void close() { db.reset(); }
    QString path() const { return base.databasePath(); }
    QString repairFolder() const { return base.environment.dataFolder() + QStringLiteral("Repair/"); }

    // `sql` inserts one row and ends in RETURNING its key.
    int insert(const QString& sql, const QVariantList& params) { return db->insertRow(sql, params); }
    int scalar(const QString& sql, const QVariantList& params = {}) const
    {
        QSqlQuery q = db->exec(sql, params);
        // Returns -1 when the query yields no row; a NULL first value reads as 0 through toInt.
        return q.next() ? q.value(0).toInt() : -1;
    }
    int addTemplate(const QString& invType, const QString& description = QStringLiteral("PLATES"))
    {
        return insert(QStringLiteral("INSERT INTO IvTplate (IvDescription, IvType, IvTagType) VALUES (?, ?, "
                                     "'P') RETURNING TemplateIdCode"),
                      {description.isEmpty() ? QVariant() : QVariant(description), invType});
    }
    int addDealer()
    {
        return insert(
            QStringLiteral("INSERT INTO DVDealer (Name) VALUES ('ACME MOTORS') RETURNING DealerIdCode"), {});
    }
    int addSeries(int templateId, const QDate& received, int available,
                  const QString& serialBeg = QStringLiteral("A0001"))
    {
        return insert(
            QStringLiteral("INSERT INTO IvMaster (TemplateID, IvSerialBeg, IvCount, IvAvailable, IvRcvdDate) "
                           "VALUES (?, ?, ?, ?, ?) RETURNING MasterIdCode"),
            {templateId, serialBeg, available, available, received.toString(Qt::ISODate)});
    }
    int addGroup(int seriesId, int dealerId, int available, bool printed, const QDate& received)
    {
        return insert(
            QStringLiteral("INSERT INTO IvGroups (IvMasterID, IvDealerID, IvStat, IvAvailable, IvPrint, "
                           "IvRcvdDate) VALUES (?, ?, 'G', ?, ?, ?) RETURNING GroupIdCode"),
            {seriesId, dealerId, available, printed ? 1 : 0, received.toString(Qt::ISODate)});
    }
    int addItem(int seriesId, const QString& status, int groupId = 0)
    {
        const int id = insert(
            QStringLiteral("INSERT INTO IvDetail (IvMasterID, IvGroupID, IvSerial, IvStat) "
                           "VALUES (?, ?, ?, ?) RETURNING DetailIdCode"),
            {seriesId, groupId ? QVariant(groupId) : QVariant(),
             QStringLiteral("S%1").arg(scalar(QStringLiteral("SELECT COUNT(*) FROM IvDetail"))), status});
        // Every item also gets one history row, whose new status and action are both the given
        // status.
        db->exec(QStringLiteral("INSERT INTO IvHistry (IvDetailID, IvNewStat, IvAction) VALUES (?, ?, ?)"),
                 {id, status, status});
        return id;
    }
    // COUNT always returns a row, so this gives the table's row count.
    int rows(const QString& table) const { return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table); }
};

} // namespace dv::test
