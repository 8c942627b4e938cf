/*
 * Supplies the lists the dealer reporting screens choose from: dealers, series and clerks, read
 * from the vault tables, and a prefix search over a dealer list already read.
 */
#include "dealers/dealer_report_choices.h"

#include "database/db_connection.h"
#include "dealers/dealer_report_selection.h"
#include "inventory/vault_sql.h"

#include <QSqlQuery>

namespace dv {

QList<DealerChoiceRow> reportDealers(const DbConnection& db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT n.DealerIdCode, n.Name, n.City, n.DealerStatus FROM %1 n "
                                         "ORDER BY n.Name, n.DealerIdCode")
                              .arg(vaultTable("DVDealer")));
    QList<DealerChoiceRow> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return out;
}

QStringList reportSeries(const DbConnection& db)
{
    // A NULL tag type or retired flag counts as neither, so such templates are listed.
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT t.IvDescription FROM %1 t WHERE (t.IvTagType IS NULL OR "
                               "t.IvTagType <> 'T') AND (t.IvRetired IS NULL OR t.IvRetired <> 'Y') "
                               "ORDER BY t.IvDescription")
                    .arg(vaultTable("IvTplate")));
    QStringList out;
    while (q.next())
        out.append(q.value(0).toString());
    return out;
}

QStringList dealerClerks(const DbConnection& db, const QList<int>& dealerIds)
{
    // A selection holding only the ids leaves dealerState at All, so dealerCondition adds just the
    // ids; an empty list adds nothing and every dealer's clerks are listed.
    DealerReportSelection s;
    s.dealerIds = dealerIds;
    const SqlCondition dealers = dealerCondition(s, QStringLiteral("d"));
    // Joining DVDealer through i.IvDealerID gives the dealer condition on alias d its table; null
    // clerks are left out.
    QSqlQuery q = db.exec(QStringLiteral("SELECT DISTINCT i.IvClerk FROM %1 i JOIN %2 d ON d.DealerIdCode = "
                                         "i.IvDealerID WHERE i.IvClerk IS NOT NULL%3 ORDER BY i.IvClerk")
                              .arg(vaultTable("IvDetail"), vaultTable("DVDealer"),
                                   dealers.isEmpty() ? QString() : QStringLiteral(" AND ") + dealers.sql),
                          dealers.params);
    QStringList out;
    while (q.next())
        out.append(q.value(0).toString());
    return out;
}

int findDealerByPrefix(const QList<DealerChoiceRow>& dealers, const QString& text)
{
    // Returns an index into dealers, not a dealer id; the list's own order decides which match
    // comes first.
    for (int i = 0; i < dealers.size(); ++i)
        if (dealers.at(i).name.startsWith(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

} // namespace dv
