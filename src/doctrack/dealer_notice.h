#pragma once

#include "report/report.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace dv {

class DataModule;

// The notices sent to a dealer for a document-tracking record: the notice of
// incomplete work (notice level "I"), which lists every defect of the record, and
// the follow-up notice of any other level (Reminder, Overdue, Final).

// What a notice prints: the tracking record, the dealer it is addressed to, the
// agency that sends it, and the signed-in clerk who signs it.
struct DealerNotice
{
    QVariantMap record; // the record's fields (TrackingRecordEdit::values())
    QVariantMap dealer; // Name, Address1, Address2, City, State, Zip, PhoneFax
    QVariantMap agency; // Name, Address1, City, State, Zip
    QString clerk;
};

// The notice of `record`, addressed to the record's own dealer (its IvDealerID),
// whichever dealer is current; an unknown dealer leaves the address blank.
DealerNotice dealerNotice(DataModule& dm, const QVariantMap& record);

// True for the notice of incomplete work: the level is exactly "I". Every other
// level, none included, gets the follow-up notice.
bool isIncompleteWorkNotice(const QString& status);

// The defect lines of the notice of incomplete work, in their printed order.
QStringList defectLines(const QVariantMap& record);

// A line of the preparation block, with or without its box.
struct PreparationLine
{
    QString text;
    bool boxed = true;
};
// The preparation lines of the flags that are set (none: the block is left out).
QList<PreparationLine> preparationLines(const QVariantMap& record);

// The bold lead of the follow-up paragraph: "Reminder.", "Overdue Reminder." or
// "Final Notice." for exactly R, O or F; empty (no paragraph) otherwise.
QString followUpLead(const QString& status);
// The lines beside the lead, `transactionDate` as printed.
QStringList followUpLines(const QString& status, const QString& transactionDate);

// The dealer notes cut into the pieces that flow down the page one after another
// (so that notes longer than a page go on to the next): their lines, and a line
// too long for one page cut between words.
QStringList dealerNoteChunks(const QString& notes);

// The notice as a report (Letter, portrait, half-inch margins): the notice of
// incomplete work or the follow-up notice, by the record's level.
report::Report noticeReport(const DealerNotice& notice);

} // namespace dv
