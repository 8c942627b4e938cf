#pragma once

#include "database/db_connection.h"
#include "database/table_cursor.h"
#include "database/view_model.h"
#include "core/app_context.h"

#include <QHash>
#include <QObject>
#include <memory>
#include <optional>
#include <type_traits>

namespace dv {

class TGlobal;
class TZEBApplication;

// The data module: the one connection to AgencyDB.db in the data folder, the named
// views every screen shares (so the dealer, template, series, group and order line
// one screen makes current is current for the next), their grid models, the table
// groups, and the record rules. Every write goes through a view or a command here.
class TDM1 : public QObject, public TableGroups
{
    Q_OBJECT

public:
    // Opens the database, sets up the connection and runs the retired-flag upgrade.
    // Throws dv::Error when any of that fails; the database is then left untouched.
    TDM1(const TZEBApplication& environment, const TGlobal& global, QObject* parent = nullptr);
    ~TDM1() override;

    static QString databaseFileName() { return QStringLiteral("AgencyDB.db"); }

    // Table groups: each "open" creates missing tables with their indexes, in order,
    // and opens the group's views; false when a table could not be created or opened.
    bool OpenDealerTables() override;
    bool OpenInventoryTables() override;
    bool OpenDocTrackingTable();
    bool OpenTitlePrintTables();
    bool OpenTitleTables();
    void CloseDealerTables() override;
    void CloseInventoryTables() override;
    void CloseDocTrackingTable();
    void CloseTitlePrintTables();
    void CloseTitleTables();

    // Gives the space of deleted rows back. Throws dv::Error "Table must be opened to
    // pack" when the view is closed, "Table must be opened exclusively to pack" while
    // a command's transaction is open (compaction cannot run inside one).
    void Pack(TableView& view);

    // The views.
    TableView& AgencyTbl() { return view(QStringLiteral("AgencyTbl")); }
    TableView& DealerTbl() { return view(QStringLiteral("DealerTbl")); }
    TableView& IvMasterTbl() { return view(QStringLiteral("IvMasterTbl")); }
    TableView& IvDetailTbl() { return view(QStringLiteral("IvDetailTbl")); }
    TableView& IvTmPlateTbl() { return view(QStringLiteral("IvTmPlateTbl")); }
    TableView& ContactTbl() { return view(QStringLiteral("ContactTbl")); }
    TableView& IvGroupsTbl() { return view(QStringLiteral("IvGroupsTbl")); }
    TableView& GroupDtlTbl() { return view(QStringLiteral("GroupDtlTbl")); }
    TableView& IvHistoryTbl() { return view(QStringLiteral("IvHistoryTbl")); }
    TableView& DealerLookupTbl() { return view(QStringLiteral("DealerLookupTbl")); }
    TableView& DocTrkTbl() { return view(QStringLiteral("DocTrkTbl")); }
    TableView& PrintedTitleTbl() { return view(QStringLiteral("PrintedTitleTbl")); }
    TableView& ToPrintTitleTbl() { return view(QStringLiteral("ToPrintTitleTbl")); }
    TableView& TitleMasterTbl() { return view(QStringLiteral("TitleMasterTbl")); }
    TableView& TitleDetailTbl() { return view(QStringLiteral("TitleDetailTbl")); }
    TableView& TitleHistoryTbl() { return view(QStringLiteral("TitleHistoryTbl")); }
    TableView& IvOrdersTbl() { return view(QStringLiteral("IvOrdersTbl")); }
    TableView& TmPlateTbl() { return view(QStringLiteral("TmPlateTbl")); }
    TableView& GroupDtlTblNew() { return view(QStringLiteral("GroupDtlTblNew")); }
    // A view by its name; throws dv::Error for an unknown name.
    TableView& view(const QString& name) const;

    // The grid model of a view, made on first use and shared by the screens.
    ViewModel& Source(TableView& view);
    ViewModel& AgencySrc() { return Source(AgencyTbl()); }
    ViewModel& DealerSrc() { return Source(DealerTbl()); }
    ViewModel& IvMasterSrc() { return Source(IvMasterTbl()); }
    ViewModel& IvDetailSrc() { return Source(IvDetailTbl()); }
    ViewModel& IvTmPlateSrc() { return Source(IvTmPlateTbl()); }
    ViewModel& ContactSrc() { return Source(ContactTbl()); }
    ViewModel& IvGroupsSrc() { return Source(IvGroupsTbl()); }
    ViewModel& GroupDtlSrc() { return Source(GroupDtlTbl()); }
    ViewModel& IvHistorySrc() { return Source(IvHistoryTbl()); }
    ViewModel& DocTrkSrc() { return Source(DocTrkTbl()); }
    ViewModel& PrintedTitleSrc() { return Source(PrintedTitleTbl()); }
    ViewModel& ToPrintTitleSrc() { return Source(ToPrintTitleTbl()); }
    ViewModel& TitleMasterSrc() { return Source(TitleMasterTbl()); }
    ViewModel& TitleDetailSrc() { return Source(TitleDetailTbl()); }
    ViewModel& TitleHistorySrc() { return Source(TitleHistoryTbl()); }
    ViewModel& IvOrdersSrc() { return Source(IvOrdersTbl()); }

    // "Vault" for an empty, zero or unknown dealer ID, else the dealer's name.
    QString GetDealerName(const QString& dealerId) const;
    // The template filter of IvTmPlateTbl with and without the retired templates
    // (IvRetired "Y", capital only).
    void HideRetiredTemplates();
    void ShowRetiredTemplates();
    // Whether the series' template is retired (its IvRetired begins with T, t, Y or y).
    bool IsRetiredSeries(int masterId) const;
    bool IsRetiredSeries(const TableView& viewWithMasterId) const;
    // The group filter of IvGroupsTbl: hides the groups of retired series.
    void SetGroupFilter(bool on);
    // The clerks who last changed items shipped to the named dealers.
    QStringList qryDealerEmpName(const QStringList& dealerNames) const;

    // Runs one command in one transaction, with the signed-in clerk read once for
    // all its saves: committed when it returns, rolled back when it throws (the
    // exception goes on to the application-wide handler).
    template <typename F>
    auto RunCommand(F&& command)
    {
        CommandScope scope(*this);
        return RunInTransaction(*m_db, std::forward<F>(command));
    }

    DbConnection& connection() { return *m_db; }
    // The clerk that saves stamp: the command's, else the one signed in now.
    QString Clerk() const;

signals:
    void currentDealerChanged();
    void currentTemplateChanged();
    void currentSeriesChanged();
    void currentGroupChanged();
    void currentOrderLineChanged();

private:
    class CommandScope
    {
    public:
        explicit CommandScope(TDM1& dm);
        ~CommandScope();

    private:
        TDM1& m_dm;
        bool m_outer;
    };

    struct GroupStep
    {
        QString table;
        QStringList views;
    };
    TableView& addView(const QString& name, const QString& table, QList<ViewField> fields = {});
    void defineViews();
    void defineLinks();
    bool openGroup(const QList<GroupStep>& steps);
    void closeViews(const QStringList& names);
    bool openTemplates();
    QString templateDescription(const QVariantMap& seriesRow) const;
    QString lookupDealerName(const QVariantMap& row) const;

    const TZEBApplication& m_env;
    const TGlobal& m_global;
    std::unique_ptr<DbConnection> m_db;
    QHash<QString, TableView*> m_views;
    QHash<TableView*, ViewModel*> m_sources;
    std::optional<QString> m_commandClerk;
};

} // namespace dv
