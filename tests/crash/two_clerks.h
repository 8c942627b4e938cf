#pragma once

#include <QString>
#include <QStringList>

namespace dv::crash {

class CrashAgency;

// Two clerks at two PCs working on one template at once: each ships from it, marks the
// shipment received, changes an item's status, moves the group to the other dealer and
// takes it back, round after round, while the other does the same.

// An agency with two dealers and enough items of the crash template for `rounds` rounds
// of both clerks.
void prepareTwoClerks(CrashAgency& agency, int rounds);
// One clerk's rounds; the commands turned away because the other clerk held the stock
// beyond the wait, counted. Throws dv::Error for any other failure.
int runClerk(CrashAgency& agency, int clerk, int rounds);
// What is wrong with the books afterwards: the consistency check's findings, an item
// shipped twice (groups whose serial ranges overlap, or that count other items than
// they hold), and series whose shipped count disagrees with their groups. Empty when sound.
QStringList twoClerksProblems(CrashAgency& agency);

} // namespace dv::crash
