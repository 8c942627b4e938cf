#include "repair/consistency_check.h"

#include "core/vocabularies.h"
#include "database/agency_shape.h"
#include "database/db_connection.h"

#include <QSqlError>

namespace dv {

namespace {

struct RowCheck
{
    QString table;
    QString sql; // selects one row per imbalance: its key, then what the text shows
    QVariantList params;
    QString text; // %1 the key, %2 and %3 the further columns
};

// Series and groups of templates tracked item by item (IvType "D").
const QString itemByItemSeries = QStringLiteral("SELECT m.MasterIdCode FROM IvMaster m JOIN IvTplate t ON "
                                                "t.TemplateIdCode = m.TemplateID WHERE t.IvType = 'D'");

QList<RowCheck> rowChecks()
{
    return {
        {QStringLiteral("IvMaster"),
         QStringLiteral(
             "SELECT m.MasterIdCode, COALESCE(m.IvAvailable, 0), "
             "(SELECT COUNT(*) FROM IvDetail d WHERE d.IvMasterID = m.MasterIdCode AND d.IvStat = ?) AS n "
             "FROM IvMaster m WHERE m.MasterIdCode IN (%1) AND COALESCE(m.IvAvailable, 0) <> "
             "(SELECT COUNT(*) FROM IvDetail d WHERE d.IvMasterID = m.MasterIdCode AND d.IvStat = ?)")
             .arg(itemByItemSeries),
         {item_status::Available, item_status::Available},
         QStringLiteral("series %1 says %2 available, but %3 of its items are Available.")},
        {QStringLiteral("IvGroups"),
         QStringLiteral(
             "SELECT g.GroupIdCode, COALESCE(g.IvAvailable, 0), h.n FROM IvGroups g "
             "JOIN (SELECT g2.GroupIdCode AS id, (SELECT COUNT(*) FROM IvDetail d WHERE d.IvGroupID = "
             "g2.GroupIdCode AND d.IvStat IN (?, ?)) AS n FROM IvGroups g2 WHERE g2.IvMasterID IN (%1)) h "
             "ON h.id = g.GroupIdCode WHERE COALESCE(g.IvAvailable, 0) <> h.n")
             .arg(itemByItemSeries),
         {item_status::Shipped, item_status::OnHand},
         QStringLiteral("group %1 says %2 held by the dealer, but the dealer holds %3 of its items.")},
        {QStringLiteral("IvDetail"),
         QStringLiteral("SELECT d.DetailIdCode, d.IvSerial, d.IvMasterID FROM IvDetail d "
                        "WHERE NOT EXISTS (SELECT 1 FROM IvMaster m WHERE m.MasterIdCode = d.IvMasterID)"),
         {},
         QStringLiteral("item %1 (serial %2) belongs to series %3, which does not exist.")},
        {QStringLiteral("IvGroups"),
         QStringLiteral("SELECT g.GroupIdCode, g.IvDealerID, '' FROM IvGroups g "
                        "WHERE NOT EXISTS (SELECT 1 FROM DVDealer r WHERE r.DealerIdCode = g.IvDealerID)"),
         {},
         QStringLiteral("group %1 belongs to dealer %2, who does not exist.")},
        {QStringLiteral("IvGroups"),
         QStringLiteral("SELECT g.GroupIdCode, g.IvMasterID, '' FROM IvGroups g "
                        "WHERE NOT EXISTS (SELECT 1 FROM IvMaster m WHERE m.MasterIdCode = g.IvMasterID)"),
         {},
         QStringLiteral("group %1 was shipped from series %2, which does not exist.")},
        {QStringLiteral("IvOrders"),
         QStringLiteral(
             "SELECT o.IdCode, o.IvGroupID, '' FROM IvOrders o WHERE COALESCE(o.IvGroupID, 0) <> 0 "
             "AND NOT EXISTS (SELECT 1 FROM IvGroups g WHERE g.GroupIdCode = o.IvGroupID)"),
         {},
         QStringLiteral("order line %1 points at group %2, which does not exist.")},
        {QStringLiteral("IvHistry"),
         QStringLiteral("SELECT h.HistoryIdCode, h.IvDetailID, '' FROM IvHistry h "
                        "WHERE NOT EXISTS (SELECT 1 FROM IvDetail d WHERE d.DetailIdCode = h.IvDetailID)"),
         {},
         QStringLiteral("history row %1 belongs to item %2, which does not exist.")},
        {QStringLiteral("THistory"),
         QStringLiteral("SELECT h.HistoryIdCode, h.IvDetailID, '' FROM THistory h "
                        "WHERE NOT EXISTS (SELECT 1 FROM TitleDtl d WHERE d.DetailIdCode = h.IvDetailID)"),
         {},
         QStringLiteral("history row %1 belongs to title form %2, which does not exist.")},
    };
}

// The tables a check reads, so that a database without some of them is checked for the rest.
bool tablesExist(const DbConnection& db, const QString& sql)
{
    static const QStringList tables{
        QStringLiteral("IvMaster"), QStringLiteral("IvTplate"), QStringLiteral("IvDetail"),
        QStringLiteral("IvGroups"), QStringLiteral("DVDealer"), QStringLiteral("IvOrders"),
        QStringLiteral("IvHistry"), QStringLiteral("THistory"), QStringLiteral("TitleDtl")};
    for (const QString& table : tables)
        if (sql.contains(QStringLiteral("FROM ") + table + QLatin1Char(' ')) && !db.tableExists(table))
            return false;
    return true;
}

void runRowCheck(const DbConnection& db, const RowCheck& check, QList<ConsistencyFinding>& out)
{
    if (!tablesExist(db, check.sql))
        return;
    QSqlQuery q = db.exec(check.sql, check.params);
    const qsizetype placeholders = check.text.count(QLatin1Char('%'));
    while (q.next()) {
        QString text = check.text;
        for (int i = 0; i < placeholders; ++i)
            text = text.arg(q.value(i).toString());
        out.append({check.table, text});
    }
}

void runIntegrityCheck(const DbConnection& db, QList<ConsistencyFinding>& out)
{
    QSqlQuery q(db.database());
    if (!q.exec(db.dialect().integrityCheckStatement())) {
        out.append({QStringLiteral("database"),
                    QStringLiteral("the integrity check could not run: ") + q.lastError().text()});
        return;
    }
    while (q.next())
        if (q.value(0).toString() != QLatin1String("ok"))
            out.append({QStringLiteral("database"), q.value(0).toString()});
}

// A database without the agency's tables and fields is no agency's books: each lack is a finding.
void runShapeCheck(const DbConnection& db, QList<ConsistencyFinding>& out)
{
    for (const QString& problem : agencyShapeProblems(db, {.integrityChecked = false}))
        out.append({QStringLiteral("database"), problem});
}

} // namespace

QStringList ConsistencyReport::lines() const
{
    if (findings.isEmpty())
        return {QStringLiteral("The books balance: every check holds.")};
    QStringList out;
    QString table;
    for (const ConsistencyFinding& f : findings) {
        if (f.table != table) {
            table = f.table;
            out.append(table + QLatin1Char(':'));
        }
        out.append(QStringLiteral("  ") + f.text);
    }
    return out;
}

ConsistencyReport checkConsistency(const DbConnection& db)
{
    ConsistencyReport report;
    runShapeCheck(db, report.findings);
    for (const RowCheck& check : rowChecks())
        runRowCheck(db, check, report.findings);
    runIntegrityCheck(db, report.findings);
    return report;
}

} // namespace dv
