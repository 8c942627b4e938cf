/*
 * Drives the password dialog through its widgets under a fixed clock and checks three things: who
 * ends up signed in, how the OK button and Enter key behave, and how repeated wrong codes hold
 * back later tries. Each test builds a fresh session fixture. Its scripted prompter records the
 * messages shown, and its attempt counter is handed to every dialog the test creates, so a lockout
 * carries over from one dialog to the next. Codes are computed for the frozen day from an access
 * code object on the fixture's site, then typed in as text.
 */
#include "shell/session_fixture.h"

#include "core/access_code.h"
#include "core/clock.h"
#include "shell/password_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace dv;

class TestPasswordDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void passwordDecidesWhoIsSignedIn_data();
    void passwordDecidesWhoIsSignedIn();
    void okNeedsBothBoxesAndEnterMovesOn();
    void triesAfterThreeWrongCodesMustWait();
};

namespace {
// The frozen day that every clock in these tests is pinned to; all codes are derived from it.
const QDate today(2026, 12, 12);

QString code(int number)
{
    return QString::number(number);
}
} // namespace

void TestPasswordDialog::passwordDecidesWhoIsSignedIn_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("password"); // "day", "supervisor", "yesterday" or a literal
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("clerkAfter");
    // A valid day code signs in whatever user ID is typed, upper-cased. Codes from another day, or
    // with letters, fail. The supervisor ID needs the supervisor's own code. On any failure the
    // clerk already signed in stays signed in.
    QTest::newRow("right, same clerk") << "MARY"
                                       << "day" << true << "MARY";
    QTest::newRow("right, another user ID") << "tom"
                                            << "day" << true << "TOM";
    QTest::newRow("yesterday's code") << "MARY"
                                      << "yesterday" << false << "MARY";
    QTest::newRow("not digits") << "MARY"
                                << "12a4" << false << "MARY";
    QTest::newRow("supervisor's own code") << "SUPER"
                                           << "supervisor" << true << "SUPER";
    QTest::newRow("supervisor with the clerks' code") << "SUPER"
                                                      << "day" << false << "MARY";
}

void TestPasswordDialog::passwordDecidesWhoIsSignedIn()
{
    QFETCH(QString, userId);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    QFETCH(QString, clerkAfter);
    test::SessionFixture fixture;
    // Pins the clock at 9:00 of the frozen day, so the dialog checks against the same day's codes
    // the test computes.
    ScopedFixedClock clock(QDateTime(today, QTime(9, 0)));
    fixture.setClerk(QStringLiteral("MARY"));
    AccessCode access(*fixture.ctx.site);
    // Set in lower case, while the row types it in upper case and is still recognised as the
    // supervisor.
    access.setSupervisorId(QStringLiteral("super"));
    if (password == QLatin1String("day"))
        password = code(access.dayCode(today));
    else if (password == QLatin1String("supervisor"))
        password = code(access.supervisorCode(today));
    else if (password == QLatin1String("yesterday"))
        password = code(access.dayCode(today.addDays(-1)));
    // Guards the last row: if the two codes were equal, the supervisor typing the clerks' code
    // would prove nothing.
    QVERIFY(access.dayCode(today) != access.supervisorCode(today));

    PasswordDialog dialog(*fixture.ctx.config, access, *fixture.ctx.passwordAttempts, fixture.prompter);
    // Starts from a result that is neither Accepted nor Rejected, so any result read later was set
    // by the dialog itself.
    dialog.setResult(-1);
    dialog.show();
    // The user ID box opens filled with the current clerk; it is cleared so that only the row's ID
    // is typed.
    QCOMPARE(dialog.userIdBox()->text(), QStringLiteral("MARY"));
    dialog.userIdBox()->clear();
    QTest::keyClicks(dialog.userIdBox(), userId);
    QTest::keyClicks(dialog.passwordBox(), password);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);

    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    // A rejected code leaves the dialog open for another try; an accepted one closes it.
    QCOMPARE(dialog.isVisible(), !accepted);
    QCOMPARE(fixture.clerk(), clerkAfter);
    if (!accepted) {
        // A failure shows exactly one information message and empties the password box.
        QCOMPARE(fixture.prompter.shown,
                 QStringList{"information: Invalid password, please contact ZEB Customer Support."});
        QCOMPARE(dialog.passwordBox()->text(), QString());
    }
}

void TestPasswordDialog::okNeedsBothBoxesAndEnterMovesOn()
{
    test::SessionFixture fixture;
    AccessCode access(*fixture.ctx.site);
    PasswordDialog dialog(*fixture.ctx.config, access, *fixture.ctx.passwordAttempts, fixture.prompter);
    dialog.show();
    // The focus checks below need the window to be active first.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(dialog.passwordBox()->text(), QString());
    // With the password box empty, OK starts disabled.
    QVERIFY(!dialog.okButton()->isEnabled());

    dialog.userIdBox()->setFocus();
    QTest::keyClicks(dialog.userIdBox(), QStringLiteral("ab"));
    // Letters are upper-cased as they are typed, and a user ID alone still leaves OK disabled.
    QCOMPARE(dialog.userIdBox()->text(), QStringLiteral("AB"));
    QVERIFY(!dialog.okButton()->isEnabled());
    // Return in the user ID box moves to the password box instead of accepting the dialog.
    QTest::keyClick(dialog.userIdBox(), Qt::Key_Return);
    QVERIFY(dialog.passwordBox()->hasFocus());
    QVERIFY(dialog.isVisible());
    QTest::keyClicks(dialog.passwordBox(), QStringLiteral("123456789"));
    // The password box holds at most eight characters, so the ninth digit is dropped.
    QCOMPARE(dialog.passwordBox()->text(), QStringLiteral("12345678"));
    QVERIFY(dialog.okButton()->isEnabled());
    // OK is the default button, so Return in the password box presses it, and the box masks what
    // is typed.
    QVERIFY(dialog.okButton()->isDefault());
    QCOMPARE(dialog.passwordBox()->echoMode(), QLineEdit::Password);
}

void TestPasswordDialog::triesAfterThreeWrongCodesMustWait()
{
    test::SessionFixture fixture;
    ScopedFixedClock clock(QDateTime(today, QTime(9, 0)));
    fixture.setClerk(QStringLiteral("MARY"));
    AccessCode access(*fixture.ctx.site);
    const QString right = code(access.dayCode(today));
    const QString wrong = QStringLiteral("7777777"); // longer than any code
    // Clears the prompter, types a code into the password box and presses OK. Returns the messages
    // that this single try produced.
    const auto tryCode = [&](PasswordDialog& dialog, const QString& typed) {
        fixture.prompter.clear();
        QTest::keyClicks(dialog.passwordBox(), typed);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        return fixture.prompter.texts();
    };
    const QStringList invalid{PasswordDialog::invalidPasswordText()};
    {
        PasswordDialog dialog(*fixture.ctx.config, access, *fixture.ctx.passwordAttempts, fixture.prompter);
        dialog.show();
        // Three wrong codes in a row, each answered with the plain invalid-password message.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(tryCode(dialog, wrong), invalid);
        // Closing and destroying this dialog leaves the attempt count behind in the fixture.
        dialog.reject();
    }
    // The count outlives the dialog: the next one makes the clerk wait, even for the right code.
    PasswordDialog dialog(*fixture.ctx.config, access, *fixture.ctx.passwordAttempts, fixture.prompter);
    dialog.setResult(-1);
    dialog.show();
    // Even the right code is refused while the wait runs; the box is emptied and the dialog stays
    // open.
    QCOMPARE(tryCode(dialog, right), QStringList{PasswordDialog::waitText(5)});
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.passwordBox()->text(), QString());
    clock.clock().advanceSeconds(5);
    // After the 5 seconds have passed, a code is checked again; this fourth wrong one starts a
    // longer wait.
    QCOMPARE(tryCode(dialog, wrong), invalid);
    clock.clock().advanceSeconds(9);
    // 9 seconds after the fourth wrong code, 1 second is left, so that wait is 10 seconds.
    QCOMPARE(tryCode(dialog, right), QStringList{PasswordDialog::waitText(1)});
    clock.clock().advanceSeconds(1);
    // Once the wait has passed, the right code signs in with no message at all.
    QCOMPARE(tryCode(dialog, right), QStringList());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // Each wrong code is in the error log with the user ID; the code typed never is.
    const QString log = fixture.errorLogText();
    // Four entries for four wrong codes: the two tries refused only because of the wait, both with
    // the right code, add none.
    QCOMPARE(log.count(QStringLiteral("Wrong password in Password Entry for user ID MARY")), 4);
    QVERIFY2(!log.contains(wrong), qPrintable(log));
}

QTEST_MAIN(TestPasswordDialog)
#include "tst_password_dialog.moc"
