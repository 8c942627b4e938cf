#include "dealers/dealer_commands.h"

#include "database/data_module.h"
#include "database/sql_dialect.h"
#include "database/record_edit.h"
#include "core/clock.h"
#include "core/prompter.h"

#include <QSqlQuery>

namespace dv {

DealerField MissingDealerField(const QVariantMap& entries)
{
    if (entries.value(QStringLiteral("Name")).toString().trimmed().isEmpty())
        return DealerField::Name;
    if (entries.value(QStringLiteral("ZEBCode")).toString().trimmed().isEmpty())
        return DealerField::ZEBCode;
    return DealerField::None;
}

DealerSaveOutcome SaveDealer(Prompter& prompter, RecordEdit& dealer, const QVariantMap& entries)
{
    if (const DealerField missing = MissingDealerField(entries); missing != DealerField::None) {
        prompter.error(kDealerRequiredMessage);
        return {0, missing};
    }
    return {dealer.save(entries), DealerField::None};
}

QVariantMap NewDealerValues(TDM1& dm)
{
    const TableView& agency = dm.AgencyTbl();
    return {{QStringLiteral("VaultID"),
             agency.HasCurrent() ? agency.Value(QStringLiteral("AgencyIdCode")) : QVariant()},
            {QStringLiteral("InstallDate"), Clock::currentDateTime().date()}};
}

int DealerGroupCount(TDM1& dm, int dealerId)
{
    // Counted in the table itself: the group view may be hiding the groups of
    // retired series, and those still tie the dealer to its stock.
    QSqlQuery q = dm.connection().exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IvDealerID = ?")
                                           .arg(SqlDialect::quoteName(QStringLiteral("IvGroups"))),
                                       {dealerId});
    return q.next() ? q.value(0).toInt() : 0;
}

bool DeleteDealer(TDM1& dm, Prompter& prompter, const QString& nameEntry)
{
    TableView& dealers = dm.DealerTbl();
    if (!dealers.HasCurrent())
        return false;
    const int dealerId = dealers.CurrentKey();
    if (DealerGroupCount(dm, dealerId) > 0) {
        prompter.information(kDealerHasGroupsMessage);
        return false;
    }
    if (!prompter.confirmYes(QStringLiteral("Delete ") + nameEntry))
        return false;
    TableView& contacts = dm.ContactTbl();
    try {
        dm.RunCommand([&] {
            for (bool more = contacts.First(); more;)
                more = contacts.Remove(contacts.CurrentKey());
            dealers.Remove(dealerId);
        });
    } catch (...) {
        // The views may still show rows that the rollback brought back.
        dealers.SetFiltered(dealers.Filtered());
        dealers.Locate(dealerId);
        throw;
    }
    return true;
}

} // namespace dv
