/*
 * Drives AgencyScreen through its controls and checks what ends up in DVAgency. Controls are found
 * by their status tip with childWithHint. init builds a fresh ScreenContext for each test. Tests
 * that need a different agency change the vault first and then call open, which creates the
 * screen, shows it and waits until it is active. The prompter records each message shown and
 * returns a scripted answer. Tests cover a new profile, the zip rules, county display, Escape, and
 * the save question asked on closing.
 */
#include "database/result_row.h"
#include "inventory/screens/agency_screen.h"
#include "inventory/screens/screen_context.h"
#include "support/screenshots.h"

#include <QLineEdit>
#include <QPushButton>

using namespace dv;
using namespace dv::test;

// Lets Prompter::Answer be a column of QTest data.
Q_DECLARE_METATYPE(dv::Prompter::Answer)

class TestAgencyScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenContext> m_screen;
    std::unique_ptr<AgencyScreen> m_form;

    ScriptedPrompter& prompter() { return m_screen->vault.prompter; }
    // Waiting for the window to become active lets focus changes and key clicks reach the
    // controls.
    void open()
    {
        m_form = std::make_unique<AgencyScreen>(m_screen->ctx);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }
    // Returns nullptr when no control has the hint; the tests dereference it directly.
    QLineEdit* field(const QString& hint) const { return childWithHint<QLineEdit>(*m_form, hint); }
    QPushButton* button(const QString& hint) const { return childWithHint<QPushButton>(*m_form, hint); }
    // Reads only the first DVAgency row, or an empty map when the table is empty.
    QVariantMap storedAgency() const
    {
        QSqlQuery q = m_screen->vault.dm->connection().exec("SELECT * FROM DVAgency");
        return q.next() ? resultRow(q, {"DVAgency"}) : QVariantMap();
    }

private Q_SLOTS:
    void init() { m_screen = std::make_unique<ScreenContext>(); }
    void cleanup()
    {
        // The screen is destroyed before the context it was built from.
        m_form.reset();
        m_screen.reset();
    }

    void newDatabaseStartsTheProfile()
    {
        VaultFixture& vault = m_screen->vault;
        // Removing the fixture's agency makes the screen open with an empty profile, and with
        // nothing to save.
        vault.dm->agency().remove(vault.agencyId);
        open();
        QVERIFY(field("Enter the agency name here")->text().isEmpty());
        QVERIFY(!button("Save current changes")->isEnabled());

        const QList<QPair<QString, QString>> typed{
            {"ZEB code", "v0042"},
            {"Enter the agency name here", "dorvia county #tag agency"},
            {"Street address line 1", "12 main st"},
            {"City", "Lakeview"},
            {"State", "dv"},
            {"Zip code", "123456789"},
            {"County or region number", "42x"},
            {"Contact person's name", "Mary Ross"},
            {"Phone number", "5551234567"},
            {"FAX number", "5559876543"},
            {"Enter agency E-mail address", "tags@dorvia.example"}};
        for (const auto& [hint, text] : typed) {
            field(hint)->setFocus();
            // home(false) puts the cursor at the start without selecting, so typing goes into the
            // field rather than replacing a selection.
            field(hint)->home(false);
            QTest::keyClicks(field(hint), text);
        }
        QVERIFY(button("Save current changes")->isEnabled());
        QTest::mouseClick(button("Save current changes"), Qt::LeftButton);

        QCOMPARE(vault.rows("DVAgency"), 1);
        const QVariantMap row = storedAgency();
        // Code, name, city and state are stored upper-cased. The nine-digit zip gets its dash,
        // "42x" is stored as county 42, and the phone is formatted. Contact and e-mail keep the
        // text as typed.
        QCOMPARE(row[field::ZEBCode].toString(), QString("V0042"));
        QCOMPARE(row[field::Name].toString(), QString("DORVIA COUNTY #TAG AGENCY"));
        QCOMPARE(row[field::City].toString(), QString("LAKEVIEW"));
        QCOMPARE(row[field::State].toString(), QString("DV"));
        QCOMPARE(row[field::Zip].toString(), QString("12345-6789"));
        QCOMPARE(row[field::County].toInt(), 42);
        QCOMPARE(row[field::Contact].toString(), QString("Mary Ross"));
        QCOMPARE(row[field::Phone].toString(), QString("(555) 123-4567"));
        QCOMPARE(row[field::EMail].toString(), QString("tags@dorvia.example"));
        QVERIFY(row[field::Address2].isNull());
        QVERIFY(!button("Save current changes")->isEnabled());

        // New series carry the agency's identity.
        const int series = writeSeries(*vault.dm, vault.tpl("DECAL 2027"), {"AB0001", "AB0002", "aa9999", 2});
        QCOMPARE(
            vault.rows("IvMaster", "MasterIdCode = ? AND AgencyID = ?", {series, row[field::AgencyIdCode]}),
            1);
    }

    // A zip of neither five nor nine digits is refused before anything is stored; a
    // five-digit zip is stored without the dash of the pattern.
    void zipOfFiveOrNineDigitsOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("eight digits") << "12345678"
                                      << "";
        QTest::newRow("five digits") << "12345"
                                     << "12345";
        QTest::newRow("nine digits") << "123456789"
                                     << "12345-6789";
    }
    void zipOfFiveOrNineDigitsOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        open();
        // Kept so a refused zip can be shown to have left the stored value alone.
        const QString before = storedAgency()[field::Zip].toString();
        QLineEdit* zip = field("Zip code");
        zip->setFocus();
        // Select all and Delete clear the field through keys, as a clerk would.
        zip->selectAll();
        QTest::keyClick(zip, Qt::Key_Delete);
        zip->home(false);
        QTest::keyClicks(zip, typed);
        QTest::mouseClick(button("Save current changes"), Qt::LeftButton);
        if (stored.isEmpty()) {
            // Exactly one message. Focus goes back to the zip and Save stays enabled, so the typed
            // text is kept for correcting.
            QCOMPARE(prompter().texts(), QStringList{"Enter the zip code as 99999 or 99999-9999."});
            QCOMPARE(storedAgency()[field::Zip].toString(), before);
            QVERIFY(zip->hasFocus());
            QVERIFY(button("Save current changes")->isEnabled());
        } else {
            QVERIFY(prompter().texts().isEmpty());
            QCOMPARE(storedAgency()[field::Zip].toString(), stored);
        }
    }

    // A picture of the screen with a full profile (DV_SCREENSHOT_DIR).
    void screenshot()
    {
        if (screenshotFolder().isEmpty())
            QSKIP("DV_SCREENSHOT_DIR not set");
        VaultFixture& vault = m_screen->vault;
        // Every profile field is filled before open, so the picture shows a full profile.
        vault.dm->agency().update(vault.agencyId, {{field::ZEBCode, "V0012345"},
                                                   {field::Address1, "1400 COURTHOUSE SQUARE"},
                                                   {field::Address2, "SUITE 210"},
                                                   {field::City, "NORTH LAKEVIEW"},
                                                   {field::State, "DV"},
                                                   {field::Zip, "40211-3307"},
                                                   {field::Contact, "Margaret Ross-Delaney"},
                                                   {field::Phone, "(502) 555-0147"},
                                                   {field::FaxPhone, "(502) 555-0148"},
                                                   {field::EMail, "tags@lakeview-county.example"}});
        open();
        QVERIFY(saveScreenshot(*m_form, "agency_screen"));
    }

    void countyShowsWithLeadingZeros()
    {
        open();
        // The fixture's county 12 is shown padded to eight digits.
        QCOMPARE(field("County or region number")->text(), QString("00000012"));
        QCOMPARE(field("Enter the agency name here")->text(), QString("DORVIA COUNTY TAG AGENCY"));
    }

    void escapeCancelsTheEdit()
    {
        open();
        QLineEdit* name = field("Enter the agency name here");
        name->setFocus();
        QTest::keyClicks(name, " WEST");
        QVERIFY(button("Cancel current changes")->isEnabled());
        // Escape restores the stored name and disables Cancel, but leaves the screen open.
        QTest::keyClick(name, Qt::Key_Escape);
        QCOMPARE(name->text(), QString("DORVIA COUNTY TAG AGENCY"));
        QVERIFY(!button("Cancel current changes")->isEnabled());
        QVERIFY(m_form->isVisible());
    }

    void closingWithChangesAsks_data()
    {
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("stored");
        // Yes saves and closes, No discards and closes, and Cancel refuses the close and saves
        // nothing.
        QTest::newRow("yes saves") << Prompter::Answer::Yes << true << "DORVIA COUNTY TAG AGENCY WEST";
        QTest::newRow("no discards") << Prompter::Answer::No << true << "DORVIA COUNTY TAG AGENCY";
        QTest::newRow("cancel stays") << Prompter::Answer::Cancel << false << "DORVIA COUNTY TAG AGENCY";
    }
    void closingWithChangesAsks()
    {
        QFETCH(Prompter::Answer, answer);
        QFETCH(bool, closed);
        QFETCH(QString, stored);
        open();
        QLineEdit* name = field("Enter the agency name here");
        name->setFocus();
        name->end(false); // entering the field selected the name: type after it
        QTest::keyClicks(name, " west");
        prompter().setNextAnswer(answer);
        // close() returns false when the close is refused. The question must be asked exactly
        // once.
        QCOMPARE(m_form->close(), closed);
        QCOMPARE(prompter().shown, QStringList{"confirm: Save changes ?"});
        QCOMPARE(storedAgency()[field::Name].toString(), stored);
        // A Yes updates the existing row instead of adding another.
        QCOMPARE(m_screen->vault.rows("DVAgency"), 1);
    }
};

QTEST_MAIN(TestAgencyScreen)
#include "tst_agency_screen.moc"
