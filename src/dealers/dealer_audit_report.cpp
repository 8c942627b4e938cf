/*
 * Builds the shipped/on-hand audit from one joined query over item details, groups, series,
 * dealers and templates. The query returns rows ordered by dealer name, series description and
 * item, which is the order the report prints them in. SerialRunSource then gathers the rows into
 * runs of consecutive serials, and the listed columns lay those runs out on a landscape page.
 */
#include "dealers/dealer_audit_report.h"

#include "database/db_connection.h"
#include "database/field_names.h"
#include "database/sql_row_source.h"
#include "dealers/serial_run_report.h"
#include "dealers/serial_runs.h"
#include "inventory/vault_sql.h"

#include <QLocale>

namespace dv {

using namespace report;

namespace {

std::shared_ptr<RowSource> auditRows(const DbConnection& db, const DealerAuditSelection& s)
{
    const QString sql =
        QStringLiteral("SELECT d.IvModDate, d.IvGroupID, d.IvDealerID, d.IvSerial, d.DetailIdCode, d.IvStat, "
                       "g.IvDescription, n.Name, n.DMVLicense, m.TemplateID "
                       "FROM %1 d, %2 g, %3 m, %4 n, %5 itp "
                       "WHERE g.GroupIdCode = d.IvGroupID AND g.IvMasterID = m.MasterIdCode "
                       "AND m.TemplateID = itp.TemplateIdCode AND n.DealerIdCode = d.IvDealerID "
                       "AND d.IvModDate <= ? AND d.IvStat = ? "
                       "AND (itp.IvRetired IS NULL OR itp.IvRetired <> 'Y')%6 "
                       "ORDER BY n.Name, g.IvDescription, d.DetailIdCode")
            .arg(vaultTable("IvDetail"), vaultTable("IvGroups"), vaultTable("IvMaster"),
                 vaultTable("DVDealer"), vaultTable("IvTplate"),
                 s.dealerId > 0 ? QStringLiteral(" AND n.DealerIdCode = ?") : QString());
    // The parameters follow the placeholders in order: the cutoff as ISO date text, the status,
    // then the dealer only when its filter was added.
    QVariantList params{s.asOf.toString(Qt::ISODate), s.status};
    if (s.dealerId > 0)
        params.append(s.dealerId);
    return std::make_shared<SqlRowSource>(db, sql, params);
}

} // namespace

QDate overTenDays(const QDate& today)
{
    // These are calendar days, so near the start of a month the result falls in the month before.
    return today.addDays(-10);
}

Report dealerAuditReport(const DbConnection& db, const DealerAuditSelection& selection)
{
    auto runs = std::make_shared<SerialRunSource>(
        auditRows(db, selection),
        QStringList{field::IvModDate, field::IvDealerID, field::IvSerial, field::IvStat, field::IvDescription,
                    field::Name, field::DMVLicense, field::TemplateID},
        SerialSuccessor(db, SerialSuccessor::Mask::Series), false);
    const QList<RunColumn> columns{
        fieldColumn(QStringLiteral("DEALER NAME"), 0, 188, field::Name),
        fieldColumn(QStringLiteral("DUD CODE"), 192, 64, field::DMVLicense),
        fieldColumn(QStringLiteral("INVENTORY TYPE"), 260, 140, field::IvDescription),
        countColumn(402, 40),
        serialsColumn(450, 126),
        statusColumn(580, 64),
        dateColumn(QStringLiteral("LAST MODIFIED"), 646, 74, field::IvModDate)};
    const QString title = QStringLiteral("SHIPPED/ON-HAND DEALER INVENTORY LIST AS OF ") +
                          QLocale().toString(selection.asOf, QLocale::ShortFormat);
    return serialRunReport(title, {}, columns, runs, Orientation::Landscape);
}

} // namespace dv
