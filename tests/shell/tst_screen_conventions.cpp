/*
 * Exercises the screen conventions object that gives edit, list and dialog screens shared keyboard
 * and button behaviour. This covers Enter moving between fields, Escape cancelling or closing,
 * Alt+X pressing Exit, text being selected on entry, and a modified flag that swaps which record
 * buttons are enabled. It also covers a save prompt on close, status-line hints and F1 help. Two
 * fixtures build the screens: an edit screen whose save and cancel actions count their calls and
 * whose save can be told to fail, and a document window with a tool dialog on top that checks key
 * mnemonics stay inside the dialog. Every prompt is answered by a scripted prompter that records
 * what was asked.
 */
#include "shell/help_window.h"
#include "shell/screen_conventions.h"
#include "support/scripted_prompter.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace dv;
using Answer = Prompter::Answer;

namespace {

// A small edit screen: two fields, the record buttons and a status line.
struct EditScreen
{
    // Widgets are added in tab order, fields before buttons. The conventions are then given the
    // record buttons, the save and cancel actions and the status line, and finally told to watch
    // the fields for edits.
    explicit EditScreen(ScreenConventions::Kind kind)
    {
        auto* layout = new QVBoxLayout(&dialog);
        for (QWidget* w :
             std::initializer_list<QWidget*>{first, second, save, cancel, add, remove, next, exit, status})
            layout->addWidget(w);
        first->setStatusTip(QStringLiteral("Enter the dealer's name"));
        // The kind changes what the conventions do, among other things what Escape does.
        conventions = new ScreenConventions(&dialog, prompter, kind);
        conventions->setButtons({save, cancel, add, remove, {next}, exit});
        conventions->setActions(
            [this] {
                ++saves;
                return saveSucceeds;
            },
            [this] { ++cancels; });
        conventions->setStatusLine(status);
        conventions->watchEdits();
    }

    void showActive()
    {
        dialog.show();
        // Waits until the window is active so that focus and key events reach the dialog.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        first->setFocus();
    }

    // Declared before the dialog, so it is built first and destroyed last, outliving the dialog
    // and everything the dialog owns.
    test::ScriptedPrompter prompter;
    QDialog dialog;
    // Created without parents; adding them to the dialog's layout makes the dialog their parent
    // and owner.
    QLineEdit* first = new QLineEdit;
    QLineEdit* second = new QLineEdit;
    QPushButton* save = new QPushButton(QStringLiteral("&Save"));
    QPushButton* cancel = new QPushButton(QStringLiteral("&Cancel"));
    QPushButton* add = new QPushButton(QStringLiteral("&New"));
    QPushButton* remove = new QPushButton(QStringLiteral("&Delete"));
    QPushButton* next = new QPushButton(QStringLiteral("&Next"));
    QPushButton* exit = new QPushButton(QStringLiteral("Exit"));
    QLabel* status = new QLabel(QStringLiteral("Edit the dealer"));
    ScreenConventions* conventions = nullptr;
    int saves = 0;
    int cancels = 0;
    // Read by the save action at the moment save is pressed, so tests can change it between
    // presses.
    bool saveSucceeds = true;
};

// A document window with its own Exit and Search, and a tool-window dialog opened
// from it with an Exit, a Help, a labelled field and a box of one check box. Every
// button notes its presses.
struct DocumentWithDialog
{
    DocumentWithDialog()
    {
        // The document gets list conventions with only its Exit set, plus its own Search button
        // whose Alt+S mnemonic the dialog must not reach.
        auto* documentLayout = new QVBoxLayout(&document);
        documentLayout->addWidget(documentSearch);
        documentLayout->addWidget(documentExit);
        (new ScreenConventions(&document, prompter, ScreenConventions::Kind::List))
            ->setButtons({.exit = documentExit});

        // The label is the name field's buddy and the group box has a mnemonic, so Alt+N and Alt+O
        // move focus instead of pressing anything.
        auto* layout = new QVBoxLayout(dialog);
        auto* nameLabel = new QLabel(QStringLiteral("&Name"));
        nameLabel->setBuddy(name);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->addWidget(inBox);
        for (QWidget* w : std::initializer_list<QWidget*>{nameLabel, name, box, help, exit})
            layout->addWidget(w);
        (new ScreenConventions(dialog, prompter, ScreenConventions::Kind::Dialog))
            ->setButtons({.exit = exit});
        // Every button records its text when clicked, so a test can read which presses happened
        // and in what order. The button is the connection's context, so the slot goes away with
        // it.
        for (QPushButton* button : {documentSearch, documentExit, help, exit})
            QObject::connect(button, &QPushButton::clicked, button,
                             [this, button] { pressed.append(button->text()); });
    }

    test::ScriptedPrompter prompter;
    QWidget document;
    QPushButton* documentSearch = new QPushButton(QStringLiteral("&Search"));
    QPushButton* documentExit = new QPushButton(QStringLiteral("Document E&xit"));
    // A child of the document shown as its own tool window; the document owns it.
    QDialog* dialog = new QDialog(&document, Qt::Tool);
    QLineEdit* name = new QLineEdit;
    QGroupBox* box = new QGroupBox(QStringLiteral("&Options"));
    QCheckBox* inBox = new QCheckBox(QStringLiteral("Print"));
    QPushButton* help = new QPushButton(QStringLiteral("&Help"));
    QPushButton* exit = new QPushButton(QStringLiteral("E&xit"));
    QStringList pressed;
};

// Enabled states in the order save, cancel, new, delete, next.
QList<bool> enabled(const EditScreen& s)
{
    return {s.save->isEnabled(), s.cancel->isEnabled(), s.add->isEnabled(), s.remove->isEnabled(),
            s.next->isEnabled()};
}

} // namespace

class TestScreenConventions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void enterMovesToTheNextField();
    void modifiedFlagSwitchesTheButtons();
    void escapeCancelsOrCloses_data();
    void escapeCancelsOrCloses();
    void altXPressesExit();
    void dialogMnemonicsActOnTheDialog_data();
    void dialogMnemonicsActOnTheDialog();
    void enteringAFieldSelectsItsText_data();
    void enteringAFieldSelectsItsText();
    void closingWithChangesAsks_data();
    void closingWithChangesAsks();
    void statusLineShowsTheHintUnderTheMouse();
    void f1OpensTheScreensHelpTopic();
};

void TestScreenConventions::enterMovesToTheNextField()
{
    EditScreen screen(ScreenConventions::Kind::Edit);
    screen.showActive();
    // Return in a field moves focus on instead of pressing a default button; keypad Enter, below,
    // does the same.
    QTest::keyClick(screen.first, Qt::Key_Return);
    QVERIFY(screen.second->hasFocus());
    QTest::keyClick(screen.second, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(screen.save->hasFocus() || screen.add->hasFocus()); // the next control that takes focus
    QVERIFY(screen.dialog.isVisible());
}

void TestScreenConventions::modifiedFlagSwitchesTheButtons()
{
    EditScreen screen(ScreenConventions::Kind::Edit);
    // Unmodified, save and cancel are off while new, delete and next are on; the first keystroke
    // reverses all five.
    QCOMPARE(enabled(screen), QList<bool>({false, false, true, true, true}));
    QTest::keyClicks(screen.first, QStringLiteral("Acme"));
    QVERIFY(screen.conventions->isModified());
    QCOMPARE(enabled(screen), QList<bool>({true, true, false, false, false}));

    // A failed save keeps the flag; a good one clears it.
    screen.saveSucceeds = false;
    QTest::mouseClick(screen.save, Qt::LeftButton);
    QVERIFY(screen.conventions->isModified());
    screen.saveSucceeds = true;
    QTest::mouseClick(screen.save, Qt::LeftButton);
    // Both presses ran the save action, including the failed one.
    QCOMPARE(screen.saves, 2);
    QCOMPARE(enabled(screen), QList<bool>({false, false, true, true, true}));

    // Loading a record in code does not count as an edit.
    screen.first->setText(QStringLiteral("Loaded"));
    QVERIFY(!screen.conventions->isModified());
}

void TestScreenConventions::escapeCancelsOrCloses_data()
{
    // The kind is kept as an int in the table and cast back in the test.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("cancels");
    QTest::addColumn<bool>("open");
    // Only an edit screen with a pending edit stays open, because Escape runs the cancel action
    // there. Otherwise Escape closes the screen without asking anything.
    QTest::newRow("edit screen, pending edit") << int(ScreenConventions::Kind::Edit) << true << 1 << true;
    QTest::newRow("edit screen, nothing pending")
        << int(ScreenConventions::Kind::Edit) << false << 0 << false;
    QTest::newRow("list screen") << int(ScreenConventions::Kind::List) << false << 0 << false;
    QTest::newRow("dialog") << int(ScreenConventions::Kind::Dialog) << false << 0 << false;
}

void TestScreenConventions::escapeCancelsOrCloses()
{
    QFETCH(int, kind);
    QFETCH(bool, edited);
    QFETCH(int, cancels);
    QFETCH(bool, open);
    EditScreen screen(static_cast<ScreenConventions::Kind>(kind));
    screen.showActive();
    if (edited)
        QTest::keyClicks(screen.first, QStringLiteral("x"));
    QTest::keyClick(screen.first, Qt::Key_Escape);
    QCOMPARE(screen.cancels, cancels);
    QCOMPARE(screen.dialog.isVisible(), open);
    // In every row the modified flag ends clear and no prompt was shown.
    QVERIFY(!screen.conventions->isModified());
    QVERIFY(screen.prompter.shown.isEmpty());
}

void TestScreenConventions::altXPressesExit()
{
    // The Exit button has no & in its text, so Alt+X here comes from the conventions, not from a
    // mnemonic of its own.
    EditScreen screen(ScreenConventions::Kind::List);
    screen.showActive();
    // Focus sits in a field, not on a button.
    screen.second->setFocus();
    // Through the window, where shortcuts are matched.
    QTest::keyClick(screen.dialog.windowHandle(), Qt::Key_X, Qt::AltModifier);
    QTRY_VERIFY(!screen.dialog.isVisible()); // a shortcut clicks after a short animation
}

void TestScreenConventions::dialogMnemonicsActOnTheDialog_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("pressed");
    QTest::addColumn<QString>("focus"); // the dialog's control that has the focus after
    QTest::addColumn<bool>("open");
    // Alt+X and Alt+H click the dialog's buttons, while Alt+N and Alt+O only move focus. Alt+S,
    // which only a document button has, does nothing. The document's buttons are never pressed,
    // and its window stays open.
    QTest::newRow("Alt+X: the dialog's Exit, not the document's")
        << int(Qt::Key_X) << QStringList{"E&xit"} << QString() << false;
    QTest::newRow("Alt+H: the dialog's Help") << int(Qt::Key_H) << QStringList{"&Help"} << "&Help" << true;
    QTest::newRow("Alt+N: the label's field") << int(Qt::Key_N) << QStringList() << "name" << true;
    QTest::newRow("Alt+O: the box's first control") << int(Qt::Key_O) << QStringList() << "Print" << true;
    QTest::newRow("Alt+S: only the document has it") << int(Qt::Key_S) << QStringList() << "&Help" << true;
}

void TestScreenConventions::dialogMnemonicsActOnTheDialog()
{
    QFETCH(int, key);
    QFETCH(QStringList, pressed);
    QFETCH(QString, focus);
    QFETCH(bool, open);
    DocumentWithDialog screens;
    screens.document.show();
    QVERIFY(QTest::qWaitForWindowActive(&screens.document));
    screens.dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(screens.dialog));
    // Starting with focus on Help lets the Alt+S row show that focus did not move.
    screens.help->setFocus();

    QTest::keyClick(screens.dialog->windowHandle(), Qt::Key(key), Qt::AltModifier);
    QTest::qWait(300); // a shortcut clicks after a short animation

    // Rows that expect no press need the fixed wait above rather than a retrying check, since
    // there is nothing to wait for.
    QCOMPARE(screens.pressed, pressed);
    QCOMPARE(screens.dialog->isVisible(), open);
    QVERIFY(screens.document.isVisible());
    if (open) {
        QWidget* focused = screens.dialog->focusWidget();
        const auto* button = qobject_cast<QAbstractButton*>(focused);
        // Names the focused control: name for the text field, the button's text for a button, and
        // empty for anything else.
        QCOMPARE(focused == screens.name ? QStringLiteral("name")
                 : button                ? button->text()
                                         : QString(),
                 focus);
    }
}

void TestScreenConventions::enteringAFieldSelectsItsText_data()
{
    QTest::addColumn<int>("reason"); // how the focus comes to the field; -1: a click at its end
    QTest::addColumn<QString>("typed");
    // Focus given by code or by Tab selects the field's 0, so typing replaces it. A click puts the
    // cursor where clicked, after the 0, so typing appends.
    QTest::newRow("by the program") << int(Qt::OtherFocusReason) << "250";
    QTest::newRow("by Tab") << int(Qt::TabFocusReason) << "250";
    QTest::newRow("by a click") << -1 << "0250";
}

void TestScreenConventions::enteringAFieldSelectsItsText()
{
    QFETCH(int, reason);
    QFETCH(QString, typed);
    EditScreen screen(ScreenConventions::Kind::Edit);
    screen.showActive();
    screen.second->setText(QStringLiteral("0"));
    if (reason < 0)
        QTest::mouseClick(screen.second, Qt::LeftButton, {}, QPoint(screen.second->width() - 4, 5));
    else
        screen.second->setFocus(static_cast<Qt::FocusReason>(reason));
    QVERIFY(screen.second->hasFocus());
    QTest::keyClicks(screen.second, QStringLiteral("250"));
    QCOMPARE(screen.second->text(), typed);
}

void TestScreenConventions::closingWithChangesAsks_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("saveSucceeds");
    QTest::addColumn<int>("saves");
    QTest::addColumn<int>("cancels");
    QTest::addColumn<bool>("closed");
    // Yes saves, and closes only if the save succeeds. No runs the cancel action and closes.
    // Cancel does neither and stays open.
    QTest::newRow("yes") << Answer::Yes << true << 1 << 0 << true;
    QTest::newRow("yes, but saving fails") << Answer::Yes << false << 1 << 0 << false;
    QTest::newRow("no") << Answer::No << true << 0 << 1 << true;
    QTest::newRow("cancel") << Answer::Cancel << true << 0 << 0 << false;
}

void TestScreenConventions::closingWithChangesAsks()
{
    QFETCH(Answer, answer);
    QFETCH(bool, saveSucceeds);
    QFETCH(int, saves);
    QFETCH(int, cancels);
    QFETCH(bool, closed);
    EditScreen screen(ScreenConventions::Kind::Edit);
    screen.showActive();
    // Typing sets the modified flag, which is what makes Exit ask before closing.
    QTest::keyClicks(screen.first, QStringLiteral("Acme"));
    screen.saveSucceeds = saveSucceeds;
    // The scripted prompter gives this answer to the next question asked.
    screen.prompter.setNextAnswer(answer);

    QTest::mouseClick(screen.exit, Qt::LeftButton);

    // Exit with a pending edit asks exactly once, offering yes, no and cancel.
    QCOMPARE(screen.prompter.shown, QStringList{"confirm: Save changes ?"});
    QCOMPARE(screen.prompter.buttonSets, QList<Prompter::Buttons>{Prompter::Buttons::YesNoCancel});
    QCOMPARE(screen.saves, saves);
    QCOMPARE(screen.cancels, cancels);
    // Closed exactly when the answer was No, or Yes with a save that worked.
    QCOMPARE(!screen.dialog.isVisible(), closed);
}

void TestScreenConventions::statusLineShowsTheHintUnderTheMouse()
{
    EditScreen screen(ScreenConventions::Kind::Edit);
    screen.showActive();
    // Enter and Leave events are sent directly instead of moving the real mouse.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(screen.first, &enter);
    // Entering a field shows its status tip on the status line.
    QCOMPARE(screen.status->text(), QStringLiteral("Enter the dealer's name"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(screen.first, &leave);
    // Leaving restores the status line's own text.
    QCOMPARE(screen.status->text(), QStringLiteral("Edit the dealer"));
}

void TestScreenConventions::f1OpensTheScreensHelpTopic()
{
    EditScreen screen(ScreenConventions::Kind::Edit);
    auto* help = new QPushButton(QStringLiteral("&Help"), &screen.dialog);
    // Ties help topic 1220 to the screen and to its Help button; the topic opens as page
    // 1220.html.
    screen.conventions->setHelpTopic(1220, help);
    screen.showActive();
    // F1 sent to the screen's window opens its topic.
    QTest::keyClick(screen.dialog.windowHandle(), Qt::Key_F1);
    QVERIFY(helpWindow()->isVisible());
    QCOMPARE(helpWindow()->currentPage().fileName(), QStringLiteral("1220.html"));
    // Moves to the contents page, so the Help click below must bring the topic back.
    helpWindow()->showPage(HelpLibrary::contentsUrl());
    QTest::mouseClick(help, Qt::LeftButton);
    QCOMPARE(helpWindow()->currentPage().fileName(), QStringLiteral("1220.html"));
    // Closed so the help window is not left visible after the test.
    helpWindow()->close();
}

QTEST_MAIN(TestScreenConventions)
#include "tst_screen_conventions.moc"
