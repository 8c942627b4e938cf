/*
 * Builds the outstanding orders report: one query selects the unfilled order lines together with
 * their dealer's name, and columnReport lays them out in the fixed columns with a date and time
 * stamp.
 */
#include "dealers/outstanding_orders_report.h"

#include "database/db_connection.h"
#include "database/field_names.h"
#include "database/sql_row_source.h"
#include "inventory/column_report.h"
#include "inventory/vault_sql.h"

namespace dv {

using namespace report;

namespace {

// The report's columns. A pending line has shipped nothing: all it ordered is back ordered.
const QList<ReportColumn> kColumns{
    {QStringLiteral("Dealer"), field::Name, 0, 180},
    {QStringLiteral("Inventory"), field::IvDescription, 185, 150},
    {QStringLiteral("Ordered"), field::OrderQty, 340, 55, ReportColumn::Kind::Number},
    {QStringLiteral("Shipped"), field::ShipQty, 405, 55, ReportColumn::Kind::Number},
    {QStringLiteral("Back ordered"), field::OrderQty, 465, 75, ReportColumn::Kind::Number}};

std::shared_ptr<RowSource> outstandingLines(const DbConnection& db)
{
    // The inner joins leave out lines whose dealer or template row is gone. A template counts as
    // retired here only when IvRetired is exactly the bound "Y". The ShipQty IS NULL test keeps
    // unshipped lines, since a NULL ShipQty never compares below OrderQty.
    QSqlQuery q = db.prepareReading(
        QStringLiteral("SELECT o.IvDescription, o.OrderQty, o.ShipQty, d.Name, o.DealerID "
                       "FROM %1 o, %2 d, %3 t "
                       "WHERE d.DealerIdCode = o.DealerID AND o.IvTemplateID = t.TemplateIdCode "
                       "AND (t.IvRetired IS NULL OR t.IvRetired <> ?) "
                       "AND (o.ShipQty < o.OrderQty OR o.ShipQty IS NULL) "
                       "ORDER BY d.Name, o.IdCode")
            .arg(vaultTable("IvOrders"), vaultTable("DVDealer"), vaultTable("IvTplate")));
    q.addBindValue(QStringLiteral("Y"));
    DbConnection::run(q);
    // The executed query is moved into the row source, which the report reads from as it is laid
    // out.
    return std::make_shared<SqlRowSource>(std::move(q));
}

} // namespace

Report outstandingOrdersReport(const DbConnection& db)
{
    return columnReport(QStringLiteral("Outstanding Dealer Inventory Orders"), kColumns, outstandingLines(db),
                        QStringLiteral("{date} {time}"));
}

} // namespace dv
