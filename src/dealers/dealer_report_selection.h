#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace dv {

// What the dealer inventory reports and exports cover.
struct DealerReportSelection
{
    enum class Kind { Summary, Detail };
    enum class DealerState { All, Active, Inactive };

    Kind kind = Kind::Summary;
    QList<int> dealerIds;           // the chosen dealers; empty: all dealers
    QStringList seriesDescriptions; // IvDescription of the chosen templates; empty: all
    QDate from;                     // IvModDate from `from` to `to`, both included
    QDate to;
    DealerState dealerState = DealerState::All;
    QStringList clerks;                                // IvClerk of the chosen employees; empty: all
    QString itemStatuses = QStringLiteral("USATMDRG"); // Detail report: the IvStat letters printed
};

// A piece of a WHERE clause with its bound values, in order.
struct SqlCondition
{
    QString sql;
    QVariantList params;

    bool isEmpty() const { return sql.isEmpty(); }
    // Appends " AND (other)" (or just other when this is empty); empty others add nothing.
    SqlCondition& andAlso(const SqlCondition& other);
};

// `column IN (?, ?, ...)` over the values; empty for no values.
SqlCondition inList(const QString& column, const QStringList& values);

// The dealers' condition on the dealer table aliased `alias`: the chosen dealers
// and the dealer state. Active is A, B or M; anything else, a blank state too, is
// Inactive.
SqlCondition dealerCondition(const DealerReportSelection& s, const QString& alias);
// The time part: `alias`.IvModDate from s.from to s.to.
SqlCondition timeCondition(const DealerReportSelection& s, const QString& alias);
// The series part, then the time part, on the group table aliased `alias`.
SqlCondition seriesAndTimeCondition(const DealerReportSelection& s, const QString& alias);

// The dealers of the selection by name: DealerIdCode, Name, DMVLicense, DealerStatus.
QString dealerQuery(const SqlCondition& dealers);

} // namespace dv
