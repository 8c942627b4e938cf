/*
 * Finds the dealer and the template an order line from the host names, each by one exact match on
 * a code in the vault tables, taking the lowest key when several rows share the code;
 * orderLineTarget runs both lookups and gives a target only when both succeed.
 */
#include "dealers/order_lookups.h"

#include "database/db_connection.h"
#include "database/record_rules.h"
#include "inventory/vault_sql.h"

#include <QSqlQuery>

namespace dv {

std::optional<int> dealerOfZebCode(const DbConnection& db, const QString& zebCode)
{
    // Sorting by DealerIdCode before LIMIT 1 makes the choice among dealers sharing a ZEBCode
    // repeatable: always the lowest key.
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT DealerIdCode FROM %1 WHERE ZEBCode = ? ORDER BY DealerIdCode LIMIT 1")
                    .arg(vaultTable("DVDealer")),
                {zebCode});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

std::optional<OrderedTemplate> templateOfTagCode(const DbConnection& db, const QString& tagCode)
{
    // Tag type 'T' rows are excluded; the IS NULL test is needed because NULL <> 'T' is not true
    // in SQL, so templates with no tag type would otherwise be dropped too.
    QSqlQuery q = db.exec(QStringLiteral("SELECT TemplateIdCode, IvDescription, IvRetired FROM %1 WHERE "
                                         "IvTagCode = ? AND (IvTagType IS NULL OR IvTagType <> 'T') "
                                         "ORDER BY TemplateIdCode LIMIT 1")
                              .arg(vaultTable("IvTplate")),
                          {tagCode});
    if (!q.next())
        return std::nullopt;
    return OrderedTemplate{q.value(0).toInt(), q.value(1).toString(), isRetiredFlag(q.value(2).toString())};
}

std::optional<OrderLineTarget> orderLineTarget(const DbConnection& db, const QString& dealerCode,
                                               const QString& tagCode)
{
    const std::optional<int> dealer = dealerOfZebCode(db, dealerCode);
    const std::optional<OrderedTemplate> plate = templateOfTagCode(db, tagCode);
    // Both lookups run before either result is checked; a missing dealer or a missing template
    // gives no target.
    if (!dealer || !plate)
        return std::nullopt;
    return OrderLineTarget{*dealer, plate->key};
}

} // namespace dv
