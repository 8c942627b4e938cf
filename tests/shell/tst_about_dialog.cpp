/*
 * Checks that the about dialog, in its about and splash modes, shows the product texts loaded by
 * the session fixture. It also checks that the scrolling lines come from a PoweredBy.Txt file in
 * the program folder when one exists.
 */
#include "shell/session_fixture.h"

#include "core/app_environment.h"
#include "shell/about_dialog.h"
#include "shell/scrolling_lines.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace dv;

class TestAboutDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheProductTextsAndScrollingLines_data();
    void showsTheProductTextsAndScrollingLines();
};

void TestAboutDialog::showsTheProductTextsAndScrollingLines_data()
{
    QTest::addColumn<QByteArray>("poweredBy"); // empty: no file
    QTest::addColumn<QStringList>("lines");
    // Without the file the dialog shows Test1 and Test2; with it each line of the file becomes one
    // entry, the blank line an empty one, and the final line break adds none.
    QTest::newRow("no PoweredBy.Txt") << QByteArray() << QStringList{"Test1", "Test2"};
    QTest::newRow("PoweredBy.Txt") << QByteArray("Qt 6\nSQLite\n\nlibzip\n")
                                   << QStringList{"Qt 6", "SQLite", "", "libzip"};
}

void TestAboutDialog::showsTheProductTextsAndScrollingLines()
{
    QFETCH(QByteArray, poweredBy);
    QFETCH(QStringList, lines);
    test::SessionFixture fixture;
    if (!poweredBy.isEmpty()) {
        // The name is appended with no separator, relying on programDirectory() ending in one, as
        // the folder the fixture passes does.
        QFile file(fixture.ctx.environment->programDirectory() + QStringLiteral("PoweredBy.Txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(poweredBy);
    }

    AboutDialog about(*fixture.ctx.productTexts, fixture.ctx.environment->programDirectory(),
                      AboutDialog::Mode::About);
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QCOMPARE(about.productLabel()->text(), QStringLiteral("DV Tagdesk"));
    QCOMPARE(about.versionLabel()->text(), QStringLiteral("Version 1.0.0"));
    QCOMPARE(about.noticeLabel()->text(), QStringLiteral("Dorvia agencies"));
    QCOMPARE(about.scroller()->lines(), lines);
    QVERIFY(about.okButton() && about.okButton()->isDefault());

    AboutDialog splash(*fixture.ctx.productTexts, fixture.ctx.environment->programDirectory(),
                       AboutDialog::Mode::Splash);
    // The splash is shown because its label reports isVisible only once the window itself is
    // visible; the about dialog's checks read texts and states that need no showing.
    splash.show();
    QCOMPARE(splash.windowTitle(), QStringLiteral("Loading Agency Application"));
    QVERIFY(!splash.okButton());
    QVERIFY(splash.initializingLabel()->isVisible());
    QCOMPARE(splash.initializingLabel()->text(), QStringLiteral("Initializing"));
}

QTEST_MAIN(TestAboutDialog)
#include "tst_about_dialog.moc"
