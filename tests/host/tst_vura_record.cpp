/*
 * Tests the fixed-width Vura record. The record is recordLength (144) characters of fieldCount
 * fields, each at a 1-based position and width, and the last field is a zero-width end mark on a
 * final blank. readField accepts a line of any length: it trims blanks at both ends and returns
 * whatever part of a field the line holds. writeField needs a record of exactly recordLength
 * characters and a value that fits its field. Otherwise it throws RecordError and leaves the
 * record as it was. fullRecord fills every field to its width and is the baseline for reading and
 * overwriting.
 */
#include "host/vura_record.h"

#include <QtTest>

using namespace dv;

namespace {

// A hand-written record with every field filled to its width, then the blank end.
// clang-format off
const QString fullRecord = QStringLiteral("20240131" "AAAAAAAA" "ZEB00001" "TAG01" "00012" "00015"
                                          "SERIAL000000001" "SERIAL000000099" "S" "RAV0000001"
                                          "CLERK00001" "P123456" "20240115" "R"
                                          "HOSTCLERKNAMEHOSTCLERKNAMEHOSTCLERK12" " ");
// clang-format on

} // namespace

class VuraRecordTest : public QObject
{
    Q_OBJECT

private slots:
    void fixtureIsOneRecord();
    void readsEveryField_data();
    void readsEveryField();
    void shortLine_data();
    void shortLine();
    void stripsBlanksAtBothEnds();
    void roundTripsEveryField_data();
    void roundTripsEveryField();
    void refusesValue_data();
    void refusesValue();
    void refusesRecordOfWrongSize_data();
    void refusesRecordOfWrongSize();
    void emptyValueBlanksField();
    void refusesUnknownField();
};

void VuraRecordTest::fixtureIsOneRecord()
{
    // 8+8+8+5+5+5+15+15+1+10+10+7+8+1+37 = 143 characters of fields, plus the end blank, gives
    // 144.
    QCOMPARE(fullRecord.size(), vura::recordLength);
    QCOMPARE(fullRecord.back(), QLatin1Char(' '));
}

void VuraRecordTest::readsEveryField_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    const QStringList expected{"20240131",
                               "AAAAAAAA",
                               "ZEB00001",
                               "TAG01",
                               "00012",
                               "00015",
                               "SERIAL000000001",
                               "SERIAL000000099",
                               "S",
                               "RAV0000001",
                               "CLERK00001",
                               "P123456",
                               "20240115",
                               "R",
                               "HOSTCLERKNAMEHOSTCLERKNAMEHOSTCLERK12",
                               ""};
    // expected holds one entry per field, the zero-width end mark reading as an empty string.
    for (int field = 0; field < vura::fieldCount; ++field)
        QTest::addRow("field %d", field) << field << expected.at(field);
}

void VuraRecordTest::readsEveryField()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QCOMPARE(vura::readField(fullRecord, field), text);
}

void VuraRecordTest::shortLine_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    // 100 characters end inside field 12 (positions 98 to 105).
    QTest::newRow("100: field 0 whole") << 100 << 0 << "20240131";
    QTest::newRow("100: field 7 whole") << 100 << 7 << "SERIAL000000099";
    QTest::newRow("100: field 11 whole") << 100 << 11 << "P123456";
    // Field 12 starts at position 98, so a 100-character line holds only positions 98, 99 and 100,
    // which read "202".
    QTest::newRow("100: field 12 cut") << 100 << 12 << "202";
    QTest::newRow("100: field 13 empty") << 100 << 13 << "";
    QTest::newRow("100: field 14 empty") << 100 << 14 << "";
    // 60 characters end inside field 7 (positions 55 to 69).
    QTest::newRow("60: field 6 whole") << 60 << 6 << "SERIAL000000001";
    // Field 7 covers positions 55 to 69, and a 60-character line holds 55 to 60: six characters,
    // "SERIAL".
    QTest::newRow("60: field 7 cut") << 60 << 7 << "SERIAL";
    QTest::newRow("60: field 8 empty") << 60 << 8 << "";
    QTest::newRow("60: field 14 empty") << 60 << 14 << "";
    // Even an empty line gives an empty field rather than an error.
    QTest::newRow("empty line") << 0 << 0 << "";
}

void VuraRecordTest::shortLine()
{
    QFETCH(int, length);
    QFETCH(int, field);
    QFETCH(QString, text);
    QCOMPARE(vura::readField(fullRecord.left(length), field), text);
}

void VuraRecordTest::stripsBlanksAtBothEnds()
{
    QString record = vura::blankRecord();
    // Index 39 is position 40, the start of field 6, whose 15 characters are replaced. Blanks
    // around "A 1" are stripped; the one inside it stays.
    record.replace(39, 15, QStringLiteral("  A 1          "));
    QCOMPARE(vura::readField(record, 6), QStringLiteral("A 1"));
}

void VuraRecordTest::roundTripsEveryField_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("width");
    // Each position is the previous one plus its width, e.g. 25 + 5 = 30. The end mark sits at 144
    // with width 0.
    const int positions[] = {1, 9, 17, 25, 30, 35, 40, 55, 70, 71, 81, 91, 98, 106, 107, 144};
    const int widths[] = {8, 8, 8, 5, 5, 5, 15, 15, 1, 10, 10, 7, 8, 1, 37, 0};
    for (int field = 0; field < vura::fieldCount; ++field)
        QTest::addRow("field %d", field) << field << positions[field] << widths[field];
}

void VuraRecordTest::roundTripsEveryField()
{
    QFETCH(int, field);
    QFETCH(int, position);
    QFETCH(int, width);
    const vura::FieldSpan span = vura::fieldSpan(field);
    QCOMPARE(span.position, position);
    QCOMPARE(span.width, width);

    // A full-width value and a shorter one: each lands at its position, left-aligned,
    // the rest of the record untouched, and reads back unchanged.
    const QString full = QString(width, QLatin1Char('#'));
    // Half the width, rounded down. For width 1 it is empty, and for the end mark both values are
    // empty, so the empty write is covered as well.
    const QString shortValue = full.left(width / 2);
    for (const QString& value : {full, shortValue}) {
        QString record = vura::blankRecord();
        vura::writeField(record, field, value);
        QCOMPARE(record.size(), vura::recordLength);
        QString expected = vura::blankRecord();
        // position - 1 turns the 1-based position into a QString index.
        expected.replace(position - 1, value.size(), value);
        QCOMPARE(record, expected);
        QCOMPARE(vura::readField(record, field), value);
    }
    // Overwriting a filled record changes only that field.
    QString record = fullRecord;
    // A value shorter than the old text must blank the rest of the field, or the read-back check
    // below would see the leftover characters.
    vura::writeField(record, field, shortValue);
    for (int other = 0; other < vura::fieldCount; ++other) {
        if (other != field)
            QCOMPARE(vura::readField(record, other), vura::readField(fullRecord, other));
    }
    QCOMPARE(vura::readField(record, field), shortValue);
    // The end blank survives every write.
    QCOMPARE(record.back(), QLatin1Char(' '));
}

void VuraRecordTest::refusesValue_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");
    // Field 3 is 5 wide, so a sixth character is refused.
    QTest::newRow("six characters into a 5-wide field") << 3 << "TAG012";
    QTest::newRow("nine digits into a date") << 0 << "202401311";
    // Field 15 has width 0, so any non-empty value is too large.
    QTest::newRow("anything into the end mark") << 15 << "X";
    // Control characters are refused in any field, even when the value would fit.
    QTest::newRow("line feed") << 14 << "HOST\nCLERK";
    QTest::newRow("carriage return") << 14 << "HOST\r";
    QTest::newRow("tab") << 6 << "A\tB";
    QTest::newRow("delete") << 6 << QString(QChar(0x7f));
    // Non-ASCII characters are refused, even one that is a blank.
    QTest::newRow("non-ASCII letter") << 14 << QStringLiteral("M\u00fcller");
    QTest::newRow("non-ASCII blank") << 14 << QStringLiteral("A\u00a0B");
}

void VuraRecordTest::refusesValue()
{
    QFETCH(int, field);
    QFETCH(QString, value);
    QString record = fullRecord;
    try {
        vura::writeField(record, field, value);
        QFAIL("the value was written");
    } catch (const vura::RecordError& e) {
        // The message quotes the value exactly as it was given.
        QCOMPARE(e.message(), QStringLiteral("Vura Field Value \"%1\" to Large").arg(value));
    }
    // A refused write leaves the record untouched.
    QCOMPARE(record, fullRecord);
}

void VuraRecordTest::refusesRecordOfWrongSize_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("empty") << 0;
    QTest::newRow("143, fields without the end blank") << 143;
    QTest::newRow("145") << 145;
}

void VuraRecordTest::refusesRecordOfWrongSize()
{
    QFETCH(int, length);
    // A blank record whose length is not 144, so the size check fires.
    QString record(length, QLatin1Char(' '));
    try {
        // The size is checked before the value: a value too large still reports the size.
        vura::writeField(record, 3, QStringLiteral("TAG012"));
        QFAIL("the record was written");
    } catch (const vura::RecordError& e) {
        QCOMPARE(e.message(), QStringLiteral("Invalid Vura Record Size"));
    }
    // Nothing is written when the size is wrong.
    QCOMPARE(record, QString(length, QLatin1Char(' ')));
}

void VuraRecordTest::emptyValueBlanksField()
{
    QString record = fullRecord;
    // An empty value clears field 11, which is positions 91 to 97 (index 90, seven characters), to
    // blanks.
    vura::writeField(record, 11, QString());
    QCOMPARE(vura::readField(record, 11), QString());
    QCOMPARE(record.mid(90, 7), QStringLiteral("       "));
    // The neighbouring field 12 is unchanged.
    QCOMPARE(vura::readField(record, 12), QStringLiteral("20240115"));
}

void VuraRecordTest::refusesUnknownField()
{
    // 16 is one past the last field and -1 is before the first. Reading and writing with either
    // throws Error.
    QVERIFY_THROWS_EXCEPTION(Error, vura::readField(fullRecord, 16));
    QString record = vura::blankRecord();
    QVERIFY_THROWS_EXCEPTION(Error, vura::writeField(record, -1, QString()));
}

QTEST_GUILESS_MAIN(VuraRecordTest)
#include "tst_vura_record.moc"
