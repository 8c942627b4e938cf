/*
 * Builds the title form control sheet from print runs and checks both the laid-out page and the
 * text of a written PDF. init receives forms K4500101 to K4500120 plus one form K999 under a
 * second title template. run registers a title file, plans the run against the available forms and
 * applies it. sheet lays out the rows for the run's title date with a fixed print time, so the
 * header lines can be compared exactly.
 */
#include "inventory/sequence_control.h"
#include "inventory/title_control_sheet.h"
#include "inventory/title_fixture.h"
#include "report/page_painter.h"
#include "report/report_layout.h"
#include "support/pdf_text.h"

#include <QTest>

using namespace dv;
using namespace dv::test;

class TestTitleControlSheet : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TitleFixture> m_fx;

    // A print run of the file dated 2026-03-09: `batches` printed, `voids` voided.
    void run(const QList<TitleBatch>& batches, const QStringList& voids, int printed)
    {
        // Numbering the file name by the current TitlePrn row count gives each run in a test its
        // own name.
        const int title = m_fx->addTitleFile(QStringLiteral("DVTITLE.%1").arg(m_fx->rows("TitlePrn")),
                                             titleFileOf(printed));
        // The plan is absent when the batches, voids and printed count do not fit the available
        // forms. QVERIFY2 then reports the refusal text.
        const PrintRunCheck check =
            checkPrintRun(availableTitleForms(m_fx->dm->connection()), batches, voids, printed);
        QVERIFY2(check.plan, qPrintable(check.refusal));
        applyPrintRun(*m_fx->dm, *check.plan, {title, "DVTITLE", QDate(2026, 3, 9), {}, {}});
    }
    report::Document sheet() const
    {
        const QDate date(2026, 3, 9);
        // The same date selects the rows and heads the sheet. The print time is fixed, so the
        // PRINT DATE line is predictable.
        return report::layoutReport(titleControlSheet(date, controlSheetRows(m_fx->dm->connection(), date)),
                                    QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
    }

private slots:
    void init()
    {
        m_fx = std::make_unique<TitleFixture>();
        m_fx->openTitles();
        m_fx->receiveTitles("K4500101", "K4500120", 20);
        // Form K999 under this second template lets a batch mix serials of different lengths.
        m_fx->addTemplate("TITLE FORMS OLD", "T", "D", "a999", "a999", "TLO");
        m_fx->receiveTitles("K999", "K999", 1, "TITLE FORMS OLD");
    }
    void cleanup() { m_fx.reset(); }

    // The jammed form and a supervisor's validated void: voids listed by kind, printed
    // forms counted only.
    void jammedFormRun()
    {
        // The first run prints 3 of the 4 forms and voids K4500102. The second prints 2 more.
        // Setting K4500106 to "2" moves it under VALIDATED VOIDS. That gives 4 valid, 2 voids and
        // 6 in total.
        run({{"K4500101", "K4500104"}}, {"K4500102"}, 3);
        run({{"K4500105", "K4500106"}}, {}, 2);
        m_fx->dm->titleForms().update(m_fx->formId("K4500106"), {{field::IvStat, QStringLiteral("2")}});
        const report::Document document = sheet();
        QCOMPARE(document.pageCount(), 1);
        const QStringList lines = document.pages.first().lines();
        for (const char* line : {"TITLE FORM CONTROL SHEET", "ZEB TAGDESK AGENCY", "TITLE DATE: 3/9/26",
                                 "PRINT DATE: 3/10/26 9:30 AM", "TOTAL TITLES: 6",
                                 "VALIDATED VOIDS:", "K4500106", "NON-VALIDATED VOIDS:", "K4500102",
                                 "BEGINNING CONTROL NUMBER: K4500101", "ENDING CONTROL NUMBER: K4500106",
                                 "VALID TITLES PRINTED: 4", "TOTAL VOIDS: 2", "GRAND TOTAL: 6"})
            QVERIFY2(lines.contains(QString(line)),
                     qPrintable(QString(line) + QStringLiteral(" not in ") + lines.join('|')));
        // Printed forms are not listed.
        QVERIFY(!lines.contains(QStringLiteral("K4500103")));
        // The signature captions are found with findText rather than as whole lines.
        QVERIFY(document.pages.first().findText("Supervisor"));
        QVERIFY(document.pages.first().findText("Decollator"));
    }

    // The ending control number is the highest serial as text ("K999" after "K4500101").
    void endingNumberComparedAsText()
    {
        // Two single-form batches. Compared as text, "K999" beats "K4500101" because '9' sorts
        // after '4'.
        run({{"K4500101", "K4500101"}, {"K999", "K999"}}, {}, 2);
        const QStringList lines = sheet().pages.first().lines();
        QVERIFY(lines.contains(QStringLiteral("BEGINNING CONTROL NUMBER: K4500101")));
        QVERIFY(lines.contains(QStringLiteral("ENDING CONTROL NUMBER: K999")));
    }

    void readBackFromPdf()
    {
        run({{"K4500101", "K4500104"}}, {"K4500102"}, 3);
        const QString pdf = m_fx->home.path() + "/control.pdf";
        report::writePdf(sheet(), pdf);
        const QString text = pdfText(pdf);
        // pdfText returns empty when pdftotext is absent, so the test is skipped rather than
        // failed.
        if (text.isEmpty())
            QSKIP("pdftotext is not available");
        for (const char* piece : {"TITLE FORM CONTROL SHEET", "NON-VALIDATED VOIDS:", "K4500102",
                                  "VALID TITLES PRINTED:", "GRAND TOTAL:"})
            QVERIFY2(text.contains(QLatin1String(piece)), piece);
        // \\s+ accepts whatever spacing the extraction leaves. 3 printed plus 1 void gives 4.
        QVERIFY(text.contains(QRegularExpression("GRAND TOTAL:\\s+4")));
    }
};

QTEST_MAIN(TestTitleControlSheet)
#include "tst_title_control_sheet.moc"
