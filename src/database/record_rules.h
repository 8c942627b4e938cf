#pragma once

#include <QString>

namespace dv {

// The history action of an item whose status goes from `oldStatus` to `newStatus`:
// "A" gives "F" after "M" (found), else "A"; "D", "G", "R", "V" give themselves;
// "M" gives "L"; "S" and "T" give "T"; anything else gives "".
QString historyAction(const QString& newStatus, const QString& oldStatus);

// The same for title forms: "1", "2", "3" give themselves; "A" gives "F" after "2"
// or "3", else "A"; anything else gives "".
QString titleHistoryAction(const QString& newStatus, const QString& oldStatus);

// A retired flag read as a boolean: true when it begins with "T", "t", "Y" or "y".
bool isRetiredFlag(const QString& flag);

} // namespace dv
