/*
 * Answers which templates are referred to by rows of other tables, running one query per table in
 * kReferences through forEachReference. A table that does not exist yet is skipped, so a fresh
 * database refers to no template. The callback given to forEachReference decides whether the scan
 * goes on, across tables as well as rows.
 */
#include "database/template_use.h"

#include "database/db_connection.h"

#include <QSqlQuery>

namespace dv {

namespace {

struct TemplateReference
{
    const char* table;
    const char* field;
};

// Each entry pairs a referring table with its column holding a template key; templatesInUse reads
// that column back with toInt.
constexpr TemplateReference kReferences[] = {
    {"IvMaster", "TemplateID"},
    {"TitleMtr", "TemplateID"},
    {"IvOrders", "IvTemplateID"},
};

// Runs `select` (%1 the table, %2 the field) over every referring table that exists
// and hands each row to `row`, which returns whether to go on.
template <typename F>
void forEachReference(const DbConnection& db, const QString& select, const QVariantList& params, F&& row)
{
    for (const TemplateReference& ref : kReferences) {
        const QString table = QString::fromLatin1(ref.table);
        // A missing table is passed over, so the query never runs against it.
        if (!db.tableExists(table))
            continue;
        QSqlQuery q = db.exec(select.arg(SqlDialect::sqlName(table), QString::fromLatin1(ref.field)), params);
        while (q.next())
            if (!row(q))
                return;
    }
}

} // namespace

bool templateInUse(const DbConnection& db, int templateId)
{
    bool used = false;
    forEachReference(db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1"), {templateId},
                     [&](const QSqlQuery&) {
                         used = true;
                         // Returning false ends forEachReference altogether, so no later table is
                         // queried once one reference is found.
                         return false; // one is enough
                     });
    return used;
}

QSet<int> templatesInUse(const DbConnection& db)
{
    QSet<int> keys;
    forEachReference(db, QStringLiteral("SELECT DISTINCT %2 FROM %1 WHERE %2 IS NOT NULL"), {},
                     [&](const QSqlQuery& q) {
                         // A key referred to from several tables or rows is stored once in the
                         // set.
                         keys.insert(q.value(0).toInt());
                         return true;
                     });
    return keys;
}

} // namespace dv
