/*
 * Tests the start-up environment: the folder layout and data-directory choice of AppEnvironment,
 * the path helpers parentFolder, forceFolder and productFilesDirectory, the clerk ID kept in the
 * configuration file, and the text table loaded by StringResources. A ScriptedPrompter records
 * each message that would be shown, so the tests check both the results and the exact prompts.
 * TempHome provides a throwaway home folder for the environment.
 */
#include "core/app_environment.h"
#include "core/config_keys.h"
#include "core/file_utils.h"
#include "core/ini_file.h"
#include "core/product_files.h"
#include "core/string_resources.h"
#include "support/scripted_prompter.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace dv;
using dv::test::ScriptedPrompter;

class TestEnvironment : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void createsTheFolderTree();
    void dataDirectoryChoice();
    void parentFolder_data();
    void parentFolder();
    void forceFolder();
    void clerkLivesInTheConfigurationFile();
    void stringResources();
    void productFilesDirectory_data();
    void productFilesDirectory();
};

void TestEnvironment::createsTheFolderTree()
{
    dv::test::TempHome home;
    ScriptedPrompter prompter;
    // The program path has no trailing slash, and programDirectory adds one.
    AppEnvironment env(QStringLiteral("/opt/dvapc"), home.path(), prompter);

    QCOMPARE(env.programDirectory(), QStringLiteral("/opt/dvapc/"));
    // Constructing the environment creates each of these folders without any prompt.
    for (const QString& folder : {env.dataFolder(), env.baseFolder(), env.engineNetworkFolder(),
                                  env.enginePrivateFolder(), env.temporaryFolder(), env.tablesExportFolder(),
                                  env.crfFolder(), env.logsFolder(), env.updatesFolder(), env.importFolder()})
        QVERIFY2(QDir(folder).exists(), qPrintable(folder));
    // The import folder lies under the home root, not under the data path.
    QCOMPARE(env.importFolder(), home.root() + QStringLiteral("/ZebImport/"));
    QCOMPARE(env.configFilePath(), home.path() + QStringLiteral("DVCONFIG.INI"));
    // The archive and reports folders are only named at start, not created.
    QVERIFY(!QDir(env.archiveFolder()).exists());
    QVERIFY(!QDir(env.reportsFolder()).exists());
    QVERIFY(prompter.shown.isEmpty());
}

void TestEnvironment::dataDirectoryChoice()
{
    dv::test::TempHome home;
    // A given directory comes back with a trailing slash.
    QCOMPARE(AppEnvironment::chooseDataDirectory(QStringLiteral("/srv/agency")),
             QStringLiteral("/srv/agency/"));
    // With an empty argument and the temporary home active, the choice is the home's path. Once
    // DVAPC_HOME is unset, it becomes a folder ending in /dvapc/.
    QCOMPARE(AppEnvironment::chooseDataDirectory(QString()), home.path());
    qunsetenv("DVAPC_HOME");
    QVERIFY(AppEnvironment::chooseDataDirectory(QString()).endsWith(QStringLiteral("/dvapc/")));
}

void TestEnvironment::parentFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("parent");
    // The parent keeps its trailing slash, and a trailing slash on the input is ignored, so both
    // rows give the same parent.
    QTest::newRow("trailing slash") << "/opt/dvapc/bin/"
                                    << "/opt/dvapc/";
    QTest::newRow("no trailing slash") << "/opt/dvapc/bin"
                                       << "/opt/dvapc/";
    QTest::newRow("top level") << "/opt/"
                               << "/";
    // A path with no separator comes back unchanged.
    QTest::newRow("no separator") << "dvapc"
                                  << "dvapc";
}

void TestEnvironment::parentFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, parent);
    QCOMPARE(dv::parentFolder(path), parent);
}

void TestEnvironment::forceFolder()
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    const QString deep = dir.filePath(QStringLiteral("a/b/c"));
    // Missing intermediate folders are created as well.
    dv::forceFolder(deep, prompter);
    QVERIFY(QDir(deep).exists());

    dv::forceFolder(QStringLiteral("ab"), prompter); // too short to create: counts as existing
    QVERIFY(!QDir(QStringLiteral("ab")).exists());
    QVERIFY(prompter.shown.isEmpty());

    // An empty path cannot be created and gives one error prompt with the empty path after the
    // text.
    dv::forceFolder(QString(), prompter);
    QCOMPARE(prompter.shown, QStringList{QStringLiteral("error: Unable to create directory ")});
}

void TestEnvironment::clerkLivesInTheConfigurationFile()
{
    dv::test::TempHome home;
    ScriptedPrompter prompter;
    AppEnvironment env(QStringLiteral("/opt/dvapc"), home.path(), prompter);
    IniFile config(env.configFilePath());
    config_keys::setUserId(config, QStringLiteral("MARY"));

    // A second store on the same file (as after a restart) sees the clerk at once.
    IniFile again(env.configFilePath());
    QCOMPARE(config_keys::userId(again), QStringLiteral("MARY"));
    // Clearing the value through one store is seen by the other on its next read, because reads go
    // back to the file.
    config_keys::setUserId(again, QString());
    QCOMPARE(config_keys::userId(config), QString());
}

void TestEnvironment::stringResources()
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    StringResources missing(prompter);
    // load takes a folder ending in '/'. Without DVAPCSR.txt it fails and prompts, and each later
    // lookup prompts that the table is not initialized and returns empty.
    QVERIFY(!missing.load(dir.path() + QLatin1Char('/')));
    QCOMPARE(missing.loadStringResource(19001, 40), QString());
    QCOMPARE(prompter.texts(),
             (QStringList{QStringLiteral("Unable to load ") + dir.path() + QStringLiteral("/DVAPCSR.txt"),
                          QStringLiteral("String resource table not initialized.")}));

    QFile file(dir.filePath(QStringLiteral("DVAPCSR.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The table holds one id=text pair per line.
    file.write("19001=DV Tagdesk\n19004=Licensed to the State of Dorvia, all rights\n");
    file.close();
    prompter.clear();
    StringResources strings(prompter);
    QVERIFY(strings.load(dir.path() + QLatin1Char('/')));
    QCOMPARE(strings.loadStringResource(19001, 40), QStringLiteral("DV Tagdesk"));
    // The second argument caps the length, so 30 keeps only the first 30 characters of the longer
    // text.
    QCOMPARE(strings.loadStringResource(19004, 30), QStringLiteral("Licensed to the State of Dorvi"));
    // An unknown id returns empty and prompts once, naming the id.
    QCOMPARE(strings.loadStringResource(19002, 254), QString());
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("String resource 19002 not found.")});
}

void TestEnvironment::productFilesDirectory_data()
{
    QTest::addColumn<QStringList>("textsIn"); // folders below the root that hold the product texts
    QTest::addColumn<QString>("expected");    // below the root
    QTest::newRow("build tree") << QStringList{"bin"} << "bin/";
    QTest::newRow("installed") << QStringList{"share/dvtagdesk"} << "share/dvtagdesk/";
    // When both folders hold the texts, the folder that holds the executable wins.
    QTest::newRow("both, the executable's own first") << QStringList{"bin", "share/dvtagdesk"} << "bin/";
    QTest::newRow("nowhere: beside the executable") << QStringList{} << "bin/";
    // A folder named DVAPCSR.txt does not count, so the answer falls back to the executable's
    // folder.
    QTest::newRow("a folder of that name is no file") << QStringList{"share/dvtagdesk/DVAPCSR.txt"} << "bin/";
}

void TestEnvironment::productFilesDirectory()
{
    QFETCH(QStringList, textsIn);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    QVERIFY(QDir().mkpath(root + QStringLiteral("bin")));
    for (const QString& folder : textsIn) {
        QVERIFY(QDir().mkpath(root + folder));
        QFile texts(root + folder + QStringLiteral("/DVAPCSR.txt"));
        // For that row mkpath has already made a folder at the file's path, so no file is opened
        // there.
        if (!folder.endsWith(QStringLiteral(".txt")))
            QVERIFY(texts.open(QIODevice::WriteOnly));
    }
    QCOMPARE(dv::productFilesDirectory(root + QStringLiteral("bin")), root + expected);
    // A trailing slash on the executable's folder gives the same answer.
    QCOMPARE(dv::productFilesDirectory(root + QStringLiteral("bin/")), root + expected);
}

QTEST_GUILESS_MAIN(TestEnvironment)
#include "tst_environment.moc"
