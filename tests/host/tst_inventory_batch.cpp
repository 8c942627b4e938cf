#include "batch_fixture.h"
#include "core/clock.h"
#include "dealers/dealer_group_commands.h"
#include "host/vura_record.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QtTest>
#include <sqlite3.h>

using namespace dv;
using namespace dv::test;

namespace {

// One batch record: issue date, item count, first and last serial, status, host clerk.
QString batchLine(const QString& serial, const QString& status, const QString& count = QStringLiteral("1"),
                  const QString& last = QString(), const QString& date = QStringLiteral("20260310"))
{
    QString line = vura::blankRecord();
    vura::writeField(line, 0, date);
    vura::writeField(line, 4, count);
    vura::writeField(line, 6, serial);
    vura::writeField(line, 7, last);
    vura::writeField(line, 8, status);
    vura::writeField(line, 13, QStringLiteral("4"));
    vura::writeField(line, 14, QStringLiteral("HOSTCLK1"));
    return line;
}

// Every statement the database runs while it lives, with its values in place.
class StatementTrace
{
public:
    explicit StatementTrace(const QSqlDatabase& db)
    {
        const QVariant handle = db.driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") == 0)
            m_db = *static_cast<sqlite3* const*>(handle.constData());
        if (m_db)
            sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementTrace::traced, this);
    }
    ~StatementTrace()
    {
        if (m_db)
            sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
    }
    bool tracing() const { return m_db != nullptr; }
    QStringList statements;

private:
    static int traced(unsigned, void* context, void* statement, void*)
    {
        if (char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement))) {
            static_cast<StatementTrace*>(context)->statements.append(QString::fromUtf8(sql));
            sqlite3_free(sql);
        }
        return 0;
    }
    sqlite3* m_db = nullptr;
};

QString serialAt(int position)
{
    return QStringLiteral("AB%1").arg(position + 1, 4, 10, QLatin1Char('0'));
}

} // namespace

class TestInventoryBatch : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BatchFixture> m_fix;

    BatchFixture& f() { return *m_fix; }
    DataModule& dm() { return *m_fix->dm; }
    QString reports() const { return m_fix->reports(); }
    QString batchPath() const { return reports() + inventoryBatchFileName(); }
    QList<int> groupItems() const { return m_fix->groupItems(); }
    QString statuses() const { return m_fix->groupStatuses(); }
    QString groupState() const { return m_fix->groupState(); }
    // Gives the group's items the statuses of `letters` and the group its held count.
    void setStatuses(const QString& letters)
    {
        const QList<int> items = groupItems();
        for (int p = 0; p < letters.size(); ++p)
            dm().groupItems().update(items[p], {{field::IvStat, QString(letters[p])}});
        dm().groups().update(m_fix->group,
                             {{field::IvAvailable, itemsHeldByDealer(dm().connection(), m_fix->group)}});
    }
    void writeBatch(const QStringList& lines)
    {
        QDir().mkpath(reports());
        QFile file(batchPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (const QString& line : lines)
            file.write(line.toLatin1() + "\r\n");
    }
    BatchOutcome apply(const BatchProgress& progress = {}) { return m_fix->apply(progress); }
    QStringList keptFiles(const QString& pattern) const
    {
        return QDir(reports()).entryList({pattern}, QDir::Files);
    }
    QStringList exceptionLines() const { return m_fix->exceptionLines(); }

private slots:
    void init() { m_fix = std::make_unique<BatchFixture>(); }
    void cleanup() { m_fix.reset(); }

    void appliesALine_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("line"); // first serial, status, count, last serial
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("groupAfter");
        QTest::addColumn<bool>("hostClerk"); // the first item takes the host clerk
        QTest::addColumn<int>("logged");
        const QString g = QStringLiteral("GGGGGGGGGG");
        QTest::newRow("I becomes T") << g << "AB0001 I 3"
                                     << "TTTGGGGGGG"
                                     << "G 7" << true << 0;
        QTest::newRow("O becomes S") << g << "AB0002 O 2"
                                     << "GSSGGGGGGG"
                                     << "G 10" << true << 0;
        QTest::newRow("V becomes S") << g << "AB0002 V 2"
                                     << "GSSGGGGGGG"
                                     << "G 10" << true << 0;
        QTest::newRow("D") << g << "AB0001 D 1"
                           << "DGGGGGGGGG"
                           << "G 9" << true << 0;
        QTest::newRow("M") << g << "AB0004 M 2"
                           << "GGGMMGGGGG"
                           << "G 8" << true << 0;
        QTest::newRow("R") << g << "AB0010 R 1"
                           << "GGGGGGGGGR"
                           << "G 9" << true << 0;
        QTest::newRow("T") << g << "AB0001 T 10"
                           << "TTTTTTTTTT"
                           << "G 0" << true << 0;
        QTest::newRow("count blank: one item") << g << "AB0003 D -"
                                               << "GGDGGGGGGG"
                                               << "G 9" << true << 0;
        QTest::newRow("count not a number: one item") << g << "AB0003 D x1"
                                                      << "GGDGGGGGGG"
                                                      << "G 9" << true << 0;
        QTest::newRow("O over the whole group: group S") << g << "AB0001 O 10 AB0010"
                                                         << "SSSSSSSSSS"
                                                         << "S 10" << true << 0;
        QTest::newRow("O over part: group as it was") << g << "AB0001 O 10 AB0009"
                                                      << "SSSSSSSSSS"
                                                      << "G 10" << true << 0;
        QTest::newRow("S on S and G items: no count") << "SSGGGGGGGM"
                                                      << "AB0001 S 3"
                                                      << "SSSGGGGGGM"
                                                      << "G 9" << false << 0;
        QTest::newRow("same status: no group, no host clerk") << "DDDGGGGGGG"
                                                              << "AB0001 D 3"
                                                              << "DDDGGGGGGG"
                                                              << "G 7" << false << 0;
        QTest::newRow("mixed range counts the items that changed") << "GMGSGDGGGG"
                                                                   << "AB0001 I 4"
                                                                   << "TTTTGDGGGG"
                                                                   << "G 5" << true << 0;
        QTest::newRow("group ends short: logged") << g << "AB0009 D 5"
                                                  << "GGGGGGGGDD"
                                                  << "G 8" << true << 1;
    }
    void appliesALine()
    {
        QFETCH(QString, before);
        QFETCH(QString, line);
        QFETCH(QString, after);
        QFETCH(QString, groupAfter);
        QFETCH(bool, hostClerk);
        QFETCH(int, logged);
        setStatuses(before);
        const QStringList parts = line.split(' ');
        const QString count = parts[2] == QLatin1String("-") ? QString() : parts[2];
        const QString firstItemClerk =
            f().row("IvDetail", groupItems()[parts[0].right(4).toInt() - 1])[field::IvClerk].toString();
        const QString groupModified = f().row("IvGroups", m_fix->group)[field::IvModDate].toString();
        const int historyBefore = f().rows("IvHistry");
        writeBatch({batchLine(parts[0], parts[1], count, parts.value(3))});

        const BatchOutcome outcome = apply();
        QCOMPARE(int(outcome.result), int(BatchOutcome::Result::Applied));
        QCOMPARE(statuses(), after);
        QCOMPARE(groupState(), groupAfter);
        int changed = 0;
        for (int i = 0; i < before.size(); ++i)
            changed += before[i] != after[i];
        QCOMPARE(f().rows("IvHistry") - historyBefore, changed);
        const QVariantMap first = f().row("IvDetail", groupItems()[parts[0].right(4).toInt() - 1]);
        QCOMPARE(first[field::IvClerk].toString(), hostClerk ? QStringLiteral("HOSTCLK1") : firstItemClerk);
        QCOMPARE(first[field::IvIssueDate].toString(), QStringLiteral("2026-03-10"));
        QCOMPARE(first[field::IvReasonCode].toString(), QStringLiteral("4"));
        if (changed == 0)
            QCOMPARE(f().row("IvGroups", m_fix->group)[field::IvModDate].toString(), groupModified);
        QCOMPARE(outcome.notApplied, logged);
        QCOMPARE(exceptionLines().size(), logged);
        QCOMPARE(f().prompter.shown.size(), logged); // one summary, only when something was logged
        QVERIFY(!QFile::exists(batchPath()));
        QCOMPARE(keptFiles("INVBatch.dv.*~").size(), 1);
    }

    // The items a line changes carry today's date and the clerk signed in now, as their
    // history does; the first item then notes the host's clerk, with the date alone.
    void changedItemsCarryTheSignedInClerk()
    {
        ScopedFixedClock clock(QDateTime(QDate(2026, 3, 12), QTime(14, 5)));
        f().setClerk(QStringLiteral("BATCHCLK"));
        writeBatch({batchLine("AB0001", "I", "3")});

        QCOMPARE(int(apply().result), int(BatchOutcome::Result::Applied));
        QStringList clerks;
        for (int key : groupItems().mid(0, 4)) {
            const QVariantMap item = f().row("IvDetail", key);
            clerks.append(item[field::IvClerk].toString());
            if (clerks.size() < 4)
                QCOMPARE(item[field::IvModDate].toString(), QStringLiteral("2026-03-12"));
        }
        QCOMPARE(clerks, (QStringList{"HOSTCLK1", "BATCHCLK", "BATCHCLK", "MROSS"}));
        QCOMPARE(f().row("IvGroups", m_fix->group)[field::IvClerk].toString(), QStringLiteral("BATCHCLK"));
        QCOMPARE(f().rows("IvHistry", "IvNewStat = 'T' AND IvClerk = 'BATCHCLK'"), 3);
    }

    // A letter the host may not give an item a dealer holds, or items the batch may not move
    // (Available ones left in a group), change nothing: the line goes to the exceptions with
    // the reason, and the other lines are applied.
    void linesTheLedgerRefusesGoToTheExceptions_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("reason");
        QTest::newRow("A: back to Available in the group")
            << "GGGGGGGGGG"
            << "A"
            << "The host's inventory batch does not set the status Available.";
        QTest::newRow("an Available item left in the group")
            << "AGGGGGGGGG"
            << "D"
            << "The host's inventory batch does not move AB0001 from Available to Damaged.";
    }
    void linesTheLedgerRefusesGoToTheExceptions()
    {
        QFETCH(QString, before);
        QFETCH(QString, letter);
        QFETCH(QString, reason);
        setStatuses(before);
        const QStringList lines{batchLine("AB0001", letter, "2"), batchLine("AB0005", "D")};
        writeBatch(lines);
        const int historyBefore = f().rows("IvHistry");

        const BatchOutcome outcome = apply();
        QCOMPARE(int(outcome.result), int(BatchOutcome::Result::Applied));
        QCOMPARE(statuses(), QString(before).replace(4, 1, QStringLiteral("D")));
        QCOMPARE(f().rows("IvHistry"), historyBefore + 1);
        QCOMPARE(groupState(), QStringLiteral("G %1").arg(before.count('G') - 1));
        QCOMPARE(outcome.notApplied, 1);
        QCOMPARE(exceptionLines(), QStringList{lines[0] + " (" + reason + ")"});
    }

    void refusedWholeWhenALineFailsItsCheck_data()
    {
        QTest::addColumn<QString>("badLine");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no serial") << batchLine(QString(), "D") << "line 500 has no serial";
        QTest::newRow("not a date") << batchLine("AB0001", "D", "1", QString(), "20261399")
                                    << "line 500 holds \"20261399\" as its date";
    }
    void refusedWholeWhenALineFailsItsCheck()
    {
        QFETCH(QString, badLine);
        QFETCH(QString, reason);
        QStringList lines;
        for (int i = 0; i < 600; ++i)
            lines.append(batchLine(serialAt(i % 10), "D"));
        const QString goodLine = lines[499];
        lines[499] = badLine;
        writeBatch(lines);
        const int historyBefore = f().rows("IvHistry");

        const BatchOutcome refused = apply();
        QCOMPARE(int(refused.result), int(BatchOutcome::Result::Refused));
        QCOMPARE(statuses(), QStringLiteral("GGGGGGGGGG"));
        QCOMPARE(groupState(), QStringLiteral("G 10"));
        QCOMPARE(f().rows("IvHistry"), historyBefore);
        QCOMPARE(f().rows("HostFiles"), 0);
        QVERIFY(!QFile::exists(batchPath()));
        QCOMPARE(keptFiles("INVBatch.dv.*.rejected~").size(), 1);
        QCOMPARE(f().prompter.shown.size(), 1);
        QVERIFY2(f().prompter.last().startsWith("error: INVBatch.dv was not applied: " + reason),
                 qPrintable(f().prompter.last()));

        // The mended batch of the same name is applied whole.
        lines[499] = goodLine;
        writeBatch(lines);
        QCOMPARE(int(apply().result), int(BatchOutcome::Result::Applied));
        QCOMPARE(statuses(), QStringLiteral("DDDDDDDDDD"));
        QCOMPARE(groupState(), QStringLiteral("G 0"));
    }

    void aBatchIsAppliedOnce()
    {
        const QStringList lines{batchLine("AB0001", "I", "3")};
        writeBatch(lines);
        QCOMPARE(int(apply().result), int(BatchOutcome::Result::Applied));
        QCOMPARE(
            f().rows("HostFiles", "HostFileName = ? AND FileKind = ?", {inventoryBatchFileName(), "batch"}),
            1);
        // The dealer screen puts an item back; the same batch coming again must not undo that.
        setStatuses("GTT");
        const int historyBefore = f().rows("IvHistry");
        writeBatch(lines);

        const BatchOutcome again = apply();
        QCOMPARE(int(again.result), int(BatchOutcome::Result::AlreadyApplied));
        QCOMPARE(statuses(), QStringLiteral("GTTGGGGGGG"));
        QCOMPARE(groupState(), QStringLiteral("G 8"));
        QCOMPARE(f().rows("IvHistry"), historyBefore);
        QCOMPARE(f().rows("HostFiles"), 1);
        QVERIFY(!QFile::exists(batchPath()));
        QCOMPARE(keptFiles("INVBatch.dv.*~").size(), 2);
    }

    void linesThatCannotBeAppliedAreLoggedWithOneSummary()
    {
        // A vault item with a dealer's serial: the item at the dealer is the one meant.
        dm().items().insert({{field::IvSerial, "AB0001"}, {field::IvStat, "A"}});
        // Two items of the dealer with one serial: which one is meant cannot be told.
        dm().items().insert({{field::IvSerial, "AB0005"},
                             {field::IvStat, "G"},
                             {field::IvGroupID, m_fix->group},
                             {field::IvDealerID, f().dealers.bayside}});
        const QStringList lines{batchLine("ZZ9999", "D"), batchLine("AB0001", "D"), batchLine("AB0005", "D"),
                                batchLine("ab0002", "D")};
        writeBatch(lines);
        QStringList statusTexts;
        QList<int> positions;
        const BatchProgress progress{
            [&](const QString& text) { statusTexts.append(text); },
            [&](int position, int maximum) { positions.append(position * 10 + maximum); }};

        const BatchOutcome outcome = apply(progress);
        QCOMPARE(outcome.notApplied, 3);
        QCOMPARE(statuses(), QStringLiteral("DGGGGGGGGGG"));
        QCOMPARE(exceptionLines(), (QStringList{lines[0], lines[2], lines[3]}));
        QCOMPARE(m_fix->exceptions->filePath(), f().environment.logsFolder() + "IvUpdateExceptions.log");
        QCOMPARE(f().prompter.shown.size(), 1);
        QCOMPARE(f().prompter.last(),
                 "warning: 3 of the 4 lines of INVBatch.dv could not be applied in full; "
                 "they are listed in " +
                     m_fix->exceptions->filePath() + '.');
        QCOMPARE(statusTexts, (QStringList{"Updating Inventory Status", "Update Complete"}));
        QCOMPARE(positions, (QList<int>{3, 13, 23, 33}));
    }

    // The lines are stored with the batch's changes: when the log cannot take them after
    // the commit (or the program stops before it writes them), the next start writes
    // them, once.
    void exceptionLinesOutlastAFailedLogWrite()
    {
        const QStringList lines{batchLine("ZZ9999", "D"), batchLine("AB0001", "D")};
        writeBatch(lines);
        QVERIFY(QDir().mkpath(m_fix->exceptions->filePath()));

        QVERIFY_THROWS_EXCEPTION(Error, apply());
        QCOMPARE(statuses(), QStringLiteral("DGGGGGGGGG"));
        QVERIFY(!QFile::exists(batchPath()));
        QCOMPARE(f().rows("PendingExceptions", "WrittenAt IS NULL"), 1);

        QVERIFY(QDir(m_fix->exceptions->filePath()).removeRecursively());
        QCOMPARE(finishPendingBatchExceptions(dm(), f().environment.logsFolder()), 1);
        QCOMPARE(finishPendingBatchExceptions(dm(), f().environment.logsFolder()), 0);
        QCOMPARE(exceptionLines(), QStringList{lines[0]});
        QCOMPARE(f().rows("PendingExceptions", "WrittenAt IS NULL"), 0);

        // The next batch's lines follow in the log.
        writeBatch({batchLine("ZZ9998", "D")});
        QCOMPARE(apply().notApplied, 1);
        QCOMPARE(exceptionLines(), (QStringList{lines[0], batchLine("ZZ9998", "D")}));
    }

    // However big the vault, a line costs look-ups by index: no statement the batch
    // runs reads the whole item table (nor all of its index).
    void noStatementReadsTheWholeItemTable()
    {
        if (f().onServer())
            QSKIP("the statements are traced through SQLite's own trace hook");
        writeBatch({batchLine("AB0001", "O", "10", "AB0010"), batchLine("AB0003", "I", "2"),
                    batchLine("AB0009", "D", "5"), batchLine("ZZ9999", "D")});
        QStringList statements;
        {
            StatementTrace trace(dm().connection().database());
            QVERIFY(trace.tracing());
            QCOMPARE(int(apply().result), int(BatchOutcome::Result::Applied));
            statements = trace.statements;
        }
        QCOMPARE(statuses(), QStringLiteral("SSTTSSSSDD"));
        // The item table and the name a statement gives it ("IvDetail" d).
        const QRegularExpression itemTable(QStringLiteral("IvDetail(?:\\s+(?!WHERE|SET)(\\w+))?"));
        int itemStatements = 0;
        for (const QString& sql : std::as_const(statements)) {
            const QRegularExpressionMatch table = itemTable.match(sql);
            if (!table.hasMatch() || sql.startsWith(QStringLiteral("INSERT")))
                continue;
            ++itemStatements;
            const QStringList names{QStringLiteral("IvDetail"), table.captured(1)};
            QSqlQuery plan = dm().connection().exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
            while (plan.next()) {
                // "SCAN d" reads the table, "SCAN d USING INDEX ..." all of an index.
                const QStringList step = plan.value(3).toString().split(QLatin1Char(' '));
                QVERIFY2(step.value(0) != QLatin1String("SCAN") || !names.contains(step.value(1)),
                         qPrintable(plan.value(3).toString() + " in " + sql));
            }
        }
        QVERIFY(itemStatements >= 8);
    }

    void noFileDoesNothing()
    {
        QCOMPARE(int(apply().result), int(BatchOutcome::Result::NoFile));
        QVERIFY(f().prompter.shown.isEmpty());
    }
};

QTEST_MAIN(TestInventoryBatch)
#include "tst_inventory_batch.moc"
