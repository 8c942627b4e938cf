#pragma once

#include "report/report.h"

#include <QString>
#include <QStringList>

namespace dv {

class DbConnection;

// The reports of the vault reporting screen, in the order it offers them.
enum class VaultReportKind { Levels, Shipping, Detail, Summary, InVault };

// "Agency Inventory Levels", "ZEB Agency In-Transit Inventory", "Vault Inventory
// Detail Status", "Vault Inventory Summary" or "Vault Inventory".
QString vaultReportTitle(VaultReportKind kind);

// The report over every series of the active templates, or only over those
// whose description is one of `descriptions` when any are given (templates
// marked retired never appear). Its query runs when the report is laid out,
// and its rows are read forward as the pages are. Letter, portrait: the title
// on the first page, the date and time of printing and "Page n" at the foot of
// every page (the Summary prints its title and page number at the head of
// every page).
report::Report vaultReport(VaultReportKind kind, const DbConnection& db,
                           const QStringList& descriptions = {});

} // namespace dv
