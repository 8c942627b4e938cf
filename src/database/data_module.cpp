#include "database/data_module.h"

#include "database/record_rules.h"
#include "database/table_setup.h"
#include "core/app_environment.h"
#include "core/errors.h"
#include "core/product_texts.h"

#include <QDir>
#include <QSqlQuery>

namespace dv {

namespace {

// Blank tag types and retired flags are stored as NULL, which a plain "<>" would
// drop; they count as "not T" and "not Y".
const QString templateFilterBase = QStringLiteral("(IvTagType IS NULL OR IvTagType <> 'T')");
const QString hideRetiredClause = QStringLiteral(" AND (IvRetired IS NULL OR IvRetired <> 'Y')");

// The series of a group whose template is retired, as IsRetiredFlag reads the flag.
const QString retiredSeriesSql = QStringLiteral(
    "SELECT ivt.IvRetired FROM \"IvMaster\" ivm, \"IvTplate\" ivt "
    "WHERE ivm.TemplateID = ivt.TemplateIdCode AND ivm.MasterIdCode = %1");
const QString groupFilter = QStringLiteral(
    "NOT EXISTS (SELECT 1 FROM \"IvMaster\" ivm, \"IvTplate\" ivt "
    "WHERE ivm.TemplateID = ivt.TemplateIdCode AND ivm.MasterIdCode = \"IvGroups\".IvMasterID "
    "AND SUBSTR(ivt.IvRetired, 1, 1) IN ('T', 't', 'Y', 'y'))");

} // namespace

TDM1::CommandScope::CommandScope(TDM1& dm) : m_dm(dm), m_outer(!dm.m_commandClerk)
{
    if (m_outer)
        m_dm.m_commandClerk = m_dm.m_global.GetClerk();
}

TDM1::CommandScope::~CommandScope()
{
    if (m_outer)
        m_dm.m_commandClerk.reset();
}

TDM1::TDM1(const TZEBApplication& environment, const TGlobal& global, QObject* parent)
    : QObject(parent), m_env(environment), m_global(global)
{
    QDir().mkpath(environment.dataFolder());
    m_db = std::make_unique<DbConnection>(QDir(environment.dataFolder()).filePath(databaseFileName()),
                                          makeSqliteDialect());
    UpgradeRetiredFlag(*m_db);
    defineViews();
    defineLinks();
}

TDM1::~TDM1()
{
    qDeleteAll(m_sources);
    m_sources.clear();
    for (TableView* v : std::as_const(m_views))
        v->blockSignals(true);
    qDeleteAll(m_views);
}

TableView& TDM1::view(const QString& name) const
{
    TableView* v = m_views.value(name);
    if (!v)
        throw Error(QStringLiteral("The data module has no view %1.").arg(name));
    return *v;
}

TableView& TDM1::addView(const QString& name, const QString& table, QList<ViewField> fields)
{
    auto* v = new TableView(*m_db, name, table);
    if (!fields.isEmpty())
        v->SetFields(std::move(fields));
    m_views.insert(name, v);
    return *v;
}

ViewModel& TDM1::Source(TableView& v)
{
    ViewModel*& model = m_sources[&v];
    if (!model)
        model = new ViewModel(v);
    return *model;
}

QString TDM1::Clerk() const { return m_commandClerk ? *m_commandClerk : m_global.GetClerk(); }

bool TDM1::openGroup(const QList<GroupStep>& steps)
{
    for (const GroupStep& step : steps) {
        if (!CreateTableIfMissing(*m_db, TableDefinition(step.table)))
            return false;
        if (step.table == QLatin1String("DVDealer"))
            UpgradeDealerStatus(*m_db);
        if (step.table == QLatin1String("IvTplate")) {
            if (!openTemplates())
                return false;
            continue;
        }
        for (const QString& name : step.views)
            if (!view(name).Open())
                return false;
    }
    return true;
}

// The template import runs with the template view closed, then the view opens again.
bool TDM1::openTemplates()
{
    IvTmPlateTbl().Close();
    ImportTemplates(*m_db, m_env.tablesExportFolder());
    return IvTmPlateTbl().Open();
}

void TDM1::closeViews(const QStringList& names)
{
    for (const QString& name : names)
        view(name).Close();
}

bool TDM1::OpenDealerTables()
{
    return openGroup({{QStringLiteral("DVAgency"), {QStringLiteral("AgencyTbl")}},
                      {QStringLiteral("DVDealer"), {QStringLiteral("DealerTbl")}},
                      {QStringLiteral("DVContct"), {QStringLiteral("ContactTbl")}}});
}

bool TDM1::OpenInventoryTables()
{
    return openGroup({{QStringLiteral("IvTplate"), {QStringLiteral("IvTmPlateTbl")}},
                      {QStringLiteral("IvMaster"), {QStringLiteral("IvMasterTbl")}},
                      {QStringLiteral("IvGroups"), {QStringLiteral("IvGroupsTbl")}},
                      {QStringLiteral("IvDetail"), {QStringLiteral("IvDetailTbl")}},
                      {QStringLiteral("IvHistry"), {QStringLiteral("IvHistoryTbl")}},
                      {QStringLiteral("IvOrders"), {QStringLiteral("IvOrdersTbl")}}});
}

bool TDM1::OpenDocTrackingTable()
{
    return openGroup({{QStringLiteral("IvDocTrk"), {QStringLiteral("DocTrkTbl")}}});
}

bool TDM1::OpenTitlePrintTables()
{
    return openGroup({{QStringLiteral("TitlePrn"),
                       {QStringLiteral("PrintedTitleTbl"), QStringLiteral("ToPrintTitleTbl")}}});
}

bool TDM1::OpenTitleTables()
{
    return openGroup({{QStringLiteral("TitleMtr"), {QStringLiteral("TitleMasterTbl")}},
                      {QStringLiteral("TitleDtl"), {QStringLiteral("TitleDetailTbl")}},
                      {QStringLiteral("THistory"), {QStringLiteral("TitleHistoryTbl")}}});
}

void TDM1::CloseDealerTables()
{
    closeViews({QStringLiteral("ContactTbl"), QStringLiteral("DealerLookupTbl"),
                QStringLiteral("DealerTbl"), QStringLiteral("AgencyTbl")});
}

void TDM1::CloseInventoryTables()
{
    closeViews({QStringLiteral("GroupDtlTblNew"), QStringLiteral("GroupDtlTbl"),
                QStringLiteral("IvHistoryTbl"), QStringLiteral("IvDetailTbl"),
                QStringLiteral("IvGroupsTbl"), QStringLiteral("IvMasterTbl"),
                QStringLiteral("TmPlateTbl"), QStringLiteral("IvTmPlateTbl"),
                QStringLiteral("IvOrdersTbl")});
}

void TDM1::CloseDocTrackingTable() { DocTrkTbl().Close(); }

void TDM1::CloseTitlePrintTables() { closeViews({QStringLiteral("PrintedTitleTbl"), QStringLiteral("ToPrintTitleTbl")}); }

void TDM1::CloseTitleTables()
{
    closeViews({QStringLiteral("TitleHistoryTbl"), QStringLiteral("TitleDetailTbl"),
                QStringLiteral("TitleMasterTbl")});
}

void TDM1::Pack(TableView& v)
{
    if (!v.IsOpen())
        throw Error(QStringLiteral("Table must be opened to pack"));
    if (m_db->inTransaction())
        throw Error(QStringLiteral("Table must be opened exclusively to pack"));
    m_db->exec(m_db->dialect().compactStatement());
}

QString TDM1::GetDealerName(const QString& dealerId) const
{
    const QString vault = QStringLiteral("Vault");
    bool ok = false;
    const int id = dealerId.trimmed().toInt(&ok);
    if (!ok || id == 0)
        return vault;
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT Name FROM \"DVDealer\" WHERE DealerIdCode = ?"), {id});
    return q.next() ? q.value(0).toString() : vault;
}

void TDM1::HideRetiredTemplates()
{
    IvTmPlateTbl().SetFilter(templateFilterBase + hideRetiredClause);
    IvTmPlateTbl().SetOrder(QStringLiteral("byIvDescription"));
}

void TDM1::ShowRetiredTemplates() { IvTmPlateTbl().SetFilter(templateFilterBase); }

bool TDM1::IsRetiredSeries(int masterId) const
{
    QSqlQuery q = m_db->exec(retiredSeriesSql.arg(QStringLiteral("?")), {masterId});
    if (!q.next())
        return false;
    const QString flag = q.value(0).toString();
    return q.next() ? false : IsRetiredFlag(flag);
}

bool TDM1::IsRetiredSeries(const TableView& v) const
{
    return IsRetiredSeries(v.Value(QStringLiteral("IvMasterID")).toInt());
}

void TDM1::SetGroupFilter(bool on)
{
    IvGroupsTbl().SetFilter(groupFilter);
    IvGroupsTbl().SetFiltered(on);
}

QStringList TDM1::qryDealerEmpName(const QStringList& dealerNames) const
{
    if (dealerNames.isEmpty())
        return {};
    QStringList marks(dealerNames.size(), QStringLiteral("?"));
    QVariantList params;
    for (const QString& n : dealerNames)
        params.append(n);
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT DISTINCT IvD.IvClerk FROM \"IvDetail\" IvD, \"DVDealer\" Dvd "
                                            "WHERE IvD.IvDealerID = Dvd.DealerIdCode AND Dvd.Name IN (%1)")
                                 .arg(marks.join(QStringLiteral(", "))),
                             params);
    QStringList clerks;
    while (q.next())
        clerks.append(q.value(0).toString());
    return clerks;
}

QString TDM1::templateDescription(const QVariantMap& seriesRow) const
{
    const int templateId = seriesRow.value(QStringLiteral("TemplateID")).toInt();
    const TableView& templates = view(QStringLiteral("IvTmPlateTbl"));
    if (templates.HasCurrent() && templates.CurrentKey() == templateId)
        return templates.Value(QStringLiteral("IvDescription")).toString();
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT IvDescription FROM \"IvTplate\" WHERE TemplateIdCode = ?"),
                             {templateId});
    return q.next() ? q.value(0).toString() : QString();
}

QString TDM1::lookupDealerName(const QVariantMap& row) const
{
    return GetDealerName(row.value(QStringLiteral("IvDealerID")).toString());
}

} // namespace dv
