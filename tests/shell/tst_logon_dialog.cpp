/*
 * Checks the logon dialog's user ID box and its keys. Typed text is upper-cased, filtered and held
 * to eight characters. The logon button is enabled and default only from two characters on. Enter
 * or Escape closes the dialog with the matching result.
 */
#include "shell/logon_dialog.h"
#include "support/scripted_prompter.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace dv;

class TestLogonDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typedIdIsFilteredAndEnablesLogon_data();
    void typedIdIsFilteredAndEnablesLogon();
    void enterAndEscapeCloseTheDialog_data();
    void enterAndEscapeCloseTheDialog();
};

void TestLogonDialog::typedIdIsFilteredAndEnablesLogon_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("logon");
    // One character leaves logon off; a second, as in "ab", turns it on.
    QTest::newRow("one character") << "a"
                                   << "A" << false;
    QTest::newRow("letter, #, & and digit") << "a#&1"
                                            << "A#&1" << true;
    // Minus, blank and dot are dropped, while #, & and digits are kept.
    QTest::newRow("minus ignored") << "a-b"
                                   << "AB" << true;
    QTest::newRow("blank and dot ignored") << "j. s"
                                           << "JS" << true;
    QTest::newRow("eight at most") << "abcdefghij"
                                   << "ABCDEFGH" << true;
    // keyClicks sends \b as a backspace, which removes the last letter and leaves "A", too short
    // for logon.
    QTest::newRow("backspace passes") << "ab\b"
                                      << "A" << false;
    QTest::newRow("nothing") << ""
                             << "" << false;
}

void TestLogonDialog::typedIdIsFilteredAndEnablesLogon()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, logon);
    test::ScriptedPrompter prompter;
    LogonDialog form(prompter);

    QTest::keyClicks(form.userIdBox(), typed);

    QCOMPARE(form.userId(), shown);
    QCOMPARE(form.logonButton()->isEnabled(), logon);
    // The default button moves between logon and cancel, and that decides what Enter does.
    QCOMPARE(form.logonButton()->isDefault(), logon);
    QCOMPARE(form.cancelButton()->isDefault(), !logon);
}

void TestLogonDialog::enterAndEscapeCloseTheDialog_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("Enter logs on") << "ab" << int(Qt::Key_Return) << int(QDialog::Accepted);
    // With one character Cancel is the default, so Enter rejects.
    QTest::newRow("Enter cancels while too short") << "a" << int(Qt::Key_Return) << int(QDialog::Rejected);
    QTest::newRow("Escape cancels") << "ab" << int(Qt::Key_Escape) << int(QDialog::Rejected);
}

void TestLogonDialog::enterAndEscapeCloseTheDialog()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, result);
    test::ScriptedPrompter prompter;
    LogonDialog form(prompter);
    // Starting from -1 matters because Rejected is 0, QDialog's initial result; otherwise the
    // rejecting rows would pass even if no key closed the dialog.
    form.setResult(-1);
    form.show();
    QTest::keyClicks(form.userIdBox(), typed);
    QTest::keyClick(form.userIdBox(), Qt::Key(key));
    QCOMPARE(form.result(), result);
    QVERIFY(!form.isVisible());
}

QTEST_MAIN(TestLogonDialog)
#include "tst_logon_dialog.moc"
