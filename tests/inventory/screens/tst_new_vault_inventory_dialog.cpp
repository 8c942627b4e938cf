/*
 * Drives NewVaultInventoryDialog, which receives a new series of inventory for a chosen template.
 * open makes the given template current, shows the dialog and caches its controls by status tip.
 * Tests type serials and a quantity, click Save, and check the IvMaster and IvDetail rows, the
 * prompter's messages and where focus lands. Other tests cover the check made on leaving the
 * beginning serial, the question asked when there is no agency profile, quantity-only series, and
 * the keys that close the dialog.
 */
#include "core/command_registry.h"
#include "database/field_names.h"
#include "inventory/screens/new_vault_inventory_dialog.h"
#include "inventory/screens/screen_context.h"
#include "shell/message_box_prompter.h"
#include "support/screenshots.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace dv;
using namespace dv::test;

class TestNewVaultInventoryDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenContext> m_screen;
    std::unique_ptr<NewVaultInventoryDialog> m_form;
    // These point into the dialog, are set by open, and are not valid once m_form is reset.
    QComboBox* m_series = nullptr;
    QLineEdit* m_begin = nullptr;
    QLineEdit* m_end = nullptr;
    QLineEdit* m_quantity = nullptr;
    QPushButton* m_save = nullptr;

    void open(const QString& currentTemplate)
    {
        // Making the template current is what makes the dialog open with that series selected.
        m_screen->vault.dm->templates().locate(m_screen->vault.tpl(currentTemplate).id);
        m_form = std::make_unique<NewVaultInventoryDialog>(m_screen->ctx);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        m_series = childWithHint<QComboBox>(*m_form, "Select inventory received");
        m_begin = childWithHint<QLineEdit>(*m_form, "Enter beginning serial number");
        m_end = childWithHint<QLineEdit>(*m_form, "Enter the ending serial number");
        m_quantity = childWithHint<QLineEdit>(*m_form, "Enter quantity received");
        m_save = childWithHint<QPushButton>(*m_form, "Save current changes");
        QVERIFY(m_series && m_begin && m_end && m_quantity && m_save);
    }
    // Keeps only frameless labels that have text and no buddy: the mask and unit hints beside the
    // fields, in the order findChildren returns them.
    QStringList labels() const
    {
        QStringList out;
        for (const QLabel* label : m_form->findChildren<QLabel*>())
            if (!label->buddy() && !label->text().isEmpty() && label->frameShape() == QFrame::NoFrame)
                out.append(label->text());
        return out;
    }
    // Focus comes first so the keys go to this field. clear() removes whatever an earlier entry
    // left there.
    void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
    }

private slots:
    void init() { m_screen = std::make_unique<ScreenContext>(); }
    void cleanup()
    {
        m_form.reset();
        m_screen.reset();
    }

    void receivesPassengerPlatesAndStartsOver()
    {
        open("PASSENGER");
        QCOMPARE(m_form->windowTitle(), QStringLiteral("New Vault Inventory"));
        QCOMPARE(m_series->currentText(), QStringLiteral("PASSENGER"));
        QCOMPARE(labels(), (QStringList{"xxxxxx /a99aaa", "xxxxxx /a99aaa", "(cases)"}));
        QVERIFY(!m_save->isEnabled());

        // Typed in lower case; the dialog upper-cases it.
        type(m_begin, "a10bcd");
        type(m_end, "b19bcd");
        type(m_quantity, "2");
        QCOMPARE(m_begin->text(), QStringLiteral("A10BCD"));
        QVERIFY(m_save->isEnabled());
        QTest::mouseClick(m_save, Qt::LeftButton);

        QCOMPARE(m_screen->vault.prompter.shown, QStringList());
        // A quantity of 2 from A10BCD to B19BCD stores one series of 100 items, with one IvDetail
        // row per item.
        QCOMPARE(m_screen->vault.rows("IvMaster", "IvSerialBeg = 'A10BCD' AND IvCount = 100"), 1);
        QCOMPARE(m_screen->vault.rows("IvDetail"), 100);
        QVERIFY(m_form->lastSeries() > 0);
        // Ready for the next series.
        QVERIFY(m_begin->text().isEmpty() && m_end->text().isEmpty());
        QCOMPARE(m_quantity->text(), QStringLiteral("0"));
        QVERIFY(!m_save->isEnabled());
        QCOMPARE(QApplication::focusWidget(), m_series);
        QCOMPARE(m_series->currentText(), QStringLiteral("PASSENGER"));
    }

    void refusalsKeepTheEntryAndFocusTheField()
    {
        open("PASSENGER");
        type(m_begin, "A10BCD");
        // One short of the B19BCD that 2 requires. The message names the correct ending, focus
        // goes to the ending serial, the typed text stays and nothing is stored.
        type(m_end, "B18BCD");
        type(m_quantity, "2");
        QTest::mouseClick(m_save, Qt::LeftButton);
        QCOMPARE(m_screen->vault.prompter.last(),
                 QStringLiteral(
                     "information: The ending serial number should be B19BCD using a batch count of 2."));
        QCOMPARE(QApplication::focusWidget(), m_end);
        QCOMPARE(m_end->text(), QStringLiteral("B18BCD"));
        QCOMPARE(m_screen->vault.rows("IvMaster"), 0);
    }

    void leavingABadSerialReturnsToIt()
    {
        open("PASSENGER");
        type(m_begin, "A05BCD");
        // Return leaves the field, and A05BCD does not fit the PASSENGER format, so focus stays on
        // the serial.
        QTest::keyClick(m_begin, Qt::Key_Return);
        QCOMPARE(m_screen->vault.prompter.last(),
                 QStringLiteral("information: The beginning serial does not match the required format."));
        QCOMPARE(QApplication::focusWidget(), m_begin);
    }

    // Going back to Series to choose another one leaves a bad serial unchecked;
    // moving on to any other field checks it.
    void leavingABadSerialFor_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("checked");
        // Going back to Series or moving to Exit skips the check; moving to the ending serial or
        // quantity runs it.
        QTest::newRow("Series") << "Select inventory received" << false;
        QTest::newRow("Exit") << "Close this screen" << false;
        QTest::newRow("Ending Serial") << "Enter the ending serial number" << true;
        QTest::newRow("Quantity") << "Enter quantity received" << true;
    }
    void leavingABadSerialFor()
    {
        QFETCH(QString, target);
        QFETCH(bool, checked);
        open("PASSENGER");
        type(m_begin, "A05BCD");
        auto* to = childWithHint<QWidget>(*m_form, target);
        QVERIFY(to);
        // Tab focus reason makes the move look like a clerk's Tab.
        to->setFocus(Qt::TabFocusReason);
        QCOMPARE(m_screen->vault.prompter.shown,
                 checked
                     ? QStringList{"information: The beginning serial does not match the required format."}
                     : QStringList());
        // The cast gives both branches of the conditional the same pointer type.
        QCOMPARE(QApplication::focusWidget(), checked ? static_cast<QWidget*>(m_begin) : to);
        if (checked)
            return;
        // The clerk chooses another series, under which the serial is right.
        m_series->setFocus();
        // Under DEALER PLATE the labels change, and 0001AB fits, so Return moves on to the ending
        // serial with no message.
        m_series->setCurrentIndex(m_series->findText("DEALER PLATE"));
        QCOMPARE(labels(), (QStringList{"9999aa", "9999aa", "(units)"}));
        type(m_begin, "0001AB");
        QTest::keyClick(m_begin, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), m_end);
        QCOMPARE(m_screen->vault.prompter.shown, QStringList());
    }

    // A series running past the last serial of its mask is a typing mistake: an
    // information message like the other checks, no program error and no log line.
    void seriesPastTheEndOfItsMaskIsATypingMistake()
    {
        // A template whose mask is 999aaa, so 999ZZZ cannot be advanced any further.
        m_screen->vault.addTemplate("TRUCK", "TK", "D", "999aaa", "999aaa", "TRK");
        open("TRUCK");
        type(m_begin, "999ZZZ");
        type(m_end, "999ZZZ");
        type(m_quantity, "2");
        QTest::mouseClick(m_save, Qt::LeftButton);
        QCOMPARE(m_screen->vault.prompter.shown,
                 QStringList{"information: Serial number \"999ZZZ\" cannot be advanced by 1 item: that runs "
                             "past the last serial number of the series mask \"999aaa\"."});
        // No log file is written, because a typing mistake is not a program error.
        QVERIFY(!QFile::exists(m_screen->errorLog->filePath()));
        QCOMPARE(QApplication::focusWidget(), m_begin);
        QCOMPARE(m_end->text(), QStringLiteral("999ZZZ"));
        QCOMPARE(m_screen->vault.rows("IvMaster"), 0);
    }

    // Without the agency's profile the dialog offers the Agency Information screen
    // (the menu's command) and opens only once the profile exists.
    void withoutAgencyProfile_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("entered"); // the profile is saved on the Agency Information screen
        QTest::addColumn<bool>("shown");
        QTest::newRow("No") << int(Prompter::Answer::No) << false << false;
        QTest::newRow("Yes, profile saved") << int(Prompter::Answer::Yes) << true << true;
        QTest::newRow("Yes, screen left without saving") << int(Prompter::Answer::Yes) << false << false;
    }
    void withoutAgencyProfile()
    {
        QFETCH(int, answer);
        QFETCH(bool, entered);
        QFETCH(bool, shown);
        VaultSeriesFixture& vault = m_screen->vault;
        vault.dm->agency().remove(vault.agencyId);
        // A local registry whose Agency Information handler counts its calls and, when entered is
        // true, inserts a profile as saving that screen would.
        CommandRegistry commands;
        int agencyScreens = 0;
        commands.setHandler(Command::AgencyInformation, [&] {
            ++agencyScreens;
            if (entered)
                vault.dm->agency().insert({{field::Name, "DORVIA COUNTY TAG AGENCY"}});
        });
        // Set only for this dialog and reset after exec, because commands is destroyed when the
        // test returns.
        m_screen->ctx.commands = &commands;
        vault.prompter.setNextAnswer(Prompter::Answer(answer));

        NewVaultInventoryDialog form(m_screen->ctx);
        bool opened = false;
        QTimer closer;
        closer.setInterval(10);
        // Every 10 ms the timer checks whether the dialog has become the active modal window. If
        // so, it records that and rejects it. When the dialog never opens, exec returns Rejected
        // without the timer's help.
        connect(&closer, &QTimer::timeout, &form, [&] {
            if (QApplication::activeModalWidget() == &form) {
                opened = true;
                form.reject();
            }
        });
        closer.start();
        QCOMPARE(form.exec(), int(QDialog::Rejected));
        m_screen->ctx.commands = nullptr;

        QCOMPARE(opened, shown);
        // The Agency Information command runs only on Yes.
        QCOMPARE(agencyScreens, answer == int(Prompter::Answer::Yes) ? 1 : 0);
        // The question is asked once, whatever the answer.
        QCOMPARE(vault.prompter.shown.size(), 1);
        QVERIFY(vault.prompter.shown.first().startsWith(
            "confirm: The Agency Information has not been entered yet."));
    }

    void quantitiesOnlyGoesStraightToQuantity()
    {
        open("PASSENGER");
        m_series->setFocus();
        // TEMP TAG FORMS has only a quantity label. Return on the series box jumps straight to the
        // quantity, and the series is stored with N/A serials and a count of 500.
        m_series->setCurrentIndex(m_series->findText("TEMP TAG FORMS"));
        QCOMPARE(labels(), QStringList{"(units)"});
        QTest::keyClick(m_series, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), m_quantity);
        QTest::keyClicks(m_quantity, "500");
        QVERIFY(m_save->isEnabled());
        QTest::mouseClick(m_save, Qt::LeftButton);
        QCOMPARE(
            m_screen->vault.rows("IvMaster", "IvSerialBeg = 'N/A' AND IvSerialEnd = 'N/A' AND IvCount = 500"),
            1);
    }

    // Pictures of the dialog with an entry and of the question asked without the
    // agency's profile (DV_SCREENSHOT_DIR).
    void screenshots()
    {
        if (screenshotFolder().isEmpty())
            QSKIP("DV_SCREENSHOT_DIR not set");
        open("PASSENGER");
        type(m_begin, "A10BCD");
        type(m_end, "B19BCD");
        type(m_quantity, "2");
        QVERIFY(saveScreenshot(*m_form, "new_vault_inventory"));
        // The first dialog is closed before the question is pictured.
        m_form.reset();

        m_screen->vault.dm->agency().remove(m_screen->vault.agencyId);
        // Real message boxes are used, so the question can be pictured. The callback saves the
        // picture and answers No.
        MessageBoxPrompter boxes;
        m_screen->ctx.prompter = &boxes;
        bool saved = false;
        whenModal<QMessageBox>([&](QMessageBox* box) {
            saved = saveScreenshot(*box, "new_vault_inventory_no_agency");
            box->button(QMessageBox::No)->click();
        });
        QCOMPARE(NewVaultInventoryDialog(m_screen->ctx).exec(), int(QDialog::Rejected));
        // The scripted prompter is restored before boxes goes out of scope.
        m_screen->ctx.prompter = &m_screen->vault.prompter;
        QVERIFY(saved);
    }

    void escapeAndAltXClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Keys and modifiers are stored as ints and cast back when the key is sent.
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Alt+X") << int(Qt::Key_X) << int(Qt::AltModifier);
    }
    void escapeAndAltXClose()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        open("DECAL 2027");
        m_begin->setFocus();
        // Through the window, as the platform delivers keys, so that shortcuts apply.
        QTest::keyClick(m_form->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(!m_form->isVisible()); // a shortcut clicks after a short animation
    }
};

QTEST_MAIN(TestNewVaultInventoryDialog)
#include "tst_new_vault_inventory_dialog.moc"
