#pragma once

#include "database/stock_moves.h"
#include "database/stock_records.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace dv {

class DbConnection;
struct RecountQuery;

// A series about to be received: its row's values (the stamps come from the ledger).
struct NewSeries
{
    QVariant agencyId;
    int templateId = 0;
    QVariant county;
    QDate received;
    QString serialBeg;
    QString serialEnd;
    int count = 0;
};

// A dealer group about to be opened by a shipment.
struct NewDealerGroup
{
    int dealerId = 0;
    int masterId = 0;
    QString description;
    QString serialBeg;
    QString serialEnd;
    int count = 0;
    QDate received;
};

// What a move changed: the rows whose status, holder or dealer changed (each with one
// history row), and the change of their series' available count.
struct StockMoveOutcome
{
    int changed = 0;
    int availableChange = 0;
};

// The one gate for the stock: every change of an item's status, holder, group or series
// count, and of a title form's status, is a move here. A move checks the allowed moves
// (stock_moves.h) against the rows as they are now, read in one statement, and refuses
// with StockMoveRefused (nothing written) when it is not allowed; otherwise it writes the
// rows' history by one statement per chunk of rows, the rows by one more, and recounts the
// series and groups whose count the move changes, all in the caller's transaction (a move
// called outside one runs in its own). Statements are prepared once per connection.
// The stamps: IvModDate the date and IvClerk the clerk on every row written, the history's
// IvModDate the time, from the house clock.
class StockLedger
{
public:
    using ClerkSource = std::function<QString()>;
    StockLedger(DbConnection& db, ClerkSource clerk);

    // Reading. Rows in the order of the keys given; keys of rows that do not exist are left out.
    QList<ItemRecord> items(const QList<int>& detailIds) const;
    QList<ItemRecord> itemsOfSeries(int masterId) const;
    std::optional<SeriesRecord> series(int masterId) const;
    std::optional<GroupRecord> group(int groupId) const;
    QList<TitleFormRecord> titleForms(const QList<int>& detailIds) const;
    QList<TitleFormRecord> titleFormsOfSeries(int masterId) const;
    std::optional<TitleSeriesRecord> titleSeries(int masterId) const;
    QList<HistoryRecord> history(StockKind kind, int detailId) const;

    // Why `mover` may not move the items (or forms) to `status` (empty: the status stays);
    // empty when it may.
    QString refusal(StockMover mover, const QList<int>& detailIds, const QString& status) const;

    // Receiving: the series row, its items (vault items outside every dealer group) by
    // multi-row inserts, and one "received" history row per item. Returns MasterIdCode.
    int receiveSeries(const NewSeries& series, const QStringList& serials);
    int receiveTitleSeries(const NewSeries& series, const QStringList& serials);
    // Deleting a series whose items are all Available in the vault (and, without items, whose
    // available count is its count): the items' history, the items, the series row.
    void deleteSeries(int masterId);
    void deleteTitleSeries(int masterId);

    // Gives the items the status (and `fields`, set alike) as `mover`; items already in the
    // status are left as they are.
    StockMoveOutcome setItemStatus(StockMover mover, const QList<int>& detailIds, const QString& status,
                                   const QVariantMap& fields = {});
    // Shipping: Available vault items into the dealer group, as Shipped, assigned on `assigned`.
    StockMoveOutcome moveItemsToGroup(const QList<int>& detailIds, int groupId, int dealerId,
                                      const QDate& assigned);
    // Chg. Dealer: the group and the items it holds for its dealer go to `dealerId`.
    StockMoveOutcome changeGroupDealer(int groupId, int dealerId);
    // Books repair: Available items left in dealer groups (or naming a dealer) go back to the
    // vault (out of every group, no dealer), with one history row each; their groups are
    // recounted.
    StockMoveOutcome takeOutOfGroups(const QList<int>& detailIds);
    // Counters of series and groups without items (templates "N" and "Q").
    void changeSeriesAvailable(int masterId, int change);
    void setGroupAvailable(int groupId, int available);

    // Title forms: the status (and `fields`) as `mover`; forms already in it are left.
    StockMoveOutcome setFormStatus(StockMover mover, const QList<int>& detailIds, const QString& status,
                                   const QVariantMap& fields = {});
    // A print run: the voided forms "3", the printed ones "1", both marked with the title
    // file's date and the day printed; refused as a whole unless every form is Available.
    StockMoveOutcome markPrintRun(const QList<int>& printed, const QList<int>& voided, const QDate& fileDate,
                                  const QDate& printedOn);

    // The tables written since the last call, for the views that show them.
    QSet<QString> takeChangedTables();

    // Dealer groups (stock_ledger_groups.cpp).
    // Shipping opens the dealer's group for `count` units of the series, all held by the
    // dealer, status Shipped, its packing list not printed; stamped. Returns GroupIdCode.
    int openDealerGroup(const NewDealerGroup& group);
    // The groups' status as `mover` sets it (Received "S", Returned "R", the host batch "S"),
    // stamped; refused for a status the mover does not set.
    void setGroupStatus(StockMover mover, const QList<int>& groupIds, const QString& status);
    // The group's IvAvailable recounted from its items held by the dealer, stamped; returns it.
    int recountGroup(int groupId);
    // Fields that are no part of the stock (the issue date, the reason code) on items `mover`
    // may move, with its stamps and no history; refused for the status, group or dealer.
    void annotateItems(StockMover mover, const QList<int>& detailIds, const QVariantMap& fields);
    // The host's clerk in the item's IvClerk, stamped with the date only.
    void setHostClerk(int detailId, const QString& hostClerk);

    // The books' own set moves: the purge and the repair (stock_ledger_books.cpp).
    // Stamps with `day` instead of the house clock's date (invalid: the clock again).
    void setStampDay(const QDate& day) { m_stampDay = day; }
    // IvAvailable of every group (series) of an item-by-item template set to its items held
    // by the dealer (its Available items); only rows whose count changes are written and
    // stamped. Returns the rows changed.
    int recountAllGroups();
    int recountAllSeries();
    // The purge: the series with their items and the items' history, refused as a whole when
    // an item is Available or held by a dealer.
    struct Removed
    {
        int series = 0, items = 0, history = 0;
    };
    Removed purgeSeries(const QList<int>& masterIds);
    // The purge: dealer groups that hold nothing; refused as a whole when one holds an item
    // or a count. Returns the groups removed.
    int purgeGroups(const QList<int>& groupIds);
    // The repair: history rows of items (or forms) that no longer exist. Returns the rows.
    int removeOrphanHistory(StockKind kind);

private:
    struct Move;
    struct Row;
    StockMoveOutcome move(const Move& m);
    QList<Row> rowsOf(StockKind kind, const QList<int>& keys) const;
    void writeHistory(const Move& m, const QList<int>& keys, const QSet<QString>& oldStatuses);
    void updateRows(const QString& table, const QString& key, const QVariantMap& values, MoveStamp stamp,
                    const QList<int>& keys);
    void recountSeries(StockKind kind, const QSet<int>& masterIds);
    void recountGroups(const QSet<int>& groupIds);
    int receive(StockKind kind, const NewSeries& series, const QStringList& serials);
    // Inserts one row of `values` stamped with the day and the clerk; returns its `key`.
    int insertStamped(const QString& table, const QString& key, const QVariantMap& values);
    void insertItems(StockKind kind, int masterId, const QStringList& serials, const QDate& received);
    QList<int> keysOfSeries(StockKind kind, int masterId) const;
    void deleteWholeSeries(StockKind kind, StockMover mover, int masterId);
    template <typename Record, typename Read>
    QList<Record> readChunks(const QString& table, const QString& key, const QList<int>& keys,
                             Read read) const;
    template <typename Record, typename Read>
    QList<Record> readAll(const QString& sql, int value, Read read) const;
    QVariant clerkValue() const;
    QString today() const;
    void changed(const QString& table) { m_changed.insert(table); }

    int recountAll(const RecountQuery& recount);
    QString purgeRefusal(const QList<int>& masterIds) const;

    DbConnection& m_db;
    ClerkSource m_clerk;
    QSet<QString> m_changed;
    QDate m_stampDay;
};

} // namespace dv
