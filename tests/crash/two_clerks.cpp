/*
 * Drives two clerks against one agency template and checks the books afterwards. prepareTwoClerks
 * makes sure there are at least two dealers, adds the crash template and receives enough items.
 * runClerk repeats clerkRound, counting the rounds turned away by the other clerk's hold and
 * rethrowing any other Error. twoClerksProblems gathers the consistency check's findings plus
 * three counting queries on the template. runClerk needs prepareTwoClerks first, since it reads
 * the second dealer with at(1).
 */
#include "crash/two_clerks.h"

#include "core/errors.h"
#include "core/vocabularies.h"
#include "crash/crash_agency.h"
#include "crash/crash_commands.h"
#include "database/field_names.h"
#include "database/sql_dialect.h"
#include "dealers/dealer_group_commands.h"
#include "dealers/shipping.h"
#include "repair/consistency_check.h"

#include <QSqlDriver>
#include <QSqlQuery>

namespace dv::crash {

namespace {

// prepareTwoClerks sizes the stock from this count, so shipping more per round needs no other
// change.
constexpr int kItemsPerShipment = 3;

// The plain sentence a command gives when the other clerk held the stock too long.
bool turnedAway(const Error& e)
{
    // The error built here has native code "5" and is named busy. A turned-away command is
    // recognised only when its message is exactly the text storageProblemText gives for it.
    QSqlError busy(QString(), QString(), QSqlError::StatementError, QStringLiteral("5"));
    return e.message() == storageProblemText(QSqlDriver::SQLite, busy);
}

// One round: ship, mark received, change the first item's status, move the group to
// the other dealer and back. The prompter's messages are the clerk's to read; a
// refusal stops the run.
void clerkRound(CrashAgency& agency, int dealerId, int otherDealerId)
{
    const ShipmentOutcome shipped = shipManualOrder(agency.dm(), agency.prompter(), agency.detailLog(),
                                                    dealerId, crashTemplateId(agency), kItemsPerShipment);
    // A refusal or a zero group id becomes an Error whose text is not the busy one, so runClerk
    // rethrows it and the run stops.
    if (agency.prompter().refused() || shipped.groupId == 0)
        throw Error(QStringLiteral("The shipment was refused: ") +
                    agency.prompter().shown().join(QLatin1Char(' ')));
    const int group = shipped.groupId;
    setGroupPrinted(agency.dm(), group, true);
    markGroupReceived(agency.dm(), group);
    // mid(0, 1) keeps only the first item key, or nothing when the group has no items.
    changeItemStatus(agency.dm(), group, crashGroupItemKeys(agency, group).mid(0, 1), QStringLiteral("M"));
    // Moving there and back leaves a sound group with the shipping clerk's dealer at the end of
    // the round.
    changeGroupDealer(agency.dm(), group, otherDealerId);
    changeGroupDealer(agency.dm(), group, dealerId);
}

QVariant value(CrashAgency& agency, const QString& sql, const QVariantList& params = {})
{
    QSqlQuery q = agency.dm().connection().exec(sql, params);
    // Gives the first column of the first row, or a null QVariant when there are none; toInt then
    // gives 0, which counts as nothing wrong.
    return q.next() ? q.value(0) : QVariant();
}

void addDealers(CrashAgency& agency)
{
    for (const QString& name : {QStringLiteral("FIRST CLERK MOTORS"), QStringLiteral("SECOND CLERK MOTORS")})
        agency.dm().dealers().insert(
            {{field::Name, name}, {field::ZEBCode, name.left(5)}, {field::DMVLicense, name.left(8)}});
}

} // namespace

void prepareTwoClerks(CrashAgency& agency, int rounds)
{
    // Dealers are added only when fewer than two exist, so existing dealers are kept and reused.
    if (crashDealerKeys(agency).size() < 2)
        addDealers(agency);
    addCrashTemplate(agency);
    // For 10 rounds this receives 2·10·3+10 = 70 items: three per round for each of the two
    // clerks, plus 10 spare.
    receiveCrashItems(agency, 2 * rounds * kItemsPerShipment + 10);
}

int runClerk(CrashAgency& agency, int clerk, int rounds)
{
    const QList<int> dealers = crashDealerKeys(agency);
    // Clerk 0 ships to dealers[0] and moves to dealers[1], clerk 1 the other way round; larger
    // numbers are taken modulo 2.
    const int dealerId = dealers.at(clerk % 2);
    const int otherDealerId = dealers.at((clerk + 1) % 2);
    int away = 0;
    for (int round = 0; round < rounds; ++round) {
        try {
            clerkRound(agency, dealerId, otherDealerId);
        } catch (const Error& e) {
            // Only the busy refusal is counted; that round is skipped, not retried.
            if (!turnedAway(e))
                throw;
            ++away;
        }
    }
    return away;
}

QStringList twoClerksProblems(CrashAgency& agency)
{
    const ConsistencyReport report = checkConsistency(agency.dm().connection());
    QStringList problems = report.balanced() ? QStringList() : report.lines();
    // Each counts the rows of the crash template that are wrong: (what is wrong, statement).
    const QList<std::pair<QString, QString>> checks{
        {QStringLiteral("pairs of groups share serials"),
         QStringLiteral("SELECT COUNT(*) FROM IvGroups a JOIN IvGroups b ON a.GroupIdCode < b.GroupIdCode "
                        "AND a.IvMasterID = b.IvMasterID AND a.IvSerialBeg <= b.IvSerialEnd "
                        "AND b.IvSerialBeg <= a.IvSerialEnd JOIN IvMaster m ON m.MasterIdCode = a.IvMasterID "
                        "WHERE m.TemplateID = ?")},
        {QStringLiteral("groups count other items than they hold"),
         QStringLiteral("SELECT COUNT(*) FROM IvGroups g JOIN IvMaster m ON m.MasterIdCode = g.IvMasterID "
                        "WHERE m.TemplateID = ? AND g.IvCount <> (SELECT COUNT(*) FROM IvDetail d "
                        "WHERE d.IvGroupID = g.GroupIdCode)")},
        {QStringLiteral("series disagree with their groups"),
         QStringLiteral(
             "SELECT COUNT(*) FROM IvMaster m WHERE m.TemplateID = ? AND m.IvCount - m.IvAvailable "
             "<> (SELECT COALESCE(SUM(g.IvCount), 0) FROM IvGroups g WHERE g.IvMasterID = "
             "m.MasterIdCode)")}};
    // Each query is bound to the crash template's id. The overlap test a.Beg <= b.End and b.Beg <=
    // a.End, with a.GroupIdCode < b.GroupIdCode, counts each overlapping pair once. The series
    // check compares IvCount minus IvAvailable with the sum of its groups' counts. A count of 3 is
    // reported as, for example, "3 pairs of groups share serials".
    for (const auto& [what, sql] : checks)
        if (const int wrong = value(agency, sql, {crashTemplateId(agency)}).toInt(); wrong > 0)
            problems.append(QStringLiteral("%1 %2").arg(wrong).arg(what));
    return problems;
}

} // namespace dv::crash
