#include "core/vocabularies.h"

#include <QTest>

using namespace dv;

class TestVocabularies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void texts_data();
    void texts();
    void caseSize_data();
    void caseSize();
};

using TextFunction = QString (*)(const QString&);
Q_DECLARE_METATYPE(TextFunction)

void TestVocabularies::texts_data()
{
    QTest::addColumn<TextFunction>("function");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");

    const auto row = [](const char* name, TextFunction f, const char* code, const char* text) {
        QTest::newRow(name) << f << QString::fromUtf8(code) << QString::fromUtf8(text);
    };
    row("status 1", StatusText, "1", "Printed");
    row("status 3", StatusText, "3", "Non-Validated Void");
    row("status S", StatusText, "S", "On Hand");
    row("status V", StatusText, "V", "Reserved");
    row("status first char only", StatusText, "AB", "Available");
    row("status unknown keeps whole text", StatusText, "XY", "IvStat ? XY");
    row("status lower case unknown", StatusText, "a", "IvStat ? a");
    row("status empty", StatusText, "", "");
    row("action G", ActionText, "G", "Shipped");
    row("action P", ActionText, "P", "Not Rcvd");
    row("action T", ActionText, "T", "Used");
    row("action unknown", ActionText, "Z", "");
    row("action empty", ActionText, "", "");
    row("title 1", TitleActionText, "1", "Printed");
    row("title 2", TitleActionText, "2", "Voided");
    row("title 3", TitleActionText, "3", "Voided");
    row("title F", TitleActionText, "F", "Found");
    row("title other", TitleActionText, "Z", "Received");
    row("title empty", TitleActionText, "", "");
    row("notice F", NoticeLevelText, "F", "Final");
    row("notice O", NoticeLevelText, "O", "Overdue");
    row("notice empty", NoticeLevelText, "", "None");
    row("notice unknown", NoticeLevelText, "X", "");
    row("dealer B", DealerStatusText, "B", "Restricted");
    row("dealer N", DealerStatusText, "N", "Non-Start");
    row("dealer unknown", DealerStatusText, "Q", "IvStat ? Q");
    row("dealer empty", DealerStatusText, "", "");
}

void TestVocabularies::texts()
{
    QFETCH(TextFunction, function);
    QFETCH(QString, code);
    QFETCH(QString, text);
    QCOMPARE(function(code), text);
}

void TestVocabularies::caseSize_data()
{
    QTest::addColumn<QString>("tagType");
    QTest::addColumn<int>("size");
    QTest::newRow("P") << "P" << 50;
    QTest::newRow("C") << "C" << 50;
    QTest::newRow("PC") << "PC" << 1;
    QTest::newRow("lower p") << "p" << 1;
    QTest::newRow("D") << "D" << 1;
    QTest::newRow("empty") << "" << 1;
}

void TestVocabularies::caseSize()
{
    QFETCH(QString, tagType);
    QFETCH(int, size);
    QCOMPARE(CaseSize(tagType), size);
}

QTEST_GUILESS_MAIN(TestVocabularies)
#include "tst_vocabularies.moc"
