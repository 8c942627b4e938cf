/*
 * Tests the dealer notice that is printed from a tracking record. They check which kind of notice
 * a status selects, the exact lines of incomplete-work and follow-up notices, the order and boxes
 * of defect lines, and how dealer notes run onto a second page or are cut into chunks. A last test
 * reads the text back from the PDF. Each test function gets a fresh TrackingFixture, and notice()
 * stores a record, loads it into a TrackingRecordEdit and lays out dealerNotice → noticeReport →
 * layoutReport. keep() can write each laid-out notice to a folder for a look.
 */
#include "doctrack/dealer_notice.h"
#include "doctrack/tracking_fixture.h"
#include "doctrack/tracking_record.h"
#include "report/context.h"
#include "report/page_painter.h"
#include "report/report_layout.h"
#include "support/pdf_text.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;
using namespace dv::test;

namespace {

// Stored on every record that notice() makes, and date() renders it the way the report does, so
// expected lines use the same display text.
const QDate kTransactionDate(2026, 2, 20);

} // namespace

class TestDealerNotice : public QObject
{
    Q_OBJECT

private:
    // Built in init and dropped in cleanup, so each test function starts from its own fixture.
    std::unique_ptr<TrackingFixture> m_f;

    // The notice of a record of Harlan Falls, signed by the fixture's clerk, laid out.
    report::Document notice(QVariantMap values, int dealerId = 0)
    {
        // Any TransactionDate the caller passed is overwritten, so every "Your work processed on"
        // line can be built from date().
        values.insert(field::TransactionDate, kTransactionDate);
        // A dealerId of 0 means Harlan Falls. The number R0042 is the one every expected line
        // prints.
        const int key = m_f->addRecord(dealerId ? dealerId : m_f->dealers.harlan, "R0042", values);
        // Whichever dealer the screens left current, the record's own is addressed.
        m_f->dm->dealers().locate(m_f->dealers.bayside);
        TrackingRecordEdit record(*m_f->dm);
        m_f->dm->docTracking().locate(key);
        // followView loads the record that is current in the shared views. Those views follow the
        // current dealer, so with Bayside current the edit may not land on the new record.
        record.followView();
        if (record.key() != key) { // the record is not among the current dealer's
            m_f->dm->dealers().locate(dealerId ? dealerId : m_f->dealers.harlan);
            record.followView();
        }
        // Bayside is made current again before layout, so a notice that took its address from the
        // current dealer would print Bayside's.
        m_f->dm->dealers().locate(m_f->dealers.bayside);
        // A fixed print time keeps the laid-out pages independent of the clock.
        const report::Document doc =
            report::layoutReport(noticeReport(dealerNotice(*m_f->dm, record.values())),
                                 QDateTime(QDate(2026, 3, 9), QTime(10, 30)));
        // Called for every notice laid out, so any test's output can be kept.
        keep(doc);
        return doc;
    }
    // With DV_REPORT_KEEP_DIR set, the notice's PDF is kept there for a look, named
    // after the test and its data row.
    static void keep(const report::Document& doc)
    {
        // Without the variable nothing is written, so a normal run never touches the disk for
        // this.
        if (!qEnvironmentVariableIsSet("DV_REPORT_KEEP_DIR"))
            return;
        QString name = QStringLiteral("notice-%1-%2.pdf")
                           .arg(QString::fromLatin1(QTest::currentTestFunction()),
                                QString::fromLatin1(QTest::currentDataTag()));
        // Runs of characters outside letters, digits, dot and dash become one underscore. For
        // example, row "R: reminder" of noticeKindByLevel gives
        // "notice-noticeKindByLevel-R_reminder.pdf".
        name.replace(QRegularExpression("[^A-Za-z0-9.-]+"), "_");
        report::writePdf(doc, QDir(qEnvironmentVariable("DV_REPORT_KEEP_DIR")).filePath(name));
    }
    static QString date() { return report::Context::displayText(kTransactionDate); }
    // The lines of every page, page after page.
    static QStringList lines(const report::Document& doc)
    {
        QStringList all;
        // Page lines are concatenated in page order, so whole-document comparisons also check what
        // lands on which page only through the order.
        for (const report::Page& page : doc.pages)
            all += page.lines();
        return all;
    }
    // What every notice of incomplete work prints above its defect lines.
    QStringList incompleteHead() const
    {
        // Each address line pairs the dealer's part (left) with the agency's part set by
        // TrackingFixture (right). The dealer lines are Harlan Falls', the default dealer of
        // notice().
        return {"ZEB TAGDESK AGENCY",
                "DOCUMENT CHECKING",
                "To: HARLAN FALLS CHEVROLET From: DORVIA COUNTY TAG AGENCY",
                "1475 RIVER MILL RD 410 COURTHOUSE SQ",
                "HARLAN FALLS, DV 40355 ASHFORD, DV 40350",
                "FAX: (555) 388-0990",
                "Rejected Transaction Number R0042",
                "Your work processed on " + date() + " is incomplete for the following reasons:",
                "Please correct and return to our office immediately."};
    }
    // Ends with the fixture clerk's name. longDealerNotesGrowOntoAnotherPage checks that these
    // four lines close only the last page.
    static QStringList incompleteFoot()
    {
        return {"Please correct or change all documentation as necessary and return immediately",
                "via a traceable source (Certified mail, Federal Express, etc.).", "Thank You.", "MROSS"};
    }

private slots:
    void init() { m_f = std::make_unique<TrackingFixture>(); }
    void cleanup() { m_f.reset(); }

    // Only upper-case "I" makes an incomplete-work notice. "R", "O" and "F" choose a lead word. An
    // empty status and lower-case letters give a follow-up with no lead, so the match is
    // case-sensitive.
    void noticeKindByLevel_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("incompleteWork");
        QTest::addColumn<QString>("lead");
        QTest::newRow("I: incomplete work") << "I" << true << "";
        QTest::newRow("R: reminder") << "R" << false << "Reminder.";
        QTest::newRow("O: overdue") << "O" << false << "Overdue Reminder.";
        QTest::newRow("F: final") << "F" << false << "Final Notice.";
        QTest::newRow("none: follow-up without paragraph") << "" << false << "";
        QTest::newRow("lower-case i: follow-up") << "i" << false << "";
        QTest::newRow("lower-case r: no paragraph") << "r" << false << "";
    }
    void noticeKindByLevel()
    {
        QFETCH(QString, status);
        QFETCH(bool, incompleteWork);
        QFETCH(QString, lead);
        // Both helpers are checked against the row before the full notice is laid out.
        QCOMPARE(isIncompleteWorkNotice(status), incompleteWork);
        QCOMPARE(followUpLead(status), lead);
        // A defect flag is set so that an incomplete notice has a line to show and a follow-up can
        // be seen to leave it out.
        const report::Document doc = notice({{field::Status, status}, {field::MCO_NSB_Buyer, true}});
        QCOMPARE(doc.pageCount(), 1);
        const QStringList printed = lines(doc);
        // The first printed line tells the kind apart: the agency heading for incomplete work,
        // "DOCUMENT CHECKING" for follow-ups.
        QCOMPARE(printed.first(),
                 incompleteWork ? QStringLiteral("ZEB TAGDESK AGENCY") : QStringLiteral("DOCUMENT CHECKING"));
        QCOMPARE(printed.contains("MCO not signed by buyer"), incompleteWork);
        // The phrase appears once, either in the incomplete notice's paragraph or in a follow-up's
        // lead paragraph. It is absent when there is no lead; for example, row "r" gives false ||
        // empty lead → 0.
        QCOMPARE(printed.filter("Your work processed on").size(), incompleteWork || !lead.isEmpty() ? 1 : 0);
    }

    // Each row lists the paragraph lines printed between the transaction line and the foot. "O"
    // inserts the release line before the traceable line, and "F" appends the suspension line
    // after it.
    void followUpParagraphs_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("paragraph");
        const QString first =
            "Your work processed on %1 was incomplete and has not been resubmitted to date.";
        const QString traceable =
            "Please return immediately via a traceable source (Certified mail, Federal Express, etc.)";
        QTest::newRow("R") << "R" << QStringList{"Reminder. " + first, traceable};
        QTest::newRow("O") << "O"
                           << QStringList{
                                  "Overdue Reminder. " + first,
                                  "Titles and supplies cannot be released until the documents are received.",
                                  traceable};
        QTest::newRow("F") << "F"
                           << QStringList{"Final Notice. " + first, traceable,
                                          "Failure to comply will result in suspension as an RAV Tagdesk."};
        QTest::newRow("none") << "" << QStringList{};
    }
    void followUpParagraphs()
    {
        QFETCH(QString, status);
        QFETCH(QStringList, paragraph);
        // Only the first paragraph line carries %1. The "none" row has no lines, so it is skipped.
        if (!paragraph.isEmpty())
            paragraph.first() = paragraph.first().arg(date());
        // The follow-up layout differs from the incomplete head: "TO:" is upper case, the city
        // line has no state or zip, there is no FAX number and no "Rejected", and the foot is only
        // the thanks and the clerk. The whole page is compared, so any extra line fails.
        const QStringList expected = QStringList{"DOCUMENT CHECKING",
                                                 "TO: HARLAN FALLS CHEVROLET From: DORVIA COUNTY TAG AGENCY",
                                                 "1475 RIVER MILL RD 410 COURTHOUSE SQ",
                                                 "HARLAN FALLS ASHFORD",
                                                 "FAX: (555) 388-0990",
                                                 "Transaction Number R0042"} +
                                     paragraph + QStringList{"Thank You.", "MROSS"};
        QCOMPARE(lines(notice({{field::Status, status}})), expected);
    }

    // No defect, void text, preparation flag or dealer note: the heading, the
    // addresses, the transaction, the paragraph and the foot only.
    void anIncompleteWorkNoticeWithNothingFlagged()
    {
        // Notes is the clerk's own field and must not print. Only DealerNotes reaches the notice.
        const report::Document doc = notice({{field::Status, "I"}, {field::Notes, "called the dealer"}});
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(lines(doc), incompleteHead() + incompleteFoot());
    }

    void theDefectLinesInTheirOrder()
    {
        // A QVariantMap orders its keys itself, so the printed order below comes from the notice,
        // not from this list.
        QVariantMap values{{field::Status, "I"},
                           {field::MCO_NSB_Seller, true},
                           {field::MCO_NSB_Buyer, true},
                           {field::Title_NSB_Buyer, true},
                           {field::Title_NSB_Seller, true},
                           {field::TaxStampExempt, true},
                           {field::Lessee_NSB, true},
                           {field::Void, "Signature over the void stamp"},
                           {field::TranNotSub, true},
                           {field::TranNotReSub, true},
                           {field::PrepStamp, true},
                           {field::Notes, "Never printed"},
                           {field::DealerNotes, "Call before sending."}};
        const report::Document doc = notice(values);
        // The MCO lines print buyer before seller while the Title lines print Seller before Buyer.
        // The void text follows "VOID problem:", and DealerNotes prints after "Special Notes:".
        const QStringList body{
            "MCO not signed by buyer",
            "MCO not signed by seller",
            "Title not signed by Seller",
            "Title not signed by Buyer",
            "Sales Tax Exemption does not apply. Tax figures must be completed",
            "Lessee Clear Report not signed",
            "VOID problem: Signature over the void stamp",
            "Transaction R0042 has not been submitted",
            "Transaction was rejected by Agency and has not been resubmitted to date",
            "Document preparation for submission to ZEB Tagdesk Agency",
            "Each supporting document, except registration card, must be stamped \"Dorvia Title Issued\"",
            "and marked with the last four digits of the transaction number.",
            "Special Notes: Call before sending."};
        QCOMPARE(lines(doc), incompleteHead() + body + incompleteFoot());
        // Each defect line and each boxed preparation line has its box; the continuation has none.
        int boxes = 0;
        for (const report::Element& e : doc.pages.first().elements)
            boxes += e.kind == report::Element::Kind::Box;
        // Nine boxes for the lines from the MCO buyer line through the resubmission line, plus one
        // among the preparation lines.
        QCOMPARE(boxes, 9 + 1);
    }

    // Each row sets one preparation flag and expects exactly one boxed line.
    void thePreparationLinesOfEachFlag_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("separate work by date")
            << field::PrepDate
            << QStringList{"Please separate work by date and place in numerical order by the "
                           "last four digits of the transaction number"};
        QTest::newRow("do not staple")
            << field::PrepStaple << QStringList{"Do not staple paperwork, please use paper clips"};
    }
    void thePreparationLinesOfEachFlag()
    {
        QFETCH(QString, flag);
        QFETCH(QStringList, printed);
        const QList<PreparationLine> prep = preparationLines({{flag, true}});
        QCOMPARE(prep.size(), printed.size());
        QCOMPARE(prep.first().text, printed.first());
        QVERIFY(prep.first().boxed);
        // A defect flag alone produces no preparation lines.
        QVERIFY(preparationLines({{field::MCO_NSB_Buyer, true}}).isEmpty());
    }

    // The notice goes to the dealer whose record it is, not to the dealer current on
    // the screens.
    void addressedToTheRecordsOwnDealer()
    {
        const QStringList printed = lines(notice({{field::Status, "I"}}, m_f->dealers.arden));
        // notice() restores Bayside as the current dealer after laying out Arden's record.
        QCOMPARE(m_f->dm->dealers().currentKey(), m_f->dealers.bayside);
        QVERIFY(printed.filter("BAYSIDE").isEmpty());
        QCOMPARE(printed.at(2), QStringLiteral("To: NEW ARDEN MOTOR SALES From: DORVIA COUNTY TAG AGENCY"));
        QCOMPARE(printed.at(4), QStringLiteral("NEW ARDEN, DV 40921 ASHFORD, DV 40350"));
        // The label still prints when the dealer has no number.
        QCOMPARE(printed.at(5), QStringLiteral("FAX:")); // this dealer has no fax number
    }

    // Dealer notes longer than the page go on to a second page; the foot closes the
    // last page only.
    void longDealerNotesGrowOntoAnotherPage()
    {
        QStringList notes;
        // Forty long notes are enough that one page cannot hold them.
        for (int i = 1; i <= 40; ++i)
            notes.append(QStringLiteral("Note %1: the reassignment on the back of the title was completed in "
                                        "pencil and must be redone in ink by the selling dealer.")
                             .arg(i));
        const report::Document doc = notice(
            {{field::Status, "I"}, {field::MCO_NSB_Buyer, true}, {field::DealerNotes, notes.join('\n')}});
        QCOMPARE(doc.pageCount(), 2);
        const QString all = lines(doc).join('\n');
        for (const QString& note : std::as_const(notes))
            QVERIFY2(all.contains(note), qPrintable(note));
        QVERIFY(!doc.pages.first().lines().contains("Thank You."));
        // The last four lines of the last page must be exactly the foot.
        QCOMPARE(doc.pages.last().lines().mid(doc.pages.last().lines().size() - 4), incompleteFoot());
        // Nothing runs past the foot of a page.
        for (const report::Page& page : doc.pages)
            for (const report::Element& e : page.elements)
                QVERIFY(e.rect.bottom() <= report::inch(11 - 0.5) + 0.5);
    }

    void aNoteTooLongForAPageIsCutBetweenWords()
    {
        const QString word = QStringLiteral("incomplete ");
        // Makes 600 eleven-character words minus the final space, which is 6599 characters in one
        // line with no breaks.
        const QString line = word.repeated(600).trimmed();
        // The CRLF acts as a break, and the trailing blank lines produce no chunks, since the
        // chunks after "first" must rebuild the long line exactly.
        const QStringList chunks = dealerNoteChunks("first\r\n" + line + "\n\n");
        // At most 1500 characters per chunk means 6599 characters need at least five chunks.
        QVERIFY(chunks.size() > 3);
        QCOMPARE(chunks.first(), QStringLiteral("first"));
        // Rejoining with single spaces gives the line back, so every cut falls on a space and that
        // space is dropped.
        QCOMPARE(chunks.mid(1).join(' '), line);
        for (const QString& chunk : chunks)
            QVERIFY(chunk.size() <= 1500 && !chunk.endsWith(' '));
    }

    void theNoticeReadsBackFromItsPdf()
    {
        const report::Document doc = notice({{field::Status, "I"},
                                             {field::OdomMissing, true},
                                             {field::DealerNotes, "Please call the agency."}});
        QTemporaryDir dir;
        const QString path = dir.filePath("notice.pdf");
        report::writePdf(doc, path);
        const QString text = pdfText(path);
        // pdfText returns empty text when the tool is missing, and the test skips rather than
        // fails.
        if (text.isEmpty())
            QSKIP("pdftotext is not installed");
        for (const QString& expected :
             {QStringLiteral("ZEB TAGDESK AGENCY"), QStringLiteral("Rejected Transaction Number R0042"),
              QStringLiteral("Odometer Disclosure Statement missing"), QStringLiteral("Special Notes:"),
              QStringLiteral("Please call the agency."), QStringLiteral("Thank You.")})
            QVERIFY2(text.contains(expected), qPrintable(expected));
    }
};

// A full application object, whereas the other two test programs use the GUI-less main.
QTEST_MAIN(TestDealerNotice)
#include "tst_dealer_notice.moc"
