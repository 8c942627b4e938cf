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

} // namespace dv
