#pragma once

#include <QList>
#include <QString>

namespace dv {

class DbConnection;

// A dealer as the drop-down lists of dealers offer it.
struct DealerName
{
    int dealerId = 0;
    QString name;
};

// Every dealer, by name or in the order they were added (by DealerIdCode).
enum class DealerOrder { ByName, ByIdCode };
QList<DealerName> dealerNames(const DbConnection& db, DealerOrder order);

// A dealer other than `exceptDealerId` whose ZEBCode is `zebCode` (blanks at either end
// and the case of letters aside: the host could not tell such codes apart); the first
// by name when several are. None: a DealerName with dealerId 0.
DealerName dealerWithZebCode(const DbConnection& db, const QString& zebCode, int exceptDealerId);

} // namespace dv
