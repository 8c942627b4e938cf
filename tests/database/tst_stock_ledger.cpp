/*
 * Checks StockLedger, which moves vault items and title forms between statuses and keeps their
 * counts, holders and history. LedgerFixture opens a signed-in data module under a fixed clock,
 * with two templates and two dealers. It receives series through the ledger and can force rows
 * into any state with plain SQL. The tests then call the ledger's moves and read the tables back
 * to check statuses, history rows, counts, holders, stamps and chunking, and that a refused move
 * writes nothing. Each test builds its own fixture, so no state carries over from one test to the
 * next.
 */
#include "core/clock.h"
#include "database/data_module_fixture.h"
#include "database/statement_cache.h"
#include "database/stock_ledger.h"

#include <QSqlQuery>
#include <QTest>

using namespace dv;
using namespace dv::test;

// Registers StockMover so it can be used as a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(dv::StockMover)

namespace {

// The fixed clock starts at this moment; momentText and dayText are its stored text as a full
// timestamp and as a day.
const QDateTime moment(QDate(2026, 4, 14), QTime(9, 30, 5));
const QString momentText = QStringLiteral("2026-04-14 09:30:05");
const QString dayText = QStringLiteral("2026-04-14");

// A signed-in agency with one item-by-item template, a title-form template, two dealers and
// the stock ledger of the data module (stamping with clerk LEDGER1).
struct LedgerFixture : DataModuleFixture
{
    // Holds the clock at the fixed moment while the fixture lives; tests move it on through
    // clock().
    ScopedFixedClock clock{moment};
    // Keys of the templates and dealers the constructor inserts, 0 until then.
    int plates = 0;
    int forms = 0;
    int dealer = 0;
    int otherDealer = 0;

    LedgerFixture()
    {
        // The clerk is set before signing in, so the receipts below are stamped LEDGER1, as the
        // stamps test expects.
        setClerk(QStringLiteral("LEDGER1"));
        openSignedIn();
        // The title tables are opened before any form is received; if they fail to open, the
        // constructor throws and the test stops there.
        if (!dm->openTitleTables())
            throw Error(QStringLiteral("the title tables did not open"));
        plates = dm->allTemplates().insert({{field::IvDescription, "PLATES"}, {field::IvType, "D"}});
        // This template differs from the plates one only by IvTagType T, and is the one used for
        // title forms.
        forms = dm->allTemplates().insert(
            {{field::IvDescription, "TITLES"}, {field::IvType, "D"}, {field::IvTagType, "T"}});
        dealer = dm->dealers().insert({{field::Name, "MILLBROOK"}});
        otherDealer = dm->dealers().insert({{field::Name, "ASHFORD"}});
    }
    StockLedger& ledger() { return dm->ledger(); }
    // Counts from 1 up to count, padded to five digits after the prefix: serials("M", 3) gives
    // M00001, M00002 and M00003.
    static QStringList serials(const QString& prefix, int count)
    {
        QStringList out;
        for (int i = 1; i <= count; ++i)
            out.append(prefix + QString::number(i).rightJustified(5, '0'));
        return out;
    }
    // The first and last serial become the series' range and the list's size its count; the other
    // values are the same for every series.
    NewSeries newSeries(int templateId, const QStringList& serials) const
    {
        return {QVariant(),     templateId,         12, moment.date(), serials.first(),
                serials.last(), int(serials.size())};
    }
    // A series of `count` items, all Available in the vault; their keys in order.
    QList<int> receiveItems(int count, const QString& prefix = QStringLiteral("M"))
    {
        // The same serial list gives the series' range and the serial of each item.
        const int masterId =
            ledger().receiveSeries(newSeries(plates, serials(prefix, count)), serials(prefix, count));
        return keysOf(QStringLiteral("IvDetail"), masterId);
    }
    QList<int> receiveForms(int count)
    {
        const QStringList numbers = serials(QStringLiteral("K"), count);
        return keysOf(QStringLiteral("TitleDtl"),
                      ledger().receiveTitleSeries(newSeries(forms, numbers), numbers));
    }
    // Detail keys of one series in ascending order, so keys[0] is the item the refusal texts name
    // as M00001 or K00001.
    QList<int> keysOf(const QString& table, int masterId) const
    {
        QList<int> keys;
        QSqlQuery q = dm->connection().exec(
            QStringLiteral("SELECT DetailIdCode FROM %1 WHERE IvMasterID = ? ORDER BY DetailIdCode")
                .arg(table),
            {masterId});
        while (q.next())
            keys.append(q.value(0).toInt());
        return keys;
    }
    // Opens a group on the series for the first dealer, with status G, and returns its key.
    int group(int masterId)
    {
        return dm->groups().insert(
            {{field::IvMasterID, masterId}, {field::IvDealerID, dealer}, {field::IvStat, "G"}});
    }
    // Puts a row straight into a state, as damaged or older books may hold it.
    void place(const QString& table, int key, const QString& status, int groupId = -1, int dealerId = 0)
    {
        // For title forms only the status is written; groupId and dealerId are ignored.
        if (table == QLatin1String("TitleDtl")) {
            dm->connection().exec(QStringLiteral("UPDATE TitleDtl SET IvStat = ? WHERE DetailIdCode = ?"),
                                  {status, key});
            return;
        }
        // Item rows get status, group and dealer together; dealer 0 is written as a typed NULL, so
        // the item has no dealer, while groupId -1 is stored as it is.
        dm->connection().exec(
            QStringLiteral(
                "UPDATE IvDetail SET IvStat = ?, IvGroupID = ?, IvDealerID = ? WHERE DetailIdCode = ?"),
            {status, groupId, dealerId ? QVariant(dealerId) : QVariant(QMetaType::fromType<int>()), key});
    }
    QVariant value(const QString& sql, const QVariantList& params = {}) const
    {
        QSqlQuery q = dm->connection().exec(sql, params);
        // With no row, the result is an invalid QVariant, which count turns into 0.
        return q.next() ? q.value(0) : QVariant();
    }
    int count(const QString& sql, const QVariantList& params = {}) const
    {
        return value(sql, params).toInt();
    }
};

// The message a refused move was refused with; empty when it went through.
template <typename F> QString refusalOf(F&& move)
{
    // Only StockMoveRefused is caught; any other error escapes and fails the test.
    try {
        move();
    } catch (const StockMoveRefused& e) {
        return e.message();
    }
    return {};
}

} // namespace

class TestStockLedger : public QObject
{
    Q_OBJECT

private slots:
    // Each mover may set its statuses only, from its statuses, for items held by its holder;
    // a refused move writes nothing and says why.
    void movesAllowedAndRefused_data()
    {
        QTest::addColumn<StockMover>("mover");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("inGroup");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("refusal"); // empty: allowed

        using M = StockMover;
        // The expected texts come from the same builders the ledger uses, so these rows do not pin
        // the wording of those two messages.
        const QString reselect = reselectWarning();
        QTest::newRow("update detail: vault A to S") << M::VaultUpdateDetail << "A" << false << "S"
                                                     << "";
        QTest::newRow("update detail: vault G to A") << M::VaultUpdateDetail << "G" << false << "A"
                                                     << "";
        // The same S to A move that is allowed in the vault is refused once the item sits in a
        // dealer's group.
        QTest::newRow("update detail: a dealer's S to A")
            << M::VaultUpdateDetail << "S" << true << "A" << heldByDealerWarning("M00001");
        QTest::newRow("update detail: R to A") << M::VaultUpdateDetail << "R" << false << "A" << reselect;
        QTest::newRow("update detail: to R") << M::VaultUpdateDetail << "A" << false << "R"
                                             << "Update Detail does not set the status Returned.";
        QTest::newRow("return: A to R") << M::VaultReturn << "A" << false << "R"
                                        << "";
        // Return takes A to R but not S to R, because each mover has its own set of from-statuses.
        QTest::newRow("return: S to R") << M::VaultReturn << "S" << false << "R"
                                        << "Return does not move M00001 from On Hand to Returned.";
        QTest::newRow("shipping: a vault A to G") << M::Shipping << "A" << false << "G"
                                                  << "";
        QTest::newRow("received: G to S in a group") << M::DealerReceived << "G" << true << "S"
                                                     << "";
        // G to S is allowed in a group, but Received refuses it for an item still in the vault.
        QTest::newRow("received: a vault item")
            << M::DealerReceived << "G" << false << "S"
            << "M00001 is in the vault: Received moves only a dealer's items.";
        QTest::newRow("returned: S to R") << M::DealerReturned << "S" << true << "R"
                                          << "";
        QTest::newRow("change status: S to M") << M::DealerChangeStatus << "S" << true << "M"
                                               << "";
        QTest::newRow("change status: to A") << M::DealerChangeStatus << "S" << true << "A"
                                             << "Change status does not set the status Available.";
        // Change status refuses an A item even though the item is in the dealer's group.
        QTest::newRow("change status: an A item left in a group")
            << M::DealerChangeStatus << "A" << true << "M"
            << "Change status does not move M00001 from Available to Missing.";
        QTest::newRow("host batch: G to T") << M::HostBatch << "G" << true << "T"
                                            << "";
        QTest::newRow("host batch: to A") << M::HostBatch << "S" << true << "A"
                                          << "The host's inventory batch does not set the status Available.";
        QTest::newRow("title status: A to 2") << M::TitleStatusChange << "A" << false << "2"
                                              << "";
        QTest::newRow("title status: 3 to A") << M::TitleStatusChange << "3" << false << "A"
                                              << "";
        // The print run sets 3 on fresh forms (see printRun below), but does not take a form that
        // is already printed on to 3.
        QTest::newRow("print run: 1 to 3") << M::TitlePrintRun << "1" << false << "3"
                                           << "The print run does not move K00001 from Printed to "
                                              "Non-Validated Void.";
    }
    void movesAllowedAndRefused()
    {
        QFETCH(StockMover, mover);
        QFETCH(QString, from);
        QFETCH(bool, inGroup);
        QFETCH(QString, to);
        QFETCH(QString, refusal);
        LedgerFixture f;
        // allowedMove tells which kind of stock the mover handles, and that picks the detail and
        // history tables to check.
        const bool titles = allowedMove(mover).kind == StockKind::TitleForms;
        const QString table = titles ? QStringLiteral("TitleDtl") : QStringLiteral("IvDetail");
        const QString history = titles ? QStringLiteral("THistory") : QStringLiteral("IvHistry");
        const int key = titles ? f.receiveForms(1).first() : f.receiveItems(1).first();
        const int masterId =
            f.count(QStringLiteral("SELECT IvMasterID FROM %1 WHERE DetailIdCode = ?").arg(table), {key});
        // A grouped row also gets the first dealer, so the item counts as held by that dealer.
        f.place(table, key, from, inGroup ? f.group(masterId) : -1, inGroup ? f.dealer : 0);
        const int historyBefore = f.count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(history));
        // The dry check must give the same text the move itself throws, and must write nothing.
        QCOMPARE(f.ledger().refusal(mover, {key}, to), refusal);

        const QString refused = refusalOf([&] {
            if (titles)
                f.ledger().setFormStatus(mover, {key}, to);
            else
                f.ledger().setItemStatus(mover, {key}, to);
        });

        QCOMPARE(refused, refusal);
        const QString status =
            f.value(QStringLiteral("SELECT IvStat FROM %1 WHERE DetailIdCode = ?").arg(table), {key})
                .toString();
        // A refused move leaves the status where place put it.
        QCOMPARE(status, refusal.isEmpty() ? to : from);
        // An allowed move of one item writes exactly one history row, and a refused one writes
        // none.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(history)),
                 historyBefore + int(refusal.isEmpty()));
    }

    // One history row per item whose status changed, written by set: old and new status, the
    // action derived from both, the dealer, the clerk and the time.
    void historyRowsBySet_data()
    {
        QTest::addColumn<StockMover>("mover");
        QTest::addColumn<QStringList>("from"); // one item each
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("actions"); // per item changed, in key order
        using M = StockMover;
        // The S item is already S, so only the two A items change and get history, both with
        // action T.
        QTest::newRow("vault A, A, S to S")
            << M::VaultUpdateDetail << QStringList{"A", "A", "S"} << "S" << QStringList{"T", "T"};
        QTest::newRow("vault S, G to A")
            << M::VaultUpdateDetail << QStringList{"S", "G"} << "A" << QStringList{"A", "A"};
        // Forms coming from 1 get action A, and forms from 2 or 3 get F, as titleHistoryAction
        // gives.
        QTest::newRow("forms 1, 2, 3 to A")
            << M::TitleStatusChange << QStringList{"1", "2", "3"} << "A" << QStringList{"A", "F", "F"};
        QTest::newRow("forms A, 1 to 2")
            << M::TitleStatusChange << QStringList{"A", "1"} << "2" << QStringList{"2", "2"};
    }
    void historyRowsBySet()
    {
        QFETCH(StockMover, mover);
        QFETCH(QStringList, from);
        QFETCH(QString, to);
        QFETCH(QStringList, actions);
        LedgerFixture f;
        const bool titles = allowedMove(mover).kind == StockKind::TitleForms;
        const QString table = titles ? QStringLiteral("TitleDtl") : QStringLiteral("IvDetail");
        const QString history = titles ? QStringLiteral("THistory") : QStringLiteral("IvHistry");
        const QList<int> keys = titles ? f.receiveForms(int(from.size())) : f.receiveItems(int(from.size()));
        for (qsizetype i = 0; i < keys.size(); ++i)
            f.place(table, keys[i], from[i]);
        // Moving 60 seconds on and changing the clerk sets the rows written by this move apart
        // from the receipt's, which the query below selects by time.
        f.clock.clock().advanceSeconds(60);
        f.setClerk(QStringLiteral("CLERK2"));

        const StockMoveOutcome outcome =
            titles ? f.ledger().setFormStatus(mover, keys, to) : f.ledger().setItemStatus(mover, keys, to);

        QCOMPARE(outcome.changed, int(actions.size()));
        QSqlQuery q = f.dm->connection().exec(
            QStringLiteral("SELECT * FROM %1 WHERE IvModDate = ? ORDER BY IvDetailID").arg(history),
            {QStringLiteral("2026-04-14 09:31:05")});
        QStringList written;
        for (qsizetype i = 0; q.next(); ++i) {
            const HistoryRecord h = readHistory(RecordReader(q));
            QCOMPARE(h.newStatus, to);
            QCOMPARE(h.clerk, QStringLiteral("CLERK2"));
            // No row is written for an item already at the new status, so every row shows a real
            // change.
            QVERIFY(h.oldStatus != to);
            // Items placed without a dealer give history dealer 0.
            QCOMPARE(h.dealerId, 0);
            written.append(h.action);
        }
        QCOMPARE(written, actions);
    }

    // Shipping, the dealer's commands and Chg. Dealer keep the series' and groups' counts,
    // the items' holders and the history's dealer together.
    void countsAndHoldersKept()
    {
        LedgerFixture f;
        const QList<int> keys = f.receiveItems(5);
        const int masterId =
            f.count(QStringLiteral("SELECT IvMasterID FROM IvDetail WHERE DetailIdCode = ?"), {keys[0]});
        const int groupId = f.group(masterId);
        const auto seriesAvailable = [&] {
            return f.count(QStringLiteral("SELECT IvAvailable FROM IvMaster WHERE MasterIdCode = ?"),
                           {masterId});
        };
        const auto groupAvailable = [&] {
            return f.count(QStringLiteral("SELECT IvAvailable FROM IvGroups WHERE GroupIdCode = ?"),
                           {groupId});
        };

        // Shipping three of the five items takes 3 off the series' available count and puts them
        // on the group's: the series goes from 5 to 2 and the group holds 3.
        QCOMPARE(
            f.ledger().moveItemsToGroup(keys.mid(0, 3), groupId, f.dealer, moment.date()).availableChange,
            -3);
        QCOMPARE(seriesAvailable(), 2);
        QCOMPARE(groupAvailable(), 3);
        const ItemRecord shipped = f.ledger().items({keys[0]}).first();
        QCOMPARE(shipped.groupId, groupId);
        QCOMPARE(shipped.dealerId, f.dealer);
        QCOMPARE(shipped.status, QStringLiteral("G"));
        QCOMPARE(f.ledger().history(StockKind::Items, keys[0]).last().dealerId, f.dealer);

        // Received turns G into S and leaves the group at 3; Change status to M then takes one off
        // the group, giving 2, while the series stays at 2.
        f.ledger().setItemStatus(StockMover::DealerReceived, keys.mid(0, 3), QStringLiteral("S"));
        QCOMPARE(groupAvailable(), 3);
        f.ledger().setItemStatus(StockMover::DealerChangeStatus, {keys[0]}, QStringLiteral("M"));
        QCOMPARE(groupAvailable(), 2);
        QCOMPARE(seriesAvailable(), 2);

        // Chg. Dealer moves all three items of the group, including the M one. Each gets a history
        // row with the new dealer, an unchanged status and action T.
        const StockMoveOutcome moved = f.ledger().changeGroupDealer(groupId, f.otherDealer);
        QCOMPARE(moved.changed, 3);
        QCOMPARE(f.ledger().group(groupId)->dealerId, f.otherDealer);
        const HistoryRecord last = f.ledger().history(StockKind::Items, keys[1]).last();
        QCOMPARE(last.dealerId, f.otherDealer);
        QCOMPARE(last.oldStatus, QStringLiteral("S"));
        QCOMPARE(last.newStatus, QStringLiteral("S"));
        QCOMPARE(last.action, QStringLiteral("T"));
        QCOMPARE(
            f.count(QStringLiteral("SELECT COUNT(*) FROM IvDetail WHERE IvDealerID = ?"), {f.otherDealer}),
            3);

        // A shipped item cannot be shipped again to another group.
        const int second = f.group(masterId);
        QVERIFY(!refusalOf([&] {
                     f.ledger().moveItemsToGroup({keys[1]}, second, f.dealer, moment.date());
                 }).isEmpty());
        // The refused move left the item in its first group.
        QCOMPARE(f.ledger().items({keys[1]}).first().groupId, groupId);
    }

    // The repair takes an Available item left in a dealer's group back to the vault: the group
    // no longer counts it, and its history says where it went.
    void repairTakesAvailableItemsOutOfGroups()
    {
        LedgerFixture f;
        const QList<int> keys = f.receiveItems(3);
        const int masterId = f.ledger().items({keys[0]}).first().masterId;
        const int groupId = f.group(masterId);
        f.ledger().moveItemsToGroup(keys, groupId, f.dealer, moment.date());
        // keys[0] is forced back to A while it is still in the group and held by the dealer, the
        // state the repair is for.
        f.place(QStringLiteral("IvDetail"), keys[0], QStringLiteral("A"), groupId, f.dealer);
        // The repair refuses an item that is not Available; keys[1] is still G.
        QVERIFY(!f.ledger().refusal(StockMover::BooksRepair, {keys[1]}, QStringLiteral("A")).isEmpty());

        QCOMPARE(f.ledger().takeOutOfGroups({keys[0]}).changed, 1);

        const ItemRecord back = f.ledger().items({keys[0]}).first();
        QCOMPARE(back.groupId, -1);
        QCOMPARE(back.dealerId, 0);
        // The group's count drops from 3 to 2, while the direct SQL in place had left it at 3.
        QCOMPARE(f.ledger().group(groupId)->available, 2);
        const HistoryRecord h = f.ledger().history(StockKind::Items, keys[0]).last();
        QCOMPARE(h.oldStatus, QStringLiteral("A"));
        QCOMPARE(h.newStatus, QStringLiteral("A"));
        QCOMPARE(h.dealerId, 0);
    }

    // Rows written carry the day and the command's clerk, the host batch's too; the host's
    // clerk noted on an item moves only the day.
    void stamps()
    {
        LedgerFixture f;
        const QList<int> keys = f.receiveItems(2);
        const ItemRecord received = f.ledger().items({keys[0]}).first();
        // Item rows carry only the day, while history rows carry the full moment.
        QCOMPARE(received.modDate, moment.date());
        QCOMPARE(received.clerk, QStringLiteral("LEDGER1"));
        QCOMPARE(f.ledger().history(StockKind::Items, keys[0]).first().modDate, moment);
        QCOMPARE(f.ledger().history(StockKind::Items, keys[0]).first().action, QStringLiteral("A"));

        const int groupId = f.group(received.masterId);
        f.ledger().moveItemsToGroup(keys, groupId, f.dealer, moment.date());
        // Two days on, under the host run's clerk.
        f.clock.clock().set(moment.addDays(2));
        f.setClerk(QStringLiteral("HOSTRUN"));
        f.ledger().setItemStatus(StockMover::HostBatch, {keys[0]}, QStringLiteral("T"));
        const ItemRecord issued = f.ledger().items({keys[0]}).first();
        QCOMPARE(issued.modDate, moment.date().addDays(2));
        QCOMPARE(issued.clerk, QStringLiteral("HOSTRUN"));
        // The host batch also stamps the item's group with its clerk.
        QCOMPARE(f.ledger().group(groupId)->clerk, QStringLiteral("HOSTRUN"));
        QCOMPARE(f.ledger().history(StockKind::Items, keys[0]).last().clerk, QStringLiteral("HOSTRUN"));

        f.clock.clock().set(moment.addDays(3));
        // setHostClerk replaces the item's clerk with the host's, and its day with the current
        // one, three days on.
        f.ledger().setHostClerk(keys[0], QStringLiteral("HOSTCLK7"));
        const ItemRecord noted = f.ledger().items({keys[0]}).first();
        QCOMPARE(noted.clerk, QStringLiteral("HOSTCLK7"));
        QCOMPARE(noted.modDate, moment.date().addDays(3));
    }

    // Sets of any size go in chunks: every item is moved and recorded once, and the statements
    // are prepared once, however many items a move takes.
    void chunkBoundaries_data()
    {
        QTest::addColumn<int>("items");
        QTest::newRow("1") << 1;
        // kKeysPerChunk is the ledger's chunk size; exactly one chunk and one item more are the
        // two boundaries.
        QTest::newRow("a whole chunk") << kKeysPerChunk;
        QTest::newRow("one past a chunk") << kKeysPerChunk + 1;
    }
    void chunkBoundaries()
    {
        QFETCH(int, items);
        LedgerFixture f;
        // A separate one-item series is moved once before counting, so the statements a move needs
        // are already cached.
        const QList<int> small = f.receiveItems(1, QStringLiteral("S"));
        const QList<int> keys = f.receiveItems(items);
        QCOMPARE(keys.size(), items);
        // Each receipt writes one A history row per item: the tested items plus the single small
        // one.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM IvHistry WHERE IvNewStat = 'A'")), items + 1);
        f.ledger().setItemStatus(StockMover::VaultUpdateDetail, small, QStringLiteral("S"));
        // The count of cached statements after the warm-up move; the large move must not add to
        // it.
        const int prepared = f.dm->connection().cachedStatements();

        // The keys twice over and in reverse: each item still moves once.
        QList<int> asked = keys;
        // The keys reversed, then followed by the keys again, so each key is asked for twice and
        // in both orders.
        std::reverse(asked.begin(), asked.end());
        const StockMoveOutcome outcome =
            f.ledger().setItemStatus(StockMover::VaultUpdateDetail, asked + keys, QStringLiteral("S"));

        QCOMPARE(f.dm->connection().cachedStatements(), prepared);
        QCOMPARE(outcome.changed, items);
        // Each item leaves Available once, so the series' available count falls by items, down to
        // 0.
        QCOMPARE(outcome.availableChange, -items);
        // One S row per item plus the small item's, with no rows for the repeated keys.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM IvHistry WHERE IvNewStat = 'S'")), items + 1);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM IvDetail WHERE IvStat = 'S'")), items + 1);
        const int masterId = f.ledger().items({keys[0]}).first().masterId;
        QCOMPARE(f.ledger().series(masterId)->available, 0);
    }

    // A series goes with its items and their history; one item out of the vault keeps it.
    void deleteSeries_data()
    {
        QTest::addColumn<bool>("titles");
        QTest::newRow("vault") << false;
        QTest::newRow("title forms") << true;
    }
    void deleteSeries()
    {
        QFETCH(bool, titles);
        LedgerFixture f;
        const QString detail = titles ? QStringLiteral("TitleDtl") : QStringLiteral("IvDetail");
        const QString history = titles ? QStringLiteral("THistory") : QStringLiteral("IvHistry");
        const QString series = titles ? QStringLiteral("TitleMtr") : QStringLiteral("IvMaster");
        // The kept series has one of its items moved out of the vault below, so deleting it is
        // refused.
        const QList<int> kept = titles ? f.receiveForms(2) : f.receiveItems(2);
        const QList<int> keys = titles ? f.receiveForms(3) : f.receiveItems(3, QStringLiteral("N"));
        const int masterId = f.count(
            QStringLiteral("SELECT IvMasterID FROM %1 WHERE DetailIdCode = ?").arg(detail), {keys[0]});
        const int keptMaster = f.count(
            QStringLiteral("SELECT IvMasterID FROM %1 WHERE DetailIdCode = ?").arg(detail), {kept[0]});
        f.place(detail, kept[1], titles ? QStringLiteral("1") : QStringLiteral("S"));

        // Calls the matching delete for the stock kind and gives back the refusal text, empty when
        // the delete went through.
        const auto remove = [&](int id) {
            return refusalOf(
                [&] { titles ? f.ledger().deleteTitleSeries(id) : f.ledger().deleteSeries(id); });
        };
        QCOMPARE(remove(masterId), QString());
        // Only the kept series' two items and their two receipt history rows remain; place wrote
        // no history.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(detail)), 2);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(history)), 2);
        QCOMPARE(
            f.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE MasterIdCode = ?").arg(series), {masterId}),
            0);

        // Deleting the kept series is refused, and the counts show that nothing of it was removed.
        QCOMPARE(remove(keptMaster), seriesInUseText());
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(detail)), 2);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(history)), 2);
    }

    // A print run marks its forms as a whole, or refuses and marks none.
    void printRun()
    {
        LedgerFixture f;
        const QList<int> keys = f.receiveForms(4);
        const int masterId = f.ledger().titleForms({keys[0]}).first().masterId;
        const QDate fileDate(2026, 4, 10);

        // keys[0] and keys[2] are printed and keys[1] is voided. That changes 3 forms and takes
        // the series' available count from 4 to 1.
        const StockMoveOutcome run =
            f.ledger().markPrintRun({keys[0], keys[2]}, {keys[1]}, fileDate, moment.date());

        QCOMPARE(run.changed, 3);
        QCOMPARE(f.ledger().titleSeries(masterId)->available, 1);
        const QList<TitleFormRecord> marked = f.ledger().titleForms(keys);
        QCOMPARE(marked[0].status, QStringLiteral("1"));
        QCOMPARE(marked[1].status, QStringLiteral("3"));
        // The printed forms get the title file date, and the voided form still gets the command
        // day as its printed date.
        QCOMPARE(marked[2].titleFileDate, fileDate);
        QCOMPARE(marked[1].printedDate, moment.date());
        QCOMPARE(marked[3].status, QStringLiteral("A"));

        // A run that names an already printed form is refused as a whole: keys[3] stays A and the
        // available count stays 1.
        QVERIFY(!refusalOf([&] {
                     f.ledger().markPrintRun({keys[3]}, {keys[0]}, fileDate, moment.date());
                 }).isEmpty());
        QCOMPARE(f.ledger().titleForms({keys[3]}).first().status, QStringLiteral("A"));
        QCOMPARE(f.ledger().titleSeries(masterId)->available, 1);
    }

    // After a command's moves commit, the open views on the tables moved show the new rows,
    // still on the rows they were on.
    void viewsReadAgainAfterCommand()
    {
        LedgerFixture f;
        const QList<int> keys = f.receiveItems(3);
        const int masterId = f.ledger().items({keys[0]}).first().masterId;
        // Each open view is placed on a row before the command, so the test can check that it
        // stays there.
        f.dm->templates().locate(f.plates);
        f.dm->series().locate(masterId);
        f.dm->items().locate(keys[1]);

        // The move runs inside runCommand, and the views are checked only after it returns.
        f.dm->runCommand(
            [&] { f.dm->ledger().setItemStatus(StockMover::VaultUpdateDetail, keys, QStringLiteral("S")); });

        // The items view is still on keys[1] after reading the table again.
        QCOMPARE(f.dm->items().currentKey(), keys[1]);
        QCOMPARE(f.dm->items().value(field::IvStat).toString(), QStringLiteral("S"));
        // All three items left Available, so the series view shows 0.
        QCOMPARE(f.dm->series().value(field::IvAvailable).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestStockLedger)
#include "tst_stock_ledger.moc"
