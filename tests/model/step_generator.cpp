/*
 * Draws random steps for the model test. applicable keeps only the kinds that the agency's current
 * counts give something to act on, next makes a weighted draw among them, and argumentsOf fills in
 * arguments laid out as that kind's pattern expects. All randomness comes from the one mt19937
 * seeded in the constructor, so a seed given the same counts at each call yields the same steps.
 */
#include "model/step_generator.h"

namespace dv::test::model {

bool applicable(Kind kind, const AgencyCounts& c)
{
    // Kinds that fall to the default are Receive, ShipByHand, ImportOrder, ReceiveTitles, Purge
    // and Backup; these are always drawable.
    switch (kind) {
    case Kind::DeleteSeries:
    case Kind::ReturnSeries:
        return c.series > 0;
    case Kind::UpdateDetail:
        return c.itemSeries > 0;
    case Kind::DeleteDealer:
        // Delete Dealer is drawn only while at least three dealers exist.
        return c.dealers > 2;
    case Kind::ProcessOrder:
        return c.purchaseOrders > 0;
    case Kind::PackingCommit:
    case Kind::Received:
    case Kind::Returned:
    case Kind::ChangeDealer:
        return c.groups > 0;
    case Kind::ChangeStatus:
        return c.itemGroups > 0;
    case Kind::HostBatch:
        return c.items > 0;
    case Kind::PrintTitles:
        return c.availableForms > 0;
    case Kind::TitleStatus:
    case Kind::DeleteTitleSeries:
        return c.titleSeries > 0;
    case Kind::Restore:
        return c.archives > 0;
    default:
        return true;
    }
}

int StepGenerator::between(int low, int high)
{
    // qMax keeps the range valid when high is below low, as with an empty list: between(0, -1)
    // returns 0 rather than building an invalid distribution.
    return std::uniform_int_distribution<int>(low, qMax(low, high))(m_random);
}

Step StepGenerator::next(const AgencyCounts& counts)
{
    QList<const KindInfo*> candidates;
    int total = 0;
    for (const KindInfo& info : kindInfos())
        if (applicable(info.kind, counts)) {
            candidates.append(&info);
            total += info.weight;
        }
    // Example: with candidate weights 10, 3 and 2, total is 15. A draw of 12 passes the first
    // (12-10 = 2) and stops at the second (2-3 = -1).
    int draw = between(1, total);
    for (const KindInfo* info : candidates) {
        draw -= info->weight;
        if (draw <= 0)
            return {info->kind, argumentsOf(info->kind, counts)};
    }
    // Receive is always applicable, so total is at least 10 and the loop returns first; this only
    // keeps every path returning a step.
    return {Kind::Receive, receiveArguments(counts)};
}

QList<int> StepGenerator::receiveArguments(const AgencyCounts& counts)
{
    const int t = between(0, int(modelTemplates().size()) - 1);
    // Mostly the next free numbers, sometimes a gap, sometimes an overlap with the last series.
    const int shift = chance(70) ? 0 : between(-3, 3);
    // qMax keeps the first number at least 1 after a negative shift. Serial templates get 1 to 12
    // units; the quantity template gets 1 to 30.
    return {t, qMax(1, counts.nextNumber[t] + shift),
            modelTemplates()[t].prefix.isEmpty() ? between(1, 30) : between(1, 12)};
}

QList<int> StepGenerator::itemRun(int groupOrSeries, int mostItems, int letterCount)
{
    // Arguments in order are the group or series ordinal, the first item ordinal, a run length (1
    // to 3 four times in five, else 4 to 12) and an index into the given letter list.
    return {groupOrSeries, ordinal(mostItems), chance(80) ? between(1, 3) : between(4, 12),
            between(0, letterCount - 1)};
}

QList<int> StepGenerator::argumentsOf(Kind kind, const AgencyCounts& c)
{
    const int templateCount = int(modelTemplates().size());
    switch (kind) {
    case Kind::Receive:
        return receiveArguments(c);
    case Kind::UpdateDetail:
        return itemRun(ordinal(c.itemSeries), c.mostSeriesItems, int(letters('s').size()));
    case Kind::ShipByHand:
        return {ordinal(c.dealers), between(0, templateCount - 1),
                chance(90) ? between(1, 6) : between(7, 40)};
    case Kind::ImportOrder:
        // The count can be 0, and the last argument is the PO number the pattern prints.
        return {ordinal(c.dealers), between(0, templateCount - 1), between(0, 10), between(1, 3)};
    case Kind::ProcessOrder:
        return {ordinal(c.purchaseOrders)};
    case Kind::PackingCommit:
    case Kind::DeleteDealer:
        return {ordinal(c.dealers)};
    case Kind::ChangeDealer:
        return {ordinal(c.groups), ordinal(c.dealers)};
    case Kind::ChangeStatus:
        return itemRun(ordinal(c.itemGroups), c.mostGroupItems, int(letters('l').size()));
    case Kind::HostBatch:
        return {ordinal(c.items), between(1, 4), between(0, int(letters('h').size()) - 1)};
    case Kind::ReceiveTitles:
        return {qMax(1, c.nextTitleNumber + (chance(80) ? 0 : between(-2, 2))), between(1, 8)};
    case Kind::PrintTitles:
        return {ordinal(c.availableForms), between(1, 4), chance(70) ? 0 : between(1, 2)};
    case Kind::TitleStatus:
        // The form argument ranges up to four past the number of available forms.
        return {between(1, qMax(1, c.availableForms + 4)), between(0, int(letters('f').size()) - 1)};
    case Kind::Purge:
        return {between(0, 2)};
    case Kind::Backup:
    case Kind::Restore:
        return {between(1, 2)};
    // Reached by DeleteSeries, ReturnSeries, Received, Returned and DeleteTitleSeries; of these,
    // Received and Returned take a group ordinal.
    default: // the series, group or title series ordinals
        return {ordinal(kind == Kind::DeleteTitleSeries                    ? c.titleSeries
                        : kind == Kind::Received || kind == Kind::Returned ? c.groups
                                                                           : c.series)};
    }
}

} // namespace dv::test::model
