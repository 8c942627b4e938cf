/*
 * Finds an item by exact serial the way the browser's lists show it. First it takes the series of
 * the lowest-numbered item with that serial. Then it walks the templates, trying that series when
 * the template owns it and the template's first series otherwise. Three prepared queries are
 * reused for every template through firstInt.
 */
#include "inventory/vault_search.h"

#include "database/db_connection.h"

#include "inventory/vault_sql.h"

#include <QSqlQuery>

namespace dv {

namespace {

// Binds the values by position, runs the query and returns its first column. It returns 0 when no
// row comes back, so 0 stands for none in the loop below.
int firstInt(QSqlQuery& q, const QVariantList& params)
{
    for (qsizetype i = 0; i < params.size(); ++i)
        q.bindValue(int(i), params[i]);
    DbConnection::run(q);
    return q.next() ? q.value(0).toInt() : 0;
}

} // namespace

VaultSearchResult searchVault(const DbConnection& db, const QList<int>& templateIds, const QString& serial)
{
    VaultSearchResult result;
    QSqlQuery first =
        db.exec(QStringLiteral("SELECT IvMasterID FROM %1 WHERE IvSerial = ? ORDER BY DetailIdCode LIMIT 1")
                    .arg(vaultTable("IvDetail")),
                {serial});
    if (!first.next())
        return result;
    result.anyItem = true;
    const int itemSeries = first.value(0).toInt();
    QSqlQuery ownsSeries =
        db.prepare(QStringLiteral("SELECT MasterIdCode FROM %1 WHERE MasterIdCode = ? AND TemplateID = ?")
                       .arg(vaultTable("IvMaster")));
    QSqlQuery firstSeries = db.prepare(
        QStringLiteral("SELECT MasterIdCode FROM %1 WHERE TemplateID = ? ORDER BY MasterIdCode LIMIT 1")
            .arg(vaultTable("IvMaster")));
    QSqlQuery item = db.prepare(
        QStringLiteral(
            "SELECT DetailIdCode FROM %1 WHERE IvMasterID = ? AND IvSerial = ? ORDER BY DetailIdCode LIMIT 1")
            .arg(vaultTable("IvDetail")));
    for (int templateId : templateIds) {
        // This is set before the test, so a failed search reports the last template tried.
        result.templateId = templateId;
        int series = firstInt(ownsSeries, {itemSeries, templateId});
        if (series == 0)
            series = firstInt(firstSeries, {templateId});
        const int detailId = series == 0 ? 0 : firstInt(item, {series, serial});
        if (detailId != 0) {
            result.found = true;
            result.masterId = series;
            result.detailId = detailId;
            return result;
        }
    }
    return result;
}

} // namespace dv
