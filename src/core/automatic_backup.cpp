/*
 * Compares times of day to the second, so 10:30:00.250 matches 10:30:00.900; an invalid time never
 * matches.
 */
#include "core/automatic_backup.h"

namespace dv {

bool sameSecondOfDay(const QTime& a, const QTime& b)
{
    const QString form = QStringLiteral("hhmmss");
    return a.isValid() && b.isValid() && a.toString(form) == b.toString(form);
}

} // namespace dv
