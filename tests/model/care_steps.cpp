// The dealer list's delete and the care of the database as steps.
#include "backup/backup_status.h"
#include "backup/restore_job.h"
#include "core/clock.h"
#include "dealers/dealer_commands.h"
#include "model/model_commands.h"
#include "repair/purge.h"
#include "repair/purge_session.h"

namespace dv::test::model {

namespace {

Outcome deleteDealerStep(ModelAgency& agency, const QList<int>& args)
{
    const int dealer = pick(agency.dealerKeys(), args[0]);
    if (!dealer || !agency.dm->dealers().locate(dealer))
        return Outcome::skipped(QStringLiteral("no dealers"));
    const QString name = agency.dealerField(dealer, field::Name).toString();
    return Outcome::of(deleteDealer(*agency.dm, agency.prompter, name), agency);
}

// args: days after today; what ended before that day goes.
Outcome purge(ModelAgency& agency, const QList<int>& args)
{
    const QDateTime now = Clock::currentDateTime();
    PurgeSession session(*agency.dm, agency.environment.temporaryFolder(),
                         agency.environment.dataFolder() + QStringLiteral("Repair/"), now.date());
    const PurgeOutcome purged = purgeInventory(agency.dm->connection(), now.addDays(args[0]));
    return Outcome::done(QStringLiteral("%1 series, %2 groups").arg(purged.series).arg(purged.groups));
}

BackupJobSetting jobSetting(ModelAgency& agency)
{
    return {agency.environment, agency.activityLogs, agency.prompter};
}

Outcome ofStatus(int status)
{
    return status == backup_status::Ok ? Outcome::done()
                                       : Outcome::refused(QStringLiteral("status %1").arg(status));
}

// args: archive slot.
Outcome backup(ModelAgency& agency, const QList<int>& args)
{
    if (agency.onServer())
        return Outcome::skipped(QStringLiteral("the server's agency"));
    return ofStatus(backupTo(jobSetting(agency), agency.archivePath(args[0])));
}

// As from the menu: the clerk is signed out (every table closed), the database released for
// the swap, then the clerk signs in again.
Outcome restore(ModelAgency& agency, const QList<int>& args)
{
    const QString archive = agency.archivePath(args[0]);
    if (agency.onServer() || !QFile::exists(archive))
        return Outcome::skipped(QStringLiteral("no archive"));
    DbConnection& db = agency.dm->connection();
    agency.closeTables();
    const int status =
        restoreFrom(jobSetting(agency), archive, {[&db] { db.release(); }, [&db] { db.reopen(); }});
    agency.openTables();
    return ofStatus(status);
}

} // namespace

const QHash<Kind, StepCommand>& careCommands()
{
    static const QHash<Kind, StepCommand> commands{
        {Kind::DeleteDealer, deleteDealerStep},
        {Kind::Purge, purge},
        {Kind::Backup, backup},
        {Kind::Restore, restore},
    };
    return commands;
}

} // namespace dv::test::model
