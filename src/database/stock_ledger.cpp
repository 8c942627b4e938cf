/*
 * Reads and changes the stock tables of items and title forms inside transactions. A move reads
 * the rows it names, checks them against the mover's allowed moves, writes history for the rows
 * that change, updates them in key chunks, and then recounts the series and dealer groups they
 * belong to. Receiving a series inserts its series row, its detail rows and their opening history
 * together. Deleting a series removes its history, its details and its series row. Every table
 * written is added to a set that takeChangedTables hands over and empties.
 */
#include "database/stock_ledger.h"

#include "core/clock.h"
#include "core/vocabularies.h"
#include "database/db_connection.h"
#include "database/field_names.h"
#include "database/field_values.h"
#include "database/record_rules.h"
#include "database/statement_cache.h"
#include "database/stock_statements.h"

#include <QHash>

namespace dv {

namespace {

// An empty text becomes a typed NULL string rather than an empty one, so blank clerks, statuses
// and actions are stored as NULL.
QVariant nullable(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

// Keeps the first occurrence of each key in its place. The result orders read rows as the caller
// listed them and counts the distinct keys.
QList<int> withoutRepeats(const QList<int>& keys)
{
    QList<int> out;
    QSet<int> seen;
    for (int key : keys)
        if (!seen.contains(key)) {
            seen.insert(key);
            out.append(key);
        }
    return out;
}

// Items and title forms name their history actions from separate vocabularies, each given the new
// status and then the old one.
QString actionOf(StockKind kind, const QString& newStatus, const QString& oldStatus)
{
    return kind == StockKind::Items ? historyAction(newStatus, oldStatus)
                                    : titleHistoryAction(newStatus, oldStatus);
}

} // namespace

// A move of a set of rows: what it sets, and for whom the history is written.
struct StockLedger::Move
{
    // Through allowedMove, the mover decides whether items or title forms move, how the rows are
    // stamped, and whether the vault's series recount applies.
    StockMover mover;
    // May hold repeats and keys that have no row; each row is read once.
    QList<int> keys;
    QString status;            // empty: the status stays
    QVariantMap fields;        // set alike on every row moved
    std::optional<int> dealer; // items: the dealer the history names when it changes (0: the vault)
    bool everyRow = false;     // also rows already in the status (the holder or dealer changes)
    QSet<int> groupsFilled;    // groups the items go into
};

// A row of a move as it was before: its series and group, and what the allowed moves check.
struct StockLedger::Row
{
    int key = 0;
    int masterId = 0;
    // Zero for title forms, which belong to no group.
    int groupId = 0;
    // Built from the serial, the status, dealer-group membership and a flag set true for every row
    // read. Keys without a row get a state with that flag false.
    StockState state;
};

StockLedger::StockLedger(DbConnection& db, ClerkSource clerk) : m_db(db), m_clerk(std::move(clerk))
{
}

// NULL when no clerk source is set or when it answers an empty name.
QVariant StockLedger::clerkValue() const
{
    return nullable(m_clerk ? m_clerk() : QString());
}

// A set stamp day takes the place of the clock's date. Either way the day is given as ISO text.
QString StockLedger::today() const
{
    if (m_stampDay.isValid())
        return m_stampDay.toString(Qt::ISODate);
    return Clock::currentDateTime().date().toString(Qt::ISODate);
}

QSet<QString> StockLedger::takeChangedTables()
{
    return std::exchange(m_changed, {});
}

// Reads the rows of `keys` chunk by chunk with one cached statement, then orders them as the keys
// first appear. Keys without a row are left out, and repeated keys appear once.
template <typename Record, typename Read>
QList<Record> StockLedger::readChunks(const QString& table, const QString& key, const QList<int>& keys,
                                      Read read) const
{
    QHash<int, Record> found;
    QSqlQuery& q = m_db.cached(stock_sql::selectChunk(table, key));
    for (const QVariantList& chunk : keyChunks(keys)) {
        bindAll(q, chunk);
        DbConnection::run(q);
        while (q.next()) {
            const RecordReader reader(q);
            found.insert(reader.integer(key), read(reader));
        }
    }
    q.finish();
    QList<Record> out;
    for (int k : withoutRepeats(keys))
        if (found.contains(k))
            out.append(found.value(k));
    return out;
}

// Runs a statement with one parameter and reads every row it answers, in the statement's own
// order.
template <typename Record, typename Read>
QList<Record> StockLedger::readAll(const QString& sql, int value, Read read) const
{
    QSqlQuery& q = m_db.cached(sql);
    q.bindValue(0, value);
    DbConnection::run(q);
    QList<Record> out;
    while (q.next())
        out.append(read(RecordReader(q)));
    q.finish();
    return out;
}

QList<ItemRecord> StockLedger::items(const QList<int>& detailIds) const
{
    return readChunks<ItemRecord>(QStringLiteral("IvDetail"), field::DetailIdCode, detailIds, readItem);
}

QList<ItemRecord> StockLedger::itemsOfSeries(int masterId) const
{
    return readAll<ItemRecord>(stock_sql::selectOfSeries(QStringLiteral("IvDetail")), masterId, readItem);
}

std::optional<SeriesRecord> StockLedger::series(int masterId) const
{
    const auto rows = readAll<SeriesRecord>(
        stock_sql::selectOne(QStringLiteral("IvMaster"), field::MasterIdCode), masterId, readSeries);
    // A missing row gives nullopt; when several rows come back, only the first is used.
    return rows.isEmpty() ? std::nullopt : std::optional(rows.first());
}

std::optional<GroupRecord> StockLedger::group(int groupId) const
{
    const auto rows = readAll<GroupRecord>(
        stock_sql::selectOne(QStringLiteral("IvGroups"), field::GroupIdCode), groupId, readGroup);
    return rows.isEmpty() ? std::nullopt : std::optional(rows.first());
}

QList<TitleFormRecord> StockLedger::titleForms(const QList<int>& detailIds) const
{
    return readChunks<TitleFormRecord>(QStringLiteral("TitleDtl"), field::DetailIdCode, detailIds,
                                       readTitleForm);
}

QList<TitleFormRecord> StockLedger::titleFormsOfSeries(int masterId) const
{
    return readAll<TitleFormRecord>(stock_sql::selectOfSeries(QStringLiteral("TitleDtl")), masterId,
                                    readTitleForm);
}

std::optional<TitleSeriesRecord> StockLedger::titleSeries(int masterId) const
{
    const auto rows = readAll<SeriesRecord>(
        stock_sql::selectOne(QStringLiteral("TitleMtr"), field::MasterIdCode), masterId, readSeries);
    return rows.isEmpty() ? std::nullopt : std::optional(rows.first());
}

QList<HistoryRecord> StockLedger::history(StockKind kind, int detailId) const
{
    return readAll<HistoryRecord>(
        QStringLiteral("SELECT * FROM %1 WHERE IvDetailID = ? ORDER BY HistoryIdCode")
            .arg(stockTables(kind).history),
        detailId, readHistory);
}

// Reads the rows of `keys` into one common form for both kinds. Keys without a row are simply
// absent here; refusalOfRows makes up for them.
QList<StockLedger::Row> StockLedger::rowsOf(StockKind kind, const QList<int>& keys) const
{
    QList<Row> rows;
    if (kind == StockKind::Items) {
        for (const ItemRecord& r : items(keys))
            rows.append({r.detailId, r.masterId, r.groupId, {r.serial, r.status, r.inDealerGroup(), true}});
    } else {
        for (const TitleFormRecord& r : titleForms(keys))
            rows.append({r.detailId, r.masterId, 0, {r.serial, r.status, false, true}});
    }
    return rows;
}

namespace {

// Why `mover` may not move `rows`, read for `keys`; a key without a row reads as a missing one.
template <typename Rows>
QString refusalOfRows(StockMover mover, const QList<int>& keys, const Rows& rows, const QString& status)
{
    QList<StockState> states;
    for (const auto& row : rows)
        states.append(row.state);
    // Adds a blank state for each distinct key that no row answered, so moveRefusal judges one
    // state per key. For example, 5 distinct keys with 3 rows found add 2 blank states.
    while (states.size() < withoutRepeats(keys).size())
        states.append(StockState{QString(), QString(), false, false});
    return moveRefusal(mover, states, status);
}

} // namespace

// Only checks and changes nothing; the mover's kind decides which table is read.
QString StockLedger::refusal(StockMover mover, const QList<int>& detailIds, const QString& status) const
{
    return refusalOfRows(mover, detailIds, rowsOf(allowedMove(mover).kind, detailIds), status);
}

// The whole move runs in one transaction. An empty key list answers an empty outcome. A refusal
// throws before anything is written. Otherwise history is written for the moved rows, they are
// updated, and then series and groups are recounted.
StockMoveOutcome StockLedger::move(const Move& m)
{
    const StockKind kind = allowedMove(m.mover).kind;
    return runInTransaction(m_db, [&] {
        StockMoveOutcome outcome;
        if (m.keys.isEmpty())
            return outcome;
        const QList<Row> rows = rowsOf(kind, m.keys);
        if (const QString refused = refusalOfRows(m.mover, m.keys, rows, m.status); !refused.isEmpty())
            throw StockMoveRefused(refused);
        QList<int> moved;
        QSet<QString> oldStatuses;
        QSet<int> seriesTouched;
        QSet<int> groupsTouched = m.groupsFilled;
        bool availability = false;
        for (const Row& row : rows) {
            // Rows already in the target status are left alone unless everyRow asks for them too.
            if (!m.everyRow && row.state.status == m.status)
                continue;
            moved.append(row.key);
            oldStatuses.insert(row.state.status);
            // An empty target status keeps each row's own status, so such rows change no
            // availability.
            const QString after = m.status.isEmpty() ? row.state.status : m.status;
            // The per-row change in the available count is summed into the outcome; any nonzero
            // change makes the series counts recount.
            const int change = availabilityChange(row.state.status, after);
            outcome.availableChange += change;
            availability = availability || change != 0;
            seriesTouched.insert(row.masterId);
            // Group ids of 0 or below mean no group (-1 is used for items outside every group), so
            // they are not recounted.
            if (row.groupId > 0)
                groupsTouched.insert(row.groupId);
        }
        // Counts only the rows actually moved, not the keys asked for.
        outcome.changed = int(moved.size());
        if (moved.isEmpty())
            return outcome;
        writeHistory(m, moved, oldStatuses);
        QVariantMap values = m.fields;
        if (!m.status.isEmpty())
            values.insert(field::IvStat, m.status);
        const StockTables& tables = stockTables(kind);
        updateRows(tables.detail, field::DetailIdCode, values, allowedMove(m.mover).stamp, moved);
        // The vault's own commands stamp the series of the items they change.
        if (availability || allowedMove(m.mover).holder == StockHolder::Vault)
            recountSeries(kind, seriesTouched);
        // Only items belong to dealer groups. The set holds the groups the rows were in and the
        // groups named as filled.
        if (kind == StockKind::Items)
            recountGroups(groupsTouched);
        return outcome;
    });
}

// Builds one history statement for all moved rows. Each distinct non-empty old status is bound
// with the action that moving from it to the new status names. The pairs are padded to
// kActionSlots so the statement text never changes, and blankAction serves rows whose old status
// is empty.
void StockLedger::writeHistory(const Move& m, const QList<int>& keys, const QSet<QString>& oldStatuses)
{
    const StockKind kind = allowedMove(m.mover).kind;
    const StockTables& tables = stockTables(kind);
    QVariantList pairs;
    for (const QString& old : oldStatuses)
        if (!old.isEmpty())
            pairs << old << nullable(actionOf(kind, m.status.isEmpty() ? old : m.status, old));
    // More distinct old statuses than the statement has slots for cannot be bound, so the move
    // fails here.
    if (pairs.size() > 2 * kActionSlots)
        throw Error(
            QStringLiteral("The stock ledger maps at most %1 old statuses in one move.").arg(kActionSlots));
    const QVariant blankAction = nullable(actionOf(kind, m.status, QString()));
    // With no non-empty old status, a single pair of an empty status and the blank action fills
    // the slots.
    if (pairs.isEmpty())
        pairs << QString() << blankAction;
    // The last pair is repeated until the slots are full. With four slots, the pairs A,x,B,y
    // become A,x,B,y,B,y,B,y.
    while (pairs.size() < 2 * kActionSlots)
        pairs << pairs.at(pairs.size() - 2) << pairs.at(pairs.size() - 2 + 1);
    // Bound in the statement's order: the new status, the status/action pairs, the blank action,
    // the time stamp and the clerk.
    QVariantList values{nullable(m.status)};
    values << pairs << blankAction << Clock::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
           << clerkValue();
    // Where the history names a dealer, 1 is bound when the move names any dealer and 0 when it
    // names none. A dealer of 0 (the vault) binds a NULL id.
    if (tables.historyHasDealer)
        values << int(m.dealer.has_value())
               << (m.dealer.value_or(0) > 0 ? QVariant(*m.dealer) : QVariant(QMetaType::fromType<int>()));
    runPerChunk(m_db, stock_sql::historyOfChunk(tables), values, keys);
    changed(tables.history);
}

void StockLedger::updateRows(const QString& table, const QString& key, const QVariantMap& values,
                             MoveStamp stamp, const QList<int>& keys)
{
    // Values are converted to the table's stored form and bound in the map's key order, the same
    // order stored.keys() gives the statement's columns. After them come the day and, when the
    // stamp asks, the clerk, and then each key chunk.
    const QVariantMap stored = toStorage(tableDefinition(table), values);
    QVariantList bound = stored.values();
    bound << today();
    if (stamp == MoveStamp::DateAndClerk)
        bound << clerkValue();
    runPerChunk(m_db, stock_sql::updateChunk(table, key, stored.keys(), stamp), bound, keys);
    changed(table);
}

// Recounts every touched series in key chunks; the statement takes the available status, the day
// and the clerk before its keys.
void StockLedger::recountSeries(StockKind kind, const QSet<int>& masterIds)
{
    const StockTables& tables = stockTables(kind);
    runPerChunk(m_db, stock_sql::recountSeries(tables), {item_status::Available, today(), clerkValue()},
                QList<int>(masterIds.cbegin(), masterIds.cend()));
    changed(tables.series);
}

// Group ids of 0 or below are dropped, and nothing runs when none remain.
void StockLedger::recountGroups(const QSet<int>& groupIds)
{
    QList<int> keys;
    for (int id : groupIds)
        if (id > 0)
            keys.append(id);
    if (keys.isEmpty())
        return;
    // The statement takes the shipped and on-hand statuses, the day and the clerk before the group
    // keys.
    runPerChunk(m_db, stock_sql::recountGroups(),
                {item_status::Shipped, item_status::OnHand, today(), clerkValue()}, keys);
    changed(QStringLiteral("IvGroups"));
}

namespace {

// The rows one multi-row INSERT takes: full chunks first, then the rest in halves, so
// that a few statement texts serve any number of rows.
int rowsPerInsert(qsizetype left)
{
    if (left >= kKeysPerChunk)
        return kKeysPerChunk;
    // Below a full chunk, takes the largest power of two that fits. For example, 1203 rows go as
    // 500, 500, 128, 64, 8, 2 and 1.
    int rows = 1;
    while (rows * 2 <= left)
        rows *= 2;
    return rows;
}

} // namespace

// Inserts one row stamped with today and the clerk, and answers the key the engine gave it through
// RETURNING. The statement is cached for each set of field names.
int StockLedger::insertStamped(const QString& table, const QString& key, const QVariantMap& values)
{
    const QVariantMap stored = toStorage(tableDefinition(table), values);
    const QStringList names = stored.keys() + QStringList{field::IvModDate, field::IvClerk};
    QSqlQuery& insert =
        m_db.cached(stock_sql::insertRows(table, names, 1) + QStringLiteral(" RETURNING ") + key);
    bindAll(insert, stored.values() + QVariantList{today(), clerkValue()});
    const int id = DbConnection::runInsert(insert);
    changed(table);
    return id;
}

// The series row and its items are inserted in one transaction, so a failure leaves neither. A new
// series starts with its whole count available.
int StockLedger::receive(StockKind kind, const NewSeries& s, const QStringList& serials)
{
    const StockTables& tables = stockTables(kind);
    return runInTransaction(m_db, [&] {
        const int masterId = insertStamped(tables.series, field::MasterIdCode,
                                           {{field::AgencyID, s.agencyId},
                                            {field::TemplateID, s.templateId},
                                            {field::IvCounty, s.county},
                                            {field::IvRcvdDate, s.received},
                                            {field::IvSerialBeg, s.serialBeg},
                                            {field::IvSerialEnd, s.serialEnd},
                                            {field::IvCount, s.count},
                                            {field::IvAvailable, s.count}});
        insertItems(kind, masterId, serials, s.received);
        return masterId;
    });
}

// Inserts the detail rows in batches sized by rowsPerInsert, each batch a cached multi-row INSERT.
// Then one statement writes the opening history for the series' items. Nothing is written when
// there are no serials.
void StockLedger::insertItems(StockKind kind, int masterId, const QStringList& serials, const QDate& received)
{
    if (serials.isEmpty())
        return;
    const StockTables& tables = stockTables(kind);
    const TableDef& def = tableDefinition(tables.detail);
    QStringList names{field::IvMasterID, field::IvSerial,  field::IvStat,
                      field::IvRcvdDate, field::IvModDate, field::IvClerk};
    // Vault items start outside every dealer group; title forms have no groups.
    if (kind == StockKind::Items)
        names.append(field::IvGroupID);
    const QVariantList common{masterId};
    const QVariant status = item_status::Available;
    const QVariant day = received.toString(Qt::ISODate);
    // at advances by each batch's size; 3 serials go as a batch of 2 and then a batch of 1.
    for (qsizetype at = 0; at < serials.size();) {
        const int rows = rowsPerInsert(serials.size() - at);
        QSqlQuery& insert = m_db.cached(stock_sql::insertRows(tables.detail, names, rows));
        QVariantList values;
        for (qsizetype i = at; i < at + rows; ++i) {
            // Each row's values follow the order of `names`, with the serial converted to its
            // stored form.
            values << masterId << toStorage(*def.field(field::IvSerial), serials[i]) << status << day
                   << today() << clerkValue();
            if (kind == StockKind::Items)
                values << -1;
        }
        bindAll(insert, values);
        DbConnection::run(insert);
        at += rows;
    }
    // Bound once for the whole series: the opening action, the time stamp, the clerk and the
    // series key.
    QSqlQuery& history = m_db.cached(stock_sql::historyOfNewSeries(tables));
    bindAll(history, {nullable(actionOf(kind, item_status::Available, QString())),
                      Clock::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), clerkValue(),
                      masterId});
    DbConnection::run(history);
    changed(tables.detail);
    changed(tables.history);
}

int StockLedger::receiveSeries(const NewSeries& series, const QStringList& serials)
{
    return receive(StockKind::Items, series, serials);
}

int StockLedger::receiveTitleSeries(const NewSeries& series, const QStringList& serials)
{
    return receive(StockKind::TitleForms, series, serials);
}

// The keys of every row of the series, so the mover can be checked against all of them before a
// delete.
QList<int> StockLedger::keysOfSeries(StockKind kind, int masterId) const
{
    QList<int> keys;
    if (kind == StockKind::Items) {
        for (const ItemRecord& item : itemsOfSeries(masterId))
            keys.append(item.detailId);
    } else {
        for (const TitleFormRecord& form : titleFormsOfSeries(masterId))
            keys.append(form.detailId);
    }
    return keys;
}

// Refuses a missing series, a series whose available count is not its full count, or any row the
// mover may not take. Otherwise it deletes the history, then the items, then the series row, all
// in one transaction.
void StockLedger::deleteWholeSeries(StockKind kind, StockMover mover, int masterId)
{
    const StockTables& tables = stockTables(kind);
    runInTransaction(m_db, [&] {
        const std::optional<SeriesRecord> row =
            kind == StockKind::Items ? series(masterId) : titleSeries(masterId);
        if (!row)
            throw StockMoveRefused(QStringLiteral("Nothing to delete"));
        if (row->available != row->count)
            throw StockMoveRefused(seriesInUseText());
        if (const QString refused = refusal(mover, keysOfSeries(kind, masterId), QString());
            !refused.isEmpty())
            throw StockMoveRefused(refused);
        for (const QString& sql :
             {stock_sql::deleteHistoryOfSeries(tables), stock_sql::deleteItemsOfSeries(tables),
              stock_sql::deleteSeriesRow(tables)}) {
            QSqlQuery& q = m_db.cached(sql);
            q.bindValue(0, masterId);
            DbConnection::run(q);
        }
        changed(tables.history);
        changed(tables.detail);
        changed(tables.series);
    });
}

void StockLedger::deleteSeries(int masterId)
{
    deleteWholeSeries(StockKind::Items, StockMover::SeriesDelete, masterId);
}

void StockLedger::deleteTitleSeries(int masterId)
{
    deleteWholeSeries(StockKind::TitleForms, StockMover::TitleSeriesDelete, masterId);
}

// A mover of title forms is rejected before any transaction starts.
StockMoveOutcome StockLedger::setItemStatus(StockMover mover, const QList<int>& detailIds,
                                            const QString& status, const QVariantMap& fields)
{
    if (allowedMove(mover).kind != StockKind::Items)
        throw Error(QStringLiteral("%1 moves title forms, not items.").arg(allowedMove(mover).name));
    return move({mover, detailIds, status, fields, std::nullopt, false, {}});
}

// Ships items into a group for a dealer. The new group is passed as filled so it is recounted
// along with any group the items left, since the rows read still carry their old group.
StockMoveOutcome StockLedger::moveItemsToGroup(const QList<int>& detailIds, int groupId, int dealerId,
                                               const QDate& assigned)
{
    const QVariantMap fields{
        {field::IvGroupID, groupId}, {field::IvDealerID, dealerId}, {field::IvAssignDate, assigned}};
    return move({StockMover::Shipping, detailIds, item_status::Shipped, fields, dealerId, false, {groupId}});
}

// everyRow makes items that are already available still lose their group and dealer too. A dealer
// of 0 names the vault in the history.
StockMoveOutcome StockLedger::takeOutOfGroups(const QList<int>& detailIds)
{
    const QVariantMap fields{{field::IvGroupID, -1},
                             {field::IvDealerID, QVariant(QMetaType::fromType<int>())}};
    return move({StockMover::BooksRepair, detailIds, item_status::Available, fields, 0, true, {}});
}

StockMoveOutcome StockLedger::changeGroupDealer(int groupId, int dealerId)
{
    // The group's own dealer is updated after its items, inside the same transaction, so a refusal
    // of the item move leaves the group unchanged.
    return runInTransaction(m_db, [&] {
        const std::optional<GroupRecord> g = group(groupId);
        if (!g)
            throw StockMoveRefused(QStringLiteral("The dealer group no longer exists; nothing was changed."));
        // The items the group holds for its dealer; items of the group left with another
        // dealer stay theirs.
        QList<int> keys;
        for (const ItemRecord& item : readAll<ItemRecord>(
                 QStringLiteral("SELECT * FROM IvDetail WHERE IvGroupID = ? ORDER BY DetailIdCode"), groupId,
                 readItem))
            if (item.dealerId == g->dealerId)
                keys.append(item.detailId);
        // An empty status keeps each item's status, and everyRow makes every matching item take
        // the new dealer.
        const StockMoveOutcome outcome = move({StockMover::DealerChangeDealer,
                                               keys,
                                               QString(),
                                               {{field::IvDealerID, dealerId}},
                                               dealerId,
                                               true,
                                               {}});
        updateRows(QStringLiteral("IvGroups"), field::GroupIdCode, {{field::IvDealerID, dealerId}},
                   MoveStamp::DateAndClerk, {groupId});
        return outcome;
    });
}

// Adds `change` to the series' available count, with a NULL count taken as 0. It starts no
// transaction and makes no check of its own.
void StockLedger::changeSeriesAvailable(int masterId, int change)
{
    QSqlQuery& q =
        m_db.cached(QStringLiteral("UPDATE IvMaster SET IvAvailable = COALESCE(IvAvailable, 0) + ?, "
                                   "IvModDate = ?, IvClerk = ? WHERE MasterIdCode = ?"));
    bindAll(q, {change, today(), clerkValue(), masterId});
    DbConnection::run(q);
    changed(QStringLiteral("IvMaster"));
}

// Writes the group's available count as given, stamped with the day and the clerk.
void StockLedger::setGroupAvailable(int groupId, int available)
{
    updateRows(QStringLiteral("IvGroups"), field::GroupIdCode, {{field::IvAvailable, available}},
               MoveStamp::DateAndClerk, {groupId});
}

StockMoveOutcome StockLedger::setFormStatus(StockMover mover, const QList<int>& detailIds,
                                            const QString& status, const QVariantMap& fields)
{
    if (allowedMove(mover).kind != StockKind::TitleForms)
        throw Error(QStringLiteral("%1 moves items, not title forms.").arg(allowedMove(mover).name));
    return move({mover, detailIds, status, fields, std::nullopt, false, {}});
}

StockMoveOutcome StockLedger::markPrintRun(const QList<int>& printed, const QList<int>& voided,
                                           const QDate& fileDate, const QDate& printedOn)
{
    return runInTransaction(m_db, [&] {
        // Checked as a whole first, so that a refusal leaves every form as it was.
        const QSet<int> voids(voided.cbegin(), voided.cend());
        for (int key : printed)
            if (voids.contains(key))
                throw StockMoveRefused(QStringLiteral("A title form cannot be both printed and voided."));
        if (const QString refused = refusal(StockMover::TitlePrintRun, printed + voided, QString());
            !refused.isEmpty())
            throw StockMoveRefused(refused);
        const QVariantMap marks{{field::IvPrintedDate, printedOn}, {field::IvTitleFileDate, fileDate}};
        // Voided forms are written first and printed ones second, both with the same dates; the
        // outcome sums the two.
        const StockMoveOutcome v =
            setFormStatus(StockMover::TitlePrintRun, voided, title_status::NonValidatedVoid, marks);
        const StockMoveOutcome p =
            setFormStatus(StockMover::TitlePrintRun, printed, title_status::Printed, marks);
        return StockMoveOutcome{v.changed + p.changed, v.availableChange + p.availableChange};
    });
}

} // namespace dv
