#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace dv::crash {

class CrashAgency;

// Called by a command that commits in several units, after each unit (a state the
// folder may be left in by a stop).
using UnitDone = std::function<void()>;

// A command that writes many rows, with what its folder needs before it can run.
struct CrashCommand
{
    QString name;
    // Brings a practice agency to where the command has much to do.
    std::function<void(CrashAgency&)> prepare;
    std::function<void(CrashAgency&, const UnitDone&)> run;
    // The restore replaces the database file: it runs with the database closed.
    bool needsDatabase = true;
    // The file step that follows the commit is finished by the command's next run, not
    // at start-up: a stop in between leaves the tables done and the files as before
    // (the host batch, set aside when it is applied again).
    bool fileStepOnNextRun = false;
};

const QList<CrashCommand>& crashCommands();
// The command of that name; throws dv::Error for an unknown name.
const CrashCommand& crashCommand(const QString& name);
QStringList crashCommandNames();

// The crash runs' own template, "CRASH RUN FORMS", tracked item by item, and its stock.
void addCrashTemplate(CrashAgency& agency);
int crashTemplateId(CrashAgency& agency);
// Receives `items` items of the crash template after the series received before.
void receiveCrashItems(CrashAgency& agency, int items);
QList<int> crashDealerKeys(CrashAgency& agency);
// Ships `items` items of the crash template to the first dealer; the new group.
int shipCrashItems(CrashAgency& agency, int items);
// The latest group of the crash template, and the keys of a group's items.
int crashGroup(CrashAgency& agency);
QList<int> crashGroupItemKeys(CrashAgency& agency, int groupId);

// Backs the agency up into `archivePath` as the menu command does; the backup status.
int backUp(CrashAgency& agency, const QString& archivePath);

} // namespace dv::crash
