/*
 * Checks a database's books and reports each imbalance as a line of plain text. Each check is one
 * SQL statement that selects one row per imbalance; rowTexts fills the check's pattern from each
 * row through findingText, and runRowCheck turns the texts into findings. checkConsistency runs
 * the shape check, both lists of row checks and the database's integrity check in that order,
 * appending everything to one report that only reads the database. rowTexts and the two SQL
 * fragments availableItemsHeld and itemHoldersShown are also used by the books repair, so a change
 * to them changes what the repair lists and mends.
 */
#include "repair/consistency_check.h"

#include "core/vocabularies.h"
#include "database/agency_shape.h"
#include "database/db_connection.h"
#include "repair/purge.h"

#include <QSqlError>
#include <algorithm>

namespace dv {

namespace {

struct RowCheck
{
    // Becomes each finding's table, which lines() prints as a heading; whether the check runs at
    // all is decided from the tables named in `sql`.
    QString table;
    QString sql; // selects one row per imbalance: its key, then what the text shows
    // Bound in order to the ? placeholders; the first check binds Available twice because its
    // count subquery is written twice.
    QVariantList params;
    QString text; // %1 the key, %2, %3... the further columns
    // Copied into every finding of the check; ConsistencyReport::mendable() is true as soon as one
    // such finding exists.
    bool mendable = false;
};

QList<RowCheck> rowChecks()
{
    // The first two checks compare a stored counter with a live count, and COALESCE reads a NULL
    // counter as 0, so a NULL counter on a series with no Available items is no finding. Checks
    // with a two-part message select '' as a third column that no pattern uses. Order lines whose
    // group is NULL or 0 name no group and are skipped.
    return {
        {QStringLiteral("IvMaster"),
         QStringLiteral(
             "SELECT m.MasterIdCode, COALESCE(m.IvAvailable, 0), "
             "(SELECT COUNT(*) FROM IvDetail d WHERE d.IvMasterID = m.MasterIdCode AND d.IvStat = ?) AS n "
             "FROM IvMaster m WHERE m.MasterIdCode IN (%1) AND COALESCE(m.IvAvailable, 0) <> "
             "(SELECT COUNT(*) FROM IvDetail d WHERE d.IvMasterID = m.MasterIdCode AND d.IvStat = ?)")
             .arg(itemByItemSeries),
         {item_status::Available, item_status::Available},
         QStringLiteral("series %1 says %2 available, but %3 of its items are Available."),
         true},
        {QStringLiteral("IvGroups"),
         QStringLiteral(
             "SELECT g.GroupIdCode, COALESCE(g.IvAvailable, 0), h.n FROM IvGroups g "
             "JOIN (SELECT g2.GroupIdCode AS id, (SELECT COUNT(*) FROM IvDetail d WHERE d.IvGroupID = "
             "g2.GroupIdCode AND d.IvStat IN (?, ?)) AS n FROM IvGroups g2 WHERE g2.IvMasterID IN (%1)) h "
             "ON h.id = g.GroupIdCode WHERE COALESCE(g.IvAvailable, 0) <> h.n")
             .arg(itemByItemSeries),
         {item_status::Shipped, item_status::OnHand},
         QStringLiteral("group %1 says %2 held by the dealer, but the dealer holds %3 of its items."),
         true},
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
         QStringLiteral("history row %1 belongs to item %2, which does not exist."),
         true},
        {QStringLiteral("THistory"),
         QStringLiteral("SELECT h.HistoryIdCode, h.IvDetailID, '' FROM THistory h "
                        "WHERE NOT EXISTS (SELECT 1 FROM TitleDtl d WHERE d.DetailIdCode = h.IvDetailID)"),
         {},
         QStringLiteral("history row %1 belongs to title form %2, which does not exist."),
         true},
    };
}

// Who holds what and the agency's own records: an Available item is in the vault, so it names
// no group and no dealer; the agency has one profile row; a ZEB code names one dealer.
QList<RowCheck> holderAndRegisterChecks()
{
    // The agency and dealer checks pair every row with the lowest key of its set. Dealers 4, 7 and
    // 9 sharing ZEB code X give two findings, for 7 and 9, each naming dealer 4. Blank or
    // whitespace-only codes are left out.
    return {
        {QStringLiteral("IvDetail"),
         QStringLiteral("SELECT d.DetailIdCode, d.IvSerial, %1 FROM IvDetail d WHERE d.IvStat = ? AND %2 "
                        "ORDER BY d.DetailIdCode")
             .arg(itemHoldersShown, availableItemsHeld),
         {item_status::Available},
         QStringLiteral("item %1 (serial %2) is Available but still names group %3 and dealer %4."),
         true},
        {QStringLiteral("DVAgency"),
         QStringLiteral("SELECT a.AgencyIdCode, COALESCE(a.Name, ''), f.AgencyIdCode, COALESCE(f.Name, '') "
                        "FROM DVAgency a JOIN DVAgency f ON f.AgencyIdCode = "
                        "(SELECT MIN(e.AgencyIdCode) FROM DVAgency e) "
                        "WHERE a.AgencyIdCode > f.AgencyIdCode ORDER BY a.AgencyIdCode"),
         {},
         QStringLiteral("agency row %1 (%2) is a second profile beside row %3 (%4); the agency has one.")},
        {QStringLiteral("DVDealer"),
         QStringLiteral("SELECT d.DealerIdCode, COALESCE(d.Name, ''), d.ZEBCode, f.DealerIdCode, "
                        "COALESCE(f.Name, '') FROM DVDealer d JOIN DVDealer f ON f.DealerIdCode = "
                        "(SELECT MIN(e.DealerIdCode) FROM DVDealer e WHERE e.ZEBCode = d.ZEBCode) "
                        "WHERE COALESCE(TRIM(d.ZEBCode), '') <> '' AND f.DealerIdCode < d.DealerIdCode "
                        "ORDER BY d.DealerIdCode"),
         {},
         QStringLiteral("dealer %1 (%2) has ZEB code %3, which dealer %4 (%5) has already.")},
    };
}

// The tables a check reads, so that a database without some of them is checked for the rest.
bool tablesExist(const DbConnection& db, const QString& sql)
{
    // Only these tables, and only when written as "FROM name " with a trailing space, are looked
    // up; "FROM IvDetail d" makes IvDetail's existence a condition of the check.
    static const QStringList tables{QStringLiteral("IvMaster"), QStringLiteral("IvTplate"),
                                    QStringLiteral("IvDetail"), QStringLiteral("IvGroups"),
                                    QStringLiteral("DVDealer"), QStringLiteral("IvOrders"),
                                    QStringLiteral("IvHistry"), QStringLiteral("THistory"),
                                    QStringLiteral("TitleDtl"), QStringLiteral("DVAgency")};
    // The first missing table skips the whole check without a finding, since the shape check
    // already reports each lack.
    for (const QString& table : tables)
        if (sql.contains(QStringLiteral("FROM ") + table + QLatin1Char(' ')) && !db.tableExists(table))
            return false;
    return true;
}

// `pattern` with %1, %2... replaced by the row's columns in one pass, so that a name holding
// a per cent sign is shown as it is.
QString findingText(const QString& pattern, const QSqlQuery& q)
{
    QString text;
    // One pass, one digit per placeholder, so %1 to %9 are columns 0 to 8. Pattern "group %1
    // belongs to dealer %2" with the row (12, 5, '') gives "group 12 belongs to dealer 5".
    // Inserted values are never scanned again, so a name "50%2" is shown as it is.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == QLatin1Char('%') && i + 1 < pattern.size() && pattern[i + 1].isDigit()) {
            text += q.value(pattern[i + 1].digitValue() - 1).toString();
            ++i;
        } else {
            // A % not followed by a digit is copied as plain text.
            text += pattern[i];
        }
    }
    return text;
}

void runRowCheck(const DbConnection& db, const RowCheck& check, QList<ConsistencyFinding>& out)
{
    if (!tablesExist(db, check.sql))
        return;
    for (const QString& text : rowTexts(db, check.sql, check.params, check.text))
        out.append({check.table, text, check.mendable});
}

void runIntegrityCheck(const DbConnection& db, QList<ConsistencyFinding>& out)
{
    QSqlQuery q(db.database());
    // A failure to run becomes one finding instead of an exception, so the report still carries
    // the results of every other check.
    if (!q.exec(db.dialect().integrityCheckStatement())) {
        out.append({QStringLiteral("database"),
                    QStringLiteral("the integrity check could not run: ") + q.lastError().text()});
        return;
    }
    // Each result row other than "ok" is one finding, none of them mendable.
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

// A CASE condition on a NULL key is not true, so NULL, 0 and negative keys all show as "none".
const QString itemHoldersShown =
    QStringLiteral("CASE WHEN d.IvGroupID > 0 THEN CAST(d.IvGroupID AS TEXT) ELSE 'none' END, "
                   "CASE WHEN d.IvDealerID > 0 THEN CAST(d.IvDealerID AS TEXT) ELSE 'none' END");

// A NULL group is read as -1 and a NULL dealer as 0, so neither counts as held; an item with group
// 3 and no dealer does.
const QString availableItemsHeld =
    QStringLiteral("(COALESCE(d.IvGroupID, -1) > 0 OR COALESCE(d.IvDealerID, 0) > 0)");

QStringList rowTexts(const DbConnection& db, const QString& sql, const QVariantList& params,
                     const QString& pattern)
{
    QSqlQuery q = db.exec(sql, params);
    QStringList texts;
    while (q.next())
        texts.append(findingText(pattern, q));
    return texts;
}

bool ConsistencyReport::mendable() const
{
    // True when at least one finding is mendable, even if others are not.
    return std::any_of(findings.cbegin(), findings.cend(),
                       [](const ConsistencyFinding& f) { return f.mendable; });
}

QStringList ConsistencyReport::lines() const
{
    // Empty means every check that ran held; checks skipped for missing tables leave no finding
    // here.
    if (findings.isEmpty())
        return {QStringLiteral("The books balance: every check holds.")};
    QStringList out;
    QString table;
    for (const ConsistencyFinding& f : findings) {
        // A heading comes whenever the table differs from the previous finding's, so findings for
        // IvGroups, IvDetail and then IvGroups again print three headings.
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
    // This order of the checks is the order of the findings, and so of the headings lines()
    // prints.
    runShapeCheck(db, report.findings);
    for (const RowCheck& check : rowChecks())
        runRowCheck(db, check, report.findings);
    for (const RowCheck& check : holderAndRegisterChecks())
        runRowCheck(db, check, report.findings);
    runIntegrityCheck(db, report.findings);
    return report;
}

} // namespace dv
