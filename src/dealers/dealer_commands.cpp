#include "dealers/dealer_commands.h"

#include "core/clock.h"
#include "core/errors.h"
#include "core/prompter.h"
#include "database/data_module.h"
#include "database/record_edit.h"
#include "database/sql_dialect.h"
#include "database/stock_lock.h"
#include "dealers/dealer_names.h"

#include <QSqlQuery>

namespace dv {

DealerField missingDealerField(const QVariantMap& entries)
{
    if (entries.value(field::Name).toString().trimmed().isEmpty())
        return DealerField::Name;
    if (entries.value(field::ZEBCode).toString().trimmed().isEmpty())
        return DealerField::ZEBCode;
    return DealerField::None;
}

QString zebCodeTakenMessage(const QString& zebCode, const QString& dealerName)
{
    return QStringLiteral("ZEB Code %1 is already used by %2.").arg(zebCode, dealerName);
}

DealerSaveOutcome saveDealer(DataModule& dm, Prompter& prompter, RecordEdit& dealer,
                             const QVariantMap& entries)
{
    if (const DealerField missing = missingDealerField(entries); missing != DealerField::None) {
        prompter.error(kDealerRequiredMessage);
        return {0, missing};
    }
    // Only a code entered or changed is checked, so that dealers that came to share
    // a code before can still be edited otherwise.
    const QString zebCode = entries.value(field::ZEBCode).toString().trimmed();
    const bool adds = dealer.addsRow();
    if (adds || dealer.view().value(field::ZEBCode).toString().trimmed() != zebCode) {
        const DealerName other =
            dealerWithZebCode(dm.connection(), zebCode, adds ? 0 : dealer.view().currentKey());
        if (other.dealerId != 0) {
            prompter.error(zebCodeTakenMessage(zebCode, other.name));
            return {0, DealerField::ZEBCode};
        }
    }
    return {dealer.save(entries), DealerField::None};
}

QVariantMap newDealerValues(DataModule& dm)
{
    const TableCursor& agency = dm.agency();
    return {{field::VaultID, agency.hasCurrent() ? agency.value(field::AgencyIdCode) : QVariant()},
            {field::InstallDate, Clock::currentDateTime().date()}};
}

int dealerGroupCount(DataModule& dm, int dealerId)
{
    // Counted in the table itself: the group view may be hiding the groups of
    // retired series, and those still tie the dealer to its stock.
    QSqlQuery q = dm.connection().exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IvDealerID = ?")
                                           .arg(SqlDialect::sqlName(QStringLiteral("IvGroups"))),
                                       {dealerId});
    return q.next() ? q.value(0).toInt() : 0;
}

bool deleteDealer(DataModule& dm, Prompter& prompter, const QString& nameEntry)
{
    TableCursor& dealers = dm.dealers();
    if (!dealers.hasCurrent())
        return false;
    const int dealerId = dealers.currentKey();
    if (dealerGroupCount(dm, dealerId) > 0) {
        prompter.information(kDealerHasGroupsMessage);
        return false;
    }
    if (!prompter.confirmYes(QStringLiteral("Delete ") + nameEntry))
        return false;
    TableCursor& contacts = dm.contacts();
    dm.runCommand([&] {
        // Another clerk may have shipped to the dealer since the groups were counted:
        // shipping holds its template's stock, so the whole stock keeps them out.
        lockAllStock(dm.connection());
        if (dealerGroupCount(dm, dealerId) > 0)
            throw Error(kDealerHasGroupsMessage);
        for (bool more = contacts.first(); more;)
            more = contacts.remove(contacts.currentKey());
        dealers.remove(dealerId);
    });
    return true;
}

} // namespace dv
