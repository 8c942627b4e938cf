/*
 * Reads dealers from DVDealer for the drop-down lists and finds another dealer holding a given
 * ZEBCode.
 */
#include "dealers/dealer_names.h"
#include "database/field_names.h"

#include "database/db_connection.h"

namespace dv {

QList<DealerName> dealerNames(const DbConnection& db, DealerOrder order)
{
    // Name order breaks ties by DealerIdCode, so dealers of one name keep a fixed order.
    const QString orderBy =
        order == DealerOrder::ByName ? QStringLiteral("Name, DealerIdCode") : field::DealerIdCode;
    QSqlQuery q = db.exec(QStringLiteral("SELECT DealerIdCode, Name FROM DVDealer ORDER BY ") + orderBy);
    QList<DealerName> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

DealerName dealerWithZebCode(const DbConnection& db, const QString& zebCode, int exceptDealerId)
{
    // Both sides are trimmed and upper-cased, so " ab " matches "AB"; an exceptDealerId that no
    // dealer has lets every dealer count.
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT DealerIdCode, Name FROM DVDealer WHERE UPPER(TRIM(ZEBCode)) = "
                               "UPPER(TRIM(?)) AND DealerIdCode <> ? ORDER BY Name, DealerIdCode"),
                {zebCode, exceptDealerId});
    return q.next() ? DealerName{q.value(0).toInt(), q.value(1).toString()} : DealerName{};
}

} // namespace dv
