/*
 * Qt Test suite that drives the dealer edit screen through a ScreenDriver fixture. The fixture is
 * rebuilt before every test and dropped after it, so each slot starts from the three fixture
 * dealers (bayside, harlan, arden) with an empty prompter record. Controls are looked up by the
 * hint string passed to field and button. buttonStates reduces the seven navigation and edit
 * buttons to a list of enabled flags, which tests compare with the two fixed patterns for browsing
 * and editing. Results are read back from the widgets, from the prompter's recorded messages and
 * from the database through rows and dealerField.
 */
#include "dealers/screens/dealer_edit_screen.h"
#include "dealers/screens/screen_driver.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>

using namespace dv;
using namespace dv::test;

class TestDealerEditScreen : public QObject
{
    Q_OBJECT

private:
    // Owns the screen under test; created in init and reset in cleanup so no screen, prompter
    // answer or database change carries into the next slot.
    std::unique_ptr<ScreenDriver<DealerEditScreen>> m_s;

    // The two fields that the validation tests aim at, since a dealer needs both a name and a ZEB
    // code to be saved.
    QLineEdit* name() const { return m_s->field("Enter the dealership name"); }
    QLineEdit* zebCode() const { return m_s->field("Dealer Code Issued by ZEB"); }
    // Enabled state of Save, Cancel, New, Delete, previous, next and Contact Names.
    QList<bool> buttonStates() const
    {
        // The order of the hints here fixes the order of the flags, and kBrowsing and kEditing are
        // written in that same order; reordering one without the other breaks every state
        // comparison.
        QList<bool> states;
        for (const char* hint :
             {"Save current changes", "Cancel current changes", "Add a new dealer", "Delete this dealer",
              "Previous dealer", "Next dealer", "View/Edit Contact Names"})
            states.append(m_s->button(hint)->isEnabled());
        return states;
    }
    // While browsing, Save and Cancel are off and the rest are on; while editing it is the exact
    // inverse, so only Save and Cancel can be pressed.
    const QList<bool> kBrowsing{false, false, true, true, true, true, true};
    const QList<bool> kEditing{true, true, false, false, false, false, false};

private slots:
    // Qt Test calls init before each test function, and before each data row of a data-driven
    // test, and calls cleanup after it.
    void init() { m_s = std::make_unique<ScreenDriver<DealerEditScreen>>(); }
    void cleanup() { m_s.reset(); }

    void showsTheCurrentDealer()
    {
        m_s->open(m_s->dealers.bayside);
        saveScreenshot(*m_s->form, "dealer_edit");
        // Beyond the stored values, opening must leave the screen in the browsing state with focus
        // on the name field; the contacts button caption has two spaces.
        QCOMPARE(m_s->form->windowTitle(), QStringLiteral("Dealer Edit"));
        QCOMPARE(name()->text(), QStringLiteral("BAYSIDE FORD LINCOLN"));
        QCOMPARE(m_s->field("Shipping Address Line 1")->text(), QStringLiteral("2200 HARBOR VIEW PKWY"));
        QCOMPARE(m_s->field("Mailing Address Zip Code")->text(), QStringLiteral("40613-1180"));
        QCOMPARE(m_s->button("View/Edit Contact Names")->text(), QStringLiteral("Contact  Names"));
        QCOMPARE(buttonStates(), kBrowsing);
        QCOMPARE(QApplication::focusWidget(), name());
    }

    // Every field takes its most characters, in upper case except the phone numbers.
    void fieldsTakeTheirWidthAndCase_data()
    {
        // One row per field: its hint, its maximum length and whether typed letters are
        // upper-cased; each row is named by its hint.
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("upperCase");
        const std::tuple<const char*, int, bool> fields[] = {{"Enter the dealership name", 35, true},
                                                             {"Phone number", 15, false},
                                                             {"FAX number", 15, false},
                                                             {"Special code issued by agency", 5, true},
                                                             {"Inventory routing 0-4", 5, true},
                                                             {"Schedule for delivery", 5, true},
                                                             {"Dorvia County", 25, true},
                                                             {"Dealer Code Issued by ZEB", 8, true},
                                                             {"ZIV License Number", 11, true},
                                                             {"Shipping Address Line 1", 30, true},
                                                             {"Shipping Address Line 2", 30, true},
                                                             {"Shipping Address City", 18, true},
                                                             {"Shipping Address State", 2, true},
                                                             {"Shipping Address Zip Code", 10, true},
                                                             {"Mailing Address Line 1", 30, true},
                                                             {"Mailing Address Line 2", 30, true},
                                                             {"Mailing Address City", 20, true},
                                                             {"Mailing Address State", 2, true},
                                                             {"Mailing Address Zip Code", 10, true}};
        for (const auto& [hint, width, upper] : fields)
            QTest::newRow(hint) << QString::fromLatin1(hint) << width << upper;
    }
    void fieldsTakeTheirWidthAndCase()
    {
        QFETCH(QString, hint);
        QFETCH(int, width);
        QFETCH(bool, upperCase);
        m_s->open(m_s->dealers.arden);
        // Three characters more than the limit are typed, and exactly width characters must come
        // back, as lower-case x for phone and fax and X elsewhere; for a state field, 5 go in and
        // "XX" comes out.
        QCOMPARE(m_s->typeInto(hint, width + 3), QString(width, QLatin1Char(upperCase ? 'X' : 'x')));
        // Typing alone must mark the form modified, even though nothing has been saved.
        QVERIFY(m_s->form->isModified());
    }

    void typingSetsTheFlagAndEscapeCancels()
    {
        m_s->open(m_s->dealers.harlan);
        // Typing switches to the editing state; Escape must restore the stored county and return
        // to browsing without closing the screen.
        m_s->type(m_s->field("Dorvia County"), "BRENNAN");
        QCOMPARE(buttonStates(), kEditing);
        QTest::keyClick(m_s->field("Dorvia County"), Qt::Key_Escape);
        QCOMPARE(m_s->field("Dorvia County")->text(), QStringLiteral("ASHFORD"));
        QCOMPARE(buttonStates(), kBrowsing);
        QVERIFY(m_s->form->isVisible());
    }

    // The long hint of the control under the mouse shows on the screen's own status line.
    void hintsShowOnTheStatusLine()
    {
        m_s->open(m_s->dealers.harlan);
        // The status line is found as the label with a Panel frame; if several labels had that
        // frame the last one would be taken.
        QLabel* status = nullptr;
        for (QLabel* label : m_s->form->findChildren<QLabel*>())
            if (label->frameShape() == QFrame::Panel)
                status = label;
        QVERIFY(status);
        for (QWidget* control : {static_cast<QWidget*>(zebCode()),
                                 static_cast<QWidget*>(m_s->button("View/Edit Contact Names"))}) {
            // sendEvent delivers the event synchronously, so the label text can be checked
            // straight after without running the event loop.
            QStatusTipEvent hover(control->statusTip()); // what Qt sends as the mouse enters
            QApplication::sendEvent(control, &hover);
            QCOMPARE(status->text(), control->statusTip());
        }
    }

    void enterMovesToTheNextField()
    {
        m_s->open(m_s->dealers.harlan);
        // Return only moves focus to the next field; it must not count as an edit.
        QTest::keyClick(name(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), m_s->field("Phone number"));
        QVERIFY(!m_s->form->isModified());
    }

    void savesChangesToTheDealer()
    {
        m_s->open(m_s->dealers.harlan);
        m_s->type(m_s->field("Inventory routing 0-4"), "2");
        // An empty prompter record means the save raised no message; the stored route is then read
        // back from the database.
        m_s->click("Save current changes");
        QCOMPARE(m_s->prompter.shown, QStringList());
        QCOMPARE(m_s->dealerField(m_s->dealers.harlan, field::Route).toString(), QStringLiteral("2"));
        QCOMPARE(buttonStates(), kBrowsing);
    }

    void aNewDealerNeedsNameAndZebCode()
    {
        m_s->open(m_s->dealers.harlan);
        // New clears the fields, switches to editing and puts focus on the name field.
        m_s->click("Add a new dealer");
        QVERIFY(name()->text().isEmpty());
        QCOMPARE(buttonStates(), kEditing);
        QCOMPARE(QApplication::focusWidget(), name());

        m_s->type(name(), "cedar ridge auto mall");
        // The first save has no ZEB code: the error is recorded with its "error: " kind, focus
        // goes to ZEB Code, no row is added, and the typed name stays on screen, upper-cased.
        m_s->click("Save current changes");
        QCOMPARE(
            m_s->prompter.shown,
            QStringList{
                "error: Name and ZEB Code are both required for\nautomated inventory to work correctly"});
        QCOMPARE(QApplication::focusWidget(), zebCode());
        QCOMPARE(m_s->rows("DVDealer"), 3);
        QCOMPARE(name()->text(), QStringLiteral("CEDAR RIDGE AUTO MALL"));

        m_s->type(zebCode(), "d4410");
        m_s->click("Save current changes");
        // The second save inserts the dealer with both entries upper-cased, the fixture's agencyId
        // as VaultID and a fixed install date.
        QCOMPARE(m_s->rows("DVDealer",
                           "Name = 'CEDAR RIDGE AUTO MALL' AND ZEBCode = 'D4410' AND VaultID = ? "
                           "AND InstallDate = '2026-03-09'",
                           {m_s->agencyId}),
                 1);
        QCOMPARE(buttonStates(), kBrowsing);
        QCOMPARE(name()->text(), QStringLiteral("CEDAR RIDGE AUTO MALL"));
    }

    // With no dealer at all the screen starts on a new one; contacts wait for it.
    void theFirstDealerIsTypedIntoTheEmptyScreen()
    {
        // The table is emptied and the dealers model moved to first before open is called with no
        // key, so the screen has no dealer to show.
        m_s->dm->connection().exec(QStringLiteral("DELETE FROM DVDealer"));
        m_s->dm->dealers().first();
        m_s->open();
        QVERIFY(name()->text().isEmpty());
        QVERIFY(!m_s->form->isModified());
        m_s->click("View/Edit Contact Names"); // nothing to open: no modal screen runs
        m_s->type(name(), "bayside ford lincoln");
        m_s->type(zebCode(), "d1042");
        m_s->click("Save current changes");
        QCOMPARE(m_s->rows("DVDealer",
                           "Name = 'BAYSIDE FORD LINCOLN' AND VaultID = ? AND InstallDate = '2026-03-09'",
                           {m_s->agencyId}),
                 1);
        // Only one row exists, so the save inserted exactly one dealer.
        QCOMPARE(m_s->rows("DVDealer"), 1);
    }

    // A ZEB code another dealer has is refused and the clerk goes back to it; the
    // entries stay on the screen.
    void aZebCodeInUseSendsTheClerkBackToIt()
    {
        m_s->open(m_s->dealers.harlan);
        // D1042 is Bayside's code. The route is changed too, to show that the whole save is
        // refused and not only the code.
        m_s->type(zebCode(), "d1042");
        m_s->type(m_s->field("Inventory routing 0-4"), "2");
        m_s->click("Save current changes");
        QCOMPARE(m_s->prompter.shown,
                 QStringList{"error: ZEB Code D1042 is already used by BAYSIDE FORD LINCOLN."});
        QCOMPARE(QApplication::focusWidget(), zebCode());
        QCOMPARE(zebCode()->text(), QStringLiteral("D1042"));
        QCOMPARE(buttonStates(), kEditing);
        // The stored code is still Harlan's own, so nothing was written.
        QCOMPARE(m_s->dealerField(m_s->dealers.harlan, field::ZEBCode).toString(), QStringLiteral("D2217"));
        saveScreenshot(*m_s->form, "dealer_edit_zeb_code_in_use");

        m_s->type(zebCode(), "d2218");
        m_s->click("Save current changes");
        // The record still holds only the first error: the second save raised no message.
        QCOMPARE(m_s->prompter.shown.size(), 1);
        QCOMPARE(m_s->dealerField(m_s->dealers.harlan, field::ZEBCode).toString(), QStringLiteral("D2218"));
        QCOMPARE(buttonStates(), kBrowsing);
    }

    void aNameOfBlanksSendsTheClerkToName()
    {
        m_s->open(m_s->dealers.harlan);
        // A name of blanks counts as empty. texts() is compared here without the kind prefix that
        // shown carries.
        m_s->type(name(), "   ");
        m_s->click("Save current changes");
        QCOMPARE(
            m_s->prompter.texts(),
            QStringList{"Name and ZEB Code are both required for\nautomated inventory to work correctly"});
        QCOMPARE(QApplication::focusWidget(), name());
        QCOMPARE(m_s->dealerField(m_s->dealers.harlan, field::Name).toString(),
                 QStringLiteral("HARLAN FALLS CHEVROLET"));
    }

    void aDealerWithGroupsStays()
    {
        // Giving Harlan a group makes delete refuse with an information message; the row count and
        // the shown dealer stay the same.
        m_s->addGroup(m_s->dealers.harlan, "R");
        m_s->open(m_s->dealers.harlan);
        m_s->click("Delete this dealer");
        QCOMPARE(m_s->prompter.shown,
                 QStringList{"information: Cannot delete dealers with inventory assigned"});
        QCOMPARE(m_s->rows("DVDealer"), 3);
        QCOMPARE(name()->text(), QStringLiteral("HARLAN FALLS CHEVROLET"));
    }

    void deletingShowsTheNextDealer()
    {
        m_s->open(m_s->dealers.bayside);
        // The answer is queued before the click that asks for it. Yes deletes Bayside together
        // with its contacts, and the screen moves to the next dealer by name.
        m_s->prompter.setNextAnswer(Prompter::Answer::Yes);
        m_s->click("Delete this dealer");
        QCOMPARE(m_s->prompter.texts(), QStringList{"Delete BAYSIDE FORD LINCOLN"});
        QCOMPARE(m_s->rows("DVDealer"), 2);
        QCOMPARE(m_s->contactsOf(m_s->dealers.bayside), 0);
        QCOMPARE(name()->text(), QStringLiteral("HARLAN FALLS CHEVROLET"));
    }

    void previousAndNextFollowTheNames()
    {
        // Dealers step in name order, Bayside, Harlan and then New Arden. Next on the last dealer
        // stays put, two Previous clicks from New Arden reach Bayside, and currentKey shows that
        // the model cursor moved as well.
        m_s->open(m_s->dealers.harlan);
        m_s->click("Next dealer");
        QCOMPARE(name()->text(), QStringLiteral("NEW ARDEN MOTOR SALES"));
        m_s->click("Next dealer");
        QCOMPARE(name()->text(), QStringLiteral("NEW ARDEN MOTOR SALES"));
        m_s->click("Previous dealer");
        m_s->click("Previous dealer");
        QCOMPARE(name()->text(), QStringLiteral("BAYSIDE FORD LINCOLN"));
        QCOMPARE(m_s->dm->dealers().currentKey(), m_s->dealers.bayside);
    }

    // Closing with a refused save keeps the screen open with the entries; No drops them.
    void closingWithChanges()
    {
        m_s->open(m_s->dealers.harlan);
        // A blank ZEB code makes the save refused. Answering Yes to the close question runs that
        // save, so close() returns false and both messages are recorded in order.
        m_s->type(zebCode(), " ");
        m_s->prompter.setNextAnswer(Prompter::Answer::Yes);
        QVERIFY(!m_s->form->close());
        QCOMPARE(
            m_s->prompter.texts(),
            (QStringList{"Save changes ?",
                         "Name and ZEB Code are both required for\nautomated inventory to work correctly"}));
        // Only the close question recorded a button set, and it offered Yes, No and Cancel.
        QCOMPARE(m_s->prompter.buttonSets, QList{Prompter::Buttons::YesNoCancel});
        QVERIFY(m_s->form->isVisible());
        QCOMPARE(zebCode()->text(), QStringLiteral(" "));

        // No drops the entries and closes, and the stored code is untouched.
        m_s->prompter.setNextAnswer(Prompter::Answer::No);
        QVERIFY(m_s->form->close());
        QCOMPARE(m_s->dealerField(m_s->dealers.harlan, field::ZEBCode).toString(), QStringLiteral("D2217"));
    }

    void altXCloses()
    {
        m_s->open(m_s->dealers.harlan);
        // Through the window, where shortcuts are matched.
        QTest::keyClick(m_s->form->windowHandle(), Qt::Key_X, Qt::AltModifier);
        // QTRY_VERIFY polls while processing events, because the shortcut may close the window
        // only after further event handling.
        QTRY_VERIFY(!m_s->form->isVisible());
    }

    void contactNamesOpensTheDealersContacts()
    {
        m_s->open(m_s->dealers.bayside);
        QString caption;
        // click blocks while the contacts screen runs modally, so the zero-delay timer fires
        // inside that modal loop. It reads the caption and closes the window so that click can
        // return.
        QTimer::singleShot(0, this, [&] {
            QWidget* contacts = QApplication::activeModalWidget();
            QVERIFY(contacts && contacts != m_s->form.get());
            caption = contacts->windowTitle();
            contacts->close();
        });
        m_s->click("View/Edit Contact Names");
        QCOMPARE(caption, QStringLiteral("BAYSIDE FORD LINCOLN (Contact  Names)"));
    }
};

// QTEST_MAIN provides main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestDealerEditScreen)
#include "tst_dealer_edit_screen.moc"
