/*
 * Maps an item's or title form's status change to the one-letter action its history row records,
 * and reads a retired flag as a boolean; the functions keep no state.
 */
#include "database/record_rules.h"

namespace dv {

QString historyAction(const QString& newStatus, const QString& oldStatus)
{
    if (newStatus == QLatin1String("A"))
        return oldStatus == QLatin1String("M") ? QStringLiteral("F") : QStringLiteral("A");
    if (newStatus == QLatin1String("M"))
        return QStringLiteral("L");
    if (newStatus == QLatin1String("S") || newStatus == QLatin1String("T"))
        return QStringLiteral("T");
    // Reached only after the special cases above.
    for (const char* same : {"D", "G", "R", "V"})
        if (newStatus == QLatin1String(same))
            return newStatus;
    return {};
}

QString titleHistoryAction(const QString& newStatus, const QString& oldStatus)
{
    for (const char* same : {"1", "2", "3"})
        if (newStatus == QLatin1String(same))
            return newStatus;
    if (newStatus == QLatin1String("A"))
        return (oldStatus == QLatin1String("2") || oldStatus == QLatin1String("3")) ? QStringLiteral("F")
                                                                                    : QStringLiteral("A");
    return {};
}

bool isRetiredFlag(const QString& flag)
{
    // Only the first character decides: "Yes" and "true" give true, while "N" or an empty flag
    // gives false.
    return !flag.isEmpty() && QStringLiteral("TtYy").contains(flag.front());
}

} // namespace dv
