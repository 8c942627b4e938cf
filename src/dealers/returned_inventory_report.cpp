/*
 * Builds the missing, damaged and returned report. returnedRows selects each dealer item detail in
 * the date range. SerialRunSource joins consecutive rows into runs, using the listed fields and a
 * SerialSuccessor that follows the begin template. serialRunReport then lays the runs out in five
 * columns under a two-line header that holds the dates.
 */
#include "dealers/returned_inventory_report.h"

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

std::shared_ptr<RowSource> returnedRows(const DbConnection& db, const QDate& from, const QDate& to)
{
    const QString sql =
        QStringLiteral("SELECT d.IvModDate, d.IvGroupID, d.IvDealerID, d.IvSerial, d.IvStat, d.DetailIdCode, "
                       "g.IvDescription, n.Name, m.TemplateID "
                       "FROM %1 d, %2 g, %3 m, %4 n, %5 itp "
                       "WHERE g.GroupIdCode = d.IvGroupID AND g.IvMasterID = m.MasterIdCode "
                       "AND n.DealerIdCode = d.IvDealerID AND m.TemplateID = itp.TemplateIdCode "
                       "AND d.IvReasonCode IS NULL AND d.IvModDate <= ? AND d.IvModDate >= ? "
                       "AND d.IvStat IN ('M', 'D', 'R') "
                       "AND (itp.IvRetired IS NULL OR itp.IvRetired <> 'Y') "
                       "ORDER BY n.Name, d.DetailIdCode")
            .arg(vaultTable("IvDetail"), vaultTable("IvGroups"), vaultTable("IvMaster"),
                 vaultTable("DVDealer"), vaultTable("IvTplate"));
    // The values bind in the order of the placeholders: `to` for "IvModDate <= ?", then `from` for
    // ">= ?". Both ends are inclusive, and the dates are compared as ISO text.
    return std::make_shared<SqlRowSource>(db, sql,
                                          QVariantList{to.toString(Qt::ISODate), from.toString(Qt::ISODate)});
}

} // namespace

Report returnedInventoryReport(const DbConnection& db, const QDate& from, const QDate& to)
{
    auto runs =
        std::make_shared<SerialRunSource>(returnedRows(db, from, to),
                                          QStringList{field::IvDealerID, field::IvSerial, field::IvStat,
                                                      field::IvDescription, field::Name, field::TemplateID},
                                          SerialSuccessor(db, SerialSuccessor::Mask::BeginTemplate), true);
    // Each column gets an x position and a width. For example, DEALER NAME takes 0 to 170 and
    // INVENTORY TYPE starts at 175, which leaves a gap of 5 between them.
    const QList<RunColumn> columns{
        fieldColumn(QStringLiteral("DEALER NAME"), 0, 170, field::Name),
        fieldColumn(QStringLiteral("INVENTORY TYPE"), 175, 130, field::IvDescription), countColumn(310, 35),
        serialsColumn(355, 120), statusColumn(480, 60)};
    // A default-constructed QLocale is used, so both dates follow the system locale's short
    // format.
    const QLocale locale;
    const QStringList header{
        QStringLiteral("Starting Date: %1    Ending Date: %2")
            .arg(locale.toString(from, QLocale::ShortFormat), locale.toString(to, QLocale::ShortFormat)),
        QStringLiteral("(voids excluded)")};
    return serialRunReport(QStringLiteral("ZEB DEALER MISSING DAMAGED RETURNED"), header, columns, runs,
                           Orientation::Portrait);
}

} // namespace dv
