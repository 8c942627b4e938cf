#include "database/stock_lock.h"

#include "core/errors.h"
#include "database/db_connection.h"

namespace dv {

namespace {

// The classes of the stock keys, apart from any other advisory key of the database.
constexpr int kWholeStock = 0x44560001;
constexpr int kTemplateStock = 0x44560002;

void lockKey(DbConnection& db, bool shared, int keyClass, int key)
{
    if (!db.inTransaction())
        throw Error(QStringLiteral("The stock can be locked only inside a transaction."));
    const QString statement = db.dialect().stockLockStatement(shared);
    if (!statement.isEmpty())
        db.exec(statement, {keyClass, key});
}

} // namespace

// A template's command shares the whole stock with the other templates' commands; a
// command of the whole stock waits for all of them. The whole comes first, always, so
// that two commands never wait for each other.
void lockTemplateStock(DbConnection& db, int templateId)
{
    lockKey(db, true, kWholeStock, 0);
    lockKey(db, false, kTemplateStock, templateId);
}

void lockAllStock(DbConnection& db)
{
    lockKey(db, false, kWholeStock, 0);
}

} // namespace dv
