#pragma once

#include "core/app_context.h"
#include "database/db_connection.h"
#include "database/field_names.h"
#include "database/stock_ledger.h"
#include "database/table_cursor.h"
#include "database/view_model.h"

#include <QHash>
#include <QObject>
#include <memory>
#include <optional>
#include <type_traits>

namespace dv {

// The calculated fields of the views: the texts of stored codes and looked-up
// names. A view reads them like its stored fields and never writes them.
namespace field {
inline const QString StatStr = QStringLiteral("StatStr");             // status text of IvStat or IvNewStat
inline const QString OldStatStr = QStringLiteral("OldStatStr");       // status text of IvOldStat
inline const QString ActionStr = QStringLiteral("ActionStr");         // action text of IvAction
inline const QString StatusStr = QStringLiteral("StatusStr");         // notice level text of Status
inline const QString DealerNameStr = QStringLiteral("DealerNameStr"); // item history: where the item went
inline const QString DealerName = QStringLiteral("DealerName");       // document tracking: the dealer
} // namespace field

class IniFile;
class AppEnvironment;

// The data module: the one connection to AgencyDB.db in the data folder, the named
// views every screen shares (so the dealer, template, series, group and order line
// one screen makes current is current for the next), their grid models, the table
// groups, and the record rules. Every write goes through a view or a command here.
class DataModule : public QObject, public TableGroups
{
    Q_OBJECT

public:
    // Opens the database, sets up the connection and runs the retired-flag upgrade.
    // Throws dv::Error when any of that fails; the database is then left untouched.
    DataModule(const AppEnvironment& environment, const IniFile& config, QObject* parent = nullptr);
    ~DataModule() override;

    static QString databaseFileName() { return QStringLiteral("AgencyDB.db"); }

    // Table groups: each "open" creates missing tables with their indexes, in order,
    // and opens the group's views; false when a table could not be created or opened.
    bool openDealerTables() override;
    bool openInventoryTables() override;
    bool openDocTrackingTable();
    bool openTitlePrintTables();
    bool openTitleTables();
    void closeDealerTables() override;
    void closeInventoryTables() override;
    void closeDocTrackingTable();
    void closeTitlePrintTables();
    void closeTitleTables();

    // Gives the space of deleted rows back. Throws dv::Error "Table must be opened to
    // pack" when the view is closed, "Table must be opened exclusively to pack" while
    // a command's transaction is open (compaction cannot run inside one).
    void pack(TableCursor& view);

    // The views.
    TableCursor& agency() { return view(QStringLiteral("agency")); }
    TableCursor& dealers() { return view(QStringLiteral("dealers")); }
    TableCursor& series() { return view(QStringLiteral("series")); }
    TableCursor& items() { return view(QStringLiteral("items")); }
    TableCursor& templates() { return view(QStringLiteral("templates")); }
    TableCursor& contacts() { return view(QStringLiteral("contacts")); }
    TableCursor& groups() { return view(QStringLiteral("groups")); }
    TableCursor& groupItems() { return view(QStringLiteral("groupItems")); }
    TableCursor& itemHistory() { return view(QStringLiteral("itemHistory")); }
    TableCursor& dealerLookup() { return view(QStringLiteral("dealerLookup")); }
    TableCursor& docTracking() { return view(QStringLiteral("docTracking")); }
    TableCursor& printedTitles() { return view(QStringLiteral("printedTitles")); }
    TableCursor& titlesToPrint() { return view(QStringLiteral("titlesToPrint")); }
    TableCursor& titleSeries() { return view(QStringLiteral("titleSeries")); }
    TableCursor& titleForms() { return view(QStringLiteral("titleForms")); }
    TableCursor& titleHistory() { return view(QStringLiteral("titleHistory")); }
    TableCursor& orderLines() { return view(QStringLiteral("orderLines")); }
    TableCursor& allTemplates() { return view(QStringLiteral("allTemplates")); }
    // A view by its name; throws dv::Error for an unknown name.
    TableCursor& view(const QString& name) const;

    // The grid model of a view, made on first use and shared by the screens.
    ViewModel& model(TableCursor& view);
    ViewModel& agencyModel() { return model(agency()); }
    ViewModel& dealersModel() { return model(dealers()); }
    ViewModel& seriesModel() { return model(series()); }
    ViewModel& itemsModel() { return model(items()); }
    ViewModel& templatesModel() { return model(templates()); }
    ViewModel& contactsModel() { return model(contacts()); }
    ViewModel& groupsModel() { return model(groups()); }
    ViewModel& groupItemsModel() { return model(groupItems()); }
    ViewModel& itemHistoryModel() { return model(itemHistory()); }
    ViewModel& docTrackingModel() { return model(docTracking()); }
    ViewModel& printedTitlesModel() { return model(printedTitles()); }
    ViewModel& titlesToPrintModel() { return model(titlesToPrint()); }
    ViewModel& titleSeriesModel() { return model(titleSeries()); }
    ViewModel& titleFormsModel() { return model(titleForms()); }
    ViewModel& titleHistoryModel() { return model(titleHistory()); }
    ViewModel& orderLinesModel() { return model(orderLines()); }

    // "Vault" for an empty, zero or unknown dealer ID, else the dealer's name.
    QString dealerName(const QString& dealerId) const;
    // The template filter of templates with and without the retired templates
    // (IvRetired "Y", capital only).
    void hideRetiredTemplates();
    void showRetiredTemplates();
    // Whether the series' template is retired (its IvRetired begins with T, t, Y or y).
    bool isRetiredSeries(int masterId) const;
    bool isRetiredSeries(const TableCursor& viewWithMasterId) const;
    // The group filter of groups: hides the groups of retired series.
    void setGroupFilter(bool on);
    // The clerks who last changed items shipped to the named dealers.
    QStringList clerksOfDealers(const QStringList& dealerNames) const;

    // Runs one command in one transaction, with the signed-in clerk read once for
    // all its saves: committed when it returns, rolled back when it throws. After a
    // rollback the open views are read again, back on the rows they were on when the
    // command began; then the command's own exception goes on to the application-wide
    // handler, even when reading the views again failed too.
    // After the outermost command commits, the open views on the tables the stock ledger
    // wrote are read again (once each), staying on their current rows.
    template <typename F> auto runCommand(F&& command)
    {
        CommandScope scope(*this);
        try {
            if constexpr (std::is_void_v<decltype(command())>) {
                runInTransaction(*m_db, std::forward<F>(command));
                scope.committed();
            } else {
                auto result = runInTransaction(*m_db, std::forward<F>(command));
                scope.committed();
                return result;
            }
        } catch (...) {
            scope.rolledBack();
            throw;
        }
    }

    DbConnection& connection() { return *m_db; }
    // The one gate for every move of stock, stamping with clerk().
    StockLedger& ledger() { return *m_ledger; }
    // The clerk that saves stamp: the command's, else the one signed in now.
    QString clerk() const;

signals:
    void currentDealerChanged();
    void currentTemplateChanged();
    void currentSeriesChanged();
    void currentGroupChanged();
    void currentOrderLineChanged();
    // The template import of openInventoryTables() kept templates that IvTplate.TXT
    // no longer lists because something still uses them; `message` names them.
    void templatesKept(const QString& message);

private:
    // The outermost command: its clerk, and where the open views were when it began.
    class CommandScope
    {
    public:
        explicit CommandScope(DataModule& dm);
        ~CommandScope();
        void rolledBack() const;
        void committed() const;

    private:
        DataModule& m_dm;
        bool m_outer;
        QHash<TableCursor*, int> m_positions;
    };

    struct GroupStep
    {
        QString table;
        QStringList views;
    };
    TableCursor& addView(const QString& name, const QString& table, QList<ViewField> fields = {});
    void defineViews();
    void defineLinks();
    bool openGroup(const QList<GroupStep>& steps);
    void closeViews(const QStringList& names);
    void readViewsAgain(const QHash<TableCursor*, int>& positions);
    void readViewsOf(const QSet<QString>& tables);
    bool openTemplates();
    QString templateDescription(const QVariantMap& seriesRow) const;
    QString lookupDealerName(const QVariantMap& row) const;

    const AppEnvironment& m_env;
    const IniFile& m_config;
    std::unique_ptr<DbConnection> m_db;
    std::unique_ptr<StockLedger> m_ledger;
    QHash<QString, TableCursor*> m_views;
    QHash<TableCursor*, ViewModel*> m_sources;
    std::optional<QString> m_commandClerk;
};

} // namespace dv
