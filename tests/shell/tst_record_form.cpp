/*
 * Checks the record form that binds database field names to editing widgets. load fills the
 * widgets from a value map, values and value read them back through each binding's conversions,
 * clear empties them, and edited fires only for changes a user makes. A binding can add display
 * formatting and storage conversion, map combo box entries to stored codes, give a check box
 * stored strings, and restrict the text allowed in fields of host records.
 */
#include "database/field_names.h"
#include "shell/dialog_parts.h"
#include "shell/entry_rules.h"
#include "shell/record_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

using namespace dv;

class TestRecordForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsAndReadsBack();
    void onlyTheClerksChangesCount();
    void yesNoDatesAndMemos();
    void aBlankDateIsEmpty();
    void hostFieldsTakePrintableAsciiOnly_data();
    void hostFieldsTakePrintableAsciiOnly();
};

void TestRecordForm::loadsAndReadsBack()
{
    QLineEdit name, county, phone;
    QComboBox type;
    QCheckBox retired;
    entry::phone(&phone);
    RecordForm form;
    form.bind(field::Name, &name);
    // County is shown zero-padded to eight digits and stored as an integer: 42 loads as 00000042
    // and reads back as 42.
    form.bind(field::County, &county, zeroPadded(8), storeInteger);
    form.bind(field::Phone, &phone);
    // Each pair maps the text shown in the combo box to the code stored, so loading Q selects
    // Quantities Only and reading back gives Q.
    form.bind(field::IvType, &type,
              {{QStringLiteral("Serialized with Detail"), QStringLiteral("D")},
               {QStringLiteral("Quantities Only"), QStringLiteral("Q")}});
    // A check box stored as the strings Y and N rather than as a boolean.
    form.bind(field::IvRetired, &retired, QStringLiteral("Y"), QStringLiteral("N"));

    form.load({{field::Name, QStringLiteral("MAIN ST MOTORS")},
               {field::County, 42},
               {field::IvType, QStringLiteral("Q")},
               {field::IvRetired, QStringLiteral("Y")}});
    QCOMPARE(county.text(), QStringLiteral("00000042"));
    QCOMPARE(type.currentText(), QStringLiteral("Quantities Only"));

    const QVariantMap values = form.values();
    QCOMPARE(values.value(field::Name).toString(), QStringLiteral("MAIN ST MOTORS"));
    QCOMPARE(values.value(field::County).toLongLong(), 42);
    // Phone was left out of the loaded map, so it reads back as empty text.
    QCOMPARE(values.value(field::Phone).toString(), QString());
    QCOMPARE(values.value(field::IvType).toString(), QStringLiteral("Q"));
    QCOMPARE(values.value(field::IvRetired).toString(), QStringLiteral("Y"));

    form.clear();
    // After clear, the empty county text converts to a null value rather than to zero.
    QVERIFY(form.values().value(field::County).isNull());
    // widget returns the widget bound to a field.
    QCOMPARE(form.widget(field::Phone), &phone);
}

void TestRecordForm::onlyTheClerksChangesCount()
{
    QLineEdit name;
    RecordForm form;
    form.bind(field::Name, &name);
    // The spy counts edited signals; loading a record must not add one.
    QSignalSpy spy(&form, &RecordForm::edited);
    form.load({{field::Name, QStringLiteral("A")}});
    QCOMPARE(spy.count(), 0);
    QTest::keyClicks(&name, QStringLiteral("B"));
    // One typed character counts as one edit.
    QCOMPARE(spy.count(), 1);
}

// A yes/no field reads as a boolean, a memo keeps its lines, a date its day; loading
// any of them is not the clerk's change, changing it is.
void TestRecordForm::yesNoDatesAndMemos()
{
    QCheckBox flag;
    QPlainTextEdit memo;
    QDateEdit date;
    RecordForm form;
    form.bind(field::POAMissing, &flag);
    form.bind(field::DealerNotes, &memo);
    form.bind(field::TransactionDate, &date);
    QSignalSpy spy(&form, &RecordForm::edited);
    form.load({{field::POAMissing, true},
               {field::DealerNotes, QStringLiteral("first\nsecond")},
               {field::TransactionDate, QDate(2026, 2, 20)}});
    QCOMPARE(spy.count(), 0);
    // Values come back with their types: a boolean for a check box given no strings, the memo with
    // its newline kept, and the date as a date.
    QCOMPARE(form.values(), (QVariantMap{{field::POAMissing, true},
                                         {field::DealerNotes, QStringLiteral("first\nsecond")},
                                         {field::TransactionDate, QDate(2026, 2, 20)}}));
    // The click flips the loaded true to false and counts as an edit.
    flag.click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(form.value(field::POAMissing), QVariant(false));
    memo.setFocus();
    QTest::keyClicks(&memo, QStringLiteral("x"));
    QCOMPARE(spy.count(), 2);
}

// A date field that can be blank shows an empty date blank and reads it back empty.
void TestRecordForm::aBlankDateIsEmpty()
{
    std::unique_ptr<QDateEdit> date(makeDateField(QString()));
    RecordForm form;
    form.bind(field::DueDate, date.get());
    form.load({{field::DueDate, QDate(2026, 3, 6)}});
    QCOMPARE(form.value(field::DueDate).toDate(), QDate(2026, 3, 6));
    // Loading an empty map blanks the date too, so load also resets fields it is not given.
    form.load({});
    QVERIFY(form.value(field::DueDate).isNull());
    QCOMPARE(date->text().trimmed(), QString());
    // Delete with the whole date selected makes it blank again: the clerk's change.
    form.load({{field::DueDate, QDate(2026, 3, 6)}});
    QSignalSpy spy(&form, &RecordForm::edited);
    // The widget must be shown and focused for the key press to reach it.
    date->show();
    date->setFocus();
    date->selectAll();
    QTest::keyClick(date.get(), Qt::Key_Delete);
    QVERIFY(form.value(field::DueDate).isNull());
    QCOMPARE(spy.count(), 1);
}

void TestRecordForm::hostFieldsTakePrintableAsciiOnly_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("host");
    // Each row names a field and says whether it belongs to a host record.
    for (const QString& name :
         {field::ZEBCode, field::DMVLicense, field::IvTagCode, field::POnum, field::ClerkID})
        QTest::newRow(qPrintable(name)) << name << true;
    for (const QString& name : {field::IvDescription, field::Name, field::Contact})
        QTest::newRow(qPrintable(name)) << name << false;
}

// Whatever screen made the field, binding it to a field of a host record limits it
// to printable ASCII; every field stays on one line.
void TestRecordForm::hostFieldsTakePrintableAsciiOnly()
{
    QFETCH(QString, field);
    QFETCH(bool, host);
    QLineEdit edit;
    // Upper-cases the box and caps it at twenty characters, as a screen would.
    entry::upperCase(&edit, 20);
    RecordForm form;
    form.bind(field, &edit);
    QTest::keyClicks(&edit, QStringLiteral("ab1"));
    // insert bypasses the keyboard, so the limit must also hold for text put in by code.
    edit.insert(QStringLiteral("ñ"));
    edit.insert(QStringLiteral("\n2"));
    // Typed ab1 becomes AB1. For a host field ñ is dropped; otherwise it is upper-cased to Ñ. In
    // both cases the newline turns into a space before the 2.
    QCOMPARE(form.value(field).toString(), host ? QStringLiteral("AB1 2") : QStringLiteral("AB1Ñ 2"));
}

QTEST_MAIN(TestRecordForm)
#include "tst_record_form.moc"
