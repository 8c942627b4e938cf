#include "dealers/dealer_group_commands.h"

namespace dv {

bool markGroupReceived(DataModule&, int)
{
    return false;
}

int changeItemStatus(DataModule&, int, const QList<int>&, const QString&)
{
    return 0;
}

void returnGroup(DataModule&, int)
{
}

void changeGroupDealer(DataModule&, int, int)
{
}

int itemsHeldByDealer(const DbConnection&, int)
{
    return 0;
}

void setGroupPrinted(DataModule&, int, bool)
{
}

ShippingDetailRules shippingDetailRules(const QString& groupStatus, bool printed)
{
    return {groupStatus == QLatin1String("G"), !printed,
            groupStatus != QLatin1String("G") && groupStatus != QLatin1String("R")};
}

QString confirmReturnText()
{
    return QStringLiteral("Mark remaining inventory as returned to agency?");
}

QString confirmChangeDealerText()
{
    return QStringLiteral("Are you sure you want to change the dealer?");
}

QList<QPair<QString, QString>> selectStatusChoices()
{
    return {{QStringLiteral("On hand"), QStringLiteral("S")},
            {QStringLiteral("Missing"), QStringLiteral("M")},
            {QStringLiteral("Damaged"), QStringLiteral("D")},
            {QStringLiteral("Returned"), QStringLiteral("R")},
            {QStringLiteral("Transmitted"), QStringLiteral("T")}};
}

} // namespace dv
