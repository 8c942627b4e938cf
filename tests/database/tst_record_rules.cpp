/*
 * Checks the record rules as plain functions. They cover which history action code follows from a
 * new and an old status, for vault items and for title forms, and which retired-flag texts count
 * as set. They also cover how comma text is written and parsed, as one line or as a whole file
 * with line numbers. The round-trip rows require formatting and parsing to be exact inverses for
 * the listed values. The malformed rows require the parser to return no value at all rather than a
 * partial list.
 */
#include "database/comma_text.h"
#include "database/record_rules.h"

#include <QTest>

using namespace dv;

class TestRecordRules : public QObject
{
    Q_OBJECT

private slots:
    void historyAction_data()
    {
        QTest::addColumn<bool>("titleForm");
        QTest::addColumn<QString>("newStatus");
        QTest::addColumn<QString>("oldStatus");
        QTest::addColumn<QString>("action");
        const auto item = [](const char* n, const char* o, const char* a) {
            // The row name is built from both statuses, so a row reads as "item A after M".
            QTest::addRow("item %s after %s", n, o) << false << n << o << a;
        };
        item("A", "", "A");
        item("A", "M", "F");
        item("A", "G", "A");
        item("D", "A", "D");
        item("G", "A", "G");
        item("M", "G", "L");
        item("R", "S", "R");
        item("S", "G", "T");
        item("T", "G", "T");
        item("V", "A", "V");
        // An unknown new status and an empty one both give an empty action.
        item("X", "A", "");
        item("", "A", "");
        const auto form = [](const char* n, const char* o, const char* a) {
            QTest::addRow("form %s after %s", n, o) << true << n << o << a;
        };
        form("1", "A", "1");
        form("2", "A", "2");
        form("3", "1", "3");
        form("A", "", "A");
        form("A", "2", "F");
        form("A", "3", "F");
        form("A", "1", "A");
        // The same V after A that gives V for an item gives no action under the title-form rules.
        form("V", "A", "");
    }
    void historyAction()
    {
        QFETCH(bool, titleForm);
        QFETCH(QString, newStatus);
        QFETCH(QString, oldStatus);
        QFETCH(QString, action);
        QCOMPARE(titleForm ? titleHistoryAction(newStatus, oldStatus)
                           : dv::historyAction(newStatus, oldStatus),
                 action);
    }

    void retiredFlag_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("retired");
        // "Yes" counts as set, while " Y" with a leading space does not, so the flag is not
        // trimmed first.
        for (const char* yes : {"Y", "y", "T", "t", "Yes"})
            QTest::addRow("%s", yes) << QString::fromLatin1(yes) << true;
        for (const char* no : {"", "N", "n", "F", " Y"})
            QTest::addRow("'%s'", no) << QString::fromLatin1(no) << false;
    }
    void retiredFlag()
    {
        QFETCH(QString, flag);
        QFETCH(bool, retired);
        QCOMPARE(isRetiredFlag(flag), retired);
    }

    void commaTextRoundTrip_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << QStringList{"PLATE", "S", "PC"} << "PLATE,S,PC";
        // A value with a space is quoted, and an empty value is written as nothing between two
        // commas.
        QTest::newRow("space and empty")
            << QStringList{"Passenger Plate", "", "9"} << "\"Passenger Plate\",,9";
        QTest::newRow("quotes doubled") << QStringList{"The \"Big\" One", "x"} << "\"The \"\"Big\"\" One\",x";
        QTest::newRow("comma quoted") << QStringList{"a,b", ""} << "\"a,b\",";
        QTest::newRow("tab quoted") << QStringList{"a\tb"} << "\"a\tb\"";
        // Three empty values give two commas, and parsing ",," must give back three empty values,
        // not an empty list.
        QTest::newRow("all empty") << QStringList{"", "", ""} << ",,";
        QTest::newRow("line feed quoted") << QStringList{"a\nb", "c"} << "\"a\nb\",c";
        QTest::newRow("CR LF quoted") << QStringList{"a\r\n", "\r"} << "\"a\r\n\",\"\r\"";
        QTest::newRow("spaces at either end") << QStringList{" a ", " "} << "\" a \",\" \"";
        // Text beyond ASCII is quoted but kept as it is, with nothing escaped.
        QTest::newRow("not ASCII as it is") << QStringList{"Zoë’s €"} << "\"Zoë’s €\"";
        QTest::newRow("lone quote") << QStringList{"\""} << "\"\"\"\"";
    }
    void commaTextRoundTrip()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, line);
        QCOMPARE(formatCommaText(values), line);
        // parseCommaText returns an optional; a well-formed line must compare equal to exactly the
        // listed values.
        QCOMPARE(parseCommaText(line), std::optional<QStringList>(values));
    }

    void commaTextMalformed_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("open quote") << "\"abc,def";
        QTest::newRow("text after quote") << "\"abc\"x,def";
        QTest::newRow("stray quote") << "ab\"c,def";
        // A line break outside quotes makes a single line malformed, while parseCommaTextFile
        // splits records there instead.
        QTest::newRow("second line") << "abc\ndef";
    }
    void commaTextMalformed()
    {
        QFETCH(QString, line);
        QVERIFY(!parseCommaText(line).has_value());
    }

    void commaTextFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("records"); // each record's line, then its values
        QTest::addColumn<int>("malformedLine");
        // Each record is written as the line it starts on, then its values joined by '|', which no
        // value in these rows contains.
        QTest::newRow("CR LF records") << "a,b\r\nc\r\n" << QStringList{"1: a|b", "2: c"} << 0;
        QTest::newRow("LF and CR records") << "a\nb\rc" << QStringList{"1: a", "2: b", "3: c"} << 0;
        QTest::newRow("breaks inside quotes")
            << "\"a\r\nb\",x\r\n\"c\rd\ne\"\r\nf" << QStringList{"1: a\r\nb|x", "3: c\rd\ne", "6: f"} << 0;
        // Lines holding only spaces give no record but are still counted, so a and b keep their
        // line numbers 3 and 6.
        QTest::newRow("blank lines hold no record") << "\r\n  \r\na\n\n\nb\n \n"
                                                    << QStringList{"3: a", "6: b"} << 0;
        QTest::newRow("empty") << "" << QStringList() << 0;
        // Records before a malformed one are kept, and malformedLine gives the line the bad record
        // starts on; 0 means every record was well formed.
        QTest::newRow("quote left open") << "a\n\"b\nc\n" << QStringList{"1: a"} << 2;
        QTest::newRow("text after a closing quote") << "a\n\"b\nc\"d\n" << QStringList{"1: a"} << 2;
    }
    void commaTextFile()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, records);
        QFETCH(int, malformedLine);
        const CommaTextFile file = parseCommaTextFile(text);
        QStringList read;
        for (const CommaTextRecord& record : file.records)
            read.append(QStringLiteral("%1: %2").arg(record.line).arg(record.values.join('|')));
        QCOMPARE(read, records);
        QCOMPARE(file.malformedLine, malformedLine);
    }
};

QTEST_GUILESS_MAIN(TestRecordRules)
#include "tst_record_rules.moc"
