#pragma once

#include <QList>
#include <QString>

namespace dv {

class DbConnection;

// Where a search of the vault by serial ends.
struct VaultSearchResult
{
    bool anyItem = false; // some item has the serial
    bool found = false;   // a listed template holds it: the three IDs say where
    int templateId = 0;   // found: its template; otherwise the last template tried
    int masterId = 0;
    int detailId = 0;
};

// Searches the vault for the item with exactly `serial`, the way the browser's
// lists walk: through the templates in list order (`templateIds`), each showing
// the series of the first item found when it is one of its own and its first
// series otherwise; the first template whose shown series holds the serial wins.
VaultSearchResult searchVault(const DbConnection& db, const QList<int>& templateIds, const QString& serial);

} // namespace dv
