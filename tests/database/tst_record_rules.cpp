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
        QTest::newRow("space and empty")
            << QStringList{"Passenger Plate", "", "9"} << "\"Passenger Plate\",,9";
        QTest::newRow("quotes doubled") << QStringList{"The \"Big\" One", "x"} << "\"The \"\"Big\"\" One\",x";
        QTest::newRow("comma quoted") << QStringList{"a,b", ""} << "\"a,b\",";
        QTest::newRow("tab quoted") << QStringList{"a\tb"} << "\"a\tb\"";
        QTest::newRow("all empty") << QStringList{"", "", ""} << ",,";
    }
    void commaTextRoundTrip()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, line);
        QCOMPARE(formatCommaText(values), line);
        QCOMPARE(parseCommaText(line), std::optional<QStringList>(values));
    }

    void commaTextMalformed_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("open quote") << "\"abc,def";
        QTest::newRow("text after quote") << "\"abc\"x,def";
        QTest::newRow("stray quote") << "ab\"c,def";
    }
    void commaTextMalformed()
    {
        QFETCH(QString, line);
        QVERIFY(!parseCommaText(line).has_value());
    }
};

QTEST_GUILESS_MAIN(TestRecordRules)
#include "tst_record_rules.moc"
