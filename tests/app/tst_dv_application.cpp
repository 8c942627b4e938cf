#include "app/dv_application.h"
#include "app/startup_sequence.h"
#include "core/app_environment.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/ini_file.h"
#include "core/log_file.h"
#include "core/product_texts.h"
#include "shell/about_dialog.h"
#include "support/scripted_prompter.h"
#include "support/temp_home.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace dv;

namespace {

// A widget whose every mouse press fails the way a command does.
class FailingWidget : public QWidget
{
protected:
    void mousePressEvent(QMouseEvent*) override { throw Error(QStringLiteral("Key violation")); }
};

} // namespace

class TestDvApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startupMakesTheObjectsAndShutdownFreesThem();
    void failingEventHandlerIsReportedAndTheProgramGoesOn();
    void captionsGetNothingAdded();
    void creditLinesShipBesideTheProgram();
};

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

        startup.shutdown();
        QVERIFY(!ctx.tables && !ctx.autoBackup && !ctx.productTexts && !ctx.environment && !ctx.errors);
    }
    releaseConfigStore();
    QVERIFY(prompter.shown.isEmpty());
}

void TestDvApplication::failingEventHandlerIsReportedAndTheProgramGoesOn()
{
    test::TempHome home;
    test::ScriptedPrompter prompter;
    LogFile log(home.path());
    log.setFileName(QStringLiteral("Error.log"));
    log.setFolder(home.path());
    ErrorHandler handler(log, prompter, [] { return QStringLiteral("555-0100"); });
    auto* app = static_cast<DvApplication*>(QCoreApplication::instance());
    app->setErrorHandler(&handler);

    FailingWidget widget;
    widget.show();
    QTest::mouseClick(&widget, Qt::LeftButton);
    QTest::mouseClick(&widget, Qt::LeftButton);
    app->setErrorHandler(nullptr);

    const QString box = ErrorHandler::boxText(QStringLiteral("Key violation"), QStringLiteral("555-0100"));
    QCOMPARE(prompter.shown, QStringList({"error: " + box, "error: " + box}));
    QFile file(log.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.first().endsWith("\"Key violation\""));
}

// The program is named, but has no display name of its own: the platform appends a
// display name to every window caption. Where Qt wants one it uses the name.
void TestDvApplication::captionsGetNothingAdded()
{
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("DV Tagdesk"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("DV Tagdesk"));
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
    for (const char* library : {"Qt 6", "SQLite", "libzip", "libcurl"})
        QVERIFY2(lines.contains(QLatin1String(library)), library);
}

int main(int argc, char** argv)
{
    DvApplication app(argc, argv);
    TestDvApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dv_application.moc"
