#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace dv {

class DataModule;

// Changing the ordered quantity of a pending order line before it is filled.

// What the quantity dialog offers for a line.
struct OrderQuantityEntry
{
    int lineId = 0;
    QString dealerName;  // the dialog's caption
    QString description; // "(<OrderQty>) <IvDescription>"
    QVariant orderQty;   // where the entry starts (blank: null)
    int step = 1;        // the arrows' step: the template's case size
    int maximum = 100;   // where the arrows stop: 100 cases
    bool typing = true;  // digits can be typed; plates ("P", "C") change by the arrows only
};

// "(%s) %s" with the quantity (blank when there is none) and the description.
QString orderQuantityLabel(const QVariant& orderQty, const QString& description);

// The entry for the line; none when the line is gone, is not pending, or its
// template (IvTemplateID) is not found.
std::optional<OrderQuantityEntry> orderQuantityEntry(DataModule& dm, int lineId);

// The changes "Ok" makes to `line` for the text of the entry; none when the entry,
// read as a whole number (0 when it is not one), equals OrderQty (blank counts as
// 0). OrderQty takes the entry (an empty entry leaves it blank), BackOrderQty
// follows when it is not blank, and OrderChangeFlag becomes "R" when it is blank.
std::optional<QVariantMap> changeOrderQuantity(const QVariantMap& line, const QString& entry);

// Saves the change of the line's quantity to `entry`; false when nothing changed
// (the quantity is the same, or the line is gone or no longer pending).
bool saveOrderQuantity(DataModule& dm, int lineId, const QString& entry);

} // namespace dv
