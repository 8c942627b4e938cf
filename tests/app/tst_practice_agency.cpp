/*
 * Tests the practice agency: parsing of its command-line option, refusal of unusable folders, the
 * content it makes, and making it twice. OpenedAgency opens a made folder the way sign-in opens an
 * agency's tables and answers SQL counts against it. snapshot and runProgram run the built program
 * and compare a temporary tree before and after. The content test makes the agency in this process
 * under a fixed clock and checks every table against the practice content lists. It then applies
 * the host files left in the reports folder, the way the program would.
 */
#include "app/command_line.h"
#include "app/practice_agency.h"
#include "app/practice_agency_content.h"
#include "core/app_environment.h"
#include "core/clock.h"
#include "core/config_keys.h"
#include "core/errors.h"
#include "core/ini_file.h"
#include "core/log_file.h"
#include "database/data_module.h"
#include "dealers/order_import.h"
#include "host/dealer_update.h"
#include "host/host_report.h"
#include "host/inventory_batch.h"
#include "program_process.h"
#include "repair/purge.h"
#include "support/scripted_prompter.h"

#include <QDirIterator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;

// Registering the enum lets it serve as a QTest data column and be printed by QCOMPARE.
Q_DECLARE_METATYPE(dv::CommandLine::Action)

namespace {

// A practice agency opened as the program opens an agency's data at sign-in.
struct OpenedAgency
{
    test::ScriptedPrompter prompter;
    AppEnvironment environment;
    IniFile config;
    DataModule dm;

    // Members are built in declaration order, each from the one before: the environment uses the
    // prompter, the config uses the environment's path, and the data module uses both. Moving a
    // field above what it uses would hand it an unbuilt object.
    explicit OpenedAgency(const QString& folder)
        : environment(QCoreApplication::applicationDirPath(), folder, prompter),
          config(environment.configFilePath()), dm(environment, config)
    {
        // Throwing stops construction rather than returning an object whose counts would run on
        // closed tables.
        if (!dm.openDealerTables() || !dm.openInventoryTables())
            throw Error(QStringLiteral("the tables of %1 did not open").arg(folder));
    }

    QVariant value(const QString& sql, const QVariantList& params = {})
    {
        QSqlQuery q = dm.connection().exec(sql, params);
        // Only the first column of the first row is read; no row gives an invalid QVariant, which
        // count reads as 0.
        return q.next() ? q.value(0) : QVariant();
    }
    int count(const QString& sql, const QVariantList& params = {}) { return value(sql, params).toInt(); }
    int rows(const char* table)
    {
        // The table name is put into the SQL text because a bound parameter cannot name a table;
        // callers pass only fixed names.
        return count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
    }
    // The rows of every table the practice agency fills, as one text.
    QString footprint()
    {
        QStringList out;
        for (const char* table : {"DVAgency", "IvTplate", "DVDealer", "DVContct", "IvMaster", "IvDetail",
                                  "IvHistry", "IvGroups", "IvOrders"})
            out << QStringLiteral("%1 %2").arg(QLatin1String(table)).arg(rows(table));
        return out.join(QStringLiteral(", "));
    }
};

// Every file and folder under `root` with its size and modification time.
QStringList snapshot(const QString& root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        out << QStringLiteral("%1 %2 %3")
                   .arg(info.filePath())
                   .arg(info.size())
                   .arg(info.lastModified().toMSecsSinceEpoch());
    }
    // The iterator's order is not fixed, so the lines are sorted. Equal lists before and after a
    // run mean nothing was added, removed, resized or touched.
    out.sort();
    return out;
}

struct ProgramRun
{
    // Stays -1 when the process did not exit normally.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ProgramRun runProgram(const QString& home, const QStringList& arguments, const QString& workingDirectory)
{
    QProcess process;
    // Running in the temporary root makes relative folder names such as "agency" resolve inside
    // it.
    process.setWorkingDirectory(workingDirectory);
    test::startProgram(process, home, arguments);
    process.waitForFinished(180000);
    // An abnormal exit gives -1, so a crash never passes as exit code 0.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

class TestPracticeAgency : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void optionParses_data();
    void optionParses();
    void anUnusableFolderIsRefusedWithNothingWritten_data();
    void anUnusableFolderIsRefusedWithNothingWritten();
    void theMadeAgencyHoldsWhatItShould();
    void twoFoldersGiveTwoWorkingAgencies();
};

void TestPracticeAgency::optionParses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QString>("folder");
    QTest::newRow("a folder") << QStringList{"dvapc", "--practice-agency", "/tmp/practice"}
                              << CommandLine::Action::MakePracticeAgency << "/tmp/practice";
    QTest::newRow("with =") << QStringList{"dvapc", "--practice-agency=agency two"}
                            << CommandLine::Action::MakePracticeAgency << "agency two";
    // With no folder the action is Invalid and the folder empty. With two arguments the first is
    // kept as the folder, but the action is still Invalid.
    QTest::newRow("no folder") << QStringList{"dvapc", "--practice-agency"} << CommandLine::Action::Invalid
                               << "";
    QTest::newRow("a stray argument")
        << QStringList{"dvapc", "--practice-agency", "a", "b"} << CommandLine::Action::Invalid << "a";
}

void TestPracticeAgency::optionParses()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, folder);
    const CommandLine commandLine = CommandLine::parse(arguments);
    QCOMPARE(commandLine.action, action);
    QCOMPARE(commandLine.practiceDir, folder);
    // Every parse, valid or not, must carry help text naming the option.
    QVERIFY(commandLine.helpText.contains(QStringLiteral("--practice-agency <DIR>")));
}

void TestPracticeAgency::anUnusableFolderIsRefusedWithNothingWritten_data()
{
    QTest::addColumn<QString>("entry");  // made in the folder before, "" for none
    QTest::addColumn<QString>("folder"); // relative to the temporary folder; "" names none
    // An entry ending in '/' is made as a folder; any other entry is made as a file holding data.
    // A folder counts as unusable when it holds anything, even only a hidden file or an empty
    // subfolder. A file in its place, a path under a file and an empty name are also refused.
    QTest::newRow("a file in it") << "agency/AgencyDB.db"
                                  << "agency";
    QTest::newRow("only a hidden file") << "agency/.keep"
                                        << "agency";
    QTest::newRow("an empty subfolder") << "agency/DATA/"
                                        << "agency";
    QTest::newRow("a file, not a folder") << "agency"
                                          << "agency";
    QTest::newRow("a folder under a file") << "agency"
                                           << "agency/practice";
    QTest::newRow("no folder named") << ""
                                     << "";
}

void TestPracticeAgency::anUnusableFolderIsRefusedWithNothingWritten()
{
    QFETCH(QString, entry);
    QFETCH(QString, folder);
    QTemporaryDir root;
    const QDir dir(root.path());
    if (entry.endsWith(QLatin1Char('/'))) {
        QVERIFY(dir.mkpath(entry));
    } else if (!entry.isEmpty()) {
        // The parent is made first; for the entry "agency" this is the root itself, so the call
        // does nothing.
        dir.mkpath(QFileInfo(dir.filePath(entry)).path());
        QFile file(dir.filePath(entry));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the agency's own data\n");
    }
    const QStringList before = snapshot(root.path());
    // home is named but never made; the snapshot of the root shows the run created nothing there
    // either.
    const QString home = dir.filePath(QStringLiteral("home"));

    const ProgramRun run = runProgram(home, {QStringLiteral("--practice-agency"), folder}, root.path());
    // exitCode > 0 rules out both success and an abnormal exit (-1). The message must be exactly
    // one line with the program's prefix, and nothing may go to standard output.
    QVERIFY(run.exitCode > 0);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.startsWith("dvapc: ") && run.err.count('\n') == 1, run.err.constData());
    QCOMPARE(snapshot(root.path()), before);
}

void TestPracticeAgency::theMadeAgencyHoldsWhatItShould()
{
    // The content lists, stamps and title file names all depend on this day and its year.
    const QDate today(2026, 3, 9);
    QTemporaryDir root;
    const QString folder = QDir(root.path()).filePath(QStringLiteral("practice"));
    {
        // The clock is fixed only while the agency is made; it is released before the checks.
        ScopedFixedClock clock(QDateTime(today, QTime(17, 30)));
        makePracticeAgency(folder, QCoreApplication::applicationDirPath());
    }
    OpenedAgency agency(folder);

    // One row of each thing the content names.
    int contacts = 0;
    for (const practice::DealerEntry& dealer : practice::dealers())
        contacts += int(dealer.contacts.size());
    const QList<practice::TemplateEntry> templates = practice::templates(today.year());
    QHash<QString, QString> invTypes;
    for (const practice::TemplateEntry& tpl : templates)
        invTypes.insert(tpl.description, tpl.invType);
    // Only templates of type "D" get one detail row per unit, so items adds the units of those
    // receipts, the retired receipt included.
    int items = 0;
    const QList<practice::ReceiptEntry> received = practice::receipts(today.year())
                                                   << practice::retiredReceipt();
    for (const practice::ReceiptEntry& receipt : received)
        items += invTypes.value(receipt.description) == QLatin1String("D") ? receipt.units : 0;
    QCOMPARE(agency.rows("DVAgency"), 1);
    QCOMPARE(agency.rows("IvTplate"), templates.size());
    // The title forms received and today's title file waiting to be printed.
    QCOMPARE(agency.rows("TitleMtr"), 1);
    QCOMPARE(agency.rows("TitleDtl"), practice::titleFormReceipt().units);
    QCOMPARE(agency.count(QStringLiteral("SELECT COUNT(*) FROM TitlePrn WHERE HostFileName = ? AND "
                                         "Printed = 0"),
                          {practice::titleFileName(today)}),
             1);
    QVERIFY(QFile::exists(folder + "/Reports/" + practice::titleFileName(today)));
    QCOMPARE(agency.rows("DVDealer"), practice::dealers().size());
    QCOMPARE(agency.rows("DVContct"), contacts);
    // The +1 is the retired receipt that was appended to the receipt list above.
    QCOMPARE(agency.rows("IvMaster"), practice::receipts(today.year()).size() + 1);
    QCOMPARE(agency.rows("IvDetail"), items);
    QVERIFY(items >= 2000);
    QCOMPARE(agency.rows("IvGroups"), practice::shipments(today.year()).size() + 1);
    QCOMPARE(agency.rows("IvOrders"), practice::shipments(today.year()).size() + 1);

    // The agency's profile is the one every series and dealer belongs to.
    const int agencyId = agency.count(QStringLiteral("SELECT AgencyIdCode FROM DVAgency"));
    QCOMPARE(
        agency.count(QStringLiteral("SELECT COUNT(*) FROM IvMaster WHERE AgencyID IS NOT ?"), {agencyId}), 0);
    QCOMPARE(agency.count(QStringLiteral("SELECT COUNT(*) FROM DVDealer WHERE VaultID IS NOT ?"), {agencyId}),
             0);

    // Each series' available count is its items in the vault ("A"); a series
    // without items holds what it received less what its dealer groups took.
    QCOMPARE(agency.count(QStringLiteral(
                 "SELECT COUNT(*) FROM IvMaster m JOIN IvTplate t ON t.TemplateIdCode = m.TemplateID "
                 "WHERE m.IvAvailable IS NOT CASE WHEN t.IvType = 'D' THEN (SELECT COUNT(*) FROM IvDetail d "
                 "WHERE d.IvMasterID = m.MasterIdCode AND d.IvStat = 'A') ELSE m.IvCount - (SELECT "
                 "COALESCE(SUM(g.IvCount), 0) FROM IvGroups g WHERE g.IvMasterID = m.MasterIdCode) END")),
             0);
    // For type "D" series, the received count must equal the number of its detail rows.
    QCOMPARE(
        agency.count(QStringLiteral("SELECT COUNT(*) FROM IvMaster m WHERE m.IvCount IS NOT "
                                    "(SELECT COUNT(*) FROM IvDetail d WHERE d.IvMasterID = m.MasterIdCode) "
                                    "AND m.TemplateID IN (SELECT TemplateIdCode FROM IvTplate "
                                    "WHERE IvType = 'D')")),
        0);

    // Each dealer group holds the items it was shipped; its available count is
    // those the dealer still holds ("G" or "S"). Its order line names the dealer's
    // licence and what it shipped.
    QCOMPARE(agency.count(QStringLiteral(
                 "SELECT COUNT(*) FROM IvGroups g JOIN IvMaster m ON m.MasterIdCode = g.IvMasterID "
                 "JOIN IvTplate t ON t.TemplateIdCode = m.TemplateID WHERE t.IvType = 'D' AND "
                 "(g.IvCount IS NOT (SELECT COUNT(*) FROM IvDetail d WHERE d.IvGroupID = g.GroupIdCode) OR "
                 "g.IvAvailable IS NOT (SELECT COUNT(*) FROM IvDetail d WHERE d.IvGroupID = g.GroupIdCode "
                 "AND d.IvStat IN ('G', 'S')))")),
             0);
    // Counts the order rows whose joins and copied fields all match; the result must equal the
    // total, so every order row is among them.
    QCOMPARE(agency.count(QStringLiteral(
                 "SELECT COUNT(*) FROM IvOrders o JOIN IvGroups g ON g.GroupIdCode = o.IvGroupID "
                 "JOIN DVDealer d ON d.DealerIdCode = g.IvDealerID WHERE o.DealerID = g.IvDealerID AND "
                 "o.RAVDealerID = d.DMVLicense AND o.ShipQty = g.IvCount AND o.IvSerialBeg = g.IvSerialBeg")),
             agency.rows("IvOrders"));
    // At least one dealer group must be in each of the statuses "G" and "S".
    for (const char* status : {"G", "S"})
        QVERIFY2(agency.count(QStringLiteral("SELECT COUNT(*) FROM IvGroups WHERE IvStat = ?"),
                              {QString::fromLatin1(status)}) > 0,
                 status);

    // Every item's history begins with its receipt and ends in the status it has.
    QCOMPARE(
        agency.count(QStringLiteral("SELECT COUNT(*) FROM IvDetail d WHERE "
                                    "(SELECT IvAction FROM IvHistry h WHERE h.IvDetailID = d.DetailIdCode "
                                    "ORDER BY HistoryIdCode LIMIT 1) IS NOT 'A' OR "
                                    "(SELECT IvNewStat FROM IvHistry h WHERE h.IvDetailID = d.DetailIdCode "
                                    "ORDER BY HistoryIdCode DESC LIMIT 1) IS NOT d.IvStat")),
        0);
    // Items changed in the vault and at the dealers show a history of more than
    // their receipt.
    for (const char* status : {"A", "S", "G", "R", "D", "M", "T"})
        QVERIFY2(agency.count(QStringLiteral("SELECT COUNT(*) FROM IvDetail WHERE IvStat = ?"),
                              {QString::fromLatin1(status)}) > 0,
                 status);
    // Each item has at least its receipt row, so more history rows than items means some items
    // have more than their receipt.
    QVERIFY(agency.count(QStringLiteral("SELECT COUNT(*) FROM IvHistry")) > items);

    // Every dealer has one to three contacts and a licence that fits the host's
    // field of 10 characters.
    QCOMPARE(
        agency.count(QStringLiteral("SELECT COUNT(*) FROM DVDealer d WHERE (SELECT COUNT(*) FROM "
                                    "DVContct c WHERE c.DealerID = d.DealerIdCode) NOT BETWEEN 1 AND 3")),
        0);
    // The licence is what order rows carry as RAVDealerID, so it must be present and at most 10
    // characters long.
    QCOMPARE(agency.count(QStringLiteral("SELECT COUNT(*) FROM DVDealer WHERE DMVLicense IS NULL OR "
                                         "LENGTH(DMVLicense) > 10 OR ZEBCode IS NULL")),
             0);

    // The stamps lie in the months before the day it was made, by several clerks.
    const QDate firstStamp = agency.value(QStringLiteral("SELECT MIN(IvModDate) FROM IvHistry")).toDate();
    const QDate lastStamp = agency.value(QStringLiteral("SELECT MAX(IvModDate) FROM IvHistry")).toDate();
    QVERIFY2(firstStamp.daysTo(lastStamp) >= 90, qPrintable(firstStamp.toString() + lastStamp.toString()));
    QVERIFY(lastStamp < today);
    QVERIFY(agency.count(QStringLiteral("SELECT COUNT(DISTINCT IvRcvdDate) FROM IvMaster")) > 5);
    QVERIFY(agency.count(QStringLiteral("SELECT COUNT(DISTINCT IvClerk) FROM IvHistry")) >= 3);

    // Titles and retired templates are kept but not offered in the vault.
    QCOMPARE(agency.count(QStringLiteral("SELECT COUNT(*) FROM IvTplate WHERE IvTagType = 'T'")), 1);
    QCOMPARE(agency.count(QStringLiteral("SELECT COUNT(*) FROM IvTplate WHERE IvRetired = 'Y'")), 1);
    agency.dm.hideRetiredTemplates();
    // After hiding, the title template and the retired one are the two not offered, hence
    // templates.size() - 2.
    QCOMPARE(agency.dm.templates().rowCount(), templates.size() - 2);

    // A purge at its default date, three years back, would remove the retired stock and
    // nothing else.
    const PurgeListing purge =
        listPurge(agency.dm.connection(), QDateTime(today.addDays(-1095), QTime(12, 0)));
    QCOMPARE(purge.series.size(), 1);
    QCOMPARE(purge.series.at(0).serialBeg, practice::retiredReceipt().firstSerial);
    QCOMPARE(purge.groups.size(), 1);

    // Yesterday's backup waits in the archive folder, recorded in the restore log.
    QCOMPARE(QDir(agency.environment.archiveFolder()).entryList({QStringLiteral("AutoBackup*.Zip")}).size(),
             1);
    QFile restoreLog(agency.environment.logsFolder() + QStringLiteral("Restore.Log"));
    QVERIFY(restoreLog.open(QIODevice::ReadOnly));
    QVERIFY(restoreLog.readAll().contains("Backup Completed Successfully"));

    // Nobody is signed in.
    QCOMPARE(config_keys::userId(agency.config), QString());

    // The host's files wait in the reports folder and take as the host meant them:
    // every batch line applies (the groups still hold their counts), every order line
    // imports, one of them for more motorcycle plates than the vault holds, the dealer
    // file adds its new dealer, and the host reports fill one and two sheets.
    const QString reports = agency.environment.reportsFolder();
    // A clerk is set as the user before the host files are applied; the agency was left with
    // nobody signed in.
    config_keys::setUserId(agency.config, practice::kCounterClerk);
    // One exception log serves both the inventory batch and the dealer file.
    const std::unique_ptr<LogFile> log = openBatchExceptionLog(agency.environment.logsFolder());
    const BatchOutcome batch = applyInventoryBatch(agency.dm, agency.prompter, *log, reports);
    QCOMPARE(int(batch.result), int(BatchOutcome::Result::Applied));
    QCOMPARE(batch.lines, 16);
    QCOMPARE(batch.notApplied, 0);
    // Only groups that hold detail rows are checked; EXISTS leaves out groups without items.
    QCOMPARE(agency.count(QStringLiteral(
                 "SELECT COUNT(*) FROM IvGroups g WHERE g.IvAvailable IS NOT (SELECT COUNT(*) FROM "
                 "IvDetail d WHERE d.IvGroupID = g.GroupIdCode AND d.IvStat IN ('G', 'S')) AND EXISTS "
                 "(SELECT 1 FROM IvDetail d WHERE d.IvGroupID = g.GroupIdCode)")),
             0);
    const int ordersBefore = agency.rows("IvOrders");
    const OrderImportOutcome orders = importNewOrders(agency.dm, reports);
    QCOMPARE(orders.error, QString());
    QCOMPARE(orders.imported, 8);
    QCOMPARE(agency.rows("IvOrders"), ordersBefore + 8);
    // The largest motorcycle order must exceed the motorcycle items available in the vault, and it
    // must still import.
    QVERIFY(agency.count(QStringLiteral("SELECT MAX(o.OrderQty) FROM IvOrders o WHERE o.IvTagCode = 'MCY'")) >
            agency.count(QStringLiteral("SELECT COUNT(*) FROM IvDetail d JOIN IvMaster m ON "
                                        "m.MasterIdCode = d.IvMasterID JOIN IvTplate t ON t.TemplateIdCode = "
                                        "m.TemplateID WHERE t.IvTagCode = 'MCY' AND d.IvStat = 'A'")));
    const DealerUpdateResult dealers = applyDealerUpdateFile(agency.dm, reports, *log, false);
    QCOMPARE(dealers.added, 1);
    QCOMPARE(agency.rows("DVDealer"), practice::dealers().size() + 1);
    QList<int> reportSheets;
    // Files are listed by name. A report's last sheet index plus one is its sheet count, so a last
    // index of 1 gives 2 sheets.
    for (const QFileInfo& file :
         QDir(reports).entryInfoList({QStringLiteral("dvreports.*")}, QDir::Files, QDir::Name))
        reportSheets.append(readHostReport(file.filePath()).sheets.last() + 1);
    QCOMPARE(reportSheets, (QList<int>{1, 2}));
}

void TestPracticeAgency::twoFoldersGiveTwoWorkingAgencies()
{
    QTemporaryDir root;
    const QDir dir(root.path());
    // One folder does not exist and the other exists but is empty; both must be accepted.
    const QString missing = dir.filePath(QStringLiteral("first"));
    const QString empty = dir.filePath(QStringLiteral("second"));
    QVERIFY(dir.mkpath(empty));
    const QString home = dir.filePath(QStringLiteral("home"));

    QStringList footprints;
    for (const QString& folder : {missing, empty}) {
        const ProgramRun run = runProgram(home, {QStringLiteral("--practice-agency"), folder}, root.path());
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // Standard output must name the made folder after --data-dir.
        QVERIFY(run.out.contains(("--data-dir " + folder).toUtf8()));
        OpenedAgency agency(folder);
        QVERIFY(agency.rows("IvDetail") > 0);
        footprints << agency.footprint();
    }
    // Both runs must leave the same row count in every table that footprint lists.
    QCOMPARE(footprints.first(), footprints.last());
    // The agency named by DVAPC_HOME was left alone.
    QVERIFY(!QFileInfo::exists(home));
}

QTEST_GUILESS_MAIN(TestPracticeAgency)
#include "tst_practice_agency.moc"
