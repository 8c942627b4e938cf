#pragma once

#include <QString>

namespace dv {

// Item statuses as stored, for the commands that set them.
namespace item_status {
inline const QString Available = QStringLiteral("A");
inline const QString Shipped = QStringLiteral("G");
inline const QString OnHand = QStringLiteral("S");
inline const QString Returned = QStringLiteral("R");
} // namespace item_status

// Title form statuses as stored in TitleDtl.IvStat.
namespace title_status {
inline const QString Available = QStringLiteral("A");
inline const QString Printed = QStringLiteral("1");
inline const QString ValidatedVoid = QStringLiteral("2");
inline const QString NonValidatedVoid = QStringLiteral("3");
} // namespace title_status

// Display texts of the one-letter codes stored in the tables. Only the first
// character of the stored text is compared.

// Item status ("A" -> "Available"); an unlisted code gives "IvStat ? " + the stored text.
QString statusText(const QString& code);
// Item history action ("G" -> "Shipped"); empty for an unlisted code.
QString actionText(const QString& code);
// Title-form history action ("1" -> "Printed"); any unlisted non-empty code is "Received".
QString titleActionText(const QString& code);
// Document-tracking notice level ("F" -> "Final"); empty code "None", unlisted empty.
QString noticeLevelText(const QString& code);
// Dealer state ("A" -> "Active"); an unlisted code gives "IvStat ? " + the stored text.
QString dealerStatusText(const QString& code);
// Items counted as one unit of a tag type: 50 for exactly "P" or "C", else 1.
int caseSize(const QString& tagType);

} // namespace dv
