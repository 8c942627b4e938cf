/*
 * Checks connectCommand, which links a signal to a member slot or a lambda. Slots may take fewer
 * arguments than the signal gives and receive the leading ones. An exception thrown by a command
 * goes to the handler set with setCommandErrorHandler and does not stop later commands.
 */
#include "core/error_handler.h"
#include "core/errors.h"
#include "shell/command_connection.h"
#include "support/logging_error_handler.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace dv;

namespace {

// A receiver whose member slots take fewer arguments than the signals give.
class Receiver : public QObject
{
public:
    void rowLeft(int row) { rows.append(row); }
    void clicked() { ++clicks; }

    QList<int> rows;
    int clicks = 0;
};

} // namespace

class TestCommandConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void slotsGetTheSignalsLeadingArguments();
    void failingCommandIsReportedWhereItFailsAndTheNextOneRuns();
};

void TestCommandConnection::slotsGetTheSignalsLeadingArguments()
{
    Receiver receiver;
    QTableWidget grid(3, 2);
    connectCommand(&grid, &QTableWidget::currentCellChanged, &receiver, &Receiver::rowLeft);
    QPushButton button;
    connectCommand(&button, &QPushButton::clicked, &receiver, &Receiver::clicked);
    QLineEdit edit;
    QString edited;
    connectCommand(&edit, &QLineEdit::textEdited, &receiver, [&](const QString& text) { edited = text; });

    grid.setCurrentCell(2, 1);
    button.click();
    QTest::keyClicks(&edit, QStringLiteral("AB"));

    // currentCellChanged passes the new row first, so the slot sees 2 from setCurrentCell(2, 1);
    // textEdited fires once per key, and the last call leaves "AB".
    QCOMPARE(receiver.rows, QList<int>({2}));
    QCOMPARE(receiver.clicks, 1);
    QCOMPARE(edited, QStringLiteral("AB"));
}

void TestCommandConnection::failingCommandIsReportedWhereItFailsAndTheNextOneRuns()
{
    test::LoggingErrorHandler errors;
    setCommandErrorHandler(&errors.handler);

    QPushButton button;
    int runs = 0;
    connectCommand(&button, &QPushButton::clicked, &button, [&] {
        if (++runs == 1)
            throw Error(QStringLiteral("Key violation"));
    });
    button.click();
    button.click();
    // Cleared before the checks, so the process-wide handler no longer points at the local errors
    // object whatever the comparisons find.
    setCommandErrorHandler(nullptr);

    QCOMPARE(runs, 2);
    // The first click's Error yields one error box and one log line ending in the quoted message;
    // the second click runs with no report.
    QCOMPARE(errors.prompter.shown,
             QStringList({"error: " + test::LoggingErrorHandler::box(QStringLiteral("Key violation"))}));
    QCOMPARE(errors.logLines().size(), 1);
    QVERIFY(errors.logLines().first().endsWith("\"Key violation\""));
}

QTEST_MAIN(TestCommandConnection)
#include "tst_command_connection.moc"
