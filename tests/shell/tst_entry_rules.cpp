#include "shell/entry_rules.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace dv;

class TestEntryRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typing_data();
    void typing();
    void patternedFieldsStoreNothingWhenEmpty();
    void refusedEverywhereIncludingLaterFields();
};

void TestEntryRules::typing_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("upper case, cut at length") << "upper5"
                                               << "main st 12"
                                               << "MAIN";
    QTest::newRow("any case") << "any"
                              << "Ann Lee"
                              << "Ann Lee";
    QTest::newRow("whole number drops letters") << "number"
                                                << "12a3-4"
                                                << "1234";
    QTest::newRow("phone pattern") << "phone"
                                   << "5551234567"
                                   << "(555) 123-4567";
    QTest::newRow("zip pattern") << "zip"
                                 << "123456789"
                                 << "12345-6789";
    QTest::newRow("typed only nines and letters") << "nines"
                                                  << "9a-A 9x99x"
                                                  << "9aA9x9";
}

void TestEntryRules::typing()
{
    QFETCH(QString, rule);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QLineEdit edit;
    if (rule == QLatin1String("upper5"))
        entry::upperCase(&edit, 5);
    else if (rule == QLatin1String("any"))
        entry::anyCase(&edit, 25);
    else if (rule == QLatin1String("number"))
        entry::wholeNumber(&edit, 8);
    else if (rule == QLatin1String("nines"))
        entry::typedOnly(&edit, 6, [](QChar c) { return c == QLatin1Char('9') || c.isLetter(); });
    else if (rule == QLatin1String("phone"))
        entry::phone(&edit);
    else
        entry::zip(&edit);
    edit.setFocus();
    edit.home(false);
    QTest::keyClicks(&edit, typed);
    QCOMPARE(entry::value(&edit), shown);
}

void TestEntryRules::patternedFieldsStoreNothingWhenEmpty()
{
    QLineEdit edit;
    entry::phone(&edit);
    QCOMPARE(entry::value(&edit), QString());
    edit.setText(QStringLiteral("5551234567"));
    QCOMPARE(entry::value(&edit), QStringLiteral("(555) 123-4567"));
}

void TestEntryRules::refusedEverywhereIncludingLaterFields()
{
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    auto* first = new QLineEdit;
    layout->addWidget(first);
    entry::refuseEverywhere(&screen, QStringLiteral("#&"));
    auto* later = new QLineEdit;
    layout->addWidget(later);

    QTest::keyClicks(first, QStringLiteral("A#B&C"));
    QTest::keyClicks(later, QStringLiteral("&x#"));
    QCOMPARE(first->text(), QStringLiteral("ABC"));
    QCOMPARE(later->text(), QStringLiteral("x"));
}

QTEST_MAIN(TestEntryRules)
#include "tst_entry_rules.moc"
