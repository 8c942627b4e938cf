/*
 * Builds the WHERE pieces the dealer reports share from a DealerReportSelection. Each piece is an
 * SqlCondition whose params line up with its question marks. andAlso joins pieces in order, so the
 * params stay in step with the placeholders.
 */
#include "dealers/dealer_report_selection.h"

#include "inventory/vault_sql.h"

namespace dv {

namespace {

const QStringList kActiveStates{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("M")};

// A count of 3 gives "?, ?, ?"; a count of 0 gives an empty string.
QString placeholders(qsizetype count)
{
    QStringList marks(count, QStringLiteral("?"));
    return marks.join(QStringLiteral(", "));
}

} // namespace

SqlCondition& SqlCondition::andAlso(const SqlCondition& other)
{
    if (other.isEmpty())
        return *this;
    // The first piece becomes "(a)", the next "(a) AND (b)"; the parentheses keep an OR inside a
    // piece from binding to its neighbours.
    sql =
        isEmpty() ? QStringLiteral("(%1)").arg(other.sql) : QStringLiteral("%1 AND (%2)").arg(sql, other.sql);
    params += other.params;
    return *this;
}

SqlCondition inList(const QString& column, const QStringList& values)
{
    // No values means no filter, not a filter that matches nothing.
    if (values.isEmpty())
        return {};
    SqlCondition c{QStringLiteral("%1 IN (%2)").arg(column, placeholders(values.size())), {}};
    for (const QString& v : values)
        c.params.append(v);
    return c;
}

SqlCondition dealerCondition(const DealerReportSelection& s, const QString& alias)
{
    SqlCondition c;
    if (!s.dealerIds.isEmpty()) {
        SqlCondition ids{
            QStringLiteral("%1.DealerIdCode IN (%2)").arg(alias, placeholders(s.dealerIds.size())), {}};
        for (int id : s.dealerIds)
            ids.params.append(id);
        c.andAlso(ids);
    }
    const SqlCondition active = inList(alias + QStringLiteral(".DealerStatus"), kActiveStates);
    if (s.dealerState == DealerReportSelection::DealerState::Active)
        c.andAlso(active);
    else if (s.dealerState == DealerReportSelection::DealerState::Inactive)
        c.andAlso(
            {QStringLiteral("%1.DealerStatus IS NULL OR NOT (%2)").arg(alias, active.sql), active.params});
    return c;
}

SqlCondition timeCondition(const DealerReportSelection& s, const QString& alias)
{
    // Both ends are bound as ISO date strings and compared with >= and <=.
    return {QStringLiteral("%1.IvModDate >= ? AND %1.IvModDate <= ?").arg(alias),
            {s.from.toString(Qt::ISODate), s.to.toString(Qt::ISODate)}};
}

SqlCondition seriesAndTimeCondition(const DealerReportSelection& s, const QString& alias)
{
    SqlCondition c;
    c.andAlso(inList(alias + QStringLiteral(".IvDescription"), s.seriesDescriptions));
    c.andAlso(timeCondition(s, alias));
    return c;
}

QString dealerQuery(const SqlCondition& dealers)
{
    // WHERE is added only when the condition has SQL, so an empty condition lists every dealer.
    return QStringLiteral("SELECT n.DealerIdCode, n.Name, n.DMVLicense, n.DealerStatus FROM %1 n%2 "
                          "ORDER BY n.Name, n.DealerIdCode")
        .arg(vaultTable("DVDealer"), dealers.isEmpty() ? QString() : QStringLiteral(" WHERE ") + dealers.sql);
}

} // namespace dv
