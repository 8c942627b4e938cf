#pragma once

#include "core/vocabularies.h"
#include "inventory/history_report.h"

#include <QList>
#include <QString>
#include <optional>

namespace dv {

class DataModule;
class DbConnection;
class Prompter;

// The entries of the Title History status box and the statuses they stand for.
struct TitleStatusChoice
{
    QString caption;
    QString status;
};
QList<TitleStatusChoice> titleStatusChoices();

// A title series (TitleMtr row) as the Title Inventory commands read it.
struct TitleSeries
{
    int masterId = 0;
    QString serialBeg;
    QString serialEnd;
    int count = 0;
    int available = 0;
    int templateId = 0;
};

// The series with that MasterIdCode; none for 0 or an unknown ID.
std::optional<TitleSeries> readTitleSeries(const DbConnection& db, int masterId);

// Master Title Inventory: the available forms over every title series, shown as
// "<total> Titles Available". Returns the total.
int showTitlesAvailable(const DbConnection& db, Prompter& prompter);

// Deletes the series, its forms and their history rows, in one transaction, when
// none of its forms has left status "A" (its available count still equals its
// count) and the clerk confirms. The count is read again under the stock lock: a
// form printed meanwhile from another PC throws dv::Error with the refusal. True
// when the series was deleted.
bool deleteTitleSeries(DataModule& dm, Prompter& prompter, int masterId);

// How many history rows the form has.
int titleHistoryRowCount(const DbConnection& db, int detailId);
// "No History Available for <serial>".
QString noTitleHistoryText(const QString& serial);
// "Title History - <serial>": the Title History dialog's caption and the report's title.
QString titleHistoryCaption(const QString& serial);

// The form's status as stored; empty for an unknown form.
QString titleFormStatus(const DbConnection& db, int detailId);

// A supervisor's correction of a form's status: sets IvStat (stamped, with its
// history row) and moves the series' available count by one when the form comes
// into or leaves "A", all in one transaction. Nothing changes when the form already
// has that status. True when it changed.
bool changeTitleStatus(DataModule& dm, int detailId, const QString& newStatus);

// The form's history rows, oldest first, as the history report prints them:
// ActionStr, IvClerk, IvModDate (as stored), OldStatStr and StatStr.
QList<QVariantMap> titleHistoryRows(const DbConnection& db, int detailId);
// The columns of a title form's history report (no location: forms never leave the agency).
QList<ReportColumn> titleHistoryColumns();

} // namespace dv
