// The vault's and the title inventory's commands as steps.
#include "core/clock.h"
#include "inventory/receiving.h"
#include "inventory/sequence_control.h"
#include "inventory/title_inventory.h"
#include "inventory/vault_commands.h"
#include "model/model_commands.h"
#include "support/file_contents.h"

namespace dv::test::model {

namespace {

// A saved receipt is reported with its new series key. Otherwise the refusal is the last message
// the prompter showed.
Outcome received(const ModelAgency& agency, const ReceiptOutcome& receipt)
{
    return receipt.saved() ? Outcome::done(QStringLiteral("series %1").arg(receipt.masterId))
                           : Outcome::refused(agency.prompter.last());
}

// args: template, first number, count.
Outcome receive(ModelAgency& agency, const QList<int>& args)
{
    // value() falls back to a default template for an index outside the list instead of asserting.
    const ModelTemplate& t = modelTemplates().value(args[0]);
    const ReceivingTemplate tpl = agency.tpl(t.description);
    const QString count = QString::number(args[2]);
    // Quantity-only templates get just a count. Serial ones get first and last serials from the
    // first number and the count, so number 15 with count 7 spans 15 to 21.
    const ReceivingEntry entry =
        tpl.quantitiesOnly() ? ReceivingEntry{{}, {}, count}
                             : ReceivingEntry{ModelAgency::serial(args[0], args[1]),
                                              ModelAgency::serial(args[0], args[1] + args[2] - 1), count};
    return received(agency, receiveSeries(*agency.dm, agency.prompter, tpl, entry));
}

Outcome onSeries(ModelAgency& agency, int ordinal, const std::function<bool(int)>& command)
{
    // A zero key from pick is taken as no series, and the step is skipped rather than refused.
    const int masterId = pick(agency.seriesKeys(), ordinal);
    return masterId ? Outcome::of(command(masterId), agency) : Outcome::skipped(QStringLiteral("no series"));
}

// args: series, first item, count, status.
Outcome changeDetail(ModelAgency& agency, const QList<int>& args)
{
    const int masterId = pick(agency.itemSeriesKeys(), args[0]);
    // The run is chosen among the picked series' items; an empty run skips the step.
    const QList<int> items = pickRun(agency.seriesItems(masterId), args[1], args[2]);
    if (items.isEmpty())
        return Outcome::skipped(QStringLiteral("no items"));
    const DetailUpdate update = updateDetail(*agency.dm, masterId, items, letters('s').value(args[3]));
    return update.done() ? Outcome::done() : Outcome::refused(update.refusal);
}

// args: first number, count.
Outcome receiveTitles(ModelAgency& agency, const QList<int>& args)
{
    // Only the template whose serial description equals kTitleForms is used. It goes through the
    // same receiveSeries as vault stock, marked as title stock.
    for (const ReceivingTemplate& tpl : titleTemplates(agency.dm->connection()))
        if (tpl.serial.description == ModelAgency::kTitleForms)
            return received(agency, receiveSeries(*agency.dm, agency.prompter, tpl,
                                                  {ModelAgency::titleSerial(args[0]),
                                                   ModelAgency::titleSerial(args[0] + args[1] - 1),
                                                   QString::number(args[1])},
                                                  ReceivingStock::Titles));
    return Outcome::skipped(QStringLiteral("no title template"));
}

// A title file the host sent, in the reports folder with its TitlePrn row.
PrintedTitleFile titleFile(ModelAgency& agency)
{
    PrintedTitleFile file;
    // The name follows the TitlePrn row count, so each print run gets a new file, for example
    // DVTITLE.3 when two rows exist.
    file.hostFileName = QStringLiteral("DVTITLE.%1").arg(agency.rows(QStringLiteral("TitlePrn")) + 1);
    file.fileDate = Clock::currentDateTime().date();
    file.path = agency.environment.reportsFolder() + file.hostFileName;
    // The file holds only its own name and a CRLF, and it is written to disk before its row is
    // inserted.
    file.contents = file.hostFileName.toLatin1() + "\r\n";
    writeFile(file.path, file.contents);
    file.titleId = agency.dm->titlesToPrint().insert({{field::HostFileName, file.hostFileName},
                                                      {field::TitleFileDate, file.fileDate},
                                                      {field::Printed, false}});
    return file;
}

// args: first available form, forms used, of which spoiled (the last ones).
Outcome printTitles(ModelAgency& agency, const QList<int>& args)
{
    const QList<TitleForm> forms = availableTitleForms(agency.dm->connection());
    if (forms.isEmpty())
        return Outcome::skipped(QStringLiteral("no title forms"));
    // Ordinals count round over the available forms: with 5 forms, ordinal 7 gives (7-1) % 5 = 1,
    // the second form.
    const qsizetype first = (qMax(args[0], 1) - 1) % forms.size();
    // mid stops at the list's end, so the run can be shorter than asked.
    const QList<TitleForm> run = forms.mid(first, qMax(args[1], 1));
    // At least one form of the run stays good. A run of 2 with 2 spoiled asked spoils only 1, and
    // a run of 1 spoils none.
    const int spoiled = qMin(args[2], int(run.size()) - 1);
    QStringList voids;
    for (qsizetype i = run.size() - spoiled; i < run.size(); ++i)
        voids.append(run[i].serial);
    // The check gets one range from the run's first serial to its last, the spoiled serials, and
    // the count of good forms.
    const PrintRunCheck check =
        checkPrintRun(forms, {{run.first().serial, run.last().serial}}, voids, int(run.size()) - spoiled);
    if (!check.plan)
        return Outcome::refused(check.refusal);
    // applyPrintRun signals success with an empty refusal. The title file and its row are created
    // only after the check passed.
    const QString refusal = applyPrintRun(*agency.dm, *check.plan, titleFile(agency));
    return refusal.isEmpty() ? Outcome::done() : Outcome::refused(refusal);
}

// args: form, status.
Outcome changeTitleForm(ModelAgency& agency, const QList<int>& args)
{
    const int form = pick(agency.titleFormKeys(), args[0]);
    if (!form)
        return Outcome::skipped(QStringLiteral("no title forms"));
    // A false return is reported as the form already having that status.
    return changeTitleStatus(*agency.dm, form, letters('f').value(args[1]))
               ? Outcome::done()
               : Outcome::refused(QStringLiteral("the form has that status"));
}

Outcome deleteTitles(ModelAgency& agency, const QList<int>& args)
{
    const int masterId = pick(agency.titleSeriesKeys(), args[0]);
    if (!masterId)
        return Outcome::skipped(QStringLiteral("no title series"));
    return Outcome::of(deleteTitleSeries(*agency.dm, agency.prompter, masterId), agency);
}

} // namespace

const QHash<Kind, StepCommand>& vaultCommands()
{
    // The series lambdas capture the agency by reference, and onSeries calls them before
    // returning, so the reference is still live.
    static const QHash<Kind, StepCommand> commands{
        {Kind::Receive, receive},
        {Kind::DeleteSeries,
         [](ModelAgency& a, const QList<int>& args) {
             return onSeries(a, args[0], [&](int m) { return deleteSeries(*a.dm, a.prompter, m); });
         }},
        {Kind::ReturnSeries,
         [](ModelAgency& a, const QList<int>& args) {
             return onSeries(a, args[0], [&](int m) { return returnSeries(*a.dm, a.prompter, m); });
         }},
        {Kind::UpdateDetail, changeDetail},
        {Kind::ReceiveTitles, receiveTitles},
        {Kind::PrintTitles, printTitles},
        {Kind::TitleStatus, changeTitleForm},
        {Kind::DeleteTitleSeries, deleteTitles},
    };
    return commands;
}

} // namespace dv::test::model
