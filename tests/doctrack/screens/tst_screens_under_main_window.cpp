#include "core/config_keys.h"
#include "dealers/screens/dealer_edit_screen.h"
#include "dealers/screens/dealer_list_screen.h"
#include "dealers/screens/screen_driver.h"
#include "doctrack/screens/document_tracking_window.h"
#include "doctrack/screens/tracking_details_page.h"
#include "doctrack/tracking_fixture.h"
#include "shell/main_window.h"
#include "shell/pending_sign_out.h"
#include "shell/session_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

using namespace dv;
using namespace dv::test;

// The clerk's own screens inside the main window: the timed backup over Dealers and
// Dealer Edit, and closing the program over Document Tracking with unsaved notes.
class TestScreensUnderMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void timedBackupOverDealerEdit_data();
    void timedBackupOverDealerEdit();
    void exitCancelledKeepsTrackingNotes();
};

namespace {

// The fixture's signed-in clerk in the main window, with Dealers and Document
// Tracking as the program registers them; the backup is due at 10:30 and counted.
struct MainWindowSession : TrackingFixture
{
    MainWindowSession()
    {
        backup.time = QTime(10, 30);
        ctx.autoBackup = &backup;
        main = std::make_unique<MainWindow>(ctx);
        main->commands().setHandler(Command::Dealers, [this] { DealerListScreen(ctx, main.get()).exec(); });
        main->registerDocumentWindow(MainWindow::DocumentTrackingList,
                                     [this] { return new DocumentTrackingWindow(ctx); });
        main->resize(1024, 768);
        main->show();
    }
    QString signedIn() const { return config_keys::userId(config); }
    void tick(const QTime& at)
    {
        clock.clock().set(QDateTime(clock.clock().now().date(), at));
        main->clockTick();
    }
    bool showsNotice(const QWidget& screen) const
    {
        for (const QLabel* label : screen.findChildren<QLabel*>())
            if (label->text() == PendingSignOut::noticeText())
                return true;
        return false;
    }

    CountingBackup backup;
    std::unique_ptr<MainWindow> main;
};

// Runs `step` on the modal screen of type T once it is on top.
template <typename T> void onceModal(std::function<void(T*)> step)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        if (auto* screen = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->deleteLater();
            timer->stop();
            step(screen);
        }
    });
    timer->start();
}

void grabFor(QWidget& screen, const char* name)
{
    saveScreenshot(screen, QString::fromLatin1(name));
}

} // namespace

void TestScreensUnderMainWindow::timedBackupOverDealerEdit_data()
{
    QTest::addColumn<QString>("phone"); // typed into Dealer Edit; empty: nothing typed
    QTest::newRow("nothing typed") << QString();
    QTest::newRow("a new phone number, unsaved") << QStringLiteral("5552014477");
}

void TestScreensUnderMainWindow::timedBackupOverDealerEdit()
{
    QFETCH(QString, phone);
    MainWindowSession s;
    const int dealersBefore = s.rows(QStringLiteral("DVDealer"));
    QStringList askedAtBackup{QStringLiteral("(no backup)")};
    bool waited = false;
    bool noticeShown = false;
    onceModal<DealerListScreen>([&](DealerListScreen* list) {
        QTest::mouseClick(byHint<QPushButton>(*list, "Edit/Add Dealers and Contacts"), Qt::LeftButton);
    });
    onceModal<DealerEditScreen>([&](DealerEditScreen* edit) {
        QLineEdit* phoneField = byHint<QLineEdit>(*edit, "Phone number");
        if (!phone.isEmpty()) {
            phoneField->setFocus();
            phoneField->selectAll();
            QTest::keyClicks(phoneField, phone);
        }
        s.tick(QTime(10, 30));
        askedAtBackup = s.prompter.shown;
        if (phone.isEmpty())
            return; // the screens close by themselves
        QTimer::singleShot(100, edit, [&, edit] {
            s.tick(QTime(10, 30, 1));
            waited = edit->isVisible() && s.signedIn() == QStringLiteral("MROSS");
            noticeShown = s.showsNotice(*edit);
            grabFor(*edit, "dealer_edit_signing_out");
            // The clerk saves, then closes the screen.
            QTest::mouseClick(byHint<QPushButton>(*edit, "Save current changes"), Qt::LeftButton);
            edit->close();
        });
    });

    s.main->runCommand(Command::Dealers);

    // The backup ran under the open screens and asked nobody.
    QCOMPARE(s.backup.runs, 1);
    QCOMPARE(askedAtBackup, QStringList());
    if (!phone.isEmpty()) {
        QVERIFY(waited);
        QVERIFY(noticeShown);
    }
    QTRY_COMPARE(s.signedIn(), QString());
    QVERIFY(!s.main->signOutDue());
    // The dealer's save changed that dealer only, and saw no other dealer with its code.
    QCOMPARE(s.prompter.shown, QStringList());
    QCOMPARE(s.rows(QStringLiteral("DVDealer")), dealersBefore);
    QCOMPARE(s.rows(QStringLiteral("DVDealer"), QStringLiteral("ZEBCode = 'D1042'")), 1);
    if (!phone.isEmpty())
        QVERIFY(s.dealerField(s.dealers.bayside, field::Phone).toString() !=
                QStringLiteral("(555) 201-4410"));
}

void TestScreensUnderMainWindow::exitCancelledKeepsTrackingNotes()
{
    MainWindowSession s;
    const int record = s.addRecord(s.dealers.harlan, "R0001", {{field::Status, "I"}});
    s.main->runCommand(Command::DocumentTracking);
    auto* tracking = s.main->findChild<DocumentTrackingWindow*>();
    QVERIFY(tracking);
    tracking->pages()->setCurrentWidget(tracking->details());
    QPlainTextEdit* notes = tracking->details()->notes();
    notes->setFocus();
    QTest::keyClicks(notes, "Title sent back");
    s.prompter.setNextAnswer(Prompter::Answer::Cancel);

    s.main->runCommand(Command::Exit);
    grabFor(*s.main, "exit_cancelled_tracking_notes");

    // Asked once; Cancel keeps the program, the clerk and the typed notes.
    QCOMPARE(s.prompter.shown, QStringList{"confirm: Save changes ?"});
    QVERIFY(s.main->isVisible());
    QCOMPARE(s.signedIn(), QStringLiteral("MROSS"));
    QCOMPARE(s.backup.runs, 0);
    QVERIFY(s.main->isChildOpen(MainWindow::DocumentTrackingList));
    QCOMPARE(notes->toPlainText(), QStringLiteral("Title sent back"));
    QVERIFY(tracking->marks().changed());
    QCOMPARE(s.stored(record, field::Notes).toString(), QString());
}

QTEST_MAIN(TestScreensUnderMainWindow)
#include "tst_screens_under_main_window.moc"
