/*
 * Holds the agency's database connection, its named table views and their models, and opens and
 * closes them in groups as screens need them. Each open step makes missing tables and indexes,
 * runs the upgrades tied to that table, and opens the step's views, stopping at the first failure.
 * A CommandScope brackets a command: it fixes the clerk name, clears the ledger's set of changed
 * tables and records view positions. After a commit only the views of changed tables are read
 * again; after a rollback every open view is. Masters are read before their linked views.
 */
#include "database/data_module.h"

#include "database/agency_database.h"

#include "core/app_environment.h"
#include "core/config_keys.h"
#include "core/errors.h"
#include "database/record_rules.h"
#include "database/table_setup.h"

#include <QDir>
#include <QSqlQuery>
#include <algorithm>

namespace dv {

namespace {

// Blank tag types and retired flags are stored as NULL, which a plain "<>" would
// drop; they count as "not T" and "not Y".
const QString templateFilterBase = QStringLiteral("(IvTagType IS NULL OR IvTagType <> 'T')");
// It is appended to templateFilterBase, so hiding retired templates keeps the tag-type filter in
// place.
const QString hideRetiredClause = QStringLiteral(" AND (IvRetired IS NULL OR IvRetired <> 'Y')");

// The series of a group whose template is retired, as IsRetiredFlag reads the flag.
const QString retiredSeriesSql =
    QStringLiteral("SELECT ivt.IvRetired FROM IvMaster ivm, IvTplate ivt "
                   "WHERE ivm.TemplateID = ivt.TemplateIdCode AND ivm.MasterIdCode = %1");
// A group is hidden when its series' template has a retired flag starting with T, t, Y or y; a
// group whose series or template is missing stays shown, because NOT EXISTS then holds.
const QString groupFilter =
    QStringLiteral("NOT EXISTS (SELECT 1 FROM IvMaster ivm, IvTplate ivt "
                   "WHERE ivm.TemplateID = ivt.TemplateIdCode AND ivm.MasterIdCode = IvGroups.IvMasterID "
                   "AND SUBSTR(ivt.IvRetired, 1, 1) IN ('T', 't', 'Y', 'y'))");

// How many masters stand above a view.
int masterDepth(const TableCursor& view)
{
    // The count climbs the master links; a view with no master has depth 0, which sorts first.
    int depth = 0;
    for (const TableCursor* master = view.master(); master; master = master->master())
        ++depth;
    return depth;
}

} // namespace

// Only the outermost scope acts: a nested scope finds the clerk already set and leaves the clerk
// and the saved positions alone.
DataModule::CommandScope::CommandScope(DataModule& dm) : m_dm(dm), m_outer(!dm.m_commandClerk)
{
    if (!m_outer)
        return;
    // The clerk is fixed for the whole command, so clerk() gives the same name throughout, even if
    // the configuration changes meanwhile.
    m_dm.m_commandClerk = config_keys::userId(m_dm.m_config);
    // Changes recorded before the command are discarded, so committed() sees only this command's
    // tables.
    m_dm.m_ledger->takeChangedTables();
    // Only open views are recorded, and only their current keys.
    for (TableCursor* view : std::as_const(m_dm.m_views))
        if (view->isOpen())
            m_positions.insert(view, view->currentKey());
}

DataModule::CommandScope::~CommandScope()
{
    if (m_outer)
        m_dm.m_commandClerk.reset();
}

void DataModule::CommandScope::rolledBack() const
{
    if (!m_outer)
        return;
    // The undone changes are dropped so that a later commit does not report them.
    m_dm.m_ledger->takeChangedTables();
    m_dm.readViewsAgain(m_positions);
}

void DataModule::CommandScope::committed() const
{
    // takeChangedTables also clears the set; when it is empty, readViewsOf returns at once.
    if (m_outer)
        m_dm.readViewsOf(m_dm.m_ledger->takeChangedTables());
}

DataModule::DataModule(const AppEnvironment& environment, const IniFile& config, QObject* parent)
    : QObject(parent), m_env(environment), m_config(config)
{
    // The connection comes first because the ledger and the views are built on it; the ledger asks
    // this object for the clerk each time, so the clerk fixed by a command applies.
    m_db = openAgencyDatabase(environment);
    m_ledger = std::make_unique<StockLedger>(*m_db, [this] { return clerk(); });
    upgradeRetiredFlag(*m_db);
    defineViews();
    defineLinks();
}

DataModule::~DataModule()
{
    // Models go before views because each model refers to its view; signals are blocked so that
    // deleting the views notifies nothing during teardown.
    qDeleteAll(m_sources);
    m_sources.clear();
    for (TableCursor* v : std::as_const(m_views))
        v->blockSignals(true);
    qDeleteAll(m_views);
}

TableCursor& DataModule::view(const QString& name) const
{
    TableCursor* v = m_views.value(name);
    // An unknown name throws rather than giving null, so every caller can use the reference
    // directly.
    if (!v)
        throw Error(QStringLiteral("The data module has no view %1.").arg(name));
    return *v;
}

TableCursor& DataModule::addView(const QString& name, const QString& table, QList<ViewField> fields)
{
    auto* v = new TableCursor(*m_db, name, table);
    // setFields is called only for a non-empty list.
    if (!fields.isEmpty())
        v->setFields(std::move(fields));
    m_views.insert(name, v);
    return *v;
}

ViewModel& DataModule::model(TableCursor& v)
{
    // This takes a reference into the hash: the first call for a view inserts null and makes the
    // model, and later calls reuse it, one model per view.
    ViewModel*& model = m_sources[&v];
    if (!model)
        model = new ViewModel(v);
    return *model;
}

QString DataModule::clerk() const
{
    // Inside a command this is the fixed clerk; otherwise the configured user ID is read on each
    // call.
    return m_commandClerk ? *m_commandClerk : config_keys::userId(m_config);
}

bool DataModule::openGroup(const QList<GroupStep>& steps)
{
    for (const GroupStep& step : steps) {
        // A table that cannot be made stops the group with false, and views opened by earlier
        // steps stay open.
        if (!createTableIfMissing(*m_db, tableDefinition(step.table)))
            return false;
        createMissingIndexes(*m_db, tableDefinition(step.table));
        // The dealer-status upgrade runs only when the dealer table is part of the group.
        if (step.table == QLatin1String("DVDealer"))
            upgradeDealerStatus(*m_db);
        // The template step goes through openTemplates instead of opening its listed views.
        if (step.table == QLatin1String("IvTplate")) {
            if (!openTemplates())
                return false;
            continue;
        }
        // A step with no views, such as HostFiles, only makes its table and indexes.
        for (const QString& name : step.views)
            if (!view(name).open())
                return false;
    }
    return true;
}

// The template import runs with the template view closed, then the view opens again.
bool DataModule::openTemplates()
{
    templates().close();
    const TemplateImport import = importTemplates(*m_db, m_env.tablesExportFolder());
    const bool opened = templates().open();
    // The message about kept templates is sent after the view reopens, even when reopening failed.
    if (!import.kept.isEmpty())
        Q_EMIT templatesKept(keptTemplatesMessage(import.kept));
    return opened;
}

void DataModule::closeViews(const QStringList& names)
{
    for (const QString& name : names)
        view(name).close();
}

bool DataModule::openDealerTables()
{
    return openGroup({{QStringLiteral("DVAgency"), {QStringLiteral("agency")}},
                      {QStringLiteral("DVDealer"), {QStringLiteral("dealers")}},
                      {QStringLiteral("DVContct"), {QStringLiteral("contacts")}}});
}

bool DataModule::openInventoryTables()
{
    return openGroup({{QStringLiteral("IvTplate"), {QStringLiteral("templates")}},
                      {QStringLiteral("IvMaster"), {QStringLiteral("series")}},
                      {QStringLiteral("IvGroups"), {QStringLiteral("groups")}},
                      {QStringLiteral("IvDetail"), {QStringLiteral("items")}},
                      {QStringLiteral("IvHistry"), {QStringLiteral("itemHistory")}},
                      {QStringLiteral("IvOrders"), {QStringLiteral("orderLines")}},
                      {QStringLiteral("HostFiles"), {}},
                      {QStringLiteral("OrderImports"), {}},
                      {QStringLiteral("PendingShipments"), {}},
                      {QStringLiteral("PendingExceptions"), {}},
                      {QStringLiteral("PendingOrders"), {}},
                      {QStringLiteral("HostFileRefusals"), {}},
                      {QStringLiteral("DVLock"), {}}});
}

bool DataModule::openDocTrackingTable()
{
    return openGroup({{QStringLiteral("IvDocTrk"), {QStringLiteral("docTracking")}}});
}

bool DataModule::openTitlePrintTables()
{
    return openGroup(
        {{QStringLiteral("TitlePrn"), {QStringLiteral("printedTitles"), QStringLiteral("titlesToPrint")}}});
}

bool DataModule::openTitleTables()
{
    return openGroup({{QStringLiteral("TitleMtr"), {QStringLiteral("titleSeries")}},
                      {QStringLiteral("TitleDtl"), {QStringLiteral("titleForms")}},
                      {QStringLiteral("THistory"), {QStringLiteral("titleHistory")}}});
}

void DataModule::closeDealerTables()
{
    // Views close in the listed order; a name that is not a defined view makes view() throw.
    closeViews({QStringLiteral("contacts"), QStringLiteral("dealerLookup"), QStringLiteral("dealers"),
                QStringLiteral("agency")});
}

void DataModule::closeInventoryTables()
{
    closeViews({QStringLiteral("groupItems"), QStringLiteral("itemHistory"), QStringLiteral("items"),
                QStringLiteral("groups"), QStringLiteral("series"), QStringLiteral("allTemplates"),
                QStringLiteral("templates"), QStringLiteral("orderLines")});
}

void DataModule::closeDocTrackingTable()
{
    docTracking().close();
}

void DataModule::closeTitlePrintTables()
{
    closeViews({QStringLiteral("printedTitles"), QStringLiteral("titlesToPrint")});
}

void DataModule::closeTitleTables()
{
    closeViews({QStringLiteral("titleHistory"), QStringLiteral("titleForms"), QStringLiteral("titleSeries")});
}

// After a rollback the views may still show rows that the rollback undid. Masters
// go first, as a master that moves sends its details to their first row. A view
// that cannot be read again keeps what it showed: the failure that rolled the
// command back is the one the clerk is told about.
namespace {

// The open views among `views` that `wanted` picks, masters before the views linked to them.
QList<TableCursor*> openViewsInLinkOrder(const QHash<QString, TableCursor*>& views,
                                         const std::function<bool(const TableCursor&)>& wanted)
{
    QList<TableCursor*> open;
    for (TableCursor* view : views)
        if (view->isOpen() && wanted(*view))
            open.append(view);
    // stable_sort keeps the hash order among views of equal depth and puts shallower views, the
    // masters, first.
    std::stable_sort(open.begin(), open.end(), [](const TableCursor* a, const TableCursor* b) {
        return masterDepth(*a) < masterDepth(*b);
    });
    return open;
}

} // namespace

void DataModule::readViewsAgain(const QHash<TableCursor*, int>& positions)
{
    // A rollback can undo any table, so every open view is chosen.
    for (TableCursor* view : openViewsInLinkOrder(m_views, [](const TableCursor&) { return true; })) {
        try {
            // A view missing from positions, such as one opened during the command, gets 0.
            view->reread(positions.value(view));
        } catch (const std::exception& e) {
            qWarning("View %s could not be read again after a rollback: %s", qPrintable(view->name()),
                     e.what());
        }
    }
}

void DataModule::readViewsOf(const QSet<QString>& tables)
{
    if (tables.isEmpty())
        return;
    // A view read again moves the views linked to it to their first rows: those are read
    // again too, each back on the row it was on.
    const auto wanted = [&](const TableCursor& view) {
        // The check climbs the master chain, so a view is read again when its own table or any
        // master's table changed.
        for (const TableCursor* v = &view; v; v = v->master())
            if (tables.contains(v->table().name))
                return true;
        return false;
    };
    const QList<TableCursor*> views = openViewsInLinkOrder(m_views, wanted);
    // Every position is taken before any view is read, because rereading a master moves its
    // details to their first rows.
    QHash<TableCursor*, int> positions;
    for (TableCursor* view : views)
        positions.insert(view, view->currentKey());
    // Unlike after a rollback, a failure here is not caught and leaves this method.
    for (TableCursor* view : views)
        view->reread(positions.value(view));
}

void DataModule::pack(TableCursor& v)
{
    if (!v.isOpen())
        throw Error(QStringLiteral("Table must be opened to pack"));
    // Compacting is refused while a transaction is open; the statement comes from the dialect.
    if (m_db->inTransaction())
        throw Error(QStringLiteral("Table must be opened exclusively to pack"));
    m_db->exec(m_db->dialect().compactStatement());
}

QString DataModule::dealerName(const QString& dealerId) const
{
    const QString vault = QStringLiteral("Vault");
    bool ok = false;
    // " 12 " reads as 12; a non-number, 0, or an ID with no dealer row all give "Vault".
    const int id = dealerId.trimmed().toInt(&ok);
    if (!ok || id == 0)
        return vault;
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT Name FROM DVDealer WHERE DealerIdCode = ?"), {id});
    return q.next() ? q.value(0).toString() : vault;
}

void DataModule::hideRetiredTemplates()
{
    templates().setFilter(templateFilterBase + hideRetiredClause);
    templates().setOrder(QStringLiteral("byIvDescription"));
}

void DataModule::showRetiredTemplates()
{
    templates().setFilter(templateFilterBase);
}

bool DataModule::isRetiredSeries(int masterId) const
{
    // The %1 in retiredSeriesSql becomes a placeholder, and masterId is bound to it.
    QSqlQuery q = m_db->exec(retiredSeriesSql.arg(QStringLiteral("?")), {masterId});
    if (!q.next())
        return false;
    const QString flag = q.value(0).toString();
    // Only a single matching row decides; no row or several rows give false.
    return q.next() ? false : isRetiredFlag(flag);
}

bool DataModule::isRetiredSeries(const TableCursor& v) const
{
    return isRetiredSeries(v.value(field::IvMasterID).toInt());
}

void DataModule::setGroupFilter(bool on)
{
    // The filter text is always set; setFiltered alone switches it on or off.
    groups().setFilter(groupFilter);
    groups().setFiltered(on);
}

QStringList DataModule::clerksOfDealers(const QStringList& dealerNames) const
{
    // An empty list returns early, because "IN ()" is not valid SQL.
    if (dealerNames.isEmpty())
        return {};
    // There is one placeholder per name, and each name is bound, so names never enter the SQL
    // text.
    QStringList marks(dealerNames.size(), QStringLiteral("?"));
    QVariantList params;
    for (const QString& n : dealerNames)
        params.append(n);
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT DISTINCT IvD.IvClerk FROM IvDetail IvD, DVDealer Dvd "
                                            "WHERE IvD.IvDealerID = Dvd.DealerIdCode AND Dvd.Name IN (%1)")
                                 .arg(marks.join(QStringLiteral(", "))),
                             params);
    QStringList clerks;
    while (q.next())
        clerks.append(q.value(0).toString());
    return clerks;
}

QString DataModule::templateDescription(const QVariantMap& seriesRow) const
{
    const int templateId = seriesRow.value(field::TemplateID).toInt();
    const TableCursor& templates = view(QStringLiteral("templates"));
    // The template view's current row is used when it is the wanted template; otherwise a query is
    // run, and a missing template gives an empty text.
    if (templates.hasCurrent() && templates.currentKey() == templateId)
        return templates.value(field::IvDescription).toString();
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT IvDescription FROM IvTplate WHERE TemplateIdCode = ?"),
                             {templateId});
    return q.next() ? q.value(0).toString() : QString();
}

QString DataModule::lookupDealerName(const QVariantMap& row) const
{
    // This goes through dealerName, so a missing or zero dealer ID reads "Vault".
    return dealerName(row.value(field::IvDealerID).toString());
}

} // namespace dv
