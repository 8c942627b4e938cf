/*
 * Checks the contact editing screen through a ScreenDriver over the DealerFixture dealers, finding
 * each control by its long hint. The tests cover paging through a dealer's contacts, the width and
 * upper-casing of each field, and a new contact taking the current one's phone and fax. They also
 * cover cancelling and saving, including a first contact typed straight into an empty screen, and
 * deleting after a Yes answer. The results are read back from the DVContct table.
 */
#include "dealers/screens/contact_edit_screen.h"
#include "dealers/screens/screen_driver.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace dv;
using namespace dv::test;

class TestContactEditScreen : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for every test and every data row, so each starts with the fixture's own contacts.
    std::unique_ptr<ScreenDriver<ContactEditScreen>> m_s;

    QLineEdit* name() const { return m_s->field("Contact name"); }
    QLineEdit* phone() const { return m_s->field("Contact phone number"); }
    QLineEdit* fax() const { return m_s->field("Contact FAX number"); }

private slots:
    void init() { m_s = std::make_unique<ScreenDriver<ContactEditScreen>>(); }
    void cleanup() { m_s.reset(); }

    void showsTheDealersContacts()
    {
        m_s->open(m_s->dealers.bayside);
        saveScreenshot(*m_s->form, "contact_edit");
        // The title is compared exactly, including the double space before "Names".
        QCOMPARE(m_s->form->windowTitle(), QStringLiteral("BAYSIDE FORD LINCOLN (Contact  Names)"));
        QCOMPARE(name()->text(), QStringLiteral("MARGARET HOLLOWAY"));
        QCOMPARE(m_s->field("Contact Phone Extension Number")->text(), QStringLiteral("214"));
        m_s->click("Next contact");
        QCOMPARE(name()->text(), QStringLiteral("DEREK OYELARAN"));
        // Bayside has two contacts, so Next on the last one stays where it is instead of wrapping
        // around.
        m_s->click("Next contact");
        QCOMPARE(name()->text(), QStringLiteral("DEREK OYELARAN"));
        m_s->click("Previous contact");
        QCOMPARE(name()->text(), QStringLiteral("MARGARET HOLLOWAY"));
    }

    void fieldsTakeTheirWidthAndCase_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("upperCase");
        QTest::newRow("name") << "Contact name" << 25 << true;
        QTest::newRow("title") << "Contact title" << 20 << true;
        QTest::newRow("phone") << "Contact phone number" << 15 << true;
        QTest::newRow("ext") << "Contact Phone Extension Number" << 4 << true;
        QTest::newRow("fax") << "Contact FAX number" << 15 << true;
    }
    void fieldsTakeTheirWidthAndCase()
    {
        QFETCH(QString, hint);
        QFETCH(int, width);
        QFETCH(bool, upperCase);
        m_s->open(m_s->dealers.harlan);
        // Typing three more x's than the width shows both the cut-off and the casing: for the
        // name, 28 are typed and 25 upper-case X's are kept.
        QCOMPARE(m_s->typeInto(hint, width + 3), QString(width, QLatin1Char(upperCase ? 'X' : 'x')));
    }

    void theEMailKeepsItsCase()
    {
        m_s->open(m_s->dealers.harlan);
        QLineEdit* email = nullptr;
        // The e-mail field is the one whose hint mentions "e-mail". If several match, the last one
        // found wins, and its hint must also contain '@'.
        for (QLineEdit* edit : m_s->form->findChildren<QLineEdit*>())
            if (edit->statusTip().contains(QStringLiteral("e-mail")))
                email = edit;
        QVERIFY(email && email->statusTip().contains(QLatin1Char('@')));
        QCOMPARE(email->maxLength(), 40);
        // Unlike the other fields, mixed case is kept exactly as typed.
        m_s->type(email, "RBetancourt@HarlanChevy.com");
        QCOMPARE(email->text(), QStringLiteral("RBetancourt@HarlanChevy.com"));
    }

    // A second contact starts with the numbers of the one that was current.
    void aNewContactCopiesPhoneAndFax()
    {
        m_s->open(m_s->dealers.harlan);
        // Harlan's current contact supplies the phone and fax numbers. The focus moves to the
        // empty name field, and the lower-case name is saved in upper case.
        m_s->click("Add a new contact");
        QVERIFY(name()->text().isEmpty());
        QCOMPARE(phone()->text(), QStringLiteral("(555) 388-0925"));
        QCOMPARE(fax()->text(), QStringLiteral("(555) 388-0990"));
        QCOMPARE(QApplication::focusWidget(), name());
        m_s->type(name(), "tomas whitfield");
        m_s->click("Save current changes");
        QCOMPARE(m_s->rows("DVContct",
                           "DealerID = ? AND Name = 'TOMAS WHITFIELD' AND Phone = '(555) 388-0925' "
                           "AND FAX = '(555) 388-0990'",
                           {m_s->dealers.harlan}),
                 1);
        QCOMPARE(m_s->prompter.shown, QStringList());
    }

    void theFirstContactStartsEmpty()
    {
        // Arden has no contacts, so Add leaves phone and fax blank. Cancel writes no row and
        // clears the modified flag.
        m_s->open(m_s->dealers.arden);
        QVERIFY(name()->text().isEmpty());
        m_s->click("Add a new contact");
        QVERIFY(phone()->text().isEmpty() && fax()->text().isEmpty());
        QVERIFY(m_s->form->isModified());
        m_s->click("Cancel current changes");
        QCOMPARE(m_s->contactsOf(m_s->dealers.arden), 0);
        QVERIFY(!m_s->form->isModified());

        // Typed straight into the empty screen, the first contact is the dealer's.
        m_s->type(name(), "leon praetorius");
        m_s->click("Save current changes");
        QCOMPARE(m_s->rows("DVContct", "DealerID = ? AND Name = 'LEON PRAETORIUS'", {m_s->dealers.arden}), 1);
    }

    void deletesOnYes()
    {
        m_s->open(m_s->dealers.bayside);
        // The answer is queued before the click, so the confirmation is answered Yes. Afterwards
        // the remaining contact is shown.
        m_s->prompter.setNextAnswer(Prompter::Answer::Yes);
        m_s->click("Delete this contact");
        QCOMPARE(m_s->prompter.texts(), QStringList{"Delete MARGARET HOLLOWAY"});
        QCOMPARE(m_s->contactsOf(m_s->dealers.bayside), 1);
        QCOMPARE(name()->text(), QStringLiteral("DEREK OYELARAN"));
    }
};

QTEST_MAIN(TestContactEditScreen)
#include "tst_contact_edit_screen.moc"
