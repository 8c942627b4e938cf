#pragma once

#include <QSet>

namespace dv {

class DbConnection;

// Rows that refer to a template by its TemplateIdCode: series in the vault
// (IvMaster.TemplateID), title-form series (TitleMtr.TemplateID) and order lines
// (IvOrders.IvTemplateID). A table not yet created refers to none.

// Whether any of them refers to template `templateId`.
bool templateInUse(const DbConnection& db, int templateId);

// The keys of every template that one of them refers to.
QSet<int> templatesInUse(const DbConnection& db);

} // namespace dv
