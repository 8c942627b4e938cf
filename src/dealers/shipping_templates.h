#pragma once

#include <QList>
#include <QString>

namespace dv {

class DbConnection;

// The kinds of stock Assign New Dealer Inventory offers ("Select Inventory View").
enum class InventoryView { All, Plates, Stickers, UniversalForms };

// A template as the list of stock to ship shows it.
struct TemplateToShip
{
    int templateId = 0;
    QString description;
    QString tagType;
};

// The templates that can be shipped to dealers (not titles, not retired; a blank
// tag type or retired flag counts as neither), narrowed to the view's tag types,
// by description.
QList<TemplateToShip> templatesToShip(const DbConnection& db, InventoryView view);

} // namespace dv
