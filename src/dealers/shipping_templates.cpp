/*
 * Lists the item templates that can be shipped, optionally narrowed by inventory view. tagTypesOf
 * maps a view to its tag-type codes, and templatesToShip builds a parameterised query whose IN
 * list has one placeholder per code.
 */
#include "dealers/shipping_templates.h"

#include "database/db_connection.h"

#include <QVariantList>

namespace dv {

namespace {

// The tag types of a view; empty: every tag type.
QStringList tagTypesOf(InventoryView view)
{
    switch (view) {
    case InventoryView::Plates:
        return {QStringLiteral("P"), QStringLiteral("C")};
    case InventoryView::Stickers:
        return {QStringLiteral("Y"), QStringLiteral("M")};
    case InventoryView::UniversalForms:
        return {QStringLiteral("R")};
    case InventoryView::All:
        break;
    }
    // All falls through to here, so no IN clause is added and every tag type passes.
    return {};
}

} // namespace

QList<TemplateToShip> templatesToShip(const DbConnection& db, InventoryView view)
{
    QString sql = QStringLiteral("SELECT TemplateIdCode, IvDescription, IvTagType FROM IvTplate "
                                 "WHERE (IvTagType IS NULL OR IvTagType <> ?) "
                                 "AND (IvRetired IS NULL OR IvRetired <> ?)");
    QVariantList params{QStringLiteral("T"), QStringLiteral("Y")};
    if (const QStringList tagTypes = tagTypesOf(view); !tagTypes.isEmpty()) {
        // For Plates this appends " AND IvTagType IN (?, ?)" and params grows from two to four
        // values, in the same order as the placeholders.
        sql += QStringLiteral(" AND IvTagType IN (%1)")
                   .arg(QStringList(tagTypes.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        for (const QString& tagType : tagTypes)
            params.append(tagType);
    }
    sql += QStringLiteral(" ORDER BY IvDescription");
    QSqlQuery q = db.exec(sql, params);
    QList<TemplateToShip> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
    return out;
}

} // namespace dv
