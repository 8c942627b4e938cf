/*
 * Tests the application object and the startup sequence inside one process, under a DvApplication
 * that main makes before any test runs. Most tests build a StartupSequence on a temporary home
 * with a scripted prompter that records each message shown. They then check the context it fills,
 * the files it writes or leaves untouched, and the prompts and error-log lines it produced. Each
 * test that builds a sequence calls releaseConfigStore after the sequence is gone or has thrown.
 * Other tests check the error handler installed on the application, the application names and the
 * About box credits.
 */
#include "app/dv_application.h"
#include "app/startup_sequence.h"
#include "core/app_environment.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/ini_file.h"
#include "core/log_file.h"
#include "core/product_texts.h"
#include "database/data_module.h"
#include "database/field_names.h"
#include "database/table_setup.h"
#include "dealers/order_import.h"
#include "shell/about_dialog.h"
#include "support/logging_error_handler.h"
#include "support/scripted_prompter.h"
#include "support/temp_home.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;

namespace {

// The bytes of a SQLite database file made by `statements`.
QByteArray sqliteFileBytes(const QStringList& statements)
{
    // The temporary folder is removed on return, so only the bytes outlive the call; statements
    // that fail are not checked.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("other.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        db.setDatabaseName(path);
        db.open();
        for (const QString& statement : statements)
            QSqlQuery(db).exec(statement);
        db.close();
    }
    // The connection is removed only after the inner scope has closed it and destroyed the db
    // handle, so no handle still refers to "other".
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A widget whose every mouse press fails the way a command does.
class FailingWidget : public QWidget
{
protected:
    // Throws from inside Qt's event delivery on every press, so each click shows how the installed
    // error handler receives the failure.
    void mousePressEvent(QMouseEvent*) override { throw Error(QStringLiteral("Key violation")); }
};

} // namespace

class TestDvApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startupMakesTheObjectsAndShutdownFreesThem();
    void failingEventHandlerIsReportedAndTheProgramGoesOn();
    void unusableConfigFileEndsTheStartAndIsKept();
    void unusableDatabaseEndsTheStartWithAdvice_data();
    void unusableDatabaseEndsTheStartWithAdvice();
    void keptTemplatesAreShownAndLogged();
    void orderImportCutShortIsFinishedAtStart_data();
    void orderImportCutShortIsFinishedAtStart();
    void captionsGetNothingAdded();
    void creditLinesShipBesideTheProgram();
};

namespace {

// A file that cannot be opened yields an empty array, so a missing file compares as empty content.
QByteArray fileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// With no permissions given, the file keeps those it was created with. Otherwise they are set
// after closing: WriteOwner alone, for example, leaves the owner unable to read it.
void writeFile(const QString& path, const QByteArray& content, QFileDevice::Permissions permissions = {})
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    if (permissions)
        QVERIFY(file.setPermissions(permissions));
}

} // namespace

void TestDvApplication::startupMakesTheObjectsAndShutdownFreesThem()
{
    test::TempHome home;
    test::ScriptedPrompter prompter;
    {
        StartupSequence startup(QCoreApplication::applicationDirPath() + QLatin1Char('/'), home.path(),
                                prompter, false);
        AppContext& ctx = startup.context();
        QVERIFY(ctx.environment && ctx.productTexts && ctx.config && ctx.site && ctx.errors && ctx.errorLog &&
                ctx.activityLog && ctx.tables && ctx.autoBackup);
        QCOMPARE(ctx.productTexts->productName(), QStringLiteral("DV Tagdesk"));
        QVERIFY(QFileInfo(home.path() + QStringLiteral("DATA")).isDir());
        QVERIFY(QFileInfo::exists(home.path() + QStringLiteral("DVCONFIG.INI")));
        QCOMPARE(ctx.errorLog->filePath(), home.path() + QStringLiteral("LOGS/Error.log"));
        QVERIFY(ctx.tables->openDealerTables());

        // The same context reference is checked after shutdown, so shutdown must reset each
        // pointer to null, not only destroy what it pointed to.
        startup.shutdown();
        QVERIFY(!ctx.tables && !ctx.autoBackup && !ctx.productTexts && !ctx.environment && !ctx.errors);
    }
    releaseConfigStore();
    // A start with nothing wrong shows no prompt at all.
    QVERIFY(prompter.shown.isEmpty());
}

void TestDvApplication::failingEventHandlerIsReportedAndTheProgramGoesOn()
{
#ifdef __SANITIZE_ADDRESS__
    QSKIP("The exception unwinds through Qt's event delivery, which frees nothing on the way; "
          "handlers report their own failures (tst_command_connection)");
#endif
    // The handler is installed only for the two clicks and removed at once, so later tests do not
    // report into it.
    test::LoggingErrorHandler errors;
    auto* app = static_cast<DvApplication*>(QCoreApplication::instance());
    app->setErrorHandler(&errors.handler);

    FailingWidget widget;
    widget.show();
    // The second click shows that the program goes on after the first failure; each click must
    // give one box and one log line.
    QTest::mouseClick(&widget, Qt::LeftButton);
    QTest::mouseClick(&widget, Qt::LeftButton);
    app->setErrorHandler(nullptr);

    const QString box = test::LoggingErrorHandler::box(QStringLiteral("Key violation"));
    QCOMPARE(errors.prompter.shown, QStringList({"error: " + box, "error: " + box}));
    const QList<QByteArray> lines = errors.logLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.first().endsWith("\"Key violation\""));
}

void TestDvApplication::unusableConfigFileEndsTheStartAndIsKept()
{
    test::TempHome home;
    test::ScriptedPrompter prompter;
    const QString path = home.path() + QStringLiteral("DVCONFIG.INI");
    // Sixteen bytes with embedded zeros, given an explicit length so the zeros are kept.
    const QByteArray content("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // The constructor must throw, and releaseConfigStore still follows before the prompt is
    // checked.
    QVERIFY_THROWS_EXCEPTION(Error, StartupSequence(QCoreApplication::applicationDirPath() + QLatin1Char('/'),
                                                    home.path(), prompter, false));
    releaseConfigStore();
    const QString problem =
        QStringLiteral("The settings file %1 is not a settings file: it is not text.").arg(path);
    QCOMPARE(prompter.shown.size(), 1);
    // startsWith allows further text after the quoted problem and its advice.
    QVERIFY2(prompter.shown.first().startsWith(
                 QStringLiteral("error: \"") + problem +
                 QStringLiteral(" Correct it or move it away, then start the program again.\"")),
             qPrintable(prompter.shown.first()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file must be left byte for byte as it was.
    QCOMPARE(file.readAll(), content);
}

// Each row gives the bytes of AgencyDB.db, whether its owner may read it, and the words the
// message must use. The last row is a real SQLite file whose only table is not one of the
// agency's.
void TestDvApplication::unusableDatabaseEndsTheStartWithAdvice_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("says");
    QTest::newRow("empty") << QByteArray() << true << "is empty (0 bytes).";
    QTest::newRow("random bytes") << QByteArray("\x8f\x01 not a database \xff\xfe") << true
                                  << "is not a database file.";
    QTest::newRow("unreadable") << QByteArray("SQLite format 3") << false
                                << "cannot be read: Permission denied.";
    QTest::newRow("another program's database")
        << sqliteFileBytes(
               {"CREATE TABLE Songs (Title TEXT, Artist TEXT)", "INSERT INTO Songs VALUES ('a', 'b')"})
        << true << "is not the database of an agency: the database holds none of the agency's tables.";
}

// The start ends cleanly with the message (shown and logged); the file stays as it was.
void TestDvApplication::unusableDatabaseEndsTheStartWithAdvice()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, readable);
    QFETCH(QString, says);
    if (!readable)
        DV_RUN_UNPRIVILEGED_IF_ROOT();
    test::TempHome home;
    test::ScriptedPrompter prompter;
    const QString database = home.path() + QStringLiteral("DATA/AgencyDB.db");
    QVERIFY(QDir().mkpath(home.path() + QStringLiteral("DATA")));
    // WriteOwner alone leaves the owner unable to read the database.
    writeFile(database, content,
              readable ? QFileDevice::Permissions() : QFileDevice::Permissions(QFileDevice::WriteOwner));
    QVERIFY_THROWS_EXCEPTION(Error, StartupSequence(QCoreApplication::applicationDirPath() + QLatin1Char('/'),
                                                    home.path(), prompter, false));
    releaseConfigStore();

    QCOMPARE(prompter.shown.size(), 1);
    const QString shown = prompter.shown.first();
    // In the box, the sentence is followed by \r before the advice. In the log, the same sentence
    // is followed by a space and "It has been left".
    QVERIFY2(shown.startsWith(QStringLiteral("error: The agency database %1 %2\r").arg(database, says)),
             qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("put back AgencyDB.db from a backup archive")), qPrintable(shown));
    // Read access is restored first; otherwise fileContent would give nothing for the unreadable
    // row and the comparison would fail.
    QVERIFY(QFile::setPermissions(database, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(fileContent(database), content);
    const QByteArray log = fileContent(home.path() + QStringLiteral("LOGS/Error.log"));
    QVERIFY2(log.contains(
                 QStringLiteral("\"The agency database %1 %2 It has been left").arg(database, says).toUtf8()),
             log.constData());
}

void TestDvApplication::keptTemplatesAreShownAndLogged()
{
    test::TempHome home;
    test::ScriptedPrompter prompter;
    {
        StartupSequence startup(QCoreApplication::applicationDirPath() + QLatin1Char('/'), home.path(),
                                prompter, false);
        AppContext& ctx = startup.context();
        QVERIFY(ctx.tables->openDealerTables() && ctx.tables->openInventoryTables());
        // One template with one series is stored, then the template export file is left empty.
        // When the inventory tables open again, PLATE must be reported once as a kept template, as
        // a warning.
        const int plate = ctx.dataModule->allTemplates().insert({{field::IvDescription, "PLATE"}});
        ctx.dataModule->series().insert({{field::TemplateID, plate}, {field::IvSerialBeg, "A0001"}});
        ctx.tables->closeInventoryTables();

        writeFile(ctx.environment->tablesExportFolder() + QStringLiteral("IvTplate.TXT"), QByteArray());
        QVERIFY(ctx.tables->openInventoryTables());
        const QString message = keptTemplatesMessage({QStringLiteral("PLATE")});
        QCOMPARE(prompter.shown, QStringList{QStringLiteral("warning: ") + message});
        const QByteArray log = fileContent(ctx.errorLog->filePath());
        // The log holds the message with each \r turned into a space and quoted by
        // ErrorHandler::quoted, so the search text is built the same way.
        QVERIFY2(log.contains(ErrorHandler::quoted(QString(message).replace('\r', ' ')).toUtf8()),
                 log.constData());
    }
    releaseConfigStore();
}

void TestDvApplication::orderImportCutShortIsFinishedAtStart_data()
{
    QTest::addColumn<QString>("left");     // what the reports folder holds: "remainder", "file" or "folder"
    QTest::addColumn<QByteArray>("after"); // DVINVOrder after the start
    QTest::addColumn<bool>("reported");
    const QByteArray lines = "line 3\r\nline 4\r\n";
    // The rest of the file written, not yet under its name: it takes the name.
    QTest::newRow("remainder not renamed") << "remainder" << lines << false;
    // A new database does not know the file yet: it waits for the import.
    QTest::newRow("order file before the first sign-in") << "file" << lines << false;
    // A failure is reported and the program starts all the same.
    QTest::newRow("order file that cannot be read") << "folder" << QByteArray() << true;
}

void TestDvApplication::orderImportCutShortIsFinishedAtStart()
{
    QFETCH(QString, left);
    QFETCH(QByteArray, after);
    QFETCH(bool, reported);
    test::TempHome home;
    test::ScriptedPrompter prompter;
    const QString orderFile = home.path() + QStringLiteral("Reports/") + orderFileName();
    QVERIFY(QDir().mkpath(home.path() + QStringLiteral("Reports")));
    // "folder" puts a directory where the order file goes so it cannot be read; the other rows
    // write the lines under the name itself or with the .remaining suffix.
    if (left == "folder")
        QVERIFY(QDir().mkpath(orderFile));
    else
        writeFile(left == "remainder" ? orderFile + QStringLiteral(".remaining") : orderFile, after);
    {
        StartupSequence startup(QCoreApplication::applicationDirPath() + QLatin1Char('/'), home.path(),
                                prompter, false);
        QVERIFY(startup.context().dataModule);
        // Whatever was left, no .remaining file may survive the start, and the order file must
        // hold the expected bytes.
        QCOMPARE(fileContent(orderFile), after);
        QVERIFY(!QFile::exists(orderFile + QStringLiteral(".remaining")));
        QCOMPARE(prompter.shown.size(), reported ? 1 : 0);
        if (reported)
            QVERIFY2(prompter.shown.first().startsWith("error: "), qPrintable(prompter.shown.first()));
    }
    releaseConfigStore();
}

// The program is named, but has no display name of its own: the platform appends a
// display name to every window caption. Where Qt wants one it uses the name.
void TestDvApplication::captionsGetNothingAdded()
{
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("DV Tagdesk"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("DV Tagdesk"));
    // Renaming shows that the display name follows the name rather than being set apart. The name
    // is put back before comparing, so a failure does not leave it changed for later tests.
    QCoreApplication::setApplicationName(QStringLiteral("Renamed"));
    const QString followed = QGuiApplication::applicationDisplayName();
    QCoreApplication::setApplicationName(QStringLiteral("DV Tagdesk"));
    QCOMPARE(followed, QStringLiteral("Renamed"));
}

// The About box scrolls the credits shipped beside the program, not its stand-in lines.
void TestDvApplication::creditLinesShipBesideTheProgram()
{
    const QStringList lines =
        AboutDialog::poweredByLines(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    QVERIFY(!lines.contains(QStringLiteral("Test1")));
    // Each library must appear as a line of its own in the credits read from the program's folder.
    for (const char* library : {"Qt 6", "SQLite", "libzip", "libcurl"})
        QVERIFY2(lines.contains(QLatin1String(library)), library);
}

// The application object is made here rather than by a QTest main macro, so every test runs under
// a DvApplication and the error-handler test can cast the instance to it.
int main(int argc, char** argv)
{
    DvApplication app(argc, argv);
    TestDvApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dv_application.moc"
