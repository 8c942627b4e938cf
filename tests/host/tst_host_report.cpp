#include "core/errors.h"
#include "host/host_report.h"
#include "report/page_painter.h"
#include "report/report_layout.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;

namespace {

// The daily bundle report of the fixtures: trailing blanks on some lines, a line of
// blanks, CR LF endings and a form feed before its second sheet.
const QString kBundleReport = QStringLiteral(":/host/fixtures/dvreports.0310");

const QDateTime kPrinted(QDate(2026, 3, 10), QTime(9, 0));

report::Document laidOut(const HostReportText& text)
{
    return report::layoutReport(hostReport(QStringLiteral("/agency/Reports/dvreports.0310"), text), kPrinted);
}

HostReportText textOf(const QStringList& lines)
{
    HostReportText text;
    text.lines = lines;
    text.sheets = QList<int>(lines.size(), 0);
    return text;
}

} // namespace

class TestHostReport : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString write(const QByteArray& contents)
    {
        const QString path = m_dir.filePath(QStringLiteral("dvreports.test"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void readsLines_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("sheets");
        QTest::newRow("CR LF, trailing blanks removed")
            << QByteArray("TOTAL   12   \r\n   \r\n  INDENTED\t \r\n")
            << QStringList{"TOTAL   12", "", "  INDENTED"} << QList<int>{0, 0, 0};
        QTest::newRow("LF, no ending after the last line")
            << QByteArray("ONE\nTWO") << QStringList{"ONE", "TWO"} << QList<int>{0, 0};
        QTest::newRow("empty lines kept")
            << QByteArray("A\n\n\nB\n") << QStringList{"A", "", "", "B"} << QList<int>{0, 0, 0, 0};
        QTest::newRow("tabs to stops of eight")
            << QByteArray("D1042\tPAS\t12\n") << QStringList{"D1042   PAS     12"} << QList<int>{0};
        QTest::newRow("form feed starting a line")
            << QByteArray("PAGE 1\r\n\fPAGE 2\r\n") << QStringList{"PAGE 1", "PAGE 2"} << QList<int>{0, 1};
        QTest::newRow("form feed on a line of its own")
            << QByteArray("PAGE 1\n\f\nPAGE 2\n") << QStringList{"PAGE 1", "PAGE 2"} << QList<int>{0, 1};
        QTest::newRow("form feed inside a line")
            << QByteArray("END OF 1\fPAGE 2\n") << QStringList{"END OF 1", "PAGE 2"} << QList<int>{0, 1};
        QTest::newRow("empty file") << QByteArray() << QStringList{} << QList<int>{};
    }
    void readsLines()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, sheets);
        const HostReportText text = readHostReport(write(contents));
        QCOMPARE(text.lines, lines);
        QCOMPARE(text.sheets, sheets);
    }

    void aFileThatCannotBeReadIsNamed()
    {
        const QString path = m_dir.filePath(QStringLiteral("dvreports.gone"));
        try {
            readHostReport(path);
            QFAIL("a missing file was read");
        } catch (const Error& e) {
            QVERIFY2(
                e.message().startsWith(QStringLiteral("The host report %1 could not be read: ").arg(path)),
                qPrintable(e.message()));
        }
    }

    // Each line of the file is one printed line, in its order, in the fixed-pitch
    // 12-point face, on the sheets the form feeds make.
    void printsTheFileLineByLine()
    {
        const report::Document doc = laidOut(readHostReport(kBundleReport));
        QCOMPARE(doc.name, QStringLiteral("dvreports.0310"));
        QCOMPARE(doc.setup.orientation, report::Orientation::Portrait);
        QCOMPARE(doc.pageCount(), 2);
        QCOMPARE(doc.pages[0].lines(),
                 (QStringList{
                     "ASHFORD COUNTY TAG AGENCY              ZEB DAILY BUNDLE REPORT         PAGE    1",
                     "RUN DATE 03/10/2026      AGENCY V1201", "BUNDLE  DEALER   TAG    ISSUED  VOIDED",
                     "000114  D1042    PAS        12       1", "000115  D2217    YD26       40       0"}));
        QCOMPARE(
            doc.pages[1].lines(),
            (QStringList{"ASHFORD COUNTY TAG AGENCY              ZEB DAILY BUNDLE REPORT         PAGE    2",
                         "TOTAL BUNDLES      2"}));
        const report::Element& first = doc.pages[0].elements.first();
        QCOMPARE(first.font.families().first(), QStringLiteral("Liberation Mono"));
        QCOMPARE(first.font.pointSizeF(), 12.0);
        QVERIFY(first.font.fixedPitch() || first.font.styleHint() == QFont::Monospace);
        // The lines follow each other at the face's line spacing, from the top margin.
        QCOMPARE(first.rect.top(), 36.0);
        const qreal spacing = doc.pages[0].elements[1].rect.top() - first.rect.top();
        QVERIFY2(spacing >= 12 && spacing < 16, qPrintable(QString::number(spacing)));
        // The line of blanks keeps its place.
        QCOMPARE(doc.pages[0].findText(QStringLiteral("BUNDLE  DEALER   TAG    ISSUED  VOIDED"))->rect.top(),
                 first.rect.top() + 3 * spacing);
    }

    void aLongFileBreaksAcrossPages()
    {
        QStringList lines;
        for (int i = 1; i <= 150; ++i)
            lines.append(QStringLiteral("LINE %1").arg(i, 3, 10, QLatin1Char('0')));
        const report::Document doc = laidOut(textOf(lines));
        QCOMPARE(doc.pageCount(), 3);
        QStringList printed;
        for (const report::Page& page : doc.pages) {
            QVERIFY(page.lines().size() > 40);
            for (const report::Element& e : page.elements)
                QVERIFY(e.rect.bottom() <= 792 - 36 + 0.01);
            printed += page.lines();
        }
        QCOMPARE(printed, lines);
    }

    void wideLinesTurnTheSheet_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<report::Orientation>("orientation");
        QTest::addColumn<int>("printedLines"); // of the wide line
        QTest::newRow("80 columns: portrait") << 80 << report::Orientation::Portrait << 1;
        QTest::newRow("81 columns: landscape") << 81 << report::Orientation::Landscape << 1;
        QTest::newRow("132 columns: landscape, the rest on a second line")
            << 132 << report::Orientation::Landscape << 2;
    }
    void wideLinesTurnTheSheet()
    {
        QFETCH(int, width);
        QFETCH(report::Orientation, orientation);
        QFETCH(int, printedLines);
        QString wide;
        for (int column = 0; wide.size() < width; ++column)
            wide += QStringLiteral("W%1 ").arg(column, 3, 10, QLatin1Char('0'));
        wide = wide.left(width);
        const report::Document doc =
            laidOut(textOf({QStringLiteral("HEADING"), wide, QStringLiteral("END")}));
        QCOMPARE(doc.setup.orientation, orientation);
        // The wide line is cut by columns, its pieces one below the other, in order.
        const QStringList printed = doc.pages[0].lines();
        QCOMPARE(printed.size(), printedLines + 2);
        QCOMPARE(printed.mid(1, printedLines).join(QString()), wide);
        QCOMPARE(printed.last(), QStringLiteral("END"));
    }

    // What the printer and the PDF get: the lines, in Liberation Mono.
    void thePdfHoldsTheLines()
    {
        const QString path = m_dir.filePath(QStringLiteral("host.pdf"));
        report::writePdf(laidOut(readHostReport(kBundleReport)), path);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
        QVERIFY(pages.size() >= 2);
        QVERIFY(pages[0].simplified().startsWith(
            QStringLiteral("ASHFORD COUNTY TAG AGENCY ZEB DAILY BUNDLE REPORT PAGE 1 RUN DATE 03/10/2026")));
        QVERIFY(pages[0].simplified().contains(QStringLiteral("000114 D1042 PAS 12 1")));
        QVERIFY(pages[1].simplified().contains(QStringLiteral("TOTAL BUNDLES 2")));
        QProcess fonts;
        fonts.start(QStringLiteral("pdffonts"), {path});
        QVERIFY(fonts.waitForFinished(30000));
        QVERIFY(QString::fromUtf8(fonts.readAllStandardOutput()).contains(QStringLiteral("LiberationMono")));
    }
};

QTEST_MAIN(TestHostReport)
#include "tst_host_report.moc"
