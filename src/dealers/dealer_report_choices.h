#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dv {

class DbConnection;

// A dealer as the reporting screens list it.
struct DealerChoiceRow
{
    int id = 0;
    QString name;
    QString city;
    QString status; // DealerStatus as stored
};

// Every dealer by name.
QList<DealerChoiceRow> reportDealers(const DbConnection& db);
// The descriptions of the templates that are neither title forms nor retired, in order.
QStringList reportSeries(const DbConnection& db);
// The distinct clerks (IvClerk) of the items at the dealers, in order.
QStringList dealerClerks(const DbConnection& db, const QList<int>& dealerIds);
// The first dealer whose name begins with `text`, whatever the case; -1 when none.
int findDealerByPrefix(const QList<DealerChoiceRow>& dealers, const QString& text);

} // namespace dv
