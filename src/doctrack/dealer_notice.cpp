/*
 * Builds the dealer notices for a document-tracking record as reports. The body is data-driven:
 * each notice turns the record into a list of rows, each tagged with a Line kind and a text, and
 * registers one detail band per kind whose condition matches only rows of that kind. The title
 * band holds the headings, both addresses and the fax. The notice of incomplete work adds a footer
 * kept at the bottom of its last page, and the follow-up notice adds a summary. dealerNotice
 * gathers the dealer, agency and clerk first, and noticeReport picks the layout by the record's
 * status.
 */
#include "doctrack/dealer_notice.h"

#include "database/data_module.h"
#include "doctrack/tracking_record.h"
#include "inventory/agency_commands.h"
#include "report/report_fonts.h"

#include <QSqlQuery>

namespace dv {

using namespace report;

namespace {

// The notice's rows: the pieces of its body that flow down the page, each a kind
// and its text. The foot is kept at the bottom of the last page.
const QString kKind = QStringLiteral("Kind");
const QString kText = QStringLiteral("Text");
// Stored in each row as int(kind) by row() and compared as an int by isKind.
enum class Line {
    Intro,
    Defect,
    PreparationHeading,
    Preparation,
    PreparationMore,
    FirstNote,
    Note,
    FollowUp,
    FollowUpMore
};

const QString kTraceable = QStringLiteral(
    "Please return immediately via a traceable source (Certified mail, Federal Express, etc.)");
// A note line longer than this is cut between words: well under a page of text.
constexpr qsizetype kNoteChunk = 1500;

constexpr qreal kLine = 13;         // one line of 10-point text
constexpr qreal kBox = 8;           // the small square before a defect line
constexpr qreal kLineIndent = 36;   // defect and preparation texts
constexpr qreal kRightColumn = 290; // the agency's address
constexpr qreal kLabelWidth = 36;   // "To:", "From:", "FAX:"
constexpr qreal kNotesIndent = 95;  // the dealer notes beside "Special Notes:"
constexpr qreal kLeadWidth = 120;   // the follow-up paragraph's bold lead

// A missing field gives an invalid QVariant, which toBool turns into false, so an absent flag
// prints nothing.
bool flag(const QVariantMap& record, const QString& name)
{
    return record.value(name).toBool();
}

QString text(const QVariantMap& row, const QString& name)
{
    return row.value(name).toString();
}

// "city, state zip"
QString cityLine(const QVariantMap& address)
{
    // A blank city still prints ", state zip"; the separator is not dropped.
    return text(address, field::City) + QStringLiteral(", ") + text(address, field::State) +
           QLatin1Char(' ') + text(address, field::Zip);
}

QString transactionDateText(const QVariantMap& record)
{
    return Context::displayText(record.value(field::TransactionDate));
}

QVariantMap row(Line kind, const QString& line = QString())
{
    return {{kKind, int(kind)}, {kText, line}};
}

Condition isKind(Line kind)
{
    // The kind is captured by value, so each band's condition keeps its own kind after this
    // returns.
    return [kind](const Context& c) { return c.value(kKind).toInt() == int(kind); };
}

Item plain(const QString& line, qreal x, qreal y, qreal w, bool bold = false)
{
    // Every fixed text is 10-point sans and one line (13 points) tall; bold is used for headings,
    // leads and the fax number.
    return Item::text(line).at(x, y, w, kLine).font(sansFont(10, bold));
}

Item rowText(qreal x, qreal y, qreal w)
{
    return Item::field(kText).at(x, y, w, kLine).font(sansFont(10));
}

// A caption ("To:") with the lines of an address beside it, from `top` down; an
// empty line (no second address line) leaves no gap. Returns the lines printed.
int addAddress(Band& band, qreal x, qreal width, const QString& caption, const QStringList& lines, qreal top)
{
    band.add(plain(caption, x, top, kLabelWidth));
    int printed = 0;
    for (const QString& line : lines) {
        // Skipped lines do not advance printed, so later lines move up: {Name, Street, "", City}
        // prints on three rows and returns 3.
        if (line.trimmed().isEmpty())
            continue;
        band.add(plain(line, x + kLabelWidth, top + kLine * printed, width - kLabelWidth));
        ++printed;
    }
    return printed;
}

// The heading lines, centred and bold, then both addresses and the dealer's fax.
// Returns where the next line of the title goes.
qreal addHeadingAndAddresses(Band& title, qreal width, const QStringList& headings, const QString& to,
                             const QStringList& dealerLines, const QStringList& agencyLines,
                             const QString& fax)
{
    qreal y = 0;
    for (const QString& heading : headings) {
        title.add(plain(heading, 0, y, width, true).center());
        y += kLine + 1;
    }
    // Each heading takes a line plus one point, then one blank line follows: two headings put the
    // addresses at y = 2 * 14 + 13 = 41.
    y += kLine;
    const int left = addAddress(title, 0, kRightColumn - 10, to, dealerLines, y);
    const int right =
        addAddress(title, kRightColumn, width - kRightColumn, QStringLiteral("From:"), agencyLines, y);
    // The taller column sets the next row, and at least one line is kept even with no address
    // lines. With 4 dealer and 3 agency lines from y = 41, FAX goes at 41 + 52 + 6.5 = 99.5 and
    // the function returns 125.5.
    y += kLine * qreal(qMax(qMax(left, right), 1)) + kLine / 2;
    title.add(plain(QStringLiteral("FAX:"), 0, y, kLabelWidth));
    title.add(plain(fax, kLabelWidth, y, kRightColumn - 10 - kLabelWidth, true));
    return y + 2 * kLine;
}

Report letter(const DealerNotice& notice, const QString& name)
{
    Report r;
    // The report name ends with the record's transaction number, so each notice's name differs by
    // record.
    r.name = name + QLatin1Char(' ') + text(notice.record, field::TransactionNumber);
    r.page.paper = Paper::Letter;
    r.page.orientation = Orientation::Portrait;
    r.page.margins = Margins::inches(0.5);
    return r;
}

void addIncompleteWorkBands(Report& r, const QString& clerk)
{
    const qreal w = r.width();
    // Each detail band below is limited by isKind to rows of one kind; the intro text may wrap,
    // with the fixed request line below it at kLine + 2.
    r.addDetail(3 * kLine + 4)
        .when(isKind(Line::Intro))
        .add(rowText(0, 0, w).wrap(true))
        .add(plain(QStringLiteral("Please correct and return to our office immediately."), 0, kLine + 2, w));
    r.addDetail(kLine + 3)
        .when(isKind(Line::Defect))
        .add(Item::box(kLineIndent - 16, (kLine - kBox) / 2, kBox, kBox))
        .add(rowText(kLineIndent, 0, w - kLineIndent));
    r.addDetail(2 * kLine)
        .when(isKind(Line::PreparationHeading))
        .add(Item::field(kText).at(0, kLine - 2, w, kLine).font(sansFont(10, true)).italic());
    r.addDetail(kLine + 3)
        .when(isKind(Line::Preparation))
        .add(Item::box(kLineIndent - 16, (kLine - kBox) / 2, kBox, kBox))
        .add(rowText(kLineIndent, 0, w - kLineIndent));
    // Continuation lines of the preparation block keep the indent but get no box.
    r.addDetail(kLine + 3).when(isKind(Line::PreparationMore)).add(rowText(kLineIndent, 0, w - kLineIndent));
    // "Special Notes:" beside the notes, which grow down the page (and on to the next)
    // as far as they need.
    r.addDetail(2 * kLine)
        .when(isKind(Line::FirstNote))
        .add(plain(QStringLiteral("Special Notes:"), 0, kLine, kNotesIndent - 5, true).wrap(true))
        .add(rowText(kNotesIndent, kLine, w - kNotesIndent).wrap(true));
    r.addDetail(kLine).when(isKind(Line::Note)).add(rowText(kNotesIndent, 0, w - kNotesIndent).wrap(true));

    // The foot, at the bottom of the notice's last page.
    Group& notice = r.groups.emplace_back();
    // A constant key puts every row into one group, so this footer comes once, after the last row.
    notice.key = [](const Context&) { return QVariant(1); };
    notice.footerAtBottom = true;
    Band& foot = notice.addFooter(6 * kLine);
    const QStringList lines{
        QStringLiteral("Please correct or change all documentation as necessary and return immediately"),
        QStringLiteral("via a traceable source (Certified mail, Federal Express, etc.).")};
    for (qsizetype i = 0; i < lines.size(); ++i)
        foot.add(plain(lines[i], 0, kLine * qreal(i), w));
    foot.add(plain(QStringLiteral("Thank You."), 0, 3 * kLine, w));
    foot.add(plain(clerk, 0, 4 * kLine, w));
}

Report incompleteWorkNotice(const DealerNotice& notice)
{
    Report r = letter(notice, QStringLiteral("Notice of incomplete work"));
    const QVariantMap& dealer = notice.dealer;
    const QVariantMap& agency = notice.agency;
    const qreal w = r.width();
    qreal y = addHeadingAndAddresses(
        r.title, w, {QStringLiteral("ZEB TAGDESK AGENCY"), QStringLiteral("DOCUMENT CHECKING")},
        QStringLiteral("To:"),
        {text(dealer, field::Name), text(dealer, field::Address1), text(dealer, field::Address2),
         cityLine(dealer)},
        {text(agency, field::Name), text(agency, field::Address1), cityLine(agency)},
        text(dealer, field::PhoneFax));
    r.title.add(
        plain(QStringLiteral("Rejected Transaction Number ") + text(notice.record, field::TransactionNumber),
              0, y, w, true)
            .center());
    // Leaves one blank line below the transaction-number line.
    r.title.setHeight(y + 2 * kLine);
    addIncompleteWorkBands(r, notice.clerk);

    auto rows = std::make_shared<RowList>();
    // Rows go in printed order: the intro, each defect, the preparation heading only when there
    // are preparation lines, those lines, then the notes, the first one beside the "Special
    // Notes:" caption.
    rows->append(
        row(Line::Intro, QStringLiteral("Your work processed on %1 is incomplete for the following reasons:")
                             .arg(transactionDateText(notice.record))));
    for (const QString& line : defectLines(notice.record))
        rows->append(row(Line::Defect, line));
    // Read once so the heading test and the loop see the same lines.
    const QList<PreparationLine> preparation = preparationLines(notice.record);
    if (!preparation.isEmpty())
        rows->append(row(Line::PreparationHeading,
                         QStringLiteral("Document preparation for submission to ZEB Tagdesk Agency")));
    for (const PreparationLine& line : preparation)
        rows->append(row(line.boxed ? Line::Preparation : Line::PreparationMore, line.text));
    // Empty notes give no chunks, so neither the caption nor any note band prints.
    const QStringList notes = dealerNoteChunks(text(notice.record, field::DealerNotes));
    for (qsizetype i = 0; i < notes.size(); ++i)
        rows->append(row(i == 0 ? Line::FirstNote : Line::Note, notes[i]));
    r.rows = rows;
    return r;
}

Report followUpNotice(const DealerNotice& notice)
{
    Report r = letter(notice, QStringLiteral("Follow-up notice"));
    const QVariantMap& dealer = notice.dealer;
    const QVariantMap& agency = notice.agency;
    const qreal w = r.width();
    qreal y = addHeadingAndAddresses(
        r.title, w, {QStringLiteral("DOCUMENT CHECKING")}, QStringLiteral("TO:"),
        {text(dealer, field::Name), text(dealer, field::Address1), text(dealer, field::Address2),
         text(dealer, field::City)},
        {text(agency, field::Name), text(agency, field::Address1), text(agency, field::City)},
        text(dealer, field::PhoneFax));
    r.title.add(plain(QStringLiteral("Transaction Number ") + text(notice.record, field::TransactionNumber),
                      0, y, w, true));
    // ...then a blank band.
    r.title.setHeight(y + 3 * kLine);

    // Read once so the lead in the band and the lines in the rows come from the same status.
    const QString status = text(notice.record, field::Status);
    r.addDetail(kLine + 2)
        .when(isKind(Line::FollowUp))
        .add(plain(followUpLead(status), 0, 0, kLeadWidth, true).wrap(true))
        .add(rowText(kLeadWidth, 0, w - kLeadWidth).wrap(true));
    r.addDetail(kLine + 2)
        .when(isKind(Line::FollowUpMore))
        .add(rowText(kLeadWidth, 0, w - kLeadWidth).wrap(true));
    r.summary.setHeight(3 * kLine)
        .add(plain(QStringLiteral("Thank You."), 0, kLine, w))
        .add(plain(notice.clerk, 0, 2 * kLine, w));

    auto rows = std::make_shared<RowList>();
    // A status without a lead yields no lines, so no body rows are added.
    const QStringList lines = followUpLines(status, transactionDateText(notice.record));
    for (qsizetype i = 0; i < lines.size(); ++i)
        rows->append(row(i == 0 ? Line::FollowUp : Line::FollowUpMore, lines[i]));
    r.rows = rows;
    return r;
}

QVariantMap dealerAddress(const DbConnection& db, int dealerId)
{
    // Values are read by index below, so the column order here must match the names list.
    QSqlQuery q = db.exec(QStringLiteral("SELECT Name, Address1, Address2, City, State, Zip, PhoneFax "
                                         "FROM DVDealer WHERE DealerIdCode = ?"),
                          {dealerId});
    QVariantMap dealer;
    // No dealer with this id leaves the map empty, and the notice prints its address fields blank.
    if (q.next()) {
        const QStringList names{field::Name,  field::Address1, field::Address2, field::City,
                                field::State, field::Zip,      field::PhoneFax};
        for (qsizetype i = 0; i < names.size(); ++i)
            dealer.insert(names[i], q.value(int(i)).toString());
    }
    return dealer;
}

} // namespace

DealerNotice dealerNotice(DataModule& dm, const QVariantMap& record)
{
    DealerNotice notice;
    notice.record = record;
    notice.dealer = dealerAddress(dm.connection(), record.value(field::IvDealerID).toInt());
    TableCursor& agency = dm.agency();
    // The agency fields stay empty unless the agency table is open and findAgencyProfile succeeds.
    if (agency.isOpen() && findAgencyProfile(agency))
        for (const QString& name : {field::Name, field::Address1, field::City, field::State, field::Zip})
            notice.agency.insert(name, agency.value(name).toString());
    notice.clerk = dm.clerk();
    return notice;
}

bool isIncompleteWorkNotice(const QString& status)
{
    return status == kInitialNotice;
}

QStringList defectLines(const QVariantMap& record)
{
    const QString number = text(record, field::TransactionNumber);
    // Each set flag adds its line in this list's order; the void text and the two submission lines
    // always come after all of these.
    const QList<QPair<QString, QString>> flagged{
        {field::MCO_NSB_Buyer, QStringLiteral("MCO not signed by buyer")},
        {field::MCO_NSB_Seller, QStringLiteral("MCO not signed by seller")},
        {field::Title_NSB_Seller, QStringLiteral("Title not signed by Seller")},
        {field::Title_NSB_Buyer, QStringLiteral("Title not signed by Buyer")},
        {field::Assign_NSB_Seller, QStringLiteral("Assignment Form not signed by Seller")},
        {field::Assign_NSB_Buyer, QStringLiteral("Assignment Form not signed by Buyer")},
        {field::TaxStampMissing, QStringLiteral("Sales Tax Stamp missing on MCO or Title")},
        {field::TaxStampExempt,
         QStringLiteral("Sales Tax Exemption does not apply. Tax figures must be completed")},
        {field::TaxStamp_NSB, QStringLiteral("Sales Tax Stamp not signed")},
        {field::RegCardSSN, QStringLiteral("Registration Card Social Security Number missing")},
        {field::RegCard_NSB_Buyer, QStringLiteral("Registration Card not signed by Buyer")},
        {field::RegCard_NSB_CoBuyer, QStringLiteral("Registration Card not signed by Co-Buyer")},
        {field::POAMissing, QStringLiteral("Power of Attorney missing")},
        {field::OdomMissing, QStringLiteral("Odometer Disclosure Statement missing")},
        {field::Odom_NSB_Buyer, QStringLiteral("Odometer Disclosure Statement not signed by Buyer")},
        {field::Odom_NSB_Seller, QStringLiteral("Odometer Disclosure Statement not signed by Seller")},
        {field::LesseeMissing, QStringLiteral("Lessee Clear Report missing")},
        {field::Lessee_NSB, QStringLiteral("Lessee Clear Report not signed")}};
    QStringList lines;
    for (const auto& [name, line] : flagged)
        if (flag(record, name))
            lines.append(line);
    if (const QString voidText = text(record, field::Void); !voidText.isEmpty())
        lines.append(QStringLiteral("VOID problem: ") + voidText);
    // Only this line carries the transaction number, e.g. "Transaction 123 has not been
    // submitted".
    if (flag(record, field::TranNotSub))
        lines.append(QStringLiteral("Transaction %1 has not been submitted").arg(number));
    if (flag(record, field::TranNotReSub))
        lines.append(
            QStringLiteral("Transaction was rejected by Agency and has not been resubmitted to date"));
    return lines;
}

QList<PreparationLine> preparationLines(const QVariantMap& record)
{
    QList<PreparationLine> lines;
    if (flag(record, field::PrepDate))
        lines.append(
            {QStringLiteral("Please separate work by date and place in numerical order by the last four "
                            "digits of the transaction number")});
    // The stamp flag adds two lines, the second unboxed so it prints as a continuation of the
    // first.
    if (flag(record, field::PrepStamp)) {
        lines.append({QStringLiteral("Each supporting document, except registration card, must be stamped "
                                     "\"Dorvia Title Issued\"")});
        lines.append(
            {QStringLiteral("and marked with the last four digits of the transaction number."), false});
    }
    if (flag(record, field::PrepStaple))
        lines.append({QStringLiteral("Do not staple paperwork, please use paper clips")});
    return lines;
}

QString followUpLead(const QString& status)
{
    if (status == QLatin1String("R"))
        return QStringLiteral("Reminder.");
    if (status == QLatin1String("O"))
        return QStringLiteral("Overdue Reminder.");
    if (status == QLatin1String("F"))
        return QStringLiteral("Final Notice.");
    return QString();
}

QStringList followUpLines(const QString& status, const QString& transactionDate)
{
    // Any status other than R, O or F gets no lines, which keeps the lead and the body in step.
    if (followUpLead(status).isEmpty())
        return {};
    const QString incomplete =
        QStringLiteral("Your work processed on %1 was incomplete and has not been resubmitted to date.")
            .arg(transactionDate);
    // "O" puts the release line between the incomplete line and the traceable line, "F" puts the
    // warning last, and "R" gets only the two common lines.
    if (status == QLatin1String("O"))
        return {incomplete,
                QStringLiteral("Titles and supplies cannot be released until the documents are received."),
                kTraceable};
    if (status == QLatin1String("F"))
        return {incomplete, kTraceable,
                QStringLiteral("Failure to comply will result in suspension as an RAV Tagdesk.")};
    return {incomplete, kTraceable};
}

QStringList dealerNoteChunks(const QString& notes)
{
    // Splitting on '\n' and then removing '\r' handles both line endings. Trailing blank lines are
    // dropped first, so blank notes give no chunks, while blank lines inside the notes are kept.
    QStringList lines = notes.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    QStringList chunks;
    for (QString line : std::as_const(lines)) {
        line.remove(QLatin1Char('\r'));
        // The loop keeps cutting until the rest fits, so a 3500-character line gives at least
        // three chunks.
        while (line.size() > kNoteChunk) {
            // Searches back from index 1500 for a space: a 1600-character line whose last such
            // space is at 1490 becomes a 1490-character chunk and a 109-character rest, its
            // leading space trimmed. No space, or one only at index 0, forces a hard cut at 1500.
            qsizetype cut = line.lastIndexOf(QLatin1Char(' '), kNoteChunk);
            if (cut <= 0)
                cut = kNoteChunk;
            chunks.append(line.left(cut));
            line = line.mid(cut).trimmed();
        }
        chunks.append(line);
    }
    return chunks;
}

Report noticeReport(const DealerNotice& notice)
{
    return isIncompleteWorkNotice(text(notice.record, field::Status)) ? incompleteWorkNotice(notice)
                                                                      : followUpNotice(notice);
}

} // namespace dv
