/*
 * Checks the entry rules that the screens put on line edits. It covers what typing keeps under
 * each rule, what a clipboard paste leaves, the value a patterned field stores, refusing
 * characters across a whole screen, and the zip code check. Fields are built the way the screens
 * build them through makeField. type sends text one key at a time, so characters outside ASCII
 * reach the field as a keyboard would send them. Data rows give the rule or field kind, the input
 * and the text expected afterwards.
 */
#include "shell/dialog_parts.h"
#include "shell/entry_rules.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace dv;

namespace {

// A field as the screens make it: "text" and "host" by the shared maker (one-line
// text, host characters), "upper host" the maker's host field with the upper-case
// rule on top, "plain upper" a bare field given the upper-case rule, "digits" a
// whole number, "clerk" the password dialog's clerk ID.
std::unique_ptr<QLineEdit> makeField(const QString& how)
{
    // The bare field gets the upper-case rule alone with no maker around it, so its paste rows
    // show what the rule does by itself.
    if (how == QLatin1String("plain upper")) {
        auto edit = std::make_unique<QLineEdit>();
        entry::upperCase(edit.get(), 30);
        return edit;
    }
    // Every other kind starts from the maker; any name containing "host", both "host" and "upper
    // host", gets host characters.
    std::unique_ptr<QLineEdit> edit(makeTextField(
        QString(), 30, how.contains(QLatin1String("host")) ? TextKind::HostCode : TextKind::SingleLine));
    // Names not matched below, "text" and "host" among them, fall to the last branch and get the
    // any-case rule of 30 characters.
    if (how == QLatin1String("upper host"))
        entry::upperCase(edit.get(), 5);
    else if (how == QLatin1String("digits"))
        entry::wholeNumber(edit.get(), 8);
    else if (how == QLatin1String("clerk"))
        entry::clerkId(edit.get(), false);
    else
        entry::anyCase(edit.get(), 30);
    return edit;
}

// Types `text` key by key; characters beyond ASCII come as the keyboard sends them
// (a key event carrying the character), which QTest::keyClicks cannot type.
void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // ASCII goes through keyClick, which maps the character to its key; anything from 0x80 up
        // is sent as a press and release with Key_unknown and the character as event text, which
        // the line edit inserts.
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
            QApplication::sendEvent(widget, &release);
        }
    }
}

} // namespace

class TestEntryRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typing_data();
    void typing();
    void patternedFieldsStoreNothingWhenEmpty();
    void refusedEverywhereIncludingLaterFields();
    void pastedText_data();
    void pastedText();
    void storedValueWithALineBreakShowsOnOneLine();
    void zipCodes_data();
    void zipCodes();
};

void TestEntryRules::typing_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Typing stops at five characters, "MAIN ", and the value compared is "MAIN".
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
    QTest::newRow("zip of five digits") << "zip"
                                        << "12345"
                                        << "12345";
    // Eight digits still put the dash after the fifth, giving "12345-678", a value zipCodes below
    // counts as invalid.
    QTest::newRow("zip cut short") << "zip"
                                   << "12345678"
                                   << "12345-678";
    // The rule keeps '9' and letters: from "9a-A 9x99x" it accepts 9, a, A, 9, x, 9, 9, x, and the
    // length of six stops it at "9aA9x9".
    QTest::newRow("typed only nines and letters") << "nines"
                                                  << "9a-A 9x99x"
                                                  << "9aA9x9";
    QTest::newRow("one line takes any script") << "any"
                                               << "Zoë Ñandú"
                                               << "Zoë Ñandú";
    // é and ß are dropped one at a time, while the ASCII around them, including blank, # and ~,
    // stays.
    QTest::newRow("host code takes printable ASCII only") << "host"
                                                          << "Aé-1 #~ß"
                                                          << "A-1 #~";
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
    else if (rule == QLatin1String("host"))
        entry::setTextKind(&edit, TextKind::HostCode);
    else if (rule == QLatin1String("phone"))
        entry::phone(&edit);
    else
        entry::zip(&edit);
    // Focus, with the cursor at the start, makes the typed keys land in order in the empty field.
    edit.setFocus();
    edit.home(false);
    type(&edit, typed);
    QCOMPARE(entry::value(&edit), shown);
}

void TestEntryRules::patternedFieldsStoreNothingWhenEmpty()
{
    QLineEdit edit;
    entry::phone(&edit);
    // An empty phone field stores an empty string, not the pattern's literal characters; once
    // filled it stores the formatted number.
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
    // The rule is set before later is added to the layout, yet later refuses # and & as well, so
    // the rule covers fields added after the call.
    entry::refuseEverywhere(&screen, QStringLiteral("#&"));
    auto* later = new QLineEdit;
    layout->addWidget(later);

    QTest::keyClicks(first, QStringLiteral("A#B&C"));
    QTest::keyClicks(later, QStringLiteral("&x#"));
    QCOMPARE(first->text(), QStringLiteral("ABC"));
    QCOMPARE(later->text(), QStringLiteral("x"));
}

void TestEntryRules::pastedText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    // One line break turns into one blank.
    QTest::newRow("line feed") << "text"
                               << "12 MAIN ST\nSUITE 4"
                               << "12 MAIN ST SUITE 4";
    QTest::newRow("CR LF is one break") << "text"
                                        << "A\r\nB"
                                        << "A B";
    QTest::newRow("carriage return") << "text"
                                     << "A\rB"
                                     << "A B";
    // A run of breaks and a tab becomes a single blank, and the final break a trailing blank:
    // "A\n\n\tB\n" gives "A B ".
    QTest::newRow("blank lines and tabs") << "text"
                                          << "A\n\n\tB\n"
                                          << "A B ";
    QTest::newRow("line separator") << "text" << QStringLiteral("A\u2028B") << "A B";
    // Any other control character refuses the whole paste and leaves the field empty, rather than
    // dropping just that character.
    QTest::newRow("other control character") << "text"
                                             << "A\x01B"
                                             << "";
    QTest::newRow("escape") << "text"
                            << "A\x1b[0m"
                            << "";
    QTest::newRow("any script") << "text"
                                << "Café, “quoted”"
                                << "Café, “quoted”";
    QTest::newRow("host: ASCII") << "host"
                                 << "AB-12 #&"
                                 << "AB-12 #&";
    // In a host field one character outside ASCII refuses the whole paste, while typing drops only
    // that character.
    QTest::newRow("host: not ASCII") << "host"
                                     << "CAFÉ"
                                     << "";
    QTest::newRow("host: line break") << "host"
                                      << "AB\nC"
                                      << "AB C";
    QTest::newRow("host: delete character") << "host"
                                            << "AB\x7f"
                                            << "";
    QTest::newRow("host upper case") << "upper host"
                                     << "ab\n1"
                                     << "AB 1";
    QTest::newRow("host upper case, not ASCII") << "upper host"
                                                << "ñ1"
                                                << "";
    QTest::newRow("bare field with a rule") << "plain upper"
                                            << "a\nb"
                                            << "A B";
    QTest::newRow("bare field, control character") << "plain upper"
                                                   << "a\x07"
                                                   << "";
    // In the whole-number field a paste with a line break is refused outright; the break does not
    // become a blank there.
    QTest::newRow("digits") << "digits"
                            << "12\n34"
                            << "";
    // The clerk ID field upper-cases the text and turns the trailing break into a trailing blank.
    QTest::newRow("clerk ID") << "clerk"
                              << "mross\n"
                              << "MROSS ";
    QTest::newRow("clerk ID, not ASCII") << "clerk"
                                         << "JOSÉ"
                                         << "";
}

// What the clipboard pastes into a field, as the clerk's Ctrl+V does.
void TestEntryRules::pastedText()
{
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    const std::unique_ptr<QLineEdit> edit = makeField(field);
    QApplication::clipboard()->setText(pasted);
    // Confirms the clipboard holds the text first, so a platform clipboard that fails shows up
    // here and not as a wrong paste.
    QCOMPARE(QApplication::clipboard()->text(), pasted);
    edit->paste();
    QCOMPARE(edit->text(), shown);
}

void TestEntryRules::storedValueWithALineBreakShowsOnOneLine()
{
    const std::unique_ptr<QLineEdit> edit = makeField(QStringLiteral("text"));
    // Text set from code is collapsed the same way, so a stored value with CR LF shows and reads
    // back on one line.
    edit->setText(QStringLiteral("PASSENGER\r\nPLATE"));
    QCOMPARE(edit->text(), QStringLiteral("PASSENGER PLATE"));
    QCOMPARE(entry::value(edit.get()), QStringLiteral("PASSENGER PLATE"));
}

// The one zip rule of the screens: five digits or nine, nothing in between.
void TestEntryRules::zipCodes_data()
{
    QTest::addColumn<QString>("zip");
    QTest::addColumn<bool>("valid");
    // An empty zip passes, so the field may be left blank; "403552104" fails because nine digits
    // need the dash.
    QTest::newRow("none") << "" << true;
    QTest::newRow("five digits") << "40355" << true;
    QTest::newRow("nine digits") << "40355-2104" << true;
    QTest::newRow("eight digits") << "12345-678" << false;
    QTest::newRow("four digits") << "1234" << false;
    QTest::newRow("nine without the dash") << "403552104" << false;
    QTest::newRow("letters") << "4035A" << false;
    QTest::newRow("trailing dash") << "40355-" << false;
}

void TestEntryRules::zipCodes()
{
    QFETCH(QString, zip);
    QFETCH(bool, valid);
    QCOMPARE(isZipCode(zip), valid);
}

QTEST_MAIN(TestEntryRules)
#include "tst_entry_rules.moc"
