#include "core/app_environment.h"
#include "core/file_utils.h"
#include "core/product_texts.h"
#include "core/ini_file.h"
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
    void archiveAndReportsFoldersComeBack();
    void clerkLivesInTheConfigurationFile();
    void stringResources();
};

void TestEnvironment::createsTheFolderTree()
{
    dv::test::TempHome home;
    ScriptedPrompter prompter;
    TZEBApplication env(QStringLiteral("/opt/dvapc"), home.path(), prompter);

    QCOMPARE(env.programDirectory(), QStringLiteral("/opt/dvapc/"));
    for (const QString& folder : {env.dataFolder(), env.baseFolder(), env.engineNetworkFolder(),
                                  env.enginePrivateFolder(), env.temporaryFolder(),
                                  env.tablesExportFolder(), env.crfFolder(), env.logsFolder(),
                                  env.updatesFolder(), env.importFolder()})
        QVERIFY2(QDir(folder).exists(), qPrintable(folder));
    QCOMPARE(env.importFolder(), home.root() + QStringLiteral("/ZebImport/"));
    QCOMPARE(env.configFilePath(), home.path() + QStringLiteral("DVCONFIG.INI"));
    QVERIFY(!QDir(env.archiveFolder()).exists());
    QVERIFY(!QDir(env.reportsFolder()).exists());
    QVERIFY(prompter.shown.isEmpty());
}

void TestEnvironment::dataDirectoryChoice()
{
    dv::test::TempHome home;
    QCOMPARE(TZEBApplication::chooseDataDirectory(QStringLiteral("/srv/agency")),
             QStringLiteral("/srv/agency/"));
    QCOMPARE(TZEBApplication::chooseDataDirectory(QString()), home.path());
    qunsetenv("DVAPC_HOME");
    QVERIFY(TZEBApplication::chooseDataDirectory(QString()).endsWith(QStringLiteral("/dvapc/")));
}

void TestEnvironment::parentFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("parent");
    QTest::newRow("trailing slash") << "/opt/dvapc/bin/" << "/opt/dvapc/";
    QTest::newRow("no trailing slash") << "/opt/dvapc/bin" << "/opt/dvapc/";
    QTest::newRow("top level") << "/opt/" << "/";
    QTest::newRow("no separator") << "dvapc" << "dvapc";
}

void TestEnvironment::parentFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, parent);
    QCOMPARE(ParentFolder(path), parent);
}

void TestEnvironment::forceFolder()
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    const QString deep = dir.filePath(QStringLiteral("a/b/c"));
    ForceFolder(deep, prompter);
    QVERIFY(QDir(deep).exists());

    ForceFolder(QStringLiteral("ab"), prompter); // too short to create: counts as existing
    QVERIFY(!QDir(QStringLiteral("ab")).exists());
    QVERIFY(prompter.shown.isEmpty());

    ForceFolder(QString(), prompter);
    QCOMPARE(prompter.shown, QStringList{QStringLiteral("error: Unable to create directory ")});
}

void TestEnvironment::archiveAndReportsFoldersComeBack()
{
    dv::test::TempHome home;
    ScriptedPrompter prompter;
    TZEBApplication env(QStringLiteral("/opt/dvapc"), home.path(), prompter);
    TZEBIniFile config(env.configFilePath());
    StringResources strings(prompter);
    TGlobal global(env, config, strings, prompter);

    QCOMPARE(global.ArchiveFolder(), home.path() + QStringLiteral("Archive/"));
    QVERIFY(QDir(global.ArchiveFolder()).removeRecursively());
    QVERIFY(QDir(global.ArchiveFolder()).exists());
    QVERIFY(QDir(global.ReportsFolder()).exists());
}

void TestEnvironment::clerkLivesInTheConfigurationFile()
{
    dv::test::TempHome home;
    ScriptedPrompter prompter;
    TZEBApplication env(QStringLiteral("/opt/dvapc"), home.path(), prompter);
    StringResources strings(prompter);
    TZEBIniFile config(env.configFilePath());
    TGlobal global(env, config, strings, prompter);
    global.SetClerk(QStringLiteral("MARY"));

    // A second store on the same file (as after a restart) sees the clerk at once.
    TZEBIniFile again(env.configFilePath());
    TGlobal later(env, again, strings, prompter);
    QCOMPARE(later.GetClerk(), QStringLiteral("MARY"));
    later.SetClerk(QString());
    QCOMPARE(global.GetClerk(), QString());
}

void TestEnvironment::stringResources()
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    StringResources missing(prompter);
    QVERIFY(!missing.load(dir.path() + QLatin1Char('/')));
    QCOMPARE(missing.LoadStringResource(19001, 40), QString());
    QCOMPARE(prompter.texts(),
             (QStringList{QStringLiteral("Unable to load ") + dir.path() + QStringLiteral("/DVAPCSR.txt"),
                          QStringLiteral("String resource table not initialized.")}));

    QFile file(dir.filePath(QStringLiteral("DVAPCSR.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("19001=DV Tagdesk\n19004=Licensed to the State of Dorvia, all rights\n");
    file.close();
    prompter.clear();
    StringResources strings(prompter);
    QVERIFY(strings.load(dir.path() + QLatin1Char('/')));
    QCOMPARE(strings.LoadStringResource(19001, 40), QStringLiteral("DV Tagdesk"));
    QCOMPARE(strings.LoadStringResource(19004, 30), QStringLiteral("Licensed to the State of Dorvi"));
    QCOMPARE(strings.LoadStringResource(19002, 254), QString());
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("String resource 19002 not found.")});
}

QTEST_GUILESS_MAIN(TestEnvironment)
#include "tst_environment.moc"
