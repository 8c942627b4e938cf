/*
 * Table-driven checks of the functions that turn short codes into display texts, and of caseSize,
 * which maps a tag type to a count. Each text row carries the function under test as a pointer, so
 * one test body covers all five code families.
 */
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
// Registers the function-pointer type so QTest can hold it in a data column and QFETCH can read it
// back.
Q_DECLARE_METATYPE(TextFunction)

void TestVocabularies::texts_data()
{
    QTest::addColumn<TextFunction>("function");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");

    const auto row = [](const char* name, TextFunction f, const char* code, const char* text) {
        QTest::newRow(name) << f << QString::fromUtf8(code) << QString::fromUtf8(text);
    };
    row("status 1", statusText, "1", "Printed");
    row("status 3", statusText, "3", "Non-Validated Void");
    row("status S", statusText, "S", "On Hand");
    row("status V", statusText, "V", "Reserved");
    // Only the first character is looked up: "AB" reads as "A".
    row("status first char only", statusText, "AB", "Available");
    // An unknown code is echoed whole after the "IvStat ? " prefix.
    row("status unknown keeps whole text", statusText, "XY", "IvStat ? XY");
    // Lookup is case-sensitive: lower-case "a" is treated as unknown.
    row("status lower case unknown", statusText, "a", "IvStat ? a");
    row("status empty", statusText, "", "");
    row("action G", actionText, "G", "Shipped");
    row("action P", actionText, "P", "Not Rcvd");
    row("action T", actionText, "T", "Used");
    row("action unknown", actionText, "Z", "");
    row("action empty", actionText, "", "");
    row("title 1", titleActionText, "1", "Printed");
    row("title 2", titleActionText, "2", "Voided");
    row("title 3", titleActionText, "3", "Voided");
    row("title F", titleActionText, "F", "Found");
    // Any non-empty code without a text of its own gives "Received"; only the empty code gives an
    // empty text.
    row("title other", titleActionText, "Z", "Received");
    row("title empty", titleActionText, "", "");
    row("notice F", noticeLevelText, "F", "Final");
    row("notice O", noticeLevelText, "O", "Overdue");
    // Unlike the other families, an empty notice code has a text, while an unknown one is empty.
    row("notice empty", noticeLevelText, "", "None");
    row("notice unknown", noticeLevelText, "X", "");
    row("dealer B", dealerStatusText, "B", "Restricted");
    row("dealer N", dealerStatusText, "N", "Non-Start");
    row("dealer unknown", dealerStatusText, "Q", "IvStat ? Q");
    row("dealer empty", dealerStatusText, "", "");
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
    // Only the exact upper-case tag types "P" and "C" give 50; "PC", "p", other letters and the
    // empty string give 1.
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
    QCOMPARE(dv::caseSize(tagType), size);
}

QTEST_GUILESS_MAIN(TestVocabularies)
#include "tst_vocabularies.moc"
